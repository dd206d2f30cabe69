#include <sip/headers/core/CSipCallID.h>

#include <strings.h>

CSipCallID::CSipCallID(char const* value)
{
    if (holdsBody() && value)
        setValue(value);
}

char const* CSipCallID::getValue() const
{
    if (!usable("getValue"))
        return nullptr;
    return body<SipCallIdHeader>()->pValue;
}

int CSipCallID::setValue(char const* value)
{
    return setText(sip_setValueInCallIdHdr, value, {"setValue", "sip_setValueInCallIdHdr"});
}

bool CSipCallID::isValid() const
{
    SipCallIdHeader const* callId = body<SipCallIdHeader>();
    return callId && callId->pValue;
}

void CSipCallID::dump(CBrvStr* out) const
{
    SipCallIdHeader const* callId = body<SipCallIdHeader>();
    dumpText(out, labelled(callId ? callId->pValue : nullptr));
}

bool operator==(CSipCallID const& a, CSipCallID const& b)
{
    return CSipCallID::passesGate(a, b) && strcasecmp(a.getValue(), b.getValue()) == 0;
}

bool operator!=(CSipCallID const& a, CSipCallID const& b)
{
    return !(a == b);
}
