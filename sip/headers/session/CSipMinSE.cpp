#include <sip/headers/session/CSipMinSE.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

CSipMinSE::CSipMinSE(unsigned int seconds)
{
    if (holdsBody())
        setDeltaSeconds(seconds);
}

int CSipMinSE::getDeltaSeconds(unsigned int& seconds) const
{
    if (!usable("getDeltaSeconds"))
        return -1;
    seconds = body<SipDeltaSecondsHeader>()->dSec;
    return 0;
}

int CSipMinSE::setDeltaSeconds(unsigned int seconds)
{
    if (!usable("setDeltaSeconds"))
        return -1;
    SipError err = E_NO_ERROR;
    if (!sip_setSecondsInMinSEHdr(coreHeader(), seconds, &err)) {
        alarm(ALARM_CORE_FAILED, {"setDeltaSeconds", "sip_setSecondsInMinSEHdr"}, err);
        return -1;
    }
    return 0;
}

bool CSipMinSE::isValid() const
{
    unsigned int seconds = 0;
    return getDeltaSeconds(seconds) == 0;
}

void CSipMinSE::dump(CBrvStr* out) const
{
    CBrvStr text(traits.dumpLabel);
    unsigned int seconds = 0;
    if (getDeltaSeconds(seconds) == 0)
        text << seconds;
    dumpText(out, text);
}

bool operator==(CSipMinSE const& a, CSipMinSE const& b)
{
    unsigned int first = 0, second = 0;
    return CSipMinSE::passesGate(a, b) && a.getDeltaSeconds(first) == 0 && b.getDeltaSeconds(second) == 0 &&
           first == second;
}

bool operator!=(CSipMinSE const& a, CSipMinSE const& b)
{
    return !(a == b);
}
