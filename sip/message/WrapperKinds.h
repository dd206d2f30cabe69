#pragma once

// The header kinds that a message keeps typed wrappers of, as a table.

#include <sip/platform/parser/SipHeaderType.h>

#include <cstddef>

namespace sip::message {

/// A kind with a wrapper cache. The single kinds come first: their cache is one view of header 0.
enum class Wrapped : unsigned char
{
    CallId,
    To,
    From,
    CSeq,
    Expires,
    Event,
    ContentType,
    UserAgent,
    SessionExpires,
    MinSE,
    Privacy,
    AnswerMode,
    PrivAnswerMode,
    // a request's
    ReferredBy,
    ReferTo,
    Replaces,
    MaxForwards,
    RAck,
    SubscriptionState,
    // a response's
    RSeq,
    MinExpires,
    RetryAfter,
    // list kinds: one view per header, in message order
    Contact,
    Accept,
    AcceptEncoding,
    AcceptLanguage,
    Supported,
    Via,
    Allow,
    Require,
    UnknownHeader,
    RecordRoute,
    AllowEvents,
    AssertedId,
    PreferredId,
    Reason,
    HistoryInfo,
    AlertInfo,
    CallInfo,
    PEarlyMedia,
    Diversion,
    PAccessNetworkInfo,
    // a request's
    ResourcePriority,
    Route,
    ProxyRequire,
    // a response's
    WwwAuthenticate,
    ProxyAuthenticate,
    Unsupported,
    Warning,
    AcceptResourcePriority,
    ServiceRoute,
    AuthenticationInfo,
    ProxyAuthenticationInfo,
    Count,
};

inline constexpr std::size_t WrappedCount = static_cast<std::size_t>(Wrapped::Count);
inline constexpr std::size_t SingleCount = static_cast<std::size_t>(Wrapped::Contact);

/// Which pair of flag words holds a kind's bits.
enum class Word : unsigned char
{
    First,    ///< CMessage::m_ulWrappersBuilt / m_ulHeadersSet
    Second,   ///< CMessage::m_ulWrappersBuilt2 / m_ulHeadersSet2
    Request,  ///< CRequest::m_ulRequestWrappersBuilt / m_ulRequestHeadersSet
    Response, ///< CResponse::m_ulResponseWrappersBuilt / m_ulResponseHeadersSet
};

/// How a setter puts its header into the message.
enum class Put : unsigned char
{
    Replace,    ///< sip_setHeader: every header of the kind replaced
    ReplaceAll, ///< every header deleted first, then sip_setHeader (User-Agent)
    Append,     ///< sip_insertHeaderAtIndex after the last one (Privacy)
    Insert,     ///< sip_insertHeaderAtIndex at the caller's index
    None,       ///< no setter (Content-Type)
};

/// What a kind states: its core type, its bit, how it is put, and the words of its texts.
struct WrapperKind
{
    en_HeaderType type;
    Word word;
    unsigned int bit;
    Put put;
    char const* className; ///< "CMessage", "CRequest" or "CResponse": whose kind it is
    char const* build;     ///< the build's name in its traces
    char const* setter;    ///< the setter's label in its traces
    char const* coreLabel; ///< the setter's label in its core-failure alarm
    char const* nullText;  ///< what a null header is told with, after "[<class>::<label>] "
    // What only some kinds have.
    bool alarms = false;       ///< invalid message and null header are alarms, not traces
    bool indexInTrace = false; ///< the invalid-index trace prints index and count
    char const* invalidText = "SipMessage is not valid"; ///< a setter's invalid message
    bool invalidAlarms = false; ///< an invalid message is an alarm even where a null header is a trace
    bool shortHead = false;     ///< the texts begin with the number as "%4x", not "%lX"
    int requiredBy = 0;         ///< the status code whose response must carry the kind
    char const* requiredText = nullptr; ///< what the build says of such a response without one
};

extern WrapperKind const wrapperKinds[WrappedCount];

inline WrapperKind const& kindOf(Wrapped k)
{
    return wrapperKinds[static_cast<std::size_t>(k)];
}
inline bool isSingle(Wrapped k)
{
    return static_cast<std::size_t>(k) < SingleCount;
}

} // namespace sip::message
