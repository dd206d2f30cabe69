/*
 * Checks the capture files that Logger writes, by reading them back with libpcap and by looking at
 * their raw bytes. Each test enables the writer on a path in a temporary folder, hands it messages
 * with their addresses and ports, and examines the resulting records. Every message is expected as
 * one Ethernet frame with IPv4 and TCP headers in front. The files are read while the writer may
 * still have them open, so a record has to reach the file before tracePcap returns.
 */
#include <sip/stack/Logger.h>

#include "TempFolder.h"

#include <gtest/gtest.h>
#include <pcap/pcap.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One packet as read back. captured is the number of bytes stored in the file, original the length
// before any cut; they differ only for a frame beyond the snapshot length.
struct Record
{
    std::uint32_t captured;
    std::uint32_t original;
    std::vector<unsigned char> frame;

    // Reads two bytes in network order, high byte first: 0x08 0x00 gives 0x0800. The offset is not
    // checked, so the frame must reach past it.
    unsigned int at16(std::size_t offset) const { return frame[offset] << 8 | frame[offset + 1]; }
    // The message starts after 58 header bytes: 14 for Ethernet, 20 for IPv4 and 24 from the TCP
    // ports on. A shorter frame must not be passed through here.
    std::string payload() const { return std::string(frame.begin() + 58, frame.end()); }
};

/// The records of a capture file as libpcap reads them; empty when libpcap refuses the file.
std::vector<Record> readWithLibpcap(std::string const& path, int* linkType = nullptr)
{
    char error[PCAP_ERRBUF_SIZE] = {};
    pcap_t* capture = pcap_open_offline(path.c_str(), error);
    if (capture == nullptr) {
        // The ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded and an empty list returned.
        ADD_FAILURE() << error;
        return {};
    }
    if (linkType) {
        *linkType = pcap_datalink(capture);
    }
    std::vector<Record> records;
    pcap_pkthdr* header = nullptr;
    unsigned char const* data = nullptr;
    // An error ends the loop just like the end of the file, so a damaged record shows up as a
    // missing one in the counts that tests compare.
    while (pcap_next_ex(capture, &header, &data) == 1) {
        // libpcap may reuse its buffer on the next read, so the bytes are copied.
        records.push_back(
            {header->caplen, header->len, std::vector<unsigned char>(data, data + header->caplen)});
    }
    pcap_close(capture);
    return records;
}

std::vector<unsigned char> bytesOf(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string sipMessage(std::size_t length)
{
    std::string text = "SIP/2.0 200 OK\r\nContent-Length: 0\r\n\r\n";
    // Pads the 37 characters of the response with x. A length below 37 would cut the headers
    // instead.
    text.resize(length, 'x');
    return text;
}

class Capture : public ::testing::Test
{
protected:
    void trace(std::string const& message, char const* source = "10.0.0.1", unsigned short sourcePort = 5061,
               char const* destination = "192.0.2.7", unsigned short destinationPort = 40000)
    {
        writer.tracePcap(reinterpret_cast<unsigned char const*>(message.data()),
                         static_cast<unsigned int>(message.size()), source, sourcePort, destination,
                         destinationPort);
    }

    TempFolder folder;
    // Built from folder, which must therefore be declared first.
    std::string path = folder.file("tls.pcap");
    Logger writer;
};

} // namespace

TEST_F(Capture, WritesAFileThatLibpcapReadsAsEthernetFrames)
{
    ASSERT_EQ(writer.enablePcap(path.c_str()), 1);
    EXPECT_EQ(writer.isEnabled(), 1);
    std::string const message = sipMessage(300);
    trace(message);

    std::vector<unsigned char> const file = bytesOf(path);
    ASSERT_GE(file.size(), 8u);
    // The pcap magic number and version 2.4, with the high byte first.
    EXPECT_EQ(std::vector<unsigned char>(file.begin(), file.begin() + 8),
              (std::vector<unsigned char>{0xA1, 0xB2, 0xC3, 0xD4, 0x00, 0x02, 0x00, 0x04}));
    // 24 bytes of file header, then 374 for the record: its own 16-byte header, 58 bytes of packet
    // headers and the 300 of the message.
    EXPECT_EQ(file.size(), 24u + 374u);

    int linkType = 0;
    std::vector<Record> const records = readWithLibpcap(path, &linkType);
    EXPECT_EQ(linkType, DLT_EN10MB);
    ASSERT_EQ(records.size(), 1u);
    Record const& record = records[0];
    EXPECT_EQ(record.captured, 358u);
    EXPECT_EQ(record.original, 358u);
    EXPECT_EQ(record.at16(12), 0x0800u); // IPv4
    // The whole frame of 358 bytes less the 14 of Ethernet.
    EXPECT_EQ(record.at16(16), 344u);    // IPv4 total length
    EXPECT_EQ(record.frame[23], 6);      // TCP
    EXPECT_EQ(std::vector<unsigned char>(record.frame.begin() + 26, record.frame.begin() + 34),
              (std::vector<unsigned char>{10, 0, 0, 1, 192, 0, 2, 7}));
    EXPECT_EQ(record.at16(34), 5061u);
    EXPECT_EQ(record.at16(36), 40000u);
    EXPECT_EQ(record.payload(), message);
}

TEST_F(Capture, GivesEachIpv4HeaderAValidChecksum)
{
    ASSERT_EQ(writer.enablePcap(path.c_str()), 1);
    trace(sipMessage(120));
    trace(sipMessage(57), "172.16.5.4", 5061, "10.200.30.40", 5070);
    for (Record const& record : readWithLibpcap(path)) {
        std::uint32_t sum = 0;
        for (std::size_t offset = 14; offset < 34; offset += 2) {
            sum += record.at16(offset);
        }
        // Adding the carry back in can produce a new carry, so it is done twice. A header summed
        // together with its correct checksum gives all ones.
        sum = (sum & 0xFFFF) + (sum >> 16);
        sum = (sum & 0xFFFF) + (sum >> 16);
        EXPECT_EQ(sum, 0xFFFFu);
    }

    // RFC 1071, 3: the example sum of 00 01 f2 03 f4 f5 f6 f7 is ddf2, its complement 220d.
    unsigned char example[] = {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7};
    // The result is already in network order, so its bytes are compared as they lie in memory;
    // comparing the number would depend on the host.
    unsigned short const stored = Logger::checksum(example, sizeof example);
    auto const* bytes = reinterpret_cast<unsigned char const*>(&stored);
    EXPECT_EQ(bytes[0], 0x22);
    EXPECT_EQ(bytes[1], 0x0d);
    unsigned char odd[] = {0x01, 0x02, 0x03}; // 0102 + 0300 = 0402
    unsigned short const oddSum = Logger::checksum(odd, sizeof odd);
    bytes = reinterpret_cast<unsigned char const*>(&oddSum);
    // An odd last byte counts as the high half of a word. The complement of 0402 is fbfd.
    EXPECT_EQ(bytes[0], 0xfb);
    EXPECT_EQ(bytes[1], 0xfd);
}

TEST_F(Capture, KeepsEveryByteOfLongMessages)
{
    ASSERT_EQ(writer.enablePcap(path.c_str()), 1);
    std::vector<std::string> const messages = {sipMessage(1970), sipMessage(1971), sipMessage(4023),
                                               sipMessage(20000)};
    // All four go into one file, so a wrong length in one record would also upset the reading of
    // those behind it.
    for (std::string const& message : messages) {
        trace(message);
    }
    std::vector<Record> const records = readWithLibpcap(path);
    ASSERT_EQ(records.size(), messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(records[i].captured, messages[i].size() + 58);
        EXPECT_EQ(records[i].original, messages[i].size() + 58);
        EXPECT_EQ(records[i].payload(), messages[i]);
    }
}

TEST_F(Capture, CutsAMessageBeyondTheSnapshotLengthAndSaysSo)
{
    ASSERT_EQ(writer.enablePcap(path.c_str()), 1);
    std::string const message = sipMessage(70000);
    trace(message);
    std::vector<Record> const records = readWithLibpcap(path);
    ASSERT_EQ(records.size(), 1u);
    // The limit of 65535 covers the headers too, which leaves 65477 bytes of the message, while
    // original still reports 70000 + 58.
    EXPECT_EQ(records[0].captured, 65535u);
    EXPECT_EQ(records[0].original, 70058u);
    EXPECT_EQ(records[0].payload(), message.substr(0, 65535 - 58));
}

TEST_F(Capture, WritesAllOnesForAnAddressThatIsNotDottedIpv4)
{
    ASSERT_EQ(writer.enablePcap(path.c_str()), 1);
    trace(sipMessage(80), "2001:db8::1", 5061, "peer.example.com", 5061);
    std::vector<Record> const records = readWithLibpcap(path);
    ASSERT_EQ(records.size(), 1u);
    // Other address forms are not resolved and do not stop the record: both address fields, eight
    // bytes in all, are filled with 255.
    EXPECT_EQ(std::vector<unsigned char>(records[0].frame.begin() + 26, records[0].frame.begin() + 34),
              std::vector<unsigned char>(8, 255));
}

TEST_F(Capture, WritesNothingUnlessEnabled)
{
    trace(sipMessage(80)); // never enabled
    EXPECT_EQ(writer.isEnabled(), 0);
    ASSERT_EQ(writer.enablePcap(path.c_str()), 1);
    trace(sipMessage(80));
    writer.disablePcap();
    EXPECT_EQ(writer.isEnabled(), 0);
    trace(sipMessage(90));
    EXPECT_EQ(readWithLibpcap(path).size(), 1u);
}

TEST_F(Capture, KeepsItsFirstFileWhenEnabledAgain)
{
    std::string const other = folder.file("other.pcap");
    ASSERT_EQ(writer.enablePcap(path.c_str()), 1);
    // 0 here means that this call opened nothing, not that capturing is off: the first file goes
    // on receiving records, and the second is never created.
    EXPECT_EQ(writer.enablePcap(other.c_str()), 0);
    trace(sipMessage(100));
    EXPECT_EQ(readWithLibpcap(path).size(), 1u);
    struct stat ignored
    {};
    EXPECT_NE(::stat(other.c_str(), &ignored), 0);
}

TEST_F(Capture, StaysDisabledWhenTheFileCannotBeCreated)
{
    EXPECT_EQ(writer.enablePcap(folder.file("no/such/folder.pcap").c_str()), 0);
    EXPECT_EQ(writer.enablePcap(nullptr), 0);
    EXPECT_EQ(writer.isEnabled(), 0);
}

TEST_F(Capture, KeepsTheDecryptedTrafficForItsOwnerOnly)
{
    // The file exists beforehand with wider permissions. The mode given when opening a file
    // applies only to one newly created, so an existing file has to be restricted separately or
    // replaced.
    folder.write("tls.pcap", "old content");
    ::chmod(path.c_str(), 0644);
    ASSERT_EQ(writer.enablePcap(path.c_str()), 1);
    struct stat status
    {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_size, 24); // emptied, then the file header
}
