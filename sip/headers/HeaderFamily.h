#pragma once

// The shape that every header class shares, written once.

#include <sip/headers/CSipHeader.h>
#include <sip/headers/CoreCalls.h>
#include <sip/headers/FamilyRules.h>
#include <sip/headers/InstanceCount.h>
#include <sip/platform/support/CBrvStr.h>

/// What a header class states about itself; the family does the rest with it.
struct HeaderTraits
{
    char const* className;     ///< "CSipCallID": names the class in its traces and alarms
    en_HeaderType made;        ///< the kind of a new header
    en_HeaderType viewed;      ///< the kind a live view looks for (an "Any" kind finds variants)
    char const* dumpLabel;     ///< what a dump begins with: "Call-ID: "
    char const* gateTrace;     ///< traced when operator== meets an operand that is not valid
    bool gateNumbered = false; ///< the gate trace begins with the left operand's number
    unsigned int traceMask = TRACE_STACK;
    unsigned int dumpMask = TRACE_STACK; ///< the category of a dump traced without string
    char const* notValidText = "Internal structure is not valid";
};

/// Base of a header class X: the construction modes, counters and instance numbers, assignment,
/// the equality gate, the dump output and the getter and setter conventions. X derives from
/// HeaderFamily<X>, names its `traits`, its INSTANCE_BASE and its rolling counter, and writes only
/// its own values:
///
///     int CSipCallID::setValue(char const* value)
///     {
///         return setText(sip_setValueInCallIdHdr, value, {"setValue", "sip_setValueInCallIdHdr"});
///     }
///
/// A class with fields of its own (a URI view, a cached key) builds them in its constructors and
/// gives a `copy(X const&)`, which assignment calls.
///
/// A new class, in four steps (CSipCallID is the smallest example, CSipTo one with a URI):
///   1. derive from HeaderFamily<X> (NameAddrFamily<X> when the body holds a display name and an
///      address), and state `traits`, INSTANCE_BASE and `m_iC<X>Cpt`;
///   2. declare the construction modes as one-liners over the family's, and the value
///      constructors, which set their values only when `holdsBody()` and a value is given;
///   3. write the getters over `body<Body>()` after `usable("method")`, the text setters with
///      `setText`, other core calls with `alarm` on refusal, parameters with HeaderParams, tags
///      with HeaderTags, a URI with AddrSpecSlot;
///   4. give `isValid`, `dump` (`dumpText`, or `dumpListText` for a header that prints as a
///      list) and the free operator== that starts with `passesGate`.
/// A class without SipHeader (the request and status lines) takes InstanceCount, AddrSpecSlot,
/// handTextToCore and the rules of FamilyRules.h alone.
template <class X> class HeaderFamily : public CSipHeader, public InstanceCount<X>
{
public:
    unsigned int getInstNumber() const override { return this->instNumber(); }

    /// The equality gate: the left operand's isValid(), then the right's; when either fails, the
    /// class's gate trace and false.
    static bool passesGate(X const& a, X const& b) { return sip::headers::passesGate(a, b); }

protected:
    /// New mode: a new, empty header of the class's kind (or of another kind of the class).
    HeaderFamily() : CSipHeader(X::traits.made) {}
    explicit HeaderFamily(en_HeaderType kind) : CSipHeader(kind) {}
    /// Live view of the class's header at that index in the message.
    explicit HeaderFamily(CMessage const* message, unsigned int index = 0)
        : CSipHeader(message, X::traits.viewed, index)
    {}
    explicit HeaderFamily(ViewedHeader viewed) : CSipHeader(std::move(viewed)) {}
    /// Deep copy of a core header, which must be of the class's kind.
    explicit HeaderFamily(SipHeader const* core) : CSipHeader(core, X::traits.viewed) {}
    /// Deep copy; the new object draws a number of its own.
    HeaderFamily(HeaderFamily const& other) = default;
    /// Shared wrapper over the other object's body.
    explicit HeaderFamily(X const* other) : CSipHeader(static_cast<CSipHeader const*>(other)) {}
    ~HeaderFamily() override = default;

    /// Deep copy of the other unless it is this object; the instance number stays.
    HeaderFamily& operator=(HeaderFamily const& other)
    {
        if (this != &other)
            self().copy(other.self());
        return *this;
    }

    sip::headers::Who who() const { return {getInstNumber(), X::traits.className, X::traits.traceMask}; }

    /// The base test of getters and setters: a core header with a body of the class's kind.
    bool holdsBody() const
    {
        if (!isBodyHeld())
            return false;
        en_HeaderType const kind = getType();
        return kind == X::traits.made || sip::core::kindMatches(kind, X::traits.viewed);
    }
    /// The base test, tracing "%4x [X::method] Internal structure is not valid" when it fails.
    bool usable(char const* method) const
    {
        if (holdsBody())
            return true;
        sip::headers::traceAbout(who(), method, X::traits.notValidText);
        return false;
    }
    /// The test of a parameter's name, tracing "%4x [X::method] pcszParamLabel parameter is not
    /// valid" when it is null.
    bool labelGiven(char const* method, char const* label) const
    {
        if (label)
            return true;
        trace(method, "pcszParamLabel parameter is not valid");
        return false;
    }
    /// The core body (of the class's body type), or null when the base test fails.
    template <class Body> Body* body() const
    {
        return holdsBody() ? static_cast<Body*>(coreHeader()->pHeader) : nullptr;
    }

    /// The setter of one text: the base test, then the text to the core (a null or empty text
    /// clears the value); -1 with a trace or an alarm when either fails, and the old value stays.
    using TextSetter = SipBool (*)(SipHeader*, char*, SipError*);
    int setText(TextSetter setter, char const* text, sip::headers::CoreCall call)
    {
        if (!usable(call.method))
            return -1;
        return sip::headers::handTextToCore(
            who(), text, call, [&](char* copy, SipError* err) { return setter(coreHeader(), copy, err); });
    }
    void alarm(int level, sip::headers::CoreCall call, SipError err) const
    {
        sip::headers::alarmAbout(who(), level, call, err);
    }
    void trace(char const* method, char const* what) const { sip::headers::traceAbout(who(), method, what); }

    /// The dump's output: into `out`, or traced after the instance number.
    void dumpText(CBrvStr* out, CBrvStr const& text) const
    {
        sip::headers::dumpOut(out, text, getInstNumber(), X::traits.dumpMask);
    }
    /// The dump of a header that repeats and prints as one list (", " before all but the first).
    void dumpListText(CBrvStr* out, char bFirst, char const* value) const
    {
        sip::headers::dumpListOut(out, bFirst, X::traits.dumpLabel, value, getInstNumber());
    }
    /// The label followed by a value (nothing after the label for a missing one).
    static CBrvStr labelled(char const* value)
    {
        CBrvStr text(X::traits.dumpLabel);
        text << value;
        return text;
    }

private:
    X& self() { return static_cast<X&>(*this); }
    X const& self() const { return static_cast<X const&>(*this); }
};
