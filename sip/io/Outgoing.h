#pragma once

#include <sip/platform/transport/CAdnsMngt.h>
#include <sip/platform/transport/CTransport.h>
#include <sip/stack/EthIndex.h>
#include <sip/stack/ProtocolStates.h>
#include <sip/stack/SipMethods.h>
#include <sip/stack/SipResponseCodes.h>

#include <netinet/in.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

class CMessage;
class CMngData;

namespace sip::io {

/// What the send road asks of the message that it sends: its configuration, its encoded text, its
/// destination, its kind, its transaction's retransmission timers, its DNS state and where a
/// failure is reported. `messageOutgoing` gives the view of a `CMessage`; the view lives only as
/// long as the call that made it.
class Outgoing
{
public:
    virtual ~Outgoing() = default;

    /// The message itself, for the application's hooks; null when the view stands for none.
    virtual CMessage* message() = 0;
    virtual CMngData const* mngData() const = 0;
    /// Printed with "%lX" at the head of the message's traces and alarms.
    virtual unsigned long instNumber() const = 0;

    /// The message's own zero-terminated copy of its encoded text, made on its first send; null
    /// until then. The send road rewrites its top Via in place.
    virtual char* preformed() = 0;
    virtual std::size_t preformedLength() const = 0;
    virtual void setPreformed(char const* text, std::size_t length) = 0;

    /// Where the message goes: a host text (an address literal once resolved) and port; the source
    /// port of the request that a response answers (0 when none); the local port it was tied to
    /// (-1 when never set); its transport and interface.
    virtual char const* remoteHost() const = 0;
    virtual int remotePort() const = 0;
    virtual int remoteEmitPort() const = 0;
    virtual int localPort() const = 0;
    virtual CTransport::_TransportProtocol protocol() const = 0;
    virtual void setProtocol(CTransport::_TransportProtocol protocol) = 0;
    virtual ETH_INDEX ethernetInterface() const = 0;

    virtual bool isRequest() const = 0;
    /// The request's method, or the method of a response's CSeq.
    virtual stack::SipRequestMethod method() const = 0;
    /// The class of a response's status line.
    virtual stack::SipResponseClass responseClass() const = 0;
    /// The per-message flag byte that the application may set.
    virtual char isAVekSip() const = 0;

    /// The state of the parent transaction; NullState without one.
    virtual stack::SipTransactionState transactionState() const = 0;
    virtual void stopTransactionTimer(stack::SipTransactionTimer timer) = 0;
    virtual void startTransactionTimer(stack::SipTransactionTimer timer) = 0;

    virtual bool isAppliTraceEnabled() = 0;
    virtual void traceAppli(char const* host, unsigned int port, CTransport::_TransportProtocol protocol) = 0;

    /// Keeps the current destination host as the domain that was dialled.
    virtual void setInitialDomain() = 0;
    virtual char const* initialDomain() const = 0;
    /// A resolution is under way: the message is marked and holds one more reference, which the
    /// completion below gives back.
    virtual void waitForDns() = 0;
    /// What the DNS manager calls when the resolution ends, with its argument.
    virtual std::pair<CAdnsMngt::Callback, void*> dnsCompletion() = 0;
    /// Re-targets the message from the DNS cache and sends it again: 1 when sent.
    virtual int callBackAfterDns() = 0;
    /// Re-targets the message to the address (and, for a request, its Via): 1 when applied.
    virtual int updateAfterDnsResolution(sockaddr_in6 const& address) = 0;

    /// True while the message's own send has the core encode and send it: a failure is then seen
    /// in that send's result.
    virtual bool isSendInProgress() const = 0;
    /// Reports a failed send to the transaction, the dialog or the communicator.
    virtual void onSendFailed(stack::SipResponseValue code) = 0;

    /// Finds the message again later, when a connection reports bytes it could not deliver: null
    /// once the message is gone.
    virtual std::function<std::shared_ptr<Outgoing>()> finder() const = 0;
    /// Stands for the message itself: every view of one message gives a token of the same owner,
    /// and no other message's token ever has that owner, even once the message is gone.
    virtual std::weak_ptr<void const> identity() const = 0;
};

/// The send road's view of a message.
std::unique_ptr<Outgoing> messageOutgoing(CMessage* message);

} // namespace sip::io
