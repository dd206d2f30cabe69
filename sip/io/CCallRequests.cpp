/*
 * Creates the requests and responses that a call sends, and holds the hooks' default behaviour.
 * Creation goes through the dialog that the context names, and a message created with success is
 * recorded as the call's last one. Only makeGenericRequest opens a dialog when none matches; the
 * two response methods return -1 then, since an answer needs a dialog that received the request.
 * The receive methods run some of these hooks as their last step, so the values returned here
 * decide what the manager sees.
 */
#include <sip/io/CCall.h>

#include <sip/io/CallTexts.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CContextID.h>
#include <sip/transaction/CDialog.h>

int CCall::makeGenericRequest(stack::SipRequestMethod method, CContextID& context, CBrvList const* services,
                              char internal)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::makeGenericRequest] %s:%d", getInstNumber(),
              sip::io::methodText(method), static_cast<int>(context.getEthernetInterface()));
    // A call without an interface takes the context's and keeps it: after a first context on
    // ETH_1, a later one on ETH_0 is switched to ETH_1 below. An m_ethIndex other than ETH_0 or
    // ETH_1 imposes nothing.
    if (m_ethIndex == ETH_NONE) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CCall::makeGenericRequest] the pCall Ethernet param is INVALID, So setting the "
                  "Ethernet value",
                  getInstNumber());
        m_ethIndex = context.getEthernetInterface();
    } else if ((m_ethIndex == ETH_0 || m_ethIndex == ETH_1) && context.getEthernetInterface() != m_ethIndex) {
        // The call's interface wins over the context's.
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CCall::makeGenericRequest] Unmatching ethernet interface between CCall and Context",
                  getInstNumber());
        context.setEthernetInterface(m_ethIndex);
    }
    CDialog* dialog = getDialog(&context, 1, method == stack::UPDATE ? 1 : 0);
    int result = 0;
    if (dialog != nullptr) {
        result = dialog->createRequest(method, context, services, internal);
    } else {
        dialog = new CDialog(this, m_pMngData, m_cIsAProxy);
        // Runs before attachDialog because it completes the context, from which the Call-ID is
        // read next and under which the dialog is attached.
        result = dialog->createRequest(method, context, services, internal);
        // A call opened without Call-ID takes the one that its first request drew.
        if (CSipCallID const* callId = context.getCallID())
            set_m_callID(callId->getValue());
        // A dialog whose first request failed is filed as closed and not attached, so it stays in
        // the call's keeping without joining the open dialogs.
        if (result != 0)
            m_closedDialogs.push_back(dialog);
        else
            attachDialog(dialog, &context, 1);
    }
    // After a failure the record still names the earlier request, so check the result before
    // reading it.
    if (result == 0)
        setLastCreatedRequest(dialog->getLastCreatedRequest());
    return result;
}

// Answers through the dialog of a received request and makes none if it is missing. receiveRequest
// uses it to send BAD_REQUEST after a failed security check.
int CCall::makeGenericResponse(stack::SipResponseValue code, CContextID& context, CBrvList const* services,
                               char const* reason)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::makeGenericResponse] %d", getInstNumber(), static_cast<int>(code));
    CDialog* dialog = getDialog(&context, 0, 0);
    if (dialog == nullptr) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::makeGenericResponse] No dialog", getInstNumber());
        return -1;
    }
    int const result = dialog->createResponse(code, context, services, reason);
    if (result != 0) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::makeGenericResponse] Failed to create the response in dialog",
                  getInstNumber());
        return result;
    }
    // CDefaultCall takes this record as the sign that the request has had its answer.
    setLastCreatedResponse(dialog->getLastCreatedResponse());
    return 0;
}

// The unnamed context parameter is ignored: the request's own context picks the dialog, which is
// why CDefaultCall can pass null for it. The rest works as in makeGenericResponse.
int CCall::respondToRequest(stack::SipResponseValue code, CRequest* request, CBrvList const* services,
                            CContextID*, char const* reason)
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CCall::respondToRequest] %d", getInstNumber(), static_cast<int>(code));
    if (request == nullptr) {
        SIP_TRACE(TRACE_DEBUG,
                  "%4x [CCall::respondToRequest] Can't create a response from an invalid request",
                  getInstNumber());
        return -1;
    }
    CContextID* context = request->getValidContext();
    if (context == nullptr) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::respondToRequest] Request has an invalid context",
                  getInstNumber());
        return -1;
    }
    CDialog* dialog = getDialog(context, 0, 0);
    if (dialog == nullptr)
        return -1;
    int const result = dialog->createResponse(code, *context, services, reason);
    if (result != 0) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CCall::respondToRequest] Failed to create the response in the dialog",
                  getInstNumber());
        return result;
    }
    setLastCreatedResponse(dialog->getLastCreatedResponse());
    return 0;
}

// --- Hooks: what a call that overrides nothing does ------------------------------------------------

void CCall::onTimerFires(CMessage*, stack::SipTransactionTimer) {}

int CCall::onTimerCFires(CRequest*)
{
    return 1;
}

int CCall::onDialogTTLFires(CDialog*)
{
    return 1;
}

void CCall::onSendFailed(CMessage*, stack::SipResponseValue) {}

void CCall::onSendSuccess(CMessage*) {}

// Sends no answer and leaves the response value alone; the 0 lets the manager tell its observer. A
// subclass that wants to answer calls respondToRequest from its override, as CDefaultCall does.
int CCall::onReceiveRequest(CRequest*, stack::SipResponseValue&)
{
    return 0;
}

// The 0 becomes the result of receiveResponse, so the manager tells its observer about a response
// to a known call.
int CCall::onReceiveResponse(CResponse*)
{
    return 0;
}

// Asked by both sips checks. The 1 accepts a downgrade; an override that returns 0 makes the
// request check fail with BAD_REQUEST and the response check with -1.
char CCall::acceptDowngradedCall()
{
    return 1;
}

void CCall::onSessionWillExpire(CSessionTimerContext*) {}

void CCall::onSessionExpires(CSessionTimerContext*) {}

void CCall::onSubscriptionWillExpire(CSubscription*) {}

int CCall::onSubscriptionExpires(CSubscription*)
{
    return -1;
}

void CCall::onSubscriptionTerminated(CSubscription*) {}
