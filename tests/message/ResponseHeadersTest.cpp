// The response-only headers: put through their setters, formed into wire text and read back from a
// peer's copy; the views each kind keeps, the challenges' texts and the codes that need a header.

#include "MessageTesting.h"

#include <sip/headers/extension/CSipAcceptResourcePriority.h>
#include <sip/headers/extension/CSipMinExpires.h>
#include <sip/headers/extension/CSipRetryAfter.h>
#include <sip/headers/extension/CSipWarning.h>
#include <sip/headers/routing/CSipAuthenticationInfo.h>
#include <sip/headers/routing/CSipProxyAuthenticate.h>
#include <sip/headers/routing/CSipProxyAuthenticationInfo.h>
#include <sip/headers/routing/CSipServiceRoute.h>
#include <sip/headers/routing/CSipUnsupported.h>
#include <sip/headers/routing/CSipWwwAuthenticate.h>
#include <sip/headers/session/CSipRSeq.h>
#include <sip/message/MessageText.h>
#include <sip/stack/CSipAddrSpec.h>

using namespace testing;
using namespace testing_message;
using sip::message::Wrapped;

namespace {

/// A short response to an INVITE, with the given extra header lines.
std::string response(std::string const& status, std::string const& extra = "")
{
    // The status is the code with its reason phrase, such as "486 Busy Here". Each line in extra
    // has to end with a newline of its own, as it is set between CSeq and Content-Length. The CSeq
    // names INVITE, so the rules for responses to an INVITE apply.
    return "SIP/2.0 " + status +
           "\n"
           "Via: SIP/2.0/UDP 192.0.2.10:5060;branch=z9hG4bK1\n"
           "From: <sip:ana@example.com>;tag=a1\n"
           "To: <sip:bob@example.net>;tag=b1\n"
           "Call-ID: c1@192.0.2.10\n"
           "CSeq: 1 INVITE\n" +
           extra + "Content-Length: 0\n\n";
}

TEST(ResponseHeaders, PutBySettersGoOnTheWireAndAreReadBack)
{
    auto answer = received<CResponse>(response("401 Unauthorized"));
    Reports reports; // the 401 has no challenge yet when it is first read
    // Headers are looked up when first asked for, so it is this count that raises the alarm, not
    // the parsing. ElementsAre also demands that it is the only one.
    EXPECT_EQ(answer->getWwwAuthenticateHeadersCount(), 0);
    EXPECT_THAT(reports.alarms,
                ElementsAre(EndsWith("[CResponse::createWwwAuthenticateWrappersFromMessage] 401 "
                                     "response with no WWW-Authenticate header")));

    // Realm and nonce are given without quotes. The quotes are added when the header is formed,
    // and the getters at the end return the values with them.
    CSipWwwAuthenticate www;
    www.setRealm("example.com");
    www.setNonce("n1");
    CSipProxyAuthenticate proxy;
    proxy.setRealm("edge.example.net");
    CSipUnsupported const unsupported("foo");
    CSipWarning const warning(399, "edge.example.net", "\"Busy here\"");
    CSipAddrSpec const service("sip:orig@scscf.example.net;lr");
    CSipServiceRoute const serviceRoute(nullptr, &service);
    CSipAcceptResourcePriority const priority("wps", "2");
    CSipAuthenticationInfo info;
    info.setNextNonce("n2");
    CSipProxyAuthenticationInfo proxyInfo;
    proxyInfo.setNextNonce("n3");
    CSipRSeq const rseq(9);
    CSipMinExpires const minExpires(3600);
    CSipRetryAfter const retryAfter(120, nullptr);

    // Each kind is put at index 0, which is valid although the response has none of them yet. The
    // order of these calls is the order of the header lines expected below.
    EXPECT_EQ(answer->setWwwAuthenticateHeaderInSipMessage(&www, 0, 1), 0);
    EXPECT_EQ(answer->setProxyAuthenticateHeaderInSipMessage(&proxy, 0, 0), 0);
    EXPECT_EQ(answer->setUnsupportedHeaderInSipMessage(&unsupported, 0, 0), 0);
    EXPECT_EQ(answer->setWarningHeaderInSipMessage(&warning, 0, 0), 0);
    EXPECT_EQ(answer->setServiceRouteHeaderInSipMessage(&serviceRoute, 0, 0), 0);
    EXPECT_EQ(answer->setAcceptResourcePriorityHeaderInSipMessage(&priority, 0, 0), 0);
    EXPECT_EQ(answer->setAuthenticationInfoHeaderInSipMessage(&info, 0, 0), 0);
    EXPECT_EQ(answer->setProxyAuthenticationInfoHeaderInSipMessage(&proxyInfo, 0, 0), 0);
    EXPECT_EQ(answer->setRSeqInSipMessage(&rseq, 0), 0);
    EXPECT_EQ(answer->setMinExpiresInSipMessage(&minExpires, 0), 0);
    EXPECT_EQ(answer->setRetryAfterInSipMessage(&retryAfter, 1), 0);

    std::string const text = formed(*answer);
    // A kind the response had none of goes after the last header.
    std::string const before = onTheWire(response("401 Unauthorized"));
    // Both texts use CRLF, so dropping the last two characters removes the blank line that ends
    // the headers. The new lines follow, after Content-Length, and the final newline of the
    // literal puts the blank line back.
    EXPECT_EQ(text, before.substr(0, before.size() - 2) +
                        onTheWire("WWW-Authenticate: Digest realm=\"example.com\", nonce=\"n1\"\n"
                                  "Proxy-Authenticate: Digest realm=\"edge.example.net\"\n"
                                  "Unsupported: foo\n"
                                  "Warning: 399 edge.example.net \"Busy here\"\n"
                                  "Service-Route: <sip:orig@scscf.example.net;lr>\n"
                                  "Accept-Resource-Priority: wps.2\n"
                                  "Authentication-Info: nextnonce=\"n2\"\n"
                                  "Proxy-Authentication-Info: nextnonce=\"n3\"\n"
                                  "RSeq: 9\n"
                                  "Min-Expires: 3600\n"
                                  "Retry-After: 120\n"
                                  "\n"));

    // Reading the formed text into a second response proves that the wire text alone carries the
    // values, with no help from views left in the first one.
    auto peer = received<CResponse>(text);
    ASSERT_EQ(peer->getWwwAuthenticateHeadersCount(), 1);
    EXPECT_STREQ(peer->getWwwAuthenticateAtIndex(0)->getNonce(), "\"n1\"");
    EXPECT_STREQ(peer->getProxyAuthenticateAtIndex(0)->getRealm(), "\"edge.example.net\"");
    // The tag was sent as "foo", so the match must not depend on case.
    EXPECT_EQ(peer->isUnsupported("FOO"), 1);
    EXPECT_EQ(peer->getWarningAtIndex(0)->getWarningCode(), 399);
    EXPECT_STREQ(peer->getServiceRouteAtIndex(0)->getAddrSpec()->getHost(), "scscf.example.net");
    EXPECT_STREQ(peer->getAcceptResourcePriorityAtIndex(0)->getNamespace(), "wps");
    EXPECT_STREQ(peer->getAuthenticationInfoAtIndex(0)->getNextNonce(), "\"n2\"");
    EXPECT_STREQ(peer->getProxyAuthenticationInfoAtIndex(0)->getNextNonce(), "\"n3\"");
    unsigned int number = 0;
    // The number getters return 0 for success and deliver the value through the argument. The
    // three expected values differ, so a getter that left number untouched would be noticed.
    EXPECT_EQ(peer->getRSeq()->getRespNumber(number), 0);
    EXPECT_EQ(number, 9u);
    EXPECT_EQ(peer->getMinExpires()->getDeltaSeconds(number), 0);
    EXPECT_EQ(number, 3600u);
    EXPECT_EQ(peer->getRetryAfter()->getDeltaSeconds(number), 0);
    EXPECT_EQ(number, 120u);
    CBrvStr challenge;
    EXPECT_EQ(peer->getWwwAuthenticateAsString(0, challenge), 0);
    EXPECT_STREQ(challenge.chars(), "WWW-Authenticate: Digest realm=\"example.com\", nonce=\"n1\"");
    // The text of the first challenge is still in the string. It has to be replaced, not added to,
    // for the comparison to hold.
    EXPECT_EQ(peer->getProxyAuthenticateAsString(0, challenge), 0);
    EXPECT_STREQ(challenge.chars(), "Proxy-Authenticate: Digest realm=\"edge.example.net\"");
}

TEST(ResponseHeaders, EachKindCountsItsOwnOnce)
{
    auto ok = received<CResponse>(response("200 OK", "Contact: <sip:bob@192.0.2.20>\n"
                                                     "Accept-Resource-Priority: wps.1, wps.2\n"
                                                     "Service-Route: <sip:a.example.net;lr>\n"
                                                     "Service-Route: <sip:b.example.net;lr>\n"
                                                     "Service-Route: <sip:c.example.net;lr>\n"
                                                     "Warning: 399 a.example.net \"one\"\n"));
    // Values are counted, not lines: one line with "wps.1, wps.2" gives 2, and three Service-Route
    // lines give 3.
    EXPECT_EQ(ok->getAcceptResourcePriorityHeadersCount(), 2);
    EXPECT_EQ(ok->getServiceRouteHeadersCount(), 3);
    // Two bits are set, 0x100 and 0x200, for the two kinds counted so far. Warning has not been
    // asked for yet, so nothing has been built for it although the message has one.
    EXPECT_EQ(ok->m_ulResponseWrappersBuilt, 0x300u);
    EXPECT_EQ(ok->getWarningHeadersCount(), 1);
    // Counted once: a Warning the core got behind the cache's back is not seen.
    CSipWarning const late(399, "b.example.net", "\"two\"");
    // The header goes straight into the core message, past the setters that would drop the built
    // views. The count therefore stays at 1 until markWrappersStale makes the next call look again
    // and find 2.
    ASSERT_TRUE(sip_insertHeaderAtIndex(ok->getSipMessage(), late.getCoreHeader(), 1, nullptr));
    EXPECT_EQ(ok->getWarningHeadersCount(), 1);
    ok->markWrappersStale(Wrapped::Warning);
    EXPECT_EQ(ok->getWarningHeadersCount(), 2);
    // A kind the message does not have counts 0, and asking for its first element gives null.
    EXPECT_EQ(ok->getUnsupportedHeadersCount(), 0);
    EXPECT_EQ(ok->getUnsupportedAtIndex(0), nullptr);
}

TEST(ResponseHeaders, ChallengesAreInsertedUpToTheCount)
{
    auto challenge = received<CResponse>(response(
        "401 Unauthorized", "WWW-Authenticate: Digest realm=\"a\"\nWWW-Authenticate: Digest realm=\"b\"\n"));
    CSipWwwAuthenticate third;
    third.setRealm("c");
    // With two challenges present, index 2 is the highest allowed and appends. Anything beyond the
    // count is refused, as the attempt with index 4 on three challenges shows.
    EXPECT_EQ(challenge->setWwwAuthenticateHeaderInSipMessage(&third, 2, 0), 0);
    EXPECT_EQ(challenge->getWwwAuthenticateHeadersCount(), 3);
    EXPECT_STREQ(challenge->getWwwAuthenticateAtIndex(2)->getRealm(), "\"c\"");

    Reports reports;
    // The string starts with content so that the failed read below can be seen to empty it. A
    // caller is never left with an old challenge after an error.
    CBrvStr text("stale");
    EXPECT_EQ(challenge->setWwwAuthenticateHeaderInSipMessage(&third, 4, 0), -1);
    // For reading, the last valid index is one below the count, so with three challenges index 3
    // already fails.
    EXPECT_EQ(challenge->getWwwAuthenticateAsString(3, text), -1);
    EXPECT_STREQ(text.chars(), "");
    EXPECT_EQ(challenge->setWwwAuthenticateHeaderInSipMessage(nullptr, 0, 0), -1);
    // A bad index is only traced when setting but raises an alarm when reading, and a null header
    // is an alarm as well. ElementsAre fixes the number and order of the messages too.
    EXPECT_THAT(reports.traces,
                ElementsAre(EndsWith("[CResponse::setWwwAuthenticateHeaderInSipMessage] Invalid index")));
    EXPECT_THAT(reports.alarms,
                ElementsAre(EndsWith("[CResponse::getWwwAuthenticateAsString] Invalid index"),
                            EndsWith("[CResponse::setWwwAuthenticateHeaderInSipMessage] pWwwAuthenticate "
                                     "parameter is NULL")));
}

TEST(ResponseHeaders, ACachedRetryAfterFollowsItsSetterOnly)
{
    auto busy = received<CResponse>(response("486 Busy Here", "Retry-After: 30\n"));
    CSipRetryAfter* cached = busy->getRetryAfter();
    ASSERT_NE(cached, nullptr);

    // The service's form puts a new one on top and leaves the view alone.
    EXPECT_EQ(busy->setRetryAfterHeaderInSipMessage(60), 0);
    // The same pointer and the old 30 seconds come back although the message now holds two
    // Retry-After headers, the new 60 on top. This setter does not touch the cached view.
    EXPECT_EQ(busy->getRetryAfter(), cached);
    unsigned int seconds = 0;
    EXPECT_EQ(busy->getRetryAfter()->getDeltaSeconds(seconds), 0);
    EXPECT_EQ(seconds, 30u);
    EXPECT_EQ(busy->getHeaderCountFromSipMessage(SipHdrTypeRetryAfterSec), 2u);

    CSipRetryAfter const later(90, nullptr);
    // This setter does drop the view, and it replaces what was there: the count falls from 2 to 1
    // and the next read builds a view of 90. The old pointer is not used after this.
    EXPECT_EQ(busy->setRetryAfterInSipMessage(&later, 0), 0);
    EXPECT_FALSE(busy->areWrappersBuilt(Wrapped::RetryAfter));
    EXPECT_EQ(busy->getRetryAfter()->getDeltaSeconds(seconds), 0);
    EXPECT_EQ(seconds, 90u);
    EXPECT_EQ(busy->getHeaderCountFromSipMessage(SipHdrTypeRetryAfterSec), 1u);

    ASSERT_EQ(busy->deleteHeadersInSipMessage(SipHdrTypeRetryAfterSec), 0);
    // Deletion in the core message is followed by an explicit mark, so that the next read looks at
    // the message again. It then finds nothing and returns null.
    busy->markWrappersStale(Wrapped::RetryAfter);
    EXPECT_EQ(busy->getRetryAfter(), nullptr);
    EXPECT_THAT(formed(*busy), Not(HasSubstr("Retry-After")));
}

TEST(ResponseHeaders, EverySetterTakesTheResponsesOwnView)
{
    auto busy = received<CResponse>(response("420 Bad Extension", "Unsupported: foo\nRSeq: 4\n"));
    // The argument is a view owned by the very response being changed. A setter that dropped its
    // views before it had finished with the argument would be reading a destroyed object, so the
    // values are checked again after all three calls.
    EXPECT_EQ(busy->setRSeqInSipMessage(busy->getRSeq(), 1), 0);
    EXPECT_EQ(busy->setUnsupportedHeaderInSipMessage(busy->getUnsupportedAtIndex(0), 1, 1), 0);
    EXPECT_EQ(busy->setStatusLineInSipMessage(busy->getStatusLine(), 1), 0);
    EXPECT_EQ(busy->getResponse(), 420);
    unsigned int number = 0;
    EXPECT_EQ(busy->getRSeq()->getRespNumber(number), 0);
    EXPECT_EQ(number, 4u);
    // One Unsupported was there and its own copy was put at index 1, so the same line has to
    // appear twice, one right after the other.
    EXPECT_EQ(busy->getUnsupportedHeadersCount(), 2);
    EXPECT_THAT(formed(*busy), HasSubstr("\r\nUnsupported: foo\r\nUnsupported: foo\r\n"));
}

TEST(ResponseHeaders, ReportWithEachKindsOwnWords)
{
    Reports reports;
    // A response without a core message: counting gives 0, reading gives null and setting gives
    // -1, each with a report in its own wording.
    CResponse invalid(nullptr, &configuration());
    CSipWarning const warning(399, "a.example.net", nullptr);
    CSipServiceRoute const route;
    EXPECT_EQ(invalid.getUnsupportedHeadersCount(), 0);
    EXPECT_EQ(invalid.setWarningHeaderInSipMessage(&warning, 0, 1), -1);
    EXPECT_EQ(invalid.setServiceRouteHeaderInSipMessage(&route, 0, 1), -1);
    EXPECT_EQ(invalid.getRSeq(), nullptr);
    // This one has a message but lacks the Unsupported that a 420 needs, so its reports come from
    // the later checks and not from the one for a missing message.
    auto bad = received<CResponse>(response("420 Bad Extension"));
    EXPECT_EQ(bad->getUnsupportedHeadersCount(), 0);
    // Seven calls fail in this test but only six alarms are listed: a null Service-Route goes to
    // the traces, which are checked at the end, while a null MinExpires is an alarm.
    EXPECT_EQ(bad->setServiceRouteHeaderInSipMessage(nullptr, 0, 1), -1);
    EXPECT_EQ(bad->setMinExpiresInSipMessage(nullptr, 1), -1);

    // Rebuilds the instance number as the reports print it: lower-case hexadecimal, padded with
    // blanks to at least four places, so 26 becomes "  1a". Sixteen characters have room for the
    // eight digits of a 32-bit number and the closing zero.
    std::string const number = [&] {
        char text[16];
        std::snprintf(text, sizeof text, "%4x", static_cast<unsigned int>(invalid.getInstNumber()));
        return std::string(text);
    }();
    EXPECT_THAT(
        reports.alarms,
        ElementsAre("4 " + number +
                        " [CResponse::createUnsupportedWrappersFromMessage] SipMessage is not initialized",
                    "4 " + number +
                        " [CResponse::setWarningHeaderInSipMessage] m_pSipMessage attribute is NULL",
                    EndsWith("[CResponse::setServiceRouteHeaderInSipMessage] SipMessage is not valid"),
                    EndsWith("[CResponse::createRSeqWrapperFromMessage] SipMessage is not initialized"),
                    EndsWith("[CResponse::createUnsupportedWrappersFromMessage] 420 response with no "
                             "Unsupported header"),
                    EndsWith("[CResponse::setMinExpiresInSipMessage] MinExpires parameter is NULL")));
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CResponse::setServiceRouteHeaderInSipMessage] pServiceRoute paramater is "
                                  "null")));
}

TEST(ResponseHeaders, UnsupportedTagsAreFoundInAnyCase)
{
    // Both tags stand on one line, so finding "FOO" shows that the search goes past the first
    // entry of a comma-separated list.
    auto extension = received<CResponse>(response("420 Bad Extension", "Unsupported: timer, foo\n"));
    EXPECT_EQ(extension->isUnsupported("Timer"), 1);
    EXPECT_EQ(extension->isUnsupported("FOO"), 1);
    EXPECT_EQ(extension->isUnsupported("bar"), 0);
    EXPECT_EQ(extension->isUnsupported(nullptr), 0);
}

} // namespace
