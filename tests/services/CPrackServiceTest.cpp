// The PRACK service: the RAck and the early dialog's routing of a reliable provisional response.

#include "ShapedMessages.h"

#include <sip/headers/routing/CSipRoute.h>
#include <sip/services/CPrackService.h>

using namespace testing_services;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

/// A provisional answer to INVITE with CSeq 4, with the lines given in place of the defaults.
std::string provisional(std::string const& status = "183 Session Progress",
                        std::string const& to = "To: <sip:bob@example.net>;tag=b1\n",
                        std::string const& extra = "Require: 100rel\nRSeq: 17\n",
                        std::string const& routing = "Record-Route: <sip:192.0.2.10;lr>\n"
                                                     "Record-Route: <sip:192.0.2.11;lr>\n"
                                                     "Contact: <sip:192.0.2.4>\n")
{
    // The parts are joined without separators, so to, extra and routing must end each line with
    // its own newline, while status must not have one. An empty part simply drops its lines, which
    // is how the tests leave out Require, RSeq, the routes or the Contact.
    return "SIP/2.0 " + status +
           "\n"
           "Via: SIP/2.0/UDP 192.0.2.1;branch=z9hG4bKinvite4\n"
           "From: <sip:ana@example.com>;tag=a1\n" +
           to +
           "Call-ID: call4@192.0.2.1\n"
           "CSeq: 4 INVITE\n" +
           extra + routing + "Content-Length: 0\n\n";
}

// Keeps one reliable response for the length of a test. The fixture owns the reference it got from
// received and gives it back in the destructor; a service built on the response holds a reference
// of its own.
class Prack : public Creation
{
protected:
    ~Prack() override { CMessage::release(reliable); }
    // The defaults give a 183 with RSeq 17 to CSeq 4 INVITE, hence the RAck value 17 4 INVITE
    // expected below.
    CResponse* reliable = received<CResponse>(provisional());
};

// The tail shared by the expected PRACK texts, with <id> standing where creation generates a tag,
// Call-ID or branch. CSeq 5 is the number the tests pass to create, distinct from the INVITE's 4,
// which belongs in the RAck alone.
std::string const identifiers = "To: <sip:bob@example.net>\n"
                                "From: <sip:ana@example.com>;tag=<id>\n"
                                "Call-ID: <id>@stack.example.com\n"
                                "CSeq: 5 PRACK\n"
                                "Via: SIP/2.0/UDP 192.0.2.1;branch=z9hG4bK<id>\n"
                                "Max-Forwards: 70\n"
                                "Content-Length: 0\n\n";

} // namespace

TEST_F(Prack, AcknowledgesTheResponseAlongTheEarlyDialogsReversedRecordRoute)
{
    CPrackService prack(reliable);
    ASSERT_EQ(create(stack::PRACK, 5, "sip:bob@192.0.2.20", {&prack}), 0);
    EXPECT_EQ(wire(request), "PRACK sip:192.0.2.4 SIP/2.0\n"
                             "Route: <sip:192.0.2.11;lr>\n"
                             "Route: <sip:192.0.2.10;lr>\n"
                             "RAck: 17 4 INVITE\n" +
                                 identifiers);
    // The request is sent to the first Route, not to the host in its Request-URI.
    EXPECT_STREQ(request->getRemoteHost(), "192.0.2.11");
    // Masking and comparing with the full mask demands that all three bits be set; testing for
    // non-zero would pass with just one.
    EXPECT_EQ(request->m_ulRequestHeadersSet & 0x301, 0x301u);
}

TEST_F(Prack, RoutesOnlyAPrackWithoutRoutesAndOnlyWithAContact)
{
    // Without Record-Route there are no Route headers to write, yet the Contact still becomes the
    // Request-URI.
    CResponse* unrouted =
        received<CResponse>(provisional("180 Ringing", "To: <sip:bob@example.net>;tag=b1\n",
                                        "Require: 100rel\nRSeq: 17\n", "Contact: <sip:192.0.2.4>\n"));
    // With neither Record-Route nor Contact the dialog offers no target, so the URI given to
    // create stays in place and just the RAck is added.
    CResponse* targetless = received<CResponse>(
        provisional("180 Ringing", "To: <sip:bob@example.net>;tag=b1\n", "Require: 100rel\nRSeq: 17\n", ""));
    struct Case
    {
        CResponse* response;
        std::string head;
    } const cases[] = {
        {unrouted, "PRACK sip:192.0.2.4 SIP/2.0\nRAck: 17 4 INVITE\n"},
        {targetless, "PRACK sip:bob@192.0.2.20 SIP/2.0\nRAck: 17 4 INVITE\n"},
    };
    for (Case const& c : cases) {
        CPrackService prack(c.response);
        ASSERT_EQ(create(stack::PRACK, 5, "sip:bob@192.0.2.20", {&prack}), 0);
        EXPECT_EQ(wire(request), c.head + identifiers);
    }
    CMessage::release(unrouted);
    CMessage::release(targetless);

    // Stands in for a caller that sets its own route: it puts one Route into the request before
    // the PRACK service sees it.
    struct OwnRoute : CService
    {
        int applyToMessage(CMessage* m) override
        {
            CSipAddrSpec const uri("sip:192.0.2.77;lr");
            CSipRoute route(nullptr, &uri);
            return static_cast<CRequest*>(m)->setRouteHeaderInSipMessage(&route, 0, 0);
        }
    } own;
    CPrackService prack(reliable);
    // The order of the list matters: own has to run first, so that prack finds a Route already
    // present and leaves the routing alone.
    ASSERT_EQ(create(stack::PRACK, 5, "sip:bob@192.0.2.20", {&own, &prack}), 0);
    // Neither the dialog's routes nor its Contact are used here, although reliable carries both;
    // the RAck is still written.
    EXPECT_EQ(wire(request), "PRACK sip:bob@192.0.2.20 SIP/2.0\n"
                             "Route: <sip:192.0.2.77;lr>\n"
                             "RAck: 17 4 INVITE\n" +
                                 identifiers);
    EXPECT_THAT(reports.traces, Contains(HasSubstr("] there are 1 route headers in the request")));
}

TEST_F(Prack, HoldsOnlyAReliableProvisionalResponse)
{
    // Each entry breaks one condition: 100 is never reliable, 200 is final, the third lacks
    // Require, the fourth lacks the To tag and the last lacks RSeq. The upper-case 100REL is not
    // what fails the last one, as the caseless response further down shows.
    std::string const refused[] = {
        provisional("100 Trying"),
        provisional("200 OK"),
        provisional("180 Ringing", "To: <sip:bob@example.net>;tag=b1\n", "RSeq: 17\n"),
        provisional("180 Ringing", "To: <sip:bob@example.net>\n"),
        provisional("180 Ringing", "To: <sip:bob@example.net>;tag=b1\n", "Require: 100REL\n"),
    };
    for (std::string const& text : refused) {
        CResponse* response = received<CResponse>(text);
        // Clearing makes sure the alarms found below come from this response and not from an
        // earlier pass.
        reports.clear();
        CPrackService built(response);
        EXPECT_THAT(reports.alarms,
                    Contains("4 " + hex(built.getInstNumber()) +
                             " [CPrackService::CPrackService] Received response is not a valid reliable "
                             "provisional response"));
        EXPECT_EQ(create(stack::PRACK, 5, "sip:bob@192.0.2.20", {&built}), -1);
        // This service starts with a good response. After the refused set it fails to apply, so a
        // refusal also drops what was held before instead of keeping it.
        CPrackService set(reliable);
        EXPECT_EQ(set.setReceivedResponse(response), -1);
        EXPECT_EQ(create(stack::PRACK, 5, "sip:bob@192.0.2.20", {&set}), -1);
        EXPECT_THAT(reports.alarms, Contains(HasSubstr("No received reliable provisional response")));
        CMessage::release(response);
    }
    CResponse* caseless = received<CResponse>(
        provisional("180 Ringing", "To: <sip:bob@example.net>;tag=b1\n", "Require: 100REL\nRSeq: 1\n"));
    CPrackService prack;
    // The option tag is matched without regard to case, so 100REL with an RSeq is accepted.
    EXPECT_EQ(prack.setReceivedResponse(caseless), 0);
    CMessage::release(caseless);
    // Null is a valid argument that returns 0, unlike a response that is not reliable.
    EXPECT_EQ(prack.setReceivedResponse(nullptr), 0);
}

TEST_F(Prack, KeepsTheResponseItHoldsWhenGivenItAgainAndRefusesAResponse)
{
    auto* own = received<CResponse>(provisional());
    CPrackService prack(own);
    // Leaves the service with the last reference. Setting the same response again must therefore
    // not release it before taking it anew, or the object would be gone; the count of 1 afterwards
    // also shows that no extra reference is left behind.
    CMessage::release(own);
    EXPECT_EQ(prack.setReceivedResponse(own), 0);
    EXPECT_EQ(own->getRef(), 1);
    ASSERT_EQ(create(stack::PRACK, 5, "sip:bob@192.0.2.20", {&prack}), 0);
    EXPECT_THAT(wire(request), HasSubstr("RAck: 17 4 INVITE\n"));

    // The held response is valid, so the refusal comes from the message being a response to an
    // INVITE.
    EXPECT_EQ(respond(testing_message::request("INVITE"), 200, {&prack}), -1);
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("This service only can be applied to a PRACK request")));
}

TEST(PrackServiceCount, EveryServiceBuiltIsCountedAndGoesAgainWithItsRouteService)
{
    // The total keeps growing over the life of the process, so it is compared with a starting
    // value, while the current count has to fall back to zero.
    unsigned long const total = CPrackService::getTotalNb();
    {
        CPrackService a;
        EXPECT_EQ(CPrackService::getCurrentNb(), 1u);
    }
    EXPECT_EQ(CPrackService::getCurrentNb(), 0u);
    EXPECT_EQ(CPrackService::getTotalNb(), total + 1);
}
