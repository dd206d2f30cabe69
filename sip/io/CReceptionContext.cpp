#include <sip/io/CReceptionContext.h>

#include <cstdlib>
#include <cstring>

CReceptionContext::~CReceptionContext()
{
    std::free(m_pszAddress);
}

void CReceptionContext::setAddress(char const* address)
{
    std::free(m_pszAddress);
    m_pszAddress = address ? strdup(address) : nullptr;
}
