#include <sip/platform/support/CBrvMapByStr.h>

#include <iterator>

int CBrvMapByStr::insert(char const* key, void* value)
{
    if (key == nullptr) {
        return -1;
    }
    if (m_byText.find(std::string_view(key)) != m_byText.end()) {
        return 1;
    }
    m_entries.push_back(Entry{false, 0, key, value});
    auto const entry = std::prev(m_entries.end());
    m_byText.emplace(std::string_view(entry->text), entry);
    return 0;
}

int CBrvMapByStr::insert(int key, void* value)
{
    if (m_byInt.find(key) != m_byInt.end()) {
        return 1;
    }
    m_entries.push_back(Entry{true, key, {}, value});
    m_byInt.emplace(key, std::prev(m_entries.end()));
    return 0;
}

void* CBrvMapByStr::find(char const* key) const
{
    if (key == nullptr) {
        return nullptr;
    }
    auto const found = m_byText.find(std::string_view(key));
    return found == m_byText.end() ? nullptr : found->second->value;
}

void* CBrvMapByStr::find(int key) const
{
    auto const found = m_byInt.find(key);
    return found == m_byInt.end() ? nullptr : found->second->value;
}

bool CBrvMapByStr::contains(char const* key) const
{
    return key != nullptr && m_byText.find(std::string_view(key)) != m_byText.end();
}

bool CBrvMapByStr::contains(int key) const
{
    return m_byInt.find(key) != m_byInt.end();
}

int CBrvMapByStr::erase(char const* key, void** value)
{
    auto const found = key == nullptr ? m_byText.end() : m_byText.find(std::string_view(key));
    if (found == m_byText.end()) {
        if (value != nullptr) {
            *value = nullptr;
        }
        return -1;
    }
    auto const entry = found->second;
    m_byText.erase(found);
    forget(entry, value);
    return 0;
}

int CBrvMapByStr::erase(int key, void** value)
{
    auto const found = m_byInt.find(key);
    if (found == m_byInt.end()) {
        if (value != nullptr) {
            *value = nullptr;
        }
        return -1;
    }
    auto const entry = found->second;
    m_byInt.erase(found);
    forget(entry, value);
    return 0;
}

void CBrvMapByStr::forget(Entries::iterator entry, void** value)
{
    if (value != nullptr) {
        *value = entry->value;
    }
    if ((m_walk == Walk::On || m_walk == Walk::Erased) && m_pos == entry) {
        if (entry == m_entries.begin()) {
            m_walk = Walk::BeforeFirst;
        } else {
            m_pos = std::prev(entry);
            m_walk = Walk::Erased;
        }
    }
    m_entries.erase(entry);
}

void CBrvMapByStr::clear()
{
    m_byText.clear();
    m_byInt.clear();
    m_entries.clear();
    m_walk = Walk::Idle;
}

void* CBrvMapByStr::step(Entries::iterator to)
{
    if (to == m_entries.end()) {
        m_walk = Walk::Idle;
        return nullptr;
    }
    m_pos = to;
    m_walk = Walk::On;
    return to->value;
}

void* CBrvMapByStr::getFirst()
{
    return step(m_entries.begin());
}

void* CBrvMapByStr::getNext()
{
    switch (m_walk) {
    case Walk::Idle:
        return nullptr;
    case Walk::BeforeFirst:
        return step(m_entries.begin());
    case Walk::On:
    case Walk::Erased:
        break;
    }
    return step(std::next(m_pos));
}

char const* CBrvMapByStr::getKey() const
{
    if (m_walk != Walk::On || m_pos->isInt) {
        return nullptr;
    }
    return m_pos->text.c_str();
}

int CBrvMapByStr::getIntKey() const
{
    if (m_walk != Walk::On || !m_pos->isInt) {
        return 0;
    }
    return m_pos->number;
}
