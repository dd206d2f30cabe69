#pragma once

// What a message asks of the owners it reports to: its transaction, its dialog and the
// communicator. Those live in rooms above this one; each installs its part when it starts, and a
// part that nobody installed answers as an owner that is absent would.

#include <sip/stack/SipResponseCodes.h>

class CDialog;
class CMessage;
class CMngData;
class CTransaction;

namespace sip::message {

struct MessageOwners
{
    CDialog* (*transactionDialog)(CTransaction*) = [](CTransaction*) -> CDialog* {
        return nullptr;
    };
    char (*transactionIsAProxy)(CTransaction*) = [](CTransaction*) -> char {
        return 0;
    };
    /// 1 when the transaction belongs to an exchange that this stack record-routes.
    char (*transactionIsRouted)(CTransaction*) = [](CTransaction*) -> char {
        return 0;
    };
    /// The termination reason of the transaction (stack::SipTransactionStateChangingReason).
    int (*transactionReason)(CTransaction*) = [](CTransaction*) {
        return 0;
    };
    void (*transactionSendSuccess)(CTransaction*, CMessage*) = [](CTransaction*, CMessage*) {
    };
    void (*transactionSendFailed)(CTransaction*, CMessage*, stack::SipResponseValue) =
        [](CTransaction*, CMessage*, stack::SipResponseValue) {
        };
    char (*dialogIsAProxy)(CDialog*) = [](CDialog*) -> char {
        return 0;
    };
    char (*dialogIsRouted)(CDialog*) = [](CDialog*) -> char {
        return 0;
    };
    int (*dialogAppliTraceEnabled)(CDialog*) = [](CDialog*) {
        return 0;
    };
    void (*dialogSendSuccess)(CDialog*, CMessage*) = [](CDialog*, CMessage*) {
    };
    void (*dialogSendFailed)(CDialog*, CMessage*, stack::SipResponseValue) = [](CDialog*, CMessage*,
                                                                                stack::SipResponseValue) {
    };
    /// The communicator's failure sink of a message without transaction and dialog: false when
    /// the configuration has no communicator.
    bool (*ioComSendFailed)(CMngData const*, CMessage*, stack::SipResponseValue) =
        [](CMngData const*, CMessage*, stack::SipResponseValue) {
            return false;
        };
};

/// The installed owners; a room above changes its own entries.
MessageOwners& owners();

} // namespace sip::message
