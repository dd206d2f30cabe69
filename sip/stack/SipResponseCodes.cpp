/*
 * Builds a table of reason phrases at compile time from a short list of code and phrase pairs,
 * indexed directly by status code. A lookup is then one range check and one array read, and a code
 * without a pair reads as an empty string.
 */
#include <sip/stack/SipResponseCodes.h>

namespace stack {

namespace {

struct ReasonPhrase
{
    int code;
    char const* text;
};

// The phrases that go on the wire when a status line is given none of its own.
constexpr ReasonPhrase phrases[] = {
    {100, "Trying"},
    {180, "Ringing"},
    {181, "Forwarded"},
    {182, "Queued"},
    {183, "Session Progress"},
    {200, "OK"},
    {202, "Accepted"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Moved Temporarily"},
    {303, "See other"},
    {305, "Use Proxy"},
    {380, "Alternative Service"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {413, "Request Entity Too Large"},
    {414, "Request-URI Too Large"},
    {415, "Unsupported Media Type"},
    {416, "Unsupported URI Scheme"},
    {417, "Unknown Resource Priority"},
    {420, "Bad Extension"},
    {421, "Extension Required"},
    {422, "Session Timer Too Small"},
    {423, "Registration Too Brief"},
    {480, "Temporarily not available"},
    {481, "Call Leg/Transaction Does Not Exist"},
    {482, "Loop Detected"},
    {483, "Too Many Hops"},
    {484, "Address Incomplete"},
    {485, "Ambiguous"},
    {486, "Busy Here"},
    {487, "Request Terminated"},
    {488, "Not Acceptable Here"},
    {489, "Bad Event"},
    {491, "Request Pending"},
    {493, "Undecipherable"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Time-out"},
    {505, "SIP Version not supported"},
    {513, "Message Too Large"},
    {600, "Busy Everywhere"},
    {603, "Decline"},
    {604, "Does not exist anywhere"},
    {606, "Not Acceptable"},
};

constexpr std::array<char const*, SipResponseValueCount> byCode()
{
    std::array<char const*, SipResponseValueCount> table{};
    // Value initialisation leaves null pointers, so without this fill the lookup would return null
    // for a gap such as 199.
    table.fill("");
    for (auto const& phrase : phrases) {
        // A code of 699 or more would fall outside the table and stop compilation, because the
        // table is a constant expression. If a code were listed twice, the later phrase would win.
        table[phrase.code] = phrase.text;
    }
    return table;
}

} // namespace

// constinit guarantees that the table is ready before dynamic initialisation begins, so
// constructors of static objects can already read it.
constinit std::array<char const*, SipResponseValueCount> const SipResponseValueChars = byCode();

char const* getResponseValueAsString(int code)
{
    if (code < 1 || code >= SipResponseValueCount) {
        return "";
    }
    return SipResponseValueChars[code];
}

} // namespace stack
