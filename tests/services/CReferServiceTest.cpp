// The refer service: Refer-To and Referred-By in a REFER, with the REPLACES URI header of an
// attended transfer.

#include "ShapedMessages.h"

#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipReferTo.h>
#include <sip/headers/core/CSipReferredBy.h>
#include <sip/services/CReferService.h>

#include <memory>

using namespace testing_services;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Checks how a REFER gets its Refer-To and Referred-By, and how the dialog to be replaced is
// written into the Refer-To URI. The static helpers build a target dialog and a Refer-To, each
// test combines them in a service, and create applies it. The refusal tests show that a failed
// setter also affects what the service can do afterwards.
class ReferService : public Creation
{
protected:
    /// The dialog to replace, as this side holds it.
    static CContextID target(char const* localTag, char const* remoteTag)
    {
        CContextID dialog;
        CSipCallID const callId("abc@192.0.2.5");
        CSipAddrSpec const local("sip:ana@example.com");
        CSipAddrSpec const remote("sip:carol@example.org");
        // The Call-ID and the two tags are the parts that reappear in REPLACES; the local tag
        // comes before the remote one in this call.
        dialog.init(&callId, &local, localTag, &remote, remoteTag, nullptr, "1 INVITE", nullptr, 0,
                    CTransport::UDP, ETH_INDEX(0));
        return dialog;
    }
    static CSipReferTo referTo(char const* uri)
    {
        CSipAddrSpec const address(uri);
        return CSipReferTo(nullptr, &address);
    }

    // The temporary unique_ptr frees the address as soon as this initializer ends, so the header
    // must not need it after construction.
    CSipReferredBy const referredBy{nullptr, std::make_unique<CSipAddrSpec>("sip:ana@example.com").get()};
};

} // namespace

TEST_F(ReferService, WritesReferToWithTheEscapedReplacesOfTheTargetDialogAndReferredBy)
{
    CContextID const dialog = target("l1", "r1");
    CReferService service(referTo("sip:carol@192.0.2.30"), referredBy, &dialog);
    // The second pass applies the same service again: the REPLACES part has to appear once each
    // time and not pile up in the Refer-To that the service holds.
    for (int reuse = 0; reuse < 2; ++reuse) {
        ASSERT_EQ(create(stack::REFER, 1, "sip:bob@192.0.2.20", {&service}), 0);
        std::string const text = wire(request);
        // Inside a URI header the separators are escaped: @ as %40, ; as %3b and = as %3d. The
        // tags are named from the side of the party that receives the INVITE, so the remote r1
        // becomes the to-tag and the local l1 the from-tag.
        EXPECT_THAT(
            text,
            HasSubstr(
                "Refer-To: <sip:carol@192.0.2.30?REPLACES=abc%40192.0.2.5%3bto-tag%3dr1%3bfrom-tag%3dl1>\n"));
        EXPECT_THAT(text, HasSubstr("Referred-By: <sip:ana@example.com>\n"));
        // Both bits of the mask must be set, one alone does not pass.
        EXPECT_EQ(request->m_ulRequestHeadersSet & 0x6, 0x6u);
    }
}

TEST_F(ReferService, TagsThatAreEmptyAreLeftOutAndASecondContextIsJoinedByAnAmpersand)
{
    CReferService service(referTo("sip:carol@192.0.2.30"), referredBy, nullptr);
    // Empty tags are accepted; the value then consists of the Call-ID alone.
    EXPECT_EQ(service.setTargetContext(target("", "")), 0);
    // A further context is added to the first, not put in its place.
    EXPECT_EQ(service.setTargetContext(target("l2", "r2")), 0);
    ASSERT_EQ(create(stack::REFER, 1, "sip:bob@192.0.2.20", {&service}), 0);
    EXPECT_THAT(
        wire(request),
        HasSubstr("?REPLACES=abc%40192.0.2.5&REPLACES=abc%40192.0.2.5%3bto-tag%3dr2%3bfrom-tag%3dl2>"));
}

TEST_F(ReferService, RefusesWhatIsNotValidAndWritesOnlyWhatItHolds)
{
    CReferService onlyReferredBy(notValid<CSipReferTo>(), referredBy, nullptr);
    EXPECT_THAT(reports.alarms, Contains("4 " + hex(onlyReferredBy.getInstNumber()) +
                                         " [CReferService::CReferService] cReferTo parameter is not valid"));
    ASSERT_EQ(create(stack::REFER, 1, "sip:bob@192.0.2.20", {&onlyReferredBy}), -1); // REFER needs a Refer-To
    // The context itself is valid, but there is no Refer-To URI to write it into.
    EXPECT_EQ(onlyReferredBy.setTargetContext(target("l1", "r1")), -1);
    EXPECT_THAT(reports.alarms,
                Contains(HasSubstr("[CReferService::setTargetContext] Refer-To is not valid")));

    CContextID const invalid;
    CReferService tel(referTo("tel:+4930123"), referredBy, &invalid);
    // Refused for the context, whereas the next call passes a valid one and is refused for the tel
    // URI, which takes no URI headers.
    EXPECT_EQ(tel.setTargetContext(invalid), -1);
    EXPECT_EQ(tel.setTargetContext(target("l1", "r1")), -1);
    // The refused contexts leave the Refer-To usable, so the REFER is created, just without
    // REPLACES.
    ASSERT_EQ(create(stack::REFER, 1, "sip:bob@192.0.2.20", {&tel}), 0);
    EXPECT_THAT(wire(request), Not(HasSubstr("REPLACES")));

    CReferService service(referTo("sip:carol@192.0.2.30"), referredBy, nullptr);
    // The refused header also costs the service its earlier valid one, as the next call shows by
    // failing with a good context.
    EXPECT_EQ(service.setReferTo(notValid<CSipReferTo>()), -1);
    EXPECT_EQ(service.setTargetContext(target("l1", "r1")), -1);
    EXPECT_EQ(respond(testing_message::request("REFER"), 202, {&service}), -1);
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("This can only be applied to a request")));
}

TEST(ReferServiceCount, CountsEveryServiceAndNumbersItsObjects)
{
    {
        CReferService a;
        EXPECT_EQ(CReferService::getCurrentNb(), 1u);
        // A lower bound, not an exact number, so the check does not depend on how many services
        // earlier tests built.
        EXPECT_GE(a.getInstNumber(), 0x5A00u);
    }
    EXPECT_EQ(CReferService::getCurrentNb(), 0u);
}
