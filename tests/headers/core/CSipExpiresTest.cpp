#include "../HeaderTesting.h"

#include <sip/headers/core/CSipExpires.h>

#include <gmock/gmock.h>

using namespace testing;
using testing_headers::Reports;
using testing_headers::Request;

namespace {

TEST(Expires, HoldsSecondsAndPrintsThem)
{
    CSipExpires expires(3600u);
    unsigned int seconds = 0;
    EXPECT_EQ(expires.getDeltaSeconds(seconds), 0);
    EXPECT_EQ(seconds, 3600u);
    CBrvStr text;
    expires.dump(&text);
    EXPECT_STREQ(text.chars(), "Expires: 3600");
    EXPECT_TRUE(expires == CSipExpires(3600u));
    EXPECT_TRUE(expires != CSipExpires(60u));
}

TEST(Expires, InDateFormHasNoValue)
{
    HeaderShell date;
    SipError err;
    ASSERT_TRUE(sip_initSipHeader(date.out(), SipHdrTypeExpiresDate, &err));
    static_cast<SipExpiresHeader*>(date->pHeader)->dType = SipExpDate;
    CSipExpires expires(date.get());
    Request request;
    request.with(expires);
    CSipExpires view(request.get());

    unsigned int seconds = 99;
    EXPECT_EQ(view.getDeltaSeconds(seconds), -1);
    EXPECT_EQ(seconds, 0u);
    EXPECT_FALSE(view.isValid());
    CBrvStr text;
    view.dump(&text);
    EXPECT_STREQ(text.chars(), "Expires: ");
    EXPECT_EQ(view.setDeltaSeconds(30u), 0);
    EXPECT_TRUE(view.isValid());
}

TEST(Expires, WithoutCoreHeaderLeavesTheArgumentAlone)
{
    Request empty;
    CSipExpires none(empty.get());
    Reports reports;
    unsigned int seconds = 5;
    EXPECT_EQ(none.getDeltaSeconds(seconds), -1);
    EXPECT_EQ(seconds, 5u);
    EXPECT_THAT(reports.traces,
                ElementsAre(EndsWith("[CSipExpires::getDeltaSeconds] Internal structure is not valid")));
}

} // namespace
