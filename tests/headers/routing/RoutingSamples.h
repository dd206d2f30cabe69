#pragma once

// Rows of the family table for the routing, option-tag, event and session-timer headers: a valid
// sample, one of its texts, and how to read and set that text.

#include "../HeaderTesting.h"

#include <sip/headers/routing/CSipAllow.h>
#include <sip/headers/routing/CSipAllowEvents.h>
#include <sip/headers/routing/CSipMaxForwards.h>
#include <sip/headers/routing/CSipProxyRequire.h>
#include <sip/headers/routing/CSipRecordRoute.h>
#include <sip/headers/routing/CSipRequire.h>
#include <sip/headers/routing/CSipRoute.h>
#include <sip/headers/routing/CSipServiceRoute.h>
#include <sip/headers/routing/CSipSupported.h>
#include <sip/headers/routing/CSipUnsupported.h>
#include <sip/headers/routing/CSipUserAgent.h>
#include <sip/headers/session/CSipEvent.h>
#include <sip/headers/session/CSipMinSE.h>
#include <sip/headers/session/CSipRAck.h>
#include <sip/headers/session/CSipRSeq.h>
#include <sip/headers/session/CSipSessionExpires.h>
#include <sip/headers/session/CSipSubscriptionState.h>

#include <string>

template <class X> struct Sample;

/// A text read and written through one getter and setter pair.
template <class X, auto Get, auto Set> struct TextSample
{
    static std::string text(X const& h) { return (h.*Get)() ? (h.*Get)() : ""; }
    static int setText(X& h, char const* text) { return (h.*Set)(text); }
    static int setOwnText(X& h) { return (h.*Set)((h.*Get)()); }
};

/// The route headers: the sample text is the display name.
template <class X> struct RouteSample : TextSample<X, &X::getDisplayName, &X::setDisplayName>
{
    static X make()
    {
        CSipAddrSpec uri("sip:p1.atlanta.example.com;lr");
        return X("Proxy", &uri);
    }
    static constexpr char const* otherText = "\"Edge proxy\"";
};

template <> struct Sample<CSipRoute> : RouteSample<CSipRoute>
{
    static constexpr char const* gateTrace = "[operator==] A Route parameter is not valid";
};
template <> struct Sample<CSipRecordRoute> : RouteSample<CSipRecordRoute>
{
    static constexpr char const* gateTrace = "[operator==] A RecordRoute parameter is not valid";
};
template <> struct Sample<CSipServiceRoute> : RouteSample<CSipServiceRoute>
{
    static constexpr char const* gateTrace = "[operator==] A ServiceRoute parameter is not valid";
};

/// A number read and written through one getter and setter pair that report 0 or -1.
template <class X, class N, auto Get, auto Set> struct NumberSample
{
    static std::string text(X const& h)
    {
        N number{};
        return (h.*Get)(number) == 0 ? std::to_string(number) : "";
    }
    static int setText(X& h, char const* text) { return (h.*Set)(static_cast<N>(std::stoul(text))); }
    static int setOwnText(X& h)
    {
        N number{};
        (h.*Get)(number);
        return (h.*Set)(number);
    }
};

template <> struct Sample<CSipMaxForwards>
{
    static CSipMaxForwards make() { return CSipMaxForwards(70); }
    static constexpr char const* otherText = "42";
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipMaxForwards&, IN const CSipMaxForwards&)] A "
        "MaxForwards parameter is not valid";
    static std::string text(CSipMaxForwards const& h)
    {
        return std::to_string(static_cast<int>(h.getHops()));
    }
    static int setText(CSipMaxForwards& h, char const* text)
    {
        return h.setHops(static_cast<char>(std::stoi(text)));
    }
    static int setOwnText(CSipMaxForwards& h) { return h.setHops(h.getHops()); }
};

template <> struct Sample<CSipAllow> : TextSample<CSipAllow, &CSipAllow::getMethod, &CSipAllow::setMethod>
{
    static CSipAllow make() { return CSipAllow("INVITE"); }
    static constexpr char const* otherText = "SUBSCRIBE";
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipAllow&, IN const CSipAllow&)] A Allow parameter is not valid";
};
template <>
struct Sample<CSipSupported>
    : TextSample<CSipSupported, &CSipSupported::getOptionTag, &CSipSupported::setOptionTag>
{
    static CSipSupported make() { return CSipSupported("100rel"); }
    static constexpr char const* otherText = "timer";
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipSupported&, IN const CSipSupported&)] A Supported parameter is not valid";
};
template <>
struct Sample<CSipRequire> : TextSample<CSipRequire, &CSipRequire::getOptionTag, &CSipRequire::setOptionTag>
{
    static CSipRequire make() { return CSipRequire("100rel"); }
    static constexpr char const* otherText = "timer";
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipRequire&, IN const CSipRequire&)] A Require parameter is not valid";
};
template <>
struct Sample<CSipProxyRequire>
    : TextSample<CSipProxyRequire, &CSipProxyRequire::getOptionTag, &CSipProxyRequire::setOptionTag>
{
    static CSipProxyRequire make() { return CSipProxyRequire("sec-agree"); }
    static constexpr char const* otherText = "privacy";
    static constexpr char const* gateTrace = "[operator==(IN const CSipProxyRequire&, IN const "
                                             "CSipProxyRequire&)] A ProxyRequire parameter is not valid";
};
template <>
struct Sample<CSipUnsupported>
    : TextSample<CSipUnsupported, &CSipUnsupported::getOptionTag, &CSipUnsupported::setOptionTag>
{
    static CSipUnsupported make() { return CSipUnsupported("foo"); }
    static constexpr char const* otherText = "bar";
    static constexpr char const* gateTrace = "[operator==(IN const CSipUnsupported&, IN const "
                                             "CSipUnsupported&)] A Unsupported parameter is not valid";
};
template <>
struct Sample<CSipAllowEvents>
    : TextSample<CSipAllowEvents, &CSipAllowEvents::getEventType, &CSipAllowEvents::setEventType>
{
    static CSipAllowEvents make() { return CSipAllowEvents("refer"); }
    static constexpr char const* otherText = "message-summary";
    static constexpr char const* gateTrace = "[operator==(IN const CSipAllowEvents&, IN const "
                                             "CSipAllowEvents&)] A AllowEvents parameter is not valid";
};
template <>
struct Sample<CSipUserAgent> : TextSample<CSipUserAgent, &CSipUserAgent::getValue, &CSipUserAgent::setValue>
{
    static CSipUserAgent make() { return CSipUserAgent("Softphone/2.1 (Linux)"); }
    static constexpr char const* otherText = "Gateway/7.0";
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipUserAgent&, IN const CSipUserAgent&)] A UserAgent parameter is not valid";
    /// The traced dump puts the text on the line of the number.
    static constexpr char const* dumpTraceFormat = "%4x ";
};

template <>
struct Sample<CSipEvent> : TextSample<CSipEvent, &CSipEvent::getEventType, &CSipEvent::setEventType>
{
    static CSipEvent make() { return CSipEvent("refer"); }
    static constexpr char const* otherText = "presence";
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipEvent&, IN const CSipEvent&)] A Event parameter is not valid";
};
template <>
struct Sample<CSipSubscriptionState> : TextSample<CSipSubscriptionState, &CSipSubscriptionState::getSubState,
                                                  &CSipSubscriptionState::setSubState>
{
    static CSipSubscriptionState make() { return CSipSubscriptionState("active"); }
    static constexpr char const* otherText = "terminated";
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipSubscriptionState&, IN const "
        "CSipSubscriptionState&)] A SubscriptionState parameter is not valid";
};

template <>
struct Sample<CSipSessionExpires>
    : TextSample<CSipSessionExpires, &CSipSessionExpires::getRefresher, &CSipSessionExpires::setRefresher>
{
    static CSipSessionExpires make() { return CSipSessionExpires(1800, "uac"); }
    static constexpr char const* otherText = "uas";
    static constexpr char const* gateTrace = "[operator==(IN const CSipSessionExpires&, IN const "
                                             "CSipSessionExpires&)] A SessionExpires parameter is not valid";
};
template <> struct Sample<CSipMinSE>
{
    static CSipMinSE make() { return CSipMinSE(90); }
    static constexpr char const* otherText = "120";
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipMinSE&, IN const CSipMinSE&)] A MinSE parameter is not valid";
    static std::string text(CSipMinSE const& h)
    {
        unsigned int seconds = 0;
        return h.getDeltaSeconds(seconds) == 0 ? std::to_string(seconds) : "";
    }
    static int setText(CSipMinSE& h, char const* text) { return h.setDeltaSeconds(std::stoul(text)); }
    static int setOwnText(CSipMinSE& h)
    {
        unsigned int seconds = 0;
        h.getDeltaSeconds(seconds);
        return h.setDeltaSeconds(seconds);
    }
};
template <>
struct Sample<CSipRSeq>
    : NumberSample<CSipRSeq, unsigned int, &CSipRSeq::getRespNumber, &CSipRSeq::setRespNumber>
{
    static CSipRSeq make() { return CSipRSeq(988789u); }
    static constexpr char const* otherText = "988790";
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipRSeq&, IN const CSipRSeq&)] A RSeq parameter is not valid";
};
template <> struct Sample<CSipRAck>
{
    static CSipRAck make() { return CSipRAck(776656u, 1u, stack::INVITE, nullptr); }
    static constexpr char const* otherText = "UPDATE";
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipRAck&, IN const CSipRAck&)] A RAck parameter is not valid";
    static std::string text(CSipRAck const& h) { return h.getMethodAsString() ? h.getMethodAsString() : ""; }
    static int setText(CSipRAck& h, char const* text) { return h.setMethod(stack::UNKNOWN_METHOD, text); }
    static int setOwnText(CSipRAck& h) { return h.setMethod(stack::UNKNOWN_METHOD, h.getMethodAsString()); }
};

namespace testing_headers {
/// Every class of the routing, option-tag, event and session-timer headers.
using RoutingHeaders =
    ::testing::Types<CSipRoute, CSipRecordRoute, CSipServiceRoute, CSipMaxForwards, CSipAllow, CSipSupported,
                     CSipRequire, CSipProxyRequire, CSipUnsupported, CSipAllowEvents, CSipUserAgent,
                     CSipEvent, CSipSubscriptionState, CSipSessionExpires, CSipMinSE, CSipRSeq, CSipRAck>;
/// Those whose sample text is a text handed to the core and refused at level 3 (a Require tag is
/// refused at level 4).
using RoutingTextHeaders =
    ::testing::Types<CSipRoute, CSipRecordRoute, CSipServiceRoute, CSipAllow, CSipSupported, CSipProxyRequire,
                     CSipUnsupported, CSipAllowEvents, CSipUserAgent, CSipEvent, CSipSubscriptionState,
                     CSipSessionExpires, CSipRAck>;
} // namespace testing_headers
