#include <sip/platform/support/Trace.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/CTransactionState.h>

int CTransactionState::refuse(CTransaction* transaction, char const* operation, char const* text) const
{
    send_alarm(ALARM_OP_FAILED, "%4x [%s::%s] %s", transaction->getInstNumber(), m_pszName, operation,
               text ? text : "Invalid state");
    return -1;
}

int CTransactionState::enterInState(CTransaction*)
{
    return 0;
}

int CTransactionState::createRequest(CTransaction* transaction, stack::SipRequestMethod, unsigned int,
                                     CContextID&, CBrvList const*, CBrvList*)
{
    return refuse(transaction, "createRequest", m_refusals.createRequest);
}

int CTransactionState::receiveResponse(CTransaction* transaction, CResponse*)
{
    return refuse(transaction, "receiveResponse", m_refusals.receiveResponse);
}

int CTransactionState::receiveRequest(CTransaction* transaction, CRequest*)
{
    return refuse(transaction, "receiveRequest", m_refusals.receiveRequest);
}

int CTransactionState::createResponse(CTransaction* transaction, stack::SipResponseValue, CContextID&,
                                      CBrvList const*, CBrvList*, char const*)
{
    return refuse(transaction, "createResponse", m_refusals.createResponse);
}

int CTransactionState::timerFires(CTransaction* transaction, stack::SipTransactionTimer timer)
{
    // Proceeding names the CANCEL timer as its start trace does.
    SIP_TRACE(TRACE_DETAIL, "%4x [%s::timerFires] Timer %c fires", transaction->getInstNumber(), m_pszName,
              sip::transaction::timerLetter(timer, getState() == stack::Proceeding));
    return onTimer(transaction, timer);
}

int CTransactionState::onTimer(CTransaction*, stack::SipTransactionTimer)
{
    return 0;
}
