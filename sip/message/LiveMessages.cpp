/*
 * Keys messages by number in a registry the caller passes in, and picks the texts that trace a
 * message's end. Both text functions check isValid() before they touch a header wrapper.
 */
#include <sip/message/LiveMessages.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/message/CMessage.h>
#include <sip/platform/support/CBrvMapByStr.h>

namespace sip::message {

void fileLive(CBrvMapByStr& registry, unsigned long number, CMessage* message)
{
    // Narrowed to int as in unfileLive: with a 64-bit long, 5 and 4294967301 share a key.
    registry.insert(static_cast<int>(number), message);
}

void unfileLive(CBrvMapByStr& registry, unsigned long number, CMessage const* message)
{
    registry.eraseHolding(static_cast<int>(number), message);
}

} // namespace sip::message

namespace sip::message {

char const* callIdText(CMessage const& message)
{
    CSipCallID const* callId = message.isValid() ? message.getCallId() : nullptr;
    char const* value = callId ? callId->getValue() : nullptr;
    return value ? value : "no CallId";
}

char const* cseqKeyText(CMessage const& message)
{
    CSipCSeq const* cseq = message.isValid() ? message.getCSeq() : nullptr;
    // An empty key counts as missing.
    return cseq && *cseq->getKey() ? cseq->getKey() : "no CSeq";
}

} // namespace sip::message
