#include <sip/platform/parser/SipCoreGrammar.h>
#include <sip/platform/parser/SipCoreHeaders.h>
#include <sip/platform/parser/SipText.h>

namespace sip::core::grammar {

bool parseUnknown(std::string_view value, SipHeader& header)
{
    static_cast<SipUnknownHeader*>(header.pHeader)->pBody = copyText(value);
    return true;
}

void formUnknown(SipHeader const& header, std::string& out)
{
    if (char const* body = static_cast<SipUnknownHeader const*>(header.pHeader)->pBody)
        out += body;
}

bool parseCallId(std::string_view value, SipHeader& header)
{
    // callid = word ["@" word] (RFC 3261, 25.1)
    Scanner in(value);
    if (!in.skipWord())
        return false;
    if (in.skip('@') && !in.skipWord())
        return false;
    if (!in.done())
        return false;
    static_cast<SipCallIdHeader*>(header.pHeader)->pValue = copyText(value);
    return true;
}

void formCallId(SipHeader const& header, std::string& out)
{
    if (char const* value = static_cast<SipCallIdHeader const*>(header.pHeader)->pValue)
        out += value;
}

} // namespace sip::core::grammar
