#pragma once

// The checks that every header class passes alike, written once for the families' typed tests.
// `S` is a family's sample of the class `X`: `make()`, `text(h)`, `setText(h, text)`,
// `setOwnText(h)` and `otherText`.

#include "HeaderTesting.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace testing_headers {

/// The number of a new object runs to 256 and then starts again at 0.
template <class X> void checkRollingCounter()
{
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

/// Assignment copies the value and keeps the target's number, to itself too, and ends the sharing
/// of a shared wrapper; `copy` to itself keeps the value.
template <class S, class X> void checkAssignment()
{
    X source = S::make();
    X target;
    unsigned int const number = target.getInstNumber();
    target = source;
    EXPECT_EQ(S::text(target), S::text(source));
    EXPECT_EQ(target.getInstNumber(), number);

    X& self = target;
    target = self;
    EXPECT_EQ(S::text(target), S::text(source));
    if constexpr (requires { target.copy(target); }) {
        target.copy(target);
        EXPECT_EQ(S::text(target), S::text(source));
    }

    X shared(&source);
    shared = X(source);
    ASSERT_EQ(S::setText(source, S::otherText), 0);
    EXPECT_NE(S::text(shared), S::otherText) << "assignment ends the sharing";
}

/// A valid header equals its copy; against the invalid one, == and != refuse, each with one trace
/// that ends with the gate's text.
template <class X>
void checkEqualityGate(X const& valid, X const& invalid, Reports& reports, std::string const& gateTrace)
{
    EXPECT_TRUE(valid == X(valid));
    EXPECT_FALSE(valid != X(valid));
    reports.clear();
    EXPECT_FALSE(valid == invalid);
    EXPECT_FALSE(invalid == valid);
    EXPECT_TRUE(valid != invalid);
    // After the number for the classes that print one; the validity test of some classes traces too.
    EXPECT_EQ(std::count_if(reports.traces.begin(), reports.traces.end(),
                            [&](std::string const& trace) { return trace.ends_with(gateTrace); }),
              3);
}

/// A header's own text handed back to it is kept.
template <class S, class X> void checkOwnValueKept()
{
    X header = S::make();
    std::string const before = S::text(header);
    EXPECT_EQ(S::setOwnText(header), 0);
    EXPECT_EQ(S::text(header), before);
}

/// A text with a line break is refused with one alarm as `alarm` says, and the old value stays.
template <class S, class X>
void checkLineBreakRefused(Reports& reports, ::testing::Matcher<std::string> const& alarm)
{
    X header = S::make();
    std::string const before = S::text(header);
    for (char const* text : {"evil\r\nVia: SIP/2.0/UDP x", "evil\nx", "evil\rx"}) {
        reports.clear();
        EXPECT_EQ(S::setText(header, text), -1);
        EXPECT_EQ(S::text(header), before);
        EXPECT_THAT(reports.alarms, ::testing::ElementsAre(alarm));
    }
}

} // namespace testing_headers
