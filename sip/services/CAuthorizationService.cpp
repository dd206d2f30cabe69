#include <sip/services/CAuthorizationService.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/support/Md5Digest.h>
#include <sip/platform/support/Quoting.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/ServiceReports.h>
#include <sip/stack/CoreErrors.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

using sip::message::Wrapped;
using sip::services::refused;

namespace {

constexpr unsigned int ReqLineBit = 0x1;
constexpr unsigned int AuthorizationBit = 0x8;
constexpr unsigned int ProxyAuthorizationBit = 0x10;
constexpr unsigned int RouteBit = 0x100;
constexpr unsigned int CSeqMax = 0x7ffffffe;

std::string_view trimmed(std::string_view text)
{
    std::size_t const first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// Gives the credential its qop: the preferred one when it is one of the options (whole tokens,
/// any case), else the first option; and then the cnonce and the nonce count. Without options
/// none of the three.
void chooseQop(CSipAuthorizationHeader& credential, char const* options, char const* preferred,
               char const* cnonce, int nonceCount)
{
    if (!options || !*options)
        return;
    OwnedText const text = unquoted(options);
    if (!text)
        return;
    std::string_view rest = text.get();
    std::string_view chosen;
    std::string_view const wanted = trimmed(preferred ? preferred : "");
    while (true) {
        std::size_t const comma = rest.find(',');
        std::string_view const option = trimmed(rest.substr(0, comma));
        if (chosen.empty())
            chosen = option;
        if (!wanted.empty() && option.size() == wanted.size() &&
            strncasecmp(option.data(), wanted.data(), wanted.size()) == 0) {
            chosen = option;
            break;
        }
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    if (chosen.empty())
        return;
    credential.setMessageQop(std::string(chosen).c_str());
    if (cnonce)
        credential.setCNonce(cnonce);
    if (nonceCount >= 0)
        credential.setNonceCount(nonceCount);
}

void debugTrace(unsigned int number, char const* method, char const* text)
{
    SIP_TRACE(TRACE_DEBUG, "%4X [CAuthorizationService::%s] %s", number, method, text);
}

} // namespace

CAuthorizationService::CAuthorizationService() = default;

CAuthorizationService::CAuthorizationService(CSipAuthorization const& credential)
{
    if (credential.isValid())
        m_authorizations.push_back(std::make_unique<CSipAuthorization>(credential));
    else
        debugTrace(getInstNumber(), "CAuthorizationService", "Service is created with a NULL parameter");
}

CAuthorizationService::CAuthorizationService(CSipProxyAuthorization const& credential)
{
    if (credential.isValid())
        m_proxyAuthorizations.push_back(std::make_unique<CSipProxyAuthorization>(credential));
    else
        debugTrace(getInstNumber(), "CAuthorizationService", "Service is created with a NULL parameter");
}

CAuthorizationService::CAuthorizationService(CSipWwwAuthenticate const* challenge, char const* userName,
                                             char const* password, char const* cnonce, int nonceCount,
                                             char const* preferredQop)
{
    computeAuthorizationHeader(challenge, userName, password, cnonce, nonceCount, preferredQop);
}

CAuthorizationService::CAuthorizationService(CSipProxyAuthenticate const* challenge, char const* userName,
                                             char const* password, char const* cnonce, int nonceCount,
                                             char const* preferredQop)
{
    computeProxyAuthorizationHeader(challenge, userName, password, cnonce, nonceCount, preferredQop);
}

CAuthorizationService::CAuthorizationService(CResponse const* response, char const* userName,
                                             char const* password, char const* cnonce, int nonceCount,
                                             char const* preferredQop)
{
    if (!response)
        return;
    CSipAuthenticateHeader const* challenge = nullptr;
    if (response->getWwwAuthenticateHeadersCount() > 0)
        challenge = response->getWwwAuthenticateAtIndex(0);
    else if (response->getProxyAuthenticateHeadersCount() > 0)
        challenge = response->getProxyAuthenticateAtIndex(0);
    if (!challenge)
        return;
    computeAuthorization(challenge, userName, password, cnonce, nonceCount, preferredQop);
    setInitialRequest(response->getPreviousRequest());
}

CAuthorizationService::CAuthorizationService(char const* realm, char const* nonce, char const* algorithm,
                                             char const* opaque, char const* qopOptions, char proxy,
                                             char const* userName, char const* password, char const* cnonce,
                                             int nonceCount, char const* preferredQop)
{
    computeAuthorizationHeader(realm, nonce, algorithm, opaque, qopOptions, proxy, userName, password, cnonce,
                               nonceCount, preferredQop);
}

CAuthorizationService::~CAuthorizationService()
{
    setInitialRequest(nullptr);
}

template <class X>
int CAuthorizationService::addCredential(std::unique_ptr<X> credential, char const* userName,
                                         char const* password, bool computeHA1)
{
    if (computeHA1 && computeA1(userName, password, credential.get()) == -1) {
        debugTrace(getInstNumber(), "computeAuthorization", "Failed to compute H(A1)");
        return -1;
    }
    if constexpr (std::is_same_v<X, CSipAuthorization>)
        m_authorizations.push_back(std::move(credential));
    else
        m_proxyAuthorizations.push_back(std::move(credential));
    return 0;
}

int CAuthorizationService::computeAuthorization(CSipAuthenticateHeader const* challenge, char const* userName,
                                                char const* password, char const* cnonce, int nonceCount,
                                                char const* preferredQop)
{
    if (!challenge || !userName || !password || !challenge->isValid()) {
        debugTrace(getInstNumber(), "computeAuthorization", "Service is created with an invalid parameter");
        return -1;
    }
    auto fill = [&](auto credential) {
        credential->setUserName(userName);
        credential->setRealm(challenge->getRealm());
        credential->setNonce(challenge->getNonce());
        if (char const* algorithm = challenge->getAlgorithm())
            credential->setAlgorithm(algorithm);
        if (char const* opaque = challenge->getOpaque())
            credential->setOpaque(opaque);
        chooseQop(*credential, challenge->getQopOptions(), preferredQop, cnonce, nonceCount);
        return addCredential(std::move(credential), userName, password, true);
    };
    if (challenge->getType() == SipHdrTypeWwwAuthenticate)
        return fill(std::make_unique<CSipAuthorization>());
    return fill(std::make_unique<CSipProxyAuthorization>());
}

int CAuthorizationService::computeAuthorizationHeader(CSipWwwAuthenticate const* challenge,
                                                      char const* userName, char const* password,
                                                      char const* cnonce, int nonceCount,
                                                      char const* preferredQop)
{
    return computeAuthorization(challenge, userName, password, cnonce, nonceCount, preferredQop);
}

int CAuthorizationService::computeProxyAuthorizationHeader(CSipProxyAuthenticate const* challenge,
                                                           char const* userName, char const* password,
                                                           char const* cnonce, int nonceCount,
                                                           char const* preferredQop)
{
    return computeAuthorization(challenge, userName, password, cnonce, nonceCount, preferredQop);
}

int CAuthorizationService::computeAuthorizationHeader(char const* realm, char const* nonce,
                                                      char const* algorithm, char const* opaque,
                                                      char const* qopOptions, char proxy,
                                                      char const* userName, char const* password,
                                                      char const* cnonce, int nonceCount,
                                                      char const* preferredQop)
{
    if (!userName) {
        debugTrace(getInstNumber(), "computeAuthorization", "Service is created with an invalid parameter");
        return -1;
    }
    auto fill = [&](auto credential) {
        credential->setUserName(userName);
        if (realm)
            credential->setRealm(realm);
        if (nonce) {
            credential->setNonce(nonce);
            if (!*nonce)
                credential->setResponse("");
        }
        if (algorithm)
            credential->setAlgorithm(algorithm);
        if (opaque)
            credential->setOpaque(opaque);
        chooseQop(*credential, qopOptions, preferredQop, cnonce, nonceCount);
        return addCredential(std::move(credential), userName, password, password != nullptr);
    };
    if (proxy)
        return fill(std::make_unique<CSipProxyAuthorization>());
    return fill(std::make_unique<CSipAuthorization>());
}

int CAuthorizationService::computeA1(char const* userName, char const* password,
                                     CSipAuthorizationHeader* credential)
{
    if (!credential || !userName || !password)
        return refused(ALARM_OP_FAILED,
                       "%4x [CAuthorizationService::computeA1] Invalid attributes or parameters",
                       getInstNumber());
    if (!credential->getRealm())
        return refused(ALARM_OP_FAILED,
                       "%4x [CAuthorizationService::computeA1] realm parameter has not been set",
                       getInstNumber());
    OwnedText const realm = unquoted(credential->getRealm());
    OwnedText const algorithm = unquoted(credential->getAlgorithm());
    OwnedText const nonce = unquoted(credential->getNonce());
    OwnedText const cnonce = unquoted(credential->getCNonce());
    HASHHEX ha1 = {};
    if (DigestCalcHA1(algorithm.get(), userName, realm.get(), password, nonce.get(), cnonce.get(), ha1) ==
        -1) {
        std::memset(credential->m_szHA1, 0, HASHHEXLEN);
        return refused(ALARM_OP_FAILED, "%4x [CAuthorizationService::computeA1] DigestCalcHA1 FAILED ",
                       getInstNumber());
    }
    std::memcpy(credential->m_szHA1, ha1, HASHHEXLEN);
    return 0;
}

int CAuthorizationService::setInitialRequest(CRequest const* request)
{
    // The new one is counted before the old one goes: it may be the same request.
    auto* held = const_cast<CRequest*>(request);
    if (held)
        held->incrRef();
    CMessage::release(std::exchange(m_pInitialRequest, held));
    return 0;
}

int CAuthorizationService::copyInitialRequest(CRequest& request)
{
    SipError err = E_NO_ERROR;
    if (!sip::services::copyCoreMessage(request, *m_pInitialRequest, err))
        return refused(ALARM_OP_FAILED,
                       "%4x [CAuthorizationService::applyToMessage] sip_cloneSipMessage FAILED => %s",
                       getInstNumber(), stack::getVoziruErrorAsString(err));
    request.m_ulHeadersSet = 0;
    request.m_ulRequestHeadersSet = ReqLineBit;
    sip::services::markHeldHeaders(request, {Wrapped::CallId, Wrapped::To, Wrapped::From});
    CSipCSeq* cseq = request.getCSeq();
    if (!cseq)
        return refused(ALARM_OP_FAILED, "%4x [CAuthorizationService::applyToMessage] No CSeq in Request",
                       getInstNumber());
    request.markHeaderSet(Wrapped::CSeq);
    unsigned int number = 0;
    if (cseq->getCSeqNumber(number) != 0)
        return refused(ALARM_OP_FAILED, "%4x [CAuthorizationService::applyToMessage] getCseqNumber FAILED",
                       getInstNumber());
    if (number + 1 > CSeqMax) {
        send_alarm(ALARM_OP_FAILED, "%4x [CAuthorizationService::applyToMessage] CSeq max limit reached",
                   getInstNumber());
        debugTrace(getInstNumber(), "applyToMessage", "CSeq max limit reached");
        return CSEQ_LIMIT_REACHED;
    }
    cseq->setCSeqNumber(number + 1);
    // A new transaction: creation puts a new top Via, and the route again.
    if (request.getViaHeadersCount() > 0)
        request.deleteViaAtIndexInSipMessage(0, 0);
    if (request.getHeaderCountFromSipMessage(SipHdrTypeRoute) > 0) {
        if (request.deleteHeadersInSipMessage(SipHdrTypeRoute) != 0)
            return refused(ALARM_OP_FAILED,
                           "%4x [CAuthorizationService::applyToMessage] deleteHeadersInSipMessage FAILED",
                           getInstNumber());
        request.m_ulRequestWrappersBuilt &= ~RouteBit;
    }
    request.setRemoteHost(m_pInitialRequest->getRemoteHost());
    request.setRemotePort(m_pInitialRequest->getRemotePort());
    request.setProtocol(m_pInitialRequest->getProtocol());
    return 0;
}

int CAuthorizationService::applyToMessage(CMessage* message)
{
    if (!message || !message->getSipMessage())
        return refused(ALARM_OP_FAILED, "%4X [CAuthorizationService::%s] %s", getInstNumber(),
                       "applyToMessage", "CMessage parameter is not valid");
    if (message->getMessageType() != 0) {
        debugTrace(getInstNumber(), "applyToMessage", "This service only can be applied to a request");
        return -1;
    }
    auto& request = static_cast<CRequest&>(*message);
    if (m_pInitialRequest)
        if (int const r = copyInitialRequest(request); r != 0)
            return r;

    // A credential that no service put for this request (the challenged request's) goes; those
    // that services before this one put stay, so that the services of one creation add up.
    if (!(request.m_ulRequestHeadersSet & AuthorizationBit) && request.getAuthorizationHeadersCount() > 0) {
        SipError err = E_NO_ERROR;
        if (!sip_deleteHeaderAtIndex(request.getSipMessage(), SipHdrTypeAuthorization, 0, &err))
            send_alarm(ALARM_OP_FAILED,
                       "[CAuthorizationService::applyToMessage] deleteAuthHeaderInSipMessage FAILED %s ",
                       stack::getVoziruErrorAsString(err));
        request.m_ulRequestWrappersBuilt &= ~AuthorizationBit;
    }
    // Each gets a copy: creation writes the digest-uri and response into what it is given.
    for (auto const& credential : m_authorizations) {
        CSipAuthorization const copy(*credential);
        if (request.setAuthorizationHeaderInSipMessage(&copy, 0) == -1)
            return refused(ALARM_OP_FAILED,
                           "%4x [CAuthorizationService::applyToMessage] setAuthorization FAILED",
                           getInstNumber());
        request.m_ulRequestHeadersSet |= AuthorizationBit;
    }
    if (!(request.m_ulRequestHeadersSet & ProxyAuthorizationBit) &&
        request.getProxyAuthorizationHeadersCount() > 0) {
        if (request.deleteHeadersInSipMessage(SipHdrTypeProxyauthorization) != 0)
            return refused(ALARM_OP_FAILED,
                           "%4x [CAuthorizationService::applyToMessage] deleteHeadersInSipMessage FAILED",
                           getInstNumber());
        debugTrace(getInstNumber(), "applyToMessage", "deleteHeadersInSipMessage Success");
        request.m_ulRequestWrappersBuilt &= ~ProxyAuthorizationBit;
    }
    for (auto const& credential : m_proxyAuthorizations) {
        CSipProxyAuthorization const copy(*credential);
        if (request.setProxyAuthorizationHeaderInSipMessage(&copy, 0) == -1)
            return refused(ALARM_OP_FAILED,
                           "%4x [CAuthorizationService::applyToMessage] setProxyAuthorization FAILED",
                           getInstNumber());
        request.m_ulRequestHeadersSet |= ProxyAuthorizationBit;
    }
    return 0;
}
