/*
 * Runs tables of SIP, SIPS and tel URI pairs through the equality operators of CSipAddrSpec, then
 * checks the diagnostics and the canonical text. The two plain tables share one helper that
 * compares each pair in both directions. The diagnostic tests rely on the traces gathered by the
 * fixture, so those of one row are cleared before the next row is compared. Results are plain
 * integers, 1 for true and 0 for false, and getCanonicalForm returns 0 on success and -1 on
 * failure.
 */
#include <sip/stack/CSipAddrSpec.h>

#include "CSipAddrSpecTraces.h"

namespace {

class UriComparison : public HostRecorder
{};

struct Pair
{
    char const* a;
    char const* b;
    // Must be exactly 1 or 0, because it is compared with the operators' results as a number and
    // subtracted from 1 to get the result expected of !=.
    int equal;
};

// Takes a half-open range, so the row at end is not read. Both orders are tried because a default
// applied to one operand only would make a == b differ from b == a.
void expectComparisons(Pair const* begin, Pair const* end)
{
    for (auto const* c = begin; c != end; ++c) {
        CSipAddrSpec const a(c->a);
        CSipAddrSpec const b(c->b);
        EXPECT_EQ(a == b, c->equal) << c->a << " == " << c->b;
        EXPECT_EQ(b == a, c->equal) << c->b << " == " << c->a;
        EXPECT_EQ(a != b, 1 - c->equal) << c->a << " != " << c->b;
    }
}

} // namespace

TEST_F(UriComparison, FollowsTheExamplesOfRfc3261)
{
    // RFC 3261, 19.1.4. The stack reads an absent port, transport and other parameter as its default
    // and leaves the URI headers out of the comparison, so three of the RFC's unequal pairs are equal
    // here (marked).
    constexpr Pair cases[] = {
        {"sip:%61lice@atlanta.com;transport=TCP", "sip:alice@AtLanTa.CoM;Transport=tcp", 1},
        {"sip:carol@chicago.com", "sip:carol@chicago.com;newparam=5", 1},
        {"sip:carol@chicago.com", "sip:carol@chicago.com;security=on", 1},
        {"sip:carol@chicago.com;newparam=5", "sip:carol@chicago.com;security=on", 1},
        {"sip:biloxi.com;transport=tcp;method=REGISTER?to=sip:bob%40biloxi.com",
         "sip:biloxi.com;method=REGISTER;transport=tcp?to=sip:bob%40biloxi.com", 1},
        {"sip:alice@atlanta.com?subject=project%20x&priority=urgent",
         "sip:alice@atlanta.com?priority=urgent&subject=project%20x", 1},
        {"SIP:ALICE@AtLanTa.CoM;Transport=udp", "sip:alice@AtLanTa.CoM;Transport=UDP", 0},
        {"sip:bob@biloxi.com", "sip:bob@biloxi.com:5060", 1},          // RFC: unequal
        {"sip:bob@biloxi.com", "sip:bob@biloxi.com;transport=udp", 1}, // RFC: unequal
        {"sip:bob@biloxi.com", "sip:bob@biloxi.com:6000;transport=tcp", 0},
        {"sip:carol@chicago.com", "sip:carol@chicago.com?Subject=next%20meeting", 1}, // RFC: unequal
        {"sip:bob@phone21.boxesbybob.com", "sip:bob@192.0.2.4", 0},
    };
    expectComparisons(std::begin(cases), std::end(cases));
}

TEST_F(UriComparison, ComparesWhatTheGettersGive)
{
    // An absent part counts as what its getter returns. A sips URI without a port reads 5061 and
    // so equals ":5061", while a sip URI reads 5060 and does not. In the same way ttl=1 equals no
    // ttl, but ttl=15 does not. The maddr rows differ: one on one side only is ignored, two
    // different ones are unequal.
    constexpr Pair cases[] = {
        {"sips:bob@biloxi.com", "sips:bob@biloxi.com:5061", 1},
        {"sip:bob@biloxi.com", "sip:bob@biloxi.com:5061", 0},
        {"sip:bob@biloxi.com", "sips:bob@biloxi.com", 0},
        {"sip:Bob@biloxi.com", "sip:bob@biloxi.com", 0},
        {"sip:%41@biloxi.com", "sip:A@biloxi.com", 1},
        {"sip:bob@biloxi.com", "sip:biloxi.com", 0},
        {"sip:bob:x@biloxi.com", "sip:bob:y@biloxi.com", 0},
        {"sip:bob:x@biloxi.com", "sip:bob@biloxi.com", 0},
        {"sip:bob@biloxi.com;transport=tcp", "sip:bob@biloxi.com;transport=udp", 0},
        {"sips:bob@biloxi.com;transport=udp", "sips:bob@biloxi.com", 1},
        {"sip:bob@biloxi.com;maddr=239.255.255.1", "sip:bob@biloxi.com", 1},
        {"sip:bob@biloxi.com;maddr=239.255.255.1", "sip:bob@biloxi.com;maddr=239.255.255.2", 0},
        {"sip:bob@biloxi.com;maddr=Relay.Example", "sip:bob@biloxi.com;maddr=relay.example", 1},
        {"sip:bob@biloxi.com;user=phone", "sip:bob@biloxi.com", 0},
        {"sip:bob@biloxi.com;user=ip", "sip:bob@biloxi.com", 1},
        {"sip:bob@biloxi.com;method=INVITE", "sip:bob@biloxi.com", 1},
        {"sip:bob@biloxi.com;method=BYE", "sip:bob@biloxi.com", 0},
        {"sip:bob@biloxi.com;ttl=1", "sip:bob@biloxi.com", 1},
        {"sip:bob@biloxi.com;ttl=15", "sip:bob@biloxi.com", 0},
        {"sip:bob@biloxi.com;lr;bnc", "sip:bob@biloxi.com?Replaces=abc", 1},
        {"tel:+1-201-555-0123", "TEL:+1-201-555-0123", 1},
        {"tel:+1-201-555-0123", "tel:+1-201-555-0124", 0},
        {"tel:+1-201-555-0123", "sip:+1-201-555-0123@h", 0},
        // An escape of byte 0 stays as written: it does not cut the user short.
        {"sip:alice%00x@h", "sip:alice@h", 0},
    };
    expectComparisons(std::begin(cases), std::end(cases));
}

TEST_F(UriComparison, TracesWhyTwoUrisDiffer)
{
    struct Case
    {
        char const* a;
        char const* b;
        char const* trace;
    };
    // Each row differs in one part, so the trace can only come from the check of that part. In the
    // last row the absent ttl reads as 1 and is unequal to 3.
    constexpr Case cases[] = {
        {"sip:bob@h", "sips:bob@h", "[CSipAddrSpec::operator==] Different types"},
        {"sip:bob@h", "sip:h", "[CSipAddrSpec::operator==] Only one user is specified"},
        {"sip:bob@h", "sip:Bob@h", "[CSipAddrSpec::operator==] Users !="},
        {"sip:bob@h", "sip:bob@k", "[CSipAddrSpec::operator==] Hosts !="},
        {"sip:bob@h", "sip:bob@h:5070", "[CSipAddrSpec::operator==] Ports !="},
        {"sip:bob@h;ttl=3", "sip:bob@h", "[CSipAddrSpec::operator==] ttl-param !="},
    };
    for (auto const& c : cases) {
        // Without this, a trace left by an earlier row could satisfy the check for this one.
        forget();
        EXPECT_EQ(CSipAddrSpec(c.a) == CSipAddrSpec(c.b), 0) << c.a;
        EXPECT_TRUE(traced(c.trace)) << c.a;
    }
}

TEST_F(UriComparison, NeedsValidUrisWithHosts)
{
    // The cast selects the text constructor. A bare nullptr would be ambiguous, as the class can
    // also be built from other pointer types.
    CSipAddrSpec const none(static_cast<char const*>(nullptr));
    // Without an address an object is not equal even to itself, so callers cannot use == to find
    // out whether two objects are both empty.
    EXPECT_EQ(none == none, 0);
    EXPECT_EQ(none != none, 1);
    EXPECT_TRUE(traced("[CSipAddrSpec::operator==] Invalidity"));
    // Built from a type alone, the object is valid but has no host, which takes the comparison
    // past the validity check to the host check.
    CSipAddrSpec const empty(stack::SipAddrSpecSip);
    EXPECT_EQ(empty.isValid(), 1);
    EXPECT_EQ(empty == empty, 0);
    EXPECT_TRUE(traced("[CSipAddrSpec::operator==] Hosts are madatory"));
}

TEST_F(UriComparison, CanonicalFormKeepsSchemeUserPasswordHostAndPort)
{
    struct Case
    {
        char const* uri;
        char const* canonical;
    };
    // The port is left out when it reads 5060, whichever the scheme. "sips:biloxi.com" reads 5061
    // and gets it written, while "sips:biloxi.com:5060" loses its port. The user appears
    // unescaped, and parameters and headers are dropped.
    constexpr Case cases[] = {
        {"sip:al%20ice:pw@atlanta.com:5060;transport=tcp?x=y", "sip:al ice:pw@atlanta.com"},
        {"sips:biloxi.com", "sips:biloxi.com:5061"},
        {"sips:biloxi.com:5060", "sips:biloxi.com"},
        {"sip:bob@biloxi.com:5080", "sip:bob@biloxi.com:5080"},
    };
    for (auto const& c : cases) {
        // The starting text shows that a successful call replaces the content instead of appending
        // to it.
        CBrvStr form("untouched");
        EXPECT_EQ(CSipAddrSpec(c.uri).getCanonicalForm(form), 0) << c.uri;
        EXPECT_EQ(form, c.canonical) << c.uri;
    }
    CBrvStr form("untouched");
    EXPECT_EQ(CSipAddrSpec("tel:+1234").getCanonicalForm(form), -1);
    EXPECT_EQ(CSipAddrSpec(stack::SipAddrSpecSip).getCanonicalForm(form), -1);
    // Both failures, a tel URI and a SIP URI without a host, leave the caller's string as it was.
    EXPECT_EQ(form, "untouched");
    EXPECT_TRUE(traced("[CSipAddrSpec::getCanonicalForm] No host"));
}
