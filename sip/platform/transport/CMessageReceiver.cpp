/*
 * Wraps a datagram's bytes in a Tcl object and hands it on as a UDP message.
 */
#include <sip/platform/transport/CMessageReceiver.h>

#include <sip/platform/transport/MessageBytes.h>

#include <tcl.h>

void CMessageReceiver::onReceiveDatagram(std::string_view bytes, char const* sourceAddress,
                                         unsigned short sourcePort, char const* localAddress,
                                         unsigned short localPort)
{
    Tcl_Obj* message = sip::transport::newMessageObject(bytes);
    onReceiveMessage(message, sourceAddress, sourcePort, CTransport::UDP, localAddress, localPort);
    // A receiver that keeps the message needs a reference of its own, since this one ends here.
    Tcl_DecrRefCount(message);
}
