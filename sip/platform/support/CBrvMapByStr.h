#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

/// A hashed map from a text key or an integer key to an untyped pointer, walked in insertion order.
///
/// Text keys are copied; an integer key never equals a text key, whatever its digits. Inserting
/// never overwrites: a key that is present is refused with 1. The map never deletes its values. An
/// empty map holds no memory of its own.
///
/// A walk (`getFirst`, `getNext`) survives erasure of any entry, the current one included; lookups
/// and inserts do not disturb it, and entries inserted during the walk are met by it.
class CBrvMapByStr
{
public:
    CBrvMapByStr() = default;
    CBrvMapByStr(CBrvMapByStr const&) = delete;
    CBrvMapByStr& operator=(CBrvMapByStr const&) = delete;
    ~CBrvMapByStr() = default;

    unsigned int count() const { return static_cast<unsigned int>(m_entries.size()); }

    /// Files `value` under the key: 0, 1 when the key is already present (nothing changes), -1 for a
    /// null key.
    int insert(char const* key, void* value);
    int insert(int key, void* value);

    /// The value filed under the key, or null.
    void* find(char const* key) const;
    void* find(int key) const;
    /// Whether the key is present (for maps whose values may be null).
    bool contains(char const* key) const;
    bool contains(int key) const;

    /// Removes the key: 0, or -1 when it is absent. The value is not deleted.
    int erase(char const* key) { return erase(key, nullptr); }
    int erase(int key) { return erase(key, nullptr); }
    /// As `erase`, storing the removed value in `*value` (null when absent).
    int erase(char const* key, void** value);
    int erase(int key, void** value);
    /// Forgets every entry and ends the walk.
    void clear();

    /// Starts the walk: the value of the first entry, or null for an empty map.
    void* getFirst();
    /// The value of the next entry of the walk, or null at its end.
    void* getNext();
    /// The text key of the entry that the walk stands on; null for an integer key or no entry.
    char const* getKey() const;
    /// The integer key of the entry that the walk stands on; 0 for a text key or no entry.
    int getIntKey() const;

private:
    struct Entry
    {
        bool isInt;
        int number;
        std::string text;
        void* value;
    };
    using Entries = std::list<Entry>;

    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    void forget(Entries::iterator entry, void** value);
    void* step(Entries::iterator to);

    Entries m_entries;
    // The text index's keys are views of the entries' own copies, which a list never moves.
    std::unordered_map<std::string_view, Entries::iterator, TextHash> m_byText;
    std::unordered_map<int, Entries::iterator> m_byInt;

    // The walk stands on `m_pos` (On), or has lost that entry and goes on after `m_pos` (Erased) or
    // from the first entry (BeforeFirst).
    enum class Walk
    {
        Idle,
        On,
        Erased,
        BeforeFirst
    };
    Walk m_walk = Walk::Idle;
    Entries::iterator m_pos;
};
