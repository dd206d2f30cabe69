#include <sip/headers/session/CSipSubscriptionState.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>
#include <sip/stack/ParamLabels.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <strings.h>

using stack::SipSubStateReason;

ParamListAccess const CSipSubscriptionState::paramAccess{
    .count = sip_impp_getParamCountFromSubscriptionStateHdr,
    .getAt = sip_impp_getParamAtIndexFromSubscriptionStateHdr,
    .insertAt = sip_impp_insertParamAtIndexInSubscriptionStateHdr,
    .deleteAt = sip_impp_deleteParamAtIndexInSubscriptionStateHdr,
    .countName = "sip_impp_getParamCountFromSubscriptionStateHdr",
    .getAtName = "sip_impp_getParamAtIndexFromSubscriptionStateHdr",
    .getAtNameInSet = "sip_impp_getParamAtIndexFromSubscriptionState",
    .insertName = "sip_impp_insertParamAtIndexInSubscriptionState",
    .deleteName = "sip_impp_deleteParamAtIndex",
    .countLabel = "getParamsCount",
};

CSipSubscriptionState::CSipSubscriptionState(char const* subState)
{
    if (holdsBody() && subState)
        setSubState(subState);
}

char const* CSipSubscriptionState::getSubState() const
{
    if (!usable("getSubState"))
        return nullptr;
    return body<SipValueParamsHeader>()->pValue;
}

int CSipSubscriptionState::setSubState(char const* subState)
{
    return setText(sip_impp_setSubStateInSubscriptionStateHdr, subState,
                   {"setSubState", "sip_impp_setSubStateInSubscriptionStateHdr"});
}

int CSipSubscriptionState::isSubState(char const* state) const
{
    char const* subState = getSubState();
    return subState && strcasecmp(subState, state) == 0 ? 1 : 0;
}

int CSipSubscriptionState::setReason(SipSubStateReason reason, char const* text)
{
    switch (reason) {
    case stack::SubReasonNone:
        return setParam(stack::REASON_PARAM_LABEL, nullptr);
    case stack::SubReasonOther:
        return setParam(stack::REASON_PARAM_LABEL, text);
    default:
        if (reason < stack::SubReasonNone || reason > stack::SubReasonOther)
            return -1;
        return setParam(stack::REASON_PARAM_LABEL, stack::SipSubStateReasonChars[reason]);
    }
}

SipSubStateReason CSipSubscriptionState::getReason() const
{
    char const* text = getReasonAsString();
    if (!text)
        return stack::SubReasonNone;
    for (int reason = stack::SubReasonDeactivated; reason <= stack::SubReasonNoResource; ++reason)
        if (strcasecmp(text, stack::SipSubStateReasonChars[reason]) == 0)
            return static_cast<SipSubStateReason>(reason);
    return stack::SubReasonNone;
}

int CSipSubscriptionState::setNumber(char const* label, unsigned int value)
{
    return setParam(label, std::to_string(value).c_str());
}

int CSipSubscriptionState::getNumber(char const* label, unsigned int& out) const
{
    char const* text = getParam(label);
    if (!text)
        return -1;
    // A peer's number past 32 bits is held at the largest, as a 32-bit strtoul does: it must not
    // wrap to a short delay.
    unsigned long long const value = std::strtoull(text, nullptr, 10);
    out = value > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(value);
    return 0;
}

bool CSipSubscriptionState::isValid() const
{
    SipValueParamsHeader const* state = body<SipValueParamsHeader>();
    return state && state->pValue;
}

void CSipSubscriptionState::dump(CBrvStr* out) const
{
    SipValueParamsHeader const* state = body<SipValueParamsHeader>();
    dumpText(out, labelled(state ? state->pValue : nullptr));
}

bool operator==(CSipSubscriptionState const& a, CSipSubscriptionState const& b)
{
    return CSipSubscriptionState::passesGate(a, b) && strcasecmp(a.getSubState(), b.getSubState()) == 0;
}

bool operator!=(CSipSubscriptionState const& a, CSipSubscriptionState const& b)
{
    return !(a == b);
}
