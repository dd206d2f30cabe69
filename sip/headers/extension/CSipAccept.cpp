#include <sip/headers/extension/CSipAccept.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

#include <string>
#include <strings.h>

CSipAccept::CSipAccept(char const* mediaRange)
{
    if (mediaRange)
        setMediaRange(mediaRange);
}

char const* CSipAccept::getMediaRange() const
{
    return usable("getMediaRange") ? body<SipAcceptHeader>()->pMediaRange : nullptr;
}

int CSipAccept::setMediaRange(char const* mediaRange)
{
    return setText(sip_setMediaRangeInAcceptHdr, mediaRange,
                   {"setMediaRange", "sip_setMediaRangeInAcceptHdr"});
}

char const* CSipAccept::getAcceptRange() const
{
    if (!usable("getAcceptRange"))
        return nullptr;
    char const* range = body<SipAcceptHeader>()->pAcceptRange;
    return range && *range == ';' ? range + 1 : range;
}

int CSipAccept::setAcceptRange(char const* acceptRange)
{
    std::string const text = acceptRange && *acceptRange && *acceptRange != ';'
                                 ? ";" + std::string(acceptRange)
                             : acceptRange ? acceptRange
                                           : "";
    return setText(sip_setAcceptRangeInAcceptHdr, text.c_str(),
                   {"setAcceptRange", "sip_setAcceptRangeInAcceptHdr"});
}

void CSipAccept::dump(CBrvStr* out) const
{
    CBrvStr text(traits.dumpLabel);
    text << getMediaRange();
    if (char const* range = getAcceptRange())
        text << ';' << range;
    dumpText(out, text);
}

int CSipAccept::test()
{
    char const* const expected = "Accept: application/sdp;q=0.5";
    auto shows = [&](CSipAccept const& h) {
        CBrvStr text;
        h.dump(&text);
        return text == expected;
    };
    CSipAccept a;
    a.setMediaRange("application/sdp");
    a.setAcceptRange("q=0.5");
    CSipAccept b("application/sdp");
    b.setAcceptRange("q=0.5");
    CSipAccept c(a);
    HeaderShell core;
    SipError err = E_NO_ERROR;
    if (!sip_initSipHeader(core.out(), SipHdrTypeAccept, &err) || b.getSipHeader(core.get()) != 0)
        return -1;
    CSipAccept d(core.get());
    core.reset();
    CSipAccept e(&c);
    CSipAccept const* all[] = {&a, &b, &c, &d, &e};
    for (CSipAccept const* h : all)
        if (!shows(*h))
            return -1;
    for (CSipAccept const* x : all)
        for (CSipAccept const* y : all)
            if (*x != *y)
                return -1;
    c.setMediaRange(nullptr);
    c.setAcceptRange(nullptr);
    if (c != e)
        return -1;
    c = a;
    return c == a && c != e ? 0 : -1;
}

bool operator==(CSipAccept const& a, CSipAccept const& b)
{
    if (!CSipAccept::passesGate(a, b))
        return false;
    char const* first = a.getMediaRange();
    char const* second = b.getMediaRange();
    return (!first && !second) || (first && second && strcasecmp(first, second) == 0);
}

bool operator!=(CSipAccept const& a, CSipAccept const& b)
{
    return !(a == b);
}
