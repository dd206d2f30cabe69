// The SDP services: a session description as a message's only body, or as MIME parts of a
// multipart/mixed body together with other parts.

#include "ShapedMessages.h"

#include <sip/services/CSdpService.h>
#include <sip/services/CUnknownBodyService.h>

using namespace testing_services;

namespace {

char const* const offer = "v=0\r\n"
                          "o=ana 1 1 IN IP4 192.0.2.1\r\n"
                          "s=-\r\n"
                          "c=IN IP4 192.0.2.1\r\n"
                          "t=0 0\r\n"
                          "m=audio 49170 RTP/AVP 0\r\n";

class BodyService : public Creation
{
protected:
    CSipSdpMessage const sdp{offer};
};

} // namespace

TEST_F(BodyService, SdpBecomesTheOnlyBodyOfARequestWithItsContentType)
{
    CSdpService service(sdp);
    ASSERT_EQ(create(stack::INVITE, 1, "sip:bob@192.0.2.20", {&service}), 0);
    EXPECT_EQ(header(request, "Content-Type"), "application/sdp");
    EXPECT_EQ(bodyOf(request), masked(onTheWire(offer)));
    EXPECT_EQ(header(request, "Content-Length"), std::to_string(onTheWire(offer).size()));
    EXPECT_NE(request->m_ulHeadersSet & 0x1000, 0u);
}

TEST_F(BodyService, SdpReplacesTheFirstBodyAndTheMediaTypeOfAResponse)
{
    CSdpService service(sdp);
    std::string const invite = testing_message::request("INVITE", "Content-Type: text/plain\n");
    std::string const withBody = invite.substr(0, invite.find("Content-Length")) + "Content-Length: 3\n\nabc";
    ASSERT_EQ(respond(withBody, 200, {&service}), 0);
    EXPECT_EQ(header(response, "Content-Type"), "application/sdp");
    EXPECT_EQ(bodyOf(response), masked(onTheWire(offer)));
}

TEST_F(BodyService, MimePartsFollowOneAnotherUnderMultipartMixed)
{
    CMimeSdpService sdpPart(sdp);
    CMimeUnknownBodyService textPart;
    textPart.setContentType("text/plain");
    textPart.setMsgBody("abc");
    ASSERT_EQ(create(stack::INVITE, 1, "sip:bob@192.0.2.20", {&sdpPart, &textPart}), 0);
    EXPECT_EQ(header(request, "Content-Type"), "multipart/mixed;boundary=boundary1");
    EXPECT_EQ(bodyOf(request), "--boundary1\n"
                               "Content-Type: application/sdp\n\n" +
                                   masked(onTheWire(offer)) +
                                   "\n--boundary1\n"
                                   "Content-Type: text/plain\n\n"
                                   "abc\n"
                                   "--boundary1--\n");
}

TEST_F(BodyService, MimePartIsRefusedUnderAnotherContentType)
{
    CSdpService single(sdp);
    CMimeSdpService part(sdp);
    EXPECT_EQ(create(stack::INVITE, 1, "sip:bob@192.0.2.20", {&single, &part}), -1);
    EXPECT_THAT(reports.alarms, ::testing::Not(::testing::Contains(::testing::HasSubstr("CMimeSdpService"))));
}

TEST_F(BodyService, SdpServicesWithoutSdpPutNothing)
{
    CSdpService single;
    CMimeSdpService part;
    ASSERT_EQ(create(stack::INVITE, 1, "sip:bob@192.0.2.20", {&single, &part}), 0);
    EXPECT_EQ(header(request, "Content-Type"), "");
    EXPECT_EQ(header(request, "Content-Length"), "0");
    EXPECT_EQ(single.applyToMessage(nullptr), 0);
}

TEST_F(BodyService, SdpServiceCopiesAreOwnCopiesAndSettersTakeTheirOwnValue)
{
    CSdpService original(sdp);
    CSdpService copy(original);
    original.getSdp()->setSession("changed");
    CSdpService assigned;
    assigned = copy;
    assigned = assigned;
    assigned.setSdp(*assigned.getSdp());
    ASSERT_EQ(create(stack::INVITE, 1, "sip:bob@192.0.2.20", {&assigned}), 0);
    EXPECT_EQ(bodyOf(request), masked(onTheWire(offer)));
    CSdpService const empty;
    CSdpService const emptyCopy(empty);
    EXPECT_EQ(emptyCopy.getSdp(), nullptr);
}

TEST(SdpServiceCount, CountsEveryServiceAndItsCopies)
{
    unsigned long const total = CSdpService::getTotalNb();
    {
        CSdpService a;
        CSdpService b(a);
        CMimeSdpService c;
        EXPECT_EQ(CSdpService::getCurrentNb(), 2u);
        EXPECT_EQ(CMimeSdpService::getCurrentNb(), 1u);
    }
    EXPECT_EQ(CSdpService::getCurrentNb(), 0u);
    EXPECT_EQ(CMimeSdpService::getCurrentNb(), 0u);
    EXPECT_EQ(CSdpService::getTotalNb(), total + 2);
}
