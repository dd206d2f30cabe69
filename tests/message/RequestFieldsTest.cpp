// The fields of a request beside its message: numbers, links to other messages, NAT data, and who
// traces it, and the services applied while it is created.

#include "MessageTesting.h"

#include <sip/platform/support/CBrvList.h>
#include <sip/services/CService.h>

using namespace testing;
using namespace testing_message;

namespace {

TEST(RequestNumbers, WrapAfterAMillion)
{
    CRequest::m_ulCRequestCpt = 999999;
    CRequest last(nullptr, &configuration());
    CRequest next(nullptr, &configuration());
    CRequest after(nullptr, &configuration());
    EXPECT_EQ(last.getInstNumber(), 1000000u);
    EXPECT_EQ(next.getInstNumber(), 0u);
    EXPECT_EQ(after.getInstNumber(), 1u);
}

TEST(RequestLinks, HoldTheirMessagesAlive)
{
    auto* invite = new CRequest(decode(request("INVITE")), &configuration());
    auto* bye = new CRequest(decode(request("BYE")), &configuration());
    {
        CRequest cancel(decode(request("CANCEL")), &configuration());
        cancel.setCancelledRequest(invite);
        cancel.addProxiedRequest(bye);
        cancel.addProxiedRequest(nullptr);
        EXPECT_EQ(invite->getRef(), 2);
        EXPECT_EQ(cancel.getProxiedRequestsCount(), 1u);
        EXPECT_EQ(cancel.getProxiedRequest(0), bye);
        EXPECT_EQ(cancel.getProxiedRequest(1), nullptr);
        cancel.setCancelledRequest(invite); // replacing keeps one reference
        EXPECT_EQ(invite->getRef(), 2);
    }
    EXPECT_EQ(invite->getRef(), 1);
    EXPECT_EQ(bye->getRef(), 1);
    CMessage::release(invite);
    CMessage::release(bye);

    auto received = receivedSample("invite.sip");
    CResponse response(received.get(), static_cast<CTransaction*>(nullptr), &configuration());
    EXPECT_EQ(received->getRef(), 2); // the response's link
}

TEST(RequestLinks, KeepTheRequestTheyAreGivenBack)
{
    CRequest cancel(decode(request("CANCEL")), &configuration());
    auto* invite = new CRequest(decode(request("INVITE")), &configuration());
    cancel.setCancelledRequest(invite);
    CMessage::release(invite); // the link holds the last reference
    unsigned long const live = CRequest::getCurrentRequestsNb();
    cancel.setCancelledRequest(cancel.getCancelledRequest());
    EXPECT_EQ(CRequest::getCurrentRequestsNb(), live);
    ASSERT_EQ(cancel.getCancelledRequest(), invite);
    EXPECT_EQ(invite->getRef(), 1);
    EXPECT_EQ(invite->getMethod(), stack::INVITE);
}

TEST(RequestNat, AnEmptyAddressIsNone)
{
    CRequest request(nullptr, &configuration());
    request.setNATIPAddress("203.0.113.9");
    EXPECT_STREQ(request.getNATIPAddress(), "203.0.113.9");
    request.setNATIPAddress("");
    EXPECT_EQ(request.getNATIPAddress(), nullptr);
}

TEST(RequestTrace, TheApplicationTracesInviteOptionsAndSubscribe)
{
    for (auto [method, byStack] :
         {std::pair{"INVITE", 0}, {"OPTIONS", 0}, {"SUBSCRIBE", 0}, {"BYE", 1}, {"NOTIFY", 1}, {"FOO", 1}}) {
        EXPECT_EQ(received<CRequest>(request(method))->isReceivedMsgTypeAppliTraceByStack(), byStack)
            << method;
    }
    EXPECT_EQ(CRequest(nullptr, &configuration()).isReceivedMsgTypeAppliTraceByStack(), 1);
}

/// A service that notes its turn and answers as it is told.
class Step : public CService
{
public:
    Step(std::vector<int>& turns, int id, int result) : m_turns(turns), m_id(id), m_result(result) {}
    int applyToMessage(CMessage*) override
    {
        m_turns.push_back(m_id);
        return m_result;
    }

private:
    std::vector<int>& m_turns;
    int m_id, m_result;
};

TEST(RequestServices, RunTheCallersFirstAndStopAtAFailure)
{
    std::vector<int> turns;
    Step one(turns, 1, 0), two(turns, 2, 0), refuses(turns, 3, -40), late(turns, 4, 0);
    CBrvList services, internal;
    services.push_back(&one);
    services.push_back(nullptr);
    services.push_back(&two);
    internal.push_back(&refuses);
    internal.push_back(&late);
    CRequest request(nullptr, &configuration());

    Reports reports;
    EXPECT_EQ(request.applyServices(&services, nullptr), 0);
    EXPECT_EQ(request.applyServices(&services, &internal), -40);
    EXPECT_THAT(turns, ElementsAre(1, 2, 1, 2, 3));
    EXPECT_THAT(reports.traces, Contains(EndsWith("[CRequest::applyServices] Service 1 is NULL")));
    EXPECT_THAT(reports.alarms,
                ElementsAre(EndsWith("[CRequest::applyServices] An internal service FAILED")));
}

} // namespace
