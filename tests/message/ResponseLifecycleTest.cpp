// What a response keeps once made: its status, a forwarded response's context, and the timer
// after which an answer that the communicator sent itself is let go.

#include "MessageTesting.h"

#include <sip/platform/support/Timer.h>

using namespace testing_message;
using namespace std::chrono_literals;

// The clock stops 1 ms short of 32000 ms, which is 64 times a T1 of 500 ms. The second start falls
// at 31999 ms, so the timer must still run at 63998 ms and end at 63999 ms; a restart that kept
// the first deadline would end it at 32000 ms.
TEST(AutomaticResponse, WaitsSixtyFourTimesT1AndARestartBeginsAgain)
{
    Reports reports;
    CTestClock clock;
    auto options = received<CRequest>(request("OPTIONS"));
    // The response is reference counted, so it lives on the heap and the test gives it up through
    // release, not delete.
    auto* response = new CResponse(options.get(), static_cast<CTransaction*>(nullptr), &configuration());
    response->startAutomaticResponseTimer();
    clock.advance(31999ms);
    EXPECT_TRUE(response->isAutomaticResponseTimerRunning());
    response->startAutomaticResponseTimer();
    clock.advance(31999ms);
    EXPECT_TRUE(response->isAutomaticResponseTimerRunning());
    clock.advance(1ms);
    EXPECT_FALSE(response->isAutomaticResponseTimerRunning());
    CMessage::release(response);
}

TEST(ResponseNumbers, WrapOneAfterTheRequests)
{
    // The counter belongs to the class and outlives a test, so it is set before the first response
    // is built. Each constructor takes the next number, which makes the order of the four
    // declarations matter: 1000000, 1000001, and then back to 0.
    CResponse::m_ulCResponseCpt = 999999;
    CResponse millionth(nullptr, &configuration());
    CResponse last(nullptr, &configuration());
    CResponse next(nullptr, &configuration());
    CResponse after(nullptr, &configuration());
    EXPECT_EQ(millionth.getInstNumber(), 1000000u);
    EXPECT_EQ(last.getInstNumber(), 1000001u);
    EXPECT_EQ(next.getInstNumber(), 0u);
    EXPECT_EQ(after.getInstNumber(), 1u);
}

TEST(ResponseStatus, WithoutStatusLineHasClassSevenAndCode2000)
{
    Reports reports;
    CResponse empty(static_cast<CRequest*>(nullptr), static_cast<CTransaction*>(nullptr), &configuration());
    // SIP status classes run from 1 to 6, so 7 and 2000 can't be mistaken for a real answer.
    EXPECT_EQ(empty.getClass(), 7);
    EXPECT_EQ(empty.getResponse(), 2000);
}

TEST(ProxiedResponse, IsUnrecordedWhenASuccessWithTwoViasHasNoRecordRoute)
{
    Reports reports;
    std::string const head = "SIP/2.0 ";
    std::string const rest = "Via: SIP/2.0/UDP 192.0.2.1;branch=z9hG4bK2\n"
                             "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
                             "From: <sip:ana@example.com>;tag=a1\n"
                             "To: <sip:bob@example.net>;tag=b1\n"
                             "Call-ID: c1@192.0.2.10\nCSeq: 1 INVITE\nContact: <sip:bob@192.0.2.20>\n";
    // Here 0 means yes and -1 means no, so the result can't be used as a bool. The temporary owner
    // lives until the call has returned, which keeps the raw pointer valid.
    EXPECT_EQ(CResponse::isUnrecordedSuccessfulProxiedResponse(
                  received<CResponse>(head + "200 OK\n" + rest + "Content-Length: 0\n\n").get()),
              0);
    EXPECT_EQ(CResponse::isUnrecordedSuccessfulProxiedResponse(
                  received<CResponse>(head + "200 OK\n" + rest +
                                      "Record-Route: <sip:p.example.net;lr>\n"
                                      "Content-Length: 0\n\n")
                      .get()),
              -1);
    // The headers are those of the first case, so the provisional status alone turns the answer to
    // -1.
    EXPECT_EQ(CResponse::isUnrecordedSuccessfulProxiedResponse(
                  received<CResponse>(head + "180 Ringing\n" + rest + "Content-Length: 0\n\n").get()),
              -1);
}

TEST(ProxiedResponse, KeepsTheContextOfTheResponseItForwards)
{
    Reports reports;
    auto forwarded = received<CResponse>("SIP/2.0 200 OK\n"
                                         "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
                                         "From: <sip:ana@example.com>;tag=a1\n"
                                         "To: <sip:bob@example.net>;tag=b1\n"
                                         "Call-ID: c1@192.0.2.10\nCSeq: 1 OPTIONS\nContent-Length: 0\n\n");
    CResponse ours(static_cast<CRequest*>(nullptr), static_cast<CTransaction*>(nullptr), &configuration());
    ours.setProxiedContext(forwarded.get());
    ASSERT_NE(ours.getProxiedContext(), nullptr);
    // The local tag comes from the From header, a1, and not from To, b1.
    EXPECT_STREQ(ours.getProxiedContext()->getLocalTag(), "a1");
    CResponse empty(static_cast<CRequest*>(nullptr), static_cast<CTransaction*>(nullptr), &configuration());
    // A response without a message yields no context, and the one held before must go.
    ours.setProxiedContext(&empty);
    EXPECT_EQ(ours.getProxiedContext(), nullptr);
}
