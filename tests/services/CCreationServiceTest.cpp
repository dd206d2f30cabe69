// The creation service: the To, From, first Contact, Request-URI, Organization and transport it
// gives a new request or response.

#include "services/ShapedMessages.h"

#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipReqLine.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/services/CCreationService.h>

using namespace testing_services;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

class CreationService : public Creation
{
protected:
    ~CreationService() override = default;

    std::string requestUri() const
    {
        CBrvStr text;
        request->getReqLine()->getRequestUri()->getAddrSpecAsString(text, 0);
        return text.chars();
    }
    std::string contactUri() const
    {
        CBrvStr text;
        request->getContactAtIndex(0)->getAddrSpec()->getAddrSpecAsString(text, 0);
        return text.chars();
    }
};

CSipTo const to(nullptr, std::make_unique<CSipAddrSpec>("sip:carol@192.0.2.30").get(), nullptr);
CSipFrom const from(nullptr, std::make_unique<CSipAddrSpec>("sip:dave@example.org").get(), nullptr);

CSipContact contactOf(char const* uri)
{
    CSipAddrSpec const address(uri);
    return CSipContact(nullptr, &address);
}

} // namespace

TEST_F(CreationService, PutsItsHeadersIntoTheWireTextOfARequest)
{
    CSipAddrSpec const target("sip:carol@192.0.2.30:5070");
    CCreationService service(to, from, contactOf("sip:dave@192.0.2.1"), &target, CTransport::UDP, "Example");
    ASSERT_EQ(create(stack::OPTIONS, 1, "sip:ignored@192.0.2.99", {&service}), 0);
    EXPECT_EQ(wire(request), "OPTIONS sip:carol@192.0.2.30:5070 SIP/2.0\n"
                             "To: <sip:carol@192.0.2.30>\n"
                             "From: <sip:dave@example.org>;tag=<id>\n"
                             "Contact: <sip:dave@192.0.2.1;transport=UDP>\n"
                             "Organization: Example\n"
                             "Call-ID: <id>@stack.example.com\n"
                             "CSeq: 1 OPTIONS\n"
                             "Via: SIP/2.0/UDP 192.0.2.1;branch=z9hG4bK<id>\n"
                             "Max-Forwards: 70\n"
                             "Content-Length: 0\n"
                             "\n");
}

TEST_F(CreationService, AppliedAgainGivesEachRequestATagOfItsOwn)
{
    CCreationService service(to, from, contactOf("sip:dave@192.0.2.1"), nullptr, CTransport::UDP, nullptr);
    ASSERT_EQ(create(stack::OPTIONS, 1, "sip:carol@192.0.2.30", {&service}), 0);
    std::string const first = request->getFrom()->getTag();
    ASSERT_EQ(create(stack::OPTIONS, 2, "sip:carol@192.0.2.30", {&service}), 0);
    ASSERT_NE(request->getFrom()->getTag(), nullptr);
    EXPECT_NE(request->getFrom()->getTag(), first);
    EXPECT_EQ(request->getFrom()->getTagCount(), 1);
}

TEST_F(CreationService, EmptyServicePutsNothingAndMakesTheRequestUdp)
{
    context.init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, CTransport::TCP,
                 ETH_INDEX(0));
    CCreationService service;
    ASSERT_EQ(create(stack::OPTIONS, 1, "sip:carol@192.0.2.30", {&service}), 0);
    EXPECT_EQ(request->getProtocol(), CTransport::UDP);
    EXPECT_STREQ(request->getTo()->getAddrSpec()->getUser(1), "bob");
    EXPECT_STREQ(request->getFrom()->getAddrSpec()->getUser(1), "ana");
    EXPECT_EQ(request->getOrganization(), nullptr);
}

TEST_F(CreationService, ContactTakesTheTransportUnlessItNamesOneOrIsSips)
{
    struct Case
    {
        char const* uri;
        CTransport::_TransportProtocol transport;
        char const* put;
    } const cases[] = {
        {"sip:dave@192.0.2.1", CTransport::TLS, "sip:dave@192.0.2.1;transport=TLS"},
        {"sip:dave@192.0.2.1", CTransport::TCP, "sip:dave@192.0.2.1;transport=TCP"},
        {"sips:dave@192.0.2.1", CTransport::TLS, "sips:dave@192.0.2.1"},
        {"sip:dave@192.0.2.1;transport=tcp", CTransport::UDP, "sip:dave@192.0.2.1;transport=tcp"},
    };
    for (Case const& c : cases) {
        CCreationService service;
        service.setContact(contactOf(c.uri));
        service.setTransportProtocol(c.transport);
        ASSERT_EQ(create(stack::OPTIONS, 1, "sip:carol@192.0.2.30", {&service}), 0) << c.uri;
        EXPECT_EQ(contactUri(), c.put);
        EXPECT_EQ(request->getProtocol(), c.transport);
    }
}

TEST_F(CreationService, RequestUriNamesTcpOnly)
{
    struct Case
    {
        CTransport::_TransportProtocol transport;
        char const* put;
    } const cases[] = {{CTransport::UDP, "sip:carol@192.0.2.30"},
                       {CTransport::TCP, "sip:carol@192.0.2.30;transport=TCP"},
                       {CTransport::TLS, "sip:carol@192.0.2.30"}};
    for (Case const& c : cases) {
        CCreationService service;
        service.setRequestURI(CSipAddrSpec("sip:carol@192.0.2.30"));
        service.setTransportProtocol(c.transport);
        ASSERT_EQ(create(stack::OPTIONS, 1, "sip:ignored@192.0.2.99", {&service}), 0);
        EXPECT_EQ(requestUri(), c.put);
    }
}

TEST_F(CreationService, WithoutRequestUriOverTcpTheToUriIsTakenAndTheToKeptAsItWas)
{
    CCreationService service;
    service.setTo(to);
    service.setTransportProtocol(CTransport::TCP);
    for (unsigned int cseq : {1u, 2u}) {
        ASSERT_EQ(create(stack::OPTIONS, cseq, "sip:ignored@192.0.2.99", {&service}), 0);
        EXPECT_EQ(requestUri(), "sip:carol@192.0.2.30;transport=TCP");
        CBrvStr toUri;
        request->getTo()->getAddrSpec()->getAddrSpecAsString(toUri, 0);
        EXPECT_STREQ(toUri.chars(), "sip:carol@192.0.2.30");
    }
}

TEST_F(CreationService, ResponseTakesNoRequestLine)
{
    std::string const options = testing_message::request("OPTIONS");
    CCreationService withUri;
    withUri.setRequestURI(CSipAddrSpec("sip:carol@192.0.2.30"));
    EXPECT_EQ(respond(options, 200, {&withUri}), -1);
    EXPECT_THAT(
        reports.alarms,
        Contains(HasSubstr("[CCreationService::applyToMessage] Request line cannot be set for a response")));

    CCreationService withTo;
    withTo.setTo(to);
    withTo.setTransportProtocol(CTransport::TCP);
    EXPECT_EQ(respond(options, 200, {&withTo}), 0);
    EXPECT_EQ(response->getProtocol(), CTransport::UDP);
}

TEST_F(CreationService, InvalidArgumentLeavesNoneAndEmptyOrganizationPutsNone)
{
    CCreationService service(to, from, contactOf("sip:dave@192.0.2.1"), nullptr, CTransport::UDP, "");
    EXPECT_THAT(reports.traces, Contains(HasSubstr("[CCreationService::CCreationService] No Request-URI")));
    EXPECT_EQ(service.setTo(CSipTo(static_cast<SipHeader const*>(nullptr))), -1);
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("[CCreationService::setTo] cTo parameter is not valid")));
    service.setOrganization(nullptr);
    ASSERT_EQ(create(stack::OPTIONS, 1, "sip:bob@192.0.2.20", {&service}), 0);
    EXPECT_EQ(request->getOrganization(), nullptr);
    CBrvStr toUri;
    request->getTo()->getAddrSpec()->getAddrSpecAsString(toUri, 0);
    EXPECT_STREQ(toUri.chars(), "sip:bob@example.net");
}

TEST_F(CreationService, CountsItsLiveObjectsAndNumbersThemFromItsBase)
{
    unsigned long const live = CCreationService::getCurrentNb();
    {
        CCreationService a;
        CCreationService b;
        EXPECT_EQ(CCreationService::getCurrentNb(), live + 2);
        EXPECT_EQ(b.getInstNumber() & 0xff00u, 0x5200u);
    }
    EXPECT_EQ(CCreationService::getCurrentNb(), live);
}
