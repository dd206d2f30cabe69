/*
 * Checks the stack's configuration object, CMngData, built without a file so that its defaults are
 * the starting point. Most tests set a value and read back what was kept, which brings out the
 * bounds, the fallbacks and the inputs that are refused. Values held per interface are tried on
 * both interfaces and on an index that does not exist. Later tests cover copying, ownership of the
 * DNS hook, virtual getters and the set of values handed to the transport. The last ones go
 * through to the process-wide CDosManager, whose state outlives a single configuration and has to
 * be cleaned up around each test.
 */
#include <sip/stack/CMngData.h>

#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/Host.h>
#include <sip/platform/transport/CDosManager.h>
#include <sip/stack/CDnsLocate.h>

#include "FixedHostAddress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <string_view>

using ::testing::UnorderedElementsAre;
using namespace std::string_view_literals;

namespace {

// The host's own address is fixed for these tests; its name is whatever the machine calls itself.
class Configuration : public ::testing::Test
{
protected:
    // The name expected as default for both the URL and the realm. A machine without a name falls
    // back to the fixed host address.
    static std::string hostName()
    {
        std::string name = get_host_name();
        return name.empty() ? "10.0.0.1" : name;
    }

    // Has to be declared before config: members are constructed in order, and config takes the
    // host's address while it is being built.
    FixedHostAddress host;
    CMngData config{nullptr}; // no file
};

// Lets C strings be compared by content and printed when a check fails. Building a string_view
// from a null pointer is undefined, so null becomes "(null)", which also keeps it distinct from an
// empty string.
std::string_view text(char const* value)
{
    return value ? value : "(null)";
}

} // namespace

TEST_F(Configuration, StartsFromTheDefaultsWithoutAFile)
{
    for (ETH_INDEX eth : {ETH_0, ETH_1}) {
        EXPECT_EQ(config.getStackPort(CTransport::UDP, eth), 5060);
        EXPECT_EQ(config.getStackPort(CTransport::TCP, eth), 5060);
        EXPECT_EQ(config.getStackPort(CTransport::TLS, eth), 5061);
        EXPECT_EQ(config.getTransportDontFragment(eth), 1);
        EXPECT_EQ(config.getStackMtuSwitchUdpToTcp(eth), 1);
    }
    // Only interface 0 takes the host's name. Interface 1 answers an empty text rather than null,
    // since it exists but has not been set up.
    EXPECT_EQ(text(config.getStackUrl(ETH_0)), hostName());
    EXPECT_EQ(text(config.getStackUrl(ETH_1)), "");
    EXPECT_EQ(text(config.getStackIpAddress(ETH_0)), "10.0.0.1");
    EXPECT_EQ(text(config.getStackAuthRealm()), hostName());
    EXPECT_EQ(config.isMultiETH_enabled(), 0);
    EXPECT_EQ(config.getStackInitialTimeout(), 500);
    EXPECT_EQ(config.getStackTimerT2(), 4000);
    EXPECT_EQ(config.getStackTimerT4(), 5000);
    EXPECT_EQ(config.getStackRetransNbForTimerB(), 6);
    EXPECT_EQ(config.getStackSubscribeMinDuration(), 1800);
    EXPECT_EQ(config.getStackSubscribeMaxDuration(), 1800);
    EXPECT_EQ(config.getStackDialogTTL(), -1);
    // No proxy is shown by the null URL alone. The port and transport still answer their defaults,
    // so they cannot tell whether a proxy is set.
    EXPECT_EQ(config.getStackOutboundProxyUrl(), nullptr);
    EXPECT_EQ(config.getStackOutboundProxyPort(), 5060);
    EXPECT_EQ(config.getStackOutboundProxyTransport(), CTransport::UDP);
    // TLS has a longer default of its own, 10 minutes against 3 for UDP.
    EXPECT_EQ(config.getTransportKeepOpenPeriodMilliS(CTransport::UDP), 180000);
    EXPECT_EQ(config.getTransportKeepOpenPeriodMilliS(CTransport::TLS), 600000);
    EXPECT_EQ(config.getTransportDosNbMsgByPeriodSec(), 40u);
    EXPECT_EQ(config.getTransportDosPeriodSec(), 3ul);
    EXPECT_EQ(config.getTransportMaxNbConnections(), 64);
    EXPECT_EQ(config.useTransportCnxKeepAlive(), 0);
    EXPECT_EQ(config.getTransportCnxKeepAlivePeriod(), 60000);
    EXPECT_EQ(config.getDnsDelay(), 3u);
    EXPECT_EQ(config.getBlackListTtl(), 14400u);
    EXPECT_EQ(config.isBlackListUsed(), 1);
    EXPECT_EQ(config.getPrimaryDnsType(), 1u);
    EXPECT_EQ(config.getSecureLevel(), CTransport::SECURE_LEVEL_SIGNALLING);
    EXPECT_EQ(config.getSecureDevicePort(), 5062);
    EXPECT_EQ(text(config.getTransportServerCertificatePath()), "/mnt/shared/Server_certificate.pem");
    EXPECT_EQ(text(config.getTransportServerPrivateKeyPath()), "/mnt/shared/Server_key.pem");
    EXPECT_EQ(text(config.getTransportCACertificatePath()), "/mnt/shared/truststore/links");
    EXPECT_EQ(config.transportCheckCACertificate(), 1);
    EXPECT_EQ(config.isTransportBindSecureListener(), 1);
    EXPECT_EQ(config.getStackUseDegradedMode(), 1);
    EXPECT_EQ(config.getStackCallsNbThreshold(), 2000ul);
    EXPECT_EQ(config.getStackRetrans(), 1);
    EXPECT_EQ(config.isAdnsUsed(), 1);
    EXPECT_EQ(config.isMessageBodyParsed(), 1);
    EXPECT_EQ(config.getIPv6Status(), false);
    EXPECT_EQ(config.getSecureLog(), nullptr);
    EXPECT_EQ(config.getIOCom(), nullptr);
    EXPECT_EQ(config.getDnsLocate(), nullptr);
}

TEST_F(Configuration, KeepsTimersAndDialogLifetimeWithinTheirBounds)
{
    // 4000 is both the default and the floor of T2, so 1000 has no effect while 8000 is taken. T4
    // behaves the same way around 5000.
    config.setStackTimerT2(1000);
    EXPECT_EQ(config.getStackTimerT2(), 4000);
    config.setStackTimerT2(8000);
    // The context-specific getter answers the general value when no context is given.
    EXPECT_EQ(config.getStackCtxTimerT2(nullptr), 8000);
    config.setStackTimerT4(0);
    EXPECT_EQ(config.getStackTimerT4(), 5000);
    config.setStackInitialTimeout(100); // T1 has no floor
    EXPECT_EQ(config.getStackCtxInitialTimeout(nullptr), 100);

    // Values above 4000000 are cut to that limit. The -1 below must get past the bounds unchanged,
    // as it is also the default.
    config.setStackDialogTTL(5000000);
    EXPECT_EQ(config.getStackDialogTTL(), 4000000);
    config.setStackDialogTTL(-1);
    EXPECT_EQ(config.getStackDialogTTL(), -1);
}

TEST_F(Configuration, ReachesTheOutboundProxyOverUdpUnlessTcpIsAsked)
{
    // TCP is set first so that the TLS request has something to undo. The answer is then UDP,
    // which shows that an unsupported transport is replaced and does not leave the former choice.
    config.setStackOutboundProxyTransport(CTransport::TCP);
    EXPECT_EQ(config.getStackOutboundProxyTransport(), CTransport::TCP);
    config.setStackOutboundProxyTransport(CTransport::TLS);
    EXPECT_EQ(config.getStackOutboundProxyTransport(), CTransport::UDP);

    config.setStackOutboundProxyUrl("proxy.example.com");
    EXPECT_EQ(text(config.getStackOutboundProxyUrl()), "proxy.example.com");
    // An empty URL removes the proxy, and the getter goes back to null rather than to an empty
    // text.
    config.setStackOutboundProxyUrl("");
    EXPECT_EQ(config.getStackOutboundProxyUrl(), nullptr);
}

TEST_F(Configuration, TakesASecondInterfaceOnlyWithAnAddressOfItsOwn)
{
    EXPECT_EQ(config.setStackIpAddress("10.0.0.1", ETH_1), -1);
    EXPECT_EQ(config.setStackIpAddress("", ETH_1), -1);
    EXPECT_EQ(config.setStackIpAddress(nullptr, ETH_1), -1);
    EXPECT_EQ(config.setStackIpAddress("10.0.0.9", static_cast<ETH_INDEX>(2)), -1);
    EXPECT_EQ(config.isMultiETH_enabled(), 0);

    EXPECT_EQ(config.setStackIpAddress("10.0.0.2", ETH_1), 0);
    EXPECT_EQ(text(config.getStackIpAddress(ETH_1)), "10.0.0.2");
    EXPECT_EQ(config.isMultiETH_enabled(), 1);
}

TEST_F(Configuration, TakesAnIpv6SecondInterfaceTheSameWay)
{
    // Interface 0 needs its IPv6 address first, since the duplicate check compares against it. An
    // IPv6 address alone is enough to enable the second interface.
    config.setStackIpAddress_v6("2001:db8::1", ETH_0);
    EXPECT_EQ(config.setStackIpAddress_v6("2001:db8::1", ETH_1), -1);
    EXPECT_EQ(config.isMultiETH_enabled(), 0);
    EXPECT_EQ(config.setStackIpAddress_v6("2001:db8::2", ETH_1), 0);
    EXPECT_EQ(text(config.getStackIpAddress_v6(ETH_1)), "2001:db8::2");
    EXPECT_EQ(config.isMultiETH_enabled(), 1);
}

TEST_F(Configuration, FallsBackToTheHostOnInterfaceZeroOnly)
{
    config.setStackIpAddress("192.0.2.7", ETH_0);
    EXPECT_EQ(config.setStackIpAddress("", ETH_0), 0);
    EXPECT_EQ(text(config.getStackIpAddress(ETH_0)), "10.0.0.1");

    config.setStackUrl("sip.example.com", ETH_0);
    config.setStackUrl(nullptr, ETH_0);
    EXPECT_EQ(text(config.getStackUrl(ETH_0)), get_host_name());

    config.setStackUrl("eth1.example.com", ETH_1);
    EXPECT_EQ(text(config.getStackUrl(ETH_1)), "eth1.example.com");
    // Interface 1 has no host name to fall back to, so an empty URL stays empty. On interface 0
    // the same kind of call restores the host's name.
    config.setStackUrl("", ETH_1);
    EXPECT_EQ(text(config.getStackUrl(ETH_1)), "");
}

TEST_F(Configuration, AnswersNothingForAnInterfaceItDoesNotHave)
{
    // The setters return nothing, so a bad index is ignored silently. The getters answer 0 or null
    // for it.
    auto const eth2 = static_cast<ETH_INDEX>(2);
    config.setStackPort(7000, eth2);
    config.setStackUrl("x", eth2);
    EXPECT_EQ(config.getStackPort(CTransport::UDP, eth2), 0);
    EXPECT_EQ(config.getStackPort(CTransport::TLS, eth2), 0);
    EXPECT_EQ(config.getStackUrl(eth2), nullptr);
    EXPECT_EQ(config.getStackIpAddress(ETH_NONE), nullptr);
    EXPECT_EQ(config.getTransportDontFragment(eth2), 0);
    EXPECT_EQ(config.getTransportIpTos(eth2), 0);
    // Confirms that the writes for index 2 did not land in the values of interface 0.
    EXPECT_EQ(config.getStackPort(CTransport::UDP, ETH_0), 5060);
}

// One setter drives both settings, per interface. Turning the switch off for interface 0 clears
// its don't-fragment flag and leaves interface 1 alone.
TEST_F(Configuration, TiesDontFragmentToTheUdpToTcpSwitchOfTheSameInterface)
{
    config.setStackMtuSwitchUdpToTcp(0, ETH_0);
    EXPECT_EQ(config.getStackMtuSwitchUdpToTcp(ETH_0), 0);
    EXPECT_EQ(config.getTransportDontFragment(ETH_0), 0);
    EXPECT_EQ(config.getStackMtuSwitchUdpToTcp(ETH_1), 1);
    EXPECT_EQ(config.getTransportDontFragment(ETH_1), 1);

    // Any non-zero switch counts as on: 5 gives a flag of 1, not 5.
    config.setStackMtuSwitchUdpToTcp(5, ETH_0);
    EXPECT_EQ(config.getTransportDontFragment(ETH_0), 1);
}

TEST_F(Configuration, KeepsATlsKeepOpenPeriodOfItsOwn)
{
    // Setting the TLS period also changes the one used by the other transports: UDP goes from
    // 180000 to 300000 as well.
    config.setTransportKeepOpenPeriodMilliS(300000, CTransport::TLS);
    EXPECT_EQ(config.getTransportKeepOpenPeriodMilliS(CTransport::TLS), 300000);
    EXPECT_EQ(config.getTransportKeepOpenPeriodMilliS(CTransport::UDP), 300000);
    // The other direction does not hold. A period set for UDP is shared with TCP but leaves TLS at
    // 300000, so the order of the two calls matters.
    config.setTransportKeepOpenPeriodMilliS(1000, CTransport::UDP);
    EXPECT_EQ(config.getTransportKeepOpenPeriodMilliS(CTransport::TCP), 1000);
    EXPECT_EQ(config.getTransportKeepOpenPeriodMilliS(CTransport::TLS), 300000);
}

TEST_F(Configuration, RealmDefaultsToTheStackUrl)
{
    config.setStackUrl("sip.example.com", ETH_0);
    config.setStackAuthRealm("realm.example.com");
    EXPECT_EQ(text(config.getStackAuthRealm()), "realm.example.com");
    // An empty realm asks for the default, which is the URL as it stands at this call and not the
    // host name used at construction.
    config.setStackAuthRealm("");
    EXPECT_EQ(text(config.getStackAuthRealm()), "sip.example.com");
}

TEST_F(Configuration, RecognisesItsOwnUris)
{
    // Mixed case on purpose: the cases below write the name differently and must still match, as
    // host names ignore case.
    config.setStackUrl("Sip.Example.com", ETH_0);
    config.setStackIpAddress_v6("2001:db8::1", ETH_0);
    // A URI and whether it is this stack's own. Host, port and interface all have to fit: 5061 is
    // accepted as the TLS port, while 5070 is refused even with the right name.
    struct Case
    {
        char const* host;
        int port;
        ETH_INDEX eth;
        int mine;
    };
    Case const cases[] = {
        {"10.0.0.1", 5060, ETH_0, 1},
        {"sip.example.COM", 5061, ETH_0, 1},
        {"2001:db8::1", 5060, ETH_0, 1},
        {"sip.example.com", 5070, ETH_0, 0},
        {"10.0.0.2", 5060, ETH_0, 0},
        {"10.0.0.1", 5060, ETH_1, 0},
        {"10.0.0.1", 5060, static_cast<ETH_INDEX>(2), 0},
        {nullptr, 5060, ETH_0, 0},
    };
    for (Case const& c : cases) {
        // The host goes through text() because one case has a null host, which must not be
        // streamed as a C string.
        EXPECT_EQ(config.isResponsibleForThisURI(c.host, c.port, c.eth), c.mine)
            << text(c.host) << ":" << c.port;
    }
}

TEST_F(Configuration, LetsADerivedClassAnswerForEveryReader)
{
    // Overrides the URL and port only. isResponsibleForThisURI() must ask these virtual getters
    // instead of reading its stored fields, so port 6000 matches and the default 5060 no longer
    // does.
    struct Renamed : CMngData
    {
        Renamed() : CMngData(nullptr) {}
        char const* getStackUrl(ETH_INDEX) const override { return "derived.example.com"; }
        unsigned short getStackPort(CTransport::_TransportProtocol, ETH_INDEX) const override { return 6000; }
    } derived;
    EXPECT_EQ(derived.isResponsibleForThisURI("derived.example.com", 6000, ETH_0), 1);
    EXPECT_EQ(derived.isResponsibleForThisURI("derived.example.com", 5060, ETH_0), 0);
}

TEST_F(Configuration, RefusesTextsThatWouldAddALineToAMessage)
{
    config.setStackUrl("sip.example.com", ETH_0);
    // The CR LF would start a header line of its own once the URL is written into a message. The
    // former URL stays in place.
    config.setStackUrl("evil.example.com\r\nX-Injected: 1", ETH_0);
    EXPECT_EQ(text(config.getStackUrl(ETH_0)), "sip.example.com");
    EXPECT_EQ(config.setStackIpAddress("10.0.0.3\n", ETH_0), -1);
    EXPECT_EQ(text(config.getStackIpAddress(ETH_0)), "10.0.0.1");
    config.setStackAuthRealm("realm\rx");
    // Still the host's name although the URL was changed above: the realm is not recomputed when
    // the URL changes, and the refused text did not trigger the default either.
    EXPECT_EQ(text(config.getStackAuthRealm()), hostName());
}

TEST_F(Configuration, KeepsOnlyTheSecureLevelsThatExist)
{
    // A level other than the default is set first, so the check can tell an ignored value from a
    // reset to SECURE_LEVEL_SIGNALLING.
    config.setSecureLevel(CTransport::SECURE_LEVEL_ALL);
    config.setSecureLevel(static_cast<CTransport::_TransportSecureLevel>(3));
    EXPECT_EQ(config.getSecureLevel(), CTransport::SECURE_LEVEL_ALL);
}

TEST_F(Configuration, CopiesTheIdentityButKeepsItsOwnTlsAndBlackListSettings)
{
    // Each value set here differs from its default, so it is clear afterwards which ones came
    // across.
    CMngData other{nullptr};
    other.setStackPort(5070, ETH_0);
    other.setStackIpAddress("10.0.0.5", ETH_1);
    other.setStackTimerT2(8000);
    other.setPrimaryDnsServerAd("192.0.2.53");
    other.setTransportServerCertificatePath("/other/cert.pem");
    other.setBlackListTtl(600);
    other.setTransportCheckCACertificate(0);

    // Ports, addresses, timers and DNS servers are taken over. The certificate path and blacklist
    // lifetime are not: config keeps 14400 and not the other's 600.
    config.copy(other);
    EXPECT_EQ(config.getStackPort(CTransport::UDP, ETH_0), 5070);
    EXPECT_EQ(text(config.getStackIpAddress(ETH_1)), "10.0.0.5");
    EXPECT_EQ(config.isMultiETH_enabled(), 1);
    EXPECT_EQ(config.getStackTimerT2(), 8000);
    EXPECT_EQ(config.getPrimaryDnsServerAd(), "192.0.2.53");
    EXPECT_EQ(text(config.getTransportServerCertificatePath()), "/mnt/shared/Server_certificate.pem");
    EXPECT_EQ(config.getBlackListTtl(), 14400u);

    // The copy constructor follows the same split. A new object has no settings of its own to
    // keep, so the parts left out start from the defaults.
    CMngData copied(other);
    EXPECT_EQ(copied.getStackPort(CTransport::UDP, ETH_0), 5070);
    EXPECT_EQ(copied.transportCheckCACertificate(), 1); // an ordinary default, not the other's
    EXPECT_EQ(text(copied.getTransportServerCertificatePath()), "/mnt/shared/Server_certificate.pem");
    EXPECT_EQ(copied.getBlackListTtl(), 14400u);

    // Copying onto itself, by assignment and by copy(), must not lose the texts it holds.
    copied = copied;
    copied.copy(copied);
    EXPECT_EQ(text(copied.getStackIpAddress(ETH_1)), "10.0.0.5");
}

TEST_F(Configuration, ParsesTheHeadersThatItIsTold)
{
    // The flags are 0 or 1 per header kind, so their sum is the number of headers parsed.
    auto parsed = [this] {
        int const* flags = config.getParsedHeaders();
        return std::accumulate(flags, flags + SipHeaderKindCount, 0);
    };
    EXPECT_EQ(parsed(), 62);
    EXPECT_EQ(config.getParsedHeaders()[SipHdrTypeDate], 0);
    EXPECT_EQ(config.getParsedHeaders()[SipHdrTypePAccessNetworkInfo], 1);

    // Resets to a smaller set than a new configuration has, 16 against 62. Headers beyond it have
    // to be asked for one by one.
    config.initParsedHeaders();
    EXPECT_EQ(parsed(), 16);
    config.parseHeader(SipHdrTypePAccessNetworkInfo);
    // Neither value may change a flag: the total goes from 16 to just 17, for the one valid
    // request above.
    config.parseHeader(static_cast<en_HeaderType>(83));
    config.parseHeader(static_cast<en_HeaderType>(-1));
    EXPECT_EQ(config.getParsedHeaders()[SipHdrTypePAccessNetworkInfo], 1);
    EXPECT_EQ(config.getParsedHeaders()[SipHdrTypeAccept], 0);
    EXPECT_EQ(parsed(), 17);
}

TEST_F(Configuration, OwnsItsDnsLocateHook)
{
    // Counts its own deletions through a reference. The counters are declared outside the owner's
    // block so that they can still be read after the owner has destroyed its last hook.
    struct Hook : CDnsLocate
    {
        explicit Hook(int& deleted) : deleted(deleted) {}
        ~Hook() override { ++deleted; }
        int getDnsServers(CMessage*, char*, char*, unsigned int*) override { return 0; }
        int& deleted;
    };
    int firstDeleted = 0;
    int secondDeleted = 0;
    {
        CMngData owner{nullptr};
        auto* first = new Hook(firstDeleted);
        owner.setDnsLocate(first);
        // Giving the same hook again must not delete it, or the owner would be left with a
        // dangling pointer.
        owner.setDnsLocate(first);
        EXPECT_EQ(firstDeleted, 0);
        // Ownership passes with the call: the replaced hook is deleted at once, and the new one
        // when the owner goes out of scope.
        owner.setDnsLocate(new Hook(secondDeleted));
        EXPECT_EQ(firstDeleted, 1);
        EXPECT_EQ(secondDeleted, 0);
    }
    EXPECT_EQ(secondDeleted, 1);
}

TEST_F(Configuration, FillsDnsServersFromTheStackUrlWhenGivenNone)
{
    config.setStackUrl("sip.example.com", ETH_0);
    // The two setters treat an empty text differently. The primary server keeps it and only null
    // brings in the stack URL, while for the secondary an empty text already does.
    config.setPrimaryDnsServerAd("");
    EXPECT_EQ(config.getPrimaryDnsServerAd(), "");
    config.setPrimaryDnsServerAd(nullptr);
    EXPECT_EQ(config.getPrimaryDnsServerAd(), "sip.example.com");
    config.setSecondaryDnsServerAd("");
    EXPECT_EQ(config.getSecondaryDnsServerAd(), "sip.example.com");
    config.setSecondaryDnsServerAd("192.0.2.54");
    EXPECT_EQ(config.getSecondaryDnsServerAd(), "192.0.2.54");

    CMngData::DnsSt server;
    server.m_uiType = 2;
    server.m_address = "192.0.2.99";
    config.setDnsPrimary(&server);
    // Null leaves the secondary server as it was, at 192.0.2.54.
    config.setDnsSecondary(nullptr);
    EXPECT_EQ(config.getPrimaryDnsType(), 2u);
    EXPECT_EQ(config.getPrimaryDnsServerAd(), "192.0.2.99");
    EXPECT_EQ(config.getSecondaryDnsServerAd(), "192.0.2.54");
}

TEST_F(Configuration, KeepsDnsTimesWithinTheirBounds)
{
    // Zero gives the default of 3 rather than no delay.
    config.setDnsDelay(0);
    EXPECT_EQ(config.getDnsDelay(), 3u);
    config.setDnsDelay(7);
    EXPECT_EQ(config.getDnsDelay(), 7u);
    // A lifetime below 60 is raised to 60, not replaced by the default of 14400. The second call
    // checks that the bound itself is accepted.
    config.setBlackListTtl(30);
    EXPECT_EQ(config.getBlackListTtl(), 60u);
    config.setBlackListTtl(60);
    EXPECT_EQ(config.getBlackListTtl(), 60u);
}

TEST_F(Configuration, AnswersTheDnsManagerPerHost)
{
    // These static functions take the configuration as an argument. Without one they answer the
    // defaults.
    EXPECT_EQ(CMngData::fnGetBlackListTtl(nullptr, CBrvStr("h")), 14400u);
    EXPECT_EQ(CMngData::fnIsBlackListUsed(nullptr, CBrvStr("h")), 1);

    // Answers one host differently. The static function has to go through the virtual
    // getCtxBlackListTtl() for the override to count, and other hosts still get the general value.
    struct PerHost : CMngData
    {
        PerHost() : CMngData(nullptr) {}
        unsigned int getCtxBlackListTtl(CBrvStr const& host) const override
        {
            return host == "slow.example.com" ? 120 : getBlackListTtl();
        }
    } perHost;
    perHost.useBlackList(0);
    EXPECT_EQ(CMngData::fnGetBlackListTtl(&perHost, CBrvStr("slow.example.com")), 120u);
    EXPECT_EQ(CMngData::fnGetBlackListTtl(&perHost, CBrvStr("other.example.com")), 14400u);
    EXPECT_EQ(CMngData::fnIsBlackListUsed(&perHost, CBrvStr("other.example.com")), 0);
}

TEST_F(Configuration, HandsTheSecondInterfacesTransportValuesOnlyWhenThereAreTwo)
{
    // The values for interface 1 are set while it has no address. They are stored but withheld, so
    // every field for that interface reads 0 in the first result.
    config.setStackPort(5080, ETH_1);
    config.setTransportIpTos(0x28, ETH_1);
    config.setTransportIpTos(0xb8, ETH_0);
    config.setTransportVlanPrio(5);
    CMngData::TransportDynamicParams single = config.getTransportDynamicParams();
    EXPECT_EQ(single.port, 5060);
    EXPECT_EQ(single.ipTos, 0xb8);
    EXPECT_EQ(single.vlanPrio, 5);
    EXPECT_EQ(single.dosNbMsgByPeriod, 40u);
    EXPECT_EQ(single.dosPeriodSec, 3ul);
    EXPECT_EQ(single.dontFragment, 1u);
    EXPECT_EQ(single.mtuSwitchUdpToTcp, 1);
    EXPECT_EQ(single.keepOpenMilliS, 180000);
    EXPECT_EQ(single.portEth1, 0);
    EXPECT_EQ(single.dontFragmentEth1, 0u);
    EXPECT_EQ(single.mtuSwitchUdpToTcpEth1, 0);
    EXPECT_EQ(single.ipTosEth1, 0);

    // Gives the host its second interface. The result taken earlier is a separate object, so the
    // values have to be asked for again, and the port 5080 set before now appears.
    config.setStackIpAddress("10.0.1.1", ETH_1);
    CMngData::TransportDynamicParams two = config.getTransportDynamicParams();
    EXPECT_EQ(two.portEth1, 5080);
    EXPECT_EQ(two.dontFragmentEth1, 1u);
    EXPECT_EQ(two.mtuSwitchUdpToTcpEth1, 1);
    EXPECT_EQ(two.ipTosEth1, 0x28);
}

// The guard is a single object shared by the whole process, so addresses left in it would leak
// into other tests. It is cleared on both sides: after config is built and before it is destroyed.
class FloodGuardSettings : public Configuration
{
protected:
    FloodGuardSettings() { CDosManager::GetInstance()->clear(); }
    ~FloodGuardSettings() override { CDosManager::GetInstance()->clear(); }

    // Copies the entries into strings so that they can be matched by content. The list hands them
    // out untyped, hence the cast.
    static std::vector<std::string> texts(CBrvList const& list)
    {
        std::vector<std::string> result;
        for (unsigned int i = 0; i < list.count(); ++i) {
            result.emplace_back(static_cast<char const*>(list.getAt(i)));
        }
        return result;
    }
};

TEST_F(FloodGuardSettings, AddEachListToWhatTheGuardHolds)
{
    config.setTransportQuarantinedIPaddresses(CBrvStr("192.0.2.1 192.0.2.2"));
    // Setting a list adds to the guard and does not replace what it holds. Two addresses, one more
    // from this call and one added singly, less the one removed, leave three.
    config.setTransportQuarantinedIPaddresses(CBrvStr("192.0.2.3"));
    config.addTransportQuarantinedIPaddress("192.0.2.4");
    config.removeTransportQuarantinedIPaddress("192.0.2.2");
    CBrvList denied;
    EXPECT_EQ(config.getTransportQuarantinedIPaddresses(denied), 3);
    // Compared without regard to order, as only membership in the list matters.
    EXPECT_THAT(texts(denied), UnorderedElementsAre("192.0.2.1", "192.0.2.3", "192.0.2.4"));
    EXPECT_EQ(CDosManager::GetInstance()->isDenied("192.0.2.4"), 1);

    config.setTransportTrustedIPaddresses(CBrvStr("198.51.100.1"));
    config.addTransportTrustedIPaddress("198.51.100.2");
    CBrvList trusted;
    EXPECT_EQ(config.getTransportTrustedIPaddresses(trusted), 2);
    config.removeTransportTrustedIPaddress("198.51.100.1");
    EXPECT_EQ(CDosManager::GetInstance()->isTrusted("198.51.100.1"), 0);
    EXPECT_EQ(CDosManager::GetInstance()->isTrusted("198.51.100.2"), 1);
}

TEST_F(FloodGuardSettings, SetTheQuarantinePeriodOfTheGuard)
{
    // The period lives in the shared guard and not in config, so it is saved here and put back at
    // the end for the tests that follow.
    int const before = config.getTransportQuarantinePeriodMilliS();
    config.setTransportQuarantinePeriodMilliS(45000);
    EXPECT_EQ(CDosManager::GetInstance()->getQuarantinePeriodMilliS(), 45000);
    EXPECT_EQ(config.getTransportQuarantinePeriodMilliS(), 45000);
    config.setTransportQuarantinePeriodMilliS(before);
}
