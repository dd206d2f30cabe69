// The core headers of a message as it arrives from a trunk, read and changed through live views.

#include "../HeaderTesting.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipContentType.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipTo.h>

#include <gmock/gmock.h>

#include <fstream>
#include <memory>
#include <sstream>

using namespace testing;

namespace {

class ReceivedInvite : public Test
{
protected:
    void SetUp() override
    {
        std::ifstream file(SIP_TEST_DATA "/messages/invite.sip", std::ios::binary);
        // FAIL returns from SetUp with a fatal failure, and GoogleTest then skips the test body,
        // so no test runs on a null request.
        if (!file)
            FAIL() << "no test data at " SIP_TEST_DATA;
        std::stringstream text;
        text << file.rdbuf();
        std::string const bytes = text.str();
        SipMessage* core = nullptr;
        char* remainder = nullptr;
        SipEventContext context{};
        SipError err;
        ASSERT_TRUE(sip_decodeMessageWithoutCallback(
            bytes.c_str(), &core, 0, static_cast<SipU32bit>(bytes.size()), &remainder, &context, &err))
            << stack::getVoziruErrorAsString(err);
        // The decoder hands remainder back through a pointer and the caller frees it; free does
        // nothing on null.
        std::free(remainder);
        request = std::make_unique<CRequest>(core, &mngData);
    }

    // Declared before request, so it is destroyed after it: the request was given its address.
    CMngData mngData{"/nonexistent/sipvorta.cfg"};
    std::unique_ptr<CRequest> request;
};

TEST_F(ReceivedInvite, HeadersReadAsTheTrunkSentThem)
{
    CSipCallID callId(request.get());
    CSipCSeq cseq(request.get());
    CSipFrom from(request.get());
    CSipTo to(request.get());
    CSipContentType contentType(request.get());

    EXPECT_STREQ(callId.getValue(), "5c1e9a7042d84b6f@192.0.2.10");
    EXPECT_STREQ(cseq.getKey(), "4711 INVITE");
    EXPECT_EQ(cseq.getCSeqMethod(), stack::INVITE);
    EXPECT_STREQ(from.getDisplayName(), "\"Ana Silva\"");
    EXPECT_STREQ(from.getTag(), "8f3a61c2");
    EXPECT_STREQ(from.getAddrSpec()->getUser(0), "+12025550143");
    // This INVITE opens a dialog, so its To has no tag yet; that reads as null, not as an empty
    // string.
    EXPECT_EQ(to.getTag(), nullptr);
    EXPECT_STREQ(to.getAddrSpec()->getHost(), "example.net");
    EXPECT_STREQ(contentType.getMediaType(), "application/sdp");

    CBrvStr text;
    from.dump(&text);
    EXPECT_STREQ(text.chars(), "From: \"Ana Silva\" <sip:+12025550143@example.com>;tag=8f3a61c2");
}

TEST_F(ReceivedInvite, ATagSetThroughTheViewIsSentWithTheAnswer)
{
    // The view is a temporary that ends with this statement, so the tag can only reach the formed
    // text if it was written into the message itself.
    CSipTo(request.get()).setTag("a73kszlfl");
    char text[4096];
    // length goes in as the room, 4095 bytes with one held back, and comes out as the length of
    // the formed text, which bounds the string built below.
    SipU32bit length = sizeof text - 1;
    SipError err;
    ASSERT_TRUE(sip_formMessage(request->getSipMessage(), 0, text, &length, &err));
    EXPECT_THAT(std::string(text, length),
                HasSubstr("\r\nTo: <sip:+13125550178@example.net>;tag=a73kszlfl\r\n"));
}

} // namespace
