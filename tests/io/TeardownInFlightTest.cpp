// Deleting a stack while it is busy: calls ringing, a connection that does not open, a connection
// that carries a call, a TLS handshake that the peer never answers, and a name that the DNS server
// never answers. Nothing may run on what was
// deleted (the sanitizer build checks it), and once every timer has run out and the application
// has let go of its calls, nothing is left alive.

#include "RunningStack.h"

#include "platform/transport/Harness.h"
#include "platform/transport/TestPki.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace io_test;
using namespace std::chrono_literals;
using ::testing::IsEmpty;
using ::testing::Not;
using transport_test::RawSocket;

namespace {

class TeardownInFlight : public ::testing::Test
{
protected:
    TeardownInFlight() { bob.application->answers = false; }

    std::vector<Application*> applications() const
    {
        std::vector<Application*> all{bob.application.get()};
        if (ana && ana->application)
            all.push_back(ana->application.get());
        return all;
    }

    /// Ana places a call of each kind and the test waits until each is under way.
    void placeCallsOfEveryKind()
    {
        ASSERT_EQ(ana->call(bob, "ringing@127.0.0.1"), 0);
        ASSERT_EQ(ana->call(bob, "over-tcp@127.0.0.1", "tcp"), 0);
        ASSERT_EQ(ana->call(CSipAddrSpec("sip:carol@carol.example.test"), "named@127.0.0.1"), 0);
        std::string const deaf = "sip:dora@127.0.0.1:" + std::to_string(unopened.port()) + ";transport=tcp";
        ASSERT_EQ(ana->call(CSipAddrSpec(deaf.c_str()), "unopened@127.0.0.1"), 0);
        std::string const silent =
            "sip:erin@127.0.0.1:" + std::to_string(handshaking.port()) + ";transport=tls";
        ASSERT_EQ(ana->call(CSipAddrSpec(silent.c_str()), "handshaking@127.0.0.1"), 0);
        settleNow(clock, applications());

        // Bob heard both calls that could reach him, the name went to the DNS server, and the TLS
        // peer was sent the start of a handshake that it never answers.
        ASSERT_EQ(bob.application->heard.size(), 2u);
        EXPECT_THAT(drain(dns), Not(IsEmpty()));
        helloed = handshaking.accept();
        EXPECT_THAT(drain(helloed), Not(IsEmpty()));
    }

    /// Runs the clock past every timer of a transaction, a dialog and the collection of calls.
    void runOutEveryTimer()
    {
        runClock(
            clock, applications(), [] { return false; }, 240s, 1s);
    }

    /// DNS at the silent server and TLS on, with a certificate of its own.
    std::unique_ptr<RunningStack> busyStack()
    {
        return std::make_unique<RunningStack>([&](LoopbackConfiguration& mng) {
            withSilentDns(dns)(mng);
            mng.setActivationSIPTLS(true);
            mng.setTransportServerCertificatePath(identity.certificate.c_str());
            mng.setTransportServerPrivateKeyPath(identity.key.c_str());
            mng.setTransportCACertificatePath(pki.caFile().c_str());
        });
    }

    CTestClock clock;
    LiveObjects const before = LiveObjects::now();
    RawSocket dns = RawSocket::udp();
    transport_test::DeafListener unopened;
    RawSocket handshaking = RawSocket::tcpListener();
    RawSocket helloed;
    transport_test::TestPki pki;
    transport_test::TestPki::Issued identity = pki.issue("ana", {"127.0.0.1"});
    RunningStack bob;
    std::unique_ptr<RunningStack> ana = busyStack();
};

TEST_F(TeardownInFlight, TheDispatcherGoesWhileTheApplicationKeepsItsCalls)
{
    placeCallsOfEveryKind();

    ana->dispatcher->unRegisterManager(ana->application.get(), stack::SRMB_ALL);
    ana->dispatcher.reset();
    EXPECT_EQ(ana->mng->getIOCom(), nullptr);

    // The calls' timers still run: what they send finds no communicator, and the calls hear of it.
    bob.application->answerHeld();
    runOutEveryTimer();
    EXPECT_THAT(
        ana->application->outcomes,
        ::testing::Each(::testing::Pair(::testing::_, ::testing::Field(&Outcome::failure, Not(IsEmpty())))));
    ana.reset();
    runOutEveryTimer();
    EXPECT_EQ(LiveObjects::now(), before);
}

TEST_F(TeardownInFlight, TheWholeStackGoesAtOnce)
{
    placeCallsOfEveryKind();

    ana.reset();

    // Bob's answers go on towards where Ana was until their timers end them.
    bob.application->answerHeld();
    runOutEveryTimer();
    EXPECT_EQ(LiveObjects::now(), before);
}

} // namespace
