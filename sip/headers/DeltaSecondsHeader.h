#pragma once

// Min-Expires (RFC 3261, 20.23) and Min-SE (RFC 4028): one design on two header kinds.

#include <sip/headers/HeaderFamily.h>
#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

/// The core setter of one delta-seconds class and the name that its alarm gives it.
struct DeltaSecondsTexts
{
    SipBool (*secondsSetter)(SipHeader*, SipU32bit, SipError*);
    char const* secondsSetterName;
};

/// Base of a class X whose header is a number of seconds alone. Valid as soon as it holds a core
/// header.
template <class X> class DeltaSecondsHeader : public HeaderFamily<X>
{
public:
    /// 0 and the seconds; -1 without core header (traced, the argument untouched).
    int getDeltaSeconds(unsigned int& seconds) const
    {
        if (!this->usable("getDeltaSeconds"))
            return -1;
        seconds = this->template body<SipDeltaSecondsHeader>()->dSec;
        return 0;
    }
    /// 0, or -1 without core header or when the core refuses.
    int setDeltaSeconds(unsigned int seconds)
    {
        if (!this->usable("setDeltaSeconds"))
            return -1;
        SipError err = E_NO_ERROR;
        if (!X::deltaSeconds.secondsSetter(this->coreHeader(), seconds, &err)) {
            this->alarm(ALARM_CORE_FAILED, {"setDeltaSeconds", X::deltaSeconds.secondsSetterName}, err);
            return -1;
        }
        return 0;
    }

    /// A core header is held.
    bool isValid() const override
    {
        unsigned int seconds = 0;
        return getDeltaSeconds(seconds) == 0;
    }
    /// "Label: " and the seconds (the label alone without core header).
    void dump(CBrvStr* out) const
    {
        CBrvStr text(X::traits.dumpLabel);
        unsigned int seconds = 0;
        if (getDeltaSeconds(seconds) == 0)
            text << seconds;
        this->dumpText(out, text);
    }

    /// Both valid and the same seconds.
    static bool equal(X const& a, X const& b)
    {
        unsigned int first = 0, second = 0;
        return X::passesGate(a, b) && a.getDeltaSeconds(first) == 0 && b.getDeltaSeconds(second) == 0 &&
               first == second;
    }

protected:
    using HeaderFamily<X>::HeaderFamily;
    /// A new header with the core's initial seconds.
    DeltaSecondsHeader() = default;
    /// A new header with those seconds.
    explicit DeltaSecondsHeader(unsigned int seconds)
    {
        if (this->holdsBody())
            setDeltaSeconds(seconds);
    }
};
