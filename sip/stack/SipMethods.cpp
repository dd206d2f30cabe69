#include <sip/stack/SipMethods.h>

#include <algorithm>

namespace stack {

char const* const SipRequestMethodChars[SipRequestMethodCount] = {
    "",          "ACK",    "BYE",   "CANCEL", "INVITE",  "OPTIONS", "REGISTER", "PRACK",
    "SUBSCRIBE", "NOTIFY", "REFER", "INFO",   "PROPOSE", "MESSAGE", "UPDATE",   "NOT_VALID",
};

unsigned int const SipRequestMethodBytes[SipRequestMethodCount] = {
    SRMB_UNKNOWN,  SRMB_ACK,     SRMB_BYE,       SRMB_CANCEL, SRMB_INVITE, SRMB_OPTIONS,
    SRMB_REGISTER, SRMB_PRACK,   SRMB_SUBSCRIBE, SRMB_NOTIFY, SRMB_REFER,  SRMB_INFO,
    SRMB_PROPOSE,  SRMB_MESSAGE, SRMB_UPDATE,    0,
};

void getMethods(int mask, char* flags)
{
    if (flags == nullptr) {
        return;
    }
    std::fill_n(flags, SipRequestMethodCount, 0);
    for (int method = UNKNOWN_METHOD; method < NOT_VALID; ++method) {
        if (mask & (1 << method)) {
            flags[method] = 1;
        }
    }
}

} // namespace stack
