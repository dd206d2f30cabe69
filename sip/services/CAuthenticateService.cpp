#include <sip/services/CAuthenticateService.h>

#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/ServiceReports.h>
#include <sip/stack/CMngData.h>

using sip::services::refused;

namespace {

constexpr unsigned int WwwAuthenticateBit = 0x2;
constexpr unsigned int ProxyAuthenticateBit = 0x4;
constexpr unsigned int AuthenticationInfoBit = 0x400;
constexpr unsigned int ProxyAuthenticationInfoBit = 0x800;

void stackTrace(unsigned int number, char const* text)
{
    SIP_TRACE(TRACE_STACK, "%4x [CAuthenticateService::applyToMessage] %s", number, text);
}

/// What differs between the two challenge kinds and the two info kinds.
template <class X> struct Kind;
template <> struct Kind<CSipWwwAuthenticate>
{
    static constexpr auto put = &CResponse::setWwwAuthenticateHeaderInSipMessage;
    static constexpr unsigned int bit = WwwAuthenticateBit;
};
template <> struct Kind<CSipProxyAuthenticate>
{
    static constexpr auto put = &CResponse::setProxyAuthenticateHeaderInSipMessage;
    static constexpr unsigned int bit = ProxyAuthenticateBit;
};
template <> struct Kind<CSipAuthenticationInfo>
{
    static constexpr auto put = &CResponse::setAuthenticationInfoHeaderInSipMessage;
    static constexpr unsigned int bit = AuthenticationInfoBit;
    static constexpr char const* nextNonceFailed = "CSipAuthenticate::setNextNonce FAILED";
    static constexpr char const* putFailed = "CResponse::insertAuthenticationInfo AtIndex FAILED";
};
template <> struct Kind<CSipProxyAuthenticationInfo>
{
    static constexpr auto put = &CResponse::setProxyAuthenticationInfoHeaderInSipMessage;
    static constexpr unsigned int bit = ProxyAuthenticationInfoBit;
    static constexpr char const* nextNonceFailed = "CSipProxyAuthenticationInfo::setNextNonce FAILED";
    static constexpr char const* putFailed = "CResponse::insertProxyAuthenticationInfo AtIndex FAILED";
};

} // namespace

CAuthenticateService::CAuthenticateService(CSipWwwAuthenticate const& challenge)
    : m_pChallenge(std::make_unique<CSipWwwAuthenticate>(challenge))
{}

CAuthenticateService::CAuthenticateService(CSipProxyAuthenticate const& challenge)
    : m_pChallenge(std::make_unique<CSipProxyAuthenticate>(challenge))
{}

CAuthenticateService::CAuthenticateService(CSipAuthenticationInfo const& info)
    : m_pAuthenticationInfo(std::make_unique<CSipAuthenticationInfo>(info))
{}

CAuthenticateService::CAuthenticateService(CSipProxyAuthenticationInfo const& info)
    : m_pProxyAuthenticationInfo(std::make_unique<CSipProxyAuthenticationInfo>(info))
{}

CAuthenticateService::~CAuthenticateService() = default;

int CAuthenticateService::setWwwAuthenticate(CSipWwwAuthenticate const& challenge)
{
    m_pChallenge = std::make_unique<CSipWwwAuthenticate>(challenge);
    return 0;
}

int CAuthenticateService::setProxyAuthenticate(CSipProxyAuthenticate const& challenge)
{
    m_pChallenge = std::make_unique<CSipProxyAuthenticate>(challenge);
    return 0;
}

int CAuthenticateService::setAuthenticationInfo(CSipAuthenticationInfo const& info)
{
    m_pAuthenticationInfo = std::make_unique<CSipAuthenticationInfo>(info);
    return 0;
}

int CAuthenticateService::setProxyAuthenticationInfo(CSipProxyAuthenticationInfo const& info)
{
    m_pProxyAuthenticationInfo = std::make_unique<CSipProxyAuthenticationInfo>(info);
    return 0;
}

template <class X> int CAuthenticateService::putChallenge(CResponse& response, std::string const* nonce) const
{
    X challenge(static_cast<X const&>(*m_pChallenge));
    if (nonce) {
        if (challenge.setNonce(nonce->c_str()) != 0)
            return -1;
        stackTrace(getInstNumber(), "Set nonce in Authenticate header");
        if (char const* realm = response.getMngData()->getStackAuthRealm()) {
            if (challenge.setRealm(realm) != 0) {
                stackTrace(getInstNumber(), "CSipAuthenticate::setRealm FAILED");
                return -1;
            }
            stackTrace(getInstNumber(), "Set Realm in Authenticate header");
        }
    }
    int const put = (response.*Kind<X>::put)(&challenge, 0, 0);
    response.m_ulResponseHeadersSet |= Kind<X>::bit;
    if (put != 0) {
        if (!nonce)
            return refused(ALARM_OP_FAILED, "%4X [CAuthenticateService::%s] %s", getInstNumber(),
                           "applyToMessage", "CResponse::insertAuthenticateAtIndex FAILED");
        stackTrace(getInstNumber(), "CResponse::insertAuthenticateAtIndex FAILED");
        return -1;
    }
    if (nonce)
        stackTrace(getInstNumber(), "Set Authenticate header in message");
    return 0;
}

template <class X>
int CAuthenticateService::putInfo(CResponse& response, X const& held, std::string const* nonce) const
{
    X info(held);
    if (nonce) {
        if (info.setNextNonce(nonce->c_str()) != 0) {
            stackTrace(getInstNumber(), Kind<X>::nextNonceFailed);
            return -1;
        }
        stackTrace(getInstNumber(), "Set nonce in AuthenticationInfo header");
    }
    int const put = (response.*Kind<X>::put)(&info, 0, 0);
    response.m_ulResponseHeadersSet |= Kind<X>::bit;
    if (put != 0) {
        stackTrace(getInstNumber(), Kind<X>::putFailed);
        return -1;
    }
    return 0;
}

int CAuthenticateService::applyToMessage(CMessage* message)
{
    if (!message || !message->isValid())
        return refused(ALARM_OP_FAILED, "%4X [CAuthenticateService::%s] %s", getInstNumber(),
                       "applyToMessage", "pMessage parameter is not valid");
    if (message->getMessageType() == 0)
        return refused(ALARM_OP_FAILED, "%4X [CAuthenticateService::%s] %s", getInstNumber(),
                       "applyToMessage", "This service only can be applied to a response");
    if (!m_pChallenge && !m_pAuthenticationInfo && !m_pProxyAuthenticationInfo)
        return -1;
    auto& response = static_cast<CResponse&>(*message);
    std::string nonce;
    CRequest const* previous = response.getPreviousRequest();
    if (previous) {
        stackTrace(getInstNumber(), "Compute nonce from headers of previous request");
        nonce = previous->getStatelessNonce();
    } else {
        stackTrace(getInstNumber(), "Set Authenticate header as it is !");
    }
    std::string const* issued = previous ? &nonce : nullptr;
    if (m_pChallenge) {
        if (m_pChallenge->getType() == SipHdrTypeProxyAuthenticate)
            return putChallenge<CSipProxyAuthenticate>(response, issued);
        return putChallenge<CSipWwwAuthenticate>(response, issued);
    }
    if (m_pAuthenticationInfo)
        return putInfo(response, *m_pAuthenticationInfo, issued);
    return putInfo(response, *m_pProxyAuthenticationInfo, issued);
}
