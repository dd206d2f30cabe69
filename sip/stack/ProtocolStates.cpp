#include <sip/stack/ProtocolStates.h>

namespace stack {

char const* const TransportProtocolChars[TransportProtocolCount] = {"UDP", "TCP", "TLS", "", ""};

char const* const SipTransactionStateChars[SipTransactionStateCount] = {
    "null",           "Initial",   "Calling",   "Trying",     "Proceeding",
    "Rel-Proceeding", "Completed", "Confirmed", "Terminated",
};

char const* const SipTransactionStateChangingReasonChars[SipTransactionStateChangingReasonCount] = {
    "None",
    "Invalid state",
    "Request creation",
    "Request creation failed",
    "Request emission failed",
    "Request Re-emission failed",
    "Request reception",
    "1xx creation",
    "1xx creation failed",
    "1xx emission failed",
    "1xx re-emission failed",
    "1xx response reception",
    "Final resp creation",
    "Final resp creation failed",
    "Final resp emission failed",
    "Final resp re-emission failed",
    "Final resp reception",
    "Timer B fires",
    "Timer C fires",
    "Timer D fires",
    "Timer F fires",
    "Timer H fires",
    "Timer I fires",
    "Timer J fires",
    "Timer K fires",
    "Timer R2 fires",
    "Timer CANCEL fires",
    "Session expires",
    "Proxy INVITE transaction",
};

char const* const SipDialogStateChars[SipDialogStateCount] = {"Initial", "Calling", "Confirmed",
                                                              "Terminated"};

} // namespace stack
