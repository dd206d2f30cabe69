#pragma once

class CMessage;

/// The application's choice of DNS servers for a message. The application derives it and hands
/// an object to the configuration (`CMngData::setDnsLocate`), which owns it from then on.
class CDnsLocate
{
public:
    virtual ~CDnsLocate() = default;

    /// Writes the primary and the secondary DNS server for the message as zero-terminated texts
    /// into the two buffers (20 bytes each, empty on entry), and may write the server type. 0 when
    /// it chose; otherwise the configuration's servers are used.
    virtual int getDnsServers(CMessage* message, char* primary, char* secondary, unsigned int* type) = 0;
};
