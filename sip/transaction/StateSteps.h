#pragma once

// Steps that several transaction states share.

#include <sip/stack/ProtocolStates.h>
#include <sip/stack/SipResponseCodes.h>

#include <optional>

class CMessage;
class CResponse;
class CTransaction;

class CRequest;

namespace sip::transaction {

/// The status code of a response; 0 without a response or a status line.
stack::SipResponseValue statusOf(CResponse const* response);

/// Links a received response to the request that it answers when it has no such link yet.
void linkToRequest(CResponse* response, CRequest* request);

/// Keeps a response received by a client transaction: the initial request becomes its previous
/// request when it has none; it becomes the last response, and from 200 on the final one too.
void keepReceivedResponse(CTransaction* transaction, CResponse* response);

/// What a client state answers for a response it took: 1 for an internal transaction (the stack
/// asked for it), else `result`.
int resultFor(CTransaction const* transaction, int result);

/// Starts the retransmission timer of a new client request: only over UDP and outside the
/// degraded mode.
void startRetransmissionTimer(CTransaction* transaction, stack::SipTransactionTimer timer);

/// Lets go of a message that the transaction made and does not keep. A send still pending (DNS)
/// may hold it longer: it no longer reports to the transaction.
void dropMade(CMessage* message);

/// Sends a held message again: 0, or -1.
int resend(CMessage* message);

/// The delta-seconds of the response's Expires, else of its request's (either may be null); none
/// when neither has a readable one.
std::optional<unsigned int> expiryOf(CResponse const* response, CRequest const* request);

} // namespace sip::transaction
