// What every header class does alike, shown once for each class of the family: counting and
// numbering, the construction modes, assignment, the equality gate, refused texts and a header's
// own values handed back to it.

#include "HeaderSamples.h"
#include "routing/RoutingSamples.h"

#include <gmock/gmock.h>

using namespace testing;
using testing_headers::Reports;
using testing_headers::Request;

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
    using X = TypeParam;
    std::vector<std::unique_ptr<X>> objects;
    std::vector<unsigned int> numbers;
    for (int i = 0; i < 258; ++i) {
        objects.push_back(std::make_unique<X>());
        numbers.push_back(objects.back()->getInstNumber() - X::INSTANCE_BASE);
    }
    // Wherever the counter stood, 256 is followed by 0 and then 1.
    auto at256 = std::find(numbers.begin(), numbers.end(), 256u);
    ASSERT_NE(at256, numbers.end());
    if (at256 + 2 < numbers.end()) {
        EXPECT_EQ(at256[1], 0u);
        EXPECT_EQ(at256[2], 1u);
    }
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
    using X = TypeParam;
    using S = Sample<X>;
    X source = S::make();
    X target;
    unsigned int const number = target.getInstNumber();
    target = source;
    EXPECT_EQ(S::text(target), S::text(source));
    EXPECT_EQ(target.getInstNumber(), number);

    X& self = target;
    target = self;
    EXPECT_EQ(S::text(target), S::text(source));
    target.copy(target);
    EXPECT_EQ(S::text(target), S::text(source));

    X shared(&source);
    shared = X(source);
    ASSERT_EQ(S::setText(source, S::otherText), 0);
    EXPECT_NE(S::text(shared), S::otherText) << "assignment ends the sharing";
}

TYPED_TEST_P(EveryHeader, EqualityGateRefusesAnInvalidOperandWithOneTrace)
{
    using X = TypeParam;
    using S = Sample<X>;
    X valid = S::make();
    Request empty;
    X invalid(empty.get());
    EXPECT_TRUE(valid == X(valid));
    EXPECT_FALSE(valid != X(valid));
    this->reports.clear();
    EXPECT_FALSE(valid == invalid);
    EXPECT_FALSE(invalid == valid);
    EXPECT_TRUE(valid != invalid);
    // One gate trace for each comparison (after the number for the classes that print one); the
    // validity test of some classes traces too.
    EXPECT_EQ(std::count_if(this->reports.traces.begin(), this->reports.traces.end(),
                            [](std::string const& trace) { return trace.ends_with(S::gateTrace); }),
              3);
}

TYPED_TEST_P(EveryHeader, OwnValueHandedBackIsKept)
{
    using X = TypeParam;
    using S = Sample<X>;
    X header = S::make();
    std::string const before = S::text(header);
    EXPECT_EQ(S::setOwnText(header), 0);
    EXPECT_EQ(S::text(header), before);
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
    using X = TypeParam;
    using S = Sample<X>;
    X header = S::make();
    std::string const before = S::text(header);
    for (char const* text : {"evil\r\nVia: SIP/2.0/UDP x", "evil\nx", "evil\rx"}) {
        this->reports.clear();
        EXPECT_EQ(S::setText(header, text), -1);
        EXPECT_EQ(S::text(header), before);
        EXPECT_THAT(this->reports.alarms, ElementsAre(StartsWith("3 ")));
    }
}

REGISTER_TYPED_TEST_SUITE_P(EveryTextSetter, TextWithALineBreakIsRefusedAndTheOldValueStays);
INSTANTIATE_TYPED_TEST_SUITE_P(Core, EveryTextSetter, testing_headers::TextHeaders);
INSTANTIATE_TYPED_TEST_SUITE_P(Routing, EveryTextSetter, testing_headers::RoutingTextHeaders);
