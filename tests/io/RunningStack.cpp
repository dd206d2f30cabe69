/*
 * Runs a whole stack with an application on top, so that tests can place, answer, cancel and end
 * calls on a clock they move themselves. ApplicationCall passes what the stack reports to its
 * Application, which writes it down and puts its reaction in a queue instead of sending from
 * within the callback. settleNow takes turns between the event loop and these queues until both
 * are idle, and runClock moves the clock on between such rounds. The Call-ID ties a call to its
 * outcome and to its ringing context.
 */
#include "RunningStack.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/io/CallTexts.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/transaction/CDialog.h>
#include <sip/transaction/CTransaction.h>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <tcl.h>

namespace io_test {

namespace {

std::string callIdOf(CMessage const& message)
{
    CSipCallID const* callId = message.getCallId();
    return callId && callId->getValue() ? callId->getValue() : "";
}

/// What the application writes down of a message.
Heard heardOf(CMessage& message, std::string method, int status)
{
    Heard heard;
    heard.callId = callIdOf(message);
    heard.method = std::move(method);
    heard.status = status;
    heard.transport = message.getProtocol();
    CBrvStr body;
    // 0 means that there is a body. It is assigned with its length, so a zero byte inside does not
    // cut it short.
    if (message.getUnknownBody(body) == 0)
        heard.body.assign(body.chars(), body.length());
    if (CSipCSeq const* cseq = message.getCSeq())
        cseq->getCSeqNumber(heard.cseq);
    CSipFrom const* from = message.getFrom();
    heard.fromTag = from && from->getTag() ? from->getTag() : "";
    CSipTo const* to = message.getTo();
    heard.toTag = to && to->getTag() ? to->getTag() : "";
    return heard;
}

} // namespace

// A call holds its application by reference, so the application must outlive its calls.
ApplicationCall::ApplicationCall(char const* callId, Application& application)
    : CCall(callId, &application, application.getMngData()), m_application(application)
{}

ApplicationCall::ApplicationCall(Application& application)
    : CCall(&application, application.getMngData()), m_application(application)
{}

// Leaves the response value untouched and sends nothing: the answer comes later from the work that
// onRequest queues.
int ApplicationCall::onReceiveRequest(CRequest* request, stack::SipResponseValue&)
{
    m_application.onRequest(*request);
    return 0;
}

int ApplicationCall::onReceiveResponse(CResponse* response)
{
    m_application.onResponse(*response);
    return 0;
}

void ApplicationCall::onTimerFires(CMessage* message, stack::SipTransactionTimer timer)
{
    m_application.fail(message, "timer " + std::to_string(timer));
}

void ApplicationCall::onSendFailed(CMessage* message, stack::SipResponseValue code)
{
    m_application.fail(message, "send failed " + std::to_string(code));
}

Application::Application(CMngData* mng)
{
    useSharedMngData(mng);
}

CCall* Application::callFactory(char const* callId)
{
    // The application keeps no pointer to the call; it hands it to the caller.
    return new ApplicationCall(callId, *this);
}

CCall* Application::callFactory()
{
    return new ApplicationCall(*this);
}

void ApplicationCall::onSendSuccess(CMessage* message)
{
    if (message)
        m_application.sent.emplace_back(sip::io::methodText(message->getMethod()));
}

void Application::onRequest(CRequest& request)
{
    // An ACK is written down but gets no answer, as SIP has none for it.
    stack::SipRequestMethod const method = request.getMethod();
    heard.push_back(heardOf(request, sip::io::methodText(method), 0));
    if (method == stack::ACK)
        return;
    // The work runs after this callback, when the request may be gone, so it takes its own copy of
    // the context. Whether to answer is decided now, by the value of answers on arrival, while
    // answerWith is read when the work runs.
    CContextID context(*request.getContext());
    (answers ? m_work : m_held).emplace_back([this, context, method]() mutable {
        if (method == stack::INVITE) {
            // Ringing goes first, so the caller has a provisional answer, and with it a context to
            // cancel, before the call is accepted.
            ringing(context);
            acceptCall(context, answerWith);
        } else {
            makeGenericResponse(200, context, answerWith, nullptr);
        }
    });
}

void Application::onResponse(CResponse& response)
{
    std::string const callId = callIdOf(response);
    stack::SipRequestMethod const method = response.getMethod();
    int const status = response.getResponse();
    heard.push_back(heardOf(response, sip::io::methodText(method), status));
    // Remembers the context that cancel() needs. A 100 does not count as ringing, 101 to 199 do,
    // and a later one replaces the context of an earlier one.
    if (method == stack::INVITE && status > 100 && status < 200)
        m_ringing.insert_or_assign(callId, CContextID(*response.getContext()));
    if (status < 200)
        return;
    // Any final answer ends the ringing, so a cancel() from here on finds nothing and gives -1.
    if (method == stack::INVITE)
        m_ringing.erase(callId);
    Outcome& outcome = outcomes[callId];
    if (status >= 300) {
        // The first failure is kept and a completed call stays completed. A 486 to an INVITE is
        // noted as the method's text followed by " 486".
        if (!outcome.completed && outcome.failure.empty())
            outcome.failure = std::string(sip::io::methodText(method)) + " " + std::to_string(status);
        return;
    }
    if (method == stack::BYE) {
        // An answered BYE completes the call only if nothing failed before it.
        outcome.completed = outcome.failure.empty();
        return;
    }
    if (method != stack::INVITE)
        return;
    // The caller itself has to acknowledge a 2xx to its INVITE, otherwise the callee repeats it.
    // This is queued with a copy of the context, and hangsUp is read when the work runs.
    CContextID context(*response.getContext());
    m_work.emplace_back([this, context]() mutable {
        ackCall(context);
        if (hangsUp)
            terminateCall(context);
    });
}

void Application::fail(CMessage* message, std::string const& why)
{
    // A failure without a message is kept under the empty Call-ID.
    Outcome& outcome = outcomes[message ? callIdOf(*message) : ""];
    if (!outcome.completed && outcome.failure.empty())
        outcome.failure = why;
}

int Application::cancel(std::string const& callId)
{
    auto const found = m_ringing.find(callId);
    if (found == m_ringing.end())
        return -1;
    // Copied before the erase, which destroys the entry that found points to. A second cancel() of
    // the same call gives -1.
    CContextID context(found->second);
    m_ringing.erase(found);
    return makeGenericRequest(stack::CANCEL, context, nullptr);
}

// Only moves the held answers to the end of the work queue, in order of arrival; they are sent at
// the next act().
void Application::answerHeld()
{
    for (auto& held : m_held)
        m_work.push_back(std::move(held));
    m_held.clear();
}

bool Application::act()
{
    if (m_work.empty())
        return false;
    while (!m_work.empty()) {
        // Taken out of the queue before it runs, since the work may itself cause more work to be
        // added. The loop runs that too before it ends.
        auto work = std::move(m_work.front());
        m_work.pop_front();
        work();
    }
    return true;
}

RunningStack::RunningStack(std::function<void(LoopbackConfiguration&)> const& prepare,
                           std::unique_ptr<LoopbackConfiguration> configuration)
    : mng(configuration ? std::move(configuration) : loopbackConfiguration())
{
    // Peers of these tests send many messages from one address: the flood guard lets them be.
    mng->setTransportDosNbMsgByPeriodSec(1000000);
    // Every call of the process counts towards degraded mode, those of the other stack too.
    mng->setStackCallsNbThreshold(1000000);
    mng->useAdns(0);
    // Comes after the defaults, so a test can override them, and before the dispatcher is built,
    // so the stack starts with the result.
    if (prepare)
        prepare(*mng);
    dispatcher = std::make_unique<CDispatcher>(mng.get());
    application = std::make_unique<Application>(mng.get());
    dispatcher->registerManager(application.get(), stack::SRMB_ALL, 0);
}

RunningStack::~RunningStack()
{
    // Undoes the constructor in reverse: the registration ends while both sides exist, and the
    // application goes before the dispatcher that it was registered with.
    if (dispatcher && application)
        dispatcher->unRegisterManager(application.get(), stack::SRMB_ALL);
    application.reset();
    dispatcher.reset();
    if (mng)
        mng->setIOCom(nullptr);
}

CSipAddrSpec RunningStack::uri(char const* user, char const* transport) const
{
    std::string text =
        "sip:" + std::string(user) + "@" + mng->getStackIpAddress(ETH_0) + ":" + std::to_string(port());
    if (transport)
        text += ";transport=" + std::string(transport);
    return CSipAddrSpec(text.c_str());
}

int RunningStack::call(RunningStack& callee, std::string const& callId, char const* transport)
{
    return call(callee.uri("bob", transport), callId);
}

int RunningStack::call(CSipAddrSpec const& to, std::string const& callId, CBrvList const* services)
{
    CContextID context;
    CSipAddrSpec const from = uri("ana");
    // Gives -1 when no context can be made, otherwise what makeCall returns. The Call-ID chosen
    // here is the key under which the outcome is found later.
    if (application->createContext(callId.c_str(), &from, nullptr, &to, nullptr, nullptr, context) != 0)
        return -1;
    return application->makeCall(context, services);
}

void settleNow(CTestClock& clock, std::vector<Application*> const& applications)
{
    // Far more events than any test here brings about at one moment: a handler that keeps firing.
    constexpr int EVENT_LIMIT = 1000000;
    int events = 0;
    for (bool busy = true; busy;) {
        busy = false;
        // Moves no time, but gives timers that are due at this very moment the chance to fire.
        clock.advance(std::chrono::milliseconds(0));
        while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) {
            busy = true;
            if (++events == EVENT_LIMIT) {
                ADD_FAILURE() << "the event loop never goes idle";
                return;
            }
        }
        for (Application* application : applications)
            busy = application->act() || busy;
    }
}

bool runClock(CTestClock& clock, std::vector<Application*> const& applications,
              std::function<bool()> const& done, std::chrono::milliseconds limit,
              std::chrono::milliseconds step)
{
    settleNow(clock, applications);
    // done is asked before the limit, so a condition met by the last step still counts. Time moves
    // in whole steps and may pass the limit: with a limit of 100 ms and steps of 30 ms the clock
    // moves 120 ms before this gives up.
    for (std::chrono::milliseconds passed{0}; !done(); passed += step) {
        if (passed >= limit)
            return false;
        clock.advance(step);
        settleNow(clock, applications);
    }
    return true;
}

// Takes what has arrived and never waits. On a datagram socket each entry is one datagram; on a
// stream it is whatever one read returned.
std::vector<std::string> drain(transport_test::RawSocket const& socket)
{
    std::vector<std::string> got;
    for (;;) {
        pollfd ready{socket.fd(), POLLIN, 0};
        if (::poll(&ready, 1, 0) != 1)
            return got;
        char buffer[65536];
        ssize_t const size = ::recv(socket.fd(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (size <= 0)
            return got;
        got.emplace_back(buffer, static_cast<std::size_t>(size));
    }
}

std::function<void(LoopbackConfiguration&)> withSilentDns(transport_test::RawSocket const& server)
{
    std::string const address = "127.0.0.1:" + std::to_string(server.port());
    // The address is captured by value, as this runs later, when the stack is built. It then
    // overrides the constructor's useAdns(0). Both servers are the same socket, so a retry at the
    // second one ends there as well, and the socket must stay open meanwhile.
    return [address](LoopbackConfiguration& mng) {
        mng.useAdns(1);
        mng.setPrimaryDnsServerAd(address.c_str());
        mng.setSecondaryDnsServerAd(address.c_str());
    };
}

LiveObjects LiveObjects::now()
{
    // The counters cover all stacks of the process, so a test learns something only by comparing
    // two of these snapshots.
    return {CRequest::getCurrentRequestsNb(), CResponse::getCurrentResponsesNb(),
            CTransaction::getCurrentNb(), CDialog::getCurrentNb(), CCall::getCurrentNb()};
}

std::ostream& operator<<(std::ostream& out, LiveObjects const& live)
{
    return out << live.requests << " requests, " << live.responses << " responses, " << live.transactions
               << " transactions, " << live.dialogs << " dialogs, " << live.calls << " calls";
}

} // namespace io_test
