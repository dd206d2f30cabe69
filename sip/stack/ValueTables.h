#pragma once

namespace stack {

/// Media of an SDP media description.
enum SdpMediaType : int
{
    SdpMediaNone = 0,
    SdpAudio = 1,
    SdpVideo = 2,
    SdpImage = 3,
    SdpChat = 4,
    SdpBoard = 5,
    SdpBrowse = 6,
    SdpText = 7,
    SdpMessage = 8,
    SdpData = 9,
};
inline constexpr int SdpMediaTypeCount = 10;
extern char const* const SdpMediaTypeChars[SdpMediaTypeCount];

/// Direction attribute of an SDP body or media description.
enum SdpMediaDirection : int
{
    SdpDirectionNone = 0,
    SdpRecvOnly = 1,
    SdpSendRecv = 2,
    SdpSendOnly = 3,
    SdpOrient = 4,
    SdpInactive = 5,
};
inline constexpr int SdpMediaDirectionCount = 6;
extern char const* const SdpMediaDirectionChars[SdpMediaDirectionCount];

/// Message context class of a message-summary body (RFC 3842, RFC 3458).
enum SipMsgContextClass : int
{
    ContextClassNone = 0,
    VoiceMessage = 1,
    FaxMessage = 2,
    PagerMessage = 3,
    MultimediaMessage = 4,
    TextMessage = 5,
};
inline constexpr int SipMsgContextClassCount = 6;
extern char const* const SippMsgContextClassChars[SipMsgContextClassCount];

/// The reason parameter of Subscription-State (RFC 3265, 3.2.4); the last stands for a free text.
enum SipSubStateReason : int
{
    SubReasonNone = 0,
    SubReasonDeactivated = 1,
    SubReasonProbation = 2,
    SubReasonRejected = 3,
    SubReasonTimeout = 4,
    SubReasonGiveup = 5,
    SubReasonNoResource = 6,
    SubReasonOther = 7,
};
inline constexpr int SipSubStateReasonCount = 8;
extern char const* const SipSubStateReasonChars[SipSubStateReasonCount];

/// The "user" parameter of a SIP URI.
enum SipUserParam : int
{
    UserPhone = 0,
    UserIp = 1,
};
inline constexpr int SipUserParamCount = 2;
extern char const* const SipUserParamChars[SipUserParamCount];

/// The "purpose" parameter of Call-Info.
enum SipPurposeParam : int
{
    PurposeIcon = 0,
    PurposeInfo = 1,
    PurposeCallCompletion = 2,
};
inline constexpr int SipPurposeParamCount = 3;
extern char const* const SipPurposeParamChars[SipPurposeParamCount];

/// The "m" parameter of Call-Info (call completion, RFC 6910).
enum SipMParam : int
{
    MParamNR = 0,
    MParamBS = 1,
    MParamNL = 2,
};
inline constexpr int SipMParamCount = 3;
extern char const* const SipMParamChars[SipMParamCount];

/// The "info" parameter of Call-Info.
enum SipInfoParam : int
{
    InfoCallee = 0,
    InfoCaller = 1,
};
inline constexpr int SipInfoParamCount = 2;
extern char const* const SipInfoParamChars[SipInfoParamCount];

} // namespace stack
