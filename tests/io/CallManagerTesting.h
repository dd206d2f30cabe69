#pragma once

// What the dispatch tests share: received requests from their wire text, and managers and calls
// that answer as the test scripts them and write down what reached them.

#include "message/MessageTesting.h"

#include <sip/io/CCall.h>
#include <sip/io/CCallManager.h>
#include <sip/io/CObserver.h>

#include <functional>
#include <string>
#include <vector>

namespace dispatch_test {

/// A message held by one counted reference, which the pointer gives back: transactions that the
/// dispatch made may still hold theirs.
struct ReleaseMessage
{
    void operator()(CMessage* message) const { CMessage::release(message); }
};
template <class Message> using Held = std::unique_ptr<Message, ReleaseMessage>;

/// A received request of the method and Call-ID (the caller's reference is the pointer's).
inline Held<CRequest> received(std::string const& method, std::string const& callId,
                               std::string const& toTag = "", CMngData const* mng = nullptr)
{
    std::string const text = method +
                             " sip:bob@127.0.0.1 SIP/2.0\n"
                             "Via: SIP/2.0/UDP 127.0.0.1:9;branch=z9hG4bK-" +
                             callId +
                             "\n"
                             "From: <sip:ana@127.0.0.1>;tag=a1\n"
                             "To: <sip:bob@127.0.0.1>" +
                             (toTag.empty() ? "" : ";tag=" + toTag) +
                             "\n"
                             "Call-ID: " +
                             callId + "\nCSeq: 1 " + method + "\nContent-Length: 0\n\n";
    return Held<CRequest>(
        new CRequest(testing_message::decode(text), mng ? mng : &testing_message::configuration()));
}

/// A received response to a request of the method.
inline Held<CResponse> receivedResponse(std::string const& method, std::string const& callId)
{
    std::string const text = "SIP/2.0 200 OK\n"
                             "Via: SIP/2.0/UDP 127.0.0.1:9;branch=z9hG4bK-" +
                             callId +
                             "\n"
                             "From: <sip:ana@127.0.0.1>;tag=a1\n"
                             "To: <sip:bob@127.0.0.1>;tag=b1\n"
                             "Call-ID: " +
                             callId + "\nCSeq: 1 " + method + "\nContent-Length: 0\n\n";
    return Held<CResponse>(new CResponse(testing_message::decode(text), &testing_message::configuration()));
}

class ScriptedManager;

/// A call that answers as its manager is scripted to.
class ScriptedCall : public CCall
{
public:
    ScriptedCall(char const* callId, ScriptedManager& manager);
    ScriptedCall(ScriptedManager& manager);
    ~ScriptedCall() override;
    int receiveRequest(CRequest* request, stack::SipResponseValue& code) override;

    /// The scripted calls alive in the process.
    static inline int alive = 0;

private:
    ScriptedManager& m_manager;
};

/// What a manager saw of one request: its Call-ID, the manager index it carried and the response
/// value of the dispatch.
struct Offered
{
    std::string callId;
    int managerIndex;
    stack::SipResponseValue code;
};

/// A manager whose calls return `answer` to every request (setting the response value to `code`
/// when it is not 0) and run `during` first.
class ScriptedManager : public CCallManager
{
public:
    explicit ScriptedManager(int answer = 0, CMngData* mng = nullptr) : CCallManager(), answer(answer)
    {
        useSharedMngData(mng);
    }
    CCall* callFactory(char const* callId) override { return new ScriptedCall(callId, *this); }
    CCall* callFactory() override { return new ScriptedCall(*this); }
    void onNotifyCallClosed(char const* callId) override { closed.emplace_back(callId); }

    int answer;
    stack::SipResponseValue code = 0;
    std::function<void(CRequest*)> during;
    std::vector<Offered> offered;
    std::vector<std::string> closed;
};

/// An observer that writes down what it hears.
class RecordingObserver : public CObserver
{
public:
    void receiveRequest(CRequest* request) override
    {
        requests.emplace_back(request->getCallId()->getValue());
    }
    void receiveResponse(CResponse* response) override
    {
        responses.emplace_back(response->getCallId()->getValue());
    }
    void closeCall(char const* callId) override { closedCalls.emplace_back(callId); }

    std::vector<std::string> requests;
    std::vector<std::string> responses;
    std::vector<std::string> closedCalls;
};

inline ScriptedCall::ScriptedCall(char const* callId, ScriptedManager& manager)
    : CCall(callId, &manager, manager.getMngData()), m_manager(manager)
{
    ++alive;
}

inline ScriptedCall::ScriptedCall(ScriptedManager& manager)
    : CCall(&manager, manager.getMngData()), m_manager(manager)
{
    ++alive;
}

inline ScriptedCall::~ScriptedCall()
{
    --alive;
}

inline int ScriptedCall::receiveRequest(CRequest* request, stack::SipResponseValue& code)
{
    m_manager.offered.push_back({get_m_callID()->getValue(), request->getManagerIndex(), code});
    if (m_manager.during)
        m_manager.during(request);
    if (m_manager.code != 0)
        code = m_manager.code;
    return m_manager.answer;
}

} // namespace dispatch_test
