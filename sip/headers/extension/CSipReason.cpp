#include <sip/headers/extension/CSipReason.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>
#include <sip/platform/support/Quoting.h>
#include <sip/platform/support/SameText.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

ParamListAccess const CSipReason::paramAccess{
    .count = sip_getParamCountFromReasonHdr,
    .getAt = sip_getParamAtIndexFromReasonHdr,
    .insertAt = sip_insertParamAtIndexInReasonHdr,
    .deleteAt = sip_deleteParamAtIndexInReasonHdr,
    .countName = "sip_getParamCountFromReasonHdr",
    .getAtName = "sip_getParamAtIndexFromReasonHdr",
    .getAtNameInSet = "sip_getParamAtIndexFromReasonHdr",
    .insertName = "sip_insertParamAtIndexInReasonHdr",
    .deleteName = "sip_deleteParamAtIndex",
    .valueLabel = "getParam()",
};

CSipReason::CSipReason(char const* protocol, unsigned int cause, char const* text)
{
    setProtocol(protocol);
    setCause(cause);
    setText(text);
}

char const* CSipReason::getProtocol() const
{
    return usable("getProtocol") ? body<SipValueParamsHeader>()->pValue : nullptr;
}

int CSipReason::setProtocol(char const* protocol)
{
    return HeaderFamily::setText(sip_setDispTypeInReasonHdr, protocol,
                                 {"setProtocol", "sip_setDispTypeInReasonHdr"});
}

char const* CSipReason::getCause() const
{
    return getParam("cause");
}

int CSipReason::setCause(unsigned int cause)
{
    return setParam("cause", std::to_string(cause).c_str());
}

char const* CSipReason::getText() const
{
    return getParam("text");
}

int CSipReason::setText(char const* text)
{
    if (!text)
        return -1;
    // A text that is one quoted string already is kept; any other, an open quote included, is
    // quoted with its inner quotes and backslashes escaped, so that the header stays well formed.
    std::unique_ptr<char, decltype(&std::free)> const quoted(getQuotedString(text), &std::free);
    return quoted ? setParam("text", quoted.get()) : -1;
}

char const* CSipReason::getParamAtIndex(unsigned int index, CBrvStr& name) const
{
    if (!usable("getParamAtIndex"))
        return nullptr;
    return params().valueAt(index > static_cast<unsigned int>(INT32_MAX) ? -1 : static_cast<int>(index), name,
                            "getParamAtIndex");
}

void CSipReason::dump(CBrvStr* out) const
{
    CBrvStr text(traits.dumpLabel);
    text << getProtocol() << ';' << getCause() << ';' << getText() << ';';
    dumpText(out, text);
}

bool operator==(CSipReason const& a, CSipReason const& b)
{
    return CSipReason::passesGate(a, b) && sameText(a.getProtocol(), b.getProtocol()) &&
           a.getParamsCount() == b.getParamsCount() && sameText(a.getCause(), b.getCause()) &&
           sameText(a.getText(), b.getText());
}

bool operator!=(CSipReason const& a, CSipReason const& b)
{
    return !(a == b);
}
