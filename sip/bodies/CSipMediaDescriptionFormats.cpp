// The formats of the m= line: the wrapper's token list and the structure's format text.

#include <sip/bodies/CSipMediaDescription.h>

namespace {
constexpr sip::bodies::Voice voice{"CSipMediaDescription"};
} // namespace

unsigned int CSipMediaDescription::getFormatsCount() const
{
    // Tokens alone do not count: without a structure the answer is 0, in line with
    // getFormatAtIndex, which then refuses every index.
    return m_pSdpMedia ? static_cast<unsigned int>(m_formats.size()) : 0;
}

int CSipMediaDescription::getFormatAtIndex(unsigned int index, char*& format) const
{
    if (!m_pSdpMedia || index >= m_formats.size())
        return -1;
    // The caller gets the token's own buffer, not a copy. It must not be freed, and an edit of the
    // format list can leave it dangling.
    format = const_cast<char*>(m_formats[index].c_str());
    return 0;
}

// Reads the structure's format text into m_pszFormat, then cuts it into tokens that go behind
// those already in m_formats. "0  8 101" gives "0", "8" and "101".
int CSipMediaDescription::parseFormatString()
{
    if (!m_pSdpMedia)
        return -1;
    char* text = nullptr;
    SipError err = E_NO_ERROR;
    if (!sdp_getFormatFromMedia(m_pSdpMedia.get(), &text, &err)) {
        voice.coreFailed(ALARM_CORE_FAILED, "parseFormatString", "sdp_getFormatFromMedia", err);
        return -1;
    }
    // The views below point into this string, so it must stay unchanged until the loop ends; the
    // tokens themselves are copies.
    m_pszFormat = text ? std::optional<std::string>(text) : std::nullopt;
    // Tokens are separated by blanks alone (RFC 4566, 5.14); runs of them give no empty token.
    std::string_view rest = m_pszFormat ? std::string_view(*m_pszFormat) : std::string_view();
    while (!rest.empty()) {
        std::size_t const start = rest.find_first_not_of(' ');
        // Only blanks are left, as after a trailing space. Going on would call remove_prefix with
        // npos, which is undefined.
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        // The last token has no blank behind it: find gives npos, and the minimum turns that into
        // the length of the rest.
        std::size_t const end = std::min(rest.find(' '), rest.size());
        m_formats.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    SIP_TRACE(TRACE_STACK, "[CSipMediaDescription::parseFormatString] Got %d format(s) from string %s",
              static_cast<int>(m_formats.size()), text ? text : "");
    return 0;
}

// The way back from parseFormatString: joins the tokens with single blanks and gives the text to
// the structure. The token list comes first; m_pszFormat is used only when the list is empty.
int CSipMediaDescription::writeFormatString()
{
    if (!m_pSdpMedia)
        return -1;
    std::string text;
    if (!m_formats.empty()) {
        // An empty text marks the first token, which gets no blank before it. This holds because
        // neither isFormat nor the parser lets an empty token into the list.
        for (std::string const& token : m_formats)
            text.append(text.empty() ? "" : " ").append(token);
    } else if (m_pszFormat && !m_pszFormat->empty()) {
        text = *m_pszFormat;
    } else {
        send_alarm(ALARM_CORE_FAILED,
                   "[CSipMediaDescription::writeFormatString] Nothing to write, format list is empty!");
        return -1;
    }
    SdpMedia* media = m_pSdpMedia.get();
    return sip::bodies::handTextToCore(
        voice, "writeFormatString", "sdp_setFormatInMedia", text.c_str(),
        [media](char* copy, SipError* err) { return sdp_setFormatInMedia(media, copy, err); });
}

namespace {

/// A format is one token of the m= line (RFC 4566, 5.14): an empty one would not be written.
bool isFormat(char const* format)
{
    return format && *format && !sip::bodies::breaksLine(format);
}

} // namespace

int CSipMediaDescription::appendFormat(char const* format)
{
    if (!m_pSdpMedia || !isFormat(format))
        return -1;
    // The token goes in first because writeFormatString builds its text from m_formats.
    m_formats.emplace_back(format);
    if (writeFormatString() == 0)
        return 0;
    send_alarm(ALARM_INIT_FAILED, "[CSipMediaDescription::appendFormat] Cannot write the format %s",
               m_formats.back().c_str());
    // After a failed write the list has a token that the structure lacks, so the object is not
    // kept as it is. The alarm above reads that token and therefore comes first.
    empty();
    return -1;
}

int CSipMediaDescription::setFormatAtIndex(unsigned int index, char const* format)
{
    if (!m_pSdpMedia || !isFormat(format))
        return -1;
    // An index past the end appends: with two tokens, index 7 makes the new one index 2.
    if (index >= m_formats.size())
        return appendFormat(format);
    // Taken before the old token goes: the format may be that token's own text.
    std::string replacement(format);
    m_formats[index] = std::move(replacement);
    if (writeFormatString() == 0)
        return 0;
    send_alarm(ALARM_INIT_FAILED, "[CSipMediaDescription::setFormatAtIndex] Cannot write the format %s at %u",
               m_formats[index].c_str(), index);
    empty();
    return -1;
}

int CSipMediaDescription::removeAllFormats()
{
    if (!m_pSdpMedia)
        return -1;
    m_formats.clear();
    SipError err = E_NO_ERROR;
    // A null text clears the formats directly, since writeFormatString refuses an empty list.
    if (sdp_setFormatInMedia(m_pSdpMedia.get(), nullptr, &err))
        return 0;
    voice.coreFailed(ALARM_CORE_FAILED, "removeAllFormats", "sdp_setFormatInMedia", err);
    return -1;
}

// Drops the wrapper's tokens alone; unlike removeAllFormats it leaves the structure's text as it
// is.
void CSipMediaDescription::deleteFormatList()
{
    m_formats.clear();
}
