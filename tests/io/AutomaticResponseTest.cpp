/*
 * Checks how the communicator keeps a final answer to an INVITE so that the ACK for it can be
 * matched to it later. The tests turn the text of an INVITE into a 486, hand it to ioCom and look
 * it up with an ACK built from the same sample, so the two can differ in the To tag alone. The
 * reference count shows who holds the answer: 2 while it is kept, 1 once only the test has it. An
 * answer leaves by removal, by a second one under its key, by a failed send, by its timer or with
 * the communicator.
 */
#include "ReceiveTesting.h"

#include <sip/io/ReceivedMessage.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/parser/SipCore.h>
#include <sip/platform/support/Timer.h>

#include <gtest/gtest.h>

using namespace io_test;
using namespace std::chrono_literals;
using sip::io::Held;

namespace {

// Only the pointer is handed on, not the error; it starts as null, so a decode that stores no
// message yields null.
SipMessage* decoded(std::string const& text)
{
    SipMessage* message = nullptr;
    SipError err = E_NO_ERROR;
    sip_decodeMessageWithoutCallback(text.data(), &message, 0, static_cast<SipU32bit>(text.size()), nullptr,
                                     nullptr, &err);
    return message;
}

class AutomaticResponses : public ::testing::Test, protected ReceiveRoad
{
protected:
    /// A 486 to the INVITE of the Call-ID, with its own To tag.
    Held<CResponse> busy(std::string const& callId, std::string const& extra = "")
    {
        std::string text = request("INVITE", callId, extra);
        text.replace(0, text.find("\r\n"), "SIP/2.0 486 Busy Here");
        // The 23 is the length of the To text searched for. If the sample's To line changes, find
        // returns npos and replace throws.
        text.replace(text.find("To: <sip:bob@127.0.0.1>"), 23, "To: <sip:bob@127.0.0.1>;tag=t1");
        return Held<CResponse>(new CResponse(decoded(text), mng.get()));
    }
    // The default tag is the one that busy() sets, so the ACK matches. Another tag makes it miss,
    // and null leaves the To without a tag.
    Held<CRequest> ack(std::string const& callId, char const* toTag = "t1")
    {
        std::string text = request("ACK", callId);
        if (toTag)
            text.replace(text.find("To: <sip:bob@127.0.0.1>"), 23,
                         std::string("To: <sip:bob@127.0.0.1>;tag=") + toTag);
        return Held<CRequest>(new CRequest(decoded(text), mng.get()));
    }
};

TEST_F(AutomaticResponses, FindTheKeptAnswerByTheKeyOfItsAckOnce)
{
    Held<CResponse> const response = busy("auto1");
    ASSERT_EQ(ioCom->addAutomaticResponse(response.get()), 0);
    EXPECT_EQ(response->getRef(), 2);
    EXPECT_EQ(ioCom->findAutomaticResponse(ack("auto1", "t2").get()), nullptr);
    // Finding neither removes the answer nor adds a reference: the removal below still succeeds,
    // and a single release brings the count back to 1.
    ASSERT_EQ(ioCom->findAutomaticResponse(ack("auto1").get()), response.get());

    EXPECT_EQ(ioCom->removeAutomaticResponse(response.get()), 0);
    CMessage::release(response.get()); // the map's reference, now the caller's
    EXPECT_EQ(response->getRef(), 1);
    EXPECT_EQ(ioCom->removeAutomaticResponse(response.get()), -1);
    EXPECT_EQ(ioCom->findAutomaticResponse(ack("auto1").get()), nullptr);
}

TEST_F(AutomaticResponses, LetTheFirstAnswerGoWhenASecondTakesItsKey)
{
    Held<CResponse> const first = busy("auto2");
    Held<CResponse> const second = busy("auto2");
    ASSERT_EQ(ioCom->addAutomaticResponse(first.get()), 0);
    ASSERT_EQ(ioCom->addAutomaticResponse(second.get()), 0);
    // The map gave up its reference to the first answer when the second replaced it.
    EXPECT_EQ(first->getRef(), 1);
    EXPECT_EQ(ioCom->findAutomaticResponse(ack("auto2").get()), second.get());
    // Another response under the key is not the one kept: nothing is taken out for it.
    EXPECT_EQ(ioCom->removeAutomaticResponse(first.get()), -1);
}

TEST_F(AutomaticResponses, KeepAnAnswerForSixtyFourInitialTimeouts)
{
    // The clock stands before the answer is added, so that the answer's timer runs on test time.
    CTestClock clock;
    Held<CResponse> const response = busy("auto3");
    ASSERT_EQ(ioCom->addAutomaticResponse(response.get()), 0);
    auto const kept = std::chrono::milliseconds(64 * mng->getStackInitialTimeout());
    // Both sides of the limit are checked. With an initial timeout of 500 ms the answer is kept
    // for 32 s: still found at 31.999 s, gone at 32 s.
    clock.advance(kept - 1ms);
    EXPECT_EQ(ioCom->findAutomaticResponse(ack("auto3").get()), response.get());
    clock.advance(1ms);
    EXPECT_EQ(ioCom->findAutomaticResponse(ack("auto3").get()), nullptr);
    EXPECT_EQ(response->getRef(), 1);
}

TEST_F(AutomaticResponses, LetAnAnswerGoWhenItCannotBeSent)
{
    Held<CResponse> const response = busy("auto4");
    ASSERT_EQ(ioCom->addAutomaticResponse(response.get()), 0);
    // The failure is reported to the response alone, yet the communicator lets it go, its
    // reference included.
    response->onSendFailed(503);
    EXPECT_EQ(ioCom->findAutomaticResponse(ack("auto4").get()), nullptr);
    EXPECT_EQ(response->getRef(), 1);
}

TEST_F(AutomaticResponses, AreLetGoWithTheirCommunicatorAndItsTimersWithThem)
{
    CTestClock clock;
    Held<CResponse> const response = busy("auto6");
    ASSERT_EQ(ioCom->addAutomaticResponse(response.get()), 0);
    // The manager's pointer is cleared first, so that it does not point to a communicator already
    // deleted.
    mng->setIOCom(nullptr);
    ioCom.reset();
    EXPECT_EQ(response->getRef(), 1);
    // Its timer no longer leads to the deleted communicator (the sanitizer build would see it).
    clock.advance(std::chrono::milliseconds(64 * mng->getStackInitialTimeout()));
    EXPECT_EQ(response->getRef(), 1);
}

TEST_F(AutomaticResponses, KeepNoAnswerWithoutTheHeadersOfTheKey)
{
    std::string text = request("INVITE", "auto5");
    text.replace(0, text.find("\r\n"), "SIP/2.0 486 Busy Here");
    std::size_t const from = text.find("From:");
    // The whole From line goes, with the two characters of its line end, so that no blank line is
    // left to end the headers early.
    text.erase(from, text.find("\r\n", from) + 2 - from);
    Held<CResponse> const response(new CResponse(decoded(text), mng.get()));
    EXPECT_EQ(ioCom->addAutomaticResponse(response.get()), -1);
    EXPECT_EQ(ioCom->addAutomaticResponse(nullptr), -1);
    EXPECT_EQ(ioCom->findAutomaticResponse(nullptr), nullptr);
    EXPECT_EQ(ioCom->sendResponse(400, nullptr, nullptr, nullptr), -1);
}

} // namespace
