#pragma once

#include <sip/headers/HeaderTags.h>
#include <sip/headers/NameAddrFamily.h>

/// The From header: a display name, a URI and a tag.
class CSipFrom : public NameAddrFamily<CSipFrom>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipFrom",
        .made = SipHdrTypeFrom,
        .viewed = SipHdrTypeFrom,
        .dumpLabel = "From: ",
        .gateTrace = "[operator==(IN const CSipFrom&, IN const CSipFrom&)] A From parameter is not valid",
    };
    static const NameAddrTexts nameAddr;
    static const TagListAccess tagAccess;
    static constexpr unsigned int INSTANCE_BASE = 0x7500;
    static inline int& m_iCSipFromCpt = m_iRollingCpt;

    /// A new From holding an empty sip URI.
    CSipFrom() = default;
    /// A new From that shares the URI's address (nothing copied: the header keeps it after the URI
    /// object goes), then the display name and the tag when given.
    CSipFrom(char const* pcszDisplayName, CSipAddrSpec const* pcAddrSpec, char const* pcszTag);
    /// Live view of the message's From.
    explicit CSipFrom(CMessage const* message) : NameAddrFamily(message) {}
    explicit CSipFrom(ViewedHeader viewed) : NameAddrFamily(std::move(viewed)) {}
    explicit CSipFrom(SipHeader const* core) : NameAddrFamily(core) {}
    CSipFrom(CSipFrom const& other) = default;
    explicit CSipFrom(CSipFrom const* other) : NameAddrFamily(other) {}
    CSipFrom& operator=(CSipFrom const& other) = default;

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

    /// "From: ", the display name and a blank, "<URI>", ";tag=" and the tag.
    void dump(CBrvStr* out) const;

private:
    HeaderTags tags() const { return HeaderTags(coreHeader(), tagAccess, who()); }
};

/// Equal tags (letter case counts; a tag and none differ), then equal URIs; display names and
/// other parameters are not compared.
bool operator==(CSipFrom const& a, CSipFrom const& b);
bool operator!=(CSipFrom const& a, CSipFrom const& b);
