// sip-call: places one call to a URI with an SDP offer, acknowledges the answer and hangs up at once. It
// exits 0 only when all of that worked, and otherwise says why: refused with which code, no answer in time,
// or a name that does not resolve.
//
//     build/examples/sip-call --listen 127.0.0.1:5090 sip:bob@127.0.0.1:5060

#include "common/Example.h"

#include <string>

namespace {

/// The one call that the program places.
class OutgoingCall : public CCall
{
public:
    OutgoingCall(CCallManager* manager, CMngData* mngData, example::Example& app)
        : CCall(manager, mngData), m_app(app)
    {}

    // Carries the call forward one response at a time: a 2xx to the INVITE triggers the ACK and
    // the BYE, and the final response to that BYE ends the program.
    int onReceiveResponse(CResponse* response) override
    {
        int const code = response->getResponse();
        CContextID* context = response->getValidContext();
        switch (response->getMethod()) {
        case stack::INVITE:
            // Provisional responses such as 180 change nothing; the call goes on waiting.
            if (code < 200)
                return 0;
            if (code >= 300) {
                finish(1, example::format("refused with %d %s", code, stack::getResponseValueAsString(code)));
            } else if (context == nullptr) {
                // Each step runs only if the one before it worked, so the BYE is never made
                // without its ACK. Both need the dialog that the response's context names.
                finish(1, example::format("answered with %d, but the answer names no dialog", code));
            } else if (makeGenericRequest(stack::ACK, *context, nullptr, 0) != 0) {
                finish(1, example::format("could not acknowledge the %d", code));
            } else if (makeGenericRequest(stack::BYE, *context, nullptr, 0) != 0) {
                finish(1, "could not hang up");
            } else {
                // The program does not finish here: the exit status still depends on what the BYE
                // gets.
                m_app.say("answered with %d, acknowledged, hanging up", code);
            }
            return 0;
        case stack::BYE:
            // A 200 ends with status 0 and a 481 with status 1; a provisional answer is ignored.
            if (code >= 200)
                code < 300 ? finish(0, "hung up")
                           : finish(1, example::format("hang-up refused with %d", code));
            return 0;
        default:
            return 0;
        }
    }

    // Without a final response, this is what ends the event loop. A null message counts as an
    // unanswered call, not as an unanswered BYE.
    void onTimerFires(CMessage* message, stack::SipTransactionTimer timer) override
    {
        bool const bye = message != nullptr && message->getMethod() == stack::BYE;
        finish(1, bye ? "the BYE got no answer in time" : "no answer in time");
    }

    void onSendFailed(CMessage* message, stack::SipResponseValue code) override
    {
        // The stack reports a failed name lookup as 404, so the code here comes from the local
        // side and not from the called party.
        if (code == 404)
            finish(1, example::format("name not found: %s", m_target.c_str()));
        else
            finish(1, example::format("cannot reach %s (%d)", m_target.c_str(), code));
    }

    void setTarget(std::string target) { m_target = std::move(target); }

private:
    /// Ends the program with the status, saying why; only the first end counts.
    void finish(int status, std::string const& why)
    {
        // A later event would otherwise print a second, contradictory reason. The frame keeps the
        // first status in the same way.
        if (m_finished)
            return;
        m_finished = true;
        if (status == 0)
            m_app.say("%s", why.c_str());
        else
            m_app.complain("%s", why.c_str());
        m_app.stop(status);
    }

    example::Example& m_app;
    // Used only in the messages of a failed send: the remote host, or the whole URI when it has
    // none.
    std::string m_target;
    bool m_finished = false;
};

class CallerManager : public CCallManager
{
public:
    CallerManager(CMngData* mngData, example::Example& app) : CCallManager(mngData), m_app(app) {}

    // This overload takes no call ID because the call starts here; the answering examples override
    // the one that receives the ID of an incoming call.
    CCall* callFactory() override { return new OutgoingCall(this, m_pMngData, m_app); }

private:
    example::Example& m_app;
};

} // namespace

int main(int argc, char** argv)
{
    example::Example app(
        {"sip-call", "URI",
         "Calls URI, acknowledges the answer and hangs up. Exits 0 only if all of that worked.", 5090});
    if (int status = app.parse(argc, argv); status != example::GoOn)
        return status;
    std::string const& uri = app.settings().operand;
    CSipAddrSpec remote(uri.c_str());
    // Checked before the start, so a bad URI exits with 2 before the configuration and the
    // transports are set up.
    if (remote.getType() != stack::SipAddrSpecSip && remote.getType() != stack::SipAddrSpecSips) {
        app.complain("'%s' is not a SIP URI", uri.c_str());
        return 2;
    }
    if (app.start() != 0)
        return 1;

    std::string const own = std::string("sip:sip-call@") + app.mngData()->getStackUrl(ETH_0) + ":" +
                            std::to_string(app.mngData()->getStackPort(CTransport::UDP, ETH_0));
    CSipAddrSpec local(own.c_str());
    CContextID context(example::transportOf(remote));
    context.setLocalAddress(local);
    context.setRemoteAddress(remote);

    // Declared after the frame, so it is destroyed first, while the dispatcher and the
    // communicator still exist.
    CallerManager manager(app.mngData(), app);
    app.dispatcher().registerManager(&manager, stack::SRMB_ALL, 1);
    // The INVITE's offer: the service list and its service are the caller's.
    CSdpService offer(CSipSdpMessage(example::audioSession(app.settings(), "sip-call").c_str()));
    CBrvList services;
    services.push_back(&offer);
    // Stays 1 when the INVITE cannot be made, since the event loop is then not entered.
    int status = 1;
    app.say("calling %s", uri.c_str());
    if (manager.makeCall(context, &services) != 0) {
        app.complain("could not make the INVITE to %s", uri.c_str());
    } else {
        // The call object exists only once makeCall has created it, so its target is set here,
        // found through the same context.
        if (auto* call = dynamic_cast<OutgoingCall*>(manager.getCall(&context)))
            call->setTarget(remote.getHost() ? remote.getHost() : uri);
        // Blocks until the call finishes or a signal comes. If the call has already ended, the
        // earlier stop makes this return at once with that status.
        status = app.run();
    }
    // Reached on both paths, so the dispatcher no longer has the manager registered when it goes
    // out of scope.
    app.dispatcher().unRegisterManager(&manager, stack::SRMB_ALL);
    return status;
}
