// tel URLs (RFC 2806, 2.2) inside addresses: an address holds an other URI as its text, so a tel URL
// is parsed out of that text and formed into it.
//
//   telephone-url = "tel:" ( global-phone-number / local-phone-number )
//   global-phone-number = "+" 1*phonedigit [isdn-subaddress] [post-dial] *( area-specifier /
//                         service-provider / future-extension )
//   local-phone-number = 1*( phonedigit / dtmf-digit / pause-character ) [isdn-subaddress]
//                        [post-dial] *( area-specifier / service-provider / future-extension )
//
// The area specifiers (";phone-context=") go to the number's list of them, the service provider
// (";tsp=") and the extensions to its parameters. Names are read without regard to case.

#include <sip/platform/parser/SipAddrExtra.h>
#include <sip/platform/parser/SipText.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

using namespace sip::core;

namespace {

constexpr std::string_view TEL_SCHEME = "tel";
constexpr std::string_view ISDN_SUBADDRESS = "isub";
constexpr std::string_view POST_DIAL = "postd";
constexpr std::string_view PHONE_CONTEXT = "phone-context";

bool isPhoneDigit(char c)
{
    return is(c, Digit) || std::strchr("-.()", c) != nullptr;
}

/// phonedigit, dtmf-digit ("*", "#", A to D) and pause-character ("p", "w").
bool isDialDigit(char c)
{
    return c != '\0' && (isPhoneDigit(c) || std::strchr("*#ABCDabcdpwPW", c) != nullptr);
}

template <class Accept> std::string_view takeWhile(Scanner& in, Accept accept)
{
    std::size_t const start = in.position();
    while (!in.done() && accept(in.peek()))
        in.seek(in.position() + 1);
    return in.text().substr(start, in.position() - start);
}

/// The parts that both numbers have.
struct Parts
{
    char** isdn;
    char** postDial;
    SipList* areas;
    SipList* params;
};

/// The value of one ";name=value" item: a token (with an optional "?" and token), a quoted string,
/// or for phone-context anything up to the next ";" that a URI may carry.
bool takeValue(Scanner& in, std::string_view name, std::string_view& value)
{
    if (equalNoCase(name, ISDN_SUBADDRESS)) {
        value = takeWhile(in, isPhoneDigit);
    } else if (equalNoCase(name, POST_DIAL)) {
        value = takeWhile(in, isDialDigit);
    } else if (equalNoCase(name, PHONE_CONTEXT)) {
        value = takeWhile(in, [](char c) { return is(c, UriChar) && c != ';' && c != '?'; });
    } else if (in.peek() == '"') {
        return in.takeQuoted(value);
    } else {
        std::size_t const start = in.position();
        if (in.takeToken().empty())
            return false;
        if (in.skip('?') && in.takeToken().empty())
            return false;
        value = in.text().substr(start, in.position() - start);
    }
    return !value.empty();
}

/// The items after the number, in the order the grammar allows: isdn-subaddress, post-dial, then
/// the others.
bool readItems(Scanner& in, Parts parts)
{
    enum Stage
    {
        subaddress,
        postDial,
        others
    } stage = subaddress;
    while (in.skip(';')) {
        std::string_view const name = in.takeToken();
        if (name.empty())
            return false;
        std::string_view value;
        bool const hasValue = in.skip('=');
        if (hasValue && !takeValue(in, name, value))
            return false;
        if (equalNoCase(name, ISDN_SUBADDRESS) || equalNoCase(name, POST_DIAL)) {
            bool const isdn = equalNoCase(name, ISDN_SUBADDRESS);
            if (!hasValue || stage > (isdn ? subaddress : postDial))
                return false;
            *(isdn ? parts.isdn : parts.postDial) = copyText(value);
            stage = isdn ? postDial : others;
            continue;
        }
        stage = others;
        if (equalNoCase(name, PHONE_CONTEXT)) {
            if (!hasValue)
                return false;
            parts.areas->elements.push_back(copyText(value));
            continue;
        }
        auto* param = new SipParam;
        param->pName = copyText(name);
        if (hasValue)
            param->slValue.elements.push_back(copyText(value));
        parts.params->elements.push_back(param);
    }
    return in.done();
}

/// The tel URL that a text holds, or null when it holds none.
std::unique_ptr<TelUrl> readTelUrl(std::string_view text)
{
    Scanner in(text);
    if (!in.skipLiteral(TEL_SCHEME) || !in.skip(':'))
        return nullptr;
    auto tel = std::make_unique<TelUrl>();
    if (in.skip('+')) {
        std::string_view const base = takeWhile(in, isPhoneDigit);
        if (base.empty())
            return nullptr;
        tel->pGlobal = new TelGlobalNum;
        tel->pGlobal->pBaseNo = copyText(base);
        if (!readItems(in, {&tel->pGlobal->pIsdnSubAddr, &tel->pGlobal->pPostDial,
                            &tel->pGlobal->slAreaSpecifier, &tel->pGlobal->slParams}))
            return nullptr;
        return tel;
    }
    std::string_view const digits = takeWhile(in, isDialDigit);
    if (digits.empty())
        return nullptr;
    tel->pLocal = new TelLocalNum;
    tel->pLocal->pLocalPhoneDigit = copyText(digits);
    if (!readItems(in, {&tel->pLocal->pIsdnSubAddr, &tel->pLocal->pPostDial, &tel->pLocal->slAreaSpecifier,
                        &tel->pLocal->slParams}))
        return nullptr;
    return tel;
}

void formItems(std::string& out, char const* isdn, char const* postDial, SipList const& areas,
               SipList const& params)
{
    if (isdn)
        out.append(";").append(ISDN_SUBADDRESS).append("=").append(isdn);
    if (postDial)
        out.append(";").append(POST_DIAL).append("=").append(postDial);
    for (void* area : areas.elements)
        out.append(";").append(PHONE_CONTEXT).append("=").append(static_cast<char const*>(area));
    for (void* element : params.elements) {
        auto const* param = static_cast<SipParam const*>(element);
        out.append(";").append(param->pName ? param->pName : "");
        if (!param->slValue.elements.empty())
            out.append("=").append(static_cast<char const*>(param->slValue.elements.front()));
    }
}

/// The text of a tel URL; false when it has no number to write.
bool formTelUrl(TelUrl const& tel, std::string& out)
{
    out.assign(TEL_SCHEME).append(":");
    if (tel.pGlobal && tel.pGlobal->pBaseNo) {
        TelGlobalNum const& global = *tel.pGlobal;
        out.append("+").append(global.pBaseNo);
        formItems(out, global.pIsdnSubAddr, global.pPostDial, global.slAreaSpecifier, global.slParams);
        return true;
    }
    if (tel.pLocal && tel.pLocal->pLocalPhoneDigit) {
        TelLocalNum const& local = *tel.pLocal;
        out.append(local.pLocalPhoneDigit);
        formItems(out, local.pIsdnSubAddr, local.pPostDial, local.slAreaSpecifier, local.slParams);
        return true;
    }
    return false;
}

} // namespace

SipBool sip_isTelUrl(SipAddrSpec const* addr, SipError* err)
{
    if (!addr)
        return fail(err, E_INV_PARAM);
    if (addr->dType != SipAddrReqUri || !addr->u.pUri || !readTelUrl(addr->u.pUri))
        return fail(err, E_INV_TYPE);
    return succeed(err);
}

SipBool sip_getTelUrlFromAddrSpec(SipAddrSpec const* addr, TelUrl** tel, SipError* err)
{
    if (!addr || !tel)
        return fail(err, E_INV_PARAM);
    if (addr->dType != SipAddrReqUri || !addr->u.pUri)
        return fail(err, E_INV_TYPE);
    std::unique_ptr<TelUrl> const parsed = readTelUrl(addr->u.pUri);
    if (!parsed)
        return fail(err, E_PARSER_ERROR);
    // The caller's structure gets the parts: it may already be shared.
    if (!*tel && !sip_initTelUrl(tel, err))
        return SipFail;
    return sip_cloneTelUrl(*tel, parsed.get(), err);
}

SipBool sip_setTelUrlInAddrSpec(SipAddrSpec* addr, TelUrl* tel, SipError* err)
{
    if (!addr || !tel)
        return fail(err, E_INV_PARAM);
    if (addr->dType != SipAddrReqUri)
        return fail(err, E_INV_TYPE);
    std::string text;
    if (!formTelUrl(*tel, text) || breaksLine(text.c_str()))
        return fail(err, E_INV_PARAM);
    replaceText(addr->u.pUri, copyText(text));
    return succeed(err);
}
