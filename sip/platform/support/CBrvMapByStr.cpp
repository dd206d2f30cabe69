#include <sip/platform/support/CBrvMapByStr.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

// One allocation per entry: the node, then its text key and a terminating zero.
struct CBrvMapByStr::Node
{
    Node* prev; // insertion order
    Node* next;
    Node* chain; // next node of the same bucket
    std::size_t hash;
    void* value;
    int number;
    bool isInt;
    std::size_t length;

    char* text() { return reinterpret_cast<char*>(this + 1); }
    std::string_view key() { return {text(), length}; }
};

namespace {

constexpr unsigned int FIRST_BUCKET_BITS = 3;

} // namespace

CBrvMapByStr::~CBrvMapByStr()
{
    clear();
}

CBrvMapByStr::Key CBrvMapByStr::textKey(char const* key)
{
    std::string_view const text(key);
    return Key{false, 0, text, std::hash<std::string_view>{}(text)};
}

CBrvMapByStr::Key CBrvMapByStr::intKey(int key)
{
    return Key{true, key, {}, static_cast<std::size_t>(static_cast<unsigned int>(key))};
}

std::size_t CBrvMapByStr::slotOf(std::size_t hash, bool isInt) const
{
    // Fibonacci hashing takes the well-mixed high bits of a text hash. Integer keys that follow one
    // another (instance numbers, CSeq numbers) take slots that follow one another, so that a map of
    // many live messages reads its slots in order as they come and go; each block of as many keys
    // as there are slots starts at a slot of its own, so that keys that step by a power of two
    // spread too.
    auto const spread = [this](std::uint64_t value) {
        return static_cast<std::size_t>((value * 0x9E3779B97F4A7C15ull) >> (64 - m_bucketBits));
    };
    if (!isInt) {
        return spread(hash);
    }
    std::size_t const mask = (std::size_t{1} << m_bucketBits) - 1;
    return (hash + spread(hash >> m_bucketBits)) & mask;
}

CBrvMapByStr::Node* CBrvMapByStr::lookup(Key const& key) const
{
    if (m_buckets == nullptr) {
        return nullptr;
    }
    for (Node* node = m_buckets[slotOf(key.hash, key.isInt)]; node != nullptr; node = node->chain) {
        if (node->hash != key.hash || node->isInt != key.isInt) {
            continue;
        }
        if (key.isInt ? node->number == key.number : node->key() == key.text) {
            return node;
        }
    }
    return nullptr;
}

bool CBrvMapByStr::grow()
{
    unsigned int const bits = m_buckets == nullptr ? FIRST_BUCKET_BITS : m_bucketBits + 1;
    auto** const buckets = static_cast<Node**>(std::calloc(std::size_t{1} << bits, sizeof(Node*)));
    if (buckets == nullptr) {
        return false;
    }
    std::free(m_buckets);
    m_buckets = buckets;
    m_bucketBits = bits;
    for (Node* node = m_first; node != nullptr; node = node->next) {
        Node*& head = m_buckets[slotOf(node->hash, node->isInt)];
        node->chain = head;
        head = node;
    }
    return true;
}

int CBrvMapByStr::add(Key const& key, void* value)
{
    if (lookup(key) != nullptr) {
        return 1;
    }
    if ((m_buckets == nullptr || m_count >= (1u << m_bucketBits)) && !grow()) {
        return -1;
    }
    void* const memory = entryMemory(key);
    if (memory == nullptr) {
        return -1;
    }
    Node* const node =
        new (memory) Node{m_last, nullptr, nullptr, key.hash, value, key.number, key.isInt, key.text.size()};
    if (!key.text.empty()) {
        std::memcpy(node->text(), key.text.data(), key.text.size());
    }
    node->text()[key.text.size()] = '\0';

    Node*& head = m_buckets[slotOf(key.hash, key.isInt)];
    node->chain = head;
    head = node;
    (m_last != nullptr ? m_last->next : m_first) = node;
    m_last = node;
    ++m_count;
    return 0;
}

int CBrvMapByStr::remove(Key const& key, void** value)
{
    Node* const node = lookup(key);
    if (value != nullptr) {
        *value = node != nullptr ? node->value : nullptr;
    }
    if (node == nullptr) {
        return -1;
    }
    unlink(node);
    return 0;
}

void CBrvMapByStr::unlink(Node* node)
{
    Node** link = &m_buckets[slotOf(node->hash, node->isInt)];
    while (*link != node) {
        link = &(*link)->chain;
    }
    *link = node->chain;

    if ((m_walk == Walk::On || m_walk == Walk::Erased) && m_pos == node) {
        m_walk = node->prev != nullptr ? Walk::Erased : Walk::BeforeFirst;
        m_pos = node->prev;
    }
    (node->prev != nullptr ? node->prev->next : m_first) = node->next;
    (node->next != nullptr ? node->next->prev : m_last) = node->prev;
    --m_count;
    dropEntry(node);
}

void* CBrvMapByStr::entryMemory(Key const& key)
{
    if (key.isInt && m_spare != nullptr) {
        Node* const spare = m_spare;
        m_spare = spare->chain;
        --m_spareCount;
        return spare;
    }
    return std::malloc(sizeof(Node) + key.text.size() + 1);
}

void CBrvMapByStr::dropEntry(Node* node)
{
    if (node->isInt && m_spareCount < SPARE_ENTRIES) {
        node->chain = m_spare;
        m_spare = node;
        ++m_spareCount;
        return;
    }
    std::free(node);
}

int CBrvMapByStr::insert(char const* key, void* value)
{
    return key == nullptr ? -1 : add(textKey(key), value);
}

int CBrvMapByStr::insert(int key, void* value)
{
    return add(intKey(key), value);
}

void* CBrvMapByStr::find(char const* key) const
{
    Node const* const node = key == nullptr ? nullptr : lookup(textKey(key));
    return node != nullptr ? node->value : nullptr;
}

void* CBrvMapByStr::find(int key) const
{
    Node const* const node = lookup(intKey(key));
    return node != nullptr ? node->value : nullptr;
}

bool CBrvMapByStr::contains(char const* key) const
{
    return key != nullptr && lookup(textKey(key)) != nullptr;
}

bool CBrvMapByStr::contains(int key) const
{
    return lookup(intKey(key)) != nullptr;
}

int CBrvMapByStr::erase(char const* key, void** value)
{
    if (key == nullptr) {
        if (value != nullptr) {
            *value = nullptr;
        }
        return -1;
    }
    return remove(textKey(key), value);
}

int CBrvMapByStr::erase(int key, void** value)
{
    return remove(intKey(key), value);
}

int CBrvMapByStr::eraseHolding(int key, void const* value)
{
    Node* const node = lookup(intKey(key));
    if (node == nullptr || node->value != value) {
        return -1;
    }
    unlink(node);
    return 0;
}

void CBrvMapByStr::clear()
{
    for (Node* node = m_first; node != nullptr;) {
        Node* const next = node->next;
        std::free(node);
        node = next;
    }
    while (m_spare != nullptr) {
        std::free(std::exchange(m_spare, m_spare->chain));
    }
    m_spareCount = 0;
    std::free(m_buckets);
    m_buckets = nullptr;
    m_bucketBits = 0;
    m_count = 0;
    m_first = m_last = nullptr;
    m_walk = Walk::Idle;
    m_pos = nullptr;
}

void* CBrvMapByStr::step(Node* to)
{
    if (to == nullptr) {
        m_walk = Walk::Idle;
        m_pos = nullptr;
        return nullptr;
    }
    m_pos = to;
    m_walk = Walk::On;
    return to->value;
}

void* CBrvMapByStr::getFirst()
{
    return step(m_first);
}

void* CBrvMapByStr::getNext()
{
    switch (m_walk) {
    case Walk::Idle:
        return nullptr;
    case Walk::BeforeFirst:
        return step(m_first);
    case Walk::On:
    case Walk::Erased:
        break;
    }
    return step(m_pos->next);
}

char const* CBrvMapByStr::getKey() const
{
    return m_walk == Walk::On && !m_pos->isInt ? m_pos->text() : nullptr;
}

int CBrvMapByStr::getIntKey() const
{
    return m_walk == Walk::On && m_pos->isInt ? m_pos->number : 0;
}
