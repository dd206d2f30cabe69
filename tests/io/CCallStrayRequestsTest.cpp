// Requests that open calls which must not outlive them: degraded mode over the wire, stray CANCELs
// and PRACKs, and the default call's single answer.

#include "CCallStacks.h"

#include <sip/io/CDefaultCall.h>
#include <sip/io/CDefaultCallManager.h>

#include <gmock/gmock.h>

using namespace call_test;
using testing::ElementsAre;

namespace {

/// A default call that refuses requests whose SIPS To was downgraded.
class StrictCall : public CDefaultCall
{
public:
    using CDefaultCall::CDefaultCall;
    char acceptDowngradedCall() override { return 0; }
};

/// Takes OPTIONS into strict calls.
class StrictManager : public CDefaultCallManager
{
public:
    explicit StrictManager(CMngData* mng) { useSharedMngData(mng); }
    CCall* callFactory(char const* callId) override { return new StrictCall(callId, this, getMngData()); }
};

} // namespace

TEST_F(CallBetweenStacks, TurnsNewCallsAwayInDegradedModeAndTakesThemAgainAfter)
{
    // Every call of the process counts: Ana's first call and Bob's make two, above 1.
    bob->mng->setStackCallsNbThreshold(1);
    invite("first@127.0.0.1");
    ASSERT_TRUE(until([&] { return !bob->application.requests.empty(); }));
    EXPECT_EQ(bob->mng->getStackDegradedModeEnabled(), 1);

    invite("second@127.0.0.1");
    ASSERT_TRUE(until([&] { return ana->application.responses.size() == 2; }));
    EXPECT_THAT(ana->application.responses, ElementsAre(100, 503));
    EXPECT_EQ(bob->application.requests.size(), 1u);

    // Below 95 % of the threshold, the call that goes lowers the flag and a new call reaches Bob.
    bob->mng->setStackCallsNbThreshold(2000);
    bob->application.rejectCall(*bob->application.lastRequest, nullptr);
    // The ACK of the refusal reaches the application as well.
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 2; }));
    settle();
    EXPECT_EQ(bob->mng->getStackDegradedModeEnabled(), 0);
    invite("third@127.0.0.1");
    ASSERT_TRUE(until([&] { return bob->application.requests.size() == 3; }));
    EXPECT_THAT(bob->application.requests, ElementsAre("INVITE", "ACK", "INVITE"));
    bob->application.rejectCall(*bob->application.lastRequest, nullptr);
    settle();
}

TEST_F(CallBetweenStacks, StrayCancelsAndPracksLeaveNoCallBehind)
{
    // Calls that such requests open would otherwise hold Bob in degraded mode for ever.
    bob->mng->setStackCallsNbThreshold(2);
    io_test::RawSocket const eve = io_test::RawSocket::udp();
    int const bobPort = bob->mng->getStackPort(CTransport::UDP, ETH_0);
    int sent = 0;
    // Sends a request of a new call and gives the status code of Bob's answer.
    auto const stray = [&](std::string const& method) {
        bool const prack = method == "PRACK";
        std::string const n = std::to_string(++sent);
        std::string const text =
            method + " sip:bob@127.0.0.1:" + std::to_string(bobPort) +
            " SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:" + std::to_string(eve.port()) + ";branch=z9hG4bKstray" +
            n + "\r\nMax-Forwards: 70\r\nFrom: <sip:eve@127.0.0.1>;tag=e" + n +
            "\r\nTo: <sip:bob@127.0.0.1>" + (prack ? ";tag=b1" : "") + "\r\nCall-ID: stray-" + n +
            "@127.0.0.1\r\nCSeq: " + (prack ? "2 PRACK\r\nRAck: 1 1 INVITE" : "1 CANCEL") +
            "\r\nContent-Length: 0\r\n\r\n";
        eve.sendTo(text, "127.0.0.1", bobPort);
        if (!io_test::readableSoon(eve))
            return std::string("nothing");
        return eve.read().substr(8, 3);
    };
    EXPECT_EQ(stray("CANCEL"), "481");
    EXPECT_EQ(stray("PRACK"), "481");
    EXPECT_EQ(stray("CANCEL"), "481");
    // The third call went above the threshold.
    EXPECT_EQ(stray("PRACK"), "503");
    EXPECT_TRUE(bob->application.requests.empty());

    // Each CANCEL's call lives as long as its transaction, the PRACKs' not at all.
    settle();
    EXPECT_EQ(bob->application.getCallCount(), 0u);
    EXPECT_EQ(bob->application.getClosedCallCount(), 0u);
    EXPECT_EQ(bob->mng->getStackDegradedModeEnabled(), 0);
    EXPECT_EQ(stray("CANCEL"), "481");
    settle();
}

TEST(DefaultCallOnTheWire, AnswersEachRequestOnce)
{
    CTestClock clock;
    auto mng = stackConfiguration();
    CDispatcher dispatcher{mng.get()};
    StrictManager strict(mng.get());
    dispatcher.registerManager(&strict, stack::SRMB_OPTIONS, 0);
    io_test::RawSocket const eve = io_test::RawSocket::udp();
    int const port = mng->getStackPort(CTransport::UDP, ETH_0);
    struct Case
    {
        char const* to;
        char const* answer;
    };
    // The request to a downgraded SIPS address is answered 400 inside its call, and only so; the
    // other with the dispatch's value.
    for (Case const c : {Case{"sip", "488"}, Case{"sips", "400"}}) {
        std::string const text = "OPTIONS sip:bob@127.0.0.1:" + std::to_string(port) +
                                 " SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:" + std::to_string(eve.port()) +
                                 ";branch=z9hG4bKonce" + c.to +
                                 "\r\nMax-Forwards: 70\r\nFrom: <sip:eve@127.0.0.1>;tag=e1\r\nTo: <" + c.to +
                                 ":bob@127.0.0.1>\r\nCall-ID: once-" + c.to +
                                 "@127.0.0.1\r\nCSeq: 1 OPTIONS\r\nContent-Length: 0\r\n\r\n";
        eve.sendTo(text, "127.0.0.1", port);
        ASSERT_TRUE(io_test::readableSoon(eve)) << c.to;
        EXPECT_EQ(eve.read().substr(8, 3), c.answer) << c.to;
        // A second answer would have left within the same dispatch as the first.
        EXPECT_FALSE(io_test::readableSoon(eve, 0ms)) << c.to;
    }
    settle(clock);
    dispatcher.unRegisterManager(&strict, stack::SRMB_OPTIONS);
    EXPECT_EQ(strict.getClosedCallCount(), 0u);
    expectNothingAlive();
}
