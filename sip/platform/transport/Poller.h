#pragma once

#include <cstdint>
#include <unordered_map>

namespace sip::transport {

/// What waits on a descriptor of the poller.
class PollClient
{
public:
    /// The descriptor is ready (epoll event bits).
    virtual void onPollEvents(std::uint32_t events) = 0;

protected:
    ~PollClient() = default;
};

/// The library's one epoll descriptor, itself watched by the Tcl event loop. Tcl's notifier cannot
/// take descriptors of 1024 or more, so every socket of the library waits here instead.
///
/// A client removed while events are being served gets no event afterwards, so a client may remove
/// itself, or others, from inside `onPollEvents`.
class Poller
{
public:
    static Poller& instance();

    /// Makes the epoll descriptor now, before the sockets take the low descriptor numbers that
    /// the event loop needs for it; false (after an alarm) when it cannot.
    bool open();

    /// Watches `fd` for the epoll events given; false when the descriptor cannot be watched.
    bool add(int fd, std::uint32_t events, PollClient* client);
    /// Changes the events watched for `fd`.
    void modify(int fd, std::uint32_t events);
    /// Stops watching `fd` (before it is closed).
    void remove(int fd);
    /// Serves the descriptors that are ready now, a bounded number of them.
    void dispatch();
    /// The number of descriptors watched.
    std::size_t size() const { return m_clients.size(); }

private:
    Poller() = default;
    static void onTclReadable(void* clientData, int mask);

    struct Registration
    {
        PollClient* client;
        std::uint32_t generation;
    };

    int m_epoll = -1;
    std::uint32_t m_generation = 0;
    std::unordered_map<int, Registration> m_clients;
};

} // namespace sip::transport
