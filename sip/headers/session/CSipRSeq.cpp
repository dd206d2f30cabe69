#include <sip/headers/session/CSipRSeq.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

CSipRSeq::CSipRSeq(unsigned int const& respNumber)
{
    if (holdsBody())
        setRespNumber(respNumber);
}

int CSipRSeq::getRespNumber(unsigned int& respNumber) const
{
    if (!usable("getRespNumber"))
        return -1;
    respNumber = body<SipRseqHeader>()->dRespNum;
    return 0;
}

int CSipRSeq::setRespNumber(unsigned int const& respNumber)
{
    if (!usable("setRespNumber"))
        return -1;
    SipError err = E_NO_ERROR;
    if (!sip_rpr_setRespNumInRSeqHdr(coreHeader(), respNumber, &err)) {
        alarm(ALARM_CORE_FAILED, {"setRespNumber", "sip_rpr_setRespNumInRSeqHdr"}, err);
        return -1;
    }
    return 0;
}

void CSipRSeq::dump(CBrvStr* out) const
{
    unsigned int number = 0;
    getRespNumber(number);
    CBrvStr text(traits.dumpLabel);
    text << number;
    dumpText(out, text);
}

bool operator==(CSipRSeq const& a, CSipRSeq const& b)
{
    unsigned int first = 0, second = 0;
    return CSipRSeq::passesGate(a, b) && a.getRespNumber(first) == 0 && b.getRespNumber(second) == 0 &&
           first == second;
}

bool operator!=(CSipRSeq const& a, CSipRSeq const& b)
{
    return !(a == b);
}
