#pragma once

// What the service tests share: requests and responses created with a list of services, their wire
// text with the stack's own random identifiers masked, and received messages decoded from text.

#include "message/MessageTesting.h"

#include <sip/message/MessageText.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/services/CService.h>
#include <sip/stack/CSipAddrSpec.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <initializer_list>
#include <regex>
#include <string>

namespace testing_services {

using testing_message::decode;
using testing_message::onTheWire;
using testing_message::Reports;

/// The text with its stack-made identifiers (tags, branches, Call-IDs of 32 hexadecimal digits)
/// written as "<id>", and CRLF line ends as LF, so that a test can spell out the wire text.
inline std::string masked(std::string text)
{
    text = std::regex_replace(text, std::regex("\r\n"), "\n");
    return std::regex_replace(text, std::regex("[0-9a-f]{32}"), "<id>");
}

/// An instance number as "%4x" prints it.
inline std::string hex(unsigned int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%4x", number);
    return text;
}

/// A header object that holds no core header, which is not valid.
template <class H> H notValid()
{
    return H(static_cast<SipHeader const*>(nullptr));
}

/// Creates requests and responses with the stack's own creation, from a dialog-less context whose
/// local party is ana@example.com and remote party bob@example.net, the stack at 192.0.2.1.
class Creation : public ::testing::Test
{
protected:
    Creation() : mngData("/nonexistent/sipvorta.cfg")
    {
        mngData.setStackIpAddress("192.0.2.1", ETH_INDEX(0));
        mngData.setStackUrl("stack.example.com", ETH_INDEX(0));
        CSipAddrSpec const local("sip:ana@example.com");
        CSipAddrSpec const remote("sip:bob@example.net");
        context.setLocalAddress(local);
        context.setRemoteAddress(remote);
    }
    ~Creation() override
    {
        CMessage::release(request);
        CMessage::release(response);
        // Whatever a service held of a message went with the service.
        EXPECT_EQ(CRequest::getCurrentRequestsNb(), m_requestsBefore);
        EXPECT_EQ(CResponse::getCurrentResponsesNb(), m_responsesBefore);
    }

    /// A new request made with the services in this order: creation's result.
    int create(stack::SipRequestMethod method, unsigned int cseq, char const* uri,
               std::initializer_list<CService*> services = {}, std::initializer_list<CService*> internal = {})
    {
        CMessage::release(request);
        CBrvList list;
        CBrvList internalList;
        for (CService* s : services)
            list.push_back(s);
        for (CService* s : internal)
            internalList.push_back(s);
        request = new CRequest(nullptr, static_cast<CTransaction*>(nullptr), &mngData);
        CContextID ctx = context;
        return request->create(method, cseq, ctx, &list, &internalList, uri);
    }

    /// A new response to the request made from the text, with the services: creation's result.
    int respond(std::string const& requestText, stack::SipResponseValue code,
                std::initializer_list<CService*> services = {})
    {
        CMessage::release(response);
        CMessage::release(request);
        request = new CRequest(decode(requestText), &mngData);
        CBrvList list;
        for (CService* s : services)
            list.push_back(s);
        response = new CResponse(request, static_cast<CTransaction*>(nullptr), &mngData);
        CContextID ctx;
        return response->create(code, ctx, &list, nullptr, nullptr, 1);
    }

    /// The message's text as it goes on the wire (empty when it cannot be formed).
    static std::string wireText(CMessage const* message)
    {
        std::string text;
        if (!message->getSipMessage() || !sip::message::formMessageText(message->getSipMessage(), 0x5d, text))
            return "";
        return text;
    }
    static std::string wire(CMessage const* message) { return masked(wireText(message)); }

    /// The wire text after the blank line that ends the headers.
    static std::string bodyOf(CMessage const* message)
    {
        std::string const text = wire(message);
        return text.substr(text.find("\n\n") + 2);
    }
    /// The value of the message's header line that starts with the name.
    static std::string header(CMessage const* message, std::string const& name)
    {
        std::string const text = wire(message);
        std::size_t const at = text.find("\n" + name + ": ");
        if (at == std::string::npos)
            return "";
        std::size_t const from = at + name.size() + 3;
        return text.substr(from, text.find('\n', from) - from);
    }

    /// A received message of the class, decoded from the text; the caller holds its reference.
    template <class M> M* received(std::string const& text) { return new M(decode(text), &mngData); }

    unsigned long const m_requestsBefore = CRequest::getCurrentRequestsNb();
    unsigned long const m_responsesBefore = CResponse::getCurrentResponsesNb();
    Reports reports;
    CMngData mngData;
    CContextID context;
    CRequest* request = nullptr;
    CResponse* response = nullptr;
};

} // namespace testing_services
