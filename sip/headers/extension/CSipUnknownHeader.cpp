#include <sip/headers/extension/CSipUnknownHeader.h>

#include <sip/message/CMessage.h>
#include <sip/platform/parser/SipCoreHeaderFields.h>

#include <climits>
#include <string>
#include <strings.h>

CSipUnknownHeader::CSipUnknownHeader(char const* name, char const* body)
{
    if (!holdsBody())
        return;
    if (name)
        setName(name);
    if (body)
        setBody(body);
}

CSipUnknownHeader::CSipUnknownHeader(char const* name, int body)
{
    if (!holdsBody())
        return;
    if (name)
        setName(name);
    setBody(body);
}

CSipUnknownHeader::CSipUnknownHeader(CMessage const* message, char const* name, char const* other)
    : HeaderFamily(message, indexNamed(message, name, other))
{}

unsigned int CSipUnknownHeader::indexNamed(CMessage const* message, char const* name, char const* other)
{
    unsigned int constexpr none = UINT_MAX;
    if (!message || !name)
        return none;
    for (unsigned int index = 0;; ++index) {
        HeaderShell const shell(message->getHeaderAtIndexFromSipMessage(SipHdrTypeUnknown, index));
        if (!shell)
            return none;
        auto const* unknown = static_cast<SipUnknownHeader const*>(shell->pHeader);
        char const* written = unknown ? unknown->pName : nullptr;
        if (written && (strcasecmp(written, name) == 0 || (other && strcasecmp(written, other) == 0)))
            return index;
    }
}

int CSipUnknownHeader::setName(char const* name)
{
    return setText(sip_setNameInUnknownHdr, name, {"setName", "sip_setNameInUnknownHdr"});
}

char const* CSipUnknownHeader::getName() const
{
    return usable("getName") ? body<SipUnknownHeader>()->pName : nullptr;
}

int CSipUnknownHeader::setBody(char const* text)
{
    while (text && *text == ' ')
        ++text;
    return setText(sip_setBodyInUnknownHdr, text, {"setBody", "sip_setBodyInUnknownHdr"});
}

int CSipUnknownHeader::setBody(int number)
{
    return setText(sip_setBodyInUnknownHdr, std::to_string(number).c_str(),
                   {"setBody", "sip_setBodyInUnknownHdr"});
}

char const* CSipUnknownHeader::getBody() const
{
    return usable("getBody") ? body<SipUnknownHeader>()->pBody : nullptr;
}

bool CSipUnknownHeader::isValid() const
{
    return holdsBody() && getName() && getBody();
}

void CSipUnknownHeader::dump(CBrvStr* out) const
{
    char const* name = getName();
    char const* text = getBody();
    CBrvStr line(name ? name : traits.dumpLabel);
    line << ": " << (text ? text : "NULL");
    dumpText(out, line);
}

bool operator==(CSipUnknownHeader const& a, CSipUnknownHeader const& b)
{
    return CSipUnknownHeader::passesGate(a, b) && strcasecmp(a.getName(), b.getName()) == 0 &&
           strcasecmp(a.getBody(), b.getBody()) == 0;
}

bool operator!=(CSipUnknownHeader const& a, CSipUnknownHeader const& b)
{
    return !(a == b);
}
