#pragma once

// Addresses, continued: the written port of a URL and the parts of the two numbers of a tel URL
// (RFC 2806). Same conventions as SipAddr.h.

#include <sip/platform/parser/SipAddr.h>

/// Memory classes of sip_memfree: what a block is, and so how it goes.
enum SipMemClass : SipU32bit
{
    SIP_MEM_URL_PORT = 6, ///< the value behind SipUrl::dPort
};
/// Frees a block of the core's of the class and clears *block; E_INV_PARAM for an unknown class.
SipBool sip_memfree(SipU32bit memClass, void** block, SipError* err);

// The parts of a local number. Texts go in as malloc texts (owned after success); parameters are
// shared (the number takes its own reference); the getters hand out the number's own texts and a
// counted reference on a parameter.
SipBool sip_setLocalPhoneDigitInTelLocalNum(TelLocalNum* num, char* digits, SipError* err);
SipBool sip_getLocalPhoneDigitFromTelLocalNum(TelLocalNum const* num, char** digits, SipError* err);
SipBool sip_setIsdnNoInTelLocalNum(TelLocalNum* num, char* isdn, SipError* err);
SipBool sip_getIsdnNoFromTelLocalNum(TelLocalNum const* num, char** isdn, SipError* err);
SipBool sip_setPostdialInTelLocalNum(TelLocalNum* num, char* postdial, SipError* err);
SipBool sip_getPostdialFromTelLocalNum(TelLocalNum const* num, char** postdial, SipError* err);
SipBool sip_getAreaSpecifierCountFromTelLocalNum(TelLocalNum const* num, SipU32bit* count, SipError* err);
SipBool sip_getAreaSpecifierAtIndexFromTelLocalNum(TelLocalNum const* num, char** area, SipU32bit index,
                                                   SipError* err);
SipBool sip_setAreaSpecifierAtIndexInTelLocalNum(TelLocalNum* num, char* area, SipU32bit index,
                                                 SipError* err);
SipBool sip_insertAreaSpecifierAtIndexInTelLocalNum(TelLocalNum* num, char* area, SipU32bit index,
                                                    SipError* err);
SipBool sip_deleteAreaSpecifierAtIndexInTelLocalNum(TelLocalNum* num, SipU32bit index, SipError* err);
SipBool sip_getParamCountFromTelLocalNum(TelLocalNum const* num, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromTelLocalNum(TelLocalNum const* num, SipParam** param, SipU32bit index,
                                           SipError* err);
SipBool sip_setParamAtIndexInTelLocalNum(TelLocalNum* num, SipParam* param, SipU32bit index, SipError* err);
SipBool sip_insertParamAtIndexInTelLocalNum(TelLocalNum* num, SipParam* param, SipU32bit index,
                                            SipError* err);
SipBool sip_deleteParamAtIndexInTelLocalNum(TelLocalNum* num, SipU32bit index, SipError* err);

// The parts of a global number, the same way.
SipBool sip_setBaseNoInTelGlobalNum(TelGlobalNum* num, char* base, SipError* err);
SipBool sip_getBaseNoFromTelGlobalNum(TelGlobalNum const* num, char** base, SipError* err);
SipBool sip_setIsdnNoInTelGlobalNum(TelGlobalNum* num, char* isdn, SipError* err);
SipBool sip_getIsdnNoFromTelGlobalNum(TelGlobalNum const* num, char** isdn, SipError* err);
SipBool sip_setPostdialInTelGlobalNum(TelGlobalNum* num, char* postdial, SipError* err);
SipBool sip_getPostdialFromTelGlobalNum(TelGlobalNum const* num, char** postdial, SipError* err);
SipBool sip_getAreaSpecifierCountFromTelGlobalNum(TelGlobalNum const* num, SipU32bit* count, SipError* err);
SipBool sip_getAreaSpecifierAtIndexFromTelGlobalNum(TelGlobalNum const* num, char** area, SipU32bit index,
                                                    SipError* err);
SipBool sip_setAreaSpecifierAtIndexInTelGlobalNum(TelGlobalNum* num, char* area, SipU32bit index,
                                                  SipError* err);
SipBool sip_insertAreaSpecifierAtIndexInTelGlobalNum(TelGlobalNum* num, char* area, SipU32bit index,
                                                     SipError* err);
SipBool sip_deleteAreaSpecifierAtIndexInTelGlobalNum(TelGlobalNum* num, SipU32bit index, SipError* err);
SipBool sip_getParamCountFromTelGlobalNum(TelGlobalNum const* num, SipU32bit* count, SipError* err);
SipBool sip_getParamAtIndexFromTelGlobalNum(TelGlobalNum const* num, SipParam** param, SipU32bit index,
                                            SipError* err);
SipBool sip_setParamAtIndexInTelGlobalNum(TelGlobalNum* num, SipParam* param, SipU32bit index, SipError* err);
SipBool sip_insertParamAtIndexInTelGlobalNum(TelGlobalNum* num, SipParam* param, SipU32bit index,
                                             SipError* err);
SipBool sip_deleteParamAtIndexInTelGlobalNum(TelGlobalNum* num, SipU32bit index, SipError* err);
