#pragma once

// Body types of the core header kinds. Every text is malloc memory owned by the body; a getter
// hands out the body's own text, a setter takes a malloc text (null clears) and owns it on success.

#include <sip/platform/parser/SipAddr.h>
#include <sip/platform/parser/SipHeader.h>

/// A header kept as it came: its name and its value text. Kind SipHdrTypeUnknown, and every kind
/// that is not parsed (by the decode's table, or because it has no grammar yet).
struct SipUnknownHeader : SipCounted
{
    char* pName = nullptr;
    char* pBody = nullptr;
    ~SipUnknownHeader();
    void assign(SipUnknownHeader const& from);
};

struct SipCallIdHeader : SipCounted
{
    char* pValue = nullptr;
    ~SipCallIdHeader();
    void assign(SipCallIdHeader const& from);
};

struct SipCseqHeader : SipCounted
{
    SipU32bit dSeqNum = 0;
    char* pMethod = nullptr;
    ~SipCseqHeader();
    void assign(SipCseqHeader const& from);
};

enum en_ExpiresType : int
{
    SipExpDate = 0,
    SipExpSeconds = 1,
    SipExpAny = 2,
};

/// Expires (kinds 7, 8) and the expires of a Contact: delta seconds or an HTTP date text.
struct SipExpiresStruct : SipCounted
{
    en_ExpiresType dType = SipExpSeconds;
    SipU32bit dSec = 0;
    char* pDate = nullptr;
    ~SipExpiresStruct();
    void assign(SipExpiresStruct const& from);
};
using SipExpiresHeader = SipExpiresStruct;

struct SipContentLengthHeader : SipCounted
{
    SipU32bit dLength = 0;
    void assign(SipContentLengthHeader const& from) { dLength = from.dLength; }
};

/// Content-Type: "type/subtype" and its parameters.
struct SipContentTypeHeader : SipCounted
{
    char* pMediaType = nullptr;
    SipParamList slParam;
    ~SipContentTypeHeader();
    void assign(SipContentTypeHeader const& from);
};

/// To, From, Refer-To, Referred-By and the other name-addr headers: the address comes first, then
/// the display name (as it came, quotes included), the tags (To and From) and the other parameters.
struct SipNameAddrHeader : SipCounted
{
    SipAddrSpec* pAddrSpec = nullptr;
    char* pDispName = nullptr;
    SipList slTag{sip_freeString};
    SipParamList slParam;
    ~SipNameAddrHeader();
    void assign(SipNameAddrHeader const& from);
};
using SipToHeader = SipNameAddrHeader;
using SipFromHeader = SipNameAddrHeader;
using SipReferToHeader = SipNameAddrHeader;
using SipReferredByHeader = SipNameAddrHeader;

enum en_ContactParamsType : int
{
    SipCParamQvalue = 0,
    SipCParamExpires = 1,
    SipCParamExtension = 2,
    SipCParamAny = 3,
};

/// One parameter of a Contact: q, expires, or any other (kept as "name" or "name=value").
struct SipContactParam : SipCounted
{
    en_ContactParamsType dType = SipCParamExtension;
    char* pQValue = nullptr;
    SipExpiresStruct* pExpire = nullptr;
    char* pExtensionAttr = nullptr;
    ~SipContactParam();
    void assign(SipContactParam const& from);
};

enum en_ContactType : int
{
    SipContactNormal = 0,
    SipContactWildCard = 1,
};

/// Contact (kinds 19, 20): an address with its parameters, or the wildcard "*".
struct SipContactHeader : SipCounted
{
    SipAddrSpec* pAddrSpec = nullptr;
    char* pDispName = nullptr;
    en_ContactType dType = SipContactNormal;
    SipList slContactParam;
    SipContactHeader();
    ~SipContactHeader();
    void assign(SipContactHeader const& from);
};

/// Via: "SIP/2.0/UDP", the sent-by ("host[:port]") and the parameters.
struct SipViaHeader : SipCounted
{
    char* pSentProtocol = nullptr;
    char* pSentBy = nullptr;
    SipParamList slParam;
    char* pComment = nullptr;
    ~SipViaHeader();
    void assign(SipViaHeader const& from);
};

SipBool sip_initSipContactParam(SipContactParam** param, en_ContactParamsType type, SipError* err);
void sip_freeSipContactParam(SipContactParam* param);
SipBool sip_initSipExpiresStruct(SipExpiresStruct** expires, en_ExpiresType type, SipError* err);
void sip_freeSipExpiresStruct(SipExpiresStruct* expires);
