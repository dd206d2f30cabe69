// The rules that the header classes share, seen on their own: a header that repeats dumps as one
// list line.

#include "HeaderTesting.h"

#include <sip/headers/FamilyRules.h>

#include <gmock/gmock.h>

using namespace testing;

namespace {

TEST(ListDump, PrintsSeveralHeadersOfOneKindAsOneLine)
{
    CBrvStr line("old");
    sip::headers::dumpListOut(&line, 1, "Allow: ", "INVITE", 0x8101);
    sip::headers::dumpListOut(&line, 0, "Allow: ", "ACK", 0x8102);
    sip::headers::dumpListOut(&line, 0, "Allow: ", "BYE", 0x8103);
    EXPECT_STREQ(line.chars(), "Allow: INVITE, ACK, BYE");
}

TEST(ListDump, NotFirstOnAnEmptyStringBeginsWithTheSeparator)
{
    CBrvStr line;
    sip::headers::dumpListOut(&line, 0, "Warning: ", "399 host \"x\"", 0x9c01);
    EXPECT_STREQ(line.chars(), ", 399 host \"x\"");
}

TEST(ListDump, WithoutStringIsTracedInEitherPlace)
{
    testing_headers::Reports reports;
    sip::headers::dumpListOut(nullptr, 1, "Via: ", "SIP/2.0/UDP a", 0x7c01);
    sip::headers::dumpListOut(nullptr, 0, "Via: ", "SIP/2.0/UDP b", 0x7c02);
    EXPECT_THAT(reports.traces, ElementsAre("7c01 \nVia: SIP/2.0/UDP a", "7c02 \n, SIP/2.0/UDP b"));
}

} // namespace
