// The snapshot of a dialog that call duplication carries from one call to its copy.

#include <sip/transaction/CDuplicationData.h>

#include <gmock/gmock.h>

#include <memory>
#include <string>

using namespace testing;

namespace {

// A null set gives empty text, so a snapshot that lost its route set fails the comparison with
// routeText instead of crashing.
std::string serialized(CRouteSet const* set)
{
    CBrvStr text;
    if (set)
        set->serialize(text);
    return text.chars();
}

constexpr char routeText[] = "Contact=sip:bob@192.0.2.4,Route=sip:192.0.2.10;lr";
constexpr char viaText[] = "ViaSerialize=Via: SIP/2.0/UDP 192.0.2.1:5060;branch=z9hG4bK1";

// Local and remote tags and sequence numbers differ (a1 and b1, 3 and 7), so a copy that mixes up
// the two sides is noticed.
std::unique_ptr<CDuplicationData> establishingCall()
{
    auto data = std::make_unique<CDuplicationData>();
    data->setRequestUri("sip:bob@example.net");
    data->setCallId("c1@192.0.2.10");
    data->setLocalUri("sip:ana@example.com");
    data->setLocalTag("a1");
    data->setRemoteUri("sip:bob@example.net");
    data->setRemoteTag("b1");
    data->setLocalCSeq(3);
    data->setRemoteCSeq(7);
    data->setIsClient(CDuplicationData::EstablishingClient);
    // Both sets are locals that end with this function, so what the returned snapshot holds must
    // not depend on them.
    CRouteSet routes(routeText);
    CViaSetSerializer vias(viaText);
    data->setRouteSet(&routes); // the caller keeps its own sets
    data->setViaSet(&vias);
    return data;
}

TEST(DuplicationData, StartsEmptyAtZero)
{
    CDuplicationData data;
    EXPECT_STREQ(data.getCallId(), "");
    EXPECT_STREQ(data.getRequestUri(), "");
    EXPECT_EQ(data.getLocalCSeq(), 0u);
    EXPECT_EQ(data.getRemoteCSeq(), 0u);
    EXPECT_EQ(data.isClient(), 0);
    EXPECT_EQ(data.getRouteSet(), nullptr);
    EXPECT_EQ(data.getViaSet(), nullptr);

    // A snapshot without sets returns null for them, but its copy holds empty set objects: null on
    // the source side turns into a set with no routes and no contact.
    CDuplicationData copy(data);
    ASSERT_NE(copy.getRouteSet(), nullptr);
    ASSERT_NE(copy.getViaSet(), nullptr);
    EXPECT_EQ(copy.getRouteSet()->cardAddrSpec(), 0u);
    EXPECT_EQ(copy.getRouteSet()->getContact(), nullptr);
    EXPECT_EQ(copy.getViaSet()->getViaCount(), 0u);
}

TEST(DuplicationData, ACopyOutlivesItsOriginal)
{
    auto original = establishingCall();
    CDuplicationData byPointer(original.get());
    CDuplicationData assigned;
    assigned = *original;
    // Destroying the source before the checks makes sure that both ways of copying, from a pointer
    // and by assignment, took over texts and sets of their own.
    original.reset();

    for (auto const* copy : {&byPointer, &assigned}) {
        EXPECT_STREQ(copy->getCallId(), "c1@192.0.2.10");
        EXPECT_STREQ(copy->getRemoteTag(), "b1");
        EXPECT_EQ(copy->getLocalCSeq(), 3u);
        EXPECT_EQ(copy->getRemoteCSeq(), 7u);
        EXPECT_EQ(copy->isClient(), CDuplicationData::EstablishingClient);
        EXPECT_EQ(serialized(copy->getRouteSet()), routeText);
        CBrvStr vias;
        copy->getViaSet()->serialize(vias);
        EXPECT_STREQ(vias.chars(), viaText);
    }
}

TEST(DuplicationData, SettingOrAssigningItsOwnContentKeepsIt)
{
    auto data = establishingCall();
    // Assignment through this reference is self-assignment, where releasing the held sets first
    // would destroy the very content to be copied.
    CDuplicationData& same = *data;
    *data = same;
    data->setRouteSet(data->getRouteSet()); // copied before the held set goes
    data->setViaSet(data->getViaSet());
    EXPECT_EQ(serialized(data->getRouteSet()), routeText);
    EXPECT_EQ(data->getViaSet()->getViaCount(), 1u);
    EXPECT_STREQ(data->getLocalTag(), "a1");

    // Null does not clear the pointer: the held set gives way to an empty one, so the getter still
    // returns an object.
    data->setRouteSet(nullptr);
    ASSERT_NE(data->getRouteSet(), nullptr);
    EXPECT_EQ(data->getRouteSet()->cardAddrSpec(), 0u);
    EXPECT_EQ(data->getRouteSet()->getContact(), nullptr);
}

} // namespace
