// The request line as the message model, the services and the transactions use it: built for a
// new request, read from a received one, its method and Request-URI changed, and compared.

#include "../HeaderTesting.h"

#include <sip/headers/core/CSipReqLine.h>
#include <sip/platform/parser/SipCodec.h>

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

using namespace testing;
using testing_headers::Reports;

namespace {

std::string dumpOf(CSipReqLine const& line)
{
    CBrvStr text;
    line.dump(&text);
    return text.chars();
}

CSipReqLine invite(char const* uri)
{
    CSipAddrSpec const address(uri);
    return CSipReqLine(stack::INVITE, &address, nullptr);
}

TEST(RequestLine, NewLineHoldsAnEmptySipUriAndNoMethod)
{
    Reports reports;
    CSipReqLine line;
    EXPECT_FALSE(line.isValid());
    EXPECT_EQ(line.getMethod(), stack::NO_METHOD);
    EXPECT_EQ(line.getMethodAsString(), nullptr);
    ASSERT_NE(line.getRequestUri(), nullptr);
    EXPECT_EQ(line.getRequestUri()->getType(), stack::SipAddrSpecSip);
    EXPECT_STREQ(line.getCoreReqLine()->pVersion, "SIP/2.0");
    EXPECT_THAT(reports.traces, IsEmpty());
    CSipReqLine const fromNull(stack::INVITE, static_cast<CSipAddrSpec const*>(nullptr), nullptr);
    EXPECT_EQ(fromNull.getRequestUri()->getType(), stack::SipAddrSpecSip);
}

TEST(RequestLine, ValueConstructorSetsMethodAndUri)
{
    CSipReqLine const line = invite("sip:bob@biloxi.example.com");
    EXPECT_TRUE(line.isValid());
    EXPECT_EQ(line.getMethod(), stack::INVITE);
    EXPECT_STREQ(line.getMethodAsString(), "INVITE");
    EXPECT_EQ(dumpOf(line), "INVITE sip:bob@biloxi.example.com SIP/2.0");
}

TEST(RequestLine, UriByPointerIsSharedAndByReferenceCopied)
{
    CSipAddrSpec uri("sip:bob@biloxi.example.com");
    CSipReqLine shared(stack::BYE, &uri, nullptr);
    CSipReqLine copied(stack::BYE, uri, nullptr);
    uri.setUser("carol", 0);
    EXPECT_STREQ(shared.getRequestUri()->getUser(0), "carol");
    EXPECT_STREQ(copied.getRequestUri()->getUser(0), "bob");
}

TEST(RequestLine, SetMethodFollowsItsTable)
{
    Reports reports;
    struct Case
    {
        stack::SipRequestMethod method;
        char const* text;
        stack::SipRequestMethod read;
        char const* stored;
    };
    for (Case c : {Case{stack::UNKNOWN_METHOD, "FOO", stack::UNKNOWN_METHOD, "FOO"},
                   Case{stack::OPTIONS, "FOO", stack::OPTIONS, "OPTIONS"},
                   Case{stack::NOT_VALID, nullptr, stack::NOT_VALID, "NOT_VALID"}}) {
        CSipReqLine line = invite("sip:h");
        ASSERT_EQ(line.setMethod(c.method, c.text), 0);
        EXPECT_EQ(line.getMethod(), c.read);
        EXPECT_STREQ(line.getMethodAsString(), c.stored);
    }
    CSipReqLine line = invite("sip:h");
    // An extension method without text is the empty text; the encoder never writes it.
    EXPECT_EQ(line.setMethod(stack::UNKNOWN_METHOD, nullptr), 0);
    EXPECT_STREQ(line.getMethodAsString(), "");
    EXPECT_EQ(line.setMethod(stack::UNKNOWN_METHOD, ""), 0);
    EXPECT_STREQ(line.getMethodAsString(), "");
    ASSERT_EQ(line.setMethod(stack::NO_METHOD, nullptr), 0);
    EXPECT_FALSE(line.isValid());
    for (int outside : {17, 31}) { // beyond the table, within the type
        EXPECT_EQ(line.setMethod(static_cast<stack::SipRequestMethod>(outside), "X"), -1);
        EXPECT_EQ(line.getMethodAsString(), nullptr);
    }
    reports.clear();
    EXPECT_EQ(line.setMethod(stack::UNKNOWN_METHOD, "FOO\r\nVia: x"), -1);
    EXPECT_THAT(reports.alarms, ElementsAre(StartsWith("3 ")));
}

TEST(RequestLine, MethodTextIsReadWithoutRegardToCase)
{
    for (auto [text, method] : {std::pair{"invite", stack::INVITE}, std::pair{"NOT_VALID", stack::NOT_VALID},
                                std::pair{"PUBLISH", stack::UNKNOWN_METHOD}}) {
        CSipReqLine line = invite("sip:h");
        line.setMethod(stack::UNKNOWN_METHOD, text);
        EXPECT_EQ(line.getMethod(), method) << text;
    }
}

TEST(RequestLine, EqualityComparesMethodsThenUris)
{
    auto line = [](stack::SipRequestMethod method, char const* text, char const* uri) {
        CSipAddrSpec const address(uri);
        return CSipReqLine(method, &address, text);
    };
    struct Case
    {
        CSipReqLine a;
        CSipReqLine b;
        bool equal;
    };
    Case const cases[] = {
        {line(stack::UNKNOWN_METHOD, "FOO", "sip:h"), line(stack::UNKNOWN_METHOD, "foo", "sip:h"), true},
        {line(stack::UNKNOWN_METHOD, "FOO", "sip:h"), line(stack::UNKNOWN_METHOD, "BAR", "sip:h"), false},
        {line(stack::INVITE, nullptr, "sip:h"), line(stack::UNKNOWN_METHOD, "INFOS", "sip:h"), false},
        {line(stack::INVITE, nullptr, "sip:a@h"), line(stack::INVITE, nullptr, "sip:b@h"), false},
        {line(stack::INVITE, nullptr, "sip:a@H"), line(stack::INVITE, nullptr, "sip:a@h"), true},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << dumpOf(c.a) << " / " << dumpOf(c.b);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    Reports reports;
    CSipReqLine const noMethod;
    EXPECT_FALSE(noMethod == cases[0].a);
    EXPECT_TRUE(noMethod != cases[0].a);
    EXPECT_THAT(reports.traces, Contains("[operator==(IN const CSipReqLine&, IN const CSipReqLine&)] A "
                                         "RequestLine parameter is not valid"));
}

TEST(RequestLine, UriByRefFollowsItsObjectAndByCopyDoesNot)
{
    CSipReqLine line = invite("sip:bob@h");
    CSipAddrSpec uri("sip:carol@h");
    ASSERT_EQ(line.setRequestUriByRef(uri), 0);
    uri.setUser("dave", 0);
    EXPECT_STREQ(line.getRequestUri()->getUser(0), "dave");
    ASSERT_EQ(line.setRequestUri(uri), 0);
    uri.setUser("erin", 0);
    EXPECT_STREQ(line.getRequestUri()->getUser(0), "dave");
}

TEST(RequestLine, ItsOwnUriAndItselfMayBeHandedBack)
{
    CSipReqLine line = invite("sip:bob@biloxi.example.com");
    EXPECT_EQ(line.setRequestUri(*line.getRequestUri()), 0);
    EXPECT_EQ(line.setRequestUriByRef(*line.getRequestUri()), 0);
    EXPECT_EQ(line.setMethod(stack::UNKNOWN_METHOD, line.getMethodAsString()), 0);
    line.copy(line);
    line = line;
    EXPECT_EQ(dumpOf(line), "INVITE sip:bob@biloxi.example.com SIP/2.0");
}

TEST(RequestLine, UriWithoutAddressIsRefusedAndTheOldOneStays)
{
    Reports reports;
    CSipReqLine line = invite("sip:bob@h");
    CSipAddrSpec const none(static_cast<char const*>(nullptr));
    EXPECT_EQ(line.setRequestUri(none), -1);
    EXPECT_EQ(line.setRequestUriByRef(none), -1);
    EXPECT_STREQ(line.getRequestUri()->getUser(0), "bob");
    EXPECT_THAT(reports.traces, Contains(EndsWith("[CSipReqLine::setUrl] cUrl parameter is not valid")));
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CSipReqLine::setRequestUriByRef] cRequestURI parameter is not valid")));
}

TEST(RequestLine, CopiesAreIndependentAndSharedWrappersSeeEdits)
{
    CSipReqLine source = invite("sip:bob@h");
    CSipReqLine const copy(source);
    CSipReqLine const shared(&source);
    CSipReqLine const fromCore(source.getCoreReqLine());
    EXPECT_NE(copy.getInstNumber(), source.getInstNumber());
    source.setMethod(stack::BYE, nullptr);
    source.getRequestUri()->setHost("other");
    EXPECT_EQ(copy.getMethod(), stack::INVITE);
    EXPECT_EQ(fromCore.getMethod(), stack::INVITE);
    EXPECT_STREQ(copy.getRequestUri()->getHost(), "h");
    EXPECT_EQ(shared.getMethod(), stack::BYE);
    EXPECT_STREQ(shared.getRequestUri()->getHost(), "other");
}

TEST(RequestLine, LiveViewOfAReceivedRequestEditsIt)
{
    std::string const wire = "OPTIONS sip:carol@chicago.example.com SIP/2.0\r\n"
                             "Via: SIP/2.0/UDP pc33.atlanta.example.com;branch=z9hG4bKhjhs8ass877\r\n"
                             "Max-Forwards: 70\r\nTo: <sip:carol@chicago.example.com>\r\n"
                             "From: Alice <sip:alice@atlanta.example.com>;tag=1928301774\r\n"
                             "Call-ID: a84b4c76e66710\r\nCSeq: 63104 OPTIONS\r\nContent-Length: 0\r\n\r\n";
    SipMessage* core = nullptr;
    SipError err;
    char* rest = nullptr;
    ASSERT_TRUE(sip_decodeMessageWithoutCallback(wire.data(), &core, 0, static_cast<SipU32bit>(wire.size()),
                                                 &rest, nullptr, &err));
    std::free(rest);
    CMngData mngData("/nonexistent/sipvorta.cfg");
    CRequest request(core, &mngData);
    CSipReqLine view(&request);
    ASSERT_TRUE(view.isValid());
    EXPECT_EQ(view.getMethod(), stack::OPTIONS);
    view.getRequestUri()->setUser("dave", 0);
    EXPECT_STREQ(CSipReqLine(&request).getRequestUri()->getUser(0), "dave");
    Reports reports;
    CSipReqLine const none(static_cast<CRequest const*>(nullptr));
    EXPECT_FALSE(none.isValid());
    EXPECT_THAT(
        reports.traces,
        Contains(EndsWith("[CSipReqLine::CSipReqLine(pcSipMessage)] pcSipMessage parameter is not valid")));
}

TEST(RequestLine, WithoutCoreLineEveryOperationAnswersItsSentinel)
{
    Reports reports;
    CSipReqLine const none(static_cast<SipReqLine const*>(nullptr));
    CSipReqLine unshared(static_cast<CSipReqLine const*>(nullptr));
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.getMethod(), stack::NO_METHOD);
    EXPECT_EQ(none.getMethodAsString(), nullptr);
    EXPECT_EQ(none.getRequestUri(), nullptr);
    EXPECT_EQ(unshared.setMethod(stack::INVITE, nullptr), -1);
    EXPECT_EQ(unshared.setRequestUri(CSipAddrSpec("sip:h")), -1);
    SipReqLine* out = nullptr;
    sip_initSipReqLine(&out, nullptr);
    EXPECT_EQ(none.getSipReqLine(out), -1);
    sip_freeSipReqLine(out);
    EXPECT_EQ(dumpOf(none), "  SIP/2.0");
    for (char const* method :
         {"getMethod", "getMethodAsString", "setMethod", "setRequestUri", "getSipReqLine"})
        EXPECT_THAT(reports.traces, Contains(EndsWith(std::string("[CSipReqLine::") + method +
                                                      "] Internal structure is not valid")));
}

} // namespace
