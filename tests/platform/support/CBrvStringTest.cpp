/*
 * Checks a text that is also read like a stream, word by word or line by line, and can be split or
 * loaded from a file. The reading position belongs to the object and moves with each read, so the
 * order of reads within a test matters. ok() turns 0 only when a read finds nothing left.
 */
#include <sip/platform/support/CBrvString.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

TEST(CBrvString, ReadsBoundedWordsAndLeavesTheBlankUnread)
{
    CBrvString line("StackUrl\tsip.example.com  rest of  line\r\n");
    // Room for five characters and the terminator, so "StackUrl" is cut to "Stack".
    char key[6];
    line >> key;
    EXPECT_STREQ(key, "Stack"); // cut to fit, the rest of the word skipped
    EXPECT_EQ(line.ok(), 1);

    char value[64];
    line >> value;
    EXPECT_STREQ(value, "sip.example.com");

    char rest[64];
    line.getline(rest, sizeof rest, '\n');
    // The word before left its following blanks unread, so they open this line. The '\n' is taken
    // but not stored, and the '\r' stays.
    EXPECT_STREQ(rest, "  rest of  line\r");
    EXPECT_EQ(line.ok(), 1);

    line >> value;
    EXPECT_STREQ(value, "");
    EXPECT_EQ(line.ok(), 0);
}

TEST(CBrvString, TreatsCarriageReturnAsABlank)
{
    CBrvString line("Key\rValue\r");
    CBrvStr word;
    line >> word;
    EXPECT_STREQ(word.chars(), "Key");
    line >> word;
    EXPECT_STREQ(word.chars(), "Value");
    line >> word;
    EXPECT_EQ(line.ok(), 0);
}

TEST(CBrvString, GetlineStopsAtTheRoomItHas)
{
    CBrvString text("abcdef\nxy");
    char piece[4];
    text.getline(piece, sizeof piece, '\n');
    EXPECT_STREQ(piece, "abc");
    text.getline(piece, sizeof piece, '\n');
    EXPECT_STREQ(piece, "def");
    // The piece "def" filled the buffer just before the '\n', and that read must have taken the
    // '\n' too, or this one would give an empty line.
    text.getline(piece, sizeof piece, '\n');
    EXPECT_STREQ(piece, "xy");
    EXPECT_EQ(text.ok(), 1);
    text.getline(piece, sizeof piece, '\n');
    EXPECT_EQ(text.ok(), 0);
}

TEST(CBrvString, SplitsIntoThePiecesBetweenSeparators)
{
    CBrvString const text("a\n\n# comment\nlast");
    short count = 0;
    std::unique_ptr<CBrvString[]> pieces(text.split(count, '\n'));
    ASSERT_EQ(count, 4);
    EXPECT_STREQ(pieces[0].chars(), "a");
    EXPECT_STREQ(pieces[1].chars(), "");
    EXPECT_STREQ(pieces[2].chars(), "# comment");
    EXPECT_STREQ(pieces[3].chars(), "last");
}

TEST(CBrvString, SplitKeepsItsCountInRange)
{
    CBrvString const text(std::string(40000, '\n'));
    short count = 0;
    std::unique_ptr<CBrvString[]> pieces(text.split(count, '\n'));
    // 40000 separators make 40001 pieces, more than a short can count. Splitting stops at 32767,
    // and the last piece keeps the remaining 7234 characters unsplit.
    EXPECT_EQ(count, 32767);
    EXPECT_EQ(pieces[32766].length(), 40000u - 32766u);
}

TEST(CBrvString, ReadsAWholeFile)
{
    char path[] = "/tmp/brvstringXXXXXX";
    int const fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // The zero byte in the middle shows that the file is read by its size and not up to the first
    // terminator.
    std::string const content = std::string("StackPort 5060\n") + std::string(20000, 'z') + '\0' + "tail";
    ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(fd);

    CBrvString const file(path, "rb");
    std::remove(path);
    EXPECT_EQ(file.view(), content);
    EXPECT_EQ(CBrvString("/nonexistent/sipvorta.cfg", "rb").empty(), 1);
}

TEST(CBrvString, AssignmentStartsReadingAgain)
{
    CBrvString text("one two");
    CBrvStr word;
    text >> word >> word;
    text = "three";
    text >> word;
    EXPECT_STREQ(word.chars(), "three");
    // A copy starts reading at the beginning, although the word in text has already been read.
    CBrvString copy(text);
    copy >> word;
    EXPECT_STREQ(word.chars(), "three");
}
