#include <sip/headers/extension/CSipPEarlyMedia.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

#include <strings.h>

CSipPEarlyMedia::CSipPEarlyMedia(char const* media)
{
    if (media)
        setMediaValue(media);
}

char const* CSipPEarlyMedia::getMediaValue() const
{
    if (!usable("getMediaValue"))
        return nullptr;
    return body<SipTextHeader>()->pValue;
}

int CSipPEarlyMedia::setMediaValue(char const* media)
{
    if (!holdsBody()) {
        trace("setMediaValue", "Object is not valid");
        return -1;
    }
    return setText(sip_setMediaInPEarlyMediaHdr, media, {"setMediaValue", "sip_setMediaInPEarlyMediaHdr"});
}

bool CSipPEarlyMedia::isValid() const
{
    return getMediaValue() != nullptr;
}

void CSipPEarlyMedia::dump(CBrvStr* out, char bFirst) const
{
    dumpListText(out, bFirst, getMediaValue());
}

bool operator==(CSipPEarlyMedia const& a, CSipPEarlyMedia const& b)
{
    return CSipPEarlyMedia::passesGate(a, b) && strcasecmp(a.getMediaValue(), b.getMediaValue()) == 0;
}

bool operator!=(CSipPEarlyMedia const& a, CSipPEarlyMedia const& b)
{
    return !(a == b);
}
