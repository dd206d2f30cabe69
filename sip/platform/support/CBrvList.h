#pragma once

#include <cstddef>
#include <vector>

/// An ordered list of untyped pointers. It never deletes its elements: whoever fills it owns them.
///
/// Every index is checked: reading past the end gives null, erasing there does nothing.
class CBrvList
{
public:
    CBrvList() = default;

    unsigned int count() const { return static_cast<unsigned int>(m_items.size()); }
    int empty() const { return m_items.empty() ? 1 : 0; }

    void push_back(void* item) { m_items.push_back(item); }
    void push_front(void* item) { insert(0, item); }
    /// Inserts before the element at `index`; past the end it appends.
    void insert(unsigned int index, void* item);

    /// The element at `index`, or null past the end.
    void* getAt(unsigned int index) const { return index < m_items.size() ? m_items[index] : nullptr; }
    void* operator[](unsigned int index) const { return getAt(index); }
    /// Replaces the element at `index`; 0, or -1 past the end.
    int setAt(unsigned int index, void* item);
    /// The position of the first element equal to `item`, or -1.
    int indexOf(void const* item) const;

    /// Removes the element at `index`; 0, or -1 past the end.
    int erase(unsigned int index) { return erase(index, nullptr); }
    /// Removes the element at `index` and stores it in `*item` (null when there is none there);
    /// 0, or -1 past the end.
    int erase(unsigned int index, void** item);
    /// Removes the first element equal to `item`; 0, or -1 when it is not there.
    int remove(void const* item);
    /// Forgets every element (deletes none).
    void clear() { m_items.clear(); }

    /// The element at `index` as a `T*`, null past the end.
    template <class T> T* getAs(unsigned int index) const { return static_cast<T*>(getAt(index)); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<void*> m_items;
};
