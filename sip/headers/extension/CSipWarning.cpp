#include <sip/headers/extension/CSipWarning.h>

#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>
#include <sip/platform/support/Quoting.h>

#include <strings.h>

CSipWarning::CSipWarning(int code, char const* agent, char const* text)
{
    if (!holdsBody())
        return;
    setWarningCode(code);
    if (agent)
        setWarningAgent(agent);
    if (text)
        setWarningText(text);
}

int CSipWarning::getWarningCode() const
{
    if (!usable("getWarningCode"))
        return -1;
    return body<SipWarningHeader>()->dCodeNum;
}

char const* CSipWarning::getWarningAgent() const
{
    if (!usable("getWarningAgent"))
        return nullptr;
    return body<SipWarningHeader>()->pAgent;
}

char const* CSipWarning::getWarningText() const
{
    if (!usable("getWarningText"))
        return nullptr;
    return body<SipWarningHeader>()->pText;
}

int CSipWarning::setWarningCode(int code)
{
    if (!usable("setWarningCode"))
        return -1;
    SipError err = E_NO_ERROR;
    if (!sip_setCodeInWarningHdr(coreHeader(), static_cast<SipU16bit>(code), &err)) {
        alarm(ALARM_CORE_FAILED, {"setWarningCode", "sip_setCodeInWarningHdr"}, err);
        return -1;
    }
    return 0;
}

int CSipWarning::setWarningAgent(char const* agent)
{
    return setText(sip_setAgentInWarningHdr, agent, {"setWarningAgent", "sip_setAgentInWarningHdr"});
}

int CSipWarning::setWarningText(char const* text)
{
    if (!usable("setWarningText"))
        return -1;
    // The quoted form is made before the old text goes, so the header's own text may come back.
    char* quoted = text && *text ? getQuotedString(text) : nullptr;
    SipError err = E_NO_ERROR;
    if (!sip_setTextInWarningHdr(coreHeader(), quoted, &err)) {
        std::free(quoted);
        alarm(ALARM_CORE_FAILED, {"setWarningText", "sip_setTextInWarningHdr"}, err);
        return -1;
    }
    return 0;
}

bool CSipWarning::isValid() const
{
    return getWarningCode() != -1 && getWarningText() && getWarningAgent();
}

void CSipWarning::dump(CBrvStr* out, char bFirst) const
{
    CBrvStr value;
    value << getWarningCode() << ' ' << getWarningAgent() << ' ' << getWarningText();
    dumpListText(out, bFirst, value.chars());
}

bool operator==(CSipWarning const& a, CSipWarning const& b)
{
    return CSipWarning::passesGate(a, b) && a.getWarningCode() == b.getWarningCode() &&
           strcasecmp(a.getWarningAgent(), b.getWarningAgent()) == 0 &&
           strcasecmp(a.getWarningText(), b.getWarningText()) == 0;
}

bool operator!=(CSipWarning const& a, CSipWarning const& b)
{
    return !(a == b);
}
