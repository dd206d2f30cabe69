// What a stack makes of the bytes of a TCP connection: messages one after the other, each cut
// wherever the network cut it.

#include "ReceiveTesting.h"
#include "RunningStack.h"

#include "platform/transport/Harness.h"

#include <sip/io/CIOCom.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tcl.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <ctime>
#include <malloc.h>
#include <numeric>

using namespace io_test;
using ::testing::HasSubstr;
using transport_test::RawSocket;

namespace {

/// The processor time that this thread has spent, in seconds.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

TEST(StreamReception, ARefusedMessageCostsOnlyItselfAndTheNextOneOfTheSameReadIsAnswered)
{
    CTestClock clock;
    RunningStack bob;
    RawSocket peer = RawSocket::tcpConnect("127.0.0.1", bob.port());
    unsigned int const rejected = CIOCom::getTotalRejectedMessagesNb();

    std::string refused = request("OPTIONS", "refused1", "", "a body", "TCP");
    refused.replace(0, refused.find("\r\n"), "GARBAGE GARBAGE");
    peer.write(refused + request("OPTIONS", "valid1", "", "", "TCP"));
    settleNow(clock, {bob.application.get()});

    std::vector<std::string> const reads = drain(peer);
    std::string const answers = std::accumulate(reads.begin(), reads.end(), std::string());
    EXPECT_THAT(answers, HasSubstr("SIP/2.0 200 "));
    EXPECT_THAT(answers, HasSubstr("Call-ID: valid1"));
    ASSERT_EQ(bob.application->heard.size(), 1u);
    EXPECT_EQ(bob.application->heard[0].callId, "valid1");
    EXPECT_EQ(CIOCom::getTotalRejectedMessagesNb(), rejected + 1);
}

class SlowStream : public ::testing::Test, protected ReceiveRoad
{
protected:
    /// The processor time, in seconds, that this thread spends on the last `pieces` bytes of a
    /// message, written one at a time after the rest of it, each read before the next is written.
    double secondsForTheLastBytes(std::string const& callId, std::size_t held, std::size_t pieces)
    {
        std::string const text = request("MESSAGE", callId, "", std::string(held + pieces, 'x'), "TCP");
        RawSocket peer = RawSocket::tcpConnect("127.0.0.1", port());
        int const noDelay = 1;
        setsockopt(peer.fd(), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        std::size_t const first = text.size() - pieces;
        peer.write(std::string_view(text).substr(0, first));
        transport_test::runFor(std::chrono::milliseconds(20));
        double const start = threadSeconds();
        for (std::size_t at = first; at < text.size(); ++at) {
            peer.write(std::string_view(text).substr(at, 1));
            while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) {
            }
        }
        return threadSeconds() - start;
    }
};

// A peer that sends a large message in small pieces costs the stack in proportion to its bytes:
// what a connection holds is not copied again for every piece that comes.
TEST_F(SlowStream, CostsNoMoreForEachPieceWhenMuchIsHeld)
{
    constexpr std::size_t PIECES = 2000;
    double const little = secondsForTheLastBytes("slow-little", 1000, PIECES);
    double const much = secondsForTheLastBytes("slow-much", 900 * 1000, PIECES);
    ASSERT_TRUE(requestsReach(2));
    EXPECT_EQ(dispatcher.requests[1].callId, "slow-much");
    // Copying the 900 kB held at each piece makes it several times as much.
    EXPECT_LT(much / little, 2.0) << "little held " << little << " s, much held " << much << " s";
}

class LongRead : public ::testing::Test, protected ReceiveRoad
{
protected:
    /// The processor time, in seconds, that this thread spends on one read that holds `count`
    /// messages.
    double secondsToDecode(std::size_t count)
    {
        std::string bytes;
        for (std::size_t i = 0; i < count; ++i)
            bytes += request("OPTIONS", "many-" + std::to_string(i), "", "", "TCP");
        Tcl_Obj* read = Tcl_NewStringObj(bytes.data(), static_cast<int>(bytes.size()));
        Tcl_IncrRefCount(read);
        double const start = threadSeconds();
        ioCom->onReceiveMessage(read, "127.0.0.1", 5999, CTransport::TCP, "127.0.0.1");
        double const spent = threadSeconds() - start;
        Tcl_DecrRefCount(read);
        return spent;
    }
};

// Each message of a long read is decoded on its own bytes, not on all that follow it.
TEST_F(LongRead, CostsTimeInProportionToItsMessages)
{
    constexpr std::size_t FEW = 500;
    double const few = secondsToDecode(FEW);
    double const many = secondsToDecode(16 * FEW);
    ASSERT_EQ(dispatcher.requests.size(), 17 * FEW);
    // Sixteen times the messages; reading all that follows each one makes it some three times as
    // much again.
    EXPECT_LT(many / few, 16 * 1.8) << few << " s for " << FEW << ", " << many
                                    << " s for sixteen times as many";
}

#ifndef __SANITIZE_ADDRESS__ // the sanitizer brings its own allocator

/// The bytes that the process holds from the allocator now.
std::size_t bytesInUse()
{
    struct mallinfo2 const now = mallinfo2();
    return now.uordblks + now.hblkhd;
}

// Connections that stay open after a large message each hold none of its bytes.
TEST_F(SlowStream, LetsTheRoomOfALargeMessageGoOnceItIsDecoded)
{
    constexpr std::size_t CONNECTIONS = 8;
    constexpr std::size_t BODY = 600 * 1000;
    std::size_t const before = bytesInUse();
    std::vector<RawSocket> peers;
    for (std::size_t i = 0; i < CONNECTIONS; ++i) {
        std::string const text =
            request("MESSAGE", "large-" + std::to_string(i), "", std::string(BODY, 'x'), "TCP");
        peers.push_back(RawSocket::tcpConnect("127.0.0.1", port()));
        peers.back().write(std::string_view(text).substr(0, text.size() / 2));
        transport_test::runFor(std::chrono::milliseconds(10));
        peers.back().write(std::string_view(text).substr(text.size() / 2));
        ASSERT_TRUE(requestsReach(i + 1));
    }
    EXPECT_LT(bytesInUse(), before + CONNECTIONS * BODY / 2);
}

#endif

} // namespace
