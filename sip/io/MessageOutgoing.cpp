/*
 * Lets the send road work on a `CMessage` through the `Outgoing` interface, mostly by forwarding
 * each question and converting its result. The parser core enters through `sip_sendToNetwork`,
 * which finds the message in the address and builds a view on the stack; other callers get one on
 * the heap from `messageOutgoing`. A view takes no reference, so the message must outlive it. Work
 * that ends later therefore never relies on the view: a DNS completion carries the message itself,
 * under a counted reference, and a late connection failure goes through `finder`, which first
 * checks the message's life token.
 */
#include <sip/io/Outgoing.h>
#include <sip/io/SendRoad.h>

#include <sip/message/CMessage.h>
#include <sip/platform/parser/SipCallbacks.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/transaction/CTransaction.h>

#include <optional>

namespace sip::io {

namespace {

/// The send road's view of a `CMessage`: every question goes to the message itself.
class MessageView final : public Outgoing
{
public:
    explicit MessageView(CMessage* message) : m_message(message) {}

    CMessage* message() override { return m_message; }
    CMngData const* mngData() const override { return m_message->getMngData(); }
    unsigned long instNumber() const override { return m_message->getInstNumber(); }

    // The cast opens the message's own copy for editing in place. The pointer dies at the next
    // `setPreformed`, which frees that copy.
    char* preformed() override { return const_cast<char*>(m_message->getFormedMessage()); }
    std::size_t preformedLength() const override
    {
        return m_message->getFormedMessage() ? static_cast<std::size_t>(m_message->getFormedMessageLength())
                                             : 0;
    }
    void setPreformed(char const* text, std::size_t length) override
    {
        // The length must fit an int: `setFormedMessage` answers a negative one by dropping the
        // old text and keeping none.
        m_message->setFormedMessage(text, static_cast<int>(length));
    }

    char const* remoteHost() const override { return m_message->getRemoteHost(); }
    int remotePort() const override { return m_message->getRemotePort(); }
    int remoteEmitPort() const override { return m_message->getRemoteEmitPort(); }
    int localPort() const override { return m_message->getLocalPort(); }
    CTransport::_TransportProtocol protocol() const override { return m_message->getProtocol(); }
    void setProtocol(CTransport::_TransportProtocol protocol) override { m_message->setProtocol(protocol); }
    // `getContext()` without argument gives the address of a member, so it is not null even when
    // the context is not valid.
    ETH_INDEX ethernetInterface() const override { return m_message->getContext()->getEthernetInterface(); }

    // False does not prove a response: a message that is not valid has type 2 and lands here too.
    bool isRequest() const override { return m_message->getMessageType() == 0; }
    stack::SipRequestMethod method() const override { return m_message->getMethod(); }
    stack::SipResponseClass responseClass() const override
    {
        SipMessage const* core = m_message->getSipMessage();
        int const code = core && core->pStatusLine ? core->pStatusLine->dCodeNum : 0;
        int const statusClass = code / 100;
        // The cast relies on the class enumerators having the value of the first digit: 486 / 100
        // gives 4, 183 gives 1. A missing status line counts as 0 and a code such as 700 gives 7;
        // both fall outside 1 to 6 and become `ClassNone`.
        return static_cast<stack::SipResponseClass>(statusClass >= 1 && statusClass <= 6 ? statusClass
                                                                                         : stack::ClassNone);
    }
    char isAVekSip() const override { return m_message->getIsAVekSip(); }

    stack::SipTransactionState transactionState() const override
    {
        CTransaction const* transaction = m_message->getParentTransaction();
        return transaction ? transaction->getState() : stack::NullState;
    }
    void stopTransactionTimer(stack::SipTransactionTimer timer) override
    {
        if (CTransaction* transaction = m_message->getParentTransaction())
            transaction->freeTimerToken(timer);
    }
    void startTransactionTimer(stack::SipTransactionTimer timer) override
    {
        if (CTransaction* transaction = m_message->getParentTransaction())
            transaction->startTimer(timer);
    }

    bool isAppliTraceEnabled() override { return m_message->isAppliTraceEnabled() != 0; }
    void traceAppli(char const* host, unsigned int port, CTransport::_TransportProtocol protocol) override
    {
        m_message->traceMsgIfAppliTraceByStack(host, port, protocol);
    }

    void setInitialDomain() override { m_message->setInitialDomain(); }
    char const* initialDomain() const override { return m_message->getInitialDomain(); }
    void waitForDns() override
    {
        m_message->setAdnsInProgress(1);
        m_message->incrRef();
    }
    std::pair<CAdnsMngt::Callback, void*> dnsCompletion() override
    {
        // The argument is the message and not this view, which may be gone when the resolution
        // ends. The reference taken in `waitForDns` keeps that bare pointer good until then.
        return {&CMessage::fnCallBackAfterDns, m_message};
    }
    int callBackAfterDns() override { return m_message->callBackAfterDns(); }
    int updateAfterDnsResolution(sockaddr_in6 const& address) override
    {
        return m_message->updateAfterDnsResolution(address);
    }

    bool isSendInProgress() const override { return m_message->isSendInProgress() != 0; }
    void onSendFailed(stack::SipResponseValue code) override { m_message->onSendFailed(code); }

    // The message is found again only while it lives: the network side holds no reference on it.
    std::function<std::shared_ptr<Outgoing>()> finder() const override
    {
        // The token is held weakly, so keeping the finder does not keep the message. A fresh view
        // is made because the one that gave the finder may be gone; sharing that view does not
        // extend the message's life either.
        return [message = m_message, life = m_message->life()]() -> std::shared_ptr<Outgoing> {
            if (life.expired())
                return nullptr;
            return std::make_shared<MessageView>(message);
        };
    }

    // `life()` makes one token per message and hands out the same one afterwards, so tokens can be
    // compared by owner.
    std::weak_ptr<void const> identity() const override { return m_message->life(); }

private:
    // Borrowed, and not null: both places that build a view test the pointer first.
    CMessage* m_message;
};

} // namespace

std::unique_ptr<Outgoing> messageOutgoing(CMessage* message)
{
    if (message == nullptr)
        return nullptr;
    return std::make_unique<MessageView>(message);
}

} // namespace sip::io

SipBool sip_sendToNetwork(char* buffer, SipU32bit length, SipTranspAddr* address, SipS8bit transportType,
                          SipError* err)
{
    // The view lives for the send only: it stays on the stack.
    CMessage* const owner = address ? static_cast<CMessage*>(address->pData) : nullptr;
    // Stays empty when the address names no owner, and the send road then gets a null `Outgoing`.
    // The cast of `pData` checks nothing: it must hold a `CMessage`.
    std::optional<sip::io::MessageView> view;
    if (owner)
        view.emplace(owner);
    // The flags travel unsigned, so that a set top bit survives widening: 0x81 stays 129 instead
    // of becoming -127.
    return sip::io::sendToNetwork(view ? &*view : nullptr, buffer, length, address,
                                  static_cast<unsigned char>(transportType), err)
               ? SipSuccess
               : SipFail;
}
