#pragma once

/// What the communicator would ask of a keep-alive manager. The library makes none: the
/// communicator holds a null one and skips every step that would use it.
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
