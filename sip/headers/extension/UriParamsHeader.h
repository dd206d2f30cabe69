#pragma once

// Alert-Info and Call-Info: a URI kept as text and generic parameters, one design on two kinds.

#include <sip/headers/HeaderFamily.h>
#include <sip/headers/HeaderParams.h>
#include <sip/platform/parser/headers-ext/SipExtHeaders.h>
#include <sip/stack/ScratchBuffer.h>

#include <cstdio>
#include <strings.h>

/// What one of the two classes says of its kind: the core functions of its URI and the words of
/// its text form and its equality traces.
struct UriParamsTexts
{
    SipBool (*uriGetter)(SipHeader const*, char**, SipError*);
    char const* uriGetterName;
    SipBool (*uriSetter)(SipHeader*, char*, SipError*);
    char const* uriSetterName;
    char const* asStringMethod; ///< "getAlertInfoAsString"
    char const* prefix;         ///< "Alert-Info: "
    char const* equalityTrace;  ///< "[operator==(IN const CSipAlertInfo&, IN const CSipAlertInfo&)] "
};

/// Base of X: the URI, the parameters (a new one goes in front; "" leaves a parameter without
/// value, null removes it) and the text form formed by the core in the shared encode buffer.
template <class X> class UriParamsHeader : public HeaderFamily<X>
{
public:
    /// A core header of a kind other than 0.
    bool isValid() const override { return this->getCoreHeader() && this->getType() != SipHdrTypeAccept; }

    /// The URI as the core holds it; null when none.
    char const* getUri() const
    {
        if (!this->usable("getUri"))
            return nullptr;
        char* uri = nullptr;
        SipError err = E_NO_ERROR;
        if (!X::uriParams.uriGetter(this->coreHeader(), &uri, &err)) {
            this->alarm(ALARM_CORE_FAILED, {"getValue", X::uriParams.uriGetterName}, err);
            return nullptr;
        }
        return uri;
    }
    /// Null or "" removes the URI; 0 or -1.
    int setUri(char const* uri)
    {
        if (!this->usable("setUri"))
            return -1;
        return sip::headers::handTextToCore(
            this->who(), uri, {"setValue", X::uriParams.uriSetterName},
            [&](char* copy, SipError* err) { return X::uriParams.uriSetter(this->coreHeader(), copy, err); });
    }

    /// The first parameter of that name (any case), counted for the caller, who releases it with
    /// sip_freeSipParam; its position goes to `index`. Null when none.
    SipParam* getSipParam(char const* name, unsigned int& index) const
    {
        if (!this->usable("getSipParam") || !this->labelGiven("getSipParam", name))
            return nullptr;
        return params().fetch(name, index).release();
    }
    /// The first value of that parameter; null when it is absent or has no value.
    char const* getParam(char const* name) const
    {
        unsigned int index = 0;
        ParamRef const param(getSipParam(name, index));
        return param ? params().firstValue(param.get(), "getParam") : nullptr;
    }
    /// A value sets the first value (a new parameter goes first), "" leaves the parameter without
    /// value, null removes it. 0 or -1.
    int setParam(char const* name, char const* value)
    {
        if (!this->usable("setParam") || !this->labelGiven("setParam", name))
            return -1;
        return params().set(name, value);
    }

    /// The prefix, the URI and the parameters (";name=value") into `out`, emptied first when
    /// `bAppend` is 0. -1 (`out` untouched) without core header, or when the parameters cannot be
    /// formed (what was put into `out` stays).
    int asString(CBrvStr& out, char bAppend) const
    {
        if (!this->usable(X::uriParams.asStringMethod))
            return -1;
        if (!bAppend)
            out = "";
        SIP_TRACE(TRACE_STACK, "%4x [%s::%s]", this->getInstNumber(), X::traits.className,
                  X::uriParams.asStringMethod);
        out << X::uriParams.prefix << getUri();
        SipList const* list = &this->template body<SipValueParamsHeader>()->slParam;
        SipError err = E_NO_ERROR;
        auto const formed = stack::formInScratchBuffer([&](char* limit, char** cursor) {
            return sip_formSipParamList(limit, cursor, list, ";", 1, &err);
        });
        if (!formed) {
            this->trace(X::uriParams.asStringMethod, "Failed to form the params as string");
            return -1;
        }
        out << *formed;
        return 0;
    }

    /// The text form into `out`, or to standard error whatever the trace mask.
    void dump(CBrvStr* out) const
    {
        CBrvStr text;
        asString(text, 0);
        if (out)
            *out = text;
        else
            std::fprintf(stderr, "%4x \nSIP-URL: %s", this->getInstNumber(), text.chars());
    }

protected:
    using HeaderFamily<X>::HeaderFamily;
    UriParamsHeader() = default;
    explicit UriParamsHeader(char const* uri)
    {
        if (this->holdsBody() && uri)
            setUri(uri);
    }

    /// One pair of the equality: both present and equal without regard to case, or both absent,
    /// go on; otherwise false with the pair's trace.
    static bool samePair(char const* a, char const* b, char const* differTrace, char const* onlyOneTrace,
                         unsigned int instNumber)
    {
        if (!a && !b)
            return true;
        if (a && b && strcasecmp(a, b) == 0)
            return true;
        SIP_TRACE(TRACE_STACK, "%4x %s%s", instNumber, X::uriParams.equalityTrace,
                  a && b ? differTrace : onlyOneTrace);
        return false;
    }

private:
    HeaderParams params() const { return HeaderParams(this->coreHeader(), X::paramAccess, this->who()); }
};
