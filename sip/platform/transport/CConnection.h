#pragma once

#include <sip/platform/support/Timer.h>
#include <sip/platform/transport/CTransport.h>
#include <sip/platform/transport/Endpoint.h>
#include <sip/platform/transport/ListenerSettings.h>
#include <sip/platform/transport/Poller.h>
#include <sip/platform/transport/Socket.h>
#include <sip/platform/transport/StreamFraming.h>

#include <deque>
#include <memory>
#include <string>
#include <string_view>

class CTransportTcp;

/// One TCP connection of a stream transport, accepted or opened: the handle that
/// `CTransport::findConnection` gives. It reads into one buffer object that the receiver
/// consumes from, queues what cannot be written at once, and closes when idle, when its peer
/// fails, or when either buffer passes its bound. Every close is reported to the receiver.
///
/// A TLS connection derives from it and puts its record layer between the socket and the buffers.
class CConnection : public sip::transport::PollClient, public std::enable_shared_from_this<CConnection>
{
public:
    enum State
    {
        Connecting,
        Handshaking,
        Open,
        Closed,
    };

    CConnection(CTransportTcp& owner, sip::transport::Socket socket, sip::transport::Endpoint const& peer,
                sip::transport::Endpoint const& local, bool outgoing, bool followsMainListener,
                sip::transport::ListenerSettings const& settings);
    virtual ~CConnection();
    CConnection(CConnection const&) = delete;
    CConnection& operator=(CConnection const&) = delete;

    /// Starts watching the socket; false when it cannot be watched.
    bool start();
    /// Takes the bytes for sending: their number, or -1 when the connection is closed, broken, or
    /// its queue would pass the bound (the connection then closes, later). Bytes that the close
    /// finds unwritten are reported under `sendId`.
    int queue(std::string_view bytes, CTransport::SendId sendId = 0);
    /// Closes and reports the close (with the bytes still queued) to the receiver.
    void close(char const* reason);
    /// Closes without a word: the transport goes away.
    void abandon();

    State state() const { return m_state; }
    sip::transport::Endpoint const& peer() const { return m_peer; }
    std::string const& peerHost() const { return m_peerHost; }
    int peerPort() const { return m_peer.port(); }
    std::string const& localHost() const { return m_localHost; }
    bool isOutgoing() const { return m_outgoing; }
    /// When bytes last went either way (or the connection was made).
    std::chrono::milliseconds lastActivity() const { return m_lastActivity; }
    bool followsMainListener() const { return m_followsMainListener; }
    void applySettings(sip::transport::ListenerSettings const& settings);

    void onPollEvents(std::uint32_t events) override;

protected:
    /// What one read or write of the byte stream gave.
    struct Io
    {
        enum Kind
        {
            Done,       // `bytes` moved
            WouldBlock, // nothing now, try on the next event
            Ended,      // the peer closed its side
            Failed,     // `error` says why
        };
        Kind kind;
        std::size_t bytes = 0;
        int error = 0;
    };

    virtual Io readStream(char* buffer, std::size_t size);
    virtual Io writeStream(char const* bytes, std::size_t size);
    /// The socket is connected: a plain connection is open at once.
    virtual void onConnected();
    /// One step of a handshake; true once it is over (then `Open`), false while it goes on. A
    /// failure closes the connection from inside.
    virtual bool continueHandshake() { return true; }
    /// The stream layer needs the socket writable before it can go on.
    virtual bool wantsWritable() const { return false; }
    /// The stream layer holds read bytes that the socket will not announce again.
    virtual bool hasBufferedInput() const { return false; }
    /// The connection is about to close its socket.
    virtual void onClosing() {}
    /// The connection did not open within the transport's connect time limit (the socket did not
    /// connect, or the handshake did not end): it closes, reporting what was queued on it.
    virtual void onOpenTimedOut();
    /// The connection is open: the connect time limit no longer runs.
    void becomeOpen();

    int fd() const { return m_socket.fd(); }
    CTransportTcp& owner() { return m_owner; }
    CMessageReceiver* receiver() const;
    /// Expires when the transport is deleted: nothing of it may be touched afterwards.
    std::weak_ptr<char> ownerLife() const;
    void setState(State state) { m_state = state; }
    /// Updates the epoll events to what the connection waits for.
    void watch();
    /// Writes what is queued, as far as the socket takes it.
    void flush();
    /// Closes later, outside the current call (which must not call the receiver).
    void closeLater(char const* reason);
    void touch() { m_lastActivity = CTimer::now(); }

private:
    void onReadable();
    void deliver(std::string_view incoming);
    std::size_t admitCompletedMessages(std::string_view bytes);
    void onIdleCheck();

    struct Pending
    {
        std::string bytes;
        std::size_t written = 0;
        CTransport::SendId sendId = 0;
    };

    CTransportTcp& m_owner;
    sip::transport::Socket m_socket;
    sip::transport::Endpoint m_peer;
    std::string m_peerHost;
    std::string m_localHost;
    unsigned short m_localPort;
    bool m_outgoing;
    bool m_followsMainListener;
    sip::transport::ListenerSettings m_settings;
    State m_state;
    Tcl_Obj* m_pBuffer;
    /// The flood guard's count: the first message of the buffer not counted yet, where it starts.
    sip::transport::StreamFrame m_counting;
    std::size_t m_countingStart = 0;
    std::deque<Pending> m_pending;
    std::size_t m_pendingBytes = 0;
    std::uint32_t m_watched = 0;
    std::chrono::milliseconds m_lastActivity;
    CTimer m_idle;
    CTimer m_openLimit;
    CTimer m_deferredClose;
    std::string m_deferredReason;
};
