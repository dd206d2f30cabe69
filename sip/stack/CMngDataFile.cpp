#include <sip/stack/CMngData.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string_view>

// The configuration file: one setting per line, its key and its value separated by blanks. A key
// names the first setting whose name contains it, so a shortened key still reaches a setting.

namespace {

constexpr unsigned int MAX_VALUE_LENGTH = 1023;

using Apply = void (*)(CMngData&, char const* value);

struct Key
{
    char const* name;
    Apply apply;
    bool addressList = false; // the value runs to the end of the line
};

// The value conversions: the decimal number that the value begins with (0 without digits), cut to
// the setter's width, or an unsigned number in base 10 or in the base that its prefix names.
int toInt(char const* value)
{
    long number = std::strtol(value, nullptr, 10);
    return static_cast<int>(number < INT_MIN ? INT_MIN : number > INT_MAX ? INT_MAX : number);
}
unsigned short to16(char const* value)
{
    return static_cast<unsigned short>(toInt(value));
}
unsigned char to8(char const* value)
{
    return static_cast<unsigned char>(toInt(value));
}
char toChar(char const* value)
{
    return static_cast<char>(toInt(value));
}
unsigned long toUnsigned(char const* value, int base)
{
    return std::strtoul(value, nullptr, base);
}

// In matching order.
Key const keys[] = {
    {CMngData::MNG_STACK_URL, [](CMngData& c, char const* v) { c.setStackUrl(v, ETH_0); }},
    {CMngData::MNG_STACK_IP_ADDRESS, [](CMngData& c, char const* v) { c.setStackIpAddress(v, ETH_0); }},
    {CMngData::MNG_STACK_URL_ETH1, [](CMngData& c, char const* v) { c.setStackUrl(v, ETH_1); }},
    {CMngData::MNG_STACK_IP_ADDRESS_E1, [](CMngData& c, char const* v) { c.setStackIpAddress(v, ETH_1); }},
    {CMngData::MNG_STACK_PORT, [](CMngData& c, char const* v) { c.setStackPort(to16(v), ETH_0); }},
    {CMngData::MNG_STACK_PORT_E1, [](CMngData& c, char const* v) { c.setStackPort(to16(v), ETH_1); }},
    {CMngData::MNG_STACK_SECURE_PORT, [](CMngData& c, char const* v) { c.setStackSecurePort(to16(v), ETH_0); }},
    {CMngData::MNG_STACK_SECURE_PORT_E1, [](CMngData& c, char const* v) { c.setStackSecurePort(to16(v), ETH_1); }},
    {CMngData::MNG_STACK_MTU_SWITCH_UDP_TO_TCP,
     [](CMngData& c, char const* v) { c.setStackMtuSwitchUdpToTcp(toChar(v), ETH_0); }},
    {CMngData::MNG_STACK_MTU_SWITCH_UDP_TO_TCP_ETH1,
     [](CMngData& c, char const* v) { c.setStackMtuSwitchUdpToTcp(toChar(v), ETH_1); }},
    {CMngData::MNG_TRANSPORT_DONT_FRAGMENT,
     [](CMngData& c, char const* v) { c.setTransportDontFragment(toInt(v), ETH_0); }},
    {CMngData::MNG_TRANSPORT_DONT_FRAGMENT_ETH1,
     [](CMngData& c, char const* v) { c.setTransportDontFragment(toInt(v), ETH_1); }},
    {CMngData::MNG_STACK_PHYSICAL_IP_ADDRESS, [](CMngData& c, char const* v) { c.setPhysicalStackAddress(v); }},
    {CMngData::MNG_STACK_PORT_OLD, [](CMngData& c, char const* v) { c.setStackUnsecurePort(to16(v)); }},
    {CMngData::MNG_STACK_UNSECURE_PORT, [](CMngData& c, char const* v) { c.setStackUnsecurePort(to16(v)); }},
    {CMngData::MNG_STACK_INITIAL_TIMEOUT, [](CMngData& c, char const* v) { c.setStackInitialTimeout(toInt(v)); }},
    {CMngData::MNG_STACK_TIMER_T2, [](CMngData& c, char const* v) { c.setStackTimerT2(toInt(v)); }},
    {CMngData::MNG_STACK_TIMER_T4, [](CMngData& c, char const* v) { c.setStackTimerT4(toInt(v)); }},
    {CMngData::MNG_STACK_RETRANS_NB_FOR_TIMER_B,
     [](CMngData& c, char const* v) { c.setStackRetransNbForTimerB(toInt(v)); }},
    {CMngData::MNG_STACK_AUTH_REALM, [](CMngData& c, char const* v) { c.setStackAuthRealm(v); }},
    {CMngData::MNG_STACK_OUTBOUND_PROXY_URL, [](CMngData& c, char const* v) { c.setStackOutboundProxyUrl(v); }},
    {CMngData::MNG_STACK_OUTBOUND_PROXY_PORT,
     [](CMngData& c, char const* v) { c.setStackOutboundProxyPort(to16(v)); }},
    {CMngData::MNG_STACK_OUTBOUND_PROXY_TRANSPORT,
     [](CMngData& c, char const* v) {
         if (v[0] == '0') {
             c.setStackOutboundProxyTransport(CTransport::UDP);
         } else if (v[0] == '1') {
             c.setStackOutboundProxyTransport(CTransport::TCP);
         }
     }},
    {CMngData::MNG_STACK_OUTBOUND_PROXY_IS_INBOUND,
     [](CMngData& c, char const* v) { c.setStackOutboundProxyIsInbound(toChar(v)); }},
    {CMngData::MNG_STACK_SUBSCRIBE_MIN_DURATION,
     [](CMngData& c, char const* v) { c.setStackSubscribeMinDuration(toInt(v)); }},
    {CMngData::MNG_STACK_SUBSCRIBE_MAX_DURATION,
     [](CMngData& c, char const* v) { c.setStackSubscribeMaxDuration(toInt(v)); }},
    {CMngData::MNG_STACK_RETRANS, [](CMngData& c, char const* v) { c.setStackRetrans(toChar(v)); }},
    {CMngData::MNG_STACK_RPORT_EMIT_IN_UDP_REQ,
     [](CMngData& c, char const* v) { c.setStackRportEmitInUdpReq(toChar(v)); }},
    {CMngData::MNG_STACK_RPORT_EMIT_IN_TCP_REQ,
     [](CMngData& c, char const* v) { c.setStackRportEmitInTcpReq(toChar(v)); }},
    {CMngData::MNG_STACK_USE_DEGRADED_MODE, [](CMngData& c, char const* v) { c.setStackUseDegradedMode(toChar(v)); }},
    {CMngData::MNG_STACK_CALLS_NB_THRESHOLD,
     [](CMngData& c, char const* v) { c.setStackCallsNbThreshold(toUnsigned(v, 10)); }},
    {CMngData::MNG_STACK_PRIMARY_DNS_TYPE,
     [](CMngData& c, char const* v) { c.setPrimaryDnsType(static_cast<unsigned int>(toInt(v))); }},
    {CMngData::MNG_STACK_PRIMARY_DNS_ADDRESS, [](CMngData& c, char const* v) { c.setPrimaryDnsServerAd(v); }},
    {CMngData::MNG_STACK_SECONDARY_DNS_TYPE,
     [](CMngData& c, char const* v) { c.setSecondaryDnsType(static_cast<unsigned int>(toInt(v))); }},
    {CMngData::MNG_STACK_SECONDARY_DNS_ADDRESS, [](CMngData& c, char const* v) { c.setSecondaryDnsServerAd(v); }},
    {CMngData::MNG_STACK_DNS_DELAY,
     [](CMngData& c, char const* v) { c.setDnsDelay(static_cast<unsigned int>(toInt(v))); }},
    {CMngData::MNG_STACK_SESSION_TIMER_ENABLED,
     [](CMngData& c, char const* v) { c.setSessionTimerEnabled(toChar(v)); }},
    {CMngData::MNG_FW_IP_TOS, [](CMngData& c, char const* v) { c.setTransportIpTos(to8(v), ETH_0); }},
    {CMngData::MNG_TRANSPORT_VLAN_PRIO, [](CMngData& c, char const* v) { c.setTransportVlanPrio(to8(v)); }},
    {CMngData::MNG_FW_MAX_NB_CONNECTIONS,
     [](CMngData& c, char const* v) { c.setTransportMaxNbConnections(toInt(v)); }},
    {CMngData::MNG_FW_KEEP_OPEN_PERIOD_MS,
     [](CMngData& c, char const* v) { c.setTransportKeepOpenPeriodMilliS(toInt(v), CTransport::UDP); }},
    {CMngData::MNG_FW_MAX_NB_MSG_BY_PERIOD_SEC,
     [](CMngData& c, char const* v) {
         c.setTransportDosNbMsgByPeriodSec(static_cast<unsigned int>(toUnsigned(v, 0)));
     }},
    {CMngData::MNG_FW_PERIOD_SEC, [](CMngData& c, char const* v) { c.setTransportDosPeriodSec(toUnsigned(v, 0)); }},
    {CMngData::MNG_FW_QUARANTINE_PERIOD_MS,
     [](CMngData& c, char const* v) { c.setTransportQuarantinePeriodMilliS(toInt(v)); }},
    {CMngData::MNG_FW_QUARANTINED_IP,
     [](CMngData& c, char const* v) { c.setTransportQuarantinedIPaddresses(CBrvStr(v)); }, true},
    {CMngData::MNG_FW_TRUSTED_IP, [](CMngData& c, char const* v) { c.setTransportTrustedIPaddresses(CBrvStr(v)); },
     true},
    {CMngData::MNG_STACK_IP_ADDRESS_IP6_ETH1, [](CMngData& c, char const* v) { c.setStackIpAddress_v6(v, ETH_1); }},
    {CMngData::MNG_STACK_IP_ADDRESS_IP6, [](CMngData& c, char const* v) { c.setStackIpAddress_v6(v, ETH_0); }},
    {CMngData::MNG_STACK_OUTBOUND_PROXY_URL_IP6,
     [](CMngData& c, char const* v) { c.setStackOutboundProxyUrl_v6(v); }},
    {CMngData::MNG_TRANSPORT_USE_CNX_KEEP_ALIVE,
     [](CMngData& c, char const* v) { c.setTransportUseCnxKeepAlive(toChar(v)); }},
    {CMngData::MNG_TRANSPORT_CNX_KEEPALIVEPERIOD,
     [](CMngData& c, char const* v) { c.setTransportCnxKeepAlivePeriod(toInt(v)); }},
    {CMngData::MNG_TRANSPORT_BIND_SECURE_LISTENER,
     [](CMngData& c, char const* v) { c.setTransportBindSecureListener(toChar(v)); }},
    {CMngData::MNG_TRANSPORT_SERVER_CERTIFICATE_PATH,
     [](CMngData& c, char const* v) { c.setTransportServerCertificatePath(v); }},
    {CMngData::MNG_TRANSPORT_SERVER_PRIVATE_KEY_PATH,
     [](CMngData& c, char const* v) { c.setTransportServerPrivateKeyPath(v); }},
    {CMngData::MNG_TRANSPORT_CHECK_CA_CERTIFICATE,
     [](CMngData& c, char const* v) { c.setTransportCheckCACertificate(toChar(v)); }},
    {CMngData::MNG_TRANSPORT_CA_CERTIFICATE_PATH,
     [](CMngData& c, char const* v) { c.setTransportCACertificatePath(v); }},
    {CMngData::MNG_SECURE_LEVEL,
     [](CMngData& c, char const* v) {
         int level = toInt(v);
         if (level >= CTransport::SECURE_LEVEL_NONE && level <= CTransport::SECURE_LEVEL_ALL) {
             c.setSecureLevel(static_cast<CTransport::_TransportSecureLevel>(level));
         }
     }},
};

Key const* findKey(std::string_view key)
{
    for (Key const& candidate : keys) {
        if (std::string_view(candidate.name).find(key) != std::string_view::npos) {
            return &candidate;
        }
    }
    return nullptr;
}

// An address list is the value word and the rest of its line, at most MAX_VALUE_LENGTH
// characters. An address that this limit would split is dropped rather than trusted, or denied, in
// a shortened form.
CBrvStr addressList(CBrvStr const& first, CBrvString& line)
{
    CBrvStr rest;
    line.getline(rest, '\n');
    std::string list = first.str() + rest.str();
    while (!list.empty() && (list.back() == '\r' || list.back() == ' ' || list.back() == '\t')) {
        list.pop_back();
    }
    if (list.size() > MAX_VALUE_LENGTH) {
        bool cutInsideAddress = list[MAX_VALUE_LENGTH] != ' ' && list[MAX_VALUE_LENGTH] != '\t';
        list.resize(MAX_VALUE_LENGTH);
        if (cutInsideAddress) {
            std::size_t lastBlank = list.find_last_of(" \t");
            list.resize(lastBlank == std::string::npos ? 0 : lastBlank);
        }
    }
    return CBrvStr(std::string_view(list));
}

} // namespace

int CMngData::initFromFile(char const* path)
{
    if (path == nullptr) {
        return -1;
    }
    if (!std::ifstream(path).is_open()) {
        return -1;
    }
    CBrvString content(path, "rb");
    if (content.empty()) {
        return 0;
    }
    short count = 0;
    std::unique_ptr<CBrvString[]> lines(content.split(count, '\n'));
    for (short i = 0; i < count; ++i) {
        CBrvString const& line = lines[i];
        if (line.empty() || line[0] == '#') {
            continue;
        }
        updateParameter(line);
    }
    return 0;
}

int CMngData::updateParameter(CBrvString line)
{
    CBrvStr key;
    line >> key;
    if (!line.ok()) {
        return 0;
    }
    Key const* setting = findKey(key.view());
    if (setting == nullptr) {
        return -1;
    }
    CBrvStr value;
    line >> value;
    if (setting->addressList) {
        value = addressList(value, line);
    } else if (value.length() > MAX_VALUE_LENGTH) {
        value = value.before(MAX_VALUE_LENGTH);
    }
    setting->apply(*this, value.chars());
    return 0;
}
