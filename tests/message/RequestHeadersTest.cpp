// The request-only headers: put through their setters, formed into wire text and read back from a
// peer's copy; the views each kind keeps, and what they do when the header changes under them.

#include "MessageTesting.h"

#include <sip/headers/core/CSipReferTo.h>
#include <sip/headers/core/CSipReferredBy.h>
#include <sip/headers/core/CSipReqLine.h>
#include <sip/headers/extension/CSipReplaces.h>
#include <sip/headers/extension/CSipResourcePriority.h>
#include <sip/headers/routing/CSipAuthorization.h>
#include <sip/headers/routing/CSipMaxForwards.h>
#include <sip/headers/routing/CSipProxyRequire.h>
#include <sip/headers/routing/CSipRoute.h>
#include <sip/headers/session/CSipRAck.h>
#include <sip/headers/session/CSipSubscriptionState.h>
#include <sip/message/MessageText.h>
#include <sip/message/WrapperKinds.h>
#include <sip/stack/CSipAddrSpec.h>

#include <set>
#include <utility>

using namespace testing;
using namespace testing_message;
using sip::message::Wrapped;

namespace {

TEST(RequestHeaders, PutBySettersGoOnTheWireAndAreReadBack)
{
    auto refer = received<CRequest>(request("REFER"));
    CSipAddrSpec const target("sip:carol@example.org"), referrer("sip:ana@example.com");
    CSipAddrSpec const edge("sip:edge.example.net;lr"), core("sip:core.example.net;lr");
    CSipMaxForwards const hops(69);
    CSipReferTo const referTo(nullptr, &target);
    CSipReferredBy const referredBy("Ana", &referrer);
    CSipReplaces const replaces("c2@192.0.2.10", "t2", "f2");
    CSipRoute second(nullptr, &core), first(nullptr, &edge);
    CSipProxyRequire secAgree("sec-agree");

    EXPECT_EQ(refer->setMaxForwardsHeaderInSipMessage(&hops, 1), 0);
    EXPECT_EQ(refer->setReferToHeaderInSipMessage(&referTo, 0), 0);
    EXPECT_EQ(refer->setReferredByHeaderInSipMessage(&referredBy, 0), 0);
    EXPECT_EQ(refer->setReplacesHeaderInSipMessage(&replaces, 0), 0);
    EXPECT_EQ(refer->setRouteHeaderInSipMessage(&second, 0, 0), 0);
    EXPECT_EQ(refer->setRouteHeaderInSipMessage(&first, 0, 1), 0); // above the other
    EXPECT_EQ(refer->setProxyRequireHeaderInSipMessage(&secAgree, 0, 0), 0);

    std::string const text = formed(*refer);
    EXPECT_EQ(text, onTheWire("REFER sip:bob@example.net SIP/2.0\n"
                              "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
                              "From: <sip:ana@example.com>;tag=a1\n"
                              "To: <sip:bob@example.net>\n"
                              "Call-ID: c1@192.0.2.10\n"
                              "CSeq: 1 REFER\n"
                              "Content-Length: 0\n"
                              "Max-Forwards: 69\n"
                              "Refer-To: <sip:carol@example.org>\n"
                              "Referred-By: Ana <sip:ana@example.com>\n"
                              "Replaces: c2@192.0.2.10;to-tag=t2;from-tag=f2\n"
                              "Route: <sip:edge.example.net;lr>\n"
                              "Route: <sip:core.example.net;lr>\n"
                              "Proxy-Require: sec-agree\n"
                              "\n"));

    auto peer = received<CRequest>(text);
    ASSERT_NE(peer->getMaxForwards(), nullptr);
    EXPECT_EQ(peer->getMaxForwards()->getHops(), 69);
    EXPECT_STREQ(peer->getReferTo()->getAddrSpec()->getHost(), "example.org");
    EXPECT_STREQ(peer->getReferredBy()->getDisplayName(), "Ana");
    EXPECT_STREQ(peer->getReplaces()->getToTag(), "t2");
    ASSERT_EQ(peer->getRouteHeadersCount(), 2u);
    EXPECT_STREQ(peer->getRouteAtIndex(0)->getAddrSpec()->getHost(), "edge.example.net");
    EXPECT_STREQ(peer->getRouteAtIndex(1)->getAddrSpec()->getHost(), "core.example.net");
    EXPECT_EQ(peer->getRouteAtIndex(2), nullptr);
    EXPECT_STREQ(peer->getProxyRequireAtIndex(0)->getOptionTag(), "sec-agree");
    EXPECT_EQ(peer->getRAck(), nullptr);
    EXPECT_EQ(peer->getSubscriptionState(), nullptr);
    CBrvStr proxyRequire;
    EXPECT_EQ(peer->getProxyRequireAsString(proxyRequire), 0);
    EXPECT_STREQ(proxyRequire.chars(), "Proxy-Require: sec-agree");
}

TEST(RequestHeaders, PrackAndNotifyCarryTheirOwn)
{
    auto prack = received<CRequest>(request("PRACK"));
    CSipRAck const rack(7, 1, stack::INVITE, nullptr);
    EXPECT_EQ(prack->setRAckHeaderInSipMessage(&rack, 0), 0);
    auto notify = received<CRequest>(request("NOTIFY", "Event: refer\n"));
    CSipSubscriptionState active("active");
    active.setExpires(60);
    EXPECT_EQ(notify->setSubscriptionStateHeaderInSipMessage(&active, 1), 0);

    EXPECT_THAT(formed(*prack), HasSubstr("\r\nRAck: 7 1 INVITE\r\n"));
    EXPECT_THAT(formed(*notify), HasSubstr("\r\nSubscription-State: active;expires=60\r\n"));
    auto peerPrack = received<CRequest>(formed(*prack));
    unsigned int number = 0;
    ASSERT_NE(peerPrack->getRAck(), nullptr);
    EXPECT_EQ(peerPrack->getRAck()->getRespNumber(number), 0);
    EXPECT_EQ(number, 7u);
    EXPECT_EQ(peerPrack->getRAck()->getMethod(), stack::INVITE);
    auto peerNotify = received<CRequest>(formed(*notify));
    unsigned int expires = 0;
    EXPECT_STREQ(peerNotify->getSubscriptionState()->getSubState(), "active");
    EXPECT_EQ(peerNotify->getSubscriptionState()->getExpires(expires), 0);
    EXPECT_EQ(expires, 60u);
}

TEST(RequestHeaders, AMissingKindIsLookedForOnce)
{
    auto bye = received<CRequest>(request("BYE"));
    EXPECT_FALSE(bye->areWrappersBuilt(Wrapped::RAck));
    EXPECT_EQ(bye->getRAck(), nullptr);
    EXPECT_TRUE(bye->areWrappersBuilt(Wrapped::RAck));
    EXPECT_NE(bye->m_ulRequestWrappersBuilt & 0x200, 0u);
    // A header the core got behind the cache's back stays unseen until the kind is marked stale.
    CSipRAck const rack(1, 1, stack::INVITE, nullptr);
    ASSERT_TRUE(sip_setHeader(bye->getSipMessage(), rack.getCoreHeader(), nullptr));
    EXPECT_EQ(bye->getRAck(), nullptr);
    bye->markWrappersStale(Wrapped::RAck);
    EXPECT_NE(bye->getRAck(), nullptr);
}

TEST(RequestHeaders, TheCacheFollowsASetAnEraseAndARead)
{
    auto invite = receivedSample("invite.sip");
    CSipMaxForwards* kept = invite->getMaxForwards();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getHops(), 69);

    CSipMaxForwards const fewer(10);
    EXPECT_EQ(invite->setMaxForwardsHeaderInSipMessage(&fewer, 0), 0);
    EXPECT_FALSE(invite->areWrappersBuilt(Wrapped::MaxForwards));
    ASSERT_NE(invite->getMaxForwards(), nullptr);
    EXPECT_EQ(invite->getMaxForwards()->getHops(), 10);

    ASSERT_EQ(invite->deleteHeadersInSipMessage(SipHdrTypeMaxforwards), 0);
    invite->markWrappersStale(Wrapped::MaxForwards);
    EXPECT_EQ(invite->getMaxForwards(), nullptr);
    EXPECT_THAT(formed(*invite), Not(HasSubstr("Max-Forwards")));

    EXPECT_EQ(invite->setMaxForwardsHeaderInSipMessage(&fewer, 1), 0);
    EXPECT_TRUE(invite->areWrappersBuilt(Wrapped::MaxForwards));
    EXPECT_EQ(invite->getMaxForwards()->getHops(), 10);
    EXPECT_THAT(formed(*invite), HasSubstr("\r\nMax-Forwards: 10\r\n"));
}

TEST(RequestHeaders, RoutesAreCountedWithoutViewsAndInsertedUpToTheCount)
{
    auto invite = received<CRequest>(
        request("INVITE", "Route: <sip:edge.example.net;lr>\nRoute: <sip:core.example.net;lr>\n"));
    EXPECT_EQ(invite->getRouteHeadersCount(), 2u);
    EXPECT_EQ(invite->getRouteAtIndex(5), nullptr);

    CSipAddrSpec const last("sip:last.example.net;lr");
    CSipRoute route(nullptr, &last);
    EXPECT_EQ(invite->setRouteHeaderInSipMessage(&route, 2, 0), 0); // appended
    EXPECT_EQ(invite->getRouteHeadersCount(), 3u);
    EXPECT_STREQ(invite->getRouteAtIndex(2)->getAddrSpec()->getHost(), "last.example.net");

    Reports reports;
    EXPECT_EQ(invite->setRouteHeaderInSipMessage(&route, 4, 1), -1);
    EXPECT_EQ(invite->setRouteHeaderInSipMessage(nullptr, 0, 1), -1);
    EXPECT_THAT(reports.traces, ElementsAre(EndsWith("[CRequest::setRouteHeaderInSipMessage] Invalid index"),
                                            EndsWith("[CRequest::setRouteHeaderInSipMessage] pRoute "
                                                     "paramater is null")));
    EXPECT_THAT(reports.alarms, IsEmpty());
    EXPECT_EQ(invite->getHeaderCountFromSipMessage(SipHdrTypeRoute), 3u);

    // The proxy's own top Route goes, and the list is read again.
    invite->freeRouteWrappers();
    EXPECT_EQ(invite->getRouteAtIndex(0), nullptr); // the bit still says built
    ASSERT_EQ(invite->createRouteWrappersFromMessage(), 0);
    EXPECT_STREQ(invite->getRouteAtIndex(0)->getAddrSpec()->getHost(), "edge.example.net");
}

TEST(RequestHeaders, EverySetterTakesTheRequestsOwnView)
{
    auto refer = received<CRequest>(request(
        "REFER", "Max-Forwards: 70\nRefer-To: <sip:carol@example.org>\nRoute: <sip:edge.example.net;lr>\n"
                 "Authorization: Digest username=\"ana\", realm=\"example.com\", nonce=\"n1\", "
                 "uri=\"sip:bob@example.net\", response=\"00\"\n"));
    EXPECT_EQ(refer->setMaxForwardsHeaderInSipMessage(refer->getMaxForwards(), 0), 0);
    EXPECT_EQ(refer->setReferToHeaderInSipMessage(refer->getReferTo(), 1), 0);
    EXPECT_EQ(refer->setRouteHeaderInSipMessage(refer->getRouteAtIndex(0), 1, 0), 0);
    EXPECT_EQ(refer->setReqLineInSipMessage(refer->getReqLine(), 1), 0);
    // A credential list marked stale is rebuilt by the setter, which still holds its H(A1).
    CSipAuthorization* credential = refer->getAuthorizationAtIndex(0);
    refer->m_ulRequestWrappersBuilt &= ~0x8u;
    EXPECT_EQ(refer->setAuthorizationHeaderInSipMessage(credential, 1), 0);

    EXPECT_EQ(refer->getMaxForwards()->getHops(), 70);
    EXPECT_STREQ(refer->getReferTo()->getAddrSpec()->getHost(), "example.org");
    EXPECT_EQ(refer->getRouteHeadersCount(), 2u);
    EXPECT_EQ(refer->getReqLine()->getMethod(), stack::REFER);
    EXPECT_EQ(refer->getAuthorizationHeadersCount(), 2u);
    EXPECT_THAT(formed(*refer), StartsWith("REFER sip:bob@example.net SIP/2.0\r\n"));
}

TEST(RequestHeaders, RefuseAnInvalidRequestAndANullHeader)
{
    Reports reports;
    CRequest invalid(nullptr, &configuration());
    CSipMaxForwards const hops(70);
    EXPECT_EQ(invalid.getMaxForwards(), nullptr);
    EXPECT_EQ(invalid.getRouteHeadersCount(), 0u);
    EXPECT_EQ(invalid.setMaxForwardsHeaderInSipMessage(&hops, 1), -1);
    auto bye = received<CRequest>(request("BYE"));
    EXPECT_EQ(bye->setReferToHeaderInSipMessage(nullptr, 1), -1);
    EXPECT_EQ(bye->setReqLineInSipMessage(nullptr, 1), -1);
    EXPECT_THAT(
        reports.alarms,
        ElementsAre(EndsWith("[CRequest::createMaxForwardsWrapperFromMessage] SipMessage is not "
                             "initialized"),
                    EndsWith("[CRequest::createRouteWrappersFromMessage] SipMessage is not initialized"),
                    EndsWith("[CRequest::setMaxForwardsHeaderInSipMessage] SipMessage is not valid"),
                    EndsWith("[CRequest::setReferToHeaderInSipMessage] ReferTo parameter is NULL"),
                    EndsWith("[CRequest::setReqLineHeaderInSipMessage] pcReqLine parameter is NULL")));
    EXPECT_EQ(bye->getHeaderCountFromSipMessage(SipHdrTypeReferTo), 0u);
}

TEST(RequestHeaders, ResourcePriorityAlarmsAnInvalidRequestAndTracesANullHeader)
{
    Reports reports;
    CRequest invalid(nullptr, &configuration());
    CSipResourcePriority const priority("wps", "2");
    EXPECT_EQ(invalid.getResourcePriorityHeadersCount(), 0u);
    EXPECT_EQ(invalid.setResourcePriorityHeaderInSipMessage(&priority, 0, 1), -1);
    auto bye = received<CRequest>(request("BYE"));
    EXPECT_EQ(bye->setResourcePriorityHeaderInSipMessage(nullptr, 0, 1), -1);
    EXPECT_THAT(
        reports.alarms,
        ElementsAre(EndsWith("[CRequest::createResourcePriorityWrappersFromMessage] SipMessage is "
                             "not initialized"),
                    EndsWith("[CRequest::setResourcePriorityHeaderInSipMessage] SipMessage is not valid")));
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CRequest::setResourcePriorityHeaderInSipMessage] pResourcePriority "
                                  "paramater is null")));
}

TEST(WrapperTable, GivesEachKindItsOwnBitInItsWords)
{
    std::set<std::pair<sip::message::Word, unsigned int>> bits;
    for (std::size_t i = 0; i < sip::message::WrappedCount; ++i) {
        sip::message::WrapperKind const& kind = sip::message::wrapperKinds[i];
        ASSERT_NE(kind.className, nullptr) << "kind " << i;
        EXPECT_EQ(kind.bit & (kind.bit - 1), 0u) << kind.build;
        EXPECT_TRUE(bits.emplace(kind.word, kind.bit).second) << kind.build;
    }
}

} // namespace
