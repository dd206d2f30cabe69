#include <sip/headers/core/CSipContact.h>

#include <sip/platform/parser/SipLineFields.h>
#include <sip/platform/support/Quoting.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

NameAddrTexts const CSipContact::nameAddr{
    .displayNameSetter = sip_setDispNameInContactHdr,
    .displayNameSetterName = "sip_setDispNameInContactHdr",
    .valueConstructorLabel = "CSipContact",
    .missingUriTrace = nullptr,
};

namespace {

constexpr char const* Blanks = " \t";

std::string_view trimmedLeft(std::string_view text)
{
    std::size_t const start = text.find_first_not_of(Blanks);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view trimmedRight(std::string_view text)
{
    std::size_t const end = text.find_last_not_of(Blanks);
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

} // namespace

CSipContact::CSipContact(char star)
    : NameAddrFamily(WithoutUri{}, star ? SipHdrTypeContactWildCard : SipHdrTypeContactNormal)
{
    SipContactHeader* contact = body<SipContactHeader>();
    if (!contact)
        return;
    if (star) {
        contact->dType = SipContactWildCard;
        return;
    }
    if (!putEmptyUri("CSipContact"))
        dropCoreHeader();
}

CSipContact::CSipContact(char const* displayName, CSipAddrSpec const* uri)
    : NameAddrFamily(WithoutUri{}, SipHdrTypeContactNormal)
{
    if (!holdsBody())
        return;
    if (uri && uri->getCoreAddrSpec())
        setUriShared(*uri, {"CSipContact", "pcAddrSpec"});
    else if (!putEmptyUri("CSipContact")) {
        dropCoreHeader();
        return;
    }
    if (displayName)
        setDisplayName(displayName);
}

CSipContact::CSipContact(char const* text) : NameAddrFamily(WithoutUri{}, SipHdrTypeContactNormal)
{
    if (!holdsBody())
        return;
    if (!text) {
        dropCoreHeader();
        return;
    }
    std::string_view rest(text);
    if (rest.size() >= 8 && strncasecmp(text, "Contact:", 8) == 0)
        rest.remove_prefix(8);
    rest = trimmedLeft(rest);
    // The star form is made only by CSipContact(char).
    if (rest.starts_with('*')) {
        dropCoreHeader();
        return;
    }
    std::string uriText;
    std::size_t const open = openingAngleOutsideQuotes(rest);
    if (open != std::string_view::npos) {
        std::size_t const close = rest.find('>', open);
        if (close == std::string_view::npos) {
            dropCoreHeader();
            return;
        }
        std::string const name(trimmedRight(rest.substr(0, open)));
        if (!name.empty())
            setDisplayName(name.c_str());
        uriText = rest.substr(open + 1, close - open - 1);
        rest = trimmedLeft(rest.substr(close + 1));
    } else {
        std::size_t const semicolon = rest.find(';');
        uriText = rest.substr(0, semicolon);
        rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon);
    }
    // The URI read from the text is the header's view itself.
    takeUri(std::make_unique<CSipAddrSpec>(uriText.c_str()));
    // Only q and expires are read; anything else ends the parameters.
    for (rest = trimmedLeft(rest); !rest.empty(); rest = trimmedLeft(rest)) {
        bool const q = rest.starts_with(";q=");
        bool const expires = rest.starts_with(";expires=");
        if (!q && !expires)
            break;
        rest.remove_prefix(q ? 3 : 9);
        std::size_t const end = rest.find(';');
        std::string const value(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        if (q)
            setQValue(value.c_str());
        else
            setExpires(static_cast<unsigned int>(std::strtol(value.c_str(), nullptr, 10)));
    }
}

bool CSipContact::isStarBody() const
{
    SipContactHeader const* contact = body<SipContactHeader>();
    return contact && contact->dType == SipContactWildCard;
}

bool CSipContact::isValid() const
{
    if (!holdsBody())
        return false;
    return isStarBody() || (uri() && uri()->isValid());
}

int CSipContact::isSTAR() const
{
    return usable("isSTAR") && isStarBody() ? 1 : 0;
}

char const* CSipContact::getDisplayName() const
{
    if (!usable("getDisplayName"))
        return nullptr;
    if (isStarBody()) {
        trace("getDisplayName", "STAR Contact does not have display name");
        return nullptr;
    }
    return body<SipContactHeader>()->pDispName;
}

int CSipContact::setDisplayName(char const* name)
{
    if (!usable("setDisplayName"))
        return -1;
    if (isStarBody()) {
        trace("setDisplayName", "STAR Contact does not have display name");
        return -1;
    }
    return setDisplayNameText(name);
}

int CSipContact::setAddrSpec(CSipAddrSpec const& cAddrSpec)
{
    if (!usable("setAddrSpec"))
        return -1;
    if (isStarBody()) {
        trace("setAddrSpec", "STAR Contact does not have addr-spec");
        return -1;
    }
    return setUriCopy(cAddrSpec, {"setAddrSpec", "cAddrSpec"});
}

int CSipContact::setAddrSpecByRef(CSipAddrSpec const& cAddrSpec)
{
    if (!usable("setAddrSpecByRef"))
        return -1;
    if (isStarBody()) {
        trace("setAddrSpecByRef", "STAR Contact does not have addr-spec");
        return -1;
    }
    return setUriShared(cAddrSpec, {"setAddrSpecByRef", "cAddrSpec"});
}

namespace {

bool differ(char const* what)
{
    SIP_TRACE(TRACE_STACK, "[operator==(IN const CSipContact&, IN const CSipContact&)] %s", what);
    return false;
}

} // namespace

bool operator==(CSipContact const& a, CSipContact const& b)
{
    if (!CSipContact::passesGate(a, b))
        return false;
    if (a.isSTAR() || b.isSTAR())
        return a.isSTAR() && b.isSTAR();
    if (!(*a.getAddrSpec() == *b.getAddrSpec()))
        return differ("SIP-URLs are different");
    char const* qA = a.getQValue();
    char const* qB = b.getQValue();
    if (qA && qB && std::strcmp(qA, qB) != 0)
        return differ("QValue parameters are different");
    unsigned int expiresA = 0;
    unsigned int expiresB = 0;
    if (a.getExpires(expiresA) == 0 && b.getExpires(expiresB) == 0 && expiresA != expiresB)
        return differ("Expires parameters are different");
    char const* extA = a.getExtension();
    char const* extB = b.getExtension();
    if (extA && extB && strcasecmp(extA, extB) != 0)
        return differ("Extension parameters are different");
    CBrvList* left = a.createListCapa();
    CBrvList* right = b.createListCapa();
    bool const same = a.areCapabilitiesInContactHeadersIdem(left, right) != 0;
    a.deleteListCapa(&left);
    a.deleteListCapa(&right);
    return same;
}

bool operator!=(CSipContact const& a, CSipContact const& b)
{
    return !(a == b);
}
