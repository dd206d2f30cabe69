// Bodies that carry a SIP message: application/sip, and message/sipfrag (RFC 3420), whose fragment
// may stop after its start line or its headers.

#include <sip/platform/parser/BodyRows.h>
#include <sip/platform/parser/SipDecoding.h>
#include <sip/platform/parser/SipEncoding.h>

#include <string>

namespace sip::body {
namespace {

/// Messages being read inside message bodies. Each inner message starts a nesting count of its own,
/// so the core's single thread counts the fragments around it here.
unsigned fragmentNesting = 0;

/// Keeps the bytes of a fragment that cannot be read as a message.
bool keepAsBytes(std::string_view bytes, std::string_view contentType, SipMsgBody& body,
                 BodyDecode const& decode)
{
    BodyDecode raw = decode;
    raw.options |= SIP_OPT_NOPARSEBODY;
    return core::decodeBody(bytes, contentType, body, raw);
}

} // namespace

bool parseSipMessageBody(std::string_view bytes, std::string_view contentType, SipMsgBody& body,
                         BodyDecode& decode)
{
    if (fragmentNesting + decode.depth >= core::maxBodyDepth)
        return keepAsBytes(bytes, contentType, body, decode);
    std::string text(bytes);
    if (text.find("\r\n\r\n") == std::string::npos && text.find("\n\n") == std::string::npos) {
        if (!text.ends_with('\n'))
            text += "\r\n";
        text += "\r\n";
    }
    std::size_t consumed = 0;
    SipError error = E_NO_ERROR;
    ++fragmentNesting;
    SipMessage* inner = core::decodeText(text, decode.options, nullptr, consumed, error);
    --fragmentNesting;
    if (!inner)
        return keepAsBytes(bytes, contentType, body, decode);
    body.u.pSipMessage = inner;
    return true;
}

void formSipMessageBody(SipMsgBody const& body, std::string_view, TextWriter& out)
{
    SipError error = E_NO_ERROR;
    if (body.u.pSipMessage)
        core::formMessageText(*body.u.pSipMessage, out, error);
}

bool assignSipMessageBody(SipMsgBody& to, SipMsgBody const& from)
{
    auto* copy = new SipMessage();
    if (!sip_cloneSipMessage(copy, from.u.pSipMessage, nullptr)) {
        sip_freeSipMessage(copy);
        return false;
    }
    to.u.pSipMessage = copy;
    return true;
}

void releaseSipMessageBody(SipMsgBody& body)
{
    sip_freeSipMessage(body.u.pSipMessage);
    body.u.pSipMessage = nullptr;
}

} // namespace sip::body
