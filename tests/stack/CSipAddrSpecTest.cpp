/*
 * Covers how a CSipAddrSpec comes to hold an address and how it edits its parts. An object built
 * from text, from parts or from another object by reference owns an independent address. One built
 * from a pointer to an object, a core address, a header or a request line shares a counted
 * address, so its edits show in the source. The sharing tests depend on the order in which holders
 * let go, since the address must last until the last of them is gone. Further tests cover
 * escaping, refused input, client data and instance numbers.
 */
#include <sip/stack/CSipAddrSpec.h>

#include "CSipAddrSpecTraces.h"

#include <sip/platform/parser/SipCoreHeaders.h>
#include <sip/platform/parser/SipHeaderKinds.h>
#include <sip/platform/parser/SipMessage.h>

#include <cstdlib>
#include <memory>
#include <string_view>

using stack::SipAddrSpecType;

namespace {

class Uri : public HostRecorder
{};

/// A header of a message as the core holds it: its shell over a counted name-addr body.
struct CoreToHeader
{
    // Builds the body first and then the shell, which holds a plain pointer to the body as well as
    // the header kind.
    explicit CoreToHeader(char const* uri)
    {
        body = new SipNameAddrHeader;
        sip_setAddrSpecFromString(&body->pAddrSpec, uri, nullptr);
        shell = SipHeader{SipHdrTypeTo, body};
    }
    ~CoreToHeader() { release(); }
    // Drops one count and deletes the body only when that was the last. Clearing the pointer makes
    // a second call harmless, which matters because a test may release early and the destructor
    // calls this again.
    void release()
    {
        if (body && --body->dRefCount == 0)
            delete body;
        body = nullptr;
    }
    // Null after release, while the shell still holds the old pointer. The shell must not be used
    // from then on.
    SipNameAddrHeader* body;
    SipHeader shell;
};

} // namespace

TEST_F(Uri, TakesItsKindFromTheSchemeOfItsText)
{
    struct Case
    {
        char const* text;
        SipAddrSpecType type;
    };
    // Only lower-case "sip:" and "sips:" are parsed into parts; "SIP:" and other schemes are kept
    // whole as Other. No text, a scheme with nothing behind it and a text with a line break all
    // give None, which is also what isValid reports as 0.
    constexpr Case cases[] = {
        {"sip:alice@atlanta.com", stack::SipAddrSpecSip},
        {"sips:bob@biloxi.com:5062", stack::SipAddrSpecSips},
        {"tel:+1-201-555-0123", stack::SipAddrSpecOther},
        {"SIP:alice@atlanta.com", stack::SipAddrSpecOther}, // the scheme is matched with case
        {"mailto:carol@chicago.com", stack::SipAddrSpecOther},
        {nullptr, stack::SipAddrSpecNone},
        {"", stack::SipAddrSpecNone},
        {"sip:", stack::SipAddrSpecNone},
        {"sips:", stack::SipAddrSpecNone},
        {"sip:alice@atlanta.com\r\nX-Injected: 1", stack::SipAddrSpecNone},
        {"tel:+1234\nX-Injected: 1", stack::SipAddrSpecNone},
    };
    for (auto const& c : cases) {
        CSipAddrSpec uri(c.text);
        EXPECT_EQ(uri.getType(), c.type) << (c.text ? c.text : "null");
        EXPECT_EQ(uri.isValid(), c.type != stack::SipAddrSpecNone ? 1 : 0) << (c.text ? c.text : "null");
    }
    EXPECT_STREQ(CSipAddrSpec("SIP:alice@atlanta.com").getAbsoluteURI(), "SIP:alice@atlanta.com");
    EXPECT_TRUE(traced("[CSipAddrSpec::CSipAddrSpec] Invalid parameter"));
}

TEST_F(Uri, ReadsUserPasswordHostAndPortOfAParsedText)
{
    CSipAddrSpec uri("sip:al%20ice:se%3bcret@atlanta.com:5080;transport=tcp");
    // With 0 the getter gives the text as written, with 1 the unescaped form: "%20" becomes a
    // space and, in the password, "%3b" becomes a semicolon.
    EXPECT_STREQ(uri.getUser(0), "al%20ice");
    EXPECT_STREQ(uri.getUser(1), "al ice");
    EXPECT_STREQ(uri.getPassword(0), "se%3bcret");
    EXPECT_STREQ(uri.getPassword(1), "se;cret");
    EXPECT_STREQ(uri.getHost(), "atlanta.com");
    EXPECT_EQ(uri.getPort(), 5080);
    EXPECT_EQ(uri.IsPortPresent(), 1);
}

TEST_F(Uri, FilledConstructorWritesOnlyAPortOtherThanTheSchemesDefault)
{
    struct Case
    {
        SipAddrSpecType type;
        int port;
        int present;
        int reads;
    };
    // 5060 means no particular port here, so for sips it is not written and the port then reads as
    // 5061. For sip, 5061 is an ordinary non-default port and is written.
    constexpr Case cases[] = {
        {stack::SipAddrSpecSips, 5060, 0, 5061}, {stack::SipAddrSpecSips, 5061, 0, 5061},
        {stack::SipAddrSpecSips, 5080, 1, 5080}, {stack::SipAddrSpecSip, 5060, 0, 5060},
        {stack::SipAddrSpecSip, 5061, 1, 5061},
    };
    for (auto const& c : cases) {
        CSipAddrSpec uri(c.type, "bob", nullptr, "biloxi.com", c.port);
        EXPECT_EQ(uri.IsPortPresent(), c.present) << c.type << " " << c.port;
        EXPECT_EQ(uri.getPort(), c.reads) << c.type << " " << c.port;
    }
    // An Other URI has no user, host or port, so it cannot be built from parts and the object
    // stays invalid.
    EXPECT_FALSE(CSipAddrSpec(stack::SipAddrSpecOther, "bob", nullptr, "biloxi.com", 5060).isValid());
}

TEST_F(Uri, PortOutOfRangeCountsAs5060)
{
    // Both start at 5080, which shows that an out-of-range port replaces the old one instead of
    // being ignored.
    CSipAddrSpec sip(stack::SipAddrSpecSip, nullptr, nullptr, "h", 5080);
    CSipAddrSpec sips(stack::SipAddrSpecSips, nullptr, nullptr, "h", 5080);
    for (int const port : {70000, -1}) {
        EXPECT_EQ(sip.setPort(port), 0);
        EXPECT_EQ(sip.IsPortPresent(), 0);
        EXPECT_EQ(sips.setPort(port), 0);
        // In setPort 5060 is a real value for sips and has to be written, since an absent port
        // would read 5061. The filled constructor above treats the same number differently.
        EXPECT_EQ(sips.IsPortPresent(), 1);
        EXPECT_EQ(sips.getPort(), 5060);
    }
}

TEST_F(Uri, EscapesAPlainUserAndKeepsItForReading)
{
    CSipAddrSpec uri(stack::SipAddrSpecSip);
    // The 0 marks the text as plain. The space, ':', '@' and the byte 0xe9 are escaped, but ';',
    // '=' and '/' may stand in a user. A password has a narrower set: '/', ';' and '?' are escaped
    // below.
    ASSERT_EQ(uri.setUser("a b:c@d;e=f/g\xe9", 0), 0);
    EXPECT_STREQ(uri.getUser(0), "a%20b%3ac%40d;e=f/g%e9");
    EXPECT_STREQ(uri.getUser(1), "a b:c@d;e=f/g\xe9");
    ASSERT_EQ(uri.setPassword("a/b;c?d&e$", 0), 0);
    EXPECT_STREQ(uri.getPassword(0), "a%2fb%3bc%3fd&e$");
    // Setting escaped text must also discard the plain form kept from the earlier call, otherwise
    // getUser(1) would still give the old user instead of "xA".
    ASSERT_EQ(uri.setUserWithEscapedChars("x%41"), 0);
    EXPECT_STREQ(uri.getUserWithEscapedChars(), "x%41");
    EXPECT_STREQ(uri.getUser(1), "xA");
    // An empty user removes the user, so both forms are gone.
    EXPECT_EQ(uri.setUser("", 0), 0);
    EXPECT_EQ(uri.getUser(1), nullptr);
}

TEST_F(Uri, TakesItsOwnValuesBack)
{
    CSipAddrSpec uri("sip:al%20ice:pw@atlanta.com:5080");
    // The argument is the unescaped text the object itself handed out. The setter must finish
    // reading it before it discards its stored forms.
    EXPECT_EQ(uri.setUser(uri.getUser(1), 0), 0);
    EXPECT_STREQ(uri.getUser(0), "al%20ice");
    // The 1 says the text is already escaped. With 0 the '%' would be escaped again, giving
    // "al%2520ice".
    EXPECT_EQ(uri.setUser(uri.getUser(0), 1), 0);
    EXPECT_STREQ(uri.getUser(1), "al ice");
    EXPECT_EQ(uri.setPassword(uri.getPassword(1), 0), 0);
    EXPECT_EQ(uri.setHost(uri.getHost()), 0);
    EXPECT_EQ(uri.setPort(uri.getPort()), 0);
    // Copying or assigning an object to itself must not release the address before it is read.
    uri.copy(uri);
    uri = uri;
    CBrvStr text;
    uri.getAddrSpecAsString(text, 0);
    EXPECT_EQ(text, "sip:al%20ice:pw@atlanta.com:5080");
}

TEST_F(Uri, RefusesTextsThatBreakTheLineAndKeepsTheOldValue)
{
    CSipAddrSpec uri("sip:alice:pw@atlanta.com");
    EXPECT_EQ(uri.setUser("bob\r\nX: 1", 0), -1);
    EXPECT_EQ(uri.setPassword("x\ny", 0), -1);
    EXPECT_EQ(uri.setHost("h\r"), -1);
    EXPECT_EQ(uri.setAddrSpecFromString("sip:a@b\r\nX: 1"), -1);
    CBrvStr text;
    uri.getAddrSpecAsString(text, 0);
    // Each refusal happened before the old value was touched, so user, password and host are all
    // still there.
    EXPECT_EQ(text, "sip:alice:pw@atlanta.com");
}

TEST_F(Uri, OtherUriHasNoUrlParts)
{
    CSipAddrSpec uri("tel:+1234");
    EXPECT_EQ(uri.getHost(), nullptr);
    EXPECT_EQ(uri.getUser(1), nullptr);
    EXPECT_EQ(uri.setHost("h"), -1);
    // The port getter answers 5060 even though the URI has no port at all; IsPortPresent is what
    // tells the two apart.
    EXPECT_EQ(uri.getPort(), 5060);
    EXPECT_EQ(uri.IsPortPresent(), 0);
    // getHost reports the wrong kind under its own name, while setHost reports it through
    // checkType, so the two traces differ.
    EXPECT_TRUE(traced("[CSipAddrSpec::getHost] Invalid addr-spec type"));
    EXPECT_TRUE(traced("[CSipAddrSpec::checkType] Invalid addr-spec type"));
}

TEST_F(Uri, WithoutAddressAnswersEverythingAsInvalid)
{
    CSipAddrSpec uri(static_cast<char const*>(nullptr));
    EXPECT_EQ(uri.getType(), stack::SipAddrSpecNone);
    EXPECT_EQ(uri.getPort(), 5060);
    EXPECT_EQ(uri.getHost(), nullptr);
    EXPECT_EQ(uri.setHost("h"), -1);
    EXPECT_EQ(uri.setType(stack::SipAddrSpecSips), -1);
    SipAddrSpec* out = nullptr;
    // The target is a properly initialised address, so the -1 below can only come from the source
    // having none. The test frees the target itself.
    sip_initSipAddrSpec(&out, SipAddrSipUri, nullptr);
    EXPECT_EQ(uri.getSipAddrSpec(out), -1);
    sip_freeSipAddrSpec(out);
    EXPECT_TRUE(traced("[CSipAddrSpec::setHost] Internal structure is not valid"));
}

TEST_F(Uri, SwitchesBetweenSipAndSipsButNotToAnOtherUri)
{
    CSipAddrSpec uri("sip:alice@atlanta.com:5080;lr");
    // A parsed URI can change only between sip and sips, and a refused change leaves the type as
    // it was.
    EXPECT_EQ(uri.setType(stack::SipAddrSpecOther), -1);
    EXPECT_EQ(uri.setType(stack::SipAddrSpecNone), -1);
    EXPECT_EQ(uri.getType(), stack::SipAddrSpecSip);
    EXPECT_EQ(uri.setType(stack::SipAddrSpecSips), 0);
    CBrvStr text;
    uri.getAddrSpecAsString(text, 0);
    // Changing the type replaces the scheme and nothing else; port and parameters are carried
    // over.
    EXPECT_EQ(text, "sips:alice@atlanta.com:5080;lr");

    CSipAddrSpec other("tel:+1234");
    EXPECT_EQ(other.setType(stack::SipAddrSpecSip), -1);
    EXPECT_EQ(other.getType(), stack::SipAddrSpecOther);
    EXPECT_STREQ(other.getAbsoluteURI(), "tel:+1234");
}

TEST_F(Uri, DeepCopyIsIndependentAndDropsTheCaches)
{
    CSipAddrSpec uri("sip:al%20ice@atlanta.com");
    CSipAddrSpec copy(uri);
    copy.setHost("biloxi.com");
    EXPECT_STREQ(uri.getHost(), "atlanta.com");

    // Reading the unescaped user makes the object keep that form. The assignment below must drop
    // it, or the next read would give "al ice" instead of "bob".
    EXPECT_STREQ(copy.getUser(1), "al ice");
    copy = CSipAddrSpec("sip:b%6fb@biloxi.com");
    EXPECT_STREQ(copy.getUser(1), "bob");

    CSipAddrSpec empty(static_cast<char const*>(nullptr));
    // Copying from an object without an address empties the target rather than leaving its old
    // address in place.
    copy.copy(empty);
    EXPECT_FALSE(copy.isValid());
}

TEST_F(Uri, SharedWrapperEditsTheSameAddress)
{
    CSipAddrSpec uri("sip:alice@atlanta.com");
    // Passing a pointer shares the address, whereas passing the object itself, as in the copy
    // test, duplicates it. The count of 2 stands for the two objects holding it.
    auto* shared = new CSipAddrSpec(&uri);
    EXPECT_EQ(uri.getCoreAddrSpec()->dRefCount, 2u);
    shared->setHost("biloxi.com");
    EXPECT_STREQ(uri.getHost(), "biloxi.com");
    delete shared;
    // Deleting the sharing object gives back only its own count. The original keeps the address,
    // including the host set through the other object.
    EXPECT_EQ(uri.getCoreAddrSpec()->dRefCount, 1u);
    EXPECT_STREQ(uri.getHost(), "biloxi.com");

    CSipAddrSpec wrapper(uri.getCoreAddrSpec());
    wrapper.setPort(5090);
    EXPECT_EQ(uri.getPort(), 5090);

    // The casts choose between the constructors for a wrapper and for a core address. A null of
    // either type gives an invalid object, each with its own trace text.
    EXPECT_FALSE(CSipAddrSpec(static_cast<CSipAddrSpec const*>(nullptr)).isValid());
    EXPECT_FALSE(CSipAddrSpec(static_cast<SipAddrSpec const*>(nullptr)).isValid());
    EXPECT_TRUE(traced("[CSipAddrSpec::CSipAddrSpec(pcSipAddrSpec)] pcSipAddrSpec parameter is not valid"));
    EXPECT_TRUE(traced("[CSipAddrSpec::CSipAddrSpec] pcSipAddrSpec parameter is not valid"));
}

TEST_F(Uri, LiveViewEditsTheHeaderAndOutlivesIt)
{
    CoreToHeader to("sip:bob@biloxi.com");
    // Held by pointer so that the test can end the view at a chosen moment, after the header is
    // gone.
    auto view = std::make_unique<CSipAddrSpec>(&to.shell);
    ASSERT_TRUE(view->isValid());
    view->setUser("carol", 0);
    EXPECT_STREQ(to.body->pAddrSpec->u.pSipUrl->pUser, "carol");
    // The header lets go of its body here. The view must have a count of its own on the address,
    // because the next line still reads the host.
    to.release();
    EXPECT_STREQ(view->getHost(), "biloxi.com");
    view.reset();
}

TEST_F(Uri, LiveViewReachesTheAddressOfEveryAddressedKind)
{
    struct Case
    {
        en_HeaderType kind;
        char const* value;
        char const* changed;
    };
    // Every value uses angle brackets, so what follows the '>' belongs to the header and must come
    // through the host change untouched. The route kinds have no user, which the loop uses to pick
    // the new host.
    constexpr Case cases[] = {
        {SipHdrTypeTo, "<sip:bob@biloxi.com>;tag=1", "<sip:bob@example.org>;tag=1"},
        {SipHdrTypeFrom, "<sip:bob@biloxi.com>;tag=1", "<sip:bob@example.org>;tag=1"},
        {SipHdrTypeReferTo, "<sip:bob@biloxi.com>", "<sip:bob@example.org>"},
        {SipHdrTypeReferredBy, "<sip:bob@biloxi.com>", "<sip:bob@example.org>"},
        {SipHdrTypeContactNormal, "<sip:bob@biloxi.com>;expires=60", "<sip:bob@example.org>;expires=60"},
        {SipHdrTypeRoute, "<sip:p1.biloxi.com;lr>", "<sip:p1.example.org;lr>"},
        {SipHdrTypeRecordRoute, "<sip:p1.biloxi.com;lr>", "<sip:p1.example.org;lr>"},
        {SipHdrTypeServiceRoute, "<sip:p1.biloxi.com;lr>", "<sip:p1.example.org;lr>"},
        {SipHdrTypePAssertId, "<sip:bob@biloxi.com>", "<sip:bob@example.org>"},
        {SipHdrTypePPreferredId, "<sip:bob@biloxi.com>", "<sip:bob@example.org>"},
        {SipHdrTypeDiversion, "<sip:bob@biloxi.com>;reason=busy", "<sip:bob@example.org>;reason=busy"},
        {SipHdrTypeHistoryInfo, "<sip:bob@biloxi.com>;index=1", "<sip:bob@example.org>;index=1"},
    };
    for (auto const& c : cases) {
        auto const& row = sip::core::headerKind(c.kind);
        SipHeader* header = nullptr;
        ASSERT_TRUE(sip_initSipHeader(&header, c.kind, nullptr)) << row.name;
        // The view is made only after the value is parsed, as an initialised header has no address
        // to share yet.
        ASSERT_TRUE(row.parse(c.value, *header)) << row.name;
        {
            // The inner scope ends the view before the header is written out and freed.
            CSipAddrSpec view(header);
            ASSERT_TRUE(view.isValid()) << row.name;
            // A row with a user expects "example.org"; a row without one, such as the routes,
            // expects "p1.example.org".
            EXPECT_EQ(view.setHost(view.getUser(0) ? "example.org" : "p1.example.org"), 0);
        }
        sip::core::TextWriter value;
        row.form(*header, value);
        EXPECT_EQ(value.view(), c.changed) << row.name;
        // The first call releases what the header holds, the second frees the header structure
        // itself, so this order must be kept.
        sip_freeSipHeader(header);
        std::free(header);
    }
}

TEST_F(Uri, LiveViewOfAHeaderWithoutAddressHoldsNone)
{
    // A wildcard Contact is a kind that can carry an address but has none. A Call-ID, below, is a
    // kind that cannot carry one. The two cases leave different traces.
    SipContactHeader star;
    star.dType = SipContactWildCard;
    SipHeader const contact{SipHdrTypeContactWildCard, &star};
    EXPECT_FALSE(CSipAddrSpec(&contact).isValid());
    EXPECT_TRUE(traced("[CSipAddrSpec::CSipAddrSpec] Invalid addr-spec in parameter"));

    // Clears the wildcard's trace so that the last check sees only what the calls below record.
    forget();
    SipCallIdHeader callId;
    SipHeader const notAddressed{SipHdrTypeCallId, &callId};
    EXPECT_FALSE(CSipAddrSpec(&notAddressed).isValid());
    EXPECT_FALSE(CSipAddrSpec(static_cast<SipHeader const*>(nullptr)).isValid());
    EXPECT_FALSE(CSipAddrSpec(static_cast<SipReqLine const*>(nullptr)).isValid());
    EXPECT_TRUE(traced("[CSipAddrSpec::CSipAddrSpec] Invalid parameter"));
}

TEST_F(Uri, RequestLineViewSharesTheRequestUri)
{
    SipReqLine line;
    sip_setAddrSpecFromString(&line.pRequestUri, "sip:bob@biloxi.com", nullptr);
    CSipAddrSpec view(&line);
    view.setHost("chicago.com");
    // Reads the host from the request line itself, not through the view, which proves that both
    // use one address.
    EXPECT_STREQ(line.pRequestUri->u.pSipUrl->pHost, "chicago.com");
}

TEST_F(Uri, ClientDataIsKeptAndWarnedWhenReplaced)
{
    CSipAddrSpec uri(stack::SipAddrSpecSip);
    int first = 0, second = 0;
    uri.setClientData(&first);
    // Replacing data that is already set leaves a trace but still succeeds. The object stores just
    // the pointer, so the two integers have to outlive its use.
    uri.setClientData(&second);
    EXPECT_EQ(uri.getClientData(), &second);
    EXPECT_TRUE(traced("[CSipAddrSpec::setClientData] WARNING ! Previous client data is not NULL"));
    CSipAddrSpec copy(uri);
    // Client data belongs to the object, not to the address: a copy starts without any, and
    // assignment leaves the target's own pointer in place.
    EXPECT_EQ(copy.getClientData(), nullptr);
    copy.setClientData(&first);
    copy = uri;
    EXPECT_EQ(copy.getClientData(), &first);
}

TEST_F(Uri, InstanceNumbersRollOverAfter256)
{
    // Sets the counter just below its limit. The next object counts to 256 and gets 0x8700 + 256 =
    // 0x8800, the one after it starts again at 0x8700, and the third gets 0x8701. Numbers are
    // therefore not unique over a long run.
    CSipAddrSpec::m_iCSipAddrSpecCpt = 255;
    // The totals are compared relative to these readings, since objects made by other tests in the
    // same process count too.
    unsigned long const total = CSipAddrSpec::getTotalNb();
    unsigned long const alive = CSipAddrSpec::getCurrentNb();
    {
        CSipAddrSpec th256(stack::SipAddrSpecSip);
        CSipAddrSpec th257(stack::SipAddrSpecSip);
        CSipAddrSpec th258(th257);
        EXPECT_EQ(th256.getInstNumber(), 0x8700u + 256);
        EXPECT_EQ(th257.getInstNumber(), 0x8700u);
        EXPECT_EQ(th258.getInstNumber(), 0x8701u);
        // The copy-constructed object counts like the others. After the scope ends the number
        // alive falls back, while the total keeps all three.
        EXPECT_EQ(CSipAddrSpec::getCurrentNb(), alive + 3);
    }
    EXPECT_EQ(CSipAddrSpec::getCurrentNb(), alive);
    EXPECT_EQ(CSipAddrSpec::getTotalNb(), total + 3);
}
