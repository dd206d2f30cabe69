#pragma once

// The registries of live requests and responses: each message is filed under its number from
// the end of its construction to the start of its destruction.

class CBrvMapByStr;
class CMessage;

namespace sip::message {

/// Files the message under its number. After the numbers wrapped, an older message that is still
/// alive keeps the entry, and this one is not filed.
void fileLive(CBrvMapByStr& registry, unsigned long number, CMessage* message);
/// Takes the message's entry out, and only its own: another message of the same number keeps its.
void unfileLive(CBrvMapByStr& registry, unsigned long number, CMessage const* message);

} // namespace sip::message

namespace sip::message {

/// The Call-ID value and the CSeq key that the end of a message is traced with, or "no CallId"
/// and "no CSeq" (a message without core message asks nothing of its wrappers).
char const* callIdText(CMessage const& message);
char const* cseqKeyText(CMessage const& message);

} // namespace sip::message
