// The application trace: the full text of the messages of a dialog, each written once, by the
// stack or by the application, according to the kind and direction of the message.

#include <sip/message/CMessage.h>

#include <sip/message/MessageOwners.h>
#include <sip/message/MessageText.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/ProtocolStates.h>

#include <tcl.h>

#include <string>
#include <string_view>

namespace {

constexpr char Received = 1;
constexpr char Sent = 0;
constexpr SipU32bit TraceOptions = 0x5d;

/// The record of one message text: the bytes converted to the system encoding between the rules,
/// the length before conversion. The SRTP keys are masked where the trace is written.
std::string appliTraceRecord(std::string_view text, char direction, char const* host, unsigned int port,
                             CTransport::_TransportProtocol protocol)
{
    Tcl_DString external;
    Tcl_DStringInit(&external);
    Tcl_UtfToExternalDString(nullptr, text.data(), static_cast<int>(text.size()), &external);
    std::string record = direction == Received ? "RECEIVE MESSAGE FROM NETWORK" : "SEND MESSAGE TO NETWORK";
    if (host)
        record += std::string(" (") + host + ":" + std::to_string(port) + " [" +
                  stack::transportProtocolText(protocol) + "])";
    record += " (BUFF LEN = " + std::to_string(text.size()) + ")";
    record += "\n----------------------utf8-----------------------\n";
    record.append(Tcl_DStringValue(&external), static_cast<std::size_t>(Tcl_DStringLength(&external)));
    record += "-------------------------------------------------";
    Tcl_DStringFree(&external);
    return record;
}

} // namespace

int CMessage::isAppliTraceEnabled()
{
    CDialog* dialog = getParentDialog();
    return dialog ? sip::message::owners().dialogAppliTraceEnabled(dialog) : 0;
}

int CMessage::traceMsgIfAppliTraceByStack(char const* host, unsigned int port,
                                          CTransport::_TransportProtocol protocol)
{
    return traceMsgIfAppliTrace(1, 0, host, port, protocol);
}

int CMessage::traceMsgIfAppliTraceByStackForced(char const* host, unsigned int port,
                                                CTransport::_TransportProtocol protocol)
{
    return traceMsgIfAppliTrace(1, 1, host, port, protocol);
}

int CMessage::traceMsgIfAppliTraceByOther(char const* host, unsigned int port,
                                          CTransport::_TransportProtocol protocol)
{
    return traceMsgIfAppliTrace(0, 0, host, port, protocol);
}

int CMessage::traceMsgIfAppliTraceByOtherForced(char const* host, unsigned int port,
                                                CTransport::_TransportProtocol protocol)
{
    return traceMsgIfAppliTrace(0, 1, host, port, protocol);
}

int CMessage::traceMsgIfAppliTrace(char byStack, char forced, char const* host, unsigned int port,
                                   CTransport::_TransportProtocol protocol)
{
    int const type = getMessageType();
    if (type == 2)
        return -1;
    // A request we are client of is being sent; a response we are client of was received.
    bool const received = type == 0 ? !isClient() : isClient();
    if (!forced) {
        if (received && isReceivedMsgTypeAppliTraceByStack() != byStack)
            return 0;
        if (!received && !byStack)
            return 0;
    }
    char const direction = received ? Received : Sent;
    if (m_pszFormedMessage) {
        // The bytes as they were formed, by their stored length: a body may hold NUL bytes.
        writeAppliTrace(
            std::string_view(m_pszFormedMessage, static_cast<std::size_t>(m_iFormedMessageLength)), direction,
            host, port, protocol);
        return 0;
    }
    std::string text;
    if (!m_pSipMessage || !sip::message::formMessageText(m_pSipMessage, TraceOptions, text))
        return -1;
    writeAppliTrace(text, direction, host, port, protocol);
    return 0;
}

void CMessage::traceMsgIfAppliTraceEff(char const* text, char direction, char const* host, unsigned int port,
                                       CTransport::_TransportProtocol protocol)
{
    writeAppliTrace(text ? std::string_view(text) : std::string_view(), direction, host, port, protocol);
}

void CMessage::writeAppliTrace(std::string_view text, char direction, char const* host, unsigned int port,
                               CTransport::_TransportProtocol protocol)
{
    if (direction == Received && !host) {
        host = getRemoteHost();
        port = static_cast<unsigned int>(getRemoteEmitPort());
        protocol = getProtocol();
    }
    traceFilteredText(appliTraceRecord(text, direction, host, port, protocol));
}
