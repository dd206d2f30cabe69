/*
 * Keeps the state that every message shares: its core message, formed text, owner links, reference
 * count and header flags. A received message adopts its core message in the constructor; one made
 * for a dialog or a transaction starts without any and takes it through `adoptSipMessage`.
 * `m_bValid` goes with `m_pSipMessage` and decides whether there is a core message to free. A
 * message ends through `release`, whose delete leads to `freeAttributes`, where the caches go
 * before the core message they view. Questions about the owners pass through `owners()`, and those
 * about wrappers through `WrapperCache`.
 */
#include <sip/message/CMessage.h>

#include <sip/bodies/CSipBulkRegisterMessage.h>
#include <sip/bodies/CSipMsgSummary.h>
#include <sip/bodies/CSipSdpMessage.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/message/BodyCache.h>
#include <sip/message/MessageOwners.h>
#include <sip/message/WrapperCache.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/stack/StackDefaults.h>

#include <cstdlib>
#include <cstring>

CMessage::CMessage(SipMessage* message, CMngData const* mngData) : m_pMngData(mngData)
{
    initAttributes();
    if (!mngData)
        send_alarm(ALARM_INIT_FAILED, "[CMessage::CMessage] Invalid Management data");
    if (!message) {
        SIP_TRACE(TRACE_STACK, "[CMessage::CMessage] pSipMessage parameter is null ");
        return;
    }
    // Set even without a configuration, so that the adopted core message is still freed, although
    // `isValid()` then gives 0.
    m_pSipMessage = message;
    m_bValid = 1;
}

CMessage::CMessage(CDialog* dialog, CMngData const* mngData) : m_pParentDialog(dialog), m_pMngData(mngData)
{
    initAttributes();
    if (!mngData)
        send_alarm(ALARM_INIT_FAILED, "[CMessage::CMessage] Invalid Management data");
}

CMessage::CMessage(CTransaction* transaction, CMngData const* mngData)
    : m_pParentTransaction(transaction), m_pMngData(mngData)
{
    initAttributes();
    if (!mngData)
        send_alarm(ALARM_INIT_FAILED, "[CMessage::CMessage] Invalid Management data");
}

// Every constructor must call this: `m_iRemotePort` has no initializer in the class.
void CMessage::initAttributes()
{
    m_iRefCount = 1;
    m_strRemoteHost.clear();
    m_iRemotePort = stack::DEFAULT_SIP_PORT;
    m_iLocalPort = -1;
    SIP_TRACE(TRACE_STACK, "[CMessage::CMessage] m_pTargetURI = NULL");
}

CMessage::~CMessage()
{
    // The derived destructors have run: the derived caches are gone, and freeAttributes is ours.
    CMessage::freeAttributes();
    m_iRefCount = 0;
    m_strRemoteHost.clear();
    resetDnsTimer();
    SIP_TRACE(TRACE_DEBUG, "[CMessage::~CMessage Ends]");
}

void CMessage::release(CMessage* message)
{
    if (!message)
        return;
    message->decrRef();
    // The pointer is dead after this unless the caller holds another reference. The count is a
    // plain int, so holders on several threads must take turns.
    if (message->getRef() == 0)
        delete message;
}

void CMessage::freeAttributes()
{
    m_ulHeadersSet = 0;
    m_ulWrappersBuilt = 0;
    m_ulWrappersBuilt2 = 0;
    if (m_pszFormedMessage)
        freeFormedMessage();
    else
        SIP_TRACE(TRACE_DEBUG, "[DBG: CMessage::freeAttributes Start Alert freeAttributes !!!!!!!!]:");
    m_pTargetURI.reset();
    // The wrappers view the core message: they go before it.
    m_pWrappers.reset();
    // This also releases the message carried in an application/sip body, which may delete it.
    m_pBodies.reset();
    if (m_bValid)
        sip_freeSipMessage(m_pSipMessage);
    // Clearing the pointer and the flag lets this run again, as it does from the destructor,
    // without a second free.
    m_pSipMessage = nullptr;
    m_bValid = 0;
}

// The wrapper and body caches are not touched here, so whoever replaces a core message must see to
// them. The message passed in must bring a reference of its own, since the held one is freed
// first.
void CMessage::adoptSipMessage(SipMessage* message)
{
    if (m_bValid)
        sip_freeSipMessage(m_pSipMessage);
    m_pSipMessage = message;
    m_bValid = message ? 1 : 0;
}

void CMessage::setFormedMessage(char const* bytes, int length)
{
    // The old copy goes first, so `bytes` must not point into it. Null bytes, a negative length or
    // a failed allocation leave the message with no text and length 0.
    freeFormedMessage();
    if (!bytes || length < 0)
        return;
    m_pszFormedMessage = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
    if (!m_pszFormedMessage)
        return;
    std::memcpy(m_pszFormedMessage, bytes, static_cast<std::size_t>(length));
    // The NUL is not counted: 5 bytes take an allocation of 6, with the NUL at index 5 and a
    // stored length of 5.
    m_pszFormedMessage[length] = '\0';
    m_iFormedMessageLength = length;
}

void CMessage::freeFormedMessage()
{
    std::free(m_pszFormedMessage);
    m_pszFormedMessage = nullptr;
    m_iFormedMessageLength = 0;
}

CDialog* CMessage::getParentDialog() const
{
    if (m_pParentDialog)
        return m_pParentDialog;
    if (m_pParentTransaction)
        return sip::message::owners().transactionDialog(m_pParentTransaction);
    return nullptr;
}

char CMessage::isAProxy() const
{
    // The transaction is asked first here, whereas in `getParentDialog` the message's own dialog
    // link wins.
    if (m_pParentTransaction)
        return sip::message::owners().transactionIsAProxy(m_pParentTransaction);
    if (m_pParentDialog)
        return sip::message::owners().dialogIsAProxy(m_pParentDialog);
    return isProxiedMessage();
}

CContextID* CMessage::getValidContext()
{
    if (m_Context.isValid())
        return &m_Context;
    SIP_TRACE(TRACE_STACK, "%lX [CMessage::getContext] m_Context is not valid", getInstNumber());
    return nullptr;
}

int CMessage::getContext(CContextID& out) const
{
    if (!m_Context.isValid()) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::getContext] m_Context is not valid", getInstNumber());
        return -1;
    }
    out = m_Context;
    return 0;
}

char const* CMessage::getTransactionKey() const
{
    char const* key = m_Context.getTransactionKey();
    // An empty key becomes null, so callers need a single test.
    return key && *key ? key : nullptr;
}

char const* CMessage::getDialogKey() const
{
    // An initial INVITE has no To tag yet, so it gets null whatever key the context holds.
    return containsTags() ? m_Context.getDialogKey() : nullptr;
}

int CMessage::containsTags() const
{
    CSipFrom const* from = getFrom();
    return containsTagInToHeader() && from && from->getTag() ? 1 : 0;
}

int CMessage::containsTagInToHeader() const
{
    CSipTo const* to = getTo();
    return to && to->getTag() ? 1 : 0;
}

int CMessage::getMessageType() const
{
    // A missing configuration also ends here, even when a core message is held.
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::getMessageType] SipMessage is not valid", getInstNumber());
        return 2;
    }
    switch (m_pSipMessage->dType) {
    case SipMessageRequest:
        return 0;
    case SipMessageResponse:
        return 1;
    default:
        send_alarm(ALARM_OP_FAILED, "%lX [CMessage::getMessageType] No type", getInstNumber());
        return 2;
    }
}

void CMessage::setProtocol(CTransport::_TransportProtocol protocol)
{
    m_iProtocol = protocol;
    m_Context.setTransport(protocol);
}

void CMessage::setTargetURI(std::unique_ptr<CSipAddrSpec> uri)
{
    // The previous URI is deleted, so pointers got earlier from `getTargetURI` are dead.
    m_pTargetURI = std::move(uri);
}

void CMessage::markWrappersStale(sip::message::Wrapped kind)
{
    sip::message::WrapperCache::clearBuilt(*this, kind);
}

bool CMessage::areWrappersBuilt(sip::message::Wrapped kind) const
{
    return sip::message::WrapperCache::built(*this, kind);
}

// The kind names a word and a bit in it. The first and second words are the base's, and a derived
// class's word leads to the one it registered with `ownWords`. A kind of the other derived class
// falls back to `m_ulHeadersSet`.
void CMessage::markHeaderSet(sip::message::Wrapped kind)
{
    *headerSetWord(sip::message::kindOf(kind).word) |= sip::message::kindOf(kind).bit;
}

bool CMessage::isHeaderSet(sip::message::Wrapped kind) const
{
    return (*headerSetWord(sip::message::kindOf(kind).word) & sip::message::kindOf(kind).bit) != 0;
}
