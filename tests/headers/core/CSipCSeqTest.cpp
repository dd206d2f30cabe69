/*
 * Checks how a CSeq header turns its number and method into a key, a dump, a validity flag and an
 * equality result. Some headers are built from values, others are read from a Request, where
 * several header objects look at one core message. Such a Request has to be filled by with before
 * get is called, because get moves the core message into the CRequest.
 */
#include "../HeaderTesting.h"

#include <sip/headers/core/CSipCSeq.h>

#include <gmock/gmock.h>

#include <string>

using namespace testing;
using testing_headers::Reports;
using testing_headers::Request;

namespace {

std::string dumpOf(CSipCSeq const& cseq)
{
    CBrvStr text;
    cseq.dump(&text);
    return text.chars();
}

// A table method ignores the given text, an unknown one puts it in the key but not in the dump,
// and NO_METHOD leaves the key empty and the header invalid.
TEST(CSeq, KeyAndDumpTakeTheMethodFromItsTableOrAsGiven)
{
    struct Case
    {
        stack::SipRequestMethod method;
        char const* text;
        char const* key;
        stack::SipRequestMethod read;
        char const* dump;
    };
    for (Case c : {Case{stack::INVITE, "ignored", "5 INVITE", stack::INVITE, "CSeq: 5 INVITE"},
                   Case{stack::UNKNOWN_METHOD, "FOO", "5 FOO", stack::UNKNOWN_METHOD, "CSeq: 5 "},
                   Case{stack::NO_METHOD, "FOO", "", stack::NO_METHOD, "CSeq: 5 "}}) {
        CSipCSeq cseq(5u, c.method, c.text);
        EXPECT_STREQ(cseq.getKey(), c.key);
        EXPECT_EQ(cseq.getCSeqMethod(), c.read);
        EXPECT_EQ(dumpOf(cseq), c.dump);
        EXPECT_EQ(cseq.isValid(), c.method != stack::NO_METHOD);
    }
}

// The text "invite" is recognised as INVITE, yet the key keeps the received spelling while the
// dump takes the table's.
TEST(CSeq, ReceivedMethodKeepsItsCaseInTheKey)
{
    CSipCSeq sent(3u, stack::UNKNOWN_METHOD, "invite");
    Request request;
    request.with(sent);
    CSipCSeq received(request.get());
    EXPECT_EQ(received.getCSeqMethod(), stack::INVITE);
    EXPECT_STREQ(received.getKey(), "3 invite");
    EXPECT_EQ(dumpOf(received), "CSeq: 3 INVITE");
}

// Two unknown methods count as equal even with different texts, since the method value is compared
// and not the name.
TEST(CSeq, EqualityComparesNumbersAndMethodValues)
{
    EXPECT_TRUE(CSipCSeq(3u, stack::UNKNOWN_METHOD, "FOO") == CSipCSeq(3u, stack::UNKNOWN_METHOD, "BAR"));
    EXPECT_TRUE(CSipCSeq(3u, stack::UNKNOWN_METHOD, "invite") == CSipCSeq(3u, stack::INVITE, nullptr));
    EXPECT_TRUE(CSipCSeq(3u, stack::INVITE, nullptr) != CSipCSeq(4u, stack::INVITE, nullptr));
    EXPECT_TRUE(CSipCSeq(3u, stack::INVITE, nullptr) != CSipCSeq(3u, stack::BYE, nullptr));
}

TEST(CSeq, KeyHoldsTheLargestNumberAndIsCutAt254Characters)
{
    CSipCSeq cseq(1u, stack::INVITE, nullptr);
    // This is the largest 32-bit unsigned value.
    cseq.setCSeqNumber(4294967295u);
    EXPECT_STREQ(cseq.getKey(), "4294967295 INVITE");
    std::string const longMethod(300, 'X');
    cseq.setCSeqNumber(7u);
    cseq.setCSeqMethod(stack::UNKNOWN_METHOD, longMethod.c_str());
    // "7 " takes 2 characters, so 252 of the 300 method characters fit into the 254.
    EXPECT_EQ(std::string(cseq.getKey()), "7 " + longMethod.substr(0, 252));
}

TEST(CSeq, RemovingTheMethodLeavesNoKey)
{
    CSipCSeq cseq(2u, stack::BYE, nullptr);
    EXPECT_EQ(cseq.setCSeqMethod(stack::NO_METHOD, nullptr), 0);
    EXPECT_EQ(cseq.getCSeqMethodAsString(), nullptr);
    EXPECT_FALSE(cseq.isValid());
    EXPECT_STREQ(cseq.getKey(), "");
}

// A refused setter leaves the old method in place, whereas a constructor given a bad method yields
// an invalid header.
TEST(CSeq, MethodOutsideTheTableIsRefused)
{
    Reports reports;
    CSipCSeq cseq(2u, stack::BYE, nullptr);
    EXPECT_EQ(cseq.setCSeqMethod(static_cast<stack::SipRequestMethod>(17), "X"), -1);
    EXPECT_EQ(cseq.setCSeqMethod(static_cast<stack::SipRequestMethod>(-1), "X"), -1);
    EXPECT_STREQ(cseq.getKey(), "2 BYE");
    EXPECT_FALSE(CSipCSeq(2u, static_cast<stack::SipRequestMethod>(40), "X").isValid());
}

TEST(CSeq, KeyIsThisObjectsCacheOnly)
{
    CSipCSeq sent(1u, stack::INVITE, nullptr);
    Request request;
    request.with(sent);
    CSipCSeq earlier(request.get());
    CSipCSeq view(request.get());
    // The write through view reaches the shared core header, so earlier reads number 2 although
    // its key still says 1.
    view.setCSeqNumber(2u);
    EXPECT_STREQ(view.getKey(), "2 INVITE");
    EXPECT_STREQ(earlier.getKey(), "1 INVITE");
    unsigned int number = 0;
    earlier.getCSeqNumber(number);
    EXPECT_EQ(number, 2u);
}

TEST(CSeq, CopiesCarryTheKeyAsItStands)
{
    CSipCSeq cseq(9u, stack::ACK, nullptr);
    CSipCSeq copy(cseq);
    CSipCSeq shared(&cseq);
    CSipCSeq assigned;
    assigned = cseq;
    for (CSipCSeq const* c : {&copy, &shared, &assigned})
        EXPECT_STREQ(c->getKey(), "9 ACK");
    // Copying onto itself must not clear the key before it is read.
    assigned.copy(assigned);
    EXPECT_STREQ(assigned.getKey(), "9 ACK");
}

TEST(CSeq, WithoutCoreHeaderGivesSentinels)
{
    Reports reports;
    Request empty;
    CSipCSeq none(empty.get());
    // A nonzero start value shows that the failing getter leaves its output untouched.
    unsigned int number = 77;
    EXPECT_EQ(none.getCSeqNumber(number), -1);
    EXPECT_EQ(number, 77u);
    EXPECT_EQ(none.getCSeqMethod(), stack::NO_METHOD);
    EXPECT_EQ(none.getCSeqMethodAsString(), nullptr);
    EXPECT_EQ(none.setCSeqNumber(1u), -1);
    EXPECT_STREQ(none.getKey(), "");
}

} // namespace
