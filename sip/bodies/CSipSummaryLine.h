#pragma once

#include <sip/bodies/BodyCore.h>
#include <sip/platform/parser/MwiMessage.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/stack/ValueTables.h>

class CSipMsgSummary;

/// One summary line of a message-summary body (RFC 3842, 5.2): a message-context class with its
/// counts of new and old messages and of new and old urgent ones, over the core's SummaryLine.
///
/// The wrapper holds one reference on its line, which it may share with a message summary (edits
/// then reach the body) or another wrapper. Without a line it reads 0 and null and refuses edits.
class CSipSummaryLine : public sip::bodies::InstanceCount<CSipSummaryLine>
{
public:
    CSipSummaryLine();
    /// A new line with this class (null leaves it unset) and these counts.
    CSipSummaryLine(char const* msgContextClass, unsigned int newMsgs, unsigned int oldMsgs,
                    unsigned int newUrgentMsgs, unsigned int oldUrgentMsgs);
    /// Live view of the summary's line at `idx`.
    CSipSummaryLine(CSipMsgSummary const* summary, unsigned int idx);
    /// Shares the other's line; null gives a wrapper without one.
    explicit CSipSummaryLine(CSipSummaryLine const* other);
    CSipSummaryLine(CSipSummaryLine const& other);
    ~CSipSummaryLine() = default;

    /// Clones the other's line into the one held; when the core refuses, this wrapper lets go of
    /// its line.
    void copy(CSipSummaryLine const& other);
    CSipSummaryLine& operator=(CSipSummaryLine const& other);

    bool isValid() const { return static_cast<bool>(m_pSummaryLine); }
    /// The line held (borrowed), null for none.
    SummaryLine* getCoreSummaryLine() const { return m_pSummaryLine.get(); }

    char const* getMsgContextClassAsString() const;
    /// The class by its text, case ignored, "voicemail", "fax", "video" and "mail" included;
    /// ContextClassNone for any other text.
    stack::SipMsgContextClass getMsgContextClass() const;
    /// A value outside the table gives -1.
    int setMsgContextClass(stack::SipMsgContextClass cls);
    int setMsgContextClass(char const* text);

    unsigned int getNewMessagesNum() const;
    unsigned int getOldMessagesNum() const;
    unsigned int getNewUrgentMessagesNum() const;
    unsigned int getOldUrgentMessagesNum() const;
    int setNewMessagesNum(unsigned int count);
    int setOldMessagesNum(unsigned int count);
    int setNewUrgentMessagesNum(unsigned int count);
    int setOldUrgentMessagesNum(unsigned int count);

    /// "Summary line: class: new=n, old=n, new urgent=n, old urgent=n" into `out`, or traced.
    void dump(CBrvStr* out) const;

private:
    using LineHandle = sip::bodies::CoreHandle<SummaryLine, sip_mwi_freeSummaryLine>;

    void makeNew();
    unsigned int count(SipU32bit SummaryLine::*field) const;
    int setCount(SipU32bit SummaryLine::*field, unsigned int count);

    LineHandle m_pSummaryLine;
};
