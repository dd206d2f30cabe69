// Event and Subscription-State as a subscription reads them, session timers as a dialog compares
// them, and the RAck of a PRACK.

#include "../routing/RoutingSamples.h"

#include <gmock/gmock.h>

#include <climits>

using namespace testing;
using testing_headers::Reports;

namespace {

// Types that differ only in case compare equal even though the ids are 1 and 2, so code that tells
// subscriptions apart by id has to compare the id itself. The dump leaves the id out as well, and
// keeps the type in the case it was given.
TEST(Event, EqualityLooksAtTheTypeOnly)
{
    CSipEvent a("Refer"), b("refer");
    a.setParam("id", "1");
    b.setParam("id", "2");
    EXPECT_TRUE(a == b);
    CBrvStr text;
    a.dump(&text);
    EXPECT_STREQ(text.chars(), "Event: Refer");
}

TEST(SubscriptionState, SubstateTestsIgnoreCase)
{
    CSipSubscriptionState state("TERMINATED");
    EXPECT_EQ(state.isSubStateTerminated(), 1);
    EXPECT_EQ(state.isSubStateActive(), 0);
    EXPECT_EQ(state.isSubStatePending(), 0);
    state.setSubStatePending();
    EXPECT_EQ(state.isSubStatePending(), 1);
}

// A reason from the table stores its own text and ignores the one passed in. SubReasonOther stores
// the caller's text, and reading looks that text up without regard to case: "Giveup" comes back as
// SubReasonGiveup, while "moved" matches no entry and comes back as SubReasonNone. SubReasonNone,
// or SubReasonOther with a null text, leaves no reason at all.
TEST(SubscriptionState, ReasonIsReadBackByItsTableText)
{
    struct Case
    {
        stack::SipSubStateReason set;
        char const* text;
        stack::SipSubStateReason read;
        char const* stored;
    };
    for (Case c : {Case{stack::SubReasonTimeout, "ignored", stack::SubReasonTimeout, "timeout"},
                   Case{stack::SubReasonOther, "Giveup", stack::SubReasonGiveup, "Giveup"},
                   Case{stack::SubReasonOther, "moved", stack::SubReasonNone, "moved"},
                   Case{stack::SubReasonOther, nullptr, stack::SubReasonNone, nullptr},
                   Case{stack::SubReasonNone, "ignored", stack::SubReasonNone, nullptr}}) {
        CSipSubscriptionState state("terminated");
        // An earlier reason is in place before each case, so the cases that expect null prove that
        // it is removed and not merely left unset.
        state.setReason(stack::SubReasonRejected, nullptr);
        EXPECT_EQ(state.setReason(c.set, c.text), 0);
        EXPECT_EQ(state.getReason(), c.read);
        if (c.stored)
            EXPECT_STREQ(state.getReasonAsString(), c.stored);
        else
            EXPECT_EQ(state.getReasonAsString(), nullptr);
    }
}

TEST(SubscriptionState, AReasonOutsideTheTableChangesNothing)
{
    CSipSubscriptionState state("terminated");
    state.setReason(stack::SubReasonTimeout, nullptr);
    // The values lie beyond both ends of the table. Each is refused before the stored reason is
    // touched, so "timeout" survives although a text came with the call.
    EXPECT_EQ(state.setReason(static_cast<stack::SipSubStateReason>(8), "x"), -1);
    EXPECT_EQ(state.setReason(static_cast<stack::SipSubStateReason>(-1), "x"), -1);
    EXPECT_STREQ(state.getReasonAsString(), "timeout");
}

TEST(SubscriptionState, ExpiresAndRetryAfterAreDecimal)
{
    CSipSubscriptionState state("active");
    // The 7 is a marker: without the parameter the getter returns -1 and leaves the caller's
    // variable as it was.
    unsigned int out = 7;
    EXPECT_EQ(state.getExpires(out), -1);
    EXPECT_EQ(out, 7u);
    EXPECT_EQ(state.setExpires(3600), 0);
    EXPECT_EQ(state.getExpires(out), 0);
    EXPECT_EQ(out, 3600u);
    // The largest unsigned value shows that the number is written as unsigned; a signed conversion
    // would give -1.
    state.setRetryAfter(UINT_MAX);
    EXPECT_STREQ(state.getParam("retry-after"), "4294967295");
    state.setExpires(0);
    EXPECT_STREQ(state.getParam("expires"), "0");
    // A return of 0 says that the parameter is present, not that it holds a number. Here out still
    // has 3600 from the read above, so the 0 is written by this call, and "soon" reads the same as
    // a real expires of 0.
    state.setParam("expires", "soon");
    EXPECT_EQ(state.getExpires(out), 0);
    EXPECT_EQ(out, 0u);
}

TEST(SubscriptionState, DumpsTheSubstateAlone)
{
    CSipSubscriptionState state("terminated");
    state.setReason(stack::SubReasonTimeout, nullptr);
    CBrvStr text;
    state.dump(&text);
    EXPECT_STREQ(text.chars(), "SubscriptionState: terminated");
}

// A missing refresher counts as "uas", and case is ignored. So null equals "uas" from either side,
// differs from "uac", and equals another null.
TEST(SessionExpires, RefreshersCompareWithAMissingOneAsTheAnswerer)
{
    struct Case
    {
        char const* a;
        char const* b;
        bool equal;
    };
    for (Case c : {Case{"UAC", "uac", true}, Case{nullptr, "uas", true}, Case{"UAS", nullptr, true},
                   Case{nullptr, "uac", false}, Case{nullptr, nullptr, true}}) {
        EXPECT_EQ(CSipSessionExpires(1800, c.a) == CSipSessionExpires(1800, c.b), c.equal)
            << (c.a ? c.a : "none") << " and " << (c.b ? c.b : "none");
    }
    // The seconds count too: the same refresher with 1800 and 90 is not equal.
    EXPECT_FALSE(CSipSessionExpires(1800, "uac") == CSipSessionExpires(90, "uac"));
}

TEST(SessionExpires, AnEmptyRefresherRemovesItAndTheHeaderStaysValid)
{
    CSipSessionExpires header(1800, "uas");
    EXPECT_EQ(header.setRefresher(""), 0);
    EXPECT_EQ(header.getRefresher(), nullptr);
    EXPECT_TRUE(header.isValid());
    EXPECT_TRUE(CSipSessionExpires().isValid());
    CBrvStr name;
    // No parameter is left at index 0, so the empty string took the refresher out of the list
    // instead of storing an empty value.
    EXPECT_EQ(header.getParamAtIndex(0, name), nullptr);
}

TEST(SessionExpires, WithoutCoreHeaderValidityTracesTheSecondsGetter)
{
    Reports reports;
    CSipSessionExpires none(static_cast<CMessage const*>(nullptr));
    // Whatever building from a null message traced is dropped here, because ElementsAre below
    // accepts exactly one trace, the one that isValid causes through the seconds getter.
    reports.clear();
    EXPECT_FALSE(none.isValid());
    EXPECT_THAT(
        reports.traces,
        ElementsAre(HasSubstr("[CSipSessionExpires::getDeltaSeconds] Internal structure is not valid")));
}

TEST(MinSE, DumpsItsSecondsOrTheLabelAlone)
{
    Reports reports;
    CBrvStr text;
    CSipMinSE(90).dump(&text);
    EXPECT_STREQ(text.chars(), "MinSE: 90");
    // The same string is used again: the dump replaces its content, otherwise "MinSE: 90" would
    // still stand in front.
    CSipMinSE(static_cast<CMessage const*>(nullptr)).dump(&text);
    EXPECT_STREQ(text.chars(), "MinSE: ");
    EXPECT_TRUE(CSipMinSE(90) == CSipMinSE(90));
    EXPECT_FALSE(CSipMinSE(90) == CSipMinSE(91));
}

// The number is worked out from the stored text, so "invite" given as UNKNOWN_METHOD reads as
// INVITE while the dump keeps its lower case. FOO stays unknown but valid. NO_METHOD drops the
// text, which makes the header invalid and ends the dump after the CSeq number, without a trailing
// space.
TEST(RAck, MethodIsReadAsItsNumber)
{
    struct Case
    {
        stack::SipRequestMethod method;
        char const* text;
        stack::SipRequestMethod read;
        char const* dump;
    };
    for (Case c : {Case{stack::INVITE, "ignored", stack::INVITE, "RAck: 5 101 INVITE"},
                   Case{stack::UNKNOWN_METHOD, "FOO", stack::UNKNOWN_METHOD, "RAck: 5 101 FOO"},
                   Case{stack::UNKNOWN_METHOD, "invite", stack::INVITE, "RAck: 5 101 invite"},
                   Case{stack::NO_METHOD, "FOO", stack::NO_METHOD, "RAck: 5 101"}}) {
        CSipRAck rack(5, 101, c.method, c.text);
        EXPECT_EQ(rack.getMethod(), c.read);
        EXPECT_EQ(rack.isValid(), c.read != stack::NO_METHOD);
        CBrvStr text;
        rack.dump(&text);
        EXPECT_STREQ(text.chars(), c.dump);
    }
}

TEST(RAck, AMethodOutsideTheTableChangesNothing)
{
    CSipRAck rack(5, 101, stack::INVITE, nullptr);
    // As with the subscription reasons, a number outside the table gives -1, and the text passed
    // along does not replace the stored INVITE.
    EXPECT_EQ(rack.setMethod(static_cast<stack::SipRequestMethod>(17), "FOO"), -1);
    EXPECT_EQ(rack.setMethod(static_cast<stack::SipRequestMethod>(-1), "FOO"), -1);
    EXPECT_STREQ(rack.getMethodAsString(), "INVITE");
}

// Equality compares the method's number, not its text. FOO and BAR both read as UNKNOWN_METHOD and
// so count as the same; a CSeq number of 101 against 102 is enough to differ.
TEST(RAck, TwoExtensionMethodsCompareEqual)
{
    EXPECT_TRUE(CSipRAck(5, 101, stack::UNKNOWN_METHOD, "FOO") ==
                CSipRAck(5, 101, stack::UNKNOWN_METHOD, "BAR"));
    EXPECT_FALSE(CSipRAck(5, 101, stack::INVITE, nullptr) == CSipRAck(5, 102, stack::INVITE, nullptr));
}

// Without a core header the dump prints a 0, where MinSE prints its label alone.
TEST(RSeq, WithoutCoreHeaderDumpsZero)
{
    Reports reports;
    CBrvStr text;
    CSipRSeq(static_cast<CMessage const*>(nullptr)).dump(&text);
    EXPECT_STREQ(text.chars(), "RSeq: 0");
    EXPECT_TRUE(CSipRSeq(7u) == CSipRSeq(7u));
    EXPECT_FALSE(CSipRSeq(7u) == CSipRSeq(8u));
}

} // namespace
