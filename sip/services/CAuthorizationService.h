#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/headers/routing/CSipAuthorization.h>
#include <sip/headers/routing/CSipProxyAuthorization.h>
#include <sip/services/CService.h>

#include <memory>
#include <vector>

class CRequest;
class CResponse;
class CSipAuthenticateHeader;
class CSipProxyAuthenticate;
class CSipWwwAuthenticate;

/// The client side of digest authentication (RFC 2617): gives a request the credentials that
/// answer a WWW-Authenticate (Authorization) or Proxy-Authenticate (Proxy-Authorization)
/// challenge. Each credential carries its H(A1), computed when it is added, so that request
/// creation computes the "response" over the final request without the password.
///
/// Holding the challenged request, the service makes each request it is applied to a copy of that
/// request with the next CSeq number, without its top Via and its Routes (creation gives it a new
/// branch and route), towards the same destination. Applied to a request, the service first takes
/// out a credential that no service put for this request (one copied from the challenged request),
/// then puts copies of its own above the others; the services of one creation add up.
class CAuthorizationService : public CService, public InstanceCount<CAuthorizationService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x5D00;
    static inline int& m_iCAuthorizationServiceCpt = m_iRollingCpt;
    /// applyToMessage's result when the next CSeq number would pass 2^31 - 2.
    static constexpr int CSEQ_LIMIT_REACHED = -40;

    CAuthorizationService();
    /// A copy of a valid credential, with its H(A1).
    explicit CAuthorizationService(CSipAuthorization const& credential);
    explicit CAuthorizationService(CSipProxyAuthorization const& credential);
    /// The credential that answers the challenge (computeAuthorization).
    CAuthorizationService(CSipWwwAuthenticate const* challenge, char const* userName, char const* password,
                          char const* cnonce, int nonceCount, char const* preferredQop);
    CAuthorizationService(CSipProxyAuthenticate const* challenge, char const* userName, char const* password,
                          char const* cnonce, int nonceCount, char const* preferredQop);
    /// Answers the first WWW-Authenticate of a 401 or 407, else its first Proxy-Authenticate, and
    /// holds the request that the response answers. Without challenge nothing is held.
    CAuthorizationService(CResponse const* response, char const* userName, char const* password,
                          char const* cnonce, int nonceCount, char const* preferredQop);
    /// A credential from the given parameters (computeAuthorizationHeader).
    CAuthorizationService(char const* realm, char const* nonce, char const* algorithm, char const* opaque,
                          char const* qopOptions, char proxy, char const* userName, char const* password,
                          char const* cnonce, int nonceCount, char const* preferredQop);
    CAuthorizationService(CAuthorizationService const&) = delete;
    CAuthorizationService& operator=(CAuthorizationService const&) = delete;
    ~CAuthorizationService() override;

    /// Adds the credential that answers the challenge: an Authorization for a WWW-Authenticate, a
    /// Proxy-Authorization otherwise. The qop is the preferred one when the challenge offers it,
    /// else the first offered; without qop options the credential has no qop, cnonce or nc, and a
    /// negative nonce count sets no nc. 0, or -1 (traced) for a missing argument, a challenge
    /// without realm or nonce, or an H(A1) that cannot be computed.
    int computeAuthorization(CSipAuthenticateHeader const* challenge, char const* userName,
                             char const* password, char const* cnonce, int nonceCount,
                             char const* preferredQop);
    int computeAuthorizationHeader(CSipWwwAuthenticate const* challenge, char const* userName,
                                   char const* password, char const* cnonce, int nonceCount,
                                   char const* preferredQop);
    int computeProxyAuthorizationHeader(CSipProxyAuthenticate const* challenge, char const* userName,
                                        char const* password, char const* cnonce, int nonceCount,
                                        char const* preferredQop);
    /// Adds a credential from the parameters given (a Proxy-Authorization when `proxy` is not 0).
    /// Without password no H(A1) is computed, and creation cannot compute its response. An empty
    /// nonce empties the response as well. 0, or -1 without user name.
    int computeAuthorizationHeader(char const* realm, char const* nonce, char const* algorithm,
                                   char const* opaque, char const* qopOptions, char proxy,
                                   char const* userName, char const* password, char const* cnonce,
                                   int nonceCount, char const* preferredQop);
    /// Stores H(A1) of RFC 2617, 3.2.2.2 in the credential: 0, or -1 with an alarm.
    int computeA1(char const* userName, char const* password, CSipAuthorizationHeader* credential);
    /// Holds the request (counted) in place of the one held so far; null holds none. 0.
    int setInitialRequest(CRequest const* request);

    /// 0, -1 with an alarm (a response: a trace), or CSEQ_LIMIT_REACHED.
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    template <class X>
    int addCredential(std::unique_ptr<X> credential, char const* userName, char const* password,
                      bool computeHA1);
    /// The held request's copy with the next CSeq: 0, -1 or CSEQ_LIMIT_REACHED.
    int copyInitialRequest(CRequest& request);

    std::vector<std::unique_ptr<CSipAuthorization>> m_authorizations;
    std::vector<std::unique_ptr<CSipProxyAuthorization>> m_proxyAuthorizations;
    CRequest* m_pInitialRequest = nullptr;
};
