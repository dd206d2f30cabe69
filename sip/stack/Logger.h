#pragma once

#include <cstdio>
#include <memory>
#include <vector>

/// Writes SIP messages into a pcap capture file, each as one TCP segment in an IPv4 packet in an
/// Ethernet frame, with the message's real addresses and ports and fixed link-layer and TCP values.
///
/// The application creates the writer, opens the file with `enablePcap` and hands the writer to the
/// configuration (`CMngData::setSecureLog`); the communicator then writes every message that it
/// sends or receives over TLS. The file holds those messages in the clear, so it is readable by its
/// owner only. Nothing here traces or raises an alarm: a write error silently ends the capture.
class Logger
{
public:
    Logger() = default;
    Logger(Logger const&) = delete;
    Logger& operator=(Logger const&) = delete;
    /// Closes the file if one is open.
    virtual ~Logger();

    /// Creates or empties the file and writes the pcap file header; 1, and the writer is enabled.
    /// 0 when a file is already open (it stays in use) or when the file cannot be created.
    int enablePcap(char const* path);
    /// Closes the file, if one is open, and disables the writer.
    void disablePcap();
    int isEnabled() const { return m_bEnabled ? 1 : 0; }

    /// Appends one record for the message of `length` bytes sent from the source address and port
    /// to the destination address and port. An address that is not a dotted IPv4 address is
    /// written as 255.255.255.255. Does nothing unless the writer is enabled and its file healthy.
    void tracePcap(unsigned char const* message, unsigned int length, char const* sourceAddress,
                   unsigned short sourcePort, char const* destinationAddress, unsigned short destinationPort);

    /// The Internet checksum (RFC 1071) of a byte range, in network byte order, ready to store.
    static unsigned short checksum(unsigned char* bytes, unsigned int length);

private:
    struct FileCloser
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    bool m_bEnabled = false;
    std::unique_ptr<std::FILE, FileCloser> m_file;
    std::vector<unsigned char> m_record; // reused from one record to the next
};
