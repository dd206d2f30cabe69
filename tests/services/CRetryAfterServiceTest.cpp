// The Retry-After, reply and forking services: one value each, carried into a message.

#include "ShapedMessages.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/services/CForkingService.h>
#include <sip/services/CReplyService.h>
#include <sip/services/CRetryAfterService.h>

using namespace testing_services;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

class OneValue : public Creation
{};

} // namespace

TEST_F(OneValue, RetryAfterAndReplyShapeAResponse)
{
    CRetryAfterService retry(0);
    CReplyService reply("Bob");
    ASSERT_EQ(respond(testing_message::request("INVITE"), 486, {&retry, &reply}), 0);
    std::string const text = wire(response);
    EXPECT_THAT(text, HasSubstr("Retry-After: 0\n"));
    EXPECT_THAT(text, ::testing::AnyOf(HasSubstr("To: \"Bob\" <sip:bob@example.net>;tag="),
                                       HasSubstr("To: Bob <sip:bob@example.net>;tag=")));
    EXPECT_THAT(reports.traces, Contains(HasSubstr("] Display Name is set in response (Bob)")));
}

TEST_F(OneValue, RetryAfterAndReplyRefuseARequestAndAReplyWithoutNameWritesNone)
{
    CRetryAfterService retry(30);
    CReplyService reply("Bob");
    EXPECT_EQ(create(stack::OPTIONS, 1, "sip:bob@192.0.2.20", {&retry}), -1);
    EXPECT_EQ(create(stack::OPTIONS, 1, "sip:bob@192.0.2.20", {&reply}), -1);
    EXPECT_THAT(reports.alarms,
                Contains("4 " + hex(retry.getInstNumber()) +
                         " [CRetryAfterService::applyToMessage] Retry-After header only can be "
                         "applied to a response"));
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("[CReplyService::applyToMessage] This service only can be "
                                                   "applied to a response")));
    CReplyService nameless("");
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("] Service is created with no DisplayName")));
    CReplyService null(nullptr);
    ASSERT_EQ(respond(testing_message::request("INVITE"), 486, {&nameless, &null}), 0);
    EXPECT_THAT(wire(response), HasSubstr("To: <sip:bob@example.net>;tag="));
    EXPECT_THAT(reports.traces, Contains(HasSubstr("] No display name to be applied to message")));
}

TEST_F(OneValue, ForkingPutsItsCSeqAndASharedOneFollowsTheCaller)
{
    CForkingService none;
    ASSERT_EQ(create(stack::OPTIONS, 3, "sip:bob@192.0.2.20", {&none}), 0);
    EXPECT_THAT(wire(request), HasSubstr("CSeq: 3 OPTIONS\n"));

    CSipCSeq cseq(40, stack::OPTIONS, nullptr);
    CForkingService forking;
    forking.setCSeqHeader(cseq, 1);
    cseq.setCSeqNumber(41);
    for (int reuse = 0; reuse < 2; ++reuse) {
        ASSERT_EQ(create(stack::OPTIONS, 3, "sip:bob@192.0.2.20", {&forking}), 0);
        EXPECT_THAT(wire(request), HasSubstr("CSeq: 41 OPTIONS\n"));
    }
    forking.setCSeqHeader(CSipCSeq(2, stack::OPTIONS, nullptr), 0);
    ASSERT_EQ(create(stack::OPTIONS, 3, "sip:bob@192.0.2.20", {&forking}), 0);
    EXPECT_THAT(wire(request), HasSubstr("CSeq: 2 OPTIONS\n")); // creation keeps what the service put
    unsigned int number = 0;
    cseq.getCSeqNumber(number);
    EXPECT_EQ(number, 41u);
}

TEST(OneValueServiceCount, BuildingAndDeletingCountsOnceAndLeavesNoneAlive)
{
    unsigned long const retries = CRetryAfterService::getTotalNb();
    unsigned long const replies = CReplyService::getTotalNb();
    unsigned long const forks = CForkingService::getTotalNb();
    {
        CRetryAfterService a(1);
        CReplyService b("x");
        CForkingService c;
    }
    EXPECT_EQ(CRetryAfterService::getTotalNb(), retries + 1);
    EXPECT_EQ(CReplyService::getTotalNb(), replies + 1);
    EXPECT_EQ(CForkingService::getTotalNb(), forks + 1);
    EXPECT_EQ(CRetryAfterService::getCurrentNb() + CReplyService::getCurrentNb() +
                  CForkingService::getCurrentNb(),
              0u);
}
