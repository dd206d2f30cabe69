// Questions about a message's option tags and Record-Route.

#include <sip/message/CMessage.h>

#include <sip/headers/routing/CSipRequire.h>
#include <sip/headers/routing/CSipSupported.h>

#include <strings.h>

namespace {

/// 1 when a header of the list carries the option tag (any case); the list is read through `at`.
template <class Reader> int carries(unsigned int count, Reader at, char const* tag)
{
    if (!tag)
        return 0;
    for (unsigned int i = 0; i < count; ++i) {
        auto const* header = at(i);
        char const* own = header ? header->getOptionTag() : nullptr;
        if (own && strcasecmp(own, tag) == 0)
            return 1;
    }
    return 0;
}

} // namespace

int CMessage::isSupported(char const* optionTag) const
{
    if (!optionTag)
        return 0;
    return carries(
        getSupportedHeadersCount(), [this](unsigned int i) { return getSupportedAtIndex(i); }, optionTag);
}

int CMessage::isRequire(char const* optionTag) const
{
    if (!optionTag)
        return 0;
    return carries(
        getRequireHeadersCount(), [this](unsigned int i) { return getRequireAtIndex(i); }, optionTag);
}

int CMessage::hasRecordRouteHeader() const
{
    return holdsHeaderInSipMessage(SipHdrTypeRecordRoute) ? 1 : 0;
}
