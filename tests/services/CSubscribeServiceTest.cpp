// The subscribe and notify services: the headers of the event framework in a SUBSCRIBE and a NOTIFY.

#include "ShapedMessages.h"

#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/routing/CSipAllowEvents.h>
#include <sip/headers/session/CSipEvent.h>
#include <sip/headers/session/CSipSubscriptionState.h>
#include <sip/services/CNotifyService.h>
#include <sip/services/CSubscribeService.h>

using namespace testing_services;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

class EventService : public Creation
{
protected:
    CSipContact const contact{"<sip:ana@192.0.2.1>"};
    CSipEvent const presence{"presence"};
};

} // namespace

TEST_F(EventService, SubscribeCarriesContactEventExpiresAndAllowEventsInTheirOrder)
{
    CSubscribeService service(&contact, &presence);
    service.setExpires(CSipExpires(600), 0);
    service.addAllowEventsHeader(CSipAllowEvents("dialog"), 0);
    service.addAllowEventsHeader(CSipAllowEvents("refer"), 0);
    struct Own : CService
    {
        int applyToMessage(CMessage* m) override
        {
            CSipAllowEvents own("talk");
            return m->setAllowEventsHeaderInSipMessage(&own, 0, 0);
        }
    } own;
    for (int reuse = 0; reuse < 2; ++reuse) {
        ASSERT_EQ(create(stack::SUBSCRIBE, 1, "sip:bob@192.0.2.20", {&own, &service}), 0);
        std::string const text = wire(request);
        EXPECT_THAT(text, HasSubstr("Allow-Events: dialog\nAllow-Events: refer\nAllow-Events: talk\n"));
        EXPECT_THAT(text, HasSubstr("Contact: <sip:ana@192.0.2.1>\n"));
        EXPECT_THAT(text, HasSubstr("Event: presence\n"));
        EXPECT_THAT(text, HasSubstr("Expires: 600\n"));
        EXPECT_EQ(request->m_ulHeadersSet & 0x400610, 0x400610u);
    }
}

TEST_F(EventService, NotifyCarriesEventAndSubscriptionStateAndSharedHeadersFollowTheCaller)
{
    CSipEvent event("dialog");
    CSipSubscriptionState state("active");
    CNotifyService service;
    service.setEvent(event, 1);
    service.setSubscriptionState(state, 0);
    event.setEventType("presence");  // shared: reaches the NOTIFY
    state.setSubState("terminated"); // copied: does not
    ASSERT_EQ(create(stack::NOTIFY, 1, "sip:bob@192.0.2.20", {&service}), 0);
    std::string const text = wire(request);
    EXPECT_THAT(text, HasSubstr("Event: presence\n"));
    EXPECT_THAT(text, HasSubstr("Subscription-State: active\n"));
    EXPECT_EQ(request->m_ulHeadersSet & 0x400, 0x400u);
    EXPECT_EQ(request->m_ulRequestHeadersSet & 0x400, 0x400u);
}

TEST_F(EventService, RefuseAResponseAndChangeNothingWhenHoldingNothing)
{
    CSubscribeService subscribe;
    CNotifyService notify;
    ASSERT_EQ(create(stack::OPTIONS, 1, "sip:bob@192.0.2.20", {&subscribe, &notify}), 0);
    EXPECT_EQ(request->m_ulHeadersSet & 0x400610, 0u);
    EXPECT_EQ(respond(testing_message::request("SUBSCRIBE"), 200, {&subscribe}), -1);
    EXPECT_EQ(respond(testing_message::request("NOTIFY"), 200, {&notify}), -1);
    EXPECT_THAT(reports.alarms, Contains("4 " + hex(subscribe.getInstNumber()) +
                                         " [CSubscribeService::applyToMessage] This service only can be "
                                         "applied to a request"));
    EXPECT_THAT(reports.alarms, Contains("4 " + hex(notify.getInstNumber()) +
                                         " [CNotifyService::applyToMessage] This service only can be "
                                         "applied to a request"));
}

TEST_F(EventService, SettingAHeaderTwiceKeepsTheSecond)
{
    CSubscribeService subscribe(&contact, &presence);
    subscribe.setContact(CSipContact("<sip:ana@192.0.2.2>"), 1);
    subscribe.setContact(CSipContact("<sip:ana@192.0.2.3>"), 0);
    ASSERT_EQ(create(stack::SUBSCRIBE, 1, "sip:bob@192.0.2.20", {&subscribe}), 0);
    EXPECT_EQ(request->getContactHeadersCount(), 1u);
    EXPECT_THAT(wire(request), HasSubstr("Contact: <sip:ana@192.0.2.3>\n"));
}

TEST(EventServiceCount, CountsEveryServiceAndNumbersItsObjects)
{
    {
        CSubscribeService a;
        CNotifyService b;
        EXPECT_EQ(CSubscribeService::getCurrentNb(), 1u);
        EXPECT_EQ(CNotifyService::getCurrentNb(), 1u);
        EXPECT_GE(a.getInstNumber(), 0x6300u);
        EXPECT_LE(b.getInstNumber(), 0x6500u);
    }
    EXPECT_EQ(CSubscribeService::getCurrentNb(), 0u);
    EXPECT_EQ(CNotifyService::getCurrentNb(), 0u);
}
