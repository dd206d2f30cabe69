#pragma once

namespace sip::transport {

/// What a listener applies to its own socket and to the connections that it accepts or starts.
struct ListenerSettings
{
    unsigned char ipTos = 0;
    /// Socket priority, which the kernel maps to the VLAN priority of outgoing frames.
    unsigned char vlanPrio = 0;
    /// Non-zero sets the don't-fragment bit on datagrams.
    unsigned int dontFragment = 0;
    char switchUdpToTcp = 0;
    /// An idle connection closes after this long; 0 or less keeps it open.
    int keepOpenMilliS = 0;
};

} // namespace sip::transport
