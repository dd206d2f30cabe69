#pragma once

#include <sip/headers/NameAddrFamily.h>

/// The Referred-By header: the party that refers, a display name and the referrer's URI.
class CSipReferredBy : public NameAddrFamily<CSipReferredBy>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipReferredBy",
        .made = SipHdrTypeReferredBy,
        .viewed = SipHdrTypeReferredBy,
        .dumpLabel = "Referred-By: ",
        .gateTrace = "[operator==] A ReferredBy parameter is not valid",
    };
    static const NameAddrTexts nameAddr;
    static constexpr unsigned int INSTANCE_BASE = 0x7700;
    static inline int& m_iCSipReferredByCpt = m_iRollingCpt;

    /// A new Referred-By holding an empty sip URI.
    CSipReferredBy() = default;
    /// A new Referred-By that shares the URI's address, then the display name when given.
    CSipReferredBy(char const* pcszDisplayName, CSipAddrSpec const* pcReferrerAddrSpec);
    explicit CSipReferredBy(CMessage const* message) : NameAddrFamily(message) {}
    explicit CSipReferredBy(SipHeader const* core) : NameAddrFamily(core) {}
    CSipReferredBy(CSipReferredBy const& other) = default;
    explicit CSipReferredBy(CSipReferredBy const* other) : NameAddrFamily(other) {}
    CSipReferredBy& operator=(CSipReferredBy const& other) = default;

    /// The referrer's URI view, owned by the header; null when there is none.
    CSipAddrSpec* getReferrerAddrSpec() const { return uri(); }
    int setReferrerAddrSpec(CSipAddrSpec const& cReferrerAddrSpec)
    {
        return setUriCopy(cReferrerAddrSpec, {"setReferrerAddrSpec", "cReferrerAddrSpec"});
    }
    int setReferrerAddrSpecByRef(CSipAddrSpec const& cReferrerAddrSpec)
    {
        return setUriShared(cReferrerAddrSpec, {"setReferrerAddrSpecByRef", "cReferrerAddrSpec"});
    }
    char const* getDisplayName() const { return displayName(); }
    int setDisplayName(char const* name) { return setDisplayNameText(name); }

    /// "Referred-By: ", the display name and a blank, then the URI text in angle brackets.
    void dump(CBrvStr* out) const;
};

/// Equal URIs; display names are not compared.
bool operator==(CSipReferredBy const& a, CSipReferredBy const& b);
bool operator!=(CSipReferredBy const& a, CSipReferredBy const& b);
