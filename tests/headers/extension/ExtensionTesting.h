#pragma once

// Messages as a peer sends them, for the extension headers' live views: decoded from wire text
// with every header kind parsed, and formed back into the text that the stack would send.

#include "../HeaderTesting.h"

#include <sip/message/CResponse.h>

#include <array>
#include <memory>
#include <string>

namespace testing_headers {

/// A request or response decoded from its text; the extra header lines go before the end of the
/// headers.
class Received
{
public:
    static std::string request(std::string const& headers)
    {
        return "INVITE sip:bob@biloxi.example.com SIP/2.0\r\n"
               "Via: SIP/2.0/UDP pc33.atlanta.example.com;branch=z9hG4bK776asdhds\r\n"
               "To: <sip:bob@biloxi.example.com>\r\n"
               "From: <sip:alice@atlanta.example.com>;tag=1928301774\r\n"
               "Call-ID: a84b4c76e66710\r\n"
               "CSeq: 314159 INVITE\r\n" +
               headers + "Content-Length: 0\r\n\r\n";
    }
    static std::string response(std::string const& headers)
    {
        return "SIP/2.0 503 Service Unavailable\r\n"
               "Via: SIP/2.0/UDP pc33.atlanta.example.com;branch=z9hG4bK776asdhds\r\n"
               "To: <sip:bob@biloxi.example.com>;tag=a6c85cf\r\n"
               "From: <sip:alice@atlanta.example.com>;tag=1928301774\r\n"
               "Call-ID: a84b4c76e66710\r\n"
               "CSeq: 314159 INVITE\r\n" +
               headers + "Content-Length: 0\r\n\r\n";
    }

    /// Decodes the text; the message is null when the core refuses it.
    explicit Received(std::string const& text)
    {
        std::array<int, SipHeaderKindCount> parsed;
        parsed.fill(1);
        SipEventContext context{};
        context.pList = parsed.data();
        SipMessage* core = nullptr;
        char* remainder = nullptr;
        SipError err = E_NO_ERROR;
        if (!sip_decodeMessageWithoutCallback(text.c_str(), &core, 0, static_cast<SipU32bit>(text.size()),
                                              &remainder, &context, &err))
            return;
        std::free(remainder);
        if (core->dType == SipMessageRequest)
            m_message = std::make_unique<CRequest>(core, &m_mngData);
        else
            m_message = std::make_unique<CResponse>(core, &m_mngData);
    }

    CMessage const* get() const { return m_message.get(); }
    operator CMessage const*() const { return get(); }

    /// The message's text as the stack would send it.
    std::string formed() const
    {
        std::string text(8192, '\0');
        SipU32bit length = static_cast<SipU32bit>(text.size() - 1);
        SipError err = E_NO_ERROR;
        if (!sip_formMessage(m_message->getSipMessage(), 0, text.data(), &length, &err))
            return "formed nothing: " + std::to_string(err);
        text.resize(length);
        return text;
    }

private:
    CMngData m_mngData{"/nonexistent/sipvorta.cfg"};
    std::unique_ptr<CMessage> m_message;
};

/// The text of a header class's dump (as the first of its list, for a header dumped as a list).
template <class X> std::string dumped(X const& header)
{
    CBrvStr text;
    if constexpr (requires { header.dump(&text, 1); })
        header.dump(&text, 1);
    else
        header.dump(&text);
    return text.chars();
}

} // namespace testing_headers
