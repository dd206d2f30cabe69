#include <sip/headers/core/CSipExpires.h>

#include <sip/platform/parser/SipCoreExtraFields.h>

CSipExpires::CSipExpires(unsigned int seconds)
{
    if (SipExpiresHeader* expires = body<SipExpiresHeader>())
        expires->dSec = seconds;
}

int CSipExpires::getDeltaSeconds(unsigned int& seconds) const
{
    if (!usable("getDeltaSeconds"))
        return -1;
    seconds = 0;
    SipExpiresHeader const* expires = body<SipExpiresHeader>();
    if (expires->dType != SipExpSeconds)
        return -1;
    seconds = expires->dSec;
    return 0;
}

int CSipExpires::setDeltaSeconds(unsigned int seconds)
{
    if (!usable("setDeltaSeconds"))
        return -1;
    SipError err = E_NO_ERROR;
    if (!sip_setSecondsInExpiresHdr(coreHeader(), seconds, &err)) {
        alarm(ALARM_CORE_FAILED, {"setDeltaSeconds", "sip_setSecondsInExpiresHdr"}, err);
        return -1;
    }
    return 0;
}

bool CSipExpires::isValid() const
{
    SipExpiresHeader const* expires = body<SipExpiresHeader>();
    return expires && expires->dType == SipExpSeconds;
}

void CSipExpires::dump(CBrvStr* out) const
{
    CBrvStr text(traits.dumpLabel);
    if (isValid())
        text << body<SipExpiresHeader>()->dSec;
    dumpText(out, text);
}

bool operator==(CSipExpires const& a, CSipExpires const& b)
{
    unsigned int first = 0, second = 0;
    return CSipExpires::passesGate(a, b) && a.getDeltaSeconds(first) == 0 && b.getDeltaSeconds(second) == 0 &&
           first == second;
}

bool operator!=(CSipExpires const& a, CSipExpires const& b)
{
    return !(a == b);
}
