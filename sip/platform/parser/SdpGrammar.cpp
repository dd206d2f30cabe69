/*
 * Cuts an SDP body into lines and checks the value of a line against the grammar of its type, by
 * scanning over a constant table of character classes. LineReader yields the lines; each read
 * function then takes one value and answers with its parts, or with false or nothing when the
 * value breaks the grammar. The parts are views into the caller's text, which must outlive them.
 * Only a space separates fields, so callers that tolerate blanks at the end of a value trim it
 * first.
 */
#include <sip/platform/parser/SdpGrammar.h>

#include <array>
#include <bit>
#include <charconv>

namespace sdp::grammar {
namespace {

// Bits, so that one table byte can hold several classes: '7' is Digit, Token and NonWs at once, 1
// + 2 + 4 = 7.
enum CharClass : std::uint8_t
{
    Digit = 1,
    Token = 2, // token-char of RFC 4566, section 9
    NonWs = 4, // VCHAR and the bytes above 0x7f
};

constexpr std::array<std::uint8_t, 256> makeClasses()
{
    std::array<std::uint8_t, 256> classes{};
    // Starts at 1: NUL stays in no class and so fails every class check.
    for (int c = 1; c < 256; ++c) {
        if (c > 0x20 && c != 0x7f) {
            classes[c] |= NonWs;
        }
        // Colon, slash and blank are left out, which lets a name before ':' or a part between
        // slashes be checked as one Token word.
        bool const token = c == 0x21 || (c >= 0x23 && c <= 0x27) || c == 0x2a || c == 0x2b || c == 0x2d ||
                           c == 0x2e || (c >= 0x30 && c <= 0x39) || (c >= 0x41 && c <= 0x5a) ||
                           (c >= 0x5e && c <= 0x7e);
        if (token) {
            classes[c] |= Token;
        }
        if (c >= '0' && c <= '9') {
            classes[c] |= Digit;
        }
    }
    return classes;
}

constexpr auto classes = makeClasses();

// An empty text passes here; isWord also asks for at least one character. The unsigned loop
// variable keeps bytes above 0x7f from becoming negative indexes.
bool allOf(std::string_view text, CharClass cls)
{
    for (unsigned char c : text) {
        if (!(classes[c] & cls)) {
            return false;
        }
    }
    return true;
}

bool isWord(std::string_view text, CharClass cls)
{
    return !text.empty() && allOf(text, cls);
}

/// Reads a decimal number made of digits only; nothing on overflow.
template <typename T> std::optional<T> number(std::string_view text)
{
    // Digits are checked first because from_chars would take a minus sign for a signed type.
    // Overflow shows in ec: "65536" read as 16 bits gives nothing.
    if (!isWord(text, Digit)) {
        return std::nullopt;
    }
    T value{};
    auto const [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

/// Reads the fields of a line, separated by blanks (runs of blanks count as one).
class FieldReader
{
public:
    explicit FieldReader(std::string_view value) : m_rest(value) {}

    /// The next field; empty at the end of the line.
    std::string_view next()
    {
        skipBlanks();
        auto const field = m_rest.substr(0, m_rest.find(' '));
        m_rest.remove_prefix(field.size());
        return field;
    }
    bool atEnd()
    {
        skipBlanks();
        return m_rest.empty();
    }
    /// The next field when every character of it is of the class (which holds no blank); empty
    /// at the end of the line and when a character of the field is not of the class.
    std::string_view nextOf(CharClass cls)
    {
        skipBlanks();
        std::size_t size = 0;
        while (size < m_rest.size() && (classes[static_cast<unsigned char>(m_rest[size])] & cls)) {
            ++size;
        }
        // The scan stopped inside a field: "12a" read as Digit stops at 'a'. The field is not
        // consumed, so atEnd() still tells this case from the end of the line.
        if (size < m_rest.size() && m_rest[size] != ' ') {
            return {};
        }
        auto const field = m_rest.substr(0, size);
        m_rest.remove_prefix(size);
        return field;
    }

private:
    void skipBlanks()
    {
        while (!m_rest.empty() && m_rest.front() == ' ') {
            m_rest.remove_prefix(1);
        }
    }
    std::string_view m_rest;
};

/// Reads as many fields as `out` holds, each of the class; false when one is missing or breaks it.
template <std::size_t N>
bool takeFields(FieldReader& in, std::array<std::string_view, N>& out, CharClass cls = NonWs)
{
    for (auto& field : out) {
        field = in.nextOf(cls);
        if (field.empty()) {
            return false;
        }
    }
    return true;
}

/// proto = token *("/" token)
bool isProto(std::string_view text)
{
    // Each turn checks one word and drops it with its slash. "RTP/AVP" passes as two words; "RTP/"
    // fails, since the empty rest is no word.
    while (true) {
        auto const slash = text.find('/');
        if (!isWord(text.substr(0, slash), Token)) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(slash + 1);
    }
}

/// typed-time = 1*DIGIT [fixed-len-time-unit]
bool isTypedTime(std::string_view text)
{
    // At most one unit letter is taken off, so "7d" leaves "7", while "d" leaves nothing and
    // fails.
    if (!text.empty() &&
        (text.back() == 'd' || text.back() == 'h' || text.back() == 'm' || text.back() == 's')) {
        text.remove_suffix(1);
    }
    return isWord(text, Digit);
}

bool isBase64(std::string_view text)
{
    for (unsigned char c : text) {
        bool const ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/' || c == '=';
        if (!ok) {
            return false;
        }
    }
    return !text.empty();
}

/// A crypto lifetime: "2^" and an exponent, or a decimal power of two; the exponent, or -1.
std::int32_t lifetimeExponent(std::string_view text)
{
    // "2^20" and "1048576" both give 20. An exponent is digits only, so -1 never comes from a
    // valid lifetime.
    if (text.starts_with("2^")) {
        auto const exponent = number<std::int32_t>(text.substr(2));
        return exponent ? *exponent : -1;
    }
    auto const value = number<std::uint64_t>(text);
    // A power of two has a single bit set, so clearing its lowest bit leaves 0: 8 & 7 is 0, but 6
    // & 5 is 4. Zero would pass that test and is refused by itself.
    if (!value || *value == 0 || (*value & (*value - 1)) != 0) {
        return -1;
    }
    return std::countr_zero(*value);
}

} // namespace

std::optional<Line> LineReader::next()
{
    while (!m_rest.empty()) {
        auto const end = m_rest.find('\n');
        auto line = m_rest.substr(0, end);
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        // Only one CR is taken off, so a line may end in CRLF or LF alone; a second CR stays in
        // the value for isLineText to find.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        if (line.size() >= 2 && line[0] >= 'a' && line[0] <= 'z' && line[1] == '=') {
            return Line{line[0], line.substr(2), line};
        }
        // Type 0 marks a line that does not start with a lower-case letter and '='. It is handed
        // out rather than skipped, so the caller decides whether to keep it.
        return Line{0, line, line};
    }
    return std::nullopt;
}

bool isLineText(std::string_view text)
{
    // LF ends the line, so only NUL and CR can break it.
    return text.find('\0') == std::string_view::npos && text.find('\r') == std::string_view::npos;
}

// One pass over the whole body that can stand in for isLineText on each line. It accepts a CR only
// before LF or as the last byte, the two places where LineReader strips it.
bool isBodyText(std::string_view body)
{
    if (body.find('\0') != std::string_view::npos) {
        return false;
    }
    for (auto cr = body.find('\r'); cr != std::string_view::npos; cr = body.find('\r', cr + 1)) {
        if (cr + 1 < body.size() && body[cr + 1] != '\n') {
            return false;
        }
    }
    return true;
}

bool readVersion(std::string_view value)
{
    return isWord(value, Digit);
}

std::optional<Origin> readOrigin(std::string_view value)
{
    FieldReader in(value);
    std::array<std::string_view, 6> f;
    if (!takeFields(in, f) || !in.atEnd()) {
        return std::nullopt;
    }
    return Origin{f[0], f[1], f[2], f[3], f[4], f[5]};
}

std::optional<Connection> readConnection(std::string_view value)
{
    FieldReader in(value);
    std::array<std::string_view, 3> f;
    // The address is checked as NonWs only, since it may hold ':' or '/', which Token excludes.
    if (!takeFields(in, f) || !in.atEnd() || !isWord(f[0], Token) || !isWord(f[1], Token)) {
        return std::nullopt;
    }
    return Connection{f[0], f[1], f[2]};
}

bool readBandwidth(std::string_view value)
{
    auto const colon = value.find(':');
    return colon != std::string_view::npos && isWord(value.substr(0, colon), Token) &&
           number<std::uint64_t>(value.substr(colon + 1)).has_value();
}

std::optional<Time> readTime(std::string_view value)
{
    FieldReader in(value);
    std::array<std::string_view, 2> f;
    // The numbers are read only to refuse values beyond 64 bits; the answer keeps the digits as
    // written.
    if (!takeFields(in, f, Digit) || !in.atEnd() || !number<std::uint64_t>(f[0]) ||
        !number<std::uint64_t>(f[1])) {
        return std::nullopt;
    }
    return Time{f[0], f[1]};
}

bool readRepeat(std::string_view value)
{
    // repeat-interval active-duration 1*offset
    FieldReader in(value);
    std::size_t count = 0;
    for (auto field = in.next(); !field.empty(); field = in.next(), ++count) {
        if (!isTypedTime(field)) {
            return false;
        }
    }
    // The interval, the duration and one offset are the least: "7d 1h 0" counts 3 and passes, "7d
    // 1h" does not.
    return count >= 3;
}

bool readZone(std::string_view value)
{
    // 1*(time SP ["-"] typed-time)
    FieldReader in(value);
    std::size_t pairs = 0;
    for (auto time = in.next(); !time.empty(); time = in.next(), ++pairs) {
        auto offset = in.next();
        if (offset.starts_with('-')) {
            offset.remove_prefix(1);
        }
        // A time without its offset fails here, because next() gives an empty field at the end and
        // isTypedTime refuses it.
        if (!isWord(time, Digit) || !isTypedTime(offset)) {
            return false;
        }
    }
    return pairs > 0;
}

bool readKey(std::string_view value)
{
    // key-type = "prompt" / "clear:" text / "base64:" base64 / "uri:" uri (RFC 4566, 5.12)
    auto const colon = value.find(':');
    auto const method = value.substr(0, colon);
    if (colon == std::string_view::npos) {
        return method == "prompt";
    }
    // The split is at the first colon, so a URI keeps its own colons in the key. "prompt:" ends up
    // refused below, as that method takes no key.
    auto const key = value.substr(colon + 1);
    if (method == "base64") {
        return isBase64(key);
    }
    return (method == "clear" || method == "uri") && !key.empty();
}

std::string_view trimEnd(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<Attribute> readAttribute(std::string_view value)
{
    auto const colon = value.find(':');
    if (colon == std::string_view::npos) {
        // A property attribute; blanks after its name are no fault.
        auto const name = trimEnd(value);
        return isWord(name, Token) ? std::optional<Attribute>(Attribute{name, std::nullopt}) : std::nullopt;
    }
    auto const name = value.substr(0, colon);
    if (!isWord(name, Token)) {
        return std::nullopt;
    }
    // "rtpmap:0 PCMU/8000" gives the name "rtpmap" and the value "0 PCMU/8000". With nothing after
    // the colon the value is present but empty, unlike that of a property attribute.
    return Attribute{name, value.substr(colon + 1)};
}

std::optional<Media> readMedia(std::string_view value)
{
    FieldReader in(value);
    std::array<std::string_view, 3> f;
    if (!takeFields(in, f) || !isWord(f[0], Token) || !isProto(f[2])) {
        return std::nullopt;
    }
    Media media;
    media.type = f[0];
    auto const portText = f[1];
    auto const slash = portText.find('/');
    // "49170/2" gives port 49170 and count 2. A port above 65535 is refused, and so is a slash
    // with no number after it.
    auto const port = number<std::uint16_t>(portText.substr(0, slash));
    if (!port) {
        return std::nullopt;
    }
    media.port = *port;
    if (slash != std::string_view::npos) {
        media.portCount = number<std::uint32_t>(portText.substr(slash + 1));
        if (!media.portCount) {
            return std::nullopt;
        }
    }
    media.proto = f[2];
    // 1*(SP fmt); the formats are kept as they stand.
    auto const first = in.next();
    auto last = first;
    for (auto format = first; !format.empty(); format = in.next()) {
        // next() returns a bad format as it stands, so it is refused here; nextOf would return it
        // as empty and the loop would take it for the end.
        if (!isWord(format, Token)) {
            return std::nullopt;
        }
        last = format;
    }
    if (first.empty()) {
        return std::nullopt;
    }
    // One view from the first format to the end of the last: blanks between them stay, blanks
    // after them do not.
    media.formats = std::string_view(first.data(), last.data() + last.size() - first.data());
    return media;
}

std::optional<Crypto> readCrypto(std::string_view value)
{
    // crypto-attribute = tag 1*WSP crypto-suite 1*WSP key-params *(1*WSP session-param)  (RFC 4568, 9.1)
    FieldReader in(value);
    std::array<std::string_view, 3> f;
    // Nine digits at most keep the tag within 32 signed bits.
    if (!takeFields(in, f) || f[0].size() > 9) {
        return std::nullopt;
    }
    auto const tag = number<std::int32_t>(f[0]);
    if (!tag || !isWord(f[1], Token)) {
        return std::nullopt;
    }
    auto keyParams = f[2];
    // A ';' would join several key parameters, and the structure holds one. A refusal here makes
    // the decoder try the line as a plain attribute.
    if (!keyParams.starts_with("inline:") || keyParams.find(';') != std::string_view::npos) {
        return std::nullopt;
    }
    keyParams.remove_prefix(7);
    Crypto crypto;
    crypto.tag = *tag;
    crypto.suite = f[1];
    auto const bar = keyParams.find('|');
    crypto.keySalt = keyParams.substr(0, bar);
    if (!isBase64(crypto.keySalt)) {
        return std::nullopt;
    }
    // key-info = key-salt ["|" lifetime] ["|" mki]; an MKI is told from a lifetime by its colon.
    auto rest = bar == std::string_view::npos ? std::string_view() : keyParams.substr(bar + 1);
    // "QUJD|2^20|1:4" gives the key salt "QUJD", then lifetime 20, then MKI "1:4". Without a bar
    // the loop must not run, or the empty rest would be refused as a lifetime.
    for (int part = 0; bar != std::string_view::npos && part < 2; ++part) {
        auto const next = rest.find('|');
        auto const piece = rest.substr(0, next);
        if (piece.find(':') != std::string_view::npos) {
            auto const colon = piece.find(':');
            if (crypto.mki || !number<std::uint64_t>(piece.substr(0, colon)) ||
                !number<std::uint8_t>(piece.substr(colon + 1))) {
                return std::nullopt;
            }
            crypto.mki = piece;
        } else {
            // A lifetime may come once and only before the MKI; -1 means none was read yet.
            if (crypto.lifetime != -1 || crypto.mki) {
                return std::nullopt;
            }
            crypto.lifetime = lifetimeExponent(piece);
            if (crypto.lifetime == -1) {
                return std::nullopt;
            }
        }
        if (next == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(next + 1);
        // Without this the loop would end after two parts and drop the third silently.
        if (part == 1) {
            return std::nullopt; // a third part
        }
    }
    for (auto param = in.next(); !param.empty(); param = in.next()) {
        if (!allOf(param, NonWs)) {
            return std::nullopt;
        }
        crypto.sessionParams.push_back(param);
    }
    return crypto;
}

} // namespace sdp::grammar
