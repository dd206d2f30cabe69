#pragma once

// Addresses: SIP and SIPS URLs, tel URLs and other absolute URIs.

#include <sip/platform/parser/SipParam.h>

/// Kind of an address, as the core numbers it.
enum en_AddrType : int
{
    SipAddrSipUri = 0,
    SipAddrSipSUri = 1,
    SipAddrReqUri = 2, ///< any other absolute URI, held as one text
    SipAddrAny = 3,
};

/// A sip or sips URL. Texts are held as they stand on the wire (escaped); the port is a pointer to
/// its value, null when the URL carries none. pHeader is the header part without "?".
struct SipUrl : SipCounted
{
    char* pUser = nullptr;
    char* pPassword = nullptr;
    char* pHost = nullptr;
    SipU16bit* dPort = nullptr;
    SipParamList slParam;
    char* pHeader = nullptr;
    ~SipUrl();
};

/// The global number of a tel URL ("+" and digits, then its parts).
struct TelGlobalNum : SipCounted
{
    char* pBaseNo = nullptr;
    char* pIsdnSubAddr = nullptr;
    char* pPostDial = nullptr;
    SipList slAreaSpecifier{sip_freeString};
    SipParamList slParams;
    ~TelGlobalNum();
};
/// The local number of a tel URL.
struct TelLocalNum : SipCounted
{
    char* pLocalPhoneDigit = nullptr;
    char* pIsdnSubAddr = nullptr;
    char* pPostDial = nullptr;
    SipList slAreaSpecifier{sip_freeString};
    SipParamList slParams;
    ~TelLocalNum();
};
/// A tel URL: a global or a local number. The count comes last, as callers read the two first.
struct TelUrl
{
    TelGlobalNum* pGlobal = nullptr;
    TelLocalNum* pLocal = nullptr;
    SipU32bit dRefCount = 1;
    ~TelUrl();
};

/// An address: a URL (sip, sips) or the text of another URI.
struct SipAddrSpec : SipCounted
{
    en_AddrType dType = SipAddrSipUri;
    union {
        SipUrl* pSipUrl;
        char* pUri;
    } u{nullptr};
    ~SipAddrSpec();
};

SipBool sip_initSipAddrSpec(SipAddrSpec** addr, en_AddrType type, SipError* err);
void sip_freeSipAddrSpec(SipAddrSpec* addr);
SipBool sip_cloneSipAddrSpec(SipAddrSpec* to, SipAddrSpec const* from, SipError* err);
SipBool sip_initSipUrl(SipUrl** url, SipError* err);
void sip_freeSipUrl(SipUrl* url);
SipBool sip_cloneSipUrl(SipUrl* to, SipUrl const* from, SipError* err);

SipBool sip_getUrlFromAddrSpec(SipAddrSpec const* addr, SipUrl** url, SipError* err);
SipBool sip_setUrlInAddrSpec(SipAddrSpec* addr, SipUrl* url, SipError* err);
SipBool sip_getSipUrlFromAddrSpec(SipAddrSpec const* addr, SipUrl** url, SipError* err);
SipBool sip_getSipsUrlFromAddrSpec(SipAddrSpec const* addr, SipUrl** url, SipError* err);
SipBool sip_getUriFromAddrSpec(SipAddrSpec const* addr, char** uri, SipError* err);
SipBool sip_setUriInAddrSpec(SipAddrSpec* addr, char* uri, SipError* err);
SipBool sip_areThereParamsinAddrSpec(SipAddrSpec const* addr, SipError* err);

SipBool sip_getUserFromUrl(SipUrl const* url, char** user, SipError* err);
SipBool sip_setUserInUrl(SipUrl* url, char* user, SipError* err);
SipBool sip_getPasswordFromUrl(SipUrl const* url, char** password, SipError* err);
SipBool sip_setPasswordInUrl(SipUrl* url, char* password, SipError* err);
SipBool sip_getHostFromUrl(SipUrl const* url, char** host, SipError* err);
SipBool sip_setHostInUrl(SipUrl* url, char* host, SipError* err);
SipBool sip_getPortFromUrl(SipUrl const* url, SipU16bit* port, SipError* err);
SipBool sip_setPortInUrl(SipUrl* url, SipU16bit port, SipError* err);
SipBool sip_getHeaderFromUrl(SipUrl const* url, char** header, SipError* err);
SipBool sip_setHeaderInUrl(SipUrl* url, char* header, SipError* err);
SipBool sip_getUrlParamCountFromUrl(SipUrl const* url, SipU32bit* count, SipError* err);
SipBool sip_getUrlParamAtIndexFromUrl(SipUrl const* url, SipParam** param, SipU32bit index, SipError* err);
SipBool sip_setUrlParamAtIndexInUrl(SipUrl* url, SipParam* param, SipU32bit index, SipError* err);
SipBool sip_insertUrlParamAtIndexInUrl(SipUrl* url, SipParam* param, SipU32bit index, SipError* err);
SipBool sip_deleteUrlParamAtIndexInUrl(SipUrl* url, SipU32bit index, SipError* err);

namespace sip::core {
/// A new deep copy of a URL, and of an address (null for null): what the clones make in one pass.
SipUrl* copyUrl(SipUrl const& from);
SipAddrSpec* copyAddr(SipAddrSpec const* from);
} // namespace sip::core

/// Parses a whole URI text into the address (replacing what it held): sip and sips URLs into their
/// parts, any other scheme as one text. Refuses what the URI grammar does not allow.
SipBool sip_setAddrSpecFromString(SipAddrSpec** addr, char const* text, SipError* err);

SipBool sip_initTelUrl(TelUrl** tel, SipError* err);
void sip_freeTelUrl(TelUrl* tel);
SipBool sip_cloneTelUrl(TelUrl* to, TelUrl const* from, SipError* err);
SipBool sip_initTelGlobalNum(TelGlobalNum** global, SipError* err);
SipBool sip_initTelLocalNum(TelLocalNum** local, SipError* err);
void sip_freeTelGlobalNum(TelGlobalNum* global);
void sip_freeTelLocalNum(TelLocalNum* local);
/// True (and the parsed URL) when the address is an other URI whose text is a tel URL.
SipBool sip_isTelUrl(SipAddrSpec const* addr, SipError* err);
SipBool sip_getTelUrlFromAddrSpec(SipAddrSpec const* addr, TelUrl** tel, SipError* err);
SipBool sip_setTelUrlInAddrSpec(SipAddrSpec* addr, TelUrl* tel, SipError* err);

/// Writes the address at *cursor, never past limit (the last byte that may be written, which gets
/// the terminating NUL); moves the cursor to the end of the text. E_BUFFER_OVERFLOW when it does
/// not fit, and nothing is written then.
SipBool sip_formAddrSpec(char* limit, char** cursor, SipAddrSpec const* addr, SipError* err);
/// Writes a list of SipParam* as `<separator>name=value...`; with leadingSeparator 0 the first item
/// has no separator. Same buffer rules as sip_formAddrSpec.
SipBool sip_formSipParamList(char* limit, char** cursor, SipList const* params, char const* separator,
                             SipU8bit leadingSeparator, SipError* err);
