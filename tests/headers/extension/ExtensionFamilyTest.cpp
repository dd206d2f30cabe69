// What every extension header class does alike, shown once for each: counting and numbering in
// every construction mode, live views, shared wrappers and deep copies, assignment, the equality
// gate, refused texts and a header's own value handed back to it.

#include "ExtensionSamples.h"

using namespace testing;
using testing_headers::Received;
using testing_headers::Reports;

template <class X> class EveryExtensionHeader : public Test
{
protected:
    using S = ExtSample<X>;
    Received received{S::inResponse ? Received::response(S::wire) : Received::request(S::wire)};
    Received empty{S::inResponse ? Received::response("") : Received::request("")};
    Reports reports;
};

TYPED_TEST_SUITE_P(EveryExtensionHeader);

TYPED_TEST_P(EveryExtensionHeader, CountsAndNumbersEveryMode)
{
    using X = TypeParam;
    using S = ExtSample<X>;
    unsigned long const live = X::getCurrentNb();
    unsigned long const total = X::getTotalNb();
    {
        X made = S::make();
        X view = S::view(this->received);
        X deep(made);
        X shared(&made);
        X fromCore(made.getCoreHeader());
        EXPECT_EQ(X::getCurrentNb(), live + 5);
        EXPECT_EQ(fromCore.getInstNumber(), X::INSTANCE_BASE + X::updateInstCount() - 1);
    }
    EXPECT_EQ(X::getCurrentNb(), live);
    EXPECT_EQ(X::getTotalNb(), total + 5);
}

TYPED_TEST_P(EveryExtensionHeader, RollingCounterRunsTo256ThenZero)
{
    using X = TypeParam;
    std::vector<std::unique_ptr<X>> objects;
    std::vector<unsigned int> numbers;
    for (int i = 0; i < 258; ++i) {
        objects.push_back(std::make_unique<X>());
        numbers.push_back(objects.back()->getInstNumber() - X::INSTANCE_BASE);
    }
    auto at256 = std::find(numbers.begin(), numbers.end(), 256u);
    ASSERT_NE(at256, numbers.end());
    if (at256 + 2 < numbers.end()) {
        EXPECT_EQ(at256[1], 0u);
        EXPECT_EQ(at256[2], 1u);
    }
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
    EXPECT_EQ(S::text(S::view(this->received)), S::otherText);
    EXPECT_FALSE(S::view(this->empty).isValid());
}

TYPED_TEST_P(EveryExtensionHeader, SharedWrappersSeeEditsAndDeepCopiesDoNot)
{
    using X = TypeParam;
    using S = ExtSample<X>;
    auto source = std::make_unique<X>(S::make());
    X deep(*source);
    X shared(source.get());
    X fromCore(source->getCoreHeader());
    ASSERT_TRUE(shared.isValid());
    ASSERT_EQ(S::setText(*source, S::otherText), 0);
    EXPECT_EQ(S::text(shared), S::otherText);
    EXPECT_NE(S::text(deep), S::otherText);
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
    X otherKind(other.get());
    for (X* h : {&fromNull, &sharedNull, &coreNull, &otherKind}) {
        EXPECT_FALSE(h->isValid());
        EXPECT_EQ(S::setText(*h, S::otherText), -1);
    }
}

TYPED_TEST_P(EveryExtensionHeader, OwnValueHandedBackIsKept)
{
    using X = TypeParam;
    using S = ExtSample<X>;
    X header = S::make();
    std::string const before = S::text(header);
    EXPECT_EQ(S::setOwnText(header), 0);
    EXPECT_EQ(S::text(header), before);
}

REGISTER_TYPED_TEST_SUITE_P(EveryExtensionHeader, CountsAndNumbersEveryMode, RollingCounterRunsTo256ThenZero,
                            LiveViewReadsTheWireAndEditsReachTheMessage,
                            SharedWrappersSeeEditsAndDeepCopiesDoNot, WithoutCoreHeaderNothingIsValidOrSet,
                            OwnValueHandedBackIsKept);
INSTANTIATE_TYPED_TEST_SUITE_P(Extension, EveryExtensionHeader, testing_headers::ExtensionHeaders);
INSTANTIATE_TYPED_TEST_SUITE_P(Copied, EveryExtensionHeader, testing_headers::CopiedExtensionHeaders);

/// Assignment, for the classes that are assigned.
template <class X> class AssignedExtensionHeader : public Test
{};
TYPED_TEST_SUITE_P(AssignedExtensionHeader);

TYPED_TEST_P(AssignedExtensionHeader, AssignmentCopiesKeepsTheNumberAndEndsSharing)
{
    using X = TypeParam;
    using S = ExtSample<X>;
    X source = S::make();
    X target;
    unsigned int const number = target.getInstNumber();
    target = source;
    EXPECT_EQ(S::text(target), S::text(source));
    EXPECT_EQ(target.getInstNumber(), number);
    X& self = target;
    target = self;
    EXPECT_EQ(S::text(target), S::text(source));

    X shared(&source);
    shared = X(source);
    ASSERT_EQ(S::setText(source, S::otherText), 0);
    EXPECT_NE(S::text(shared), S::otherText);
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
    X const valid = S::make();
    X const invalid = S::view(this->empty);
    EXPECT_TRUE(valid == X(valid));
    EXPECT_FALSE(valid != X(valid));
    this->reports.clear();
    EXPECT_FALSE(valid == invalid);
    EXPECT_FALSE(invalid == valid);
    EXPECT_TRUE(valid != invalid);
    EXPECT_THAT(this->reports.traces, Contains(EndsWith(S::gate)).Times(3));
}

REGISTER_TYPED_TEST_SUITE_P(ComparedExtensionHeader, GateRefusesAnInvalidOperandWithItsTrace);
using Compared =
    ::testing::Types<CSipWarning, CSipMinExpires, CSipRetryAfter, CSipPEarlyMedia, CSipUnknownHeader,
                     CSipAccept, CSipAcceptEncoding, CSipAcceptLanguage, CSipAlertInfo, CSipCallInfo,
                     CSipPAccessNetworkInfo, CSipHistoryInfo, CSipAssertedId, CSipPreferredId, CSipAnswerMode,
                     CSipPrivAnswerMode, CSipResourcePriority, CSipAcceptResourcePriority, CSipReason>;
INSTANTIATE_TYPED_TEST_SUITE_P(Extension, ComparedExtensionHeader, Compared);

template <class X> class ExtensionTextSetter : public Test
{
protected:
    Reports reports;
};
TYPED_TEST_SUITE_P(ExtensionTextSetter);

TYPED_TEST_P(ExtensionTextSetter, ALineBreakIsRefusedAndTheOldValueStays)
{
    using X = TypeParam;
    using S = ExtSample<X>;
    X header = S::make();
    std::string const before = S::text(header);
    for (char const* text : {"evil\r\nVia: SIP/2.0/UDP x", "evil\nx", "evil\rx"}) {
        this->reports.clear();
        EXPECT_EQ(S::setText(header, text), -1);
        EXPECT_EQ(S::text(header), before);
        // Accept-Language reports a refusal at level 4, the others at level 3.
        EXPECT_THAT(this->reports.alarms, ElementsAre(AnyOf(StartsWith("3 "), StartsWith("4 "))));
    }
}

REGISTER_TYPED_TEST_SUITE_P(ExtensionTextSetter, ALineBreakIsRefusedAndTheOldValueStays);
INSTANTIATE_TYPED_TEST_SUITE_P(Extension, ExtensionTextSetter, testing_headers::ExtensionTextHeaders);
