/*
 * Goes through the table of header kinds and checks that each row has a shape, a parser and a
 * writer, and that a header of that kind can be made, cloned, inserted and encoded. It also checks
 * that variants decode under their "Any" kind and match it in one direction only.
 */
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

using sip::core::headerKind;

TEST(HeaderKinds, EveryKindIsMadeClonedWrittenAndReleased)
{
    MessageOwner message;
    SipError err;
    ASSERT_TRUE(sip_initSipMessage(&message.message, SipMessageRequest, &err));
    SipReqLine* line = nullptr;
    sip_initSipReqLine(&line, &err);
    sip_setMethodInReqLine(line, strdup("OPTIONS"), &err);
    sip_setAddrSpecFromString(&line->pRequestUri, "sip:a@b", &err);
    sip_setReqLine(message.message, line, &err);
    // The message keeps the request line after this release, as the encoded text shows.
    sip_freeSipReqLine(line);
    // SipHdrTypeAny ends the range and is left out itself.
    for (int k = 0; k < SipHdrTypeAny; ++k) {
        auto kind = static_cast<en_HeaderType>(k);
        auto const& row = headerKind(kind);
        ASSERT_NE(row.shape, nullptr) << k;
        EXPECT_NE(row.parse, nullptr) << k;
        EXPECT_NE(row.form, nullptr) << k;
        HeaderOwner made(kind), copy;
        ASSERT_NE(made.header, nullptr) << k;
        ASSERT_TRUE(sip_cloneSipHeader(copy.header, made.header, &err)) << k;
        EXPECT_EQ(copy.header->dType, kind);
        // Index 0 is valid even when the message holds no header of that kind yet.
        ASSERT_TRUE(sip_insertHeaderAtIndex(message.message, copy.header, 0, &err)) << k;
    }
    // Empty bodies of every kind are written without fault (what they write is their own).
    std::string text = encode(message.message);
    // Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(text.rfind("OPTIONS sip:a@b SIP/2.0\r\n", 0), 0u);
}

TEST(HeaderKinds, VariantsDecodeIntoTheirAnyKind)
{
    for (auto [variant, any] : {std::pair{SipHdrTypeExpiresDate, SipHdrTypeExpiresAny},
                                {SipHdrTypeExpiresSec, SipHdrTypeExpiresAny},
                                {SipHdrTypeContactNormal, SipHdrTypeContactAny},
                                {SipHdrTypeContactWildCard, SipHdrTypeContactAny},
                                {SipHdrTypeRetryAfterDate, SipHdrTypeRetryAfterAny},
                                {SipHdrTypeRetryAfterSec, SipHdrTypeRetryAfterAny}}) {
        EXPECT_EQ(headerKind(variant).decodeAs, any);
        EXPECT_TRUE(sip::core::kindMatches(variant, any));
        // Looking for any Expires finds the one in seconds, but looking for seconds does not
        // accept the general kind.
        EXPECT_FALSE(sip::core::kindMatches(any, variant));
    }
}

} // namespace
