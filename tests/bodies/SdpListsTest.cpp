/*
 * Checks the lists inside a session description: plain text lines, attributes with the media
 * direction, and time and media descriptions. Tables of callables run the same steps against
 * several owners, so a rule is written once and tested for each row. Time and media wrappers taken
 * from a session, or appended to it, share its structure; the tests change one side and look at
 * the other. The session's full text, got through textOf, shows both the content and the order of
 * lines.
 */
#include "BodyReports.h"

#include <sip/bodies/CSipMediaDescription.h>
#include <sip/bodies/CSipSdpMessage.h>
#include <sip/bodies/CSipTimeDescription.h>

#include <functional>
#include <string>
#include <vector>

using ::testing::IsEmpty;

namespace {

// The session text ends its lines with CR LF, which the expected strings below must follow.
std::string textOf(CSipSdpMessage const& sdp)
{
    CBrvStr text;
    sdp.getString(text);
    return text.chars();
}

/// One text list of the SDP classes, driven through its owner's members.
struct TextList
{
    char const* name;
    // std::function also takes a pointer to a member function and calls it on the first argument,
    // which is why the table can list members directly.
    std::function<unsigned int(CSipSdpMessage&)> count;
    // Gives nullptr for an index past the end.
    std::function<char const*(CSipSdpMessage&, unsigned int)> at;
    std::function<int(CSipSdpMessage&, char const*)> append;
    // Takes the index before the text; an owner with the opposite order needs an adapter in the
    // table.
    std::function<int(CSipSdpMessage&, unsigned int, char const*)> set;
    std::function<int(CSipSdpMessage&, unsigned int)> remove;
    std::function<int(CSipSdpMessage&)> removeAll;
};

// Dereferences without a check, so the session must have a time description. A default-constructed
// session has one, which the r= row depends on.
CSipTimeDescription& firstTime(CSipSdpMessage& sdp)
{
    return *sdp.getTimeDescriptionAtIndex(0);
}

// The first three rows name members of the session. Repeats belong to a time description instead,
// so their row goes through lambdas, which also swap the arguments for setRepeatAtIndex.
std::vector<TextList> const textLists = {
    {"e=", &CSipSdpMessage::getEmailsCount, &CSipSdpMessage::getEmailAtIndex, &CSipSdpMessage::appendEmail,
     &CSipSdpMessage::setEmailAtIndex, &CSipSdpMessage::removeEmail, &CSipSdpMessage::removeAllEmails},
    {"p=", &CSipSdpMessage::getPhoneNumbersCount, &CSipSdpMessage::getPhoneNumberAtIndex,
     &CSipSdpMessage::appendPhoneNumber, &CSipSdpMessage::setPhoneNumberAtIndex,
     &CSipSdpMessage::removePhoneNumber, &CSipSdpMessage::removeAllPhoneNumbers},
    {"b=", &CSipSdpMessage::getBandwidthCount, &CSipSdpMessage::getBandwidthAtIndex,
     &CSipSdpMessage::appendBandwidth, &CSipSdpMessage::setBandwidthAtIndex, &CSipSdpMessage::removeBandwidth,
     &CSipSdpMessage::removeAllBandwidth},
    {"r=", [](CSipSdpMessage& s) { return firstTime(s).getRepeatCount(); },
     [](CSipSdpMessage& s, unsigned int i) { return firstTime(s).getReapeatAtIndex(i); },
     [](CSipSdpMessage& s, char const* t) { return firstTime(s).appendRepeat(t); },
     [](CSipSdpMessage& s, unsigned int i, char const* t) { return firstTime(s).setRepeatAtIndex(t, i); },
     [](CSipSdpMessage& s, unsigned int i) { return firstTime(s).removeRepeat(i); },
     [](CSipSdpMessage& s) {
         return firstTime(s).removeAllRepeat();
     }},
};

using SdpTextLists = BodyTest;

TEST_F(SdpTextLists, FollowOneRule)
{
    for (TextList const& list : textLists) {
        SCOPED_TRACE(list.name);
        // A new session for each row, so no list starts with entries left by another.
        CSipSdpMessage sdp;
        EXPECT_EQ(list.append(sdp, "one"), 0);
        EXPECT_EQ(list.append(sdp, "two"), 0);
        EXPECT_EQ(list.append(sdp, nullptr), 0);
        EXPECT_EQ(list.append(sdp, ""), 0);
        EXPECT_EQ(list.count(sdp), 2u) << "empty texts add nothing";
        // Index 5 is past the two entries, so "three" lands at index 2 and the count becomes 3.
        EXPECT_EQ(list.set(sdp, 5, "three"), 0) << "past the end appends";
        EXPECT_EQ(list.set(sdp, 9, ""), 0);
        EXPECT_EQ(list.count(sdp), 3u);
        // one, two, three becomes two, three: later entries move down.
        EXPECT_EQ(list.set(sdp, 0, ""), 0) << "an empty text removes the entry";
        EXPECT_STREQ(list.at(sdp, 0), "two");
        // The text handed in is the entry that is being replaced, so it has to be copied before
        // the old one is released.
        EXPECT_EQ(list.set(sdp, 0, list.at(sdp, 0)), 0) << "its own text handed back";
        EXPECT_STREQ(list.at(sdp, 0), "two");
        EXPECT_EQ(list.at(sdp, 2), nullptr);
        EXPECT_EQ(list.remove(sdp, 2), 0) << "past the end removes nothing";
        EXPECT_EQ(list.count(sdp), 2u);
        // Refused texts return -1 and leave the list as it was. A lone LF is enough for that, as
        // the next line shows.
        EXPECT_EQ(list.append(sdp, "x\r\nm=audio 1 RTP/AVP 0"), -1) << "no line can be added";
        EXPECT_EQ(list.set(sdp, 0, "x\ny"), -1);
        EXPECT_STREQ(list.at(sdp, 0), "two");
        EXPECT_EQ(list.remove(sdp, 0), 0);
        EXPECT_STREQ(list.at(sdp, 0), "three");
        EXPECT_EQ(list.removeAll(sdp), 0);
        EXPECT_EQ(list.count(sdp), 0u);
        EXPECT_THAT(alarms, IsEmpty());
    }
}

TEST_F(SdpTextLists, AreWrittenInTheirPlace)
{
    // Entries are written at their fixed places: e=, p= and b= before the first t=, then r= and z=
    // directly after the t= they belong to.
    CSipSdpMessage sdp("v=0\r\ns=-\r\nt=0 0\r\n");
    sdp.appendEmail("j.doe@example.com (Jane Doe)");
    sdp.appendPhoneNumber("+1 617 555-6011");
    sdp.appendBandwidth("AS:128");
    sdp.getTimeDescriptionAtIndex(0)->appendRepeat("604800 3600 0 90000");
    sdp.getTimeDescriptionAtIndex(0)->setTimeZone("2882844526 -1h");
    EXPECT_EQ(textOf(sdp), "v=0\r\ns=-\r\ne=j.doe@example.com (Jane Doe)\r\np=+1 617 555-6011\r\nb=AS:128\r\n"
                           "t=0 0\r\nr=604800 3600 0 90000\r\nz=2882844526 -1h\r\n");
}

TEST_F(SdpTextLists, OfAnObjectThatHoldsNoneFailQuietly)
{
    CSipSdpMessage none(static_cast<char const*>(nullptr));
    CSipTimeDescription noTime(static_cast<SdpTime const*>(nullptr));
    // Drops whatever the two constructors reported about their null arguments. The calls that
    // follow must fail by return value alone, without an alarm.
    forget();
    EXPECT_EQ(none.appendEmail("a"), -1);
    EXPECT_EQ(none.removeAllBandwidth(), -1);
    EXPECT_EQ(none.getPhoneNumbersCount(), 0u);
    EXPECT_EQ(noTime.appendRepeat("1 2 3"), -1);
    EXPECT_EQ(noTime.setStartTime("1"), -1);
    EXPECT_EQ(noTime.getStartTime(), nullptr);
    EXPECT_THAT(alarms, IsEmpty());
}

// Session attributes and the direction, at session and at media level.

struct DirectionCase
{
    // Appended in this order before the direction is read; a null value makes an attribute without
    // a colon part.
    std::vector<std::pair<char const*, char const*>> attributes;
    stack::SdpMediaDirection reads;
    stack::SdpMediaDirection set;
    std::vector<std::pair<std::string, std::string>> after; ///< name, value ("-" for none)
};

// The first direction attribute in the list decides, in any letter case. Setting a direction
// replaces that one in place and leaves later ones alone: SENDONLY, recvonly reads as send only,
// and after setting send-receive the list is sendrecv, recvonly. "orient" counts as a direction
// too, and its value goes when it is replaced. Without a direction attribute the new one is
// appended.
std::vector<DirectionCase> const directionCases = {
    {{{"SENDONLY", nullptr}, {"recvonly", nullptr}},
     stack::SdpSendOnly,
     stack::SdpSendRecv,
     {{"sendrecv", "-"}, {"recvonly", "-"}}},
    {{{"orient", "portrait"}, {"sendrecv", nullptr}},
     stack::SdpOrient,
     stack::SdpInactive,
     {{"inactive", "-"}, {"sendrecv", "-"}}},
    {{{"rtpmap", "0 PCMU/8000"}},
     stack::SdpDirectionNone,
     stack::SdpInactive,
     {{"rtpmap", "0 PCMU/8000"}, {"inactive", "-"}}},
    // No direction: every direction attribute goes, rather than an "a=" line without a name.
    {{{"sendonly", nullptr}, {"ptime", "20"}, {"RecvOnly", nullptr}},
     stack::SdpSendOnly,
     stack::SdpDirectionNone,
     {{"ptime", "20"}}},
};

/// The session's and a media's attribute lists, driven alike.
struct Attributes
{
    char const* level;
    std::function<int(char const*, char const*)> append;
    std::function<unsigned int()> count;
    std::function<int(unsigned int, char*&, char*&)> at;
    std::function<int(stack::SdpMediaDirection&)> get;
    std::function<int(stack::SdpMediaDirection)> set;
};

// Writes "-" for a null value, so an absent value can be told from an empty one when lists are
// compared.
std::vector<std::pair<std::string, std::string>> listed(Attributes const& a)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (unsigned int i = 0; i < a.count(); ++i) {
        char* name = nullptr;
        char* value = nullptr;
        a.at(i, name, value);
        out.emplace_back(name ? name : "", value ? value : "-");
    }
    return out;
}

using SdpDirection = BodyTest;

TEST_F(SdpDirection, IsReadAndSetAtBothLevels)
{
    for (DirectionCase const& c : directionCases) {
        CSipSdpMessage sdp;
        CSipMediaDescription media;
        // The lambdas refer to the session and media of the current pass, so each case starts with
        // fresh lists at both levels.
        Attributes const levels[] = {
            {"session", [&](char const* n, char const* v) { return sdp.appendSessionAttribute(n, v); },
             [&] { return sdp.getSessionAttributesCount(); },
             [&](unsigned int i, char*& n, char*& v) { return sdp.getSessionAttributeAtIndex(i, n, v); },
             [&](stack::SdpMediaDirection& d) { return sdp.getDirection(d); },
             [&](stack::SdpMediaDirection d) {
                 return sdp.setDirection(d);
             }},
            {"media", [&](char const* n, char const* v) { return media.appendAttribute(n, v); },
             [&] { return media.getAttributesCount(); },
             [&](unsigned int i, char*& n, char*& v) { return media.getAttributeAtIndex(i, n, v); },
             [&](stack::SdpMediaDirection& d) { return media.getDirection(d); },
             [&](stack::SdpMediaDirection d) {
                 return media.setDirection(d);
             }},
        };
        for (Attributes const& level : levels) {
            SCOPED_TRACE(level.level);
            for (auto const& [name, value] : c.attributes)
                ASSERT_EQ(level.append(name, value), 0);
            // Starts with a value that no row expects, so a getter that returns 0 without writing
            // its result fails the comparison. Reading a list without any direction also returns 0
            // and gives SdpDirectionNone.
            auto direction = static_cast<stack::SdpMediaDirection>(-1);
            EXPECT_EQ(level.get(direction), 0);
            EXPECT_EQ(direction, c.reads);
            EXPECT_EQ(level.set(c.set), 0);
            EXPECT_EQ(listed(level), c.after);
            // A direction out of range is refused and must leave the list from the call before
            // untouched.
            EXPECT_EQ(level.set(static_cast<stack::SdpMediaDirection>(6)), -1);
            EXPECT_EQ(listed(level), c.after);
        }
    }
}

TEST_F(SdpDirection, SessionAttributesKeepPropertiesWithoutValue)
{
    CSipSdpMessage sdp("v=0\r\ns=-\r\nt=0 0\r\na=recvonly\r\na=tool:x\r\n");
    char* name = nullptr;
    char* value = nullptr;
    ASSERT_EQ(sdp.getSessionAttributeAtIndex(0, name, value), 0);
    EXPECT_STREQ(name, "recvonly");
    EXPECT_EQ(value, nullptr);
    // Reading past the last attribute returns -1, whereas setting at index 7 below appends.
    EXPECT_EQ(sdp.getSessionAttributeAtIndex(2, name, value), -1);
    EXPECT_EQ(sdp.setSessionAttributeAtIndex(1, "tool", "y"), 0);
    EXPECT_EQ(sdp.setSessionAttributeAtIndex(7, "cat", "z"), 0);
    EXPECT_EQ(sdp.appendSessionAttribute("x", "a\r\nm=audio"), -1);
    // Removes recvonly, so the text ends with the changed tool attribute and the appended cat; the
    // refused "x" is not in it.
    EXPECT_EQ(sdp.removeSessionAttribute(0), 0);
    EXPECT_EQ(textOf(sdp), "v=0\r\ns=-\r\nt=0 0\r\na=tool:y\r\na=cat:z\r\n");
    EXPECT_EQ(sdp.removeAllSessionAttributes(), 0);
    EXPECT_EQ(sdp.getSessionAttributesCount(), 0u);
}

// Time and media descriptions of a session.

using SdpChildren = BodyTest;

TEST_F(SdpChildren, LiveViewsEditTheSession)
{
    CSipSdpMessage sdp("v=0\r\ns=-\r\nt=1 2\r\nm=audio 4000 RTP/AVP 0\r\n");
    // A wrapper made from a session and an index is a live view: its setters change the session's
    // text with no step to write anything back.
    CSipTimeDescription view(&sdp, 0);
    view.setStopTime("3");
    CSipMediaDescription media(&sdp, 0);
    media.setPort(4002);
    EXPECT_EQ(textOf(sdp), "v=0\r\ns=-\r\nt=1 3\r\nm=audio 4002 RTP/AVP 0\r\n");
    // The session has one time description, so index 1 is reported and the wrapper has no
    // structure; a null session is treated the same way.
    CSipTimeDescription pastEnd(&sdp, 1);
    CSipMediaDescription noSession(static_cast<CSipSdpMessage const*>(nullptr), 0);
    EXPECT_EQ(pastEnd.getCoreSdpTime(), nullptr);
    EXPECT_FALSE(noSession.isValid());
    EXPECT_THAT(alarms,
                ::testing::ElementsAre("4 [CSipTimeDescription::CSipTimeDescription] Invalid parameter",
                                       "4 [CSipMediaDescription::CSipMediaDescription] Invalid parameter"));
}

TEST_F(SdpChildren, AppendedDescriptionsAreSharedWithTheirWrapper)
{
    CSipSdpMessage sdp("v=0\r\ns=-\r\n");
    CSipTimeDescription time("0", "0");
    CSipMediaDescription media;
    media.setMediaType(stack::SdpAudio, nullptr);
    media.appendFormat("0");
    ASSERT_EQ(sdp.appendTimeDescription(&time), 0);
    ASSERT_EQ(sdp.appendMediaDescription(&media), 0);
    // Both wrappers are edited after the append, and the session text shows 7 and 5004, because
    // append shares the structure instead of copying it.
    time.setStartTime("7");
    media.setPort(5004);
    EXPECT_EQ(textOf(sdp), "v=0\r\ns=-\r\nt=7 0\r\nm=audio 5004 RTP/AVP 0\r\n");
    CSipMediaDescription const empty(static_cast<SdpMedia const*>(nullptr));
    // A wrapper without a structure and a null pointer are both refused with -1, without an alarm.
    EXPECT_EQ(sdp.appendMediaDescription(&empty), -1);
    EXPECT_EQ(sdp.appendMediaDescription(nullptr), -1);
    EXPECT_THAT(alarms, IsEmpty());
}

TEST_F(SdpChildren, CacheFollowsEditsAndRemoveAll)
{
    CSipSdpMessage sdp("v=0\r\ns=-\r\nt=1 1\r\nt=2 2\r\nt=3 3\r\n");
    EXPECT_EQ(sdp.getTimeDescriptionAtIndex(sdp.getTimeDescriptionsCount()), nullptr);
    // Read before the removal so that a wrapper for index 1 exists. Once index 0 is gone, the same
    // "2" must be found at index 0.
    EXPECT_STREQ(sdp.getTimeDescriptionAtIndex(1)->getStartTime(), "2");
    EXPECT_EQ(sdp.removeTimeDescription(0), 0);
    EXPECT_STREQ(sdp.getTimeDescriptionAtIndex(0)->getStartTime(), "2");
    EXPECT_EQ(sdp.setTimeDescriptionAtIndex(1, "9", "9"), 0);
    EXPECT_STREQ(sdp.getTimeDescriptionAtIndex(1)->getStartTime(), "9");
    // Traced by start time: 2, 9 becomes 2, 9, 4. Removing index 3 is then past the end and does
    // nothing.
    EXPECT_EQ(sdp.setTimeDescriptionAtIndex(8, "4", "4"), 0) << "past the end appends";
    EXPECT_EQ(sdp.removeTimeDescription(3), 0);
    EXPECT_EQ(textOf(sdp), "v=0\r\ns=-\r\nt=2 2\r\nt=9 9\r\nt=4 4\r\n");
    EXPECT_EQ(sdp.removeAllTimeDescriptions(), 0);
    EXPECT_EQ(sdp.getTimeDescriptionAtIndex(0), nullptr);
    // After all are removed, index 0 must show the new entry and not a wrapper kept from before.
    EXPECT_EQ(sdp.appendTimeDescription("5", "6"), 0);
    EXPECT_STREQ(sdp.getTimeDescriptionAtIndex(0)->getStartTime(), "5");
}

TEST_F(SdpChildren, CopyIntoALiveViewChangesTheSession)
{
    CSipSdpMessage sdp("v=0\r\ns=-\r\nt=1 2\r\nm=audio 4000 RTP/AVP 0\r\n");
    // Assigning to a description that belongs to the session writes into the structure the session
    // holds, so the session's text changes. The type "application" has no enumerator here and is
    // given by text, with SdpMediaNone.
    CSipMediaDescription replacement;
    replacement.setMediaType(stack::SdpMediaNone, "application");
    replacement.setPort(9);
    replacement.setTransport("UDP/BFCP");
    replacement.appendFormat("*");
    *sdp.getMediaDescriptionAtIndex(0) = replacement;
    *sdp.getTimeDescriptionAtIndex(0) = CSipTimeDescription("8", "9");
    EXPECT_EQ(textOf(sdp), "v=0\r\ns=-\r\nt=8 9\r\nm=application 9 UDP/BFCP *\r\n");
}

} // namespace
