// Max-Forwards, RSeq, RAck, session timers, Min-Expires and the forms of Retry-After.

#include "ExtHeaderTesting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace ext_testing;

TEST(MaxForwards, IsACountWordThatCallersLowerInPlace)
{
    Decoded decoded;
    decodeWith("Max-Forwards: 1\r\n", decoded);
    ASSERT_TRUE(decoded.ok());
    HeaderOwner view;
    auto* hops = headerBody<SipMaxForwardsHeader>(decoded.get(), SipHdrTypeMaxforwards, 0, view);
    ASSERT_NE(hops, nullptr);
    --hops->dHops;
    EXPECT_EQ(linesNamed(encode(decoded.get()), "Max-Forwards"), std::vector<std::string>{"Max-Forwards: 0"});

    HeaderOwner fresh(SipHdrTypeMaxforwards);
    SipU32bit count = 0;
    SipError err;
    ASSERT_TRUE(sip_getHopsFromMaxForwardsHdr(fresh.header, &count, &err));
    EXPECT_EQ(count, 70u);
    EXPECT_FALSE(sip_setHopsInMaxForwardsHdr(fresh.header, -1, &err));
    EXPECT_EQ(err, E_INV_PARAM);
    ASSERT_TRUE(sip_setHopsInMaxForwardsHdr(fresh.header, 127, &err));
    EXPECT_EQ(formed(*fresh.header), "127");
}

TEST(ReliableProvisional, RAckCarriesResponseNumberCSeqAndMethod)
{
    Decoded decoded;
    decodeWith("RAck: 5 101 invite\r\nRSeq: 4294967295\r\n", decoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    HeaderOwner rackView;
    auto* rack = headerBody<SipRackHeader>(decoded.get(), SipHdrTypeRAck, 0, rackView);
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->dRespNum, 5u);
    EXPECT_EQ(rack->dCseqNum, 101u);
    EXPECT_STREQ(rack->pMethod, "invite");
    HeaderOwner rseqView;
    auto* rseq = headerBody<SipRseqHeader>(decoded.get(), SipHdrTypeRSeq, 0, rseqView);
    ASSERT_NE(rseq, nullptr);
    EXPECT_EQ(rseq->dRespNum, 4294967295u);

    HeaderOwner fresh(SipHdrTypeRAck);
    SipError err;
    ASSERT_TRUE(sip_rpr_setRespNumInRAckHdr(fresh.header, 7, &err));
    ASSERT_TRUE(sip_rpr_setCseqNumInRAckHdr(fresh.header, 8, &err));
    EXPECT_EQ(formed(*fresh.header), "7 8"); // no method yet
    ASSERT_TRUE(sip_rpr_setMethodInRAckHdr(fresh.header, strdup("PRACK"), &err));
    EXPECT_EQ(formed(*fresh.header), "7 8 PRACK");
    EXPECT_FALSE(sip_rpr_setRespNumInRSeqHdr(fresh.header, 1, &err));
}

TEST(SessionExpires, RefresherIsSetReplacedAndRemovedAmongTheParameters)
{
    Decoded decoded;
    decodeWith("Session-Expires: 1800;x=1;REFRESHER=uas\r\nMin-SE: 90;lr\r\n", decoded);
    ASSERT_TRUE(decoded.ok());
    HeaderOwner view;
    auto* timer = headerBody<SipDeltaSecondsHeader>(decoded.get(), SipHdrTypeSessionExpires, 0, view);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->dSec, 1800u);
    char* refresher = nullptr;
    SipError err;
    ASSERT_TRUE(sip_getRefresherFromSessionExpiresHdr(view.header, &refresher, &err));
    EXPECT_STREQ(refresher, "uas");

    ASSERT_TRUE(sip_setRefresherInSessionExpiresHdr(view.header, strdup("uac"), &err));
    EXPECT_EQ(formed(*view.header), "1800;x=1;REFRESHER=uac");
    ASSERT_TRUE(sip_setRefresherInSessionExpiresHdr(view.header, nullptr, &err));
    EXPECT_EQ(formed(*view.header), "1800;x=1");
    EXPECT_FALSE(sip_getRefresherFromSessionExpiresHdr(view.header, &refresher, &err));
    ASSERT_TRUE(sip_setRefresherInSessionExpiresHdr(view.header, nullptr, &err)); // nothing to remove
    ASSERT_TRUE(sip_setSecondsInSessionExpiresHdr(view.header, 90, &err));
    ASSERT_TRUE(sip_setRefresherInSessionExpiresHdr(view.header, strdup("uas"), &err));
    EXPECT_EQ(formed(*view.header), "90;x=1;refresher=uas");
    SipU32bit pairs = 0;
    ASSERT_TRUE(sip_getNameValuePairCountFromSessionExpiresHdr(view.header, &pairs, &err));
    EXPECT_EQ(pairs, 2u);

    HeaderOwner minView;
    auto* minimum = headerBody<SipDeltaSecondsHeader>(decoded.get(), SipHdrTypeMinSE, 0, minView);
    ASSERT_NE(minimum, nullptr);
    EXPECT_EQ(minimum->dSec, 90u);
    EXPECT_EQ(pairOf(minimum->slNameValue, "lr"), "");
}

TEST(RetryAfter, TheAnyKindFindsBothFormsAndTellsThemApart)
{
    Decoded decoded;
    decodeWith("Retry-After: Sat, 13 Nov 2010 23:29:00 GMT\r\n"
               "Retry-After: 120 (busy) ;duration=60\r\n",
               decoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(countOf(decoded.get(), SipHdrTypeRetryAfterAny), 2u);
    HeaderOwner date;
    auto* old = headerBody<SipRetryAfterHeader>(decoded.get(), SipHdrTypeRetryAfterAny, 0, date);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(date.header->dType, SipHdrTypeRetryAfterDate);
    EXPECT_EQ(old->dType, SipExpDate);
    SipU32bit seconds = 0;
    SipError err;
    EXPECT_FALSE(sip_getDeltaSecondsFromRetryAfterHdr(date.header, &seconds, &err));

    HeaderOwner delta;
    auto* now = headerBody<SipRetryAfterHeader>(decoded.get(), SipHdrTypeRetryAfterAny, 1, delta);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(delta.header->dType, SipHdrTypeRetryAfterSec);
    EXPECT_EQ(now->dType, SipExpSeconds);
    EXPECT_EQ(now->dSec, 120u);
    EXPECT_STREQ(now->pComment, "(busy)");
    EXPECT_EQ(paramOf(now->slParam, "duration"), "60");

    // Seconds given to the date form turn it into the seconds form.
    ASSERT_TRUE(sip_setDeltaSecondsInRetryAfterHdr(date.header, 30, &err));
    EXPECT_EQ(formed(*date.header), "30");
    ASSERT_TRUE(sip_setCommentInRetryAfterHdr(date.header, strdup("(soon)"), &err));
    EXPECT_EQ(linesNamed(encode(decoded.get()), "Retry-After"),
              (std::vector<std::string>{"Retry-After: 30 (soon)", "Retry-After: 120 (busy);duration=60"}));
}

TEST(RetryAfter, ANewHeaderIsOfTheSecondsForm)
{
    HeaderOwner fresh(SipHdrTypeRetryAfterSec);
    SipError err;
    ASSERT_TRUE(sip_setDeltaSecondsInRetryAfterHdr(fresh.header, 120, &err));
    SipParam* duration = nullptr;
    sip_initSipParam(&duration, &err);
    sip_setNameInSipParam(duration, strdup("duration"), &err);
    sip_insertValueAtIndexInSipParam(duration, strdup("3600"), 0, &err);
    ASSERT_TRUE(sip_insertParamAtIndexInRetryAfterHdr(fresh.header, duration, 0, &err));
    sip_freeSipParam(duration);
    EXPECT_EQ(formed(*fresh.header), "120;duration=3600");
    SipU32bit count = 0;
    ASSERT_TRUE(sip_getParamCountFromRetryAfterHdr(fresh.header, &count, &err));
    EXPECT_EQ(count, 1u);
}

TEST(MinExpires, HoldsSecondsOnly)
{
    HeaderOwner fresh(SipHdrTypeMinExpires);
    SipError err;
    ASSERT_TRUE(sip_setDeltaSecondsInMinExpiresHdr(fresh.header, 3600, &err));
    SipU32bit seconds = 0;
    ASSERT_TRUE(sip_getDeltaSecondsFromMinExpiresHdr(fresh.header, &seconds, &err));
    EXPECT_EQ(seconds, 3600u);
    EXPECT_EQ(formed(*fresh.header), "3600");
}

} // namespace
