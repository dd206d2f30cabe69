/*
 * Checks what CRequest and CResponse hand out from the core message they wrap, and what they
 * report when there is nothing to hand out. Headers and start lines are shared with the core
 * message by reference count and not copied, so each caller holds a count that it must give back.
 * Failed lookups return null and leave a trace or an alarm, which a recorder catches while it is
 * in scope. The place where a test creates that recorder therefore decides which reports it sees.
 */
#include <sip/headers/core/CSipCallID.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>

#include <gmock/gmock.h>

using namespace testing;

namespace {

// Redirects the process-wide trace host into two lists for as long as it lives. The callbacks hold
// this, so the object must stay where it was built, and nested recorders have to end in reverse
// order to restore the right host.
struct Recorded
{
    // The verbosity is saved in the initialiser list, before the body raises it to all bits; the
    // other way round the old value would be lost.
    Recorded() : saved(verbosity)
    {
        verbosity = ~0u;
        previous = setTraceHost({[this](std::string_view t) { traces.emplace_back(t); },
                                 {},
                                 [this](int level, std::string_view t) {
                                     // Level and text are joined into one string, so an alarm of
                                     // level 2 reads "2 [CMessage::CMessage] ...".
                                     alarms.push_back(std::to_string(level) + " " + std::string(t));
                                 }});
    }
    ~Recorded()
    {
        setTraceHost(previous);
        verbosity = saved;
    }
    unsigned int saved;
    TraceHost previous;
    std::vector<std::string> traces, alarms;
};

// Makes an empty core message of the given type. The tests pass it on to a CRequest or CResponse
// and do not free it themselves.
SipMessage* coreMessage(en_SipMessageType type)
{
    SipMessage* message = nullptr;
    SipError err;
    sip_initSipMessage(&message, type, &err);
    return message;
}

// One configuration for the tests of this file; being static, it outlives the messages that are
// given its address.
CMngData const mngData("/nonexistent/sipvorta.cfg");

TEST(MessageHeaders, AreHandedOutAsCountedShellsByKindAndIndex)
{
    CSipCallID callId("a@b");
    SipMessage* core = coreMessage(SipMessageRequest);
    SipError err;
    sip_setHeader(core, callId.getCoreHeader(), &err);
    CRequest request(core, &mngData);

    HeaderShell shell(request.getHeaderAtIndexFromSipMessage(SipHdrTypeCallId, 0));
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->pHeader, callId.getCoreHeader()->pHeader);
    EXPECT_EQ(static_cast<SipCounted*>(shell->pHeader)->dRefCount, 3u); // the object, the message, the shell

    Recorded recorded;
    // Index 1 is one past the only Call-ID. The recorder was created after the lookup that
    // succeeded, so exactly one trace is expected.
    EXPECT_EQ(request.getHeaderAtIndexFromSipMessage(SipHdrTypeCallId, 1), nullptr);
    char expected[120];
    // The trace begins with the instance number in upper-case hexadecimal, which depends on the
    // requests made before, so the text is built at run time. With 16 digits it needs 104 bytes
    // with its end, within the 120. The reason after the arrow is left open by StartsWith.
    snprintf(expected, sizeof expected,
             "%lX [CMessage::getHeaderAtIndexFromSipMessage(Call-ID, 1)] sip_getHeaderAtIndex FAILED => ",
             request.getInstNumber());
    EXPECT_THAT(recorded.traces, ElementsAre(StartsWith(expected)));
}

TEST(MessageHeaders, NeedAMessageAndItsConfiguration)
{
    Recorded recorded;
    // The recorder has to exist before these two, since the constructors themselves report. A null
    // message gives a trace, a null configuration an alarm of level 2, and both leave the object
    // invalid.
    CRequest noCore(nullptr, &mngData);
    CRequest noConfiguration(coreMessage(SipMessageRequest), nullptr);
    EXPECT_EQ(noCore.isValid(), 0);
    EXPECT_EQ(noConfiguration.isValid(), 0);
    EXPECT_EQ(noConfiguration.getHeaderAtIndexFromSipMessage(SipHdrTypeCallId, 0), nullptr);
    EXPECT_THAT(recorded.traces, Contains("[CMessage::CMessage] pSipMessage parameter is null "));
    EXPECT_THAT(recorded.alarms, Contains("2 [CMessage::CMessage] Invalid Management data"));
}

TEST(StartLines, AreTheMessagesOwnWithACountForTheCaller)
{
    SipMessage* core = coreMessage(SipMessageRequest);
    SipReqLine* line = nullptr;
    SipError err;
    sip_initSipReqLine(&line, &err);
    sip_setReqLine(core, line, &err);
    CRequest request(core, &mngData);
    ReqLineRef got(request.getReqLineFromSipMessage());
    EXPECT_EQ(got.get(), line);
    // Gives up the test's own reference; the message and got still hold theirs.
    sip_freeSipReqLine(line);

    Recorded recorded;
    CResponse response(coreMessage(SipMessageResponse), &mngData);
    EXPECT_EQ(response.getStatusLineFromSipMessage(), nullptr);
    // Checked before invalid is built, because the constructor writes a trace of its own for a
    // null message and ElementsAre would then find two.
    EXPECT_THAT(recorded.traces,
                ElementsAre(HasSubstr("[CResponse::getStatusLineFromSipMessage] sip_getStatusLine FAILED")));
    CRequest invalid(nullptr, &mngData);
    EXPECT_EQ(invalid.getReqLineFromSipMessage(), nullptr);
    EXPECT_THAT(recorded.alarms,
                ElementsAre(EndsWith("[CRequest::getReqLineFromSipMessage] SipMessage is not initialized")));
}

TEST(MessageNumbers, CountEveryRequest)
{
    // The counter belongs to the process and other tests have moved it, so only differences are
    // compared: from 7, say, it goes to 9. Requests without a core message count as well.
    unsigned long const total = CRequest::getTotalRequestsNb();
    CRequest a(nullptr, &mngData), b(nullptr, &mngData);
    EXPECT_EQ(b.getInstNumber(), a.getInstNumber() + 1);
    EXPECT_EQ(CRequest::getTotalRequestsNb(), total + 2);
}

} // namespace
