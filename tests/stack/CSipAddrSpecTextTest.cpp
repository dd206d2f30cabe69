/*
 * Checks the text side of CSipAddrSpec: escaping and unescaping, the header part after '?', trunk
 * data inside the user, and forming, replacing or printing a whole URI. Headers are stored escaped
 * and read back plain through a cursor that getFirstHeader starts and getNextHeader advances.
 * Output goes into a caller's CBrvStr, and the tests fill it beforehand to show whether a call
 * replaces, extends or leaves it. Forming has a length limit, and a failure there raises an alarm
 * as well as returning -1.
 */
#include <sip/stack/CSipAddrSpec.h>

#include "CSipAddrSpecTraces.h"

#include <sip/platform/parser/SipCoreHeaders.h>
#include <sip/stack/ScratchBuffer.h>

#include <string>

namespace {

class UriText : public HostRecorder
{};

std::string textOf(CSipAddrSpec const& uri)
{
    CBrvStr text;
    uri.getAddrSpecAsString(text, 0);
    return text.chars();
}

} // namespace

TEST_F(UriText, EscapesEachComponentByItsOwnSet)
{
    struct Case
    {
        char const* plain;
        char const* user;
        char const* password;
        char const* header;
    };
    // The same characters are treated differently in each place. For ";=/?" the user keeps all
    // four, the password escapes all but '=', and a header escapes ';' and '='. '%' is escaped
    // everywhere, so that plain text holding one reads back unchanged.
    constexpr Case cases[] = {
        {"a b", "a%20b", "a%20b", "a%20b"},
        {":@", "%3a%40", "%3a%40", ":%40"},
        {";=/?", ";=/?", "%3b=%2f%3f", "%3b%3d/?"},
        {"&$+,", "&$+,", "&$+,", "%26$+%2c"},
        {"[]", "%5b%5d", "%5b%5d", "[]"},
        {"%\x7f\xe9", "%25%7f%e9", "%25%7f%e9", "%25%7f%e9"},
        {"-_.!~*'()", "-_.!~*'()", "-_.!~*'()", "-_.!~*'()"},
    };
    for (auto const& c : cases) {
        CSipAddrSpec uri(stack::SipAddrSpecSip);
        uri.setUser(c.plain, 0);
        uri.setPassword(c.plain, 0);
        EXPECT_STREQ(uri.getUser(0), c.user) << c.plain;
        EXPECT_STREQ(uri.getPassword(0), c.password) << c.plain;
        CBrvStr header;
        uri.escapedHeader(c.plain, header);
        EXPECT_EQ(header, c.header) << c.plain;
    }
}

TEST_F(UriText, UnescapesAsStrtolReadsTheTwoCharactersAfterThePercentSign)
{
    struct Case
    {
        char const* text;
        // A std::string rather than a plain pointer, so that the byte 4 can be given with an
        // explicit length.
        std::string plain;
    };
    // One hexadecimal digit is enough: "ab%4" ends in the byte 0x04, three bytes in all. Without
    // any digit, as in "%zz" or a closing '%', the text stays as it is.
    Case const cases[] = {
        {"%41", "A"},
        {"ab%4", std::string("ab\x04", 3)},
        {"no escape", "no escape"},
        {"%4a%4A", "JJ"},
        // An escape that gives byte 0 is left as written, so that it cannot cut the text.
        {"%00x", "%00x"},
        {"%zz", "%zz"},
        {"a%", "a%"},
    };
    for (auto const& c : cases) {
        CSipAddrSpec const uri(stack::SipAddrSpecSip);
        CBrvStr plain("untouched");
        uri.unescapedString(c.text, plain);
        EXPECT_EQ(plain.str(), c.plain) << c.text;
    }
    CSipAddrSpec const uri(stack::SipAddrSpecSip);
    CBrvStr plain("untouched");
    // A null input leaves the output alone instead of emptying it.
    uri.unescapedString(nullptr, plain);
    EXPECT_EQ(plain, "untouched");
}

TEST_F(UriText, AppendsPlainHeadersAndWalksThemWithTheCursor)
{
    CSipAddrSpec uri("sip:bob@biloxi.com");
    EXPECT_EQ(uri.getFirstHeader(), nullptr);
    // The first '=' separates name and value and stays. The later '=' and the '&' belong to the
    // value and are escaped to "%3d" and "%26", because a bare '&' would start another header.
    ASSERT_EQ(uri.appendHeader("Subject=a&b=c@d [x]:y", 0), 0);
    ASSERT_EQ(uri.appendHeader("Priority=urgent", 0), 0);
    EXPECT_STREQ(uri.getHeadersWithEscapedChars(), "Subject=a%26b%3dc%40d%20[x]:y&Priority=urgent");
    EXPECT_STREQ(uri.getFirstHeader(), "Subject=a&b=c@d [x]:y");
    EXPECT_STREQ(uri.getNextHeader(), "Priority=urgent");
    EXPECT_EQ(uri.getNextHeader(), nullptr);
    // Asking again past the end still gives null; the cursor does not wrap round to the first
    // header.
    EXPECT_EQ(uri.getNextHeader(), nullptr);
    // The cached list follows the appended items.
    ASSERT_EQ(uri.appendHeaderWithEscapedChars("to=a%3db"), 0);
    // Starts the walk again, as the cursor had run off the end before the third header was added.
    uri.getFirstHeader();
    uri.getNextHeader();
    EXPECT_STREQ(uri.getNextHeader(), "to=a=b");
    EXPECT_EQ(textOf(uri), "sip:bob@biloxi.com?Subject=a%26b%3dc%40d%20[x]:y&Priority=urgent&to=a%3db");
}

TEST_F(UriText, AppendsANameWithoutValueAndNothingForNoText)
{
    CSipAddrSpec uri("sip:bob@biloxi.com?a=1");
    // A trailing '=' without a value is dropped, so "flag=" and "bare" are stored in the same
    // form.
    ASSERT_EQ(uri.appendHeader("flag=", 0), 0);
    ASSERT_EQ(uri.appendHeader("bare", 0), 0);
    // Having nothing to append counts as success and adds no separator, unlike the line break
    // below, which is refused.
    EXPECT_EQ(uri.appendHeader(nullptr, 0), 0);
    EXPECT_EQ(uri.appendHeader("", 0), 0);
    EXPECT_EQ(uri.appendHeader("x=1\r\nVia: evil", 0), -1);
    EXPECT_STREQ(uri.getHeadersWithEscapedChars(), "a=1&flag&bare");
    ASSERT_STREQ(uri.getFirstHeader(), "a=1");
    // The argument points to the header the cursor stands on, which the object itself keeps. It
    // has to be read before the append discards the cached list.
    EXPECT_EQ(uri.appendHeader(uri.getCurrentHeader(), 0), 0);
    EXPECT_STREQ(uri.getHeadersWithEscapedChars(), "a=1&flag&bare&a=1");
}

TEST_F(UriText, RemovesTheHeaderPart)
{
    CSipAddrSpec uri("sip:bob@biloxi.com?a=1&b=2");
    // Puts the cursor on a header first, so that the null after the removal shows that the cached
    // list went too.
    ASSERT_STREQ(uri.getFirstHeader(), "a=1");
    EXPECT_EQ(uri.removeHeaders(), 0);
    EXPECT_EQ(uri.getHeadersWithEscapedChars(), nullptr);
    EXPECT_EQ(uri.getFirstHeader(), nullptr);
    EXPECT_EQ(textOf(uri), "sip:bob@biloxi.com");
    CSipAddrSpec other("tel:+1234");
    EXPECT_EQ(other.removeHeaders(), -1);
    EXPECT_EQ(other.appendHeader("a=1", 0), -1);
    EXPECT_EQ(other.getHeadersWithEscapedChars(), nullptr);
}

TEST_F(UriText, CarriesTrunkGroupAndContextInTheUser)
{
    CSipAddrSpec uri(stack::SipAddrSpecSip, nullptr, nullptr, "gw.example.com", 5060);
    // Group and context are appended to the user as ";tgrp=" and ";trunk-context=", in this order.
    // The semicolons are left bare, which is what lets the two getters find them again.
    ASSERT_EQ(uri.setUser("+15551234", "TG1", "example.com", 0), 0);
    EXPECT_STREQ(uri.getUser(0), "+15551234;tgrp=TG1;trunk-context=example.com");
    CBrvStr group, context;
    EXPECT_EQ(uri.getTrunkGroupFromUser(group), 0);
    EXPECT_EQ(group, "TG1");
    EXPECT_EQ(uri.getTrunkContextFromUser(context), 0);
    EXPECT_EQ(context, "example.com");

    ASSERT_EQ(uri.setUser("+15551234", nullptr, "example.com", 0), 0);
    EXPECT_STREQ(uri.getUser(0), "+15551234;trunk-context=example.com");
    CBrvStr kept("kept");
    // A missing group returns -1 and leaves the caller's text alone, so the return value has to be
    // checked.
    EXPECT_EQ(uri.getTrunkGroupFromUser(kept), -1);
    EXPECT_EQ(kept, "kept");

    // The name is found without regard to case, while the value keeps its own and ends at the next
    // ';', giving "Tg2".
    ASSERT_EQ(uri.setUserWithEscapedChars("5551234;TGRP=Tg2;x=y"), 0);
    EXPECT_EQ(uri.getTrunkGroupFromUser(group), 0);
    EXPECT_EQ(group, "Tg2");

    // Without a user there is nothing to attach the group to. The call succeeds but removes the
    // user, dropping group and context with it.
    ASSERT_EQ(uri.setUser(nullptr, "TG1", "example.com", 0), 0);
    EXPECT_EQ(uri.getUser(0), nullptr);
    EXPECT_EQ(CSipAddrSpec("tel:+1234").getTrunkGroupFromUser(group), -1);
}

TEST_F(UriText, FormsItsTextOrAppendsIt)
{
    CSipAddrSpec uri("sips:alice:pw@atlanta.com:5070;transport=tcp;lr?x=1");
    CBrvStr text("<");
    // The 1 appends, so the "<" already in the string is kept.
    EXPECT_EQ(uri.getAddrSpecAsString(text, 1), 0);
    EXPECT_EQ(text, "<sips:alice:pw@atlanta.com:5070;transport=tcp;lr?x=1");
    EXPECT_EQ(textOf(CSipAddrSpec("urn:service:sos")), "urn:service:sos");

    CSipAddrSpec none(static_cast<char const*>(nullptr));
    CBrvStr untouched("untouched");
    EXPECT_EQ(none.getAddrSpecAsString(untouched, 0), -1);
    EXPECT_EQ(untouched, "untouched");
    CBrvStr dumped("x");
    // dump empties the string when there is no address, whereas getAddrSpecAsString has just left
    // it untouched.
    none.dump(&dumped);
    EXPECT_EQ(dumped, "");
}

TEST_F(UriText, TooLongAUriFailsWithAnAlarmAndLeavesTheBufferWhole)
{
    // 3000 characters of user exceed what can be formed. The failure is reported by -1 and by
    // exactly one alarm.
    CSipAddrSpec uri(stack::SipAddrSpecSip, std::string(3000, 'a').c_str(), nullptr, "h", 5060);
    CBrvStr text;
    EXPECT_EQ(uri.getAddrSpecAsString(text, 0), -1);
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_NE(alarms[0].find("3 "), std::string::npos);
    EXPECT_NE(alarms[0].find(
                  "[CSipAddrSpec::getAddrSpecAsString] sip_formAddrSpec FAILED => ZUR ERROR Buffer overflow"),
              std::string::npos);
    CSipAddrSpec fits(stack::SipAddrSpecSip, std::string(2980, 'b').c_str(), nullptr, "h", 5060);
    EXPECT_EQ(fits.getAddrSpecAsString(text, 0), 0);
    // The six extra characters are "sip:" and "@h"; port 5060 is not written. A URI that fits is
    // formed normally after the failure.
    EXPECT_EQ(text.length(), 2980u + 6);
}

TEST_F(UriText, ReplacedByASipTextDetachesAViewAndByAnOtherTextChangesItsHeader)
{
    SipNameAddrHeader body;
    sip_setAddrSpecFromString(&body.pAddrSpec, "sip:bob@biloxi.com", nullptr);
    SipHeader const to{SipHdrTypeTo, &body};

    // A SIP text gives the view a new address of its own, so the header keeps "biloxi.com" and
    // later edits through this view no longer reach it.
    CSipAddrSpec detached(&to);
    ASSERT_EQ(detached.setAddrSpecFromString("sip:carol@chicago.com"), 0);
    EXPECT_EQ(textOf(detached), "sip:carol@chicago.com");
    EXPECT_STREQ(body.pAddrSpec->u.pSipUrl->pHost, "biloxi.com");

    // Any other text is written into the shared address, so the header itself turns into a tel
    // URI. Callers holding a view need to know which of the two applies.
    CSipAddrSpec inPlace(&to);
    ASSERT_EQ(inPlace.setAddrSpecFromString("tel:+1-201-555-0123"), 0);
    EXPECT_EQ(body.pAddrSpec->dType, SipAddrReqUri);
    EXPECT_STREQ(body.pAddrSpec->u.pUri, "tel:+1-201-555-0123");
    // Sets the text from the very string the address holds, so the old string must not be released
    // before it has been taken over.
    EXPECT_EQ(inPlace.setAddrSpecFromString(inPlace.getAbsoluteURI()), 0);
    EXPECT_STREQ(body.pAddrSpec->u.pUri, "tel:+1-201-555-0123");
}

TEST_F(UriText, ReplacedByATextTheCoreRefusesHoldsNoAddress)
{
    CSipAddrSpec uri("sip:bob@biloxi.com");
    // "sip:" passes the line-break check but is refused in parsing, and by then the old address is
    // gone. This differs from a text with a line break, which leaves the address intact.
    EXPECT_EQ(uri.setAddrSpecFromString("sip:"), -1);
    EXPECT_FALSE(uri.isValid());
    // Without an address even a good text is refused, so the object cannot be revived this way.
    EXPECT_EQ(uri.setAddrSpecFromString("sip:bob@biloxi.com"), -1);
    EXPECT_TRUE(traced("[CSipAddrSpec::setAddrSpecFromString] Internal structure is not valid"));
}

TEST_F(UriText, PrintsToStandardErrorWithThePasswordMasked)
{
    verbosity = 0;
    CSipAddrSpec uri("sip:alice:secret@atlanta.com");
    ::testing::internal::CaptureStderr();
    // With null the text goes to standard error, where the password is replaced by "****". Given a
    // string, as below, dump writes the password in full, so such a string should not be logged as
    // it is.
    uri.dump(nullptr);
    std::string const printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("\nSIP-URL: sip:alice:****@atlanta.com"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("secret"), std::string::npos);
    CBrvStr text;
    uri.dump(&text);
    EXPECT_EQ(text, "sip:alice:secret@atlanta.com");
}
