// What every header class does alike, shown once for each class of the family: counting and
// numbering, the construction modes, assignment, the equality gate, refused texts and a header's
// own values handed back to it.

#include "FamilyChecks.h"
#include "HeaderSamples.h"
#include "routing/RoutingSamples.h"

#include <gmock/gmock.h>

using namespace testing;
using namespace testing_headers;

template <class X> class EveryHeader : public Test
{
protected:
    using S = Sample<X>;
    Reports reports;
};

TYPED_TEST_SUITE_P(EveryHeader);

TYPED_TEST_P(EveryHeader, CountsEveryModeAndNumbersObjectsFromItsBase)
{
    using X = TypeParam;
    using S = Sample<X>;
    unsigned long const before = X::getCurrentNb();
    {
        X made = S::make();
        Request request;
        request.with(made);
        CMessage const* message = request.get(); // a received request may read its own headers
        unsigned long const live = X::getCurrentNb();
        unsigned long const total = X::getTotalNb();
        X view(message);
        X deep(made);
        X shared(&made);
        X fromCore(made.getCoreHeader());
        EXPECT_EQ(X::getCurrentNb(), live + 4);
        EXPECT_EQ(X::getTotalNb(), total + 4);
        EXPECT_EQ(fromCore.getInstNumber(), X::INSTANCE_BASE + X::updateInstCount() - 1);
    }
    EXPECT_EQ(X::getCurrentNb(), before);
}

TYPED_TEST_P(EveryHeader, RollingCounterRunsTo256ThenStartsAgainAtZero)
{
    checkRollingCounter<TypeParam>();
}

TYPED_TEST_P(EveryHeader, DeepCopiesAreIndependentAndSharedWrappersSeeEdits)
{
    using X = TypeParam;
    using S = Sample<X>;
    X source = S::make();
    X deep(source);
    X shared(&source);
    X fromCore(source.getCoreHeader());
    ASSERT_TRUE(deep.isValid());
    ASSERT_TRUE(shared.isValid());
    ASSERT_TRUE(fromCore.isValid());

    ASSERT_EQ(S::setText(source, S::otherText), 0);
    EXPECT_EQ(S::text(shared), S::otherText);
    EXPECT_NE(S::text(deep), S::otherText);
    EXPECT_NE(S::text(fromCore), S::otherText);
    EXPECT_NE(deep.getInstNumber(), source.getInstNumber());
}

TYPED_TEST_P(EveryHeader, SharedWrapperKeepsTheBodyAfterItsSourceGoes)
{
    using X = TypeParam;
    using S = Sample<X>;
    auto source = std::make_unique<X>(S::make());
    std::string const before = S::text(*source);
    X shared(source.get());
    source.reset();
    EXPECT_TRUE(shared.isValid());
    EXPECT_EQ(S::text(shared), before);
}

TYPED_TEST_P(EveryHeader, LiveViewEditsReachTheMessageBothWays)
{
    using X = TypeParam;
    using S = Sample<X>;
    X made = S::make();
    Request request;
    request.with(made);
    X view(request.get());
    X earlier(request.get());
    ASSERT_TRUE(view.isValid());

    ASSERT_EQ(S::setText(view, S::otherText), 0);
    EXPECT_EQ(S::text(X(request.get())), S::otherText);
    ASSERT_EQ(S::setText(earlier, S::text(made).c_str()), 0);
    EXPECT_EQ(S::text(view), S::text(made));
}

TYPED_TEST_P(EveryHeader, WithoutSuchHeaderOrCoreHeaderNothingIsValid)
{
    using X = TypeParam;
    using S = Sample<X>;
    Request empty;
    X none(empty.get());
    X fromNull(static_cast<CMessage const*>(nullptr));
    X sharedNull(static_cast<X const*>(nullptr));
    X coreNull(static_cast<SipHeader const*>(nullptr));
    for (X const* h : {&none, &fromNull, &sharedNull, &coreNull}) {
        EXPECT_FALSE(h->isValid());
        EXPECT_EQ(h->getType(), SipHdrTypeAny);
    }
    this->reports.clear();
    EXPECT_EQ(S::setText(none, S::otherText), -1);
    EXPECT_THAT(this->reports.traces, Contains(AnyOf(HasSubstr("Internal structure is not valid"),
                                                     HasSubstr("Object is not valid"))));
}

TYPED_TEST_P(EveryHeader, ACoreHeaderOfAnotherKindGivesNoHeader)
{
    using X = TypeParam;
    HeaderShell other;
    SipError err;
    ASSERT_TRUE(sip_initSipHeader(other.out(), SipHdrTypeUnknown, &err));
    X copied(other.get());
    EXPECT_FALSE(copied.isValid());
    EXPECT_EQ(copied.getType(), SipHdrTypeAny);
}

TYPED_TEST_P(EveryHeader, AssignmentCopiesTheValueAndKeepsTheNumber)
{
    checkAssignment<Sample<TypeParam>, TypeParam>();
}

TYPED_TEST_P(EveryHeader, EqualityGateRefusesAnInvalidOperandWithOneTrace)
{
    using X = TypeParam;
    using S = Sample<X>;
    Request empty;
    checkEqualityGate(S::make(), X(empty.get()), this->reports, S::gateTrace);
}

TYPED_TEST_P(EveryHeader, OwnValueHandedBackIsKept)
{
    checkOwnValueKept<Sample<TypeParam>, TypeParam>();
}

/// The dump of one header: the single form, or the first of a list line.
template <class X> bool dumpInto(X const& header, CBrvStr* out)
{
    if constexpr (requires { header.dump(out); })
        header.dump(out);
    else if constexpr (requires { header.dump(out, 1); })
        header.dump(out, 1);
    else
        return false;
    return true;
}

TYPED_TEST_P(EveryHeader, DumpWithoutStringIsTracedAfterTheNumber)
{
    using X = TypeParam;
    using S = Sample<X>;
    X header = S::make();
    CBrvStr text("old");
    if (!dumpInto(header, &text))
        GTEST_SKIP() << "the class has no dump";
    EXPECT_THAT(text.chars(), StartsWith(X::traits.dumpLabel));
    this->reports.clear();
    dumpInto(header, static_cast<CBrvStr*>(nullptr));
    char number[16];
    if constexpr (requires { S::dumpTraceFormat; })
        snprintf(number, sizeof number, S::dumpTraceFormat, header.getInstNumber());
    else
        snprintf(number, sizeof number, "%4x \n", header.getInstNumber());
    EXPECT_THAT(this->reports.traces, Contains(std::string(number) + text.chars()));
}

REGISTER_TYPED_TEST_SUITE_P(EveryHeader, CountsEveryModeAndNumbersObjectsFromItsBase,
                            RollingCounterRunsTo256ThenStartsAgainAtZero,
                            DeepCopiesAreIndependentAndSharedWrappersSeeEdits,
                            SharedWrapperKeepsTheBodyAfterItsSourceGoes, LiveViewEditsReachTheMessageBothWays,
                            WithoutSuchHeaderOrCoreHeaderNothingIsValid,
                            ACoreHeaderOfAnotherKindGivesNoHeader, AssignmentCopiesTheValueAndKeepsTheNumber,
                            EqualityGateRefusesAnInvalidOperandWithOneTrace, OwnValueHandedBackIsKept,
                            DumpWithoutStringIsTracedAfterTheNumber);

INSTANTIATE_TYPED_TEST_SUITE_P(Core, EveryHeader, testing_headers::CoreHeaders);
INSTANTIATE_TYPED_TEST_SUITE_P(Routing, EveryHeader, testing_headers::RoutingHeaders);

template <class X> class EveryTextSetter : public Test
{
protected:
    Reports reports;
};

TYPED_TEST_SUITE_P(EveryTextSetter);

TYPED_TEST_P(EveryTextSetter, TextWithALineBreakIsRefusedAndTheOldValueStays)
{
    checkLineBreakRefused<Sample<TypeParam>, TypeParam>(this->reports, StartsWith("3 "));
}

REGISTER_TYPED_TEST_SUITE_P(EveryTextSetter, TextWithALineBreakIsRefusedAndTheOldValueStays);
INSTANTIATE_TYPED_TEST_SUITE_P(Core, EveryTextSetter, testing_headers::TextHeaders);
INSTANTIATE_TYPED_TEST_SUITE_P(Routing, EveryTextSetter, testing_headers::RoutingTextHeaders);
