#pragma once

namespace stack {

// Default values of the protocol and of the configuration.

inline constexpr unsigned short DEFAULT_SIP_PORT = 5060;
inline constexpr unsigned short DEFAULT_SIPS_PORT = 5061;

inline constexpr int DEFAULT_TIMER_T1 = 500;  // ms
inline constexpr int DEFAULT_TIMER_T2 = 4000; // ms, also the least T2 that can be set
inline constexpr int DEFAULT_TIMER_T4 = 5000; // ms, also the least T4 that can be set
inline constexpr int DEFAULT_RETRANS_NB_FOR_TIMER_B = 6;

/// Max-Forwards of new and proxied requests (RFC 3261, 8.1.1.6).
inline constexpr int DEFAULT_HOPS = 70;

inline constexpr int DEFAULT_MTU_SWITCH_UDP_TO_TCP = 1;
inline constexpr int DEFAULT_RPORT_EMIT_IN_UDP_REQ = 0;
inline constexpr int DEFAULT_RPORT_EMIT_IN_TCP_REQ = 0;

inline constexpr int DEFAULT_SESSION_TIMER_MIN_SE = 90;  // s (RFC 4028, 4)
inline constexpr int DEFAULT_SESSION_TIMER_DELAY = 1800; // s

// Session-timer refresher policy of an application.
inline constexpr unsigned short c_MNG_UA_SESSION_TIMER_REFRESHER_NONE = 0;
inline constexpr unsigned short c_MNG_UA_SESSION_TIMER_REFRESHER_UAC = 1;
inline constexpr unsigned short c_MNG_UA_SESSION_TIMER_REFRESHER_UAS = 2;
inline constexpr unsigned short c_MNG_UA_SESSION_TIMER_REFRESHER_LOCAL = 3;
inline constexpr unsigned short c_MNG_UA_SESSION_TIMER_REFRESHER_REMOTE = 4;

} // namespace stack
