// Kinds whose value is one text: the grammars that check it, and the field functions.

#include <sip/platform/parser/SipFieldAccess.h>
#include <sip/platform/parser/SipText.h>
#include <sip/platform/parser/headers-ext/ExtGrammar.h>
#include <sip/platform/parser/headers-ext/ExtScan.h>
#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

namespace sip::core::grammar {
namespace {

/// Keeps the whole value as the header's text once its grammar has accepted it.
bool keep(std::string_view value, SipHeader& header)
{
    auto& body = *static_cast<SipTextHeader*>(header.pHeader);
    body.pValue = copyText(value);
    return body.pValue != nullptr;
}

} // namespace

bool parseToken(std::string_view value, SipHeader& header)
{
    Scanner in(value);
    return !in.takeToken().empty() && in.done() && keep(value, header);
}

bool parseTokenOrNone(std::string_view value, SipHeader& header)
{
    // Allow and Supported may be empty (RFC 3261, 20.5 and 20.37): a header without value.
    return value.empty() || parseToken(value, header);
}

bool parseFreeText(std::string_view value, SipHeader& header)
{
    // TEXT-UTF8-TRIM, possibly empty: Organization and Subject, and the product texts of User-Agent
    // and Server, which peers write in many shapes besides RFC 3261's and which are only ever read
    // as one text.
    return value.find('\0') == std::string_view::npos && keep(value, header);
}

bool parseMimeVersion(std::string_view value, SipHeader& header)
{
    // 1*DIGIT "." 1*DIGIT (RFC 3261, 20.24)
    Scanner in(value);
    return !in.take(Digit).empty() && in.skip('.') && !in.take(Digit).empty() && in.done() &&
           keep(value, header);
}

bool parseLanguageTag(std::string_view value, SipHeader& header)
{
    // primary-tag *( "-" subtag ), 1*8 characters each (RFC 3261, 20.13; subtags may hold digits)
    Scanner in(value);
    std::string_view tag = in.take(Alpha);
    if (tag.empty() || tag.size() > 8)
        return false;
    while (in.skip('-')) {
        std::string_view subtag = in.take(Alpha | Digit);
        if (subtag.empty() || subtag.size() > 8)
            return false;
    }
    return in.done() && keep(value, header);
}

bool parseCallIdText(std::string_view value, SipHeader& header)
{
    // callid = word [ "@" word ] (In-Reply-To, RFC 3261, 20.21)
    Scanner in(value);
    if (!in.skipWord())
        return false;
    if (in.skip('@') && !in.skipWord())
        return false;
    return in.done() && keep(value, header);
}

bool parseDate(std::string_view value, SipHeader& header)
{
    return isRfc1123Date(value) && keep(value, header);
}

void formText(SipHeader const& header, TextWriter& out)
{
    if (char const* value = static_cast<SipTextHeader const*>(header.pHeader)->pValue)
        out += value;
}

} // namespace sip::core::grammar

using namespace sip::core;

namespace {

template <en_HeaderType kind> SipBool getText(SipHeader const* header, char** value, SipError* err)
{
    return getTextField(header, kind, &SipTextHeader::pValue, value, err);
}
template <en_HeaderType kind> SipBool setText(SipHeader* header, char* value, SipError* err)
{
    return setTextField(header, kind, &SipTextHeader::pValue, value, err);
}

} // namespace

// clang-format off
SipBool sip_getMethodFromAllowHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeAllow>(h, v, e); }
SipBool sip_setMethodInAllowHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeAllow>(h, v, e); }
SipBool sip_getOptionFromSupportedHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeSupported>(h, v, e); }
SipBool sip_setOptionInSupportedHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeSupported>(h, v, e); }
SipBool sip_getOptionFromUnsupportedHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeUnsupported>(h, v, e); }
SipBool sip_setOptionInUnsupportedHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeUnsupported>(h, v, e); }
SipBool sip_getTokenFromRequireHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeRequire>(h, v, e); }
SipBool sip_setTokenInRequireHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeRequire>(h, v, e); }
SipBool sip_getTokenFromProxyRequireHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeProxyRequire>(h, v, e); }
SipBool sip_setTokenInProxyRequireHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeProxyRequire>(h, v, e); }
SipBool sip_impp_getEventTypeFromAllowEventsHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeAllowEvents>(h, v, e); }
SipBool sip_impp_setEventTypeInAllowEventsHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeAllowEvents>(h, v, e); }
SipBool sip_getAgentFromUserAgentHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeUserAgent>(h, v, e); }
SipBool sip_setAgentInUserAgentHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeUserAgent>(h, v, e); }
SipBool sip_getValueFromServerHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeServer>(h, v, e); }
SipBool sip_setValueInServerHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeServer>(h, v, e); }
SipBool sip_getOrganizationFromOrganizationHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeOrganization>(h, v, e); }
SipBool sip_setOrganizationInOrganizationHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeOrganization>(h, v, e); }
SipBool sip_getSubjectFromSubjectHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeSubject>(h, v, e); }
SipBool sip_setSubjectInSubjectHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeSubject>(h, v, e); }
SipBool sip_getPriorityFromPriorityHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypePriority>(h, v, e); }
SipBool sip_setPriorityInPriorityHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypePriority>(h, v, e); }
SipBool sip_getVersionFromMimeVersionHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeMimeVersion>(h, v, e); }
SipBool sip_setVersionInMimeVersionHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeMimeVersion>(h, v, e); }
SipBool sip_getEncodingFromContentEncodingHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeContentEncoding>(h, v, e); }
SipBool sip_setEncodingInContentEncodingHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeContentEncoding>(h, v, e); }
SipBool sip_getLangTagFromContentLanguageHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeContentLanguage>(h, v, e); }
SipBool sip_setLangTagInContentLanguageHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeContentLanguage>(h, v, e); }
SipBool sip_getCallIdFromInReplyToHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeInReplyTo>(h, v, e); }
SipBool sip_setCallIdInInReplyToHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeInReplyTo>(h, v, e); }
SipBool sip_getMediaFromPEarlyMediaHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypePEarlyMedia>(h, v, e); }
SipBool sip_setMediaInPEarlyMediaHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypePEarlyMedia>(h, v, e); }
SipBool sip_getValueFromHideHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeHide>(h, v, e); }
SipBool sip_setValueInHideHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeHide>(h, v, e); }
SipBool sip_getDirectiveFromRequestDispositionHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeRequestDisposition>(h, v, e); }
SipBool sip_setDirectiveInRequestDispositionHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeRequestDisposition>(h, v, e); }
SipBool sip_getDateFromDateHdr(SipHeader const* h, char** v, SipError* e) { return getText<SipHdrTypeDate>(h, v, e); }
SipBool sip_setDateInDateHdr(SipHeader* h, char* v, SipError* e) { return setText<SipHdrTypeDate>(h, v, e); }
// clang-format on
