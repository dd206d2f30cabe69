#include <sip/io/CIOCom.h>

#include <sip/platform/support/Trace.h>

#include <tcl.h>

void CIOCom::onReceiveMessage(Tcl_Obj* message, char const* sourceAddress, unsigned short sourcePort,
                              CTransport::_TransportProtocol protocol, char const* localAddress)
{
    if (message == nullptr) {
        send_alarm(ALARM_CORE_FAILED, "[CIOCom::onReceiveMessage] Received message is not valid");
        return;
    }
    // Nothing takes received messages yet: the bytes are consumed.
    Tcl_SetObjLength(message, 0);
}
