// Kinds whose value is a token or a URI followed by parameters (SipValueParamsHeader): their
// grammars and field functions.

#include <sip/platform/parser/SipFieldAccess.h>
#include <sip/platform/parser/SipUriGrammar.h>
#include <sip/platform/parser/headers-ext/ExtGrammar.h>
#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

namespace sip::core::grammar {
namespace {

// Gives typed access to the body that pHeader points to. The cast is unchecked and the header's
// kind is not looked at, so a caller must pass only a header whose pHeader already points to a
// SipValueParamsHeader; a null pHeader must not get this far.
SipValueParamsHeader& body(SipHeader& header)
{
    return *static_cast<SipValueParamsHeader*>(header.pHeader);
}
// Overload for the form functions, which take the header as const: it keeps the body const too, so
// writing a header cannot change its fields by accident.
SipValueParamsHeader const& body(SipHeader const& header)
{
    return *static_cast<SipValueParamsHeader const*>(header.pHeader);
}

// Shared tail of the three parse functions. Each of them first consumes its own leading value from
// the scanner and passes that text here, so the scanner must already stand just behind the value,
// where the parameters begin. The result is true only if the value was stored, the parameters were
// read and no input is left over.
bool readValueAndParams(Scanner& in, std::string_view value, SipHeader& header)
{
    auto& own = body(header);
    // The old pointer is overwritten without being released, so the body is expected to hold no
    // value yet. The text has to be copied because value is only a view, usually into the caller's
    // input, while the body keeps a plain char pointer.
    own.pValue = copyText(value);
    // The order matters: a null copy stops the work before the parameters are read, and done() is
    // asked last so that text behind the parameters makes the header invalid. After a false result
    // the body may already hold the value and some parameters; nothing is rolled back here, so the
    // caller must still dispose of the header.
    return own.pValue && readGenericParams(in, own.slParam) && in.done();
}

} // namespace

// For "presence;id=7" the token is "presence", which ends up in pValue, and id=7 ends up in
// slParam. The token itself is not compared with a list of known ones, so an unknown event package
// or access type parses as well as a known one.
bool parseTokenParams(std::string_view value, SipHeader& header)
{
    // token *( SEMI generic-param ): Event (RFC 6665), Subscription-State, Reason (RFC 3326),
    // Answer-Mode (RFC 5373), P-Access-Network-Info (RFC 7315), Content-Disposition.
    Scanner in(value);
    // The token must be taken before readValueAndParams runs, because that function goes on from
    // wherever the scanner stands.
    std::string_view token = in.takeToken();
    // An empty token means the value is empty or begins with a character no token may hold, as in
    // ";id=7"; it is refused before the body is touched.
    return !token.empty() && readValueAndParams(in, token, header);
}

// For "*;audio" the star goes to pValue and audio to slParam, so these two kinds share the body
// and the writer of the token kinds. Text that does not begin with the star is refused and leaves
// the body unchanged.
bool parseFeatureParams(std::string_view value, SipHeader& header)
{
    // ac-value = "*" *( SEMI ac-params ) (Accept-Contact and Reject-Contact, RFC 3841)
    Scanner in(value);
    // The literal is passed because skip reports only whether the character was there and yields
    // no text. Storing the star lets formValueParams write it back like any other value.
    return in.skip('*') && readValueAndParams(in, "*", header);
}

// The URI is stored without its angle brackets: "<cid:ring>;a=1" gives pValue "cid:ring" and one
// parameter a=1. formUriParams puts the brackets back when the header is written.
bool parseUriParams(std::string_view value, SipHeader& header)
{
    // LAQUOT absoluteURI RAQUOT *( SEMI generic-param ): Alert-Info, Call-Info, Error-Info
    Scanner in(value);
    // The brackets are required here. Without them a semicolon could belong either to the URI or
    // to the header parameters, and the split would be ambiguous.
    if (!in.skip('<'))
        return false;
    // Stops at the first character outside UriChar, which in a well-formed value is the closing
    // bracket. What stopped it is checked by the skip('>') that follows.
    std::string_view uri = in.take(UriChar);
    // The colon test asks for an absolute URI, one with a scheme: "<ring>" fails and "<cid:ring>"
    // passes. It checks only that a colon occurs somewhere, not that the scheme is a known one.
    // The closing bracket is skipped last, so that the scanner stands at the parameters when the
    // next step takes over.
    if (uri.empty() || uri.find(':') == std::string_view::npos || !in.skip('>'))
        return false;
    // The view still points into the caller's text, which outlives this call; readValueAndParams
    // makes the copy that the header keeps.
    return readValueAndParams(in, uri, header);
}

// Reverse of parseTokenParams and parseFeatureParams: the value goes out first and the parameters
// behind it, the same order in which the parser expects them. Nothing is checked against the
// grammar here, so text set through a setter is written as it stands.
void formValueParams(SipHeader const& header, TextWriter& out)
{
    auto const& own = body(header);
    append(out, own.pValue);
    formParams(own.slParam, out);
}

// Reverse of parseUriParams, but it has to cope with two forms of the stored text: the parser
// leaves a URI without brackets, whereas an application may set one that already has them.
void formUriParams(SipHeader const& header, TextWriter& out)
{
    auto const& own = body(header);
    // Looks at the first character only. "cid:ring" gets brackets added and "<cid:ring>" is
    // written unchanged, so both come out as "<cid:ring>" and never with doubled brackets. The
    // pointer is tested first because pValue may be null in a header that was never given a URI.
    bool bracketed = own.pValue && own.pValue[0] == '<';
    if (!bracketed)
        out += '<';
    append(out, own.pValue);
    if (!bracketed)
        out += '>';
    // The parameters must follow the closing bracket. Inside it they would be read back as part of
    // the URI.
    formParams(own.slParam, out);
}

} // namespace sip::core::grammar

using namespace sip::core;

namespace {

/// The value and parameter functions of a SipValueParamsHeader kind.
template <en_HeaderType kind> struct ValueParams : ListOf<kind, &SipValueParamsHeader::slParam, SipParam>
{
    // The kind goes along with the member pointer to the shared access helper, since one body type
    // serves twelve kinds and the body alone does not tell which of them a header is.
    static SipBool getValue(SipHeader const* h, char** v, SipError* e)
    {
        return getTextField(h, kind, &SipValueParamsHeader::pValue, v, e);
    }
    /// The URI of Alert-Info, Call-Info and Error-Info: a header without one is no failure, it
    /// reads as null (a new header is written with its parameters alone).
    static SipBool getUri(SipHeader const* h, char** v, SipError* e)
    {
        // bodyOf is given the expected kind, and a null result is treated as a bad argument. The
        // output pointer is tested in the same place, so *v is written only when both are usable.
        auto* body = bodyOf<SipValueParamsHeader>(h, kind);
        if (!body || !v)
            return fail(e, E_INV_PARAM);
        *v = body->pValue;
        // The caller has been given the body's own pointer and not a copy, so it must not free the
        // text, nor use it after the header's value is replaced or the header is gone.
        return succeed(e);
    }
    // Also serves the URI kinds, where the text may come with or without angle brackets, because
    // formUriParams accepts both.
    static SipBool setValue(SipHeader* h, char* v, SipError* e)
    {
        return setTextField(h, kind, &SipValueParamsHeader::pValue, v, e);
    }
};

using Event = ValueParams<SipHdrTypeEvent>;
using SubscriptionState = ValueParams<SipHdrTypeSubscriptionState>;
using Reason = ValueParams<SipHdrTypeReason>;
using AnswerMode = ValueParams<SipHdrTypeAnswerMode>;
using PrivAnswerMode = ValueParams<SipHdrTypePrivAnswerMode>;
using AccessNetworkInfo = ValueParams<SipHdrTypePAccessNetworkInfo>;
using ContentDisposition = ValueParams<SipHdrTypeContentDisposition>;
using AcceptContact = ValueParams<SipHdrTypeAcceptContact>;
using RejectContact = ValueParams<SipHdrTypeRejectContact>;
using AlertInfo = ValueParams<SipHdrTypeAlertInfo>;
using CallInfo = ValueParams<SipHdrTypeCallInfo>;
using ErrorInfo = ValueParams<SipHdrTypeErrorInfo>;

} // namespace

// clang-format off
SipBool sip_impp_getEventTypeFromEventHdr(SipHeader const* h, char** v, SipError* e) { return Event::getValue(h, v, e); }
SipBool sip_impp_setEventTypeInEventHdr(SipHeader* h, char* v, SipError* e) { return Event::setValue(h, v, e); }
SipBool sip_impp_getParamCountFromEventHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return Event::count(h, n, e); }
SipBool sip_impp_getParamAtIndexFromEventHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return Event::get(h, p, i, e); }
SipBool sip_impp_insertParamAtIndexInEventHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return Event::insert(h, p, i, e); }
SipBool sip_impp_deleteParamAtIndexInEventHdr(SipHeader* h, SipU32bit i, SipError* e) { return Event::erase(h, i, e); }

// For "active;expires=60" the state is "active", while expires is an ordinary entry of the
// parameter list and is reached by index, not by a function of its own.
SipBool sip_impp_getSubStateFromSubscriptionStateHdr(SipHeader const* h, char** v, SipError* e) { return SubscriptionState::getValue(h, v, e); }
SipBool sip_impp_setSubStateInSubscriptionStateHdr(SipHeader* h, char* v, SipError* e) { return SubscriptionState::setValue(h, v, e); }
SipBool sip_impp_getParamCountFromSubscriptionStateHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return SubscriptionState::count(h, n, e); }
SipBool sip_impp_getParamAtIndexFromSubscriptionStateHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return SubscriptionState::get(h, p, i, e); }
SipBool sip_impp_insertParamAtIndexInSubscriptionStateHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return SubscriptionState::insert(h, p, i, e); }
SipBool sip_impp_deleteParamAtIndexInSubscriptionStateHdr(SipHeader* h, SipU32bit i, SipError* e) { return SubscriptionState::erase(h, i, e); }

// DispType in these two names means the leading token of Reason, such as "SIP" in "SIP;cause=200";
// the cause is one of the parameters.
SipBool sip_getDispTypeFromReasonHdr(SipHeader const* h, char** v, SipError* e) { return Reason::getValue(h, v, e); }
SipBool sip_setDispTypeInReasonHdr(SipHeader* h, char* v, SipError* e) { return Reason::setValue(h, v, e); }
SipBool sip_getParamCountFromReasonHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return Reason::count(h, n, e); }
SipBool sip_getParamAtIndexFromReasonHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return Reason::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInReasonHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return Reason::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInReasonHdr(SipHeader* h, SipU32bit i, SipError* e) { return Reason::erase(h, i, e); }

SipBool sip_getAnswerModeFromAnswerModeHdr(SipHeader const* h, char** v, SipError* e) { return AnswerMode::getValue(h, v, e); }
SipBool sip_setAnswerModeInAnswerModeHdr(SipHeader* h, char* v, SipError* e) { return AnswerMode::setValue(h, v, e); }
SipBool sip_getParamCountFromAnswerModeHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return AnswerMode::count(h, n, e); }
SipBool sip_getParamAtIndexFromAnswerModeHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return AnswerMode::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInAnswerModeHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return AnswerMode::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInAnswerModeHdr(SipHeader* h, SipU32bit i, SipError* e) { return AnswerMode::erase(h, i, e); }

// Same body and functions as Answer-Mode, but a separate kind, so each family works with its own
// header type only.
SipBool sip_getPrivAnswerModeFromPrivAnswerModeHdr(SipHeader const* h, char** v, SipError* e) { return PrivAnswerMode::getValue(h, v, e); }
SipBool sip_setPrivAnswerModeInPrivAnswerModeHdr(SipHeader* h, char* v, SipError* e) { return PrivAnswerMode::setValue(h, v, e); }
SipBool sip_getParamCountFromPrivAnswerModeHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return PrivAnswerMode::count(h, n, e); }
SipBool sip_getParamAtIndexFromPrivAnswerModeHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return PrivAnswerMode::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInPrivAnswerModeHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return PrivAnswerMode::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInPrivAnswerModeHdr(SipHeader* h, SipU32bit i, SipError* e) { return PrivAnswerMode::erase(h, i, e); }

// The access type is the leading token; details such as a cell identity are entries in the
// parameter list.
SipBool sip_getPAccessTypeFromPAccessNetworkInfoHdr(SipHeader const* h, char** v, SipError* e) { return AccessNetworkInfo::getValue(h, v, e); }
SipBool sip_setPAccessTypeInPAccessNetworkInfoHdr(SipHeader* h, char* v, SipError* e) { return AccessNetworkInfo::setValue(h, v, e); }
SipBool sip_getParamCountFromPAccessNetworkInfoHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return AccessNetworkInfo::count(h, n, e); }
SipBool sip_getParamAtIndexFromPAccessNetworkInfoHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return AccessNetworkInfo::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInPAccessNetworkInfoHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return AccessNetworkInfo::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInPAccessNetworkInfoHdr(SipHeader* h, SipU32bit i, SipError* e) { return AccessNetworkInfo::erase(h, i, e); }

SipBool sip_getDispTypeFromContentDispositionHdr(SipHeader const* h, char** v, SipError* e) { return ContentDisposition::getValue(h, v, e); }
SipBool sip_setDispTypeInContentDispositionHdr(SipHeader* h, char* v, SipError* e) { return ContentDisposition::setValue(h, v, e); }
SipBool sip_getParamCountFromContentDispositionHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return ContentDisposition::count(h, n, e); }
SipBool sip_getParamAtIndexFromContentDispositionHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return ContentDisposition::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInContentDispositionHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return ContentDisposition::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInContentDispositionHdr(SipHeader* h, SipU32bit i, SipError* e) { return ContentDisposition::erase(h, i, e); }

// Accept-Contact and Reject-Contact have parameter functions only, because the one value their
// grammar allows is the star.
SipBool sip_getParamCountFromAcceptContactHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return AcceptContact::count(h, n, e); }
SipBool sip_getParamAtIndexFromAcceptContactHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return AcceptContact::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInAcceptContactHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return AcceptContact::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInAcceptContactHdr(SipHeader* h, SipU32bit i, SipError* e) { return AcceptContact::erase(h, i, e); }
SipBool sip_getParamCountFromRejectContactHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return RejectContact::count(h, n, e); }
SipBool sip_getParamAtIndexFromRejectContactHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return RejectContact::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInRejectContactHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return RejectContact::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInRejectContactHdr(SipHeader* h, SipU32bit i, SipError* e) { return RejectContact::erase(h, i, e); }

// The getter is getUri and not getValue, so a header without a URI yields success and a null
// pointer. Callers have to test the pointer as well as the result.
SipBool sip_getUriFromAlertInfoHdr(SipHeader const* h, char** v, SipError* e) { return AlertInfo::getUri(h, v, e); }
SipBool sip_setUriInAlertInfoHdr(SipHeader* h, char* v, SipError* e) { return AlertInfo::setValue(h, v, e); }
SipBool sip_getParamCountFromAlertInfoHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return AlertInfo::count(h, n, e); }
SipBool sip_getParamAtIndexFromAlertInfoHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return AlertInfo::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInAlertInfoHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return AlertInfo::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInAlertInfoHdr(SipHeader* h, SipU32bit i, SipError* e) { return AlertInfo::erase(h, i, e); }

// Call-Info follows Alert-Info in this: a successful read may still deliver null, and the setter
// takes the URI with or without brackets.
SipBool sip_getUriFromCallInfoHdr(SipHeader const* h, char** v, SipError* e) { return CallInfo::getUri(h, v, e); }
SipBool sip_setUriInCallInfoHdr(SipHeader* h, char* v, SipError* e) { return CallInfo::setValue(h, v, e); }
SipBool sip_getParamCountFromCallInfoHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return CallInfo::count(h, n, e); }
SipBool sip_getParamAtIndexFromCallInfoHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return CallInfo::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInCallInfoHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return CallInfo::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInCallInfoHdr(SipHeader* h, SipU32bit i, SipError* e) { return CallInfo::erase(h, i, e); }

// Error-Info is the last of the three URI kinds and behaves like the other two.
SipBool sip_getUriFromErrorInfoHdr(SipHeader const* h, char** v, SipError* e) { return ErrorInfo::getUri(h, v, e); }
SipBool sip_setUriInErrorInfoHdr(SipHeader* h, char* v, SipError* e) { return ErrorInfo::setValue(h, v, e); }
SipBool sip_getParamCountFromErrorInfoHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return ErrorInfo::count(h, n, e); }
SipBool sip_getParamAtIndexFromErrorInfoHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return ErrorInfo::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInErrorInfoHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return ErrorInfo::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInErrorInfoHdr(SipHeader* h, SipU32bit i, SipError* e) { return ErrorInfo::erase(h, i, e); }
// clang-format on
