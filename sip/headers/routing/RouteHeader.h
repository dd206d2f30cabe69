#pragma once

// Route, Record-Route and Service-Route: one design, three kinds.

#include <sip/headers/NameAddrFamily.h>
#include <sip/headers/WithHeaderParams.h>

/// Base of the three route header classes X: an address (with its own parameters, lr among them)
/// behind an optional display name, and the header parameters after the closing angle bracket.
/// X states its `traits`, `nameAddr` texts, `paramAccess`, INSTANCE_BASE and rolling counter;
/// everything else is written here once.
template <class X> class RouteHeader : public WithHeaderParams<X, NameAddrFamily<X>>
{
    using Base = WithHeaderParams<X, NameAddrFamily<X>>;

public:
    /// The address view, owned by the header (edits reach it, and its message for a live view); it
    /// dies when the header replaces its address, is copied into or goes. Null when there is none.
    CSipAddrSpec* getAddrSpec() const { return this->uri(); }
    /// The header's address becomes a deep copy of the given one; -1 (the old one kept) when that
    /// holds no address or the core refuses.
    int setAddrSpec(CSipAddrSpec const& cAddrSpec)
    {
        return this->setUriCopy(cAddrSpec, {"setAddrSpec", "cAddrSpec"});
    }
    /// The header's address becomes the given object's own address, shared: later edits through
    /// either show in both. The header's own view may be handed back.
    int setAddrSpecByRef(CSipAddrSpec const& cAddrSpec)
    {
        return this->setUriShared(cAddrSpec, {"setAddrSpecByRef", "cAddrSpec"});
    }

    /// The display name as it came (quotes included), the core's own text; null when none.
    char const* getDisplayName() const { return this->displayName(); }
    /// Null or "" removes the display name.
    int setDisplayName(char const* name) { return this->setDisplayNameText(name); }

    /// The label, the display name and a blank when there is one, then "<", the address, ">".
    /// Header parameters are not printed.
    void dump(CBrvStr* out) const { this->dumpText(out, this->nameAddrText(getDisplayName(), nullptr)); }

    /// Both valid, and equal addresses; display names and header parameters are not compared.
    static bool equal(X const& a, X const& b)
    {
        return X::passesGate(a, b) && *a.getAddrSpec() == *b.getAddrSpec();
    }

protected:
    using Base::Base;
    /// A new header of the kind holding an empty sip URI.
    RouteHeader() = default;
    /// A new header that shares the address of `pcAddrSpec` (nothing copied), or holds an empty sip
    /// URI when it is given none (traced); then the display name when one is given.
    RouteHeader(char const* pcszDisplayName, CSipAddrSpec const* pcAddrSpec)
        : Base(typename NameAddrFamily<X>::SharingUri{}, pcAddrSpec)
    {
        if (pcszDisplayName)
            setDisplayName(pcszDisplayName);
    }
};
