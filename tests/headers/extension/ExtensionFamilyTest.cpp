// What every extension header class does alike, shown once for each: counting and numbering in
// every construction mode, live views, shared wrappers and deep copies, assignment, the equality
// gate, refused texts and a header's own value handed back to it.

#include "ExtensionSamples.h"
#include "headers/FamilyChecks.h"

using namespace testing;
using namespace testing_headers;

template <class X> class EveryExtensionHeader : public Test
{
protected:
    using S = ExtSample<X>;
    // The row says whether its line is decoded inside a request or a response. The message called
    // empty is of the same kind but lacks the header, which gives the tests a view that is not
    // valid.
    Received received{S::inResponse ? Received::response(S::wire) : Received::request(S::wire)};
    Received empty{S::inResponse ? Received::response("") : Received::request("")};
    Reports reports;
};

TYPED_TEST_SUITE_P(EveryExtensionHeader);

TYPED_TEST_P(EveryExtensionHeader, CountsAndNumbersEveryMode)
{
    using X = TypeParam;
    using S = ExtSample<X>;
    // The checks are relative to these starting values, as instances made elsewhere in the program
    // count too.
    unsigned long const live = X::getCurrentNb();
    unsigned long const total = X::getTotalNb();
    {
        // Five constructions: from values, from a message, by copy, by shared wrapper and from a
        // core header. make and view return by value, and the totals below hold when that builds
        // the object in place, with no further copy to count.
        X made = S::make();
        X view = S::view(this->received);
        X deep(made);
        X shared(&made);
        X fromCore(made.getCoreHeader());
        EXPECT_EQ(X::getCurrentNb(), live + 5);
        // fromCore is the last one made, so its number is one below the one that updateInstCount
        // gives here.
        EXPECT_EQ(fromCore.getInstNumber(), X::INSTANCE_BASE + X::updateInstCount() - 1);
    }
    EXPECT_EQ(X::getCurrentNb(), live);
    // The total does not fall when instances are destroyed, so the five still show after the
    // scope.
    EXPECT_EQ(X::getTotalNb(), total + 5);
}

TYPED_TEST_P(EveryExtensionHeader, RollingCounterRunsTo256ThenZero)
{
    checkRollingCounter<TypeParam>();
}

TYPED_TEST_P(EveryExtensionHeader, LiveViewReadsTheWireAndEditsReachTheMessage)
{
    using X = TypeParam;
    using S = ExtSample<X>;
    X const made = S::make();
    X view = S::view(this->received);
    ASSERT_TRUE(view.isValid());
    EXPECT_EQ(S::text(view), S::text(made));
    ASSERT_EQ(S::setText(view, S::otherText), 0);
    // A second view made from the same message shows that the edit was stored there and not in the
    // first view alone.
    EXPECT_EQ(S::text(S::view(this->received)), S::otherText);
    EXPECT_FALSE(S::view(this->empty).isValid());
}

TYPED_TEST_P(EveryExtensionHeader, SharedWrappersSeeEditsAndDeepCopiesDoNot)
{
    using X = TypeParam;
    using S = ExtSample<X>;
    // Held by pointer so that it can be destroyed before the end of the test, while shared still
    // needs the body.
    auto source = std::make_unique<X>(S::make());
    X deep(*source);
    X shared(source.get());
    X fromCore(source->getCoreHeader());
    ASSERT_TRUE(shared.isValid());
    ASSERT_EQ(S::setText(*source, S::otherText), 0);
    EXPECT_EQ(S::text(shared), S::otherText);
    EXPECT_NE(S::text(deep), S::otherText);
    // Building from a core header copies it, so this one keeps the old text like the deep copy.
    EXPECT_NE(S::text(fromCore), S::otherText);
    source.reset();
    EXPECT_EQ(S::text(shared), S::otherText) << "the body outlives its first holder";
}

TYPED_TEST_P(EveryExtensionHeader, WithoutCoreHeaderNothingIsValidOrSet)
{
    using X = TypeParam;
    using S = ExtSample<X>;
    X fromNull = S::view(nullptr);
    X sharedNull(static_cast<X const*>(nullptr));
    X coreNull(static_cast<SipHeader const*>(nullptr));
    HeaderShell other;
    SipError err;
    ASSERT_TRUE(sip_initSipHeader(other.out(), SipHdrTypeAllow, &err));
    // A core header exists here, but it is an Allow header, a kind that none of the tested classes
    // accepts.
    X otherKind(other.get());
    for (X* h : {&fromNull, &sharedNull, &coreNull, &otherKind}) {
        EXPECT_FALSE(h->isValid());
        EXPECT_EQ(S::setText(*h, S::otherText), -1);
    }
}

TYPED_TEST_P(EveryExtensionHeader, OwnValueHandedBackIsKept)
{
    // setOwnText passes the getter's result to the setter, so a text handed in may be the very
    // storage about to be replaced.
    checkOwnValueKept<ExtSample<TypeParam>, TypeParam>();
}

// A new TYPED_TEST_P must be added to this list, or GoogleTest stops with an error.
REGISTER_TYPED_TEST_SUITE_P(EveryExtensionHeader, CountsAndNumbersEveryMode, RollingCounterRunsTo256ThenZero,
                            LiveViewReadsTheWireAndEditsReachTheMessage,
                            SharedWrappersSeeEditsAndDeepCopiesDoNot, WithoutCoreHeaderNothingIsValidOrSet,
                            OwnValueHandedBackIsKept);
INSTANTIATE_TYPED_TEST_SUITE_P(Extension, EveryExtensionHeader, testing_headers::ExtensionHeaders);
// The classes without assignment get the same tests from a second list; the prefix keeps the two
// instantiations apart.
INSTANTIATE_TYPED_TEST_SUITE_P(Copied, EveryExtensionHeader, testing_headers::CopiedExtensionHeaders);

/// Assignment, for the classes that are assigned.
template <class X> class AssignedExtensionHeader : public Test
{};
TYPED_TEST_SUITE_P(AssignedExtensionHeader);

TYPED_TEST_P(AssignedExtensionHeader, AssignmentCopiesKeepsTheNumberAndEndsSharing)
{
    checkAssignment<ExtSample<TypeParam>, TypeParam>();
}

REGISTER_TYPED_TEST_SUITE_P(AssignedExtensionHeader, AssignmentCopiesKeepsTheNumberAndEndsSharing);
INSTANTIATE_TYPED_TEST_SUITE_P(Extension, AssignedExtensionHeader, testing_headers::ExtensionHeaders);

/// The equality gate, for the classes that compare.
template <class X> class ComparedExtensionHeader : public EveryExtensionHeader<X>
{};
TYPED_TEST_SUITE_P(ComparedExtensionHeader);

TYPED_TEST_P(ComparedExtensionHeader, GateRefusesAnInvalidOperandWithItsTrace)
{
    using X = TypeParam;
    using S = ExtSample<X>;
    // The valid operand is built from values, the invalid one is a view of a message without the
    // header. this-> is needed because the members come from a base that depends on X.
    checkEqualityGate(S::make(), S::view(this->empty), this->reports, S::gate);
}

REGISTER_TYPED_TEST_SUITE_P(ComparedExtensionHeader, GateRefusesAnInvalidOperandWithItsTrace);
using Compared =
    ::testing::Types<CSipWarning, CSipMinExpires, CSipRetryAfter, CSipPEarlyMedia, CSipUnknownHeader,
                     CSipAccept, CSipAcceptEncoding, CSipAcceptLanguage, CSipAlertInfo, CSipCallInfo,
                     CSipPAccessNetworkInfo, CSipHistoryInfo, CSipAssertedId, CSipPreferredId, CSipAnswerMode,
                     CSipPrivAnswerMode, CSipResourcePriority, CSipAcceptResourcePriority, CSipReason>;
// CSipReplaces is absent from the list, and its row has a null gate.
INSTANTIATE_TYPED_TEST_SUITE_P(Extension, ComparedExtensionHeader, Compared);

template <class X> class ExtensionTextSetter : public Test
{
protected:
    Reports reports;
};
TYPED_TEST_SUITE_P(ExtensionTextSetter);

TYPED_TEST_P(ExtensionTextSetter, ALineBreakIsRefusedAndTheOldValueStays)
{
    // Accept-Language reports a refusal at level 4, the others at level 3.
    checkLineBreakRefused<ExtSample<TypeParam>, TypeParam>(this->reports,
                                                           AnyOf(StartsWith("3 "), StartsWith("4 ")));
}

REGISTER_TYPED_TEST_SUITE_P(ExtensionTextSetter, ALineBreakIsRefusedAndTheOldValueStays);
// The two headers that hold seconds are left out: their setters take a number, which cannot carry
// a line break.
INSTANTIATE_TYPED_TEST_SUITE_P(Extension, ExtensionTextSetter, testing_headers::ExtensionTextHeaders);
