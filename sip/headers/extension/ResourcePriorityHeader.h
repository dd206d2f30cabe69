#pragma once

// Resource-Priority and Accept-Resource-Priority (RFC 4412): one design on two header kinds.

#include <sip/headers/HeaderFamily.h>
#include <sip/platform/support/SameText.h>

/// The core setters of one resource-priority class.
struct ResourcePriorityTexts
{
    SipBool (*namespaceSetter)(SipHeader*, char*, SipError*);
    char const* namespaceSetterName;
    SipBool (*prioritySetter)(SipHeader*, char*, SipError*);
    char const* prioritySetterName;
};

/// Base of a resource-priority class X: one resource value, namespace "." priority. Objects of
/// these classes are copied, never assigned.
template <class X> class ResourcePriorityHeader : public HeaderFamily<X>
{
public:
    /// The namespace and the priority, the core's own texts; null when absent.
    char const* getNamespace() const
    {
        return this->usable("getNamespace") ? this->template body<SipResourcePriorityHeader>()->pNamespace
                                            : nullptr;
    }
    char const* getPriority() const
    {
        return this->usable("getPriority") ? this->template body<SipResourcePriorityHeader>()->pPriority
                                           : nullptr;
    }
    /// Null or "" removes the value; 0 or -1.
    int setNamespace(char const* ns)
    {
        return this->setText(X::resourcePriority.namespaceSetter, ns,
                             {"setNamespace", X::resourcePriority.namespaceSetterName});
    }
    int setPriority(char const* priority)
    {
        return this->setText(X::resourcePriority.prioritySetter, priority,
                             {"setPriority", X::resourcePriority.prioritySetterName});
    }

    /// "Label: ", the namespace, "." and the priority.
    void dump(CBrvStr* out) const
    {
        CBrvStr text(X::traits.dumpLabel);
        text << getNamespace() << '.' << getPriority();
        this->dumpText(out, text);
    }

    /// Both valid, the same namespace and priority (with case; two absent values agree).
    static bool equal(X const& a, X const& b)
    {
        return X::passesGate(a, b) && sameText(a.getNamespace(), b.getNamespace()) &&
               sameText(a.getPriority(), b.getPriority());
    }

protected:
    using HeaderFamily<X>::HeaderFamily;
    ResourcePriorityHeader() = default;
    ResourcePriorityHeader(char const* ns, char const* priority)
    {
        setNamespace(ns);
        setPriority(priority);
    }
    ResourcePriorityHeader& operator=(ResourcePriorityHeader const&) = delete;
};
