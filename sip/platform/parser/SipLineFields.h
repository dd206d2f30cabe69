#pragma once

// Field functions of Via and Contact headers, Contact parameters, Expires structures, the start
// lines, and the text of a message's parts. Getters give the structure's own text and, for
// structures, a reference that the caller drops; setters take malloc texts (null clears), share
// the structures they are given and refuse CR and LF.

#include <sip/platform/parser/SipMessage.h>

SipBool sip_getSentProtocolFromViaHdr(SipHeader const* header, char** protocol, SipError* err);
SipBool sip_setSentProtocolInViaHdr(SipHeader* header, char* protocol, SipError* err);
SipBool sip_getSentByFromViaHdr(SipHeader const* header, char** sentBy, SipError* err);
SipBool sip_setSentByInViaHdr(SipHeader* header, char* sentBy, SipError* err);
SipBool sip_getViaParamCountFromViaHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getViaParamAtIndexFromViaHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                         SipError* err);
SipBool sip_insertViaParamAtIndexInViaHdr(SipHeader* header, SipParam* param, SipU32bit index, SipError* err);
SipBool sip_setViaParamAtIndexInViaHdr(SipHeader* header, SipParam* param, SipU32bit index, SipError* err);
SipBool sip_deleteViaParamAtIndexInViaHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getCommentFromViaHdr(SipHeader const* header, char** comment, SipError* err);

/// Kind 19 (an address) or 20 (the wildcard "*") of a Contact.
SipBool sip_getContactTypeFromContactHdr(SipHeader const* header, en_ContactType* type, SipError* err);
SipBool sip_getDispNameFromContactHdr(SipHeader const* header, char** name, SipError* err);
SipBool sip_setDispNameInContactHdr(SipHeader* header, char* name, SipError* err);
SipBool sip_getAddrSpecFromContactHdr(SipHeader const* header, SipAddrSpec** addr, SipError* err);
SipBool sip_setAddrSpecInContactHdr(SipHeader* header, SipAddrSpec* addr, SipError* err);
SipBool sip_getContactParamsCountFromContactHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getContactParamAtIndexFromContactHdr(SipHeader const* header, SipContactParam** param,
                                                 SipU32bit index, SipError* err);
SipBool sip_insertContactParamAtIndexInContactHdr(SipHeader* header, SipContactParam* param, SipU32bit index,
                                                  SipError* err);
SipBool sip_setContactParamAtIndexInContactHdr(SipHeader* header, SipContactParam* param, SipU32bit index,
                                               SipError* err);
SipBool sip_deleteContactParamAtIndexInContactHdr(SipHeader* header, SipU32bit index, SipError* err);

SipBool sip_getTypeFromContactParam(SipContactParam const* param, en_ContactParamsType* type, SipError* err);
SipBool sip_getQvalueFromContactParam(SipContactParam const* param, char** qvalue, SipError* err);
SipBool sip_setQvalueInContactParam(SipContactParam* param, char* qvalue, SipError* err);
SipBool sip_getExpiresFromContactParam(SipContactParam const* param, SipExpiresStruct** expires,
                                       SipError* err);
SipBool sip_setExpiresInContactParam(SipContactParam* param, SipExpiresStruct* expires, SipError* err);
SipBool sip_getExtensionAttrFromContactParam(SipContactParam const* param, char** attr, SipError* err);
SipBool sip_setExtensionAttrInContactParam(SipContactParam* param, char* attr, SipError* err);

/// Seconds of an expires structure; E_INV_TYPE for one in the date form. Setting seconds turns a
/// date into seconds.
SipBool sip_getSecondsFromExpires(SipExpiresStruct const* expires, SipU32bit* seconds, SipError* err);
SipBool sip_setSecondsInExpires(SipExpiresStruct* expires, SipU32bit seconds, SipError* err);
SipBool sip_getDateFromExpires(SipExpiresStruct const* expires, char** date, SipError* err);

SipBool sip_getMethodFromReqLine(SipReqLine const* line, char** method, SipError* err);
SipBool sip_setMethodInReqLine(SipReqLine* line, char* method, SipError* err);
SipBool sip_getVersionFromReqLine(SipReqLine const* line, char** version, SipError* err);
SipBool sip_setVersionInReqLine(SipReqLine* line, char* version, SipError* err);
SipBool sip_getAddrSpecFromReqLine(SipReqLine const* line, SipAddrSpec** addr, SipError* err);
SipBool sip_setAddrSpecInReqLine(SipReqLine* line, SipAddrSpec* addr, SipError* err);

SipBool sip_getVersionFromStatusLine(SipStatusLine const* line, char** version, SipError* err);
SipBool sip_setVersionInStatusLine(SipStatusLine* line, char* version, SipError* err);
SipBool sip_getStatusCodeNumFromStatusLine(SipStatusLine const* line, SipU16bit* code, SipError* err);
/// Codes outside 100 to 699 are refused.
SipBool sip_setStatusCodeNumInStatusLine(SipStatusLine* line, SipU16bit code, SipError* err);
SipBool sip_getReasonFromStatusLine(SipStatusLine const* line, char** reason, SipError* err);
SipBool sip_setReasonInStatusLine(SipStatusLine* line, char* reason, SipError* err);

/// The start line of a request or response message (the same as sip_getReqLine and the others).
SipBool sip_getReqLineFromSipReqMsg(SipMessage const* message, SipReqLine** line, SipError* err);
SipBool sip_setReqLineInSipReqMsg(SipMessage* message, SipReqLine* line, SipError* err);
SipBool sip_getStatusLineFromSipRespMsg(SipMessage const* message, SipStatusLine** line, SipError* err);
SipBool sip_setStatusLineInSipRespMsg(SipMessage* message, SipStatusLine* line, SipError* err);

/// Texts of parts of a message as the encoder writes them, without line end, in malloc memory
/// that the caller frees (fast_memfree of pool 6, or free): "Name: value" for a header, the start
/// line for the others.
SipBool sip_getHeaderAsStringAtIndex(SipMessage const* message, en_HeaderType kind, char** text,
                                     SipU32bit index, SipError* err);
SipBool sip_getReqLineAsString(SipMessage const* message, char** text, SipError* err);
SipBool sip_getStatusLineAsString(SipMessage const* message, char** text, SipError* err);
