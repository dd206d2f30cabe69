#pragma once

// What the transaction tests share: a wire that records what the transactions send on the test
// clock, the messages a peer sends, and a dialog that follows its transactions as the real one
// does (it deletes a transaction on the notice of its end).

#include "message/MessageTesting.h"

#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Timer.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/CDialog.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/TransactionRoad.h>

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testing_transaction {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

using testing_message::decode;
using testing_message::onTheWire;

/// A request as the peer (or the stack) sends it.
inline std::string requestText(std::string const& method, unsigned int cseq = 1,
                               std::string const& branch = "z9hG4bKa1", std::string const& extra = "",
                               std::string const& toTag = "")
{
    return method +
           " sip:bob@127.0.0.4 SIP/2.0\n"
           "Via: SIP/2.0/UDP 127.0.0.3:5060" +
           (branch.empty() ? "" : ";branch=" + branch) +
           "\n"
           "From: <sip:ana@127.0.0.3>;tag=a1\n"
           "To: <sip:bob@127.0.0.4>" +
           (toTag.empty() ? "" : ";tag=" + toTag) +
           "\n"
           "Call-ID: c1@127.0.0.3\n"
           "CSeq: " +
           std::to_string(cseq) + " " + method + "\n" + extra + "Content-Length: 0\n\n";
}

/// A response to a request of that method.
inline std::string responseText(int code, std::string const& method, unsigned int cseq = 1,
                                std::string const& branch = "z9hG4bKa1", std::string const& extra = "")
{
    return "SIP/2.0 " + std::to_string(code) + " Reason\n" +
           "Via: SIP/2.0/UDP 127.0.0.3:5060;branch=" + branch +
           "\n"
           "From: <sip:ana@127.0.0.3>;tag=a1\n"
           "To: <sip:bob@127.0.0.4>" +
           (code > 100 ? ";tag=b1" : "") +
           "\n"
           "Call-ID: c1@127.0.0.3\n"
           "CSeq: " +
           std::to_string(cseq) + " " + method + "\n" + extra + "Content-Length: 0\n\n";
}

/// What left the stack, and when.
struct Sent
{
    std::string what; ///< the method of a request, the code of a response
    milliseconds at;
    unsigned long instance;
};

/// The message road of the tests: requests and responses are made from text, the ACK too, and
/// sending records on the wire. While it lives it is the road.
class Wire
{
public:
    explicit Wire(CMngData const* mngData);
    ~Wire();

    /// Requests and responses are made by the stack's own creation; only the sending is the wire's.
    void useStackCreation();
    /// The ACK of a failure is the stack's own.
    void useStackAck();
    std::vector<milliseconds> timesOf(std::string const& what) const;
    int count(std::string const& what) const { return static_cast<int>(timesOf(what).size()); }

    /// The transport that made requests and responses take.
    CTransport::_TransportProtocol transport = CTransport::UDP;
    /// Header lines that made requests and responses get.
    std::string requestExtra;
    std::string responseExtra;
    /// Sends of these ("INVITE", "486", ...) fail.
    std::set<std::string> failing;
    bool failCreation = false;
    bool failAck = false;
    std::vector<Sent> sent;
    CMngData const* mngData;

    static Wire* current;

private:
    sip::transaction::MessageRoad m_previous;
};

/// A dialog that deletes its transaction on the notice of its end, and records what it heard.
class TestDialog : public CDialog
{
public:
    struct Change
    {
        stack::SipTransactionState from;
        stack::SipTransactionState to;
        stack::SipTransactionStateChangingReason reason;
        milliseconds at;
    };

    void onTransactionState(CTransaction* transaction, stack::SipTransactionState from,
                            stack::SipTransactionState to,
                            stack::SipTransactionStateChangingReason reason) override
    {
        changes.push_back({from, to, reason, CTimer::now()});
        if (from == stack::NullState && to == stack::Terminated && owned.get() == transaction)
            owned.reset();
    }
    void onSendFailed(CMessage*, stack::SipResponseValue code) override { failures.push_back(code); }
    void onTimerCFires(CTransaction*) override { ++timerC; }

    /// The reason of the last change to `to`, or -1.
    int reasonOf(stack::SipTransactionState to) const
    {
        for (auto it = changes.rbegin(); it != changes.rend(); ++it)
            if (it->to == to)
                return it->reason;
        return -1;
    }

    std::unique_ptr<CTransaction> owned;
    std::vector<Change> changes;
    std::vector<stack::SipResponseValue> failures;
    int timerC = 0;
};

/// A received message of the peer on the wire's transport; the test holds its reference.
template <class M> struct Received
{
    explicit Received(std::string const& text, CTransport::_TransportProtocol protocol,
                      CMngData const* mngData)
        : message(new M(decode(text), mngData))
    {
        message->setProtocol(protocol);
        // As the communicator gives it: the context that names the message's call and transaction.
        CSipFrom const* from = message->getFrom();
        CSipTo const* to = message->getTo();
        CSipVia const* via = message->getFirstViaHeader();
        message->getContext()->init(message->getCallId(), from->getAddrSpec(), from->getTag(),
                                    to->getAddrSpec(), to->getTag(), message->getCSeq(),
                                    via ? via->getBranchParam() : nullptr, nullptr, 0, protocol,
                                    static_cast<ETH_INDEX>(0));
    }
    ~Received() { CMessage::release(message); }
    Received(Received const&) = delete;
    M* operator->() const { return message; }
    M* get() const { return message; }
    M* message;
};

/// Each test starts with the default timers, the test clock and no transaction alive.
class TransactionTest : public ::testing::Test
{
protected:
    TransactionTest() : wire(&mngData) {}
    ~TransactionTest() override
    {
        dialog.owned.reset();
        EXPECT_EQ(CTransaction::getCurrentNb(), liveBefore);
        EXPECT_EQ(CRequest::getCurrentRequestsNb(), requestsBefore);
        EXPECT_EQ(CResponse::getCurrentResponsesNb(), responsesBefore);
    }

    CTransaction* newTransaction()
    {
        dialog.owned = std::make_unique<CTransaction>(&dialog, &mngData);
        return dialog.owned.get();
    }
    /// A client transaction that sent its request.
    CTransaction* call(stack::SipRequestMethod method, unsigned int cseq = 1)
    {
        CTransaction* t = newTransaction();
        CContextID context;
        EXPECT_EQ(t->createRequest(method, cseq, context, nullptr, nullptr), 0);
        return t;
    }
    /// A server transaction of the peer's request.
    CTransaction* answer(std::string const& text, int expected = 0)
    {
        CTransaction* t = newTransaction();
        Received<CRequest> request(text, wire.transport, &mngData);
        EXPECT_EQ(t->receiveRequest(request.get()), expected);
        return t;
    }
    int peerResponds(CTransaction* t, std::string const& text)
    {
        Received<CResponse> response(text, wire.transport, &mngData);
        return t->receiveResponse(response.get());
    }
    int peerSends(CTransaction* t, std::string const& text)
    {
        Received<CRequest> request(text, wire.transport, &mngData);
        return t->receiveRequest(request.get());
    }
    int respond(CTransaction* t, int code)
    {
        CContextID context;
        return t->createResponse(code, context, nullptr, nullptr, nullptr);
    }
    bool alive() const { return dialog.owned != nullptr; }

    CTestClock clock;
    CMngData mngData{"/nonexistent/sipvorta.cfg"};
    Wire wire;
    TestDialog dialog;
    unsigned long liveBefore = CTransaction::getCurrentNb();
    unsigned long requestsBefore = CRequest::getCurrentRequestsNb();
    unsigned long responsesBefore = CResponse::getCurrentResponsesNb();
};

} // namespace testing_transaction
