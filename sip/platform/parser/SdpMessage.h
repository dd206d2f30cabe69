#pragma once

// SDP session descriptions (RFC 4566) with their crypto attributes (RFC 4568): the structures, and
// the functions that make, copy, read and change them. Decoding and forming the text are in
// SdpCodec.h.
//
// Every structure is counted (SipCounted): sip_init* makes one with one reference, sip_free* drops
// one. Texts are malloc memory owned by their structure; a setter takes over the heap text it is
// given on success, drops the previous one, and refuses a text holding CR or LF (E_INV_PARAM), so
// that no text of ours can add a line to a body. A NULL text clears the field. A getter of a counted
// element raises its count: the caller drops it with the matching sip_free function. A text getter
// hands out the structure's own text.

#include <sip/platform/parser/SipList.h>
#include <sip/platform/parser/SipTypes.h>

/// o= line.
struct SdpOrigin : SipCounted
{
    char* pUser = nullptr;
    char* pSessionId = nullptr;
    char* pVersion = nullptr;
    char* pNetType = nullptr;
    char* pAddrType = nullptr;
    char* pAddr = nullptr;

    SdpOrigin() = default;
    SdpOrigin(SdpOrigin const&) = delete;
    SdpOrigin& operator=(SdpOrigin const&) = delete;
    ~SdpOrigin();
};

/// c= line.
struct SdpConnection : SipCounted
{
    char* pNetType = nullptr;
    char* pAddrType = nullptr;
    char* pAddr = nullptr;

    SdpConnection() = default;
    SdpConnection(SdpConnection const&) = delete;
    SdpConnection& operator=(SdpConnection const&) = delete;
    ~SdpConnection();
};

/// a= line: a name, and a value unless it is a property attribute (pValue NULL).
struct SdpAttr : SipCounted
{
    char* pName = nullptr;
    char* pValue = nullptr;

    SdpAttr() = default;
    SdpAttr(SdpAttr const&) = delete;
    SdpAttr& operator=(SdpAttr const&) = delete;
    ~SdpAttr();
};

/// One time description: the t= line, its r= lines (texts) and the z= line of the session.
struct SdpTime : SipCounted
{
    char* pStart = nullptr;
    char* pStop = nullptr;
    SipList slRepeat{sip_freeString};
    char* pZone = nullptr;

    SdpTime() = default;
    SdpTime(SdpTime const&) = delete;
    SdpTime& operator=(SdpTime const&) = delete;
    ~SdpTime();
};

/// An "a=crypto:" attribute (RFC 4568) with one "inline:" key.
struct SdpCrypto : SipCounted
{
    SipS32bit dTag = 0;
    char* pCryptoSuite = nullptr;
    char* pKeySalt = nullptr;
    SipS32bit dLifetime = -1; ///< exponent of two, written "|2^n"; -1 when absent
    char* pMki = nullptr;     ///< "value:length", written after "|" as it stands
    SipList slSessionParam{sip_freeString};

    SdpCrypto() = default;
    SdpCrypto(SdpCrypto const&) = delete;
    SdpCrypto& operator=(SdpCrypto const&) = delete;
    ~SdpCrypto();
};

/// One media description: the m= line and the lines under it.
struct SdpMedia : SipCounted
{
    char* pInformation = nullptr;
    SipList slConnection;                ///< SdpConnection*
    SipList slBandwidth{sip_freeString}; ///< texts after "b="
    char* pKey = nullptr;
    char* pFormat = nullptr; ///< the format tokens, separated by blanks
    SipU16bit dPort = 0;
    SipU32bit* pPortNum = nullptr; ///< the count after "port/"; NULL when absent
    char* pProtocol = nullptr;
    SipList slAttr;                           ///< SdpAttr*, without the crypto attributes
    char* pMediaValue = nullptr;              ///< "audio", "video", ...
    SipList slCrypto;                         ///< SdpCrypto*
    SipList slIncorrectLines{sip_freeString}; ///< malformed lines kept by a lenient decode

    SdpMedia();
    SdpMedia(SdpMedia const&) = delete;
    SdpMedia& operator=(SdpMedia const&) = delete;
    ~SdpMedia();
};

/// A session description.
struct SdpMessage : SipCounted
{
    char* pVersion = nullptr;
    SdpOrigin* pOrigin = nullptr;
    char* pSession = nullptr;
    char* pInformation = nullptr;
    char* pUri = nullptr;
    SipList slEmail{sip_freeString};
    SipList slPhone{sip_freeString};
    SdpConnection* pConnection = nullptr;
    SipList slBandwidth{sip_freeString};
    SipList slTime; ///< SdpTime*
    char* pKey = nullptr;
    SipList slAttr;                           ///< SdpAttr*
    SipList slMedia;                          ///< SdpMedia*
    SipList slIncorrectLines{sip_freeString}; ///< malformed session lines kept by a lenient decode

    SdpMessage();
    SdpMessage(SdpMessage const&) = delete;
    SdpMessage& operator=(SdpMessage const&) = delete;
    ~SdpMessage();
};

// Making, dropping and copying. A clone replaces the destination's content with a deep copy of the
// source; it refuses a NULL source or destination and a destination that is the source.

SipBool sip_initSdpMessage(SdpMessage** slot, SipError* err);
SipBool sip_initSdpOrigin(SdpOrigin** slot, SipError* err);
SipBool sip_initSdpConnection(SdpConnection** slot, SipError* err);
SipBool sip_initSdpTime(SdpTime** slot, SipError* err);
SipBool sip_initSdpMedia(SdpMedia** slot, SipError* err);
SipBool sip_initSdpAttr(SdpAttr** slot, SipError* err);
SipBool sip_initSdpCrypto(SdpCrypto** slot, SipError* err);

void sip_freeSdpMessage(SdpMessage* sdp);
void sip_freeSdpOrigin(SdpOrigin* origin);
void sip_freeSdpConnection(SdpConnection* connection);
void sip_freeSdpTime(SdpTime* time);
void sip_freeSdpMedia(SdpMedia* media);
void sip_freeSdpAttr(SdpAttr* attr);
void sip_freeSdpCrypto(SdpCrypto* crypto);

SipBool sdp_cloneSdpMessage(SdpMessage* dest, SdpMessage const* source, SipError* err);
SipBool sdp_cloneSdpOrigin(SdpOrigin* dest, SdpOrigin const* source, SipError* err);
SipBool sdp_cloneSdpConnection(SdpConnection* dest, SdpConnection const* source, SipError* err);
SipBool sdp_cloneSdpTime(SdpTime* dest, SdpTime const* source, SipError* err);
SipBool sdp_cloneSdpMedia(SdpMedia* dest, SdpMedia const* source, SipError* err);
SipBool sdp_cloneSdpAttr(SdpAttr* dest, SdpAttr const* source, SipError* err);
SipBool sdp_cloneSdpCrypto(SdpCrypto* dest, SdpCrypto const* source, SipError* err);

// Session level.

SipBool sdp_setVersion(SdpMessage* sdp, char* version, SipError* err);
SipBool sdp_setSession(SdpMessage* sdp, char* session, SipError* err);
SipBool sdp_setInfo(SdpMessage* sdp, char* information, SipError* err);
SipBool sdp_setUri(SdpMessage* sdp, char* uri, SipError* err);
SipBool sdp_setKey(SdpMessage* sdp, char* key, SipError* err);

/// The time description at an index, with a reference; E_INV_INDEX past the end.
SipBool sdp_getTimeAtIndex(SdpMessage const* sdp, SdpTime** time, SipU32bit index, SipError* err);
/// The media description at an index, with a reference; E_INV_INDEX past the end.
SipBool sdp_getMediaAtIndex(SdpMessage const* sdp, SdpMedia** media, SipU32bit index, SipError* err);
/// A malformed session line kept by a lenient decode (the whole line, "x=..."): the structure's own
/// text; E_INV_INDEX past the end.
SipBool sdp_getIncorrectLineAtIndex(SdpMessage const* sdp, char** line, SipU32bit index, SipError* err);

// o= and c=.

SipBool sdp_setUserInOrigin(SdpOrigin* origin, char* user, SipError* err);
SipBool sdp_setSessionIdInOrigin(SdpOrigin* origin, char* sessionId, SipError* err);
SipBool sdp_setVersionInOrigin(SdpOrigin* origin, char* version, SipError* err);
SipBool sdp_setNetTypeInOrigin(SdpOrigin* origin, char* netType, SipError* err);
SipBool sdp_setAddrTypeInOrigin(SdpOrigin* origin, char* addrType, SipError* err);
SipBool sdp_setAddrInOrigin(SdpOrigin* origin, char* addr, SipError* err);

SipBool sdp_setNetTypeInConnection(SdpConnection* connection, char* netType, SipError* err);
SipBool sdp_setAddrTypeInConnection(SdpConnection* connection, char* addrType, SipError* err);
SipBool sdp_setAddrInConnection(SdpConnection* connection, char* addr, SipError* err);

// t=, r=, z= and a=.

SipBool sdp_setStartInTime(SdpTime* time, char* start, SipError* err);
SipBool sdp_setStopInTime(SdpTime* time, char* stop, SipError* err);
SipBool sdp_setZoneInTime(SdpTime* time, char* zone, SipError* err);

SipBool sdp_setNameInAttr(SdpAttr* attr, char* name, SipError* err);
SipBool sdp_setValueInAttr(SdpAttr* attr, char* value, SipError* err);

// Media level.

SipBool sdp_setMvalueInMedia(SdpMedia* media, char* mediaValue, SipError* err);
SipBool sdp_setPortInMedia(SdpMedia* media, SipU16bit port, SipError* err);
/// Sets the port count written after "port/"; 0 removes it.
SipBool sdp_setNumportInMedia(SdpMedia* media, SipU32bit count, SipError* err);
/// Moves the port to the next one; E_INV_RANGE at 65535.
SipBool sdp_incrementPortInMedia(SdpMedia* media, SipError* err);
SipBool sdp_setProtoInMedia(SdpMedia* media, char* protocol, SipError* err);
SipBool sdp_setFormatInMedia(SdpMedia* media, char* format, SipError* err);
/// The format text of the m= line (the structure's own; NULL when unset).
SipBool sdp_getFormatFromMedia(SdpMedia const* media, char** format, SipError* err);
SipBool sdp_setInfoInMedia(SdpMedia* media, char* information, SipError* err);
SipBool sdp_setKeyInMedia(SdpMedia* media, char* key, SipError* err);

SipBool sdp_getConnectionCountFromMedia(SdpMedia const* media, SipU32bit* count, SipError* err);
SipBool sdp_getConnectionAtIndexFromMedia(SdpMedia const* media, SdpConnection** connection, SipU32bit index,
                                          SipError* err);
SipBool sdp_getBandwidthCountFromMedia(SdpMedia const* media, SipU32bit* count, SipError* err);
/// The bandwidth text (the structure's own).
SipBool sdp_getBandwidthAtIndexFromMedia(SdpMedia const* media, char** bandwidth, SipU32bit index,
                                         SipError* err);
SipBool sdp_getAttrCountFromMedia(SdpMedia const* media, SipU32bit* count, SipError* err);
SipBool sdp_getAttrAtIndexFromMedia(SdpMedia const* media, SdpAttr** attr, SipU32bit index, SipError* err);
SipBool sdp_getCryptoCountFromMedia(SdpMedia const* media, SipU32bit* count, SipError* err);
SipBool sdp_getCryptoAtIndexFromMedia(SdpMedia const* media, SdpCrypto** crypto, SipU32bit index,
                                      SipError* err);
/// A malformed line of the media kept by a lenient decode (the structure's own text).
SipBool sdp_getIncorrectLineAtIndexFromMedia(SdpMedia const* media, char** line, SipU32bit index,
                                             SipError* err);
