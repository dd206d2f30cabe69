/*
 * Checks the reading and writing of message summary bodies, the text that tells a phone about
 * waiting messages. Decoding fills a MesgSummaryMessage with a status, a list of count lines per
 * media and a list of name and value pairs; forming turns it back into text in a fixed order and
 * spelling. The tests run both ways, feed in bodies that must be refused, and try to smuggle in
 * extra lines through setters and past them. Lines, pairs and summaries are reference counted, and
 * several tests watch those counts.
 */
#include <sip/platform/parser/MwiMessage.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using testing::ElementsAre;
using testing::Pair;

namespace {

// Gives back the one reference that the unique_ptr holds; others, such as that of a message body,
// stay valid.
struct SummaryRelease
{
    void operator()(MesgSummaryMessage* summary) const { sip_mwi_freeMesgSummaryMessage(summary); }
};
using Summary = std::unique_ptr<MesgSummaryMessage, SummaryRelease>;

// Null stands for a refused body, and err, if given, tells why. The string_view carries its
// length, so a text with a NUL inside reaches the decoder whole.
Summary decode(std::string_view text, SipError* err = nullptr)
{
    MesgSummaryMessage* summary = nullptr;
    SipError ignored;
    if (!sip::body::decodeSummary(text, &summary, err ? err : &ignored))
        return nullptr;
    return Summary(summary);
}

// The former gets the last byte of the buffer as its limit and moves the cursor past what it
// wrote. A failure is returned as text with the error code, so a test can compare that too.
std::string form(MesgSummaryMessage const* summary)
{
    char buffer[3000] = {};
    char* cursor = buffer;
    SipError err;
    if (!sip_formMesgSummaryBody(buffer + sizeof buffer - 1, summary, &cursor, &err))
        return "form failed " + std::to_string(err);
    return std::string(buffer, cursor);
}

// Copies the pairs in list order, which ElementsAre then checks along with the content.
std::vector<std::pair<std::string, std::string>> headers(MesgSummaryMessage const& summary)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (void* element : summary.slNameValue.elements) {
        auto const* pair = static_cast<SipNameValuePair const*>(element);
        out.emplace_back(pair->pName, pair->pValue);
    }
    return out;
}

// The index is not checked; it must be below the number of summary lines.
SummaryLine const& line(MesgSummaryMessage const& summary, std::size_t i)
{
    return *static_cast<SummaryLine const*>(summary.slSummaryLine.elements[i]);
}

// The body of RFC 3842, section 6, with a fax line and the optional message headers of a message.
constexpr char const* waiting = "Messages-Waiting: yes\r\n"
                                "Message-Account: sip:alice@vmail.example.com\r\n"
                                "Voice-Message: 4/8 (1/2)\r\n"
                                "Fax-Message: 1/0\r\n"
                                "\r\n"
                                "To: <alice@atlanta.example.com>\r\n"
                                "From: <bob@biloxi.example.com>\r\n"
                                "Subject: carpool tomorrow?\r\n"
                                "Date: Sun, 16 Jun 2002 23:00:05 -0500\r\n"
                                "Priority: normal\r\n"
                                "Message-ID: 13784434989@vmail.example.com\r\n";

TEST(MwiDecode, ReadsStatusAccountLinesAndHeaders)
{
    auto const summary = decode(waiting);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->dStatus, 1u);
    ASSERT_EQ(summary->slSummaryLine.elements.size(), 2u);
    auto const& voice = line(*summary, 0);
    EXPECT_STREQ(voice.pMedia, "Voice-Message");
    EXPECT_EQ(voice.newMessages, 4u);
    EXPECT_EQ(voice.oldMessages, 8u);
    EXPECT_EQ(voice.newUrgentMessages, 1u);
    EXPECT_EQ(voice.oldUrgentMessages, 2u);
    // The fax line has no bracket, which reads as zero urgent messages.
    EXPECT_EQ(line(*summary, 1).newUrgentMessages, 0u);
    // The account stands before the count lines in the text, but it is kept in the same list as
    // the headers after the empty line.
    EXPECT_THAT(headers(*summary),
                ElementsAre(Pair("Message-Account", "sip:alice@vmail.example.com"),
                            Pair("To", "<alice@atlanta.example.com>"),
                            Pair("From", "<bob@biloxi.example.com>"), Pair("Subject", "carpool tomorrow?"),
                            Pair("Date", "Sun, 16 Jun 2002 23:00:05 -0500"), Pair("Priority", "normal"),
                            Pair("Message-ID", "13784434989@vmail.example.com")));
    // The text comes back unchanged, so urgent counts that are both zero are not written: the fax
    // line stays 1/0.
    EXPECT_EQ(form(summary.get()), waiting);
}

// Accepts lower case names, blanks around the colon and the counts, bare line feeds and folded
// headers. Forming then writes the strict shape, though the media name keeps the spelling it came
// with.
TEST(MwiDecode, ToleratesCaseBlanksLineFeedsAndFolding)
{
    auto const summary = decode("messages-waiting:NO\n"
                                "voice-message :  0 / 3 ( 0 / 1 )\n"
                                "\n"
                                "Subject: a long\n"
                                "  subject\n"
                                " \n");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->dStatus, 0u);
    EXPECT_EQ(line(*summary, 0).oldMessages, 3u);
    EXPECT_EQ(line(*summary, 0).oldUrgentMessages, 1u);
    // The fold and its two blanks become one space, and the last line, blank but for a space, adds
    // nothing to the value.
    EXPECT_THAT(headers(*summary), ElementsAre(Pair("Subject", "a long subject")));
    EXPECT_EQ(form(summary.get()), "Messages-Waiting: no\r\n"
                                   "voice-message: 0/3 (0/1)\r\n"
                                   "\r\n"
                                   "Subject: a long subject\r\n");
}

TEST(MwiDecode, RefusesBodiesThatBreakTheGrammar)
{
    // Each text breaks one rule. The count 4294967296 is 2 to the power of 32, one more than an
    // unsigned 32-bit field can hold, so it must be refused instead of wrapping to 0.
    char const* const bad[] = {
        "",
        "Voice-Message: 4/8\r\n",                               // no status line first
        "Messages-Waiting: maybe\r\n",                          // neither yes nor no
        "Messages-Waiting: yes\r\nVoice-Message: 4\r\n",        // no old count
        "Messages-Waiting: yes\r\nVoice-Message: 4/8 (1/2\r\n", // unclosed urgent counts
        "Messages-Waiting: yes\r\nVoice-Message: 4/8 x\r\n",
        "Messages-Waiting: yes\r\nVoice-Message: 4294967296/0\r\n", // beyond 32 bits
        "Messages-Waiting: yes\r\nVoice-Message: -1/0\r\n",
        "Messages-Waiting: yes\r\nno colon here\r\n",
        "Messages-Waiting: yes\r\n\r\n  folded without a header\r\n",
    };
    for (char const* text : bad) {
        SipError err = E_NO_ERROR;
        EXPECT_FALSE(decode(text, &err)) << text;
        EXPECT_EQ(err, E_PARSER_ERROR) << text;
    }
    // A NUL would cut the text that the structure keeps, a lone CR end its line.
    using namespace std::string_view_literals;
    EXPECT_FALSE(decode("Messages-Waiting: yes\r\n\r\nTo: <a>\r=Subject: x\r\n"));
    // The sv suffix is needed: made from a plain literal, the view would end at the NUL and the
    // decoder would never see it.
    EXPECT_FALSE(decode("Messages-Waiting: yes\r\nMessage-Account: sip:a\0b\r\n"sv));
    EXPECT_FALSE(decode("Messages-Waiting: yes\r\n\r\nSubject: a\r\n b\0c\r\n"sv));
}

TEST(MwiForm, BuildsABodyThatReadsBack)
{
    MesgSummaryMessage* summary = nullptr;
    SipError err;
    ASSERT_TRUE(sip_mwi_initMesgSummaryMessage(&summary, &err));
    Summary held(summary);
    // The status is kept as 0 or 1, so 7 is stored as 1.
    ASSERT_TRUE(sip_mwi_setStatusInMesgSummaryMessage(summary, 7, &err));
    EXPECT_EQ(summary->dStatus, 1u);

    SummaryLine* voice = nullptr;
    ASSERT_TRUE(sip_mwi_initSummaryLine(&voice, &err));
    ASSERT_TRUE(sip_mwi_setMediaInSummaryLine(voice, strdup("voice-message"), &err));
    // The new urgent count is not set, and is still written as 0 in (0/1), because one nonzero
    // urgent count is enough to bring out the bracket.
    voice->newMessages = 2;
    voice->oldMessages = 8;
    voice->oldUrgentMessages = 1;
    // Appending directly hands the test's reference to the list, so voice is not released here.
    // The insert call used for the pairs takes a reference of its own, and those are released
    // below.
    ASSERT_TRUE(sip_listAppend(&summary->slSummaryLine, voice, &err));

    // The optional header comes first in the list; the account is still written before the lines.
    SipNameValuePair* subject = nullptr;
    ASSERT_TRUE(sip_initSipNameValuePair(&subject, &err));
    ASSERT_TRUE(sip_setNameInNameValuePair(subject, strdup("Subject"), &err));
    ASSERT_TRUE(sip_setValueInNameValuePair(subject, strdup("hello"), &err));
    ASSERT_TRUE(sip_mwi_insertNameValuePairAtIndexInMesgSummaryMessage(summary, subject, 0, &err));
    SipNameValuePair* account = nullptr;
    ASSERT_TRUE(sip_initSipNameValuePair(&account, &err));
    ASSERT_TRUE(sip_setNameInNameValuePair(account, strdup("Message-Account"), &err));
    ASSERT_TRUE(sip_setValueInNameValuePair(account, strdup("sip:bob@example.com"), &err));
    ASSERT_TRUE(sip_mwi_insertNameValuePairAtIndexInMesgSummaryMessage(summary, account, 1, &err));
    // One reference is the test's and one the list's.
    EXPECT_EQ(account->dRefCount, 2u);
    sip_freeSipNameValuePair(account);
    sip_freeSipNameValuePair(subject);

    std::string const text = form(summary);
    EXPECT_EQ(text, "Messages-Waiting: yes\r\n"
                    "Message-Account: sip:bob@example.com\r\n"
                    "voice-message: 2/8 (0/1)\r\n"
                    "\r\n"
                    "Subject: hello\r\n");
    auto const again = decode(text);
    ASSERT_TRUE(again);
    EXPECT_EQ(form(again.get()), text);

    char small[40];
    char* cursor = small;
    EXPECT_FALSE(sip_formMesgSummaryBody(small + sizeof small - 1, summary, &cursor, &err));
    EXPECT_EQ(err, E_BUFFER_OVERFLOW);
    // A failed forming leaves the cursor where it was, so the caller sees nothing as written.
    EXPECT_EQ(cursor, small);

    // A value put into a pair past its setter cannot add a line.
    auto* pair = static_cast<SipNameValuePair*>(summary->slNameValue.elements[0]);
    // The pair owns its value, so the old string is freed here and the new one goes with the
    // summary.
    free(pair->pValue);
    pair->pValue = strdup("hello\r\nMessages-Waiting: no");
    EXPECT_EQ(form(summary), "form failed " + std::to_string(E_INV_PARAM));
    // formSummary appends to a string and may have written something before it fails; what counts
    // is that the smuggled line is not in it.
    std::string partial;
    EXPECT_FALSE(sip::body::formSummary(*summary, partial));
    EXPECT_EQ(partial.find("Messages-Waiting: no"), std::string::npos);
}

// Follows shared ownership through lines, copies and message bodies, and checks that a refused
// call leaves string and counts to the caller.
TEST(MwiAccess, SharesLinesAndRefusesTextsThatAddALine)
{
    auto const summary = decode(waiting);
    ASSERT_TRUE(summary);
    SummaryLine* voice = nullptr;
    SipError err;
    ASSERT_TRUE(sip_mwi_getSummaryLineAtIndexFromMesgSummaryMessage(summary.get(), &voice, 0, &err));
    // The summary and the test now hold the same line.
    EXPECT_EQ(voice->dRefCount, 2u);
    char* injected = strdup("Voice-Message\r\nFax-Message");
    EXPECT_FALSE(sip_mwi_setMediaInSummaryLine(voice, injected, &err));
    EXPECT_EQ(err, E_INV_PARAM);
    free(injected);
    sip_mwi_freeSummaryLine(voice);
    // With two lines the last index is 1.
    EXPECT_FALSE(sip_mwi_getSummaryLineAtIndexFromMesgSummaryMessage(summary.get(), &voice, 2, &err));
    EXPECT_EQ(err, E_INV_INDEX);

    MesgSummaryMessage* copy = nullptr;
    ASSERT_TRUE(sip_mwi_initMesgSummaryMessage(&copy, &err));
    Summary held(copy);
    ASSERT_TRUE(sip_mwi_cloneMesgSummaryMessage(copy, summary.get(), &err));
    // Changing the copy must leave the source at 4, which shows that the lines were copied and not
    // shared.
    static_cast<SummaryLine*>(copy->slSummaryLine.elements[0])->newMessages = 9;
    EXPECT_EQ(line(*summary, 0).newMessages, 4u);
    EXPECT_FALSE(sip_mwi_cloneMesgSummaryMessage(copy, nullptr, &err));

    SipMsgBody* body = nullptr;
    // A body takes only the content of its own kind, so one made for SDP refuses a summary.
    ASSERT_TRUE(sip_initSipMsgBody(&body, SipSdpBody, &err));
    EXPECT_FALSE(sip_mwi_setMesgSummaryInMsgBody(body, copy, &err));
    sip_freeSipMsgBody(body);
    ASSERT_TRUE(sip_initSipMsgBody(&body, SipMessageSummaryBody, &err));
    ASSERT_TRUE(sip_mwi_setMesgSummaryInMsgBody(body, copy, &err));
    EXPECT_EQ(copy->dRefCount, 2u);
    sip_freeSipMsgBody(body);
    // Freeing the body gives back only its own reference; the last one belongs to held, which
    // releases the copy at the end of the test.
    EXPECT_EQ(copy->dRefCount, 1u);
}

} // namespace
