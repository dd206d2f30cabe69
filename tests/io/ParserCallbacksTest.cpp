/*
 * Calls directly, with no parser running, the functions that answer the SIP parser's questions and
 * receive its messages. Answers are plain numbers, while other effects show only in captured
 * alarms and traces, in a global flag, or in whether a message is freed. The last test covers how
 * a reception context stores its address.
 */
#include "platform/support/TraceRecorder.h"
#include "platform/transport/Harness.h"

#include <sip/io/CReceptionContext.h>
#include <sip/io/ParserQuestions.h>
#include <sip/platform/parser/SipCore.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using transport_test::AlarmCatcher;

namespace {

TEST(ParserQuestions, ParseTheKindsThatTheStackReadsAndKeepTheOthersAsText)
{
    struct Row
    {
        en_HeaderType kind;
        // 1 has the header parsed, 2 keeps it as text.
        int answer;
    };
    Row const rows[] = {
        {SipHdrTypeAccept, 1},      {SipHdrTypeVia, 1},
        {SipHdrTypeMaxforwards, 1}, {SipHdrTypeDiversion, 1},
        {SipHdrTypeDate, 2},        {SipHdrTypeUnknown, 2},
        {SipHdrTypeAlertInfo, 2},   {SipHdrTypePAccessNetworkInfo, 2},
        {SipHdrTypeAny, 2},         {static_cast<en_HeaderType>(90), 2},
    };
    // Each failure prints the kind, and the remaining rows are still checked.
    for (Row const& row : rows)
        EXPECT_EQ(sip_willParseHeader(row.kind, nullptr), row.answer) << row.kind;
}

TEST(ParserQuestions, RefuseAMessageOnlyOverAMalformedHeaderThatTheStackNeeds)
{
    AlarmCatcher alarms;
    // 0 refuses the whole message, 1 keeps it and treats the header as unknown. Without a readable
    // Via a response could not be routed back, so that header cannot be given up.
    EXPECT_EQ(sip_acceptIncorrectHeader(SipHdrTypeVia, nullptr), 0);
    EXPECT_EQ(sip_acceptIncorrectHeader(SipHdrTypeMaxforwards, nullptr), 1);
    EXPECT_EQ(sip_acceptIncorrectHeader(SipHdrTypeAccept, nullptr), 1);
    EXPECT_THAT(alarms.alarms,
                ElementsAre("[sip_acceptIncorrectHeader] Header Via is malformed",
                            "[sip_acceptIncorrectHeader] Header Max-Forwards is malformed => "
                            "unknown header",
                            "[sip_acceptIncorrectHeader] Header Accept is malformed => unknown header"));
}

TEST(ParserQuestions, KeepMalformedSdpLinesOnlyWhileFaultsAreListed)
{
    AlarmCatcher alarms;
    EXPECT_EQ(sip_acceptIncorrectSdpLine("m=bad"), 0);
    // The flag is global, so it is set just around the one question and cleared by hand; left on,
    // it would change the answers in later tests.
    bGetMalformedMessage = true;
    EXPECT_EQ(sip_acceptIncorrectSdpLine("m=bad"), 1);
    bGetMalformedMessage = false;
    // Two questions were asked about the same line, but just one alarm is expected.
    EXPECT_THAT(alarms.alarms, ElementsAre("[sip_acceptIncorrectHeader] SDP Line is malformed : m=bad"));
    EXPECT_EQ(sip_willParseSdpLine("v=0", nullptr), 1);
}

TEST(Indications, FreeAMessageThatNoCommunicatorWaitsFor)
{
    // Without reception context, and with one that names no communicator: the message is freed
    // (the sanitized build sees a leak otherwise).
    SipMessage* first = nullptr;
    SipMessage* second = nullptr;
    SipError err = E_NO_ERROR;
    ASSERT_TRUE(sip_initSipMessage(&first, SipMessageRequest, &err));
    ASSERT_TRUE(sip_initSipMessage(&second, SipMessageResponse, &err));
    SipEventContext empty{};
    // The indication takes the message over, so the test must not free or use it afterwards.
    sip_indicateAck(first, &empty);
    CReceptionContext reception;
    SipEventContext withoutCommunicator{};
    withoutCommunicator.pData = &reception;
    sip_indicateFinalResponse(second, &withoutCommunicator);
    // The context must not keep a pointer to the message, which has been freed by now.
    EXPECT_EQ(reception.getReceivedMessage(), nullptr);
}

TEST(Indications, TheReleaseOfASendContextIsTraced)
{
    TraceRecorder traces;
    // A null context is accepted, and the trace is still written.
    sip_freeEventContext(nullptr);
    EXPECT_THAT(traces.traces, ElementsAre(EndsWith("[sip_freeEventContext]")));
}

TEST(ReceptionContext, TakesItsOwnAddressBack)
{
    // 36 characters of address, the percent sign and a 30-character zone make 67, longer than an
    // IPv6 address without a zone can be.
    std::string const address = "2001:db8:85a3:8d3:1319:8a2e:370:7348%" + std::string(30, 'e');
    CReceptionContext reception;
    reception.setAddress(address.c_str());
    // The argument is the context's own buffer. A setter that freed or overwrote the old text
    // before copying the new would read what it had just destroyed.
    reception.setAddress(reception.m_pszAddress);
    EXPECT_STREQ(reception.m_pszAddress, address.c_str());
}

} // namespace
