/*
 * Tests how CDosManager counts messages by source, quarantines those that exceed their limit, and
 * keeps its trusted and denied lists. The fixture works on the one shared instance, so it empties
 * it before and after each test. Time moves only where a test advances the fixture's clock, and
 * reports of quarantines starting and ending are collected by the fixture's receiver.
 */
#include "Harness.h"

#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/transport/CDosManager.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace transport_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Report = std::pair<std::string, int>;

namespace {

class FloodGuard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guard->clear();
        // Zero selects the default period, which the first test reads back as 30000 ms. It also
        // undoes a period set by an earlier test.
        guard->setQuarantinePeriodMilliS(0);
        guard->setMessageReceiver(&receiver);
    }
    void TearDown() override
    {
        // The receiver is a member of the fixture and dies with it, while the guard lives on, so
        // the pointer must be withdrawn here.
        guard->setMessageReceiver(nullptr);
        guard->clear();
    }

    // Three messages per second.
    int message(char const* source) { return guard->isMessageAllowed(source, 3, 1); }

    // Declared first, so it exists before GetInstance() is called below and is destroyed after the
    // receiver.
    CTestClock clock;
    CDosManager* guard = CDosManager::GetInstance();
    RecordingReceiver receiver;
};

TEST_F(FloodGuard, QuarantinesASourceThatFloodsForThirtySeconds)
{
    EXPECT_EQ(guard->getQuarantinePeriodMilliS(), 30000);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(message("10.0.0.1"), 1);
    // The fourth message within the second exceeds the limit of three and starts the quarantine,
    // reported once with status 1.
    EXPECT_EQ(message("10.0.0.1"), 0);
    EXPECT_THAT(receiver.quarantines, ElementsAre(Report("10.0.0.1", 1)));
    EXPECT_EQ(message("10.0.0.2"), 1); // others are not touched
    EXPECT_EQ(message("::ffff:10.0.0.1"), 0);

    // The end is exact: denied at 29999 ms, free at 30000 ms. The messages refused in between do
    // not prolong it, and the end is reported before another message arrives.
    clock.advance(29999ms);
    EXPECT_EQ(message("10.0.0.1"), 0);
    clock.advance(1ms);
    EXPECT_THAT(receiver.quarantines, ElementsAre(Report("10.0.0.1", 1), Report("10.0.0.1", 0)));
    EXPECT_EQ(message("10.0.0.1"), 1);
}

TEST_F(FloodGuard, CountsWithinEachPeriodOnly)
{
    // Fifteen messages pass in five seconds because no single second holds more than three.
    for (int second = 0; second < 5; ++second) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(message("10.0.0.1"), 1);
        clock.advance(1s);
    }
    EXPECT_EQ(guard->isMessageAllowed("10.0.0.1", 0, 1), 1); // a limit of 0 counts nothing
    EXPECT_THAT(receiver.quarantines, IsEmpty());
}

TEST_F(FloodGuard, NeverCountsTrustedAddresses)
{
    for (int i = 0; i < 4; ++i)
        message("10.0.0.9");
    guard->addListToTrusted("10.0.0.8 10.0.0.9");
    EXPECT_EQ(message("10.0.0.9"), 1); // trusting it ended its quarantine
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(message("10.0.0.8"), 1);
    EXPECT_THAT(receiver.quarantines, ElementsAre(Report("10.0.0.9", 1), Report("10.0.0.9", 0)));

    guard->removeFromTrusted("10.0.0.8");
    // None of the hundred messages sent while trusted is held against the source, but counting
    // applies again: three use up the limit and the fourth is refused.
    for (int i = 0; i < 3; ++i)
        message("10.0.0.8");
    EXPECT_EQ(message("10.0.0.8"), 0);
}

TEST_F(FloodGuard, KeepsADenialByHandUntilItIsRemoved)
{
    guard->addSingleToDenied("10.0.0.5", 1);
    guard->addSingleToDenied("10.0.0.6", 0);
    EXPECT_EQ(message("10.0.0.5"), 0);
    EXPECT_EQ(message("10.0.0.6"), 0);
    clock.advance(24h);
    EXPECT_EQ(message("10.0.0.5"), 0);
    EXPECT_EQ(message("10.0.0.6"), 1); // a denial that is not permanent lasts the period
    guard->removeFromDenied("10.0.0.5");
    EXPECT_EQ(message("10.0.0.5"), 1);
    EXPECT_THAT(receiver.quarantines, IsEmpty()); // the application's own denials are not reported
}

TEST_F(FloodGuard, AddsBlankSeparatedListsToWhatItHolds)
{
    // Leading, trailing and repeated blanks, a tab, brackets around IPv6 and the mapped form are
    // all accepted. This list gives three entries and the next call adds a fourth without
    // replacing them.
    guard->addListToDenied("  10.0.0.1\t[2001:db8::1]  ::ffff:10.0.0.3 ");
    guard->addListToDenied("10.0.0.4");
    guard->addListToTrusted("192.0.2.1");
    guard->addListToTrusted("192.0.2.2");

    CBrvList denied;
    EXPECT_EQ(guard->getAllDenied(denied), 4);
    std::vector<std::string> texts;
    // The list hands out untyped pointers; each one here is the text of an address.
    for (void* each : denied)
        texts.emplace_back(static_cast<char const*>(each));
    EXPECT_THAT(texts, ElementsAre("10.0.0.1", "10.0.0.3", "10.0.0.4", "2001:db8::1"));
    CBrvStr dump;
    guard->dumpAllDenied(dump);
    EXPECT_EQ(dump.str(),
              "10.0.0.1 permanent\n10.0.0.3 permanent\n10.0.0.4 permanent\n2001:db8::1 permanent\n");
    CBrvStr trusted;
    EXPECT_EQ(guard->dumpAllTrusted(trusted), 2);
    EXPECT_EQ(trusted.str(), "192.0.2.1\n192.0.2.2\n");
}

TEST_F(FloodGuard, StaysBoundedUnderSpoofedSources)
{
    for (int i = 0; i < 100000; ++i) {
        std::string const source = "10." + std::to_string(i >> 16) + "." + std::to_string((i >> 8) & 255) +
                                   "." + std::to_string(i & 255);
        EXPECT_EQ(message(source.c_str()), 1);
    }
    EXPECT_LE(guard->getCountedSourceCount(), CDosManager::MAX_COUNTED_SOURCES);
    // A real flooder among them is still caught.
    for (int i = 0; i < 3; ++i)
        message("192.0.2.66");
    EXPECT_EQ(message("192.0.2.66"), 0);
}

TEST_F(FloodGuard, TakesTheQuarantinePeriodThatIsSet)
{
    // With 500 ms set, the fourth message starts a quarantine that the dump lists with its time
    // instead of as permanent.
    guard->setQuarantinePeriodMilliS(500);
    for (int i = 0; i < 4; ++i)
        message("10.0.0.1");
    CBrvStr dump;
    guard->dumpAllDenied(dump);
    EXPECT_EQ(dump.str(), "10.0.0.1 500 ms\n");
    clock.advance(500ms);
    EXPECT_EQ(message("10.0.0.1"), 1);
}

} // namespace
