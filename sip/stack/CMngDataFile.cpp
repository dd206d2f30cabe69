#include <sip/stack/CMngData.h>

#include <sip/platform/support/Trace.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The configuration file: one setting per line, its key and its value separated by blanks. A key
// names the first setting whose name contains it, so a shortened key still reaches a setting. A
// numeric value outside its setting's range is refused with an alarm, and the setting keeps what
// it held.

namespace {

constexpr unsigned int MAX_VALUE_LENGTH = 1023;

using ApplyText = void (*)(CMngData&, char const* value);
using ApplyNumber = void (*)(CMngData&, long long value);

/// The values that a numeric setting takes, and the base its numbers are written in (0: the base
/// that a prefix names, "0x" hexadecimal, "0" octal, else decimal).
struct Range
{
    long long min;
    long long max;
    int base = 10;
};

constexpr Range PORT{1, 65535};
constexpr Range ANY_PORT{0, 65535};
constexpr Range FLAG{0, 1};
constexpr Range BYTE{0, 255};
constexpr Range MILLISECONDS{1, INT_MAX};
constexpr Range UP_TO_INT{0, INT_MAX}; // 0 means none or never
constexpr Range UNSIGNED{0, UINT_MAX};
constexpr Range UNSIGNED_ANY_BASE{0, UINT_MAX, 0};

struct Key
{
    char const* name;
    ApplyText text = nullptr;
    ApplyNumber number = nullptr;
    Range range{0, 0};
    bool addressList = false; // the value runs to the end of the line
};

constexpr Key text(char const* name, ApplyText apply, bool addressList = false)
{
    return {name, apply, nullptr, {0, 0}, addressList};
}
constexpr Key number(char const* name, Range range, ApplyNumber apply)
{
    return {name, nullptr, apply, range};
}

// The setters' own types; the range of each row keeps every value within them.
unsigned short u16(long long value)
{
    return static_cast<unsigned short>(value);
}
unsigned char u8(long long value)
{
    return static_cast<unsigned char>(value);
}
char flag(long long value)
{
    return static_cast<char>(value);
}
int i32(long long value)
{
    return static_cast<int>(value);
}

// In matching order.
Key const keys[] = {
    text(CMngData::MNG_STACK_URL, [](CMngData& c, char const* v) { c.setStackUrl(v, ETH_0); }),
    text(CMngData::MNG_STACK_IP_ADDRESS, [](CMngData& c, char const* v) { c.setStackIpAddress(v, ETH_0); }),
    text(CMngData::MNG_STACK_URL_ETH1, [](CMngData& c, char const* v) { c.setStackUrl(v, ETH_1); }),
    text(CMngData::MNG_STACK_IP_ADDRESS_E1,
         [](CMngData& c, char const* v) { c.setStackIpAddress(v, ETH_1); }),
    number(CMngData::MNG_STACK_PORT, PORT, [](CMngData& c, long long v) { c.setStackPort(u16(v), ETH_0); }),
    number(CMngData::MNG_STACK_PORT_E1, PORT,
           [](CMngData& c, long long v) { c.setStackPort(u16(v), ETH_1); }),
    number(CMngData::MNG_STACK_SECURE_PORT, PORT,
           [](CMngData& c, long long v) { c.setStackSecurePort(u16(v), ETH_0); }),
    number(CMngData::MNG_STACK_SECURE_PORT_E1, PORT,
           [](CMngData& c, long long v) { c.setStackSecurePort(u16(v), ETH_1); }),
    number(CMngData::MNG_STACK_MTU_SWITCH_UDP_TO_TCP, FLAG,
           [](CMngData& c, long long v) { c.setStackMtuSwitchUdpToTcp(flag(v), ETH_0); }),
    number(CMngData::MNG_STACK_MTU_SWITCH_UDP_TO_TCP_ETH1, FLAG,
           [](CMngData& c, long long v) { c.setStackMtuSwitchUdpToTcp(flag(v), ETH_1); }),
    number(CMngData::MNG_TRANSPORT_DONT_FRAGMENT, FLAG,
           [](CMngData& c, long long v) { c.setTransportDontFragment(i32(v), ETH_0); }),
    number(CMngData::MNG_TRANSPORT_DONT_FRAGMENT_ETH1, FLAG,
           [](CMngData& c, long long v) { c.setTransportDontFragment(i32(v), ETH_1); }),
    text(CMngData::MNG_STACK_PHYSICAL_IP_ADDRESS,
         [](CMngData& c, char const* v) { c.setPhysicalStackAddress(v); }),
    number(CMngData::MNG_STACK_PORT_OLD, ANY_PORT,
           [](CMngData& c, long long v) { c.setStackUnsecurePort(u16(v)); }),
    number(CMngData::MNG_STACK_UNSECURE_PORT, ANY_PORT,
           [](CMngData& c, long long v) { c.setStackUnsecurePort(u16(v)); }),
    // T1 of 0 would send an unacknowledged 2xx once and never again (RFC 3261, 13.3.1.4).
    number(CMngData::MNG_STACK_INITIAL_TIMEOUT, MILLISECONDS,
           [](CMngData& c, long long v) { c.setStackInitialTimeout(i32(v)); }),
    number(CMngData::MNG_STACK_TIMER_T2, MILLISECONDS,
           [](CMngData& c, long long v) { c.setStackTimerT2(i32(v)); }),
    number(CMngData::MNG_STACK_TIMER_T4, MILLISECONDS,
           [](CMngData& c, long long v) { c.setStackTimerT4(i32(v)); }),
    // Timer B is T1 doubled this many times, within 32 bits.
    number(CMngData::MNG_STACK_RETRANS_NB_FOR_TIMER_B, Range{0, 31},
           [](CMngData& c, long long v) { c.setStackRetransNbForTimerB(i32(v)); }),
    text(CMngData::MNG_STACK_AUTH_REALM, [](CMngData& c, char const* v) { c.setStackAuthRealm(v); }),
    text(CMngData::MNG_STACK_OUTBOUND_PROXY_URL,
         [](CMngData& c, char const* v) { c.setStackOutboundProxyUrl(v); }),
    number(CMngData::MNG_STACK_OUTBOUND_PROXY_PORT, PORT,
           [](CMngData& c, long long v) { c.setStackOutboundProxyPort(u16(v)); }),
    number(CMngData::MNG_STACK_OUTBOUND_PROXY_TRANSPORT, Range{CTransport::UDP, CTransport::TCP},
           [](CMngData& c, long long v) {
               c.setStackOutboundProxyTransport(static_cast<CTransport::_TransportProtocol>(v));
           }),
    number(CMngData::MNG_STACK_OUTBOUND_PROXY_IS_INBOUND, FLAG,
           [](CMngData& c, long long v) { c.setStackOutboundProxyIsInbound(flag(v)); }),
    number(CMngData::MNG_STACK_SUBSCRIBE_MIN_DURATION, UP_TO_INT,
           [](CMngData& c, long long v) { c.setStackSubscribeMinDuration(i32(v)); }),
    number(CMngData::MNG_STACK_SUBSCRIBE_MAX_DURATION, UP_TO_INT,
           [](CMngData& c, long long v) { c.setStackSubscribeMaxDuration(i32(v)); }),
    number(CMngData::MNG_STACK_RETRANS, FLAG, [](CMngData& c, long long v) { c.setStackRetrans(flag(v)); }),
    number(CMngData::MNG_STACK_RPORT_EMIT_IN_UDP_REQ, FLAG,
           [](CMngData& c, long long v) { c.setStackRportEmitInUdpReq(flag(v)); }),
    number(CMngData::MNG_STACK_RPORT_EMIT_IN_TCP_REQ, FLAG,
           [](CMngData& c, long long v) { c.setStackRportEmitInTcpReq(flag(v)); }),
    number(CMngData::MNG_STACK_USE_DEGRADED_MODE, FLAG,
           [](CMngData& c, long long v) { c.setStackUseDegradedMode(flag(v)); }),
    // A threshold of 0 would turn every call away.
    number(CMngData::MNG_STACK_CALLS_NB_THRESHOLD, Range{1, UINT_MAX},
           [](CMngData& c, long long v) { c.setStackCallsNbThreshold(static_cast<unsigned long>(v)); }),
    number(CMngData::MNG_STACK_PRIMARY_DNS_TYPE, UNSIGNED,
           [](CMngData& c, long long v) { c.setPrimaryDnsType(static_cast<unsigned int>(v)); }),
    text(CMngData::MNG_STACK_PRIMARY_DNS_ADDRESS,
         [](CMngData& c, char const* v) { c.setPrimaryDnsServerAd(v); }),
    number(CMngData::MNG_STACK_SECONDARY_DNS_TYPE, UNSIGNED,
           [](CMngData& c, long long v) { c.setSecondaryDnsType(static_cast<unsigned int>(v)); }),
    text(CMngData::MNG_STACK_SECONDARY_DNS_ADDRESS,
         [](CMngData& c, char const* v) { c.setSecondaryDnsServerAd(v); }),
    // The DNS manager's timers take 16 bits; 0 stands for the default delay.
    number(CMngData::MNG_STACK_DNS_DELAY, ANY_PORT,
           [](CMngData& c, long long v) { c.setDnsDelay(static_cast<unsigned int>(v)); }),
    number(CMngData::MNG_STACK_SESSION_TIMER_ENABLED, FLAG,
           [](CMngData& c, long long v) { c.setSessionTimerEnabled(flag(v)); }),
    number(CMngData::MNG_FW_IP_TOS, BYTE,
           [](CMngData& c, long long v) { c.setTransportIpTos(u8(v), ETH_0); }),
    number(CMngData::MNG_TRANSPORT_VLAN_PRIO, BYTE,
           [](CMngData& c, long long v) { c.setTransportVlanPrio(u8(v)); }),
    number(CMngData::MNG_FW_MAX_NB_CONNECTIONS, UP_TO_INT,
           [](CMngData& c, long long v) { c.setTransportMaxNbConnections(i32(v)); }),
    number(CMngData::MNG_FW_KEEP_OPEN_PERIOD_MS, UP_TO_INT,
           [](CMngData& c, long long v) { c.setTransportKeepOpenPeriodMilliS(i32(v), CTransport::UDP); }),
    // 0 messages or a period of 0 turns the flood guard's count off.
    number(CMngData::MNG_FW_MAX_NB_MSG_BY_PERIOD_SEC, UNSIGNED_ANY_BASE,
           [](CMngData& c, long long v) { c.setTransportDosNbMsgByPeriodSec(static_cast<unsigned int>(v)); }),
    number(CMngData::MNG_FW_PERIOD_SEC, UNSIGNED_ANY_BASE,
           [](CMngData& c, long long v) { c.setTransportDosPeriodSec(static_cast<unsigned long>(v)); }),
    number(CMngData::MNG_FW_QUARANTINE_PERIOD_MS, UP_TO_INT,
           [](CMngData& c, long long v) { c.setTransportQuarantinePeriodMilliS(i32(v)); }),
    text(
        CMngData::MNG_FW_QUARANTINED_IP,
        [](CMngData& c, char const* v) { c.setTransportQuarantinedIPaddresses(CBrvStr(v)); }, true),
    text(
        CMngData::MNG_FW_TRUSTED_IP,
        [](CMngData& c, char const* v) { c.setTransportTrustedIPaddresses(CBrvStr(v)); }, true),
    text(CMngData::MNG_STACK_IP_ADDRESS_IP6_ETH1,
         [](CMngData& c, char const* v) { c.setStackIpAddress_v6(v, ETH_1); }),
    text(CMngData::MNG_STACK_IP_ADDRESS_IP6,
         [](CMngData& c, char const* v) { c.setStackIpAddress_v6(v, ETH_0); }),
    text(CMngData::MNG_STACK_OUTBOUND_PROXY_URL_IP6,
         [](CMngData& c, char const* v) { c.setStackOutboundProxyUrl_v6(v); }),
    number(CMngData::MNG_TRANSPORT_USE_CNX_KEEP_ALIVE, FLAG,
           [](CMngData& c, long long v) { c.setTransportUseCnxKeepAlive(flag(v)); }),
    number(CMngData::MNG_TRANSPORT_CNX_KEEPALIVEPERIOD, MILLISECONDS,
           [](CMngData& c, long long v) { c.setTransportCnxKeepAlivePeriod(i32(v)); }),
    number(CMngData::MNG_TRANSPORT_BIND_SECURE_LISTENER, FLAG,
           [](CMngData& c, long long v) { c.setTransportBindSecureListener(flag(v)); }),
    text(CMngData::MNG_TRANSPORT_SERVER_CERTIFICATE_PATH,
         [](CMngData& c, char const* v) { c.setTransportServerCertificatePath(v); }),
    text(CMngData::MNG_TRANSPORT_SERVER_PRIVATE_KEY_PATH,
         [](CMngData& c, char const* v) { c.setTransportServerPrivateKeyPath(v); }),
    number(CMngData::MNG_TRANSPORT_CHECK_CA_CERTIFICATE, FLAG,
           [](CMngData& c, long long v) { c.setTransportCheckCACertificate(flag(v)); }),
    text(CMngData::MNG_TRANSPORT_CA_CERTIFICATE_PATH,
         [](CMngData& c, char const* v) { c.setTransportCACertificatePath(v); }),
    number(CMngData::MNG_SECURE_LEVEL, Range{CTransport::SECURE_LEVEL_NONE, CTransport::SECURE_LEVEL_ALL},
           [](CMngData& c, long long v) {
               c.setSecureLevel(static_cast<CTransport::_TransportSecureLevel>(v));
           }),
};

/// The value as a whole number in the row's range, or nothing: a value that is not a number, holds
/// more than one, or lies outside the range.
std::optional<long long> numberIn(Range const& range, std::string const& value)
{
    if (value.empty()) {
        return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    long long const number = std::strtoll(value.c_str(), &end, range.base);
    if (*end != '\0' || errno == ERANGE || number < range.min || number > range.max) {
        return std::nullopt;
    }
    return number;
}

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
    if (setting->text != nullptr) {
        setting->text(*this, value.chars());
        return 0;
    }
    std::optional<long long> const number = numberIn(setting->range, value.str());
    if (!number) {
        send_alarm(ALARM_OP_FAILED,
                   "[CMngData::updateParameter] %s '%s' refused: not a number from %lld to %lld",
                   setting->name, value.chars(), setting->range.min, setting->range.max);
        return 0;
    }
    setting->number(*this, *number);
    return 0;
}
