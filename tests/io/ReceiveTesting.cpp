/*
 * Sets up the loopback stack of the receive tests, records what it dispatches and builds the
 * request texts sent to it. ReceiveRoad connects the configuration, the recording dispatcher and
 * the communicator. The dispatcher turns each message into a Dispatched of plain values, and
 * requestsReach turns the event loop until enough of them are there. The texts of request() name
 * port 5999 in their Via, which answeredAt() changes to a port where a test listens.
 */
#include "ReceiveTesting.h"

#include "platform/transport/Harness.h"

#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>

namespace io_test {

namespace {

// Copies everything into strings, so a record stays valid after the message is gone. A missing
// header or parameter becomes an empty string, or 0 for a number.
Dispatched recordOf(CMessage const& message)
{
    Dispatched seen;
    if (CSipCallID const* callId = message.getCallId(); callId && callId->getValue())
        seen.callId = callId->getValue();
    seen.remoteHost = message.getRemoteHost() ? message.getRemoteHost() : "";
    seen.remoteEmitPort = message.getRemoteEmitPort();
    seen.protocol = message.getProtocol();
    if (CSipVia const* via = message.getFirstViaHeader()) {
        seen.viaReceived = via->getReceivedParam() ? via->getReceivedParam() : "";
        seen.viaRport = via->getRportParam();
        CBrvStr text;
        via->dump(&text, 1);
        seen.topVia = text.chars();
    }
    return seen;
}

} // namespace

int RecordingDispatcher::onIncomingRequest(CRequest* request)
{
    Dispatched seen = recordOf(*request);
    SipMessage const* core = request->getSipMessage();
    // Taken from the request line itself, so the record shows the method as it was written.
    seen.method =
        core && core->pRequestLine && core->pRequestLine->pMethod ? core->pRequestLine->pMethod : "";
    requests.push_back(seen);
    return -9;
}

int RecordingDispatcher::onIncomingResponse(CResponse* response)
{
    Dispatched seen = recordOf(*response);
    SipMessage const* core = response->getSipMessage();
    seen.status = core && core->pStatusLine ? core->pStatusLine->dCodeNum : 0;
    responses.push_back(seen);
    return -9;
}

ReceiveRoad::ReceiveRoad()
{
    // Peers of these tests send many small reads from one address: the flood guard lets them be.
    mng->setTransportDosNbMsgByPeriodSec(1000000);
    // Answers go where a Via names: no host name of a test may reach a DNS server.
    mng->useAdns(0);
    // Comes after the settings above, so the communicator starts with them. The configuration gets
    // a plain pointer; ownership stays here.
    ioCom = std::make_unique<CIOCom>(mng.get(), &dispatcher);
    mng->setIOCom(ioCom.get());
}

ReceiveRoad::~ReceiveRoad()
{
    // The members are destroyed after this body, the communicator first, so the configuration must
    // let go of its pointer now.
    mng->setIOCom(nullptr);
}

bool ReceiveRoad::requestsReach(std::size_t count)
{
    return transport_test::runUntil([&] { return dispatcher.requests.size() >= count; });
}

std::string answeredAt(std::string text, int port)
{
    // Starts after the first line and looks for the protocol, not the header name, so a short "v:"
    // is found as well. The text must have a Via.
    std::size_t const via = text.find("SIP/2.0/", text.find("\n") + 1);
    std::size_t const sentBy = text.find_first_not_of(" \t", text.find_first_of(" \t", via));
    std::size_t const end = text.find_first_of(";,\r\n", sentBy);
    text.replace(sentBy, end - sentBy, "127.0.0.1:" + std::to_string(port));
    std::size_t const lineEnd = text.find('\n', sentBy);
    // With no received parameter find gives npos, which is never below lineEnd; one in a later Via
    // lies beyond lineEnd and is left alone.
    if (std::size_t const received = text.find(";received=", sentBy); received < lineEnd)
        text.erase(received, text.find_first_of(";,\r\n", received + 1) - received);
    return text;
}

// The Call-ID also makes the branch and the From tag: "r1" gives z9hG4bKr1 and fr1. Lines in extra
// must each end with CR LF, as Content-Length follows directly.
std::string request(std::string const& method, std::string const& callId, std::string const& extra,
                    std::string const& body, char const* transport)
{
    return method + " sip:bob@127.0.0.1 SIP/2.0\r\n" + "Via: SIP/2.0/" + transport +
           " 127.0.0.1:5999;branch=z9hG4bK" + callId + "\r\n" + "Max-Forwards: 70\r\n" +
           "To: <sip:bob@127.0.0.1>\r\n" + "From: <sip:alice@127.0.0.1>;tag=f" + callId + "\r\n" +
           "Call-ID: " + callId + "\r\n" + "CSeq: 1 " + method + "\r\n" + extra +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace io_test
