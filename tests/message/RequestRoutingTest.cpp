// Where a request goes, and what this stack does with it as a proxy.

#include "MessageTesting.h"

#include <sip/headers/core/CSipReqLine.h>
#include <sip/headers/routing/CSipRecordRoute.h>
#include <sip/stack/CSipAddrSpec.h>

using namespace testing_message;

namespace {

// Each test gets its own copy of this fixture, so the proxy host and port that the first test sets
// on mngData do not reach the others.
class Routing : public ::testing::Test
{
protected:
    Routing() : mngData("/nonexistent/sipvorta.cfg")
    {
        mngData.setStackIpAddress("192.0.2.1", ETH_INDEX(0));
        mngData.setStackUrl("stack.example.com", ETH_INDEX(0));
    }
    std::unique_ptr<CRequest> make(std::string const& uri, std::string const& extra = "",
                                   std::string const& to = "To: <sip:bob@example.net>\n")
    {
        // The first replace changes the first occurrence of the URI, so the request line has to
        // come before To in the template. The second then looks for the whole To line, which is
        // still intact. If either text were missing, find would give npos and replace would throw
        // std::out_of_range.
        std::string text = request("OPTIONS", extra);
        text.replace(text.find("sip:bob@example.net"), std::string("sip:bob@example.net").size(), uri);
        text.replace(text.find("To: <sip:bob@example.net>\n"),
                     std::string("To: <sip:bob@example.net>\n").size(), to);
        return std::make_unique<CRequest>(decode(text), &mngData);
    }
    static std::string uriOf(CRequest& r)
    {
        CBrvStr text;
        r.getReqLine()->getRequestUri()->getAddrSpecAsString(text, 0);
        return text.chars();
    }

    Reports reports;
    // make() hands each request the address of this object, so it has to outlive them. The
    // requests are locals of the test bodies and are gone before the fixture is destroyed.
    CMngData mngData;
};

} // namespace

TEST_F(Routing, OutsideADialogGoesToTheOutboundProxyInsideToTheRequestUri)
{
    mngData.setStackOutboundProxyUrl("198.51.100.5");
    mngData.setStackOutboundProxyPort(5080);
    auto outside = make("sip:bob@example.net");
    ASSERT_EQ(outside->locateSipServer(), 0);
    EXPECT_STREQ(outside->getRemoteHost(), "198.51.100.5");
    EXPECT_EQ(outside->getRemotePort(), 5080);

    // The outbound proxy is still configured here. The To tag is what marks the request as inside
    // a dialog, so the host now comes from the request URI.
    auto inside = make("sip:bob@192.0.2.20", "", "To: <sip:bob@example.net>;tag=t1\n");
    ASSERT_EQ(inside->locateSipServer(), 0);
    EXPECT_STREQ(inside->getRemoteHost(), "192.0.2.20");
}

TEST_F(Routing, TheRequestUriParametersChooseHostTransportAndPort)
{
    // maddr wins over the host of the URI, and an explicit port or transport is taken as given.
    // Without a port the scheme decides: 5060 for sip, 5061 with TLS for sips.
    struct Case
    {
        char const* uri;
        char const* host;
        int port;
        CTransport::_TransportProtocol transport;
    } const cases[] = {
        {"sip:bob@example.net;maddr=192.0.2.77", "192.0.2.77", 5060, CTransport::UDP},
        {"sip:bob@192.0.2.20:5090;transport=tcp", "192.0.2.20", 5090, CTransport::TCP},
        {"sips:bob@192.0.2.20", "192.0.2.20", 5061, CTransport::TLS},
    };
    for (Case const& c : cases) {
        auto r = make(c.uri);
        ASSERT_EQ(r->locateSipServer(), 0) << c.uri;
        EXPECT_STREQ(r->getRemoteHost(), c.host) << c.uri;
        EXPECT_EQ(r->getRemotePort(), c.port) << c.uri;
        EXPECT_EQ(r->getProtocol(), c.transport) << c.uri;
    }
}

TEST_F(Routing, AStrictlyRoutedRequestTakesItsLastRouteAsRequestUri)
{
    // The request URI is the stack's own address and the last Route has no lr, the mark of a
    // strict router before this hop. That Route moves into the request URI, so three Route headers
    // become two.
    auto r = make("sip:192.0.2.1", "Route: <sip:a.example.net;lr>\nRoute: <sip:b.example.net;lr>\n"
                                   "Route: <sip:c.example.net>\n");
    stack::SipResponseValue code = 0;
    ASSERT_EQ(r->preprocessRoutingInformation(code), 0);
    EXPECT_EQ(uriOf(*r), "sip:c.example.net");
    EXPECT_EQ(r->getHeaderCountFromSipMessage(SipHdrTypeRoute), 2u);

    // A tel URI cannot be routed here: the call fails and hands back 416 as the code to answer
    // with.
    auto tel = make("tel:+12025550143");
    EXPECT_EQ(tel->preprocessRoutingInformation(code), -1);
    EXPECT_EQ(code, 416);
}

TEST_F(Routing, TwoRequestsAlikeButForMethodAndViaShareTheirLoopHash)
{
    auto first = make("sip:bob@example.net");
    std::string other = request("INFO");
    other.replace(other.find("192.0.2.10:5060"), 15, "192.0.2.99:5070");
    CRequest second(decode(other), &mngData);
    ASSERT_NE(first->createLoopDetectionHash(), nullptr);
    ASSERT_NE(second.createLoopDetectionHash(), nullptr);
    EXPECT_STREQ(first->getLoopDetectionHash(), second.getLoopDetectionHash());
    EXPECT_EQ(std::string(first->getLoopDetectionHash()).size(), 32u);
}

TEST_F(Routing, SeesALoopOnlyThroughItsOwnViaWithTheHash)
{
    auto probe = make("sip:bob@example.net");
    std::string const hash = probe->createLoopDetectionHash();
    EXPECT_EQ(probe->isProxyLoop(), 0);
    // The first branch has 7 + 32 + 4 = 43 characters and holds the whole hash, so it is a loop.
    // The second has 7 + 10 = 17, a cut-off hash, and must not match although the Via names this
    // stack.
    for (std::string const& branch :
         {"z9hG4bK" + hash + "0123", std::string("z9hG4bK") + hash.substr(0, 10)}) {
        auto looped = make("sip:bob@example.net", "Via: SIP/2.0/UDP 192.0.2.1;branch=" + branch + "\n");
        EXPECT_EQ(looped->isProxyLoop(), branch.size() > 7 + 32 ? 1 : 0) << branch;
    }
}

TEST_F(Routing, PutsItsOwnRecordRouteOfTheResolvedFamilyForAHostName)
{
    auto literal = make("sip:bob@192.0.2.20");
    ASSERT_EQ(literal->insertMyRecordRouteHeaderInSipMessage(), 0);
    EXPECT_EQ(literal->isRouted(), 1);
    ASSERT_EQ(literal->getRecordRouteHeadersCount(), 1u);

    // With a host name the address family is not known yet, so the call succeeds but adds nothing.
    // Once setRemoteHost gives an IPv4 address, the same call adds the header.
    auto named = make("sip:bob@example.net");
    EXPECT_EQ(named->insertMyRecordRouteHeaderInSipMessage(), 0);
    EXPECT_EQ(named->getHeaderCountFromSipMessage(SipHdrTypeRecordRoute), 0u);
    named->setRemoteHost("192.0.2.20");
    ASSERT_EQ(named->insertMyRecordRouteHeaderInSipMessage(), 0);
    EXPECT_EQ(named->getHeaderCountFromSipMessage(SipHdrTypeRecordRoute), 1u);
}

TEST_F(Routing, RecordRoutesASipsRequestWithASipsUriThatItKnowsAsItsOwn)
{
    // RFC 3261, 16.6 step 4: the later requests of the dialog come back over TLS too.
    auto secure = make("sips:bob@192.0.2.20");
    secure->setProtocol(CTransport::TLS);
    ASSERT_EQ(secure->insertMyRecordRouteHeaderInSipMessage(), 0);
    ASSERT_EQ(secure->getRecordRouteHeadersCount(), 1u);
    CBrvStr text;
    secure->getRecordRouteAtIndex(0)->getAddrSpec()->getAddrSpecAsString(text, 0);
    EXPECT_EQ(std::string(text.chars()), "sips:192.0.2.1;lr"); // the secure port, 5061, is the default
    // Starting at 1 makes the write visible: the call has to overwrite it with 0, the position of
    // the header it found.
    unsigned int index = 1;
    EXPECT_EQ(secure->hasMyRecordRouteHeader(index, 0), 1);
    EXPECT_EQ(index, 0u);
}

TEST_F(Routing, ASipsRequestMustComeOverTlsWithSipsContacts)
{
    // Two conditions are tried one at a time: TCP fails without any Contact, and TLS fails with a
    // sip Contact. TLS without a Contact passes, as there is nothing to contradict the sips URI.
    auto overTcp = make("sips:bob@example.net");
    overTcp->setProtocol(CTransport::TCP);
    EXPECT_EQ(overTcp->checkSipsUriInHeader(), -1);
    auto plainContact = make("sips:bob@example.net", "Contact: <sip:ana@192.0.2.10>\n");
    plainContact->setProtocol(CTransport::TLS);
    EXPECT_EQ(plainContact->checkSipsUriInHeader(), -1);
    auto noContact = make("sips:bob@example.net");
    noContact->setProtocol(CTransport::TLS);
    EXPECT_EQ(noContact->checkSipsUriInHeader(), 0);
}
