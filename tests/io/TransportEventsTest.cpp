/*
 * Drives one CIOCom on the loopback and checks who answers its transport events. TLS questions,
 * TLS errors and quarantine reports go to the configuration given at construction, while pings,
 * lost links and address changes go to the keep-alive manager when one is set. The recording
 * subclasses return values unlike the defaults, so a test can tell an answer that was passed on
 * from one of CIOCom's own. A new own address also changes the host address, which is reached
 * through free functions and outlives the CIOCom of a test.
 */
#include "IoTesting.h"

#include "platform/transport/Harness.h"

#include <sip/io/CKeepaliveManager.h>
#include <sip/platform/support/Host.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace io_test;

namespace {

/// An application's configuration that answers the TLS questions itself and records the reports.
class ApplicationConfiguration : public LoopbackConfiguration
{
public:
    int onConfigCertificate(ssl_ctx_st*) override { return 0; }
    // Writes the opposite of what the test puts in (mutual 0 becomes 1, enabled 1 becomes 0) and
    // returns 7, so each value seen by the caller can only have come through this override.
    int onGetSSLCtxParam(char const* remote, int* mutual, int* enabled, int*, char*) override
    {
        asked.push_back(remote);
        *mutual = 1;
        *enabled = 0;
        return 7;
    }
    void sipTlsErrorEvent(char const* remote, char const* error) override
    {
        errors.push_back(std::string(remote) + " " + error);
    }
    void updateTransportQuarantineIPAddress(char const* address, int status) const override
    {
        quarantines.push_back(std::string(address) + " " + std::to_string(status));
    }

    std::vector<std::string> asked;
    std::vector<std::string> errors;
    // Mutable because the quarantine report is a const method and still has to record.
    mutable std::vector<std::string> quarantines;
};

TEST(TransportEvents, LeavesTheAnswersOfAPlainConfigurationAsTheyAre)
{
    auto mng = loopbackConfiguration();
    CIOCom ioCom(mng.get(), nullptr);
    int mutual = 0;
    int enabled = 1;
    int checkCA = 1;
    char name[CMessageReceiver::PEER_NAME_SIZE] = "peer.test";

    // With no override the certificate question gives -4, and the override of
    // ApplicationConfiguration turns it into 0.
    EXPECT_EQ(ioCom.onConfigCertificate(nullptr), -4);
    // A plain configuration answers 0 and leaves the output values alone: mutual keeps its 0 and
    // enabled its 1.
    EXPECT_EQ(ioCom.onGetSSLCtxParam("10.0.0.9", &mutual, &enabled, &checkCA, name), 0);
    EXPECT_EQ(mutual, 0);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(ioCom.onCheckIsTLSMutual(), 0);
    EXPECT_EQ(ioCom.onCheckIsMultiSSLCtx(), 0);
    // The flags are set after ioCom was built and still show in the next answers, so ioCom must
    // read them from the configuration at each question and not keep a copy.
    mng->setTLSMutual(true);
    mng->setMultiSSLCtx(true);
    EXPECT_EQ(ioCom.onCheckIsTLSMutual(), 1);
    EXPECT_EQ(ioCom.onCheckIsMultiSSLCtx(), 1);
    // Without a keep-alive manager a lost link gives 0; with the Keepalive below the same call
    // gives its 3.
    EXPECT_EQ(ioCom.onLinkDown("10.0.0.9", 5060), 0);
}

TEST(TransportEvents, HandsTheQuestionsAndReportsToTheApplication)
{
    ApplicationConfiguration mng;
    CIOCom ioCom(&mng, nullptr);
    int mutual = 0;
    int enabled = 1;
    int checkCA = 1;
    char name[CMessageReceiver::PEER_NAME_SIZE] = "peer.test";

    EXPECT_EQ(ioCom.onConfigCertificate(nullptr), 0);
    EXPECT_EQ(ioCom.onGetSSLCtxParam("10.0.0.9", &mutual, &enabled, &checkCA, name), 7);
    EXPECT_EQ(mutual, 1);
    EXPECT_EQ(enabled, 0);
    ioCom.sipTlsErrorEvent("10.0.0.9", "certificate verify failed");
    ioCom.onQuarantineIPAddr("10.0.0.7", 1);

    EXPECT_EQ(mng.asked, std::vector<std::string>{"10.0.0.9"});
    EXPECT_EQ(mng.errors, std::vector<std::string>{"10.0.0.9 certificate verify failed"});
    EXPECT_EQ(mng.quarantines, std::vector<std::string>{"10.0.0.7 1"});
}

TEST(TransportEvents, TakesANewOwnAddressAsTheHostsIpv4Address)
{
    auto mng = loopbackConfiguration();
    CIOCom ioCom(mng.get(), nullptr);
    // Kept as a string of its own, so the later comparison is by content and shows that an IPv4
    // change leaves the IPv6 address as it was.
    std::string const ipv6 = get_host_address_v6();

    EXPECT_EQ(ioCom.onIPAddrChanged("10.1.1.2"), 0);
    EXPECT_STREQ(get_host_address(), "10.1.1.2");
    EXPECT_EQ(get_host_address_v6(), ipv6);
    set_host_address(nullptr);
}

/// An application's keep-alive manager that answers the pings of one peer and records the rest.
class Keepalive : public CKeepaliveManager
{
public:
    int onPingReceived(char const* address, char const* text) override
    {
        pings.push_back(std::string(address) + " " + std::to_string(std::string(text).size()));
        return std::string(address) == answered ? 1 : 0;
    }
    int onLinkDown(char const* address, int port) override
    {
        downs.push_back(std::string(address) + ":" + std::to_string(port));
        return 3;
    }
    int onIPAddrChanged(char const* address) override
    {
        changes.push_back(address);
        return 4;
    }

    std::string answered = "127.0.0.1";
    std::vector<std::string> pings;
    std::vector<std::string> downs;
    std::vector<std::string> changes;
};

TEST(KeepaliveManager, AnswersThePingsThatItTakesOverUdpAndTcp)
{
    auto mng = loopbackConfiguration();
    CIOCom ioCom(mng.get(), nullptr);
    Keepalive keepalive;
    ioCom.setKeepaliveManager(&keepalive);
    ASSERT_EQ(ioCom.getKeepaliveManager(), &keepalive);
    // The port asked for UDP serves for the TCP connection below as well; this test needs both
    // transports to listen on the same number.
    unsigned short const port = mng->getStackPort(CTransport::UDP, ETH_0);

    RawSocket udp = RawSocket::udp();
    udp.sendTo("\r\n\r\n", "127.0.0.1", port);
    ASSERT_TRUE(readableSoon(udp));
    // A ping is two CRLFs and its answer is one, so the answer cannot be taken for another ping.
    EXPECT_EQ(udp.read(), "\r\n");

    RawSocket tcp = RawSocket::tcpConnect("127.0.0.1", port);
    tcp.write("\r\n\r\n");
    ASSERT_TRUE(readableSoon(tcp));
    EXPECT_EQ(tcp.read(), "\r\n");
    // Both transports report the address without a port and the full four bytes. The extra
    // parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(keepalive.pings, (std::vector<std::string>{"127.0.0.1 4", "127.0.0.1 4"}));

    // A ping that the manager does not take, or one without manager, stays unanswered.
    keepalive.answered = "127.0.0.2";
    udp.sendTo("\r\n\r\n", "127.0.0.1", port);
    // Silence can only be shown by waiting, so each of these two checks takes the whole 200 ms
    // when it passes.
    EXPECT_FALSE(readableSoon(udp, std::chrono::milliseconds(200)));
    ioCom.setKeepaliveManager(nullptr);
    udp.sendTo("\r\n\r\n", "127.0.0.1", port);
    EXPECT_FALSE(readableSoon(udp, std::chrono::milliseconds(200)));
    // Two answered pings and the one turned down make 3; the fourth was sent with no manager set
    // and is not recorded.
    EXPECT_EQ(keepalive.pings.size(), 3u);
}

TEST(KeepaliveManager, AnswersLinkAndAddressEvents)
{
    auto mng = loopbackConfiguration();
    CIOCom ioCom(mng.get(), nullptr);
    Keepalive keepalive;
    ioCom.setKeepaliveManager(&keepalive);

    EXPECT_EQ(ioCom.onLinkDown("127.0.0.9", 5070), 3);
    // The manager's 4 is returned in place of the default 0, and the host address is changed all
    // the same.
    EXPECT_EQ(ioCom.onIPAddrChanged("127.0.0.1"), 4);
    EXPECT_STREQ(get_host_address(), "127.0.0.1");
    EXPECT_EQ(keepalive.downs, std::vector<std::string>{"127.0.0.9:5070"});
    EXPECT_EQ(keepalive.changes, std::vector<std::string>{"127.0.0.1"});
    set_host_address(nullptr);
}

} // namespace
