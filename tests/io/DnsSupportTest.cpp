/*
 * Checks how CIOCom chooses DNS servers for a message, moves a failed request to the next address
 * of its domain, and keeps its DNS cache and black list. The fixture links configuration and
 * communicator both ways: the communicator is built from the configuration, and setIOCom lets the
 * configuration pass calls on to it. Tests that resolve a name start a local DnsServer, enter its
 * address in the configuration before sending, and run until the message counts one completion.
 * The last test leaves the link out to show what the configuration answers alone.
 */
#include "IoTesting.h"
#include "platform/transport/DnsServer.h"

#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/CBrvString.h>
#include <sip/stack/CDnsLocate.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace io_test;
using transport_test::runUntil;

namespace {

// A hook with scripted results. It fills in the servers whatever it returns, so a test can tell
// whether values from a hook that declined are ignored.
class Locate : public CDnsLocate
{
public:
    Locate(char const* primary, int answer) : m_primary(primary), m_answer(answer) {}
    int getDnsServers(CMessage*, char* primary, char* secondary, unsigned int* type) override
    {
        std::strcpy(primary, m_primary);
        std::strcpy(secondary, "10.0.0.2");
        *type = 9;
        return m_answer;
    }

private:
    // Only the pointer is kept, so the text must outlive the hook; the tests pass literals.
    char const* m_primary;
    int m_answer;
};

// Holds copies, as the buffers that getDnsInfo fills end with serversFor.
struct Servers
{
    std::string primary;
    std::string secondary;
    unsigned int type = 0;
};

class DnsSupport : public ::testing::Test
{
protected:
    DnsSupport()
    {
        mng->setPrimaryDnsServerAd("192.0.2.53");
        mng->setSecondaryDnsServerAd("192.0.2.54");
        mng->setPrimaryDnsType(3);
        // Members are initialised before this body runs, so the communicator already exists.
        mng->setIOCom(ioCom.get());
    }

    Servers serversFor(TestMessage& message)
    {
        // The filler tells a buffer that was emptied from one that was never written.
        char primary[20] = "junk";
        char secondary[20] = "junk";
        unsigned int type = 0;
        ioCom->getDnsInfo(message, primary, secondary, &type);
        return {primary, secondary, type};
    }

    // The order matters: the communicator and the message are built from the configuration and are
    // destroyed before it.
    std::unique_ptr<LoopbackConfiguration> mng = loopbackConfiguration();
    std::unique_ptr<CIOCom> ioCom = std::make_unique<CIOCom>(mng.get(), nullptr);
    TestMessage message{mng.get()};
};

TEST_F(DnsSupport, TakesTheServersThatTheApplicationChooses)
{
    mng->setDnsLocate(new Locate("10.0.0.1", 0));
    Servers const chosen = serversFor(message);
    EXPECT_EQ(chosen.primary, "10.0.0.1");
    EXPECT_EQ(chosen.secondary, "10.0.0.2");
    EXPECT_EQ(chosen.type, 9u);

    // A hook that does not choose, or chooses no primary server, leaves it to the configuration.
    for (auto* hook : {new Locate("10.0.0.1", 1), new Locate("", 0)}) {
        mng->setDnsLocate(hook);
        Servers const configured = serversFor(message);
        EXPECT_EQ(configured.primary, "192.0.2.53");
        EXPECT_EQ(configured.secondary, "192.0.2.54");
        EXPECT_EQ(configured.type, 3u);
    }
}

TEST_F(DnsSupport, TakesOnlyConfiguredServersThatFitTheirBuffers)
{
    mng->setPrimaryDnsServerAd("192.168.100.1:533");    // 17 characters
    mng->setSecondaryDnsServerAd("192.168.100.1:5333"); // 18
    // The limit is 17 characters, 18 bytes with the terminator, although the buffers passed here
    // have 20. An address that is one character longer is dropped whole, not cut short.
    Servers const servers = serversFor(message);
    EXPECT_EQ(servers.primary, "192.168.100.1:533");
    EXPECT_EQ(servers.secondary, "");
}

TEST_F(DnsSupport, MovesAFailedRequestToTheNextAddressOfItsDomain)
{
    // In these SRV records the port is followed by priority and weight. The lower priority goes
    // first, so a.sip.test on port 5070 (priority 10) comes before b.sip.test on 5071 (priority
    // 20).
    transport_test::DnsServer dns({"srv-host=_sip._udp.two.sip.test,a.sip.test,5070,10,10",
                                   "srv-host=_sip._udp.two.sip.test,b.sip.test,5071,20,10",
                                   "host-record=a.sip.test,127.0.0.11", "host-record=b.sip.test,127.0.0.12"});
    ASSERT_TRUE(dns.isRunning());
    mng->setPrimaryDnsServerAd(dns.address().c_str());
    mng->setSecondaryDnsServerAd(dns.address().c_str());
    mng->setPrimaryDnsType(1);
    message.host = "two.sip.test";
    ASSERT_EQ(message.send(requestText(300)), 1);
    ASSERT_TRUE(runUntil([&] { return message.dnsCompletions == 1; }));
    ASSERT_EQ(message.host, "127.0.0.11");
    ASSERT_EQ(message.port, 5070);

    ioCom->sendRequestFails(message);
    // A result of 1 means that the message itself now carries the next host and port, ready to be
    // sent again.
    EXPECT_EQ(ioCom->checkAnotherProxy(message), 1);
    EXPECT_EQ(message.host, "127.0.0.12");
    EXPECT_EQ(message.port, 5071);
    EXPECT_EQ(ioCom->getBlackListCount(), 1);
    // The configuration reports the communicator's list, not one of its own.
    EXPECT_EQ(mng->getBlackListCount(), 1);

    // With every address failed there is no other proxy.
    ioCom->sendRequestFails(message);
    EXPECT_EQ(ioCom->checkAnotherProxy(message), 0);

    // A request from a black-listed host lifts its listing.
    ioCom->checkHostInBlackList("127.0.0.11");
    EXPECT_EQ(ioCom->getBlackListCount(), 1);
    CBrvString line;
    mng->getBlackListNext(line, 0);
    EXPECT_NE(std::string(line.chars()).find("127.0.0.12"), std::string::npos) << line.chars();

    // Switching the black list off empties it.
    mng->useBlackList(0);
    EXPECT_EQ(mng->getBlackListCount(), 0);
}

TEST_F(DnsSupport, LetsTheConfigurationListAndEmptyTheCache)
{
    transport_test::DnsServer dns({"host-record=list.sip.test,127.0.0.21"});
    ASSERT_TRUE(dns.isRunning());
    mng->setPrimaryDnsServerAd(dns.address().c_str());
    mng->setSecondaryDnsServerAd(dns.address().c_str());
    mng->setPrimaryDnsType(0);
    message.host = "list.sip.test";
    ASSERT_EQ(message.send(requestText(300)), 1);
    ASSERT_TRUE(runUntil([&] { return message.dnsCompletions == 1; }));

    EXPECT_EQ(mng->getDnsCacheCount(), 1);
    // This overload counts the entries of one name and transport.
    EXPECT_EQ(mng->getDnsCacheCount(CBrvStr("list.sip.test"), CTransport::UDP), 1);
    CBrvString line;
    mng->getDnsCacheNext(line, 0);
    EXPECT_NE(std::string(line.chars()).find("list.sip.test"), std::string::npos) << line.chars();
    CBrvList* list = nullptr;
    // The list comes back through the pointer and belongs to the caller, hence the delete below.
    mng->getDnsList(CDnsRequest::TYPE_A, CBrvStr("list.sip.test"), &list, CTransport::UDP);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 1u);
    delete list;

    mng->resetDnsCache();
    EXPECT_EQ(mng->getDnsCacheCount(), 0);
}

TEST_F(DnsSupport, ReportsOnlyAddressLiteralsAsFailed)
{
    message.domain = "two.sip.test";
    // None of these is an address: the first looks like IPv6 but z is no hexadecimal digit, the
    // second is a name and the third is empty.
    for (char const* host : {"fe80::zz", "proxy.sip.test", ""}) {
        message.host = host;
        ioCom->sendRequestFails(message);
    }
    EXPECT_EQ(ioCom->getBlackListCount(), 0);

    // An IPv6 literal counts in the brackets it has in a SIP URI.
    for (char const* host : {"192.0.2.7", "[2001:db8::7]"}) {
        message.host = host;
        ioCom->sendRequestFails(message);
    }
    EXPECT_EQ(ioCom->getBlackListCount(), 2);
    CBrvString line;
    ioCom->getBlackListNext(line, 0);
    CBrvString second;
    ioCom->getBlackListNext(second, 1);
    // The two lines are searched together, so the test does not depend on the order of the list.
    EXPECT_NE((std::string(line.chars()) + std::string(second.chars())).find("192.0.2.7"), std::string::npos);
}

TEST_F(DnsSupport, ConfigurationForwardsNothingWithoutCommunicator)
{
    LoopbackConfiguration alone;
    // A marker that is only compared: if it is unchanged, getDnsList wrote nothing, not even null.
    CBrvList* list = reinterpret_cast<CBrvList*>(0x1);
    alone.getDnsList(CDnsRequest::TYPE_A, CBrvStr("two.sip.test"), &list, CTransport::UDP);
    EXPECT_EQ(list, reinterpret_cast<CBrvList*>(0x1));
    EXPECT_EQ(alone.getBlackListCount(), 0);
    EXPECT_EQ(alone.getDnsCacheCount(), 0);
    EXPECT_EQ(alone.getDnsCacheCount(CBrvStr("two.sip.test"), CTransport::UDP), 0);
    CTspListener listener;
    // Without a communicator, adding or updating a listener reports failure with -1, while the
    // counts above are simply 0.
    EXPECT_EQ(alone.addTransportListener(listener), -1);
    EXPECT_EQ(alone.updateTransportListener(listener), -1);
    alone.setDnsDelay(0);
    // The setters have nowhere to pass their values, so the 0 and the 30 are lost and the getters
    // answer 3 and 60.
    EXPECT_EQ(alone.getDnsDelay(), 3u);
    alone.setBlackListTtl(30);
    EXPECT_EQ(alone.getBlackListTtl(), 60u);
}

} // namespace
