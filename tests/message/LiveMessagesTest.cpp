// The registries of live requests and responses, and how a message's life shows in the traces.

#include "MessageTesting.h"

#include <sip/platform/support/CBrvMapByStr.h>
#include <sip/stack/MessageRegistries.h>

using namespace testing_message;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Follows requests and responses from construction to deletion through the registries in stack,
// the reference counts and the traces. A message is filed under its instance number while it
// lives, and the release by its last holder deletes it and takes it out. A response holds a
// reference on its request, and a CANCEL on the request it cancels, so the end of one message
// shows in the count of another. Each class numbers its messages from a static counter, which one
// test sets back to make a number occur twice.
CRequest* newRequest()
{
    return new CRequest(nullptr, static_cast<CTransaction*>(nullptr), &configuration());
}

// The casts choose the constructor: a bare null would fit the transaction overload as well as the
// dialog one.
CResponse* newResponse()
{
    return new CResponse(static_cast<CRequest*>(nullptr), static_cast<CTransaction*>(nullptr),
                         &configuration());
}

// The registries are searched with an int, while the instance number is an unsigned long, hence
// the narrowing.
int key(CMessage const* message)
{
    return static_cast<int>(message->getInstNumber());
}

} // namespace

TEST(LiveMessages, AreFiledUnderTheirNumbersWhileTheyLive)
{
    CRequest* request = newRequest();
    CResponse* response = newResponse();
    EXPECT_EQ(stack::m_pRequests->find(key(request)), request);
    EXPECT_EQ(stack::m_pResponses->find(key(response)), response);
    // The keys are taken before the release, since the messages are gone afterwards and cannot be
    // asked for their numbers.
    int const requestKey = key(request);
    int const responseKey = key(response);
    CMessage::release(request);
    CMessage::release(response);
    EXPECT_EQ(stack::m_pRequests->find(requestKey), nullptr);
    EXPECT_EQ(stack::m_pResponses->find(responseKey), nullptr);
}

TEST(LiveMessages, OfAWrappedNumberLeaveTheOlderMessageItsEntry)
{
    CRequest* older = newRequest();
    // Puts the counter one below the number of the living request, so that the next request gets
    // that number again: for 42 the counter becomes 41 and the new request is 42 as well.
    CRequest::m_ulCRequestCpt = older->getInstNumber() - 1;
    CRequest* newer = newRequest();
    ASSERT_EQ(newer->getInstNumber(), older->getInstNumber());
    CMessage::release(newer);
    // The end of the newer message may remove an entry only if it is its own. Removal by number
    // alone would make the older request, still alive, impossible to find.
    EXPECT_EQ(stack::m_pRequests->find(key(older)), older);
    CMessage::release(older);

    CResponse* first = newResponse();
    CResponse::m_ulCResponseCpt = first->getInstNumber() - 1;
    CResponse* second = newResponse();
    ASSERT_EQ(second->getInstNumber(), first->getInstNumber());
    CMessage::release(second);
    EXPECT_EQ(stack::m_pResponses->find(key(first)), first);
    CMessage::release(first);
}

TEST(LiveMessages, DeletedWhileStillHeldAreReported)
{
    Reports reports;
    CRequest* request = newRequest();
    CResponse* response = newResponse();
    // The extra reference stands for a holder that has not let go. A direct delete goes past
    // release, and the destructors report the remaining count as an alarm.
    request->incrRef();
    response->incrRef();
    delete request;
    delete response;
    // The two alarms begin with different numbers, 4 for the request and 2 for the response, so
    // each has its own pattern. The instance number in between varies and is matched as
    // hexadecimal digits.
    EXPECT_THAT(reports.alarms,
                Contains(testing::MatchesRegex("4 [0-9A-F]+ \\[CRequest::~CRequest\\] refCount != 0")));
    EXPECT_THAT(reports.alarms,
                Contains(testing::MatchesRegex("2 [0-9A-F]+ \\[CResponse::~CResponse\\] refCount != 0")));

    // Let go by its last holder, a message is not reported.
    reports.clear();
    CMessage::release(newRequest());
    EXPECT_THAT(reports.alarms, Not(Contains(HasSubstr("refCount"))));
}

TEST(LiveMessages, ShowTheirBirthAndEndInTheTraces)
{
    Reports reports;
    auto invite = received<CRequest>(request("INVITE"));
    auto* ringing = new CResponse(invite.get(), static_cast<CTransaction*>(nullptr), &configuration());
    CContextID context;
    ASSERT_EQ(ringing->create(180, context, nullptr, nullptr, nullptr, 1), 0);
    CMessage::release(ringing);
    // Never created or parsed, this request has no headers, and its closing trace says "no CallId
    // no CSeq" in their place.
    CRequest* empty = newRequest();
    CMessage::release(empty);
    auto ok = received<CResponse>("SIP/2.0 200 OK\n"
                                  "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
                                  "From: <sip:ana@example.com>;tag=a1\n"
                                  "To: <sip:bob@example.net>;tag=b1\n"
                                  "Call-ID: c1@192.0.2.10\nCSeq: 1 INVITE\nContact: <sip:bob@192.0.2.20>\n"
                                  "Content-Length: 0\n\n");

    // Each text is looked for by itself among all the traces, so neither their order nor further
    // traces matter.
    for (char const* expected : {
             "[CRequest::CRequest] Creation of a request (RECEIVED FROM NETWORK)....",
             "[CRequest::CRequest] Creation of a request",
             "[CResponse::CResponse] Creation of a response",
             "[CResponse::CResponse] Creation of a response (RECEIVED FROM NETWORK)",
             "[DBG: CResponse::freeAttributes]",
             "[~CResponse] resp(180) c1@192.0.2.10 ",
             "[CResponse::~CResponse] Previous Request has been deleted",
             "[CResponse::~CResponse Ends]",
             "[~CRequest] req no CallId no CSeq",
             "[CRequest::~CRequest] Ends",
         })
        EXPECT_THAT(reports.traces, Contains(HasSubstr(expected))) << expected;
}

TEST(LiveMessages, ARequestMadeAgainLetsGoOfTheRequestItCancelled)
{
    Reports reports;
    CRequest* cancelled = newRequest();
    CRequest* cancel = newRequest();
    cancel->setCancelledRequest(cancelled);
    // One reference belongs to the test and one to the CANCEL.
    ASSERT_EQ(cancelled->getRef(), 2);
    CContextID context;
    // Making the request again first frees its attributes, and the link to the cancelled request
    // goes with them. The count falls back to the test's own reference, so the release at the end
    // is the last one.
    cancel->create(stack::CANCEL, 1, context, nullptr, nullptr, "sip:bob@192.0.2.20");
    EXPECT_EQ(cancel->getCancelledRequest(), nullptr);
    EXPECT_EQ(cancelled->getRef(), 1);
    EXPECT_THAT(reports.traces, Contains(HasSubstr("[DBG: CRequest::freeAttributes]")));
    EXPECT_THAT(reports.traces, Contains(HasSubstr("[DBG: CRequest::freeAttributes Ends]")));
    CMessage::release(cancel);
    CMessage::release(cancelled);
}

TEST(LiveMessages, AResponseMadeInsideADialogFollowsItsRequestLikeOneOfATransaction)
{
    auto options = received<CRequest>(request("OPTIONS"));
    // The null CDialog pointer selects the constructor for a response inside a dialog. It must
    // take the request, its reference and the registry entry just as the transaction constructor
    // does.
    auto* response = new CResponse(options.get(), static_cast<CDialog*>(nullptr), &configuration());
    EXPECT_EQ(response->getPreviousRequest(), options.get());
    EXPECT_EQ(options->getRef(), 2);
    EXPECT_EQ(response->isClient(), 0);
    EXPECT_EQ(stack::m_pResponses->find(key(response)), response);
    CMessage::release(response);
    // The response has given its reference back, which leaves the one held by options.
    EXPECT_EQ(options->getRef(), 1);
}
