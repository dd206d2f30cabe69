// Sending: the core forms and hands the text to the network callback, which may suspend the
// message for DNS; the resumption after DNS, and the report of the outcome to the owner.

#include <sip/message/CMessage.h>

#include <sip/io/CIOCom.h>
#include <sip/message/MessageOwners.h>
#include <sip/message/SendContexts.h>
#include <sip/platform/parser/SipPool.h>
#include <sip/platform/support/Host.h>
#include <sip/platform/support/MemPool.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/ProtocolStates.h>

#include <arpa/inet.h>

#include <cstring>
#include <new>
#include <type_traits>

namespace {

constexpr SipU32bit SendOptions = 0x5d;
constexpr SipU32bit PreformedSendOptions = 0x800;
constexpr SipU32bit ExplicitSendOptions = 0x49;
constexpr SipU32bit FirstBufferSize = 3000;
constexpr int MaxRefusedFormations = 3;
constexpr stack::SipResponseValue DnsFailure = 404;

/// The transport-type byte of a send: 4 with 2 for UDP, 1 for TCP, 0x10 for TLS; -1 for another.
int transportTypeOf(CTransport::_TransportProtocol protocol)
{
    switch (protocol) {
    case CTransport::UDP:
        return 4 | 2;
    case CTransport::TCP:
        return 4 | 1;
    case CTransport::TLS:
        return 4 | 0x10;
    default:
        return -1;
    }
}

/// A send's context with the address it names, in one block of the core's pool.
struct SendRecord
{
    SipEventContext context{};
    SipTranspAddr address{};
};
static_assert(std::is_standard_layout_v<SendRecord>, "the context is the record's address");

/// An address that names no host yet, for the message.
SipTranspAddr addressOf(CMessage* message)
{
    SipTranspAddr address{};
    address.pData = message;
    return address;
}

} // namespace

namespace sip::message {

SipEventContext* newSendContext(SipTranspAddr const& address, CMessage* message)
{
    auto* record = new (sip::core::poolAllocate(sizeof(SendRecord))) SendRecord{};
    record->address = address;
    record->context.pTranspAddr = &record->address;
    record->context.pData = message;
    return &record->context;
}

void releaseSendContext(SipEventContext* context)
{
    if (!context)
        return;
    auto* record = reinterpret_cast<SendRecord*>(context);
    record->~SendRecord();
    sip::core::poolRelease(record, sizeof(SendRecord));
}

} // namespace sip::message

int CMessage::sendFormed(unsigned int traceMask, SipTranspAddr& address, SipS8bit type)
{
    SipError err = E_NO_ERROR;
    if (sip_sendToNetwork &&
        sip_sendToNetwork(m_pszFormedMessage, static_cast<SipU32bit>(m_iFormedMessageLength), &address, type,
                          &err))
        return 0;
    SIP_TRACE(traceMask, "%lX [CMessage::send] sip_sendToNetwork FAILED", getInstNumber());
    return -1;
}

int CMessage::send()
{
    SIP_TRACE(TRACE_STACK, "%lX [CMessage::send] Invoked ", getInstNumber());
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::send] SipMessage is not valid", getInstNumber());
        return -1;
    }
    if (m_bAdnsInProgress)
        return 0;
    int const type = transportTypeOf(m_iProtocol);
    if (type < 0) {
        send_alarm(ALARM_OP_FAILED, "%lX [CMessage::send] Invalid protocol", getInstNumber());
        return -1;
    }
    SipTranspAddr address = addressOf(this);
    if (m_pszFormedMessage)
        return sendFormed(TRACE_DISPATCH, address, static_cast<SipS8bit>(type));
    if (prepareToSend() != 0)
        return -1;

    SIP_TRACE(TRACE_DISPATCH, "%lX [CMessage::send] sip_sendMessage (%s:%d)", getInstNumber(),
              getRemoteHost(), getRemotePort());
    // The core keeps the address record with the context and sends to that one.
    SipEventContext* const context = sip::message::newSendContext(address, this);
    // A send from within this message's own send (the DNS cache answered at once) leaves the
    // outcome to that one, which reports it once.
    bool const nested = m_bSendInProgress != 0;
    setSendInProgress(1);
    SipError err = E_NO_ERROR;
    if (sip_sendMessage(m_pSipMessage, SendOptions, context->pTranspAddr, static_cast<SipS8bit>(type),
                        context, &err)) {
        if (nested)
            return 0;
        if (!m_bAdnsInProgress)
            onSendSuccess();
        setSendInProgress(0);
        return 0;
    }
    // The core's buffer was too small: form the text into larger buffers and send that.
    SipU32bit size = FirstBufferSize;
    // Every attempt counts, also one whose send overflowed after its formation, so the loop ends.
    for (int attempt = 1; err == E_BUFFER_OVERFLOW && attempt <= MaxRefusedFormations; ++attempt) {
        size *= 2;
        char* buffer = static_cast<char*>(fast_memget(5, size, &err));
        if (!buffer)
            break;
        SipU32bit length = size;
        if (!sip_formMessage(m_pSipMessage, SendOptions | SIP_OPT_DIRECTBUFFER, buffer, &length, &err)) {
            fast_memfree(5, buffer, nullptr);
            continue;
        }
        SipEventContext* const retry = sip::message::newSendContext(addressOf(this), this);
        retry->pPreformedBuffer = buffer;
        SipBool const sent = sip_sendMessage(m_pSipMessage, PreformedSendOptions, retry->pTranspAddr,
                                             static_cast<SipS8bit>(type), retry, &err);
        fast_memfree(5, buffer, nullptr);
        if (sent) {
            if (nested)
                return 0;
            setSendInProgress(0);
            if (!m_bAdnsInProgress)
                onSendSuccess();
            return 0;
        }
    }
    if (err != E_NO_ERROR)
        SIP_TRACE(TRACE_DISPATCH, "[CMessage::send] sip_sendMessage FAILED");
    if (!nested)
        setSendInProgress(0);
    return -1;
}

int CMessage::send(char const* host, int port, CTransport::_TransportProtocol protocol)
{
    if (!isValid()) {
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::send] SipMessage is not valid", getInstNumber());
        return -1;
    }
    if (!host || !isipv4(host))
        return -1;
    int const type = transportTypeOf(protocol);
    if (type < 0) {
        send_alarm(ALARM_OP_FAILED, "%lX [CMessage::send] Invalid protocol", getInstNumber());
        return -1;
    }
    SipTranspAddr address = addressOf(this);
    if (isipv6(host) == 1)
        std::strncpy(address.dIpv6, host, 46);
    else
        std::strncpy(address.dIpv4, host, 15);
    address.dPort = static_cast<SipU16bit>(port);
    if (m_pszFormedMessage)
        return sendFormed(TRACE_DEBUG, address, static_cast<SipS8bit>(type));

    SIP_TRACE(TRACE_DISPATCH, "%lX [CMessage::send] sip_sendMessage (%s:%d)", getInstNumber(),
              getRemoteHost(), getRemotePort());
    SipEventContext* const context = sip::message::newSendContext(address, this);
    SipError err = E_NO_ERROR;
    if (sip_sendMessage(m_pSipMessage, ExplicitSendOptions, context->pTranspAddr, static_cast<SipS8bit>(type),
                        context, &err)) {
        if (!m_bAdnsInProgress)
            onSendSuccess();
        return 0;
    }
    if (err != E_NO_ERROR)
        SIP_TRACE(TRACE_DISPATCH, "%lX [CMessage::send] sip_sendMessage (%s:%d) FAILED", getInstNumber(),
                  getRemoteHost(), getRemotePort());
    return -1;
}

void CMessage::onSendSuccess()
{
    SIP_TRACE(TRACE_STACK, "%lX [CMessage::onSendSuccess] Invoked", getInstNumber());
    if (m_pParentTransaction)
        sip::message::owners().transactionSendSuccess(m_pParentTransaction, this);
    else if (m_pParentDialog)
        sip::message::owners().dialogSendSuccess(m_pParentDialog, this);
}

void CMessage::onSendFailed(stack::SipResponseValue code)
{
    SIP_TRACE(TRACE_DISPATCH, "%lX [CMessage::onSendFailed]", getInstNumber());
    if (m_pParentTransaction) {
        SIP_TRACE(TRACE_DISPATCH, "%lX [CMessage::onSendFailed] : call the parent transaction",
                  getInstNumber());
        sip::message::owners().transactionSendFailed(m_pParentTransaction, this, code);
    } else if (m_pParentDialog) {
        SIP_TRACE(TRACE_DISPATCH, "%lX [CMessage::onSendFailed] : call the parent dialog", getInstNumber());
        sip::message::owners().dialogSendFailed(m_pParentDialog, this, code);
    } else if (m_pMngData && m_pMngData->getIOCom()) {
        SIP_TRACE(TRACE_DISPATCH, "%lX [CMessage::onSendFailed] : call the IO Com", getInstNumber());
        sip::message::owners().ioComSendFailed(m_pMngData, this, code);
    }
}

void CMessage::fnCallBackAfterDns(void* message)
{
    auto* self = static_cast<CMessage*>(message);
    if (!self)
        return;
    self->callBackAfterDns();
    release(self); // the reference the network callback took for the query
}

int CMessage::callBackAfterDns()
{
    sockaddr_in6 address{};
    CIOCom* ioCom = m_pMngData ? m_pMngData->getIOCom() : nullptr;
    if (!ioCom || ioCom->DnsQueryInCache(getRemoteHostCBrvStr(), address, getProtocol()) != 1) {
        onSendFailed(DnsFailure);
        return 0;
    }
    sendAfterDnsResolution(address);
    if (m_pParentTransaction &&
        sip::message::owners().transactionReason(m_pParentTransaction) == stack::RequestEmissionFailed)
        return 0;
    return 1;
}

void CMessage::sendAfterDnsResolution(sockaddr_in6 address)
{
    if (updateAfterDnsResolution(address) != 1)
        return;
    // Text formed before the answer goes out again as it is, a road that reports nothing; text
    // formed now is sent by the core, and send() reports it. Inside a send of the message's own
    // (an answer from the DNS cache), that send reports.
    bool const reportHere = m_pszFormedMessage != nullptr && !m_bSendInProgress;
    if (send() == -1) {
        onSendFailed(DnsFailure);
        SIP_TRACE(TRACE_STACK, "%lX [CMessage::sendAfterDnsResolution] send FAILED", getInstNumber());
        return;
    }
    SIP_TRACE(TRACE_STACK, "%lX [CMessage::sendAfterDnsResolution] send SUCCESS", getInstNumber());
    if (reportHere)
        onSendSuccess();
}

int CMessage::updateAfterDnsResolution(sockaddr_in6 address)
{
    setAdnsInProgress(0);
    resetDnsTimer();
    static constexpr unsigned char none[16] = {};
    if (std::memcmp(&address.sin6_addr, none, sizeof none) == 0) {
        onSendFailed(DnsFailure);
        return 0;
    }
    if (address.sin6_port != 0)
        m_iRemotePort = ntohs(address.sin6_port);
    char text[INET6_ADDRSTRLEN] = {};
    if (IN6_IS_ADDR_V4MAPPED(&address.sin6_addr))
        inet_ntop(AF_INET, &address.sin6_addr.s6_addr[12], text, sizeof text);
    else
        inet_ntop(AF_INET6, &address.sin6_addr, text, sizeof text);
    SIP_TRACE(TRACE_DNS, "%lx [CMessage::updateAfterDnsResolution] resolution %s => %s, port:%d",
              getInstNumber(), getRemoteHost(), text, m_iRemotePort);
    m_strRemoteHost = text;
    if (getMessageType() != 0)
        return 1;
    // A request's Via is about to change: its text is formed again on the next send.
    freeFormedMessage();
    if (updateRequestAfterDns() != 1) {
        onSendFailed(DnsFailure);
        return 0;
    }
    return 1;
}
