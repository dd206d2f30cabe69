// The application trace: the full text of the messages of a dialog, each written once, by the
// stack or by the application, according to the kind and direction of the message.

#include <sip/message/CMessage.h>

#include <sip/message/MessageOwners.h>
#include <sip/message/MessageText.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/ProtocolStates.h>

#include <tcl.h>

#include <cstring>
#include <string>

namespace {

constexpr char Received = 1;
constexpr char Sent = 0;
constexpr SipU32bit TraceOptions = 0x5d;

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
        std::string const text(m_pszFormedMessage, static_cast<std::size_t>(m_iFormedMessageLength));
        traceMsgIfAppliTraceEff(text.c_str(), direction, host, port, protocol);
        return 0;
    }
    std::string text;
    if (!m_pSipMessage || !sip::message::formMessageText(m_pSipMessage, TraceOptions, text))
        return -1;
    traceMsgIfAppliTraceEff(text.c_str(), direction, host, port, protocol);
    return 0;
}

void CMessage::traceMsgIfAppliTraceEff(char const* text, char direction, char const* host, unsigned int port,
                                       CTransport::_TransportProtocol protocol)
{
    // The SRTP keys are masked where the trace is written.
    int const length = text ? static_cast<int>(std::strlen(text)) : 0;
    Tcl_DString external;
    Tcl_DStringInit(&external);
    char const* converted = Tcl_UtfToExternalDString(nullptr, text ? text : "", length, &external);
    if (direction == Received && !host) {
        host = getRemoteHost();
        port = static_cast<unsigned int>(getRemoteEmitPort());
        protocol = getProtocol();
    }
    static char const head[] = "\n----------------------utf8-----------------------\n";
    static char const tail[] = "-------------------------------------------------";
    char const* what = direction == Received ? "RECEIVE MESSAGE FROM NETWORK" : "SEND MESSAGE TO NETWORK";
    if (host)
        trace_out_with_filter("%s (%s:%d [%s]) (BUFF LEN = %d)%s%s%s", what, host, static_cast<int>(port),
                              stack::transportProtocolText(protocol), length, head, converted, tail);
    else
        trace_out_with_filter("%s (BUFF LEN = %d)%s%s%s", what, length, head, converted, tail);
    Tcl_DStringFree(&external);
}
