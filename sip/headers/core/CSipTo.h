#pragma once

#include <sip/headers/HeaderTags.h>
#include <sip/headers/NameAddrFamily.h>

/// The To header: a display name, a URI and a tag.
class CSipTo : public NameAddrFamily<CSipTo>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipTo",
        .made = SipHdrTypeTo,
        .viewed = SipHdrTypeTo,
        .dumpLabel = "To: ",
        .gateTrace = "[operator==] A To parameter is not valid",
    };
    static const NameAddrTexts nameAddr;
    static const TagListAccess tagAccess;
    static constexpr unsigned int INSTANCE_BASE = 0x7A00;
    static inline int& m_iCSipToCpt = m_iRollingCpt;

    /// A new To holding an empty sip URI.
    CSipTo() = default;
    /// A new To that shares the URI's address (nothing copied: the header keeps it after the URI
    /// object goes), then the display name and the tag when given.
    CSipTo(char const* pcszDisplayName, CSipAddrSpec const* pcAddrSpec, char const* pcszTag);
    /// Live view of the message's To.
    explicit CSipTo(CMessage const* message) : NameAddrFamily(message) {}
    explicit CSipTo(ViewedHeader viewed) : NameAddrFamily(std::move(viewed)) {}
    explicit CSipTo(SipHeader const* core) : NameAddrFamily(core) {}
    CSipTo(CSipTo const& other) = default;
    explicit CSipTo(CSipTo const* other) : NameAddrFamily(other) {}
    CSipTo& operator=(CSipTo const& other) = default;

    /// The URI view, owned by the header and dead once the header replaces its URI, is copied into
    /// or goes; null when there is none.
    CSipAddrSpec* getAddrSpec() const { return uri(); }
    /// The header's URI becomes a deep copy of the given one.
    int setAddrSpec(CSipAddrSpec const& cAddrSpec)
    {
        return setUriCopy(cAddrSpec, {"setAddrSpec", "cAddrSpec"});
    }
    /// The header's URI becomes the given object's own address, shared.
    int setAddrSpecByRef(CSipAddrSpec const& cAddrSpec)
    {
        return setUriShared(cAddrSpec, {"setAddrSpecByRef", "cAddrSpec"});
    }
    char const* getDisplayName() const { return displayName(); }
    int setDisplayName(char const* name) { return setDisplayNameText(name); }

    int getTagCount() const;
    /// The first tag, the core's own text; null when there is none.
    char const* getTag() const;
    /// Leaves the header with that tag alone, or with none for null or empty.
    int setTag(char const* tag);

    /// "To: ", the display name and a blank, "<URI>", ";tag=" and the tag.
    void dump(CBrvStr* out) const;

private:
    HeaderTags tags() const { return HeaderTags(coreHeader(), tagAccess, who()); }
};

/// Equal tags (letter case counts; a tag and none differ), then equal URIs; display names and
/// other parameters are not compared.
bool operator==(CSipTo const& a, CSipTo const& b);
bool operator!=(CSipTo const& a, CSipTo const& b);
