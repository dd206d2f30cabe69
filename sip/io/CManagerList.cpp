#include <sip/io/CManagerList.h>

#include <algorithm>

void CManagerList::remove(CCallManager* manager, bool dispatching)
{
    if (dispatching)
        std::replace(m_managers.begin(), m_managers.end(), manager, static_cast<CCallManager*>(nullptr));
    else
        std::erase(m_managers, manager);
}

void CManagerList::compact()
{
    std::erase(m_managers, nullptr);
}
