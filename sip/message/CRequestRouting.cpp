// Where a request goes, and what a proxy needs: the next Route, its own Record-Route, the
// loop-detection hash and the SIPS rules.

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/headers/routing/CSipRecordRoute.h>
#include <sip/message/CRequest.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/support/Host.h>
#include <sip/platform/support/Md5Digest.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/stack/ParamLabels.h>
#include <sip/stack/ProtocolStates.h>
#include <sip/stack/StackDefaults.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

namespace {

// Works out a request's next hop and edits or checks the headers that depend on it.
// `locateSipServer` turns the outbound proxy, `m_pTargetURI` or the Request-URI into remote host,
// port and `m_iProtocol`; the Record-Route code reads the same state, and postpones its header
// while no address is known. Route headers are read as heap copies that must be released here, and
// edits made straight to the message are followed by marking the Route wrappers stale. Loop
// detection compares a fresh hash with the branches of this stack's own Vias.
constexpr unsigned int ReqLineBit = 0x1;
// An MD5 digest has 16 bytes, which gives 32 hex digits; `isProxyLoop` compares exactly this many
// characters.
constexpr std::size_t HashLength = 32;

} // namespace

int CRequest::createReqLineWrapperFromMessage()
{
    // The bit is set before the validity check, so a failed first build counts as done: with no
    // wrapper stored, `getReqLine` returns null from then on instead of trying again and raising
    // the alarm each time.
    m_ulRequestWrappersBuilt |= ReqLineBit;
    if (!isValid()) {
        send_alarm(ALARM_OP_FAILED,
                   "%lX [CRequest::createReqLineWrapperFromMessage] SipMessage is not initialized",
                   getInstNumber());
        return -1;
    }
    m_pReqLine = std::make_unique<CSipReqLine>(this);
    return 0;
}

CSipReqLine* CRequest::getReqLine() const
{
    // Builds on first use, and again when a wrapper exists but has lost its core line. A rebuild
    // replaces the owned wrapper, so a pointer from an earlier call must not be kept across it.
    if (!(m_ulRequestWrappersBuilt & ReqLineBit) || (m_pReqLine && !m_pReqLine->getCoreReqLine()))
        const_cast<CRequest*>(this)->createReqLineWrapperFromMessage();
    return m_pReqLine && m_pReqLine->getCoreReqLine() ? m_pReqLine.get() : nullptr;
}

int CRequest::locateSipServer()
{
    // A destination already set wins over everything below, which makes repeated calls harmless to
    // it. The host is dereferenced, so "not set" has to be an empty string.
    if (*getRemoteHost())
        return 0;
    char const* proxy4 = m_pMngData->getStackOutboundProxyUrl();
    char const* proxy6 = m_pMngData->getStackOutboundProxyUrl_v6();
    // A To tag marks a request inside a dialog, which has to follow the dialog's route, so the
    // outbound proxy serves only requests without one.
    if ((proxy4 || proxy6) && !containsTagInToHeader()) {
        // An IPv4 literal in the Request-URI prefers the IPv4 proxy; anything else, a host name
        // included, prefers the IPv6 one. With only one configured, that one is used in either
        // case.
        char const* host = isipv4(getHost()) ? (proxy4 ? proxy4 : proxy6) : (proxy6 ? proxy6 : proxy4);
        setRemoteHost(host);
        setRemotePort(m_pMngData->getStackOutboundProxyPort());
        m_iProtocol = m_pMngData->getStackOutboundProxyTransport();
        SIP_TRACE(TRACE_STACK, "%lX [CRequest::checkDestination] DESTINATION = Outbound Proxy (%s:%d [%s])",
                  getInstNumber(), host, getRemotePort(), stack::TransportProtocolChars[m_iProtocol]);
        if (m_pTargetURI) {
            // The outbound proxy takes precedence over a route a service chose.
            SIP_TRACE(TRACE_STACK, "%lX [CRequest::delete p_pTargetURI]", getInstNumber());
            // `insertMyRecordRouteHeaderInSipMessage` takes `m_pTargetURI` as the next hop when it
            // is set, so a leftover here would let an abandoned route decide whether the
            // Record-Route is sips.
            m_pTargetURI.reset();
            SIP_TRACE(TRACE_STACK, "%lX [CRequest::after delete p_pTargetURI]", getInstNumber());
        }
        return 0;
    }
    if (!m_pTargetURI) {
        CSipReqLine const* line = getReqLine();
        if (!line || !line->getRequestUri())
            return -1;
        // The Request-URI is copied, so the target remains as chosen even if the request line is
        // rewritten later.
        m_pTargetURI = std::make_unique<CSipAddrSpec>(line->getRequestUri());
    }
    CSipAddrSpec const& next = *m_pTargetURI;
    // Must run before `m_iProtocol` is overwritten below, since `transportTowards` reads it as the
    // transport asked for.
    CTransport::_TransportProtocol const transport = transportTowards(next);
    // TLS kept towards a sip URI that names no transport goes to the TLS port unless one is written.
    bool const keptTls = transport == CTransport::TLS && !next.getTransportParamAsString() &&
                         next.getType() != stack::SipAddrSpecSips;
    // With TLS kept, a sip URI without a port gets the SIPS default, while one written with port
    // 5070 keeps 5070. A sips URI does not count as kept TLS and takes its port from `getPort()`.
    setRemotePort(keptTls && !next.IsPortPresent() ? stack::DEFAULT_SIPS_PORT : next.getPort());
    m_iProtocol = transport;
    // An maddr parameter overrides the host as the address to send to; the URI itself is left as
    // it is.
    char const* maddr = next.getMAddrParam();
    setRemoteHost(maddr ? maddr : next.getHost());
    return 0;
}

CTransport::_TransportProtocol CRequest::transportTowards(CSipAddrSpec const& next) const
{
    // RFC 3263, 4.1: a next hop that names no transport leaves the transport asked for; TLS
    // asked for towards a sip URI stays TLS.
    bool const namesTransport = next.getTransportParamAsString() || next.getType() == stack::SipAddrSpecSips;
    if (!namesTransport && m_iProtocol == CTransport::TLS)
        return CTransport::TLS;
    // Only TLS carries over from the request. With any other current transport the URI decides,
    // even when it has no transport parameter.
    return next.getTransportParam();
}

// Returns 0 when the top Route names another element, 1 when it names this stack and another Route
// follows, and -1 when there is no next Route or it can't be determined. Callers can't tell those
// last two apart.
int CRequest::getNextRouteIndex() const
{
    if (!isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::getNextRouteIndex] SipMessage is not valid",
                   getInstNumber());
        return -1;
    }
    unsigned int const routes = getHeaderCountFromSipMessage(SipHdrTypeRoute);
    if (routes == 0) {
        SIP_TRACE(TRACE_STACK, "%lX [CRequest::getNextRouteIndex] No Route header in request",
                  getInstNumber());
        return -1;
    }
    SipHeader* top = getHeaderAtIndexFromSipMessage(SipHdrTypeRoute, 0);
    std::unique_ptr<CSipAddrSpec> uri = top ? std::make_unique<CSipAddrSpec>(top) : nullptr;
    if (top) {
        // The header is a copy owned here: its contents are released first, then the struct. The
        // URI was built beforehand, and only that is used from here on.
        sip_freeSipHeader(top);
        std::free(top);
    }
    // Only a plain sip URI passes; a top Route of type sips also ends in the alarm and -1.
    if (!uri || uri->getType() != stack::SipAddrSpecSip) {
        send_alarm(ALARM_OP_FAILED,
                   "%lX [CRequest::getNextRouteIndex] First Route addr-spec is not a SIP-URL",
                   getInstNumber());
        return -1;
    }
    char const* host = uri->getMAddrParam() ? uri->getMAddrParam() : uri->getHost();
    if (!host)
        return -1;
    ETH_INDEX const eth = m_pMngData->interfaceInUse(m_Context.getEthernetInterface());
    char const* url = m_pMngData->getStackUrl(eth);
    char const* address = m_pMngData->getStackIpAddress(eth);
    // Host and port must both match, the port being the stack's for the current `m_iProtocol`. The
    // same host with another port is therefore taken as another element and gives index 0.
    bool const ours = ((url && strcasecmp(host, url) == 0) || (address && strcasecmp(host, address) == 0)) &&
                      uri->getPort() == m_pMngData->getStackPort(m_iProtocol, eth);
    if (!ours)
        return 0;
    // With three Routes and our own on top the next is index 1; if our own is the only one,
    // nothing is left to follow.
    return routes > 1 ? 1 : -1;
}

stack::SipAddrSpecType CRequest::getReqUriAddrType() const
{
    CSipReqLine const* line = getReqLine();
    // Without a request line the type falls back to sip, so `checkSipsUriInHeader` does not take a
    // missing line for a sips request.
    return line && line->getRequestUri() ? line->getRequestUri()->getType() : stack::SipAddrSpecSip;
}

char const* CRequest::getHost() const
{
    CSipReqLine const* line = getReqLine();
    return line && line->getRequestUri() ? line->getRequestUri()->getHost() : nullptr;
}

int CRequest::getPort() const
{
    CSipReqLine const* line = getReqLine();
    return line && line->getRequestUri() ? line->getRequestUri()->getPort() : stack::DEFAULT_SIP_PORT;
}

int CRequest::insertMyRecordRouteHeaderInSipMessage()
{
    if (!isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::insertMyRecordRouteHeader] SipMessage is not valid",
                   getInstNumber());
        return -1;
    }
    // The family of the Request-URI's host; for a host name that of the resolved destination.
    char const* target = getHost();
    // A literal Request-URI host decides the family even when the remote host is of the other one.
    if (!isipv4(target) && !isipv6(target))
        target = getRemoteHost();
    bool const ipv6 = isipv6(target) != 0;
    if (!ipv6 && !isipv4(target)) {
        // Not resolved yet: it goes on once the destination is an address, and the request is
        // record-routed from now on.
        m_bRecordRoutePending = true;
        setRouted(1);
        return 0;
    }
    ETH_INDEX const eth = m_pMngData->interfaceInUse(m_Context.getEthernetInterface());
    char const* address = ipv6 ? m_pMngData->getStackIpAddress_v6(eth) : m_pMngData->getStackIpAddress(eth);
    if (!address || !*address) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::insertMyRecordRouteHeader] No IP address in MngData",
                   getInstNumber());
        return -1;
    }
    // The later requests of the dialog come back over the transport this one leaves on: the one
    // chosen with the destination, or before that the one the next hop will give it.
    CSipReqLine const* line = getReqLine();
    CSipAddrSpec const* requestUri = line ? line->getRequestUri() : nullptr;
    CSipAddrSpec const* next = m_pTargetURI ? m_pTargetURI.get() : requestUri;
    CTransport::_TransportProtocol const transport =
        *getRemoteHost() || !next ? m_iProtocol : transportTowards(*next);
    // IPv6 literals need brackets in a URI, otherwise their colons could not be told from the one
    // before the port: `::1` becomes `[::1]`.
    std::string const host = ipv6 ? "[" + std::string(address) + "]" : std::string(address);
    // A sips Request-URI or next hop asks for a sips Record-Route (RFC 3261, 16.6 step 4), which
    // says TLS by itself.
    bool const secure = (requestUri && requestUri->getType() == stack::SipAddrSpecSips) ||
                        (next && next->getType() == stack::SipAddrSpecSips);
    CSipAddrSpec uri(secure ? stack::SipAddrSpecSips : stack::SipAddrSpecSip, nullptr, nullptr, host.c_str(),
                     m_pMngData->getStackPort(secure ? CTransport::TLS : transport, eth));
    if (requestUri && !secure)
        uri.setTransportParam(transport, 1);
    // The lr parameter announces a loose router; without it, later requests would be strictly
    // routed, with this URI moved into the Request-URI.
    uri.setlrParam();
    CSipRecordRoute mine(nullptr, &uri);
    // Index 0 puts the entry on top, where RFC 3261 wants the newest Record-Route so that the
    // route set reflects the path.
    if (setRecordRouteHeaderInSipMessage(&mine, 0, 0) != 0) {
        send_alarm(ALARM_OP_FAILED,
                   "%lX [CRequest::insertMyRecordRouteHeader] setRecordRouteHeaderInSipMessage FAILED",
                   getInstNumber());
        return -1;
    }
    // Cleared only after the insertion succeeded, so a failed pending insertion can be tried
    // again.
    m_bRecordRoutePending = false;
    setRouted(1);
    return 0;
}

// Does nothing, and returns 0, unless a header was postponed and the remote host is now an
// address. That same condition keeps the insertion from being postponed a second time.
int CRequest::insertPendingRecordRoute()
{
    if (!m_bRecordRoutePending || (!isipv4(getRemoteHost()) && !isipv6(getRemoteHost())))
        return 0;
    return insertMyRecordRouteHeaderInSipMessage();
}

// Hashes Request-URI, To tag, From tag, Call-ID and CSeq number in that order, skipping absent
// parts. The result is compared with hashes in branches, so changing the parts or their order
// stops loops from being recognised. The returned pointer refers to the member string and lasts
// until the next call.
char const* CRequest::createLoopDetectionHash()
{
    m_pszLoopDetectionHash.clear();
    if (!isValid())
        return nullptr;
    MD5Context md5;
    md5.init();
    CSipReqLine const* line = getReqLine();
    CBrvStr uri;
    if (line && line->getRequestUri() && line->getRequestUri()->getAddrSpecAsString(uri, 0) == 0)
        md5.update(uri.chars());
    if (CSipTo const* to = getTo(); to && to->getTag())
        md5.update(to->getTag());
    if (CSipFrom const* from = getFrom(); from && from->getTag())
        md5.update(from->getTag());
    if (CSipCallID const* callId = getCallId(); callId && callId->getValue())
        md5.update(callId->getValue());
    unsigned int number = 0;
    // Only the number goes in, as decimal text. Without the method, a CANCEL hashes like the
    // INVITE it cancels when the other parts agree.
    if (CSipCSeq const* cseq = getCSeq(); cseq && cseq->getCSeqNumber(number) == 0)
        md5.update(std::to_string(number));
    m_pszLoopDetectionHash = md5.hexDigest();
    return m_pszLoopDetectionHash.c_str();
}

int CRequest::isProxyLoop()
{
    char const* hash = createLoopDetectionHash();
    // An invalid message has no hash and is reported as no loop.
    if (!hash)
        return 0;
    std::size_t const cookie = std::strlen(stack::SIP_BRANCH_MAGIC_COOKIE);
    unsigned int index = 0;
    // The call writes the position of the Via it found into `index`, and the search resumes one
    // past it, also after `continue`. With own Vias at 0 and 2, it starts from 0, 1 and 3.
    for (unsigned int from = 0; CSipVia* via = getMyViaHeader(index, from); from = index + 1) {
        char const* branch = via->getBranchParam();
        // A branch too short to hold the hash after the cookie is no loop.
        if (!branch || std::strlen(branch) < cookie + HashLength)
            continue;
        // Text after the hash does not affect the match, so a branch may carry a suffix.
        if (std::strncmp(branch + cookie, hash, HashLength) == 0) {
            SIP_TRACE(TRACE_DISPATCH, "%lX [CIOCom::receiveRequest] A loop is detected", getInstNumber());
            return 1;
        }
    }
    return 0;
}

// Returns 0 if neither the Request-URI nor the top Route is sips, or if the rules hold; otherwise
// -1. Under sips the request must use TLS and its Contacts must be sips.
int CRequest::checkSipsUriInHeader()
{
    bool sips = getReqUriAddrType() == stack::SipAddrSpecSips;
    if (!sips) {
        if (SipHeader* top = getHeaderAtIndexFromSipMessage(SipHdrTypeRoute, 0)) {
            sips = CSipAddrSpec(top).getType() == stack::SipAddrSpecSips;
            sip_freeSipHeader(top);
            std::free(top);
        }
    }
    if (!sips)
        return 0;
    stack::SipRequestMethod const method = getMethod();
    // The bound keeps the table lookup within range; a method value above `NOT_VALID` is traced as
    // empty text.
    char const* methodText = method <= stack::NOT_VALID ? stack::SipRequestMethodChars[method] : "";
    if (getProtocol() != CTransport::TLS) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CRequest::checkSipsUriInHeader] Failed: Bad Transport %s",
                  static_cast<unsigned int>(getInstNumber()), methodText);
        return -1;
    }
    for (unsigned int i = 0; i < getContactHeadersCount(); ++i) {
        CSipContact const* contact = getContactAtIndex(i);
        CSipAddrSpec const* uri = contact ? contact->getAddrSpec() : nullptr;
        // A Contact without an address passes, while any type other than sips fails, not just sip.
        if (uri && uri->getType() != stack::SipAddrSpecSips) {
            SIP_TRACE(TRACE_DEBUG, "%4x [CRequest::checkSipsUriInHeader] Failed: Bad URI in Contact %s",
                      static_cast<unsigned int>(getInstNumber()), methodText);
            return -1;
        }
    }
    return 0;
}

int CRequest::isSipsDowngraded()
{
    CSipReqLine const* line = getReqLine();
    CSipTo const* to = getTo();
    if (!line || !line->getRequestUri() || !to || !to->getAddrSpec())
        return 0;
    // True for a To of sips:bob with a Request-URI of sip:bob. If either URI is missing, the
    // answer is 0.
    return line->getRequestUri()->getType() != stack::SipAddrSpecSips &&
           to->getAddrSpec()->getType() == stack::SipAddrSpecSips;
}

namespace {

/// The URI of a copied core header, which is released here.
std::unique_ptr<CSipAddrSpec> uriOfCopy(SipHeader* header)
{
    if (!header)
        return nullptr;
    auto uri = std::make_unique<CSipAddrSpec>(header);
    // Contents first, then the struct, so the caller must pass a heap copy and not touch it
    // afterwards.
    sip_freeSipHeader(header);
    std::free(header);
    return uri;
}

} // namespace

int CRequest::getNextRouteUrl(CSipAddrSpec& out) const
{
    if (!isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::getNextRouteUrl] SipMessage is not valid",
                   getInstNumber());
        return -1;
    }
    int const index = getNextRouteIndex();
    if (index == -1)
        return -1;
    SipHeader* header = getHeaderAtIndexFromSipMessage(SipHdrTypeRoute, static_cast<unsigned int>(index));
    if (!header)
        return -1;
    std::unique_ptr<CSipAddrSpec> uri = uriOfCopy(header);
    if (!uri || uri->getType() == stack::SipAddrSpecNone) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::getNextRouteUrl] SipHeader is not valid",
                   getInstNumber());
        return -1;
    }
    if (uri->getType() != stack::SipAddrSpecSip) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::getNextRouteUrl] Route addr-spec is not a SIP-URL",
                   getInstNumber());
        return -1;
    }
    // `out` is untouched by the failures above, but from here it is overwritten, even if the
    // validity check then returns -1.
    out = *uri;
    if (!out.isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::getNextRouteUrl] routeSipUrl is not valid",
                   getInstNumber());
        return -1;
    }
    return 0;
}

// Normalises the request before routing. On -1, `code` holds the response status; on 0 it is left
// unwritten.
int CRequest::preprocessRoutingInformation(stack::SipResponseValue& code)
{
    CSipReqLine* line = isValid() ? getReqLine() : nullptr;
    CSipAddrSpec const* requestUri = line ? line->getRequestUri() : nullptr;
    if (!requestUri) {
        code = 400;
        return -1;
    }
    stack::SipAddrSpecType const type = requestUri->getType();
    if (type != stack::SipAddrSpecSip && type != stack::SipAddrSpecSips) {
        // 416 is Unsupported URI Scheme, which a tel Request-URI would get, for instance.
        code = 416;
        return -1;
    }
    unsigned int const routes = getHeaderCountFromSipMessage(SipHdrTypeRoute);
    // RFC 3261, 16.4: a Request-URI this stack put into a Record-Route means the previous hop
    // routed strictly; the last Route is the real target.
    if (!requestUri->getMAddrParam() && !requestUri->getUser(0) &&
        m_pMngData->isResponsibleForThisURI(requestUri->getHost(), requestUri->getPort(), ETH_INDEX(0))) {
        if (routes == 0)
            return 0;
        std::unique_ptr<CSipAddrSpec> last =
            uriOfCopy(getHeaderAtIndexFromSipMessage(SipHdrTypeRoute, routes - 1));
        // The Request-URI is replaced before the Route is deleted, so a failed replacement leaves
        // the Route in place. With Routes p2 and bob, bob becomes the Request-URI and p2 remains.
        if (!last || line->setRequestUri(*last) != 0 ||
            deleteHeaderAtIndexInSipMessage(SipHdrTypeRoute, routes - 1) != 0) {
            code = 500;
            return -1;
        }
        // The deletion went straight to the message, so Route wrappers built earlier would still
        // show the removed entry.
        markWrappersStale(sip::message::Wrapped::Route);
        return 0;
    }
    if (routes == 0)
        return 0;
    std::unique_ptr<CSipAddrSpec> top = uriOfCopy(getHeaderAtIndexFromSipMessage(SipHdrTypeRoute, 0));
    if (top && top->getType() == stack::SipAddrSpecSip && !top->getMAddrParam() &&
        m_pMngData->isResponsibleForThisURI(top->getHost(), top->getPort(), ETH_INDEX(0))) {
        // A top Route naming this stack has served its purpose by bringing the request here. With
        // ourselves and p2 listed, p2 moves to the top; only one entry is removed per call.
        if (deleteHeaderAtIndexInSipMessage(SipHdrTypeRoute, 0) != 0) {
            code = 500;
            return -1;
        }
        markWrappersStale(sip::message::Wrapped::Route);
    }
    return 0;
}
