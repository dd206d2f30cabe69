#pragma once

namespace stack {

// Names of the header and URI parameters that the library reads and writes by name.

// URI (and, for maddr and ttl, Via)
inline constexpr char TRANSPORT_PARAM_LABEL[] = "transport";
inline constexpr char USER_PARAM_LABEL[] = "user";
inline constexpr char METHOD_PARAM_LABEL[] = "method";
inline constexpr char MADDR_PARAM_LABEL[] = "maddr";
inline constexpr char TTL_PARAM_LABEL[] = "ttl";
inline constexpr char LR_PARAM_LABEL[] = "lr";
inline constexpr char BNC_PARAM_LABEL[] = "bnc";

// Via
inline constexpr char BRANCH_PARAM_LABEL[] = "branch";
inline constexpr char RECEIVED_PARAM_LABEL[] = "received";
inline constexpr char RPORT_PARAM_LABEL[] = "rport";

// Digest challenges, credentials and Authentication-Info
inline constexpr char REALM_PARAM_LABEL[] = "realm";
inline constexpr char DOMAIN_PARAM_LABEL[] = "domain";
inline constexpr char N_ONCE_PARAM_LABEL[] = "nonce";
inline constexpr char OPAQUE_PARAM_LABEL[] = "opaque";
inline constexpr char STALE_PARAM_LABEL[] = "stale";
inline constexpr char ALGORITHM_PARAM_LABEL[] = "algorithm";
inline constexpr char QOP_PARAM_LABEL[] = "qop";
inline constexpr char USER_NAME_PARAM_LABEL[] = "username";
inline constexpr char URI_PARAM_LABEL[] = "uri";
inline constexpr char RESPONSE_PARAM_LABEL[] = "response";
inline constexpr char C_N_ONCE_PARAM_LABEL[] = "cnonce";
inline constexpr char N_ONCE_COUNT_PARAM_LABEL[] = "nc";
inline constexpr char RESPONSE_AUTH_PARAM_LABEL[] = "rspauth";
inline constexpr char NEXT_NONCE_PARAM_LABEL[] = "nextnonce";

// Subscription-State
inline constexpr char REASON_PARAM_LABEL[] = "reason";
inline constexpr char EXPIRES_PARAM_LABEL[] = "expires";
inline constexpr char RETRY_AFTER_PARAM_LABEL[] = "retry-after";

// Call-Info, Retry-After, P-Access-Network-Info
inline constexpr char PURPOSE_PARAM_LABEL[] = "purpose";
inline constexpr char INFO_PARAM_LABEL[] = "info";
inline constexpr char M_PARAM_LABEL[] = "m";
inline constexpr char DURATION_PARAM_LABEL[] = "duration";
inline constexpr char NP_PARAM_LABEL[] = "network-provided";

// Other fixed texts of the protocol
inline constexpr char SIP_VERSION[] = "SIP/2.0";
inline constexpr char SIP_BRANCH_MAGIC_COOKIE[] = "z9hG4bK"; // RFC 3261, 8.1.1.7
inline constexpr char SIP_100REL_OPTION_TAG[] = "100rel";
inline constexpr char SIP_TIMER_OPTION_TAG[] = "timer";
inline constexpr char SIP_FROMCHANGE_OPTION_TAG[] = "from-change";
inline constexpr char SIP_BULK_CONTENT_TYPE[] = "application/bulk-registration";

} // namespace stack
