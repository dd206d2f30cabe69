/*
 * Checks how CMngData turns "key value" lines into settings, from a whole file or one line at a
 * time through updateParameter. A line passes three stages: its key is matched to a known name,
 * its value is converted and range-checked, and the result is read back through a getter. An
 * unknown key is answered with -1, but a refused value still returns 0 and shows only as an alarm,
 * which is why the tests install a trace host of their own. The address lists end up in
 * CDosManager, a singleton that outlives each configuration, so the tests using it clear it before
 * and after.
 */
#include <sip/stack/CMngData.h>

#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/Host.h>
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CDosManager.h>

#include "FixedHostAddress.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

class ConfigurationFile : public ::testing::Test
{
protected:
    /// A configuration built from a file of these lines.
    CMngData fromFile(std::string const& lines)
    {
        // The path needs to live only until the constructor returns, as the file is read there.
        // The file itself stays in the folder under this fixed name, so a test can load it a
        // second time.
        return CMngData(folder.write("sipvorta.cfg", lines).c_str());
    }

    /// Applies one line to `config` as the file would.
    int apply(std::string const& line) { return config.updateParameter(CBrvString(line.c_str())); }

    // Members are destroyed in reverse order, so the fixed address is withdrawn only after config
    // is gone.
    FixedHostAddress host;
    TempFolder folder;
    // A null path means no file: config starts from the defaults alone, and each test changes it
    // line by line.
    CMngData config{nullptr};
};

/// The alarms raised while it lives.
class Alarms
{
public:
    // Replaces the whole trace host, keeping the previous one for the destructor. The callback
    // holds a pointer to this object, so the object must stay where it was built, and nested
    // instances must end in reverse order for the right host to come back.
    Alarms()
    {
        TraceHost host;
        host.alarm = [this](int, std::string_view text) {
            // The view is copied into a string because the text behind it need not outlast the
            // call.
            texts.emplace_back(text);
        };
        m_previous = setTraceHost(host);
    }
    ~Alarms() { setTraceHost(m_previous); }
    std::vector<std::string> texts;

private:
    TraceHost m_previous;
};

std::string_view text(char const* value)
{
    return value ? value : "(null)";
}

} // namespace

TEST_F(ConfigurationFile, IsReadByTheConstructorAfterTheDefaults)
{
    // The sample mixes what the reader has to cope with: a comment, an empty line, words after the
    // value, a carriage return before the line feed, and a key given twice. 8000 must come out
    // without its carriage return, and 5070 without the words behind it.
    CMngData read = fromFile("# the stack of the lab\n"
                             "\n"
                             "StackUrl sip.lab.example.com\n"
                             "StackPort 5070 ignored words\n"
                             "StackTimerT2 8000\r\n"
                             "StackAuthRealm lab\n"
                             "StackPort 5072\n");
    EXPECT_EQ(text(read.getStackUrl(ETH_0)), "sip.lab.example.com");
    EXPECT_EQ(read.getStackPort(CTransport::UDP, ETH_0), 5072); // the later line wins
    // A key without an interface suffix sets ETH_0 alone, so ETH_1 keeps its default.
    EXPECT_EQ(read.getStackPort(CTransport::UDP, ETH_1), 5060);
    EXPECT_EQ(read.getStackTimerT2(), 8000);
    EXPECT_EQ(text(read.getStackAuthRealm()), "lab");
}

TEST_F(ConfigurationFile, LeavesTheDefaultsWhenMissingOrUnreadable)
{
    EXPECT_EQ(config.initFromFile(folder.file("absent.cfg").c_str()), -1);
    EXPECT_EQ(config.initFromFile(nullptr), -1);
    // An empty file counts as read: 0 means that the file could be opened, not that it set
    // something.
    EXPECT_EQ(config.initFromFile(folder.write("empty.cfg", "").c_str()), 0);

    // A constructor has no result to return, so a missing file shows only in the defaults being
    // left as they are.
    CMngData missing(folder.file("absent.cfg").c_str());
    EXPECT_EQ(missing.getStackPort(CTransport::UDP, ETH_0), 5060);
    EXPECT_EQ(missing.getStackTimerT2(), 4000);
}

TEST_F(ConfigurationFile, NeverGivesTheIpv6IdentityAtConstruction)
{
    CMngData read = fromFile("ip6_StackIpAddress 2001:db8::5\n"
                             "ip6_eth1_StackIpAddress 2001:db8::6\n"
                             "ip6_StackOutboundProxyUrl proxy6.example.com\n");
    // The constructor gives the IPv6 identity its default values after the file has been read: the
    // host address for ETH_0, an empty text for ETH_1 and no proxy. The three lines of the file
    // are therefore lost at this point.
    EXPECT_EQ(text(read.getStackIpAddress_v6(ETH_0)), get_host_address_v6());
    EXPECT_EQ(text(read.getStackIpAddress_v6(ETH_1)), "");
    EXPECT_EQ(read.getStackOutboundProxyUrl_v6(), nullptr);
    EXPECT_EQ(read.isMultiETH_enabled(), 1); // set on the way, and kept

    // The same file loaded after construction does take effect, so a caller that wants IPv6 values
    // from a file has to make this second call.
    EXPECT_EQ(read.initFromFile(folder.file("sipvorta.cfg").c_str()), 0);
    EXPECT_EQ(text(read.getStackIpAddress_v6(ETH_0)), "2001:db8::5");
    EXPECT_EQ(text(read.getStackOutboundProxyUrl_v6()), "proxy6.example.com");
}

TEST_F(ConfigurationFile, ReachesEachInterfaceThroughItsOwnKeys)
{
    struct Case
    {
        char const* line;
        int eth0;
        int eth1;
    };
    // The rows build on each other, since config is not reset between them: the second row still
    // expects the 5070 that the first one stored for ETH_0.
    Case const ports[] = {
        {"StackPort 5070", 5070, 5060},
        {"StackPort_e1 5080", 5070, 5080},
    };
    for (Case const& c : ports) {
        EXPECT_EQ(apply(c.line), 0) << c.line;
        EXPECT_EQ(config.getStackPort(CTransport::UDP, ETH_0), c.eth0) << c.line;
        EXPECT_EQ(config.getStackPort(CTransport::UDP, ETH_1), c.eth1) << c.line;
    }
    // The secure keys set the TLS port, and each interface has its own, as with the UDP port.
    apply("StackSecurePort 5091");
    apply("StackSecurePort_e1 5092");
    EXPECT_EQ(config.getStackPort(CTransport::TLS, ETH_0), 5091);
    EXPECT_EQ(config.getStackPort(CTransport::TLS, ETH_1), 5092);

    apply("TransportDontFragment_eth1 0");
    EXPECT_EQ(config.getTransportDontFragment(ETH_0), 1);
    EXPECT_EQ(config.getTransportDontFragment(ETH_1), 0);
    apply("StackMtuSwitchFromUdpToTcp 0");
    EXPECT_EQ(config.getStackMtuSwitchUdpToTcp(ETH_0), 0);
    EXPECT_EQ(config.getStackMtuSwitchUdpToTcp(ETH_1), 1);
    apply("StackMtuSwitchFromUdpToTcp_eth1 0");
    EXPECT_EQ(config.getStackMtuSwitchUdpToTcp(ETH_1), 0);
    // The default is already 1, so the flag is first cleared; setting 1 alone would pass even if
    // the key did nothing.
    apply("TransportDontFragment 0");
    apply("TransportDontFragment 1");
    EXPECT_EQ(config.getTransportDontFragment(ETH_0), 1);

    apply("StackIpAddress_eth1 10.0.1.1");
    EXPECT_EQ(text(config.getStackIpAddress(ETH_1)), "10.0.1.1");
    apply("StackUrl_eth1 eth1.example.com");
    EXPECT_EQ(text(config.getStackUrl(ETH_1)), "eth1.example.com");
}

TEST_F(ConfigurationFile, MatchesAShortenedKeyToTheFirstNameThatContainsIt)
{
    // The typed key is searched for inside the known names, and the first name containing it wins.
    // "Stack" therefore lands on StackUrl and "Port" on StackPort. The order of the names is part
    // of the behaviour: a new name containing "Stack" and placed ahead of StackUrl would take over
    // this line.
    EXPECT_EQ(apply("Stack 7"), 0);
    EXPECT_EQ(text(config.getStackUrl(ETH_0)), "7");
    EXPECT_EQ(apply("Port 5090"), 0);
    EXPECT_EQ(config.getStackPort(CTransport::UDP, ETH_0), 5090);
    EXPECT_EQ(apply("stackport 5000"), -1); // keys are case-sensitive
    EXPECT_EQ(apply("NoSuchSetting 1"), -1);
    // A comment line handed over directly is answered like an unknown key.
    EXPECT_EQ(apply("# StackPort 5000"), -1);
    EXPECT_EQ(apply(std::string(300, 'S') + " 1"), -1);
    // Confirms that none of the four refused lines touched the port stored by "Port 5090".
    EXPECT_EQ(config.getStackPort(CTransport::UDP, ETH_0), 5090);
}

TEST_F(ConfigurationFile, AppliesNothingForBlankLinesAndOldKeys)
{
    EXPECT_EQ(apply("   \t "), 0);
    EXPECT_EQ(apply(""), 0);
    // Retired keys are still recognised, so old files load without an error, but the value goes
    // nowhere. A value that is not a number raises an alarm even for them, as the list of numeric
    // keys further down shows.
    EXPECT_EQ(apply("StackPortOld 5000"), 0);
    EXPECT_EQ(apply("StackUnsecurePort 5000"), 0);
    EXPECT_EQ(config.getStackPort(CTransport::UDP, ETH_0), 5060);
}

TEST_F(ConfigurationFile, ConvertsNumbersAsEachSettingReadsThem)
{
    // The number base depends on the setting. This one follows the C prefixes, so 0x20 is 32 and
    // 010 is octal 8, while StackCallsNbThreshold reads the same 010 as decimal 10. Changing the
    // conversion of a setting changes the meaning of existing files.
    apply("FrameworkNbMsgByPeriodSec 0x20");
    EXPECT_EQ(config.getTransportDosNbMsgByPeriodSec(), 32u);
    apply("FrameworkNbMsgByPeriodSec 010");
    EXPECT_EQ(config.getTransportDosNbMsgByPeriodSec(), 8u);
    apply("FrameworkPeriodSec 0x10");
    EXPECT_EQ(config.getTransportDosPeriodSec(), 16ul);
    apply("StackCallsNbThreshold 010");
    EXPECT_EQ(config.getStackCallsNbThreshold(), 10ul);
    apply("StackInitialTimeout 250");
    EXPECT_EQ(config.getStackInitialTimeout(), 250);
    apply("StackTimerT2 1000"); // the setter's floor
    EXPECT_EQ(config.getStackTimerT2(), 4000);
    apply("FrameworkIpTosDs 184");
    EXPECT_EQ(config.getTransportIpTos(ETH_0), 184);
    // Applies to TCP only; TLS keeps its own period of 600000.
    apply("FrameworkKeepOpenPeriodMilliS 9000");
    EXPECT_EQ(config.getTransportKeepOpenPeriodMilliS(CTransport::TCP), 9000);
    EXPECT_EQ(config.getTransportKeepOpenPeriodMilliS(CTransport::TLS), 600000);
}

TEST_F(ConfigurationFile, RefusesAValueOutOfItsRangeWithAnAlarmNamingTheKey)
{
    struct Case
    {
        char const* line;
        char const* key; // as the alarm names it
    };
    // The rows cover a value just past a limit (65536, 256, and 0x100000000, which is 2 to the
    // power 32), zero, negative numbers, a word, trailing letters and no value at all. "Port
    // 70000" shows that the alarm gives the full name that was matched, not the key as typed.
    Case const cases[] = {
        {"StackPort 99999", "StackPort"},
        {"StackPort -1", "StackPort"},
        {"StackPort abc", "StackPort"},
        {"StackPort 0", "StackPort"},
        {"StackPort", "StackPort"},
        {"StackPort 5070abc", "StackPort"},
        {"Port 70000", "StackPort"},
        {"StackSecurePort_e1 65536", "StackSecurePort_e1"},
        {"StackOutboundProxyPort 0", "StackOutboundProxyPort"},
        {"StackInitialTimeout 0", "StackInitialTimeout"},
        {"StackInitialTimeout -500", "StackInitialTimeout"},
        {"StackInitialTimeout 99999999999", "StackInitialTimeout"},
        {"StackUseDegradedMode 256", "StackUseDegradedMode"},
        {"StackCallsNbThreshold 0", "StackCallsNbThreshold"},
        {"FrameworkIpTosDs 256", "FrameworkIpTosDs"},
        {"FrameworkNbMsgByPeriodSec -1", "FrameworkNbMsgByPeriodSec"},
        {"FrameworkPeriodSec 0x100000000", "FrameworkPeriodSec"},
        {"ServerDnsDelay 65536", "ServerDnsDelay"},
        {"TransportKeepAlivePeriod 0", "TransportKeepAlivePeriod"},
    };
    for (Case const& c : cases) {
        // A new configuration for each row keeps a value that slipped through from affecting the
        // next one. It is built before the recorder, so only alarms from the line itself are
        // counted.
        CMngData fresh(nullptr);
        Alarms alarms;

        // The result is 0 because the key was recognised; the refusal is visible only in the
        // alarm.
        EXPECT_EQ(fresh.updateParameter(CBrvString(c.line)), 0) << c.line;
        ASSERT_EQ(alarms.texts.size(), 1u) << c.line;
        // The blank and quote after the key pin down the end of the name, so StackPort is not
        // satisfied by an alarm about StackPort_e1.
        EXPECT_NE(alarms.texts[0].find(std::string(c.key) + " '"), std::string::npos) << alarms.texts[0];
        // Every default is compared for every row, not just the one the row aims at, so a refused
        // value that strayed into another setting is noticed too.
        EXPECT_EQ(fresh.getStackPort(CTransport::UDP, ETH_0), 5060) << c.line;
        EXPECT_EQ(fresh.getStackPort(CTransport::TLS, ETH_1), 5061) << c.line;
        EXPECT_EQ(fresh.getStackOutboundProxyPort(), 5060) << c.line;
        EXPECT_EQ(fresh.getStackInitialTimeout(), 500) << c.line;
        EXPECT_EQ(fresh.getStackUseDegradedMode(), 1) << c.line;
        EXPECT_EQ(fresh.getStackCallsNbThreshold(), 2000ul) << c.line;
        EXPECT_EQ(fresh.getTransportIpTos(ETH_0), 0) << c.line;
        EXPECT_EQ(fresh.getTransportDosNbMsgByPeriodSec(), 40u) << c.line;
        EXPECT_EQ(fresh.getTransportDosPeriodSec(), 3ul) << c.line;
        EXPECT_EQ(fresh.getDnsDelay(), 3u) << c.line;
        EXPECT_EQ(fresh.getTransportCnxKeepAlivePeriod(), 60000) << c.line;
    }
    // The bounds themselves are taken.
    Alarms alarms;
    apply("StackPort 65535");
    EXPECT_EQ(config.getStackPort(CTransport::UDP, ETH_0), 65535);
    apply("StackPort 1");
    EXPECT_EQ(config.getStackPort(CTransport::UDP, ETH_0), 1);
    apply("StackInitialTimeout 1");
    EXPECT_EQ(config.getStackInitialTimeout(), 1);
    EXPECT_TRUE(alarms.texts.empty());
}

TEST_F(ConfigurationFile, RefusesAWordForEveryNumericKey)
{
    // Kept by hand: a numeric setting that is missing here is not covered by this check. The names
    // are complete, and each must be matched to itself although some contain others, such as
    // StackRportEmission in StackRportEmissioninTCP.
    char const* const numericKeys[] = {"StackPort",
                                       "StackPort_e1",
                                       "StackSecurePort",
                                       "StackSecurePort_e1",
                                       "StackMtuSwitchFromUdpToTcp",
                                       "StackMtuSwitchFromUdpToTcp_eth1",
                                       "TransportDontFragment",
                                       "TransportDontFragment_eth1",
                                       "StackPortOld",
                                       "StackUnsecurePort",
                                       "StackInitialTimeout",
                                       "StackTimerT2",
                                       "StackTimerT4",
                                       "StackNbRetransForTimerB",
                                       "StackOutboundProxyPort",
                                       "StackOutboundProxyTransport",
                                       "StackOutboundProxyIsInbound",
                                       "StackSubscribeMinDuration",
                                       "StackSubscribeMaxDuration",
                                       "StackRetrans",
                                       "StackRportEmission",
                                       "StackRportEmissioninTCP",
                                       "StackUseDegradedMode",
                                       "StackCallsNbThreshold",
                                       "ServerPrimaryDnsType",
                                       "ServerSecondaryDnsType",
                                       "ServerDnsDelay",
                                       "StackSessionTimerEnabled",
                                       "FrameworkIpTosDs",
                                       "TransportVlanPrio",
                                       "FrameworkMaxNbConnections",
                                       "FrameworkKeepOpenPeriodMilliS",
                                       "FrameworkNbMsgByPeriodSec",
                                       "FrameworkPeriodSec",
                                       "FrameworkQuarantinePeriodMilliS",
                                       "TransportUseKeepAlive",
                                       "TransportKeepAlivePeriod",
                                       "TransportBindSecureListener",
                                       "TransportCheckCACertificate",
                                       "SecureLevel"};
    for (char const* key : numericKeys) {
        Alarms alarms;
        EXPECT_EQ(apply(std::string(key) + " many"), 0) << key;
        ASSERT_EQ(alarms.texts.size(), 1u) << key;
        // The bracket in front and the quoted value behind fix both ends of the name, so a longer
        // key that starts or ends with this one does not pass.
        EXPECT_NE(alarms.texts[0].find(std::string("] ") + key + " 'many'"), std::string::npos)
            << alarms.texts[0];
    }
    // The recorder of each round has ended with its loop body, so a new one is needed to show that
    // text settings accept the same word silently.
    Alarms alarms;
    apply("StackAuthRealm many");
    apply("TransportServerCertificatePath many");
    EXPECT_TRUE(alarms.texts.empty());
}

TEST_F(ConfigurationFile, TakesOnlyTheTransportsAndLevelsThatExist)
{
    Alarms alarms;
    EXPECT_EQ(apply("StackOutboundProxyTransport tcp"), 0);
    // The word is refused and UDP stays. Only the numbers 0 for UDP and 1 for TCP are taken.
    EXPECT_EQ(config.getStackOutboundProxyTransport(), CTransport::UDP);
    apply("StackOutboundProxyTransport 1");
    EXPECT_EQ(config.getStackOutboundProxyTransport(), CTransport::TCP);
    // Tried while TCP is set, so the result tells keeping the current value apart from falling
    // back to the default UDP.
    apply("StackOutboundProxyTransport 2");
    EXPECT_EQ(config.getStackOutboundProxyTransport(), CTransport::TCP);
    apply("StackOutboundProxyTransport 0");
    EXPECT_EQ(config.getStackOutboundProxyTransport(), CTransport::UDP);

    EXPECT_EQ(apply("SecureLevel 3"), 0);
    EXPECT_EQ(config.getSecureLevel(), CTransport::SECURE_LEVEL_SIGNALLING);
    apply("SecureLevel 2");
    EXPECT_EQ(config.getSecureLevel(), CTransport::SECURE_LEVEL_ALL);
    EXPECT_EQ(alarms.texts.size(), 3u); // tcp, 2 and 3
}

TEST_F(ConfigurationFile, SetsTextsDnsAndTlsSettings)
{
    apply("ServerPrimaryDnsAddress 192.0.2.53");
    apply("ServerPrimaryDnsType 2");
    apply("ServerSecondaryDnsAddress 192.0.2.54");
    apply("ServerDnsDelay 0");
    apply("TransportServerCertificatePath /etc/sip/cert.pem");
    apply("TransportCheckCACertificate 0");
    apply("TransportUseKeepAlive 1");
    apply("TransportKeepAlivePeriod 30000");
    apply("StackPhySicalIpAddress 203.0.113.7");
    apply("StackOutboundProxyUrl proxy.example.com");
    EXPECT_EQ(config.getPrimaryDnsServerAd(), "192.0.2.53");
    EXPECT_EQ(config.getPrimaryDnsType(), 2u);
    EXPECT_EQ(config.getSecondaryDnsServerAd(), "192.0.2.54");
    // The 0 given above does not get through: the delay is still 3, its default.
    EXPECT_EQ(config.getDnsDelay(), 3u);
    EXPECT_EQ(text(config.getTransportServerCertificatePath()), "/etc/sip/cert.pem");
    EXPECT_EQ(config.transportCheckCACertificate(), 0);
    EXPECT_EQ(config.useTransportCnxKeepAlive(), 1);
    EXPECT_EQ(config.getTransportCnxKeepAlivePeriod(), 30000);
    EXPECT_EQ(text(config.getPhysicalStackAddress()), "203.0.113.7");
    EXPECT_EQ(text(config.getStackOutboundProxyUrl()), "proxy.example.com");
}

TEST_F(ConfigurationFile, HandsAddressListsToTheFloodGuardWhole)
{
    // The flood guard is shared by the whole process, so addresses left by another test would
    // distort the answers and counts below.
    CDosManager::GetInstance()->clear();
    // Unlike StackPort, which drops the words after its value, this key passes on the rest of the
    // line, so both addresses arrive.
    EXPECT_EQ(apply("FrameworkTrustedIPaddresses 10.1.1.1 10.1.1.2"), 0);
    EXPECT_EQ(CDosManager::GetInstance()->isTrusted("10.1.1.1"), 1);
    EXPECT_EQ(CDosManager::GetInstance()->isTrusted("10.1.1.2"), 1);

    apply("FrameworkQuarantinedIPaddresses 192.0.2.1");
    // A second line adds to the list and does not replace it, in contrast to single settings,
    // where the later line wins. Hence the count of 2.
    apply("FrameworkQuarantinedIPaddresses 192.0.2.2");
    CBrvList denied;
    EXPECT_EQ(config.getTransportQuarantinedIPaddresses(denied), 2);
    CDosManager::GetInstance()->clear();
}

TEST_F(ConfigurationFile, DropsAnAddressThatTheLengthLimitWouldSplit)
{
    CDosManager::GetInstance()->clear();
    // "10.9.9.9" then addresses of 10 characters, each after a blank: the 93rd of these spans the
    // characters 1021 to 1030, across the limit of 1023.
    std::vector<std::string> addresses;
    std::string line = "FrameworkTrustedIPaddresses 10.9.9.9";
    for (int i = 0; i < 100; ++i) {
        addresses.push_back("10.2." + std::to_string(100 + i / 10) + "." + std::to_string(i % 10));
        line += " " + addresses.back();
    }
    apply(line);
    CBrvList trusted;
    EXPECT_EQ(config.getTransportTrustedIPaddresses(trusted), 93);
    EXPECT_EQ(CDosManager::GetInstance()->isTrusted(addresses[91].c_str()), 1);
    EXPECT_EQ(CDosManager::GetInstance()->isTrusted(addresses[92].c_str()), 0);
    EXPECT_EQ(CDosManager::GetInstance()->isTrusted(addresses[92].substr(0, 3).c_str()), 0);
    CDosManager::GetInstance()->clear();
}
