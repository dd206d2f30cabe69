#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/services/CService.h>

#include <memory>

class CContextID;
class CSipReferTo;
class CSipReferredBy;

/// Writes a Refer-To and a Referred-By into a REFER. For an attended transfer the Refer-To's URI
/// carries the URI header "REPLACES" built from the dialog that the transfer target is to replace:
/// its Call-ID, ";to-tag=" with the remote tag and ";from-tag=" with the local tag, escaped by the
/// URI rules. The service holds its own deep copies.
class CReferService : public CService, public InstanceCount<CReferService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x5A00;
    static inline int& m_iCReferServiceCpt = m_iRollingCpt;

    CReferService();
    /// Holds copies of the valid headers (an invalid one raises an alarm and is left out), then,
    /// with a sip or sips Refer-To and a valid target context, the REPLACES URI header.
    CReferService(CSipReferTo const& referTo, CSipReferredBy const& referredBy, CContextID const* target);
    CReferService(CReferService const&) = delete;
    CReferService& operator=(CReferService const&) = delete;
    ~CReferService() override;

    /// Drop the header held so far, then hold a copy of a valid one: 0; an invalid one is an alarm
    /// and -1, the service then holding none. The header the service holds may be given.
    int setReferTo(CSipReferTo const& referTo);
    int setReferredBy(CSipReferredBy const& referredBy);
    /// Appends the REPLACES URI header of the target dialog to the held Refer-To's URI: 0, or -1
    /// with an alarm for a context that is not valid, no sip or sips Refer-To, or a URI that
    /// refused the header.
    int setTargetContext(CContextID const& target);

    /// 0, or -1 with an alarm: the message is not a valid request, or a header was refused.
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    /// 0, or -1 when the URI refused the header.
    int appendReplaces(CContextID const& target);
    bool hasSipReferTo() const;

    std::unique_ptr<CSipReferTo> m_pReferTo;
    std::unique_ptr<CSipReferredBy> m_pReferredBy;
};
