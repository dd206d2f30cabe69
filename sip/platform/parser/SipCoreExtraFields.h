#pragma once

// Field functions of the CSeq, Expires, Content-Type and name-addr header kinds that the header
// classes call: each takes the header shell and reads or writes one field of its body. Getters give
// the body's own text; setters take malloc texts (null clears) and refuse CR and LF.

#include <sip/platform/parser/SipCoreHeaders.h>

SipBool sip_getSeqNumFromCseqHdr(SipHeader const* header, SipU32bit* number, SipError* err);
SipBool sip_setSeqNumInCseqHdr(SipHeader* header, SipU32bit number, SipError* err);
SipBool sip_getMethodFromCseqHdr(SipHeader const* header, char** method, SipError* err);
SipBool sip_setMethodInCseqHdr(SipHeader* header, char* method, SipError* err);

/// The seconds of an Expires (or Expires(Sec)) header; setting them turns a date into seconds.
SipBool sip_getSecondsFromExpiresHdr(SipHeader const* header, SipU32bit* seconds, SipError* err);
SipBool sip_setSecondsInExpiresHdr(SipHeader* header, SipU32bit seconds, SipError* err);

SipBool sip_getMediaTypeFromContentTypeHdr(SipHeader const* header, char** type, SipError* err);
SipBool sip_setMediaTypeInContentTypeHdr(SipHeader* header, char* type, SipError* err);
SipBool sip_getParamCountFromContentTypeHdr(SipHeader const* header, SipU32bit* count, SipError* err);
/// The parameter with a reference for the caller (sip_freeSipParam).
SipBool sip_getParamAtIndexFromContentTypeHdr(SipHeader const* header, SipParam** param, SipU32bit index,
                                              SipError* err);
/// Shares the parameter: the header takes its own reference.
SipBool sip_insertParamAtIndexInContentTypeHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                               SipError* err);
SipBool sip_setParamAtIndexInContentTypeHdr(SipHeader* header, SipParam* param, SipU32bit index,
                                            SipError* err);
SipBool sip_deleteParamAtIndexInContentTypeHdr(SipHeader* header, SipU32bit index, SipError* err);

// Tags of To and From: a list of texts; the getter gives the list's own text, the inserter takes a
// malloc text.
SipBool sip_getTagCountFromToHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getTagAtIndexFromToHdr(SipHeader const* header, char** tag, SipU32bit index, SipError* err);
SipBool sip_insertTagAtIndexInToHdr(SipHeader* header, char* tag, SipU32bit index, SipError* err);
SipBool sip_deleteTagAtIndexInToHdr(SipHeader* header, SipU32bit index, SipError* err);
SipBool sip_getTagCountFromFromHdr(SipHeader const* header, SipU32bit* count, SipError* err);
SipBool sip_getTagAtIndexFromFromHdr(SipHeader const* header, char** tag, SipU32bit index, SipError* err);
SipBool sip_insertTagAtIndexInFromHdr(SipHeader* header, char* tag, SipU32bit index, SipError* err);
SipBool sip_deleteTagAtIndexInFromHdr(SipHeader* header, SipU32bit index, SipError* err);

// Display names of the name-addr headers, as they stand on the wire (quotes included).
SipBool sip_getDispNameFromToHdr(SipHeader const* header, char** name, SipError* err);
SipBool sip_setDispNameInToHdr(SipHeader* header, char* name, SipError* err);
SipBool sip_getDispNameFromFromHdr(SipHeader const* header, char** name, SipError* err);
SipBool sip_setDispNameInFromHdr(SipHeader* header, char* name, SipError* err);
SipBool sip_getDispNameFromReferToHdr(SipHeader const* header, char** name, SipError* err);
SipBool sip_setDispNameInReferToHdr(SipHeader* header, char* name, SipError* err);
SipBool sip_getDispNameFromReferredByHdr(SipHeader const* header, char** name, SipError* err);
SipBool sip_setDispNameInReferredByHdr(SipHeader* header, char* name, SipError* err);
