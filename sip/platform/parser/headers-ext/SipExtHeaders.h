#pragma once

// Body types of the routing, authentication, option-tag, event, session-timer and extension header
// kinds. As in the core kinds, every text is malloc memory owned by the body, lists own their
// elements, and texts are kept in their wire form (quoted strings keep their quotes).
//
// Route, Record-Route, Service-Route, Also, Reply-To, P-Asserted-Identity, P-Preferred-Identity and
// Diversion are held in the core's SipNameAddrHeader (address first, no tags), headers of unknown
// name in SipUnknownHeader; every other kind has its body type below, named in its comment.

#include <sip/platform/parser/SipCoreHeaders.h>

/// One text: a method (Allow), an option tag (Supported, Require, Proxy-Require, Unsupported), an
/// event type (Allow-Events), a product text (User-Agent, Server), a free text (Organization,
/// Subject), or the one token of Priority, MIME-Version, Content-Encoding, Content-Language,
/// In-Reply-To, P-Early-Media, Hide, Request-Disposition and Date. The text is the first field.
struct SipTextHeader : SipCounted
{
    char* pValue = nullptr;
    ~SipTextHeader();
    void assign(SipTextHeader const& from);
};

/// A token or a URI followed by parameters: Event (event type), Subscription-State (substate),
/// Reason (protocol), Answer-Mode and Priv-Answer-Mode (mode), P-Access-Network-Info (access type),
/// Content-Disposition (type), Encryption and Response-Key (scheme), Accept-Contact and
/// Reject-Contact ("*"), and Alert-Info, Call-Info and Error-Info (the URI, without its angle
/// brackets). The value is the first field.
struct SipValueParamsHeader : SipCounted
{
    char* pValue = nullptr;
    SipParamList slParam;
    ~SipValueParamsHeader();
    void assign(SipValueParamsHeader const& from);
};

/// A list of name-value pairs: Authentication-Info and Proxy-Authentication-Info (values as on the
/// wire), Privacy (each privacy value as the name, a second copy of it as the value).
struct SipNameValueListHeader : SipCounted
{
    SipNameValueList slNameValue;
    void assign(SipNameValueListHeader const& from);
};

/// Accept: the media range ("type/subtype") and all parameters as one text beginning with ";".
struct SipAcceptHeader : SipCounted
{
    char* pMediaRange = nullptr;
    char* pAcceptRange = nullptr;
    ~SipAcceptHeader();
    void assign(SipAcceptHeader const& from);
};

/// Accept-Encoding (codings) and Accept-Language (language range), with their parameters as pairs
/// (the value null for a parameter without one).
struct SipAcceptParamsHeader : SipCounted
{
    char* pValue = nullptr;
    SipNameValueList slParam;
    ~SipAcceptParamsHeader();
    void assign(SipAcceptParamsHeader const& from);
};

/// Warning: code, agent and text (quoted), in this order.
struct SipWarningHeader : SipCounted
{
    SipU16bit dCodeNum = 0;
    char* pAgent = nullptr;
    char* pText = nullptr;
    ~SipWarningHeader();
    void assign(SipWarningHeader const& from);
};

/// Replaces (RFC 3891): call-id, from-tag and to-tag, in this order, and any other parameter.
struct SipReplacesHeader : SipCounted
{
    char* pCallid = nullptr;
    char* pFromTag = nullptr;
    char* pToTag = nullptr;
    SipParamList slParam;
    ~SipReplacesHeader();
    void assign(SipReplacesHeader const& from);
};

/// Resource-Priority and Accept-Resource-Priority (RFC 4412): namespace "." priority.
struct SipResourcePriorityHeader : SipCounted
{
    char* pNamespace = nullptr;
    char* pPriority = nullptr;
    ~SipResourcePriorityHeader();
    void assign(SipResourcePriorityHeader const& from);
};

/// History-Info (RFC 7044): the targeted URI first, then the display name, the index and the other
/// parameters.
struct SipHistoryInfoHeader : SipCounted
{
    SipAddrSpec* pAddrSpec = nullptr;
    char* pDispName = nullptr;
    char* pIndex = nullptr;
    SipParamList slParam;
    ~SipHistoryInfoHeader();
    void assign(SipHistoryInfoHeader const& from);
};

/// Max-Forwards: the hop count, a 32-bit word that callers read and lower in place.
struct SipMaxForwardsHeader : SipCounted
{
    SipU32bit dHops = 70;
    void assign(SipMaxForwardsHeader const& from) { dHops = from.dHops; }
};

/// RSeq (RFC 3262): the response number.
struct SipRseqHeader : SipCounted
{
    SipU32bit dRespNum = 0;
    void assign(SipRseqHeader const& from) { dRespNum = from.dRespNum; }
};

/// RAck (RFC 3262): response number, CSeq number and method.
struct SipRackHeader : SipCounted
{
    SipU32bit dRespNum = 0;
    SipU32bit dCseqNum = 0;
    char* pMethod = nullptr;
    ~SipRackHeader();
    void assign(SipRackHeader const& from);
};

/// Session-Expires, Min-SE (RFC 4028) and Min-Expires: delta seconds, then the parameters as pairs
/// (refresher among them).
struct SipDeltaSecondsHeader : SipCounted
{
    SipU32bit dSec = 0;
    SipNameValueList slNameValue;
    void assign(SipDeltaSecondsHeader const& from);
};

/// Retry-After (kinds 35 and 36): delta seconds with an optional comment (kept with its
/// parentheses) and parameters, or the date of the old form as its text.
struct SipRetryAfterHeader : SipCounted
{
    en_ExpiresType dType = SipExpSeconds;
    SipU32bit dSec = 0;
    char* pDate = nullptr;
    char* pComment = nullptr;
    SipParamList slParam;
    ~SipRetryAfterHeader();
    void assign(SipRetryAfterHeader const& from);
};

/// Timestamp: the time and the optional delay, as decimal texts.
struct SipTimestampHeader : SipCounted
{
    char* pTime = nullptr;
    char* pDelay = nullptr;
    ~SipTimestampHeader();
    void assign(SipTimestampHeader const& from);
};

/// A challenge or the parameters of a credential: the scheme ("Digest") and the auth parameters,
/// values in their wire form.
struct SipGenericChallenge : SipCounted
{
    char* pScheme = nullptr;
    SipParamList slParam;
    ~SipGenericChallenge();
};

enum en_CredentialType : int
{
    SipCredBasic = 0, ///< a scheme and one token ("Basic dXNlcg=="), held as one text
    SipCredAuth = 1,  ///< a scheme and auth parameters, held as a challenge
};

/// The credential of Authorization and Proxy-Authorization.
struct SipGenericCredential : SipCounted
{
    en_CredentialType dType = SipCredAuth;
    union {
        char* pBasic;
        SipGenericChallenge* pChallenge;
    } u{nullptr};
    ~SipGenericCredential();
};

/// WWW-Authenticate and Proxy-Authenticate: one challenge, null in a new header.
struct SipChallengeHeader : SipCounted
{
    SipGenericChallenge* pChallenge = nullptr;
    ~SipChallengeHeader();
    void assign(SipChallengeHeader const& from);
};

/// Authorization and Proxy-Authorization: one credential, null in a new header.
struct SipCredentialHeader : SipCounted
{
    SipGenericCredential* pCredential = nullptr;
    ~SipCredentialHeader();
    void assign(SipCredentialHeader const& from);
};

SipBool sip_initSipGenericChallenge(SipGenericChallenge** challenge, SipError* err);
void sip_freeSipGenericChallenge(SipGenericChallenge* challenge);
SipBool sip_cloneSipGenericChallenge(SipGenericChallenge* to, SipGenericChallenge const* from, SipError* err);
SipBool sip_initSipGenericCredential(SipGenericCredential** credential, en_CredentialType type,
                                     SipError* err);
void sip_freeSipGenericCredential(SipGenericCredential* credential);
SipBool sip_cloneSipGenericCredential(SipGenericCredential* to, SipGenericCredential const* from,
                                      SipError* err);
