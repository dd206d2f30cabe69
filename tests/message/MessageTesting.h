#pragma once

// What the message tests share: the stack's traces and alarms, the application's trace records,
// and messages decoded by the core from their wire text.

#include "platform/support/TraceRecorder.h"

#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/message/MessageText.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CoreErrors.h>

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace testing_message {

using Reports = TraceRecorder;

/// The wire text with its line ends made CRLF, as a peer sends it.
inline std::string onTheWire(std::string text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

/// The core's message decoded from wire text (one reference for the caller), or null.
inline SipMessage* decode(std::string const& text)
{
    std::string const bytes = onTheWire(text);
    SipMessage* core = nullptr;
    char* remainder = nullptr;
    SipEventContext context{};
    SipError err;
    if (!sip_decodeMessageWithoutCallback(bytes.c_str(), &core, 0, static_cast<SipU32bit>(bytes.size()),
                                          &remainder, &context, &err)) {
        ADD_FAILURE() << "not decoded (" << stack::getVoziruErrorAsString(err) << "):\n" << text;
        return nullptr;
    }
    std::free(remainder);
    return core;
}

/// The text of a file of the shared test data ("" when it is missing).
inline std::string sample(char const* name)
{
    std::ifstream file(std::string(SIP_TEST_DATA "/messages/") + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline CMngData const& configuration()
{
    static CMngData const mngData("/nonexistent/sipvorta.cfg");
    return mngData;
}

/// A received message of the class around the decoded text; its maker's reference is the
/// pointer's.
template <class M> std::unique_ptr<M> received(std::string const& text)
{
    return std::make_unique<M>(decode(text), &configuration());
}

inline std::unique_ptr<CRequest> receivedSample(char const* name)
{
    return received<CRequest>(sample(name));
}

/// A response made here to be sent, around a decoded core message (as its creation would give it).
class BuiltResponse : public CResponse
{
public:
    BuiltResponse(CRequest* request, std::string const& text)
        : CResponse(request, static_cast<CTransaction*>(nullptr), &configuration())
    {
        adoptSipMessage(decode(text));
    }
};

/// The wire text of a message, as it is formed to be sent.
inline std::string formed(CMessage const& m)
{
    std::string text;
    EXPECT_TRUE(sip::message::formMessageText(m.getSipMessage(), 0x5d, text));
    return text;
}

/// A short request of the method, with the given extra header lines.
inline std::string request(std::string const& method, std::string const& extra = "")
{
    return method +
           " sip:bob@example.net SIP/2.0\n"
           "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
           "From: <sip:ana@example.com>;tag=a1\n"
           "To: <sip:bob@example.net>\n"
           "Call-ID: c1@192.0.2.10\n"
           "CSeq: 1 " +
           method + "\n" + extra + "Content-Length: 0\n\n";
}

} // namespace testing_message
