#include <sip/headers/routing/CSipUnsupportedList.h>

CSipUnsupportedList::~CSipUnsupportedList()
{
    void* item = nullptr;
    while (m_list.count() > 0 && m_list.erase(0, &item) == 0 && item)
        delete static_cast<CSipUnsupported*>(item);
}

void CSipUnsupportedList::addUnsupportedFromString(char const* text)
{
    m_list.push_back(new CSipUnsupported(text));
}
