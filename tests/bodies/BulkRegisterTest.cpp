/*
 * Checks the bulk registration body in both directions: registrations formed into text, and text
 * read back into registrations. A body gets its content from appended lines, from setMsgBody or
 * from a received request; getUpToDateMsgBody then gives the text that the tests compare.
 * Registrations and text are separate state, so several tests look at when one follows the other.
 * Failures are checked by return value and by the recorded alarms.
 */
#include "BodyReports.h"

#include <sip/bodies/CSipBulkRegisterMessage.h>
#include <sip/message/CRequest.h>
#include <sip/platform/parser/SipCore.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/StackTables.h>

#include <string>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The frame is a version line, an empty line, one aor, contact and expires triple per
// registration, and a closing empty line. The same text serves as expected output, as input and as
// the content of a REGISTER.
constexpr char twoRegistrations[] = "bulk registration body:1.0\r\n"
                                    "\r\n"
                                    "aor:sip:alice@example.com\r\n"
                                    "contact:<sip:alice@192.0.2.4:5060>\r\n"
                                    "expires:3600\r\n"
                                    "aor:sip:bob@example.com\r\n"
                                    "contact:<sip:bob@192.0.2.5>;q=0.5\r\n"
                                    "expires:-1\r\n"
                                    "\r\n";

// Flattens the body into one dump text per registration, so a single matcher checks count, order
// and all three values. It needs no parse call first: after setMsgBody the count and the lines are
// there to be read.
std::vector<std::string> registrations(CSipBulkRegisterMessage const& body)
{
    std::vector<std::string> out;
    for (unsigned int i = 0; i < body.getRegisterLinesCount(); ++i) {
        CBrvStr text;
        body.getRegisterLineAtIndex(i)->dump(&text);
        out.emplace_back(text.chars());
    }
    return out;
}

using BulkRegister = BodyTest;

TEST_F(BulkRegister, FormsTheTextAndReadsItBack)
{
    CSipBulkRegisterMessage body;
    EXPECT_EQ(body.isValid(), 0);
    CSipBulkRegisterLine alice("sip:alice@example.com", "<sip:alice@192.0.2.4:5060>", 3600);
    CSipBulkRegisterLine bob("sip:bob@example.com", "<sip:bob@192.0.2.5>;q=0.5", 0);
    // A negative expiry must survive both directions: it is written as "expires:-1" and read back
    // as -1.
    bob.setExpires(-1);
    body.appendRegisterLine(&alice);
    body.appendRegisterLine(&bob);
    EXPECT_STREQ(body.getUpToDateMsgBody(), twoRegistrations);
    EXPECT_EQ(body.isValid(), 1);

    CSipBulkRegisterMessage read;
    EXPECT_EQ(read.setMsgBody(body.getMsgBody()), 0);
    EXPECT_THAT(
        registrations(read),
        ElementsAre(
            "BulkRegister line: sip:alice@example.com: contact=<sip:alice@192.0.2.4:5060>, expires=3600",
            "BulkRegister line: sip:bob@example.com: contact=<sip:bob@192.0.2.5>;q=0.5, expires=-1"));
    EXPECT_STREQ(read.getUpToDateMsgBody(), twoRegistrations);
    EXPECT_THAT(alarms, IsEmpty());
}

TEST_F(BulkRegister, AnEmptyBodyHasOnlyItsFrame)
{
    CSipBulkRegisterMessage body;
    // Without registrations the text is the version line and two empty lines. Reading it back
    // gives zero registrations and no alarm, unlike the zero-length text refused in the next test.
    EXPECT_STREQ(body.getUpToDateMsgBody(), "bulk registration body:1.0\r\n\r\n\r\n");
    CSipBulkRegisterMessage read;
    read.setMsgBody(body.getMsgBody());
    EXPECT_EQ(read.getRegisterLinesCount(), 0u);
    EXPECT_THAT(alarms, IsEmpty());
}

TEST_F(BulkRegister, RefusesTextsThatAreNoBulkRegistrationBody)
{
    struct Case
    {
        char const* text;
        char const* alarm;
    };
    // Each row breaks the frame in another way: no text, no CR LF after the version line, another
    // version number, other letter case, and an aor line where the empty line belongs. The last
    // alarm text lacks its closing bracket because only the start is compared.
    for (Case c : {
             Case{"", "Nothing in body"},
             Case{"bulk registration body:1.0", "Bad format in bulk registration body (no body version)"},
             Case{"bulk registration body:1.1\r\n\r\n", "Bad version in bulk registration body"},
             Case{"Bulk Registration Body:1.0\r\n\r\n", "Bad version in bulk registration body"},
             Case{"bulk registration body:1.0\r\naor:sip:a@b\r\n",
                  "Bad format in bulk registration body (no empty line"},
         }) {
        CSipBulkRegisterMessage body;
        // Puts a registration into the body first, so the zero count below shows that a refused
        // text also drops what was there before.
        body.appendRegisterLine(std::make_unique<CSipBulkRegisterLine>("a", "b", 1).get());
        // Each pass must see its own reports only; without this the alarms of earlier passes would
        // add up and the size check of 2 would fail.
        forget();
        body.setMsgBody(c.text);
        EXPECT_EQ(body.createRegisterLineWrappersFromBody(), -2) << c.text;
        EXPECT_EQ(body.getRegisterLinesCount(), 0u);
        EXPECT_STREQ(body.getMsgBody(), c.text) << "the text stays";
        ASSERT_EQ(alarms.size(), 2u);
        EXPECT_THAT(
            alarms[0],
            ::testing::StartsWith(
                std::string("4 [CSipBulkRegisterMessage::createRegisterLineWrappersFromBody] ") + c.alarm));
    }
}

// A registration counts only when its three keys come in order, each line ending in CR LF. Reading
// stops at the first one that breaks this, yet still returns 0 and keeps those before it. Since
// head holds one complete registration, a kept value of 1 means the tail was rejected.
TEST_F(BulkRegister, KeepsTheRegistrationsReadBeforeAMalformedOne)
{
    struct Case
    {
        std::string tail;
        unsigned int kept;
    };
    std::string const head =
        "bulk registration body:1.0\r\n\r\naor:sip:a@x\r\ncontact:<sip:a@y>\r\nexpires:60\r\n";
    for (Case const& c : {
             Case{"\r\n\r\naor:sip:b@x\r\ncontact:<sip:b@y>\r\nexpires:30 seconds\r\n\r\n",
                  2},                                                       // empty lines skipped
             Case{"aor:sip:b@x\r\ncontact:<sip:b@y>\r\nexpires:30", 1},     // last line without its CR LF
             Case{"AOR:sip:b@x\r\ncontact:<sip:b@y>\r\nexpires:30\r\n", 1}, // keys are case sensitive
             Case{"aor:sip:b@x\r\nexpires:30\r\n", 1},
             Case{"aor:sip:b@x\r\ncontact:<sip:b@y>\r\n", 1},
         }) {
        CSipBulkRegisterMessage body;
        EXPECT_EQ(body.setMsgBody((head + c.tail).c_str()), 0);
        EXPECT_EQ(body.createRegisterLineWrappersFromBody(), 0);
        EXPECT_EQ(body.getRegisterLinesCount(), c.kept) << c.tail;
    }
    CSipBulkRegisterMessage body;
    body.setMsgBody(
        (head + "\r\n\r\naor:sip:b@x\r\ncontact:<sip:b@y>\r\nexpires:30 seconds\r\n\r\n").c_str());
    // The number is read up to the first character that is no digit, so "30 seconds" gives 30 and
    // is later written as "expires:30".
    EXPECT_EQ(body.getRegisterLineAtIndex(1)->getExpires(), 30);
    EXPECT_STREQ(body.getUpToDateMsgBody(),
                 (head + "aor:sip:b@x\r\ncontact:<sip:b@y>\r\nexpires:30\r\n\r\n").c_str())
        << "formed anew, without the empty lines";
    EXPECT_THAT(alarms, IsEmpty());
}

TEST_F(BulkRegister, TracksWhetherTheTextIsUpToDate)
{
    CSipBulkRegisterMessage body;
    body.setMsgBody(twoRegistrations);
    // Copied into a string, because the pointer belongs to the body, which may form its text
    // again.
    std::string const formed = body.getUpToDateMsgBody();
    body.getRegisterLineAtIndex(0)->setExpires(10);
    EXPECT_EQ(body.getUpToDateMsgBody(), formed) << "a change through the registration is not seen";
    CSipBulkRegisterLine carol("sip:carol@example.com", "<sip:carol@192.0.2.6>", 60);
    // Appending makes the text stale, so the next call forms all lines again. Only then does the
    // expiry of 10, set earlier through the registration, appear in the text.
    body.appendRegisterLine(&carol);
    EXPECT_THAT(body.getUpToDateMsgBody(), ::testing::HasSubstr("expires:10\r\n"));
    EXPECT_THAT(body.getUpToDateMsgBody(), ::testing::HasSubstr("aor:sip:carol@example.com\r\n"));

    CSipBulkRegisterMessage copied(body);
    EXPECT_EQ(copied.getRegisterLinesCount(), 3u);
    EXPECT_STREQ(copied.getMsgBody(), body.getMsgBody());
    EXPECT_EQ(copied.setRegisterLineAtIndex(0, copied.getRegisterLineAtIndex(0)), 0)
        << "its own registration";
    // Index 9 lies past the three registrations, so setting appends a fourth, while removing at 9
    // returns 0 and changes nothing.
    EXPECT_EQ(copied.setRegisterLineAtIndex(9, &carol), 0);
    EXPECT_EQ(copied.removeRegisterLineAtIndex(9), 0);
    EXPECT_EQ(copied.getRegisterLinesCount(), 4u);
    // The copy holds four registrations, but its text was not formed again after the append and
    // still lists three. Reading that text back therefore brings the count from 4 to 3.
    EXPECT_EQ(copied.setMsgBody(copied.getMsgBody()), 0) << "its own text";
    EXPECT_EQ(copied.getRegisterLinesCount(), 3u);
    copied.copy(&copied);
    EXPECT_EQ(copied.getRegisterLinesCount(), 3u);
}

TEST_F(BulkRegister, ValuesCannotAddALine)
{
    CSipBulkRegisterLine line("sip:a@x", "<sip:a@y>", 5);
    // A value containing CR LF is refused with -1 and the old contact stays, since the pair would
    // end the line early in the formed text.
    EXPECT_EQ(line.setContact("<sip:a@y>\r\naor:sip:mallory@x"), -1);
    EXPECT_EQ(line.setAddressOfRecord(nullptr), -1);
    EXPECT_EQ(line.setContact(line.getContactAsString()), 0);
    EXPECT_STREQ(line.getContactAsString(), "<sip:a@y>");
    EXPECT_EQ(line.setAddressOfRecord("sip:a\rb@x"), 0) << "a CR alone is an ordinary byte";
    CSipBulkRegisterMessage body;
    body.appendRegisterLine(&line);
    CSipBulkRegisterMessage read;
    read.setMsgBody(body.getUpToDateMsgBody());
    ASSERT_EQ(read.getRegisterLinesCount(), 1u);
    EXPECT_STREQ(read.getRegisterLineAtIndex(0)->getAddressOfRecord(), "sip:a\rb@x");
}

TEST_F(BulkRegister, IsReadFromAReceivedRegister)
{
    CMngData mngData("/nonexistent/sipvorta.cfg");
    // The Content-Length is the array size less one, which leaves out the terminating zero.
    std::string const text = std::string("REGISTER sip:example.com SIP/2.0\r\n"
                                         "Via: SIP/2.0/UDP 192.0.2.3;branch=z9hG4bK9\r\n"
                                         "To: <sip:pbx@example.com>\r\nFrom: <sip:pbx@example.com>;tag=8\r\n"
                                         "Call-ID: r@192.0.2.3\r\nCSeq: 1 REGISTER\r\nContent-Type: ") +
                             stack::SIP_BULK_CONTENT_TYPE +
                             "\r\nContent-Length: " + std::to_string(sizeof twoRegistrations - 1) +
                             "\r\n\r\n" + twoRegistrations;
    SipMessage* core = nullptr;
    SipError err;
    ASSERT_TRUE(sip_decodeMessageWithoutCallback(text.c_str(), &core, 0, static_cast<SipU32bit>(text.size()),
                                                 nullptr, nullptr, &err));
    CRequest request(core, &mngData);
    CSipBulkRegisterMessage body(&request);
    EXPECT_EQ(body.getRegisterLinesCount(), 2u);
    EXPECT_STREQ(body.getMsgBody(), twoRegistrations);
    // The cast picks the constructor that takes a message. A null message is reported, and the
    // body is still read, which adds the second alarm.
    CSipBulkRegisterMessage none(static_cast<CMessage const*>(nullptr));
    EXPECT_EQ(none.isValid(), 0);
    EXPECT_THAT(
        alarms,
        ElementsAre("4 [CSipBulkRegisterMessage::CSipBulkRegisterMessage] Invalid parameter",
                    "4 [CSipBulkRegisterMessage::createRegisterLineWrappersFromBody] Nothing in body"));
}

} // namespace
