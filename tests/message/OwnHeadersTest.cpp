// The stack recognises the Via and Record-Route headers it wrote, and puts its own Via on a
// request with a fresh branch once it knows where the request goes.

#include "MessageTesting.h"

#include <sip/headers/core/CSipVia.h>

#include <arpa/inet.h>

using namespace testing;
using namespace testing_message;

namespace {

/// A stack with its names, addresses and ports as a test sets them.
class Stack : public CMngData
{
public:
    Stack() : CMngData("/nonexistent/sipvorta.cfg") {}
    char const* getStackUrl(ETH_INDEX) const override { return url.c_str(); }
    char const* getPhysicalStackAddress() const override { return physical.c_str(); }
    char const* getStackIpAddress(ETH_INDEX) const override { return ip4.c_str(); }
    char const* getStackIpAddress_v6(ETH_INDEX) const override { return ip6.c_str(); }
    // TLS answers 5071 and any other transport 5070, which lets a test tell which of the two ports
    // a comparison used.
    unsigned short getStackPort(CTransport::_TransportProtocol protocol, ETH_INDEX) const override
    {
        return protocol == CTransport::TLS ? tls : port;
    }
    // Switches on the empty rport parameter that the test of the inserted Via looks for.
    char getStackCtxMRportEmitInUdpReq(CRequest*) const override { return 1; }

    // The getters read these at each call, so a changed value also holds for messages already
    // made. A pointer obtained before the change must not be used after it.
    std::string url = "stack.example.net", physical = "host7", ip4 = "192.0.2.1", ip6 = "2001:db8::1";
    unsigned short port = 5070, tls = 5071;
};

// The first entry becomes the topmost Via, and an empty list gives a request without one. Text in
// extra must be whole lines ending in a newline, because Content-Length follows directly.
std::string withVias(std::vector<std::string> const& vias, std::string const& extra = "")
{
    std::string text = "OPTIONS sip:bob@example.net SIP/2.0\n";
    for (auto const& via : vias)
        text += "Via: SIP/2.0/UDP " + via + "\n";
    return text +
           "From: <sip:ana@example.com>;tag=a1\nTo: <sip:bob@example.net>\nCall-ID: c1\nCSeq: 1 OPTIONS\n" +
           extra + "Content-Length: 0\n\n";
}

// Messages keep using the address of the fixture's stack, so they must not outlive it; those made
// in a test body are gone before the fixture is.
class OwnHeaders : public Test
{
protected:
    std::unique_ptr<CRequest> message(std::string const& text)
    {
        return std::make_unique<CRequest>(decode(text), &stack);
    }
    // Gives one answer per Via, from the top down, so that expected lists read in the order of the
    // input.
    std::vector<int> mine(std::vector<std::string> const& vias)
    {
        auto m = message(withVias(vias));
        std::vector<int> result;
        for (unsigned int i = 0; i < m->getViaHeadersCount(); ++i)
            result.push_back(m->isMyViaHeader(m->getViaAtIndex(i)));
        return result;
    }
    Stack stack;
};

TEST_F(OwnHeaders, AViaIsMineByNameAddressOrNat)
{
    // A name matches in either case with 5070 or 5071, but not with 5072. The IPv4 address matches
    // with 5070 and not with 5071, so the TLS port counts for the name alone in these UDP headers.
    EXPECT_THAT(
        mine({"stack.example.net:5070", "STACK.example.NET:5071", "host7:5070", "stack.example.net:5072",
              "192.0.2.1:5070", "192.0.2.1:5071", "[2001:db8::1]:5070", "198.51.100.9:5060"}),
        ElementsAre(1, 1, 1, 0, 1, 0, 1, 0));

    // The IPv6 address is the stack's beside an IPv4 one (answers to its IPv6 requests), and alone.
    stack.ip4 = ""; // an empty address is none
    EXPECT_THAT(mine({"[2001:db8::1]:5070", "[2001:DB8::1]:5071"}), ElementsAre(1, 0));

    // This address and port are none of the stack's; the Via is recognised because the message's
    // context holds the same NAT pair.
    auto natted = message(withVias({"203.0.113.5:40000"}));
    natted->getContext()->setNATIPAddress("203.0.113.5");
    natted->getContext()->setNATPort(40000);
    EXPECT_EQ(natted->isMyViaHeader(natted->getFirstViaHeader()), 1);
}

TEST_F(OwnHeaders, TheFirstOwnViaIsFoundFromAPosition)
{
    auto m = message(withVias({"192.0.2.1:5070;branch=z9hG4bKa", "edge.example.net;branch=z9hG4bKb",
                               "192.0.2.1:5070;branch=z9hG4bKc"}));
    // 99 is no valid position, so the 2 read afterwards must have been written by the call.
    unsigned int index = 99;
    // The search starts at 1 and so passes over the stack's own Via at 0, rejects the edge's at 1
    // and stops at 2.
    ASSERT_NE(m->getMyViaHeader(index, 1), nullptr);
    EXPECT_EQ(index, 2u);
    EXPECT_STREQ(m->getMyViaHeader(index, 0)->getBranchParam(), "z9hG4bKa");

    Reports reports;
    // With three headers the last valid start is 2; a start of 3 gives null and a trace.
    EXPECT_EQ(m->getMyViaHeader(index, 3), nullptr);
    EXPECT_THAT(reports.traces,
                ElementsAre(EndsWith("[CMessage::getMyViaHeader] From index is out of bound")));
}

TEST_F(OwnHeaders, DeletingAViaKeepsTheOtherViewsInOrder)
{
    auto m = message(
        withVias({"a.example;branch=z9hG4bK1", "b.example;branch=z9hG4bK2", "c.example;branch=z9hG4bK3"}));
    // Held across the deletion to show that the same object moves from index 2 to index 1 and is
    // not built anew.
    CSipVia* third = m->getViaAtIndex(2);
    EXPECT_EQ(m->deleteViaAtIndexInSipMessage(1, 1), 0);
    EXPECT_EQ(m->getViaHeadersCount(), 2u);
    EXPECT_EQ(m->getViaAtIndex(1), third);
    EXPECT_STREQ(m->getViaAtIndex(0)->getBranchParam(), "z9hG4bK1");
    // Two headers are left, at 0 and 1, so index 2 is refused.
    EXPECT_EQ(m->deleteViaAtIndexInSipMessage(2, 1), -1);

    EXPECT_EQ(m->deleteAllViaHeadersInSipMessage(), 0);
    EXPECT_EQ(m->deleteAllViaHeadersInSipMessage(), 0); // none left is no failure
    // An emptied list still counts as built, which is a different state from one not yet read from
    // the core message.
    EXPECT_TRUE(m->areWrappersBuilt(sip::message::Wrapped::Via));
    EXPECT_EQ(m->getFirstViaHeader(), nullptr);
}

TEST_F(OwnHeaders, TheBranchCookieCountsCase)
{
    EXPECT_EQ(message(withVias({"a.example;branch=z9hG4bK1"}))->containsMagicCookieInFirstVia(), 1);
    EXPECT_EQ(message(withVias({"a.example;branch=Z9HG4BK1"}))->containsMagicCookieInFirstVia(), 0);
    EXPECT_EQ(message(withVias({"a.example"}))->containsMagicCookieInFirstVia(), 0);
}

TEST_F(OwnHeaders, ARecordRouteIsMineByAddressOrByMaddr)
{
    auto both = message(withVias({"a.example"}, "Record-Route: <sip:edge.example.net;lr>\n"
                                                "Record-Route: <sip:192.0.2.1:5070;lr>\n"));
    unsigned int index = 99;
    // With 0 as second argument the stack's header at index 1 is not reported; with 1 the search
    // reaches it.
    EXPECT_EQ(both->hasMyRecordRouteHeader(index, 0), 0);
    EXPECT_EQ(both->hasMyRecordRouteHeader(index, 1), 1);
    EXPECT_EQ(index, 1u);

    auto others =
        message(withVias({"a.example"}, "Record-Route: <sips:192.0.2.1:5070;lr>\n"
                                        "Record-Route: <sip:stack.example.net:5070;lr>\n"
                                        "Record-Route: <sip:x.example:5070;maddr=stack.example.net;lr>\n"));
    // Index 0 has the right address and port but is a sips URL, and index 1 has the stack's name
    // as its host. Both are passed over.
    EXPECT_EQ(others->hasMyRecordRouteHeader(index, 1), 1);
    EXPECT_EQ(index, 2u); // the URL names the stack only as an maddr

    // Both addresses have to go, as either would do. The message that answered 1 above now answers
    // 0 and raises an alarm.
    stack.ip4 = "";
    stack.ip6 = "";
    Reports reports;
    EXPECT_EQ(both->hasMyRecordRouteHeader(index, 1), 0);
    EXPECT_THAT(reports.alarms,
                ElementsAre(EndsWith("[CMessage::hasMyRecordRouteHeader] No IP address in Management data")));
}

/// A request made here to be sent (client side) around a decoded message.
class Outgoing : public CRequest
{
public:
    // The base starts without a core message and adopts the decoded one afterwards. Handing it to
    // the constructor, as message() does, would make a received request instead.
    Outgoing(std::string const& text, CMngData const* mngData)
        : CRequest(nullptr, static_cast<CDialog*>(nullptr), mngData)
    {
        adoptSipMessage(decode(text));
    }
};

TEST_F(OwnHeaders, AnOwnViaGoesOnTopWithAFreshBranch)
{
    Outgoing request(withVias({}), &stack);
    request.setRemoteHost("198.51.100.7");
    ASSERT_EQ(request.insertMyViaHeader(nullptr, ETH_0, nullptr, 0), 0);
    ASSERT_EQ(request.insertMyViaHeader(nullptr, ETH_0, nullptr, 0), 0);
    CSipVia* top = request.getFirstViaHeader();
    EXPECT_STREQ(top->getSentBy(), "192.0.2.1:5070");
    EXPECT_EQ(top->hasRportParamEmpty(), 1);
    EXPECT_THAT(top->getBranchParam(), MatchesRegex("z9hG4bK[0-9a-f]{32}"));
    EXPECT_STRNE(top->getBranchParam(),
                 request.getViaAtIndex(1)->getBranchParam()); // same instant, same host

    Outgoing v6(withVias({}), &stack);
    v6.setRemoteHost("2001:db8::9");
    ASSERT_EQ(v6.insertMyViaHeader(nullptr, ETH_0, nullptr, 0), 0);
    EXPECT_STREQ(v6.getFirstViaHeader()->getSentBy(), "[2001:db8::1]:5070");

    Outgoing natted(withVias({}), &stack);
    // A NAT address given here replaces the stack's, and 5060, the default SIP port, is left out
    // of the sent-by.
    ASSERT_EQ(natted.insertMyViaHeader(nullptr, ETH_0, "203.0.113.5", 5060), 0);
    EXPECT_STREQ(natted.getFirstViaHeader()->getSentBy(), "203.0.113.5");
}

TEST_F(OwnHeaders, ACancelKeepsTheBranchOfWhatItCancels)
{
    // SIP matches a CANCEL to its request by the branch of the top Via, so a new Via with a fresh
    // branch would break the match. The call fails and the single Via stays.
    Outgoing cancel(request("CANCEL"), &stack);
    cancel.setRemoteHost("198.51.100.7");
    Reports reports;
    EXPECT_EQ(cancel.insertMyViaHeader(nullptr, ETH_0, nullptr, 0), -1);
    EXPECT_EQ(cancel.getHeaderCountFromSipMessage(SipHdrTypeVia), 1u);
    EXPECT_THAT(reports.alarms, ElementsAre(StartsWith("2 ")));
}

TEST_F(OwnHeaders, AViaAskedBeforeTheDestinationIsPutOnceItIsKnown)
{
    // A proxy asks for its Via, with its loop-detection prefix, before the next hop is chosen.
    Outgoing forwarded(withVias({"edge.example.net;branch=z9hG4bKup"}), &stack);
    forwarded.setRemoteHost("next.example.net");
    // Returns 0 although the count stays at 1: while the remote host is a name, the Via with its
    // prefix is just remembered, and a later step has to put it.
    EXPECT_EQ(forwarded.insertMyViaHeader("abc", ETH_0, nullptr, 0), 0);
    EXPECT_EQ(forwarded.getViaHeadersCount(), 1u);
    forwarded.setRemoteHost("198.51.100.7");
    EXPECT_EQ(forwarded.insertPendingViaHeader(), 0);
    ASSERT_EQ(forwarded.getViaHeadersCount(), 2u);
    EXPECT_THAT(forwarded.getFirstViaHeader()->getBranchParam(), StartsWith("z9hG4bKabc"));
    EXPECT_EQ(forwarded.insertPendingViaHeader(), 0); // once only
    EXPECT_EQ(forwarded.getViaHeadersCount(), 2u);
}

} // namespace

namespace {

sockaddr_in6 resolved(char const* text)
{
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    inet_pton(AF_INET6, text, &address.sin6_addr);
    return address;
}

TEST_F(OwnHeaders, AfterDnsTheOwnViaNamesTheStackForTheNewAddress)
{
    Outgoing request(withVias({"192.0.2.1:5070;branch=z9hG4bKold"}), &stack);
    request.setRemoteHost("next.example.net");
    // The own Via is rewritten in place, so the count stays 1 and the branch is kept; the
    // transaction key checked below still equals the old branch.
    EXPECT_EQ(request.updateAfterDnsResolution(resolved("2001:db8::7")), 1);
    EXPECT_STREQ(request.getRemoteHost(), "2001:db8::7");
    ASSERT_EQ(request.getViaHeadersCount(), 1u);
    EXPECT_STREQ(request.getFirstViaHeader()->getSentBy(), "[2001:db8::1]:5070");
    EXPECT_EQ(request.updateAfterDnsResolution(resolved("::ffff:198.51.100.7")), 1); // and back
    ASSERT_EQ(request.getViaHeadersCount(), 1u);
    EXPECT_STREQ(request.getFirstViaHeader()->getSentBy(), "192.0.2.1:5070");
    EXPECT_STREQ(request.getContext()->getTransactionKey(), "z9hG4bKold"); // the context follows

    // The Via below names no port, so the stack must listen on the default one for it to be
    // recognised. Before the double colon, stack means the namespace and not the fixture's member.
    stack.port = stack::DEFAULT_SIP_PORT;
    Outgoing natted(withVias({"192.0.2.1;branch=z9hG4bKnat"}), &stack);
    // The NAT pair wins over the stack's addresses even for an IPv6 destination, and its port is
    // written since 40000 is not the default.
    natted.setNATIPAddress("203.0.113.5");
    natted.setNATPort(40000);
    EXPECT_EQ(natted.updateAfterDnsResolution(resolved("2001:db8::7")), 1);
    EXPECT_STREQ(natted.getFirstViaHeader()->getSentBy(), "203.0.113.5:40000");
}

TEST_F(OwnHeaders, AfterDnsAPendingViaIsPut)
{
    Outgoing forwarded(withVias({"edge.example.net;branch=z9hG4bKup"}), &stack);
    forwarded.setRemoteHost("next.example.net");
    ASSERT_EQ(forwarded.insertMyViaHeader("lh", ETH_0, nullptr, 0), 0);
    // Resolution puts the remembered Via by itself, without a call to insertPendingViaHeader. The
    // edge's Via is not the stack's, so it stays unchanged below the new one.
    EXPECT_EQ(forwarded.updateAfterDnsResolution(resolved("2001:db8::7")), 1);
    ASSERT_EQ(forwarded.getViaHeadersCount(), 2u);
    EXPECT_STREQ(forwarded.getFirstViaHeader()->getSentBy(), "[2001:db8::1]:5070");
    EXPECT_THAT(forwarded.getFirstViaHeader()->getBranchParam(), StartsWith("z9hG4bKlh"));
}

} // namespace

namespace {

TEST_F(OwnHeaders, ARequestCreatedAgainAwaitsNoViaOfItsEarlierCreation)
{
    // The first creation asked for the stack's Via while the destination was a name; the content
    // is released and the request made again with a Via that a service put.
    Outgoing request(withVias({}), &stack);
    request.setRemoteHost("next.example.net");
    ASSERT_EQ(request.insertMyViaHeader("old", ETH_0, nullptr, 0), 0);
    // Must also forget the remembered Via. Otherwise the resolution below would put a second one,
    // with the prefix old, above the service's.
    request.freeAttributes();
    request.adoptEmptyMessage(decode(withVias({"192.0.2.1:5070;branch=z9hG4bKnew"})));
    EXPECT_EQ(request.updateAfterDnsResolution(resolved("::ffff:198.51.100.7")), 1);
    ASSERT_EQ(request.getViaHeadersCount(), 1u);
    EXPECT_STREQ(request.getFirstViaHeader()->getBranchParam(), "z9hG4bKnew");
}

TEST_F(OwnHeaders, AfterDnsAProxyPutsItsRecordRouteOnlyWhenItRecordRoutes)
{
    // Left open after Max-Forwards, so that each case adds its own last headers and the blank
    // line.
    std::string const invite = "INVITE sip:bob@next.example.net SIP/2.0\n"
                               "Via: SIP/2.0/UDP 192.0.2.1:5070;branch=z9hG4bKown\n"
                               "Via: SIP/2.0/UDP edge.example.net;branch=z9hG4bKup\n"
                               "From: <sip:ana@example.com>;tag=a1\nTo: <sip:bob@example.net>\n"
                               "Call-ID: c1\nCSeq: 1 INVITE\nMax-Forwards: 69\n";
    Outgoing plain(invite + "Content-Length: 0\n\n", &stack);
    // Both requests are marked as proxied, so the Record-Route already in the text is what makes
    // the difference: none stays none.
    plain.setProxied(1);
    plain.setRemoteHost("next.example.net");
    plain.updateAfterDnsResolution(resolved("::ffff:198.51.100.7"));
    EXPECT_EQ(plain.getHeaderCountFromSipMessage(SipHdrTypeRecordRoute), 0u);

    Outgoing routed(invite + "Record-Route: <sip:192.0.2.1:5070;lr>\nContent-Length: 0\n\n", &stack);
    routed.setProxied(1);
    routed.setRemoteHost("next.example.net");
    // One Record-Route before and one after: the stack's header is not added a second time.
    routed.updateAfterDnsResolution(resolved("::ffff:198.51.100.7"));
    EXPECT_EQ(routed.getHeaderCountFromSipMessage(SipHdrTypeRecordRoute), 1u);
}

} // namespace
