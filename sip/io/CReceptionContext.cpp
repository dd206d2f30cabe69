#include <sip/io/CReceptionContext.h>

#include <sip/message/CMessage.h>

#include <cstdlib>
#include <cstring>

CReceptionContext::~CReceptionContext()
{
    setMessage(nullptr);
    std::free(m_pszAddress);
}

void CReceptionContext::setAddress(char const* address)
{
    // Copied before the old one goes: the address given may be this one's own.
    char* copy = address ? strdup(address) : nullptr;
    std::free(m_pszAddress);
    m_pszAddress = copy;
}

void CReceptionContext::setMessage(CMessage* message)
{
    // Raised first, so that setting the message held already keeps it.
    if (message != nullptr)
        message->incrRef();
    CMessage::release(m_pReceivedMessage);
    m_pReceivedMessage = message;
}
