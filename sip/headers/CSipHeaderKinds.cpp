// The names of the header kinds and the sets they belong to: general headers, which any message
// may carry, and headers of requests or of responses only.

#include <sip/headers/CSipHeader.h>

namespace {

enum KindSet : unsigned char
{
    None = 0,
    General = 1,
    Request = 2,
    Response = 4,
};

struct KindRow
{
    char const* name;
    unsigned char sets;
};

// clang-format off
// Rows in en_HeaderType order.
constexpr KindRow kinds[SipHeaderKindCount] = {
    {"Accept", General},                  {"Accept-Encoding", General},          {"Accept-Language", General},
    {"Call-ID", General},                 {"CSeq", General},                     {"Date", General},
    {"Encryption", General},              {"Expires(Date)", General},            {"Expires(Sec)", General},
    {"Expires(Any)", General},            {"From", General},                     {"Record-Route", General},
    {"Timestamp", General},               {"To", General},                       {"Via", General},
    {"Content-Encoding", General},        {"Content-Length", General},           {"Content-Type", General},
    {"Authorization", Request | Response}, {"Contact(Normal)", General},         {"Contact(WildCard)", General},
    {"Contact(Any)", General},            {"Hide", Request},                     {"Max-Forwards", Request},
    {"Organization", General},            {"Priority", Request},                 {"Proxy-Authorization", Request},
    {"Proxy-Require", Request},           {"Route", Request},                    {"Require", General},
    {"ResponseKey", Request},             {"Subject", Request},                  {"User-Agent", General},
    {"Allow", General},                   {"Proxy-Authenticate", Response},      {"Retry-After(Date)", General},
    {"Retry-After(Sec)", General},        {"Retry-After(Any)", General},         {"Server", Response},
    {"Unsupported", Response},            {"Warning", Response},                 {"WWW-Authenticate", Request | Response},
    {"AuthenticationInfo", Response},     {"Unknown", General},                  {"MimeVersion", General},
    {"AcceptContact", Request},           {"RejectContact", Request},            {"RequestDisposition", Request},
    {"RAck", Request},                    {"RSeq", Response},                    {"Supported", General},
    {"AlertInfo", Request},               {"InReplyTo", Request},                {"CallInfo", General},
    {"ContentLanguage", General},         {"ErrorInfo", Response},               {"ContentDisposition", General},
    {"Refer-To", Request},                {"Also", Request},                     {"Referred-By", Request},
    {"Replaces", Request},                {"Reply-To", General},                 {"Event", Request},
    {"AllowEvents", General},             {"Subscription-State", Request},       {"Min-SE", General},
    {"Session-Expires", General},         {"Min-Expires", Response},             {"P-Asserted-Identity", General},
    {"P-Preferred-Identity", General},    {"Privacy", General},                  {"Reason", None},
    {"Answer-Mode", General},             {"Priv-Answer-Mode", General},         {"Resource-Priority", Request},
    {"Accept-Resource-Priority", Response}, {"History-Info", General},           {"Service-Route", Response},
    {"Proxy-Authentication-Info", Response}, {"P-Early-Media", General},         {"Diversion", General},
    {"P-Access-Network-Info", General},   {"Any", None},
};
// clang-format on

constexpr std::array<char const*, SipHeaderKindCount> namesOf(KindRow const (&rows)[SipHeaderKindCount])
{
    std::array<char const*, SipHeaderKindCount> names{};
    for (int kind = 0; kind < SipHeaderKindCount; ++kind)
        names[kind] = rows[kind].name;
    return names;
}

int isIn(en_HeaderType kind, KindSet set)
{
    if (kind < 0 || kind >= SipHeaderKindCount)
        return 0;
    return (kinds[kind].sets & set) ? 1 : 0;
}

} // namespace

std::array<char const*, SipHeaderKindCount> const CSipHeader::Headers_As_String = namesOf(kinds);

int CSipHeader::isGeneralHeader(en_HeaderType kind)
{
    return isIn(kind, General);
}

int CSipHeader::isReqHeader(en_HeaderType kind)
{
    return isIn(kind, Request);
}

int CSipHeader::isRespHeader(en_HeaderType kind)
{
    return isIn(kind, Response);
}

char const* CSipHeader::HEADERS_AS_STRING(en_HeaderType kind)
{
    if (!isIn(kind, static_cast<KindSet>(General | Request | Response)))
        return "unknown";
    return kinds[kind].name;
}
