#include <sip/transaction/CRouteSet.h>

#include <sip/platform/support/Trace.h>

#include <cstdio>

CRouteSet::CRouteSet(CRouteSet const* other)
{
    if (!other)
        return;
    if (other->m_contact)
        m_contact = std::make_unique<CSipContact>(other->m_contact.get());
    for (auto const& route : other->m_routes)
        if (route)
            m_routes.push_back(std::make_unique<CSipAddrSpec>(route.get()));
}

CRouteSet::CRouteSet(CRouteSet const& other)
{
    copyDeep(other);
}

CRouteSet::CRouteSet(char const* text)
{
    deSerialize(text);
}

CRouteSet& CRouteSet::operator=(CRouteSet const& other)
{
    if (&other != this) {
        clear();
        copyDeep(other);
    }
    return *this;
}

void CRouteSet::copyDeep(CRouteSet const& other)
{
    if (other.m_contact)
        m_contact = std::make_unique<CSipContact>(*other.m_contact);
    for (auto const& route : other.m_routes)
        if (route)
            m_routes.push_back(std::make_unique<CSipAddrSpec>(*route));
}

void CRouteSet::clear()
{
    m_contact.reset();
    m_routes.clear();
}

void CRouteSet::setContact(CSipContact const* contact)
{
    // The copy is made first: the given contact may be the one held.
    std::unique_ptr<CSipContact> copy = contact ? std::make_unique<CSipContact>(contact) : nullptr;
    m_contact = std::move(copy);
}

CSipAddrSpec* CRouteSet::getAddrSpecAtIndex(unsigned int index) const
{
    return index < m_routes.size() ? m_routes[index].get() : nullptr;
}

void CRouteSet::addAddrSpec(CSipAddrSpec* uri)
{
    addAddrSpecAtIndex(cardAddrSpec(), uri);
}

void CRouteSet::addAddrSpecAtIndex(unsigned int index, CSipAddrSpec* uri)
{
    if (!uri)
        return;
    auto copy = std::make_unique<CSipAddrSpec>(static_cast<CSipAddrSpec const*>(uri));
    auto const at = index < m_routes.size() ? m_routes.begin() + index : m_routes.end();
    m_routes.insert(at, std::move(copy));
}

int CRouteSet::eraseAddrSpecAtIndex(unsigned int index)
{
    if (index >= m_routes.size())
        return -1;
    m_routes.erase(m_routes.begin() + index);
    return 0;
}

int CRouteSet::serialize(CBrvStr& out) const
{
    if (!m_contact)
        return -1;
    out << "Contact=";
    if (CSipAddrSpec const* uri = m_contact->getAddrSpec())
        uri->getAddrSpecAsString(out, 1);
    for (auto const& route : m_routes) {
        out << ",Route=";
        route->getAddrSpecAsString(out, 1);
    }
    SIP_TRACE(TRACE_DEBUG, "[CRouteSet::serialize] Serialized route set : %s", out.chars());
    return 0;
}

namespace {

/// The value of the element [start, end): what follows its first '='; empty without one.
std::string_view valueOf(std::string_view text, std::size_t start, std::size_t end)
{
    std::size_t const equals = text.find('=', start);
    if (equals == std::string_view::npos || equals >= end)
        return {};
    return text.substr(equals + 1, end - equals - 1);
}

} // namespace

int CRouteSet::deSerialize(char const* text)
{
    SIP_TRACE(TRACE_DEBUG, "[CRouteSet::deSerialize] Entering");
    if (!text)
        return -1;
    std::string_view const all(text);
    std::size_t const contactAt = all.find("Contact");
    if (contactAt == std::string_view::npos)
        return -1;
    clear();

    std::size_t const comma = all.find(',', contactAt);
    std::size_t const contactEnd = comma == std::string_view::npos ? all.size() : comma;
    std::string const contactText(valueOf(all, contactAt, contactEnd));

    for (std::size_t start = contactEnd + 1; start <= all.size() && comma != std::string_view::npos;) {
        // An element counts as a route when "Route" appears anywhere from its start on.
        if (all.find("Route", start) == std::string_view::npos) {
            SIP_TRACE(TRACE_DEBUG, "[CRouteSet::deSerialize] No more element to deserialize");
            break;
        }
        std::size_t end = all.find(',', start);
        if (end == std::string_view::npos)
            end = all.size();
        std::string const value(valueOf(all, start, end));
        SIP_TRACE(TRACE_DEBUG, "[CRouteSet::deSerialize] Creating new route : %s", value.c_str());
        m_routes.push_back(std::make_unique<CSipAddrSpec>(value.c_str()));
        start = end + 1;
    }

    m_contact = std::make_unique<CSipContact>(contactText.c_str());
    SIP_TRACE(TRACE_DEBUG, "[CRouteSet::deSerialize] Creating new contact : %s", contactText.c_str());
    return 0;
}

void CRouteSet::dump() const
{
    static constexpr char rule[] = "*************************************************\n";
    std::fprintf(stderr, "%s[CRouteSet]\n", rule);
    CBrvStr text;
    if (m_contact)
        m_contact->dump(&text, 1);
    text << "\n";
    for (auto const& route : m_routes) {
        CBrvStr uri;
        route->dump(&uri);
        text << "Route: " << uri << "\n";
    }
    std::fputs(text.chars(), stderr);
    std::fputs(rule, stderr);
}
