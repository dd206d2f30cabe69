// sip-answer: answers every call. An INVITE rings (180), then is answered 200 with an SDP answer;
// a CANCEL that comes while it rings gets 200 and the INVITE 487; BYE, OPTIONS, INFO and any
// other request get 200.
//
//     build/examples/sip-answer --listen 127.0.0.1:5060

#include "common/Example.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

/// One call: it answers an INVITE after ringing for a while, and everything else at once.
class AnswerCall : public CCall
{
public:
    AnswerCall(char const* callId, CCallManager* manager, CMngData* mngData, int ringMs, CSdpService& session)
        : CCall(callId, manager, mngData), m_ringMs(ringMs), m_session(session)
    {}

    int onReceiveRequest(CRequest* request, stack::SipResponseValue& code) override
    {
        CContextID* context = request->getValidContext();
        if (context == nullptr)
            return -1;
        switch (request->getMethod()) {
        case stack::INVITE:
            ring(*context);
            break;
        case stack::ACK:
            break;
        case stack::CANCEL:
            makeGenericResponse(200, *context, nullptr, nullptr);
            if (m_ringing) {
                m_timer.stop();
                makeGenericResponse(487, *m_ringing, nullptr, nullptr);
                m_ringing.reset();
            }
            break;
        default:
            makeGenericResponse(200, *context, nullptr, nullptr);
            break;
        }
        return 0;
    }

private:
    void ring(CContextID const& invite)
    {
        m_timer.stop();
        m_ringing = std::make_unique<CContextID>(invite);
        makeGenericResponse(180, *m_ringing, nullptr, nullptr);
        // The stack's timer, not one of Tcl's: Tcl keeps its timers in a list sorted by a walk
        // from the front, which thousands of ringing calls make long.
        m_timer.start(m_ringMs, &AnswerCall::answerOf, this);
    }

    static void answerOf(void* call) { static_cast<AnswerCall*>(call)->answer(); }

    void answer()
    {
        if (!m_ringing)
            return;
        // The answer's body: the service list is the caller's, and so is the service, one for all
        // the calls (each answer takes a copy of its SDP).
        CBrvList services;
        services.push_back(&m_session);
        makeGenericResponse(200, *m_ringing, &services, nullptr);
        m_ringing.reset();
    }

    int m_ringMs;
    CSdpService& m_session;
    std::unique_ptr<CContextID> m_ringing; ///< the INVITE that rings
    CTimer m_timer;                        ///< until the INVITE that rings is answered
};

class AnswerManager : public CCallManager
{
public:
    AnswerManager(CMngData* mngData, int ringMs, std::string const& session)
        : CCallManager(mngData), m_ringMs(ringMs), m_sdp(session.c_str()), m_session(m_sdp)
    {}

    CCall* callFactory(char const* callId) override
    {
        return new AnswerCall(callId, this, m_pMngData, m_ringMs, m_session);
    }

private:
    int m_ringMs;
    CSipSdpMessage m_sdp;
    CSdpService m_session; ///< the answers' body, shared by every call
};

} // namespace

int main(int argc, char** argv)
{
    std::string ring = "500";
    example::Example app(
        {"sip-answer",
         "",
         "Answers every call: 180, then 200 with SDP to an INVITE, 200 and 487 to a CANCEL,\n"
         "200 to BYE, OPTIONS, INFO and any other request.",
         5060,
         {{"--ring", "MS", "how long an INVITE rings before its 200 (default 500)", &ring}}});
    if (int status = app.parse(argc, argv); status != example::GoOn)
        return status;
    char* end = nullptr;
    long const ringMs = std::strtol(ring.c_str(), &end, 10);
    if (*end != '\0' || ringMs < 0 || ringMs > 60000) {
        app.complain("--ring wants milliseconds from 0 to 60000, not '%s'", ring.c_str());
        return 2;
    }
    if (app.start() != 0)
        return 1;
    AnswerManager manager(app.mngData(), static_cast<int>(ringMs),
                          example::audioSession(app.settings(), "sip-answer"));
    app.dispatcher().registerManager(&manager, stack::SRMB_ALL, 1);
    int const status = app.run();
    app.dispatcher().unRegisterManager(&manager, stack::SRMB_ALL);
    return status;
}
