#pragma once

#include <sip/platform/parser/SipCore.h>

class CMngData;

/// A SIP message: the parser core's message and the configuration it was made with.
///
/// This is the part that header live views need: validity and access to the message's headers by
/// kind and index. The message owns one reference on its core message.
class CMessage
{
public:
    CMessage(CMessage const&) = delete;
    CMessage& operator=(CMessage const&) = delete;
    virtual ~CMessage();

    /// 1 when the message holds a core message and its configuration, else 0.
    int isValid() const;
    /// The core message (borrowed), null when the message is not valid.
    SipMessage* getSipMessage() const;

    /// A new shell over the message's own body of that kind at that index (0 is the first), with
    /// the body's count raised: the caller owns it (sip_freeSipHeader, then free). Null when the
    /// message is not valid or has no such header.
    SipHeader* getHeaderAtIndexFromSipMessage(en_HeaderType kind, unsigned int index) const;

    /// The instance number printed with "%lX" at the head of the message's traces.
    virtual unsigned long getInstNumber() const = 0;

protected:
    /// A received message: adopts the caller's reference on `message`. A null configuration is an
    /// alarm; a null message a trace; either leaves the message not valid.
    CMessage(SipMessage* message, CMngData const* mngData);

    SipMessage* m_pSipMessage = nullptr;
    char m_bValid = 0;
    CMngData const* m_pMngData = nullptr;
};
