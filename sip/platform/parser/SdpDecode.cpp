#include <sip/platform/parser/SdpCodec.h>

#include <sip/platform/parser/BodyText.h>
#include <sip/platform/parser/SdpGrammar.h>
#include <sip/platform/parser/SipCallbacks.h>

#include <cstdint>
#include <memory>
#include <string>
#include <strings.h>

using sip::core::copyText;
using sip::core::fail;
using sip::core::succeed;
namespace grammar = sdp::grammar;

namespace {

struct SdpRelease
{
    void operator()(SdpMessage* sdp) const { sip_freeSdpMessage(sdp); }
};
using SdpHandle = std::unique_ptr<SdpMessage, SdpRelease>;

/// Sets an owned text once; a second line of the same type is a fault (RFC 4566, 5).
bool once(char*& field, std::string_view value)
{
    if (field)
        return false;
    field = copyText(value);
    return true;
}

template <typename T> T* appendNew(SipList& list)
{
    auto* element = new T();
    list.elements.push_back(element);
    return element;
}

SdpConnection* makeConnection(grammar::Connection const& c)
{
    auto* connection = new SdpConnection();
    connection->pNetType = copyText(c.netType);
    connection->pAddrType = copyText(c.addrType);
    connection->pAddr = copyText(c.address);
    return connection;
}

/// Whether the lines of the type hold fields (v, o, c, b, t, r, z, k and m), not a free text.
bool isFieldsLine(char type)
{
    constexpr auto bit = [](char c) {
        return std::uint32_t{1} << (c - 'a');
    };
    constexpr std::uint32_t fields =
        bit('v') | bit('o') | bit('c') | bit('b') | bit('t') | bit('r') | bit('z') | bit('k') | bit('m');
    return type >= 'a' && type <= 'z' && ((fields >> (type - 'a')) & 1u) != 0;
}

/// Fills one SdpMessage line by line, following the sections of RFC 4566: the session part, then
/// one part per m= line.
class SdpBuilder
{
public:
    /// `bodyText`: the body is known to hold line text only, so its lines need no check of their own.
    SdpBuilder(SdpMessage* sdp, bool bodyText) : m_sdp(sdp), m_bodyText(bodyText) {}

    /// Takes one line into the structure; false when it breaks the grammar or its place.
    bool take(grammar::Line line)
    {
        if (line.type == 0 || (!m_bodyText && !grammar::isLineText(line.value)))
            return false;
        // Blanks that some agents leave at the end of a line of fields are no fault; the texts of
        // s=, i=, u=, e=, p= and a= values keep theirs.
        if (isFieldsLine(line.type))
            line.value = grammar::trimEnd(line.value);
        if (line.type == 'm')
            return startMedia(line.value);
        return m_media ? takeMediaLine(line) : takeSessionLine(line);
    }

    /// Where a malformed line is kept: under the media it came in, or the session.
    SipList& incorrectLines() { return m_media ? m_media->slIncorrectLines : m_sdp->slIncorrectLines; }

private:
    bool takeSessionLine(grammar::Line const& line)
    {
        auto const value = line.value;
        switch (line.type) {
        case 'v':
            return grammar::readVersion(value) && once(m_sdp->pVersion, value);
        case 'o':
            return takeOrigin(value);
        case 's':
            return once(m_sdp->pSession, value);
        case 'i':
            return once(m_sdp->pInformation, value);
        case 'u':
            return once(m_sdp->pUri, value);
        case 'e':
            m_sdp->slEmail.elements.push_back(copyText(value));
            return true;
        case 'p':
            m_sdp->slPhone.elements.push_back(copyText(value));
            return true;
        case 'c':
            return takeSessionConnection(value);
        case 'b':
            return takeBandwidth(m_sdp->slBandwidth, value);
        case 't':
            return takeTime(value);
        case 'r':
            if (!m_time || !grammar::readRepeat(value))
                return false;
            m_time->slRepeat.elements.push_back(copyText(value));
            return true;
        case 'z':
            return m_time && grammar::readZone(value) && once(m_time->pZone, value);
        case 'k':
            return grammar::readKey(value) && once(m_sdp->pKey, value);
        case 'a':
            return takeAttribute(m_sdp->slAttr, value);
        default:
            return false;
        }
    }

    bool takeMediaLine(grammar::Line const& line)
    {
        auto const value = line.value;
        switch (line.type) {
        case 'i':
            return once(m_media->pInformation, value);
        case 'c': {
            auto const connection = grammar::readConnection(value);
            if (!connection)
                return false;
            m_media->slConnection.elements.push_back(makeConnection(*connection));
            return true;
        }
        case 'b':
            return takeBandwidth(m_media->slBandwidth, value);
        case 'k':
            return grammar::readKey(value) && once(m_media->pKey, value);
        case 'a':
            return takeCrypto(value) || takeAttribute(m_media->slAttr, value);
        default:
            return false;
        }
    }

    bool takeOrigin(std::string_view value)
    {
        auto const o = grammar::readOrigin(value);
        if (!o || m_sdp->pOrigin)
            return false;
        auto* origin = m_sdp->pOrigin = new SdpOrigin();
        origin->pUser = copyText(o->user);
        origin->pSessionId = copyText(o->sessionId);
        origin->pVersion = copyText(o->version);
        origin->pNetType = copyText(o->netType);
        origin->pAddrType = copyText(o->addrType);
        origin->pAddr = copyText(o->address);
        return true;
    }

    bool takeSessionConnection(std::string_view value)
    {
        auto const connection = grammar::readConnection(value);
        if (!connection || m_sdp->pConnection)
            return false;
        m_sdp->pConnection = makeConnection(*connection);
        return true;
    }

    static bool takeBandwidth(SipList& list, std::string_view value)
    {
        if (!grammar::readBandwidth(value))
            return false;
        list.elements.push_back(copyText(value));
        return true;
    }

    bool takeTime(std::string_view value)
    {
        auto const t = grammar::readTime(value);
        if (!t)
            return false;
        m_time = appendNew<SdpTime>(m_sdp->slTime);
        m_time->pStart = copyText(t->start);
        m_time->pStop = copyText(t->stop);
        return true;
    }

    static bool takeAttribute(SipList& list, std::string_view value)
    {
        auto const a = grammar::readAttribute(value);
        if (!a)
            return false;
        auto* attr = appendNew<SdpAttr>(list);
        attr->pName = copyText(a->name);
        if (a->value)
            attr->pValue = copyText(*a->value);
        return true;
    }

    /// An "a=crypto:" attribute that the crypto structure can hold; any other stays an attribute.
    bool takeCrypto(std::string_view value)
    {
        constexpr std::string_view prefix = "crypto:";
        if (value.size() < prefix.size() || strncasecmp(value.data(), prefix.data(), prefix.size()) != 0)
            return false;
        auto const c = grammar::readCrypto(value.substr(prefix.size()));
        if (!c)
            return false;
        auto* crypto = appendNew<SdpCrypto>(m_media->slCrypto);
        crypto->dTag = c->tag;
        crypto->pCryptoSuite = copyText(c->suite);
        crypto->pKeySalt = copyText(c->keySalt);
        crypto->dLifetime = c->lifetime;
        if (c->mki)
            crypto->pMki = copyText(*c->mki);
        for (auto param : c->sessionParams)
            crypto->slSessionParam.elements.push_back(copyText(param));
        return true;
    }

    bool startMedia(std::string_view value)
    {
        auto const m = grammar::readMedia(value);
        if (!m)
            return false;
        m_media = appendNew<SdpMedia>(m_sdp->slMedia);
        m_media->pMediaValue = copyText(m->type);
        m_media->dPort = m->port;
        if (m->portCount)
            m_media->pPortNum = new SipU32bit(*m->portCount);
        m_media->pProtocol = copyText(m->proto);
        m_media->pFormat = copyText(m->formats);
        return true;
    }

    SdpMessage* m_sdp;
    bool m_bodyText;
    SdpTime* m_time = nullptr;
    SdpMedia* m_media = nullptr;
};

bool acceptIncorrect(std::string_view line, bool keepIncorrect)
{
    if (keepIncorrect)
        return true;
    return sip_acceptIncorrectSdpLine && sip_acceptIncorrectSdpLine(std::string(line).c_str()) == 1;
}

} // namespace

namespace sip::body {

SipBool decodeSdp(std::string_view text, bool keepIncorrect, SdpMessage** slot, SipError* err)
{
    if (!slot)
        return fail(err, E_INV_PARAM);
    *slot = nullptr;
    SdpHandle sdp(new SdpMessage());
    SdpBuilder builder(sdp.get(), grammar::isBodyText(text));
    grammar::LineReader reader(text);
    // The host's callback takes each line as a C text: the body is copied once, and each line is
    // ended in the copy where its line end stands (a last line without one ends with the copy).
    std::string lines;
    if (sip_willParseSdpLine)
        lines.assign(text);
    while (auto const next = reader.next()) {
        if (sip_willParseSdpLine) {
            std::size_t const at = static_cast<std::size_t>(next->text.data() - text.data());
            lines[at + next->text.size()] = '\0';
            if (!sip_willParseSdpLine(lines.data() + at, nullptr))
                continue;
        }
        if (builder.take(*next))
            continue;
        if (!acceptIncorrect(next->text, keepIncorrect))
            return fail(err, E_PARSER_ERROR);
        builder.incorrectLines().elements.push_back(copyText(next->text));
    }
    *slot = sdp.release();
    return succeed(err);
}

} // namespace sip::body

SipBool sip_decodeSdpMessage(SdpMessage** slot, char* text, SipError* err)
{
    if (!text)
        return fail(err, E_INV_PARAM);
    return sip::body::decodeSdp(text, false, slot, err);
}
