/*
 * Turns the text of a tel URL into a TelUrl structure and back. The address keeps only the text,
 * as its plain URI: each question about it parses that text anew, and a changed structure reaches
 * the address only when it is set again. Reading picks the global or local form by the "+" and
 * then shares one template for the parameters, as writing does.
 */
#include <sip/platform/parser/SipAddr.h>
#include <sip/platform/parser/SipText.h>
#include <sip/platform/parser/SipUriGrammar.h>

#include <memory>
#include <string>

// tel URLs (RFC 2806): "tel:" then a global number ("+" and digits) or a local one, then
// ";isub=", ";postd=", ";phone-context=" (the area specifiers) and other parameters.

namespace sip::core {
namespace {

constexpr char const* visualSeparators = "-.()";

bool isPhoneDigit(char c)
{
    return is(c, Digit) || std::string_view(visualSeparators).find(c) != std::string_view::npos;
}
bool isDialDigit(char c)
{
    return isPhoneDigit(c) || std::string_view("*#ABCDabcdpw").find(c) != std::string_view::npos;
}

template <class Test> std::string_view takeWhile(Scanner& in, Test test)
{
    std::size_t start = in.position();
    while (!in.done() && test(in.peek()))
        in.seek(in.position() + 1);
    return in.text().substr(start, in.position() - start);
}

// Works for both number structures, whose parameter fields have the same names. Only the first
// isub and the first postd with a value fill their fields; a repeated or valueless one is kept as
// an ordinary parameter, so ";isub=1;isub=2" gives the sub-address "1" and a parameter isub with
// "2". Each phone-context with a value is added to the area list.
template <class Number> bool readNumberParts(Scanner& in, Number& number)
{
    while (in.skip(';')) {
        std::string_view name = in.takeToken();
        if (name.empty())
            return false;
        std::string_view value;
        bool hasValue = in.skip('=');
        if (hasValue && !in.takeEscaped(Unreserved | ParamMark, value))
            return false;
        if (equalNoCase(name, "isub") && hasValue && !number.pIsdnSubAddr) {
            number.pIsdnSubAddr = copyText(value);
        } else if (equalNoCase(name, "postd") && hasValue && !number.pPostDial) {
            number.pPostDial = copyText(value);
        } else if (equalNoCase(name, "phone-context") && hasValue) {
            number.slAreaSpecifier.elements.push_back(copyText(value));
        } else {
            auto* param = new SipParam;
            param->pName = copyText(name);
            if (hasValue)
                param->slValue.elements.push_back(copyText(value));
            number.slParams.elements.push_back(param);
        }
    }
    // Anything that is not a further parameter makes the whole URL invalid: in "tel:+12x" the
    // digits end before "x", no ';' follows, and the text is not used up.
    return in.done();
}

// The order is fixed, not the one read: ";x=1;isub=2" comes back with isub first.
template <class Number> void formNumberParts(Number const& number, std::string& out)
{
    if (number.pIsdnSubAddr) {
        out += ";isub=";
        out += number.pIsdnSubAddr;
    }
    if (number.pPostDial) {
        out += ";postd=";
        out += number.pPostDial;
    }
    for (void* area : number.slAreaSpecifier.elements) {
        out += ";phone-context=";
        out += static_cast<char const*>(area);
    }
    formParams(number.slParams, out);
}

struct TelDeleter
{
    void operator()(TelUrl* tel) const { sip_freeTelUrl(tel); }
};

/// Reads a tel URL text into an empty structure.
bool readTelUrl(std::string_view text, TelUrl& tel)
{
    Scanner in(text);
    if (!in.skipLiteral("tel:"))
        return false;
    if (in.skip('+')) {
        std::string_view base = takeWhile(in, isPhoneDigit);
        // Refuses an empty number as well as one of separators alone, such as "+-.-". The
        // separators of an accepted number stay in the stored text, the "+" does not.
        if (base.find_first_not_of(visualSeparators) == std::string_view::npos)
            return false;
        // The structure is filled before the parameters are known to be good, so a caller must
        // discard it when reading fails.
        tel.pGlobal = new TelGlobalNum;
        tel.pGlobal->pBaseNo = copyText(base);
        return readNumberParts(in, *tel.pGlobal);
    }
    std::string_view digits = takeWhile(in, isDialDigit);
    if (digits.find_first_not_of(visualSeparators) == std::string_view::npos)
        return false;
    tel.pLocal = new TelLocalNum;
    tel.pLocal->pLocalPhoneDigit = copyText(digits);
    return readNumberParts(in, *tel.pLocal);
}

std::string formTelUrl(TelUrl const& tel)
{
    std::string out = "tel:";
    // The global number wins when both are set.
    if (tel.pGlobal) {
        out += '+';
        append(out, tel.pGlobal->pBaseNo);
        formNumberParts(*tel.pGlobal, out);
    } else if (tel.pLocal) {
        append(out, tel.pLocal->pLocalPhoneDigit);
        formNumberParts(*tel.pLocal, out);
    }
    return out;
}

} // namespace
} // namespace sip::core

using namespace sip::core;

SipBool sip_isTelUrl(SipAddrSpec const* addr, SipError* err)
{
    if (!addr)
        return fail(err, E_INV_PARAM);
    if (addr->dType != SipAddrReqUri || !addr->u.pUri)
        return fail(err, E_INV_TYPE);
    TelUrl tel;
    // This takes a full parse, so a malformed number after "tel:" is refused just like another
    // scheme.
    return readTelUrl(addr->u.pUri, tel) ? succeed(err) : fail(err, E_INV_TYPE);
}

// The pointer behind `tel` is input too: it must be null, to receive a new structure, or point to
// a live one to be filled. It is left alone on failure.
SipBool sip_getTelUrlFromAddrSpec(SipAddrSpec const* addr, TelUrl** tel, SipError* err)
{
    if (!addr || !tel)
        return fail(err, E_INV_PARAM);
    if (addr->dType != SipAddrReqUri || !addr->u.pUri)
        return fail(err, E_INV_TYPE);
    std::unique_ptr<TelUrl, TelDeleter> parsed(new TelUrl);
    if (!readTelUrl(addr->u.pUri, *parsed))
        return fail(err, E_PARSER_ERROR);
    if (*tel) {
        // The caller's structure is filled (its holders see the number).
        sip_cloneTelUrl(*tel, parsed.get(), nullptr);
    } else {
        *tel = parsed.release();
    }
    return succeed(err);
}

SipBool sip_setTelUrlInAddrSpec(SipAddrSpec* addr, TelUrl* tel, SipError* err)
{
    if (!addr || !tel || (!tel->pGlobal && !tel->pLocal))
        return fail(err, E_INV_PARAM);
    std::string text = formTelUrl(*tel);
    // The text may come from fields a caller filled, and a CR or LF in it would add a line to a
    // message. The test stands before any change, so a refused number leaves the address as it
    // was.
    if (text.find_first_of("\r\n") != std::string::npos)
        return fail(err, E_INV_PARAM);
    // The SIP URL is released by its own function and its pointer cleared first, since replaceText
    // below releases whatever u.pUri holds as a text.
    if (addr->dType != SipAddrReqUri) {
        sip_freeSipUrl(addr->u.pSipUrl);
        addr->u.pSipUrl = nullptr;
        addr->dType = SipAddrReqUri;
    }
    replaceText(addr->u.pUri, copyText(text));
    return succeed(err);
}
