/*
 * Takes received messages through a call in fixed steps: find the dialog, let it process the
 * message, check the sips rules (and authentication for requests), then run the hook a subclass
 * overrides. A nonzero result at one step ends the chain, so the hooks see only messages that
 * passed the steps before. A request without a dialog gets a new one, unless it is a BYE, whereas
 * a response without a dialog is reported as not taken. The call's network interface may also be
 * fixed here, and makeGenericRequest then imposes it on what the call sends.
 */
#include <sip/io/CCall.h>

#include <sip/headers/core/CSipFrom.h>
#include <sip/io/CallTexts.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/CDialog.h>

namespace {

// Compared with getClass() to pick out 2xx responses.
constexpr int SUCCESS_CLASS = 2;

using sip::io::methodText;

} // namespace

int CCall::receiveRequest(CRequest* request, stack::SipResponseValue& code)
{
    if (request == nullptr)
        return -1;
    stack::SipRequestMethod const method = request->getMethod();
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::receiveRequest] %s", getInstNumber(), methodText(method));
    CContextID* context = request->getValidContext();
    if (context == nullptr) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::receiveRequest]Context of the received request is not valid",
                  getInstNumber());
        return -1;
    }
    CMngData const* mng = request->getMngData();
    // The first request fixes the interface for the call: later ones find m_ethIndex set and leave
    // it alone.
    if (mng != nullptr && mng->isMultiETH_enabled() != 0 && m_ethIndex == ETH_NONE) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::receiveRequest] Request Eth_Interface:%d.", getInstNumber(),
                  static_cast<int>(context->getEthernetInterface()));
        m_ethIndex = context->getEthernetInterface();
    }
    // The second argument is 0 for an exchange that the peer opened and 1 for one that this side
    // opened, which is what receiveResponse and makeGenericRequest pass.
    CDialog* dialog = getDialog(context, 0, 0);
    if (m_cInAppliTrace == 1)
        request->traceMsgIfAppliTraceByStack(nullptr, 0, CTransport::UDP);

    int result = 0;
    if (dialog != nullptr) {
        // Only the warning asks for the From tag.
        if (method != stack::INVITE && m_pInitialDialogServer != nullptr && isTraceEnabled(TRACE_DEBUG)) {
            CSipFrom const* from = request->getFrom();
            if (from == nullptr || from->getTag() == nullptr)
                SIP_TRACE(TRACE_DEBUG,
                          "%4x [Warning][CCall::receiveRequest] A Non-Invite Request Found without From Tag",
                          getInstNumber());
        }
        // For a BYE, a match with the initial server dialog counts as no match. It is answered
        // here, before the dialog or the hook sees it.
        if (method == stack::BYE && dialog == m_pInitialDialogServer) {
            SIP_TRACE(
                TRACE_DEBUG,
                "%4x [CCall::receiveRequest] No Dialog matches (From and To tags may swap..!) Method BYE not "
                "allowed",
                getInstNumber());
            return answerByeWithoutDialog(request);
        }
        // Answers within the dialog go where the last one went behind a NAT.
        if (dialog->getLastNatAddress() != nullptr && dialog->getLastNatPort() > 0) {
            context->setNATIPAddress(dialog->getLastNatAddress());
            context->setNATPort(dialog->getLastNatPort());
        }
        result = dialog->receiveRequest(request, code);
    } else {
        if (method == stack::BYE) {
            SIP_TRACE(TRACE_DEBUG,
                      "%4x [CCall::receiveRequest] No Dialog matches !!! Method %s not allowed inside call.",
                      getInstNumber(), methodText(method));
            return answerByeWithoutDialog(request);
        }
        auto* created = new CDialog(this, m_pMngData, m_cIsAProxy);
        result = created->receiveRequest(request, code);
        // Attached whatever `result` says, so the call also holds a dialog that refused its
        // request. endIfWithoutTransaction then takes out again one that was left with no
        // transaction.
        attachDialog(created, context, 0);
        endIfWithoutTransaction(created);
    }
    // A refusal by the dialog goes straight back, with `code` as the dialog left it; neither the
    // checks nor the hook run.
    if (result != 0)
        return result;

    result = checkSecurityValidityOnRequest(request, code);
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::receiveRequest] iErrorCode=%d.", getInstNumber(),
              static_cast<int>(code));
    if (result != 0) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::receiveRequest] NOK.", getInstNumber());
        // Answers in the dialog that took the request, which also records a last created response.
        // CDefaultCall looks at that record so as not to answer a second time.
        makeGenericResponse(stack::BAD_REQUEST, *context, nullptr, nullptr);
        return result;
    }
    // While an outside check is pending the hook must not run yet. Other nonzero results skip it
    // too, through the test for 0 below.
    result = checkAuthentication(*context, request);
    if (result == stack::AuthentInProgress) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::receiveRequest] External Authentication by WS is in progress ...",
                  getInstNumber());
        return result;
    }
    if (result == 0)
        result = onReceiveRequest(request, code);
    return result;
}

// Acts only on an initial dialog that has both transaction maps empty and is the call's initial
// server dialog; others are left as they are. It compares with m_pInitialDialogServer, so it has
// to run after attachDialog.
void CCall::endIfWithoutTransaction(CDialog* dialog)
{
    // A dialog that a stray request (a PRACK or CANCEL of nothing) left without transaction would
    // never end, and its call would count against the degraded-mode threshold for ever.
    if (!dialog->isInitialDialog() || dialog->cardTransactionMap() != 0 ||
        dialog->cardCancelTransactionMap() != 0)
        return;
    if (dialog != m_pInitialDialogServer)
        return;
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::receiveRequest] dialog %4x holds no transaction: it ends",
              getInstNumber(), dialog->getInstNumber());
    // The pointer is cleared and the dialog filed as closed before onDialogClosed() runs, so that
    // this dialog no longer counts as open when the call decides whether to close.
    m_pInitialDialogServer = nullptr;
    m_closedDialogs.push_back(dialog);
    dialog->setDialogState(stack::DialogTerminated);
    onDialogClosed();
}

// Gives the one final answer outside any dialog. The 1 tells callers such as CDefaultCall that
// nothing is left to answer.
int CCall::answerByeWithoutDialog(CRequest* request)
{
    CMessage::release(request->respond(stack::NO_SUCH_CALL, nullptr, nullptr));
    return 1;
}

int CCall::checkSecurityValidityOnRequest(CRequest* request, stack::SipResponseValue& code)
{
    // A call that is already downgraded skips both tests, so its later requests aren't held to the
    // sips rules again.
    if (m_cSipsDowngraded != 0)
        return 0;
    int const sips = request->checkSipsUriInHeader();
    if (sips != 0) {
        SIP_TRACE(
            TRACE_DEBUG,
            "%4x [CCall::checkSecurityValidityOnRequest] sips URI Request has invalid header or protocol",
            getInstNumber());
        code = stack::BAD_REQUEST;
        return sips;
    }
    // The hook is asked only about a request that was downgraded. CCall's own hook accepts, so
    // this refusal needs an override that returns 0.
    if (request->isSipsDowngraded() != 0 && acceptDowngradedCall() == 0) {
        code = stack::BAD_REQUEST;
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CCall::checkSecurityValidityOnRequest] Downgraded sips Request is rejected",
                  getInstNumber());
        return -1;
    }
    return 0;
}

int CCall::receiveResponse(CResponse* response)
{
    if (response == nullptr)
        return -1;
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::receiveResponse] %d", getInstNumber(),
              static_cast<int>(response->getResponse()));
    CContextID* context = response->getValidContext();
    if (context == nullptr)
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::receiveResponse]Context of the received response is not valid",
                  getInstNumber());
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::receiveResponse]Trying to find the right dialog", getInstNumber());
    if (m_cInAppliTrace == 1)
        response->traceMsgIfAppliTraceByStack(nullptr, 0, CTransport::UDP);
    stack::SipRequestMethod const method = response->getMethod();
    // A response belongs to a request that this side sent, hence the 1. UPDATE sets the third
    // argument just as in makeGenericRequest, so that both lookups agree.
    CDialog* dialog = getDialog(context, 1, method == stack::UPDATE ? 1 : 0);
    if (dialog == nullptr) {
        int const result = onReceiveOutOfContextResponse(response);
        // A call that a stray response made has no dialog left: it closes.
        onDialogClosed();
        return result;
    }
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::receiveResponse]One dialog found", getInstNumber());
    int result = dialog->receiveResponse(response);
    if (result != 0)
        return result;
    // The dialog has already processed the response at this point; a failed check only withholds
    // it from the hooks.
    result = checkSecurityValidityOnResponse(response);
    if (result == -1)
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::receiveResponse] checkSecurityValidityOnResponse returns FAILED",
                  getInstNumber());
    if (result != 0)
        return result;
    // A further party answered a forked request: the dialog has just filed a confirmed dialog for it.
    bool const furtherParty = dialog->isAProxy() == 0 && response->getClass() == SUCCESS_CLASS &&
                              dialog->getInitialMethod() == method && m_dialogMap.count() > 1 &&
                              dialog->isInitialDialog();
    return furtherParty ? onReceiveMultiple2xxResponse(response) : onReceiveResponse(response);
}

int CCall::checkSecurityValidityOnResponse(CResponse* response)
{
    int result = 0;
    // A request sent over TLS must get its response over TLS. With no previous request there is
    // nothing to compare, and the result stays 0.
    CRequest const* request = response->getPreviousRequest();
    if (request != nullptr && request->getProtocol() == CTransport::TLS &&
        response->getProtocol() != CTransport::TLS)
        result = -1;
    if (m_cSipsDowngraded != 0 || response->isSipsDowngraded() == 0)
        return result;
    // Accepting the downgrade doesn't lift the protocol check: a -1 found above is still returned.
    if (acceptDowngradedCall() != 0) {
        downgradeSips();
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::checkSecurityValidityOnResponse] downgrading the call",
                  getInstNumber());
        return result;
    }
    SIP_TRACE(TRACE_DEBUG,
              "%4x [CCall::checkSecurityValidityOnResponse] downgraded sips Response is rejected",
              getInstNumber());
    return -1;
}

// Ends the session with a further party that accepted a forked INVITE. The onReceiveResponse hook
// isn't told of that party; a 2xx to another method goes to the hook as usual.
int CCall::onReceiveMultiple2xxResponse(CResponse* response)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::onReceiveMultiple2xxResponse] %d", getInstNumber(),
              static_cast<int>(response->getResponse()));
    if (response->getMethod() != stack::INVITE)
        return onReceiveResponse(response);
    // The new party's dialog key is in the response's context: its 2xx is confirmed, then ended.
    CContextID* context = response->getContext();
    // The ACK has to come first, because a peer repeats a 2xx to INVITE until it is acknowledged.
    // Its result is dropped; the caller gets that of the BYE.
    makeGenericRequest(stack::ACK, *context, nullptr, 0);
    return makeGenericRequest(stack::BYE, *context, nullptr, 1);
}

// Reports that the call didn't take the response. receiveResponse hands this value on, after
// giving the call the chance to close.
int CCall::onReceiveOutOfContextResponse(CResponse*)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::onReceiveOutOfContextResponse] No Dialog", getInstNumber());
    return E_NOT_AFFECTED;
}
