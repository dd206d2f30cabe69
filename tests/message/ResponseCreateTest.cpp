// A response made for a received request: what it copies, the tag it gets, where it goes and
// what the table of responses lets through.

#include "MessageTesting.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/core/CSipVia.h>
#include <sip/headers/routing/CSipRecordRoute.h>
#include <sip/headers/routing/CSipServiceRoute.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/services/CReplyService.h>
#include <sip/services/CService.h>
#include <sip/stack/CSipAddrSpec.h>

using namespace testing_message;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Holds all that one creation needs and leaves behind. The response is made from a raw pointer to
// the request, so the request is kept here beside it. result starts at -1, so a creation that
// never ran cannot pass for a success.
struct Answer
{
    std::unique_ptr<CRequest> request;
    CResponse* response = nullptr;
    int result = -1;
    CContextID context;

    // The destructor body runs before the members are destroyed, so the response is released while
    // its request and context still exist.
    ~Answer() { CMessage::release(response); }
};

// Runs the whole path from wire text to response: parse the request, construct the response on it,
// then create it with the given code. The context is both input and output: a tag set in it
// beforehand is used, and the finished context is copied back into it. Pass 0 for stopOnError to
// let creation go on after an error.
void answer(Answer& a, std::string const& text, int code, char stopOnError = 1)
{
    a.request = received<CRequest>(text);
    // The cast gives the null pointer a type, so that the constructor taking a transaction is
    // chosen although there is none.
    a.response = new CResponse(a.request.get(), static_cast<CTransaction*>(nullptr), &configuration());
    a.result = a.response->create(code, a.context, nullptr, nullptr, nullptr, stopOnError);
}

} // namespace

TEST(ResponseCreation, RingingCopiesTheRequestAndTagsTheDialog)
{
    Reports reports;
    Answer a;
    // The To of the sample INVITE has no tag, so the 32 characters checked below were generated by
    // the creation.
    answer(a, sample("invite.sip"), 180);
    ASSERT_EQ(a.result, 0);
    EXPECT_EQ(a.response->getResponse(), 180);
    ASSERT_NE(a.response->getTo(), nullptr);
    ASSERT_NE(a.response->getTo()->getTag(), nullptr);
    EXPECT_EQ(std::string(a.response->getTo()->getTag()).size(), 32u);
    // Both Via headers have to come back in the order received, because the answer retraces the
    // request's path. The topmost one, edge.example.net, also supplies the destination, and 5060
    // is its port.
    ASSERT_EQ(a.response->getViaHeadersCount(), 2u);
    EXPECT_STREQ(a.response->getViaAtIndex(0)->getSentByHost(), "edge.example.net");
    EXPECT_STREQ(a.response->getViaAtIndex(1)->getSentByHost(), "192.0.2.10");
    EXPECT_EQ(a.response->getRecordRouteHeadersCount(), 1u);
    EXPECT_STREQ(a.response->getRemoteHost(), "edge.example.net");
    EXPECT_EQ(a.response->getRemotePort(), 5060);
    // The caller learns the new tag through its context. It has to equal the one on the wire, or
    // later requests of the dialog would not match.
    EXPECT_STREQ(a.context.getLocalTag(), a.response->getTo()->getTag());
}

TEST(ResponseCreation, TryingKeepsTheToAsItCameAndEchoesTheTimestamp)
{
    Reports reports;
    Answer a;
    answer(a, request("OPTIONS", "Timestamp: 54\n"), 100);
    ASSERT_EQ(a.result, 0);
    // A 100 sets up no dialog, so no tag is added to To, unlike the 180 above.
    EXPECT_EQ(a.response->getTo()->getTag(), nullptr);
    EXPECT_EQ(a.response->getHeaderCountFromSipMessage(SipHdrTypeTimestamp), 1u);
    EXPECT_EQ(a.response->getRecordRouteHeadersCount(), 0u);
}

TEST(ResponseCreation, TwoTagsOfOneSecondDiffer)
{
    Reports reports;
    Answer first, second;
    // The two requests are identical and are answered one right after the other, so neither the
    // request nor a clock counting in seconds can tell the tags apart.
    answer(first, request("OPTIONS"), 200);
    answer(second, request("OPTIONS"), 200);
    ASSERT_EQ(first.result, 0);
    ASSERT_EQ(second.result, 0);
    EXPECT_STRNE(first.response->getTo()->getTag(), second.response->getTo()->getTag());
}

TEST(ResponseCreation, AnOkToCancelWithoutTagGetsNone)
{
    Reports reports;
    Answer a;
    // The same code 200 does get a tag for OPTIONS, so it is the CANCEL method that makes the
    // difference here.
    answer(a, request("CANCEL"), 200);
    ASSERT_EQ(a.result, 0);
    EXPECT_EQ(a.response->getTo()->getTag(), nullptr);
}

TEST(ResponseCreation, GoesToTheReceivedAddressAndRportOverUdpButTheViaPortOverTcp)
{
    // Over UDP the host is maddr if given, then received, then the sent-by host. Over TCP and TLS
    // maddr is passed over, but received still counts. rport replaces the port over UDP alone, and
    // only beside a received: the row with rport=6000 and no received stays at 5070. A value of
    // 70000 lies beyond the highest port, 65535, and is ignored. Where the Via names no port at
    // all, as in the maddr row, 5060 is used.
    struct Case
    {
        char const* via;
        char const* host;
        int port;
    } const cases[] = {
        {"SIP/2.0/UDP 192.0.2.10:5070;received=198.51.100.7;rport=6000;branch=z9hG4bK1", "198.51.100.7",
         6000},
        {"SIP/2.0/TCP 192.0.2.10:5070;received=198.51.100.7;rport=6000;branch=z9hG4bK1", "198.51.100.7",
         5070},
        {"SIP/2.0/UDP 192.0.2.10;maddr=239.0.0.9;received=198.51.100.7;branch=z9hG4bK1", "239.0.0.9", 5060},
        // Names in any case, the first of a name counting; a bad or valueless rport keeps the port.
        {"SIP/2.0/UDP 192.0.2.10:5070;RPort=6001;rport=6000;Received=198.51.100.8;received=198.51.100.7;"
         "branch=z9hG4bK1",
         "198.51.100.8", 6001},
        {"SIP/2.0/UDP 192.0.2.10:5070;received=198.51.100.7;rport=70000;branch=z9hG4bK1", "198.51.100.7",
         5070},
        {"SIP/2.0/UDP 192.0.2.10:5070;rport;received=198.51.100.7;branch=z9hG4bK1", "198.51.100.7", 5070},
        {"SIP/2.0/UDP 192.0.2.10:5070;rport=6000;branch=z9hG4bK1", "192.0.2.10", 5070},
        {"SIP/2.0/TCP 192.0.2.10:5070;maddr=239.0.0.9;branch=z9hG4bK1", "192.0.2.10", 5070},
        {"SIP/2.0/TLS 192.0.2.10:5071;received=198.51.100.7;rport=6000;branch=z9hG4bK1", "198.51.100.7",
         5071},
    };
    for (Case const& c : cases) {
        // A new Reports for each row keeps the messages of one case from mixing with those of the
        // next.
        Reports reports;
        std::string text = request("OPTIONS");
        // The Via text has to match the one in the request template exactly, since a failed find
        // would make replace throw. Only the Via differs between rows, so it alone explains a
        // different destination.
        text.replace(text.find("SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1"),
                     std::string("SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1").size(), c.via);
        Answer a;
        answer(a, text, 200);
        ASSERT_EQ(a.result, 0) << c.via;
        EXPECT_STREQ(a.response->getRemoteHost(), c.host) << c.via;
        EXPECT_EQ(a.response->getRemotePort(), c.port) << c.via;
    }
}

TEST(ResponseCreation, WithoutViaStopsAtTheDestinationEvenWhenErrorsGoOn)
{
    Reports reports;
    std::string text = request("OPTIONS");
    // Cuts everything from "Via:" up to "From:", which works because the Via stands directly
    // before From in the template.
    text.erase(text.find("Via:"), text.find("From:") - text.find("Via:"));
    Answer a;
    // The final 0 asks creation to carry on after errors. A missing Via is fatal even so, because
    // without it there is no address to send the response to.
    answer(a, text, 200, 0);
    EXPECT_EQ(a.result, -1);
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("No Via header in previous request")));
    EXPECT_FALSE(a.response->isValid());
}

TEST(ResponseTable, RefusesWhatItsCodeNeedsAndLetsAServiceRouteThroughARegistration)
{
    // alarm is null where the response is let through. The need depends on method as well as code:
    // 420 is refused for INVITE without Unsupported but passes for MESSAGE, and 405 for INVITE
    // needs Allow.
    struct Case
    {
        char const* method;
        int code;
        int result;
        char const* alarm;
    } const cases[] = {
        {"INVITE", 405, -1, "Allow header is mandatory for 405/INVITE responses"},
        {"INVITE", 420, -1, "Unsupported header is mandatory for 420/INVITE responses"},
        {"MESSAGE", 420, 0, nullptr},
        {"SUBSCRIBE", 489, -1, "AllowEvents header is mandatory"},
        {"INVITE", 422, -1, "Min-SE header is mandatory"},
        {"REGISTER", 423, -1, "Min-Expires header is mandatory"},
        {"OPTIONS", 486, 0, nullptr},
        {"INVITE", 200, 0, nullptr},
    };
    // The table holds whether the stack traces or not (a missing header it SHOULD carry is only
    // traced).
    for (unsigned int const traces : {~0u, 0u}) {
        for (Case const& c : cases) {
            // ~0u turns every trace bit on and 0u turns them all off. The alarms are expected in
            // both rounds, so a mandatory header has to be checked and reported whatever the trace
            // mask says.
            Reports reports(traces);
            Answer a;
            answer(a, request(c.method), c.code);
            EXPECT_EQ(a.result, c.result) << c.method << " " << c.code << " traces " << traces;
            if (c.alarm) {
                EXPECT_THAT(reports.alarms, Contains(HasSubstr(c.alarm))) << c.method << " " << c.code;
            }
            // The stack's own Contact goes into a 2xx to an INVITE.
            if (c.result == 0) {
                // The accepted rows are MESSAGE 420, OPTIONS 486 and INVITE 200, so comparing with
                // code 200 is enough to single out the 2xx to an INVITE. The other two must carry
                // no Contact.
                EXPECT_EQ(a.response->getContactHeadersCount() > 0, c.code == 200)
                    << c.method << " " << c.code;
            }
        }
    }
}

TEST(ReceivedResponse, IsConformOnlyWithWhatItsCodeMustCarry)
{
    std::string const head = "SIP/2.0 ";
    std::string const rest = "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
                             "From: <sip:ana@example.com>;tag=a1\n"
                             "To: <sip:bob@example.net>;tag=b1\n"
                             "Call-ID: c1@192.0.2.10\n";
    // The method is read from CSeq, as a response has no request line. That is why the same 200
    // needs a Contact for INVITE, and why the last two rows differ in that header alone.
    struct Case
    {
        std::string text;
        int conform;
        char const* alarm;
    } const cases[] = {
        {head + "401 Unauthorized\n" + rest + "CSeq: 1 REGISTER\nContent-Length: 0\n\n", 0,
         "WWW-Authenticate for 401"},
        {head + "200 OK\n" + rest + "CSeq: 1 INVITE\nContent-Length: 0\n\n", 0, "Contact for 2xx/INVITE"},
        {head + "200 OK\n" + rest + "CSeq: 1 INVITE\nContact: <sip:bob@192.0.2.20>\nContent-Length: 0\n\n", 1,
         nullptr},
    };
    for (Case const& c : cases) {
        // Reports has to exist before the message is parsed and checked, so that an alarm raised
        // at either step is collected.
        Reports reports;
        auto response = received<CResponse>(c.text);
        EXPECT_EQ(response->isConform(), c.conform) << c.text;
        if (c.alarm) {
            EXPECT_THAT(reports.alarms, Contains(HasSubstr(c.alarm)));
        }
    }
}

TEST(ReceivedResponse, FindsAnUnsupportedTagInAnyCase)
{
    Reports reports;
    auto response = received<CResponse>("SIP/2.0 420 Bad Extension\n"
                                        "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
                                        "From: <sip:ana@example.com>;tag=a1\n"
                                        "To: <sip:bob@example.net>;tag=b1\n"
                                        "Call-ID: c1@192.0.2.10\nCSeq: 1 INVITE\n"
                                        "Unsupported: timer\nContent-Length: 0\n\n");
    // Tags are compared without regard to case, so "Timer" finds "timer". A tag that is not listed
    // and a null pointer both give 0.
    EXPECT_EQ(response->isUnsupported("Timer"), 1);
    EXPECT_EQ(response->isUnsupported("100rel"), 0);
    EXPECT_EQ(response->isUnsupported(nullptr), 0);
}

TEST(ResponseTable, LetsARegistrarSendItsServiceRouteInA2xxOnly)
{
    // Stands in for a registrar's own service: create() runs it on the response, where it puts a
    // Service-Route straight into the core message. The table then judges the result, letting the
    // header pass in the 200 and failing the creation for the 403.
    class PuttingServiceRoute : public CService
    {
    public:
        int applyToMessage(CMessage* message) override
        {
            CSipAddrSpec const uri("sip:orig@scscf.example.net;lr");
            CSipServiceRoute const route(nullptr, &uri);
            SipError err = E_NO_ERROR;
            return sip_setHeader(message->getSipMessage(), route.getCoreHeader(), &err) ? 0 : -1;
        }
    } service;
    // The list holds only the address of the service, which therefore has to live until the last
    // create() in the loop is done.
    CBrvList services;
    services.push_back(&service);
    for (int const code : {200, 403}) {
        Reports reports;
        // The helper needs its full name because the new local variable request already hides it
        // inside its own initializer.
        auto request = received<CRequest>(::testing_message::request("REGISTER"));
        auto* response = new CResponse(request.get(), static_cast<CTransaction*>(nullptr), &configuration());
        CContextID ctx;
        EXPECT_EQ(response->create(code, ctx, &services, nullptr, nullptr, 1), code == 200 ? 0 : -1) << code;
        // Released by hand because no Answer owns it, and before the request it was made from goes
        // out of scope at the end of the round.
        CMessage::release(response);
    }
}

TEST(ResponseCreation, TracesHowItsToTagAndDisplayNameWereFound)
{
    Reports reports;
    Answer fromContext;
    // The tag has to be in the context before creation starts. It is then taken as it is, which
    // the traces show as check2, and the step that traces check4 is not reached.
    fromContext.context.setLocalTag("b7");
    answer(fromContext, request("OPTIONS"), 200);
    ASSERT_EQ(fromContext.result, 0);
    EXPECT_STREQ(fromContext.response->getTo()->getTag(), "b7");
    EXPECT_THAT(reports.traces, Contains(HasSubstr("[CResponse::createToHeader] ETH1 log: check2")));
    EXPECT_THAT(reports.traces, Not(Contains(HasSubstr("ETH1 log: check4"))));

    // Clearing is needed because the check2 trace of the first half would otherwise break the
    // Not(Contains) below.
    reports.clear();
    Answer made;
    CReplyService reply("Bob");
    CBrvList services;
    services.push_back(&reply);
    // answer() passes no services, so the steps are written out here to hand over the reply
    // service. With an empty context the tag takes the other way through createToHeader, check4
    // instead of check2, and the service supplies the display name.
    made.request = received<CRequest>(request("OPTIONS"));
    made.response = new CResponse(made.request.get(), static_cast<CTransaction*>(nullptr), &configuration());
    ASSERT_EQ(made.response->create(200, made.context, &services, nullptr, nullptr, 1), 0);
    for (char const* step : {"check1", "check4", "check5", "ends"})
        EXPECT_THAT(reports.traces,
                    Contains(HasSubstr(std::string("[CResponse::createToHeader] ETH1 log: ") + step)))
            << step;
    EXPECT_THAT(reports.traces, Not(Contains(HasSubstr("ETH1 log: check2"))));
    EXPECT_STREQ(made.response->getTo()->getDisplayName(), "Bob");
}

TEST(ResponseCreation, ItsHeadersAndItsContextStayItsOwnWhenEitherMessageIsEdited)
{
    Reports reports;
    Answer a;
    answer(a, sample("invite.sip"), 200);
    ASSERT_EQ(a.result, 0);
    CRequest& request = *a.request;
    CResponse& response = *a.response;
    // The values are kept as strings of their own, so the comparisons below do not rest on
    // pointers into objects that are being edited.
    std::string const callId = request.getCallId()->getValue();
    std::string const fromTag = request.getFrom()->getTag();
    std::string const toTag = response.getTo()->getTag();
    CContextID const& own = *response.getContext();
    EXPECT_STREQ(own.getCallID()->getValue(), callId.c_str());
    EXPECT_STREQ(own.getLocalTag(), toTag.c_str());
    EXPECT_STREQ(own.getRemoteTag(), fromTag.c_str());
    // The tag was added to the response's To alone. If both messages shared one header, it would
    // show up here in the request.
    EXPECT_EQ(request.getTo()->getTag(), nullptr);

    // Edits of the request reach neither the response nor the context it made.
    ASSERT_EQ(request.getCallId()->setValue("changed@192.0.2.10"), 0);
    ASSERT_EQ(request.getFrom()->setTag("changed"), 0);
    ASSERT_EQ(request.getTo()->setTag("changed"), 0);
    EXPECT_STREQ(response.getCallId()->getValue(), callId.c_str());
    EXPECT_STREQ(response.getFrom()->getTag(), fromTag.c_str());
    EXPECT_STREQ(response.getTo()->getTag(), toTag.c_str());
    EXPECT_STREQ(own.getCallID()->getValue(), callId.c_str());
    EXPECT_STREQ(own.getRemoteTag(), fromTag.c_str());

    // Nor do the response's own edits reach the request.
    ASSERT_EQ(response.getCSeq()->setCSeqNumber(77), 0);
    ASSERT_EQ(response.getFrom()->setTag("edited"), 0);
    unsigned int number = 0;
    request.getCSeq()->getCSeqNumber(number);
    EXPECT_NE(number, 77u);
    EXPECT_STREQ(request.getFrom()->getTag(), "changed");
}

// A caller whose context goes at once (the automatic 100) gets no copy of a valid context, and the
// mark lasts one creation; a context that is not valid is still copied, so that the caller sees
// why.
TEST(ResponseCreation, LeavesTheContextOfACallerThatLetsItGoAsItWasWhenItsOwnIsValid)
{
    Reports reports;
    Answer a;
    a.request = received<CRequest>(request("INVITE"));
    a.response = new CResponse(a.request.get(), static_cast<CTransaction*>(nullptr), &configuration());
    // Has to be called before create(), as it affects the next creation only. The response's own
    // context is still filled in and valid; the caller's stays empty.
    a.response->leaveCallerContextOnCreation();
    ASSERT_EQ(a.response->create(100, a.context, nullptr, nullptr, nullptr, 1), 0);
    EXPECT_EQ(a.context.getCallID(), nullptr);
    EXPECT_EQ(a.context.getTransactionKey(), nullptr);
    EXPECT_EQ(a.response->getContext()->isValid(), 1);
    EXPECT_STREQ(a.response->getContext()->getTransactionKey(), "z9hG4bK1");

    // The same call without a new mark now copies the context out, which shows that the mark was
    // used up by the first creation.
    ASSERT_EQ(a.response->create(100, a.context, nullptr, nullptr, nullptr, 1), 0);
    ASSERT_NE(a.context.getCallID(), nullptr);
    EXPECT_STREQ(a.context.getCallID()->getValue(), "c1@192.0.2.10");
    EXPECT_STREQ(a.context.getTransactionKey(), "z9hG4bK1");

    Answer invalid;
    // This request has no Call-ID, so the context made from it cannot be valid.
    invalid.request = received<CRequest>("OPTIONS sip:bob@example.net SIP/2.0\n"
                                         "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK2\n"
                                         "From: <sip:ana@example.com>;tag=a1\n"
                                         "To: <sip:bob@example.net>\n"
                                         "CSeq: 1 OPTIONS\n"
                                         "Content-Length: 0\n\n");
    invalid.response =
        new CResponse(invalid.request.get(), static_cast<CTransaction*>(nullptr), &configuration());
    invalid.response->leaveCallerContextOnCreation();
    // stopOnError is 0, so creation goes on past the missing header. The result is not checked, as
    // only the context handed back matters here.
    invalid.response->create(200, invalid.context, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(invalid.context.isValid(), 0);
    // A context that was never filled would be invalid too. The local address and the branch as
    // transaction key prove that this one was really copied, despite the mark.
    ASSERT_NE(invalid.context.getLocalAddress(), nullptr);
    EXPECT_STREQ(invalid.context.getTransactionKey(), "z9hG4bK2");
}
