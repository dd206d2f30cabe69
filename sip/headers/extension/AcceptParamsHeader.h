#pragma once

// Accept-Encoding and Accept-Language: one design on two header kinds.

#include <sip/headers/HeaderFamily.h>
#include <sip/headers/NameValuePairs.h>
#include <sip/platform/support/SameText.h>

#include <strings.h>

/// What one of the two classes says of its kind: the core functions of its value and its
/// parameters, the names its alarms give them and how it reports a refusal.
struct AcceptParamsTexts
{
    SipBool (*valueSetter)(SipHeader*, char*, SipError*);
    char const* valueSetterName;
    char const* valueGetterMethod;  ///< "getCodings"
    char const* valueSetterMethod;  ///< "setCodings"
    NameValueListAccess pairs;      ///< its level is that of every refused call (3, or 4 for Accept-Language)
    bool dumpSkipsNameless = false; ///< the dump leaves out a parameter whose name reads empty
    char const* expectedDump;       ///< what the self-test's headers dump
};

/// Base of X: a value (codings, a language range) and parameters kept as name-value pairs, added
/// after the others. X names its `traits`, `acceptParams` texts, INSTANCE_BASE and rolling counter.
template <class X> class AcceptParamsHeader : public HeaderFamily<X>
{
public:
    unsigned int getParamsCount() const
    {
        if (!this->usable("getParamsCount"))
            return 0;
        int const count = pairs().count();
        return count < 0 ? 0 : static_cast<unsigned int>(count);
    }

    /// The value of parameter `index` (the core's own text, null for one without value), its name
    /// into `name`; past the end null with `name` untouched.
    char const* getParamAtIndex(unsigned int index, CBrvStr& name) const
    {
        if (index >= getParamsCount())
            return nullptr;
        return pairs().valueAt(static_cast<int>(index), name);
    }

    /// The value of the first parameter of that name (without regard to case) that has one; the
    /// whole list is searched. Null when none.
    char const* getParamByName(char const* name) const
    {
        if (!name || !this->usable("getParamByName"))
            return nullptr;
        return pairs().find(name);
    }

    /// Appends a parameter (a null or empty value leaves it without one); names already present
    /// are not looked for. 0 or -1.
    int addParam(char const* name, char const* value)
    {
        if (!this->usable("addParam"))
            return -1;
        if (!name || !*name) {
            this->trace("addParam", "invalid param name");
            return -1;
        }
        NameValueRef const pair = newPair(this->who(), "addParam", name, value && *value ? value : nullptr,
                                          {ALARM_INIT_FAILED, X::acceptParams.pairs.level});
        if (!pair)
            return -1;
        SipError err = E_NO_ERROR;
        if (!X::acceptParams.pairs.insertAt(this->coreHeader(), pair.get(), getParamsCount(), &err)) {
            this->alarm(X::acceptParams.pairs.level, {"addParam", X::acceptParams.pairs.insertName}, err);
            return -1;
        }
        return 0;
    }

    /// The label, the value, then ";" and each parameter, "=value" when it has one.
    void dump(CBrvStr* out) const
    {
        CBrvStr text(X::traits.dumpLabel);
        text << value();
        CBrvStr name;
        for (unsigned int index = 0, count = getParamsCount(); index < count; ++index) {
            name = "";
            char const* v = getParamAtIndex(index, name);
            if (X::acceptParams.dumpSkipsNameless && name.empty())
                continue;
            text << ';' << name;
            if (v)
                text << '=' << v;
        }
        this->dumpText(out, text);
    }

    /// Equal values without regard to case (two absent agree); then each valued parameter of `a`
    /// that `b` finds by name must have the same value without regard to case. Not symmetric.
    static bool equal(X const& a, X const& b)
    {
        if (!X::passesGate(a, b))
            return false;
        if (!sameTextIgnoringCase(a.value(), b.value()))
            return false;
        CBrvStr name;
        for (unsigned int index = 0, count = a.getParamsCount(); index < count; ++index) {
            char const* mine = a.getParamAtIndex(index, name);
            char const* theirs = mine ? b.getParamByName(name.chars()) : nullptr;
            if (theirs && strcasecmp(mine, theirs) != 0)
                return false;
        }
        return true;
    }

    /// The self-test: builds, copies, shares and compares headers in every mode; 0 when all holds.
    static int test()
    {
        auto shows = [](X const& h) {
            CBrvStr text;
            h.dump(&text);
            return text == X::acceptParams.expectedDump;
        };
        auto fill = [](X& h) {
            return h.addParam("param1", "1") == 0 && h.addParam("param2", nullptr) == 0;
        };
        X a;
        a.setValue("test");
        X b("test");
        if (!fill(a) || !fill(b))
            return -1;
        X c(a);
        HeaderShell core;
        SipError err = E_NO_ERROR;
        if (!sip_initSipHeader(core.out(), X::traits.made, &err) || b.getSipHeader(core.get()) != 0)
            return -1;
        X d(core.get());
        core.reset();
        X e(&c);
        X const* all[] = {&a, &b, &c, &d, &e};
        for (X const* h : all)
            if (!shows(*h))
                return -1;
        for (X const* x : all)
            for (X const* y : all)
                if (*x != *y)
                    return -1;
        c.setValue(nullptr);
        if (c != e)
            return -1;
        c = a;
        return c == a && c != e ? 0 : -1;
    }

protected:
    using HeaderFamily<X>::HeaderFamily;
    AcceptParamsHeader() = default;
    explicit AcceptParamsHeader(char const* text)
    {
        if (text)
            setValue(text);
    }

    char const* value() const
    {
        return this->usable(X::acceptParams.valueGetterMethod)
                   ? this->template body<SipAcceptParamsHeader>()->pValue
                   : nullptr;
    }

public:
    /// Null or "" removes the value; 0 or -1.
    int setValue(char const* text)
    {
        if (!this->usable(X::acceptParams.valueSetterMethod))
            return -1;
        return sip::headers::handTextToCore(
            this->who(), text, {X::acceptParams.valueSetterMethod, X::acceptParams.valueSetterName},
            [&](char* copy, SipError* err) {
                return X::acceptParams.valueSetter(this->coreHeader(), copy, err);
            },
            X::acceptParams.pairs.level);
    }

private:
    NameValuePairs pairs() const
    {
        return NameValuePairs(this->coreHeader(), X::acceptParams.pairs, this->who());
    }
};
