#include <sip/platform/parser/SipCoreHeaderFields.h>
#include <sip/platform/parser/SipFieldAccess.h>

using namespace sip::core;

SipBool sip_getValueFromCallIdHdr(SipHeader const* header, char** value, SipError* err)
{
    return getTextField(header, SipHdrTypeCallId, &SipCallIdHeader::pValue, value, err);
}
SipBool sip_setValueInCallIdHdr(SipHeader* header, char* value, SipError* err)
{
    return setTextField(header, SipHdrTypeCallId, &SipCallIdHeader::pValue, value, err);
}

SipBool sip_getNameFromUnknownHdr(SipHeader const* header, char** name, SipError* err)
{
    return getTextField(header, SipHdrTypeUnknown, &SipUnknownHeader::pName, name, err);
}
SipBool sip_setNameInUnknownHdr(SipHeader* header, char* name, SipError* err)
{
    return setTextField(header, SipHdrTypeUnknown, &SipUnknownHeader::pName, name, err);
}
SipBool sip_getBodyFromUnknownHdr(SipHeader const* header, char** body, SipError* err)
{
    return getTextField(header, SipHdrTypeUnknown, &SipUnknownHeader::pBody, body, err);
}
SipBool sip_setBodyInUnknownHdr(SipHeader* header, char* body, SipError* err)
{
    return setTextField(header, SipHdrTypeUnknown, &SipUnknownHeader::pBody, body, err);
}
