#include <sip/stack/SipMethods.h>

#include <algorithm>
#include <strings.h>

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

namespace {
char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}
} // namespace

SipRequestMethod methodNamed(char const* text)
{
    if (text == nullptr)
        return NO_METHOD;
    // At most two names share a first letter.
    char const first = upper(text[0]);
    for (int method = ACK; method <= NOT_VALID; ++method) {
        char const* const name = SipRequestMethodChars[method];
        if (name[0] == first && strcasecmp(text + 1, name + 1) == 0)
            return static_cast<SipRequestMethod>(method);
    }
    return UNKNOWN_METHOD;
}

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
