#pragma once

#include <sip/bodies/BodyCore.h>
#include <sip/bodies/CSipSummaryLine.h>
#include <sip/platform/parser/MwiMessage.h>
#include <sip/platform/support/CBrvStr.h>

#include <memory>
#include <vector>

class CMessage;

/// A message-summary body of message-waiting indication (RFC 3842,
/// "application/simple-message-summary"): whether messages are waiting, the account, optional
/// message headers and one summary line per message-context class, over the core's
/// MesgSummaryMessage.
///
/// The object holds one reference on its structure: new, a deep copy, or shared with a message or
/// another object. The summary lines are reached through wrappers that the object builds on first
/// use, owns and keeps in step with its edits. Without a structure it is not valid: getters give 0,
/// null or "", editors -1.
class CSipMsgSummary : public sip::bodies::InstanceCount<CSipMsgSummary>
{
public:
    /// A new body: no messages waiting.
    CSipMsgSummary();
    /// Live view of the message's first message-summary body; not valid when it has none.
    explicit CSipMsgSummary(CMessage const* msg);
    /// A deep copy of a core structure.
    explicit CSipMsgSummary(MesgSummaryMessage const* core);
    /// Shares the other's structure.
    explicit CSipMsgSummary(CSipMsgSummary const* other);
    CSipMsgSummary(CSipMsgSummary const& other);
    ~CSipMsgSummary();

    /// Clones the other's content into the structure held; the line wrappers are rebuilt on next use.
    void copy(CSipMsgSummary const& other);
    CSipMsgSummary& operator=(CSipMsgSummary const& other);

    int isValid() const { return m_pMesgSummary ? 1 : 0; }
    /// The structure held (borrowed), for whoever puts it into a message body; null for none.
    MesgSummaryMessage* getCoreMesgSummary() const { return m_pMesgSummary.get(); }

    /// 1 when messages are waiting.
    int getMessageStatus() const;
    int setMessageStatus(char waiting);
    int initializeDefaultValue();
    /// The body text formed by the core; "" for none or when it does not fit the shared buffer.
    void display(CBrvStr& out) const;

    /// Replaces the "Message-Account" header; null only removes it.
    int setAccountUri(char const* uri);
    char const* getAccountUriAsString() const;

    // Optional message headers: name-value pairs, the account among them.
    unsigned int getOptMsgHeadersCount() const;
    /// The value of the pair at `idx` (the structure's own text), its name in `name`; null past the end.
    char const* getOptMsgHeaderAtIndex(unsigned int idx, CBrvStr& name) const;
    /// The value of the first pair with that name (case ignored) and a value; null when none.
    char const* getOptMsgHeaderByName(char const* name) const;
    /// Nothing is added, and 0 returned, when the name or the value is null.
    int appendOptMsgHeader(char const* name, char const* value);
    int setOptMsgHeaderAtIndex(unsigned int idx, char const* name, char const* value);
    int removeOptMsgHeaderAtIndex(unsigned int idx);
    /// -1 when no pair has that name.
    int removeOptMsgHeaderByName(char const* name);
    int removeAllOptMsgHeaders();

    // Summary lines.
    unsigned int getSummaryLinesCount() const;
    /// The wrapper owned by the summary, a view of its line; null past the end.
    CSipSummaryLine* getSummaryLineAtIndex(unsigned int idx) const;
    /// Puts the line itself into the body, shared: later edits through `line` reach the body.
    int appendSummaryLine(CSipSummaryLine const* line);
    int setSummaryLineAtIndex(unsigned int idx, CSipSummaryLine const* line);
    int removeSummaryLineAtIndex(unsigned int idx);
    int removeAllSummaryLines();
    void createSummaryLineWrappers() const;
    void freeSummaryLines() const;

private:
    using SummaryHandle = sip::bodies::CoreHandle<MesgSummaryMessage, sip_mwi_freeMesgSummaryMessage>;

    /// A fresh structure with a copy of `source`, or none after an alarm or a trace.
    void cloneFrom(MesgSummaryMessage const* source);
    /// Puts a shared wrapper of `line` at `idx`, or at the end.
    int putSummaryLine(unsigned int idx, CSipSummaryLine const* line, bool append);

    SummaryHandle m_pMesgSummary;
    mutable std::vector<std::unique_ptr<CSipSummaryLine>> m_pSummaryLines;
    mutable char m_bSummaryLinesBuilt = 0;
};
