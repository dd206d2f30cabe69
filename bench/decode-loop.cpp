// Decodes a SIP message COUNT times and frees it, as the receive road does: the default table of
// parsed header kinds, bodies kept as bytes. With --encode it also forms the text each time.
// Count instructions with callgrind over two COUNTs; the difference is the cost of the loop.
//
//   build/bench/decode-loop [FILE] COUNT [--encode]
//
// FILE defaults to the INVITE kept with the tests (tests/data/messages/invite.sip).

#include <sip/io/ParsedKinds.h>
#include <sip/platform/parser/SipCore.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr SipU32bit receiveOptions = 0x28 | SIP_OPT_NOPARSEBODY;

bool isCount(char const* text)
{
    return *text != '\0' && std::strspn(text, "0123456789") == std::strlen(text);
}

} // namespace

int main(int argc, char** argv)
{
    char** arg = argv + 1;
    char const* file = argc > 1 && isCount(*arg) ? SIP_BENCH_MESSAGE : *arg++;
    if (file == nullptr || *arg == nullptr || !isCount(*arg)) {
        std::fprintf(stderr, "usage: %s [FILE] COUNT [--encode]\n", argv[0]);
        return 2;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (text.empty()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], file);
        return 2;
    }
    long count = std::strtol(*arg++, nullptr, 10);
    bool encode = *arg != nullptr && std::strcmp(*arg, "--encode") == 0;

    int table[SipHeaderKindCount] = {};
    for (en_HeaderType kind : sip::io::defaultParsedKinds)
        table[kind] = 1;
    SipEventContext context{};
    context.pList = table;
    static char buffer[65536];

    for (long i = 0; i < count; ++i) {
        SipMessage* message = nullptr;
        SipError err;
        if (!sip_decodeMessageWithoutCallback(text.data(), &message, receiveOptions,
                                              static_cast<SipU32bit>(text.size()), nullptr, &context, &err)) {
            std::fprintf(stderr, "decode failed: %d\n", err);
            return 1;
        }
        if (encode) {
            SipU32bit length = sizeof buffer;
            if (!sip_formMessage(message, 0, buffer, &length, &err)) {
                std::fprintf(stderr, "encode failed: %d\n", err);
                return 1;
            }
        }
        sip_freeSipMessage(message);
    }
    return 0;
}
