/*
 * Builds a CIOCom from a loopback configuration and checks through its getters which UDP, TCP and
 * TLS transports come out, for which address family, interface and port. Tests that need another
 * setup change the configuration before constructing; a change made later reaches the transports
 * through reinitTransport. The last tests follow the links that other objects keep to a
 * communicator: its registered dispatcher, and the process-wide CDosManager, which must not keep a
 * receiver that is gone.
 */
#include "IoTesting.h"

#include <sip/io/CDispatcher.h>
#include <sip/platform/support/Host.h>
#include <sip/platform/transport/CDosManager.h>
#include <sip/platform/transport/CTransportTls.h>

#include <gtest/gtest.h>

using namespace io_test;

namespace {

class Construction : public ::testing::Test
{
protected:
    // The tests' communicators are locals built on this pointer, so the fixture's configuration
    // outlives them.
    std::unique_ptr<LoopbackConfiguration> mng = loopbackConfiguration();
};

TEST_F(Construction, MakesUdpAndTcpOfInterfaceZeroOnTheStackPort)
{
    CIOCom ioCom(mng.get(), nullptr);

    unsigned short const port = mng->getStackPort(CTransport::UDP, ETH_0);
    ASSERT_NE(ioCom.getTransportUdp(0, ETH_0), nullptr);
    ASSERT_NE(ioCom.getTransportTcp(0, ETH_0), nullptr);
    EXPECT_EQ(ioCom.getTransportUdp(0, ETH_0)->getPort(), port);
    EXPECT_EQ(ioCom.getTransportTcp(0, ETH_0)->getPort(), port);
    EXPECT_EQ(ioCom.getTransportTls(ETH_0), nullptr);
    // The first argument selects the address family, 1 being IPv6.
    for (char ipv6 : {0, 1}) {
        EXPECT_EQ(ioCom.getTransportUdp(ipv6, ETH_1), nullptr);
        EXPECT_EQ(ioCom.getTransportTcp(ipv6, ETH_1), nullptr);
    }
    EXPECT_EQ(ioCom.getTransportUdp(1, ETH_0), nullptr);
    // An index that names no interface has to give null.
    EXPECT_EQ(ioCom.getTransportUdp(0, static_cast<ETH_INDEX>(2)), nullptr);
    EXPECT_EQ(ioCom.getTransportTls(ETH_NONE), nullptr);
    EXPECT_NE(ioCom.getAdnsMngt(), nullptr);
    EXPECT_EQ(ioCom.getMngData(), mng.get());
}

TEST_F(Construction, GivesIpv6TransportsThePortOfTheIpv4Ones)
{
    mng->setStackIpAddress_v6("::1", ETH_0);
    CIOCom ioCom(mng.get(), nullptr);

    ASSERT_NE(ioCom.getTransportUdp(1, ETH_0), nullptr);
    ASSERT_NE(ioCom.getTransportTcp(1, ETH_0), nullptr);
    // All four transports share one port number, so the TCP one is compared with UDP over IPv4 as
    // well.
    EXPECT_EQ(ioCom.getTransportUdp(1, ETH_0)->getPort(), ioCom.getTransportUdp(0, ETH_0)->getPort());
    EXPECT_EQ(ioCom.getTransportTcp(1, ETH_0)->getPort(), ioCom.getTransportUdp(0, ETH_0)->getPort());
}

TEST_F(Construction, MakesTcpOverIpv6OnInterfaceOneWithoutTheSecondInterface)
{
    mng->setStackIpAddress_v6("::1", ETH_1);
    mng->setStackPort(freeSipPort("::1"), ETH_1);
    // An IPv6 address alone does not switch the second interface on. TCP over IPv6 is made there
    // all the same, while UDP is not.
    ASSERT_EQ(mng->isMultiETH_enabled(), 0);
    CIOCom ioCom(mng.get(), nullptr);

    EXPECT_NE(ioCom.getTransportTcp(1, ETH_1), nullptr);
    EXPECT_EQ(ioCom.getTransportUdp(1, ETH_1), nullptr);
    EXPECT_EQ(ioCom.getTransportUdp(0, ETH_1), nullptr);
}

TEST_F(Construction, MakesNoIpv4TransportForAnInterfaceWithoutIpv4Address)
{
    // An IPv6 literal in the IPv4 setting counts as having no IPv4 address.
    mng->setStackIpAddress("::1", ETH_0);
    CIOCom ioCom(mng.get(), nullptr);

    EXPECT_EQ(ioCom.getTransportUdp(0, ETH_0), nullptr);
    EXPECT_EQ(ioCom.getTransportTcp(0, ETH_0), nullptr);
}

TEST_F(Construction, KeepsTheFirstTlsTransportWhenItReportsAFailureAndMakesNoSecond)
{
    // The default certificate paths do not exist here, so the TLS transport reports them.
    transport_test::AlarmCatcher alarms;
    mng->setActivationSIPTLS(true);
    // Interface one gets an address and both ports, so its missing TLS transport cannot be put
    // down to an incomplete setup. Its UDP and TCP transports prove that the interface itself
    // works.
    ASSERT_EQ(mng->setStackIpAddress("127.0.0.2", ETH_1), 0);
    mng->setStackPort(freeSipPort("127.0.0.2"), ETH_1);
    mng->setStackSecurePort(freeSipPort("127.0.0.2"), ETH_1);
    CIOCom ioCom(mng.get(), nullptr);

    ASSERT_NE(ioCom.getTransportTls(ETH_0), nullptr);
    EXPECT_EQ(ioCom.getTransportTls(ETH_0)->isListening(), 0); // without its certificate
    EXPECT_EQ(ioCom.getTransportTls(ETH_1), nullptr);
    EXPECT_NE(ioCom.getTransportUdp(0, ETH_1), nullptr);
    EXPECT_NE(ioCom.getTransportTcp(0, ETH_1), nullptr);
}

TEST_F(Construction, GivesTheTlsTransportTheCaCheckOfTheConfiguration)
{
    transport_test::AlarmCatcher alarms;
    mng->setActivationSIPTLS(true);
    for (char check : {0, 1}) {
        mng->setTransportCheckCACertificate(check);
        // Built after the setter, and destroyed at the end of the pass so that the next pass can
        // take the same ports.
        CIOCom ioCom(mng.get(), nullptr);
        // The cast gives null for a missing transport and for one of another class, so one
        // assertion covers both.
        auto const* tls = dynamic_cast<CTransportTls const*>(ioCom.getTransportTls(ETH_0));
        ASSERT_NE(tls, nullptr);
        EXPECT_EQ(tls->getCheckCACertificate(), check);
    }
}

TEST_F(Construction, ReinitMakesOnlyWhatIsMissing)
{
    CIOCom ioCom(mng.get(), nullptr);
    // Kept to compare identity: a transport made anew would also pass a mere null check.
    CTransport* udp = ioCom.getTransportUdp(0, ETH_0);
    mng->setStackIpAddress_v6("::1", ETH_0);

    ioCom.reinitTransport(mng.get());

    EXPECT_EQ(ioCom.getTransportUdp(0, ETH_0), udp);
    EXPECT_NE(ioCom.getTransportUdp(1, ETH_0), nullptr);
}

TEST_F(Construction, WithoutConfigurationHasNothingToOffer)
{
    CIOCom ioCom(nullptr, nullptr);

    EXPECT_EQ(ioCom.getTransportUdp(0, ETH_0), nullptr);
    EXPECT_EQ(ioCom.getAdnsMngt(), nullptr);
    EXPECT_EQ(ioCom.getMngData(), nullptr);
    EXPECT_EQ(ioCom.getDnsCacheCount(), 0);
    EXPECT_EQ(ioCom.getBlackListCount(), 0);
    // The old text shows that the getter overwrites the line: with nothing to list, "kept" becomes
    // a lone newline.
    CBrvString line("kept");
    ioCom.getDnsCacheNext(line, 0);
    EXPECT_STREQ(line.chars(), "\n");
    line = "kept";
    ioCom.getBlackListNext(line, 0);
    EXPECT_STREQ(line.chars(), "\n");
}

TEST_F(Construction, ForgetsOnlyTheRegisteredDispatcher)
{
    // Made-up addresses, good for comparison only; nothing may be called through them.
    auto* registered = reinterpret_cast<CDispatcher*>(0x1000);
    auto* other = reinterpret_cast<CDispatcher*>(0x2000);
    CIOCom ioCom(mng.get(), registered);

    ioCom.unRegisterReceiver(other);
    EXPECT_EQ(ioCom.getReceiver(), registered);
    ioCom.unRegisterReceiver(registered);
    EXPECT_EQ(ioCom.getReceiver(), nullptr);
}

TEST_F(Construction, LeavesTheFloodGuardWhenDeleted)
{
    {
        CIOCom ioCom(mng.get(), nullptr);
        mng->setIOCom(&ioCom);
        EXPECT_EQ(CDosManager::GetInstance()->getMessageReceiver(), &ioCom);
        // Taken out and put back, so that the communicator is deleted while it is in use by the
        // configuration.
        mng->setIOCom(nullptr);
        mng->setIOCom(&ioCom);
    }
    EXPECT_EQ(CDosManager::GetInstance()->getMessageReceiver(), nullptr);
}

TEST_F(Construction, LeavesTheFloodGuardToTheStackThatHoldsItWhenAnotherGoes)
{
    auto other = loopbackConfiguration();
    auto first = std::make_unique<CDispatcher>(mng.get());
    // The dispatcher built last holds the guard, and the end of the first must not clear it. The
    // configuration `other` is declared earlier so that it outlives this dispatcher.
    CDispatcher second(other.get());
    first.reset();
    EXPECT_EQ(CDosManager::GetInstance()->getMessageReceiver(), other->getIOCom());
}

} // namespace
