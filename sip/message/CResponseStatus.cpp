// A response's status line and the release of what it built.

#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>

namespace {

constexpr unsigned int StatusLineBit = 0x1;
// SIP classes run from 1 to 6, so 7 cannot be mistaken for a real one.
constexpr int NoClass = 7;
// Lies beyond 699, so a range test such as 200 to 299 fails by itself when there is no status
// line.
constexpr stack::SipResponseValue NoCode = 2000;

} // namespace

void CResponse::freeAttributes()
{
    SIP_TRACE(0x200000, "%1X [DBG: CResponse::freeAttributes]", static_cast<unsigned int>(getInstNumber()));
    m_ulResponseHeadersSet = 0;
    // Must be cleared along with m_pStatusLine: with the bit left set, getStatusLine would return
    // null instead of building a new view.
    m_ulResponseWrappersBuilt = 0;
    freeProxiedContext();
    m_pContextLearner = nullptr;
    m_pStatusLine.reset();
    m_strToDisplayName.clear();
    CMessage::freeAttributes();
    SIP_TRACE(0x200000, "%1X [DBG: CResponse::freeAttributes] Ends",
              static_cast<unsigned int>(getInstNumber()));
}

int CResponse::createStatusLineWrapperFromMessage()
{
    // Set before the validity test, so a failed build counts as done: getStatusLine then returns
    // null without a new attempt or alarm until the bit is cleared.
    m_ulResponseWrappersBuilt |= StatusLineBit;
    if (!isValid()) {
        send_alarm(ALARM_OP_FAILED,
                   "%lX [CResponse::createStatusLineWrapperFromMessage] SipMessage is not initialized",
                   getInstNumber());
        return -1;
    }
    m_pStatusLine = std::make_unique<CSipStatusLine>(this);
    return 0;
}

CSipStatusLine* CResponse::getStatusLine() const
{
    if (!(m_ulResponseWrappersBuilt & StatusLineBit))
        const_cast<CResponse*>(this)->createStatusLineWrapperFromMessage();
    return m_pStatusLine && m_pStatusLine->isValid() ? m_pStatusLine.get() : nullptr;
}

int CResponse::getClass() const
{
    CSipStatusLine const* line = getStatusLine();
    return line ? line->getClass() : NoClass;
}

stack::SipResponseValue CResponse::getResponse() const
{
    CSipStatusLine const* line = getStatusLine();
    return line ? line->getStatusCode() : NoCode;
}
