#pragma once

// Allow, Supported, Require, Proxy-Require, Unsupported, Allow-Events and User-Agent: one text each.

#include <sip/headers/HeaderFamily.h>
#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

#include <strings.h>

/// What one option-tag class says of its value: the core setter and the words of its traces.
struct OptionTagTexts
{
    SipBool (*coreSetter)(SipHeader*, char*, SipError*);
    char const* coreSetterName;
    char const* getterName;      ///< as the getter's trace names it
    char const* setterName;      ///< as the setter's trace names it
    char const* setterAlarmName; ///< as the setter's alarm names it
    char const* setterNotValidText = "Internal structure is not valid";
    int refusalLevel = ALARM_CORE_FAILED;
    bool validityTraces = true;         ///< isValid() goes through the getter, and its trace
    bool setsWithoutCoreHeader = false; ///< the value constructor calls the setter in any case
    bool dumpsOnOneLine = false;        ///< the traced dump puts the text after the number
};

/// Base of a header class X holding one text: the value, its getter and setter, validity, the
/// two dump forms and equality without regard to case. X names its `traits`, `optionTag` texts,
/// INSTANCE_BASE and rolling counter, and gives the value its own accessor names.
template <class X> class OptionTagHeader : public HeaderFamily<X>
{
public:
    /// A core header holding a value.
    bool isValid() const override
    {
        if (X::optionTag.validityTraces)
            return value() != nullptr;
        SipTextHeader const* text = this->template body<SipTextHeader>();
        return text && text->pValue;
    }

    /// Both valid, and values equal without regard to case.
    static bool equal(X const& a, X const& b)
    {
        return X::passesGate(a, b) && strcasecmp(a.value(), b.value()) == 0;
    }

protected:
    using HeaderFamily<X>::HeaderFamily;
    OptionTagHeader() = default;
    /// A new header with that text (none for null).
    explicit OptionTagHeader(char const* text)
    {
        if (text && (X::optionTag.setsWithoutCoreHeader || this->holdsBody()))
            setValueText(text);
    }

    /// The value, the core's own text; null when none or without core header (traced).
    char const* value() const
    {
        if (!this->usable(X::optionTag.getterName))
            return nullptr;
        return this->template body<SipTextHeader>()->pValue;
    }
    /// Null or "" clears the value; 0, or -1 with a trace or an alarm, the old value kept.
    int setValueText(char const* text)
    {
        if (!this->holdsBody()) {
            this->trace(X::optionTag.setterName, X::optionTag.setterNotValidText);
            return -1;
        }
        return sip::headers::handTextToCore(
            this->who(), text, {X::optionTag.setterAlarmName, X::optionTag.coreSetterName},
            [&](char* copy, SipError* err) { return X::optionTag.coreSetter(this->coreHeader(), copy, err); },
            X::optionTag.refusalLevel);
    }

    /// The label and the value, into `out` or to the trace.
    void dumpSingle(CBrvStr* out) const
    {
        SipTextHeader const* text = this->template body<SipTextHeader>();
        CBrvStr const line = X::labelled(text ? text->pValue : nullptr);
        if (out || !X::optionTag.dumpsOnOneLine)
            this->dumpText(out, line);
        else
            SIP_TRACE(TRACE_STACK, "%4x %s", this->getInstNumber(), line.chars());
    }
    /// One item of a list line: the label for the first, ", " before the others.
    void dumpItem(CBrvStr* out, char bFirst) const
    {
        SipTextHeader const* text = this->template body<SipTextHeader>();
        this->dumpListText(out, bFirst, text ? text->pValue : nullptr);
    }
};
