// The route service: a dialog's route set written into a request as RFC 3261, 12.2.1.1 says.

#include "ShapedMessages.h"

#include <sip/headers/routing/CSipRoute.h>
#include <sip/services/CRouteService.h>
#include <sip/transaction/CRouteSet.h>

#include <memory>
#include <vector>

using namespace testing_services;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

/// A route set with the remote target (none for null) and the route URIs, first route first.
std::unique_ptr<CRouteSet> routeSet(char const* target, std::vector<char const*> const& routes)
{
    auto set = std::make_unique<CRouteSet>();
    if (target) {
        CSipContact const contact(nullptr, std::make_unique<CSipAddrSpec>(target).get());
        set->setContact(&contact);
    }
    for (char const* route : routes) {
        CSipAddrSpec uri(route);
        set->addAddrSpec(&uri);
    }
    return set;
}

std::string const identifiers = "To: <sip:bob@example.net>\n"
                                "From: <sip:ana@example.com>;tag=<id>\n"
                                "Call-ID: <id>@stack.example.com\n"
                                "CSeq: 2 INFO\n"
                                "Via: SIP/2.0/UDP 192.0.2.1;branch=z9hG4bK<id>\n"
                                "Content-Length: 0\n\n";

class RouteService : public Creation
{};

} // namespace

TEST_F(RouteService, GivesTheRequestUriRoutesAndNextHopOfLooseAndStrictRouters)
{
    struct Case
    {
        std::vector<char const*> routes;
        std::string head; ///< request line and Routes on the wire
        char const* nextHop;
        char const* destination;
    } const cases[] = {
        {{"sip:192.0.2.10;lr", "sip:192.0.2.11;lr"},
         "INFO sip:bob@192.0.2.4 SIP/2.0\nRoute: <sip:192.0.2.10;lr>\nRoute: <sip:192.0.2.11;lr>\n",
         "sip:192.0.2.10;lr",
         "192.0.2.10"},
        {{"sip:192.0.2.10", "sip:192.0.2.11;lr"},
         "INFO sip:192.0.2.10 SIP/2.0\nRoute: <sip:192.0.2.11;lr>\nRoute: <sip:bob@192.0.2.4>\n",
         nullptr,
         "192.0.2.10"},
        {{"sip:192.0.2.12;lr"},
         "INFO sip:bob@192.0.2.4 SIP/2.0\nRoute: <sip:192.0.2.12;lr>\n",
         "sip:192.0.2.12;lr",
         "192.0.2.12"},
        {{"sip:192.0.2.13"},
         "INFO sip:192.0.2.13 SIP/2.0\nRoute: <sip:bob@192.0.2.4>\n",
         nullptr,
         "192.0.2.13"},
        {{}, "INFO sip:bob@192.0.2.4 SIP/2.0\n", nullptr, "192.0.2.4"},
    };
    for (Case const& c : cases) {
        auto set = routeSet("sip:bob@192.0.2.4", c.routes);
        CRouteService route(set.get());
        ASSERT_EQ(create(stack::INFO, 2, "sip:bob@example.net", {}, {&route}), 0);
        EXPECT_EQ(wire(request), c.head + identifiers);
        EXPECT_EQ(request->m_ulRequestHeadersSet & 0x100, c.routes.empty() ? 0u : 0x100u);
        if (c.nextHop) {
            CBrvStr hop;
            ASSERT_NE(request->getTargetURI(), nullptr);
            request->getTargetURI()->getAddrSpecAsString(hop, 0);
            EXPECT_STREQ(hop.chars(), c.nextHop);
        }
        EXPECT_STREQ(request->getRemoteHost(), c.destination);
    }
}

TEST_F(RouteService, LeavesARequestThatHasRoutesOrNoRemoteTargetAsCreationMakesIt)
{
    auto set = routeSet("sip:bob@192.0.2.4", {"sip:192.0.2.10;lr"});
    CRouteService route(set.get());
    struct Routed : CService
    {
        int applyToMessage(CMessage* m) override
        {
            CSipAddrSpec const own("sip:192.0.2.77;lr");
            CSipRoute route(nullptr, &own);
            return static_cast<CRequest*>(m)->setRouteHeaderInSipMessage(&route, 0, 0);
        }
    } routed;
    ASSERT_EQ(create(stack::INFO, 2, "sip:bob@192.0.2.20", {&routed}, {&route}), 0);
    EXPECT_EQ(wire(request), "INFO sip:bob@192.0.2.20 SIP/2.0\nRoute: <sip:192.0.2.77;lr>\n" + identifiers);
    EXPECT_THAT(reports.traces, Contains(HasSubstr("] Route set is already set in the request")));

    auto noTarget = routeSet(nullptr, {"sip:192.0.2.10;lr"});
    CRouteService untargeted(noTarget.get());
    CRouteService empty(nullptr);
    for (CRouteService* service : {&untargeted, &empty}) {
        ASSERT_EQ(create(stack::INFO, 2, "sip:bob@192.0.2.20", {}, {service}), 0);
        EXPECT_EQ(wire(request), "INFO sip:bob@192.0.2.20 SIP/2.0\n" + identifiers);
    }
    EXPECT_THAT(reports.traces, Contains(HasSubstr("] No Contact in route set")));
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("Route Service is apply without a Route set")));
}

TEST_F(RouteService, KeepsItsOwnCopyAndServesRequestAfterRequest)
{
    auto set = routeSet("sip:bob@192.0.2.4", {"sip:192.0.2.10;lr"});
    CRouteService route(set.get());
    set->eraseAddrSpecAtIndex(0);
    set->getContact()->getAddrSpec()->setHost("192.0.2.99");
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(create(stack::INFO, 2, "sip:bob@example.net", {}, {&route}), 0);
        EXPECT_EQ(wire(request),
                  "INFO sip:bob@192.0.2.4 SIP/2.0\nRoute: <sip:192.0.2.10;lr>\n" + identifiers);
    }
}

TEST_F(RouteService, RefusesAResponseAndAnEmptyFirstRoute)
{
    auto set = routeSet("sip:bob@192.0.2.4", {"sip:192.0.2.10;lr"});
    CRouteService route(set.get());
    EXPECT_EQ(respond(testing_message::request("INFO"), 200, {&route}), -1);
    EXPECT_THAT(reports.alarms, Contains("4 " + hex(route.getInstNumber()) +
                                         " [CRouteService::applyToMessage] pMessage is not valid"));

    auto broken = routeSet("sip:bob@192.0.2.4", {"", "sip:192.0.2.10;lr"});
    ASSERT_EQ(broken->cardAddrSpec(), 2u);
    CRouteService brokenRoute(broken.get());
    EXPECT_EQ(create(stack::INFO, 2, "sip:bob@example.net", {}, {&brokenRoute}), -1);
}

TEST(RouteServiceCount, EveryServiceBuiltIsCountedAndGoesAgain)
{
    unsigned long const total = CRouteService::getTotalNb();
    {
        CRouteService a(nullptr);
        CRouteService b(nullptr);
        EXPECT_EQ(CRouteService::getCurrentNb(), 2u);
        EXPECT_EQ(b.getInstNumber(), a.getInstNumber() == 0x6800 ? 0x6700u : a.getInstNumber() + 1);
    }
    EXPECT_EQ(CRouteService::getCurrentNb(), 0u);
    EXPECT_EQ(CRouteService::getTotalNb(), total + 2);
}
