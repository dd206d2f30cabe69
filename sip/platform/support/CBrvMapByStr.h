#pragma once

#include <cstddef>
#include <string_view>

/// A hashed map from a text key or an integer key to an untyped pointer, walked in insertion order.
///
/// Text keys are copied; an integer key never equals a text key, whatever its digits. Inserting
/// never overwrites: a key that is present is refused with 1. The map never deletes its values. An
/// empty map holds no memory (until its first insert, and again after `clear`); each entry is one
/// allocation, its key included. Entries of integer keys are all of one size: the map keeps a few
/// that were erased for its next inserts, so that entries that come and go (the registries of
/// live messages) are not allocated each time.
///
/// A walk (`getFirst`, `getNext`) survives erasure of any entry, the current one included; lookups
/// and inserts do not disturb it, and entries inserted during the walk are met by it. There is one
/// walk per map at a time.
class CBrvMapByStr
{
public:
    CBrvMapByStr() = default;
    CBrvMapByStr(CBrvMapByStr const&) = delete;
    CBrvMapByStr& operator=(CBrvMapByStr const&) = delete;
    ~CBrvMapByStr();

    unsigned int count() const { return m_count; }

    /// Files `value` under the key: 0, 1 when the key is already present (nothing changes), -1 for a
    /// null key or when memory is exhausted.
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
    /// Removes the key only when it holds `value`, in one lookup: 0, or -1 when it is absent or
    /// holds another value (which stays).
    int eraseHolding(int key, void const* value);
    /// Forgets every entry, releases the map's memory and ends the walk.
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
    struct Node;
    struct Key
    {
        bool isInt;
        int number;
        std::string_view text;
        std::size_t hash;
    };

    static Key textKey(char const* key);
    static Key intKey(int key);
    Node* lookup(Key const& key) const;
    int add(Key const& key, void* value);
    int remove(Key const& key, void** value);
    void unlink(Node* node);
    /// The memory of a new entry: a spare one for an integer key, else a new block (null when
    /// memory is exhausted).
    void* entryMemory(Key const& key);
    /// Keeps the erased entry as a spare, or frees it.
    void dropEntry(Node* node);
    std::size_t slotOf(std::size_t hash, bool isInt) const;
    bool grow();
    void* step(Node* to);

    Node** m_buckets = nullptr; // 2^m_bucketBits chains, or none while nothing was inserted
    unsigned int m_bucketBits = 0;
    unsigned int m_count = 0;
    Node* m_first = nullptr; // insertion order
    Node* m_last = nullptr;
    static constexpr unsigned int SPARE_ENTRIES = 16;
    Node* m_spare = nullptr; // erased entries of integer keys, chained through `chain`
    unsigned int m_spareCount = 0;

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
    Node* m_pos = nullptr;
};
