#pragma once

// History-Info and Diversion: a targeted URI and a list of parameters, one design on two kinds.

#include <sip/headers/NameAddrFamily.h>
#include <sip/headers/WithHeaderParams.h>

/// Base of X: the targeted URI, seen through a view that shares it, and the parameters, read by
/// position or name and set by name (a new one in front). X names its `traits` (traced under
/// TRACE_DEBUG), `nameAddr` texts, `paramAccess`, INSTANCE_BASE and rolling counter.
template <class X, class Body>
class TargetedHeader : public WithHeaderParams<X, NameAddrFamily<X, Body>, unsigned int>
{
    using Base = WithHeaderParams<X, NameAddrFamily<X, Body>, unsigned int>;

public:
    /// The URI view, owned by the header. A live view or shared wrapper of a header without URI
    /// has one that is not valid; a new header or a deep copy without URI has none (null).
    CSipAddrSpec* getTargetedUri() const { return this->uri(); }
    /// The header's URI becomes a deep copy of the given one; 0 or -1, the old URI kept.
    int setTargetedUri(CSipAddrSpec const& cTargetedUri)
    {
        return this->setUriCopy(cTargetedUri, {"setTargetedUri", "cTargetedUri"});
    }
    /// The header's URI becomes the given object's own address, shared.
    int setTargetedUriByRef(CSipAddrSpec const& cTargetedUri)
    {
        return this->setUriShared(cTargetedUri, {"setTargetedUriByRef", "cTargetedUri"});
    }

protected:
    using SharingUri = typename NameAddrFamily<X, Body>::SharingUri;
    using Base::Base;
    TargetedHeader(CMessage const* message, unsigned int index) : Base(message, index)
    {
        this->viewEvenWithoutUri();
    }
    explicit TargetedHeader(X const* other) : Base(other) { this->viewEvenWithoutUri(); }

    /// "Label: <URI>".
    CBrvStr targetText() const
    {
        CBrvStr text(X::traits.dumpLabel);
        text << '<' << this->uriText() << '>';
        return text;
    }
};
