#include <sip/services/CForkingService.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/message/CMessage.h>
#include <sip/services/HeldHeaders.h>
#include <sip/services/ServiceReports.h>

using namespace sip::services;

CForkingService::CForkingService() = default;

CForkingService::~CForkingService() = default;

int CForkingService::setCSeqHeader(CSipCSeq const& cseq, char share)
{
    m_pCSeq = holdHeader(cseq, share);
    return 0;
}

int CForkingService::applyToMessage(CMessage* message)
{
    if (!m_pCSeq || !message)
        return 0;
    // A copy for this message: creation raises a CSeq it finds too low, which must not reach the
    // service (nor, through a shared CSeq, the caller).
    CSipCSeq copy(*m_pCSeq);
    if (message->setCSeqHeaderInSipMessage(&copy, 0) != 0)
        return refused(ALARM_OP_FAILED,
                       "%4x [CForkingService::applyToMessage] CRequest::setCSeqHeaderInSipMessage FAILED",
                       getInstNumber());
    message->markHeaderSet(sip::message::Wrapped::CSeq);
    return 0;
}
