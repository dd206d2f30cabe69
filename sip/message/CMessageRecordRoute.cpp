// Whether a Record-Route of a message is the one this stack put on a request that it proxied.

#include <sip/message/CMessage.h>

#include <sip/headers/CoreRef.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CSipAddrSpec.h>

#include <string>
#include <strings.h>

namespace {

/// Two hosts, both given, that are the same text without regard to case ("" is "").
bool sameGivenHost(char const* a, char const* b)
{
    return a && b && strcasecmp(a, b) == 0;
}

} // namespace

int CMessage::hasMyRecordRouteHeader(unsigned int& index, char all) const
{
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::hasMyRecordRouteHeader] SipMessage is not valid",
                  getInstNumber());
        return 0;
    }
    ETH_INDEX const eth = m_pMngData->interfaceInUse(m_Context.getEthernetInterface());
    char const* const ip4 = m_pMngData->getStackIpAddress(eth);
    char const* const ip6 = m_pMngData->getStackIpAddress_v6(eth);
    char const* const url = m_pMngData->getStackUrl(eth);
    int const port = m_pMngData->getStackPort(getProtocol(), eth);
    // A sips Record-Route of ours names the secure port (RFC 3261, 16.6 step 4).
    int const securePort = m_pMngData->getStackPort(CTransport::TLS, eth);
    // An empty configured address is no address.
    bool const hasIp4 = ip4 && *ip4;
    bool const hasIp6 = ip6 && *ip6;
    if (!hasIp4 && !hasIp6) {
        send_alarm(ALARM_OP_FAILED, "%lX [CMessage::hasMyRecordRouteHeader] No IP address in Management data",
                   getInstNumber());
        return 0;
    }
    std::string const bracketed = hasIp6 ? "[" + std::string(ip6) + "]" : std::string();
    unsigned int count = getHeaderCountFromSipMessage(SipHdrTypeRecordRoute);
    if (!all && count > 0)
        count = 1;
    for (unsigned int k = 0; k < count; ++k) {
        HeaderShell header(getHeaderAtIndexFromSipMessage(SipHdrTypeRecordRoute, k));
        if (!header)
            return 0;
        AddrSpecRef address;
        SipError err = E_NO_ERROR;
        if (!sip_getAddrSpecFromRecordRouteHdr(header.get(), address.out(), &err) || !address)
            continue;
        CSipAddrSpec const uri(address.get());
        if (uri.getType() != stack::SipAddrSpecSip && uri.getType() != stack::SipAddrSpecSips)
            continue;
        bool mine = false;
        if (char const* maddr = uri.getMAddrParam())
            mine = (hasIp4 && sameGivenHost(maddr, ip4)) ||
                   (hasIp6 && sameGivenHost(maddr, bracketed.c_str())) || sameGivenHost(maddr, url);
        else if (char const* host = uri.getHost())
            // The stack URL names the stack only as an maddr.
            mine = (hasIp4 && sameGivenHost(host, ip4)) || (hasIp6 && sameGivenHost(host, bracketed.c_str()));
        bool const secure = uri.getType() == stack::SipAddrSpecSips;
        if (mine && uri.getPort() == (secure ? securePort : port)) {
            index = k;
            return 1;
        }
    }
    return 0;
}
