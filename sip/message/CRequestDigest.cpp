// The digest credentials of a request (RFC 2617): completed on the client side when the request
// is created, judged on the server side when their wrappers are built.

#include <sip/headers/core/CSipContentType.h>
#include <sip/headers/core/CSipReqLine.h>
#include <sip/message/CRequest.h>
#include <sip/platform/parser/MimeMessage.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/support/Md5Digest.h>
#include <sip/platform/support/Quoting.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CoreErrors.h>
#include <sip/stack/ScratchBuffer.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

namespace sip::message {

/// What differs between the two credential kinds.
struct CredentialList
{
    unsigned int bit;
    en_HeaderType type;
    char const* name;    ///< in the completion traces
    char const* builder; ///< in the builder's texts
    char const* setter;
    char const* nullText;
};

constexpr CredentialList authorizations{0x8,
                                        SipHdrTypeAuthorization,
                                        "Authorization",
                                        "createAuthorizationWrapperFromMessage",
                                        "setAuthorizationHeaderInSipMessage",
                                        "Authorization parameter is not valid"};
constexpr CredentialList proxyAuthorizations{0x10,
                                             SipHdrTypeProxyauthorization,
                                             "Proxy-Authorization",
                                             "createProxyAuthorizationWrapperFromMessage",
                                             "setProxyAuthorizationHeaderInSipMessage",
                                             "Authorization parameter is NULL"};

} // namespace sip::message

using sip::message::authorizations;
using sip::message::CredentialList;
using sip::message::proxyAuthorizations;

// --- The credential lists ----------------------------------------------------------------------

template <class X>
int CRequest::buildCredentials(std::vector<std::unique_ptr<X>>& list, CredentialList const& kind) const
{
    m_ulRequestWrappersBuilt |= kind.bit;
    if (!isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::%s] SipMessage is not initialized", getInstNumber(),
                   kind.builder);
        return -1;
    }
    list.clear();
    char const* const configured = m_pMngData->getStackAuthRealm();
    unsigned int const count = getHeaderCountFromSipMessage(kind.type);
    for (unsigned int i = 0; i < count; ++i) {
        auto wrapper = std::make_unique<X>(this, i);
        if (wrapper->isValid()) {
            // Without a configured realm nothing can match: both flags stay 0.
            OwnedText const realm = unquoted(wrapper->getRealm());
            bool const realmMatches = configured && realm.get() && strcasecmp(realm.get(), configured) == 0;
            wrapper->setRealmValidity(realmMatches ? 1 : 0);
            if (realmMatches) {
                char const valid =
                    static_cast<char>(const_cast<CRequest*>(this)->checkNonceValidity(wrapper.get()));
                wrapper->setNonceValidity(valid);
                if (!valid)
                    SIP_TRACE(TRACE_STACK, "%lX [CRequest::%s] Authorization nonce parameter is not valid",
                              getInstNumber(), kind.builder);
            }
        }
        list.push_back(std::move(wrapper));
    }
    return 0;
}

template <class X>
int CRequest::putCredential(std::vector<std::unique_ptr<X>>& list, CredentialList const& kind,
                            X const* header, unsigned int index)
{
    if (!isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::%s] SipMessage is not valid", getInstNumber(),
                   kind.setter);
        return -1;
    }
    if (!header || !header->getCoreHeader()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::%s] %s", getInstNumber(), kind.setter, kind.nullText);
        return -1;
    }
    if (index > getHeaderCountFromSipMessage(kind.type)) {
        SIP_TRACE(TRACE_STACK, "%lX [CRequest::%s] Invalid index", getInstNumber(), kind.setter);
        return -1;
    }
    SipError err = E_NO_ERROR;
    if (!sip_insertHeaderAtIndex(m_pSipMessage, header->getCoreHeader(), index, &err)) {
        send_alarm(ALARM_CORE_FAILED, "%lX [CRequest::%s] %s FAILED => %s", getInstNumber(), kind.setter,
                   "sip_insertHeaderAtIndex", stack::getVoziruErrorAsString(err));
        return -1;
    }
    // The H(A1) the service computed goes with the credential into the request's own wrapper. The
    // header may be one of the list's own, which a rebuild deletes: its H(A1) is kept first.
    if (m_ulRequestWrappersBuilt & kind.bit) {
        auto shared = std::make_unique<X>(header);
        list.insert(list.begin() + std::min<std::size_t>(index, list.size()), std::move(shared));
    } else {
        char ha1[HASHHEXLEN];
        std::memcpy(ha1, header->m_szHA1, HASHHEXLEN);
        buildCredentials(list, kind);
        if (index < list.size())
            std::memcpy(list[index]->m_szHA1, ha1, HASHHEXLEN);
    }
    return 0;
}

int CRequest::createAuthorizationWrappersFromMessage()
{
    return buildCredentials(m_Authorizations, authorizations);
}

int CRequest::createProxyAuthorizationWrappersFromMessage()
{
    return buildCredentials(m_ProxyAuthorizations, proxyAuthorizations);
}

CSipAuthorization* CRequest::getAuthorizationAtIndex(unsigned int index) const
{
    if (!(m_ulRequestWrappersBuilt & authorizations.bit))
        buildCredentials(m_Authorizations, authorizations);
    return index < m_Authorizations.size() ? m_Authorizations[index].get() : nullptr;
}

CSipProxyAuthorization* CRequest::getProxyAuthorizationAtIndex(unsigned int index) const
{
    if (!(m_ulRequestWrappersBuilt & proxyAuthorizations.bit))
        buildCredentials(m_ProxyAuthorizations, proxyAuthorizations);
    return index < m_ProxyAuthorizations.size() ? m_ProxyAuthorizations[index].get() : nullptr;
}

unsigned int CRequest::getAuthorizationHeadersCount() const
{
    if (!(m_ulRequestWrappersBuilt & authorizations.bit))
        buildCredentials(m_Authorizations, authorizations);
    return static_cast<unsigned int>(m_Authorizations.size());
}

unsigned int CRequest::getProxyAuthorizationHeadersCount() const
{
    if (!(m_ulRequestWrappersBuilt & proxyAuthorizations.bit))
        buildCredentials(m_ProxyAuthorizations, proxyAuthorizations);
    return static_cast<unsigned int>(m_ProxyAuthorizations.size());
}

int CRequest::setAuthorizationHeaderInSipMessage(CSipAuthorization const* header, unsigned int index)
{
    return putCredential(m_Authorizations, authorizations, header, index);
}

int CRequest::setProxyAuthorizationHeaderInSipMessage(CSipProxyAuthorization const* header,
                                                      unsigned int index)
{
    return putCredential(m_ProxyAuthorizations, proxyAuthorizations, header, index);
}

void CRequest::freeAuthorizationWrappers()
{
    m_Authorizations.clear();
}

void CRequest::freeProxyAuthorizationWrappers()
{
    m_ProxyAuthorizations.clear();
}

// --- Completing the credentials ----------------------------------------------------------------

int CRequest::checkAuthorizationHeaders()
{
    if (!(m_ulRequestHeadersSet & (authorizations.bit | proxyAuthorizations.bit))) {
        SIP_TRACE(TRACE_STACK, "%lX [CRequest::checkAuthorizationHeaders] No (Proxy-)Authorization header",
                  getInstNumber());
        return 0;
    }
    CSipReqLine const* line = getReqLine();
    if (!line || !line->getRequestUri())
        return -1;
    CBrvStr uri;
    if (line->getRequestUri()->getAddrSpecAsString(uri, 0) != 0 || uri.empty()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::checkAuthorizationHeaders] getAddrSpecAsString FAILED",
                   getInstNumber());
        return -1;
    }
    int result = 0;
    auto complete = [&](CSipAuthorizationHeader* header, unsigned int i, char const* name) {
        if (!header->getDigestUri()) {
            SIP_TRACE(TRACE_STACK,
                      "%lX [CRequest::checkAuthorizationHeaders] Set digest-uri param in %s header (%u) from "
                      "RequestLine",
                      getInstNumber(), name, i);
            header->setDigestUri(uri.chars());
        }
        if (header->getResponse()) {
            SIP_TRACE(TRACE_STACK,
                      "%lX [CRequest::checkAuthorizationHeaders] A response already exists in %s header (%u)",
                      getInstNumber(), name, i);
            return;
        }
        if (!header->m_szHA1[0]) {
            send_alarm(
                ALARM_OP_FAILED,
                "%lX [CRequest::checkAuthorizationHeaders] H(A1) has not been computed in service (%s No %u)",
                getInstNumber(), name, i);
            return;
        }
        // Any credential that cannot be completed fails the request, not only the last one.
        if (computeAuthorizationResponse(header) != 0)
            result = -1;
    };
    if (m_ulRequestHeadersSet & authorizations.bit) {
        for (unsigned int i = 0; i < getAuthorizationHeadersCount(); ++i)
            complete(getAuthorizationAtIndex(i), i, authorizations.name);
    }
    if (m_ulRequestHeadersSet & proxyAuthorizations.bit) {
        for (unsigned int i = 0; i < getProxyAuthorizationHeadersCount(); ++i)
            complete(getProxyAuthorizationAtIndex(i), i, proxyAuthorizations.name);
    }
    return result;
}

int CRequest::computeAuthorizationResponse(CSipAuthorizationHeader* header)
{
    if (!header || !header->m_szHA1[0]) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::computeAuthorizationResponse] Invalid attribute",
                   getInstNumber());
        return -1;
    }
    if (!header->getDigestUri()) {
        send_alarm(ALARM_OP_FAILED,
                   "%lX [CRequest::computeAuthorizationResponse] No Digest-Uri in Authorization header",
                   getInstNumber());
        return -1;
    }
    OwnedText const uri = unquoted(header->getDigestUri());
    OwnedText const qop = unquoted(header->getMessageQop());
    char entity[HASHHEXLEN + 1] = {};
    if (qop.get() && strcasecmp(qop.get(), "auth-int") == 0 && getHashEntityBody(entity) != 0) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::computeAuthorizationResponse] getEntotyBody FAILED",
                   getInstNumber());
        return -1;
    }
    OwnedText const nonce = unquoted(header->getNonce());
    OwnedText const cnonce = unquoted(header->getCNonce());
    char const* nc = header->getNonceCount();
    // An extension method is hashed by its own text (RFC 2617, 3.2.2.3: the request's method).
    stack::SipRequestMethod const method = getMethod();
    CSipReqLine const* line = getReqLine();
    char const* methodText = method == stack::UNKNOWN_METHOD || method > stack::NOT_VALID
                                 ? (line && line->getMethodAsString() ? line->getMethodAsString() : "")
                                 : stack::SipRequestMethodChars[method];
    char ha1[HASHHEXLEN + 1] = {};
    std::memcpy(ha1, header->m_szHA1, HASHHEXLEN);
    char response[HASHHEXLEN + 1] = {};
    if (DigestCalcResponse(ha1, nonce.get(), nc, cnonce.get(), qop.get(), methodText, uri.get(), entity,
                           response) == -1) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::computeAuthorizationResponse] DigestCalcResponse FAILED",
                   getInstNumber());
        return -1;
    }
    if (qop.get())
        SIP_TRACE(
            TRACE_STACK,
            "%lX [CRequest::computeAuthorizationResponse] nonce %s nc %s cnonce %s qop %s => response %s",
            getInstNumber(), nonce.get() ? nonce.get() : "no nonce", nc ? nc : "no nonce-count",
            cnonce.get() ? cnonce.get() : "no cnonce", qop.get(), response);
    else
        SIP_TRACE(TRACE_STACK, "%lX [CRequest::computeAuthorizationResponse] nonce %s => response %s",
                  getInstNumber(), nonce.get() ? nonce.get() : "no nonce", response);
    return header->setResponse(response) == 0 ? 0 : -1;
}

int CRequest::getHashEntityBody(char* out) const
{
    std::memset(out, 0, HASHHEXLEN + 1);
    if (!isValid()) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::getEntityBody] SipMessage is not initialized",
                   getInstNumber());
        return -1;
    }
    std::string_view body;
    if (getHeaderCountFromSipMessage(SipHdrTypeContentType) != 0) {
        SipError err = E_NO_ERROR;
        auto formed = stack::formInScratchBuffer(
            [&](char* limit, char** cursor) { return sip_formMimeBody(limit, m_pSipMessage, cursor, &err); });
        if (!formed) {
            send_alarm(ALARM_CORE_FAILED, "%lX [CRequest::%s] %s FAILED => %s", getInstNumber(),
                       "getEntityBody", "sip_formMimeBody", stack::getVoziruErrorAsString(err));
            return -1;
        }
        body = *formed;
        if (body.substr(0, 2) == "\r\n")
            body.remove_prefix(2);
    }
    // The whole body by its length: a body may hold NUL bytes (RFC 2617, 3.2.2.3).
    std::string const hash = md5Hex(body);
    std::memcpy(out, hash.c_str(), HASHHEXLEN);
    SIP_TRACE(TRACE_STACK,
              "%lX [CRequest::getHashEntityBody] \n\nBody(length=%d) : \n[%.*s] \nH(Entity-Body) => %s\n",
              getInstNumber(), static_cast<int>(body.size()),
              body.empty() ? 5 : static_cast<int>(body.size()), body.empty() ? "EMPTY" : body.data(), out);
    return 0;
}

int CRequest::checkNonceValidity(CSipAuthorizationHeader* header)
{
    if (!header || !isValid() || !header->getNonce())
        return 0;
    OwnedText const nonce = unquoted(header->getNonce());
    if (!nonce.get())
        return 0;
    std::string const expected = getStatelessNonce();
    if (expected != nonce.get()) {
        SIP_TRACE(TRACE_STACK,
                  "%lX [CRequest::computeAuthorizationResponse] Nonce is not valid\n\t\t%s\n\t\t%s",
                  getInstNumber(), nonce.get(), expected.c_str());
        return 0;
    }
    return 1;
}

std::string CRequest::getStatelessNonce() const
{
    MD5Context md5;
    md5.init();
    for (unsigned int i = 0; i < getContactHeadersCount(); ++i) {
        CBrvStr text;
        if (getContactAsString(i, text) == 0)
            md5.update(text.chars());
    }
    return md5.hexDigest();
}

int CRequest::getAuthorizationAsString(unsigned int index, CBrvStr& out) const
{
    if (getHeaderAsString(index, SipHdrTypeAuthorization, out) == -1) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::getAuthorizationAsString] getHeaderAsString FAILED",
                   getInstNumber());
        return -1;
    }
    return 0;
}

int CRequest::getProxyAuthorizationAsString(unsigned int index, CBrvStr& out) const
{
    if (getHeaderAsString(index, SipHdrTypeProxyauthorization, out) == -1) {
        send_alarm(ALARM_OP_FAILED, "%lX [CRequest::getProxyAuthorizationAsString] getHeaderAsString FAILED",
                   getInstNumber());
        return -1;
    }
    return 0;
}
