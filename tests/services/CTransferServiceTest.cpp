// The transfer service: the INVITE that a REFER triggers, with the Replaces read back from the
// Refer-To that the refer service wrote.

#include "ShapedMessages.h"

#include <sip/headers/core/CSipCallID.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/headers/core/CSipFrom.h>
#include <sip/headers/core/CSipReferTo.h>
#include <sip/headers/core/CSipReferredBy.h>
#include <sip/headers/core/CSipTo.h>
#include <sip/headers/extension/CSipReplaces.h>
#include <sip/services/CReferService.h>
#include <sip/services/CTransferService.h>

#include <memory>
#include <string>
#include <vector>

using namespace testing_services;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

/// A REFER as the transferee receives it, with the Refer-To and further lines given.
std::string refer(std::string const& referTo,
                  std::string const& extra = "Referred-By: <sip:ana@example.com>\n")
{
    return testing_message::request("REFER", "Refer-To: " + referTo + "\n" + extra);
}

class TransferService : public Creation
{
protected:
    CSipFrom const from{nullptr, std::make_unique<CSipAddrSpec>("sip:bob@example.net").get(), nullptr};
    CSipContact const contact{"<sip:bob@192.0.2.20>"};
};

} // namespace

TEST_F(TransferService, AttendedTransferCarriesTheReplacesOfTheReferredDialogRoundTrip)
{
    // The transferor writes the REFER ...
    CContextID dialog;
    CSipCallID const callId("abc@192.0.2.5");
    CSipAddrSpec const local("sip:ana@example.com");
    CSipAddrSpec const remote("sip:carol@example.org");
    dialog.init(&callId, &local, "l1", &remote, "r1", nullptr, "1 INVITE", nullptr, 0, CTransport::UDP,
                ETH_INDEX(0));
    CSipAddrSpec const target("sips:carol@192.0.2.30");
    CSipReferredBy const referredBy(nullptr, &local);
    CReferService referService(CSipReferTo(nullptr, &target), referredBy, &dialog);
    ASSERT_EQ(create(stack::REFER, 1, "sip:bob@192.0.2.20", {&referService}), 0);
    std::string const sent = wireText(request);

    // ... the transferee receives it and invites the target, twice with the same service.
    CRequest* received = this->received<CRequest>(sent);
    CTransferService transfer(received, from, contact);
    CMessage::release(received);
    std::vector<std::string> tags;
    for (int reuse = 0; reuse < 2; ++reuse) {
        ASSERT_EQ(create(stack::INVITE, 1, nullptr, {&transfer}), 0);
        tags.emplace_back(request->getFrom()->getTag());
        EXPECT_EQ(wire(request), "INVITE sips:carol@192.0.2.30 SIP/2.0\n"
                                 "From: <sip:bob@example.net>;tag=<id>\n"
                                 "Contact: <sip:bob@192.0.2.20>\n"
                                 "Replaces: abc@192.0.2.5;to-tag=r1;from-tag=l1\n"
                                 "To: <sips:carol@192.0.2.30>\n"
                                 "Referred-By: <sip:ana@example.com>\n"
                                 "Call-ID: <id>@stack.example.com\n"
                                 "CSeq: 1 INVITE\n"
                                 "Via: SIP/2.0/TLS 192.0.2.1:5061;branch=z9hG4bK<id>\n"
                                 "Max-Forwards: 70\n"
                                 "Content-Length: 0\n\n");
        EXPECT_EQ(request->m_ulRequestHeadersSet & 0x42, 0x42u);
    }
    // Each INVITE has a From tag of its own: the first one's tag did not stick to the service.
    EXPECT_NE(tags[0], tags[1]);
}

TEST_F(TransferService, ReadsReplacesInAnyLetterCaseBesideOtherUriHeadersAndNoneFromAControlCharacter)
{
    struct Case
    {
        char const* referTo;
        char const* replaces; ///< the line the INVITE carries, or null for none
    } const cases[] = {
        {"<sip:carol@192.0.2.30?subject=hi&rePlaces=x%40h%3bto-tag%3dt%3bfrom-tag%3df>",
         "Replaces: x@h;to-tag=t;from-tag=f\n"},
        // The other pieces go with it: early-only keeps a confirmed dialog from being replaced.
        {"<sip:carol@192.0.2.30?Replaces=x%40h%3bto-tag%3dt%3bearly-only%3bfrom-tag%3df%3bx%3d1%3b%20y>",
         "Replaces: x@h;to-tag=t;from-tag=f;early-only;x=1\n"},
        {"<sip:carol@192.0.2.30>", nullptr},
        {"<sip:carol@192.0.2.30?Replaces=x%40h%0d%0aX-Evil%3a%201%3bto-tag%3dt>", nullptr},
        {"<sip:carol@192.0.2.30?subject=a%01b&Replaces=x%40h%3bto-tag%3dt%3bfrom-tag%3df>", nullptr},
    };
    for (Case const& c : cases) {
        CRequest* received = this->received<CRequest>(refer(c.referTo));
        CTransferService transfer(received, from, contact);
        CMessage::release(received);
        ASSERT_EQ(create(stack::INVITE, 1, nullptr, {&transfer}), 0);
        std::string const text = wire(request);
        EXPECT_THAT(text, HasSubstr("INVITE sip:carol@192.0.2.30 SIP/2.0\n"));
        EXPECT_THAT(text, HasSubstr("To: <sip:carol@192.0.2.30>\n"));
        if (c.replaces)
            EXPECT_THAT(text, HasSubstr(c.replaces));
        else
            EXPECT_THAT(text, Not(HasSubstr("Replaces")));
        EXPECT_THAT(text, Not(HasSubstr("X-Evil")));
        EXPECT_EQ(request->m_ulRequestHeadersSet & 0x40, c.replaces ? 0x40u : 0u);
    }
}

TEST_F(TransferService, AReferWithoutUsableReferToGivesNothingAndLeavesASetServiceAsItWas)
{
    CRequest* without = received<CRequest>(testing_message::request("REFER"));
    CRequest* tel = received<CRequest>(refer("<tel:+4930123>"));
    CRequest* anonymous = received<CRequest>(refer("<sip:dave@192.0.2.40>", ""));
    CTransferService empty(without, from, contact);
    EXPECT_THAT(reports.alarms,
                Contains("4 " + hex(empty.getInstNumber()) +
                         " [CTransferService::applyToMessage] No Refer-To header in REFER request"));
    CTransferService refused(tel, from, contact);
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("Refer-To URL is not a SIP-URL")));
    ASSERT_EQ(create(stack::INVITE, 1, "sip:bob@192.0.2.20", {&empty, &refused}), 0);
    EXPECT_THAT(wire(request), HasSubstr("From: <sip:ana@example.com>"));

    CTransferService transfer(nullptr, from, contact);
    transfer.setReferredBy(
        CSipReferredBy(nullptr, std::make_unique<CSipAddrSpec>("sip:eve@example.com").get()));
    EXPECT_EQ(transfer.setReferRequest(without), -1);
    EXPECT_EQ(transfer.setReferRequest(tel), -1);
    EXPECT_EQ(transfer.setReferRequest(anonymous), 0);
    ASSERT_EQ(create(stack::INVITE, 1, "sip:bob@192.0.2.20", {&transfer}), 0);
    EXPECT_THAT(wire(request), HasSubstr("To: <sip:dave@192.0.2.40>\n"));
    EXPECT_THAT(wire(request), HasSubstr("Referred-By: <sip:eve@example.com>\n"));
    for (CRequest* r : {without, tel, anonymous})
        CMessage::release(r);
}

TEST_F(TransferService, SettersRefuseWhatIsNotValidAndTheServiceRefusesAResponse)
{
    CTransferService transfer;
    CSipTo const to(nullptr, std::make_unique<CSipAddrSpec>("sip:carol@192.0.2.30").get(), nullptr);
    EXPECT_EQ(transfer.setTo(to), 0);
    EXPECT_EQ(transfer.setTo(notValid<CSipTo>()), -1);
    EXPECT_EQ(transfer.setReplacesFromContext(CContextID()), -1);
    EXPECT_EQ(transfer.setReplaces(CSipReplaces("c@h", "t", "f")), 0);
    ASSERT_EQ(create(stack::INVITE, 1, "sip:bob@192.0.2.20", {&transfer}), 0);
    EXPECT_THAT(wire(request), HasSubstr("To: <sip:bob@example.net>\n"));
    EXPECT_THAT(wire(request), HasSubstr("Replaces: c@h;to-tag=t;from-tag=f\n"));
    EXPECT_EQ(respond(testing_message::request("INVITE"), 200, {&transfer}), -1);
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("[CTransferService::setTo] cTo parameter is not valid")));
    EXPECT_THAT(reports.alarms, Contains(HasSubstr("This service only can be applied to a request")));
}

TEST(TransferServiceCount, CountsEveryServiceAndNumbersItsObjects)
{
    {
        CTransferService a;
        EXPECT_EQ(CTransferService::getCurrentNb(), 1u);
        EXPECT_GE(a.getInstNumber(), 0x6500u);
    }
    EXPECT_EQ(CTransferService::getCurrentNb(), 0u);
}
