#pragma once

// P-Asserted-Identity and P-Preferred-Identity (RFC 3325): one design on two header kinds.

#include <sip/headers/NameAddrFamily.h>

#include <strings.h>

/// Base of an identity class X: a display name and a URI, without parameters. A new header holds
/// an empty sip URI but is not valid until it is given one.
template <class X> class IdentityHeader : public NameAddrFamily<X>
{
public:
    /// The display name as it stands, the core's own text; null when none.
    char const* getDisplayName() const { return this->displayName(); }
    /// Null or "" removes the display name; 0 or -1.
    int setDisplayName(char const* name) { return this->setDisplayNameText(name); }
    /// The URI view, owned by the header; null when it has none.
    CSipAddrSpec* getAddrSpec() const { return this->uri(); }
    /// The header's URI becomes a deep copy of the given one; 0 or -1, the old URI kept.
    int setAddrSpec(CSipAddrSpec const& cAddrSpec)
    {
        return this->setUriCopy(cAddrSpec, {"setAddrSpec", "cAddrSpec"});
    }
    /// The header's URI becomes the given object's own address, shared.
    int setAddrSpecByRef(CSipAddrSpec const& cAddrSpec)
    {
        return this->setUriShared(cAddrSpec, {"setAddrSpecByRef", "cAddrSpec"});
    }

    /// "Label: ", the display name and a blank, "<", the URI, ">"; the char is not used.
    void dump(CBrvStr* out, char = 0) const
    {
        this->dumpText(out, this->nameAddrText(getDisplayName(), nullptr));
    }

    /// Display names equal without regard to case (two absent agree), then equal URIs.
    static bool equal(X const& a, X const& b)
    {
        if (!X::passesGate(a, b))
            return false;
        char const* first = a.getDisplayName();
        char const* second = b.getDisplayName();
        if (!first != !second || (first && strcasecmp(first, second) != 0))
            return false;
        return *a.getAddrSpec() == *b.getAddrSpec();
    }

protected:
    using SharingUri = typename NameAddrFamily<X>::SharingUri;

    /// A new header with an empty sip URI, not viewed: not valid until a URI is set.
    IdentityHeader() { this->unviewUri(nullptr, false); }
    /// A new header sharing the URI's address, or holding an empty one (and not valid) without it.
    IdentityHeader(char const* name, CSipAddrSpec const* uri) : NameAddrFamily<X>(SharingUri{}, uri)
    {
        if (!uri || !uri->getCoreAddrSpec())
            this->unviewUri(uri, true);
        if (this->holdsBody() && name)
            setDisplayName(name);
    }
    IdentityHeader(CMessage const* message, unsigned int index) : NameAddrFamily<X>(message, index) {}
    explicit IdentityHeader(SipHeader const* core) : NameAddrFamily<X>(core) {}
    IdentityHeader(IdentityHeader const& other) = default;
    explicit IdentityHeader(X const* other) : NameAddrFamily<X>(other) {}
    IdentityHeader& operator=(IdentityHeader const& other) = default;
};
