/*
 * Turns request method names into enum values and a method mask into per-method flags. A lookup
 * uses the first letter to pick at most two candidates from an index built on the first call, then
 * compares the rest of the name in any case. The two tables must stay in enum order, because a
 * method value serves directly as their index.
 */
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

namespace {
char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

/// `text` is `name` (upper case) in any case.
bool isNameInAnyCase(char const* text, char const* name)
{
    for (; *name != '\0'; ++text, ++name)
        if (upper(*text) != *name)
            return false;
    return *text == '\0';
}

/// The methods whose names start with each letter: at most two share one.
struct ByFirstLetter
{
    SipRequestMethod methods[26][2] = {};

    ByFirstLetter()
    {
        for (int method = ACK; method <= NOT_VALID; ++method) {
            SipRequestMethod(&slot)[2] = methods[SipRequestMethodChars[method][0] - 'A'];
            // The first name with a letter takes slot 0 and the next slot 1, so INVITE and INFO
            // fill the pair for I. A third name with the same letter would overwrite the second.
            slot[slot[0] == UNKNOWN_METHOD ? 0 : 1] = static_cast<SipRequestMethod>(method);
        }
    }
};
} // namespace

SipRequestMethod methodNamed(char const* text)
{
    if (text == nullptr)
        return NO_METHOD;
    // Every request and every CSeq is read through here: a letter picks the candidates.
    static ByFirstLetter const byFirstLetter;
    char const first = upper(text[0]);
    // Empty text stops here too, since its terminator lies below 'A'.
    if (first < 'A' || first > 'Z')
        return UNKNOWN_METHOD;
    for (SipRequestMethod const method : byFirstLetter.methods[first - 'A']) {
        if (method != UNKNOWN_METHOD && isNameInAnyCase(text + 1, SipRequestMethodChars[method] + 1))
            return method;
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
