// Interface first: the operations not yet written give -1 or null, so that the call layer links.
#include <sip/transaction/CDialog.h>

#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/stack/CContextID.h>
#include <sip/transaction/CRouteSet.h>
#include <sip/transaction/CSessionTimerContext.h>
#include <sip/transaction/CSubscription.h>
#include <sip/transaction/CTransaction.h>

CDialog::CDialog(CCall* call, CMngData const* mngData, char proxy)
    : m_pMngData(mngData), m_pCall(call), m_bProxy(proxy)
{}
CDialog::CDialog(CDialog const* source, stack::SipDialogState state, CTransaction*, char)
    : m_pMngData(source->m_pMngData), m_pCall(source->m_pCall), m_state(state), m_bProxy(source->m_bProxy)
{}
CDialog::~CDialog() = default;

int CDialog::addTransaction(char const*, CTransaction*)
{
    return -1;
}
int CDialog::eraseTransaction(char const*)
{
    return 0;
}
CTransaction* CDialog::getTransactionByBranch(char const*) const
{
    return nullptr;
}
CTransaction* CDialog::getTransactionByCSeq(int) const
{
    return nullptr;
}
CTransaction* CDialog::getTransactionByVirtualCSeq(char const*) const
{
    return nullptr;
}
int CDialog::addCancelTransaction(char const*, CTransaction*)
{
    return -1;
}
CTransaction* CDialog::getCancelTransaction(char const*) const
{
    return nullptr;
}
unsigned int CDialog::cardTransactionMap() const
{
    return 0;
}
unsigned int CDialog::cardCancelTransactionMap() const
{
    return 0;
}
void CDialog::terminateAllTrans() {}
void CDialog::updateDuplicatedTransaction(CContextID&, stack::SipRequestMethod, stack::SipResponseValue) {}
int CDialog::updateInstCount()
{
    return 0;
}
void CDialog::setSessionTimerContext(CSessionTimerContext* context)
{
    m_pSessionTimer.reset(context);
}
void CDialog::setLastCreatedRequest(CRequest*) {}
void CDialog::setLastCreatedResponse(CResponse*) {}
bool CDialog::isAppliTraceEnabled() const
{
    return false;
}
void CDialog::dump(CBrvStr*, char) const {}
void CDialog::checkDialogClosed() {}
int CDialog::receiveRequest(CRequest*, stack::SipResponseValue&)
{
    return -1;
}
int CDialog::receiveAckRequest(CSipCSeq const*, CRequest*, stack::SipResponseValue&)
{
    return -1;
}
int CDialog::receiveBasicRequest(CSipCSeq const*, CRequest*, stack::SipResponseValue&)
{
    return -1;
}
int CDialog::receiveCancelRequest(CSipCSeq const*, CRequest*, stack::SipResponseValue&)
{
    return -1;
}
int CDialog::receiveInviteRequest(CSipCSeq const*, CRequest*, stack::SipResponseValue&)
{
    return -1;
}
int CDialog::receiveUpdateRequest(CSipCSeq const*, CRequest*, stack::SipResponseValue&)
{
    return -1;
}
int CDialog::build100RelKey(CMessage*, CBrvStr&)
{
    return -1;
}
int CDialog::isMergedRequest(CRequest*)
{
    return 0;
}
int CDialog::findFirstServerTrans(stack::SipRequestMethod, CContextID&, stack::SipTransactionState) const
{
    return 0;
}
int CDialog::receiveResponse(CResponse*)
{
    return -1;
}
int CDialog::updateRouteSet(CMessage*, char)
{
    return 0;
}
int CDialog::updateRouteSet(CRouteSet const*)
{
    return 0;
}
void CDialog::onTransactionState(CTransaction*, stack::SipTransactionState, stack::SipTransactionState,
                                 stack::SipTransactionStateChangingReason)
{}
void CDialog::onSendSuccess(CMessage*) {}
void CDialog::onSendFailed(CMessage*, stack::SipResponseValue) {}
void CDialog::onTimerCFires(CTransaction*) {}
void CDialog::onTransactionKeyChanged(CTransaction*, char const*) {}
void CDialog::onSessionWillExpire() {}
void CDialog::onSessionExpires() {}
void CDialog::onSubscriptionWillExpire(CSubscription*) {}
int CDialog::onSubscriptionExpires(CSubscription*)
{
    return -1;
}
void CDialog::onSubscriptionTerminated(CSubscription*) {}
int CDialog::createRequest(stack::SipRequestMethod, CContextID&, CBrvList const*, char)
{
    return -1;
}
int CDialog::createBasicRequest(stack::SipRequestMethod, CContextID&, CBrvList const*, CBrvList&, char)
{
    return -1;
}
int CDialog::createInviteRequest(CContextID&, CBrvList const*, CBrvList&, char)
{
    return -1;
}
int CDialog::createUpdateRequest(CContextID&, CBrvList const*, CBrvList&, char)
{
    return -1;
}
int CDialog::createByeRequest(CContextID&, CBrvList const*, CBrvList&, char)
{
    return -1;
}
int CDialog::createCancelRequest(CContextID&, CBrvList const*, CBrvList&, char)
{
    return -1;
}
int CDialog::createAckRequest(CContextID&, CBrvList const*, CBrvList&)
{
    return -1;
}
int CDialog::createResponse(stack::SipResponseValue, CContextID&, CBrvList const*, char const*)
{
    return -1;
}
void CDialog::createDuplicatedTransaction(CContextID&, char const*, CRouteSet*, CViaSetSerializer*, char) {}
int CDialog::cancelAllCancelableTrans()
{
    return -1;
}
void CDialog::buildServicesForAllRequest(CBrvList&) {}
void CDialog::buildServicesForCancel(CBrvList&, CTransaction*) {}
void CDialog::buildServicesForAck(CBrvList&, CTransaction*) {}
void CDialog::buildServicesForUsualResponse(CBrvList&) {}
void CDialog::startDialogTTL() {}
void CDialog::stopDialogTTL() {}
void CDialog::fnTTLFires(void*) {}
void CDialog::onTTLFires() {}
void CDialog::startAckTimer(CResponse*, int) {}
void CDialog::stopAckTimer() {}
void CDialog::fnAckTimerFires(void*) {}
void CDialog::onAckTimerFires() {}
void CDialog::startAckExpiryTimer(CRequest*, CTransaction*) {}
void CDialog::fnAckExpiryTimerFires(void*) {}
void CDialog::addSubscription(char const*, CSubscription* subscription)
{
    delete subscription;
}
CSubscription* CDialog::getSubscription(char const*) const
{
    return nullptr;
}
void CDialog::deleteSubscription(CSubscription*) {}
CSubscription* CDialog::getSubscriptionAtIndex(int) const
{
    return nullptr;
}
int CDialog::getSubscriptionNumber() const
{
    return 0;
}
bool CDialog::hasOpenedSubscription() const
{
    return false;
}
void CDialog::removeSubscriptionTimer() {}
std::string CDialog::subscriptionKeyOf(CMessage const*, bool)
{
    return {};
}
