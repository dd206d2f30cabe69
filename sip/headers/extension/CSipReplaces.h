#pragma once

#include <sip/headers/HeaderFamily.h>
#include <sip/headers/HeaderParams.h>

#include <string_view>

class CSipAddrSpec;

/// The Replaces header of call transfer (RFC 3891): names a dialog by its Call-ID, its to-tag and
/// its from-tag. The transfer service takes one from a dialog's context or from the Refer-To URI
/// of a REFER.
class CSipReplaces : public HeaderFamily<CSipReplaces>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipReplaces",
        .made = SipHdrTypeReplaces,
        .viewed = SipHdrTypeReplaces,
        .dumpLabel = "Replaces: ",
        .gateTrace = nullptr,
    };
    static constexpr unsigned int INSTANCE_BASE = 0x9100;
    static inline int& m_iCSipReplacesCpt = m_iRollingCpt;

    CSipReplaces() = default;
    /// A new Replaces with the Call-ID, the to-tag and the from-tag, each when given.
    CSipReplaces(char const* callId, char const* toTag, char const* fromTag);
    /// A new Replaces read from the "Replaces" header embedded in the URI (a Refer-To's); without
    /// one, or without "=" in it, the object holds no core header.
    explicit CSipReplaces(CSipAddrSpec const* uri);
    /// Live view of the message's Replaces.
    explicit CSipReplaces(CMessage const* message) : HeaderFamily(message) {}
    explicit CSipReplaces(SipHeader const* core) : HeaderFamily(core) {}
    CSipReplaces(CSipReplaces const& other) = default;
    explicit CSipReplaces(CSipReplaces const* other) : HeaderFamily(other) {}
    CSipReplaces& operator=(CSipReplaces const& other) = default;

    /// The core's own texts; null when absent.
    char const* getCallId() const;
    char const* getToTag() const;
    char const* getFromTag() const;
    /// Null or "" removes the field. A text with a control character (a peer's escaped CR or LF
    /// among them) is refused and the old value stays: -1.
    int setCallId(char const* callId);
    int setToTag(char const* toTag);
    int setFromTag(char const* fromTag);

    /// Fills the fields from a Replaces value: "call-id;to-tag=...;from-tag=..." (leading blanks
    /// skipped, a later tag winning). Every other piece that is a parameter ("early-only", "x=1")
    /// is kept as one, in order, after the others; a piece that is none is ignored. A value
    /// holding a control character leaves the header without core header: it came from a peer
    /// and cannot be sent.
    void initParamsFromBody(char const* body);

    /// "Replaces: ", the Call-ID, ";from-tag=" and the from-tag, ";to-tag=" and the to-tag.
    void dump(CBrvStr* out) const;

private:
    static const ParamListAccess paramAccess;
    /// Keeps a piece "name" or "name=value" as a parameter; ignores one whose name is no token.
    void keepParam(std::string_view piece);
    int setField(SipBool (*setter)(SipHeader*, char*, SipError*), char const* text,
                 sip::headers::CoreCall call);
};
