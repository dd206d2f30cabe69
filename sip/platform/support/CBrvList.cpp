#include <sip/platform/support/CBrvList.h>

#include <algorithm>

void CBrvList::insert(unsigned int index, void* item)
{
    std::size_t const at = std::min<std::size_t>(index, m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), item);
}

int CBrvList::setAt(unsigned int index, void* item)
{
    if (index >= m_items.size()) {
        return -1;
    }
    m_items[index] = item;
    return 0;
}

int CBrvList::indexOf(void const* item) const
{
    auto const found = std::find(m_items.begin(), m_items.end(), item);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

int CBrvList::erase(unsigned int index, void** item)
{
    if (index >= m_items.size()) {
        if (item != nullptr) {
            *item = nullptr;
        }
        return -1;
    }
    if (item != nullptr) {
        *item = m_items[index];
    }
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    return 0;
}

int CBrvList::remove(void const* item)
{
    int const at = indexOf(item);
    return at < 0 ? -1 : erase(static_cast<unsigned int>(at));
}
