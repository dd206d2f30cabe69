// P-Early-Media, Privacy, Answer-Mode and Priv-Answer-Mode, Resource-Priority and
// Accept-Resource-Priority, and Reason: what each says of its values.

#include "ExtensionTesting.h"

#include <sip/headers/extension/CSipAcceptResourcePriority.h>
#include <sip/headers/extension/CSipAnswerMode.h>
#include <sip/headers/extension/CSipPEarlyMedia.h>
#include <sip/headers/extension/CSipPrivAnswerMode.h>
#include <sip/headers/extension/CSipPrivacy.h>
#include <sip/headers/extension/CSipReason.h>
#include <sip/headers/extension/CSipResourcePriority.h>

using namespace testing;
using testing_headers::dumped;
using testing_headers::Received;
using testing_headers::Reports;

TEST(PEarlyMedia, WithoutValueItIsNotValidAndSaysNothing)
{
    Reports reports;
    CSipPEarlyMedia header;
    EXPECT_FALSE(header.isValid());
    EXPECT_THAT(reports.traces, IsEmpty());
    EXPECT_EQ(dumped(header), "PEarlyMedia: ");
    header.setMediaValue("gated");
    EXPECT_TRUE(header.isValid());
    header.setMediaValue("");
    EXPECT_FALSE(header.isValid());
    EXPECT_TRUE(CSipPEarlyMedia("SendRecv") == CSipPEarlyMedia("sendrecv"));

    CSipPEarlyMedia const none(static_cast<SipHeader const*>(nullptr));
    reports.clear();
    EXPECT_FALSE(none.isValid());
    EXPECT_THAT(reports.traces,
                ElementsAre(EndsWith("[CSipPEarlyMedia::getMediaValue] Internal structure is not valid")));
}

TEST(PEarlyMedia, ListDumpJoinsTheValues)
{
    CBrvStr line;
    CSipPEarlyMedia("sendrecv").dump(&line, 1);
    CSipPEarlyMedia("gated").dump(&line, 0);
    CSipPEarlyMedia("inactive").dump(&line, 0);
    EXPECT_STREQ(line.chars(), "PEarlyMedia: sendrecv, gated, inactive");
}

TEST(Privacy, KeepsValuesInOrderAndClassifiesThemWithCase)
{
    CSipPrivacy privacy;
    ASSERT_EQ(privacy.addPrivacyValue("id"), 0);
    ASSERT_EQ(privacy.addPrivacyValue(CSipPrivacy::PrivacyHeader), 0);
    ASSERT_EQ(privacy.addPrivacyValue("Critical"), 0);
    EXPECT_EQ(privacy.getPrivacyValueCount(), 3u);
    EXPECT_THAT((std::vector<int>{privacy.getPrivacyValueAtIndex(0), privacy.getPrivacyValueAtIndex(1),
                                  privacy.getPrivacyValueAtIndex(2)}),
                ElementsAre(5, 1, 6));
    EXPECT_EQ(privacy.getPrivacyValueAtIndex(3), -1);
    EXPECT_EQ(dumped(privacy), "Privacy: id header Critical");
    ASSERT_EQ(privacy.removePrivacyValueAtIndex(0), 0);
    EXPECT_EQ(dumped(privacy), "Privacy: header Critical");
    EXPECT_EQ(privacy.addPrivacyValue(static_cast<CSipPrivacy::SipPrivacyValueClass>(7)), -1);
    EXPECT_EQ(privacy.addPrivacyValue(static_cast<CSipPrivacy::SipPrivacyValueClass>(-1)), -1);
    EXPECT_EQ(privacy.getPrivacyValueCount(), 2u);
}

TEST(Privacy, ValuesOutsideTheTableCountAsEqual)
{
    CSipPrivacy a;
    a.addPrivacyValue("user");
    a.addPrivacyValue("foo");
    CSipPrivacy b;
    b.addPrivacyValue("user");
    b.addPrivacyValue("bar");
    CSipPrivacy c;
    c.addPrivacyValue("user");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
}

TEST(Privacy, AValueAddedThroughASharedWrapperReachesTheMessage)
{
    Received const received(Received::request("Privacy: id\r\n"));
    CSipPrivacy view(received.get());
    CSipPrivacy shared(&view);
    ASSERT_TRUE(shared.isValid());
    ASSERT_EQ(shared.addPrivacyValue(CSipPrivacy::PrivacyCritical), 0);
    EXPECT_EQ(dumped(view), "Privacy: id critical");
    EXPECT_THAT(received.formed(), HasSubstr("\r\nPrivacy: id;critical\r\n"));
}

template <class X> class AnswerModeTwin : public Test
{};
using AnswerModes = Types<CSipAnswerMode, CSipPrivAnswerMode>;
TYPED_TEST_SUITE(AnswerModeTwin, AnswerModes);

template <class X> struct AnswerModeNames;
template <> struct AnswerModeNames<CSipAnswerMode>
{
    static int set(CSipAnswerMode& h, char const* t) { return h.setAnswerMode(t); }
    static int add(CSipAnswerMode& h, char const* t) { return h.addAnswerModeParam(t); }
    static char const* at(CSipAnswerMode const& h, unsigned int i) { return h.getAnswerModeParamAtIndex(i); }
    static unsigned int count(CSipAnswerMode const& h) { return h.getAnswerModeParamCount(); }
    static int remove(CSipAnswerMode& h, unsigned int i) { return h.removeAnswerModeParamAtIndex(i); }
    static constexpr char const* dumpOf = "AnswerMode: a1;p1;p2";
    static constexpr char const* refusedSet =
        "[CSipAnswerMode::setAnswerMode] Internal structure is not valid";
};
template <> struct AnswerModeNames<CSipPrivAnswerMode>
{
    static int set(CSipPrivAnswerMode& h, char const* t) { return h.setPrivAnswerMode(t); }
    static int add(CSipPrivAnswerMode& h, char const* t) { return h.addPrivAnswerModeParam(t); }
    static char const* at(CSipPrivAnswerMode const& h, unsigned int i)
    {
        return h.getPrivAnswerModeParamAtIndex(i);
    }
    static unsigned int count(CSipPrivAnswerMode const& h) { return h.getPrivAnswerModeParamCount(); }
    static int remove(CSipPrivAnswerMode& h, unsigned int i) { return h.removePrivAnswerModeParamAtIndex(i); }
    static constexpr char const* dumpOf = "PrivAnswerMode: a1;p1;p2";
    static constexpr char const* refusedSet =
        "[CSipPrivAnswerMode::setPrivAnswerMode] Internal structure is not valid";
};

TYPED_TEST(AnswerModeTwin, ParametersAreAppendedAndRemoved)
{
    using N = AnswerModeNames<TypeParam>;
    TypeParam header;
    EXPECT_EQ(dumped(header), std::string(TypeParam::traits.dumpLabel));
    N::set(header, "a1");
    ASSERT_EQ(N::add(header, "p1"), 0);
    ASSERT_EQ(N::add(header, "p2"), 0);
    EXPECT_EQ(N::count(header), 2u);
    EXPECT_STREQ(N::at(header, 1), "p2");
    EXPECT_EQ(N::at(header, 2), nullptr);
    EXPECT_EQ(dumped(header), N::dumpOf);

    TypeParam swapped;
    N::set(swapped, "a1");
    N::add(swapped, "p2");
    N::add(swapped, "p1");
    EXPECT_FALSE(header == swapped);
    TypeParam upper(header);
    N::set(upper, "A1");
    EXPECT_FALSE(header == upper);
    EXPECT_TRUE(header == TypeParam(header));

    Reports reports;
    TypeParam none(static_cast<SipHeader const*>(nullptr));
    EXPECT_EQ(N::set(none, "a1"), -1);
    EXPECT_THAT(reports.traces, Contains(EndsWith(N::refusedSet)));

    EXPECT_EQ(N::remove(header, 2), -1);
    EXPECT_EQ(N::remove(header, 0), 0);
    EXPECT_EQ(N::count(header), 1u);
    EXPECT_STREQ(N::at(header, 0), "p2");
}

template <class X> class ResourcePriorityTwin : public Test
{};
using ResourcePriorities = Types<CSipResourcePriority, CSipAcceptResourcePriority>;
TYPED_TEST_SUITE(ResourcePriorityTwin, ResourcePriorities);

TYPED_TEST(ResourcePriorityTwin, DumpsNamespaceDotPriorityAndComparesWithCase)
{
    std::string const label = TypeParam::traits.dumpLabel;
    TypeParam header("wps", "4");
    EXPECT_EQ(dumped(header), label + "wps.4");
    header.setPriority("");
    EXPECT_EQ(header.getPriority(), nullptr);
    EXPECT_EQ(dumped(header), label + "wps.");
    EXPECT_EQ(dumped(TypeParam()), label + ".");
    EXPECT_FALSE(TypeParam("WPS", "4") == TypeParam("wps", "4"));
    EXPECT_TRUE(TypeParam() == TypeParam());
}

TEST(Reason, HoldsProtocolCauseAndQuotedText)
{
    CSipReason reason("SIP", 200, "Call completed elsewhere");
    EXPECT_STREQ(reason.getProtocol(), "SIP");
    EXPECT_STREQ(reason.getCause(), "200");
    EXPECT_STREQ(reason.getText(), "\"Call completed elsewhere\"");
    EXPECT_EQ(reason.getParamsCount(), 2);
    CBrvStr name;
    EXPECT_STREQ(reason.getParamAtIndex(0, name), "\"Call completed elsewhere\"");
    EXPECT_STREQ(name.chars(), "text");
    EXPECT_EQ(dumped(reason), "CSipReason: SIP;200;\"Call completed elsewhere\";");
    reason.setText("\"kept\"");
    EXPECT_STREQ(reason.getText(), "\"kept\"");
    reason.setText("");
    EXPECT_STREQ(reason.getText(), "\"\"");
    // A quote left open or one inside would end the header's quoted string early.
    reason.setText("\"open");
    EXPECT_STREQ(reason.getText(), "\"\\\"open\"");
    reason.setText("say \"hi\"");
    EXPECT_STREQ(reason.getText(), "\"say \\\"hi\\\"\"");
    EXPECT_EQ(dumped(CSipReason()), "CSipReason: ;;;");
}

TEST(Reason, ParametersAreReplacedInPlaceAndRemoved)
{
    Received const received(Received::request("Reason: Q.850;cause=16;x;text=\"Terminated\"\r\n"));
    CSipReason view(received.get(), 0);
    EXPECT_EQ(view.getParamsCount(), 3);
    CBrvStr name("old");
    EXPECT_EQ(view.getParamAtIndex(1, name), nullptr);
    EXPECT_STREQ(name.chars(), "");
    EXPECT_EQ(view.getParam("x"), nullptr);
    Reports reports;
    EXPECT_EQ(view.getParamAtIndex(3, name), nullptr);
    EXPECT_THAT(reports.traces, Contains(EndsWith("[CSipReason::getParamAtIndex] Index is not valid")));
    ASSERT_EQ(view.setParam("CAUSE", "17"), 0);
    ASSERT_EQ(view.setParam("absent", nullptr), 0);
    ASSERT_EQ(view.setParam("text", ""), 0);
    EXPECT_THAT(received.formed(), HasSubstr("\r\nReason: Q.850;cause=17;x\r\n"));
}

TEST(HeaderParameters, AnEmptyNameIsRefusedAndNothingReachesTheWire)
{
    Received const received(Received::request("Reason: SIP;cause=200\r\nAnswer-Mode: a1\r\n"));
    CSipReason reason(received.get(), 0);
    CSipAnswerMode mode(received.get());
    EXPECT_EQ(reason.setParam("", "v"), -1);
    EXPECT_EQ(reason.setParam("", nullptr), -1);
    EXPECT_EQ(mode.addAnswerModeParam(""), -1);
    EXPECT_EQ(reason.getParamsCount(), 1);
    EXPECT_EQ(mode.getAnswerModeParamCount(), 0u);
    EXPECT_THAT(received.formed(), HasSubstr("\r\nReason: SIP;cause=200\r\n"));
    EXPECT_THAT(received.formed(), HasSubstr("\r\nAnswer-Mode: a1\r\n"));
}

TEST(Reason, ComparesProtocolWithCaseAndOnlyCountsTheOtherParameters)
{
    CSipReason a("SIP", 200, "x");
    CSipReason b("sip", 200, "x");
    EXPECT_FALSE(a == b);
    CSipReason c("SIP", 200, "x");
    a.setParam("other", "1");
    c.setParam("other", "2");
    EXPECT_TRUE(a == c);
    EXPECT_TRUE(CSipReason() == CSipReason());
}
