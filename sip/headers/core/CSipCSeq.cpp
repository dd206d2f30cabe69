#include <sip/headers/core/CSipCSeq.h>

#include <sip/platform/parser/SipCoreExtraFields.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <strings.h>

using stack::SipRequestMethod;

CSipCSeq::CSipCSeq(CMessage const* message) : HeaderFamily(message)
{
    initKey();
}

CSipCSeq::CSipCSeq(ViewedHeader viewed) : HeaderFamily(std::move(viewed))
{
    initKey();
}

CSipCSeq::CSipCSeq(SipHeader const* core) : HeaderFamily(core)
{
    initKey();
}

CSipCSeq::CSipCSeq(CSipCSeq const& other) : HeaderFamily(other)
{
    if (holdsBody())
        m_key = other.m_key;
}

CSipCSeq::CSipCSeq(CSipCSeq const* other) : HeaderFamily(other)
{
    if (holdsBody())
        m_key = other->m_key;
}

CSipCSeq::CSipCSeq(unsigned int const& number, SipRequestMethod method, char const* text)
{
    if (!holdsBody())
        return;
    char const* chosen = nullptr;
    if (!methodText(method, text, chosen))
        trace("CSipCSeq", "Invalid method");
    else if (method != stack::NO_METHOD)
        sip::headers::handTextToCore(
            who(), chosen, {"CSipCSeq", "sip_setMethodInCseqHdr"},
            [&](char* copy, SipError* err) { return sip_setMethodInCseqHdr(coreHeader(), copy, err); });
    setCSeqNumber(number);
}

void CSipCSeq::copy(CSipCSeq const& other)
{
    // The other's key is taken before anything is let go, so that an object may copy itself.
    std::optional<std::string> key = other.m_key;
    CSipHeader::copy(other);
    m_key = holdsBody() ? std::move(key) : std::nullopt;
}

void CSipCSeq::initKey()
{
    m_key.reset();
    SipCseqHeader const* cseq = body<SipCseqHeader>();
    if (!isValid() || !cseq)
        return;
    // "%u %s" as formed in a 256-byte buffer with a limit of 255: at most 254 characters.
    constexpr std::size_t longest = 254;
    char number[16];
    auto const end = std::to_chars(number, number + sizeof number, cseq->dSeqNum).ptr;
    std::string key(number, end);
    key += ' ';
    key.append(cseq->pMethod, strnlen(cseq->pMethod, longest));
    key.resize(std::min(key.size(), longest));
    m_key = std::move(key);
}

int CSipCSeq::getCSeqNumber(unsigned int& number) const
{
    if (!usable("getCSeqNumber"))
        return -1;
    number = body<SipCseqHeader>()->dSeqNum;
    return 0;
}

SipRequestMethod CSipCSeq::getCSeqMethod() const
{
    if (!usable("getCSeqMethod"))
        return stack::NO_METHOD;
    char const* text = body<SipCseqHeader>()->pMethod;
    if (!text)
        return stack::NO_METHOD;
    return stack::methodNamed(text);
}

char const* CSipCSeq::getCSeqMethodAsString() const
{
    if (!usable("getCSeqMethodAsString"))
        return nullptr;
    return body<SipCseqHeader>()->pMethod;
}

int CSipCSeq::setCSeqNumber(unsigned int const& number)
{
    if (!usable("setCSeqNumber"))
        return -1;
    SipError err = E_NO_ERROR;
    if (!sip_setSeqNumInCseqHdr(coreHeader(), number, &err)) {
        alarm(ALARM_CORE_FAILED, {"setCSeqNumber", "sip_setSeqNumInCseqHdr"}, err);
        return -1;
    }
    initKey();
    return 0;
}

int CSipCSeq::setCSeqMethod(SipRequestMethod method, char const* text)
{
    if (!usable("setCSeqMethod"))
        return -1;
    char const* chosen = nullptr;
    if (!methodText(method, text, chosen)) {
        trace("setCSeqMethod", "Invalid method");
        return -1;
    }
    if (sip::headers::handTextToCore(
            who(), chosen, {"setCSeqMethod", "sip_setMethodInCseqHdr"},
            [&](char* copy, SipError* err) { return sip_setMethodInCseqHdr(coreHeader(), copy, err); }) != 0)
        return -1;
    initKey();
    return 0;
}

bool CSipCSeq::methodText(SipRequestMethod method, char const* text, char const*& chosen)
{
    if (method < stack::UNKNOWN_METHOD || method > stack::NO_METHOD)
        return false;
    if (method == stack::UNKNOWN_METHOD)
        chosen = text;
    else if (method == stack::NO_METHOD)
        chosen = nullptr;
    else
        chosen = stack::SipRequestMethodChars[method];
    return true;
}

bool CSipCSeq::isValid() const
{
    SipCseqHeader const* cseq = body<SipCseqHeader>();
    return cseq && cseq->pMethod;
}

void CSipCSeq::dump(CBrvStr* out) const
{
    unsigned int number = 0;
    getCSeqNumber(number);
    SipRequestMethod const method = getCSeqMethod();
    CBrvStr text(traits.dumpLabel);
    text << number << ' '
         << (method < stack::SipRequestMethodCount ? stack::SipRequestMethodChars[method] : "");
    dumpText(out, text);
}

bool operator==(CSipCSeq const& a, CSipCSeq const& b)
{
    if (!CSipCSeq::passesGate(a, b))
        return false;
    unsigned int first = 0, second = 0;
    a.getCSeqNumber(first);
    b.getCSeqNumber(second);
    return a.getCSeqMethod() == b.getCSeqMethod() && first == second;
}

bool operator!=(CSipCSeq const& a, CSipCSeq const& b)
{
    return !(a == b);
}
