#pragma once

#include <sip/headers/CoreRef.h>
#include <sip/headers/InstanceCount.h>
#include <sip/services/CService.h>
#include <sip/stack/SipResponseCodes.h>

class CSipStatusLine;

/// Puts a SIP message fragment into a message as a body of media type "message/sipfrag": a whole
/// message (a CMessage's own core message, shared, so that later changes of it show) or a bare
/// status line. The service holds one counted reference on the fragment.
class CAppSipMessageService : public CService, public InstanceCount<CAppSipMessageService>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x6200;
    static inline int& m_iCAppSipMessageServiceCpt = m_iRollingCpt;

    CAppSipMessageService() = default;
    /// The message's core message; a null message or one without core message holds none (traced).
    explicit CAppSipMessageService(CMessage const* message);
    /// The core message itself; null holds none (traced).
    explicit CAppSipMessageService(SipMessage const* message);
    /// A fragment of the status line alone, as setStatusLine makes it.
    explicit CAppSipMessageService(CSipStatusLine const* line);
    CAppSipMessageService(CAppSipMessageService const&) = delete;
    CAppSipMessageService& operator=(CAppSipMessageService const&) = delete;
    ~CAppSipMessageService() override = default;

    /// Drops the fragment held so far and holds the message's core message: 0, or -1 (traced, none
    /// held) for a null message or one without core message. The message held already may be given.
    int setMessage(CMessage const* message);
    /// Drops the fragment held so far; the fragment becomes a new response holding a copy of the
    /// status line alone: 0, or -1 (traced, none held) for null or a refused core call.
    int setStatusLine(CSipStatusLine const* line);
    /// The same with a status line of that code and reason ("SIP/2.0").
    int setStatusLine(stack::SipResponseValue code, char const* reason);

    /// 0 when the fragment was put, and also when none is held (alarm, message unchanged); -1 for
    /// a message without core message (alarm) or a refused core call (traced).
    int applyToMessage(CMessage* message) override;

    unsigned int getInstNumber() const { return instNumber(); }

private:
    void traceRefusal(char const* method, char const* what) const;

    MessageRef m_fragment;
};
