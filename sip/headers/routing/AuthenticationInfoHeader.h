#pragma once

// Authentication-Info and Proxy-Authentication-Info: one design, two kinds.

#include <sip/headers/HeaderFamily.h>
#include <sip/headers/NameValuePairs.h>
#include <sip/headers/routing/DigestParams.h>
#include <sip/stack/ParamLabels.h>

/// What one Authentication-Info kind says of itself.
struct AuthInfoTexts
{
    NameValueListAccess pairs;
    char const* alarmWord; ///< names the class in its alarms
};

/// Base of the Authentication-Info kinds X, which a server (or proxy) sends after a successful
/// digest authentication: name-value pairs in their wire form. A setter always adds a pair in
/// front, so a getter gives the value set last; nothing is ever replaced or removed.
template <class X> class AuthenticationInfoHeader : public HeaderFamily<X>
{
public:
    char const* getMessageQop() const { return getParam(stack::QOP_PARAM_LABEL); }
    char const* getNonceCount() const { return getParam(stack::N_ONCE_COUNT_PARAM_LABEL); }
    char const* getRespAuth() const { return getParam(stack::RESPONSE_AUTH_PARAM_LABEL); }
    char const* getCNonce() const { return getParam(stack::C_N_ONCE_PARAM_LABEL); }
    char const* getNextNonce() const { return getParam(stack::NEXT_NONCE_PARAM_LABEL); }
    /// The setters store their value quoted, but the nonce count ("%08x").
    int setMessageQop(char const* value) { return setParam(stack::QOP_PARAM_LABEL, value, 1); }
    int setNonceCount(int count)
    {
        return setParam(stack::N_ONCE_COUNT_PARAM_LABEL, sip::headers::nonceCountText(count).c_str(), 0);
    }
    int setRespAuth(char const* value) { return setParam(stack::RESPONSE_AUTH_PARAM_LABEL, value, 1); }
    int setCNonce(char const* value) { return setParam(stack::C_N_ONCE_PARAM_LABEL, value, 1); }
    int setNextNonce(char const* value) { return setParam(stack::NEXT_NONCE_PARAM_LABEL, value, 1); }

    /// The value of the first pair of that name (without regard to case), as stored and owned by
    /// the header; null when there is none or it has no value (a later pair of the name is never
    /// looked at).
    char const* getParam(char const* label) const
    {
        if (!usable("getParam") || !labelGiven("getParam", label))
            return nullptr;
        return pairs().findFirst(label);
    }
    /// Adds the pair in front of all others, the value quoted first when `quoted` is not 0. 0, or
    /// -1 (nothing changed) when the core refuses.
    int setParam(char const* label, char const* value, char quoted)
    {
        if (!usable("setParam") || !labelGiven("setParam", label))
            return -1;
        char* stored = sip::headers::digestForm(value, quoted);
        if (pairs().addFirst(label, stored, "setParam") != 0)
            return -1;
        SIP_TRACE(TRACE_STACK, "[%s::setParam] %s: %s", X::traits.className, label, getParam(label));
        return 0;
    }

    /// A core header is held; a header without pairs is valid.
    bool isValid() const override { return usable("isValid"); }

protected:
    using HeaderFamily<X>::HeaderFamily;
    AuthenticationInfoHeader() = default;

private:
    bool usable(char const* method) const
    {
        if (this->holdsBody())
            return true;
        SIP_TRACE(TRACE_STACK, "[%s::%s] Internal structure is not valid", X::traits.className, method);
        return false;
    }
    bool labelGiven(char const* method, char const* label) const
    {
        if (label)
            return true;
        SIP_TRACE(TRACE_STACK, "[%s::%s] pcszParamLabel parameter is not valid", X::traits.className, method);
        return false;
    }
    NameValuePairs pairs() const
    {
        return NameValuePairs(this->coreHeader(), X::authInfo.pairs,
                              {this->getInstNumber(), X::authInfo.alarmWord});
    }
};
