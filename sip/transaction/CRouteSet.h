#pragma once

#include <sip/headers/PoolAllocated.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/stack/CSipAddrSpec.h>

#include <memory>
#include <vector>

/// The route set of a dialog (RFC 3261, 12.1): the remote target, a Contact, and the ordered route
/// URIs taken from Record-Route, first route first. The set owns the contact and every URI.
///
/// Its text form, for call duplication, is "Contact=" URI followed by one ",Route=" URI per route,
/// without blanks; serialize writes it and deSerialize reads it back.
/// Every dialog that answers makes one: a small block of the core's pool.
class CRouteSet : public PoolAllocated
{
public:
    CRouteSet() = default;
    /// Sharing copies of the other's contact and routes (a null pointer gives an empty set).
    explicit CRouteSet(CRouteSet const* other);
    /// Deep copies of the other's contact and routes.
    CRouteSet(CRouteSet const& other);
    /// An empty set that then reads the text; a text without "Contact" gives an empty set.
    explicit CRouteSet(char const* text);
    ~CRouteSet() = default;
    /// Deep copies, as the copy constructor; assigning a set to itself changes nothing.
    CRouteSet& operator=(CRouteSet const& other);

    /// Deletes the contact and every route.
    void clear();

    /// Holds a sharing copy of the contact (null holds none) in place of the held one.
    void setContact(CSipContact const* contact);
    /// The remote target, owned by the set; null when there is none.
    CSipContact* getContact() const { return m_contact.get(); }

    unsigned int cardAddrSpec() const { return static_cast<unsigned int>(m_routes.size()); }
    /// The route at the index (0 the first), owned by the set; null past the end.
    CSipAddrSpec* getAddrSpecAtIndex(unsigned int index) const;
    /// Appends a sharing copy of the URI (null is ignored).
    void addAddrSpec(CSipAddrSpec* uri);
    /// Inserts a sharing copy before the route at the index, or appends past the end.
    void addAddrSpecAtIndex(unsigned int index, CSipAddrSpec* uri);
    /// Deletes the route at the index: 0, or -1 when there is none there.
    int eraseAddrSpecAtIndex(unsigned int index);

    /// Appends the text form to `out`: 0, or -1 and nothing written without a contact.
    int serialize(CBrvStr& out) const;
    /// Replaces the set by the one the text gives: 0, or -1 and the set unchanged when the text
    /// holds no "Contact". The contact keeps only its URI without URI parameters.
    int deSerialize(char const* text);

    /// Writes the set to the standard error stream.
    void dump() const;

private:
    void copyDeep(CRouteSet const& other);

    std::vector<std::unique_ptr<CSipAddrSpec>> m_routes;
    std::unique_ptr<CSipContact> m_contact;
};
