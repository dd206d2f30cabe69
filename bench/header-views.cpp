// header-views FILE COUNT: decodes FILE once, then COUNT times builds the live views that every
// received request gets (Call-ID, CSeq with its key, From and To with their URIs), reads their
// values and lets them go. Counted with callgrind as the difference between two COUNTs.

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/message/CRequest.h>
#include <sip/stack/CMngData.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE COUNT\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string const bytes = text.str();
    SipMessage* core = nullptr;
    char* remainder = nullptr;
    SipEventContext context{};
    SipError err;
    if (!sip_decodeMessageWithoutCallback(bytes.c_str(), &core, 0, static_cast<SipU32bit>(bytes.size()),
                                          &remainder, &context, &err)) {
        std::fprintf(stderr, "cannot decode %s\n", argv[1]);
        return 1;
    }
    std::free(remainder);
    CMngData mngData("/nonexistent/sipvorta.cfg");
    CRequest request(core, &mngData);

    unsigned long seen = 0;
    for (long i = 0, count = std::atol(argv[2]); i < count; ++i) {
        CSipCallID callId(&request);
        CSipCSeq cseq(&request);
        CSipFrom from(&request);
        CSipTo to(&request);
        seen += callId.getValue() != nullptr;
        seen += *cseq.getKey() != '\0';
        seen += from.getTag() != nullptr && from.getAddrSpec()->getHost() != nullptr;
        seen += to.getTag() == nullptr && to.getAddrSpec()->getHost() != nullptr;
    }
    std::printf("%lu\n", seen);
    return 0;
}
