// A request checked against the table of requests before it leaves.

#include "MessageTesting.h"

#include <sip/headers/core/CSipContact.h>
#include <sip/stack/ProtocolStates.h>

using namespace testing_message;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace {

int check(CRequest& r, stack::SipRequestMethod method)
{
    CContextID ctx;
    return r.checkRequestFields(method, ctx);
}

} // namespace

TEST(RequestTable, BuildsMaxForwardsAndRefusesWhatAMethodForbidsOrLacks)
{
    struct Case
    {
        std::string text;
        stack::SipRequestMethod method;
        int result;
        char const* alarm;
    } const cases[] = {
        {request("SUBSCRIBE", "Max-Forwards: 70\nEvent: presence\nContact: <sip:a@192.0.2.10>\n"),
         stack::SUBSCRIBE, -1, "Max-Forwards header is not applicable for SUBSCRIBE requests"},
        {request("REFER", "Max-Forwards: 70\nContact: <sip:a@192.0.2.10>\n"), stack::REFER, -1,
         "Refer-To header is mandatory for REFER requests"},
        {request("PRACK", "Max-Forwards: 70\n"), stack::PRACK, -1,
         "RAck header is mandatory for PRACK requests"},
        {request("MESSAGE", "Max-Forwards: 70\n"), stack::MESSAGE, 0, nullptr},
        {request("BYE", "Max-Forwards: 70\n"), stack::NOT_VALID, -1, nullptr},
        {request("BYE", "Max-Forwards: 70\n"), stack::NO_METHOD, -1, nullptr},
    };
    for (Case const& c : cases) {
        Reports reports;
        auto r = received<CRequest>(c.text);
        EXPECT_EQ(check(*r, c.method), c.result) << c.text;
        if (c.alarm) {
            EXPECT_THAT(reports.alarms, Contains(HasSubstr(c.alarm))) << c.text;
        }
    }
}

TEST(RequestTable, GivesAnOptionsWithoutMaxForwardsSeventyHopsAndTracesTheMissingAccept)
{
    Reports reports;
    auto r = received<CRequest>(request("OPTIONS"));
    ASSERT_EQ(check(*r, stack::OPTIONS), 0);
    EXPECT_EQ(r->getHeaderCountFromSipMessage(SipHdrTypeMaxforwards), 1u);
    EXPECT_NE(r->m_ulRequestHeadersSet & 0x80, 0u);
    EXPECT_THAT(reports.traces, Contains(HasSubstr("Accept header SHOULD be sent in OPTIONS requests")));
}

TEST(RequestTable, WantsAContentTypeOnlyWithABody)
{
    Reports reports;
    std::string text = request("MESSAGE", "Max-Forwards: 70\n");
    text.replace(text.find("Content-Length: 0\n\n"), std::string("Content-Length: 0\n\n").size(),
                 "Content-Length: 5\n\nhello");
    auto r = received<CRequest>(text);
    EXPECT_EQ(check(*r, stack::MESSAGE), -1);
    EXPECT_THAT(
        reports.alarms,
        Contains(HasSubstr("Content-Type header is mandatory for MESSAGE requests that contain a body")));
}

TEST(RequestTable, LeavesTheContactOfAnInviteToAHostNameForAfterResolution)
{
    Reports reports;
    auto r = received<CRequest>(request("INVITE", "Max-Forwards: 70\n"));
    r->setRemoteHost("proxy.example.net");
    EXPECT_EQ(check(*r, stack::INVITE), 0);
    EXPECT_EQ(r->getContactHeadersCount(), 0u);
}

TEST(RequestTable, GivesTheOwnContactTheTransportOfTheRequest)
{
    struct Case
    {
        CTransport::_TransportProtocol protocol;
        char const* scheme;
        stack::SipAddrSpecType type;
        char const* transport;
    } const cases[] = {
        {CTransport::UDP, "sip:", stack::SipAddrSpecSip, nullptr},
        {CTransport::TCP, "sip:", stack::SipAddrSpecSip, "TCP"},
        {CTransport::TLS, "sip:", stack::SipAddrSpecSip, "TLS"},
        {CTransport::TLS, "sips:", stack::SipAddrSpecSips, nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + stack::TransportProtocolChars[c.protocol]);
        std::string text = request("INVITE", "Max-Forwards: 70\n");
        text.replace(0, text.find("bob@"), std::string("INVITE ") + c.scheme);
        auto r = received<CRequest>(text);
        r->setRemoteHost("192.0.2.7");
        r->setProtocol(c.protocol);
        ASSERT_EQ(check(*r, stack::INVITE), 0);
        CSipContact const* contact = r->getContactAtIndex(0);
        ASSERT_NE(contact, nullptr);
        ASSERT_NE(contact->getAddrSpec(), nullptr);
        EXPECT_EQ(contact->getAddrSpec()->getType(), c.type);
        EXPECT_STREQ(contact->getAddrSpec()->getTransportParamAsString(), c.transport);
    }
}

TEST(ReceivedRequest, IsNotConformWithoutVia)
{
    Reports reports;
    std::string text = request("OPTIONS");
    text.erase(text.find("Via:"), text.find("From:") - text.find("Via:"));
    auto r = received<CRequest>(text);
    EXPECT_EQ(r->isConform(), 0);
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("[CRequest::isConform] Via")));
    EXPECT_EQ(received<CRequest>(request("OPTIONS"))->isConform(), 1);
}

TEST(ReceivedRequest, NamesTheFirstMissingHeaderThatEveryRequestCarriesAsItIsNow)
{
    auto withoutLines = [](std::initializer_list<char const*> names) {
        std::string text = request("OPTIONS");
        for (char const* name : names) {
            std::size_t const at = text.find(std::string("\n") + name) + 1;
            text.erase(at, text.find('\n', at) + 1 - at);
        }
        return text;
    };
    struct Case
    {
        std::string text;
        char const* alarm;
    } const cases[] = {
        {withoutLines({"Call-ID:"}), "Call-ID"}, {withoutLines({"From:"}), "From"},
        {withoutLines({"To:"}), "To"},           {withoutLines({"CSeq:"}), "CSeq"},
        {withoutLines({"Via:", "To:"}), "To"}, // in the order Call-ID, From, To, CSeq, Via
    };
    for (Case const& c : cases) {
        Reports reports;
        EXPECT_EQ(received<CRequest>(c.text)->isConform(), 0) << c.alarm;
        std::vector<std::string> checks;
        for (std::string const& alarm : reports.alarms)
            if (alarm.find("[CRequest::isConform]") != std::string::npos)
                checks.push_back(alarm);
        EXPECT_THAT(checks, ElementsAre(EndsWith(std::string("[CRequest::isConform] ") + c.alarm)));
    }
    // A header taken out after the request was read is missing too.
    Reports reports;
    auto r = received<CRequest>(request("OPTIONS"));
    ASSERT_EQ(r->isConform(), 1);
    ASSERT_EQ(r->deleteHeadersInSipMessage(SipHdrTypeCseq), 0);
    EXPECT_EQ(r->isConform(), 0);
    EXPECT_THAT(reports.alarms, Contains(EndsWith("[CRequest::isConform] CSeq")));
}
