/*
 * Exercises CContextID, which ties together the Call-ID, addresses, tags, CSeq and transaction key
 * of a SIP dialog. The tests fill a context through init(), then change, copy or refill it and
 * read the result back through the getters, isValid() and the trace. The rule behind many of them
 * is ownership: init() refers to the caller's objects, while setters and copies take values of
 * their own. Objects handed to init() therefore have to stay alive as long as the context uses
 * them.
 */
#include <sip/stack/CContextID.h>

#include "CSipAddrSpecTraces.h"

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipCallID.h>
#include <sip/platform/support/CBrvStr.h>

#include <string>

namespace {

// Holds the dialog's objects as members because init() only refers to them. Members outlive the
// contexts declared in a test body, and a test can change them afterwards to see which contexts
// notice.
class Context : public HostRecorder
{
protected:
    CSipCallID callId{"a84b4c76e66710@pc33.atlanta.com"};
    CSipAddrSpec local{"sip:alice@atlanta.com"};
    CSipAddrSpec remote{"sip:bob@biloxi.com"};

    /// A context of this dialog with the CSeq and key given.
    void fill(CContextID& context, CSipCSeq const* cseq, char const* key)
    {
        // The tags a1 and b2 give the dialog key "a1;b2" that later tests expect. There is no NAT
        // address here, so getNATIPAddress() starts out null.
        context.init(&callId, &local, "a1", &remote, "b2", cseq, key, nullptr, 0, CTransport::UDP, ETH_0);
    }
};

} // namespace

TEST_F(Context, FormsTheTransactionKeyFromTheCSeq)
{
    // One CSeq and the key expected from it. The text carries the method as it was spelled and is
    // set only for UNKNOWN_METHOD.
    struct Case
    {
        unsigned int number;
        stack::SipRequestMethod method;
        char const* text;
        char const* key;
    };
    // An ACK maps to the key of its INVITE, so 7 ACK gives "7 INVITE". The last row uses the
    // largest 32-bit unsigned number, which would come out as -1 if it were formatted as signed.
    constexpr Case cases[] = {
        {7, stack::INVITE, nullptr, "7 INVITE"},
        {7, stack::ACK, nullptr, "7 INVITE"},
        // Methods as a peer wrote them: an ACK belongs to its INVITE, others keep their spelling.
        {7, stack::UNKNOWN_METHOD, "ack", "7 INVITE"},
        {7, stack::UNKNOWN_METHOD, "invite", "7 invite"},
        {4294967295u, stack::BYE, nullptr, "4294967295 BYE"},
    };
    for (auto const& c : cases) {
        CSipCSeq const cseq(c.number, c.method, c.text);
        CContextID context;
        // A null key asks init() to form one from the CSeq. An empty key does not, as the next
        // test shows.
        fill(context, &cseq, nullptr);
        EXPECT_STREQ(context.getTransactionKey(), c.key) << c.key;
        EXPECT_EQ(context.isValid(), 1) << c.key;
    }
}

TEST_F(Context, EmptyKeyLeavesNoneAndMakesTheContextInvalid)
{
    CSipCSeq const cseq(7, stack::INVITE, nullptr);
    CContextID context;
    // The CSeq is given on purpose: it could supply "7 INVITE", but an empty key is an explicit
    // choice of no key and must not be replaced by a derived one.
    fill(context, &cseq, "");
    EXPECT_EQ(context.getTransactionKey(), nullptr);
    EXPECT_EQ(context.isValid(), 0);
    EXPECT_TRUE(traced("[CSipContextID::isValid] No Transaction Key"));
}

TEST_F(Context, InitKeepsWhatItIsNotGiven)
{
    CContextID context;
    fill(context, nullptr, "z9hG4bK776asdhds");
    // Null means "keep" for the Call-ID, addresses and key, but "clear" for the tags. The
    // transport and interface have no such marker, so they are taken on each call. A caller that
    // refills a context must pass the tags again or lose them.
    context.init(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, CTransport::TCP,
                 ETH_1);
    EXPECT_STREQ(context.getTransactionKey(), "z9hG4bK776asdhds");
    EXPECT_STREQ(context.getCallID()->getValue(), "a84b4c76e66710@pc33.atlanta.com");
    EXPECT_STREQ(context.getLocalAddress()->getHost(), "atlanta.com");
    EXPECT_STREQ(context.getRemoteAddress()->getHost(), "biloxi.com");
    EXPECT_EQ(context.getLocalTag(), nullptr);
    EXPECT_EQ(context.getRemoteTag(), nullptr);
    EXPECT_EQ(context.getTransport(), CTransport::TCP);
    EXPECT_EQ(context.getEthernetInterface(), ETH_1);
    // Valid without a CSeq.
    EXPECT_EQ(context.isValid(), 1);
}

TEST_F(Context, InitSharesTheGivenObjectsAndSettersCopyThem)
{
    CContextID context;
    fill(context, nullptr, "k");
    // The context was given a pointer to this member, so the new host shows through it without
    // another init().
    local.setHost("shared.example.com");
    EXPECT_STREQ(context.getLocalAddress()->getHost(), "shared.example.com");

    // From here the context has its own remote address. The change to the member on the next line
    // no longer reaches it, unlike the change to local above.
    context.setRemoteAddress(remote);
    remote.setHost("changed.example.com");
    EXPECT_STREQ(context.getRemoteAddress()->getHost(), "biloxi.com");
}

TEST_F(Context, TakesItsOwnValuesBack)
{
    CSipCSeq const cseq(3, stack::BYE, nullptr);
    CContextID context;
    fill(context, &cseq, nullptr);
    // Each pointer passed in comes from the context being refilled. An init() that released or
    // cleared a field before reading its argument would read freed or emptied data.
    context.init(context.getCallID(), context.getLocalAddress(), context.getLocalTag(),
                 context.getRemoteAddress(), context.getRemoteTag(), context.getCSeq(),
                 context.getTransactionKey(), nullptr, 0, CTransport::UDP, ETH_0);
    context.setLocalAddress(*context.getLocalAddress());
    context.setCSeq(*context.getCSeq());
    context.setLocalTag(context.getLocalTag());
    // Copying a context onto itself has to leave it intact: a copy that first cleared its target
    // would destroy its own source.
    context.copy(context);
    context = context;
    EXPECT_STREQ(context.getDialogKey(), "a1;b2");
    EXPECT_STREQ(context.getTransactionKey(), "3 BYE");
    EXPECT_STREQ(context.getLocalAddress()->getUser(1), "alice");
    EXPECT_EQ(context.isValid(), 1);
}

// Repeats the self-assignment check with heap-held strings. Short texts such as "a1" usually sit
// inside the string object, where reading a stale pointer may go unnoticed.
TEST_F(Context, TakesItsOwnLongTextsBack)
{
    // Texts too long to be held inside the string object itself.
    std::string const tag(60, 't');
    std::string const key = "z9hG4bK" + std::string(60, 'k');
    std::string const address(60, 'a');
    CContextID context;
    context.init(&callId, &local, tag.c_str(), &remote, tag.c_str(), nullptr, key.c_str(), address.c_str(), 0,
                 CTransport::UDP, ETH_0);
    // The argument points into the very string being replaced, so the setter must not drop the old
    // buffer before it has taken the new value.
    context.setLocalTag(context.getLocalTag());
    context.setRemoteTag(context.getRemoteTag());
    context.setTransactionKey(context.getTransactionKey());
    context.setNATIPAddress(context.getNATIPAddress());
    EXPECT_STREQ(context.getLocalTag(), tag.c_str());
    EXPECT_STREQ(context.getRemoteTag(), tag.c_str());
    EXPECT_STREQ(context.getTransactionKey(), key.c_str());
    EXPECT_STREQ(context.getNATIPAddress(), address.c_str());

    // The same aliasing through init(), with several of the context's own texts at once. The
    // objects are null and therefore kept.
    context.init(nullptr, nullptr, context.getLocalTag(), nullptr, context.getRemoteTag(), nullptr,
                 context.getTransactionKey(), context.getNATIPAddress(), 0, CTransport::UDP, ETH_0);
    EXPECT_STREQ(context.getLocalTag(), tag.c_str());
    EXPECT_STREQ(context.getRemoteTag(), tag.c_str());
    EXPECT_STREQ(context.getTransactionKey(), key.c_str());
    EXPECT_STREQ(context.getNATIPAddress(), address.c_str());
    // The key is both tags joined by a semicolon, here 60 + 1 + 60 = 121 characters.
    EXPECT_STREQ(context.getDialogKey(), (tag + ";" + tag).c_str());
}

// The dialog key is not fixed at init(): each tag change shows up in it. A missing tag leaves its
// side empty but the semicolon stays, so the key goes from "a1;c3" to "a1;" and then to ";".
TEST_F(Context, DialogKeyFollowsTheTags)
{
    CContextID context;
    fill(context, nullptr, "k");
    EXPECT_STREQ(context.getDialogKey(), "a1;b2");
    EXPECT_EQ(context.dialogHasTags(), 1);
    context.setRemoteTag("c3");
    EXPECT_STREQ(context.getDialogKey(), "a1;c3");
    context.setRemoteTag(nullptr);
    EXPECT_STREQ(context.getDialogKey(), "a1;");
    context.setLocalTag("");
    EXPECT_STREQ(context.getDialogKey(), ";");
    EXPECT_EQ(context.dialogHasTags(), 0);
}

// A CR or LF in these texts could start a new header line in a SIP message. A refused text leaves
// the former value in place, so the tag stays "a1" and the NAT address, which had none, stays
// null.
TEST_F(Context, RefusesTextsThatBreakTheLine)
{
    CContextID context;
    fill(context, nullptr, "k");
    context.setLocalTag("x\r\nVia: evil");
    context.setTransactionKey("k\n2");
    context.setNATIPAddress("10.0.0.1\r");
    EXPECT_STREQ(context.getLocalTag(), "a1");
    EXPECT_STREQ(context.getTransactionKey(), "k");
    EXPECT_EQ(context.getNATIPAddress(), nullptr);
}

TEST_F(Context, CopyIsDeepAndKeepsTheInstanceNumber)
{
    CSipCSeq const cseq(9, stack::INVITE, nullptr);
    CContextID source;
    source.init(&callId, &local, "a1", &remote, "b2", &cseq, nullptr, "192.0.2.1", 5062, CTransport::TLS,
                ETH_1);
    CContextID target;
    // The number belongs to the object and not to its contents, so it is read before the
    // assignment and must be the same after it.
    unsigned int const number = target.getInstNumber();
    target = source;
    EXPECT_EQ(target.getInstNumber(), number);
    EXPECT_STREQ(target.getTransactionKey(), "9 INVITE");
    EXPECT_STREQ(target.getNATIPAddress(), "192.0.2.1");
    EXPECT_EQ(target.getNATPort(), 5062);
    EXPECT_EQ(target.getTransport(), CTransport::TLS);
    EXPECT_STREQ(target.getDialogKey(), "a1;b2");
    // source refers to this member and would show the new host. target took its own copy earlier
    // and must not.
    local.setHost("changed.example.com");
    EXPECT_STREQ(target.getLocalAddress()->getHost(), "atlanta.com");

    CContextID withoutCSeq;
    // Copying an empty context clears the target's fields. This differs from init(), where null
    // objects leave the old ones in place.
    target.copy(withoutCSeq);
    EXPECT_EQ(target.getCSeq(), nullptr);
    EXPECT_EQ(target.getCallID(), nullptr);
    EXPECT_EQ(target.getTransactionKey(), nullptr);
    EXPECT_EQ(target.isValid(), 0);
    EXPECT_TRUE(traced("[CSipContextID::isValid] Call-ID is not valid"));
}

TEST_F(Context, CopiesOfACopyKeepTheirOwnFieldsWhenOneIsSet)
{
    CSipCSeq const cseq(9, stack::INVITE, nullptr);
    CContextID live;
    fill(live, &cseq, nullptr);
    CContextID const first(live);
    // live refers to this member, so the change comes after first was made: first must already
    // hold its own address when it becomes the source of the next copies.
    local.setHost("changed.example.com");
    CContextID second(first);
    CContextID third;
    third = second;

    // The arguments are temporaries that end with the statement, which works because setters copy.
    // Each change is made on one copy only, so a field still shared between first, second and
    // third would show in the others.
    second.setLocalAddress(CSipAddrSpec("sip:carol@chicago.com"));
    second.setCSeq(CSipCSeq(10, stack::BYE, nullptr));
    third.setCallID(CSipCallID("f81d4fae7dec@host.example.com"));

    EXPECT_STREQ(first.getLocalAddress()->getHost(), "atlanta.com");
    EXPECT_STREQ(third.getLocalAddress()->getHost(), "atlanta.com");
    EXPECT_STREQ(second.getLocalAddress()->getHost(), "chicago.com");
    EXPECT_STREQ(first.getCSeq()->getKey(), "9 INVITE");
    EXPECT_STREQ(third.getCSeq()->getKey(), "9 INVITE");
    EXPECT_STREQ(second.getCSeq()->getKey(), "10 BYE");
    EXPECT_STREQ(first.getCallID()->getValue(), "a84b4c76e66710@pc33.atlanta.com");
    EXPECT_STREQ(second.getCallID()->getValue(), "a84b4c76e66710@pc33.atlanta.com");
    EXPECT_STREQ(third.getCallID()->getValue(), "f81d4fae7dec@host.example.com");
    EXPECT_STREQ(third.getDialogKey(), "a1;b2");
}

// Getters hand out objects that can be modified. Even if copies share storage internally, a write
// through such a pointer must affect only the context it was asked from.
TEST_F(Context, AChangeThroughAGetterStaysWithItsContextAsWithADeepCopy)
{
    CSipCSeq const cseq(9, stack::INVITE, nullptr);
    CContextID live;
    fill(live, &cseq, nullptr);
    CContextID const first(live);
    CContextID second(first);
    CContextID third;
    third = second;

    second.getLocalAddress()->setHost("chicago.com");
    ASSERT_EQ(second.getCSeq()->setCSeqNumber(10), 0);
    second.getCallID()->setValue("f81d4fae7dec@host.example.com");
    third.getRemoteAddress()->setHost("boston.com");

    // The list needs a single pointer type. first is const and third is not, so both are given as
    // pointers to const.
    for (CContextID const* untouched :
         {static_cast<CContextID const*>(&first), static_cast<CContextID const*>(&third)}) {
        EXPECT_STREQ(untouched->getLocalAddress()->getHost(), "atlanta.com");
        unsigned int number = 0;
        ASSERT_EQ(untouched->getCSeq()->getCSeqNumber(number), 0);
        EXPECT_EQ(number, 9u);
        EXPECT_STREQ(untouched->getCallID()->getValue(), "a84b4c76e66710@pc33.atlanta.com");
    }
    EXPECT_STREQ(first.getRemoteAddress()->getHost(), "biloxi.com");
    EXPECT_STREQ(second.getRemoteAddress()->getHost(), "biloxi.com");
    EXPECT_STREQ(second.getLocalAddress()->getHost(), "chicago.com");
    EXPECT_STREQ(third.getRemoteAddress()->getHost(), "boston.com");
}

TEST_F(Context, AGettersObjectStaysTheSourcesOwnAcrossCopies)
{
    CSipCSeq const cseq(9, stack::INVITE, nullptr);
    CContextID live;
    fill(live, &cseq, nullptr);
    CContextID source(live);
    // This local hides the fixture's callId member. It points to the object that source owns, not
    // to the one live was filled with.
    CSipCallID* callId = source.getCallID();
    CSipAddrSpec* localAddress = source.getLocalAddress();
    CSipAddrSpec* remoteAddress = source.getRemoteAddress();
    CSipCSeq* number = source.getCSeq();
    {
        // The copies live in an inner block so that the checks after it run once they are
        // destroyed. That shows their end does not take away the objects source still hands out.
        CContextID const copy(source);
        CContextID assigned;
        assigned = source;
        // Changed through pointers taken before the copies: the copies keep what they took.
        callId->setValue("f81d4fae7dec@host.example.com");
        localAddress->setHost("chicago.com");
        remoteAddress->setHost("boston.com");
        ASSERT_EQ(number->setCSeqNumber(10), 0);
        for (CContextID const* other : {&copy, static_cast<CContextID const*>(&assigned)}) {
            EXPECT_STREQ(other->getCallID()->getValue(), "a84b4c76e66710@pc33.atlanta.com");
            EXPECT_STREQ(other->getLocalAddress()->getHost(), "atlanta.com");
            EXPECT_STREQ(other->getRemoteAddress()->getHost(), "biloxi.com");
            EXPECT_STREQ(other->getCSeq()->getKey(), "9 INVITE");
        }
    }
    // The source still hands out the objects that were changed, after its copies are gone.
    EXPECT_EQ(source.getCallID(), callId);
    EXPECT_EQ(source.getLocalAddress(), localAddress);
    EXPECT_EQ(source.getRemoteAddress(), remoteAddress);
    EXPECT_EQ(source.getCSeq(), number);
    EXPECT_STREQ(source.getCallID()->getValue(), "f81d4fae7dec@host.example.com");
    EXPECT_STREQ(source.getLocalAddress()->getHost(), "chicago.com");
    EXPECT_STREQ(source.getRemoteAddress()->getHost(), "boston.com");
    unsigned int value = 0;
    ASSERT_EQ(source.getCSeq()->getCSeqNumber(value), 0);
    EXPECT_EQ(value, 10u);
}

// Assigning again must pick up changes made in the source since the last copy. An assignment that
// skips equal parts has to compare values, since live still refers to the very same cseq and
// callId objects.
TEST_F(Context, CopyingAgainTakesWhatChangedInTheSource)
{
    CSipCSeq cseq(9, stack::INVITE, nullptr);
    CContextID live;
    fill(live, &cseq, nullptr);
    CContextID target(live);
    target = live;
    unsigned int number = 0;
    ASSERT_EQ(target.getCSeq()->getCSeqNumber(number), 0);
    EXPECT_EQ(number, 9u);

    cseq.setCSeqNumber(10);
    callId.setValue("f81d4fae7dec@host.example.com");
    target = live;
    ASSERT_EQ(target.getCSeq()->getCSeqNumber(number), 0);
    EXPECT_EQ(number, 10u);
    EXPECT_STREQ(target.getCallID()->getValue(), "f81d4fae7dec@host.example.com");

    cseq.setCSeqMethod(stack::BYE, nullptr);
    target = live;
    EXPECT_EQ(target.getCSeq()->getCSeqMethod(), stack::BYE);

    // The same URI again leaves the target its object; a URI that differs in any part is taken.
    CSipAddrSpec const* kept = target.getLocalAddress();
    target = live;
    EXPECT_EQ(target.getLocalAddress(), kept);
    // Each text differs from its predecessor in some part, such as port, parameter, password or
    // scheme. Spelling counts too: "al%69ce" decodes to "alice" and "Atlanta.com" differs only in
    // case, yet both must be taken as written.
    for (char const* text :
         {"sip:alice@atlanta.com:5070", "sip:alice@atlanta.com;transport=tcp", "sip:alice@atlanta.com;lr",
          "sip:alice@atlanta.com?subject=x", "sip:al%69ce@atlanta.com", "sip:alice:pw@atlanta.com",
          "sip:alice@Atlanta.com", "sips:alice@atlanta.com", "tel:+15551234", "sip:atlanta.com"}) {
        CSipAddrSpec const uri(text);
        // live refers to this iteration's uri, so target has to copy it before the loop body ends.
        // The tags are repeated because null would clear them.
        live.init(nullptr, &uri, "a1", nullptr, "b2", nullptr, nullptr, nullptr, 0, CTransport::UDP, ETH_0);
        target = live;
        CBrvStr copied;
        target.getLocalAddress()->getAddrSpecAsString(copied, 0);
        EXPECT_STREQ(copied.chars(), text);
    }
}

TEST_F(Context, InvalidPartsAreReportedInOrder)
{
    CContextID context;
    // An address built from no text stands for an invalid one. The cast names the text constructor
    // explicitly.
    CSipAddrSpec const none(static_cast<char const*>(nullptr));
    context.init(&callId, &none, nullptr, &remote, nullptr, nullptr, "k", nullptr, 0, CTransport::UDP, ETH_0);
    EXPECT_EQ(context.isValid(), 0);
    EXPECT_TRUE(traced("[CSipContextID::isValid] Local address is not valid"));
    // The Call-ID is null and so kept from the first init(), and the local address is good again.
    // Only the remote address is left to be reported.
    context.init(nullptr, &local, nullptr, &none, nullptr, nullptr, "k", nullptr, 0, CTransport::UDP, ETH_0);
    EXPECT_EQ(context.isValid(), 0);
    EXPECT_TRUE(traced("[CSipContextID::isValid] Remote address is not valid"));
}

TEST_F(Context, InstanceNumbersRollOverAfter256)
{
    // The counter is static and shared by every context, so the test sets it to 255 to have the
    // next two constructions cross the limit of 256.
    CContextID::m_iCContextIDCpt = 255;
    // Taken before the block and compared as a difference, so contexts alive elsewhere do not
    // disturb the check. The count rises by two inside and returns once both are destroyed.
    unsigned long const alive = CContextID::getCurrentNb();
    {
        CContextID th256;
        CContextID th257(CTransport::TCP);
        EXPECT_EQ(th256.getInstNumber(), 0x3600u);
        EXPECT_EQ(th257.getInstNumber(), 0x3500u);
        EXPECT_EQ(th257.getTransport(), CTransport::TCP);
        EXPECT_EQ(CContextID::getCurrentNb(), alive + 2);
    }
    EXPECT_EQ(CContextID::getCurrentNb(), alive);
}
