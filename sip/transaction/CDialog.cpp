#include <sip/transaction/CDialog.h>

void CDialog::onTransactionState(CTransaction*, stack::SipTransactionState, stack::SipTransactionState,
                                 stack::SipTransactionStateChangingReason)
{}

void CDialog::onSendSuccess(CMessage*) {}

void CDialog::onSendFailed(CMessage*, stack::SipResponseValue) {}

void CDialog::onTimerCFires(CTransaction*) {}

void CDialog::onTransactionKeyChanged(CTransaction*, char const*) {}
