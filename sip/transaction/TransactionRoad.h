#pragma once

// How the transaction states make and send their messages. The states reach the message model
// only through this road, so that its three steps are written once and can be watched.

#include <sip/stack/CContextID.h>
#include <sip/stack/SipMethods.h>
#include <sip/stack/SipResponseCodes.h>

class CBrvList;
class CMessage;
class CRequest;
class CResponse;
class CTransaction;

namespace sip::transaction {

struct MessageRoad
{
    /// Makes the request that opens the transaction; the caller gets its only reference. Null
    /// with `result` set to creation's non-zero result when it fails.
    CRequest* (*makeRequest)(CTransaction* transaction, stack::SipRequestMethod method, unsigned int cseq,
                             CContextID& context, CBrvList const* services, CBrvList* internalServices,
                             int& result);
    /// Makes a response to the initial request, stopping at the first failing step; the caller
    /// gets its only reference. Null when it fails. Without `contextBack` the caller lets its
    /// context go at once, and a valid context of the response is not copied into it.
    CResponse* (*makeResponse)(CTransaction* transaction, stack::SipResponseValue code, CContextID& context,
                               CBrvList const* services, CBrvList* internalServices, char const* reason,
                               bool contextBack);
    /// Makes the ACK of the final response (300 or more) of a client INVITE: the INVITE's
    /// Call-ID, From, Request-URI, top Via, CSeq number and Routes, the response's To and
    /// Max-Forwards 70, towards the INVITE's destination. The caller gets its only reference.
    /// Null when it cannot be made (alarm given).
    CRequest* (*makeAck)(CTransaction* transaction, CResponse* finalResponse);
    /// Sends the message: 0 sent or waiting for DNS, -1 failed.
    int (*send)(CMessage* message);
};

/// The road's own ACK of a final response of 300 or more (TransactionAck.cpp).
CRequest* makeAckOfFailure(CTransaction* transaction, CResponse* finalResponse);

/// The installed road; tests and the layers that complete the message model change its entries.
MessageRoad& road();

/// What asking the DNS manager for another destination gave.
enum class Failover
{
    NoOther,      ///< no asynchronous DNS, or no other address
    Resent,       ///< re-targeted and sent again
    ResendFailed, ///< re-targeted, but the send failed
};

/// Reports the request's failed destination and, when the DNS manager has another, re-targets the
/// request and sends it again.
Failover failover(CTransaction* transaction, CRequest* request);

/// Makes a response to the initial request and sends it; on success the transaction holds it as
/// its last (and for a code above 199 final) response. The steps of a server state that answers:
/// `ready` may refuse the made response (it returns non-zero, the response is dropped). Returns 0
/// sent, 1 not made or refused (nothing changed), -1 the send failed (the response is dropped).
struct ResponseSteps
{
    char const* className;
    /// Optional check between making and sending: 0 goes on.
    int (*ready)(CTransaction* transaction, CResponse* response) = nullptr;
    /// False when the caller lets the context go as soon as the response is sent.
    bool contextBack = true;
};
int makeAndSendResponse(CTransaction* transaction, stack::SipResponseValue code, CContextID& context,
                        CBrvList const* services, CBrvList* internalServices, char const* reason,
                        ResponseSteps const& steps, CResponse** sent = nullptr);

/// The protocol that decides between UDP timers and a reliable transport.
bool overUdp(CMessage const* message);

} // namespace sip::transaction
