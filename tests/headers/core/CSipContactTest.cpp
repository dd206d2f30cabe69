// The Contact header as the message model, the dialogs and the communicator use it: both forms,
// the reading of a Contact text, the q, expires and extension parameters, and the comparison.

#include "../HeaderTesting.h"

#include <sip/headers/core/CSipContact.h>

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>

using namespace testing;
using testing_headers::Reports;
using testing_headers::Request;

namespace {

/// The kinds of the Contact's parameters in stored order.
std::vector<en_ContactParamsType> storedKinds(CSipContact const& contact)
{
    std::vector<en_ContactParamsType> kinds;
    auto const* body = static_cast<SipContactHeader const*>(contact.getCoreHeader()->pHeader);
    for (void* element : body->slContactParam.elements)
        kinds.push_back(static_cast<SipContactParam const*>(element)->dType);
    return kinds;
}

std::string uriOf(CSipContact const& contact)
{
    CBrvStr text;
    contact.getAddrSpec()->dump(&text);
    return text.chars();
}

TEST(Contact, StarFormHasNothingButItsStar)
{
    Reports reports;
    CSipContact star(char(1));
    EXPECT_TRUE(star.isValid());
    EXPECT_EQ(star.isSTAR(), 1);
    EXPECT_EQ(star.getType(), SipHdrTypeContactWildCard);
    EXPECT_EQ(star.getAddrSpec(), nullptr);
    EXPECT_EQ(star.getDisplayName(), nullptr);
    unsigned int seconds = 7;
    EXPECT_EQ(star.getQValue(), nullptr);
    EXPECT_EQ(star.setQValue("0.5"), -1);
    EXPECT_EQ(star.getExpires(seconds), -1);
    EXPECT_EQ(seconds, 0u);
    EXPECT_EQ(star.setExpires(60), -1);
    EXPECT_EQ(star.setAddrSpec(CSipAddrSpec("sip:h")), -1);
    for (std::string trace : {"[CSipContact::getDisplayName] STAR Contact does not have display name",
                              "[CSipContact::getParam] STAR Contact does not have parameters",
                              "[CSipContact::setParamGeneric] STAR Contact does not have parameters",
                              "[CSipContact::getExpires] STAR Contact does not have parameters",
                              "[CSipContact::setExpires] STAR Contact does not have parameters",
                              "[CSipContact::setAddrSpec] STAR Contact does not have addr-spec"})
        EXPECT_THAT(reports.traces, Contains(EndsWith(trace)));
}

TEST(Contact, NormalFormStartsWithAnEmptySipUri)
{
    for (CSipContact const& contact : {CSipContact(char(0)), CSipContact(nullptr, nullptr)}) {
        EXPECT_TRUE(contact.isValid());
        EXPECT_EQ(contact.isSTAR(), 0);
        ASSERT_NE(contact.getAddrSpec(), nullptr);
        EXPECT_EQ(contact.getAddrSpec()->getType(), stack::SipAddrSpecSip);
        EXPECT_EQ(contact.getDisplayName(), nullptr);
        EXPECT_THAT(storedKinds(contact), IsEmpty());
    }
}

TEST(Contact, EachConstructionMakesOneUriObject)
{
    CSipAddrSpec const uri("sip:alice@10.1.1.1");
    struct Case
    {
        char const* what;
        std::function<std::unique_ptr<CSipContact>()> make;
        unsigned long uris;
    };
    Case const cases[] = {
        {"star", [] { return std::make_unique<CSipContact>(char(1)); }, 0},
        {"normal", [] { return std::make_unique<CSipContact>(char(0)); }, 1},
        {"without URI", [] { return std::make_unique<CSipContact>("Alice", nullptr); }, 1},
        {"with a URI", [&] { return std::make_unique<CSipContact>("Alice", &uri); }, 1},
        {"from a text", [] { return std::make_unique<CSipContact>("\"Alice\" <sip:alice@10.1.1.1>;q=0.5"); },
         1},
    };
    for (Case const& c : cases) {
        unsigned long const before = CSipAddrSpec::getTotalNb();
        auto const contact = c.make();
        EXPECT_EQ(CSipAddrSpec::getTotalNb() - before, c.uris) << c.what;
        EXPECT_TRUE(contact->isValid()) << c.what;
    }
    CSipContact const text("<sip:bob@10.1.1.2:5070>");
    EXPECT_EQ(text.getAddrSpec()->getPort(), 5070);
    EXPECT_STREQ(text.getAddrSpec()->getHost(), "10.1.1.2");
}

TEST(Contact, ValueConstructorSharesItsUri)
{
    CSipAddrSpec uri("sip:alice@10.1.1.1");
    CSipContact contact("Alice", &uri);
    uri.setPort(5070);
    EXPECT_EQ(contact.getAddrSpec()->getPort(), 5070);
    EXPECT_STREQ(contact.getDisplayName(), "Alice");
}

TEST(Contact, TextGivesNameUriAndParametersInReverseOrder)
{
    CSipContact const contact("Contact: Office <sip:10.1.1.1>;expires=60;q=0.5");
    ASSERT_TRUE(contact.isValid());
    EXPECT_STREQ(contact.getDisplayName(), "Office");
    EXPECT_EQ(uriOf(contact), "sip:10.1.1.1");
    EXPECT_THAT(storedKinds(contact), ElementsAre(SipCParamQvalue, SipCParamExpires));
    unsigned int seconds = 0;
    EXPECT_EQ(contact.getExpires(seconds), 0);
    EXPECT_EQ(seconds, 60u);
    EXPECT_STREQ(contact.getQValue(), "0.5");
}

TEST(Contact, TextReadsOnlyQAndExpiresAndStopsAtAnythingElse)
{
    struct Case
    {
        char const* text;
        char const* uri;
        char const* q;
        bool expires;
    };
    for (Case c : {Case{"sip:10.1.1.1;transport=tcp;q=0.5", "sip:10.1.1.1", nullptr, false},
                   Case{"<sip:10.1.1.1>;foo=1;q=0.5", "sip:10.1.1.1", nullptr, false},
                   Case{"<sip:10.1.1.1>;Expires=60", "sip:10.1.1.1", nullptr, false},
                   Case{"<sip:10.1.1.1;transport=tcp>  ;q=1", "sip:10.1.1.1;transport=tcp", "1", false},
                   Case{"contact:\t<sip:h>;expires=5", "sip:h", nullptr, true}}) {
        CSipContact const contact(c.text);
        ASSERT_TRUE(contact.isValid()) << c.text;
        EXPECT_EQ(uriOf(contact), c.uri) << c.text;
        EXPECT_STREQ(contact.getQValue(), c.q) << c.text;
        unsigned int seconds = 0;
        EXPECT_EQ(contact.getExpires(seconds) == 0, c.expires) << c.text;
    }
}

TEST(Contact, TextsWithoutAUriGiveContactsThatAreNotValid)
{
    for (char const* text : {"*", "Contact: *", "", "<sip:10.1.1.1", "Alice <>", "<sip:a\r\nVia: x>"})
        EXPECT_FALSE(CSipContact(text).isValid()) << text;
    EXPECT_FALSE(CSipContact(static_cast<char const*>(nullptr)).isValid());
}

TEST(Contact, AnglesInsideAQuotedDisplayNameDoNotStartTheUri)
{
    CSipContact const contact("\"Bob <the builder>\" <sip:bob@10.1.1.2>;q=0.1");
    ASSERT_TRUE(contact.isValid());
    EXPECT_STREQ(contact.getDisplayName(), "\"Bob <the builder>\"");
    EXPECT_EQ(uriOf(contact), "sip:bob@10.1.1.2");
    EXPECT_STREQ(contact.getQValue(), "0.1");
}

TEST(Contact, ABlankBeforeTheHeaderNameMakesItPartOfTheDisplayName)
{
    CSipContact const contact(" Contact: <sip:h>");
    EXPECT_STREQ(contact.getDisplayName(), "Contact:");
}

TEST(Contact, QValueIsReplacedInPlaceAndRemovedByNullOrEmpty)
{
    CSipContact contact("<sip:h>;expires=60");
    ASSERT_EQ(contact.setQValue("0.7"), 0);
    ASSERT_EQ(contact.setQValue("0.7"), 0);
    EXPECT_THAT(storedKinds(contact), ElementsAre(SipCParamQvalue, SipCParamExpires));
    EXPECT_EQ(contact.setQValue(contact.getQValue()), 0);
    EXPECT_STREQ(contact.getQValue(), "0.7");
    ASSERT_EQ(contact.setQValue(""), 0);
    EXPECT_THAT(storedKinds(contact), ElementsAre(SipCParamExpires));
    contact.setQValue("0.2");
    ASSERT_EQ(contact.setQValue(nullptr), 0);
    EXPECT_EQ(contact.getQValue(), nullptr);
}

TEST(Contact, ExpiresIsNoTextParameter)
{
    Reports reports;
    CSipContact with("<sip:h>;expires=60");
    EXPECT_EQ(with.setParam(SipCParamExpires, "30"), -1);
    EXPECT_THAT(reports.alarms, Contains(EndsWith("[CSipContact::setParamGeneric] Invalid type")));
    CSipContact without("<sip:h>");
    EXPECT_EQ(without.setParam(SipCParamExpires, "30"), -1);
    EXPECT_THAT(reports.traces, Contains(EndsWith("[CSipContact::setParamGeneric] Invalid type")));
    EXPECT_EQ(with.setParam(SipCParamExpires, nullptr), 0);
    unsigned int seconds = 1;
    EXPECT_EQ(with.getExpires(seconds), -1);
    EXPECT_EQ(with.setParam(static_cast<en_ContactParamsType>(9), "x"), -1);
}

TEST(Contact, ExpiresIsUpdatedInPlaceOrAdded)
{
    CSipContact contact("<sip:h>;q=1");
    ASSERT_EQ(contact.setExpires(3600), 0);
    ASSERT_EQ(contact.setExpires(60), 0);
    EXPECT_THAT(storedKinds(contact), ElementsAre(SipCParamExpires, SipCParamQvalue));
    unsigned int seconds = 0;
    EXPECT_EQ(contact.getExpires(seconds), 0);
    EXPECT_EQ(seconds, 60u);
}

TEST(Contact, ExpiresInTheDateFormIsNoNumberOfSeconds)
{
    Reports reports;
    CSipContact contact("<sip:h>");
    SipContactParam* param = nullptr;
    SipExpiresStruct* date = nullptr;
    SipError err;
    sip_initSipContactParam(&param, SipCParamExpires, &err);
    sip_initSipExpiresStruct(&date, SipExpDate, &err);
    date->pDate = strdup("\"Thu, 01 Dec 2026 16:00:00 GMT\"");
    sip_setExpiresInContactParam(param, date, &err);
    sip_insertContactParamAtIndexInContactHdr(contact.getCoreHeader(), param, 0, &err);
    sip_freeSipExpiresStruct(date);
    sip_freeSipContactParam(param);
    unsigned int seconds = 9;
    EXPECT_EQ(contact.getExpires(seconds), -1);
    EXPECT_EQ(seconds, 0u);
    EXPECT_THAT(reports.alarms,
                Contains(HasSubstr("[CSipContact::getExpires] sip_getSecondsFromExpires FAILED")));
}

TEST(Contact, PlainExtensionsAreKeptApartFromFeatureCapabilities)
{
    Reports reports;
    CSipContact contact("<sip:h>");
    contact.setFeatureCapabilityBoolean("audio", 1);
    contact.setFeatureCapabilityString("+sip.foo", "x");
    EXPECT_EQ(contact.setExtension("audio"), -1);
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CSipContact::setExtension] Extension not available: audio")));
    EXPECT_EQ(contact.getExtension(), nullptr);
    ASSERT_EQ(contact.setExtension("foo=bar"), 0);
    EXPECT_THAT(storedKinds(contact), SizeIs(3));
    EXPECT_STREQ(contact.getExtension(), "foo=bar");
    // A name that only begins like a tag is no capability; it replaces the plain extension.
    ASSERT_EQ(contact.setExtension("audiophile=yes"), 0);
    EXPECT_STREQ(contact.getExtension(), "audiophile=yes");
    EXPECT_THAT(storedKinds(contact), SizeIs(3));
    ASSERT_EQ(contact.setExtension(nullptr), 0);
    EXPECT_EQ(contact.getExtension(), nullptr);
    EXPECT_THAT(storedKinds(contact), SizeIs(2)) << "the capabilities stay";
    contact.setExtension("foo=bar");
    EXPECT_EQ(contact.setExtension("a=b\r\nVia: x"), -1);
    EXPECT_STREQ(contact.getExtension(), "foo=bar");
}

TEST(Contact, EqualityComparesUrisAndTheParametersBothHave)
{
    struct Case
    {
        char const* a;
        char const* b;
        bool equal;
    };
    for (Case c : {Case{"Alice <sip:h>", "Bob <sip:h>", true}, Case{"<sip:h>;q=0.5", "<sip:h>", true},
                   Case{"<sip:h>;q=0.5", "<sip:h>;q=0.50", false}, Case{"<sip:a@h>", "<sip:b@h>", false},
                   Case{"<sip:h>;expires=60", "<sip:h>;expires=61", false},
                   Case{"<sip:h>;expires=60", "<sip:h>;q=1", true}}) {
        EXPECT_EQ(CSipContact(c.a) == CSipContact(c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(CSipContact(c.a) != CSipContact(c.b), !c.equal);
    }
    EXPECT_FALSE(CSipContact(char(1)) == CSipContact("<sip:h>"));
    EXPECT_TRUE(CSipContact(char(1)) == CSipContact(char(1)));
    CSipContact a("<sip:h>");
    CSipContact b("<sip:h>");
    a.setExtension("foo=BAR");
    b.setExtension("FOO=bar");
    EXPECT_TRUE(a == b);
    b.setExtension("foo=baz");
    EXPECT_FALSE(a == b);
}

TEST(Contact, UriByRefFollowsItsObjectAndByCopyDoesNot)
{
    CSipContact contact("<sip:bob@h>");
    CSipAddrSpec uri("sip:carol@h");
    ASSERT_EQ(contact.setAddrSpecByRef(uri), 0);
    uri.setUser("dave", 0);
    EXPECT_STREQ(contact.getAddrSpec()->getUser(0), "dave");
    ASSERT_EQ(contact.setAddrSpec(uri), 0);
    uri.setUser("erin", 0);
    EXPECT_STREQ(contact.getAddrSpec()->getUser(0), "dave");
    EXPECT_EQ(contact.setAddrSpec(*contact.getAddrSpec()), 0);
    EXPECT_EQ(contact.setDisplayName("Dave"), 0);
    EXPECT_EQ(contact.setDisplayName(contact.getDisplayName()), 0);
    EXPECT_STREQ(contact.getDisplayName(), "Dave");
    contact.copy(contact);
    EXPECT_STREQ(contact.getAddrSpec()->getUser(0), "dave");
}

TEST(Contact, LiveViewsCountContactsOfBothForms)
{
    Request request;
    request.with(CSipContact(char(1))).with(CSipContact("<sip:bob@10.1.1.2>;q=0.3"));
    CSipContact const star(request.get(), 0);
    CSipContact view(request.get(), 1);
    EXPECT_EQ(star.isSTAR(), 1);
    ASSERT_TRUE(view.isValid());
    view.setQValue("0.9");
    view.getAddrSpec()->setUser("carol", 0);
    CSipContact const again(request.get(), 1);
    EXPECT_STREQ(again.getQValue(), "0.9");
    EXPECT_STREQ(again.getAddrSpec()->getUser(0), "carol");
    EXPECT_FALSE(CSipContact(request.get(), 2).isValid());
}

TEST(Contact, CopiesKeepTheirForm)
{
    CSipContact const star(char(1));
    CSipContact copy(star);
    EXPECT_EQ(copy.isSTAR(), 1);
    copy = CSipContact("<sip:h>;q=0.5");
    EXPECT_EQ(copy.isSTAR(), 0);
    EXPECT_STREQ(copy.getQValue(), "0.5");
    CSipContact const shared(&copy);
    copy.setQValue("0.6");
    EXPECT_STREQ(shared.getQValue(), "0.6");
}

TEST(Contact, ACoreHeaderOfAnotherKindGivesNoContact)
{
    HeaderShell via;
    SipError err;
    ASSERT_TRUE(sip_initSipHeader(via.out(), SipHdrTypeVia, &err));
    CSipContact const copied(via.get());
    EXPECT_FALSE(copied.isValid());
    EXPECT_EQ(copied.getType(), SipHdrTypeAny);
    CSipContact const star(char(1));
    EXPECT_EQ(CSipContact(star.getCoreHeader()).isSTAR(), 1);
}

TEST(Contact, WithoutHeaderEveryOperationAnswersItsSentinel)
{
    Reports reports;
    CSipContact none(static_cast<CSipContact const*>(nullptr));
    unsigned int seconds = 3;
    EXPECT_EQ(none.isSTAR(), 0);
    EXPECT_EQ(none.getDisplayName(), nullptr);
    EXPECT_EQ(none.getQValue(), nullptr);
    EXPECT_EQ(none.setQValue("1"), -1);
    EXPECT_EQ(none.getExpires(seconds), -1);
    EXPECT_EQ(none.setExpires(1), -1);
    EXPECT_EQ(none.setDisplayName("x"), -1);
    for (char const* method : {"isSTAR", "getDisplayName", "getParam", "setParamGeneric", "getExpires",
                               "setExpires", "setDisplayName"})
        EXPECT_THAT(reports.traces, Contains(EndsWith(std::string("[CSipContact::") + method +
                                                      "] Internal structure is not valid")));
}

} // namespace
