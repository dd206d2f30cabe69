#pragma once

#include <sip/stack/ProtocolStates.h>
#include <sip/stack/SipResponseCodes.h>

class CMessage;
class CTransaction;

/// A SIP dialog: owns its transactions, files them by key, and hears from them. This is the part
/// that a transaction calls; the rest of the dialog builds on it.
///
/// The reports are virtual so that the call layer's dialogs (and tests) can follow them.
class CDialog
{
public:
    CDialog() = default;
    CDialog(CDialog const&) = delete;
    CDialog& operator=(CDialog const&) = delete;
    virtual ~CDialog() = default;

    /// The dialog belongs to a proxy.
    char isAProxy() const { return m_bProxy; }
    /// The dialog's requests carry the stack's own Record-Route.
    char isRouted() const { return m_bRouted; }
    void setProxy(char proxy) { m_bProxy = proxy; }
    void setRouted(char routed) { m_bRouted = routed; }

    /// A transaction changed state. The change to Terminated comes later, with `from` NullState:
    /// the dialog then takes the transaction out of its maps and deletes it.
    virtual void onTransactionState(CTransaction* transaction, stack::SipTransactionState from,
                                    stack::SipTransactionState to,
                                    stack::SipTransactionStateChangingReason reason);
    virtual void onSendSuccess(CMessage* message);
    virtual void onSendFailed(CMessage* message, stack::SipResponseValue code);
    /// Timer C of a proxy's client INVITE fired: the call chooses between restarting it and
    /// cancelling the INVITE.
    virtual void onTimerCFires(CTransaction* transaction);
    /// The transaction's key changed (its request went out after a DNS answer gave it its Via
    /// branch): the dialog files it under the new key and drops `oldKey`.
    virtual void onTransactionKeyChanged(CTransaction* transaction, char const* oldKey);

private:
    char m_bProxy = 0;
    char m_bRouted = 0;
};
