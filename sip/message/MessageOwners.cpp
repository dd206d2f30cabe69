/*
 * Keeps one process-wide table, built with its defaults on first use.
 */
#include <sip/message/MessageOwners.h>

namespace sip::message {

MessageOwners& owners()
{
    static MessageOwners installed;
    return installed;
}

} // namespace sip::message
