#include <sip/platform/parser/SdpCodec.h>
#include <sip/platform/parser/SipCodec.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::filesystem::path const torture = std::filesystem::path(SIP_TEST_DATA) / "rfc4475";

std::string read(std::filesystem::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The well-formed torture messages of RFC 4475 that carry an SDP offer.
TEST(SdpTorture, EveryOfferOfAWellFormedMessageReadsAndFormsAgain)
{
    if (!std::filesystem::exists(torture))
        FAIL() << "no test data at " << torture;
    std::istringstream index(read(torture / "INDEX.tsv"));
    std::string line;
    int offers = 0;
    while (std::getline(index, line)) {
        auto const file = line.substr(0, line.find('\t'));
        if (line.ends_with("invalid") || (!line.ends_with("valid") && !line.ends_with("semantic")))
            continue;
        auto const text = read(torture / file);
        if (text.find("application/sdp") == std::string::npos)
            continue;
        SipMessage* message = nullptr;
        char* remainder = nullptr;
        SipError err = E_NO_ERROR;
        ASSERT_TRUE(sip_decodeMessageWithoutCallback(
            text.data(), &message, 0, static_cast<SipU32bit>(text.size()), &remainder, nullptr, &err))
            << file << " " << err;
        free(remainder);
        // dblreq.dat: the offer is in a second message that a UDP receiver drops (RFC 4475, 3.1.1.8).
        if (message->slMessageBody.elements.empty()) {
            sip_freeSipMessage(message);
            continue;
        }
        ASSERT_EQ(message->slMessageBody.elements.size(), 1u) << file;
        auto const* body = static_cast<SipMsgBody const*>(message->slMessageBody.elements[0]);
        ASSERT_EQ(body->dType, SipSdpBody) << file;
        SdpMessage const* sdp = body->u.pSdpMessage;
        EXPECT_TRUE(sdp->slIncorrectLines.elements.empty()) << file;
        EXPECT_FALSE(sdp->slMedia.elements.empty()) << file;

        sip::core::TextWriter formed;
        EXPECT_TRUE(sip::body::formSdp(*sdp, formed)) << file;
        SdpMessage* again = nullptr;
        ASSERT_TRUE(sip::body::decodeSdp(formed.view(), false, &again, &err)) << file;
        sip::core::TextWriter twice;
        sip::body::formSdp(*again, twice);
        EXPECT_EQ(twice.view(), formed.view()) << file;
        sip_freeSdpMessage(again);
        sip_freeSipMessage(message);
        ++offers;
    }
    EXPECT_GE(offers, 9);
}

} // namespace
