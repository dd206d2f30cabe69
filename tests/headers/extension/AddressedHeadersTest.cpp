// P-Asserted-Identity and P-Preferred-Identity, History-Info and Diversion: headers that carry a
// URI, seen through a view that shares it.

#include "ExtensionTesting.h"

#include <sip/headers/core/CSipTo.h>
#include <sip/headers/extension/CSipAssertedId.h>
#include <sip/headers/extension/CSipDiversion.h>
#include <sip/headers/extension/CSipHistoryInfo.h>
#include <sip/headers/extension/CSipPreferredId.h>

using namespace testing;
using testing_headers::dumped;
using testing_headers::Received;

template <class X> class Identity : public Test
{};
using Identities = Types<CSipAssertedId, CSipPreferredId>;
TYPED_TEST_SUITE(Identity, Identities);

TYPED_TEST(Identity, IsNotValidUntilItIsGivenAUri)
{
    std::string const label = TypeParam::traits.dumpLabel;
    TypeParam fresh;
    EXPECT_FALSE(fresh.isValid());
    EXPECT_EQ(fresh.getAddrSpec(), nullptr);
    EXPECT_EQ(dumped(fresh), label + "<>");
    CSipAddrSpec uri("sip:alice@atlanta.example.com");
    ASSERT_EQ(fresh.setAddrSpec(uri), 0);
    EXPECT_TRUE(fresh.isValid());
    EXPECT_EQ(dumped(fresh), label + "<sip:alice@atlanta.example.com>");

    // Built from a name and a null URI, the header does hold a URI object, one that is not valid;
    // the default constructor above leaves none at all. Both print an empty <>.
    TypeParam named("Alice", nullptr);
    EXPECT_FALSE(named.isValid());
    ASSERT_NE(named.getAddrSpec(), nullptr);
    EXPECT_FALSE(named.getAddrSpec()->isValid());
    EXPECT_EQ(dumped(named), label + "Alice <>");
    EXPECT_EQ(named.setAddrSpec(CSipAddrSpec(static_cast<char const*>(nullptr))), -1);
}

TYPED_TEST(Identity, ComparesDisplayNamesWithoutCaseThenUris)
{
    CSipAddrSpec uri("sip:alice@atlanta.example.com");
    TypeParam a("Alice", &uri);
    EXPECT_TRUE(a == TypeParam("ALICE", &uri));
    EXPECT_FALSE(a == TypeParam(nullptr, &uri));
    // An empty display name clears the field, so it reads as null and then equals a header built
    // without a name.
    a.setDisplayName("");
    EXPECT_EQ(a.getDisplayName(), nullptr);
    EXPECT_TRUE(a == TypeParam(nullptr, &uri));
    CSipAddrSpec other("sip:bob@biloxi.example.com");
    EXPECT_FALSE(a == TypeParam(nullptr, &other));
}

TYPED_TEST(Identity, SharesTheUriByReferenceAndCopiesItOtherwise)
{
    CSipAddrSpec uri("sip:alice@atlanta.example.com");
    TypeParam byRef;
    TypeParam byCopy;
    byRef.setAddrSpecByRef(uri);
    byCopy.setAddrSpec(uri);
    // The host is changed after both calls: the reference follows to chicago, the copy stays at
    // atlanta.
    uri.setHost("chicago.example.com");
    EXPECT_STREQ(byRef.getAddrSpec()->getHost(), "chicago.example.com");
    EXPECT_STREQ(byCopy.getAddrSpec()->getHost(), "atlanta.example.com");
}

TEST(AssertedId, LiveViewsReadEachIdentity)
{
    Received const received(Received::request(
        "P-Asserted-Identity: \"Cullen Jennings\" <sip:fluffy@cisco.example.com>, <tel:+14085264000>\r\n"));
    // One header line holds two identities split by a comma. The index counts them from 0, so 2 is
    // past the end and gives a view that is not valid.
    CSipAssertedId first(received.get(), 0);
    CSipAssertedId second(received.get(), 1);
    EXPECT_STREQ(first.getDisplayName(), "\"Cullen Jennings\"");
    EXPECT_EQ(second.getAddrSpec()->getType(), stack::SipAddrSpecOther);
    EXPECT_FALSE(CSipAssertedId(received.get(), 2).isValid());
    first.setDisplayName("\"C. Jennings\"");
    EXPECT_THAT(received.formed(), HasSubstr("\"C. Jennings\" <sip:fluffy@cisco.example.com>"));
}

TEST(DisplayNames, GoOutSoThatTheyReadBackAsTheyWereGiven)
{
    struct Case
    {
        char const* given;
        char const* wire;
    };
    // In the escape row the name is say "hi" \o/ as given. Each quote and each backslash gets a
    // backslash in front and the whole is put in quotes, which makes "say \"hi\" \\o/" on the
    // wire. A comma, parentheses, an angle bracket or a byte outside ASCII is enough to need the
    // quotes.
    Case const cases[] = {
        {"Smith, John", "\"Smith, John\""},
        {"Dr. Who (office)", "\"Dr. Who (office)\""},
        {"a<b", "\"a<b\""},
        {"Zo\xc3\xab", "\"Zo\xc3\xab\""},
        {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
        // Tokens and blanks, and a name the caller quoted, go as they are.
        {"John Smith", "John Smith"},
        {"\"Smith, John\"", "\"Smith, John\""},
    };
    for (Case const& c : cases) {
        // A new message for each case, so a name left by the case before cannot satisfy the
        // checks.
        Received const received(
            Received::request("P-Asserted-Identity: <sip:alice@atlanta.example.com>\r\n"));
        CSipAssertedId identity(received.get(), 0);
        CSipTo to(received.get());
        ASSERT_EQ(identity.setDisplayName(c.given), 0) << c.given;
        ASSERT_EQ(to.setDisplayName(c.given), 0) << c.given;
        EXPECT_STREQ(identity.getDisplayName(), c.given) << "stored as given";
        std::string const text = received.formed();
        std::string const wire = c.wire;
        EXPECT_THAT(text,
                    HasSubstr("\r\nP-Asserted-Identity: " + wire + " <sip:alice@atlanta.example.com>\r\n"));
        EXPECT_THAT(text, HasSubstr("\r\nTo: " + wire + " <sip:bob@biloxi.example.com>\r\n"));
        // The formed text is decoded again. Names come back in wire form, with quotes and escapes
        // still in place, so Smith, John is given but "Smith, John" is read.
        Received const back(text);
        ASSERT_NE(back.get(), nullptr) << text;
        EXPECT_STREQ(CSipAssertedId(back.get(), 0).getDisplayName(), c.wire);
        EXPECT_STREQ(CSipTo(back.get()).getDisplayName(), c.wire);
        // Without the quotes, the comma in Smith, John would divide the header into two entries
        // and index 1 would exist.
        EXPECT_FALSE(CSipAssertedId(back.get(), 1).isValid()) << "one identity";
    }
}

TEST(HistoryInfo, ANewEntryIsValidWithAnEmptyUri)
{
    CSipHistoryInfo fresh;
    // Unlike the identities, an entry given neither URI nor index counts as valid.
    EXPECT_TRUE(fresh.isValid());
    EXPECT_EQ(fresh.getIndex(), nullptr);
    EXPECT_THAT(dumped(fresh), StartsWith("HistoryInfo: <"));
    CSipHistoryInfo indexed(nullptr, "1.1");
    EXPECT_TRUE(indexed.isValid());
    EXPECT_THAT(dumped(indexed), EndsWith(">;index=1.1"));
    // Null and empty both return 0 and change nothing: an index once set cannot be removed this
    // way.
    EXPECT_EQ(indexed.setIndex(nullptr), 0);
    EXPECT_EQ(indexed.setIndex(""), 0);
    EXPECT_STREQ(indexed.getIndex(), "1.1");
}

TEST(HistoryInfo, ParametersAreSetByNameInFrontAndChangedInPlace)
{
    CSipAddrSpec uri("sip:bob@biloxi.example.com");
    CSipHistoryInfo entry(&uri, "1");
    // A new name goes in at the front, so after rc and then mp, position 0 holds mp. The later RC
    // matches rc without case and changes its value to 3, and a null value removes it, which
    // leaves one parameter.
    ASSERT_EQ(entry.setParam("rc", "1"), 0);
    ASSERT_EQ(entry.setParam("mp", "2"), 0);
    CBrvStr name;
    EXPECT_STREQ(entry.getParam(0u, name), "2");
    EXPECT_STREQ(name.chars(), "mp");
    ASSERT_EQ(entry.setParam("RC", "3"), 0);
    EXPECT_STREQ(entry.getParam("rc"), "3");
    ASSERT_EQ(entry.setParam("rc", nullptr), 0);
    EXPECT_EQ(entry.getParamsCount(), 1u);
    EXPECT_EQ(entry.setParam("absent", ""), 0);
    EXPECT_EQ(entry.getParam(entry.getParamsCount(), name), nullptr);
}

TEST(HistoryInfo, ComparesIndexesWithCaseThenUris)
{
    CSipAddrSpec uri("sip:bob@biloxi.example.com");
    CSipHistoryInfo a(&uri, "1.a");
    CSipHistoryInfo b(&uri, "1.a");
    // b gets a parameter that a lacks, and the two stay equal: the extra parameter does not count.
    b.setParam("x", "y");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == CSipHistoryInfo(&uri, "1.A"));
    EXPECT_FALSE(a == CSipHistoryInfo(&uri, nullptr));
}

TEST(HistoryInfo, ReadsEachEntryOfTheWire)
{
    Received const received(Received::request("History-Info: <sip:bob@biloxi.example.com>;index=1, "
                                              "<sip:office@biloxi.example.com>;index=1.1;rc=1\r\n"));
    CSipHistoryInfo second(received.get(), 1);
    EXPECT_STREQ(second.getIndex(), "1.1");
    EXPECT_STREQ(second.getTargetedUri()->getUser(0), "office");
    EXPECT_STREQ(second.getParam("rc"), "1");
}

/// An entry of the class whose core structure holds no URI (a peer's header that lost it), as a
/// header of the message, a deep copy and a shared wrapper see it.
template <class X> void viewsOfAnEntryWithoutUri(en_HeaderType kind, char const* label)
{
    // This function keeps ownership of core. It is the source for the message's entry and for the
    // deep copy, and it is released before the first check on a view, so none of the views may
    // depend on it.
    SipHeader* core = nullptr;
    ASSERT_TRUE(sip_initSipHeader(&core, kind, nullptr));
    Received const received(Received::request(""));
    ASSERT_TRUE(sip_insertHeaderAtIndex(received.get()->getSipMessage(), core, 0, nullptr));

    X const live(received.get(), 0);
    X const copied(core);
    X const shared(&copied);
    X const sharedLive(&live);
    sip_freeSipHeader(core);
    std::free(core);

    // A view of the message's header and a shared wrapper keep a URI view, one that is not valid.
    for (X const* view : {&live, &sharedLive}) {
        // ASSERT_NE returns from this function, which must therefore be void; it keeps the calls
        // below off a null pointer.
        ASSERT_NE(view->getTargetedUri(), nullptr) << label;
        EXPECT_FALSE(view->getTargetedUri()->isValid()) << label;
        EXPECT_FALSE(view->isValid()) << label;
        EXPECT_EQ(dumped(*view), std::string(label) + "<>") << label;
    }
    // A deep copy of it has none, and a wrapper of that copy has one that is not valid.
    EXPECT_EQ(copied.getTargetedUri(), nullptr) << label;
    EXPECT_FALSE(copied.isValid()) << label;
    ASSERT_NE(shared.getTargetedUri(), nullptr) << label;
    EXPECT_FALSE(shared.getTargetedUri()->isValid()) << label;
    // Both look at the same header, but equality refuses operands that are not valid, even when
    // they are one and the same.
    EXPECT_FALSE(live == sharedLive) << label;

    // Given a URI, the view becomes a valid one.
    X fixed(received.get(), 0);
    ASSERT_EQ(fixed.setTargetedUri(CSipAddrSpec("sip:carol@chicago.example.com")), 0);
    EXPECT_TRUE(fixed.isValid()) << label;
    EXPECT_STREQ(fixed.getTargetedUri()->getHost(), "chicago.example.com") << label;
}

TEST(TargetedHeaders, ViewAnEntryWithoutUriThroughAUriThatIsNotValid)
{
    viewsOfAnEntryWithoutUri<CSipHistoryInfo>(SipHdrTypeHistoryInfo, "HistoryInfo: ");
    viewsOfAnEntryWithoutUri<CSipDiversion>(SipHdrTypeDiversion, "Diversion: ");
}

TEST(Diversion, DumpsReasonThenCounterWhateverTheirOrder)
{
    Received const received(
        Received::request("Diversion: <sip:bob@biloxi.example.com>;counter=2;Reason=unconditional\r\n"));
    CSipDiversion view(received.get(), 0);
    // The wire has counter first and Reason with a capital; the dump uses a fixed order and its
    // own spelling.
    EXPECT_EQ(dumped(view), "Diversion: <sip:bob@biloxi.example.com>;reason=unconditional;counter=2");
    view.setParam("counter", nullptr);
    EXPECT_EQ(dumped(view), "Diversion: <sip:bob@biloxi.example.com>;reason=unconditional");
    CSipAddrSpec uri("sip:bob@biloxi.example.com");
    CSipDiversion other(&uri);
    other.setParam("reason", "no-answer");
    // unconditional against no-answer still compares equal, as the URIs match: the reason takes no
    // part.
    EXPECT_TRUE(view == other);
    // The cast names the constructor that takes a URI; a bare null would also fit the ones that
    // take a header pointer.
    CSipDiversion empty(static_cast<CSipAddrSpec const*>(nullptr));
    EXPECT_TRUE(empty.isValid());
    EXPECT_EQ(empty.getParamsCount(), 0u);
}
