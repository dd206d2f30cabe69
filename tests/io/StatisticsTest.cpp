/*
 * Counts a few messages through CIOCom's static counters and checks how the totals relate to the
 * figures per method and per class. The counters belong to the process, not to an object, so other
 * tests may have moved them already: the totals are compared with a reading taken before the first
 * increment.
 */
#include <sip/io/CIOCom.h>

#include <gtest/gtest.h>

namespace {

TEST(Statistics, CountsEachMethodAndClassBesideTheTotals)
{
    unsigned int const received = CIOCom::getTotalReceivedRequestsNb();
    unsigned int const byes = CIOCom::getTotalReceivedRequestsNb(stack::BYE);
    unsigned int const responses = CIOCom::getTotalReceivedResponsesNb();
    unsigned int const provisional = CIOCom::getTotalReceivedResponsesNb(stack::ClassProvisional);
    unsigned int const none = CIOCom::getTotalReceivedResponsesNb(stack::ClassNone);
    unsigned int const rejected = CIOCom::getTotalRejectedMessagesNb();

    CIOCom::incrTotalReceivedRequestsNb(stack::BYE);
    CIOCom::incrTotalReceivedResponsesNb(stack::ClassProvisional);
    // ClassNone has a count of its own and also enters the total, so one provisional and one
    // classless response add 2 to the total and 1 to each class.
    CIOCom::incrTotalReceivedResponsesNb(stack::ClassNone);
    CIOCom::incrTotalRejectedMessagesNb();

    EXPECT_EQ(CIOCom::getTotalReceivedRequestsNb(), received + 1);
    EXPECT_EQ(CIOCom::getTotalReceivedRequestsNb(stack::BYE), byes + 1);
    EXPECT_EQ(CIOCom::getTotalReceivedResponsesNb(), responses + 2);
    EXPECT_EQ(CIOCom::getTotalReceivedResponsesNb(stack::ClassProvisional), provisional + 1);
    EXPECT_EQ(CIOCom::getTotalReceivedResponsesNb(stack::ClassNone), none + 1);
    EXPECT_EQ(CIOCom::getTotalRejectedMessagesNb(), rejected + 1);
}

TEST(Statistics, CountsAMethodOutsideTheTableInTheTotalOnly)
{
    unsigned int const sent = CIOCom::getTotalSentRequestsNb();

    for (auto method : {stack::NOT_VALID, stack::NO_METHOD})
        CIOCom::incrTotalSentRequestsNb(method);
    CIOCom::incrTotalSentResponsesNb(static_cast<stack::SipResponseClass>(0));

    EXPECT_EQ(CIOCom::getTotalSentRequestsNb(), sent + 2);
    // These are absolute zeros, not differences: nothing is ever counted under these values,
    // whatever ran before.
    EXPECT_EQ(CIOCom::getTotalSentRequestsNb(stack::NOT_VALID), 0u);
    EXPECT_EQ(CIOCom::getTotalSentRequestsNb(stack::NO_METHOD), 0u);
    EXPECT_EQ(CIOCom::getTotalSentResponsesNb(static_cast<stack::SipResponseClass>(0)), 0u);
}

} // namespace
