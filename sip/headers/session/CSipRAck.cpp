#include <sip/headers/session/CSipRAck.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

#include <strings.h>

using stack::SipRequestMethod;

CSipRAck::CSipRAck(unsigned int const& respNumber, unsigned int const& cseqNumber, SipRequestMethod method,
                   char const* methodText)
{
    if (!holdsBody())
        return;
    setMethod(method, methodText);
    setRespNumber(respNumber);
    setCSeqNumber(cseqNumber);
}

int CSipRAck::getRespNumber(unsigned int& respNumber) const
{
    if (!usable("getRAckNumber"))
        return -1;
    respNumber = body<SipRackHeader>()->dRespNum;
    return 0;
}

int CSipRAck::getCSeqNumber(unsigned int& cseqNumber) const
{
    if (!usable("getRAckNumber"))
        return -1;
    cseqNumber = body<SipRackHeader>()->dCseqNum;
    return 0;
}

int CSipRAck::setRespNumber(unsigned int const& respNumber)
{
    if (!usable("setRAckNumber"))
        return -1;
    SipError err = E_NO_ERROR;
    if (!sip_rpr_setRespNumInRAckHdr(coreHeader(), respNumber, &err)) {
        alarm(ALARM_CORE_FAILED, {"setRAckNumber", "sip_rpr_setRespNumInRAckHdr"}, err);
        return -1;
    }
    return 0;
}

int CSipRAck::setCSeqNumber(unsigned int const& cseqNumber)
{
    if (!usable("setRAckNumber"))
        return -1;
    SipError err = E_NO_ERROR;
    if (!sip_rpr_setCseqNumInRAckHdr(coreHeader(), cseqNumber, &err)) {
        alarm(ALARM_CORE_FAILED, {"setRAckNumber", "sip_rpr_setCseqNumInRAckHdr"}, err);
        return -1;
    }
    return 0;
}

char const* CSipRAck::getMethodAsString() const
{
    if (!usable("getMethodAsString"))
        return nullptr;
    return body<SipRackHeader>()->pMethod;
}

SipRequestMethod CSipRAck::getMethod() const
{
    if (!usable("getMethod"))
        return stack::NO_METHOD;
    char const* text = body<SipRackHeader>()->pMethod;
    if (!text)
        return stack::NO_METHOD;
    return stack::methodNamed(text);
}

int CSipRAck::setMethod(SipRequestMethod method, char const* methodText)
{
    if (!usable("setMethod"))
        return -1;
    if (method < stack::UNKNOWN_METHOD || method > stack::NO_METHOD)
        return -1;
    char const* text = method == stack::NO_METHOD        ? nullptr
                       : method == stack::UNKNOWN_METHOD ? methodText
                                                         : stack::SipRequestMethodChars[method];
    return sip::headers::handTextToCore(
        who(), text, {"setMethod", "sip_rpr_setMethodInRAckHdr"},
        [&](char* copy, SipError* err) { return sip_rpr_setMethodInRAckHdr(coreHeader(), copy, err); });
}

bool CSipRAck::isValid() const
{
    SipRackHeader const* rack = body<SipRackHeader>();
    return rack && rack->pMethod;
}

void CSipRAck::dump(CBrvStr* out) const
{
    unsigned int respNumber = 0, cseqNumber = 0;
    getRespNumber(respNumber);
    getCSeqNumber(cseqNumber);
    CBrvStr text(traits.dumpLabel);
    text << respNumber << ' ' << cseqNumber;
    if (char const* method = getMethodAsString())
        text << ' ' << method;
    dumpText(out, text);
}

bool operator==(CSipRAck const& a, CSipRAck const& b)
{
    if (!CSipRAck::passesGate(a, b) || a.getMethod() != b.getMethod())
        return false;
    unsigned int aResp = 0, bResp = 0, aCSeq = 0, bCSeq = 0;
    a.getRespNumber(aResp);
    b.getRespNumber(bResp);
    a.getCSeqNumber(aCSeq);
    b.getCSeqNumber(bCSeq);
    return aResp == bResp && aCSeq == bCSeq;
}

bool operator!=(CSipRAck const& a, CSipRAck const& b)
{
    return !(a == b);
}
