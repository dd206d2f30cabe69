#pragma once

// What the dialog stories share: a call that records what its dialogs tell it, the peer's messages
// as text, and a fixture on the test clock whose end checks that no dialog, transaction, request
// or response is left alive.

#include "TransactionTesting.h"

#include <sip/io/CCall.h>
#include <sip/transaction/CRouteSet.h>
#include <sip/transaction/CSessionTimerContext.h>
#include <sip/transaction/CSubscription.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testing_dialog_story {

using namespace testing_transaction;

/// A call of the tests: its hooks note what they hear and answer as told.
class TestCall : public CCall
{
public:
    explicit TestCall(CMngData* mngData) : CCall(nullptr, mngData) {}

    void onTimerFires(CMessage*, stack::SipTransactionTimer timer) override
    {
        notes.push_back("timer " + std::to_string(timer));
    }
    int onTimerCFires(CRequest*) override { return timerCAnswer; }
    int onDialogTTLFires(CDialog*) override
    {
        notes.push_back("ttl");
        return ttlAnswer;
    }
    void onSendFailed(CMessage*, stack::SipResponseValue code) override
    {
        notes.push_back("send failed " + std::to_string(code));
    }
    int onReceiveRequest(CRequest*, stack::SipResponseValue&) override
    {
        notes.push_back("request");
        return 0;
    }
    int onReceiveOutOfContextResponse(CResponse*) override
    {
        notes.push_back("out of context");
        return -9;
    }
    void onSessionWillExpire(CSessionTimerContext*) override { notes.push_back("session will expire"); }
    void onSessionExpires(CSessionTimerContext*) override { notes.push_back("session expires"); }
    void onSubscriptionWillExpire(CSubscription*) override { notes.push_back("subscription will expire"); }
    int onSubscriptionExpires(CSubscription*) override
    {
        notes.push_back("subscription expires");
        return subscriptionAnswer;
    }
    void onSubscriptionTerminated(CSubscription*) override { notes.push_back("subscription terminated"); }

    std::vector<std::string> notes;
    int timerCAnswer = 1;
    int ttlAnswer = 1;
    int subscriptionAnswer = -1;
};

/// A request of the peer (ana at 127.0.0.5) in the call c1.
inline std::string peerRequest(std::string const& method, unsigned int cseq, std::string const& branch,
                               std::string const& toTag = "", std::string const& extra = "")
{
    return method +
           " sip:bob@127.0.0.3 SIP/2.0\n"
           "Via: SIP/2.0/UDP 127.0.0.5:5060;branch=" +
           branch +
           "\n"
           "From: <sip:ana@127.0.0.5>;tag=a1\n"
           "To: <sip:bob@127.0.0.3>" +
           (toTag.empty() ? "" : ";tag=" + toTag) +
           "\n"
           "Call-ID: c1@127.0.0.5\n"
           "Contact: <sip:ana@127.0.0.5>\n"
           "CSeq: " +
           std::to_string(cseq) + " " + method + "\n" + extra + "Content-Length: 0\n\n";
}

/// The peer's response to one of our requests (the wire's requests come from 127.0.0.3:5060 with
/// the branch z9hG4bKc<cseq>).
inline std::string peerResponse(int code, std::string const& method, unsigned int cseq,
                                std::string const& toTag, std::string const& extra = "")
{
    return "SIP/2.0 " + std::to_string(code) +
           " Reason\n"
           "Via: SIP/2.0/UDP 127.0.0.3:5060;branch=z9hG4bKc" +
           std::to_string(cseq) +
           "\n"
           "From: <sip:ana@127.0.0.3>;tag=a1\n"
           "To: <sip:bob@127.0.0.4>" +
           (toTag.empty() ? "" : ";tag=" + toTag) +
           "\n"
           "Call-ID: c1@127.0.0.3\n"
           "Contact: <sip:bob@127.0.0.4>\n"
           "CSeq: " +
           std::to_string(cseq) + " " + method + "\n" + extra + "Content-Length: 0\n\n";
}

/// Each story runs on the test clock with the stack at 127.0.0.3:5060, and leaves nothing alive.
class DialogStory : public ::testing::Test
{
protected:
    DialogStory() : wire(&mngData)
    {
        mngData.setStackIpAddress("127.0.0.3", static_cast<ETH_INDEX>(0));
        mngData.setStackPort(5060, static_cast<ETH_INDEX>(0));
        call = std::make_unique<TestCall>(&mngData);
    }
    ~DialogStory() override
    {
        dialog.reset();
        call.reset();
        EXPECT_EQ(CDialog::getCurrentNb(), dialogsBefore);
        EXPECT_EQ(CTransaction::getCurrentNb(), transactionsBefore);
        EXPECT_EQ(CRequest::getCurrentRequestsNb(), requestsBefore);
        EXPECT_EQ(CResponse::getCurrentResponsesNb(), responsesBefore);
    }

    /// A dialog of the call, kept by the test; its first request carries CSeq 1.
    CDialog* newDialog(char proxy = 0)
    {
        dialog = std::make_unique<CDialog>(call.get(), &mngData, proxy);
        dialog->setHighestLocalCSeqNumber(0);
        return dialog.get();
    }
    int peerSends(CDialog* to, std::string const& text)
    {
        Received<CRequest> request(text, CTransport::UDP, &mngData);
        stack::SipResponseValue code = 0;
        return to->receiveRequest(request.get(), code);
    }
    int peerResponds(CDialog* to, std::string const& text)
    {
        Received<CResponse> response(text, CTransport::UDP, &mngData);
        return to->receiveResponse(response.get());
    }
    /// The application sends a request of the method in the dialog; `context` gets its identity.
    int send(CDialog* in, stack::SipRequestMethod method, CContextID& context, char internal = 0)
    {
        return in->createRequest(method, context, nullptr, internal);
    }
    /// The application answers the peer's request that `context` names.
    int answer(CDialog* in, stack::SipResponseValue code, std::string const& requestText)
    {
        Received<CRequest> request(requestText, CTransport::UDP, &mngData);
        CContextID context(*request->getContext());
        return in->createResponse(code, context, nullptr, nullptr);
    }
    /// The dialog that a 200 from `initial` to the peer's request confirms, or null; `context`
    /// gets the identity the 200 was made with.
    CDialog* confirm(CDialog* initial, std::string const& requestText, CContextID& context)
    {
        Received<CRequest> request(requestText, CTransport::UDP, &mngData);
        context = *request->getContext();
        if (initial->createResponse(200, context, nullptr, nullptr) != 0)
            return nullptr;
        return call->getInDialogMap(context.getDialogKey());
    }

    CTestClock clock;
    CMngData mngData{"/nonexistent/sipvorta.cfg"};
    Wire wire;
    std::unique_ptr<TestCall> call;
    std::unique_ptr<CDialog> dialog;
    unsigned long dialogsBefore = CDialog::getCurrentNb();
    unsigned long transactionsBefore = CTransaction::getCurrentNb();
    unsigned long requestsBefore = CRequest::getCurrentRequestsNb();
    unsigned long responsesBefore = CResponse::getCurrentResponsesNb();
};

} // namespace testing_dialog_story
