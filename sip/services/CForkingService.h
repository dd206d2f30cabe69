#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/services/CService.h>

#include <memory>

class CSipCSeq;

/// Writes a CSeq of the application's choosing into a message; creation keeps it.
class CForkingService : public CService, public InstanceCount<CForkingService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0xAD00;
    static inline int& m_iCForkingServiceCpt = m_iRollingCpt;

    CForkingService();
    ~CForkingService() override;

    /// Holds a shared wrapper of the caller's CSeq when `share` is not 0 (later edits of it reach
    /// what is put), else a deep copy, in place of the one held so far: 0.
    int setCSeqHeader(CSipCSeq const& cseq, char share);

    /// 0 (also without CSeq: nothing put), or -1 with an alarm when the message refused it.
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    std::unique_ptr<CSipCSeq> m_pCSeq;
};
