/*
 * Tests a message object before a body class reads from it, null first because isValid() needs an
 * object.
 */
#include <sip/bodies/MessageBodies.h>

#include <sip/message/CMessage.h>

namespace sip::bodies {

SipMessage const* coreMessageOf(Voice voice, CMessage const* message)
{
    if (!message || !message->isValid()) {
        voice.invalidParameter();
        return nullptr;
    }
    return message->getSipMessage();
}

} // namespace sip::bodies
