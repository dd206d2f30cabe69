#include <sip/io/CCall.h>

#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/io/CallTexts.h>
#include <sip/message/CRequest.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/CAuthenticateService.h>

#include <memory>
#include <vector>

namespace {

constexpr stack::SipResponseValue UNAUTHORIZED = 401;
constexpr stack::SipResponseValue TEMPORARILY_UNAVAILABLE = 480;

/// The authenticate service of one challenge. The service keeps a deep copy of its own, taken
/// from a view that shares the given header's core header.
template <class Challenge> std::unique_ptr<CService> challengeService(Challenge const* challenge)
{
    if (challenge == nullptr)
        return nullptr;
    Challenge const shared(challenge);
    return std::make_unique<CAuthenticateService>(shared);
}

/// The server-side authenticate services that put the challenges into the response, WWW first.
std::vector<std::unique_ptr<CService>> challengeServices(CSipWwwAuthenticate const* www,
                                                         CSipProxyAuthenticate const* proxy)
{
    std::vector<std::unique_ptr<CService>> services;
    if (auto service = challengeService(www))
        services.push_back(std::move(service));
    if (auto service = challengeService(proxy))
        services.push_back(std::move(service));
    return services;
}

} // namespace

void CCall::controlAuthentication(CRequest* request, stack::NeedsAuthent& needed,
                                  stack::SipResponseValue& code, CSipWwwAuthenticate** wwwChallenge,
                                  CSipProxyAuthenticate** proxyChallenge)
{
    char twoWay = 0;
    controlAuthentication(request, twoWay, code, wwwChallenge, proxyChallenge);
    needed = twoWay != 0 ? stack::AuthentNeeded : stack::NoAuthentNeeded;
}

void CCall::controlAuthentication(CRequest*, char&, stack::SipResponseValue&, CSipWwwAuthenticate**,
                                  CSipProxyAuthenticate**)
{}

int CCall::checkAuthentication(CContextID& context, CRequest* request)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::checkAuthentication] %s", getInstNumber(),
              sip::io::methodText(request->getMethod()));
    stack::NeedsAuthent needed = stack::NoAuthentNeeded;
    // A hook that asks for authentication without naming a code challenges with 401.
    stack::SipResponseValue code = UNAUTHORIZED;
    CSipWwwAuthenticate* www = nullptr;
    CSipProxyAuthenticate* proxy = nullptr;
    controlAuthentication(request, needed, code, &www, &proxy);
    if (needed == stack::AuthentNeeded)
        return onAuthentNeeded(context, code, www, proxy);
    // The challenges are the call's whatever the answer.
    delete www;
    delete proxy;
    return needed == stack::AuthentInProgress ? stack::AuthentInProgress : 0;
}

int CCall::onAuthentNeeded(CContextID& context, stack::SipResponseValue code,
                           CSipWwwAuthenticate* wwwChallenge, CSipProxyAuthenticate* proxyChallenge)
{
    std::unique_ptr<CSipWwwAuthenticate> www(wwwChallenge);
    std::unique_ptr<CSipProxyAuthenticate> proxy(proxyChallenge);
    std::vector<std::unique_ptr<CService>> const owned = challengeServices(www.get(), proxy.get());
    CBrvList services;
    for (auto const& service : owned)
        services.push_back(service.get());
    makeGenericResponse(code, context, &services, nullptr);
    return 1;
}

int CCall::checkAuthenticationCallBack(CRequest* request, stack::SipDigestAlgorithm algorithm, int result)
{
    SIP_TRACE(
        TRACE_DEBUG,
        "%4x [CCall::checkAuthenticationCallBack] Call Back after asynchronous Authentication processing",
        getInstNumber());
    if (request == nullptr)
        return result == 0 ? 0 : -1;
    if (result == 0) {
        stack::SipResponseValue code = 488;
        onReceiveRequest(request, code);
        return 0;
    }
    if (result == -1) {
        auto challenge = std::make_unique<CSipWwwAuthenticate>();
        challenge->setQopOptions("auth");
        if (algorithm == stack::DigestMD5Sess)
            challenge->setAlgorithm("md5-sess");
        CContextID* context = request->getValidContext();
        if (context == nullptr) {
            SIP_TRACE(TRACE_DEBUG, "%4x [CCall::checkAuthenticationCallBack] Request has an invalid context",
                      getInstNumber());
            return -1;
        }
        SIP_TRACE(TRACE_DISPATCH, "%4x [CCall::checkAuthenticationCallBack] Service Unauthorized",
                  getInstNumber());
        onAuthentNeeded(*context, UNAUTHORIZED, challenge.release(), nullptr);
        return 0;
    }
    if (CContextID* context = request->getValidContext()) {
        SIP_TRACE(TRACE_DISPATCH,
                  "%4x [CCall::checkAuthenticationCallBack] Authentication Temporarily Unavailable",
                  getInstNumber());
        makeGenericResponse(TEMPORARILY_UNAVAILABLE, *context, nullptr, nullptr);
    }
    return 0;
}
