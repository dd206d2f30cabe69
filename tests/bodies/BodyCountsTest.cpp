/*
 * Checks, for each listed body class, that construction and copying raise the live and total
 * object counts, that assignment leaves the live count alone and that destruction lowers only the
 * live one.
 */
#include <sip/bodies/CSipBulkRegisterMessage.h>
#include <sip/bodies/CSipMediaDescription.h>
#include <sip/bodies/CSipMsgSummary.h>
#include <sip/bodies/CSipSdpMediaCrypto.h>
#include <sip/bodies/CSipSdpMessage.h>
#include <sip/bodies/CSipTimeDescription.h>

#include <gtest/gtest.h>

namespace {

template <class Body> class BodyCounts : public ::testing::Test
{};

using Bodies =
    ::testing::Types<CSipSdpMessage, CSipTimeDescription, CSipMediaDescription, CSipSdpMediaCrypto,
                     CSipMsgSummary, CSipSummaryLine, CSipBulkRegisterLine, CSipBulkRegisterMessage>;
TYPED_TEST_SUITE(BodyCounts, Bodies);

TYPED_TEST(BodyCounts, CountLiveAndTotalObjects)
{
    // Taken as baselines, since the counts may already be above zero: from 0 live and 5 total, the
    // test expects 2 live inside the block, then 0 live and 7 total.
    unsigned long const live = TypeParam::getCurrentNb();
    unsigned long const total = TypeParam::getTotalNb();
    {
        TypeParam made;
        TypeParam copied(made);
        EXPECT_EQ(TypeParam::getCurrentNb(), live + 2);
        copied = made;
        EXPECT_EQ(TypeParam::getCurrentNb(), live + 2) << "assignment makes no object";
    }
    EXPECT_EQ(TypeParam::getCurrentNb(), live);
    EXPECT_EQ(TypeParam::getTotalNb(), total + 2);
}

} // namespace
