/*
 * Holds the texts of the protocol's enumerated values, each table indexed directly by its
 * enumeration in the header. Inserting or moving a text without the same change to the enumeration
 * shifts the meaning of its neighbours.
 */
#include <sip/stack/ValueTables.h>

namespace stack {

char const* const SdpMediaTypeChars[SdpMediaTypeCount] = {
    "", "audio", "video", "image", "chat", "board", "browse", "text", "message", "data",
};

char const* const SdpMediaDirectionChars[SdpMediaDirectionCount] = {
    "", "recvonly", "sendrecv", "sendonly", "orient", "inactive",
};

char const* const SippMsgContextClassChars[SipMsgContextClassCount] = {
    "none", "voice-message", "fax-message", "pager-message", "multimedia-message", "text-message",
};

// Index 0 and index 7 are both empty, so the text alone can't tell them apart.
char const* const SipSubStateReasonChars[SipSubStateReasonCount] = {
    "", "deactivated", "probation", "rejected", "timeout", "giveup", "noresource", "",
};

char const* const SipUserParamChars[SipUserParamCount] = {"phone", "ip"};

char const* const SipPurposeParamChars[SipPurposeParamCount] = {"icon", "info", "call-completion"};

char const* const SipMParamChars[SipMParamCount] = {"NR", "BS", "NL"};

char const* const SipInfoParamChars[SipInfoParamCount] = {"callee", "caller"};

} // namespace stack
