/*
 * Checks the message summary body: its waiting status, account, summary lines and optional
 * headers. A summary made from a request works on the structure inside that request, so edits
 * reach the message, while one made without a request starts out empty but valid. Appended lines
 * stay shared with the caller's object, whereas assignment makes separate copies. Results are
 * compared as text through textOf, by index or name, and by the recorded alarms.
 */
#include "BodyReports.h"

#include <sip/bodies/CSipMsgSummary.h>
#include <sip/message/CRequest.h>
#include <sip/platform/parser/SipCore.h>
#include <sip/stack/CMngData.h>

#include <memory>
#include <string>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// RFC 3842, 7.1 and 7.2: a summary with its account, and one with optional message headers.
constexpr char summaryBody[] = "Messages-Waiting: yes\r\n"
                               "Message-Account: sip:alice@vmail.example.com\r\n"
                               "Voice-Message: 2/8 (0/2)\r\n";
// The second empty-line-separated block holds the optional headers; the account stands in the
// first block, ahead of the counts.
constexpr char withHeaders[] = "Messages-Waiting: yes\r\n"
                               "Message-Account: sip:alice@vmail.example.com\r\n"
                               "Voice-Message: 4/8 (1/2)\r\n"
                               "\r\n"
                               "To: <sip:alice@example.com>\r\n"
                               "From: <sip:bob@example.com>\r\n"
                               "Subject: carpool tomorrow?\r\n";

// Gives an empty string when no body can be formed, which the tests for an overlong body and for a
// missing structure rely on.
std::string textOf(CSipMsgSummary const& summary)
{
    CBrvStr text;
    summary.display(text);
    return text.chars();
}

// Supplies decoded NOTIFY requests. Each request is given the address of mngData, a fixture
// member, so it outlives the requests that the test bodies hold as locals.
class MsgSummary : public BodyTest
{
protected:
    /// A received NOTIFY that carries the body.
    std::unique_ptr<CRequest> notify(std::string const& body)
    {
        std::string text = "NOTIFY sip:alice@192.0.2.4 SIP/2.0\r\n"
                           "Via: SIP/2.0/UDP 192.0.2.9;branch=z9hG4bK7\r\n"
                           "To: <sip:alice@example.com>;tag=4\r\nFrom: <sip:vmail@example.com>;tag=5\r\n"
                           "Call-ID: n@192.0.2.9\r\nCSeq: 2 NOTIFY\r\nEvent: message-summary\r\n"
                           "Subscription-State: active\r\n"
                           "Content-Type: application/simple-message-summary\r\n"
                           "Content-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n" + body;
        SipMessage* core = nullptr;
        SipError err;
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed decode is
        // only recorded here and the function goes on to build the request.
        EXPECT_TRUE(sip_decodeMessageWithoutCallback(
            text.c_str(), &core, 0, static_cast<SipU32bit>(text.size()), nullptr, nullptr, &err))
            << err;
        return std::make_unique<CRequest>(core, &mngData);
    }

    CMngData mngData{"/nonexistent/sipvorta.cfg"};
};

TEST_F(MsgSummary, ReadsTheBodyOfANotifyAndEditsItInPlace)
{
    auto request = notify(withHeaders);
    {
        // The inner scope destroys this summary and its line wrappers before the second summary is
        // made. The 5 read there can thus only come from the request's own structure.
        CSipMsgSummary summary(request.get());
        ASSERT_TRUE(summary.isValid());
        EXPECT_EQ(summary.getMessageStatus(), 1);
        EXPECT_STREQ(summary.getAccountUriAsString(), "sip:alice@vmail.example.com");
        EXPECT_STREQ(summary.getOptMsgHeaderByName("subject"), "carpool tomorrow?");
        ASSERT_EQ(summary.getSummaryLinesCount(), 1u);
        CSipSummaryLine* voice = summary.getSummaryLineAtIndex(0);
        EXPECT_EQ(voice->getMsgContextClass(), stack::VoiceMessage);
        // "4/8 (1/2)" reads as new/old (new urgent/old urgent), so new is 4 and old urgent is 2.
        EXPECT_EQ(voice->getNewMessagesNum(), 4u);
        EXPECT_EQ(voice->getOldUrgentMessagesNum(), 2u);
        voice->setNewMessagesNum(5);
    }
    CSipMsgSummary again(request.get());
    EXPECT_EQ(again.getSummaryLineAtIndex(0)->getNewMessagesNum(), 5u) << "the edit reached the message";
    EXPECT_EQ(again.getSummaryLineAtIndex(1), nullptr);
}

TEST_F(MsgSummary, IsBuiltIntoTheTextOfRfc3842)
{
    CSipMsgSummary summary;
    EXPECT_TRUE(summary.isValid());
    EXPECT_EQ(summary.getMessageStatus(), 0);
    EXPECT_EQ(summary.getSummaryLinesCount(), 0u);
    EXPECT_EQ(summary.getOptMsgHeadersCount(), 0u);
    summary.setMessageStatus(1);
    summary.setAccountUri("sip:bob@vmail.example.com");
    // Setting the account again replaces the first one. The account counts among the optional
    // headers, hence 0 before and 1 below, although it is written ahead of the summary lines.
    summary.setAccountUri("sip:alice@vmail.example.com");
    // The counts are passed in the order new, old, new urgent, old urgent. After the edit below,
    // 2, 8, 0, 2 is written as "2/8 (0/2)".
    CSipSummaryLine line("Voice-Message", 2, 8, 0, 0);
    ASSERT_EQ(summary.appendSummaryLine(&line), 0);
    line.setOldUrgentMessagesNum(2); // shared with the body
    EXPECT_EQ(summary.getOptMsgHeadersCount(), 1u) << "one account, the second";
    EXPECT_EQ(textOf(summary), summaryBody);
    EXPECT_EQ(summary.getSummaryLineAtIndex(0)->getOldUrgentMessagesNum(), 2u);
}

TEST_F(MsgSummary, OptionalHeadersAreFoundAndRemovedByNameInAnyCase)
{
    CSipMsgSummary summary;
    // A null value is accepted with 0 but adds no header.
    EXPECT_EQ(summary.appendOptMsgHeader("Subject", nullptr), 0);
    EXPECT_EQ(summary.getOptMsgHeadersCount(), 0u);
    summary.appendOptMsgHeader("Subject", "hello");
    summary.appendOptMsgHeader("Priority", "urgent");
    EXPECT_EQ(summary.removeOptMsgHeaderByName("SUBJECT"), 0);
    // Removing by a name that is not there returns -1, while removing at an index past the end,
    // further down, returns 0.
    EXPECT_EQ(summary.removeOptMsgHeaderByName("Date"), -1);
    EXPECT_EQ(summary.getOptMsgHeadersCount(), 1u);
    CBrvStr name;
    // The value is the return value; the name comes back through the second argument.
    EXPECT_STREQ(summary.getOptMsgHeaderAtIndex(0, name), "urgent");
    EXPECT_STREQ(name.chars(), "Priority");
    EXPECT_EQ(summary.setOptMsgHeaderAtIndex(0, "Priority", "low"), 0);
    EXPECT_EQ(summary.setOptMsgHeaderAtIndex(4, "Subject", "x"), 0) << "past the end appends";
    // A value with CR LF is refused, so the text below has only the status line and the two
    // accepted headers.
    EXPECT_EQ(summary.appendOptMsgHeader("Subject", "a\r\nMessages-Waiting: no"), -1);
    EXPECT_EQ(summary.removeOptMsgHeaderAtIndex(9), 0);
    EXPECT_EQ(textOf(summary), "Messages-Waiting: no\r\n\r\nPriority: low\r\nSubject: x\r\n");
    // The argument points into the summary's own Subject header, so the setter must cope with a
    // text that it owns itself.
    EXPECT_EQ(summary.setAccountUri(summary.getOptMsgHeaderByName("Subject")), 0) << "a text of its own";
    EXPECT_STREQ(summary.getAccountUriAsString(), "x");
    // A null account removes the account rather than failing.
    EXPECT_EQ(summary.setAccountUri(nullptr), 0);
    EXPECT_EQ(summary.getAccountUriAsString(), nullptr);
    EXPECT_EQ(summary.removeAllOptMsgHeaders(), 0);
    EXPECT_EQ(summary.getOptMsgHeadersCount(), 0u);
}

// A header can have a name and no value when it is put straight into the core list; the wrapper's
// own append adds nothing for a null value. The bare "Date" goes in first, so the search for
// "Subject" has to walk past it.
TEST_F(MsgSummary, SearchByNamePassesOverHeadersWithoutValue)
{
    CSipMsgSummary summary;
    SipNameValuePair* bare = nullptr;
    SipError err;
    sip_initSipNameValuePair(&bare, &err);
    sip_setNameInNameValuePair(bare, strdup("Date"), &err);
    sip_listAppend(&summary.getCoreMesgSummary()->slNameValue, bare, &err);
    summary.appendOptMsgHeader("Subject", "after");
    EXPECT_STREQ(summary.getOptMsgHeaderByName("Subject"), "after");
}

TEST_F(MsgSummary, SummaryLinesFollowEditsAndCopyRebuildsThem)
{
    CSipMsgSummary summary;
    CSipSummaryLine voice("voice-message", 1, 0, 0, 0);
    CSipSummaryLine fax("fax-message", 2, 0, 0, 0);
    summary.appendSummaryLine(&voice);
    // Lines are read between the edits on purpose: a wrapper handed out earlier must not hide a
    // line appended afterwards.
    EXPECT_EQ(summary.getSummaryLineAtIndex(0)->getNewMessagesNum(), 1u);
    summary.appendSummaryLine(&fax);
    EXPECT_EQ(summary.getSummaryLineAtIndex(1)->getNewMessagesNum(), 2u);
    // Traced: voice, fax becomes fax, fax; removing index 1 leaves one fax, and removing index 5
    // changes nothing.
    EXPECT_EQ(summary.setSummaryLineAtIndex(0, &fax), 0);
    EXPECT_EQ(summary.removeSummaryLineAtIndex(1), 0);
    EXPECT_EQ(summary.removeSummaryLineAtIndex(5), 0);
    EXPECT_EQ(summary.getSummaryLinesCount(), 1u);
    EXPECT_EQ(summary.getSummaryLineAtIndex(0)->getMsgContextClass(), stack::FaxMessage);

    CSipMsgSummary other;
    CSipSummaryLine pager("pager-message", 7, 0, 0, 0);
    other.appendSummaryLine(&pager);
    other.appendSummaryLine(&voice);
    // The target already gave out a wrapper for its fax line at index 0. Reading 7 there
    // afterwards shows that the wrappers were rebuilt from the new lines.
    summary = other;
    ASSERT_EQ(summary.getSummaryLinesCount(), 2u);
    EXPECT_EQ(summary.getSummaryLineAtIndex(0)->getNewMessagesNum(), 7u) << "no wrapper of the old lines";
    // After an assignment the lines are separate, so 9 stays in this summary. An appended line
    // would have shared the change, as the RFC text test shows.
    summary.getSummaryLineAtIndex(0)->setNewMessagesNum(9);
    EXPECT_EQ(pager.getNewMessagesNum(), 7u) << "a copy, not shared";
    EXPECT_EQ(summary.removeAllSummaryLines(), 0);
    EXPECT_EQ(summary.getSummaryLineAtIndex(0), nullptr);
    EXPECT_EQ(summary.appendSummaryLine(nullptr), -1);
}

// Class texts are matched in any letter case, and several short forms lead to the same value. A
// text that is not known reads as ContextClassNone, the same as "none".
TEST_F(MsgSummary, ClassTextsAreReadWithTheirAliases)
{
    struct Case
    {
        char const* text;
        stack::SipMsgContextClass value;
    };
    for (Case c : {Case{"VoiceMail", stack::VoiceMessage}, Case{"Voice-Message", stack::VoiceMessage},
                   Case{"fax", stack::FaxMessage}, Case{"pager-message", stack::PagerMessage},
                   Case{"video", stack::MultimediaMessage}, Case{"MAIL", stack::TextMessage},
                   Case{"none", stack::ContextClassNone}, Case{"telegram", stack::ContextClassNone}}) {
        CSipSummaryLine line(c.text, 0, 0, 0, 0);
        EXPECT_EQ(line.getMsgContextClass(), c.value) << c.text;
    }
    CSipSummaryLine line;
    EXPECT_EQ(line.setMsgContextClass(stack::TextMessage), 0);
    EXPECT_STREQ(line.getMsgContextClassAsString(), "text-message");
    // A value outside the accepted range is refused, and the text from the call before stays, as
    // the next two checks show.
    EXPECT_EQ(line.setMsgContextClass(static_cast<stack::SipMsgContextClass>(6)), -1);
    EXPECT_EQ(line.setMsgContextClass(line.getMsgContextClassAsString()), 0) << "its own text";
    EXPECT_STREQ(line.getMsgContextClassAsString(), "text-message");
}

TEST_F(MsgSummary, LineDumpsItsCounts)
{
    CSipSummaryLine line("voice-message", 2, 8, 0, 1);
    CBrvStr text;
    line.dump(&text);
    EXPECT_STREQ(text.chars(), "Summary line: voice-message: new=2, old=8, new urgent=0, old urgent=1");
    line.copy(line);
    EXPECT_TRUE(line.isValid());
    // A copied line has counts of its own: setting 3 in the copy leaves 2 in the source.
    CSipSummaryLine copied(line);
    copied.setNewMessagesNum(3);
    EXPECT_EQ(line.getNewMessagesNum(), 2u);
}

TEST_F(MsgSummary, TooLongABodyFormsNothing)
{
    CSipMsgSummary summary;
    // A 3000-character value is more than the forming step accepts. The result is one alarm and an
    // empty text, not a shortened body.
    summary.appendOptMsgHeader("Subject", std::string(3000, 's').c_str());
    forget();
    EXPECT_EQ(textOf(summary), "");
    EXPECT_THAT(alarms, ElementsAre(::testing::StartsWith(
                            "3 [CSipMsgSummary::display] sip_formMesgSummaryBody FAILED => ")));
    // The failure leaves no lasting mark: once the long header is gone, the same object forms its
    // text again.
    summary.removeAllOptMsgHeaders();
    EXPECT_EQ(textOf(summary), "Messages-Waiting: no\r\n");
}

// A request without a body is an ordinary case and raises no alarm, while a null message is
// reported. Both leave an object without structure, and the setters tried on the first return -1.
TEST_F(MsgSummary, WithoutBodyOrStructureIsNotValid)
{
    std::string const text =
        "OPTIONS sip:a@192.0.2.1 SIP/2.0\r\nVia: SIP/2.0/UDP 192.0.2.2;branch=z9hG4bK2\r\n"
        "To: <sip:a@192.0.2.1>\r\nFrom: <sip:b@192.0.2.2>;tag=1\r\nCall-ID: o@x\r\n"
        "CSeq: 1 OPTIONS\r\nContent-Length: 0\r\n\r\n";
    SipMessage* core = nullptr;
    SipError err;
    ASSERT_TRUE(sip_decodeMessageWithoutCallback(text.c_str(), &core, 0, static_cast<SipU32bit>(text.size()),
                                                 nullptr, nullptr, &err));
    CRequest request(core, &mngData);
    CSipMsgSummary none(&request);
    EXPECT_FALSE(none.isValid());
    EXPECT_THAT(alarms, IsEmpty());
    EXPECT_EQ(textOf(none), "");
    EXPECT_EQ(none.setMessageStatus(1), -1);
    EXPECT_EQ(none.appendOptMsgHeader("a", "b"), -1);
    CSipMsgSummary fromNull(static_cast<CMessage const*>(nullptr));
    EXPECT_FALSE(fromNull.isValid());
    EXPECT_THAT(alarms, ElementsAre("4 [CSipMsgSummary::CSipMsgSummary] Invalid parameter"));
}

} // namespace
