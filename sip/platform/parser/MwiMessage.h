#pragma once

// Message-summary bodies of message-waiting indication (RFC 3842, "application/simple-message-summary"):
// the structures, their functions, and the text form.
//
// The conventions of the core hold: counted structures, malloc texts taken over by setters (a text
// with CR or LF is refused), counted elements handed out with a reference, shared when set.

#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/parser/SipParam.h>

#include <string>
#include <string_view>

/// One summary line: a message-context class ("voice-message", ...) and its four counts.
struct SummaryLine : SipCounted
{
    char* pMedia = nullptr;
    SipU32bit newMessages = 0;
    SipU32bit oldMessages = 0;
    SipU32bit newUrgentMessages = 0;
    SipU32bit oldUrgentMessages = 0;

    SummaryLine() = default;
    SummaryLine(SummaryLine const&) = delete;
    SummaryLine& operator=(SummaryLine const&) = delete;
    ~SummaryLine();
};

/// A message-summary body.
struct MesgSummaryMessage : SipCounted
{
    SipU32bit dStatus = 0;        ///< 1: messages are waiting ("yes"), 0: none ("no")
    SipList slSummaryLine;        ///< SummaryLine*
    SipNameValueList slNameValue; ///< Message-Account and the optional message headers, in order

    MesgSummaryMessage();
    MesgSummaryMessage(MesgSummaryMessage const&) = delete;
    MesgSummaryMessage& operator=(MesgSummaryMessage const&) = delete;
    ~MesgSummaryMessage() = default;
};

SipBool sip_mwi_initMesgSummaryMessage(MesgSummaryMessage** slot, SipError* err);
void sip_mwi_freeMesgSummaryMessage(MesgSummaryMessage* summary);
/// Replaces the destination's content with a deep copy of the source's; NULL is refused.
SipBool sip_mwi_cloneMesgSummaryMessage(MesgSummaryMessage* dest, MesgSummaryMessage const* source,
                                        SipError* err);

SipBool sip_mwi_initSummaryLine(SummaryLine** slot, SipError* err);
void sip_mwi_freeSummaryLine(SummaryLine* line);
SipBool sip_mwi_cloneSummaryLine(SummaryLine* dest, SummaryLine const* source, SipError* err);
SipBool sip_mwi_setMediaInSummaryLine(SummaryLine* line, char* media, SipError* err);
/// The class text (the line's own); E_NO_EXIST when unset.
SipBool sip_mwi_getMediaFromSummaryLine(SummaryLine const* line, char** media, SipError* err);

/// Any non-zero status means messages are waiting.
SipBool sip_mwi_setStatusInMesgSummaryMessage(MesgSummaryMessage* summary, SipU32bit status, SipError* err);
SipBool sip_mwi_getStatusFromMesgSummaryMessage(MesgSummaryMessage const* summary, SipU32bit* status,
                                                SipError* err);

SipBool sip_mwi_getSummaryLineCountFromMesgSummaryMessage(MesgSummaryMessage const* summary, SipU32bit* count,
                                                          SipError* err);
/// The summary line at an index, with a reference.
SipBool sip_mwi_getSummaryLineAtIndexFromMesgSummaryMessage(MesgSummaryMessage const* summary,
                                                            SummaryLine** line, SipU32bit index,
                                                            SipError* err);

SipBool sip_mwi_getNameValuePairCountFromMesgSummaryMessage(MesgSummaryMessage const* summary,
                                                            SipU32bit* count, SipError* err);
/// The header pair at an index, with a reference.
SipBool sip_mwi_getNameValuePairAtIndexFromMesgSummaryMessage(MesgSummaryMessage const* summary,
                                                              SipNameValuePair** pair, SipU32bit index,
                                                              SipError* err);
/// Puts a pair in place of the one at an index (E_INV_INDEX past the end); the summary shares it.
SipBool sip_mwi_setNameValuePairAtIndexInMesgSummaryMessage(MesgSummaryMessage* summary,
                                                            SipNameValuePair* pair, SipU32bit index,
                                                            SipError* err);
/// Inserts a pair before an index (the count appends); the summary shares it.
SipBool sip_mwi_insertNameValuePairAtIndexInMesgSummaryMessage(MesgSummaryMessage* summary,
                                                               SipNameValuePair* pair, SipU32bit index,
                                                               SipError* err);
SipBool sip_mwi_deleteNameValuePairAtIndexInMesgSummaryMessage(MesgSummaryMessage* summary, SipU32bit index,
                                                               SipError* err);

/// Puts the summary into a body made with SipMessageSummaryBody (E_INV_PARAM for another kind); the
/// body shares it.
SipBool sip_mwi_setMesgSummaryInMsgBody(SipMsgBody* body, MesgSummaryMessage* summary, SipError* err);
/// The summary of a message-summary body, with a reference; E_INV_TYPE for another kind.
SipBool sip_mwi_getMesgSummaryFromMsgBody(SipMsgBody const* body, MesgSummaryMessage** summary,
                                          SipError* err);

/// Writes the body text and a NUL at *cursor, `end` being the last byte that may be written, and
/// moves the cursor to the end of the text: "Messages-Waiting", the Message-Account, the summary
/// lines, then a blank line and the other headers, each line ended by CRLF. E_BUFFER_OVERFLOW when
/// it does not fit (the cursor stays), E_INV_PARAM for a text holding CR or LF.
SipBool sip_formMesgSummaryBody(char const* end, MesgSummaryMessage const* summary, char** cursor,
                                SipError* err);

namespace sip::body {

/// Reads a message-summary body: E_PARSER_ERROR for a text that breaks RFC 3842, 5.2, or a count
/// beyond 32 bits. *slot gets a new structure with one reference.
SipBool decodeSummary(std::string_view text, MesgSummaryMessage** slot, SipError* err);
/// Appends the text of sip_formMesgSummaryBody. A line whose text holds CR or LF (put into the
/// structure past the setters) is left out, and the answer is then false.
bool formSummary(MesgSummaryMessage const& summary, std::string& text);

} // namespace sip::body
