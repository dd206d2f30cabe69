#include <sip/headers/session/CSipEvent.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

#include <strings.h>

ParamListAccess const CSipEvent::paramAccess{
    .count = sip_impp_getParamCountFromEventHdr,
    .getAt = sip_impp_getParamAtIndexFromEventHdr,
    .insertAt = sip_impp_insertParamAtIndexInEventHdr,
    .deleteAt = sip_impp_deleteParamAtIndexInEventHdr,
    .countName = "sip_impp_getParamCountFromEventHdr",
    .getAtName = "sip_impp_getParamAtIndexFromEventHdr",
    .getAtNameInSet = "sip_impp_getParamAtIndexFromEvent",
    .insertName = "sip_impp_insertParamAtIndexInEvent",
    .deleteName = "sip_impp_deleteParamAtIndex",
    .countLabel = "getParamsCount",
};

CSipEvent::CSipEvent(char const* eventType)
{
    if (holdsBody() && eventType)
        setEventType(eventType);
}

char const* CSipEvent::getEventType() const
{
    if (!usable("getEventType"))
        return nullptr;
    return body<SipValueParamsHeader>()->pValue;
}

int CSipEvent::setEventType(char const* eventType)
{
    return setText(sip_impp_setEventTypeInEventHdr, eventType,
                   {"setEventType", "sip_impp_setEventTypeInEventHdr"});
}

bool CSipEvent::isValid() const
{
    SipValueParamsHeader const* event = body<SipValueParamsHeader>();
    return event && event->pValue;
}

void CSipEvent::dump(CBrvStr* out) const
{
    SipValueParamsHeader const* event = body<SipValueParamsHeader>();
    dumpText(out, labelled(event ? event->pValue : nullptr));
}

bool operator==(CSipEvent const& a, CSipEvent const& b)
{
    return CSipEvent::passesGate(a, b) && strcasecmp(a.getEventType(), b.getEventType()) == 0;
}

bool operator!=(CSipEvent const& a, CSipEvent const& b)
{
    return !(a == b);
}
