#pragma once

// The parsed bodies that a message keeps, and their bits in CMessage::m_ulWrappersBuilt.

#include <sip/bodies/CSipBulkRegisterMessage.h>
#include <sip/bodies/CSipMsgSummary.h>
#include <sip/bodies/CSipSdpMessage.h>
#include <sip/message/CMessage.h>

#include <memory>

namespace sip::message {

inline constexpr unsigned int SdpBodyBit = 0x2000;
inline constexpr unsigned int AppSipBodyBit = 0x10000;
inline constexpr unsigned int MsgSummaryBodyBit = 0x800000;
inline constexpr unsigned int BulkRegisterBodyBit = 0x8000000;

struct BodyCache
{
    std::unique_ptr<CSipSdpMessage> sdp;
    std::unique_ptr<CSipMsgSummary> summary;
    std::unique_ptr<CSipBulkRegisterMessage> bulk;
    /// One counted reference of the message carried in an application/sip body.
    CMessage* appSip = nullptr;

    BodyCache() = default;
    BodyCache(BodyCache const&) = delete;
    BodyCache& operator=(BodyCache const&) = delete;
    ~BodyCache() { CMessage::release(appSip); }
};

} // namespace sip::message
