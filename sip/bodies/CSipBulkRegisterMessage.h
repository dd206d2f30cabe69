#pragma once

#include <sip/bodies/BodyCore.h>
#include <sip/bodies/CSipBulkRegisterLine.h>
#include <sip/platform/support/CBrvStr.h>

#include <memory>
#include <vector>

class CMessage;

/// A bulk-registration body ("application/bulk-registration"): a list of registrations in the
/// stack's own text format, which the parser core carries as uninterpreted text:
///
///     bulk registration body:1.0 CRLF
///     CRLF
///     aor:<address of record> CRLF      (per registration, in order)
///     contact:<contact> CRLF
///     expires:<signed decimal> CRLF
///     CRLF
///
/// The text and the registrations are kept in step both ways: a text that is set is parsed into
/// registrations, and the text is formed again from them when they have changed and it is asked
/// for (`getUpToDateMsgBody`).
class CSipBulkRegisterMessage : public sip::bodies::InstanceCount<CSipBulkRegisterMessage>
{
public:
    CSipBulkRegisterMessage();
    /// Reads the first text body of a received message.
    explicit CSipBulkRegisterMessage(CMessage const* msg);
    explicit CSipBulkRegisterMessage(CSipBulkRegisterMessage const* other);
    CSipBulkRegisterMessage(CSipBulkRegisterMessage const& other);
    ~CSipBulkRegisterMessage() = default;

    /// Takes the other's text (unparsed), a copy of each of its registrations and its up-to-date flag.
    void copy(CSipBulkRegisterMessage const* other);
    CSipBulkRegisterMessage& operator=(CSipBulkRegisterMessage const& other);

    unsigned int getRegisterLinesCount() const { return static_cast<unsigned int>(m_pRegisterLines.size()); }
    /// The registration owned by the message at `idx`, null past the end. Changing it does not mark
    /// the text as out of date.
    CSipBulkRegisterLine* getRegisterLineAtIndex(unsigned int idx) const;
    /// Appends a copy: 0, or -1 for null.
    int appendRegisterLine(CSipBulkRegisterLine const* line);
    /// Replaces the registration at `idx` by a copy; past the end it appends.
    int setRegisterLineAtIndex(unsigned int idx, CSipBulkRegisterLine const* line);
    int removeRegisterLineAtIndex(unsigned int idx);
    int removeAllRegisterLines();
    /// Deletes the registrations and leaves the text's up-to-date flag alone.
    void freeRegisterLines();

    /// The stored text, not formed again.
    char const* getMsgBody() const { return m_strMsgBody.chars(); }
    /// The text, formed again from the registrations first when they have changed.
    char const* getUpToDateMsgBody();
    int createBodyFromWrappers();
    /// Parses the stored text into registrations: 0, or -2 for a text that is not a
    /// bulk-registration body. A malformed registration ends the parse with those read before it.
    int createRegisterLineWrappersFromBody();
    /// Stores the text and parses it: 0 whatever the parse gave.
    int setMsgBody(char const* text);
    int isValid() const { return m_strMsgBody.empty() ? 0 : 1; }
    void display(CBrvStr& out) const { out = m_strMsgBody; }

private:
    std::vector<std::unique_ptr<CSipBulkRegisterLine>> m_pRegisterLines;
    char m_bBodyUpToDate = 0;
    CBrvStr m_strMsgBody;
};

/// The parser's line cursor over a private, writable copy of the text. `lineEnd` is the end of the
/// current line, the CR of its CR LF, already overwritten with a NUL; `line` moves to the next
/// line, whose CR LF is looked for and overwritten in turn (`lineEnd` null when it has none). Call
/// it only while `lineEnd` is not null.
void nextLine(char const*& line, char*& lineEnd);
