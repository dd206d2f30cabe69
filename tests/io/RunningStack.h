#pragma once

// A whole stack on loopback, as an application runs it: configuration, dispatcher (with its
// communicator) and an application's call manager registered for every method, whose calls write
// down what reaches the application and answer as the test asks, after the event that brought the
// message, as an application does. Time is the test clock's.

#include "IoTesting.h"

#include <sip/io/CCall.h>
#include <sip/io/CCallManager.h>
#include <sip/io/CDispatcher.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CSipAddrSpec.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace io_test {

/// One message that reached the application: its Call-ID, method (the CSeq method of a response),
/// status (0 for a request), the transport it came over, the bytes of its first body of a type
/// that the stack does not parse ("" without one), its CSeq number and its From and To tags.
struct Heard
{
    std::string callId;
    std::string method;
    int status = 0;
    int transport = CTransport::UDP;
    std::string body;
    unsigned int cseq = 0;
    std::string fromTag;
    std::string toTag;
};

/// How one call of the application ended, by Call-ID.
struct Outcome
{
    bool completed = false;
    /// The failure reported to the application: a final status, a timer or a failed send.
    std::string failure;
};

class Application;

/// A call that hands what reaches it to its application.
class ApplicationCall : public CCall
{
public:
    ApplicationCall(char const* callId, Application& application);
    explicit ApplicationCall(Application& application);

    int onReceiveRequest(CRequest* request, stack::SipResponseValue& code) override;
    int onReceiveResponse(CResponse* response) override;
    void onTimerFires(CMessage* message, stack::SipTransactionTimer timer) override;
    void onSendFailed(CMessage* message, stack::SipResponseValue code) override;
    void onSendSuccess(CMessage* message) override;

private:
    Application& m_application;
};

/// The application of a stack. As callee it rings and accepts an INVITE and answers every other
/// request 200 (while `answers` is false it holds the answers until `answerHeld`); as caller it
/// acknowledges a 2xx and, when `hangsUp`, ends the call with BYE. It writes down every message
/// that reaches it and how each call it placed ended.
class Application : public CCallManager
{
public:
    explicit Application(CMngData* mng);
    CCall* callFactory(char const* callId) override;
    CCall* callFactory() override;

    /// Runs the answers that the messages of the last events asked for: whether there was any.
    bool act();
    /// Lets the answers held so far go with the next `act`.
    void answerHeld();
    /// Cancels the call placed under the Call-ID while it rings: the result of the CANCEL, -1
    /// when it does not ring.
    int cancel(std::string const& callId);

    bool answers = true;
    bool hangsUp = true;
    /// The services of the answers it gives (the caller's, not copied); none when null.
    CBrvList const* answerWith = nullptr;
    std::vector<Heard> heard;
    std::map<std::string, Outcome> outcomes;
    /// Each send reported successful to a call: the method of the request, or of the response's
    /// CSeq.
    std::vector<std::string> sent;

private:
    friend class ApplicationCall;
    void onRequest(CRequest& request);
    void onResponse(CResponse& response);
    void fail(CMessage* message, std::string const& why);

    std::deque<std::function<void()>> m_work;
    std::deque<std::function<void()>> m_held;
    /// The context of the last provisional answer of each call placed that is still ringing.
    std::map<std::string, CContextID> m_ringing;
};

/// A stack on a loopback configuration, its application registered for every method.
class RunningStack
{
public:
    /// `prepare` sets up the configuration (a loopback one when none is given) before the
    /// communicator is made.
    explicit RunningStack(std::function<void(LoopbackConfiguration&)> const& prepare = {},
                          std::unique_ptr<LoopbackConfiguration> configuration = nullptr);
    ~RunningStack();

    unsigned short port() const { return mng->getStackPort(CTransport::UDP, ETH_0); }
    /// A URI of the user at this stack.
    CSipAddrSpec uri(char const* user, char const* transport = nullptr) const;
    /// Calls the URI, or the user at the other stack, under the Call-ID (with the services given to
    /// the INVITE): the result of `makeCall`.
    int call(CSipAddrSpec const& to, std::string const& callId, CBrvList const* services = nullptr);
    int call(RunningStack& callee, std::string const& callId, char const* transport = nullptr);

    std::unique_ptr<LoopbackConfiguration> mng;
    std::unique_ptr<CDispatcher> dispatcher;
    std::unique_ptr<Application> application;
};

/// Turns the event loop and the applications' answers until nothing is left to do at this moment
/// of the test clock (zero-delay timers included).
void settleNow(CTestClock& clock, std::vector<Application*> const& applications);

/// Moves the clock on in steps, settling after each, until `done` holds or `limit` has passed on
/// the test clock: whether it holds.
bool runClock(CTestClock& clock, std::vector<Application*> const& applications,
              std::function<bool()> const& done, std::chrono::milliseconds limit,
              std::chrono::milliseconds step = std::chrono::milliseconds(100));

/// What a socket holds at this moment: every datagram, or what a stream brought, without waiting.
std::vector<std::string> drain(transport_test::RawSocket const& socket);

/// A preparation of the configuration that puts DNS in use with both servers at the loopback
/// socket, which the test holds and never answers from.
std::function<void(LoopbackConfiguration&)> withSilentDns(transport_test::RawSocket const& server);

/// How many messages, transactions, dialogs and calls are alive in the process.
struct LiveObjects
{
    unsigned long requests;
    unsigned long responses;
    unsigned long transactions;
    unsigned long dialogs;
    unsigned long calls;
    static LiveObjects now();
    friend bool operator==(LiveObjects const&, LiveObjects const&) = default;
};
std::ostream& operator<<(std::ostream& out, LiveObjects const& live);

} // namespace io_test
