#include <sip/platform/transport/Poller.h>

#include <sip/platform/support/Trace.h>

#include <fcntl.h>
#include <sys/epoll.h>
#include <tcl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sip::transport {

namespace {
// Enough for a busy moment; what is left is served on the next turn of the event loop, so timers
// and the other event sources keep their turn.
constexpr int EVENTS_PER_TURN = 64;
// Tcl's notifier watches descriptors with select().
constexpr int TCL_DESCRIPTOR_LIMIT = 1024;

std::uint64_t pack(int fd, std::uint32_t generation)
{
    return (static_cast<std::uint64_t>(generation) << 32) | static_cast<std::uint32_t>(fd);
}
} // namespace

Poller& Poller::instance()
{
    static Poller poller;
    return poller;
}

bool Poller::open()
{
    if (m_epoll >= 0)
        return true;
    int fd = epoll_create1(EPOLL_CLOEXEC);
    if (fd >= TCL_DESCRIPTOR_LIMIT) {
        // A host with many files open already: the lowest free number may still do.
        int const lower = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        ::close(fd);
        fd = lower;
    }
    if (fd < 0) {
        send_alarm(ALARM_INIT_FAILED, "[Poller::open] epoll_create1 FAILED => %s", std::strerror(errno));
        return false;
    }
    if (fd >= TCL_DESCRIPTOR_LIMIT) {
        send_alarm(ALARM_INIT_FAILED, "[Poller::open] descriptor %d is beyond what the event loop can watch",
                   fd);
        ::close(fd);
        return false;
    }
    m_epoll = fd;
    Tcl_CreateFileHandler(m_epoll, TCL_READABLE, &Poller::onTclReadable, this);
    return true;
}

bool Poller::add(int fd, std::uint32_t events, PollClient* client)
{
    if (!open())
        return false;
    std::uint32_t const generation = ++m_generation;
    epoll_event event{};
    event.events = events;
    event.data.u64 = pack(fd, generation);
    if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) != 0)
        return false;
    m_clients[fd] = Registration{client, generation};
    return true;
}

void Poller::modify(int fd, std::uint32_t events)
{
    auto found = m_clients.find(fd);
    if (found == m_clients.end())
        return;
    epoll_event event{};
    event.events = events;
    event.data.u64 = pack(fd, found->second.generation);
    epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &event);
}

void Poller::remove(int fd)
{
    if (m_clients.erase(fd) == 0)
        return;
    epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
}

void Poller::dispatch()
{
    if (m_epoll < 0)
        return;
    epoll_event events[EVENTS_PER_TURN];
    int const count = epoll_wait(m_epoll, events, EVENTS_PER_TURN, 0);
    for (int i = 0; i < count; ++i) {
        int const fd = static_cast<int>(events[i].data.u64 & 0xffffffffu);
        auto const generation = static_cast<std::uint32_t>(events[i].data.u64 >> 32);
        auto found = m_clients.find(fd);
        // A client removed by an earlier event of this turn, or a descriptor number reused since.
        if (found == m_clients.end() || found->second.generation != generation)
            continue;
        found->second.client->onPollEvents(events[i].events);
    }
}

void Poller::onTclReadable(void* clientData, int /*mask*/)
{
    static_cast<Poller*>(clientData)->dispatch();
}

} // namespace sip::transport
