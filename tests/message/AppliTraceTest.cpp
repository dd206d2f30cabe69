// The application trace: each message of a dialog written once, by the stack or the application.

#include "MessageTesting.h"

#include <tcl.h>

using namespace testing;
using namespace testing_message;

namespace {

// The text is converted to the system encoding, which the host's Tcl gives.
class AppliTrace : public Test
{
protected:
    // Runs once, before the first test of the suite, because Tcl is set up for the whole process
    // and not for each message.
    static void SetUpTestSuite() { Tcl_FindExecutable(nullptr); } // as every Tcl host does first
};

// Both calls return 0 whether or not they write, so the result does not tell who wrote the
// message; only the records do. For a received INVITE the stack's call leaves them empty and the
// application's call adds one.
TEST_F(AppliTrace, AReceivedInviteIsTheApplicationsToWrite)
{
    auto invite = receivedSample("invite.sip");
    invite->setRemoteHost("192.0.2.10");
    invite->setRemoteEmitPort(5062);
    Reports reports;
    EXPECT_EQ(invite->traceMsgIfAppliTraceByStack(nullptr, 0, CTransport::UDP), 0);
    EXPECT_THAT(reports.records, IsEmpty());
    EXPECT_EQ(invite->traceMsgIfAppliTraceByOther(nullptr, 0, CTransport::UDP), 0);
    ASSERT_THAT(reports.records, SizeIs(1));
    EXPECT_THAT(reports.records[0],
                StartsWith("RECEIVE MESSAGE FROM NETWORK (192.0.2.10:5062 [UDP]) (BUFF LEN = "));
    EXPECT_THAT(reports.records[0],
                HasSubstr(")\n----------------------utf8-----------------------\nINVITE sip:"));
    // The closing rule follows the last CRLF of the body directly; the trace adds no line break of
    // its own.
    EXPECT_THAT(reports.records[0],
                EndsWith("a=sendrecv\r\n-------------------------------------------------"));
}

// The reverse of the INVITE: here the application's call returns 0 and writes nothing, and the
// stack's call writes. ElementsAre also fixes the count and order, one record for each message.
TEST_F(AppliTrace, AReceivedByeAndResponseAreTheStacksToWrite)
{
    auto bye = received<CRequest>(request("BYE"));
    auto ok = received<CResponse>(sample("ok.sip"));
    Reports reports;
    EXPECT_EQ(bye->traceMsgIfAppliTraceByOther(nullptr, 0, CTransport::UDP), 0);
    EXPECT_THAT(reports.records, IsEmpty());
    EXPECT_EQ(bye->traceMsgIfAppliTraceByStack(nullptr, 0, CTransport::UDP), 0);
    EXPECT_EQ(ok->traceMsgIfAppliTraceByStack(nullptr, 0, CTransport::UDP), 0);
    EXPECT_THAT(reports.records, ElementsAre(HasSubstr("\nBYE sip:"), HasSubstr("\nSIP/2.0 200 OK")));
}

TEST_F(AppliTrace, AMessageBeingSentIsWrittenByTheStackUnlessForced)
{
    // A response built here is being sent.
    auto request = receivedSample("invite.sip");
    // The response is built on the raw pointer of the request, so the request is declared first
    // and destroyed last.
    BuiltResponse response(request.get(), sample("ok.sip"));
    Reports reports;
    // The length is passed beside the text: 18 characters of status line and 4 for the two CRLFs
    // make 22, the number shown as BUFF LEN.
    response.setFormedMessage("SIP/2.0 100 Trying\r\n\r\n", 22);
    EXPECT_EQ(response.traceMsgIfAppliTraceByOther("198.51.100.7", 5060, CTransport::TCP), 0);
    EXPECT_THAT(reports.records, IsEmpty());
    // The forced variant skips the question of whose turn it is, so the same message that was just
    // passed over is written. For a sent message the peer in the record comes from the arguments.
    EXPECT_EQ(response.traceMsgIfAppliTraceByOtherForced("198.51.100.7", 5060, CTransport::TCP), 0);
    EXPECT_THAT(reports.records,
                ElementsAre("SEND MESSAGE TO NETWORK (198.51.100.7:5060 [TCP]) (BUFF LEN = 22)\n"
                            "----------------------utf8-----------------------\n"
                            "SIP/2.0 100 Trying\r\n\r\n"
                            "-------------------------------------------------"));
}

TEST_F(AppliTrace, HidesSrtpKeys)
{
    // response holds the received INVITE here; answer is the message whose trace is checked.
    auto response = receivedSample("invite.sip");
    BuiltResponse answer(response.get(), sample("ok.sip"));
    std::string const text = "SIP/2.0 200 OK\r\n\r\na=crypto:1 AES_CM_128_HMAC_SHA1_80 "
                             "inline:WVNfX19zZW1jdGwgKCkgewkyMjA7fQp9CnVubGVz|2^20|1:4\r\n"
                             "k=base64:c2VjcmV0a2V5\r\n";
    answer.setFormedMessage(text.c_str(), static_cast<int>(text.size()));
    Reports reports;
    EXPECT_EQ(answer.traceMsgIfAppliTraceByStack("198.51.100.7", 5060, CTransport::UDP), 0);
    ASSERT_THAT(reports.records, SizeIs(1));
    // The key goes but its surroundings stay, so a reader still sees that one was there: "inline:"
    // is kept, and the twelve characters after "base64:" become twelve asterisks with the CRLF
    // intact.
    EXPECT_THAT(reports.records[0], Not(HasSubstr("WVNfX19zZW1jdGwg")));
    EXPECT_THAT(reports.records[0], HasSubstr("inline:"));
    EXPECT_THAT(reports.records[0], HasSubstr("k=base64:************\r\n"));
    // Masking has to work on a copy. If it changed the formed message itself, the peer would
    // receive asterisks for its key.
    EXPECT_EQ(
        std::string(answer.getFormedMessage(), static_cast<std::size_t>(answer.getFormedMessageLength())),
        text); // what is sent and captured stays whole
}

TEST_F(AppliTrace, WritesEveryFormedByteAndItsStoredLength)
{
    auto request = receivedSample("invite.sip");
    BuiltResponse response(request.get(), sample("ok.sip"));
    // The explicit count is needed because the body holds a zero byte, where a plain C string
    // would end. It adds up as 16 for the status line, 19 for Content-Length, 2 for the empty line
    // and 5 for the body: 42.
    std::string const text("SIP/2.0 200 OK\r\nContent-Length: 4\r\n\r\nab\0cd", 42);
    response.setFormedMessage(text.data(), static_cast<int>(text.size()));
    Reports reports;
    EXPECT_EQ(response.traceMsgIfAppliTraceByStack("198.51.100.7", 5060, CTransport::UDP), 0);
    // The expected text is joined as a std::string, so the zero byte and the "cd" after it are
    // compared as well. A trace that stopped at the zero would lose them.
    EXPECT_THAT(reports.records,
                ElementsAre("SEND MESSAGE TO NETWORK (198.51.100.7:5060 [UDP]) (BUFF LEN = 42)\n"
                            "----------------------utf8-----------------------\n" +
                            text + "-------------------------------------------------"));
}

TEST_F(AppliTrace, AMessageWithoutTextCannotBeWritten)
{
    // The cast gives the null a type, which selects the constructor that takes a dialog.
    CRequest empty(nullptr, static_cast<CDialog*>(nullptr), &configuration());
    // Even the forced call gives -1, since forcing settles who writes and not whether there is
    // anything to write.
    EXPECT_EQ(empty.traceMsgIfAppliTraceByStackForced(nullptr, 0, CTransport::UDP), -1);
    EXPECT_EQ(empty.isAppliTraceEnabled(), 0); // no dialog
}

} // namespace
