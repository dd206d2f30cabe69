#pragma once

// Answer-Mode and Priv-Answer-Mode (RFC 5373): one design on two header kinds.

#include <sip/headers/HeaderFamily.h>
#include <sip/headers/HeaderParams.h>
#include <sip/platform/support/SameText.h>

/// What one answer-mode class says of its kind: the core setter of the mode, its parameter list
/// and the method that the count's trace names.
struct AnswerModeTexts
{
    SipBool (*modeSetter)(SipHeader*, char*, SipError*);
    char const* modeSetterName;
    char const* countTraceMethod; ///< "getAnswerModeValueCount"
    char const* getterMethod;     ///< "getAnswerMode"
    char const* setterMethod;     ///< "setAnswerMode"
};

/// Base of an answer-mode class X: a mode token followed by parameters that have a name and no
/// value. X names its `traits`, `answerMode` texts, `paramAccess`, INSTANCE_BASE and rolling
/// counter, and gives the operations their own names.
template <class X> class AnswerModeHeader : public HeaderFamily<X>
{
public:
    /// Both valid, the same mode (with case; two without mode agree) and the same parameter
    /// names in the same order.
    static bool equal(X const& a, X const& b)
    {
        if (!X::passesGate(a, b) || !sameText(a.mode(), b.mode()))
            return false;
        unsigned int const count = a.paramCount();
        if (count != b.paramCount())
            return false;
        for (unsigned int index = 0; index < count; ++index)
            if (!sameText(a.paramAt(index), b.paramAt(index)))
                return false;
        return true;
    }

    /// "Label: ", the mode, then ";" and each parameter's name.
    void dump(CBrvStr* out) const
    {
        CBrvStr text(X::traits.dumpLabel);
        text << mode();
        for (unsigned int index = 0, count = paramCount(); index < count; ++index)
            text << ';' << paramAt(index);
        this->dumpText(out, text);
    }

protected:
    using HeaderFamily<X>::HeaderFamily;
    AnswerModeHeader() = default;

    char const* mode() const
    {
        if (!this->usable(X::answerMode.getterMethod))
            return nullptr;
        return this->template body<SipValueParamsHeader>()->pValue;
    }
    int setMode(char const* text)
    {
        if (!this->usable(X::answerMode.setterMethod))
            return -1;
        return sip::headers::handTextToCore(
            this->who(), text, {"setValue", X::answerMode.modeSetterName}, [&](char* copy, SipError* err) {
                return X::answerMode.modeSetter(this->coreHeader(), copy, err);
            });
    }
    unsigned int paramCount() const
    {
        if (!this->usable(X::answerMode.countTraceMethod))
            return 0;
        return static_cast<unsigned int>(params().count());
    }
    /// The name of the parameter at the index, the core's own; null past the end, without trace.
    char const* paramAt(unsigned int index) const
    {
        if (!this->holdsBody() || index > static_cast<unsigned int>(INT32_MAX))
            return nullptr;
        return params().nameAt(static_cast<int>(index));
    }
    /// Appends a parameter with that name and no value; 0 or -1.
    int addParam(char const* name)
    {
        if (!this->usable(X::answerMode.countTraceMethod) || !name)
            return -1;
        return params().add(name, nullptr, true);
    }
    /// Removes the parameter at the index: 0, or -1 for an index out of range.
    int removeParamAt(unsigned int index)
    {
        if (!this->usable("removeParamAtIndex") || index > static_cast<unsigned int>(INT32_MAX))
            return -1;
        return params().removeAt(static_cast<int>(index));
    }

private:
    HeaderParams params() const { return HeaderParams(this->coreHeader(), X::paramAccess, this->who()); }
};
