// Decodes any bytes strictly, leniently and without reading bodies; clones what decodes, forms its
// text and decodes that again. A message whose bodies are kept as bytes must read back from its own
// text to the same text.

#include <sip/platform/parser/SipCore.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string formed(SipMessage const* message)
{
    static std::string buffer(1 << 20, '\0');
    SipU32bit length = static_cast<SipU32bit>(buffer.size());
    SipError err;
    if (!sip_formMessage(message, 0, buffer.data(), &length, &err))
        return {};
    return buffer.substr(0, length);
}

SipMessage* decoded(std::string const& text, SipU32bit options)
{
    SipMessage* message = nullptr;
    char* remainder = nullptr;
    SipError err;
    if (!sip_decodeMessageWithoutCallback(text.data(), &message, options, static_cast<SipU32bit>(text.size()),
                                          &remainder, nullptr, &err))
        message = nullptr;
    std::free(remainder);
    return message;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string const input(reinterpret_cast<char const*>(data), size);
    for (SipU32bit options : {0u, SIP_OPT_BADMESSAGE, SIP_OPT_NOPARSEBODY}) {
        SipMessage* message = decoded(input, options);
        if (!message)
            continue;
        SipMessage* copy = nullptr;
        SipError err;
        if (!sip_initSipMessage(&copy, message->dType, &err) || !sip_cloneSipMessage(copy, message, &err))
            __builtin_trap();
        std::string text = formed(copy);
        if (text != formed(message))
            __builtin_trap();
        if (options == SIP_OPT_NOPARSEBODY && !text.empty()) {
            SipMessage* again = decoded(text, options);
            if (!again || formed(again) != text)
                __builtin_trap();
            sip_freeSipMessage(again);
        }
        sip_freeSipMessage(copy);
        sip_freeSipMessage(message);
    }
    return 0;
}
