#pragma once

#include <sip/headers/CoreCalls.h>
#include <sip/headers/CoreRef.h>
#include <sip/stack/CSipAddrSpec.h>

#include <memory>

/// How a URI setter names itself and its argument in its traces ("setAddrSpec", "cAddrSpec").
struct UriSetterNames
{
    char const* method;
    char const* argument;
};

/// The URI of an addressed header: the address field of the header's core body (its `pAddrSpec`,
/// the request line's Request-URI) and the live view over it that the header hands out.
///
/// The view is a `CSipAddrSpec` owned by the slot that shares the field's address, so edits made
/// through it reach the header and, for a header that is a live view, its message. It is rebuilt
/// whenever the header replaces its body or its address; a view taken before that is dead after
/// it. Setters take their new address before they let the old one go, so a header's own view may
/// be handed back to it.
class AddrSpecSlot
{
public:
    AddrSpecSlot() = default;
    AddrSpecSlot(AddrSpecSlot const&) = delete;
    AddrSpecSlot& operator=(AddrSpecSlot const&) = delete;

    /// The view, owned here; null when the header holds no address.
    CSipAddrSpec* view() const { return m_view.get(); }
    /// A view over the address that the field holds now; none for a null field or address.
    void rebuild(SipAddrSpec* const* field);
    void drop() { m_view.reset(); }
    /// A view that wraps `given` rather than the field: for a header whose caller gave no usable
    /// URI, which stays not valid until one is set.
    void wrapGiven(CSipAddrSpec const* given) { m_view = std::make_unique<CSipAddrSpec>(given); }
    /// A view made by the header itself, whatever it views.
    void adopt(std::unique_ptr<CSipAddrSpec> view) { m_view = std::move(view); }
    /// A view that exists and is valid.
    bool holdsValidUri() const { return m_view && m_view->isValid(); }

    /// Puts a new, empty sip URI into an empty field. False when the core refuses: the alarm of
    /// level 2 for the address, of `urlLevel` for its URL, with `label` as the method, and the
    /// field stays empty.
    static bool putEmptySipUri(SipAddrSpec*& field, sip::headers::Who const& who, char const* label,
                               int urlLevel = ALARM_INIT_FAILED);
    /// The field shares the URI's address (its count raised); the view is rebuilt.
    void share(SipAddrSpec*& field, SipAddrSpec* address);
    /// The field shares the address of `uri`, an object made for the header, which becomes the
    /// view itself. Nothing changes when `uri` holds no address.
    void shareAsView(SipAddrSpec*& field, std::unique_ptr<CSipAddrSpec> uri);

    /// The header's URI becomes a deep copy of `uri`: 0; -1 with a trace when `uri` holds no
    /// address, with an alarm when the core refuses, and the old URI stays.
    int setCopy(SipAddrSpec*& field, CSipAddrSpec const& uri, sip::headers::Who const& who,
                UriSetterNames names);
    /// The header's URI becomes `uri`'s own address, shared: 0; -1 with a trace when it holds none.
    int setShared(SipAddrSpec*& field, CSipAddrSpec const& uri, sip::headers::Who const& who,
                  UriSetterNames names);

private:
    /// Replaces the field's address by `address` (its reference adopted) and rebuilds the view.
    void install(SipAddrSpec*& field, AddrSpecRef address);
    static bool holdsAddress(CSipAddrSpec const& uri, sip::headers::Who const& who, UriSetterNames names);

    std::unique_ptr<CSipAddrSpec> m_view;
};
