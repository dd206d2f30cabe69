#include <sip/platform/parser/SdpCodec.h>

#include <sip/platform/parser/BodyWriter.h>

#include <charconv>
#include <cstring>
#include <string_view>

using sip::core::fail;
using sip::core::TextWriter;

namespace {

/// Ends a line.
struct LineEnd
{};
constexpr LineEnd crlf;

/// Writes lines into a text. A line is kept only whole: one whose pieces hold CR or LF (texts put
/// into a list or a crypto directly, past the setters) is left out, so that no text adds a line of
/// its own, and the writer is then not `complete`.
class Out
{
public:
    explicit Out(TextWriter& text) : m_text(text), m_lineStart(text.size()) {}
    Out& operator<<(std::string_view piece)
    {
        m_text.append(piece);
        return *this;
    }
    Out& operator<<(char const* piece) { return *this << std::string_view(piece ? piece : ""); }
    Out& operator<<(char c)
    {
        m_text.append(c);
        return *this;
    }
    template <typename N>
    requires std::is_integral_v<N> &&(!std::is_same_v<N, char>)Out& operator<<(N number)
    {
        char digits[24];
        auto const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        return *this << std::string_view(digits, end - digits);
    }
    Out& operator<<(LineEnd)
    {
        // The line is looked over once it is whole, rather than piece by piece.
        std::string_view const line = m_text.view().substr(m_lineStart);
        bool const clean =
            !std::memchr(line.data(), '\r', line.size()) && !std::memchr(line.data(), '\n', line.size());
        if (clean)
            m_text.append("\r\n");
        else
            m_text.truncate(m_lineStart);
        m_complete = m_complete && clean;
        m_lastKept = clean;
        m_lineStart = m_text.size();
        return *this;
    }
    /// Leaves out what must not be written, and says so.
    void refuse() { m_complete = false; }
    bool complete() const { return m_complete; }
    bool lastLineKept() const { return m_lastKept; }

private:
    TextWriter& m_text;
    std::size_t m_lineStart;
    bool m_complete = true;
    bool m_lastKept = true;
};

/// A field of o= or c= that was never set still keeps its place in the line.
char const* orDash(char const* text)
{
    return text ? text : "-";
}

template <typename T> T const* at(SipList const& list, std::size_t i)
{
    return static_cast<T const*>(list.elements[i]);
}

void writeLine(Out& out, char type, char const* value)
{
    if (value)
        out << type << '=' << value << crlf;
}

void writeTexts(Out& out, char type, SipList const& texts)
{
    for (void* text : texts.elements)
        writeLine(out, type, static_cast<char const*>(text));
}

void writeConnection(Out& out, SdpConnection const* c)
{
    if (c)
        out << "c=" << orDash(c->pNetType) << ' ' << orDash(c->pAddrType) << ' ' << orDash(c->pAddr) << crlf;
}

void writeAttributes(Out& out, SipList const& attrs)
{
    for (void* element : attrs.elements) {
        auto const* attr = static_cast<SdpAttr const*>(element);
        if (!attr)
            continue;
        out << "a=" << attr->pName;
        if (attr->pValue)
            out << ':' << attr->pValue;
        out << crlf;
    }
}

void writeCrypto(Out& out, SdpCrypto const& crypto)
{
    // a=crypto:<tag> <suite> inline:<key-salt>[|2^<lifetime>][|<mki>] <session params> (RFC 4568, 9.1)
    out << "a=crypto:" << crypto.dTag << ' ' << crypto.pCryptoSuite << " inline:" << crypto.pKeySalt;
    if (crypto.dLifetime != -1)
        out << "|2^" << crypto.dLifetime;
    if (crypto.pMki)
        out << '|' << crypto.pMki;
    for (void* param : crypto.slSessionParam.elements)
        out << ' ' << static_cast<char const*>(param);
    out << crlf;
}

void writeTime(Out& out, SdpTime const& time)
{
    out << "t=" << (time.pStart ? time.pStart : "0") << ' ' << (time.pStop ? time.pStop : "0") << crlf;
    writeTexts(out, 'r', time.slRepeat);
    writeLine(out, 'z', time.pZone);
}

bool writeMedia(Out& out, SdpMedia const& media)
{
    if (!media.pMediaValue)
        return false;
    out << "m=" << media.pMediaValue << ' ' << media.dPort;
    if (media.pPortNum)
        out << '/' << *media.pPortNum;
    out << ' ' << media.pProtocol << ' ' << media.pFormat << crlf;
    // Without its m= line, the lines of the media would fall to the one before it.
    if (!out.lastLineKept())
        return false;
    writeLine(out, 'i', media.pInformation);
    for (void* c : media.slConnection.elements)
        writeConnection(out, static_cast<SdpConnection const*>(c));
    writeTexts(out, 'b', media.slBandwidth);
    writeLine(out, 'k', media.pKey);
    writeAttributes(out, media.slAttr);
    for (void* crypto : media.slCrypto.elements)
        if (crypto)
            writeCrypto(out, *static_cast<SdpCrypto const*>(crypto));
    return true;
}

} // namespace

namespace sip::body {

bool formSdp(SdpMessage const& sdp, TextWriter& text)
{
    Out out(text);
    writeLine(out, 'v', sdp.pVersion);
    if (auto const* o = sdp.pOrigin) {
        out << "o=" << orDash(o->pUser) << ' ' << orDash(o->pSessionId) << ' ' << orDash(o->pVersion) << ' '
            << orDash(o->pNetType) << ' ' << orDash(o->pAddrType) << ' ' << orDash(o->pAddr) << crlf;
    }
    writeLine(out, 's', sdp.pSession);
    writeLine(out, 'i', sdp.pInformation);
    writeLine(out, 'u', sdp.pUri);
    writeTexts(out, 'e', sdp.slEmail);
    writeTexts(out, 'p', sdp.slPhone);
    writeConnection(out, sdp.pConnection);
    writeTexts(out, 'b', sdp.slBandwidth);
    for (std::size_t i = 0; i < sdp.slTime.elements.size(); ++i)
        if (auto const* time = at<SdpTime>(sdp.slTime, i))
            writeTime(out, *time);
    writeLine(out, 'k', sdp.pKey);
    writeAttributes(out, sdp.slAttr);
    for (std::size_t i = 0; i < sdp.slMedia.elements.size(); ++i)
        if (auto const* media = at<SdpMedia>(sdp.slMedia, i); media && !writeMedia(out, *media))
            out.refuse();
    return out.complete();
}

} // namespace sip::body

SipBool sip_formSdpBody(char const* end, SdpMessage const* sdp, char** cursor, SipError* err)
{
    if (!sdp)
        return fail(err, E_INV_PARAM);
    sip::core::TextWriter text;
    if (!sip::body::formSdp(*sdp, text))
        return fail(err, E_INV_PARAM);
    return sip::body::copyOut(text.view(), cursor, end, err);
}
