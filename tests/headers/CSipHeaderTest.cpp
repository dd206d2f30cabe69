#include "HeaderTesting.h"

#include <sip/headers/core/CSipCallID.h>

#include <gmock/gmock.h>

#include <memory>

using namespace testing;
using testing_headers::Reports;
using testing_headers::Request;

namespace {

unsigned int countOf(CSipHeader const& header)
{
    return static_cast<SipCounted*>(header.getCoreHeader()->pHeader)->dRefCount;
}

TEST(HeaderKinds, AreNamedForTracesOnlyWhenTheyBelongToASet)
{
    EXPECT_STREQ(CSipHeader::HEADERS_AS_STRING(SipHdrTypeCallId), "Call-ID");
    EXPECT_STREQ(CSipHeader::HEADERS_AS_STRING(SipHdrTypeExpiresDate), "Expires(Date)");
    EXPECT_STREQ(CSipHeader::HEADERS_AS_STRING(SipHdrTypeContactWildCard), "Contact(WildCard)");
    EXPECT_STREQ(CSipHeader::Headers_As_String[SipHdrTypeReason], "Reason");
    for (int kind : {71, 82, 500, -1})
        EXPECT_STREQ(CSipHeader::HEADERS_AS_STRING(static_cast<en_HeaderType>(kind)), "unknown") << kind;
}

TEST(HeaderKinds, FallIntoGeneralRequestAndResponseSets)
{
    int general = 0, request = 0, response = 0;
    for (int kind = 0; kind < 90; ++kind) {
        general += CSipHeader::isGeneralHeader(static_cast<en_HeaderType>(kind));
        request += CSipHeader::isReqHeader(static_cast<en_HeaderType>(kind));
        response += CSipHeader::isRespHeader(static_cast<en_HeaderType>(kind));
    }
    EXPECT_EQ(general, 47);
    EXPECT_EQ(request, 23);
    EXPECT_EQ(response, 13);
    for (en_HeaderType both : {SipHdrTypeAuthorization, SipHdrTypeWwwAuthenticate})
        EXPECT_TRUE(CSipHeader::isReqHeader(both) && CSipHeader::isRespHeader(both));
    EXPECT_EQ(CSipHeader::isRespHeader(SipHdrTypeMinExpires), 1);
    EXPECT_EQ(CSipHeader::isReqHeader(SipHdrTypeReferTo), 1);
    EXPECT_EQ(CSipHeader::isGeneralHeader(SipHdrTypeReason), 0);
}

TEST(HeaderRefCount, IsRaisedOnlyForKindsThatAClassWraps)
{
    CSipCallID callId("a@b");
    EXPECT_EQ(CSipHeader::incrRefCount(callId.getCoreHeader()), 0);
    EXPECT_EQ(countOf(callId), 2u);
    sip_freeSipHeader(nullptr); // nothing to drop for null
    EXPECT_EQ(CSipHeader::incrRefCount(nullptr), -1);
    SipHeader* core = callId.getCoreHeader();
    for (en_HeaderType refused :
         {SipHdrTypeAcceptContact, SipHdrTypeRejectContact, SipHdrTypeRequestDisposition, SipHdrTypeAny}) {
        SipHeader other{refused, core->pHeader};
        EXPECT_EQ(CSipHeader::incrRefCount(&other), -1) << refused;
    }
    EXPECT_EQ(countOf(callId), 2u);
    static_cast<SipCounted*>(core->pHeader)->dRefCount = 1;
}

TEST(SharedWrapper, OfEveryKindThatAClassWrapsIsValid)
{
    for (int kind = 0; kind < SipHdrTypeAny; ++kind) {
        if (kind == SipHdrTypeAcceptContact || kind == SipHdrTypeRejectContact ||
            kind == SipHdrTypeRequestDisposition)
            continue;
        CSipHeader made(static_cast<en_HeaderType>(kind));
        ASSERT_TRUE(made.isValid()) << CSipHeader::Headers_As_String[kind];
        CSipHeader shared(&made);
        EXPECT_TRUE(shared.isValid()) << CSipHeader::Headers_As_String[kind];
        EXPECT_EQ(shared.getCoreHeader()->pHeader, made.getCoreHeader()->pHeader);
    }
}

TEST(SharedWrapper, ReleasesTheBodyOnceInEitherOrder)
{
    auto source = std::make_unique<CSipCallID>("first@host");
    {
        CSipHeader shared(static_cast<CSipHeader const*>(source.get()));
        EXPECT_EQ(countOf(*source), 2u);
    }
    EXPECT_EQ(countOf(*source), 1u);

    auto shared = std::make_unique<CSipHeader>(static_cast<CSipHeader const*>(source.get()));
    source.reset();
    EXPECT_TRUE(shared->isValid());
    EXPECT_EQ(countOf(*shared), 1u);
    EXPECT_STREQ(static_cast<SipCallIdHeader*>(shared->getCoreHeader()->pHeader)->pValue, "first@host");
}

TEST(SharedWrapper, OfAKindThatNoClassWrapsIsRefusedAndItsSourceStays)
{
    Reports reports;
    CSipCallID source("a@b");
    SipHeader* core = source.getCoreHeader();
    core->dType = SipHdrTypeAcceptContact; // a body of a kind that no header class shares
    {
        CSipHeader shared(static_cast<CSipHeader const*>(&source));
        EXPECT_FALSE(shared.isValid());
    }
    EXPECT_THAT(reports.alarms,
                ElementsAre("2 [CSipHeader::CSipHeader (AcceptContact)] Not implemented type 45"));
    EXPECT_EQ(static_cast<SipCounted*>(core->pHeader)->dRefCount, 1u);
    core->dType = SipHdrTypeCallId;
    EXPECT_STREQ(source.getValue(), "a@b");
}

TEST(SharedWrapper, OfNothingIsNotValidAndOnlyTraced)
{
    Reports reports;
    CSipHeader none(SipHdrTypeAny);
    CSipHeader fromNull(static_cast<CSipHeader const*>(nullptr));
    CSipHeader fromEmpty(&none);
    EXPECT_FALSE(fromNull.isValid());
    EXPECT_FALSE(fromEmpty.isValid());
    EXPECT_THAT(reports.traces, Each(Eq("[CSipHeader::CSipHeader] pcHeader parameter is not valid")));
    EXPECT_THAT(reports.alarms, IsEmpty());
}

TEST(HeaderCopy, FromAWrapperWithoutCoreHeaderLeavesNone)
{
    Reports reports;
    CSipHeader target(SipHdrTypeCallId);
    CSipHeader none(static_cast<CSipHeader const*>(nullptr));
    target.copy(none);
    EXPECT_FALSE(target.isValid());
    EXPECT_EQ(target.getType(), SipHdrTypeAny);
}

TEST(HeaderCopy, IntoTheCallersShellClonesTheHeader)
{
    CSipCallID callId("x@y");
    HeaderShell out;
    SipError err;
    ASSERT_TRUE(sip_initSipHeader(out.out(), SipHdrTypeCallId, &err));
    EXPECT_EQ(callId.getSipHeader(out.get()), 0);
    EXPECT_STREQ(CSipCallID(out.get()).getValue(), "x@y");
    Reports reports;
    EXPECT_EQ(CSipHeader(static_cast<CSipHeader const*>(nullptr)).getSipHeader(out.get()), -1);
    EXPECT_THAT(reports.traces, Contains("[CSipHeader::getSipHeader] Internal structure is not valid"));
}

TEST(LiveView, BeyondTheLastHeaderOrWithoutMessageIsNotValid)
{
    Reports reports;
    CSipCallID callId("v@w");
    Request request;
    request.with(callId);
    EXPECT_TRUE(CSipHeader(request.get(), SipHdrTypeCallId, 0).isValid());
    EXPECT_FALSE(CSipHeader(request.get(), SipHdrTypeCallId, 1).isValid());
    EXPECT_FALSE(CSipHeader(nullptr, SipHdrTypeCallId, 0).isValid());
    EXPECT_THAT(reports.traces,
                Contains("[CSipHeader::CSipHeader (Call-ID)] pcMessage parameter is not valid"));
}

} // namespace
