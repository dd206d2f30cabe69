/*
 * Checks how host texts are recognised, read and compared, and the settings for the machine's own
 * addresses and MTU. The first tests work from tables or random texts and keep no state. The last
 * two change settings that lie behind free functions and so outlast a test, which is why each puts
 * them back before it ends.
 */
#include <sip/platform/support/Host.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

TEST(Host, RecognisesAddressLiterals)
{
    struct Case
    {
        char const* text;
        int v4;
        int v6;
    };
    Case const cases[] = {
        {"192.168.1.10", 1, 0},
        {"255.255.255.255", 1, 0},
        {"256.1.1.1", 0, 0},
        {"1.2.3", 0, 0},
        {"10.0.0.1:5060", 0, 0},
        {"example.com", 0, 0},
        {"::1", 0, 1},
        {"[::1]", 0, 1},
        {"[2001:db8::5]", 0, 1},
        {"2001:db8::5", 0, 1},
        {"::ffff:10.0.0.1", 0, 1},
        {"[::1", 0, 0},
        {"::1]", 0, 0},
        {"[]", 0, 0},
        {"[::1]:5060", 0, 0},
        {"", 0, 0},
        {nullptr, 0, 0},
    };
    for (Case const& c : cases) {
        // A null text cannot go into the trace message as it is, so it gets a name there.
        SCOPED_TRACE(c.text ? c.text : "<null>");
        EXPECT_EQ(isipv4(c.text), c.v4);
        EXPECT_EQ(isipv6(c.text), c.v6);
    }
}

TEST(Host, ReadsDottedQuadsAsTheSystemDoes)
{
    std::vector<std::string> texts = {"0.0.0.0",   "1.2.3.4",         "01.2.3.4", "1.2.3.04",
                                      "1.2.3.0",   "1..2.3",          ".1.2.3",   "1.2.3.4.",
                                      "1.2.3.4.5", "255.255.255.256", "1.2.3.4 ", "1.2.3.-4",
                                      "999.1.1.1", "0x1.2.3.4",       "1.2.3",    "1.2.3.4a"};
    std::mt19937 generator(7);
    // The dot stands twice so that it is drawn more often, and the letter makes some texts invalid
    // for their characters alone.
    char const alphabet[] = "0123456789..a";
    for (int i = 0; i < 20000; ++i) {
        // Lengths run from 0 to 16, one more than the longest dotted quad of 15 characters. The
        // seed is fixed, so a failure comes back on the next run.
        std::string text(generator() % 17, ' ');
        for (char& c : text)
            c = alphabet[generator() % (sizeof alphabet - 1)];
        texts.push_back(text);
    }
    for (std::string const& text : texts) {
        SCOPED_TRACE(text);
        in_addr expected{};
        // Filled with nines, so bytes that were never written would show in the comparison, which
        // is made only for texts the system accepts.
        unsigned char read[4] = {9, 9, 9, 9};
        bool const theirs = inet_pton(AF_INET, text.c_str(), &expected) == 1;
        ASSERT_EQ(readIpv4(text, read), theirs);
        if (theirs) {
            // inet_pton stores the address in network order, first number first, so the bytes
            // compare directly with the four numbers read.
            ASSERT_EQ(std::memcmp(read, &expected, sizeof read), 0);
        }
    }
}

TEST(Host, TellsTwoTextsOfTheSameHost)
{
    struct Case
    {
        char const* a;
        char const* b;
        int same;
    };
    Case const cases[] = {
        {"[::1]", "::1", 1},
        {"0:0:0:0:0:0:0:1", "[::1]", 1},
        {"[2001:DB8::5]", "2001:db8:0::5", 1},
        {"[::1]", "::2", 0},
        {"::ffff:10.0.0.1", "10.0.0.1", 0},
        {"10.0.0.1", "10.0.0.1", 1},
        {"10.0.0.1", "10.0.0.2", 0},
        {"PC33.example.com", "pc33.EXAMPLE.com", 1},
        {"pc33.example.com", "10.0.0.1", 0},
        {nullptr, "::1", 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "<null>") + " " + c.b);
        EXPECT_EQ(same_host(c.a, c.b), c.same);
        // Asked again the other way round, since the answer must not depend on the order of the
        // two texts.
        EXPECT_EQ(same_host(c.b, c.a), c.same);
    }
}

TEST(Host, GivesItsAddressesUntilTheHostSetsThem)
{
    EXPECT_EQ(isipv4(get_host_address()), 1);
    // Copied into a string, so the original address is still at hand after the setters below have
    // run.
    std::string const v6 = get_host_address_v6();
    EXPECT_TRUE(v6.empty() || isipv6(v6.c_str()));
    EXPECT_NE(get_host_name(), nullptr);

    set_host_address("192.0.2.7");
    set_host_address_v6("2001:db8::7");
    EXPECT_STREQ(get_host_address(), "192.0.2.7");
    EXPECT_STREQ(get_host_address_v6(), "2001:db8::7");
    // Null here and the empty text below both withdraw the setting, and the addresses found at the
    // start must come back.
    set_host_address(nullptr);
    set_host_address_v6("");
    EXPECT_EQ(isipv4(get_host_address()), 1);
    EXPECT_EQ(get_host_address_v6(), v6);
}

TEST(Host, MtuIs1500UnlessSet)
{
    EXPECT_EQ(get_mtu(), 1500);
    set_mtu(9000);
    EXPECT_EQ(get_mtu(), 9000);
    // Zero means "not set" rather than an MTU of nothing, so 1500 returns.
    set_mtu(0);
    EXPECT_EQ(get_mtu(), 1500);
}
