#pragma once

#include <sip/bodies/CSipSdpMessage.h>
#include <sip/headers/InstanceCount.h>
#include <sip/services/BodyPlacement.h>
#include <sip/services/CService.h>

/// Puts an SDP session description into a message as its first body, of media type
/// "application/sdp" in the message's Content-Type. The service holds its own copy of the SDP.
class CSdpService : public CService, public InstanceCount<CSdpService>
{
public:
    CSdpService() = default;
    explicit CSdpService(CSipSdpMessage const& sdp) : m_sdp(sdp) {}
    CSdpService(CSdpService const&) = default;
    CSdpService& operator=(CSdpService const&) = default;
    ~CSdpService() override = default;

    /// Holds a copy of the SDP in place of the one held so far.
    void setSdp(CSipSdpMessage const& sdp) { m_sdp.set(sdp); }
    CSipSdpMessage* getSdp() const { return m_sdp.get(); }

    /// 0 when the body was put, or when there is no message or no SDP; -1 after a core failure.
    int applyToMessage(CMessage* message) override;

private:
    sip::services::HeldBody<CSipSdpMessage> m_sdp;
};

/// Appends an SDP session description to a message as one more MIME part, of media type
/// "application/sdp" in the part's own header, under the message's Content-Type multipart/mixed
/// (boundary "boundary1"). Several MIME-part services make one part each, in their order.
class CMimeSdpService : public CService, public InstanceCount<CMimeSdpService>
{
public:
    CMimeSdpService() = default;
    explicit CMimeSdpService(CSipSdpMessage const& sdp) : m_sdp(sdp) {}
    CMimeSdpService(CMimeSdpService const&) = default;
    CMimeSdpService& operator=(CMimeSdpService const&) = default;
    ~CMimeSdpService() override = default;

    void setSdp(CSipSdpMessage const& sdp) { m_sdp.set(sdp); }
    CSipSdpMessage* getSdp() const { return m_sdp.get(); }

    /// 0 when the part was appended, or when there is no message or no SDP; -1 when the message's
    /// Content-Type is of another media type or a core call failed.
    int applyToMessage(CMessage* message) override;

private:
    sip::services::HeldBody<CSipSdpMessage> m_sdp;
};
