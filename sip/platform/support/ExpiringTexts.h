#pragma once

#include <sip/platform/support/Timer.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string_view>

/// Texts kept for a while and then let go of by themselves: the answers that a stack sends again
/// when a request is repeated.
///
/// Such texts come by the thousand in a burst of calls and all go some seconds later, while the
/// calls stay. Kept on the heap they would leave their room in the allocator's free lists between
/// the blocks of the calls, so the process would keep the memory of the burst for good. They are
/// written one after the other into pages of their own, taken from the system and given back to it
/// once the last text of a page has expired.
///
/// A text cannot be let go of early: it lives its full time, and whoever kept it only stops asking.
/// Not copyable; the destructor gives every page back.
class CExpiringTexts
{
public:
    /// The way back to a kept text; the default ticket names none.
    struct Ticket
    {
        std::uint64_t page = 0;
        std::uint32_t offset = 0;
        explicit operator bool() const { return page != 0; }
    };

    /// Pages of `pageSize` bytes; a longer text has a page of its own.
    explicit CExpiringTexts(std::size_t pageSize = DefaultPageSize);
    ~CExpiringTexts();
    CExpiringTexts(CExpiringTexts const&) = delete;
    CExpiringTexts& operator=(CExpiringTexts const&) = delete;

    /// Copies the text in, to be found for `life` from now (the timers' clock). The default ticket
    /// when the system has no page to give.
    Ticket keep(std::string_view text, std::chrono::milliseconds life)
    {
        return keep(std::initializer_list<std::string_view>{text}, life);
    }
    /// As above, the text made of the pieces one after another, copied in place.
    Ticket keep(std::initializer_list<std::string_view> pieces, std::chrono::milliseconds life);
    /// The text of the ticket while it lives; nothing once it has expired.
    std::optional<std::string_view> find(Ticket ticket) const;

    /// The pages held now.
    std::size_t pageCount() const { return m_pages.size(); }

    static constexpr std::size_t DefaultPageSize = 64 * 1024;

private:
    struct Page
    {
        std::uint64_t number;
        char* base;
        std::size_t size;
        std::size_t used;
        std::chrono::milliseconds lastDeadline; // of the text that expires last
    };

    Page* pageWithRoom(std::size_t bytes);
    /// Gives back the pages whose texts have all expired, and waits for the next.
    void sweep();
    void waitForFirstPage();

    std::size_t m_pageSize;
    std::deque<Page> m_pages; // by number, the oldest first
    std::uint64_t m_nextNumber = 1;
    CTimer m_sweep;
};
