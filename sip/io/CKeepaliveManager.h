#pragma once

/// What the communicator asks of a keep-alive manager, an application's object given with
/// `CIOCom::setKeepaliveManager`. Without one the communicator leaves pings unanswered and answers
/// 0 to link and address events.
class CKeepaliveManager
{
public:
    /// A ping (a buffer beginning with CR LF) came from the address; 1 has it answered with CR LF.
    virtual int onPingReceived(char const* address, char const* text) = 0;
    /// The link towards the address and port is down; the answer is the communicator's.
    virtual int onLinkDown(char const* address, int port) = 0;
    /// The stack's own address changed; the answer is the communicator's.
    virtual int onIPAddrChanged(char const* address) = 0;

protected:
    ~CKeepaliveManager() = default;
};
