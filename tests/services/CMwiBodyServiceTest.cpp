// The message-summary and bulk-registration body services.

#include "ShapedMessages.h"

#include <sip/headers/session/CSipEvent.h>
#include <sip/headers/session/CSipSubscriptionState.h>
#include <sip/services/CBulkRegisterBodyService.h>
#include <sip/services/CMwiBodyService.h>
#include <sip/services/CNotifyService.h>

using namespace testing_services;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// Runs the two body services through real message creation and reads back the Content-Type and
// body they leave in the request. Each body test fills a summary or bulk object, wraps it in a
// service, passes the service to the fixture's create and inspects the result. Refusals show up as
// -1 from create and as entries in reports. The count test needs no fixture.
class SummaryBody : public Creation
{};

} // namespace

TEST_F(SummaryBody, MessageSummaryBecomesTheBodyOfANotify)
{
    CSipMsgSummary summary;
    summary.setMessageStatus(1);
    summary.setAccountUri("sip:ana@example.com");
    CMwiBodyService service(summary);
    summary.setMessageStatus(0); // the service holds its own copy
    CSipEvent const event("message-summary");
    CSipSubscriptionState const state("active");
    CNotifyService notify(nullptr, &event, &state);
    ASSERT_EQ(create(stack::NOTIFY, 1, "sip:bob@192.0.2.20", {&notify, &service}), 0);
    EXPECT_EQ(header(request, "Content-Type"), "application/simple-message-summary");
    // The yes comes from status 1 at construction; a service that referred to the caller's summary
    // would show the 0 set afterwards.
    EXPECT_EQ(bodyOf(request), "Messages-Waiting: yes\nMessage-Account: sip:ana@example.com\n");
    EXPECT_THAT(reports.traces, Contains(HasSubstr("[CMwiBodyService::applyToMessage] end")));
}

TEST_F(SummaryBody, BulkRegistrationPutsItsUpToDateText)
{
    CSipBulkRegisterMessage body;
    CSipBulkRegisterLine const line("sip:ana@example.com", "sip:ana@192.0.2.1", 3600);
    body.setRegisterLineAtIndex(0, &line);
    CBulkRegisterBodyService service(body);
    ASSERT_EQ(create(stack::REGISTER, 1, "sip:192.0.2.20", {&service}), 0);
    EXPECT_EQ(header(request, "Content-Type"), "application/bulk-registration");
    // The line stored at index 0 becomes one block of aor, contact and expires, closed by an empty
    // line.
    EXPECT_EQ(bodyOf(request), "bulk registration body:1.0\n\naor:sip:ana@example.com\n"
                               "contact:sip:ana@192.0.2.1\nexpires:3600\n\n");
}

TEST_F(SummaryBody, ServicesHoldingNothingRefuseWithAnAlarm)
{
    CMwiBodyService mwi;
    CBulkRegisterBodyService bulk;
    // A default-built service has no body to write, and its refusal becomes the result of the
    // whole creation.
    EXPECT_EQ(create(stack::NOTIFY, 1, "sip:bob@192.0.2.20", {&mwi}), -1);
    EXPECT_EQ(create(stack::REGISTER, 1, "sip:192.0.2.20", {&bulk}), -1);
    EXPECT_THAT(reports.alarms,
                Contains("4 [CMwiBodyService::applyToMessage] CMessage parameter is not valid"));
    EXPECT_THAT(reports.alarms,
                Contains("4 [CBulkRegisterBodyService::applyToMessage] CMessage parameter is not valid"));
    // Copying an empty service has to cope with the null summary and yield an empty copy.
    CMwiBodyService const copy(mwi);
    EXPECT_EQ(copy.getMsgSummary(), nullptr);
}

TEST(SummaryBodyServiceCount, CountsEveryServiceAndItsCopies)
{
    {
        // The inner block ends the services before the zero checks; b shows that copy construction
        // counts too.
        CMwiBodyService a;
        CMwiBodyService b(a);
        CBulkRegisterBodyService c;
        EXPECT_EQ(CMwiBodyService::getCurrentNb(), 2u);
        EXPECT_EQ(CBulkRegisterBodyService::getCurrentNb(), 1u);
    }
    EXPECT_EQ(CMwiBodyService::getCurrentNb(), 0u);
    EXPECT_EQ(CBulkRegisterBodyService::getCurrentNb(), 0u);
}
