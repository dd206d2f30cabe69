// Every extension header class, from the wire text of a received message through its getters, an
// edit through its live view, and back to the text that the stack sends.

#include "ExtensionSamples.h"

#include <sip/headers/extension/CSipPrivacy.h>

#include <functional>

using namespace testing;
using testing_headers::dumped;
using testing_headers::Received;

namespace {

struct WireRow
{
    char const* wire; ///< the header line as received
    bool inResponse;
    std::function<std::string(CMessage const*)> read; ///< what the getters give
    char const* seen;
    std::function<int(CMessage const*)> edit; ///< through a live view
    char const* sent;                         ///< the header line as sent afterwards
};

std::string orNone(char const* text)
{
    return text ? text : "(none)";
}

WireRow const rows[] = {
    {"Warning: 399 proxy.example.com \"Malformed Via\"\r\n", true,
     [](CMessage const* m) { return dumped(CSipWarning(m, 0)); },
     "Warning: 399 proxy.example.com \"Malformed Via\"",
     [](CMessage const* m) { return CSipWarning(m, 0).setWarningCode(370); },
     "Warning: 370 proxy.example.com \"Malformed Via\""},
    {"Min-Expires: 60\r\n", true, [](CMessage const* m) { return dumped(CSipMinExpires(m)); },
     "MinExpires: 60", [](CMessage const* m) { return CSipMinExpires(m).setDeltaSeconds(3600); },
     "Min-Expires: 3600"},
    {"Retry-After: 18000 (in a meeting);duration=3600\r\n", true,
     [](CMessage const* m) { return dumped(CSipRetryAfter(m)); },
     "Retry-After: 18000 ((in a meeting));duration=3600",
     [](CMessage const* m) { return CSipRetryAfter(m).setComment("back soon"); },
     "Retry-After: 18000 (back soon);duration=3600"},
    {"Replaces: 98732@sip.example.com;from-tag=r33th4x0r;to-tag=ff87ff\r\n", false,
     [](CMessage const* m) { return dumped(CSipReplaces(m)); },
     "Replaces: 98732@sip.example.com;from-tag=r33th4x0r;to-tag=ff87ff",
     [](CMessage const* m) { return CSipReplaces(m).setToTag("aa11"); },
     "Replaces: 98732@sip.example.com;to-tag=aa11;from-tag=r33th4x0r"},
    {"P-Early-Media: gated\r\n", false, [](CMessage const* m) { return dumped(CSipPEarlyMedia(m, 0)); },
     "PEarlyMedia: gated", [](CMessage const* m) { return CSipPEarlyMedia(m, 0).setMediaValue("sendrecv"); },
     "P-Early-Media: sendrecv"},
    {"X-Trunk: east-7\r\n", false,
     [](CMessage const* m) { return dumped(CSipUnknownHeader(m, "x-trunk", nullptr)); }, "X-Trunk: east-7",
     [](CMessage const* m) { return CSipUnknownHeader(m, 0u).setBody(42); }, "X-Trunk: 42"},
    {"Accept: application/sdp;level=1\r\n", false, [](CMessage const* m) { return dumped(CSipAccept(m, 0)); },
     "Accept: application/sdp;level=1",
     [](CMessage const* m) { return CSipAccept(m, 0).setAcceptRange("q=0.5"); },
     "Accept: application/sdp;q=0.5"},
    {"Accept-Encoding: gzip;q=0.5\r\n", false,
     [](CMessage const* m) { return dumped(CSipAcceptEncoding(m, 0)); }, "Accept-Encoding: gzip;q=0.5",
     [](CMessage const* m) { return CSipAcceptEncoding(m, 0).addParam("x", nullptr); },
     "Accept-Encoding: gzip;q=0.5;x"},
    {"Accept-Language: da\r\n", false, [](CMessage const* m) { return dumped(CSipAcceptLanguage(m, 0)); },
     "Accept-Language: da",
     [](CMessage const* m) { return CSipAcceptLanguage(m, 0).setLanguageRange("en-gb"); },
     "Accept-Language: en-gb"},
    {"Privacy: id;header\r\n", false, [](CMessage const* m) { return dumped(CSipPrivacy(m)); },
     "Privacy: id header", [](CMessage const* m) { return CSipPrivacy(m).removePrivacyValueAtIndex(0); },
     "Privacy: header"},
    {"Answer-Mode: Manual;require\r\n", false, [](CMessage const* m) { return dumped(CSipAnswerMode(m)); },
     "AnswerMode: Manual;require", [](CMessage const* m) { return CSipAnswerMode(m).setAnswerMode("Auto"); },
     "Answer-Mode: Auto;require"},
    {"Priv-Answer-Mode: Auto\r\n", false, [](CMessage const* m) { return dumped(CSipPrivAnswerMode(m)); },
     "PrivAnswerMode: Auto",
     [](CMessage const* m) { return CSipPrivAnswerMode(m).addPrivAnswerModeParam("require"); },
     "Priv-Answer-Mode: Auto;require"},
    {"P-Asserted-Identity: \"Alice\" <sip:alice@atlanta.example.com>\r\n", false,
     [](CMessage const* m) { return dumped(CSipAssertedId(m, 0)); },
     "P-Asserted-Identity: \"Alice\" <sip:alice@atlanta.example.com>",
     [](CMessage const* m) { return CSipAssertedId(m, 0).setDisplayName(nullptr); },
     "P-Asserted-Identity: <sip:alice@atlanta.example.com>"},
    {"P-Preferred-Identity: <sip:alice@atlanta.example.com>\r\n", false,
     [](CMessage const* m) { return dumped(CSipPreferredId(m, 0)); },
     "P-Preferred-Identity: <sip:alice@atlanta.example.com>",
     [](CMessage const* m) { return CSipPreferredId(m, 0).getAddrSpec()->setHost("chicago.example.com"); },
     "P-Preferred-Identity: <sip:alice@chicago.example.com>"},
    {"History-Info: <sip:bob@biloxi.example.com>;index=1.1\r\n", false,
     [](CMessage const* m) { return dumped(CSipHistoryInfo(m, 0)); },
     "HistoryInfo: <sip:bob@biloxi.example.com>;index=1.1",
     [](CMessage const* m) { return CSipHistoryInfo(m, 0).setParam("rc", "1"); },
     "History-Info: <sip:bob@biloxi.example.com>;index=1.1;rc=1"},
    {"Diversion: <sip:bob@biloxi.example.com>;reason=user-busy;counter=1\r\n", false,
     [](CMessage const* m) { return dumped(CSipDiversion(m, 0)); },
     "Diversion: <sip:bob@biloxi.example.com>;reason=user-busy;counter=1",
     [](CMessage const* m) { return CSipDiversion(m, 0).setParam("counter", "2"); },
     "Diversion: <sip:bob@biloxi.example.com>;reason=user-busy;counter=2"},
    {"Reason: Q.850;cause=16;text=\"Terminated\"\r\n", false,
     [](CMessage const* m) { return dumped(CSipReason(m, 0)); }, "CSipReason: Q.850;16;\"Terminated\";",
     [](CMessage const* m) { return CSipReason(m, 0).setCause(31); },
     "Reason: Q.850;cause=31;text=\"Terminated\""},
    {"Resource-Priority: wps.4\r\n", false,
     [](CMessage const* m) { return dumped(CSipResourcePriority(m, 0)); }, "CSipResourcePriority: wps.4",
     [](CMessage const* m) { return CSipResourcePriority(m, 0).setPriority("2"); },
     "Resource-Priority: wps.2"},
    {"Accept-Resource-Priority: ets.0\r\n", true,
     [](CMessage const* m) { return dumped(CSipAcceptResourcePriority(m, 0)); },
     "CSipAcceptResourcePriority: ets.0",
     [](CMessage const* m) { return CSipAcceptResourcePriority(m, 0).setNamespace("dsn"); },
     "Accept-Resource-Priority: dsn.0"},
    {"Alert-Info: <http://www.example.com/sounds/moo.wav>;appearance=2\r\n", false,
     [](CMessage const* m) { return dumped(CSipAlertInfo(m, 0)); },
     "Alert-Info: http://www.example.com/sounds/moo.wav;appearance=2",
     [](CMessage const* m) { return CSipAlertInfo(m, 0).setParam("appearance", nullptr); },
     "Alert-Info: <http://www.example.com/sounds/moo.wav>"},
    {"Call-Info: <http://www.example.com/alice/photo.jpg>;purpose=icon\r\n", false,
     [](CMessage const* m) { return orNone(CSipCallInfo(m, 0).getPurposeParam()); }, "icon",
     [](CMessage const* m) { return CSipCallInfo(m, 0).setInfoParam(stack::InfoCaller); },
     "Call-Info: <http://www.example.com/alice/photo.jpg>;info=caller;purpose=icon"},
    {"P-Access-Network-Info: 3GPP-UTRAN-TDD;utran-cell-id-3gpp=23456789ABCDE\r\n", false,
     [](CMessage const* m) { return orNone(CSipPAccessNetworkInfo(m, 0).getParam("UTRAN-cell-id-3gpp")); },
     "23456789ABCDE", [](CMessage const* m) { return CSipPAccessNetworkInfo(m, 0).setNPParamEmpty(); },
     "P-Access-Network-Info: 3GPP-UTRAN-TDD;network-provided;utran-cell-id-3gpp=23456789ABCDE"},
};

} // namespace

TEST(ExtensionWire, EachHeaderReadsAsSentAndLeavesWithItsEdits)
{
    for (WireRow const& row : rows) {
        SCOPED_TRACE(row.wire);
        Received const received(row.inResponse ? Received::response(row.wire) : Received::request(row.wire));
        ASSERT_NE(received.get(), nullptr);
        EXPECT_EQ(row.read(received), row.seen);
        ASSERT_EQ(row.edit(received), 0);
        EXPECT_THAT(received.formed(), HasSubstr(std::string("\r\n") + row.sent + "\r\n"));
    }
}
