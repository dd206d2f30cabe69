// The application SIP message service: a message/sipfrag body, from a message or a status line.

#include "ShapedMessages.h"

#include <sip/headers/core/CSipStatusLine.h>
#include <sip/headers/session/CSipEvent.h>
#include <sip/headers/session/CSipSubscriptionState.h>
#include <sip/services/CAppSipMessageService.h>
#include <sip/services/CNotifyService.h>

using namespace testing_services;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

class AppSipMessage : public Creation
{
protected:
    /// A NOTIFY of the refer event with the fragment service.
    int notify(CAppSipMessageService& fragment)
    {
        return create(stack::NOTIFY, 2, "sip:bob@192.0.2.20", {&notifyHeaders, &fragment});
    }

    // The event and the state stand before notifyHeaders because it is given their addresses, and
    // members are built in the order they are declared.
    CSipEvent const event{"refer"};
    CSipSubscriptionState const state{"active"};
    CNotifyService notifyHeaders{nullptr, &event, &state};
};

} // namespace

TEST_F(AppSipMessage, StatusLineBecomesTheSipfragOfANotify)
{
    CAppSipMessageService fragment;
    ASSERT_EQ(fragment.setStatusLine(200, "OK"), 0);
    ASSERT_EQ(notify(fragment), 0);
    EXPECT_EQ(header(request, "Content-Type"), "message/sipfrag");
    // The fragment is a whole small response: the status line, a Content-Length of 0 and the empty
    // line that ends the headers.
    EXPECT_EQ(bodyOf(request), "SIP/2.0 200 OK\nContent-Length: 0\n\n");
    EXPECT_NE(request->m_ulHeadersSet & 0x1000, 0u);
}

TEST_F(AppSipMessage, AMessageIsSharedSoItsLaterChangesAndItsDeletionAreSafe)
{
    CRequest* invite = received<CRequest>(testing_message::request("INVITE"));
    CAppSipMessageService fragment(invite);
    ASSERT_EQ(fragment.setMessage(invite), 0); // the message held may be given again
    // The test gives up its own reference before the body is written, so the INVITE stays alive
    // only through the one that the service holds.
    CMessage::release(invite);
    ASSERT_EQ(notify(fragment), 0);
    EXPECT_THAT(bodyOf(request), HasSubstr("INVITE sip:bob@example.net SIP/2.0\n"));
    EXPECT_THAT(bodyOf(request), HasSubstr("Call-ID: c1@192.0.2.10\n"));
}

TEST_F(AppSipMessage, WithoutFragmentNothingIsPutAndANullMessageDropsTheFragment)
{
    CAppSipMessageService none(static_cast<CMessage const*>(nullptr));
    // Having no fragment is not a failure: the result is 0, the request is made without a body
    // type, and an alarm tells of it.
    ASSERT_EQ(notify(none), 0);
    EXPECT_EQ(header(request, "Content-Type"), "");
    EXPECT_THAT(reports.alarms, Contains("4 " + hex(none.getInstNumber()) +
                                         " [CAppSipMessageService::applyToMessage] No Message to be set in "
                                         "message's body"));
    CAppSipMessageService fragment;
    EXPECT_EQ(fragment.setStatusLine(486, nullptr), 0); // a status line without reason
    EXPECT_EQ(fragment.setStatusLine(nullptr), -1);
    // Puts a fragment in place so that the next call has something to drop. setMessage(nullptr)
    // answers -1 and still removes it, so a caller cannot take -1 to mean that nothing changed.
    fragment.setStatusLine(486, "Busy Here");
    EXPECT_EQ(fragment.setMessage(nullptr), -1);
    ASSERT_EQ(notify(fragment), 0);
    EXPECT_EQ(header(request, "Content-Type"), "");
    EXPECT_EQ(fragment.applyToMessage(nullptr), -1);
}

// The counts are absolute, so the test relies on no other test leaving a service of this class
// alive.
TEST(AppSipMessageServiceCount, CountsEveryServiceAndNumbersItsObjects)
{
    {
        CAppSipMessageService a;
        EXPECT_EQ(CAppSipMessageService::getCurrentNb(), 1u);
        EXPECT_GE(a.getInstNumber(), 0x6200u);
    }
    EXPECT_EQ(CAppSipMessageService::getCurrentNb(), 0u);
}
