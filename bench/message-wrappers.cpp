// message-wrappers FILE COUNT: decodes FILE once, then COUNT times reads the headers that a
// transaction, a dialog and a call ask of a received request (Call-ID, CSeq, From, To, the top Via
// and the counts of Via, Supported and Record-Route), five times each, as from a new message:
// the first read of a kind builds its wrapper, the others are the cache's. Counted with
// callgrind as the difference between two COUNTs.

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/message/CRequest.h>
#include <sip/stack/CMngData.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using sip::message::Wrapped;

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
        for (Wrapped kind : {Wrapped::CallId, Wrapped::CSeq, Wrapped::From, Wrapped::To, Wrapped::Via,
                             Wrapped::Supported, Wrapped::RecordRoute})
            request.markWrappersStale(kind);
        for (int read = 0; read < 5; ++read) {
            seen += request.getCallId() != nullptr;
            seen += *request.getCSeq()->getKey() != '\0';
            seen += request.getFrom()->getTag() != nullptr;
            seen += request.getTo() != nullptr;
            seen += request.getFirstViaHeader()->getBranchParam() != nullptr;
            seen += request.getViaHeadersCount() + request.getSupportedHeadersCount() +
                    request.getRecordRouteHeadersCount();
        }
    }
    std::printf("%lu\n", seen);
    return 0;
}
