/*
 * Puts headers into messages, reads them back, replaces, deletes and clones them, and checks who
 * still holds a body afterwards. Shell and Message own what the core functions make and release it
 * at the end of their scope, so a failed assertion can leave a test early. A header that is set or
 * fetched shares its body with the message, whereas a clone has a body of its own. Kinds with
 * variants are looked up both by the variant and by their "Any" kind. The list of the core and its
 * rules of ownership are tested here too.
 */
#include "CoreTestSupport.h"

#include <sip/platform/parser/SipCore.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Owns one header for the length of a scope. Made with SipHdrTypeAny it serves as an empty target
// that a get or a clone fills in.
struct Shell
{
    SipHeader* header = nullptr;
    explicit Shell(en_HeaderType kind)
    {
        SipError err;
        // Google Test's ASSERT macros return from the function and cannot be used in a
        // constructor, hence EXPECT.
        EXPECT_TRUE(sip_initSipHeader(&header, kind, &err));
    }
    ~Shell()
    {
        // Two steps in this order: the first lets go of the body the header points to, the second
        // gives back the memory of the header itself, which the first leaves alone.
        sip_freeSipHeader(header);
        std::free(header);
    }
};

struct Message
{
    SipMessage* message = nullptr;
    Message()
    {
        SipError err;
        EXPECT_TRUE(sip_initSipMessage(&message, SipMessageRequest, &err));
    }
    ~Message() { sip_freeSipMessage(message); }
};

// Reads the Call-ID at an index counted among the Call-ID headers only. Gives null when there is
// none at that index or its value cannot be read, so tests can also use it to show that a header
// is gone.
char const* callIdAt(SipMessage* message, SipU32bit index)
{
    Shell view(SipHdrTypeAny);
    SipError err;
    char* value = nullptr;
    if (!sip_getHeaderAtIndex(message, SipHdrTypeCallId, view.header, index, &err) ||
        !sip_getValueFromCallIdHdr(view.header, &value, &err))
        return nullptr;
    return value; // stays valid: the message keeps the body
}

TEST(HeaderAccess, CallerFillsAHeaderAfterSettingIt)
{
    Message msg;
    Shell callId(SipHdrTypeCallId);
    SipError err;
    // The header is set while still empty. The value given to the shell afterwards reaches the
    // message because both hold one body.
    ASSERT_TRUE(sip_setHeader(msg.message, callId.header, &err));
    ASSERT_TRUE(sip_setValueInCallIdHdr(callId.header, strdup("abc@host"), &err));
    EXPECT_STREQ(callIdAt(msg.message, 0), "abc@host");
}

TEST(HeaderAccess, InsertsCountsAndDeletesByKind)
{
    Message msg;
    SipError err;
    // The current count serves as the index, which appends: "one" goes in at 0 and "three" at 1.
    // An index equal to the count is therefore valid for an insertion.
    for (char const* value : {"one", "three"}) {
        Shell h(SipHdrTypeCallId);
        sip_setValueInCallIdHdr(h.header, strdup(value), &err);
        SipU32bit count = 0;
        sip_getHeaderCount(msg.message, SipHdrTypeCallId, &count, &err);
        ASSERT_TRUE(sip_insertHeaderAtIndex(msg.message, h.header, count, &err));
    }
    Shell two(SipHdrTypeCallId);
    sip_setValueInCallIdHdr(two.header, strdup("two"), &err);
    // Goes between the two, moving "three" from index 1 to 2.
    ASSERT_TRUE(sip_insertHeaderAtIndex(msg.message, two.header, 1, &err));
    // With three headers held, 9 is beyond even the place for appending. The refusal leaves the
    // list as it was, as the reads below show.
    EXPECT_FALSE(sip_insertHeaderAtIndex(msg.message, two.header, 9, &err));
    EXPECT_EQ(err, E_INV_INDEX);

    EXPECT_STREQ(callIdAt(msg.message, 0), "one");
    EXPECT_STREQ(callIdAt(msg.message, 1), "two");
    EXPECT_STREQ(callIdAt(msg.message, 2), "three");
    ASSERT_TRUE(sip_deleteHeaderAtIndex(msg.message, SipHdrTypeCallId, 0, &err));
    EXPECT_STREQ(callIdAt(msg.message, 0), "two");
    ASSERT_TRUE(sip_deleteAllHeaderType(msg.message, SipHdrTypeCallId, &err));
    SipU32bit count = 9;
    sip_getHeaderCount(msg.message, SipHdrTypeCallId, &count, &err);
    EXPECT_EQ(count, 0u);
    Shell view(SipHdrTypeAny);
    // Once all are deleted, a get fails because the kind does not exist in the message, which is a
    // different error from a bad index.
    EXPECT_FALSE(sip_getHeader(msg.message, SipHdrTypeCallId, view.header, &err));
    EXPECT_EQ(err, E_NO_EXIST);
}

TEST(HeaderAccess, HoldsAHeaderWhereTheCountCountsOne)
{
    Decoded registration;
    decode("REGISTER sip:example.com SIP/2.0\r\nCall-ID: r1\r\nContact: *\r\nExpires: 60\r\n\r\n",
           registration);
    ASSERT_TRUE(registration.ok());
    // Runs from one below the first kind up to and including SipHdrTypeAny, so values that name no
    // single kind are compared too. The count starts at 0, meaning none.
    for (int kind = -1; kind <= SipHdrTypeAny; ++kind) {
        auto const type = static_cast<en_HeaderType>(kind);
        SipU32bit count = 0;
        SipError err;
        sip_getHeaderCount(registration.get(), type, &count, &err);
        EXPECT_EQ(sip::core::holdsHeader(*registration.get(), type), count != 0) << kind;
    }
    // "Contact: *" is the wildcard variant, so the message holds some Contact but no normal one.
    EXPECT_TRUE(sip::core::holdsHeader(*registration.get(), SipHdrTypeContactAny));
    EXPECT_FALSE(sip::core::holdsHeader(*registration.get(), SipHdrTypeContactNormal));
}

TEST(HeaderAccess, SetsAHeaderInPlaceOfTheFirstItReplacesAndDropsTheOthers)
{
    Decoded from;
    decode("REGISTER sip:example.com SIP/2.0\r\nContact: <sip:new@h>\r\nCall-ID: new\r\n"
           "Subject: new\r\nExpires: 9\r\n\r\n",
           from);
    ASSERT_TRUE(from.ok());
    // Each case names the kind fetched from the first message and the header lines expected after
    // setting it in the second.
    struct
    {
        en_HeaderType kind;
        char const* result;
    } const cases[] = {
        {SipHdrTypeContactAny, "Contact: <sip:new@h>\r\nCall-ID: old\r\nCSeq: 1 REGISTER\r\nExpires: 5\r\n"},
        {SipHdrTypeCallId,
         "Contact: *\r\nCall-ID: new\r\nContact: <sip:old@h>\r\nCSeq: 1 REGISTER\r\nExpires: 5\r\n"},
        {SipHdrTypeSubject, "Contact: *\r\nCall-ID: old\r\nContact: <sip:old@h>\r\nCSeq: 1 REGISTER\r\n"
                            "Expires: 5\r\nSubject: new\r\n"},
        {SipHdrTypeExpiresAny,
         "Contact: *\r\nCall-ID: old\r\nContact: <sip:old@h>\r\nCSeq: 1 REGISTER\r\nExpires: 9\r\n"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.kind);
        // Decoded anew for each case, since setting a header changes the message.
        Decoded into;
        decode("REGISTER sip:example.com SIP/2.0\r\nContact: *\r\nCall-ID: old\r\n"
               "Contact: <sip:old@h>\r\nCSeq: 1 REGISTER\r\nExpires: 5\r\n\r\n",
               into);
        ASSERT_TRUE(into.ok());
        Shell header(SipHdrTypeAny);
        SipError err;
        ASSERT_TRUE(sip_getHeader(from.get(), c.kind, header.header, &err));
        ASSERT_TRUE(sip_setHeader(into.get(), header.header, &err));
        std::string const text = encode(into.get());
        // Adding 2 steps over the line end, so the comparison starts after the request line. It
        // stops before the Content-Length that the encoder writes and the input did not have.
        std::size_t const start = text.find("\r\n") + 2;
        EXPECT_EQ(text.substr(start, text.find("Content-Length") - start), c.result);
    }
}

TEST(HeaderAccess, SharedBodyOutlivesTheMessage)
{
    Shell view(SipHdrTypeAny);
    SipError err;
    {
        // Both the message and the shell that filled it end with this block, which leaves the view
        // as the only holder of the body.
        Message msg;
        Shell h(SipHdrTypeCallId);
        sip_setValueInCallIdHdr(h.header, strdup("kept"), &err);
        sip_setHeader(msg.message, h.header, &err);
        ASSERT_TRUE(sip_getHeader(msg.message, SipHdrTypeCallId, view.header, &err));
    }
    char* value = nullptr;
    ASSERT_TRUE(sip_getValueFromCallIdHdr(view.header, &value, &err));
    EXPECT_STREQ(value, "kept");
}

TEST(HeaderAccess, CloneIsDeepAndRefusesANullSource)
{
    Shell from(SipHdrTypeCallId), to(SipHdrTypeAny);
    SipError err;
    sip_setValueInCallIdHdr(from.header, strdup("a"), &err);
    ASSERT_TRUE(sip_cloneSipHeader(to.header, from.header, &err));
    // Changes the source after the cloning. If the two shared a body, the clone would read "b" as
    // well.
    sip_setValueInCallIdHdr(from.header, strdup("b"), &err);
    char* value = nullptr;
    sip_getValueFromCallIdHdr(to.header, &value, &err);
    EXPECT_STREQ(value, "a");
    EXPECT_FALSE(sip_cloneSipHeader(to.header, nullptr, &err));
    EXPECT_EQ(err, E_INV_PARAM);
}

TEST(HeaderAccess, SettersRefuseLineBreaks)
{
    Shell h(SipHdrTypeCallId);
    SipError err;
    // Written as it stands, this value would end the Call-ID line and begin a Via line. The
    // refused text stays with the caller, who frees it.
    char* evil = strdup("x\r\nVia: SIP/2.0/UDP evil");
    EXPECT_FALSE(sip_setValueInCallIdHdr(h.header, evil, &err));
    EXPECT_EQ(err, E_INV_PARAM);
    std::free(evil);
}

TEST(CoreList, AdoptsOnAppendAndBorrowsOnGet)
{
    // The list gets the function that releases its elements, so it owns each text put in, and
    // frees those still held when it ends.
    SipList list(sip_freeString);
    SipError err;
    ASSERT_TRUE(sip_listAppend(&list, strdup("a"), &err));
    ASSERT_TRUE(sip_listAppend(&list, strdup("c"), &err));
    ASSERT_TRUE(sip_listInsertAt(&list, 1, strdup("b"), &err));
    // The list goes from a, c to a, b, c, and then to a, b, C. The replaced "c" belongs to the
    // list, so the test has nothing to free.
    ASSERT_TRUE(sip_listSetAt(&list, 2, strdup("C"), &err));
    void* element = nullptr;
    ASSERT_TRUE(sip_listGetAt(&list, 2, &element, &err));
    // The element is only borrowed and must not be freed here.
    EXPECT_STREQ(static_cast<char*>(element), "C");
    // Three elements end at index 2. An index equal to the size is refused when reading, unlike in
    // a header insertion.
    EXPECT_FALSE(sip_listGetAt(&list, 3, &element, &err));
    EXPECT_EQ(err, E_INV_INDEX);
    ASSERT_TRUE(sip_listDeleteAt(&list, 0, &err));
    SipU32bit size = 0;
    sip_listSizeOf(&list, &size, &err);
    EXPECT_EQ(size, 2u);
}

} // namespace

namespace {

TEST(MessageClone, IsDeepAndReplacesWhatTheDestinationHeld)
{
    std::string const text = "MESSAGE sip:a@b SIP/2.0\r\nCall-ID: one\r\nX-Kept: as it came\r\n"
                             "Content-Type: text/plain\r\nContent-Length: 2\r\n\r\nhi";
    SipMessage* original = nullptr;
    SipError err;
    ASSERT_TRUE(sip_decodeMessageWithoutCallback(
        text.data(), &original, 0, static_cast<SipU32bit>(text.size()), nullptr, nullptr, &err));
    Message copy;
    Shell stale(SipHdrTypeCallId);
    // Gives the destination a Call-ID of its own, which the clone must remove. If it were merely
    // added to, a second Call-ID would be found at index 1.
    sip_setValueInCallIdHdr(stale.header, strdup("stale"), &err);
    sip_setHeader(copy.message, stale.header, &err);
    ASSERT_TRUE(sip_cloneSipMessage(copy.message, original, &err));
    // Strips and releases the original before the copy is read. A copy sharing its list of headers
    // would lose the Call-ID here.
    sip_deleteAllHeaderType(original, SipHdrTypeCallId, &err);
    sip_freeSipMessage(original);

    EXPECT_STREQ(callIdAt(copy.message, 0), "one");
    EXPECT_EQ(callIdAt(copy.message, 1), nullptr);
    SipU32bit bodies = 0;
    sip_getMsgBodyCount(copy.message, &bodies, &err);
    EXPECT_EQ(bodies, 1u);
    EXPECT_FALSE(sip_cloneSipMessage(copy.message, nullptr, &err));
}

} // namespace

namespace {

// A message knows which kinds it may hold, so each way in must tell it; a variant is found by its
// own kind and by its "Any" kind.
TEST(HeaderAccess, AHeaderPutInByAnyWayIsCountedByItsKindAndItsAnyKind)
{
    Decoded wildcard;
    // The decoder stores this as the wildcard variant, which the "Any" kind must find as well.
    decode("REGISTER sip:example.com SIP/2.0\r\nContact: *\r\n\r\n", wildcard);
    ASSERT_TRUE(wildcard.ok());
    Shell contact(SipHdrTypeAny);
    SipError err;
    ASSERT_TRUE(sip_getHeader(wildcard.get(), SipHdrTypeContactAny, contact.header, &err));
    // Three ways in are set up here, by setting, inserting and cloning; the decoded message is the
    // fourth.
    Message set, inserted, cloned;
    ASSERT_TRUE(sip_setHeader(set.message, contact.header, &err));
    ASSERT_TRUE(sip_insertHeaderAtIndex(inserted.message, contact.header, 0, &err));
    ASSERT_TRUE(sip_cloneSipMessage(cloned.message, wildcard.get(), &err));
    for (SipMessage* message : {wildcard.get(), set.message, inserted.message, cloned.message}) {
        auto const count = [message](en_HeaderType kind) {
            // Starts at 9 so that a count of 0 must come from the call and not from the variable.
            SipU32bit found = 9;
            SipError err;
            sip_getHeaderCount(message, kind, &found, &err);
            return found;
        };
        EXPECT_EQ(count(SipHdrTypeContactAny), 1u);
        EXPECT_EQ(count(SipHdrTypeContactWildCard), 1u);
        // A wildcard must not count for its sibling variant, though both answer to the same "Any"
        // kind.
        EXPECT_EQ(count(SipHdrTypeContactNormal), 0u);
        EXPECT_EQ(count(SipHdrTypeCallId), 0u);
        EXPECT_NE(sip::core::firstHeader(*message, SipHdrTypeContactAny), nullptr);
    }
}

} // namespace
