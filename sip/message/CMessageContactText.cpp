#include <sip/message/CMessage.h>

int CMessage::getContactAsString(unsigned int index, CBrvStr& out) const
{
    return getHeaderAsString(index, SipHdrTypeContactAny, out);
}
