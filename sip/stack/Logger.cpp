#include <sip/stack/Logger.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t PCAP_MAGIC = 0xA1B2C3D4;
constexpr std::uint16_t PCAP_VERSION_MAJOR = 2;
constexpr std::uint16_t PCAP_VERSION_MINOR = 4;
constexpr std::uint32_t SNAPSHOT_LENGTH = 65535;
constexpr std::uint32_t LINKTYPE_ETHERNET = 1;

// Where the parts of a record begin: the record header, then the frame.
constexpr std::size_t ETHERNET = 16;
constexpr std::size_t IPV4 = 30;
constexpr std::size_t TCP = 50;
constexpr std::size_t PAYLOAD = 74;
constexpr std::size_t FRAME_HEADERS = PAYLOAD - ETHERNET; // Ethernet 14, IPv4 20, TCP 24
constexpr std::size_t IPV4_HEADER = TCP - IPV4;

constexpr unsigned char DESTINATION_MAC[] = {0x0E, 0x4B, 0x71, 0x01, 0x02, 0x03};
constexpr unsigned char SOURCE_MAC[] = {0x0E, 0x4B, 0x71, 0x04, 0x05, 0x06};

void put16(unsigned char* at, std::uint32_t value)
{
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value);
}

void put32(unsigned char* at, std::uint32_t value)
{
    put16(at, value >> 16);
    put16(at + 2, value);
}

// As inet_addr does, anything that is not a dotted IPv4 address gives 255.255.255.255.
void putAddress(unsigned char* at, char const* address)
{
    in_addr_t inNetworkOrder = address ? inet_addr(address) : INADDR_NONE;
    std::memcpy(at, &inNetworkOrder, 4);
}

} // namespace

Logger::~Logger() = default;

int Logger::enablePcap(char const* path)
{
    if (m_file != nullptr || path == nullptr) {
        return 0;
    }
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        return 0;
    }
    // An existing file keeps its mode through O_CREAT; decrypted traffic is for its owner only.
    std::unique_ptr<std::FILE, FileCloser> file(::fchmod(fd, S_IRUSR | S_IWUSR) == 0 ? ::fdopen(fd, "wb")
                                                                                     : nullptr);
    if (file == nullptr) {
        ::close(fd);
        return 0;
    }
    unsigned char header[24] = {};
    put32(header, PCAP_MAGIC);
    put16(header + 4, PCAP_VERSION_MAJOR);
    put16(header + 6, PCAP_VERSION_MINOR);
    put32(header + 16, SNAPSHOT_LENGTH);
    put32(header + 20, LINKTYPE_ETHERNET);
    if (std::fwrite(header, sizeof header, 1, file.get()) != 1 || std::fflush(file.get()) != 0) {
        return 0;
    }
    m_file = std::move(file);
    m_bEnabled = true;
    return 1;
}

void Logger::disablePcap()
{
    m_file.reset();
    m_bEnabled = false;
}

void Logger::tracePcap(unsigned char const* message, unsigned int length, char const* sourceAddress,
                       unsigned short sourcePort, char const* destinationAddress,
                       unsigned short destinationPort)
{
    if (!m_bEnabled || m_file == nullptr || std::ferror(m_file.get())) {
        return;
    }
    if (message == nullptr) {
        length = 0;
    }
    // A message too long for the snapshot length is cut to it; the original length tells.
    std::size_t frameLength = FRAME_HEADERS + length;
    std::size_t captured = std::min<std::size_t>(frameLength, SNAPSHOT_LENGTH);
    std::size_t payload = captured - FRAME_HEADERS;

    m_record.assign(ETHERNET + captured, 0);
    unsigned char* record = m_record.data();

    unsigned char* tcp = record + TCP;
    put16(tcp, sourcePort);
    put16(tcp + 2, destinationPort);
    put32(tcp + 4, 1);       // sequence number
    put16(tcp + 12, 0x6018); // a 24-byte header; PSH and ACK
    put16(tcp + 14, 400);    // window
    put16(tcp + 16, 0xEAF6); // a constant: readers do not check it

    unsigned char* ip = record + IPV4;
    ip[0] = 0x45;
    put16(ip + 2, static_cast<std::uint16_t>(length + IPV4_HEADER + 24));
    ip[8] = 64; // time to live
    ip[9] = 6;  // TCP
    putAddress(ip + 12, sourceAddress);
    putAddress(ip + 16, destinationAddress);
    unsigned short sum = checksum(ip, IPV4_HEADER);
    std::memcpy(ip + 10, &sum, 2);

    unsigned char* ethernet = record + ETHERNET;
    std::memcpy(ethernet, DESTINATION_MAC, 6);
    std::memcpy(ethernet + 6, SOURCE_MAC, 6);
    put16(ethernet + 12, 0x0800);

    timeval now{};
    ::gettimeofday(&now, nullptr);
    put32(record, static_cast<std::uint32_t>(now.tv_sec));
    put32(record + 4, static_cast<std::uint32_t>(now.tv_usec));
    put32(record + 8, static_cast<std::uint32_t>(captured));
    put32(record + 12, static_cast<std::uint32_t>(frameLength));

    if (payload > 0) {
        std::memcpy(record + PAYLOAD, message, payload);
    }
    std::fwrite(record, m_record.size(), 1, m_file.get());
    std::fflush(m_file.get());
}

unsigned short Logger::checksum(unsigned char* bytes, unsigned int length)
{
    // Starting at 0xFFFF rather than 0 changes nothing for a range with a non-zero byte.
    std::uint32_t sum = 0xFFFF;
    auto add = [&sum](std::uint32_t word) {
        sum += word;
        if (sum > 0xFFFF) {
            sum -= 0xFFFF;
        }
    };
    unsigned int i = 0;
    for (; i + 1 < length; i += 2) {
        add(static_cast<std::uint32_t>(bytes[i]) << 8 | bytes[i + 1]);
    }
    if (i < length) {
        add(static_cast<std::uint32_t>(bytes[i]) << 8);
    }
    return htons(static_cast<std::uint16_t>(~sum));
}
