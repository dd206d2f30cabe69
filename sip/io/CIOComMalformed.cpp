#include <sip/io/CIOCom.h>

#include <sip/headers/extension/CSipWarning.h>
#include <sip/io/CDispatcher.h>
#include <sip/io/MalformedFaults.h>
#include <sip/io/ParserQuestions.h>
#include <sip/io/ReceivedMessage.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/parser/SipCore.h>
#include <sip/platform/support/Trace.h>
#include <sip/services/CHeadersService.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CoreErrors.h>

namespace {

// Options of the lenient decode: faults are recorded instead of refusing the message.
constexpr SipU32bit MALFORMED_OPTIONS = 0xa0;
/// The warning code of a fault of the received text (RFC 3261, 20.43: miscellaneous warning).
constexpr int MALFORMED_WARNING_CODE = 399;

} // namespace

CMessage* CIOCom::getMalformedMessage(char* text, int length)
{
    CMngData const* mng = m_pReceiver ? m_pReceiver->getMngData() : getMngData();
    SipU32bit const options =
        MALFORMED_OPTIONS | (mng && mng->isMessageBodyParsed() == 0 ? SIP_OPT_NOPARSEBODY : 0);
    SIP_TRACE(TRACE_TRANSPORT, "[CIOCom::getMalformedMessage]");
    SipMessage* core = nullptr;
    SipError err = E_NO_ERROR;
    bGetMalformedMessage = true;
    // No remainder is asked for: what follows the message is not used.
    SipBool const decoded = text != nullptr && length > 0 &&
                            sip_decodeMessageWithoutCallback(
                                text, &core, options, static_cast<SipU32bit>(length), nullptr, nullptr, &err);
    bGetMalformedMessage = false;
    if (!decoded) {
        SIP_TRACE(TRACE_DEBUG, "[CIOCom::getMalformedMessage] sip_decodeMessageWithoutCallback FAILED => %s",
                  stack::getVoziruErrorAsString(err));
        return nullptr;
    }
    switch (core->dType) {
    case SipMessageRequest: {
        auto* request = new CRequest(core, mng);
        SIP_TRACE(TRACE_DETAIL, "[CIOCom::getMalformedMessage] CRequest %lX ref=1", request->getInstNumber());
        return request;
    }
    case SipMessageResponse: {
        auto* response = new CResponse(core, mng);
        SIP_TRACE(TRACE_DETAIL, "[CIOCom::getMalformedMessage] CResponse %lX ref=1",
                  response->getInstNumber());
        return response;
    }
    default:
        SIP_TRACE(TRACE_TRANSPORT, "[CIOCom::getMalformedMessage] Invalid type");
        sip_freeSipMessage(core);
        return nullptr;
    }
}

void CIOCom::onMalformedMessage(char* text, int length, char const* sourceAddress, unsigned short sourcePort,
                                CTransport::_TransportProtocol protocol, ETH_INDEX eth, char const* reason,
                                int localPort)
{
    sip::io::Held<CMessage> const message(getMalformedMessage(text, length));
    if (!message || message->getMessageType() != 0)
        return;
    auto* request = static_cast<CRequest*>(message.get());
    SIP_TRACE(TRACE_TRANSPORT, "[CIOCom::onMalformedMessage] Debug Log: The Ethernet Value is:%d\n", eth);
    request->getContext()->setEthernetInterface(eth);

    if (request->getMethod() == stack::ACK) {
        if (CResponse* kept = findAutomaticResponse(request); kept && removeAutomaticResponse(kept) == 0)
            CMessage::release(kept);
        return;
    }
    sip::io::MalformedFaults const faults = sip::io::faultsOf(*request);
    if (faults.badVia)
        return;
    // The 400 goes back to the sender as any stateless answer does, not to the names of a
    // message that could not be read.
    request->setProtocol(protocol);
    request->setRemoteHost(sourceAddress);
    request->setRemoteEmitPort(sourcePort);
    request->setLocalPort(localPort);
    markReturnAddress(request->getFirstViaHeader(), sourceAddress, sourcePort, protocol);
    // Each fault is a Warning 399 whose agent is the stack on the interface the buffer came in on.
    CMngData const* mng = request->getMngData();
    ETH_INDEX const agentEth = mng ? mng->interfaceInUse(eth) : ETH_0;
    char const* agent = mng ? mng->getStackUrl(agentEth) : nullptr;
    CHeadersService headers;
    for (std::string const& warning : faults.warnings) {
        SIP_TRACE(TRACE_TRANSPORT, "[CIOCom::onMalformedMessage] Warning 399 : %s", warning.c_str());
        headers.addWarningHeader(CSipWarning(MALFORMED_WARNING_CODE, agent, warning.c_str()), 0);
    }
    sendResponse(stack::BAD_REQUEST, request, faults.warnings.empty() ? nullptr : &headers, reason);
}
