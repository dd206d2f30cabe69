#include <sip/services/MessageWrites.h>

#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipExpires.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/session/CSipEvent.h>
#include <sip/message/CMessage.h>

namespace sip::services {

using sip::message::Wrapped;

namespace {

int marked(CMessage& message, int result, Wrapped kind)
{
    if (result != 0)
        return -1;
    message.markHeaderSet(kind);
    return 0;
}

} // namespace

int putFirstContact(CMessage& message, CSipContact const& contact)
{
    CSipContact const copy(contact);
    return marked(message, message.setContactHeaderInSipMessage(&copy, 0, 0), Wrapped::Contact);
}

int putEvent(CMessage& message, CSipEvent const& event)
{
    CSipEvent copy(event);
    return marked(message, message.setEventHeaderInSipMessage(&copy, 0), Wrapped::Event);
}

int putExpires(CMessage& message, CSipExpires const& expires)
{
    CSipExpires copy(expires);
    return marked(message, message.setExpiresHeaderInSipMessage(&copy, 0), Wrapped::Expires);
}

int putFrom(CMessage& message, CSipFrom const& from)
{
    CSipFrom copy(from);
    return marked(message, message.setFromHeaderInSipMessage(&copy, 0), Wrapped::From);
}

int putTo(CMessage& message, CSipTo const& to)
{
    CSipTo copy(to);
    return marked(message, message.setToHeaderInSipMessage(&copy, 0), Wrapped::To);
}

} // namespace sip::services
