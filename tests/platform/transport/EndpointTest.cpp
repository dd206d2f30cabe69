/*
 * Checks that Endpoint writes IPv4 addresses exactly as inet_ntop() does, and that it reads that
 * text back to the same host. Fixed and pseudo-random addresses go through the same loop.
 */
#include <sip/platform/transport/Endpoint.h>

#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

using sip::transport::Endpoint;

namespace {

// The reference text; INET_ADDRSTRLEN has room for the longest dotted address and its terminator.
std::string systemText(in_addr const& address)
{
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

} // namespace

TEST(Endpoint, NamesAnIpv4SourceAsTheSystemDoes)
{
    // The fixed seed gives the same addresses on every run, so a failure can be repeated.
    std::mt19937 generator(11);
    // Every width of every part, and then addresses at random.
    std::vector<std::uint32_t> addresses = {0x00000000, 0xffffffff, 0x7f000001,
                                            0x0a09630a, 0x64ff0063, 0xc0000207};
    for (int i = 0; i < 2000; ++i)
        addresses.push_back(static_cast<std::uint32_t>(generator()));
    for (std::uint32_t const bits : addresses) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(5060);
        // The bits are stored without htonl(), so the address they spell depends on the host's
        // byte order. The comparison still holds, because the expected text comes from the same
        // bits.
        address.sin_addr.s_addr = bits;
        std::string const expected = systemText(address.sin_addr);
        SCOPED_TRACE(expected);
        Endpoint const source =
            Endpoint::fromSockaddr(reinterpret_cast<sockaddr const*>(&address), sizeof address);
        ASSERT_EQ(source.host(), expected);
        EXPECT_EQ(source.port(), 5060);
        auto const read = Endpoint::parse(expected, 5060);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->host(), expected);
    }
}
