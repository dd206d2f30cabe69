// sip-proxy: a stateful proxy that record-routes and forwards every request to one URI. A request
// addressed to the proxy itself goes to that URI (keeping its user part when the URI has none),
// any other one to its Request-URI; responses go back the way their request came (a repeated 2xx
// to INVITE too, after its transaction ended), and a CANCEL is answered and passed on to the
// INVITE it cancels. A request that comes back in a loop is answered 482, and one without hops
// left 483. A request that cannot leave is answered 500; one that left and got no final response
// is answered as its failure counts: 408 when its Timer B or F fired, 500 when its transport
// failed, 404 when the lookup of its target's name, or the send after it, failed.
//
//     build/examples/sip-proxy --listen 127.0.0.1:5070 --to sip:127.0.0.1:5060

#include "common/Example.h"

#include <memory>
#include <string>

namespace {

constexpr stack::SipResponseValue RequestTimeout = 408;
constexpr stack::SipResponseValue LoopDetected = 482;
constexpr stack::SipResponseValue TooManyHops = 483;
constexpr stack::SipResponseValue ServerError = 500;
constexpr stack::SipResponseValue ServiceUnavailable = 503;

/// Where the proxy forwards, and how it knows a URI of its own.
class Forwarding
{
public:
    Forwarding(CSipAddrSpec const& to, CMngData const& mngData)
        : m_to(to), m_host(mngData.getStackIpAddress(ETH_0)),
          m_port(mngData.getStackPort(CTransport::UDP, ETH_0)),
          m_securePort(mngData.getStackPort(CTransport::TLS, ETH_0))
    {}

    /// Whether the URI names this proxy: its address, and its port, its TLS port or none.
    bool isOwn(CSipAddrSpec const* uri) const
    {
        char const* host = uri ? uri->getHost() : nullptr;
        if (host == nullptr)
            return false;
        std::string name = host;
        if (name.size() > 2 && name.front() == '[')
            name = name.substr(1, name.size() - 2);
        int const port = uri->getPort();
        return name == m_host && (port == m_port || port == m_securePort || port <= 0);
    }

    /// The URI to forward the request to.
    CSipAddrSpec targetOf(CRequest& request) const
    {
        CSipReqLine const* line = request.getReqLine();
        CSipAddrSpec const* uri = line ? line->getRequestUri() : nullptr;
        if (uri != nullptr && !isOwn(uri))
            return CSipAddrSpec(*uri);
        CSipAddrSpec target(m_to);
        char const* user = uri ? uri->getUser(0) : nullptr;
        if (target.getUser(0) == nullptr && user != nullptr)
            target.setUser(user, 1);
        return target;
    }

private:
    CSipAddrSpec m_to;
    std::string m_host;
    int m_port;
    int m_securePort;
};

/// One call through the proxy: the received side and the forwarded side are dialogs of the same
/// call, whose keys are each other's tags swapped.
class ProxyCall : public CCall
{
public:
    ProxyCall(char const* callId, CCallManager* manager, CMngData* mngData, Forwarding const& forwarding,
              example::Example const& app)
        : CCall(callId, manager, mngData), m_forwarding(forwarding), m_app(app)
    {
        m_cIsAProxy = 1;
    }

    int onReceiveRequest(CRequest* request, stack::SipResponseValue&) override
    {
        CContextID* received = request->getValidContext();
        if (received == nullptr)
            return -1;
        if (request->getMethod() == stack::CANCEL)
            return cancel(*received);
        return forward(*request, *received);
    }

    int onReceiveResponse(CResponse* response) override
    {
        // A 100 goes no further than its hop (RFC 3261, 16.7 step 5); the rest goes back through
        // the server transaction of the request that was forwarded.
        if (response->getResponse() == 100)
            return 0;
        CRequest const* forwarded = response->getPreviousRequest();
        CContextID* upstream = forwarded ? forwarded->getReceivedContext() : nullptr;
        if (upstream == nullptr)
            return -1;
        CProxiedResponseService service(response, 0);
        CBrvList services;
        services.push_back(&service);
        if (makeGenericResponse(response->getResponse(), *upstream, &services, nullptr) != 0)
            m_app.complain("could not pass the %d on", response->getResponse());
        return 0;
    }

    int onReceiveOutOfContextResponse(CResponse* response) override
    {
        // A 2xx to INVITE repeated after its transaction ended (the caller's ACK has not come)
        // goes back all the same, without a transaction (RFC 3261, 16.7 step 10).
        if (response->getClass() != 2 || response->getMethod() != stack::INVITE)
            return CCall::onReceiveOutOfContextResponse(response);
        auto* repeat =
            new CResponse(static_cast<CRequest*>(nullptr), static_cast<CTransaction*>(nullptr), getMngData());
        CProxiedResponseService service(response, 0);
        CBrvList services;
        services.push_back(&service);
        CContextID context;
        if (repeat->create(response->getResponse(), context, &services, nullptr, nullptr, 1) != 0 ||
            repeat->send() != 0)
            m_app.complain("could not pass the repeated %d on", response->getResponse());
        CMessage::release(repeat);
        return 1;
    }

    void onTimerFires(CMessage* message, stack::SipTransactionTimer timer) override
    {
        // RFC 3261, 16.8: a forwarded request that timed out counts as answered 408 by its target.
        if (timer == stack::TimerB || timer == stack::TimerF)
            answerInsteadOfTarget(message, RequestTimeout);
    }

    void onSendFailed(CMessage* message, stack::SipResponseValue code) override
    {
        // RFC 3261, 16.9: a forwarded request that could not be sent counts as answered 503 by its
        // target; the stack says 404 when the lookup of the target's name, or the send after it,
        // failed.
        answerInsteadOfTarget(message, code);
    }

private:
    /// Answers upstream a forwarded request that ended without a final response from downstream, as
    /// if its target had answered the code (RFC 3261, 16.7 step 6: a 503 goes back as 500).
    void answerInsteadOfTarget(CMessage* message, stack::SipResponseValue code)
    {
        // A response or an ACK has no answer; nor has a CANCEL that the proxy made (it has no
        // received side), since the CANCEL that came was answered at once.
        if (message == nullptr || message->getMessageType() != 0)
            return;
        auto const* forwarded = static_cast<CRequest const*>(message);
        CContextID* upstream = forwarded->getReceivedContext();
        if (forwarded->getMethod() != stack::ACK && upstream != nullptr)
            refuse(*upstream, code == ServiceUnavailable ? ServerError : code);
    }

    int forward(CRequest& request, CContextID& received)
    {
        // RFC 3261, 16.3 step 4: a request that comes back with the hash of this hop in one of
        // the proxy's own Vias is in a loop.
        if (request.isProxyLoop())
            return refuse(received, LoopDetected);
        // RFC 3261, 16.4: a Route naming this proxy is taken off before the request goes on.
        if (request.getRouteHeadersCount() > 0) {
            CSipRoute const* first = request.getRouteAtIndex(0);
            if (first != nullptr && m_forwarding.isOwn(first->getAddrSpec()))
                request.deleteHeaderAtIndexInSipMessage(SipHdrTypeRoute, 0);
        }
        CSipAddrSpec const target = m_forwarding.targetOf(request);

        // The forwarded side's dialog has the received side's tags swapped.
        CContextID out(example::transportOf(target));
        out.setCallID(*received.getCallID());
        out.setLocalAddress(*received.getRemoteAddress());
        out.setRemoteAddress(*received.getLocalAddress());
        out.setLocalTag(received.getRemoteTag());
        out.setRemoteTag(received.getLocalTag());
        out.setCSeq(*received.getCSeq());
        out.initDialogKey();

        CProxiedRequestService service(&request, &target, 1, nullptr, 0);
        CBrvList services;
        services.push_back(&service);
        if (makeGenericRequest(request.getMethod(), out, &services, 0) != 0) {
            // RFC 3261, 16.3 step 3: a request without hops left is not forwarded.
            CSipMaxForwards const* hops = request.getMaxForwards();
            if (hops != nullptr && hops->getHops() == 0)
                return refuse(received, TooManyHops);
            // RFC 3261, 16.7 step 6: a request that no target took is answered 500, as the 503
            // of its transport would be passed back.
            m_app.complain("could not forward the %s", stack::SipRequestMethodChars[request.getMethod()]);
            return refuse(received, ServerError);
        }
        if (request.getMethod() == stack::INVITE)
            m_invite = std::make_unique<CContextID>(out);
        return 0;
    }

    /// Answers the received request with the code, unless it has its final response already: a
    /// send can fail while it is forwarded, and be answered then.
    int refuse(CContextID& received, stack::SipResponseValue code)
    {
        if (isAnswered(received))
            return 0;
        if (makeGenericResponse(code, received, nullptr, nullptr) != 0)
            m_app.complain("could not answer %d", static_cast<int>(code));
        return 0;
    }

    /// Whether the received request's server transaction is gone or has sent its final response.
    bool isAnswered(CContextID& received)
    {
        CDialog const* dialog = getDialog(&received, 0, 0);
        CTransaction const* transaction =
            dialog ? dialog->getTransactionByBranch(received.getTransactionKey()) : nullptr;
        return transaction == nullptr ||
               (transaction->getState() != stack::Trying && transaction->getState() != stack::Proceeding);
    }

    int cancel(CContextID& received)
    {
        makeGenericResponse(200, received, nullptr, nullptr);
        // The 487 comes back from downstream with the CANCEL's effect.
        if (m_invite && makeGenericRequest(stack::CANCEL, *m_invite, nullptr, 0) != 0)
            m_app.complain("could not pass the CANCEL on");
        return 0;
    }

    Forwarding const& m_forwarding;
    example::Example const& m_app;
    std::unique_ptr<CContextID> m_invite; ///< the last INVITE forwarded, for its CANCEL
};

class ProxyManager : public CCallManager
{
public:
    ProxyManager(CMngData* mngData, Forwarding const& forwarding, example::Example const& app)
        : CCallManager(mngData), m_forwarding(forwarding), m_app(app)
    {}

    CCall* callFactory(char const* callId) override
    {
        return new ProxyCall(callId, this, m_pMngData, m_forwarding, m_app);
    }

private:
    Forwarding const& m_forwarding;
    example::Example const& m_app;
};

} // namespace

int main(int argc, char** argv)
{
    std::string to;
    example::Example app(
        {"sip-proxy",
         "",
         "A stateful, record-routing proxy that forwards every request to URI, CANCEL included.",
         5070,
         {{"--to", "URI", "where requests go (required)", &to, true}}});
    if (int status = app.parse(argc, argv); status != example::GoOn)
        return status;
    CSipAddrSpec const target(to.c_str());
    if (target.getType() != stack::SipAddrSpecSip && target.getType() != stack::SipAddrSpecSips) {
        app.complain("--to wants a SIP URI, not '%s'", to.c_str());
        return 2;
    }
    if (app.start() != 0)
        return 1;
    Forwarding const forwarding(target, *app.mngData());
    ProxyManager manager(app.mngData(), forwarding, app);
    app.dispatcher().registerManager(&manager, stack::SRMB_ALL, 1);
    app.say("forwarding to %s", to.c_str());
    int const status = app.run();
    app.dispatcher().unRegisterManager(&manager, stack::SRMB_ALL);
    return status;
}
