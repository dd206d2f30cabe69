/*
 * Runs CAdnsMngt against a local DNS server that answers from records given by each fixture. A
 * test starts a lookup, runs the loop until the callback has come, then reads the addresses from
 * the cache, reports some as failed and looks at which comes next. Expiry is tested by moving a
 * CTestClock. The last tests need no such server: one meets a silent socket, one orders SRV
 * records directly and one fills the cache with literal addresses.
 */
#include "DnsServer.h"
#include "Harness.h"

#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/CBrvString.h>
#include <sip/platform/transport/CAdnsMngt.h>
#include <sip/platform/transport/Endpoint.h>
#include <sip/platform/transport/SrvOrder.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace transport_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Joins host and port without brackets, so the IPv6 loopback address with port 0 reads "::1:0".
std::string text(sockaddr_in6 const& address)
{
    auto const endpoint = sip::transport::Endpoint::fromSockaddrIn6(address);
    return endpoint.host() + ":" + std::to_string(endpoint.port());
}

// Stands for the code that waits for a lookup. The manager gets its address as a plain pointer, so
// a Caller must live until it has been called or the manager is gone.
struct Caller
{
    int calls = 0;
    std::function<void()> then;
    static void fire(void* arg)
    {
        auto* caller = static_cast<Caller*>(arg);
        ++caller->calls;
        // Runs after the call has been counted, so a test can act from inside the callback, for
        // example read the cache or delete the manager.
        if (caller->then)
            caller->then();
    }
};

class DnsManager : public ::testing::Test
{
protected:
    explicit DnsManager(std::vector<std::string> const& records = {}, int ttl = 60) : server(records, ttl) {}

    // A failed assertion in SetUp skips the test body, so no test runs without its server.
    void SetUp() override { ASSERT_TRUE(server.isRunning()); }

    // Returns 1 when a lookup was started and the callback will follow, 0 when the answer is
    // already in the cache and no callback comes, and -1 when the query is refused.
    int query(char const* domain, CTransport::_TransportProtocol protocol, Caller& caller,
              unsigned int type = 1)
    {
        return dns.firstDnsQuery(CBrvStr(domain), protocol, type, CBrvStr(server.address().c_str()),
                                 CBrvStr(""), &Caller::fire, &caller, "127.0.0.1");
    }

    /// Resolves and waits for the answer; the address then in the cache, or "".
    std::string resolve(char const* domain, CTransport::_TransportProtocol protocol = CTransport::UDP,
                        unsigned int type = 1)
    {
        Caller caller;
        int const started = query(domain, protocol, caller, type);
        // Only a started lookup is waited for; a result of 0 goes straight to the cache.
        if (started == 1) {
            EXPECT_TRUE(runUntil([&] { return caller.calls == 1; }, 5s, clock.get()));
        }
        return started < 0 ? "failed" : inCache(domain, protocol);
    }

    std::string inCache(char const* domain, CTransport::_TransportProtocol protocol = CTransport::UDP)
    {
        sockaddr_in6 address{};
        return dns.DnsQueryInCache(CBrvStr(domain), address, protocol) == 1 ? text(address) : "";
    }

    void fail(char const* domain, std::string const& hostPort,
              CTransport::_TransportProtocol protocol = CTransport::UDP)
    {
        auto const endpoint = sip::transport::Endpoint::parse(hostPort.substr(0, hostPort.rfind(':')), 0);
        dns.requestFailed_BL_or_Remove(CBrvStr(domain), endpoint->toSockaddrIn6(), protocol);
    }

    // Null unless a test sets it. As the first member it is destroyed last, after the manager and
    // its timers.
    std::unique_ptr<CTestClock> clock;
    DnsServer server;
    CAdnsMngt dns{3, 5, 1, 1, 600, nullptr, nullptr, nullptr};
};

class SrvDomain : public DnsManager
{
protected:
    // The numbers after a target are port, priority and weight. For UDP, b comes first in the list
    // but a has the lower priority value, 10 against 20, so the order of the records differs from
    // the order of use. Every service has its own port, which shows which name was asked.
    SrvDomain()
        : DnsManager({"srv-host=_sip._udp.example.test,b.example.test,5071,20,10",
                      "srv-host=_sip._udp.example.test,a.example.test,5070,10,10",
                      "srv-host=_sip._tcp.example.test,c.example.test,5072,10,10",
                      "srv-host=_sips._tcp.example.test,c.example.test,5073,10,10",
                      "host-record=a.example.test,127.0.0.11", "host-record=b.example.test,127.0.0.12",
                      "host-record=c.example.test,127.0.0.13", "host-record=plain.test,127.0.0.20",
                      "host-record=dual.test,127.0.0.30,::1"})
    {}
};

TEST_F(SrvDomain, OrdersTargetsByPriorityAndFailsOverInTurn)
{
    EXPECT_EQ(resolve("example.test"), "127.0.0.11:5070");
    fail("example.test", "127.0.0.11:0");
    EXPECT_EQ(inCache("example.test"), "127.0.0.12:5071");
    fail("example.test", "127.0.0.12:0");
    // Every address failed: none is given, so that failover ends.
    EXPECT_EQ(inCache("example.test"), "");
    EXPECT_EQ(dns.getBlackListCount(), 2);

    // A request from a listed address lifts its listing.
    EXPECT_EQ(dns.checkHostInBlackList("127.0.0.11"), 1);
    EXPECT_EQ(dns.checkHostInBlackList("127.0.0.11"), 0);
    EXPECT_EQ(inCache("example.test"), "127.0.0.11:5070");
    EXPECT_EQ(dns.getDnsCacheCount(CBrvStr("example.test"), CTransport::UDP), 1);
}

TEST_F(SrvDomain, AsksTheSrvNameOfEachTransport)
{
    EXPECT_EQ(resolve("example.test", CTransport::TCP), "127.0.0.13:5072");
    // The domain is found whatever its letter case, and TLS asks the _sips._tcp name, the only one
    // with port 5073.
    EXPECT_EQ(resolve("Example.Test", CTransport::TLS), "127.0.0.13:5073");
    // Type 0 asks the addresses only: the domain has none of its own.
    EXPECT_EQ(resolve("example.test", CTransport::UDP, 0), "");
}

TEST_F(SrvDomain, FallsBackToTheDomainsOwnAddressesWithPortZero)
{
    EXPECT_EQ(resolve("plain.test"), "127.0.0.20:0");
    CBrvList* list = nullptr;
    // The list is handed over to the caller, who deletes it. With no SRV record it is empty, not
    // null.
    dns.getDnsList(CDnsRequest::TYPE_SRV, CBrvStr("plain.test"), &list, CTransport::UDP);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 0u);
    delete list;
}

TEST_F(SrvDomain, AsksAaaaRecordsWhenIpv6IsWanted)
{
    EXPECT_EQ(resolve("dual.test"), "127.0.0.30:0");
    // Without this the next lookup would be answered from the cache, which was filled before IPv6
    // was switched on.
    dns.resetDnsCache();
    dns.setIpv6Config(1);
    EXPECT_EQ(resolve("dual.test"), "127.0.0.30:0");
    std::vector<std::string> found;
    for (auto type : {CDnsRequest::TYPE_A, CDnsRequest::TYPE_AAAA}) {
        CBrvList* list = nullptr;
        dns.getDnsList(type, CBrvStr("dual.test"), &list, CTransport::UDP);
        ASSERT_NE(list, nullptr);
        for (void* each : *list)
            found.push_back(text(*static_cast<sockaddr_in6 const*>(each)));
        delete list;
    }
    EXPECT_THAT(found, ElementsAre("127.0.0.30:0", "::1:0"));
    // The IPv4 address is given first, and the IPv6 one takes over once it has failed.
    fail("dual.test", "127.0.0.30:0");
    EXPECT_EQ(inCache("dual.test"), "::1:0");
}

TEST_F(SrvDomain, RemovesAFailedAddressWhenTheBlackListIsOffForTheDomain)
{
    // The first function returns 0 for example.test, which turns its black list off; the second
    // gives a listing's lifetime in seconds. A failed address is then removed from the cached
    // answer instead of listed: two addresses become one and the black list stays empty.
    CAdnsMngt perDomain(
        3, 5, 1, 1, 600, nullptr,
        [](void*, CBrvStr const& host) -> char { return host == "example.test" ? 0 : 1; },
        [](void*, CBrvStr const&) -> unsigned int { return 60; });
    Caller caller;
    ASSERT_EQ(perDomain.firstDnsQuery(CBrvStr("example.test"), CTransport::UDP, 1,
                                      CBrvStr(server.address().c_str()), CBrvStr(""), &Caller::fire, &caller,
                                      nullptr),
              1);
    ASSERT_TRUE(runUntil([&] { return caller.calls == 1; }));
    EXPECT_EQ(perDomain.getDnsCacheCount(CBrvStr("example.test"), CTransport::UDP), 2);
    perDomain.requestFailed_BL_or_Remove(CBrvStr("example.test"),
                                         sip::transport::Endpoint::parse("127.0.0.11", 0)->toSockaddrIn6(),
                                         CTransport::UDP);
    EXPECT_EQ(perDomain.getDnsCacheCount(CBrvStr("example.test"), CTransport::UDP), 1);
    EXPECT_EQ(perDomain.getBlackListCount(), 0);
}

TEST_F(SrvDomain, ListsAFailedAddressForTheLifetimeThatTheApplicationGivesTheDomain)
{
    // Declared before the manager, so it is still there when the manager's timers go.
    CTestClock testClock;
    CAdnsMngt listing(
        3, 5, 1, 1, 600, nullptr, [](void*, CBrvStr const&) -> char { return 1; },
        [](void*, CBrvStr const& host) -> unsigned int { return host == "example.test" ? 20 : 600; });
    Caller caller;
    ASSERT_EQ(listing.firstDnsQuery(CBrvStr("example.test"), CTransport::UDP, 1,
                                    CBrvStr(server.address().c_str()), CBrvStr(""), &Caller::fire, &caller,
                                    nullptr),
              1);
    ASSERT_TRUE(runUntil([&] { return caller.calls == 1; }, 5s, &testClock));
    sockaddr_in6 address{};
    auto const first = sip::transport::Endpoint::parse("127.0.0.11", 0)->toSockaddrIn6();
    listing.requestFailed_BL_or_Remove(CBrvStr("example.test"), first, CTransport::UDP);
    ASSERT_EQ(listing.DnsQueryInCache(CBrvStr("example.test"), address, CTransport::UDP), 1);
    EXPECT_EQ(text(address), "127.0.0.12:5071");

    // At 19s the second target is still given; at 20s the listing ends and the first returns. The
    // records live for 60s, so the answer itself stays cached throughout.
    testClock.advance(19s);
    ASSERT_EQ(listing.DnsQueryInCache(CBrvStr("example.test"), address, CTransport::UDP), 1);
    EXPECT_EQ(text(address), "127.0.0.12:5071");
    EXPECT_EQ(listing.getBlackListCount(), 1);
    testClock.advance(1s);
    ASSERT_EQ(listing.DnsQueryInCache(CBrvStr("example.test"), address, CTransport::UDP), 1);
    EXPECT_EQ(text(address), "127.0.0.11:5070");
    EXPECT_EQ(listing.getBlackListCount(), 0);
}

TEST_F(SrvDomain, TellsEveryCallerOnceAlsoWhenTheDomainIsUnknown)
{
    Caller first, second, third;
    EXPECT_EQ(query("unknown.test", CTransport::UDP, first), 1);
    // Asks again while the first lookup is still open. Both callers must be told, once each.
    EXPECT_EQ(query("unknown.test", CTransport::UDP, second), 1);
    EXPECT_EQ(first.calls + second.calls, 0); // never from inside the call
    ASSERT_TRUE(runUntil([&] { return first.calls == 1 && second.calls == 1; }));
    // Gives a second, unwanted callback time to arrive before the counts are read.
    runFor(50ms);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(inCache("unknown.test"), "");
    EXPECT_EQ(query("unknown.test", CTransport::UDP, third), -1); // just failed: not asked again
    EXPECT_EQ(query("", CTransport::UDP, third), -1);
    EXPECT_EQ(third.calls, 0);
}

TEST_F(SrvDomain, LetsACallerDeleteTheManager)
{
    auto owned = std::make_unique<CAdnsMngt>(3, 5, 1, 1, 600, nullptr, nullptr, nullptr);
    Caller first, second;
    first.then = [&] {
        // Destroys the manager from inside its own callback. It must touch none of its members
        // after that, nor go on to the second caller.
        owned.reset();
    };
    for (Caller* caller : {&first, &second})
        ASSERT_EQ(owned->firstDnsQuery(CBrvStr("example.test"), CTransport::UDP, 1,
                                       CBrvStr(server.address().c_str()), CBrvStr(""), &Caller::fire, caller,
                                       nullptr),
                  1);
    ASSERT_TRUE(runUntil([&] { return owned == nullptr; }));
    runFor(20ms);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0); // its manager is gone
}

TEST_F(SrvDomain, AnswersALiteralAndACachedDomainAtOnce)
{
    Caller caller;
    // A literal address needs no lookup: it is cached with port 0, and the caller is not called.
    EXPECT_EQ(query("192.0.2.7", CTransport::UDP, caller), 0);
    EXPECT_EQ(inCache("192.0.2.7"), "192.0.2.7:0");
    resolve("example.test");
    EXPECT_EQ(query("example.test", CTransport::UDP, caller), 0);
    EXPECT_EQ(query("example.test", CTransport::TCP, caller), 1); // another transport, another lookup
    runUntil([&] { return caller.calls == 1; });
    // Only the TCP lookup called back; the two queries that returned 0 did not.
    EXPECT_EQ(caller.calls, 1);
}

TEST_F(SrvDomain, ListsItsCacheAndBlackList)
{
    resolve("example.test");
    fail("example.test", "127.0.0.11:0");
    // Without a domain the count is of cached answers, so one domain with two addresses gives 1.
    EXPECT_EQ(dns.getDnsCacheCount(), 1);
    CBrvString line;
    dns.getDnsCacheNext(line, 0);
    EXPECT_THAT(line.chars(), HasSubstr("example.test UDP ttl="));
    // The cache line still shows the listed address: a listing hides it from queries but does not
    // remove it.
    EXPECT_THAT(line.chars(), HasSubstr(" 127.0.0.11:5070 127.0.0.12:5071\n"));
    // An index past the last entry gives an empty line, which tells a caller to stop.
    dns.getDnsCacheNext(line, 1);
    EXPECT_EQ(line.str(), "");
    dns.getBlackListNext(line, 0);
    // A second may pass between the listing and this call, so 599 is accepted too.
    EXPECT_THAT(line.str(), ::testing::MatchesRegex("127\\.0\\.0\\.11 ttl=(599|600)\n"));
    CBrvStr all;
    dns.dumpAll(&all, 0, 0);
    EXPECT_THAT(all.chars(), HasSubstr("127.0.0.11 ttl="));
    dns.resetBlackList();
    dns.resetDnsCache();
    EXPECT_EQ(dns.getBlackListCount(), 0);
    EXPECT_EQ(dns.getDnsCacheCount(), 0);
}

TEST_F(SrvDomain, KeepsOnlyTheFirstTargetWhenSrvListsAreNotExpanded)
{
    // Set before the lookup, as it decides how many of the two UDP targets the answer keeps.
    dns.setExpandSrvList(0);
    resolve("example.test");
    EXPECT_EQ(dns.getDnsCacheCount(CBrvStr("example.test"), CTransport::UDP), 1);
}

class ShortLivedRecords : public DnsManager
{
protected:
    // The last field is the record's time to live in seconds.
    ShortLivedRecords()
        : DnsManager({"host-record=zero.test,127.0.0.9,0", "host-record=minute.test,127.0.0.8,60"})
    {}
};

TEST_F(ShortLivedRecords, KeepsAZeroTtlAnswerUntilItsCallersHaveRun)
{
    Caller caller;
    std::string seen;
    // The callback reads the cache itself, so an answer that expires at once must stay until the
    // callbacks have run. Right afterwards it is gone, and a new query starts another lookup.
    caller.then = [&] {
        seen = inCache("zero.test");
    };
    ASSERT_EQ(query("zero.test", CTransport::UDP, caller), 1);
    ASSERT_TRUE(runUntil([&] { return caller.calls == 1; }));
    EXPECT_EQ(seen, "127.0.0.9:0");
    EXPECT_EQ(inCache("zero.test"), "");
    Caller again;
    EXPECT_EQ(query("zero.test", CTransport::UDP, again), 1);
    // Waits because the open lookup holds a pointer to the local caller.
    runUntil([&] { return again.calls == 1; });
}

TEST_F(ShortLivedRecords, ForgetsAnAnswerWhenItsTtlRunsOut)
{
    // Created before the lookup, so that the answer's 60 seconds are counted on the test clock:
    // present at 59s, gone at 60s.
    clock = std::make_unique<CTestClock>();
    EXPECT_EQ(resolve("minute.test"), "127.0.0.8:0");
    clock->advance(59s);
    EXPECT_EQ(inCache("minute.test"), "127.0.0.8:0");
    clock->advance(1s);
    EXPECT_EQ(inCache("minute.test"), "");
}

TEST(DnsTimeOut, TellsTheCallerWhenTheServerNeverAnswers)
{
    CTestClock clock;
    // A bound socket that takes the query and never replies, so only the time limit can end the
    // lookup.
    RawSocket silent = RawSocket::udp();
    CAdnsMngt dns(2, 5, 1, 1, 600, nullptr, nullptr, nullptr);
    Caller caller;
    std::string const server = "127.0.0.1:" + std::to_string(silent.port());
    ASSERT_EQ(dns.firstDnsQuery(CBrvStr("slow.test"), CTransport::UDP, 1, CBrvStr(server.c_str()),
                                CBrvStr(""), &Caller::fire, &caller, nullptr),
              1);
    ASSERT_FALSE(silent.read(2s).empty()); // the query reached the test's server, and only it
    // With 2 as the manager's first argument the caller is told at 2000ms and not a millisecond
    // sooner. The cache then has no address to give.
    clock.advance(1999ms);
    EXPECT_EQ(caller.calls, 0);
    clock.advance(1ms);
    EXPECT_EQ(caller.calls, 1);
    sockaddr_in6 address{};
    EXPECT_EQ(dns.DnsQueryInCache(CBrvStr("slow.test"), address, CTransport::UDP), 0);
}

TEST(SrvOrder, TriesLowerPrioritiesFirstAndDrawsByWeight)
{
    // The fixed seed makes the 1000 draws repeat from run to run.
    std::minstd_rand random(7);
    using sip::transport::SrvRecord;
    int heavyFirst = 0;
    for (int i = 0; i < 1000; ++i) {
        auto const ordered = sip::transport::orderSrvRecords(
            {{"late", 1, 20, 50}, {"light", 1, 10, 10}, {"heavy", 1, 10, 90}, {"none", 1, 10, 0}}, random);
        ASSERT_EQ(ordered.size(), 4u);
        // The record with priority 20 comes last whatever its weight, since weights only matter
        // among equal priorities.
        EXPECT_EQ(ordered[3].target, "late");
        heavyFirst += ordered[0].target == "heavy";
    }
    // A weight of 90 against 10 and 0 should win about 900 times. An even draw among the three
    // would stay near 333 and a plain sort by weight would reach 1000, so the two bounds rule out
    // both.
    EXPECT_GT(heavyFirst, 800);
    EXPECT_LT(heavyFirst, 980);
}

} // namespace

namespace {

TEST(DnsCache, StaysBoundedInSize)
{
    CAdnsMngt dns(3, 5, 1, 1, 600, nullptr, nullptr, nullptr);
    Caller caller;
    for (int i = 0; i < 1100; ++i) {
        // Gives 1100 different addresses: 1099, for example, becomes 10.0.4.75.
        std::string const literal = "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256);
        ASSERT_EQ(dns.firstDnsQuery(CBrvStr(literal.c_str()), CTransport::UDP, 1, CBrvStr(""), CBrvStr(""),
                                    &Caller::fire, &caller, nullptr),
                  0);
    }
    // All queries were accepted, yet the count stops at the limit, so a full cache gives up
    // entries instead of refusing new ones.
    EXPECT_EQ(dns.getDnsCacheCount(), static_cast<int>(CAdnsMngt::MAX_CACHED));
    EXPECT_EQ(caller.calls, 0);
}

} // namespace
