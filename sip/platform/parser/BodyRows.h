#pragma once

// The rows of the body types table (SipBodyKinds.cpp) that read and write SDP, message-summary,
// multipart and SIP-message bodies, and the hooks for the MIME headers of parts. Each row follows
// the contract of BodyKind: parse reads bytes into body.u and sets decode.error when it refuses;
// form appends the text; assign deep-copies body.u into an empty one; release drops body.u.
// A SIP-message body that cannot be read as a message, or that is nested deeper than
// maxBodyDepth, is kept as bytes.

#include <sip/platform/parser/SipBodyKinds.h>

namespace sip::body {

using core::BodyDecode;
using core::TextWriter;

bool parseSdpBody(std::string_view bytes, std::string_view contentType, SipMsgBody& body, BodyDecode& decode);
void formSdpBody(SipMsgBody const& body, std::string_view contentType, TextWriter& out);
bool assignSdpBody(SipMsgBody& to, SipMsgBody const& from);
void releaseSdpBody(SipMsgBody& body);

bool parseSummaryBody(std::string_view bytes, std::string_view contentType, SipMsgBody& body,
                      BodyDecode& decode);
void formSummaryBody(SipMsgBody const& body, std::string_view contentType, TextWriter& out);
bool assignSummaryBody(SipMsgBody& to, SipMsgBody const& from);
void releaseSummaryBody(SipMsgBody& body);

bool parseMultipartBody(std::string_view bytes, std::string_view contentType, SipMsgBody& body,
                        BodyDecode& decode);
void formMultipartBody(SipMsgBody const& body, std::string_view contentType, TextWriter& out);
bool assignMultipartBody(SipMsgBody& to, SipMsgBody const& from);
void releaseMultipartBody(SipMsgBody& body);

bool parseSipMessageBody(std::string_view bytes, std::string_view contentType, SipMsgBody& body,
                         BodyDecode& decode);
void formSipMessageBody(SipMsgBody const& body, std::string_view contentType, TextWriter& out);
bool assignSipMessageBody(SipMsgBody& to, SipMsgBody const& from);
void releaseSipMessageBody(SipMsgBody& body);

/// The MIME header hooks of the table: the header lines of a part (each ending in CRLF), a deep
/// copy, and the release.
void formMimeHeaders(SipMimeHeader const& headers, TextWriter& out);
SipMimeHeader* copyMimeHeaders(SipMimeHeader const& headers);
void releaseMimeHeaders(SipMimeHeader* headers);

} // namespace sip::body
