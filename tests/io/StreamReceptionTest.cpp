// What a stack makes of the bytes of a TCP connection: messages one after the other, each cut
// wherever the network cut it.

#include "ReceiveTesting.h"
#include "RunningStack.h"

#include "platform/support/TraceRecorder.h"
#include "platform/transport/Harness.h"
#include "stack/TempFolder.h"

#include <sip/io/CIOCom.h>
#include <sip/stack/Logger.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tcl.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <fstream>
#include <iterator>
#include <malloc.h>
#include <numeric>

using namespace io_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using transport_test::RawSocket;

namespace {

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
    /// Writes a message of `held + pieces` bytes: all but the last `pieces` at once, then those one
    /// at a time, each read before the next is written.
    void sendInPieces(std::string const& callId, std::size_t held, std::size_t pieces)
    {
        std::string const text = request("MESSAGE", callId, "", std::string(held + pieces, 'x'), "TCP");
        RawSocket peer = RawSocket::tcpConnect("127.0.0.1", port());
        int const noDelay = 1;
        setsockopt(peer.fd(), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        std::size_t const first = text.size() - pieces;
        peer.write(std::string_view(text).substr(0, first));
        transport_test::runFor(std::chrono::milliseconds(20));
        for (std::size_t at = first; at < text.size(); ++at) {
            peer.write(std::string_view(text).substr(at, 1));
            while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) {
            }
        }
    }
};

// A large message whose last bytes come one at a time is taken whole (its bytes grow in place:
// see the test of the message bytes).
TEST_F(SlowStream, TakesALargeMessageWhoseLastBytesComeOneAtATime)
{
    sendInPieces("slow-much", 900 * 1000, 2000);
    ASSERT_TRUE(requestsReach(1));
    EXPECT_EQ(dispatcher.requests[0].callId, "slow-much");
}

class LongRead : public ::testing::Test, protected ReceiveRoad
{};

// Every message of one long read is delivered, each decoded on its own bytes.
TEST_F(LongRead, DeliversEveryMessageOfIt)
{
    constexpr std::size_t COUNT = 2000;
    std::string bytes;
    for (std::size_t i = 0; i < COUNT; ++i)
        bytes += request("OPTIONS", "many-" + std::to_string(i), "", "", "TCP");
    Tcl_Obj* read = Tcl_NewStringObj(bytes.data(), static_cast<int>(bytes.size()));
    Tcl_IncrRefCount(read);
    ioCom->onReceiveMessage(read, "127.0.0.1", 5999, CTransport::TCP, "127.0.0.1", 0);
    Tcl_DecrRefCount(read);
    ASSERT_EQ(dispatcher.requests.size(), COUNT);
    EXPECT_EQ(dispatcher.requests.back().callId, "many-" + std::to_string(COUNT - 1));
}

/// A communicator whose TLS messages go to a capture file, fed the reads of one connection as its
/// transport would: each read appended to what the communicator left of the one before.
class CapturedStream : public ::testing::Test, protected ReceiveRoad
{
protected:
    CapturedStream()
    {
        mng->setIOCom(nullptr);
        ioCom.reset();
        capture.enablePcap(capturePath.c_str());
        mng->setSecureLog(&capture);
        ioCom = std::make_unique<CIOCom>(mng.get(), &dispatcher);
        mng->setIOCom(ioCom.get());
        Tcl_IncrRefCount(connection);
    }
    ~CapturedStream() override
    {
        mng->setSecureLog(nullptr);
        Tcl_DecrRefCount(connection);
    }

    void read(std::string_view bytes)
    {
        Tcl_AppendToObj(connection, bytes.data(), static_cast<int>(bytes.size()));
        ioCom->onReceiveMessage(connection, "127.0.0.1", 5999, CTransport::TLS, "127.0.0.1", 0);
    }

    /// The payload of every record of the capture file, in order.
    std::vector<std::string> captured() const
    {
        std::ifstream file(capturePath, std::ios::binary);
        std::string const bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        constexpr std::size_t FILE_HEADER = 24, RECORD_HEADER = 16, FRAME_HEADERS = 58;
        std::vector<std::string> payloads;
        for (std::size_t at = FILE_HEADER; at + RECORD_HEADER <= bytes.size();) {
            auto const byte = [&](std::size_t i) {
                return static_cast<std::size_t>(static_cast<unsigned char>(bytes[i]));
            };
            std::size_t const length =
                byte(at + 8) << 24 | byte(at + 9) << 16 | byte(at + 10) << 8 | byte(at + 11);
            payloads.push_back(bytes.substr(at + RECORD_HEADER + FRAME_HEADERS, length - FRAME_HEADERS));
            at += RECORD_HEADER + length;
        }
        return payloads;
    }

    static std::size_t countStartingWith(std::vector<std::string> const& traces, std::string_view head)
    {
        return static_cast<std::size_t>(std::count_if(
            traces.begin(), traces.end(), [&](std::string const& trace) { return trace.starts_with(head); }));
    }

    TempFolder folder;
    std::string capturePath = folder.file("received.pcap");
    Logger capture;
    Tcl_Obj* connection = Tcl_NewObj();
};

// However the reads cut the stream, each message is traced and captured once, whole; the line
// ends between messages are neither.
TEST_F(CapturedStream, TracesAndCapturesEachMessageOnceWhole)
{
    std::string const large = request("MESSAGE", "large", "", std::string(3000, 'x'), "TLS");
    std::string const second = request("OPTIONS", "second", "", "", "TLS");
    std::string const third = request("OPTIONS", "third", "", "", "TLS");
    TraceRecorder traces(TRACE_TRANSPORT | TRACE_MESSAGE_TEXT);
    for (std::size_t at = 0; at < large.size(); at += 500)
        read(std::string_view(large).substr(at, 500));
    read("\r\n\r\n\r\n\r\n");
    read(second + "\r\n" + third);

    ASSERT_EQ(dispatcher.requests.size(), 3u);
    EXPECT_THAT(captured(), ElementsAre(large, second, third));
    EXPECT_EQ(countStartingWith(traces.traces, "RECEIVE MESSAGE FROM NETWORK"), 3u);
    EXPECT_EQ(countStartingWith(traces.traces, "RECEIVE (127.0.0.1:5999 [TLS]) "), 3u);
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
