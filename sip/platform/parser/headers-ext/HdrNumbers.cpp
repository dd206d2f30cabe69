// Kinds whose value is mostly numbers: Max-Forwards, RSeq, RAck, Session-Expires, Min-SE,
// Min-Expires, Retry-After and Timestamp.

#include <sip/platform/parser/SipFieldAccess.h>
#include <sip/platform/parser/SipText.h>
#include <sip/platform/parser/SipUriGrammar.h>
#include <sip/platform/parser/headers-ext/ExtGrammar.h>
#include <sip/platform/parser/headers-ext/ExtScan.h>
#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

namespace sip::core::grammar {
namespace {

// Parses and writes header values built around numbers, and offers accessors for their fields. A
// parse function moves one Scanner through the value, stores numbers in the body as it goes and
// copies texts, and succeeds only when the whole value is used up; the form function writes the
// fields back in the same order. Retry-After has two forms, seconds or a date, recorded both in
// its body and in the header's own type, and code that switches form must update the two together.
// The body cast is unchecked, so a fitting body must already be attached.
template <class Body> Body& body(SipHeader& header)
{
    return *static_cast<Body*>(header.pHeader);
}
template <class Body> Body const& body(SipHeader const& header)
{
    return *static_cast<Body const*>(header.pHeader);
}

/// A whole value that is one decimal number, at most `max`.
bool readNumber(std::string_view value, SipU32bit& number, SipU32bit max = 0xffffffffu)
{
    // The test for the end is what refuses `70x`. The number may already have been stored by then,
    // so it counts only when the result is true.
    Scanner in(value);
    return in.takeNumber(number, max) && in.done();
}

/// The largest hop count (RFC 3261, 20.22).
constexpr SipU32bit MaxHops = 255;

/// `1*DIGIT [ "." *DIGIT ]`, the form of a Timestamp's time and delay (RFC 3261, 20.38).
bool takeDecimal(Scanner& in, std::string_view& text)
{
    // `54`, `54.` and `54.21` pass, `.5` does not. The number stays text, so its digits are kept
    // exactly as sent. The view points into the scanned text and must be copied to be kept.
    std::size_t start = in.position();
    if (in.take(Digit).empty())
        return false;
    // Digits after the point are optional, so the result of this second take is ignored.
    if (in.skip('.'))
        in.take(Digit);
    text = in.text().substr(start, in.position() - start);
    return true;
}

} // namespace

// `255` is accepted and `256` is refused by the limit, not shortened.
bool parseMaxForwards(std::string_view value, SipHeader& header)
{
    return readNumber(value, body<SipMaxForwardsHeader>(header).dHops, MaxHops);
}

void formMaxForwards(SipHeader const& header, TextWriter& out)
{
    out.appendNumber(body<SipMaxForwardsHeader>(header).dHops);
}

// No limit is passed, so the full 32-bit range is open to the response number.
bool parseRseq(std::string_view value, SipHeader& header)
{
    return readNumber(value, body<SipRseqHeader>(header).dRespNum);
}

void formRseq(SipHeader const& header, TextWriter& out)
{
    out.appendNumber(body<SipRseqHeader>(header).dRespNum);
}

bool parseRack(std::string_view value, SipHeader& header)
{
    // response-num LWS CSeq-num LWS Method (RFC 3262, 7.2)
    auto& rack = body<SipRackHeader>(header);
    Scanner in(value);
    // The blanks are required, as nothing else divides the two numbers. `776656 1 INVITE` gives
    // 776656, 1 and `INVITE`. The numbers go directly into the body, so they can be set even when
    // the method then turns out to be missing.
    if (!in.takeNumber(rack.dRespNum) || !in.skipBlanks() || !in.takeNumber(rack.dCseqNum) ||
        !in.skipBlanks())
        return false;
    std::string_view method = in.takeToken();
    if (method.empty() || !in.done())
        return false;
    rack.pMethod = copyText(method);
    return rack.pMethod != nullptr;
}

void formRack(SipHeader const& header, TextWriter& out)
{
    auto const& rack = body<SipRackHeader>(header);
    out.appendNumber(rack.dRespNum);
    out += ' ';
    out.appendNumber(rack.dCseqNum);
    // Without a method its leading blank is left out too, so the text does not end in a space.
    if (rack.pMethod) {
        out += ' ';
        out += rack.pMethod;
    }
}

bool parseDeltaSeconds(std::string_view value, SipHeader& header)
{
    // delta-seconds *( SEMI generic-param ): Session-Expires and Min-SE (RFC 4028, 4 and 5)
    auto& own = body<SipDeltaSecondsHeader>(header);
    Scanner in(value);
    // The order of the three steps matters, because they share one scanner and each goes on where
    // the last one stopped. `1800;refresher=uac` stores 1800 and one pair; text behind the
    // parameters fails the last step.
    return in.takeNumber(own.dSec) && readParamPairs(in, own.slNameValue) && in.done();
}

// Fills the same body as `parseDeltaSeconds` but allows no parameters: `60;x=1` is refused, and
// the pair list is left untouched.
bool parseDeltaSecondsOnly(std::string_view value, SipHeader& header)
{
    return readNumber(value, body<SipDeltaSecondsHeader>(header).dSec);
}

// Serves bodies with and without parameters, since the pair list may be empty.
void formDeltaSeconds(SipHeader const& header, TextWriter& out)
{
    auto const& own = body<SipDeltaSecondsHeader>(header);
    out.appendNumber(own.dSec);
    formPairs(own.slNameValue, out);
}

bool parseRetryAfter(std::string_view value, SipHeader& header)
{
    // delta-seconds [ comment ] *( SEMI retry-param ) (RFC 3261, 20.33), or the SIP-date of the
    // older form; header.dType tells which.
    auto& own = body<SipRetryAfterHeader>(header);
    Scanner in(value);
    // The first character settles the form. Anything but a digit must be a date as a whole, and
    // then no comment or parameters are read.
    if (!is(in.peek(), Digit)) {
        if (!isRfc1123Date(value))
            return false;
        own.dType = SipExpDate;
        own.pDate = copyText(value);
        // The header's type changes along with the body's, so that callers looking at either one
        // see the same form.
        header.dType = SipHdrTypeRetryAfterDate;
        return own.pDate != nullptr;
    }
    // The form is recorded before the number is read, so it is set even if the number is then
    // refused.
    own.dType = SipExpSeconds;
    header.dType = SipHdrTypeRetryAfterSec;
    if (!in.takeNumber(own.dSec))
        return false;
    // Blanks are optional here, so the result is not tested.
    in.skipBlanks();
    if (in.peek() == '(') {
        std::size_t start = in.position();
        if (!skipComment(in))
            return false;
        // The parentheses are kept in the stored comment: `120 (busy);duration=60` gives 120,
        // `(busy)` and one parameter.
        own.pComment = copyText(value.substr(start, in.position() - start));
        in.skipBlanks();
    }
    return readGenericParams(in, own.slParam) && in.done();
}

void formRetryAfter(SipHeader const& header, TextWriter& out)
{
    auto const& own = body<SipRetryAfterHeader>(header);
    // The body's type decides here, not the header's. In the date form a comment or parameters
    // present in the body are not written.
    if (own.dType == SipExpDate) {
        append(out, own.pDate);
        return;
    }
    out.appendNumber(own.dSec);
    // The comment is written as stored, without adding parentheses.
    if (own.pComment) {
        out += ' ';
        out += own.pComment;
    }
    formParams(own.slParam, out);
}

bool parseTimestamp(std::string_view value, SipHeader& header)
{
    // 1*DIGIT [ "." *DIGIT ] [ LWS delay ] (RFC 3261, 20.38)
    auto& own = body<SipTimestampHeader>(header);
    Scanner in(value);
    std::string_view time;
    std::string_view delay;
    if (!takeDecimal(in, time))
        return false;
    // Once a blank has been read a delay must follow, so `54 ` is refused while `54` passes.
    // `54.21 0.5` gives the time `54.21` and the delay `0.5`.
    if (in.skipBlanks() && !takeDecimal(in, delay))
        return false;
    if (!in.done())
        return false;
    own.pTime = copyText(time);
    // The field is assigned only when a delay was sent, because `formTimestamp` takes a non-null
    // pointer as the sign that there is one.
    if (!delay.empty())
        own.pDelay = copyText(delay);
    return own.pTime != nullptr;
}

void formTimestamp(SipHeader const& header, TextWriter& out)
{
    auto const& own = body<SipTimestampHeader>(header);
    append(out, own.pTime);
    if (own.pDelay) {
        out += ' ';
        out += own.pDelay;
    }
}

} // namespace sip::core::grammar

using namespace sip::core;

namespace {

// Session-Expires and Min-SE keep their parameters in the same struct member, so the header type
// is what separates their list types.
template <en_HeaderType kind, class Body> using Pairs = ListOf<kind, &Body::slNameValue, SipNameValuePair>;
// Used below with the `Any` type, since a parsed Retry-After carries either the seconds or the
// date type.
template <en_HeaderType kind> using RetryParams = ListOf<kind, &SipRetryAfterHeader::slParam, SipParam>;

using SessionExpiresPairs = Pairs<SipHdrTypeSessionExpires, SipDeltaSecondsHeader>;
using MinSePairs = Pairs<SipHdrTypeMinSE, SipDeltaSecondsHeader>;
using RetryAfterParams = RetryParams<SipHdrTypeRetryAfterAny>;

// Compared without regard to case when searching, and written in this spelling when a new pair is
// added.
constexpr char const* refresherName = "refresher";

} // namespace

SipBool sip_getHopsFromMaxForwardsHdr(SipHeader const* header, SipU32bit* hops, SipError* err)
{
    return getNumberField(header, SipHdrTypeMaxforwards, &SipMaxForwardsHeader::dHops, hops, err);
}

SipBool sip_setHopsInMaxForwardsHdr(SipHeader* header, SipS32bit hops, SipError* err)
{
    // The check has to come before the cast, which would turn -1 into 4294967295.
    if (hops < 0)
        return fail(err, E_INV_PARAM);
    return setNumberField(header, SipHdrTypeMaxforwards, &SipMaxForwardsHeader::dHops,
                          static_cast<SipU32bit>(hops), err);
}

// clang-format off
SipBool sip_rpr_getRespNumFromRSeqHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return getNumberField(h, SipHdrTypeRSeq, &SipRseqHeader::dRespNum, n, e); }
SipBool sip_rpr_setRespNumInRSeqHdr(SipHeader* h, SipU32bit n, SipError* e) { return setNumberField(h, SipHdrTypeRSeq, &SipRseqHeader::dRespNum, n, e); }
SipBool sip_rpr_getRespNumFromRAckHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return getNumberField(h, SipHdrTypeRAck, &SipRackHeader::dRespNum, n, e); }
SipBool sip_rpr_setRespNumInRAckHdr(SipHeader* h, SipU32bit n, SipError* e) { return setNumberField(h, SipHdrTypeRAck, &SipRackHeader::dRespNum, n, e); }
SipBool sip_rpr_getCseqNumFromRAckHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return getNumberField(h, SipHdrTypeRAck, &SipRackHeader::dCseqNum, n, e); }
SipBool sip_rpr_setCseqNumInRAckHdr(SipHeader* h, SipU32bit n, SipError* e) { return setNumberField(h, SipHdrTypeRAck, &SipRackHeader::dCseqNum, n, e); }
SipBool sip_rpr_getMethodFromRAckHdr(SipHeader const* h, char** m, SipError* e) { return getTextField(h, SipHdrTypeRAck, &SipRackHeader::pMethod, m, e); }
// `formRack` puts the blank before the method itself, so the text is the bare method name.
SipBool sip_rpr_setMethodInRAckHdr(SipHeader* h, char* m, SipError* e) { return setTextField(h, SipHdrTypeRAck, &SipRackHeader::pMethod, m, e); }

SipBool sip_getSecondsFromSessionExpiresHdr(SipHeader const* h, SipU32bit* s, SipError* e) { return getNumberField(h, SipHdrTypeSessionExpires, &SipDeltaSecondsHeader::dSec, s, e); }
SipBool sip_setSecondsInSessionExpiresHdr(SipHeader* h, SipU32bit s, SipError* e) { return setNumberField(h, SipHdrTypeSessionExpires, &SipDeltaSecondsHeader::dSec, s, e); }
// The refresher is an ordinary pair in this list and is counted with the others.
SipBool sip_getNameValuePairCountFromSessionExpiresHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return SessionExpiresPairs::count(h, n, e); }
SipBool sip_getNameValuePairAtIndexFromSessionExpiresHdr(SipHeader const* h, SipNameValuePair** p, SipU32bit i, SipError* e) { return SessionExpiresPairs::get(h, p, i, e); }
// If a second `refresher` pair is put in front of an existing one, the refresher getter and setter
// work on the new one, as both search from the start.
SipBool sip_insertNameValuePairAtIndexInSessionExpiresHdr(SipHeader* h, SipNameValuePair* p, SipU32bit i, SipError* e) { return SessionExpiresPairs::insert(h, p, i, e); }
SipBool sip_deleteNameValuePairAtIndexInSessionExpiresHdr(SipHeader* h, SipU32bit i, SipError* e) { return SessionExpiresPairs::erase(h, i, e); }
SipBool sip_getSecondsFromMinSEHdr(SipHeader const* h, SipU32bit* s, SipError* e) { return getNumberField(h, SipHdrTypeMinSE, &SipDeltaSecondsHeader::dSec, s, e); }
SipBool sip_setSecondsInMinSEHdr(SipHeader* h, SipU32bit s, SipError* e) { return setNumberField(h, SipHdrTypeMinSE, &SipDeltaSecondsHeader::dSec, s, e); }
SipBool sip_getNameValuePairCountFromMinSEHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return MinSePairs::count(h, n, e); }
SipBool sip_getNameValuePairAtIndexFromMinSEHdr(SipHeader const* h, SipNameValuePair** p, SipU32bit i, SipError* e) { return MinSePairs::get(h, p, i, e); }
SipBool sip_getDeltaSecondsFromMinExpiresHdr(SipHeader const* h, SipU32bit* s, SipError* e) { return getNumberField(h, SipHdrTypeMinExpires, &SipDeltaSecondsHeader::dSec, s, e); }
// Min-Expires uses the same body struct as Session-Expires and Min-SE, but has no list accessors
// here.
SipBool sip_setDeltaSecondsInMinExpiresHdr(SipHeader* h, SipU32bit s, SipError* e) { return setNumberField(h, SipHdrTypeMinExpires, &SipDeltaSecondsHeader::dSec, s, e); }

SipBool sip_getCommentFromRetryAfterHdr(SipHeader const* h, char** c, SipError* e) { return getTextField(h, SipHdrTypeRetryAfterAny, &SipRetryAfterHeader::pComment, c, e); }
// The comment must carry its own parentheses, as in `(busy)`, because `formRetryAfter` adds none.
SipBool sip_setCommentInRetryAfterHdr(SipHeader* h, char* c, SipError* e) { return setTextField(h, SipHdrTypeRetryAfterAny, &SipRetryAfterHeader::pComment, c, e); }
SipBool sip_getParamCountFromRetryAfterHdr(SipHeader const* h, SipU32bit* n, SipError* e) { return RetryAfterParams::count(h, n, e); }
SipBool sip_getParamAtIndexFromRetryAfterHdr(SipHeader const* h, SipParam** p, SipU32bit i, SipError* e) { return RetryAfterParams::get(h, p, i, e); }
SipBool sip_insertParamAtIndexInRetryAfterHdr(SipHeader* h, SipParam* p, SipU32bit i, SipError* e) { return RetryAfterParams::insert(h, p, i, e); }
SipBool sip_deleteParamAtIndexInRetryAfterHdr(SipHeader* h, SipU32bit i, SipError* e) { return RetryAfterParams::erase(h, i, e); }

SipBool sip_getTimeFromTimestampHdr(SipHeader const* h, char** t, SipError* e) { return getTextField(h, SipHdrTypeTimestamp, &SipTimestampHeader::pTime, t, e); }
SipBool sip_setTimeInTimestampHdr(SipHeader* h, char* t, SipError* e) { return setTextField(h, SipHdrTypeTimestamp, &SipTimestampHeader::pTime, t, e); }
SipBool sip_getDelayFromTimestampHdr(SipHeader const* h, char** d, SipError* e) { return getTextField(h, SipHdrTypeTimestamp, &SipTimestampHeader::pDelay, d, e); }
// The delay is given without a leading blank; `formTimestamp` supplies it.
SipBool sip_setDelayInTimestampHdr(SipHeader* h, char* d, SipError* e) { return setTextField(h, SipHdrTypeTimestamp, &SipTimestampHeader::pDelay, d, e); }
// clang-format on

SipBool sip_getRefresherFromSessionExpiresHdr(SipHeader const* header, char** refresher, SipError* err)
{
    auto* own = bodyOf<SipDeltaSecondsHeader>(header, SipHdrTypeSessionExpires);
    if (!own || !refresher)
        return fail(err, E_INV_PARAM);
    // The result is the header's own string and not a copy, so it must not be used after the pair
    // is changed or removed. A `refresher` pair without a value is passed over, and if no other
    // fits the caller gets `E_NO_EXIST`.
    for (void* element : own->slNameValue.elements) {
        auto* pair = static_cast<SipNameValuePair*>(element);
        if (pair->pName && equalNoCase(pair->pName, refresherName) && pair->pValue) {
            *refresher = pair->pValue;
            return succeed(err);
        }
    }
    return fail(err, E_NO_EXIST);
}

SipBool sip_setRefresherInSessionExpiresHdr(SipHeader* header, char* refresher, SipError* err)
{
    // The value of the first "refresher" pair is replaced; null removes the pair; a header without
    // one gets it after its other parameters.
    auto* own = bodyOf<SipDeltaSecondsHeader>(header, SipHdrTypeSessionExpires);
    // Tested before anything is changed, so a refused text leaves the header as it was.
    if (!own || breaksLine(refresher))
        return fail(err, E_INV_PARAM);
    auto& pairs = own->slNameValue.elements;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        auto* pair = static_cast<SipNameValuePair*>(pairs[i]);
        if (!pair->pName || !equalNoCase(pair->pName, refresherName))
            continue;
        // Deleting shifts the later pairs, but the loop ends here, so the index is not used again.
        if (!refresher)
            return sip_listDeleteAt(&own->slNameValue, static_cast<SipU32bit>(i), err);
        replaceText(pair->pValue, refresher);
        return succeed(err);
    }
    // Removing a refresher that is not there counts as success, so the call can be repeated.
    if (!refresher)
        return succeed(err);
    auto* pair = new SipNameValuePair;
    // The name is copied because `refresherName` is a constant, which a pair cannot own. The value
    // is stored as the caller's pointer without a copy, so that string must stay valid as part of
    // the header.
    pair->pName = copyText(std::string_view(refresherName));
    pair->pValue = refresher;
    pairs.push_back(pair);
    return succeed(err);
}

SipBool sip_getDeltaSecondsFromRetryAfterHdr(SipHeader const* header, SipU32bit* seconds, SipError* err)
{
    auto* own = bodyOf<SipRetryAfterHeader>(header, SipHdrTypeRetryAfterAny);
    if (!own || !seconds)
        return fail(err, E_INV_PARAM);
    // In the date form `dSec` has no meaning, so the caller gets `E_INV_TYPE`, distinct from the
    // `E_INV_PARAM` for a wrong header or null output.
    if (own->dType != SipExpSeconds)
        return fail(err, E_INV_TYPE);
    *seconds = own->dSec;
    return succeed(err);
}

SipBool sip_setDeltaSecondsInRetryAfterHdr(SipHeader* header, SipU32bit seconds, SipError* err)
{
    // Seconds turn a header of the date form into one of the seconds form.
    auto* own = bodyOf<SipRetryAfterHeader>(header, SipHdrTypeRetryAfterAny);
    if (!own)
        return fail(err, E_INV_PARAM);
    // From here `formRetryAfter` writes the seconds. A comment and parameters already in the body
    // are kept and are written after them.
    own->dType = SipExpSeconds;
    own->dSec = seconds;
    // The date no longer applies, so it is dropped instead of staying behind unused in the body.
    replaceText(own->pDate, nullptr);
    // The header's type follows the body's. Only the date type is changed; a header that already
    // has another Retry-After type keeps it.
    if (header->dType == SipHdrTypeRetryAfterDate)
        header->dType = SipHdrTypeRetryAfterSec;
    return succeed(err);
}
