#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/services/CService.h>

#include <memory>

class CContextID;
class CRequest;
class CSipContact;
class CSipFrom;
class CSipReferredBy;
class CSipReplaces;
class CSipTo;

/// Fills the INVITE that the party that received a REFER sends to the transfer target: the To is
/// the Refer-To URI without its URI headers, the Replaces comes from the Refer-To's "Replaces" URI
/// header (attended transfer), from a dialog context or from a given header, the Referred-By is the
/// REFER's, and From and Contact are the application's. The service holds its own deep copies and
/// puts a fresh copy of each into every request, so that it can fill request after request.
class CTransferService : public CService, public InstanceCount<CTransferService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x6500;
    static inline int& m_iCTransferServiceCpt = m_iRollingCpt;

    CTransferService();
    /// Holds copies of the valid headers; an invalid one is traced and left out.
    CTransferService(CSipTo const& to, CSipFrom const& from, CSipContact const& contact,
                     CSipReferredBy const& referredBy, CSipReplaces const& replaces);
    /// The same, with the Replaces of the dialog of the context (its remote tag as to-tag).
    CTransferService(CSipTo const& to, CSipFrom const& from, CSipContact const& contact,
                     CSipReferredBy const& referredBy, CContextID const& replaced);
    /// To, Replaces and Referred-By from the received REFER, then From and Contact. A REFER without
    /// a sip or sips Refer-To raises an alarm and the service holds nothing at all.
    CTransferService(CRequest* refer, CSipFrom const& from, CSipContact const& contact);
    CTransferService(CTransferService const&) = delete;
    CTransferService& operator=(CTransferService const&) = delete;
    ~CTransferService() override;

    /// Drop the header of the kind held so far, then hold a copy of a valid one: 0; an invalid one
    /// is an alarm and -1. The header the service holds may be given.
    int setTo(CSipTo const& to);
    int setFrom(CSipFrom const& from);
    int setContact(CSipContact const& contact);
    int setReferredBy(CSipReferredBy const& referredBy);
    int setReplaces(CSipReplaces const& replaces);
    int setReplacesFromContext(CContextID const& replaced);
    /// To, Replaces and Referred-By from a received REFER (a REFER without Referred-By keeps the one
    /// held): 0, or -1 (traced, nothing changed) without a sip or sips Refer-To.
    int setReferRequest(CRequest* refer);

    /// 0, or -1 with an alarm: the message is not a valid request, or its From, Contact or To was
    /// refused. Replaces and Referred-By are optional: a refused one is left out.
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    struct FromRefer;
    /// What a REFER gives; null when its Refer-To is missing or not a sip or sips URI, with the
    /// reason in `why`.
    static std::unique_ptr<FromRefer> readRefer(CRequest* refer, char const*& why);
    void takeFromAndContact(CSipFrom const& from, CSipContact const& contact);

    std::unique_ptr<CSipFrom> m_pFrom;
    std::unique_ptr<CSipContact> m_pContact;
    std::unique_ptr<CSipTo> m_pTo;
    std::unique_ptr<CSipReplaces> m_pReplaces;
    std::unique_ptr<CSipReferredBy> m_pReferredBy;
};
