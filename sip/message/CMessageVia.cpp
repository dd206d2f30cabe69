// The Via wrappers of a message, and the recognition and deletion of the stack's own Via.

#include <sip/message/WrapperCache.h>

#include <sip/headers/core/CSipVia.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CoreErrors.h>
#include <sip/stack/ParamLabels.h>

#include <cstring>
#include <string>
#include <strings.h>

using sip::message::Wrapped;
using sip::message::WrapperCache;

int CMessage::createViaWrappersFromMessage()
{
    return WrapperCache::buildList(*this, Wrapped::Via);
}

CSipVia* CMessage::getViaAtIndex(unsigned int index) const
{
    return WrapperCache::listAt<CSipVia>(*this, Wrapped::Via, index);
}

unsigned int CMessage::getViaHeadersCount() const
{
    return WrapperCache::listCount(*this, Wrapped::Via);
}

int CMessage::setViaHeaderInSipMessage(CSipVia const* pVia, unsigned int index, char bRefresh)
{
    return WrapperCache::insertInList(*this, Wrapped::Via, pVia, index, bRefresh);
}

void CMessage::freeViaWrappers()
{
    WrapperCache::freeList(*this, Wrapped::Via);
}

CSipVia* CMessage::getFirstViaHeader() const
{
    return getViaAtIndex(0);
}

int CMessage::containsMagicCookieInFirstVia() const
{
    CSipVia const* via = getFirstViaHeader();
    char const* branch = via ? via->getBranchParam() : nullptr;
    std::size_t const length = std::strlen(stack::SIP_BRANCH_MAGIC_COOKIE);
    return branch && std::strncmp(branch, stack::SIP_BRANCH_MAGIC_COOKIE, length) == 0 ? 1 : 0;
}

namespace {

/// The host is one of the stack's own names or addresses, without regard to case; an own address
/// that is absent or empty (not configured) names no host.
bool namesOwnHost(char const* host, char const* own)
{
    return host && own && *own && strcasecmp(host, own) == 0;
}

} // namespace

int CMessage::isMyViaHeader(CSipVia const* via) const
{
    if (!isValid())
        return 0;
    if (!via) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::isMyViaHeader] pVia parameter is null", getInstNumber());
        return 0;
    }
    char const* host = via->getSentByHost();
    if (!host)
        return 0;
    int const port = via->getSentByPort();
    ETH_INDEX const eth = m_pMngData->interfaceInUse(m_Context.getEthernetInterface());

    // By name: the stack URL or its physical name, with the UDP or TLS port of the first interface.
    bool const named = namesOwnHost(host, m_pMngData->getStackUrl(eth)) ||
                       namesOwnHost(host, m_pMngData->getPhysicalStackAddress());
    if (named && (port == m_pMngData->getStackPort(CTransport::UDP, ETH_0) ||
                  port == m_pMngData->getStackPort(CTransport::TLS, ETH_0)))
        return 1;

    // By address, with the port of the message's transport: the IPv4 and the IPv6 address, so
    // that answers to the stack's requests of either family are its own. An empty address is none.
    int const ownPort = m_pMngData->getStackPort(getProtocol(), eth);
    if (port == ownPort) {
        if (namesOwnHost(host, m_pMngData->getStackIpAddress(eth)))
            return 1;
        char const* ip6 = m_pMngData->getStackIpAddress_v6(eth);
        if (ip6 && *ip6 && namesOwnHost(host, ("[" + std::string(ip6) + "]").c_str()))
            return 1;
    }

    // The NAT address that the context names, with its port.
    char const* nat = m_Context.getNATIPAddress();
    return namesOwnHost(host, nat) && m_Context.getNATPort() == port ? 1 : 0;
}

CSipVia* CMessage::getMyViaHeader(unsigned int& index, unsigned int from)
{
    unsigned int const count = getViaHeadersCount();
    if (from >= count) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::getMyViaHeader] From index is out of bound", getInstNumber());
        return nullptr;
    }
    for (unsigned int k = from; k < count; ++k) {
        CSipVia* via = getViaAtIndex(k);
        if (via && isMyViaHeader(via)) {
            index = k;
            return via;
        }
    }
    return nullptr;
}

int CMessage::deleteViaAtIndexInSipMessage(unsigned int index, char keepList)
{
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::deleteViaAtIndexInSipMessage] SipMessage is not valid",
                  getInstNumber());
        return -1;
    }
    if (index >= getHeaderCountFromSipMessage(SipHdrTypeVia)) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::deleteViaAtIndexInSipMessage] Invalid Index", getInstNumber());
        return -1;
    }
    SipError err = E_NO_ERROR;
    if (!sip_deleteHeaderAtIndex(m_pSipMessage, SipHdrTypeVia, index, &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CMessage::%s] %s FAILED => %s", getInstNumber(),
                   "deleteViaAtIndex", "sip_deleteHeaderAtIndex", stack::getVoziruErrorAsString(err));
        return -1;
    }
    if (!keepList)
        markWrappersStale(Wrapped::Via);
    else if (areWrappersBuilt(Wrapped::Via))
        WrapperCache::eraseFromList(*this, Wrapped::Via, index);
    else
        createViaWrappersFromMessage();
    return 0;
}

int CMessage::deleteAllViaHeadersInSipMessage()
{
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::deleteAllViaHeadersInSipMessage] SipMessage is not valid",
                  getInstNumber());
        return -1;
    }
    SipError err = E_NO_ERROR;
    if (!sip_deleteAllHeaderType(m_pSipMessage, SipHdrTypeVia, &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CMessage::%s] %s FAILED => %s", getInstNumber(),
                   "deleteAllViaHeadersInSipMessage", "sip_deleteAllHeaderType",
                   stack::getVoziruErrorAsString(err));
        return -1;
    }
    // The now empty list counts as built.
    createViaWrappersFromMessage();
    return 0;
}
