#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The line grammar of SDP (RFC 4566) and of its crypto attribute (RFC 4568), over plain views.
// Each reader takes the value of one line (the text after "x=", without its line end) and gives its
// fields as views into that text, or nothing when the line breaks the grammar.
namespace sdp::grammar {

/// One line of an SDP body: its type letter, its value and the whole line (all views into the body).
struct Line
{
    char type;
    std::string_view value;
    std::string_view text;
};

/// Splits an SDP body into lines. A line ends at LF, an optional CR before it is dropped; a last line
/// may lack its end. Empty lines are passed over. A line that is not "x=" with a lower-case letter
/// gives type 0 and its whole text, so that the caller can report it.
class LineReader
{
public:
    explicit LineReader(std::string_view body) : m_rest(body) {}
    std::optional<Line> next();

private:
    std::string_view m_rest;
};

/// True for a text that may stand in an SDP line: no NUL, CR or LF (RFC 4566, byte-string).
bool isLineText(std::string_view text);
/// True when every line LineReader gives of the body is line text: the body holds no NUL, and each
/// CR in it is one that ends a line (LF follows it, or it is the body's last byte).
bool isBodyText(std::string_view body);
/// The text without the blanks (SP, HTAB) at its end.
std::string_view trimEnd(std::string_view text);

struct Origin
{
    std::string_view user, sessionId, version, netType, addrType, address;
};
struct Connection
{
    std::string_view netType, addrType, address;
};
struct Time
{
    std::string_view start, stop;
};
struct Media
{
    std::string_view type;
    std::uint16_t port = 0;
    std::optional<std::uint32_t> portCount;
    std::string_view proto;
    std::string_view formats; // the format tokens as they stand, separated by blanks
};
struct Attribute
{
    std::string_view name;
    std::optional<std::string_view> value;
};
struct Crypto
{
    std::int32_t tag = 0;
    std::string_view suite;
    std::string_view keySalt;
    std::int32_t lifetime = -1; // exponent of two; -1 when absent
    std::optional<std::string_view> mki;
    std::vector<std::string_view> sessionParams;
};

bool readVersion(std::string_view value);
std::optional<Origin> readOrigin(std::string_view value);
std::optional<Connection> readConnection(std::string_view value);
bool readBandwidth(std::string_view value);
std::optional<Time> readTime(std::string_view value);
bool readRepeat(std::string_view value);
bool readZone(std::string_view value);
bool readKey(std::string_view value);
std::optional<Attribute> readAttribute(std::string_view value);
std::optional<Media> readMedia(std::string_view value);

/// The value of an "a=crypto:" attribute (the text after the colon). Only what the crypto structure
/// can hold is read: one "inline:" key, a lifetime that is a power of two, an MKI. Anything else gives
/// nothing, and the caller keeps the line as an ordinary attribute.
std::optional<Crypto> readCrypto(std::string_view value);

} // namespace sdp::grammar
