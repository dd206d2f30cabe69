/*
 * Small steps that transaction states call when they take, keep, resend or drop messages. Reading
 * a response's status is the base: keeping a response relies on it to tell a final one from a
 * provisional one. The steps hold no state of their own and change only the transaction or message
 * they are given.
 */
#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/core/CSipStatusLine.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/stack/CMngData.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/StateSteps.h>
#include <sip/transaction/TransactionRoad.h>

namespace sip::transaction {

stack::SipResponseValue statusOf(CResponse const* response)
{
    if (!response || !response->isValid())
        return 0;
    // The road asks for the code of a response several times in each state: it is read from the
    // core's line as a wrapper of that line reads it. A message without one goes through the
    // wrapper, which traces the core's refusal.
    SipMessage const* core = response->getSipMessage();
    if (core && core->dType == SipMessageResponse && core->pStatusLine) {
        SipU16bit const code = core->pStatusLine->dCodeNum;
        // A code outside 100 to 699 counts as no status: 486 comes back as 486, 700 as 0.
        return code >= 100 && code <= 699 ? code : 0;
    }
    CSipStatusLine const status(response);
    return status.isValid() ? status.getStatusCode() : 0;
}

void linkToRequest(CResponse* response, CRequest* request)
{
    // An existing link is left alone, so calling this twice does no harm.
    if (!response->getPreviousRequest())
        response->setPreviousRequest(request);
}

void keepReceivedResponse(CTransaction* transaction, CResponse* response)
{
    linkToRequest(response, transaction->getInitRequest());
    transaction->setLastResponse(response);
    // A 183 is kept as the last response only, a 200 as the final one too. An invalid response
    // reads as 0 and so never becomes final.
    if (statusOf(response) >= 200)
        transaction->setFinalResponse(response);
}

int resultFor(CTransaction const* transaction, int result)
{
    return transaction->isInternal() ? 1 : result;
}

void startRetransmissionTimer(CTransaction* transaction, stack::SipTransactionTimer timer)
{
    CMngData const* mngData = transaction->getMngData();
    if (overUdp(transaction->getInitRequest()) && !(mngData && mngData->getStackDegradedModeEnabled()))
        transaction->startTimer(timer);
}

void dropMade(CMessage* message)
{
    if (!message)
        return;
    // The links are cut before the release, because another holder may keep the message alive
    // after it.
    message->setParentTransaction(nullptr);
    message->setParentDialog(nullptr);
    CMessage::release(message);
}

int resend(CMessage* message)
{
    return message ? road().send(message) : -1;
}

std::optional<unsigned int> expiryOf(CResponse const* response, CRequest const* request)
{
    for (CMessage const* message :
         {static_cast<CMessage const*>(response), static_cast<CMessage const*>(request)}) {
        CSipExpires const* expires = message ? message->getExpires() : nullptr;
        unsigned int seconds = 0;
        // An Expires that cannot be read counts as missing, so the request's is tried next. Zero
        // seconds is a real answer, distinct from none: a response without Expires to a request
        // with 3600 gives 3600.
        if (expires && expires->getDeltaSeconds(seconds) == 0)
            return seconds;
    }
    return std::nullopt;
}

} // namespace sip::transaction
