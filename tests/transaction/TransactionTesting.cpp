/*
 * Puts a recording wire in the place of the functions by which transactions create and send
 * messages. While a Wire lives, the stack's table of these functions, reached through road(),
 * points to the ones here; they build messages from plain text and note each one sent with its
 * time. They find the settings of the running test, such as extra headers or forced failures,
 * through the one current Wire. Destroying it puts the former table back, so only one Wire should
 * exist at a time.
 */
#include "TransactionTesting.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/transaction/StateSteps.h>

namespace testing_transaction {

// The table holds plain functions that receive no Wire, so they reach the living one through this
// pointer. It is null between tests.
Wire* Wire::current = nullptr;

namespace {

std::string methodOf(stack::SipRequestMethod method)
{
    return stack::SipRequestMethodChars[method];
}

// A message made by the stack, as its creation leaves it: its transaction is its parent, it
// answers the initial request, and it goes by the wire's transport.
template <class M> class Made : public M
{
public:
    // The previous message is a request for a response, and a response or null for a request, so
    // its type is left open.
    template <class Previous>
    Made(Previous* previous, CTransaction* transaction, std::string const& text)
        : M(previous, transaction, Wire::current->mngData)
    {
        // The decoded text must be adopted first, since the headers read below come from it.
        this->adoptSipMessage(decode(text));
        this->setProtocol(Wire::current->transport);
        // As creation leaves it: the message's own context names its dialog and transaction.
        CSipFrom const* from = this->getFrom();
        CSipTo const* to = this->getTo();
        CSipVia const* via = this->getFirstViaHeader();
        // A text without From or To leaves the context as the base constructor made it.
        if (from && to)
            this->getContext()->init(this->getCallId(), from->getAddrSpec(), from->getTag(),
                                     to->getAddrSpec(), to->getTag(), this->getCSeq(),
                                     via ? via->getBranchParam() : nullptr, nullptr, 0,
                                     Wire::current->transport, static_cast<ETH_INDEX>(0));
        this->setRemoteHost("127.0.0.4");
        this->setRemotePort(5060);
    }
};

// Deduces the type of the previous message, so callers name only the kind they want.
template <class M, class Previous>
M* made(Previous* previous, CTransaction* transaction, std::string const& text)
{
    return new Made<M>(previous, transaction, text);
}

CRequest* makeRequest(CTransaction* transaction, stack::SipRequestMethod method, unsigned int cseq,
                      CContextID&, CBrvList const*, CBrvList*, int& result)
{
    if (Wire::current->failCreation) {
        result = -40;
        return nullptr;
    }
    // The branch follows the CSeq: number 1 gives z9hG4bKc1, the branch that the tests write into
    // their responses to a first request.
    return made<CRequest>(
        static_cast<CResponse*>(nullptr), transaction,
        requestText(methodOf(method), cseq, "z9hG4bKc" + std::to_string(cseq), Wire::current->requestExtra));
}

CResponse* makeResponse(CTransaction* transaction, stack::SipResponseValue code, CContextID&, CBrvList const*,
                        CBrvList*, char const*, bool)
{
    CRequest* request = transaction->getInitRequest();
    // Without a request there is no CSeq or method to copy into the response, so none is made.
    if (Wire::current->failCreation || !request)
        return nullptr;
    unsigned int cseq = 1;
    request->getCSeq()->getCSeqNumber(cseq);
    // The extra headers go to 101 to 199 only, so a 100 or a final code never carries them.
    return made<CResponse>(request, transaction,
                           responseText(code, methodOf(request->getMethod()), cseq, "z9hG4bKa1",
                                        code > 100 && code < 200 ? Wire::current->responseExtra : ""));
}

CRequest* makeAck(CTransaction* transaction, CResponse* finalResponse)
{
    if (Wire::current->failAck)
        return nullptr;
    // Fixed to CSeq 1 and that number's branch, so it fits only the ACK of a first INVITE.
    return made<CRequest>(finalResponse, transaction, requestText("ACK", 1, "z9hG4bKc1", "", "b1"));
}

// A request is noted by its method and a response by its code, the same words that failing,
// count() and timesOf() use.
int send(CMessage* message)
{
    Wire& wire = *Wire::current;
    std::string what;
    if (message->getMessageType() == 0)
        what = methodOf(message->getMethod());
    else
        what = std::to_string(sip::transaction::statusOf(static_cast<CResponse*>(message)));
    // Checked before recording, so a message that failed never appears among those sent.
    if (wire.failing.count(what))
        return -1;
    wire.sent.push_back({what, CTimer::now(), message->getInstNumber()});
    return 0;
}

} // namespace

// The former table is saved in the initialiser, before the body overwrites it.
Wire::Wire(CMngData const* configuration) : mngData(configuration), m_previous(sip::transaction::road())
{
    current = this;
    sip::transaction::road() = {makeRequest, makeResponse, makeAck, send};
}

Wire::~Wire()
{
    sip::transaction::road() = m_previous;
    current = nullptr;
}

void Wire::useStackCreation()
{
    // Only the two makers go back to the saved ones; sending stays with the wire, so messages made
    // by the stack are recorded as well.
    sip::transaction::road().makeRequest = m_previous.makeRequest;
    sip::transaction::road().makeResponse = m_previous.makeResponse;
}

void Wire::useStackAck()
{
    sip::transaction::road().makeAck = m_previous.makeAck;
}

// Gives the times in order of sending, and an empty list for a message that never went out.
std::vector<milliseconds> Wire::timesOf(std::string const& what) const
{
    std::vector<milliseconds> times;
    for (Sent const& s : sent)
        if (s.what == what)
            times.push_back(s.at);
    return times;
}

} // namespace testing_transaction
