#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

class CBrvList;
class CBrvStr;
class CMessageReceiver;
class CTimer;

/// The flood guard: counts the messages of each source address and puts a source that sends more
/// than its transport allows per period into quarantine, during which its messages are dropped
/// without a word. The application adds trusted addresses, which are never counted, and denied
/// addresses, which stay denied until it removes them. A process has one, usable before any
/// transport or communicator exists.
///
/// Address lists are texts of addresses separated by blanks; each list adds to what is held.
/// Addresses are compared in their canonical form ("::ffff:10.0.0.1" is "10.0.0.1").
class CDosManager
{
public:
    static CDosManager* GetInstance();

    /// The receiver of the quarantine reports (`onQuarantineIPAddr`: 1 on entry, 0 on release), or
    /// null. Only the guard's own quarantines are reported, not the application's denials.
    void setMessageReceiver(CMessageReceiver* receiver) { m_pReceiver = receiver; }
    CMessageReceiver* getMessageReceiver() const { return m_pReceiver; }

    /// How long a source that flooded stays in quarantine (30000 ms until set; 0 or less keeps that).
    void setQuarantinePeriodMilliS(int period);
    int getQuarantinePeriodMilliS() const { return static_cast<int>(m_quarantinePeriod.count()); }

    /// Denies the addresses of a blank-separated list for good.
    void addListToDenied(char const* list);
    /// Denies one address: for good when `permanent` is non-zero, else for the quarantine period.
    void addSingleToDenied(char const* address, char permanent);
    void removeFromDenied(char const* address);
    /// Appends the denied and quarantined addresses to `list` as `char const*` texts that remain the
    /// guard's, valid until its lists next change. Answers their number.
    int getAllDenied(CBrvList& list) const;
    /// Appends one line per denied or quarantined address: the address, then "permanent" or the
    /// milliseconds left. Answers their number.
    int dumpAllDenied(CBrvStr& out) const;

    void addListToTrusted(char const* list);
    /// Trusts an address: it is never counted, and a quarantine of it ends at once.
    void addSingleToTrusted(char const* address);
    void removeFromTrusted(char const* address);
    /// As `getAllDenied`, for the trusted addresses.
    int getAllTrusted(CBrvList& list) const;
    /// One line per trusted address. Answers their number.
    int dumpAllTrusted(CBrvStr& out) const;

    /// Counts one message from `source` against a limit of `limit` messages per `periodSec`
    /// seconds (a limit or period of 0 counts nothing). 1 lets the message in, 0 drops it.
    int isMessageAllowed(char const* source, unsigned int limit, unsigned long periodSec);
    /// The same for a source already in canonical form (as the transports name their peers).
    int isCanonicalSourceAllowed(std::string const& source, unsigned int limit, unsigned long periodSec);
    /// 1 while the address is denied or in quarantine.
    int isDenied(char const* address) const;
    int isTrusted(char const* address) const;

    /// The number of sources being counted now.
    std::size_t getCountedSourceCount() const { return m_counts.size(); }

    /// Forgets every address, count and quarantine; the period and the receiver stay.
    void clear();

    ~CDosManager();
    CDosManager(CDosManager const&) = delete;
    CDosManager& operator=(CDosManager const&) = delete;

    /// At most this many sources are counted at once, whatever a spoofing peer sends.
    static constexpr std::size_t MAX_COUNTED_SOURCES = 16384;
    /// At most this many sources are in quarantine at once; the next one lets out the earliest.
    static constexpr std::size_t MAX_QUARANTINED = 4096;

private:
    CDosManager();

    struct Count
    {
        std::chrono::milliseconds windowStart;
        unsigned int messages;
    };
    struct Denial
    {
        bool permanent;
        std::chrono::milliseconds until;
        std::unique_ptr<CTimer> release;
    };

    void quarantine(std::string const& address);
    void release(std::string const& address);
    void makeRoomForCount(std::chrono::milliseconds now, std::chrono::milliseconds period);
    std::size_t quarantinedCount() const;

    CMessageReceiver* m_pReceiver = nullptr;
    std::chrono::milliseconds m_quarantinePeriod;
    std::unordered_map<std::string, Count> m_counts;
    std::map<std::string, Denial> m_denied;
    std::map<std::string, bool> m_trusted;
};
