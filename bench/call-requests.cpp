// call-requests COUNT [--decode-only]: COUNT times decodes the INVITE, ACK and BYE of a call from
// SIPp's built-in caller as the receive road does (its options, the stack's table of parsed kinds
// and its callbacks, the body parsed), builds the CRequest of each and lets it go. With
// --decode-only the core message is freed instead. Counted with callgrind as the difference
// between two COUNTs.

#include <sip/message/CRequest.h>
#include <sip/platform/parser/SipCore.h>
#include <sip/stack/CMngData.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr SipU32bit receiveOptions = 0x28;

std::string lines(std::initializer_list<char const*> parts)
{
    std::string text;
    for (char const* part : parts) {
        text += part;
        text += "\r\n";
    }
    return text;
}

std::string const invite = lines({
    "INVITE sip:service@127.0.0.1:47323 SIP/2.0",
    "Via: SIP/2.0/UDP 127.0.0.1:47400;branch=z9hG4bK-17514-1-0",
    "From: sipp <sip:sipp@127.0.0.1:47400>;tag=17514SIPpTag001",
    "To: service <sip:service@127.0.0.1:47323>",
    "Call-ID: 1-17514@127.0.0.1",
    "CSeq: 1 INVITE",
    "Contact: sip:sipp@127.0.0.1:47400",
    "Max-Forwards: 70",
    "Subject: Performance Test",
    "Content-Type: application/sdp",
    "Content-Length:   130",
    "",
    "v=0",
    "o=user1 53655765 2353687637 IN IP4 127.0.0.1",
    "s=-",
    "c=IN IP4 127.0.0.1",
    "t=0 0",
    "m=audio 47410 RTP/AVP 0",
    "a=rtpmap:0 PCMU/8000",
});

std::string const ack = lines({
    "ACK sip:service@127.0.0.1:47323 SIP/2.0",
    "Via: SIP/2.0/UDP 127.0.0.1:47400;branch=z9hG4bK-17514-1-5",
    "From: sipp <sip:sipp@127.0.0.1:47400>;tag=17514SIPpTag001",
    "To: service <sip:service@127.0.0.1:47323>;tag=32cc4ac04e91886e2ca08bf5fcadcfa2",
    "Call-ID: 1-17514@127.0.0.1",
    "CSeq: 1 ACK",
    "Contact: sip:sipp@127.0.0.1:47400",
    "Max-Forwards: 70",
    "Subject: Performance Test",
    "Content-Length: 0",
    "",
});

std::string const bye = lines({
    "BYE sip:service@127.0.0.1:47323 SIP/2.0",
    "Via: SIP/2.0/UDP 127.0.0.1:47400;branch=z9hG4bK-17514-1-7",
    "From: sipp <sip:sipp@127.0.0.1:47400>;tag=17514SIPpTag001",
    "To: service <sip:service@127.0.0.1:47323>;tag=32cc4ac04e91886e2ca08bf5fcadcfa2",
    "Call-ID: 1-17514@127.0.0.1",
    "CSeq: 2 BYE",
    "Contact: sip:sipp@127.0.0.1:47400",
    "Max-Forwards: 70",
    "Subject: Performance Test",
    "Content-Length: 0",
    "",
});

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COUNT [--decode-only]\n", argv[0]);
        return 2;
    }
    long const count = std::atol(argv[1]);
    bool const decodeOnly = argc > 2 && std::strcmp(argv[2], "--decode-only") == 0;
    CMngData mngData("/nonexistent/sipvorta.cfg");
    SipEventContext context{};
    context.pList = mngData.getParsedHeaders();

    unsigned long seen = 0;
    for (long i = 0; i < count; ++i) {
        for (std::string const* text : {&invite, &ack, &bye}) {
            SipMessage* core = nullptr;
            SipError err = E_NO_ERROR;
            if (!sip_decodeMessageWithoutCallback(text->data(), &core, receiveOptions,
                                                  static_cast<SipU32bit>(text->size()), nullptr, &context,
                                                  &err)) {
                std::fprintf(stderr, "decode failed: %d\n", err);
                return 1;
            }
            if (decodeOnly) {
                sip_freeSipMessage(core);
                continue;
            }
            auto* request = new CRequest(core, &mngData);
            seen += request->getMethod();
            CMessage::release(request);
        }
    }
    std::printf("%lu\n", seen);
    return 0;
}
