#pragma once

// One row per extension header class: a valid sample, the wire line of a received one, one of its
// texts and how to read and set it, and its gate trace. The family's shared behaviour is tested
// over these rows.

#include "ExtensionTesting.h"

#include <sip/headers/extension/CSipMinExpires.h>
#include <sip/headers/extension/CSipReplaces.h>
#include <sip/headers/extension/CSipRetryAfter.h>
#include <sip/headers/extension/CSipWarning.h>

#include <string>

template <class X> struct ExtSample;

/// The sample text of a header is one text field, read and set by the given members.
template <class X, char const* (X::*Get)() const, int (X::*Set)(char const*)> struct TextField
{
    static std::string text(X const& h) { return (h.*Get)() ? (h.*Get)() : ""; }
    static int setText(X& h, char const* text) { return (h.*Set)(text); }
    static int setOwnText(X& h) { return (h.*Set)((h.*Get)()); }
    static X view(CMessage const* message) { return X(message, 0); }
};

template <>
struct ExtSample<CSipWarning>
    : TextField<CSipWarning, &CSipWarning::getWarningAgent, &CSipWarning::setWarningAgent>
{
    static CSipWarning make() { return CSipWarning(399, "proxy.example.com", "Malformed Via"); }
    static constexpr char const* wire = "Warning: 399 proxy.example.com \"Malformed Via\"\r\n";
    static constexpr bool inResponse = true;
    static constexpr char const* otherText = "edge.example.net";
    static constexpr char const* gate =
        "[operator==(IN const CSipWarning&, IN const CSipWarning&)] A Warning parameter is not valid";
};

template <>
struct ExtSample<CSipReplaces> : TextField<CSipReplaces, &CSipReplaces::getCallId, &CSipReplaces::setCallId>
{
    static CSipReplaces make() { return CSipReplaces("425928@bobster.example.org", "7743", "6472"); }
    static constexpr char const* wire = "Replaces: 425928@bobster.example.org;to-tag=7743;from-tag=6472\r\n";
    static constexpr bool inResponse = false;
    static constexpr char const* otherText = "98asjd8@alice.example.org";
    static constexpr char const* gate = nullptr;
    static CSipReplaces view(CMessage const* message) { return CSipReplaces(message); }
};

/// The sample text of a header is its seconds.
template <class X> struct SecondsField
{
    static std::string text(X const& h)
    {
        unsigned int seconds = 0;
        return h.getDeltaSeconds(seconds) == 0 ? std::to_string(seconds) : "";
    }
    static int setText(X& h, char const* text) { return h.setDeltaSeconds(std::stoul(text)); }
    static int setOwnText(X& h) { return h.setDeltaSeconds(std::stoul(text(h))); }
    static X view(CMessage const* message) { return X(message); }
    static constexpr char const* otherText = "7200";
    static constexpr bool inResponse = true;
};

template <> struct ExtSample<CSipMinExpires> : SecondsField<CSipMinExpires>
{
    static CSipMinExpires make() { return CSipMinExpires(3600u); }
    static constexpr char const* wire = "Min-Expires: 3600\r\n";
    static constexpr char const* gate = "[operator==(IN const CSipMinExpires&, IN const CSipMinExpires&)] A "
                                        "MinExpires parameter is not valid";
};

template <> struct ExtSample<CSipRetryAfter> : SecondsField<CSipRetryAfter>
{
    static CSipRetryAfter make() { return CSipRetryAfter(120u, "busy"); }
    static constexpr char const* wire = "Retry-After: 120 (busy)\r\n";
    static constexpr char const* gate = "[operator==(IN const CSipRetryAfter&, IN const CSipRetryAfter&)] A "
                                        "RetryAfter parameter is not valid";
};

namespace testing_headers {
using ExtensionHeaders = ::testing::Types<CSipWarning, CSipReplaces, CSipMinExpires, CSipRetryAfter>;
/// The classes whose sample text is handed to the core as text.
using ExtensionTextHeaders = ::testing::Types<CSipWarning, CSipReplaces>;
} // namespace testing_headers
