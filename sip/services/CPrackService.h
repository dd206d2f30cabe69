#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/services/CService.h>

class CResponse;

/// Fills a PRACK (RFC 3262) from the reliable provisional response that it acknowledges: the RAck
/// header and, when the PRACK has no Route yet, the Request-URI, Routes and next hop of the early
/// dialog that the response set up (from its Record-Route and Contact). The application builds one
/// with the reliable 1xx it received and passes it in the services of the PRACK.
class CPrackService : public CService, public InstanceCount<CPrackService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x6800;
    static inline int& m_iCPrackServiceCpt = m_iRollingCpt;

    CPrackService() = default;
    /// Holds the response with a counted reference when it is a valid reliable provisional
    /// response (see isReliableProvisional); any other is refused with an alarm; null holds none.
    explicit CPrackService(CResponse const* response);
    CPrackService(CPrackService const&) = delete;
    CPrackService& operator=(CPrackService const&) = delete;
    ~CPrackService() override;

    /// Releases the response held so far and holds this one (giving the one already held keeps it
    /// alive): 0, also for null (none held); -1 with an alarm for a response that is not a valid
    /// reliable provisional response (none held then).
    int setReceivedResponse(CResponse const* response);

    /// 0, or -1 with an alarm: the message is not a valid request, no response is held, the
    /// routing failed (no RAck written then), or the RAck could not be made or written.
    int applyToMessage(CMessage* message) override;

    /// A 101 to 199 that requires "100rel", has both tags and carries an RSeq.
    static bool isReliableProvisional(CResponse const& response);

    unsigned int getInstNumber() const { return instNumber(); }

private:
    int applyRouting(CMessage& prack) const;

    CResponse* m_pResponse = nullptr;
};
