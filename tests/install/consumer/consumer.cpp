#include <sip/sip.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

// The host's own trace function and mask, in place of the library's: the library's traces come here.
extern "C" {
unsigned int verbosity = 0;
int tracesHeard = 0;
void trace_out(char const*, ...)
{
    ++tracesHeard;
}
}

int main()
{
    if (Sip_Init(nullptr) != 0 || std::strcmp(stack::getResponseValueAsString(200), "OK") != 0) {
        return 1;
    }
    verbosity = ~0u;
    {
        CSipVia via;
    }
    verbosity = 0;
    CMngData settings(nullptr);
    if (settings.getStackPort(CTransport::TLS, ETH_0) != stack::DEFAULT_SIPS_PORT) {
        return 1;
    }
    if (tracesHeard == 0) {
        std::puts("the host's trace_out heard no trace");
        return 1;
    }
    std::puts(stack::SipRequestMethodChars[stack::INVITE]);
    return 0;
}
