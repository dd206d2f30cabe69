// The stack's own Via on a request: made with a fresh branch, towards an address literal at once,
// towards a host name once its address is known; and the request's Via after DNS.

#include <sip/message/CRequest.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/platform/support/Clock.h>
#include <sip/platform/support/Host.h>
#include <sip/platform/support/Md5Digest.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/ParamLabels.h>
#include <sip/stack/StackDefaults.h>

#include <string>

namespace {

/// "host" or "host:port", the port left out when it is the default SIP port.
std::string sentByOf(std::string host, int port)
{
    if (port != stack::DEFAULT_SIP_PORT)
        host += ":" + std::to_string(port);
    return host;
}

} // namespace

std::string CRequest::newBranch(char const* prefix, char const* host)
{
    char counter[24];
    snprintf(counter, sizeof counter, "%lX", ++m_ulBranchCpt);
    BrvTime const now = GetTime();
    std::string const time = std::to_string(now.seconds) + "|" + std::to_string(now.microseconds);
    MD5Context md5;
    MD5Init(&md5);
    MD5Update(&md5, counter, std::strlen(counter));
    MD5Update(&md5, host, std::strlen(host));
    MD5Update(&md5, time.data(), time.size());
    unsigned char digest[HASHLEN];
    MD5Final(digest, &md5);
    char hex[HASHHEXLEN + 1];
    CvtHex(digest, hex);
    std::string branch = stack::SIP_BRANCH_MAGIC_COOKIE;
    if (prefix)
        branch += prefix;
    return branch + hex;
}

int CRequest::insertMyViaHeader(char const* prefix, ETH_INDEX eth, char const* host, int port)
{
    if (!isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::insertMyViaHeader] SipMessage is not valid",
                   getInstNumber());
        return -1;
    }
    ETH_INDEX const i = m_pMngData->interfaceInUse(eth);
    bool bracket = false;
    if (!host) {
        char const* destination = getRemoteHost();
        if (isipv4(destination)) {
            host = m_pMngData->getStackIpAddress(i);
        } else if (isipv6(destination)) {
            host = m_pMngData->getStackIpAddress_v6(i);
            bracket = true;
        } else {
            // No address yet: the Via is put once the destination is known (before the send, or
            // after DNS), with the same prefix.
            m_bViaPending = true;
            m_strPendingViaPrefix = prefix ? prefix : "";
            m_pendingViaEth = eth;
            return 0;
        }
    }
    if (!host || !*host) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::insertMyViaHeader] No IP address in MngData",
                   getInstNumber());
        return -1;
    }
    int const sentPort = port > 0 ? port : m_pMngData->getStackPort(m_iProtocol, i);
    std::string const sentBy =
        sentByOf(bracket ? "[" + std::string(host) + "]" : std::string(host), sentPort);
    CSipVia via(m_iProtocol, sentBy.c_str());
    if (getMethod() == stack::CANCEL) {
        send_alarm(
            ALARM_INIT_FAILED,
            "%lX [CRequest::insertMyViaHeader] A CANCEL request MUST have the same value of the branch "
            "parameter as the request it cancels.",
            getInstNumber());
        return -1;
    }
    via.setBranchParam(newBranch(prefix, host).c_str());
    if (setViaHeaderInSipMessage(&via, 0, 1) == -1) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::insertMyViaHeader] insertHeader(Via) FAILED",
                   getInstNumber());
        return -1;
    }
    m_bViaPending = false;
    // An empty rport asks the server to answer to the port we sent from (RFC 3581); never on TLS.
    CSipVia* top = getFirstViaHeader();
    bool const rport = (m_iProtocol == CTransport::UDP && m_pMngData->getStackCtxMRportEmitInUdpReq(this)) ||
                       (m_iProtocol == CTransport::TCP && m_pMngData->getStackCtxMRportEmitInTcpReq(this));
    if (top && isClient() && rport)
        top->setRportParamEmpty();
    return 0;
}

int CRequest::insertPendingViaHeader()
{
    if (!m_bViaPending)
        return 0;
    char const* destination = getRemoteHost();
    if (!isipv4(destination) && !isipv6(destination))
        return 0;
    std::string const prefix = m_strPendingViaPrefix;
    return insertMyViaHeader(prefix.empty() ? nullptr : prefix.c_str(), m_pendingViaEth, nullptr, 0);
}

int CRequest::createViaHeader(CContextID& context)
{
    return insertMyViaHeader(nullptr, context.getEthernetInterface(), context.getNATIPAddress(),
                             context.getNATPort());
}

int CRequest::updateRequestAfterDns()
{
    bool failed = false;
    ETH_INDEX const eth = m_pMngData->interfaceInUse(m_Context.getEthernetInterface());
    unsigned int index = 0;
    // A Via asked for while the destination was a name is this hop's: one of ours further down
    // the list is a Via of the request's earlier pass through this stack (a spiral).
    CSipVia* own = m_bViaPending ? nullptr : getMyViaHeader(index, 0);
    if (own) {
        std::string host;
        if (char const* nat = getNATIPAddress())
            host = nat;
        else if (char const* ip4 = m_pMngData->getStackIpAddress(eth); ip4 && isipv4(getRemoteHost()))
            host = ip4;
        else if (char const* ip6 = m_pMngData->getStackIpAddress_v6(eth); ip6 && isipv6(getRemoteHost()))
            host = "[" + std::string(ip6) + "]";
        int const port = getNATPort() > 0 ? getNATPort() : m_pMngData->getStackPort(getProtocol(), eth);
        own->setSentBy(sentByOf(host, port).c_str());
    } else if (m_bViaPending ? insertPendingViaHeader() != 0 : createViaHeader(m_Context) != 0) {
        send_alarm(ALARM_OP_FAILED, "%lX [CMessage::sendAfterDnsResolution] createViaHeader FAILED",
                   getInstNumber());
        failed = true;
    }
    stack::SipRequestMethod const method = getMethod();
    if (m_bRecordRoutePending) {
        if (insertPendingRecordRoute() == -1) {
            send_alarm(ALARM_OP_FAILED,
                       "%lX [CMessage::sendAfterDnsResolution] insertMyRecordRouteHeaderInSipMessage FAILED",
                       getInstNumber());
            failed = true;
        }
    } else if (isProxiedMessage() && (method == stack::INVITE || method == stack::SUBSCRIBE)) {
        // Our Record-Route named the stack for the old destination. It is put again only when
        // record-routing was asked for, that is when the request carries ours.
        unsigned int rr = 0;
        if (hasMyRecordRouteHeader(rr, 1)) {
            deleteHeaderAtIndexInSipMessage(SipHdrTypeRecordRoute, rr);
            markWrappersStale(sip::message::Wrapped::RecordRoute);
            if (insertMyRecordRouteHeaderInSipMessage() == -1) {
                send_alarm(
                    ALARM_OP_FAILED,
                    "%lX [CMessage::sendAfterDnsResolution] insertMyRecordRouteHeaderInSipMessage FAILED",
                    getInstNumber());
                failed = true;
            }
        }
    }
    if (!isProxiedMessage() && checkRequestFields(method, m_Context) == -1) {
        send_alarm(ALARM_OP_FAILED, "%lX [CMessage::sendAfterDnsResolution] checkRequestFields FAILED",
                   getInstNumber());
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::sendAfterDnsResolution] checkRequestFields FAILED)",
                  getInstNumber());
        return 0;
    }
    SIP_TRACE(TRACE_STACK, "%lX [CRequest::create] Initialize context (Local = From & Remote = To)",
              getInstNumber());
    CSipFrom const* from = getFrom();
    CSipTo const* to = getTo();
    CSipVia const* top = getFirstViaHeader();
    m_Context.init(getCallId(), from ? from->getAddrSpec() : nullptr, from ? from->getTag() : nullptr,
                   to ? to->getAddrSpec() : nullptr, to ? to->getTag() : nullptr, getCSeq(),
                   top ? top->getBranchParam() : nullptr, getNATIPAddress(), getNATPort(),
                   m_Context.getTransport(), m_Context.getEthernetInterface());
    if (!m_Context.isValid()) {
        send_alarm(ALARM_INIT_FAILED, "%lX [CRequest::create] Context is not valid", getInstNumber());
        failed = true;
    }
    return failed ? 0 : 1;
}
