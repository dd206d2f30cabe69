// The Via set of a request kept for call duplication: its text form and its return into a message.

#include "../message/MessageTesting.h"

#include <sip/transaction/CViaSetSerializer.h>

#include <gmock/gmock.h>

#include <string>

using namespace testing;
using namespace testing_message;

namespace {

std::string serialized(CViaSetSerializer const& set)
{
    CBrvStr text;
    set.serialize(text);
    return text.chars();
}

// A Via without a branch yields a null pointer, from which a std::string must not be built, so it
// is listed as an empty string and keeps its place in the order.
std::vector<std::string> branchesOf(CViaSetSerializer const& set)
{
    std::vector<std::string> branches;
    for (unsigned int i = 0; i < set.getViaCount(); ++i) {
        char const* branch = set.getViaAtIndex(i)->getBranchParam();
        branches.push_back(branch ? branch : "");
    }
    return branches;
}

// The text form is a list split by commas. The first element is named ViaSerialize, which marks
// the text as a Via set, and later ones are named Via. The value of each is a whole header line
// with its own "Via: " in front.
constexpr char twoVias[] = "ViaSerialize=Via: SIP/2.0/UDP 192.0.2.1:5060;branch=z9hG4bK1,"
                           "Via=Via: SIP/2.0/TCP 192.0.2.2:5060;received=192.0.2.9;branch=z9hG4bK2";

// The request helper already supplies a top Via, so this INVITE carries three, with the two given
// here below it.
std::string const forwardedInvite =
    request("INVITE", "Via: SIP/2.0/TCP 192.0.2.2:5060;received=192.0.2.9;branch=z9hG4bK2\n"
                      "Via: SIP/2.0/UDP 192.0.2.3;ttl=16;maddr=192.0.2.30;branch=z9hG4bK3\n");

TEST(ViaSet, TextRoundTripKeepsTransportSentByAndParameters)
{
    CViaSetSerializer set(twoVias);
    EXPECT_THAT(branchesOf(set), ElementsAre("z9hG4bK1", "z9hG4bK2"));
    EXPECT_EQ(serialized(set), twoVias);

    auto invite = received<CRequest>(forwardedInvite);
    CViaSetSerializer fromMessage(invite.get());
    ASSERT_EQ(fromMessage.getViaCount(), 3u);
    CViaSetSerializer again(serialized(fromMessage).c_str());
    EXPECT_EQ(serialized(again), serialized(fromMessage));
    EXPECT_THAT(serialized(again), HasSubstr(";ttl=16;maddr=192.0.2.30;"));
}

// The set writes rport into its text but does not take it back on reading, so the two forms differ
// for that parameter. The branch of a TLS Via must survive, as it identifies the transaction.
TEST(ViaSet, TextKeepsTheBranchOfATlsViaAndDropsRport)
{
    CViaSetSerializer set;
    auto* tls = new CSipVia(CTransport::TLS, "192.0.2.1:5061");
    tls->setBranchParam("z9hG4bKtls");
    set.addVia(tls);
    // Replacing zero characters inserts the parameter just before ";branch". The position is found
    // in a second copy of the same text, which is valid because both calls build an identical
    // request.
    auto invite =
        received<CRequest>(request("INVITE").replace(request("INVITE").find(";branch"), 0, ";rport=5062"));
    CViaSetSerializer withRport(invite.get());

    CViaSetSerializer tlsBack(serialized(set).c_str());
    ASSERT_EQ(tlsBack.getViaCount(), 1u);
    EXPECT_STREQ(tlsBack.getViaAtIndex(0)->getBranchParam(), "z9hG4bKtls");

    CViaSetSerializer rportBack(serialized(withRport).c_str());
    EXPECT_THAT(serialized(withRport), HasSubstr("rport"));
    EXPECT_THAT(serialized(rportBack), Not(HasSubstr("rport")));
}

// With no Via to write, the result is -1 and the caller's string keeps what it held. The trace is
// still made, and shows that untouched string.
TEST(ViaSet, EmptySetWritesNothingButTracesTheString)
{
    Reports reports;
    CViaSetSerializer set;
    CBrvStr text("kept");
    EXPECT_EQ(set.serialize(text), -1);
    EXPECT_STREQ(text.chars(), "kept");
    EXPECT_THAT(reports.traces, Contains("[CViaSetSerializer::serialize] Serialized via set : kept"));
}

// The set is emptied before the text is judged, so a refused text does not leave the old Vias in
// place. A null text is refused with -1 too.
TEST(ViaSet, ReadingATextWithoutItsKeyWordEmptiesTheSet)
{
    CViaSetSerializer set(twoVias);
    EXPECT_EQ(set.deSerialize("Via=Via: SIP/2.0/UDP 192.0.2.1"), -1);
    EXPECT_EQ(set.getViaCount(), 0u);
    EXPECT_EQ(set.deSerialize(nullptr), -1);
    // Every element after the first is a Via whatever its name; one without '=' is passed over.
    EXPECT_EQ(set.deSerialize("ViaSerialize=Via: SIP/2.0/UDP 192.0.2.1;branch=z9hG4bKa,"
                              "Other=Via: SIP/2.0/UDP 192.0.2.2;branch=z9hG4bKb,junk,"),
              0);
    EXPECT_THAT(branchesOf(set), ElementsAre("z9hG4bKa", "z9hG4bKb"));
}

// Copies hold pointers to the same Via objects, not duplicates of them. A branch changed through
// the original therefore shows in all three copies.
TEST(ViaSet, CopiesShareTheVias)
{
    CViaSetSerializer original(twoVias);
    CViaSetSerializer byPointer(&original);
    CViaSetSerializer byValue(original);
    CViaSetSerializer assigned;
    assigned = original;
    original.getViaAtIndex(0)->setBranchParam("z9hG4bKchanged");
    for (auto const* copy : {&byPointer, &byValue, &assigned})
        EXPECT_THAT(branchesOf(*copy), ElementsAre("z9hG4bKchanged", "z9hG4bK2"));

    // Through this reference the set becomes its own source. Emptying the target before copying
    // would lose both Vias, so copying from itself must change nothing.
    CViaSetSerializer& same = assigned;
    assigned = same;
    assigned.copy(same);
    EXPECT_EQ(assigned.getViaCount(), 2u);

    // The pointer's type selects the constructor that takes another set; a bare nullptr would fit
    // the one that takes a text just as well.
    CViaSetSerializer const* none = nullptr;
    EXPECT_EQ(CViaSetSerializer(none).getViaCount(), 0u);
}

// The set owns what is added, so the test deletes nothing. An index past the end, such as 7 in a
// set of two, appends. After the erasure b points to a deleted object and must not be used, and c
// moves from index 2 to 1.
TEST(ViaSet, TakesOverAddedViasAndDeletesErasedOnes)
{
    CViaSetSerializer set;
    auto* b = new CSipVia(CTransport::UDP, "192.0.2.2");
    auto* a = new CSipVia(CTransport::UDP, "192.0.2.1");
    auto* c = new CSipVia(CTransport::TCP, "192.0.2.3");
    set.addVia(b);
    set.addViaAtIndex(a, 0);
    set.addViaAtIndex(c, 7);
    EXPECT_EQ(set.getViaAtIndex(0), a);
    EXPECT_EQ(set.getViaAtIndex(1), b);
    EXPECT_EQ(set.getViaAtIndex(2), c);
    EXPECT_EQ(set.eraseViaAtIndex(1), 0);
    EXPECT_EQ(set.eraseViaAtIndex(5), -1);
    EXPECT_EQ(set.getViaAtIndex(1), c);
    EXPECT_EQ(set.getViaAtIndex(2), nullptr);
}

// The set replaces the message's three Vias with its own two. The branch of the new top Via
// becomes the transaction key in both the caller's context and the message's own, so that the two
// agree.
TEST(ViaSet, PutIntoAMessageFilesItUnderTheTopBranch)
{
    CViaSetSerializer set(twoVias);
    auto invite = received<CRequest>(forwardedInvite);
    CContextID context;
    set.setInMessage(invite.get(), context);

    ASSERT_EQ(invite->getViaHeadersCount(), 2u);
    EXPECT_STREQ(invite->getViaAtIndex(0)->getBranchParam(), "z9hG4bK1");
    EXPECT_STREQ(invite->getViaAtIndex(1)->getBranchParam(), "z9hG4bK2");
    EXPECT_STREQ(context.getTransactionKey(), "z9hG4bK1");
    EXPECT_STREQ(invite->getContext()->getTransactionKey(), "z9hG4bK1");
}

// An empty set has no top branch to take a key from, so both keys stay as they were although the
// message loses all its Vias.
TEST(ViaSet, EmptySetPutIntoAMessageRemovesItsViasAndKeepsTheKeys)
{
    auto invite = received<CRequest>(forwardedInvite);
    invite->getContext()->setTransactionKey("own-key");
    CContextID context;
    context.setTransactionKey("given-key");
    CViaSetSerializer().setInMessage(invite.get(), context);
    EXPECT_EQ(invite->getViaHeadersCount(), 0u);
    EXPECT_STREQ(invite->getContext()->getTransactionKey(), "own-key");
    EXPECT_STREQ(context.getTransactionKey(), "given-key");
}

} // namespace
