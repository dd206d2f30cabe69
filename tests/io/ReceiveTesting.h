#pragma once

// What the receive road's tests share: a dispatcher that records what reaches it, a communicator on
// loopback ports of its own, and the torture messages of RFC 4475.

#include "IoTesting.h"

#include "platform/parser/TortureMessages.h"

#include <sip/io/CDispatcher.h>

#include <optional>
#include <string>
#include <vector>

namespace io_test {

/// What the dispatcher saw of one message, read while it was handed over.
struct Dispatched
{
    std::string method;
    std::string callId;
    std::string remoteHost;
    int remoteEmitPort = 0;
    CTransport::_TransportProtocol protocol = CTransport::UDP;
    std::string viaReceived;
    int viaRport = 0;
    std::string topVia;
    int status = 0;
};

/// A dispatcher that takes nothing and writes down every message offered to it.
class RecordingDispatcher : public CDispatcher
{
public:
    explicit RecordingDispatcher(CMngData* mng) : CDispatcher(mng, WithoutCommunicator{}) {}
    int onIncomingRequest(CRequest* request) override;
    int onIncomingResponse(CResponse* response) override;

    std::vector<Dispatched> requests;
    std::vector<Dispatched> responses;
};

/// A communicator of a loopback configuration, reporting to a recording dispatcher.
class ReceiveRoad
{
public:
    ReceiveRoad();
    ~ReceiveRoad();

    unsigned short port() const { return mng->getStackPort(CTransport::UDP, ETH_0); }
    /// Turns the loop until `count` requests were dispatched, or a few seconds passed.
    bool requestsReach(std::size_t count);

    std::unique_ptr<LoopbackConfiguration> mng = loopbackConfiguration();
    RecordingDispatcher dispatcher{mng.get()};
    std::unique_ptr<CIOCom> ioCom;
};

/// A torture message of RFC 4475 as the file holds it (`baddn.dat` given its closing blank line);
/// nothing when the data is absent.
using torture_messages::torture;

/// The text with the sent-by of its top Via (and no received parameter) naming a loopback peer at
/// the port, so that a stateless answer comes back to it.
std::string answeredAt(std::string text, int port);

/// A request with the given method, Call-ID and extra header lines, and a Content-Length.
std::string request(std::string const& method, std::string const& callId, std::string const& extra = "",
                    std::string const& body = "", char const* transport = "UDP");

} // namespace io_test
