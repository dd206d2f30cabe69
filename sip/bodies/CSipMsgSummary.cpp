/*
 * Keeps a message-waiting body in a counted core structure and edits its status and summary lines
 * there. The constructors make that structure, clone it or share it, and a failure leaves the
 * handle empty, which the other methods test or pass on as an empty list. Lines live in the
 * structure's list; the wrappers given to callers are a second list, built on first access and
 * flagged by m_bSummaryLinesBuilt. Once that flag is set, an edit must change both lists alike or
 * clear the flag, since a wrapper is found by its line's index.
 */
#include <sip/bodies/CSipMsgSummary.h>

#include <sip/bodies/CoreList.h>
#include <sip/bodies/MessageBodies.h>
#include <sip/stack/ScratchBuffer.h>

using sip::bodies::CoreList;
using sip::bodies::ListLabels;

namespace {

constexpr sip::bodies::Voice voice{"CSipMsgSummary"};

constexpr ListLabels lineLabels{"getSummaryLinesCount",  "getSummaryLineAtIndex", "appendSummaryLine",
                                "setSummaryLineAtIndex", "removeSummaryLine",     "removeAllSummaryLines"};

CoreList summaryLines(MesgSummaryMessage* summary)
{
    return CoreList(voice, summary ? &summary->slSummaryLine : nullptr, lineLabels);
}

} // namespace

CSipMsgSummary::CSipMsgSummary()
{
    SipError err = E_NO_ERROR;
    if (!sip_mwi_initMesgSummaryMessage(m_pMesgSummary.out(), &err)) {
        voice.coreFailed(ALARM_INIT_FAILED, "CSipMsgSummary", "sip_mwi_initMesgSummaryMessage", err);
        return;
    }
    if (initializeDefaultValue() != 0) {
        SIP_TRACE(TRACE_STACK, "[CSipMsgSummary::CSipMsgSummary] initializeDefaultValue FAILED");
        // A structure without its default status is given up, so the object is not valid rather
        // than half set up.
        m_pMesgSummary.reset();
    }
}

CSipMsgSummary::CSipMsgSummary(CMessage const* msg)
{
    SipMessage const* core = sip::bodies::coreMessageOf(voice, msg);
    if (!core)
        return;
    // False passes over a body that is of another type or has no summary. The match is shared and
    // not cloned, so edits made here reach the message.
    sip::bodies::takeFirstBody(voice, core, [this](SipMsgBody const& body) {
        if (body.dType != SipMessageSummaryBody || !body.u.pSummaryMessage)
            return false;
        m_pMesgSummary.shareFrom(body.u.pSummaryMessage);
        return true;
    });
}

CSipMsgSummary::CSipMsgSummary(MesgSummaryMessage const* core)
{
    if (!core) {
        voice.invalidParameter();
        return;
    }
    cloneFrom(core);
}

CSipMsgSummary::CSipMsgSummary(CSipMsgSummary const* other)
{
    if (!other) {
        voice.invalidParameter();
        return;
    }
    // Both objects now edit one structure, while each keeps its own wrapper list and flag. The
    // copy constructor below clones instead, so its object is independent.
    m_pMesgSummary.shareFrom(other->m_pMesgSummary.get());
}

CSipMsgSummary::CSipMsgSummary(CSipMsgSummary const& other) : InstanceCount(other)
{
    cloneFrom(other.m_pMesgSummary.get());
}

CSipMsgSummary::~CSipMsgSummary()
{
    // The wrappers are views of this object's lines, so they go before the structure they look at.
    m_pSummaryLines.clear();
    m_pMesgSummary.reset();
}

// Used by constructors alone, while the handle is still empty. The core clones into an existing
// structure, hence the init first.
void CSipMsgSummary::cloneFrom(MesgSummaryMessage const* source)
{
    SipError err = E_NO_ERROR;
    if (!sip_mwi_initMesgSummaryMessage(m_pMesgSummary.out(), &err)) {
        voice.coreFailed(ALARM_INIT_FAILED, "CSipMsgSummary", "sip_mwi_initMesgSummaryMessage", err);
        return;
    }
    if (!sip_mwi_cloneMesgSummaryMessage(m_pMesgSummary.get(), source, &err)) {
        SIP_TRACE(TRACE_STACK,
                  "[CSipMsgSummary::CSipMsgSummary] sip_mwi_cloneMesgSummaryMessage FAILED => %s",
                  stack::getVoziruErrorAsString(err));
        // The fresh structure may be partly filled, so it is dropped and the object is not valid.
        m_pMesgSummary.reset();
    }
}

void CSipMsgSummary::copy(CSipMsgSummary const& other)
{
    // Two objects may share one structure; cloning it onto itself would read what is being
    // overwritten, and there is nothing to copy anyway. An object without a structure stays
    // without one.
    if (!m_pMesgSummary || &other == this || other.m_pMesgSummary.get() == m_pMesgSummary.get())
        return;
    SipError err = E_NO_ERROR;
    if (!sip_mwi_cloneMesgSummaryMessage(m_pMesgSummary.get(), other.m_pMesgSummary.get(), &err)) {
        SIP_TRACE(TRACE_STACK, "[CSipMsgSummary::copy] sip_mwi_cloneMesgSummaryMessage FAILED => %s",
                  stack::getVoziruErrorAsString(err));
        return;
    }
    // The old wrappers show lines that the body no longer holds.
    freeSummaryLines();
    // The flag has to fall with the wrappers. Were it still 1 over an empty vector,
    // getSummaryLineAtIndex(0) would give null for a line that exists.
    m_bSummaryLinesBuilt = 0;
}

CSipMsgSummary& CSipMsgSummary::operator=(CSipMsgSummary const& other)
{
    if (&other != this)
        copy(other);
    return *this;
}

int CSipMsgSummary::getMessageStatus() const
{
    return m_pMesgSummary && m_pMesgSummary->dStatus == 1 ? 1 : 0;
}

int CSipMsgSummary::setMessageStatus(char waiting)
{
    if (!m_pMesgSummary)
        return -1;
    // Any nonzero char counts as waiting, so the digit character '0' does as well; only the value
    // 0 clears the status.
    SipError err = E_NO_ERROR;
    if (sip_mwi_setStatusInMesgSummaryMessage(m_pMesgSummary.get(), waiting ? 1 : 0, &err))
        return 0;
    voice.coreFailed(ALARM_CORE_FAILED, "setMessagesStatus", "sip_mwi_setStatusInMesgSummaryMessage", err);
    return -1;
}

int CSipMsgSummary::initializeDefaultValue()
{
    return m_pMesgSummary ? setMessageStatus(0) : -1;
}

void CSipMsgSummary::display(CBrvStr& out) const
{
    out = "";
    if (!m_pMesgSummary)
        return;
    SipError err = E_NO_ERROR;
    // The core writes between the cursor and the end it is given; err is captured so that the
    // alarm below can tell why it failed.
    auto const formed = stack::formInScratchBuffer([&](char const* end, char** cursor) {
        return sip_formMesgSummaryBody(end, m_pMesgSummary.get(), cursor, &err);
    });
    if (!formed) {
        send_alarm(ALARM_CORE_FAILED, "[CSipMsgSummary::display] sip_formMesgSummaryBody FAILED => %s",
                   stack::getVoziruErrorAsString(err));
        return;
    }
    out = *formed;
}

// Summary lines

unsigned int CSipMsgSummary::getSummaryLinesCount() const
{
    return summaryLines(m_pMesgSummary.get()).count();
}

// Builds all wrappers on the first valid request, which is why the members are mutable. The
// wrapper sits behind a unique_ptr, so adding or removing other lines does not move it; replacing
// or removing its own line destroys it.
CSipSummaryLine* CSipMsgSummary::getSummaryLineAtIndex(unsigned int idx) const
{
    if (idx >= getSummaryLinesCount())
        return nullptr;
    if (!m_bSummaryLinesBuilt)
        createSummaryLineWrappers();
    return idx < m_pSummaryLines.size() ? m_pSummaryLines[idx].get() : nullptr;
}

void CSipMsgSummary::createSummaryLineWrappers() const
{
    freeSummaryLines();
    // Set for an empty list too: from now on putSummaryLine and removeSummaryLineAtIndex keep the
    // vector in step themselves.
    m_bSummaryLinesBuilt = 1;
    unsigned int const count = getSummaryLinesCount();
    for (unsigned int i = 0; i < count; ++i)
        m_pSummaryLines.push_back(std::make_unique<CSipSummaryLine>(this, i));
}

void CSipMsgSummary::freeSummaryLines() const
{
    m_pSummaryLines.clear();
}

int CSipMsgSummary::putSummaryLine(unsigned int idx, CSipSummaryLine const* line, bool append)
{
    CoreList const list = summaryLines(m_pMesgSummary.get());
    if (!list.held())
        return -1;
    // A new wrapper, since the summary must own what it hands out and `line` stays the caller's.
    auto wrapper = std::make_unique<CSipSummaryLine>(line);
    SummaryLine* core = wrapper->getCoreSummaryLine();
    if (!core)
        return -1;
    if (!(append ? list.append(core) : list.setAt(idx, core)))
        return -1;
    // Counted only once the list has accepted the line. After a refusal there is nothing to take
    // back, and the wrapper drops just its own reference.
    ++core->dRefCount; // the body's own reference
    // No wrappers exist yet: this one is destroyed here, the body's reference keeps the line, and
    // the first access builds a wrapper for it.
    if (!m_bSummaryLinesBuilt)
        return 0;
    if (!append && idx < m_pSummaryLines.size())
        m_pSummaryLines[idx] = std::move(wrapper);
    else
        m_pSummaryLines.push_back(std::move(wrapper));
    return 0;
}

int CSipMsgSummary::appendSummaryLine(CSipSummaryLine const* line)
{
    return putSummaryLine(0, line, true);
}

int CSipMsgSummary::setSummaryLineAtIndex(unsigned int idx, CSipSummaryLine const* line)
{
    // An index past the end appends: with two lines, index 9 puts the new one at index 2.
    return putSummaryLine(idx, line, idx >= getSummaryLinesCount());
}

int CSipMsgSummary::removeSummaryLineAtIndex(unsigned int idx)
{
    CoreList const list = summaryLines(m_pMesgSummary.get());
    if (!list.held())
        return -1;
    // Nothing to remove counts as done, so an index past the end gives 0 and not -1.
    if (idx >= list.count())
        return 0;
    if (list.remove(idx) != 0)
        return -1;
    // Taking out the same position in the vector keeps wrapper i on line i for the lines that move
    // up.
    if (m_bSummaryLinesBuilt && idx < m_pSummaryLines.size())
        m_pSummaryLines.erase(m_pSummaryLines.begin() + idx);
    return 0;
}

int CSipMsgSummary::removeAllSummaryLines()
{
    if (summaryLines(m_pMesgSummary.get()).removeAll() != 0)
        return -1;
    // Only the flag falls. The old wrappers stay in the vector until createSummaryLineWrappers
    // clears it on the next access to a line.
    m_bSummaryLinesBuilt = 0;
    return 0;
}
