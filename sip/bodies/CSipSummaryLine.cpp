#include <sip/bodies/CSipSummaryLine.h>

#include <sip/bodies/CSipMsgSummary.h>

#include <strings.h>

namespace {

constexpr sip::bodies::Voice voice{"CSipSummaryLine"};

/// The texts read as a class beside those of the table.
struct ClassAlias
{
    char const* text;
    stack::SipMsgContextClass value;
};
constexpr ClassAlias aliases[] = {
    {"voicemail", stack::VoiceMessage},
    {"fax", stack::FaxMessage},
    {"video", stack::MultimediaMessage},
    {"mail", stack::TextMessage},
};

} // namespace

void CSipSummaryLine::makeNew()
{
    SipError err = E_NO_ERROR;
    if (!sip_mwi_initSummaryLine(m_pSummaryLine.out(), &err))
        voice.coreFailed(ALARM_INIT_FAILED, "CSipSummaryLine", "sip_mwi_initSummaryLine", err);
}

CSipSummaryLine::CSipSummaryLine()
{
    makeNew();
}

CSipSummaryLine::CSipSummaryLine(char const* msgContextClass, unsigned int newMsgs, unsigned int oldMsgs,
                                 unsigned int newUrgentMsgs, unsigned int oldUrgentMsgs)
{
    makeNew();
    if (msgContextClass)
        setMsgContextClass(msgContextClass);
    setNewMessagesNum(newMsgs);
    setOldMessagesNum(oldMsgs);
    setNewUrgentMessagesNum(newUrgentMsgs);
    setOldUrgentMessagesNum(oldUrgentMsgs);
}

CSipSummaryLine::CSipSummaryLine(CSipMsgSummary const* summary, unsigned int idx)
{
    if (!summary || idx >= summary->getSummaryLinesCount()) {
        voice.invalidParameter();
        return;
    }
    SipError err = E_NO_ERROR;
    if (!sip_mwi_getSummaryLineAtIndexFromMesgSummaryMessage(summary->getCoreMesgSummary(),
                                                             m_pSummaryLine.out(), idx, &err))
        voice.coreFailed(ALARM_CORE_FAILED, "CSipSummaryLine",
                         "sip_mwi_getSummaryLineAtIndexFromMesgSummaryMessage", err);
}

CSipSummaryLine::CSipSummaryLine(CSipSummaryLine const* other)
{
    if (other)
        m_pSummaryLine.shareFrom(other->m_pSummaryLine.get());
}

CSipSummaryLine::CSipSummaryLine(CSipSummaryLine const& other) : InstanceCount(other)
{
    makeNew();
    copy(other);
}

void CSipSummaryLine::copy(CSipSummaryLine const& other)
{
    if (!m_pSummaryLine || &other == this || other.m_pSummaryLine.get() == m_pSummaryLine.get())
        return;
    SipError err = E_NO_ERROR;
    if (!sip_mwi_cloneSummaryLine(m_pSummaryLine.get(), other.m_pSummaryLine.get(), &err)) {
        voice.coreFailed(ALARM_CORE_FAILED, "copy", "sip_mwi_cloneSummaryLine", err);
        m_pSummaryLine.reset();
    }
}

CSipSummaryLine& CSipSummaryLine::operator=(CSipSummaryLine const& other)
{
    if (&other != this)
        copy(other);
    return *this;
}

char const* CSipSummaryLine::getMsgContextClassAsString() const
{
    return m_pSummaryLine ? m_pSummaryLine->pMedia : nullptr;
}

stack::SipMsgContextClass CSipSummaryLine::getMsgContextClass() const
{
    char const* text = getMsgContextClassAsString();
    if (!text)
        return stack::ContextClassNone;
    for (int cls = 0; cls < stack::SipMsgContextClassCount; ++cls)
        if (strcasecmp(text, stack::SippMsgContextClassChars[cls]) == 0)
            return static_cast<stack::SipMsgContextClass>(cls);
    for (ClassAlias const& alias : aliases)
        if (strcasecmp(text, alias.text) == 0)
            return alias.value;
    return stack::ContextClassNone;
}

int CSipSummaryLine::setMsgContextClass(stack::SipMsgContextClass cls)
{
    if (cls < 0 || cls >= stack::SipMsgContextClassCount)
        return -1;
    return setMsgContextClass(stack::SippMsgContextClassChars[cls]);
}

int CSipSummaryLine::setMsgContextClass(char const* text)
{
    if (!m_pSummaryLine)
        return -1;
    SummaryLine* line = m_pSummaryLine.get();
    return sip::bodies::handTextToCore(
        voice, "setMsgContextClass", "sip_mwi_setMediaInSummaryLine", text,
        [line](char* copy, SipError* err) { return sip_mwi_setMediaInSummaryLine(line, copy, err); });
}

unsigned int CSipSummaryLine::count(SipU32bit SummaryLine::*field) const
{
    return m_pSummaryLine ? m_pSummaryLine.get()->*field : 0;
}

int CSipSummaryLine::setCount(SipU32bit SummaryLine::*field, unsigned int count)
{
    if (!m_pSummaryLine)
        return -1;
    m_pSummaryLine.get()->*field = count;
    return 0;
}

unsigned int CSipSummaryLine::getNewMessagesNum() const
{
    return count(&SummaryLine::newMessages);
}
unsigned int CSipSummaryLine::getOldMessagesNum() const
{
    return count(&SummaryLine::oldMessages);
}
unsigned int CSipSummaryLine::getNewUrgentMessagesNum() const
{
    return count(&SummaryLine::newUrgentMessages);
}
unsigned int CSipSummaryLine::getOldUrgentMessagesNum() const
{
    return count(&SummaryLine::oldUrgentMessages);
}
int CSipSummaryLine::setNewMessagesNum(unsigned int n)
{
    return setCount(&SummaryLine::newMessages, n);
}
int CSipSummaryLine::setOldMessagesNum(unsigned int n)
{
    return setCount(&SummaryLine::oldMessages, n);
}
int CSipSummaryLine::setNewUrgentMessagesNum(unsigned int n)
{
    return setCount(&SummaryLine::newUrgentMessages, n);
}
int CSipSummaryLine::setOldUrgentMessagesNum(unsigned int n)
{
    return setCount(&SummaryLine::oldUrgentMessages, n);
}

void CSipSummaryLine::dump(CBrvStr* out) const
{
    CBrvStr text;
    text << "Summary line: " << getMsgContextClassAsString() << ": new=" << getNewMessagesNum()
         << ", old=" << getOldMessagesNum() << ", new urgent=" << getNewUrgentMessagesNum()
         << ", old urgent=" << getOldUrgentMessagesNum();
    if (out)
        *out = text;
    else
        SIP_TRACE(TRACE_STACK, "%s", text.chars());
}
