#pragma once

// History-Info and Diversion: a targeted URI and a list of parameters, one design on two kinds.

#include <sip/headers/HeaderParams.h>
#include <sip/headers/NameAddrFamily.h>

/// Base of X: the targeted URI, seen through a view that shares it, and the parameters, read by
/// position or name and set by name (a new one in front). X names its `traits` (traced under
/// TRACE_DEBUG), `nameAddr` texts, `paramAccess`, INSTANCE_BASE and rolling counter.
template <class X, class Body> class TargetedHeader : public NameAddrFamily<X, Body>
{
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

    unsigned int getParamsCount() const
    {
        return this->usable("getParamsCount") ? static_cast<unsigned int>(params().count()) : 0;
    }
    /// The first value of the parameter at `position` (0 is the first), its name into `name`; null
    /// (the name emptied) for a parameter without value or a position out of range (traced).
    char const* getParam(unsigned int position, CBrvStr& name) const
    {
        if (!this->usable("getParam"))
            return nullptr;
        return params().valueAt(
            position > static_cast<unsigned int>(INT32_MAX) ? -1 : static_cast<int>(position), name);
    }
    /// The first value of the first parameter of that name that has one; null when none.
    char const* getParam(char const* pcszParamLabel) const
    {
        if (!this->usable("getParam") || !labelGiven("getParam", pcszParamLabel))
            return nullptr;
        return params().find(pcszParamLabel);
    }
    /// A value replaces the first value of the first parameter of that name, or adds it in front,
    /// spelled as given; null or "" removes it. 0 or -1.
    int setParam(char const* pcszParamLabel, char const* value)
    {
        if (!this->usable("setParam") || !labelGiven("setParam", pcszParamLabel))
            return -1;
        return params().set(pcszParamLabel, value);
    }

protected:
    using SharingUri = typename NameAddrFamily<X, Body>::SharingUri;
    using NameAddrFamily<X, Body>::NameAddrFamily;
    TargetedHeader(CMessage const* message, unsigned int index) : NameAddrFamily<X, Body>(message, index)
    {
        this->viewEvenWithoutUri();
    }
    explicit TargetedHeader(X const* other) : NameAddrFamily<X, Body>(other) { this->viewEvenWithoutUri(); }

    /// "Label: <URI>".
    CBrvStr targetText() const
    {
        CBrvStr text(X::traits.dumpLabel);
        text << '<' << this->uriText() << '>';
        return text;
    }

private:
    HeaderParams params() const { return HeaderParams(this->coreHeader(), X::paramAccess, this->who()); }
    bool labelGiven(char const* method, char const* label) const
    {
        if (label)
            return true;
        this->trace(method, "pcszParamLabel parameter is not valid");
        return false;
    }
};
