#pragma once

#include <sip/headers/extension/TargetedHeader.h>
#include <sip/platform/parser/headers-ext/SipExtHeaders.h>

/// One entry of History-Info (RFC 7044): the targeted URI, its index ("1.1.2") and its other
/// parameters.
class CSipHistoryInfo : public TargetedHeader<CSipHistoryInfo, SipHistoryInfoHeader>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipHistoryInfo",
        .made = SipHdrTypeHistoryInfo,
        .viewed = SipHdrTypeHistoryInfo,
        .dumpLabel = "HistoryInfo: ",
        .gateTrace =
            "[operator==(IN const CSipHistoryInfo&, IN const CSipHistoryInfo&)] A HistoryInfo parameter "
            "is not valid",
        .traceMask = TRACE_DEBUG,
        .dumpMask = TRACE_DEBUG,
    };
    static const NameAddrTexts nameAddr;
    static const ParamListAccess paramAccess;
    static constexpr unsigned int INSTANCE_BASE = 0xA900;
    static inline int& m_iCSipHistoryInfoCpt = m_iRollingCpt;

    /// A new entry holding an empty sip URI.
    CSipHistoryInfo() = default;
    /// A new entry that shares the URI's address (an empty sip URI without one), with the index
    /// when given.
    CSipHistoryInfo(CSipAddrSpec const* pcTargetedUri, char const* pcszIndex);
    /// Live view of the message's History-Info entry at that index (0 is the first).
    CSipHistoryInfo(CMessage const* pcMessage, unsigned int index) : TargetedHeader(pcMessage, index) {}
    explicit CSipHistoryInfo(SipHeader const* core) : TargetedHeader(core) {}
    CSipHistoryInfo(CSipHistoryInfo const& other) = default;
    explicit CSipHistoryInfo(CSipHistoryInfo const* other) : TargetedHeader(other) {}
    CSipHistoryInfo& operator=(CSipHistoryInfo const& other) = default;

    /// The index, the core's own text; null when none.
    char const* getIndex() const;
    /// Sets the index; null or "" changes nothing (0): an index is not removed.
    int setIndex(char const* index);

    /// "HistoryInfo: <URI>" and ";index=" with the index.
    void dump(CBrvStr* out) const;
};

/// Index texts equal with case (two absent agree), then equal URIs; parameters not compared.
bool operator==(CSipHistoryInfo const& a, CSipHistoryInfo const& b);
bool operator!=(CSipHistoryInfo const& a, CSipHistoryInfo const& b);
