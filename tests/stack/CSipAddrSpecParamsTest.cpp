/*
 * Sets, reads and deletes URI parameters, by name through setParam and getParam and through the
 * typed accessors for transport, user, method, ttl, maddr, lr and bnc. Most checks compare the
 * whole URI text after the edits, which shows the order and spelling of the parameters as well as
 * their values. Typed getters answer with defaults when a parameter is absent, whereas setters
 * return -1 for an unusable argument or address. A parameter fetched with getSipParam is a counted
 * reference that the caller has to give back.
 */
#include <sip/stack/CSipAddrSpec.h>

#include "CSipAddrSpecTraces.h"

#include <cstring>
#include <string>

namespace {

class UriParams : public HostRecorder
{};

std::string textOf(CSipAddrSpec const& uri)
{
    CBrvStr text;
    // The 0 asks for the string to be replaced; 1 would append to it.
    uri.getAddrSpecAsString(text, 0);
    return text.chars();
}

} // namespace

TEST_F(UriParams, NewParametersGoFirstAndKeepTheirSpelling)
{
    CSipAddrSpec uri("sip:bob@biloxi.com");
    ASSERT_EQ(uri.setParam("a", "1"), 0);
    ASSERT_EQ(uri.setParam("b", "2"), 0);
    EXPECT_EQ(textOf(uri), "sip:bob@biloxi.com;b=2;a=1");
    // Names match without regard to case, so this changes the value of "b" in place and keeps the
    // spelling it was first written with.
    ASSERT_EQ(uri.setParam("B", "3"), 0);
    EXPECT_EQ(textOf(uri), "sip:bob@biloxi.com;b=3;a=1");
    EXPECT_STREQ(uri.getParam("A"), "1");
    EXPECT_EQ(uri.getParam("c"), nullptr);
}

TEST_F(UriParams, EmptyValueLeavesTheNameAndNullDeletes)
{
    CSipAddrSpec uri("sip:bob@biloxi.com;lr=1;maddr=a");
    unsigned int position = 0;
    // This gives the parameter inside the URI, not a copy: the values inserted at indexes 1 and 2
    // below show up later in the text of the URI.
    SipParam* maddr = uri.getSipParam("maddr", position);
    ASSERT_NE(maddr, nullptr);
    sip_insertValueAtIndexInSipParam(maddr, strdup("b"), 1, nullptr);
    sip_insertValueAtIndexInSipParam(maddr, strdup("c"), 2, nullptr);
    // Gives back the reference taken by the lookup. The parameter stays in the URI, which has its
    // own.
    sip_freeSipParam(maddr);
    ASSERT_EQ(uri.setParam("lr", ""), 0);
    // A name without a value reads as null, the same as an absent parameter, so only haslrParam
    // can tell that lr is still there.
    EXPECT_EQ(uri.getParam("lr"), nullptr);
    EXPECT_EQ(uri.haslrParam(), 1);
    EXPECT_STREQ(uri.getParam("maddr"), "a");
    ASSERT_EQ(uri.setParam("maddr", "x"), 0);
    // setParam replaced only the first value, so "a,b,c" became "x,b,c". The empty value set next
    // removes all three and leaves the bare name.
    EXPECT_EQ(textOf(uri), "sip:bob@biloxi.com;lr;maddr=x,b,c");
    ASSERT_EQ(uri.setParam("maddr", ""), 0);
    EXPECT_EQ(textOf(uri), "sip:bob@biloxi.com;lr;maddr");
    EXPECT_EQ(uri.setParam("absent", nullptr), 0);
    ASSERT_EQ(uri.removelrParam(), 0);
    EXPECT_EQ(uri.haslrParam(), 0);
    ASSERT_EQ(uri.setParam("maddr", nullptr), 0);
    EXPECT_EQ(textOf(uri), "sip:bob@biloxi.com");
}

TEST_F(UriParams, TakesItsOwnValueAndRefusesLineBreaks)
{
    CSipAddrSpec uri("sip:bob@biloxi.com;x=1");
    // The argument is the pointer the URI has just handed out for this same parameter, so setParam
    // must not release the old value before it has taken the new one.
    EXPECT_EQ(uri.setParam("x", uri.getParam("x")), 0);
    EXPECT_STREQ(uri.getParam("x"), "1");
    // A carriage return or a line feed, in the name or the value, is refused before anything
    // changes. Written into a message, it would end the line and let the rest pass as another
    // header.
    EXPECT_EQ(uri.setParam("x", "2\r\nVia: evil"), -1);
    EXPECT_EQ(uri.setParam("y\n", "2"), -1);
    EXPECT_EQ(uri.setMAddrParam("a\rb"), -1);
    EXPECT_EQ(textOf(uri), "sip:bob@biloxi.com;x=1");
    EXPECT_EQ(uri.setParam(nullptr, "1"), -1);
    EXPECT_TRUE(traced("[CSipAddrSpec::setParam] pcszParamLabel parameter is not valid"));
}

TEST_F(UriParams, NamedGettersGiveTheirDefaults)
{
    struct Case
    {
        char const* uri;
        CTransport::_TransportProtocol transport;
        stack::SipUserParam user;
        stack::SipRequestMethod method;
        int ttl;
    };
    // ttl is accepted from 0 to 255, so 256 and -3 fall back to 1, while "abc" has no digits and
    // reads 0. An unknown transport gives UNKNOWN, but an unknown user gives UserIp. A sips URI
    // reads TLS even with transport=udp, and the tel URI ignores its transport text.
    constexpr Case cases[] = {
        {"sip:h", CTransport::UDP, stack::UserIp, stack::INVITE, 1},
        {"sip:h;transport=TcP;user=PHONE;method=bye;ttl=0", CTransport::TCP, stack::UserPhone, stack::BYE, 0},
        {"sip:h;transport=sctp;user=ip;method=NOT_VALID;ttl=255", CTransport::UNKNOWN, stack::UserIp,
         stack::NOT_VALID, 255},
        {"sip:h;transport=tls;user=x;method=FOO;ttl=256", CTransport::TLS, stack::UserIp,
         stack::UNKNOWN_METHOD, 1},
        {"sip:h;transport;user;method;ttl=-3", CTransport::UDP, stack::UserIp, stack::INVITE, 1},
        {"sip:h;ttl=abc", CTransport::UDP, stack::UserIp, stack::INVITE, 0},
        // 2^32 + 5 and a number past every integer type: out of range, not wrapped to 5.
        {"sip:h;ttl=4294967301", CTransport::UDP, stack::UserIp, stack::INVITE, 1},
        {"sip:h;ttl=99999999999999999999999", CTransport::UDP, stack::UserIp, stack::INVITE, 1},
        {"sips:h;transport=udp", CTransport::TLS, stack::UserIp, stack::INVITE, 1},
        {"tel:+1234;transport=tcp", CTransport::UDP, stack::UserIp, stack::INVITE, 1},
    };
    for (auto const& c : cases) {
        CSipAddrSpec const uri(c.uri);
        EXPECT_EQ(uri.getTransportParam(), c.transport) << c.uri;
        EXPECT_EQ(uri.getUserParam(), c.user) << c.uri;
        EXPECT_EQ(uri.getMethodParam(), c.method) << c.uri;
        EXPECT_EQ(uri.getTTLParam(), c.ttl) << c.uri;
    }
    // Falling back to a default is normal use and leaves no trace, even for the tel URI.
    EXPECT_TRUE(traces.empty());
}

TEST_F(UriParams, NamedSettersWriteTheTableTexts)
{
    CSipAddrSpec uri("sip:bob@biloxi.com");
    // With 0 as the second argument TLS is accepted but not written, hence the null below. With 1
    // it is written as "TLS".
    EXPECT_EQ(uri.setTransportParam(CTransport::TLS, 0), 0);
    EXPECT_EQ(uri.getTransportParamAsString(), nullptr);
    EXPECT_EQ(uri.setTransportParam(CTransport::TLS, 1), 0);
    EXPECT_STREQ(uri.getTransportParamAsString(), "TLS");
    EXPECT_EQ(uri.setTransportParam(CTransport::TCP, 0), 0);
    EXPECT_EQ(uri.setUserParam(stack::UserPhone), 0);
    EXPECT_EQ(uri.setMethodParam(stack::REGISTER), 0);
    EXPECT_EQ(uri.setTTLParam(16), 0);
    EXPECT_EQ(uri.setMAddrParam("239.255.255.1"), 0);
    EXPECT_EQ(uri.setlrParam(), 0);
    EXPECT_EQ(uri.setbncParam(), 0);
    // New parameters go to the front, so the text lists them in the reverse order of the calls.
    // transport was set first and stands last, because changing TLS to TCP kept its place.
    EXPECT_EQ(
        textOf(uri),
        "sip:bob@biloxi.com;bnc;lr;maddr=239.255.255.1;ttl=16;method=REGISTER;user=phone;transport=TCP");
    // A ttl outside 0 to 255 removes the parameter and still returns 0.
    EXPECT_EQ(uri.setTTLParam(300), 0);
    EXPECT_EQ(uri.getParam("ttl"), nullptr);
    EXPECT_EQ(uri.setTransportParamAsString(nullptr), 0);
    // UNKNOWN_METHOD leaves the bare name "method" behind, which reads as INVITE.
    EXPECT_EQ(uri.setMethodParam(stack::UNKNOWN_METHOD), 0);
    EXPECT_EQ(uri.getMethodParam(), stack::INVITE);
    EXPECT_EQ(textOf(uri), "sip:bob@biloxi.com;bnc;lr;maddr=239.255.255.1;method;user=phone");
}

TEST_F(UriParams, EnumerationValuesOutsideTheirTablesAreRefused)
{
    CSipAddrSpec uri("sip:bob@biloxi.com");
    EXPECT_EQ(uri.setTransportParam(static_cast<CTransport::_TransportProtocol>(5), 1), -1);
    EXPECT_EQ(uri.setTransportParam(static_cast<CTransport::_TransportProtocol>(-1), 1), -1);
    EXPECT_EQ(uri.setUserParam(static_cast<stack::SipUserParam>(2)), -1);
    EXPECT_EQ(uri.setMethodParam(stack::NO_METHOD), -1);
    // None of the refused calls left a partial parameter in the URI.
    EXPECT_EQ(textOf(uri), "sip:bob@biloxi.com");
}

TEST_F(UriParams, OtherUriHasNoneAndRefusesThem)
{
    CSipAddrSpec uri("tel:+1234;phone-context=example.com");
    // The text does contain phone-context, but a tel URI is held as one plain string and has no
    // parameter list to search.
    EXPECT_EQ(uri.getParam("phone-context"), nullptr);
    EXPECT_EQ(uri.haslrParam(), 0);
    // Reading parameters of such a URI is silent; only the attempts to set them, below, are
    // traced. The check therefore has to come before the setters.
    EXPECT_TRUE(traces.empty());
    EXPECT_EQ(uri.setParam("a", "1"), -1);
    EXPECT_EQ(uri.setlrParam(), -1);
    EXPECT_TRUE(traced("[CSipAddrSpec::checkType] Invalid addr-spec type"));
}

TEST_F(UriParams, WithoutAddressGettersTraceAndNamedOnesGiveDefaults)
{
    CSipAddrSpec uri(static_cast<char const*>(nullptr));
    EXPECT_EQ(uri.getParam("x"), nullptr);
    EXPECT_EQ(uri.getTTLParam(), 1);
    EXPECT_EQ(uri.getMethodParam(), stack::INVITE);
    EXPECT_EQ(uri.setParam("x", "1"), -1);
    EXPECT_EQ(uri.setlrParam(), -1);
    EXPECT_TRUE(traced("[CSipAddrSpec::getSipParam] Internal structure is not valid"));
    EXPECT_TRUE(traced("[CSipAddrSpec::setParam] Internal structure is not valid"));
}

TEST_F(UriParams, LookupHandsOutACountedParameterAndItsPosition)
{
    CSipAddrSpec uri("sip:bob@biloxi.com;a=1;LR;b");
    unsigned int position = 0;
    SipParam* lr = uri.getSipParam("lr", position);
    ASSERT_NE(lr, nullptr);
    // Positions count from 0, so "a" is 0 and "LR" is 1.
    EXPECT_EQ(position, 1u);
    EXPECT_STREQ(lr->pName, "LR");
    uri.removelrParam();
    EXPECT_STREQ(lr->pName, "LR"); // still held by this reference
    sip_freeSipParam(lr);
    EXPECT_EQ(uri.getSipParam(nullptr, position), nullptr);
}
