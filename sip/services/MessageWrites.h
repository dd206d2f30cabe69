#pragma once

// How the services put the general headers they hold into a message: a fresh deep copy each time
// (creation writes tags and parameters into the message's headers, which must not reach the
// service), and the header's bit in the message's header-set words.

class CMessage;
class CSipContact;
class CSipEvent;
class CSipExpires;
class CSipFrom;
class CSipTo;

namespace sip::services {

/// Each 0, or -1 when the message refused the header (nothing marked then).
int putFirstContact(CMessage& message, CSipContact const& contact);
int putEvent(CMessage& message, CSipEvent const& event);
int putExpires(CMessage& message, CSipExpires const& expires);
int putFrom(CMessage& message, CSipFrom const& from);
int putTo(CMessage& message, CSipTo const& to);

} // namespace sip::services
