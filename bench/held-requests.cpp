// held-requests COUNT: decodes COUNT INVITEs of SIPp's built-in caller as the receive road does
// (its options, the stack's table of parsed kinds, the body parsed), holds them all, then frees
// them all, so that the core's pool and its kept heap blocks grow instead of handing out blocks
// they had: what a rising number of live transactions costs. Counted with callgrind as the
// difference between two COUNTs.

#include <sip/platform/parser/SipCore.h>
#include <sip/stack/CMngData.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr SipU32bit receiveOptions = 0x28;

std::string const invite = "INVITE sip:service@127.0.0.1:47323 SIP/2.0\r\n"
                           "Via: SIP/2.0/UDP 127.0.0.1:47400;branch=z9hG4bK-17514-1-0\r\n"
                           "From: sipp <sip:sipp@127.0.0.1:47400>;tag=17514SIPpTag001\r\n"
                           "To: service <sip:service@127.0.0.1:47323>\r\n"
                           "Call-ID: 1-17514@127.0.0.1\r\n"
                           "CSeq: 1 INVITE\r\n"
                           "Contact: sip:sipp@127.0.0.1:47400\r\n"
                           "Max-Forwards: 70\r\n"
                           "Subject: Performance Test\r\n"
                           "Content-Type: application/sdp\r\n"
                           "Content-Length:   130\r\n"
                           "\r\n"
                           "v=0\r\n"
                           "o=user1 53655765 2353687637 IN IP4 127.0.0.1\r\n"
                           "s=-\r\n"
                           "c=IN IP4 127.0.0.1\r\n"
                           "t=0 0\r\n"
                           "m=audio 47410 RTP/AVP 0\r\n"
                           "a=rtpmap:0 PCMU/8000\r\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COUNT\n", argv[0]);
        return 2;
    }
    long const count = std::atol(argv[1]);
    CMngData mngData("/nonexistent/sipvorta.cfg");
    SipEventContext context{};
    context.pList = mngData.getParsedHeaders();

    std::vector<SipMessage*> held;
    held.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        SipMessage* core = nullptr;
        SipError err = E_NO_ERROR;
        if (!sip_decodeMessageWithoutCallback(invite.data(), &core, receiveOptions,
                                              static_cast<SipU32bit>(invite.size()), nullptr, &context,
                                              &err)) {
            std::fprintf(stderr, "decode failed: %d\n", err);
            return 1;
        }
        held.push_back(core);
    }
    for (SipMessage* core : held)
        sip_freeSipMessage(core);
    std::printf("%zu\n", held.size());
    return 0;
}
