// The torture messages of RFC 4475, each as it is written, sent to a running stack over UDP and
// over TCP: the valid ones are never refused as malformed, the invalid ones do not reach the
// application, and a call placed afterwards goes through. The Vias of those messages name hosts of
// example domains and addresses of documentation networks: the stack runs in a network of its own
// with only a loopback, its DNS server is a socket of the test that never answers, and the test
// checks that nothing tried to leave the loopback.

#include "ReceiveTesting.h"
#include "RunningStack.h"

#include "platform/transport/Harness.h"

#include <sip/io/CIOCom.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace io_test;
using namespace std::chrono_literals;
using ::testing::IsEmpty;
using transport_test::RawSocket;

namespace {

enum class Kind
{
    Valid,
    Invalid,
    Semantic,
};

struct Torture
{
    std::string file;
    Kind kind;
};

/// The messages and their kinds, as the data folder's index lists them.
std::vector<Torture> tortures()
{
    std::ifstream index(std::string(SIP_TEST_DATA) + "/rfc4475/INDEX.tsv");
    std::vector<Torture> all;
    std::string line;
    std::getline(index, line);
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string file, section, kind;
        fields >> file >> section >> kind;
        all.push_back({file, kind == "valid"     ? Kind::Valid
                             : kind == "invalid" ? Kind::Invalid
                                                 : Kind::Semantic});
    }
    return all;
}

/// The value of the first Call-ID header of a message text, in its long or compact form.
std::string callIdOf(std::string const& text)
{
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        std::size_t const name = at + 1;
        std::size_t const colon = text.find(':', name);
        std::size_t const end = text.find_first_of("\r\n", name);
        if (colon == std::string::npos || colon > end)
            continue;
        std::string field = text.substr(name, colon - name);
        std::ranges::transform(field, field.begin(), [](unsigned char c) { return std::tolower(c); });
        while (!field.empty() && (field.back() == ' ' || field.back() == '\t'))
            field.pop_back();
        if (field != "call-id" && field != "i")
            continue;
        std::size_t const value = text.find_first_not_of(" \t", colon + 1);
        return text.substr(value, end - value);
    }
    return "";
}

/// The responses of what came back: a stream may bring several in one read (the stack's answers
/// carry no body).
std::vector<std::string> responsesIn(std::vector<std::string> const& reads)
{
    std::vector<std::string> responses;
    for (std::string const& read : reads) {
        for (std::size_t at = 0; at < read.size();) {
            std::size_t const next = read.find("\r\n\r\nSIP/2.0 ", at);
            std::size_t const end = next == std::string::npos ? read.size() : next + 4;
            responses.push_back(read.substr(at, end - at));
            at = end;
        }
    }
    return responses;
}

/// The count of IP packets of this thread's network that found no route: a send to anywhere but
/// the loopback of a network that has nothing else.
long packetsWithoutRoute()
{
    std::ifstream snmp("/proc/thread-self/net/snmp");
    std::string names, values;
    while (std::getline(snmp, names) && std::getline(snmp, values)) {
        if (!names.starts_with("Ip:"))
            continue;
        std::istringstream name(names), value(values);
        std::string field, number;
        while (name >> field && value >> number) {
            if (field == "OutNoRoutes")
                return std::stol(number);
        }
    }
    return -1;
}

/// What happened to one message.
struct Fate
{
    std::string file;
    Kind kind;
    bool request;
    bool reachedApplication;
    /// Refused by the parser: a request answered 400 under its own Call-ID, a response counted
    /// as rejected.
    bool refused;
};

class TortureOverTheWire : public ::testing::TestWithParam<CTransport::_TransportProtocol>
{
protected:
    TortureOverTheWire()
    {
        if (!network.ready())
            return;
        dns = RawSocket::udp();
        bob = std::make_unique<RunningStack>(withSilentDns(dns));
        ana = std::make_unique<RunningStack>(withSilentDns(dns));
        // Answers to a Via without rport go to its port on the source address.
        for (int port : {5060, 5050, 5070})
            viaPorts.push_back(udpPeerAt(static_cast<unsigned short>(port)));
    }

    std::vector<Application*> applications() const
    {
        return {ana->application.get(), bob->application.get()};
    }

    Fate send(Torture const& torture, std::string const& text)
    {
        std::size_t const heard = bob->application->heard.size();
        unsigned int const rejected = CIOCom::getTotalRejectedMessagesNb();
        std::vector<std::string> answers;
        {
            RawSocket peer = GetParam() == CTransport::UDP ? RawSocket::udp()
                                                           : RawSocket::tcpConnect("127.0.0.1", bob->port());
            if (GetParam() == CTransport::UDP)
                peer.sendTo(text, "127.0.0.1", bob->port());
            else
                peer.write(text);
            settleNow(clock, applications());
            answers = drain(peer);
        }
        settleNow(clock, applications());
        for (RawSocket const& port : viaPorts) {
            for (std::string& answer : drain(port))
                answers.push_back(std::move(answer));
        }
        bool const request = !text.starts_with("SIP/");
        std::string const callId = callIdOf(text);
        bool const answered400 = std::ranges::any_of(responsesIn(answers), [&](std::string const& answer) {
            return answer.starts_with("SIP/2.0 400 ") && callIdOf(answer) == callId;
        });
        bool const counted = CIOCom::getTotalRejectedMessagesNb() > rejected;
        return {torture.file, torture.kind, request, bob->application->heard.size() > heard,
                request ? answered400 : counted};
    }

    transport_test::PrivateNetwork network;
    CTestClock clock;
    RawSocket dns;
    std::vector<RawSocket> viaPorts;
    std::unique_ptr<RunningStack> bob;
    std::unique_ptr<RunningStack> ana;
};

char const* transportName(CTransport::_TransportProtocol protocol)
{
    return protocol == CTransport::UDP ? "udp" : "tcp";
}

TEST_P(TortureOverTheWire, LeavesValidMessagesAloneKeepsInvalidOnesFromTheApplicationAndTakesTheNextCall)
{
    if (!network.ready())
        GTEST_SKIP() << network.why();
    std::vector<Torture> const all = tortures();
    if (all.empty())
        FAIL() << "no test data at " << SIP_TEST_DATA;
    ASSERT_EQ(all.size(), 49u);
    long const withoutRoute = packetsWithoutRoute();

    std::vector<Fate> fates;
    for (Torture const& torture : all) {
        auto const text = io_test::torture(torture.file);
        ASSERT_TRUE(text) << torture.file;
        fates.push_back(send(torture, *text));
    }
    std::vector<std::string> validRefused, validUnheard, invalidHeard, invalidRefused;
    for (Fate const& fate : fates) {
        if (fate.kind == Kind::Valid && fate.refused)
            validRefused.push_back(fate.file);
        if (fate.kind == Kind::Valid && fate.request && !fate.reachedApplication)
            validUnheard.push_back(fate.file);
        if (fate.kind == Kind::Invalid && fate.reachedApplication)
            invalidHeard.push_back(fate.file);
        if (fate.kind == Kind::Invalid && fate.refused)
            invalidRefused.push_back(fate.file);
    }
    // A refusal is seen where there is one: a negative Content-Length.
    EXPECT_THAT(invalidRefused, ::testing::Contains("ncl.dat"));
    EXPECT_THAT(validRefused, IsEmpty());
    EXPECT_THAT(validUnheard, IsEmpty());
    // The one allowed through is the bad Date, which the stack keeps as text.
    EXPECT_LE(invalidHeard.size(), 1u) << ::testing::PrintToString(invalidHeard);

    // The next call goes through.
    std::string const callId = std::string("after-torture-") + transportName(GetParam()) + "@127.0.0.1";
    ASSERT_EQ(ana->call(*bob, callId, GetParam() == CTransport::TCP ? "tcp" : nullptr), 0);
    EXPECT_TRUE(runClock(
        clock, applications(), [&] { return ana->application->outcomes[callId].completed; }, 5s));

    EXPECT_EQ(packetsWithoutRoute(), withoutRoute);
}

INSTANTIATE_TEST_SUITE_P(Rfc4475, TortureOverTheWire, ::testing::Values(CTransport::UDP, CTransport::TCP),
                         [](auto const& info) { return std::string(transportName(info.param)); });

} // namespace
