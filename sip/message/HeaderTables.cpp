/*
 * Holds the rules that say which header fields may appear in which requests and responses, with
 * helpers that work on header kinds. The rows of both tables follow the numbering of the kinds, so
 * a row cannot be moved or inserted without shifting the meaning of those after it. A request rule
 * is one character per method, while a response rule is one string per method with one character
 * per status class. presentKinds reduces a message to a set over the same numbering, and the
 * isConsulted functions tell which kinds matter in each direction. makeOwnContact stands apart and
 * builds a Contact from the stack's own address and port.
 */
#include <sip/message/HeaderTables.h>

#include <sip/headers/CSipHeader.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/parser/SipMessage.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/CSipAddrSpec.h>

#include <string>

// clang-format off
char const* const CRequest::REQUEST_FIELDS[SipHeaderKindCount] = {
    // methods: unknown ACK BYE CANCEL INVITE OPTIONS REGISTER PRACK SUBSCRIBE NOTIFY REFER INFO
    //          PROPOSE MESSAGE UPDATE NOT_VALID
    "o-o-osoooooooooe", //  0 Accept
    "o-o-oooooooooooe", //  1 Accept-Encoding
    "o-o-oooooooooooe", //  2 Accept-Language
    "mmmmmmmmmmmmmmme", //  3 Call-ID
    "mmmmmmmmmmmmmmme", //  4 CSeq
    "oooooooooooooooe", //  5 Date
    "---------------e", //  6 Encryption
    "---------------e", //  7 Expires(Date)
    "o---o-o-o-oooo-e", //  8 Expires(Sec)
    "---------------e", //  9 Expires(Any)
    "mmmmmmmmmmmmmmme", // 10 From
    "oooooo-ooooooooe", // 11 Record-Route
    "oooooooooooooooe", // 12 Timestamp
    "mmmmmmmmmmmmmmme", // 13 To
    "mmmmmmmmmmmmmmme", // 14 Via
    "ooo-oooooooooooe", // 15 Content-Encoding
    "ttttttttttotttte", // 16 Content-Length
    "***-***********e", // 17 Content-Type
    "oooooooooooooooe", // 18 Authorization
    "oo--moo-mmmooome", // 19 Contact(Normal)
    "oo----o----ooo-e", // 20 Contact(WildCard)
    "o--------------e", // 21 Contact(Any)
    "---------------e", // 22 Hide
    "ommmmmmm--mooome", // 23 Max-Forwards
    "o---ooo-o-oooooe", // 24 Organization
    "o---o---o--ooo-e", // 25 Priority
    "ooo-oooooooooooe", // 26 Proxy-Authorization
    "o-o-oooooooooooe", // 27 Proxy-Require
    "oooooooooooooooe", // 28 Route
    "o-o-oooooooooooe", // 29 Require
    "---------------e", // 30 ResponseKey
    "o---o------ooo-e", // 31 Subject
    "oooooooooooooooe", // 32 User-Agent
    "o-o-oooooooooooe", // 33 Allow
    "---------------e", // 34 Proxy-Authenticate
    "---------------e", // 35 Retry-After(Date)
    "---------------e", // 36 Retry-After(Sec)
    "---------------e", // 37 Retry-After(Any)
    "---------------e", // 38 Server
    "---------------e", // 39 Unsupported
    "o--------o-----e", // 40 Warning
    "---------------e", // 41 WWW-Authenticate
    "---------------e", // 42 AuthenticationInfo
    "oooooooooooooooe", // 43 Unknown
    "ooo-oooooooooooe", // 44 MimeVersion
    "oooooooooooooooe", // 45 AcceptContact
    "oooooooooooooooe", // 46 RejectContact
    "oooooooooooooooe", // 47 RequestDisposition
    "o------m---ooo-e", // 48 RAck
    "-----------ooo-e", // 49 RSeq
    "o-oosooooooooooe", // 50 Supported
    "o---o------ooo-e", // 51 AlertInfo
    "o---o------ooo-e", // 52 InReplyTo
    "o---ooo----ooooe", // 53 CallInfo
    "ooo-oooooooooooe", // 54 ContentLanguage
    "---------------e", // 55 ErrorInfo
    "ooo-oooooooooooe", // 56 ContentDisposition
    "o---------mooo-e", // 57 Refer-To
    "---------------e", // 58 Also
    "o-o-oooooooooooe", // 59 Referred-By
    "o---o------ooo-e", // 60 Replaces
    "o---o------ooo-e", // 61 Reply-To
    "o-------mm-ooo-e", // 62 Event
    "ooo-oooooo-ooooe", // 63 AllowEvents
    "o--------m-ooo-e", // 64 Subscription-State
    "o---o------ooooe", // 65 Min-SE
    "o---o------ooooe", // 66 Session-Expires
    "o----------ooo-e", // 67 Min-Expires
    "o-o-oo--ooo----e", // 68 P-Asserted-Identity
    "o-o-oo--ooo----e", // 69 P-Preferred-Identity
    "oooooooooooooooe", // 70 Privacy
    "oooooooooooooooe", // 71 Reason
    "oooooooooooooooe", // 72 Answer-Mode
    "oooooooooooooooe", // 73 Priv-Answer-Mode
    "oooooooooooooooe", // 74 Resource-Priority
    "----o----------e", // 75 Accept-Resource-Priority
    "---oooo-ooo-oo-e", // 76 History-Info
    "----o----------e", // 77 Service-Route
    "oooooooooooooooe", // 78 Proxy-Authentication-Info
    "o---o--o------oe", // 79 P-Early-Media
    "----o----------e", // 80 Diversion
    "o-o-oooooooooooe", // 81 P-Access-Network-Info
    "oooooooooooooooe", // 82 Any
};

// Read as RESPONSE_FIELDS[kind][method][class]. For Contact(Normal), row 19, the INVITE string is
// omoc--o: position 0 gives o for a 1xx, position 1 gives m for a 2xx, position 3 gives c for a
// 4xx. A 200 to INVITE thus needs a Contact, which isConform tests on its own. The class position
// is the hundreds digit less one, so 486 reads position 3; position 6 serves codes outside the six
// classes. The letters m, o, c, t, * and - follow the tables of RFC 3261, section 20. The last
// column is a null pointer and must not be dereferenced.
char const* const CResponse::RESPONSE_FIELDS[SipHeaderKindCount][CResponse::RESPONSE_COLUMNS] = {
    // one string per method (unknown ACK BYE CANCEL INVITE OPTIONS REGISTER PRACK SUBSCRIBE
    // NOTIFY REFER INFO PROPOSE MESSAGE UPDATE NOT_VALID), one code per class 1xx to 6xx, then
    // for a code outside 100 to 699; the 17th column has none
    // 0 Accept
    {"ooooooo", "------o", "---c--o", "------o", "-o-c--o", "-s-c--o", "-o-c--o", "---c--o",
     "---c--o", "---c--o", "---c--o", "ooooooo", "ooooooo", "ooooooo", "-o-c--o", "eeeeeeo", nullptr},
    // 1 Accept-Encoding
    {"ooooooo", "------o", "---c--o", "------o", "-o-c--o", "-s-c--o", "-o-c--o", "---c--o",
     "---c--o", "---c--o", "---c--o", "ooooooo", "ooooooo", "ooooooo", "-o-c--o", "eeeeeeo", nullptr},
    // 2 Accept-Language
    {"ooooooo", "------o", "---c--o", "------o", "-o-c--o", "-s-c--o", "-o-c--o", "---c--o",
     "---c--o", "---c--o", "---c--o", "ooooooo", "ooooooo", "ooooooo", "-o-c--o", "eeeeeeo", nullptr},
    // 3 Call-ID
    {"mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo",
     "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "eeeeeeo", nullptr},
    // 4 CSeq
    {"mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo",
     "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "eeeeeeo", nullptr},
    // 5 Date
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 6 Encryption
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 7 Expires(Date)
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o", nullptr},
    // 8 Expires(Sec)
    {"ooooooo", "------o", "------o", "------o", "ooooooo", "------o", "ooooooo", "------o",
     "omooooo", "------o", "------o", "ooooooo", "ooooooo", "ooooooo", "------o", "eeeeeeo", nullptr},
    // 9 Expires(Any)
    {"eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo",
     "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", nullptr},
    // 10 From
    {"mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo",
     "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "eeeeeeo", nullptr},
    // 11 Record-Route
    {"ooooooo", "------o", "co----o", "co----o", "co----o", "co----o", "------o", "co----o",
     "-o-c--o", "-o-c--o", "co----o", "ooooooo", "ooooooo", "ooooooo", "co----o", "eeeeeeo", nullptr},
    // 12 Timestamp
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 13 To
    {"mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo",
     "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "eeeeeeo", nullptr},
    // 14 Via
    {"mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo",
     "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "mmmmmmo", "eeeeeeo", nullptr},
    // 15 Content-Encoding
    {"ooooooo", "ooooooo", "ooooooo", "------o", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 16 Content-Length
    {"tttttto", "tttttto", "tttttto", "tttttto", "tttttto", "tttttto", "tttttto", "tttttto",
     "tttttto", "tttttto", "ooooooo", "tttttto", "tttttto", "tttttto", "tttttto", "eeeeeeo", nullptr},
    // 17 Content-Type
    {"******o", "******o", "******o", "------o", "******o", "******o", "******o", "******o",
     "******o", "******o", "******o", "******o", "******o", "******o", "******o", "eeeeeeo", nullptr},
    // 18 Authorization
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 19 Contact(Normal)
    {"ooooooo", "------o", "--oc--o", "------o", "omoc--o", "-ooc--o", "-ooc--o", "--oc--o",
     "ommc--o", "oomc--o", "-moc--o", "ooooooo", "ooooooo", "ooooooo", "omoc--o", "eeeeeeo", nullptr},
    // 20 Contact(WildCard)
    {"ooooooo", "------o", "------o", "------o", "------o", "------o", "-ooc--o", "------o",
     "------o", "------o", "------o", "ooooooo", "ooooooo", "ooooooo", "------o", "eeeeeeo", nullptr},
    // 21 Contact(Any)
    {"eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo",
     "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", nullptr},
    // 22 Hide
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 23 Max-Forwards
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 24 Organization
    {"ooooooo", "------o", "------o", "------o", "ooooooo", "ooooooo", "ooooooo", "------o",
     "ooooooo", "------o", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 25 Priority
    {"ooooooo", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "ooooooo", "ooooooo", "ooooooo", "------o", "eeeeeeo", nullptr},
    // 26 Proxy-Authorization
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 27 Proxy-Require
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 28 Route
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 29 Require
    {"ooooooo", "------o", "ooooooo", "------o", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 30 ResponseKey
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 31 Subject
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 32 User-Agent
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 33 Allow
    {"ooooooo", "------o", "ooocooo", "------o", "osocooo", "osocooo", "ooocooo", "ooocooo",
     "ooocooo", "ooocooo", "ooocooo", "ooocooo", "ooocooo", "ooocooo", "ooocooo", "eeeeeeo", nullptr},
    // 34 Proxy-Authenticate
    {"---c--o", "------o", "---c--o", "---c--o", "---c--o", "---c--o", "---c--o", "---c--o",
     "---c--o", "---c--o", "---c--o", "---c--o", "---c--o", "---c--o", "---c--o", "eeeeeeo", nullptr},
    // 35 Retry-After(Date)
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o", nullptr},
    // 36 Retry-After(Sec)
    {"ooooooo", "------o", "---ccco", "---ccco", "---ccco", "---ccco", "---ccco", "---ccco",
     "---ccco", "---ccco", "---ccco", "ooooooo", "ooooooo", "ooooooo", "---ccco", "eeeeeeo", nullptr},
    // 37 Retry-After(Any)
    {"eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo",
     "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", "eeeeeeo", nullptr},
    // 38 Server
    {"ooooooo", "------o", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 39 Unsupported
    {"ooooooo", "------o", "---c--o", "------o", "---c--o", "---c--o", "---c--o", "---c--o",
     "---c--o", "---c--o", "---c--o", "ooooooo", "ooooooo", "ooooooo", "---c--o", "eeeeeeo", nullptr},
    // 40 Warning
    {"ooooooo", "------o", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 41 WWW-Authenticate
    {"---c--o", "------o", "---c--o", "------o", "---c--o", "---c--o", "---c--o", "---c--o",
     "---c--o", "---c--o", "---c--o", "---c--o", "---c--o", "---c--o", "---c--o", "eeeeeeo", nullptr},
    // 42 AuthenticationInfo
    {"ooooooo", "------o", "-o----o", "------o", "-o----o", "-o----o", "-o----o", "-o----o",
     "-o----o", "-o----o", "-o----o", "ooooooo", "ooooooo", "ooooooo", "-o----o", "eeeeeeo", nullptr},
    // 43 Unknown
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 44 MimeVersion
    {"ooooooo", "ooooooo", "ooooooo", "------o", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 45 AcceptContact
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 46 RejectContact
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 47 RequestDisposition
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 48 RAck
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 49 RSeq
    {"ooooooo", "------o", "------o", "------o", "o-----o", "------o", "------o", "------o",
     "o-----o", "o-----o", "------o", "ooooooo", "ooooooo", "ooooooo", "------o", "eeeeeeo", nullptr},
    // 50 Supported
    {"ooooooo", "------o", "-o----o", "-o----o", "os----o", "-s----o", "-o----o", "-o----o",
     "-o----o", "-o----o", "-o----o", "ooooooo", "ooooooo", "ooooooo", "-o----o", "eeeeeeo", nullptr},
    // 51 AlertInfo
    {"ooooooo", "------o", "------o", "------o", "c------", "------o", "------o", "------o",
     "------o", "------o", "------o", "ooooooo", "ooooooo", "------o", "------o", "eeeeeeo", nullptr},
    // 52 InReplyTo
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 53 CallInfo
    {"ooooooo", "------o", "------o", "------o", "ooooooo", "ooooooo", "ooooooo", "------o",
     "------o", "------o", "------o", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 54 ContentLanguage
    {"ooooooo", "ooooooo", "ooooooo", "------o", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 55 ErrorInfo
    {"ooooooo", "------o", "--ooooo", "--ooooo", "--ooooo", "--ooooo", "--ooooo", "--ooooo",
     "--ooooo", "--ooooo", "--ooooo", "ooooooo", "ooooooo", "ooooooo", "--ooooo", "eeeeeeo", nullptr},
    // 56 ContentDisposition
    {"ooooooo", "ooooooo", "ooooooo", "------o", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 57 Refer-To
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 58 Also
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 59 Referred-By
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 60 Replaces
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 61 Reply-To
    {"ooooooo", "------o", "------o", "------o", "ooooooo", "------o", "------o", "------o",
     "------o", "------o", "------o", "ooooooo", "ooooooo", "ooooooo", "------o", "eeeeeeo", nullptr},
    // 62 Event
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 63 AllowEvents
    {"ooooooo", "------o", "-o----o", "------o", "-o----o", "-o----o", "-o----o", "-o----o",
     "-o-c--o", "-o-c--o", "------o", "ooooooo", "ooooooo", "ooooooo", "-o----o", "eeeeeeo", nullptr},
    // 64 Subscription-State
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 65 Min-SE
    {"ooooooo", "------o", "------o", "------o", "---c--o", "------o", "------o", "------o",
     "------o", "------o", "------o", "ooooooo", "ooooooo", "ooooooo", "---c--o", "eeeeeeo", nullptr},
    // 66 Session-Expires
    {"ooooooo", "------o", "------o", "------o", "-o----o", "------o", "------o", "------o",
     "------o", "------o", "------o", "ooooooo", "ooooooo", "ooooooo", "-o----o", "eeeeeeo", nullptr},
    // 67 Min-Expires
    {"ooooooo", "------o", "------o", "------o", "------o", "------o", "---c--o", "------o",
     "---c--o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 68 P-Asserted-Identity
    {"ooooooo", "------o", "ooooooo", "------o", "ooooooo", "ooooooo", "------o", "------o",
     "ooooooo", "ooooooo", "ooooooo", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 69 P-Preferred-Identity
    {"ooooooo", "------o", "ooooooo", "------o", "ooooooo", "ooooooo", "------o", "------o",
     "ooooooo", "ooooooo", "ooooooo", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 70 Privacy
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 71 Reason
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 72 Answer-Mode
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 73 Priv-Answer-Mode
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 74 Resource-Priority
    {"------o", "------o", "------o", "------o", "------o", "------o", "------o", "------o",
     "------o", "------o", "------o", "------o", "------o", "------o", "------o", "eeeeeeo", nullptr},
    // 75 Accept-Resource-Priority
    {"ooooooo", "------o", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 76 History-Info
    {"ooooooo", "------o", "------o", "------o", "ooooooo", "ooooooo", "ooooooo", "------o",
     "ooooooo", "ooooooo", "ooooooo", "------o", "ooooooo", "ooooooo", "------o", "eeeeeeo", nullptr},
    // 77 Service-Route (a registrar returns it in its 2xx, RFC 3608)
    {"-------", "-------", "-------", "-------", "-------", "-------", "-o-----", "-------",
     "-------", "-------", "-------", "-------", "-------", "-------", "-------", "eeeeeeo", nullptr},
    // 78 Proxy-Authentication-Info
    {"ooooooo", "------o", "-o----o", "------o", "------o", "-o----o", "-o----o", "-o----o",
     "-o----o", "-o----o", "-o----o", "ooooooo", "ooooooo", "ooooooo", "-o----o", "eeeeeeo", nullptr},
    // 79 P-Early-Media
    {"ooooooo", "------o", "------o", "------o", "o-----o", "------o", "------o", "-o----o",
     "------o", "------o", "------o", "------o", "------o", "------o", "-o----o", "eeeeeeo", nullptr},
    // 80 Diversion
    {"ooooooo", "------o", "------o", "------o", "ooooooo", "ooooooo", "ooooooo", "------o",
     "ooooooo", "ooooooo", "ooooooo", "------o", "ooooooo", "ooooooo", "------o", "eeeeeeo", nullptr},
    // 81 P-Access-Network-Info
    {"ooooooo", "-------", "ooooooo", "-------", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
    // 82 Any
    {"ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo",
     "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "ooooooo", "eeeeeeo", nullptr},
};
// clang-format on

namespace sip::message {

// Walks the header list once and records which kinds occur, so that later questions about presence
// need no further walk. It keeps presence and not number: headers with dType 14, 14 and 3 leave
// just 14 and 3 in the set. A caller that needs a count or a position must go back to the message.
// The result is a snapshot and does not follow headers added or removed afterwards.
PresentKinds presentKinds(SipMessage const* message)
{
    PresentKinds kinds;
    // A null message gives the empty set, the same answer as a message without headers, so a
    // caller that must tell the two apart has to test the pointer itself.
    if (!message)
        return kinds;
    // The list stores untyped pointers, hence the cast in the loop. The cast checks nothing: it
    // relies on slHeaders holding SipHeader elements and no other type.
    for (void* element : message->slHeaders.elements) {
        auto const* header = static_cast<SipHeader const*>(element);
        // A null element is skipped, and so is a kind outside the numbering, since it has no place
        // in the set and no row in the tables. Both ends are tested: with rows 0 to 82, a dType of
        // 82 is recorded while -1 and 83 are passed over. A skipped header leaves no trace in the
        // result, so the set cannot show that the message held one.
        if (header && header->dType >= 0 && header->dType < SipHeaderKindCount)
            kinds.set(header->dType);
    }
    return kinds;
}

namespace {

// Tells the umbrella kinds from the concrete ones. Expires, Contact and Retry-After each have two
// concrete forms, such as Expires(Date) and Expires(Sec), and an Any kind that stands for either;
// SipHdrTypeAny stands for a header of whatever kind. The concrete forms give false here and are
// judged on their own rows. The umbrella rows are no substitute for them: in RESPONSE_FIELDS the
// rows 9, 21 and 37 hold eeeeeeo for each method, whatever their concrete forms say.
bool isAnyKind(en_HeaderType kind)
{
    // A new umbrella kind has to be added to this list. Otherwise both isConsulted functions would
    // treat it as concrete and leave the decision to the CSipHeader tests.
    return kind == SipHdrTypeExpiresAny || kind == SipHdrTypeContactAny || kind == SipHdrTypeRetryAfterAny ||
           kind == SipHdrTypeAny;
}

} // namespace

// True for a concrete kind that is not reserved for responses. The test works by exclusion: a kind
// that CSipHeader counts as neither a request nor a response header passes here and in
// isConsultedInResponses, which is what a header used in both directions needs. The answer depends
// on the kind alone; whether a given method allows the header is a matter for REQUEST_FIELDS.
bool isConsultedInRequests(en_HeaderType kind)
{
    // The umbrella test comes first and cuts the expression short, so isRespHeader is asked about
    // concrete kinds only.
    return !isAnyKind(kind) && !CSipHeader::isRespHeader(kind);
}

// The mirror of isConsultedInRequests. The crossing is intended: the response side drops request
// headers, and the request side drops response headers. Calling isRespHeader here without the
// negation would look equivalent but would lose the kinds that belong to both directions.
bool isConsultedInResponses(en_HeaderType kind)
{
    return !isAnyKind(kind) && !CSipHeader::isReqHeader(kind);
}

// Builds the Contact under which this stack can be reached on one interface, and gives the caller
// ownership of it. The result is null when the interface has no address of the wanted family, so
// it must be tested before use. Scheme and transport come out as follows: TLS with sips gives a
// sips URI without a transport parameter, TLS without sips gives a sip URI naming TLS, TCP gives a
// sip URI naming TCP whatever sips says, and UDP gives a plain sip URI.
std::unique_ptr<CSipContact> makeOwnContact(CMngData const& mngData, bool ipv6, ETH_INDEX eth,
                                            CTransport::_TransportProtocol protocol, bool sips)
{
    // The family is the caller's choice and there is no fallback: if IPv6 is asked for and the
    // interface has only an IPv4 address, the function does not turn to the other accessor.
    char const* address = ipv6 ? mngData.getStackIpAddress_v6(eth) : mngData.getStackIpAddress(eth);
    // Covers a null pointer as well as an empty text, and has to stay ahead of the next step:
    // building a std::string from a null pointer is undefined, and an empty host would give a URI
    // that leads nowhere.
    if (!address || !*address)
        return nullptr;
    // An IPv6 address contains colons, and a colon also separates host from port in a SIP URI, so
    // the grammar wants the address in square brackets. An IPv4 address goes in as it is. The
    // string is a named local so that the pointer from c_str() stays valid while the URI is
    // constructed.
    std::string const host = ipv6 ? "[" + std::string(address) + "]" : std::string(address);
    // The port is looked up by transport as well as by interface, because a stack can listen on
    // different ports for UDP, TCP and TLS. It must be asked for with the same protocol that
    // decides the URI below, or the Contact would name one transport and the port of another.
    int const port = mngData.getStackPort(protocol, eth);
    // The dialog's requests reach this Contact (RFC 3261, 12.1): it names the transport that the
    // dialog was set up over, or is a sips URI when the dialog is (12.1.1, 8.1.1.8).
    bool const secure = sips && protocol == CTransport::TLS;
    // The sips scheme needs both conditions. A sips request over a transport other than TLS falls
    // back to a sip URI, as the address and port describe a listener that is not TLS. The two null
    // arguments leave those parts of the URI unset.
    CSipAddrSpec uri(secure ? stack::SipAddrSpecSips : stack::SipAddrSpecSip, nullptr, nullptr, host.c_str(),
                     port);
    // UDP gets no parameter because it is the usual default for a sip URI with a numeric host (RFC
    // 3263); TCP and TLS have to be named or the peer would try UDP. A sips URI is left alone,
    // since its scheme already demands TLS. For example, protocol TLS with sips false makes secure
    // false and so gets the parameter, while with sips true this step is skipped.
    if (!secure && (protocol == CTransport::TCP || protocol == CTransport::TLS))
        uri.setTransportParam(protocol, 1);
    return std::make_unique<CSipContact>(nullptr, &uri);
}

} // namespace sip::message
