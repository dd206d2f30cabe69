/*
 * Gives typed tests one static interface to header classes of different shapes, so that the same
 * test body can build a header, read its sample text and change it without knowing the class. A
 * test names Sample<X>, and the matching specialisation supplies the functions, either written out
 * or inherited from a base template that two classes share. The setters pass on the header's own
 * int result. Expires, whose value is a number, stands only in CoreHeaders, and Contact, whose row
 * has no gateTrace or setOwnText, stands only in TextHeaders.
 */
#pragma once

// One row per header class: a valid sample, one of its texts, and how to read and set that text.
// The family's shared behaviour is tested over these rows.

#include "HeaderTesting.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipContentType.h>
#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipReferTo.h>
#include <sip/headers/core/CSipReferredBy.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/core/CSipVia.h>

#include <string>

// Declared without a body, so a test over a class that has no row stops at compile time instead of
// running with defaults.
template <class X> struct Sample;

template <> struct Sample<CSipCallID>
{
    static CSipCallID make() { return CSipCallID("a84b4c76e66710@pc33.atlanta.com"); }
    static constexpr char const* otherText = "f81d4fae-7dec@biloxi.example.com";
    // The wording is kept per class because it is not uniform: this one spells out the operator's
    // parameters, while the To, ReferTo and ReferredBy rows have a bare [operator==].
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipCallID&, IN const CSipCallID&)] A CallID parameter is not valid";
    // A null value becomes an empty string, since building a std::string from a null pointer is
    // undefined.
    static std::string text(CSipCallID const& h) { return h.getValue() ? h.getValue() : ""; }
    static int setText(CSipCallID& h, char const* text) { return h.setValue(text); }
    // Feeds the getter's pointer straight back to the setter. Where that pointer is the stored
    // text itself, a setter that released the old text before taking the new one would read freed
    // memory.
    static int setOwnText(CSipCallID& h) { return h.setValue(h.getValue()); }
};

template <> struct Sample<CSipCSeq>
{
    // INVITE is given as a table method, so the text argument can be null.
    static CSipCSeq make() { return CSipCSeq(314159u, stack::INVITE, nullptr); }
    static constexpr char const* otherText = "PUBLISH";
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipCSeq&, IN const CSipCSeq&)] A CSeq parameter is not valid";
    static std::string text(CSipCSeq const& h)
    {
        char const* method = h.getCSeqMethodAsString();
        return method ? method : "";
    }
    // UNKNOWN_METHOD lets the text name the method; with a table method such as INVITE the text
    // would be ignored.
    static int setText(CSipCSeq& h, char const* text) { return h.setCSeqMethod(stack::UNKNOWN_METHOD, text); }
    static int setOwnText(CSipCSeq& h)
    {
        return h.setCSeqMethod(stack::UNKNOWN_METHOD, h.getCSeqMethodAsString());
    }
};

template <> struct Sample<CSipExpires>
{
    static CSipExpires make() { return CSipExpires(3600u); }
    static constexpr char const* otherText = "7200";
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipExpires&, IN const CSipExpires&)] A Expires parameter is not valid";
    // A failed read gives an empty string, which stays distinct from a stored zero, given as "0".
    static std::string text(CSipExpires const& h)
    {
        unsigned int seconds = 0;
        return h.getDeltaSeconds(seconds) == 0 ? std::to_string(seconds) : "";
    }
    // The text has to start with a number, as std::stoul throws on anything else; "7200" becomes
    // 7200.
    static int setText(CSipExpires& h, char const* text) { return h.setDeltaSeconds(std::stoul(text)); }
    // There is no text pointer to hand back here, so the number that was read is written again.
    static int setOwnText(CSipExpires& h)
    {
        unsigned int seconds = 0;
        h.getDeltaSeconds(seconds);
        return h.setDeltaSeconds(seconds);
    }
};

template <> struct Sample<CSipContentType>
{
    static CSipContentType make() { return CSipContentType("application/sdp"); }
    static constexpr char const* otherText = "message/sipfrag";
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipContentType&, IN const CSipContentType&)] A "
        "ContentType parameter is not valid";
    static std::string text(CSipContentType const& h) { return h.getMediaType() ? h.getMediaType() : ""; }
    static int setText(CSipContentType& h, char const* text) { return h.setMediaType(text); }
    static int setOwnText(CSipContentType& h) { return h.setMediaType(h.getMediaType()); }
};

/// To and From: the sample text is the tag.
template <class X> struct TaggedSample
{
    // The local uri ends when this function returns, so the sample relies on the header not
    // pointing to it afterwards.
    static X make()
    {
        CSipAddrSpec uri("sip:alice@atlanta.example.com");
        return X("Alice", &uri, "1928301774");
    }
    static constexpr char const* otherText = "a6c85cf";
    static std::string text(X const& h) { return h.getTag() ? h.getTag() : ""; }
    static int setText(X& h, char const* text) { return h.setTag(text); }
    static int setOwnText(X& h) { return h.setTag(h.getTag()); }
};

// The base takes the concrete class as its argument, so make returns a CSipTo and just the trace
// has to be added here.
template <> struct Sample<CSipTo> : TaggedSample<CSipTo>
{
    static constexpr char const* gateTrace = "[operator==] A To parameter is not valid";
};

template <> struct Sample<CSipFrom> : TaggedSample<CSipFrom>
{
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipFrom&, IN const CSipFrom&)] A From parameter is not valid";
};

/// Refer-To and Referred-By: the sample text is the display name.
template <class X> struct ReferSample
{
    static X make()
    {
        CSipAddrSpec uri("sip:carol@chicago.example.com");
        return X("Carol", &uri);
    }
    // The quotes belong to the value: they are passed to setDisplayName along with the name.
    static constexpr char const* otherText = "\"Carol C.\"";
    static std::string text(X const& h) { return h.getDisplayName() ? h.getDisplayName() : ""; }
    static int setText(X& h, char const* text) { return h.setDisplayName(text); }
    static int setOwnText(X& h) { return h.setDisplayName(h.getDisplayName()); }
};

template <> struct Sample<CSipReferTo> : ReferSample<CSipReferTo>
{
    static constexpr char const* gateTrace = "[operator==] A ReferTo parameter is not valid";
};

template <> struct Sample<CSipReferredBy> : ReferSample<CSipReferredBy>
{
    static constexpr char const* gateTrace = "[operator==] A ReferredBy parameter is not valid";
};

/// Via: the sample text is the branch.
template <> struct Sample<CSipVia>
{
    // The constructor used here takes the transport and the host with its port, so the branch,
    // which is the text under test, is set in a second step.
    static CSipVia make()
    {
        CSipVia via(CTransport::UDP, "pc33.atlanta.example.com:5060");
        via.setBranchParam("z9hG4bK776asdhds");
        return via;
    }
    // Like the branch in make, this one starts with z9hG4bK, the prefix that RFC 3261 gives to
    // branches.
    static constexpr char const* otherText = "z9hG4bKnashds8";
    static constexpr char const* gateTrace =
        "[operator==(IN const CSipVia&, IN const CSipVia&)] A Via parameter is not valid";
    static std::string text(CSipVia const& h) { return h.getBranchParam() ? h.getBranchParam() : ""; }
    static int setText(CSipVia& h, char const* text) { return h.setBranchParam(text); }
    static int setOwnText(CSipVia& h) { return h.setBranchParam(h.getBranchParam()); }
};

/// Contact: the sample text is the display name.
template <> struct Sample<CSipContact>
{
    // The whole value is parsed from text, so the display name comes out of the parser and not
    // from an argument of its own.
    static CSipContact make() { return CSipContact("Bob <sip:bob@192.0.2.4>;q=0.7"); }
    static constexpr char const* otherText = "\"Bob B.\"";
    static std::string text(CSipContact const& h) { return h.getDisplayName() ? h.getDisplayName() : ""; }
    static int setText(CSipContact& h, char const* text) { return h.setDisplayName(text); }
};

namespace testing_headers {
/// Every class of the family.
using CoreHeaders = ::testing::Types<CSipCallID, CSipCSeq, CSipExpires, CSipContentType, CSipTo, CSipFrom,
                                     CSipReferTo, CSipReferredBy, CSipVia>;
/// The classes whose sample text is a text handed to the core.
using TextHeaders = ::testing::Types<CSipCallID, CSipCSeq, CSipContentType, CSipTo, CSipFrom, CSipReferTo,
                                     CSipReferredBy, CSipVia, CSipContact>;
} // namespace testing_headers
