/*
 * Checks a store that keeps texts for a given time and hands out tickets to find them by. Texts
 * are laid into pages, and a page goes back as a whole once its last text has expired. Time moves
 * only when a test advances the CTestClock, which each test creates before the store, so every
 * expiry can be worked out exactly.
 */
#include <sip/platform/support/ExpiringTexts.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;

TEST(ExpiringTexts, FindsATextForItsLifeAndGivesItsPageBackAfter)
{
    CTestClock clock;
    CExpiringTexts texts(4096);
    CExpiringTexts::Ticket const first = texts.keep("SIP/2.0 180 Ringing\r\n", 32000ms);
    clock.advance(1000ms);
    CExpiringTexts::Ticket const second = texts.keep("SIP/2.0 183 Session Progress\r\n", 32000ms);
    EXPECT_EQ(texts.find(first), "SIP/2.0 180 Ringing\r\n");
    EXPECT_EQ(texts.find(second), "SIP/2.0 183 Session Progress\r\n");
    EXPECT_EQ(texts.pageCount(), 1u);

    // Now at 32000 ms the first text ends on the very millisecond, while the second, kept at 1000
    // ms, lasts until 33000 and holds their common page.
    clock.advance(31000ms);
    EXPECT_FALSE(texts.find(first));
    EXPECT_EQ(texts.find(second), "SIP/2.0 183 Session Progress\r\n");
    EXPECT_EQ(texts.pageCount(), 1u);
    // The page goes once its last text has expired, without anybody asking.
    clock.advance(1000ms);
    EXPECT_FALSE(texts.find(second));
    EXPECT_EQ(texts.pageCount(), 0u);
    EXPECT_FALSE(texts.find(CExpiringTexts::Ticket{}));
}

TEST(ExpiringTexts, FillsPagesInTurnAndGivesThemBackOldestFirst)
{
    CTestClock clock;
    CExpiringTexts texts(4096);
    std::string const answer(1000, 'a');
    std::vector<CExpiringTexts::Ticket> tickets;
    for (int i = 0; i < 8; ++i) {
        tickets.push_back(texts.keep(answer, 10000ms));
        clock.advance(100ms);
    }
    // Four texts of 1000 bytes with their records fill a page of 4096; a longer one has its own.
    EXPECT_EQ(texts.pageCount(), 2u);
    std::string const longer(10000, 'b');
    CExpiringTexts::Ticket const alone = texts.keep(longer, 20000ms);
    EXPECT_EQ(texts.pageCount(), 3u);
    EXPECT_EQ(texts.find(alone), longer);

    // The first page goes with the fourth text.
    clock.advance(9550ms);
    EXPECT_EQ(texts.pageCount(), 2u);
    EXPECT_FALSE(texts.find(tickets[3]));
    EXPECT_EQ(texts.find(tickets[4]), answer);
    // At 20350 ms the second page is gone, but the long text, kept at 800 for 20000, lasts until
    // 20800.
    clock.advance(10000ms);
    EXPECT_EQ(texts.pageCount(), 1u);
    EXPECT_EQ(texts.find(alone), longer);
    clock.advance(10000ms);
    EXPECT_EQ(texts.pageCount(), 0u);
}

TEST(ExpiringTexts, KeepsPiecesAsOneText)
{
    CTestClock clock;
    CExpiringTexts texts(4096);
    CExpiringTexts::Ticket const ticket = texts.keep({"SIP/2.0 ", "", "180 Ringing\r\n"}, 32000ms);
    // A second text right behind the first shows that the joined pieces were measured rightly and
    // neither runs into the other.
    CExpiringTexts::Ticket const next = texts.keep("SIP/2.0 200 OK\r\n", 32000ms);
    EXPECT_EQ(texts.find(ticket), "SIP/2.0 180 Ringing\r\n");
    EXPECT_EQ(texts.find(next), "SIP/2.0 200 OK\r\n");
}
