// The examples over IPv6 on ::1, against SIPp in both directions and between two SIPps.

#include "Peers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace e2e {
namespace {

using ::testing::HasSubstr;

class Ipv6 : public ::testing::TestWithParam<Transport>
{};

TEST_P(Ipv6, SipAnswerEndsSippsCall)
{
    // Without SIPp the test fails; it is not skipped.
    ASSERT_TRUE(haveSipp()) << noSipp;
    unsigned short port = 0;
    auto answerer = startExample("sip-answer", {}, port, "::1");
    ASSERT_THAT(answerer->out(), HasSubstr("listening on [::1]:")) << answerer->describe();
    // "uac" has no .xml ending, so `start()` runs it as a scenario built into SIPp. The answerer
    // has to be listening by now, because a caller with a remote sends without waiting.
    Sipp caller{.scenario = "uac", .transport = GetParam(), .remote = hostPort("::1", port), .host = "::1"};
    auto sipp = caller.start();

    EXPECT_EQ(sipp->waitExit(), 0) << sipp->describe() << "\n" << answerer->describe();
    // sip-answer does not end with the call. It is stopped only after SIPp has finished, and its
    // output is judged after that.
    EXPECT_EQ(answerer->stop(), 0) << answerer->describe();
    std::string const peer = hostPort("::1", caller.port) + (GetParam().tcp ? " TCP" : " UDP");
    EXPECT_THAT(answerer->out(), HasSubstr("<- " + peer + " INVITE sip:service@[::1]:"));
    EXPECT_THAT(answerer->out(), HasSubstr("-> " + peer + " SIP/2.0 200 OK"));
}

TEST_P(Ipv6, SipCallIsAnsweredBySipp)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    Sipp answerer{.scenario = "answer.xml", .transport = GetParam(), .host = "::1"};
    // With no remote set, `start()` waits until SIPp's port is bound, so the INVITE of sip-call
    // finds somebody there.
    auto sipp = answerer.start();

    Process caller({example("sip-call"), "--listen", hostPort("::1", freePort("::1")),
                    "sip:service@" + hostPort("::1", answerer.port) + GetParam().uriParam});

    // sip-call has to end by itself once the call is over, hence a wait and no `stop()`.
    EXPECT_EQ(caller.waitExit(), 0) << caller.describe() << "\n" << sipp->describe();
    EXPECT_EQ(sipp->waitExit(), 0) << sipp->describe();
    EXPECT_THAT(caller.out(), HasSubstr("sip-call: hung up"));
    std::string const peer = hostPort("::1", answerer.port) + (GetParam().tcp ? " TCP " : " UDP ");
    // All three requests must go to SIPp's own address; the order of the lines is not checked.
    for (char const* line : {"INVITE sip:service@", "ACK sip:", "BYE sip:"})
        EXPECT_THAT(caller.out(), HasSubstr("-> " + peer + line)) << caller.describe();
}

TEST_P(Ipv6, SipProxyPassesTheCalleesByeToTheCaller)
{
    ASSERT_TRUE(haveSipp()) << noSipp;
    Sipp callee{.scenario = "hangup.xml", .transport = GetParam(), .host = "::1"};
    auto uas = callee.start();
    unsigned short port = 0;
    // The programs start from the callee back to the caller, since each needs the port of the one
    // before it: the proxy takes the callee's in --to, the caller takes the proxy's as its remote.
    auto proxy = startExample(
        "sip-proxy", {"--to", "sip:" + hostPort("::1", callee.port) + GetParam().uriParam}, port, "::1");
    // `startExample` waits only for "listening on"; the caller must not start before the proxy has
    // announced its target too.
    ASSERT_TRUE(proxy->waitForOutput("forwarding to")) << proxy->describe();
    Sipp caller{.scenario = "reinvite-caller.xml",
                .transport = GetParam(),
                .remote = hostPort("::1", port),
                .host = "::1"};
    auto uac = caller.start();

    // Both SIPps finish before the proxy is stopped, because it carries their messages until the
    // end.
    EXPECT_EQ(uas->waitExit(), 0) << uas->describe() << "\n" << proxy->describe();
    EXPECT_EQ(uac->waitExit(), 0) << uac->describe();
    EXPECT_EQ(proxy->stop(), 0) << proxy->describe();
    // The callee hangs up, so a BYE sent to the caller's port shows that the proxy passed it on in
    // that direction.
    EXPECT_THAT(proxy->out(), HasSubstr("-> " + hostPort("::1", caller.port) +
                                        (GetParam().tcp ? " TCP " : " UDP ") + "BYE"));
}

INSTANTIATE_TEST_SUITE_P(Transports, Ipv6, ::testing::Values(udp, tcp),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
