#include <sip/platform/support/ExpiringTexts.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

namespace {

/// What precedes each text in its page.
struct Entry
{
    std::int64_t deadlineMs;
    std::uint32_t length;
};

constexpr std::size_t Alignment = alignof(Entry);

std::size_t roundUp(std::size_t bytes, std::size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

} // namespace

CExpiringTexts::CExpiringTexts(std::size_t pageSize) : m_pageSize(pageSize) {}

CExpiringTexts::~CExpiringTexts()
{
    m_sweep.stop();
    for (Page const& page : m_pages)
        munmap(page.base, page.size);
}

CExpiringTexts::Page* CExpiringTexts::pageWithRoom(std::size_t bytes)
{
    if (!m_pages.empty() && m_pages.back().size - m_pages.back().used >= bytes)
        return &m_pages.back();
    std::size_t const size = std::max(m_pageSize, roundUp(bytes, static_cast<std::size_t>(4096)));
    void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    m_pages.push_back(Page{m_nextNumber++, static_cast<char*>(base), size, 0, std::chrono::milliseconds(0)});
    return &m_pages.back();
}

CExpiringTexts::Ticket CExpiringTexts::keep(std::initializer_list<std::string_view> pieces,
                                            std::chrono::milliseconds life)
{
    std::size_t length = 0;
    for (std::string_view const piece : pieces)
        length += piece.size();
    std::size_t const bytes = roundUp(sizeof(Entry) + length, Alignment);
    Page* page = pageWithRoom(bytes);
    if (!page)
        return {};
    std::chrono::milliseconds const deadline = CTimer::now() + std::max(life, std::chrono::milliseconds(0));
    Entry const entry{deadline.count(), static_cast<std::uint32_t>(length)};
    char* at = page->base + page->used;
    std::memcpy(at, &entry, sizeof entry);
    at += sizeof entry;
    for (std::string_view const piece : pieces) {
        if (piece.empty())
            continue;
        std::memcpy(at, piece.data(), piece.size());
        at += piece.size();
    }
    Ticket const ticket{page->number, static_cast<std::uint32_t>(page->used)};
    page->used += bytes;
    page->lastDeadline = std::max(page->lastDeadline, deadline);
    if (!m_sweep.isPending())
        waitForFirstPage();
    return ticket;
}

std::optional<std::string_view> CExpiringTexts::find(Ticket ticket) const
{
    if (!ticket || m_pages.empty() || ticket.page < m_pages.front().number)
        return std::nullopt;
    std::uint64_t const index = ticket.page - m_pages.front().number;
    if (index >= m_pages.size())
        return std::nullopt;
    Page const& page = m_pages[index];
    Entry entry{};
    std::memcpy(&entry, page.base + ticket.offset, sizeof entry);
    if (std::chrono::milliseconds(entry.deadlineMs) <= CTimer::now())
        return std::nullopt;
    return std::string_view(page.base + ticket.offset + sizeof entry, entry.length);
}

void CExpiringTexts::sweep()
{
    std::chrono::milliseconds const now = CTimer::now();
    while (!m_pages.empty() && m_pages.front().lastDeadline <= now) {
        munmap(m_pages.front().base, m_pages.front().size);
        m_pages.pop_front();
    }
    if (!m_pages.empty())
        waitForFirstPage();
}

void CExpiringTexts::waitForFirstPage()
{
    // The oldest page goes first; one that outlives the next ones holds them only that long.
    m_sweep.start(m_pages.front().lastDeadline - CTimer::now(), [this] { sweep(); });
}
