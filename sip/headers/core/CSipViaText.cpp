// The one-line text of a Via, which a dialog's Via set is written with and read back from, and the
// comparison of two Vias.

#include <sip/headers/core/CSipVia.h>

#include <sip/stack/ParamLabels.h>
#include <sip/stack/ProtocolStates.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

/// The value after the first occurrence of a label ("branch=") in a parameter text, up to the
/// next ';'; none when the label is absent.
std::optional<std::string> valueAfter(std::string_view params, std::string_view label)
{
    std::size_t const at = params.find(label);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view value = params.substr(at + label.size());
    return std::string(value.substr(0, value.find(';')));
}

/// Both present and different by `differ`; an absent side makes no difference.
template <class Differ> bool bothAndDiffer(char const* a, char const* b, Differ differ)
{
    return a && b && differ(a, b) != 0;
}

} // namespace

CSipVia::CSipVia(char const* text)
{
    if (holdsBody() && text)
        readText(text);
}

void CSipVia::readText(std::string_view text)
{
    std::size_t const protocol = text.find("SIP/2.0/");
    if (protocol == std::string_view::npos)
        return;
    std::string_view rest = text.substr(protocol + 8);
    std::size_t const blank = rest.find(' ');
    std::string_view const transport = rest.substr(0, blank);
    // Every word that serialize writes is read back.
    for (int t : {CTransport::UDP, CTransport::TCP, CTransport::TLS})
        if (transport == stack::TransportProtocolChars[t])
            setSentProtocol(static_cast<CTransport::_TransportProtocol>(t));
    if (blank == std::string_view::npos)
        return;
    rest = rest.substr(blank + 1);
    std::size_t const semicolon = rest.find(';');
    setSentBy(std::string(rest.substr(0, semicolon)).c_str());
    if (semicolon == std::string_view::npos)
        return;
    std::string_view const params = rest.substr(semicolon + 1);
    // All four are located before any is set, so the stored order is branch, received, maddr, ttl.
    auto const ttl = valueAfter(params, "ttl=");
    auto const maddr = valueAfter(params, "maddr=");
    auto const received = valueAfter(params, "received=");
    auto const branch = valueAfter(params, "branch=");
    if (ttl) {
        long const value = std::strtol(ttl->c_str(), nullptr, 10);
        if (value >= 0 && value <= 255)
            setTTLParam(static_cast<int>(value));
    }
    if (maddr)
        setMAddrParam(maddr->c_str());
    if (received)
        setReceivedParam(received->c_str());
    if (branch)
        setBranchParam(branch->c_str());
}

CBrvStr CSipVia::valueText() const
{
    CBrvStr text(stack::SIP_VERSION);
    text << '/' << stack::TransportProtocolChars[getSentProtocol()] << ' ';
    if (char const* sentBy = getSentBy())
        text << sentBy;
    int const ttl = getTTLParam();
    if (ttl != 1 && ttl != -1)
        text << ";ttl=" << ttl;
    if (char const* maddr = getMAddrParam())
        text << ";maddr=" << maddr;
    if (char const* received = getReceivedParam())
        text << ";received=" << received;
    if (char const* branch = getBranchParam())
        text << ";branch=" << branch;
    char rport = 0;
    char const* rportValue = getRportParamStr(&rport);
    if (rport) {
        text << ";rport";
        if (rportValue)
            text << '=' << rportValue;
    }
    return text;
}

void CSipVia::serialize(CBrvStr& out) const
{
    out << traits.dumpLabel << valueText();
}

void CSipVia::dump(CBrvStr* out, char first) const
{
    dumpListText(out, first, valueText().chars());
}

bool operator==(CSipVia const& a, CSipVia const& b)
{
    if (!CSipVia::passesGate(a, b))
        return false;
    if (a.getSentProtocol() != b.getSentProtocol())
        return false;
    char const* hostA = a.getSentByHost();
    char const* hostB = b.getSentByHost();
    if (!hostA || !hostB || strcasecmp(hostA, hostB) != 0)
        return false;
    if (a.getSentByPort() != b.getSentByPort() || a.getTTLParam() != b.getTTLParam())
        return false;
    if (bothAndDiffer(a.getMAddrParam(), b.getMAddrParam(), strcasecmp) ||
        bothAndDiffer(a.getReceivedParam(), b.getReceivedParam(), std::strcmp) ||
        bothAndDiffer(a.getBranchParam(), b.getBranchParam(), strcasecmp))
        return false;
    char rportA = 0;
    char rportB = 0;
    char const* valueA = a.getRportParamStr(&rportA);
    char const* valueB = b.getRportParamStr(&rportB);
    if (rportA != rportB)
        return false;
    if (!rportA)
        return true;
    if (!valueA || !valueB)
        return !valueA && !valueB;
    return strcasecmp(valueA, valueB) == 0;
}

bool operator!=(CSipVia const& a, CSipVia const& b)
{
    return !(a == b);
}
