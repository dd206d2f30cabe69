// A message as its holders see it: references, owners, context, validity and its emptying.

#include "MessageTesting.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/message/MessageOwners.h>

#include <cstring>

using namespace testing;
using namespace testing_message;

namespace {

// The count is 1 when made, 2 after incrRef, 1 after release, 0 after decrRef and 1 again after
// the second incrRef, and then the last release deletes. A holder that just calls decrRef leaves
// the object allocated.
TEST(MessageReferences, TheLastHolderDeletesTheMessage)
{
    // Kept so as to compare by difference, since messages held elsewhere in the process would
    // count too.
    unsigned long const live = CRequest::getCurrentRequestsNb();
    auto* bye = new CRequest(decode(request("BYE")), &configuration());
    bye->incrRef();
    CMessage::release(bye);
    EXPECT_EQ(bye->getRef(), 1);
    bye->decrRef();
    EXPECT_EQ(bye->getRef(), 0); // decrRef alone never deletes
    EXPECT_EQ(CRequest::getCurrentRequestsNb(), live + 1);
    // At 0 the object still exists, so a reference is taken back for release to drop. After that
    // release the pointer dangles, and just the static counter may be read.
    bye->incrRef();
    CMessage::release(bye);
    EXPECT_EQ(CRequest::getCurrentRequestsNb(), live);
}

TEST(MessageReferences, TheLifeOfAMessageEndsWithIt)
{
    auto* bye = new CRequest(decode(request("BYE")), &configuration());
    std::weak_ptr<char> const first = bye->life();
    std::weak_ptr<char> const second = bye->life();
    EXPECT_FALSE(first.expired());
    EXPECT_FALSE(first.owner_before(second) || second.owner_before(first)); // one life, however often asked
    // The maker's reference is the last one, as weak pointers own nothing, so this deletes the
    // message and expires both.
    CMessage::release(bye);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
}

TEST(MessageValidity, NeedsACoreMessageAndAConfiguration)
{
    // Must exist before the messages, because their constructors write the trace and the alarm
    // checked at the end.
    Reports reports;
    // The cast selects the constructor that takes a dialog; a bare nullptr would fit the
    // transaction one as well.
    CRequest forDialog(nullptr, static_cast<CDialog*>(nullptr), &configuration());
    CRequest noCore(nullptr, &configuration());
    CRequest noConfiguration(decode(request("BYE")), nullptr);

    EXPECT_EQ(forDialog.isValid(), 0);
    EXPECT_EQ(forDialog.getSipMessage(), nullptr);
    EXPECT_EQ(forDialog.getMessageType(), 2);
    EXPECT_EQ(noCore.isValid(), 0);
    EXPECT_EQ(noConfiguration.isValid(), 0);
    // The BYE text does carry a Call-ID, so null is the answer of an invalid message and not of an
    // absent header.
    EXPECT_EQ(noConfiguration.getHeaderAtIndexFromSipMessage(SipHdrTypeCallId, 0), nullptr);
    EXPECT_THAT(reports.traces, Contains("[CMessage::CMessage] pSipMessage parameter is null "));
    EXPECT_THAT(reports.alarms, Contains("2 [CMessage::CMessage] Invalid Management data"));
}

TEST(MessageKinds, ComeFromTheCoreMessage)
{
    auto invite = receivedSample("invite.sip");
    auto ok = received<CResponse>(sample("ok.sip"));
    EXPECT_EQ(invite->getMessageType(), 0);
    EXPECT_EQ(invite->getMethod(), stack::INVITE);
    // Both messages are received: a request puts this side in the server role, a response in the
    // client role.
    EXPECT_EQ(invite->isClient(), 0);
    EXPECT_EQ(ok->getMessageType(), 1);
    EXPECT_EQ(ok->getMethod(), stack::INVITE); // by its CSeq
    EXPECT_EQ(ok->isClient(), 1);
    EXPECT_EQ(received<CRequest>(request("FOO"))->getMethod(), stack::UNKNOWN_METHOD);
}

TEST(MessageKinds, ARequestHasTheMethodThatItsLineNamesWhenAsked)
{
    auto invite = receivedSample("invite.sip");
    ASSERT_EQ(invite->getMethod(), stack::INVITE);
    // The core's text rewritten in place, as the core allows: each answer reads the line as it is now.
    char* text = invite->getSipMessage()->pRequestLine->pMethod;
    // Case is ignored (info is INFO), the whole word counts (ACKS is not ACK), and an empty text
    // gives UNKNOWN_METHOD, which is distinct from NO_METHOD.
    struct Written
    {
        char const* text;
        stack::SipRequestMethod method;
    };
    for (Written const written :
         {Written{"INFO", stack::INFO}, Written{"info", stack::INFO}, Written{"INVITE", stack::INVITE},
          Written{"Invite", stack::INVITE}, Written{"FOO", stack::UNKNOWN_METHOD}, Written{"ACK", stack::ACK},
          Written{"ACKS", stack::UNKNOWN_METHOD}, Written{"", stack::UNKNOWN_METHOD}}) {
        // The buffer was decoded from INVITE, so it has room for six characters and the
        // terminator. A longer text in the list would write past its end.
        std::strcpy(text, written.text);
        EXPECT_EQ(invite->getMethod(), written.method) << written.text;
    }
    // ... and through the request's own line object, whose core line is the request's.
    ASSERT_EQ(invite->getReqLine()->setMethod(stack::BYE, nullptr), 0);
    EXPECT_EQ(invite->getMethod(), stack::BYE);
    ASSERT_EQ(invite->getReqLine()->setMethod(stack::UNKNOWN_METHOD, "NOT_VALID"), 0);
    EXPECT_EQ(invite->getMethod(), stack::UNKNOWN_METHOD);
    ASSERT_EQ(invite->getReqLine()->setMethod(stack::NO_METHOD, nullptr), 0);
    EXPECT_EQ(invite->getMethod(), stack::NO_METHOD);
}

TEST(MessageContext, GivesItsKeysOnlyWhenComplete)
{
    Reports reports;
    auto ok = received<CResponse>(sample("ok.sip"));
    *ok->getContext() = CContextID(); // the one it was received with set aside
    EXPECT_EQ(ok->getValidContext(), nullptr);
    CContextID copy;
    EXPECT_EQ(ok->getContext(copy), -1);
    EXPECT_THAT(reports.traces, Contains(EndsWith("[CMessage::getContext] m_Context is not valid")));
    EXPECT_EQ(ok->getTransactionKey(), nullptr);

    // With the context filled again both keys appear: the transaction key is the CSeq's number and
    // method, the dialog key the two tags in the order given here.
    ok->getContext()->init(ok->getCallId(), nullptr, "d09b47e1", nullptr, "8f3a61c2", ok->getCSeq(), nullptr,
                           nullptr, 0, CTransport::UDP, ETH_0);
    EXPECT_STREQ(ok->getTransactionKey(), "4711 INVITE");
    EXPECT_STREQ(ok->getDialogKey(), "d09b47e1;8f3a61c2"); // both tags in the message

    auto invite = receivedSample("invite.sip"); // no To tag yet
    // The context gets two tags, yet there is no dialog key: tags in the context do not suffice
    // while the message itself lacks one.
    invite->getContext()->init(nullptr, nullptr, "x", nullptr, "y", nullptr, nullptr, nullptr, 0,
                               CTransport::UDP, ETH_0);
    EXPECT_EQ(invite->getDialogKey(), nullptr);
}

TEST(MessageAttributes, AreFreedButLinksAndTransportStay)
{
    auto invite = receivedSample("invite.sip");
    invite->setProtocol(CTransport::TCP);
    invite->setRemotePort(5080);
    invite->m_ulHeadersSet = 0x8;
    invite->m_ulHeadersSet2 = 0x3;
    // Asking for the CSeq makes the message build a header object, so that the zero in
    // m_ulWrappersBuilt below is the work of freeAttributes.
    ASSERT_NE(invite->getCSeq(), nullptr);
    invite->freeAttributes();

    EXPECT_EQ(invite->isValid(), 0);
    EXPECT_EQ(invite->m_ulHeadersSet, 0u);
    EXPECT_EQ(invite->m_ulHeadersSet2, 0x3u);
    EXPECT_EQ(invite->m_ulWrappersBuilt, 0u);
    EXPECT_EQ(invite->getProtocol(), CTransport::TCP);
    EXPECT_EQ(invite->getContext()->getTransport(), CTransport::TCP); // setProtocol reaches the context
    EXPECT_EQ(invite->getRemotePort(), 5080);
}

// The owner hooks are shared by the whole process. The destructor puts the saved copy back even
// when an assertion leaves the test early, so later tests do not meet the replaced hooks.
struct Owners
{
    Owners() : saved(sip::message::owners()) {}
    ~Owners() { sip::message::owners() = saved; }
    sip::message::MessageOwners saved;
};

TEST(MessageOwners, AMessageOfATransactionBelongsToItsDialog)
{
    Owners restore;
    // Static, so that the lambda can name it without a capture; withDialog is not, hence the
    // repeated 0x20. These addresses serve as identities to compare and must not be dereferenced.
    static CDialog* const dialog = reinterpret_cast<CDialog*>(0x10);
    auto* const withDialog = reinterpret_cast<CTransaction*>(0x20);
    sip::message::owners().transactionDialog = [](CTransaction* t) -> CDialog* {
        return t == reinterpret_cast<CTransaction*>(0x20) ? dialog : nullptr;
    };
    sip::message::owners().transactionIsAProxy = [](CTransaction*) -> char {
        return 1;
    };

    CRequest inTransaction(nullptr, withDialog, &configuration());
    EXPECT_EQ(inTransaction.getParentDialog(), dialog);
    EXPECT_EQ(inTransaction.isAProxy(), 1);
    CRequest alone(nullptr, reinterpret_cast<CTransaction*>(0x30), &configuration());
    EXPECT_EQ(alone.getParentDialog(), nullptr);
    // Neither dialog nor transaction stands behind this one, so the answer comes from the
    // message's own flag.
    CRequest none(nullptr, static_cast<CDialog*>(nullptr), &configuration());
    none.setProxied(1);
    EXPECT_EQ(none.isAProxy(), 1);
}

} // namespace
