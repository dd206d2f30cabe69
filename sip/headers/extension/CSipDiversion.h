#pragma once

#include <sip/headers/extension/TargetedHeader.h>

/// The Diversion header: the URI a call was diverted from, with its reason, counter and other
/// parameters.
class CSipDiversion : public TargetedHeader<CSipDiversion, SipNameAddrHeader>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipDiversion",
        .made = SipHdrTypeDiversion,
        .viewed = SipHdrTypeDiversion,
        .dumpLabel = "Diversion: ",
        .gateTrace = "[operator==(IN const CSipDiversion&, IN const CSipDiversion&)] A Diversion parameter "
                     "is not valid",
        .traceMask = TRACE_DEBUG,
        .dumpMask = TRACE_DEBUG,
    };
    static const NameAddrTexts nameAddr;
    static const ParamListAccess paramAccess;
    static constexpr unsigned int INSTANCE_BASE = 0xB200;
    static inline int& m_iCSipDiversionCpt = m_iRollingCpt;

    /// A new header holding an empty sip URI.
    CSipDiversion() = default;
    /// A new header that shares the URI's address (an empty sip URI without one).
    explicit CSipDiversion(CSipAddrSpec const* pcTargetedUri) : TargetedHeader(SharingUri{}, pcTargetedUri) {}
    /// Live view of the message's Diversion at that index (0 is the first).
    CSipDiversion(CMessage const* pcMessage, unsigned int index) : TargetedHeader(pcMessage, index) {}
    explicit CSipDiversion(SipHeader const* core) : TargetedHeader(core) {}
    CSipDiversion(CSipDiversion const& other) = default;
    explicit CSipDiversion(CSipDiversion const* other) : TargetedHeader(other) {}
    CSipDiversion& operator=(CSipDiversion const& other) = default;

    /// "Diversion: <URI>", ";reason=" and the reason, ";counter=" and the counter.
    void dump(CBrvStr* out) const;
};

/// Equal URIs; parameters, reason and counter included, are not compared.
bool operator==(CSipDiversion const& a, CSipDiversion const& b);
bool operator!=(CSipDiversion const& a, CSipDiversion const& b);
