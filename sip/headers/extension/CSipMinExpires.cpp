/*
 * Reads the seconds straight from the core header's body and writes them through the core setter.
 * getDeltaSeconds is the one reader behind validity, dump and equality, so a header counts as
 * valid when that read succeeds.
 */
#include <sip/headers/extension/CSipMinExpires.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

CSipMinExpires::CSipMinExpires(unsigned int seconds)
{
    if (holdsBody())
        setDeltaSeconds(seconds);
}

int CSipMinExpires::getDeltaSeconds(unsigned int& seconds) const
{
    // On -1 the output is left untouched. Callers must test the result and not the number, because
    // 0 seconds is a legitimate value.
    if (!usable("getDeltaSeconds"))
        return -1;
    seconds = body<SipDeltaSecondsHeader>()->dSec;
    return 0;
}

int CSipMinExpires::setDeltaSeconds(unsigned int seconds)
{
    if (!usable("setDeltaSeconds"))
        return -1;
    SipError err = E_NO_ERROR;
    if (!sip_setDeltaSecondsInMinExpiresHdr(coreHeader(), seconds, &err)) {
        alarm(ALARM_CORE_FAILED, {"setDeltaSeconds", "sip_setDeltaSecondsInMinExpiresHdr"}, err);
        return -1;
    }
    return 0;
}

bool CSipMinExpires::isValid() const
{
    unsigned int seconds = 0;
    return getDeltaSeconds(seconds) == 0;
}

void CSipMinExpires::dump(CBrvStr* out) const
{
    CBrvStr text(traits.dumpLabel);
    unsigned int seconds = 0;
    if (getDeltaSeconds(seconds) == 0)
        text << seconds;
    dumpText(out, text);
}

bool operator==(CSipMinExpires const& a, CSipMinExpires const& b)
{
    unsigned int first = 0;
    unsigned int second = 0;
    // The operands run left to right, so the two numbers are compared only after both reads have
    // filled them.
    return CSipMinExpires::passesGate(a, b) && a.getDeltaSeconds(first) == 0 &&
           b.getDeltaSeconds(second) == 0 && first == second;
}

bool operator!=(CSipMinExpires const& a, CSipMinExpires const& b)
{
    return !(a == b);
}
