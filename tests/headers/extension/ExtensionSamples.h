/*
 * Describes extension header classes to the typed tests through specialisations of one traits
 * template. A test takes a row as S, builds a header with make, reads the same value from the
 * decoded wire line through view, and compares or edits it through text and setText. Rows share
 * code through bases that take the getter and setter as member pointers or work on seconds, or
 * through a macro that writes out a whole row. make and wire must agree on the sample text, while
 * otherText must differ from it, or an edit could not be told from the old value.
 */
#pragma once

// One row per extension header class: a valid sample, the wire line of a received one, one of its
// texts and how to read and set it, and its gate trace. The family's shared behaviour is tested
// over these rows.

#include "ExtensionTesting.h"

#include <sip/headers/extension/CSipAccept.h>
#include <sip/headers/extension/CSipAcceptEncoding.h>
#include <sip/headers/extension/CSipAcceptLanguage.h>
#include <sip/headers/extension/CSipAcceptResourcePriority.h>
#include <sip/headers/extension/CSipAlertInfo.h>
#include <sip/headers/extension/CSipAnswerMode.h>
#include <sip/headers/extension/CSipAssertedId.h>
#include <sip/headers/extension/CSipCallInfo.h>
#include <sip/headers/extension/CSipDiversion.h>
#include <sip/headers/extension/CSipHistoryInfo.h>
#include <sip/headers/extension/CSipMinExpires.h>
#include <sip/headers/extension/CSipPAccessNetworkInfo.h>
#include <sip/headers/extension/CSipPEarlyMedia.h>
#include <sip/headers/extension/CSipPreferredId.h>
#include <sip/headers/extension/CSipPrivAnswerMode.h>
#include <sip/headers/extension/CSipReason.h>
#include <sip/headers/extension/CSipReplaces.h>
#include <sip/headers/extension/CSipResourcePriority.h>
#include <sip/headers/extension/CSipRetryAfter.h>
#include <sip/headers/extension/CSipUnknownHeader.h>
#include <sip/headers/extension/CSipWarning.h>

#include <string>

// Declared but not defined, so a class listed for the tests without a row of its own fails to
// compile.
template <class X> struct ExtSample;

/// The sample text of a header is one text field, read and set by the given members.
template <class X, auto Get, auto Set> struct TextField
{
    // A getter may return null, and std::string must not be built from a null pointer, so null
    // becomes the empty text.
    static std::string text(X const& h) { return (h.*Get)() ? (h.*Get)() : ""; }
    static int setText(X& h, char const* text) { return (h.*Set)(text); }
    // No copy is made in between: the setter receives the pointer that the getter returned, which
    // is the case the own-value test is after.
    static int setOwnText(X& h) { return (h.*Set)((h.*Get)()); }
    // Index 0 is the first entry of the header. A row whose view takes no index declares its own,
    // which hides this one.
    static X view(CMessage const* message) { return X(message, 0); }
};

// The agent is the sample text; the code 399 and the warning text complete the header but take no
// part in the text checks.
template <>
struct ExtSample<CSipWarning>
    : TextField<CSipWarning, &CSipWarning::getWarningAgent, &CSipWarning::setWarningAgent>
{
    static CSipWarning make() { return CSipWarning(399, "proxy.example.com", "Malformed Via"); }
    static constexpr char const* wire = "Warning: 399 proxy.example.com \"Malformed Via\"\r\n";
    static constexpr bool inResponse = true;
    static constexpr char const* otherText = "edge.example.net";
    // Classes word this trace differently, some with the full operator signature and some with a
    // short form, so it is spelt out row by row.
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
    // Null because this class is not in the list of compared ones, so no test reads it.
    static constexpr char const* gate = nullptr;
    // Takes the message alone, without an index, and hides the view inherited from TextField.
    static CSipReplaces view(CMessage const* message) { return CSipReplaces(message); }
};

/// The sample text of a header is its seconds.
template <class X> struct SecondsField
{
    // getDeltaSeconds returns 0 on success and fills seconds, so 3600 becomes "3600". Any other
    // result gives the empty text, which cannot be mistaken for zero seconds, "0".
    static std::string text(X const& h)
    {
        unsigned int seconds = 0;
        return h.getDeltaSeconds(seconds) == 0 ? std::to_string(seconds) : "";
    }
    // stoul throws on text that does not start with a number, so the texts used with this base are
    // digits: "7200" becomes 7200. The test on headers without a core calls this too and expects
    // the setter's -1, not an exception.
    static int setText(X& h, char const* text) { return h.setDeltaSeconds(std::stoul(text)); }
    // The value goes to text and back, so the setter gets a plain number and not a pointer into
    // the header. The header must be readable: the empty text would make stoul throw.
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
    // The comment busy stands in both make and wire but not in the sample text, which is the 120
    // seconds alone.
    static CSipRetryAfter make() { return CSipRetryAfter(120u, "busy"); }
    static constexpr char const* wire = "Retry-After: 120 (busy)\r\n";
    static constexpr char const* gate = "[operator==(IN const CSipRetryAfter&, IN const CSipRetryAfter&)] A "
                                        "RetryAfter parameter is not valid";
};

/// A row whose sample is built from text, whose live view is indexed, and which a request carries.
#define EXT_ROW(X, GET, SET, MAKE, WIRE, OTHER, GATE)                                                        \
    template <> struct ExtSample<X>                                                                          \
    {                                                                                                        \
        static std::string text(X const& h) { return h.GET() ? h.GET() : ""; }                               \
        static int setText(X& h, char const* text) { return h.SET(text); }                                   \
        static int setOwnText(X& h) { return h.SET(h.GET()); }                                               \
        static X view(CMessage const* message) { return X(message, 0); }                                     \
        static X make() { return MAKE; }                                                                     \
        static constexpr char const* wire = WIRE;                                                            \
        static constexpr bool inResponse = false;                                                            \
        static constexpr char const* otherText = OTHER;                                                      \
        static constexpr char const* gate = GATE;                                                            \
    }

// Constructor calls and trace texts pass as single macro arguments because parentheses and quotes
// shield their commas. The macro ends at the closing brace, so each use adds the semicolon.
EXT_ROW(CSipPEarlyMedia, getMediaValue, setMediaValue, CSipPEarlyMedia("sendrecv"),
        "P-Early-Media: sendrecv\r\n", "gated",
        "[operator==(IN const CSipPEarlyMedia&, IN const CSipPEarlyMedia&)] A PEarlyMedia parameter is not "
        "valid");
EXT_ROW(CSipUnknownHeader, getBody, setBody, CSipUnknownHeader("X-Trunk", "east-7"), "X-Trunk: east-7\r\n",
        "west-2",
        "[operator==(IN const CSipUnknownHeader&, IN const CSipUnknownHeader&)] A UnknownHeader parameter is "
        "not valid");
EXT_ROW(CSipAccept, getMediaRange, setMediaRange, CSipAccept("application/sdp"),
        "Accept: application/sdp\r\n", "message/sipfrag",
        "[CSipAccept operator==] A Accept parameter is not valid");
EXT_ROW(CSipAcceptEncoding, getCodings, setCodings, CSipAcceptEncoding("gzip"), "Accept-Encoding: gzip\r\n",
        "identity", "[CSipAcceptEncoding operator==] A AcceptEncoding parameter is not valid");
EXT_ROW(CSipAcceptLanguage, getLanguageRange, setLanguageRange, CSipAcceptLanguage("da"),
        "Accept-Language: da\r\n", "en-gb",
        "[operator==(IN const CSipAcceptLanguage&, IN const CSipAcceptLanguage&)] A AcceptLanguage parameter "
        "is not valid");
// On the wire a dot joins namespace and priority, so the pair "wps" and "4" matches wps.4. The
// sample text is the namespace alone, wps and then ets.
EXT_ROW(CSipResourcePriority, getNamespace, setNamespace, CSipResourcePriority("wps", "4"),
        "Resource-Priority: wps.4\r\n", "ets",
        "[operator==(IN const CSipResourcePriority&, IN const CSipResourcePriority&)] A CSipResourcePriority "
        "parameter is not valid");
EXT_ROW(CSipAcceptResourcePriority, getNamespace, setNamespace, CSipAcceptResourcePriority("wps", "4"),
        "Accept-Resource-Priority: wps.4\r\n", "ets",
        "[operator==(IN const CSipAcceptResourcePriority&, IN const CSipAcceptResourcePriority&)] A "
        "CSipAcceptResourcePriority parameter is not valid");
// The wire has text before cause, while the constructor takes the cause first; the order does not
// matter here, as the sample text is the protocol.
EXT_ROW(CSipReason, getProtocol, setProtocol, CSipReason("SIP", 200, "Call completed elsewhere"),
        "Reason: SIP;text=\"Call completed elsewhere\";cause=200\r\n", "Q.850",
        "[operator==(IN const CSipReason&, IN const CSipReason&)] A CSipReason parameter is not valid");
// The angle brackets belong to the wire: setUri and getUri work with the bare URI, so the built
// header and the received line read the same.
EXT_ROW(CSipAlertInfo, getUri, setUri, CSipAlertInfo("http://www.example.com/sounds/moo.wav"),
        "Alert-Info: <http://www.example.com/sounds/moo.wav>\r\n", "http://www.example.com/sounds/bell.wav",
        "[operator==(IN const CSipAlertInfo&, IN const CSipAlertInfo&)] A AlertInfo parameter is not valid");
EXT_ROW(CSipCallInfo, getUri, setUri, CSipCallInfo("http://www.example.com/alice/photo.jpg"),
        "Call-Info: <http://www.example.com/alice/photo.jpg>\r\n", "http://www.example.com/alice/",
        "[operator==(IN const CSipCallInfo&, IN const CSipCallInfo&)] A CallInfo parameter is not valid");
EXT_ROW(CSipPAccessNetworkInfo, getPAccessTypeorPAccessClass, setPAccessTypeorPAccessClass,
        CSipPAccessNetworkInfo("3GPP-E-UTRAN-FDD"), "P-Access-Network-Info: 3GPP-E-UTRAN-FDD\r\n",
        "IEEE-802.11", "[CSipPAccessNetworkInfo operator==] A PAccessNetworkInfoparameter is not valid");
EXT_ROW(
    CSipHistoryInfo, getIndex, setIndex,
    [] {
        // The constructor needs the address of a URI, so a lambda called on the spot gives it a
        // named one. A macro argument is split at commas outside parentheses, and braces do not
        // shield them; the commas in this lambda are all inside parentheses.
        CSipAddrSpec uri("sip:bob@biloxi.example.com");
        return CSipHistoryInfo(&uri, "1");
    }(),
    "History-Info: <sip:bob@biloxi.example.com>;index=1\r\n", "1.1",
    "[operator==(IN const CSipHistoryInfo&, IN const CSipHistoryInfo&)] A HistoryInfo parameter is not "
    "valid");

/// The identities: the sample text is the display name.
template <class X> struct IdentitySample : TextField<X, &X::getDisplayName, &X::setDisplayName>
{
    static X make()
    {
        // The URI is what makes the sample valid: an identity with a name alone is not.
        CSipAddrSpec uri("sip:alice@atlanta.example.com");
        // The quotes are part of the name. The getter returns them from a received header, so they
        // have to be given here for the sample to match the wire.
        return X("\"Alice\"", &uri);
    }
    static constexpr bool inResponse = false;
    static constexpr char const* otherText = "\"Alice Liddell\"";
};
template <> struct ExtSample<CSipAssertedId> : IdentitySample<CSipAssertedId>
{
    static constexpr char const* wire = "P-Asserted-Identity: \"Alice\" <sip:alice@atlanta.example.com>\r\n";
    static constexpr char const* gate = "[operator==(IN const CSipAssertedId&, IN const CSipAssertedId&)] A "
                                        "AssertedId parameter is not valid";
};
template <> struct ExtSample<CSipPreferredId> : IdentitySample<CSipPreferredId>
{
    static constexpr char const* wire = "P-Preferred-Identity: \"Alice\" <sip:alice@atlanta.example.com>\r\n";
    static constexpr char const* gate = "[operator==(IN const CSipPreferredId&, IN const CSipPreferredId&)] "
                                        "A PreferredId parameter is not valid";
};

/// Answer-Mode and Priv-Answer-Mode: the sample text is the mode, and the live view the first.
template <class X, auto Get, auto Set> struct AnswerModeSample : TextField<X, Get, Set>
{
    static X make()
    {
        // A new header is built first and then given its mode through the same setter that the
        // tests use. Auto has to match the wire lines of the derived rows.
        X header;
        (header.*Set)("Auto");
        return header;
    }
    // Hides the indexed view of TextField, as S::view finds the one in the most derived struct.
    static X view(CMessage const* message) { return X(message); }
    static constexpr bool inResponse = false;
    static constexpr char const* otherText = "Manual";
};
template <>
struct ExtSample<CSipAnswerMode>
    : AnswerModeSample<CSipAnswerMode, &CSipAnswerMode::getAnswerMode, &CSipAnswerMode::setAnswerMode>
{
    static constexpr char const* wire = "Answer-Mode: Auto\r\n";
    static constexpr char const* gate = "[operator==(IN const CSipAnswerMode&, IN const CSipAnswerMode&)] A "
                                        "AnswerMode parameter is not valid";
};
// This class has getter and setter names of its own, which is why the base takes them as template
// arguments and does not name them itself.
template <>
struct ExtSample<CSipPrivAnswerMode>
    : AnswerModeSample<CSipPrivAnswerMode, &CSipPrivAnswerMode::getPrivAnswerMode,
                       &CSipPrivAnswerMode::setPrivAnswerMode>
{
    static constexpr char const* wire = "Priv-Answer-Mode: Auto\r\n";
    static constexpr char const* gate =
        "[operator==(IN const CSipPrivAnswerMode&, IN const CSipPrivAnswerMode&)] A "
        "PrivAnswerMode parameter is not valid";
};

namespace testing_headers {
/// Every class that is assigned.
using ExtensionHeaders =
    ::testing::Types<CSipWarning, CSipReplaces, CSipMinExpires, CSipRetryAfter, CSipPEarlyMedia,
                     CSipUnknownHeader, CSipAccept, CSipAcceptEncoding, CSipAcceptLanguage, CSipAlertInfo,
                     CSipCallInfo, CSipPAccessNetworkInfo, CSipHistoryInfo, CSipAssertedId, CSipPreferredId,
                     CSipAnswerMode, CSipPrivAnswerMode>;
/// The classes that are copied but never assigned.
using CopiedExtensionHeaders = ::testing::Types<CSipResourcePriority, CSipAcceptResourcePriority, CSipReason>;
/// The classes whose sample text is handed to the core as text.
using ExtensionTextHeaders =
    ::testing::Types<CSipWarning, CSipReplaces, CSipPEarlyMedia, CSipUnknownHeader, CSipAccept,
                     CSipAcceptEncoding, CSipAcceptLanguage, CSipAlertInfo, CSipCallInfo,
                     CSipPAccessNetworkInfo, CSipHistoryInfo, CSipAssertedId, CSipPreferredId, CSipAnswerMode,
                     CSipPrivAnswerMode, CSipResourcePriority, CSipAcceptResourcePriority, CSipReason>;
} // namespace testing_headers
