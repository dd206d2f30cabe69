// The Via as the message model, the transactions and the communicator use it: the stack's own Via,
// the sent-by cache, the typed parameters, the one-line text that a dialog's Via set is written
// with and read back from, and the comparison that detects retransmissions.

#include "../HeaderTesting.h"

#include <sip/headers/core/CSipVia.h>

#include <gmock/gmock.h>

#include <cstring>
#include <string>

using namespace testing;
using testing_headers::Reports;
using testing_headers::Request;

namespace {

std::string serialized(CSipVia const& via)
{
    CBrvStr text;
    via.serialize(text);
    return text.chars();
}

/// The names of the Via's parameters in stored order, the order in which the core writes them.
std::vector<std::string> storedNames(CSipVia const& via)
{
    std::vector<std::string> names;
    auto const* body = static_cast<SipViaHeader const*>(via.getCoreHeader()->pHeader);
    for (void* element : body->slParam.elements)
        names.emplace_back(static_cast<SipParam const*>(element)->pName);
    return names;
}

TEST(Via, StacksOwnViaCarriesTransportSentByBranchAndRport)
{
    CSipVia via(CTransport::TCP, "10.0.0.1:5070");
    EXPECT_TRUE(via.isValid());
    EXPECT_EQ(via.getSentProtocol(), CTransport::TCP);
    EXPECT_STREQ(via.getSentByHost(), "10.0.0.1");
    EXPECT_EQ(via.getSentByPort(), 5070);
    CBrvStr text("before|");
    via.serialize(text);
    EXPECT_STREQ(text.chars(), "before|Via: SIP/2.0/TCP 10.0.0.1:5070");

    ASSERT_EQ(via.setBranchParam("z9hG4bK1a"), 0);
    ASSERT_EQ(via.setRportParamEmpty(), 0);
    // Parameters added later go first; the text keeps its own order.
    EXPECT_THAT(storedNames(via), ElementsAre("rport", "branch"));
    EXPECT_EQ(serialized(via), "Via: SIP/2.0/TCP 10.0.0.1:5070;branch=z9hG4bK1a;rport");
    EXPECT_EQ(via.hasMagicCookie(), 1);
}

TEST(Via, SplitsTheSentByIntoHostAndPort)
{
    struct Case
    {
        char const* sentBy;
        char const* host;
        unsigned short port;
    };
    for (Case c :
         {Case{"[2001:db8::1]:5062", "[2001:db8::1]", 5062}, Case{"[2001:db8::1]", "[2001:db8::1]", 5060},
          Case{"fe80::1", "fe80:", 1}, Case{"10.0.0.1:70000", "10.0.0.1", 4464},
          Case{"10.0.0.1:", "10.0.0.1", 0}, Case{"10.0.0.1", "10.0.0.1", 5060}, Case{"h:5070x", "h", 5070},
          Case{"h:-1", "h", 65535}, Case{"h:+5071", "h", 5071}, Case{"h:99999999999999999999", "h", 65535},
          Case{"h:1000000000000000001", "h", 1}}) {
        CSipVia via(CTransport::UDP, c.sentBy);
        EXPECT_STREQ(via.getSentByHost(), c.host) << c.sentBy;
        EXPECT_EQ(via.getSentByPort(), c.port) << c.sentBy;
    }
}

TEST(Via, NewViaTakesParametersBeforeItIsValid)
{
    Reports reports;
    CSipVia via;
    EXPECT_FALSE(via.isValid());
    EXPECT_EQ(via.getSentByPort(), 5060);
    EXPECT_EQ(via.getSentProtocol(), 4);
    EXPECT_THAT(reports.traces, IsEmpty());
    EXPECT_EQ(via.setBranchParam("z9hG4bK77"), 0);
    EXPECT_STREQ(via.getBranchParam(), "z9hG4bK77");
}

TEST(Via, TransportsOutsideTheTableAreRefused)
{
    Reports reports;
    CSipVia via(CTransport::UDP, "h");
    EXPECT_EQ(via.setSentProtocol(static_cast<CTransport::_TransportProtocol>(4)), -1);
    EXPECT_EQ(via.setSentProtocol(static_cast<CTransport::_TransportProtocol>(7)), -1);
    EXPECT_EQ(via.getSentProtocol(), CTransport::UDP);
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CSipVia::setSentProtocol] cValue parameter is not valid")));
    EXPECT_EQ(via.setSentProtocol(CTransport::TLS), 0);
    EXPECT_EQ(via.getSentProtocol(), CTransport::TLS);
    EXPECT_FALSE(CSipVia(static_cast<CTransport::_TransportProtocol>(3), "h").isValid());
}

TEST(Via, RportIsAskedForThenFilledInPlaceThenRemoved)
{
    CSipVia via(CTransport::UDP, "10.0.0.1");
    via.setBranchParam("z9hG4bKx");
    ASSERT_EQ(via.setRportParamEmpty(), 0);
    EXPECT_EQ(via.hasRportParamEmpty(), 1);
    EXPECT_EQ(via.getRportParam(), 0);
    ASSERT_EQ(via.setRportParam(5062), 0);
    EXPECT_EQ(via.getRportParam(), 5062);
    EXPECT_EQ(via.hasRportParamEmpty(), 0);
    EXPECT_THAT(storedNames(via), ElementsAre("rport", "branch"));
    ASSERT_EQ(via.setRportParam(0), 0);
    char found = 1;
    EXPECT_EQ(via.getRportParamStr(&found), nullptr);
    EXPECT_EQ(found, 0);
}

TEST(Via, AskingForRportReplacesValuedOnesWithOneValueless)
{
    CSipVia via(CTransport::UDP, "h");
    via.setBranchParam("z9hG4bKx");
    via.setRportParam(5062);
    via.setMAddrParam("10.0.0.9"); // the valued rport now stands second
    ASSERT_EQ(via.setRportParamEmpty(), 0);
    EXPECT_THAT(storedNames(via), ElementsAre("rport", "maddr", "branch"));
    EXPECT_EQ(via.hasRportParamEmpty(), 1);
    ASSERT_EQ(via.setRportParamEmpty(), 0);
    EXPECT_THAT(storedNames(via), ElementsAre("rport", "maddr", "branch"));
}

TEST(Via, ReadsRportAndTtlAsNumbersInTheirRange)
{
    struct Case
    {
        char const* value;
        unsigned short rport;
        int ttl;
    };
    for (Case c : {Case{"0", 0, 0}, Case{"255", 255, 255}, Case{"256", 256, 1}, Case{"-1", 0, 1},
                   Case{"65535", 65535, 1}, Case{"65536", 0, 1}, Case{"abc", 0, 0},
                   Case{"99999999999999999999", 0, 1}}) {
        CSipVia via(CTransport::UDP, "h");
        via.setRportParamStr(c.value);
        via.setParam("ttl", c.value);
        EXPECT_EQ(via.getRportParam(), c.rport) << c.value;
        EXPECT_EQ(via.getTTLParam(), c.ttl) << c.value;
    }
    CSipVia via(CTransport::UDP, "h");
    EXPECT_EQ(via.getTTLParam(), 1);
    via.setRportParamEmpty();
    via.setParam("ttl", nullptr, 1);
    EXPECT_EQ(via.getTTLParam(), 1) << "a valueless ttl";
}

TEST(Via, TtlOutsideItsRangeRemovesItAndOneIsNeverWritten)
{
    CSipVia via(CTransport::UDP, "h");
    ASSERT_EQ(via.setTTLParam(0), 0);
    EXPECT_EQ(serialized(via), "Via: SIP/2.0/UDP h;ttl=0");
    ASSERT_EQ(via.setTTLParam(1), 0);
    EXPECT_EQ(serialized(via), "Via: SIP/2.0/UDP h");
    ASSERT_EQ(via.setTTLParam(300), 0);
    EXPECT_EQ(via.getParam("ttl"), nullptr);
}

TEST(Via, ParametersMatchByNameInAnyCaseAndOnlyTheFirstIsTouched)
{
    CSipVia via(CTransport::UDP, "h");
    via.setParam("branch", "second", 1);
    // A second "branch" before it, as a peer may send.
    SipError err;
    SipParam* param = nullptr;
    sip_initSipParam(&param, &err);
    sip_setNameInSipParam(param, strdup("branch"), &err);
    sip_insertValueAtIndexInSipParam(param, strdup("first"), 0, &err);
    sip_insertViaParamAtIndexInViaHdr(via.getCoreHeader(), param, 0, &err);
    sip_freeSipParam(param);

    EXPECT_STREQ(via.getParam("BRANCH"), "first");
    ASSERT_EQ(via.setParam("branch", nullptr), 0);
    EXPECT_STREQ(via.getBranchParam(), "second");
    EXPECT_EQ(via.setParam("maddr", ""), 0) << "removing an absent parameter is no error";
    EXPECT_EQ(storedNames(via).size(), 1u);
}

TEST(Via, ParameterNamesMatchWholeAndFoldOnlyTheCaseOfLetters)
{
    CSipVia via(CTransport::UDP, "h");
    for (char const* name : {"~x", "br", "x-1", "@a"})
        ASSERT_EQ(via.setParam(name, name), 0);
    struct
    {
        char const* asked;
        char const* value;
    } const cases[] = {
        {"~X", "~x"},        {"^x", nullptr}, {"X-1", "x-1"},  {"x-2", nullptr}, {"BR", "br"},
        {"branch", nullptr}, {"b", nullptr},  {"`a", nullptr}, {"@A", "@a"},
    };
    for (auto const& c : cases) {
        char found = 0;
        char const* value = via.getParam(c.asked, &found);
        EXPECT_EQ(found, c.value ? 1 : 0) << c.asked;
        if (c.value)
            EXPECT_STREQ(value, c.value) << c.asked;
        else
            EXPECT_EQ(value, nullptr) << c.asked;
    }
}

TEST(Via, MagicCookieIsTheBranchPrefixWithCase)
{
    CSipVia via(CTransport::UDP, "h");
    EXPECT_EQ(via.hasMagicCookie(), 0);
    via.setBranchParam("Z9HG4BKabc");
    EXPECT_EQ(via.hasMagicCookie(), 0);
    via.setBranchParam("z9hG4bKabc");
    EXPECT_EQ(via.hasMagicCookie(), 1);
}

TEST(Via, TextReadsBackWhatSerializeWrites)
{
    CSipVia via(
        "Via: SIP/2.0/UDP 10.0.0.1:5060;ttl=5;maddr=10.0.0.9;received=10.0.0.2;branch=z9hG4bK77;rport=5062");
    EXPECT_TRUE(via.isValid());
    EXPECT_STREQ(via.getSentBy(), "10.0.0.1:5060");
    EXPECT_EQ(via.getTTLParam(), 5);
    EXPECT_STREQ(via.getMAddrParam(), "10.0.0.9");
    EXPECT_STREQ(via.getReceivedParam(), "10.0.0.2");
    EXPECT_STREQ(via.getBranchParam(), "z9hG4bK77");
    char rport = 1;
    via.getRportParamStr(&rport);
    EXPECT_EQ(rport, 0) << "rport is not read back";
    EXPECT_THAT(storedNames(via), ElementsAre("branch", "received", "maddr", "ttl"));
    EXPECT_EQ(serialized(via),
              "Via: SIP/2.0/UDP 10.0.0.1:5060;ttl=5;maddr=10.0.0.9;received=10.0.0.2;branch=z9hG4bK77");
}

TEST(Via, TextKeepsEveryTransportAndAnyLength)
{
    for (auto transport : {CTransport::UDP, CTransport::TCP, CTransport::TLS}) {
        CSipVia via(transport, "pbx.example.com:5061");
        via.setBranchParam(std::string("z9hG4bK").append(600, 'a').c_str());
        std::string const text = serialized(via);
        CSipVia back(text.c_str());
        EXPECT_TRUE(back.isValid()) << text;
        EXPECT_EQ(back.getSentProtocol(), transport);
        EXPECT_EQ(serialized(back), text);
        EXPECT_TRUE(back == via);
    }
}

TEST(Via, TextWithoutSentProtocolOrBlankGivesAViaThatIsNotValid)
{
    for (char const* text : {"", "Via: 10.0.0.1;branch=z9hG4bK1", "SIP/2.0/UDP", "SIP/2.0/SCTP h"})
        EXPECT_FALSE(CSipVia(text).isValid()) << text;
    EXPECT_FALSE(CSipVia(static_cast<char const*>(nullptr)).isValid());
}

TEST(Via, DumpsAMessagesViasAsOneLine)
{
    CSipVia first(CTransport::UDP, "a");
    CSipVia second(CTransport::TLS, "b:5061");
    second.setBranchParam("z9hG4bK2");
    CBrvStr text("old");
    first.dump(&text, 1);
    second.dump(&text, 0);
    EXPECT_STREQ(text.chars(), "Via: SIP/2.0/UDP a, SIP/2.0/TLS b:5061;branch=z9hG4bK2");
}

TEST(Via, EqualityFollowsEachParametersRule)
{
    auto via = [](char const* text) {
        return CSipVia(text);
    };
    CSipVia const base = via("SIP/2.0/UDP host:5060;maddr=m;received=r;branch=z9hG4bKb");
    struct Case
    {
        char const* other;
        bool equal;
    };
    for (Case c : {Case{"SIP/2.0/UDP HOST:5060;maddr=M;received=r;branch=Z9HG4BKB", true},
                   Case{"SIP/2.0/UDP host:5060;maddr=m;received=R;branch=z9hG4bKb", false},
                   Case{"SIP/2.0/UDP host:5060;ttl=1;maddr=m;received=r;branch=z9hG4bKb", true},
                   Case{"SIP/2.0/UDP host:5060", true}, Case{"SIP/2.0/TCP host:5060", false},
                   Case{"SIP/2.0/UDP host", true}, Case{"SIP/2.0/UDP host:5070", false},
                   Case{"SIP/2.0/UDP other:5060", false}}) {
        EXPECT_EQ(base == via(c.other), c.equal) << c.other;
        EXPECT_EQ(base != via(c.other), !c.equal) << c.other;
    }
    CSipVia withRport = via("SIP/2.0/UDP host:5060");
    withRport.setRportParamEmpty();
    EXPECT_FALSE(withRport == via("SIP/2.0/UDP host:5060"));
    CSipVia valued = via("SIP/2.0/UDP host:5060");
    valued.setRportParam(5062);
    EXPECT_FALSE(withRport == valued);
}

TEST(Via, LiveViewEditsOfTheCommunicatorReachTheMessage)
{
    CSipVia own(CTransport::UDP, "10.0.0.1:5060");
    own.setRportParamEmpty();
    Request request;
    request.with(CSipVia(CTransport::UDP, "top")).with(own);
    CSipVia view(request.get(), 1);
    ASSERT_TRUE(view.isValid());
    EXPECT_STREQ(view.getSentByHost(), "10.0.0.1");
    ASSERT_EQ(view.hasRportParamEmpty(), 1);
    view.setRportParam(40000);
    view.setReceivedParam("192.0.2.7");
    CSipVia again(request.get(), 1);
    EXPECT_EQ(again.getRportParam(), 40000);
    EXPECT_STREQ(again.getReceivedParam(), "192.0.2.7");
    EXPECT_FALSE(CSipVia(request.get(), 2).isValid());
}

TEST(Via, CopyTakesTheCacheAndAnObjectMayCopyItself)
{
    CSipVia via(CTransport::UDP, "[::1]:5070");
    via.copy(via);
    EXPECT_STREQ(via.getSentByHost(), "[::1]");
    EXPECT_EQ(via.getSentByPort(), 5070);
    CSipVia target;
    target = via;
    EXPECT_STREQ(target.getSentByHost(), "[::1]");
    CSipVia shared(&via);
    EXPECT_EQ(shared.getSentByPort(), 5070);
    EXPECT_EQ(via.setSentBy(via.getSentBy()), 0);
    EXPECT_STREQ(via.getSentBy(), "[::1]:5070");
}

TEST(Via, WithoutHeaderEveryOperationAnswersItsSentinel)
{
    Reports reports;
    Request empty;
    CSipVia none(empty.get(), 0);
    EXPECT_EQ(none.getSentBy(), nullptr);
    EXPECT_EQ(none.getSentByHost(), nullptr);
    EXPECT_EQ(none.getSentByPort(), 5060);
    EXPECT_EQ(none.getSentProtocol(), 4);
    EXPECT_EQ(none.getTTLParam(), -1);
    EXPECT_EQ(none.getRportParam(), 0);
    EXPECT_EQ(none.setBranchParam("x"), -1);
    EXPECT_EQ(none.setSentBy("x"), -1);
    for (char const* method : {"getSentBy", "getSentByHost", "getSentByPort", "getSentProtocol",
                               "getTTLParam", "getParam", "setParam", "setSentBy"})
        EXPECT_THAT(reports.traces, Contains(EndsWith(std::string("[CSipVia::") + method +
                                                      "] Internal structure is not valid")));
    CSipVia via(CTransport::UDP, "h");
    reports.clear();
    EXPECT_EQ(via.getParam(nullptr), nullptr);
    EXPECT_EQ(via.setParam(nullptr, "x"), -1);
    EXPECT_THAT(reports.traces, Contains(EndsWith("[CSipVia::getParam] The pcsz Param label is NULL")));
}

} // namespace
