#include <sip/sip.h>

#include <cstdio>
#include <cstring>

int main()
{
    if (Sip_Init(nullptr) != 0 || std::strcmp(stack::getResponseValueAsString(200), "OK") != 0) {
        return 1;
    }
    CMngData settings(nullptr);
    if (settings.getStackPort(CTransport::TLS, ETH_0) != stack::DEFAULT_SIPS_PORT) {
        return 1;
    }
    std::puts(stack::SipRequestMethodChars[stack::INVITE]);
    return 0;
}
