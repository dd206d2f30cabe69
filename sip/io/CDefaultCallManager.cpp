/*
 * Makes the default manager's calls, with or without a Call-ID, on its shared configuration.
 */
#include <sip/io/CDefaultCallManager.h>

#include <sip/io/CDefaultCall.h>

CCall* CDefaultCallManager::callFactory(char const* callId)
{
    return new CDefaultCall(callId, this, m_pMngData);
}

CCall* CDefaultCallManager::callFactory()
{
    return new CDefaultCall(this, m_pMngData);
}
