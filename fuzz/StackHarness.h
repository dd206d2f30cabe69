#pragma once

// The whole stack (communicator, dispatcher, call managers, calls, dialogs, transactions) driven by
// a script of steps, with no network: what the stack sends goes to a wire that only writes it down,
// and what a peer sends is handed to the communicator's receive road as the transports hand it.
// Shared by the stack fuzzer and the test that replays its corpus.
//
// A script is a list of steps, each opening with a line that starts with '~':
//
//     ~u5070     the bytes up to the next line that starts with '~' come from 127.0.0.1:5070
//                over UDP (~t TCP, ~s TLS; a stream keeps what a message left for the next bytes)
//     ~c500      the clock moves 500 ms on
//     ~r200      the peer answers the last request that the stack sent with that status
//     ~h         the application hangs up: it turns ringing calls down, cancels the calls it
//                placed that were not answered and sends BYE in established ones
//     ~i5070     the application calls sip:peer@127.0.0.1:5070 over UDP (~I over TCP)
//     ~x3        the next 3 sends fail at once, as a transport that cannot send
//     ~f         the connection that took the last message fails before writing it
//     ~k5071     the peer's TCP and TLS connections from port 5071 close
//
// In a message, "$TAG" stands for the tag that the stack gave itself last (a peer's To tag), and
// "$CALLID" for the Call-ID of the last message that it sent.
// Bytes before the first step come over UDP from port 5070. Once the script is played, the
// application hangs up, the connections close and the clock runs on until no timer but the
// managers' periodic ones is left: then no message, transaction, dialog or call may be alive.

#include "StackScript.h"

#include <sip/io/CCall.h>
#include <sip/io/CCallManager.h>
#include <sip/io/CDispatcher.h>
#include <sip/io/CIOCom.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Timer.h>
#include <sip/platform/support/Trace.h>
#include <sip/platform/transport/CTransport.h>
#include <sip/platform/transport/MessageBytes.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/transaction/CDialog.h>
#include <sip/transaction/CTransaction.h>

#include <tcl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stack_fuzz {

using namespace std::chrono_literals;

// How long an INVITE rings before the application answers it.
inline constexpr auto RING_TIME = 1000ms;
// How the clock runs on after the script: in rounds, up to an hour and a half.
inline constexpr auto SETTLE_ROUND = 64s;
inline constexpr int SETTLE_ROUNDS = 90;

/// The transport in the place of every transport: it writes down the last request sent and sends
/// nothing anywhere.
class Wire : public CTransport
{
public:
    explicit Wire(CMessageReceiver* receiver) : CTransport(PEER, 0, receiver, 0, 0, {}) {}
    _TransportProtocol getProtocol() const override { return UDP; }
    int send(char const* host, int port, Tcl_Obj* message, char, int, SendId sendId = 0) override
    {
        std::string_view const bytes = sip::transport::messageBytes(message);
        if (failures > 0) {
            --failures;
            return -1;
        }
        last.assign(bytes);
        lastHost = host ? host : "";
        lastPort = port;
        lastSendId = sendId;
        if (show)
            std::fprintf(stderr, "-> %s:%d\n%.*s\n", host, port, static_cast<int>(bytes.size()),
                         bytes.data());
        firstLines.emplace_back(bytes.substr(0, bytes.find("\r\n")));
        bool const response = bytes.starts_with("SIP/");
        if (!response && !bytes.starts_with("ACK ")) {
            lastRequest.assign(bytes);
            lastRequestPort = static_cast<unsigned short>(port);
        }
        if (std::string tag = tagOf(bytes, response ? "\r\nTo:" : "\r\nFrom:"); !tag.empty())
            localTag = std::move(tag);
        if (std::size_t const start = bytes.find("\r\nCall-ID: "); start != std::string_view::npos) {
            std::string_view const value = bytes.substr(start + 11);
            callId.assign(value.substr(0, value.find("\r\n")));
        }
        return static_cast<int>(bytes.size());
    }

    /// The tag of the first header line that starts so; empty when it has none.
    static std::string tagOf(std::string_view text, std::string_view line)
    {
        std::size_t const start = text.find(line);
        if (start == std::string_view::npos)
            return {};
        std::string_view const rest = text.substr(start + line.size());
        std::string_view const header = rest.substr(0, rest.find("\r\n"));
        std::size_t const tag = header.find(";tag=");
        if (tag == std::string_view::npos)
            return {};
        std::string_view const value = header.substr(tag + 5);
        return std::string(value.substr(0, value.find_first_of(";> \t")));
    }

    /// How many of the next sends fail.
    long failures = 0;
    /// The last message sent, and where it went.
    std::string last;
    std::string lastHost;
    int lastPort = 0;
    SendId lastSendId = 0;
    /// The first line of each message sent while the current script played.
    std::vector<std::string> firstLines;
    std::string lastRequest;
    unsigned short lastRequestPort = DEFAULT_PEER_PORT;
    /// The tag that the stack gave itself last, in a response's To or a request's From.
    std::string localTag;
    /// The Call-ID of the last message sent.
    std::string callId;
    /// Prints every message sent, and the stack's alarms, on standard error.
    bool show = false;

protected:
    int openListenerSocket(sip::transport::Endpoint const&) override
    {
        errno = EADDRNOTAVAIL;
        return -1;
    }
    void onListenerReadable(sip::transport::Listener&) override {}
};

/// A call of the application: an INVITE rings (180) and is answered (200) after a while, a CANCEL
/// of a ringing INVITE gets 200 and 487, BYE and the rest 200; a subscription is not taken. An
/// INVITE left without answer (another rang after it, or its answer could not be sent) waits for
/// the hang-up, which turns it down.
class AnsweringCall : public CCall
{
public:
    AnsweringCall(char const* callId, CCallManager* manager, CMngData* mngData)
        : CCall(callId, manager, mngData)
    {}
    explicit AnsweringCall(CCallManager* manager, CMngData* mngData) : CCall(manager, mngData) {}

    int onReceiveRequest(CRequest* request, stack::SipResponseValue&) override
    {
        CContextID* context = request->getValidContext();
        if (context == nullptr)
            return -1;
        switch (request->getMethod()) {
        case stack::INVITE:
            m_unanswered.push_back(std::make_unique<CContextID>(*context));
            makeGenericResponse(180, *m_unanswered.back(), nullptr, nullptr);
            m_ring.start(RING_TIME, [this] { answer(); });
            break;
        case stack::ACK:
            break;
        case stack::CANCEL:
            makeGenericResponse(200, *context, nullptr, nullptr);
            cancel(context->getTransactionKey());
            break;
        case stack::BYE:
            makeGenericResponse(200, *context, nullptr, nullptr);
            std::erase_if(m_established,
                          [context](auto const& dialog) { return sameDialog(*dialog, *context); });
            break;
        case stack::SUBSCRIBE:
        case stack::REFER:
            makeGenericResponse(501, *context, nullptr, nullptr);
            break;
        default:
            makeGenericResponse(200, *context, nullptr, nullptr);
            break;
        }
        return 0;
    }
    /// An answered call that the application placed is acknowledged and established (the 2xx made
    /// the dialog, whether or not its ACK could be sent); a call hung up before it rang is cancelled
    /// once it rings, as a CANCEL may go only then.
    int onReceiveResponse(CResponse* response) override
    {
        int const code = response->getResponse();
        if (response->getMethod() != stack::INVITE)
            return 0;
        if (code < 200) {
            if (m_hungUp)
                cancelPlaced();
            return 0;
        }
        m_calling.reset();
        CContextID* context = response->getValidContext();
        if (code >= 300 || context == nullptr)
            return 0;
        makeGenericRequest(stack::ACK, *context, nullptr, 0);
        establish(*context);
        return 0;
    }

    /// The call's INVITE went out with this context: it is cancelled when hung up unanswered.
    void placed(CContextID const& context) { m_calling = std::make_unique<CContextID>(context); }

    /// Turns the ringing or unanswered INVITEs down with 480, cancels an unanswered call of its own,
    /// and ends each established dialog with BYE or, when a BYE cannot be made, kills the session:
    /// 1 when it had to be killed.
    int hangUp()
    {
        m_ring.stop();
        std::erase_if(m_unanswered, [this](auto const& invite) {
            return makeGenericResponse(480, *invite, nullptr, nullptr) == 0;
        });
        m_hungUp = true;
        cancelPlaced();
        bool byeFailed = false;
        for (auto const& dialog : m_established)
            byeFailed |= makeGenericRequest(stack::BYE, *dialog, nullptr, 0) != 0;
        m_established.clear();
        if (!byeFailed)
            return 0;
        killSession();
        return 1;
    }

private:
    /// Answers the INVITE that rang last; those before it wait for the hang-up.
    void answer()
    {
        if (m_unanswered.empty() || makeGenericResponse(200, *m_unanswered.back(), nullptr, nullptr) != 0)
            return;
        establish(*m_unanswered.back());
        m_unanswered.pop_back();
    }

    void cancelPlaced()
    {
        if (m_calling && makeGenericRequest(stack::CANCEL, *m_calling, nullptr, 0) == 0)
            m_calling.reset();
    }

    static bool sameDialog(CContextID const& one, CContextID const& other)
    {
        char const* key = one.getDialogKey();
        char const* otherKey = other.getDialogKey();
        return key && otherKey && std::string_view(key) == otherKey;
    }

    /// Keeps the dialog of the context, once, for the hang-up.
    void establish(CContextID const& context)
    {
        if (std::none_of(m_established.begin(), m_established.end(),
                         [&context](auto const& dialog) { return sameDialog(*dialog, context); }))
            m_established.push_back(std::make_unique<CContextID>(context));
    }

    /// Ends the unanswered INVITE of the transaction key with 487, or, when the key names none, the
    /// one that rang last.
    void cancel(char const* key)
    {
        if (m_unanswered.empty())
            return;
        auto found = std::find_if(m_unanswered.begin(), m_unanswered.end(), [key](auto const& invite) {
            char const* own = invite->getTransactionKey();
            return key && own && std::string_view(key) == own;
        });
        if (found == m_unanswered.end())
            found = m_unanswered.end() - 1;
        if (makeGenericResponse(487, **found, nullptr, nullptr) == 0)
            m_unanswered.erase(found);
        if (m_unanswered.empty())
            m_ring.stop();
    }

    std::unique_ptr<CContextID> m_calling; ///< the INVITE that the application sent, until answered
    /// The INVITEs that rang and have had no final answer yet, the last one last.
    std::vector<std::unique_ptr<CContextID>> m_unanswered;
    /// The application hung up: what it placed is cancelled as soon as that may be done.
    bool m_hungUp = false;
    /// The dialogs that the call's INVITEs established, each once.
    std::vector<std::unique_ptr<CContextID>> m_established;
    CTimer m_ring;
};

class AnsweringManager : public CCallManager
{
public:
    explicit AnsweringManager(CMngData* mngData) { useSharedMngData(mngData); }
    CCall* callFactory(char const* callId) override { return new AnsweringCall(callId, this, m_pMngData); }
    CCall* callFactory() override { return new AnsweringCall(this, m_pMngData); }

    /// Calls the peer at the port over the protocol: 0, or -1 when no INVITE could be made.
    int call(CTransport::_TransportProtocol protocol, unsigned short port)
    {
        std::string const peer = std::string("sip:peer@") + PEER + ":" + std::to_string(port) +
                                 (protocol == CTransport::TCP ? ";transport=tcp" : "");
        std::string const own = std::string("sip:fuzz@") + PEER + ":5060";
        CContextID context(protocol);
        context.setLocalAddress(CSipAddrSpec(own.c_str()));
        context.setRemoteAddress(CSipAddrSpec(peer.c_str()));
        if (makeCall(context, nullptr) != 0)
            return -1;
        if (auto* placed = dynamic_cast<AnsweringCall*>(getCall(&context)))
            placed->placed(context);
        return 0;
    }

    /// Hangs every established call up: the number that had to be killed.
    int hangUp()
    {
        std::vector<std::string> callIds;
        for (auto const& [callId, call] : m_callMap)
            callIds.emplace_back(callId);
        int killed = 0;
        for (std::string const& callId : callIds)
            if (auto* call = dynamic_cast<AnsweringCall*>(getInCallMap(callId.c_str())))
                killed += call->hangUp();
        return killed;
    }
};

/// What lives: messages, transactions, dialogs, calls, their contexts and the timers.
struct Census
{
    unsigned long requests = CRequest::getCurrentRequestsNb();
    unsigned long responses = CResponse::getCurrentResponsesNb();
    unsigned long transactions = CTransaction::getCurrentNb();
    unsigned long dialogs = CDialog::getCurrentNb();
    unsigned long calls = CCall::getCurrentNb();
    unsigned long contexts = CContextID::getCurrentNb();
    std::size_t timers = CTimer::pendingCount();

    /// What lives beyond `base`, in words; empty when nothing does.
    std::string beyond(Census const& base) const
    {
        std::string text;
        auto note = [&](char const* what, unsigned long now, unsigned long before) {
            if (now != before)
                text += std::string(text.empty() ? "" : ", ") + what + " " + std::to_string(before) + " -> " +
                        std::to_string(now);
        };
        note("requests", requests, base.requests);
        note("responses", responses, base.responses);
        note("transactions", transactions, base.transactions);
        note("dialogs", dialogs, base.dialogs);
        note("calls", calls, base.calls);
        note("contexts", contexts, base.contexts);
        note("timers", static_cast<unsigned long>(timers), static_cast<unsigned long>(base.timers));
        return text;
    }
};

/// The stack of one configuration on the wire, under the test clock, with the application's
/// manager registered for every method.
class Stack
{
public:
    /// `show` prints what the stack sends, its alarms and, when what was left alive is not empty,
    /// the calls, on standard error; `traces` adds every trace of the stack.
    explicit Stack(bool show = false, bool traces = false)
    {
        Tcl_FindExecutable(nullptr);
        // Traces and alarms are formed, as a host with every trace on would have them, and dropped.
        TraceHost host;
        host.trace = [traces](std::string_view text) {
            if (traces)
                std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        };
        host.traceFiltered = host.trace;
        host.alarm = [show](int level, std::string_view text) {
            if (show)
                std::fprintf(stderr, "alarm %d: %.*s\n", level, static_cast<int>(text.size()), text.data());
        };
        m_previousHost = setTraceHost(host);
        m_previousVerbosity = verbosity;
        verbosity = ~0u;

        auto mng = std::make_unique<CMngData>(nullptr);
        mng->setStackIpAddress(PEER, ETH_0);
        mng->setStackIpAddress_v6(PEER, ETH_0);
        mng->setStackUrl(PEER, ETH_0);
        mng->setStackPort(5060, ETH_0);
        mng->setStackSecurePort(5061, ETH_0);
        // No name is ever resolved: a send to a name fails at once.
        mng->useAdns(0);
        mng->setPrimaryDnsServerAd(PEER);
        mng->setSecondaryDnsServerAd(PEER);
        // The answer to an input may not hang on the inputs before it.
        mng->setStackUseDegradedMode(0);
        m_mngData = mng.get();
        m_dispatcher = std::make_unique<CDispatcher>(mng.release());
        m_wire = std::make_unique<Wire>(ioCom());
        m_wire->show = show;
        ioCom()->setWire(m_wire.get());
        m_manager = std::make_unique<AnsweringManager>(m_mngData);
        m_dispatcher->registerManager(m_manager.get(), stack::SRMB_ALL, 1);
        m_base = Census{};
    }

    ~Stack()
    {
        m_dispatcher->unRegisterManager(m_manager.get(), stack::SRMB_ALL);
        m_manager.reset();
        ioCom()->setWire(nullptr);
        m_dispatcher.reset();
        m_wire.reset();
        delete m_mngData;
        verbosity = m_previousVerbosity;
        setTraceHost(m_previousHost);
    }
    Stack(Stack const&) = delete;
    Stack& operator=(Stack const&) = delete;

    CIOCom* ioCom() const { return m_dispatcher->getIOCom(); }
    Wire const& wire() const { return *m_wire; }

    /// Plays the script, then ends everything: what is left alive, in words (empty when nothing).
    std::string play(std::string_view script)
    {
        m_wire->firstLines.clear();
        m_wire->failures = 0;
        for (Step const& step : stepsOf(script))
            perform(step);
        return settle();
    }

    /// How many established calls could not be ended with BYE and were killed instead.
    unsigned long killedCalls() const { return m_killed; }

private:
    void perform(Step const& step)
    {
        if (m_wire->show)
            std::fprintf(stderr, "== step %d %ld, %zu bytes\n", static_cast<int>(step.kind), step.value,
                         step.bytes.size());
        switch (step.kind) {
        case Step::Message:
            deliver(step.bytes, step.protocol, step.port);
            break;
        case Step::Clock:
            m_clock.advance(std::chrono::milliseconds(step.value));
            break;
        case Step::Respond: {
            bool const stream = m_wire->lastRequest.find("SIP/2.0/TCP") != std::string::npos;
            std::string const response =
                responseTo(m_wire->lastRequest, step.value, m_wire->lastRequestPort, stream);
            if (!response.empty())
                deliver(response, stream ? CTransport::TCP : CTransport::UDP, m_wire->lastRequestPort);
            break;
        }
        case Step::HangUp:
            m_killed += static_cast<unsigned long>(m_manager->hangUp());
            break;
        case Step::Call:
            m_manager->call(step.protocol, step.port);
            break;
        case Step::FailSends:
            m_wire->failures = step.value;
            break;
        case Step::LoseLast:
            loseLast();
            break;
        case Step::Close:
            for (auto protocol : {CTransport::TCP, CTransport::TLS})
                closeConnection(protocol, step.port);
            break;
        }
    }

    /// The bytes with each "$TAG" and "$CALLID" replaced by the tag that the stack gave itself
    /// last and the Call-ID that it sent last, as a peer that read them would write them.
    std::string withNames(std::string_view bytes) const
    {
        std::string text(bytes);
        for (auto const& [name, value] :
             {std::pair<std::string_view, std::string const&>{"$TAG", m_wire->localTag},
              {"$CALLID", m_wire->callId}}) {
            for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
                text.replace(at, name.size(), value);
                at += value.size();
            }
        }
        return text;
    }

    void deliver(std::string_view script, CTransport::_TransportProtocol protocol, unsigned short port)
    {
        std::string const bytes = withNames(script);
        if (protocol == CTransport::UDP) {
            Tcl_Obj* message = sip::transport::newMessageObject(bytes);
            ioCom()->onReceiveMessage(message, PEER, port, protocol, PEER, 0);
            Tcl_DecrRefCount(message);
            return;
        }
        // A connection's buffer: what the receiver left, then the new bytes.
        Tcl_Obj*& buffer = m_connections[{protocol, port}];
        if (buffer == nullptr)
            buffer = sip::transport::newMessageObject({});
        std::string buffered(sip::transport::messageBytes(buffer));
        buffered.append(bytes);
        Tcl_SetStringObj(buffer, buffered.data(), static_cast<int>(buffered.size()));
        ioCom()->onReceiveMessage(buffer, PEER, port, protocol, PEER, 0);
    }

    /// The connection that took the last message reports it not written, as a stream transport
    /// does when the connection fails first; the communicator finds it only if a stream took it.
    void loseLast()
    {
        if (m_wire->last.empty())
            return;
        std::string const bytes = m_wire->last;
        std::string const host = m_wire->lastHost;
        int const port = m_wire->lastPort;
        for (auto protocol : {CTransport::TCP, CTransport::TLS})
            ioCom()->onMessageNotSent(m_wire->lastSendId, bytes, host.c_str(), port, protocol);
    }

    void closeConnection(CTransport::_TransportProtocol protocol, unsigned short port)
    {
        auto const found = m_connections.find({protocol, port});
        ioCom()->onRemoveConnection(PEER, port, protocol);
        if (found == m_connections.end())
            return;
        Tcl_DecrRefCount(found->second);
        m_connections.erase(found);
    }

    void closeConnections()
    {
        while (!m_connections.empty()) {
            auto const [protocol, port] = m_connections.begin()->first;
            closeConnection(protocol, port);
        }
    }

    std::string settle()
    {
        m_wire->failures = 0;
        closeConnections();
        for (int round = 0; round < SETTLE_ROUNDS; ++round) {
            m_killed += static_cast<unsigned long>(m_manager->hangUp());
            if (Census{}.beyond(m_base).empty())
                return {};
            m_clock.advance(SETTLE_ROUND);
        }
        std::string left = Census{}.beyond(m_base);
        if (m_wire->show && !left.empty())
            m_manager->dump(nullptr, 1);
        return left;
    }

    TraceHost m_previousHost;
    unsigned int m_previousVerbosity = 0;
    CTestClock m_clock;
    CMngData* m_mngData = nullptr;
    std::unique_ptr<CDispatcher> m_dispatcher;
    std::unique_ptr<Wire> m_wire;
    std::unique_ptr<AnsweringManager> m_manager;
    std::map<std::pair<CTransport::_TransportProtocol, unsigned short>, Tcl_Obj*> m_connections;
    Census m_base;
    unsigned long m_killed = 0;
};

} // namespace stack_fuzz
