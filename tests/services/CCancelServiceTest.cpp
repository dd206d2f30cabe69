// The CANCEL service: a CANCEL that matches the request it cancels (RFC 3261, 9.1).

#include "ShapedMessages.h"

#include <sip/headers/core/CSipCallID.h>
#include <sip/services/CCancelService.h>
#include <sip/services/CRouteService.h>
#include <sip/transaction/CRouteSet.h>

using namespace testing_services;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::string const invite = "INVITE sip:bob@192.0.2.20 SIP/2.0\n"
                           "Via: SIP/2.0/TCP 192.0.2.1:5060;branch=z9hG4bKinvite1\n"
                           "Via: SIP/2.0/UDP 192.0.2.9;branch=z9hG4bKbelow\n"
                           "Route: <sip:192.0.2.10;lr>\n"
                           "Route: \"edge\" <sip:192.0.2.11;lr>;x=1\n"
                           "From: <sip:ana@example.com>;tag=a1\n"
                           "To: <sip:bob@example.net>\n"
                           "Call-ID: call1@192.0.2.1\n"
                           "CSeq: 5 INVITE\n"
                           "Max-Forwards: 70\n"
                           "Content-Length: 0\n\n";

class Cancel : public Creation
{
protected:
    Cancel() : cancelled(received<CRequest>(invite))
    {
        cancelled->setRemoteHost("192.0.2.10");
        cancelled->setRemotePort(5070);
        cancelled->setProtocol(CTransport::TCP);
    }
    ~Cancel() override { CMessage::release(cancelled); }

    CRequest* cancelled;
};

} // namespace

TEST_F(Cancel, CarriesTheCancelledRequestsIdentityTopViaRoutesAndDestination)
{
    CCancelService cancel(cancelled);
    ASSERT_EQ(create(stack::CANCEL, 1, "sip:other@192.0.2.50", {}, {&cancel}), 0);
    EXPECT_EQ(wire(request), "CANCEL sip:bob@192.0.2.20 SIP/2.0\n"
                             "Call-ID: call1@192.0.2.1\n"
                             "To: <sip:bob@example.net>\n"
                             "CSeq: 5 CANCEL\n"
                             "From: <sip:ana@example.com>;tag=a1\n"
                             "Via: SIP/2.0/TCP 192.0.2.1:5060;branch=z9hG4bKinvite1\n"
                             "Route: <sip:192.0.2.10;lr>\n"
                             "Route: \"edge\" <sip:192.0.2.11;lr>;x=1\n"
                             "Max-Forwards: 70\n"
                             "Content-Length: 0\n\n");
    EXPECT_STREQ(request->getRemoteHost(), "192.0.2.10");
    EXPECT_EQ(request->getRemotePort(), 5070);
    EXPECT_EQ(request->getProtocol(), CTransport::TCP);
    EXPECT_EQ(request->getCancelledRequest(), cancelled);
    EXPECT_EQ(request->m_ulHeadersSet & 0x80f, 0x80fu);
    EXPECT_EQ(request->m_ulRequestHeadersSet & 0x1, 0x1u);
}

TEST_F(Cancel, CarriesOnlyTheCancelledRequestsRoutesNotTheDialogsAsWell)
{
    CRouteSet dialogRoutes;
    CSipContact const target("sip:bob@192.0.2.4");
    dialogRoutes.setContact(&target);
    CSipAddrSpec hop("sip:192.0.2.66;lr");
    dialogRoutes.addAddrSpec(&hop);
    CRouteService route(&dialogRoutes);
    CCancelService cancel(cancelled);
    ASSERT_EQ(create(stack::CANCEL, 5, "sip:bob@192.0.2.4", {}, {&route, &cancel}), 0);
    EXPECT_THAT(wire(request), HasSubstr("Via: SIP/2.0/TCP 192.0.2.1:5060;branch=z9hG4bKinvite1\n"
                                         "Route: <sip:192.0.2.10;lr>\n"
                                         "Route: \"edge\" <sip:192.0.2.11;lr>;x=1\n"
                                         "Max-Forwards:"));
    EXPECT_EQ(request->getHeaderCountFromSipMessage(SipHdrTypeRoute), 2u);
    EXPECT_STREQ(request->getRemoteHost(), "192.0.2.10");

    CMessage::release(std::exchange(cancelled, received<CRequest>(testing_message::request("INVITE"))));
    cancel.setCancelledRequest(cancelled);
    ASSERT_EQ(create(stack::CANCEL, 1, "sip:bob@192.0.2.4", {}, {&route, &cancel}), 0);
    EXPECT_EQ(request->getHeaderCountFromSipMessage(SipHdrTypeRoute), 0u);
}

TEST_F(Cancel, RefusesWithoutRequestForAResponseAndForACancelledRequestWithoutVia)
{
    CCancelService none;
    EXPECT_EQ(create(stack::CANCEL, 1, "sip:bob@192.0.2.20", {&none}), -1);
    EXPECT_THAT(reports.alarms, ElementsAre("4 " + hex(none.getInstNumber()) +
                                                " [CCancelService::applyToMessage] No Cancelled Request",
                                            HasSubstr("A service FAILED")));

    reports.clear();
    CCancelService cancel(cancelled);
    EXPECT_EQ(respond(testing_message::request("INVITE"), 487, {&cancel}), -1);
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("This service only can be applied to a CANCEL request")));

    CRequest* vialess = received<CRequest>("INVITE sip:bob@192.0.2.20 SIP/2.0\n"
                                           "From: <sip:ana@example.com>;tag=a1\n"
                                           "To: <sip:bob@example.net>\n"
                                           "Call-ID: call1@192.0.2.1\n"
                                           "CSeq: 5 INVITE\n"
                                           "Content-Length: 0\n\n");
    cancel.setCancelledRequest(vialess);
    CMessage::release(vialess);
    EXPECT_EQ(create(stack::CANCEL, 1, "sip:bob@192.0.2.20", {&cancel}), -1);
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("No Via in request being cancelled")));
}

TEST_F(Cancel, KeepsTheRequestItHoldsWhenGivenItAgain)
{
    auto* own = received<CRequest>(invite);
    {
        CCancelService cancel(own);
        CMessage::release(own); // the service is now its only holder
        EXPECT_EQ(own->getRef(), 1);
        cancel.setCancelledRequest(own);
        EXPECT_EQ(own->getRef(), 1);
        EXPECT_STREQ(own->getCallId()->getValue(), "call1@192.0.2.1");
    }
}

TEST(CancelServiceCount, EveryServiceBuiltIsCountedAndGoesAgain)
{
    unsigned long const total = CCancelService::getTotalNb();
    {
        CCancelService a;
        EXPECT_EQ(CCancelService::getCurrentNb(), 1u);
        EXPECT_EQ(a.getInstNumber() & 0xff00u, 0x6900u & 0xff00u);
    }
    EXPECT_EQ(CCancelService::getCurrentNb(), 0u);
    EXPECT_EQ(CCancelService::getTotalNb(), total + 1);
}
