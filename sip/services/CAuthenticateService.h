#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/headers/routing/CSipAuthenticateHeader.h>
#include <sip/headers/routing/CSipAuthenticationInfo.h>
#include <sip/headers/routing/CSipProxyAuthenticationInfo.h>
#include <sip/services/CService.h>

#include <memory>
#include <string>

class CResponse;
class CSipProxyAuthenticate;
class CSipWwwAuthenticate;

/// The server side of digest authentication: puts into a response a challenge (WWW-Authenticate or
/// Proxy-Authenticate), else an Authentication-Info, else a Proxy-Authentication-Info header, the
/// first of these that it holds.
///
/// The stack's digest scheme is stateless. The nonce it issues, as the challenge's nonce or the
/// info's "nextnonce", is the MD5 of the texts of the Contact headers of the request answered (32
/// lower-case hexadecimal digits), and a later request's credential counts as valid when its nonce
/// is that digest over its own Contacts (CRequest::checkNonceValidity). Such a nonce never expires
/// and proves nothing of who sent it, nor that it was issued at all: it only ties the credentials
/// to the Contacts. The application judges the credentials (user, realm, response) itself. A
/// challenge also gets the configured realm, when there is one.
///
/// Each response gets copies made for it: the nonce and realm go into those copies, and the
/// service's own headers stay as they were given. A response without the request it answers gets
/// the header as it was given.
class CAuthenticateService : public CService, public InstanceCount<CAuthenticateService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x5C00;
    static inline int& m_iCAuthenticateServiceCpt = m_iRollingCpt;

    explicit CAuthenticateService(CSipWwwAuthenticate const& challenge);
    explicit CAuthenticateService(CSipProxyAuthenticate const& challenge);
    explicit CAuthenticateService(CSipAuthenticationInfo const& info);
    explicit CAuthenticateService(CSipProxyAuthenticationInfo const& info);
    CAuthenticateService(CAuthenticateService const&) = delete;
    CAuthenticateService& operator=(CAuthenticateService const&) = delete;
    ~CAuthenticateService() override;

    /// Both hold the challenge in place of the one held so far: 0.
    int setWwwAuthenticate(CSipWwwAuthenticate const& challenge);
    int setProxyAuthenticate(CSipProxyAuthenticate const& challenge);
    int setAuthenticationInfo(CSipAuthenticationInfo const& info);
    int setProxyAuthenticationInfo(CSipProxyAuthenticationInfo const& info);

    /// 0, or -1: an alarm for a request or a message that is not valid, a trace for the rest, and
    /// nothing at all when the service holds no header.
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    template <class X> int putChallenge(CResponse& response, std::string const* nonce) const;
    template <class X> int putInfo(CResponse& response, X const& info, std::string const* nonce) const;

    std::unique_ptr<CSipAuthenticateHeader> m_pChallenge;
    std::unique_ptr<CSipAuthenticationInfo> m_pAuthenticationInfo;
    std::unique_ptr<CSipProxyAuthenticationInfo> m_pProxyAuthenticationInfo;
};
