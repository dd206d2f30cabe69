#include <sip/stack/CMngData.h>

#include <algorithm>

namespace {

// What the stack itself reads of every message.
constexpr en_HeaderType stackHeaders[] = {
    SipHdrTypeCallId,
    SipHdrTypeCseq,
    SipHdrTypeFrom,
    SipHdrTypeRecordRoute,
    SipHdrTypeTimestamp,
    SipHdrTypeTo,
    SipHdrTypeVia,
    SipHdrTypeContentLength,
    SipHdrTypeContentType,
    SipHdrTypeContactNormal,
    SipHdrTypeContactWildCard,
    SipHdrTypeContactAny,
    SipHdrTypeRoute,
    SipHdrTypeAllow,
    SipHdrTypeProxyAuthenticate,
    SipHdrTypeWwwAuthenticate,
};

// The kinds that the stack has no class for; every other kind but Any is parsed.
constexpr en_HeaderType unparsedHeaders[] = {
    SipHdrTypeDate,
    SipHdrTypeEncryption,
    SipHdrTypeContentEncoding,
    SipHdrTypeHide,
    SipHdrTypePriority,
    SipHdrTypeResponseKey,
    SipHdrTypeSubject,
    SipHdrTypeServer,
    SipHdrTypeUnknown,
    SipHdrTypeMimeVersion,
    SipHdrTypeAcceptContact,
    SipHdrTypeRejectContact,
    SipHdrTypeRequestDisposition,
    SipHdrTypeAlertInfo,
    SipHdrTypeInReplyTo,
    SipHdrTypeContentLanguage,
    SipHdrTypeErrorInfo,
    SipHdrTypeContentDisposition,
    SipHdrTypeAlso,
    SipHdrTypeReplyTo,
    SipHdrTypeAny,
};

} // namespace

void CMngData::initParsedHeaders()
{
    std::fill(std::begin(m_aiParsedHeaders), std::end(m_aiParsedHeaders), 0);
    for (en_HeaderType kind : stackHeaders) {
        m_aiParsedHeaders[kind] = 1;
    }
}

void CMngData::parseAllHeaders()
{
    std::fill(std::begin(m_aiParsedHeaders), std::end(m_aiParsedHeaders), 1);
    for (en_HeaderType kind : unparsedHeaders) {
        m_aiParsedHeaders[kind] = 0;
    }
}

void CMngData::parseHeader(en_HeaderType kind)
{
    if (kind >= 0 && kind < SipHeaderKindCount) {
        m_aiParsedHeaders[kind] = 1;
    }
}
