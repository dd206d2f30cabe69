// Feature capabilities of a Contact (RFC 3840): the tag table, the decoding of one parameter, the
// capability list, its text and comparison, and the setters, getters and removal by name or id.

#include "../HeaderTesting.h"

#include <sip/headers/core/CSipContact.h>

#include <gmock/gmock.h>

#include <string>

using namespace testing;
using testing_headers::Reports;

namespace {

/// The extension texts of the Contact in stored order.
std::vector<std::string> extensions(CSipContact const& contact)
{
    std::vector<std::string> texts;
    // Reads the core structure directly, so the order seen is the stored one and not one made by a
    // getter.
    auto const* body = static_cast<SipContactHeader const*>(contact.getCoreHeader()->pHeader);
    // Elements without an extension text are passed over, so a Contact with q and expires shows
    // its extensions alone.
    for (void* element : body->slContactParam.elements)
        if (auto const* param = static_cast<SipContactParam const*>(element); param->pExtensionAttr)
            texts.emplace_back(param->pExtensionAttr);
    return texts;
}

std::string listText(CSipContact const& contact)
{
    // The caller owns the created list and has to give it back through deleteListCapa. The dumped
    // text stands on its own, so the list can go before the text is returned.
    CBrvList* list = contact.createListCapa();
    CBrvStr text;
    contact.dumpListCapa(&text, list);
    contact.deleteListCapa(&list);
    return text.chars();
}

/// Decodes a text that begins with "tag" and gives the value's own text form, or "fail".
std::string decoded(char const* text, en_ContactCapabilityType asked = SipCapaTypeNotDefined)
{
    CSipContact const contact;
    tContactCapaAllParam record;
    record.id = SipCapaCustom;
    record.name = "tag";
    // The type works in both directions: it carries the requested type in, with
    // SipCapaTypeNotDefined leaving the choice to the decoder, and brings the decoded type out.
    record.type = asked;
    if (contact.decodeFeatureCapabilityString(text, "tag", &record.type, &record.value) != 0)
        return "fail";
    // The type name goes first and dumpCapa appends to it, so one string shows both how the text
    // was read and how it is written again.
    CBrvStr out(std::string(SipContactCapabilityTypeName[record.type]) + " ");
    contact.dumpCapa(&out, &record, 0);
    // Has to follow the dump, which still needs the decoded value; the text in out is not
    // affected.
    contact.clearContactCapaAllParam(&record);
    return out.chars();
}

// Zero means that no tag was found, and the table's own filler name "undef" gives zero too. A
// known tag matches as a prefix, so "audiophile" is taken for audio, and a name that starts with
// "+sip." is custom.
TEST(ContactCapabilities, TagsAreLookedUpByPrefixAndTheTablesByIdentifier)
{
    CSipContact const contact;
    EXPECT_EQ(contact.getFeatureCapaIndexFromString(nullptr), 0);
    EXPECT_EQ(contact.getFeatureCapaIndexFromString(""), 0);
    EXPECT_EQ(contact.getFeatureCapaIndexFromString("undef"), 0);
    EXPECT_EQ(contact.getFeatureCapaIndexFromString("+foo"), 0);
    EXPECT_EQ(contact.getFeatureCapaIndexFromString("priority"), SipCapaPriority);
    EXPECT_EQ(contact.getFeatureCapaIndexFromString("audiophile"), SipCapaAudio);
    EXPECT_EQ(contact.getFeatureCapaIndexFromString("+sip.anything"), SipCapaCustom);
    // Identifier 21 is the last with a name. 22 is SipCapaCustom, whose name varies and so is not
    // in the table, and it shares the answer for identifiers out of range.
    for (int id : {-1, 22, 23})
        EXPECT_STREQ(CSipContact::getParamCapabilityIdName(id), "undef");
    EXPECT_STREQ(CSipContact::getParamCapabilityIdName(21), "ismessage");
    EXPECT_EQ(CSipContact::getParamCapabilityIdType(22), SipCapaTypeNotDefined);
    // 13 is the identifier of priority.
    EXPECT_EQ(CSipContact::getParamCapabilityIdType(13), SipCapaTypeNumeric);
    for (int type : {4, 5, -1})
        EXPECT_STREQ(CSipContact::getParamCapabilityTypeName(type), "NotDefined");
}

// Without a requested type the form of the value decides. FALSE counts as Boolean in all upper or
// all lower case, but "False" is a token. Angle brackets mark a string and # a number. A range
// with equal ends is reduced to equality, so "#5:5" comes back as "#=5", and "#=" without digits
// reads as 0. Reading stops at a semicolon that follows the tag, so "tag;q" is the bare Boolean.
TEST(ContactCapabilities, DecodesEachValueForm)
{
    struct Case
    {
        char const* text;
        char const* result;
    };
    // The failing rows have a number without a known operator, a hexadecimal number, a missing or
    // unclosed quote, a semicolon inside the string, or a tag that is longer or shorter than the
    // one asked for. The last two rows mark the limit on number length: 21 digits fail, while 20
    // pass and come back with eight significant digits.
    for (Case c : {Case{"tag", "Boolean tag"},
                   Case{"tag=\"FALSE\"", "Boolean tag=\"FALSE\""},
                   Case{"tag=\"false\"", "Boolean tag=\"FALSE\""},
                   Case{"tag=\"False\"", "Token tag=\"False\""},
                   Case{"tag=\"<abc>\"", "String tag=\"<abc>\""},
                   Case{"tag=\"#=10\"", "Numeric tag=\"#=10\""},
                   Case{"tag=\"#5:5\"", "Numeric tag=\"#=5\""},
                   Case{"tag=\"#10:2\"", "Numeric tag=\"#10:2\""},
                   Case{"tag=\"#=\"", "Numeric tag=\"#=0\""},
                   Case{"tag=\"#>=1e10\"", "Numeric tag=\"#>=1e+10\""},
                   Case{"tag=\"#<=0.5\"", "Numeric tag=\"#<=0.5\""},
                   Case{"tag=\"a,b,c\"", "Token tag=\"a,b,c\""},
                   Case{"tag;q", "Boolean tag"},
                   Case{"tag=\"#5\"", "fail"},
                   Case{"tag=\"#<5\"", "fail"},
                   Case{"tag=\"#=0x10\"", "fail"},
                   Case{"tag=abc", "fail"},
                   Case{"tag=\"", "fail"},
                   Case{"tag=\"<a;b>\"", "fail"},
                   Case{"tags", "fail"},
                   Case{"ta", "fail"},
                   Case{"tag=\"#=123456789012345678901\"", "fail"},
                   Case{"tag=\"#=12345678901234567890\"", "Numeric tag=\"#=1.2345679e+19\""}}) {
        // The text is added to the message so that a failure names its row.
        EXPECT_EQ(decoded(c.text), c.result) << c.text;
    }
}

// A requested type overrides the guess: "FALSE" stays a token when a token is asked for. A value
// that does not fit the request fails and is not converted, as with a bare tag read as a string.
TEST(ContactCapabilities, RequestedTypeDecidesTheReading)
{
    EXPECT_EQ(decoded("tag=\"FALSE\"", SipCapaTypeToken), "Token tag=\"FALSE\"");
    EXPECT_EQ(decoded("tag=\"a,b\"", SipCapaTypeBoolean), "fail");
    EXPECT_EQ(decoded("tag", SipCapaTypeString), "fail");
    EXPECT_EQ(decoded("tag=\"<x>\"", SipCapaTypeNumeric), "fail");
}

TEST(ContactCapabilities, TokensHaveTheirLengthLimits)
{
    std::string const twenty(20, 'x');
    // A token followed by a comma may have 20 characters; the next two lines show 20 failing in
    // last place and 21 failing before a comma.
    EXPECT_EQ(decoded(("tag=\"" + twenty + ",y\"").c_str()), "Token tag=\"" + twenty + ",y\"");
    EXPECT_EQ(decoded(("tag=\"y," + twenty + "\"").c_str()), "fail") << "the last token has at most 19";
    EXPECT_EQ(decoded(("tag=\"" + twenty + "x,y\"").c_str()), "fail");

    CSipContact const contact;
    CBrvList tokens;
    tokens.push_back(new CBrvStr("old"));
    // The caller's own list is handed in through value, and its old entry makes it visible whether
    // the list is emptied.
    void* value = &tokens;
    en_ContactCapabilityType type = SipCapaTypeToken;
    // The first token "a" is fine and the second, with 22 characters, is too long, so the failure
    // comes after part of the text was read.
    EXPECT_EQ(
        contact.decodeFeatureCapabilityString(("tag=\"a," + twenty + "xx\"").c_str(), "tag", &type, &value),
        -1);
    EXPECT_EQ(tokens.count(), 0u) << "a failed list leaves the caller's list empty";
}

// Of the five extensions set here just two reach the list: foo is no capability tag, the
// 26-character custom tag is left out, and the quote of video is never closed. A parameter that
// cannot be decoded is skipped without spoiling the rest.
TEST(ContactCapabilities, ListHoldsTheDecodableCapabilitiesInParameterOrder)
{
    CSipContact contact("<sip:h>;q=0.5;expires=60");
    contact.setExtension("foo=bar");
    contact.setFeatureCapabilityBoolean("audio", 1);
    contact.setFeatureCapabilityToken("methods", "INVITE", "BYE");
    contact.setParamGeneric(SipCParamExtension, SipCapaUndefined, nullptr, "+sip.abcdefghijklmnopqrstu", 1);
    contact.setParamGeneric(SipCParamExtension, SipCapaUndefined, nullptr, "video=\"broken", 1);
    CBrvList* list = contact.createListCapa();
    ASSERT_EQ(list->count(), 2u);
    // The setters put a new parameter in front, so methods, set after audio, comes first.
    EXPECT_EQ(list->getAs<tContactCapaAllParam>(0)->name, "methods");
    EXPECT_EQ(list->getAs<tContactCapaAllParam>(1)->name, "audio");
    contact.deleteListCapa(&list);
    // deleteListCapa resets the caller's pointer, which makes the repeated call on the next line
    // harmless.
    EXPECT_EQ(list, nullptr);
    contact.deleteListCapa(&list);
    // A star Contact gives an empty list and not a null pointer. The temporary Contact is gone
    // after this statement, yet the list stays usable and still has to be deleted.
    CBrvList* starList = CSipContact(char(1)).createListCapa();
    EXPECT_EQ(starList->count(), 0u);
    contact.deleteListCapa(&starList);
}

TEST(ContactCapabilities, SettersWriteTheTextForms)
{
    CSipContact contact("<sip:h>");
    ASSERT_EQ(contact.setFeatureCapabilityBoolean("audio", 1), 0);
    // The value 1 writes the bare tag; 2 is not 1 and is written as FALSE, just as 0 is.
    ASSERT_EQ(contact.setFeatureCapabilityBoolean(SipCapaVideo, 2), 0);
    ASSERT_EQ(contact.setFeatureCapabilityString(SipCapaDescription, "front desk"), 0);
    // Null and empty tokens are dropped without leaving a stray comma, giving "INVITE,BYE".
    ASSERT_EQ(contact.setFeatureCapabilityToken("methods", "INVITE", nullptr, "", "BYE"), 0);
    ASSERT_EQ(contact.setFeatureCapabilityNumericSet("priority", 10), 0);
    ASSERT_EQ(contact.setFeatureCapabilityNumericGreaterThan("+sip.ge", 10), 0);
    ASSERT_EQ(contact.setFeatureCapabilityNumericLowerThan("+sip.le", 10), 0);
    ASSERT_EQ(contact.setFeatureCapabilityNumericRange("+sip.range", 10, 20), 0);
    // The expected texts run backwards through the calls above, because each new capability is
    // stored first.
    EXPECT_THAT(extensions(contact),
                ElementsAre("+sip.range=\"#10:20\"", "+sip.le=\"#<=10\"", "+sip.ge=\"#>=10\"",
                            "priority=\"#=10\"", "methods=\"INVITE,BYE\"", "description=\"<front desk>\"",
                            "video=\"FALSE\"", "audio"));
}

// The name and the identifier lead to the same parameter, so the second call rewrites it and does
// not add another one.
TEST(ContactCapabilities, ABooleanChangesInPlace)
{
    CSipContact contact("<sip:h>;q=1");
    contact.setFeatureCapabilityBoolean("audio", 1);
    ASSERT_EQ(contact.setFeatureCapabilityBoolean(SipCapaAudio, 0), 0);
    EXPECT_THAT(extensions(contact), ElementsAre("audio=\"FALSE\""));
    // Starts at 1 so that the 0 read below must come from the getter.
    char value = 1;
    EXPECT_EQ(contact.getParamCapabilityBoolean("audio", &value), 0);
    EXPECT_EQ(value, 0);
}

TEST(ContactCapabilities, SettersRefuseTagsOfAnotherTypeAndIdentifiersOutsideTheTable)
{
    Reports reports;
    CSipContact contact("<sip:h>");
    // priority is numeric, so a Boolean setter refuses it whether it is given by name or by
    // identifier.
    EXPECT_EQ(contact.setFeatureCapabilityBoolean("priority", 1), -1);
    EXPECT_EQ(contact.setFeatureCapabilityBoolean(SipCapaPriority, 1), -1);
    // An identifier alone cannot say which custom tag is meant, so custom tags are set by name.
    EXPECT_EQ(contact.setFeatureCapabilityBoolean(SipCapaCustom, 1), -1);
    EXPECT_EQ(contact.setFeatureCapabilityBoolean(0, 1), -1);
    // The cast picks the overload that takes a name; a plain 0, as on the line above, picks the
    // one that takes an identifier.
    EXPECT_EQ(contact.setFeatureCapabilityBoolean(static_cast<char const*>(nullptr), 1), -1);
    EXPECT_EQ(contact.setFeatureCapabilityString("nothing", "x"), -1);
    // The tag has the right type here, and it is the filter value 4 that is refused.
    EXPECT_EQ(contact.setFeatureCapabilityNumericGeneric(
                  "priority", static_cast<en_ContactParamsCapabilityNumFilter>(4), 1, 2),
              -1);
    EXPECT_THAT(extensions(contact), IsEmpty());
    std::string const at = "[CSipContact::setFeatureCapabilityBoolean] ";
    // EndsWith is used since each trace starts with a varying part. The name and the identifier
    // overloads word their refusals differently, so both are checked.
    EXPECT_THAT(reports.traces, Contains(EndsWith(at + "Not a Capability with boolean: priority")));
    EXPECT_THAT(reports.traces, Contains(EndsWith(at + "Capability(13): priority Not boolean")));
    EXPECT_THAT(reports.traces, Contains(EndsWith(at + "Capability(22) is not Valid")));
    EXPECT_THAT(reports.traces, Contains(EndsWith(at + "Capability(0) is not Valid")));
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CSipContact::setFeatureCapabilityNumericPrivate] Filter nok: priority")));
}

TEST(ContactCapabilities, RangeWithEqualBoundsAndLongNumbersReadBack)
{
    CSipContact contact("<sip:h>");
    contact.setFeatureCapabilityNumericRange(SipCapaPriority, 5, 5);
    tContactCapaNumericParam number;
    ASSERT_EQ(contact.getParamCapabilityNumeric(SipCapaPriority, &number), 0);
    // The range 5 to 5 is read back as equality with 5, the same reduction as in the decoding
    // table.
    EXPECT_EQ(number.filter, SipCapaNumEqual);
    contact.setFeatureCapabilityNumericSet("priority", 123456789);
    ASSERT_EQ(contact.getParamCapabilityNumeric("priority", &number), 0);
    // The number travels as text with eight significant digits, so 123456789 comes back as
    // 123456790.
    EXPECT_EQ(number.first, 123456790);
}

TEST(ContactCapabilities, StringsAndTokensReadBackAndNullRemoves)
{
    CSipContact contact("<sip:h>");
    contact.setFeatureCapabilityString(SipCapaDescription, "abc");
    CBrvStr text;
    ASSERT_EQ(contact.getParamCapabilityString(SipCapaDescription, &text), 0);
    EXPECT_STREQ(text.chars(), "abc");
    // A null string removes the whole parameter and still counts as success.
    ASSERT_EQ(contact.setFeatureCapabilityString(SipCapaDescription, nullptr), 0);
    EXPECT_THAT(extensions(contact), IsEmpty());

    contact.setFeatureCapabilityToken("methods", "INVITE", "BYE", "ACK");
    CBrvStr a("a"), b("b"), c, d, e;
    // Three tokens do not fit into two outputs. The call fails as a whole and leaves both outputs
    // as they were, so no partial result has to be undone.
    EXPECT_EQ(contact.getParamCapabilityToken("methods", &a, &b), -1);
    EXPECT_STREQ(a.chars(), "a");
    EXPECT_STREQ(b.chars(), "b");
    // Spare outputs are allowed: the third receives ACK and the fourth stays empty.
    ASSERT_EQ(contact.getParamCapabilityToken(SipCapaMethods, &a, &b, &c, &d, &e), 0);
    EXPECT_STREQ(c.chars(), "ACK");
    EXPECT_TRUE(d.empty());
    // A token list with nothing but null and empty entries acts as a removal.
    ASSERT_EQ(contact.setFeatureCapabilityToken("methods", nullptr, ""), 0);
    EXPECT_THAT(extensions(contact), IsEmpty());
}

// The setter does not check the length of a token, while the getter decodes the stored text and
// applies the limit of 19 characters for the last token. A caller therefore cannot take a
// successful set as proof that the value can be read.
TEST(ContactCapabilities, ATokenTooLongIsWrittenButNotReadBack)
{
    CSipContact contact("<sip:h>");
    std::string const token(25, 't');
    ASSERT_EQ(contact.setFeatureCapabilityToken("events", token.c_str()), 0);
    CBrvList tokens;
    EXPECT_EQ(contact.getParamCapabilityTokenList("events", &tokens), -1);
    EXPECT_EQ(tokens.count(), 0u);
}

// Custom tags are compared in full, unlike the prefix lookup of the table tags: "+sip.foo" must
// neither change nor remove "+sip.foobar".
TEST(ContactCapabilities, CustomTagsMatchByTheirWholeName)
{
    CSipContact contact("<sip:h>");
    contact.setFeatureCapabilityBoolean("+sip.foobar", 1);
    ASSERT_EQ(contact.setFeatureCapabilityBoolean("+sip.foo", 1), 0);
    // A custom tag has no fixed type, so a string may replace the Boolean that was stored under
    // the same name.
    ASSERT_EQ(contact.setFeatureCapabilityString("+sip.foo", "x"), 0);
    EXPECT_THAT(extensions(contact), ElementsAre("+sip.foo=\"<x>\"", "+sip.foobar"));
    CBrvStr text;
    EXPECT_EQ(contact.getParamCapabilityString("+sip.foo", &text), 0);
    EXPECT_STREQ(text.chars(), "x");
    ASSERT_EQ(contact.removeFeatureCapability("+sip.foo"), 0);
    EXPECT_THAT(extensions(contact), ElementsAre("+sip.foobar"));
}

TEST(ContactCapabilities, GettersTraceWhatTheyRefuse)
{
    Reports reports;
    CSipContact const contact("<sip:h>");
    CBrvStr text;
    // Three different refusals follow: a known capability that is absent, a tag of another type,
    // and a null output. Each leaves a trace of its own; 11 in the first is the identifier of
    // description.
    EXPECT_EQ(contact.getParamCapabilityString(SipCapaDescription, &text), -1);
    EXPECT_EQ(contact.getParamCapabilityString("audio", &text), -1);
    EXPECT_EQ(contact.getParamCapabilityString("description", nullptr), -1);
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CSipContact::getParamCapability] Capability (11): description")));
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CSipContact::getParamCapabilityGeneric] Not a Capability: audio")));
    EXPECT_THAT(
        reports.traces,
        Contains(EndsWith("[CSipContact::getParamCapabilityGeneric] Capability(description) is not Valid")));
}

TEST(ContactCapabilities, RemovalLeavesEverythingElse)
{
    CSipContact contact("<sip:h>;q=0.5;expires=60");
    contact.setExtension("foo=bar");
    contact.setFeatureCapabilityBoolean("audio", 1);
    contact.setFeatureCapabilityToken(SipCapaEvents, "presence");
    contact.setFeatureCapabilityNumericSet("+sip.n", 1);
    // Removing a known capability that is not present succeeds, whereas identifier 0 and an
    // unknown name are errors.
    EXPECT_EQ(contact.removeFeatureCapability("video"), 0);
    EXPECT_EQ(contact.removeFeatureCapability(0), -1);
    EXPECT_EQ(contact.removeFeatureCapability("nothing"), -1);
    // Custom tags such as "+sip.n" go as well, but foo, q and expires are not capabilities and
    // have to survive.
    contact.removeAllFeatureCapabilities();
    EXPECT_THAT(extensions(contact), ElementsAre("foo=bar"));
    EXPECT_STREQ(contact.getQValue(), "0.5");
    unsigned int seconds = 0;
    EXPECT_EQ(contact.getExpires(seconds), 0);
}

// A star Contact carries no parameters, so setting, removing and reading all fail. The setter is
// stopped in setParamGeneric and the getter in getParam, which is why two trace texts are
// expected.
TEST(ContactCapabilities, StarContactHasNoCapabilities)
{
    Reports reports;
    CSipContact star(char(1));
    char value = 0;
    EXPECT_EQ(star.setFeatureCapabilityBoolean("audio", 1), -1);
    EXPECT_EQ(star.removeFeatureCapability(SipCapaAudio), -1);
    EXPECT_EQ(star.getParamCapabilityBoolean(SipCapaAudio, &value), -1);
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CSipContact::setParamGeneric] STAR Contact does not have parameters")));
    EXPECT_THAT(reports.traces,
                Contains(EndsWith("[CSipContact::getParam] STAR Contact does not have parameters")));
}

// Carries each capability type from one Contact to another by way of decoded records.
TEST(ContactCapabilities, RecordsSetWhatTheyDescribe)
{
    CSipContact source("<sip:h>");
    source.setFeatureCapabilityToken("+sip.rooms", "a", "b");
    source.setFeatureCapabilityNumericRange(SipCapaPriority, 1, 2);
    source.setFeatureCapabilityString("isrendering", "no");
    source.setFeatureCapabilityBoolean("data", 0);
    CSipContact target("<sip:h>");
    CBrvList* list = source.createListCapa();
    // The records belong to the list, so they are used before deleteListCapa and are not kept.
    for (void* record : *list)
        EXPECT_EQ(target.setParamCapabilityCapa(static_cast<tContactCapaAllParam*>(record)), 0);
    source.deleteListCapa(&list);
    // Set in the source's order, each going first: the target holds them the other way round.
    EXPECT_EQ(listText(target), ";+sip.rooms=\"a,b\";priority=\"#1:2\";isrendering=\"<no>\";data=\"FALSE\"");
    // Equality holds although the two Contacts store their capabilities in opposite order.
    EXPECT_TRUE(target == source);
    EXPECT_EQ(target.setParamCapabilityCapa(nullptr), -1);
}

TEST(ContactCapabilities, ListsCompareInAnyOrderAndTheSecondIsConsumed)
{
    // setParamGeneric takes the raw text, so forms that the typed setters do not write, such as
    // "#5:5", can be compared too. The list outlives the local Contact.
    auto listOf = [](std::initializer_list<char const*> texts) {
        CSipContact contact("<sip:h>");
        for (char const* text : texts)
            contact.setParamGeneric(SipCParamExtension, SipCapaUndefined, nullptr, text, 1);
        return contact.createListCapa();
    };
    struct Case
    {
        std::initializer_list<char const*> a;
        std::initializer_list<char const*> b;
        int same;
    };
    // The order of capabilities and of tokens does not matter, but count, value and operator do.
    // String values are compared with their case, so <A> differs from <a>, while "#5:5" and "#=5"
    // decode to the same number.
    Case const cases[] = {
        {{}, {}, 1},
        {{"audio", "priority=\"#=1\""}, {"priority=\"#=1\"", "audio"}, 1},
        {{"audio"}, {"audio=\"FALSE\""}, 0},
        {{"+sip.a"}, {"+sip.b"}, 0},
        {{"methods=\"INVITE,BYE\""}, {"methods=\"BYE,INVITE\""}, 1},
        {{"methods=\"INVITE,BYE\""}, {"methods=\"INVITE\""}, 0},
        {{"description=\"<A>\""}, {"description=\"<a>\""}, 0},
        {{"priority=\"#5:5\""}, {"priority=\"#=5\""}, 1},
        {{"priority=\"#=10\""}, {"priority=\"#>=10\""}, 0},
        {{"audio"}, {"audio", "video"}, 0},
    };
    CSipContact const contact;
    for (Case const& c : cases) {
        CBrvList* a = listOf(c.a);
        CBrvList* b = listOf(c.b);
        EXPECT_EQ(contact.areCapabilitiesInContactHeadersIdem(a, b), c.same) << *c.a.begin();
        // Matched entries are taken out of the second list, so equal lists leave it empty. A
        // caller who still needs that list has to build it again after the comparison.
        if (c.same) {
            EXPECT_EQ(b->count(), 0u);
        }
        contact.deleteListCapa(&a);
        contact.deleteListCapa(&b);
    }
    // Two missing lists are not equal, unlike the two empty lists in the first case.
    EXPECT_EQ(contact.areCapabilitiesInContactHeadersIdem(nullptr, nullptr), 0);
}

// Repeated entries make the result depend on the order of the arguments. In "x,x" against "x,y"
// both tokens of the first list are found in the second, which gives 1; the other way round y
// finds no partner, which gives 0.
TEST(ContactCapabilities, RepeatedTokensAndTagsCompareFromTheLast)
{
    CSipContact const contact;
    // Decodes the records straight from the texts, so that one list can hold the same tag twice in
    // a chosen order.
    auto tokens = [&](std::initializer_list<char const*> texts) {
        auto* list = new CBrvList;
        for (char const* text : texts) {
            auto* record = new tContactCapaAllParam;
            contact.getParamCapabilityGeneral(text, record);
            list->push_back(record);
        }
        return list;
    };
    struct Case
    {
        std::initializer_list<char const*> a;
        std::initializer_list<char const*> b;
        int same;
    };
    // In the last row the final entries are audio="FALSE" and audio. They have the same tag but
    // different values, which settles the result as 0 although each entry has an equal one
    // elsewhere in the other list.
    for (Case const& c :
         {Case{{"events=\"x,x\""}, {"events=\"x,y\""}, 1}, Case{{"events=\"x,y\""}, {"events=\"x,x\""}, 0},
          Case{{"audio", "audio=\"FALSE\""}, {"audio=\"FALSE\"", "audio"}, 0}}) {
        CBrvList* a = tokens(c.a);
        CBrvList* b = tokens(c.b);
        EXPECT_EQ(contact.areCapabilitiesInContactHeadersIdem(a, b), c.same) << *c.a.begin();
        contact.deleteListCapa(&a);
        contact.deleteListCapa(&b);
    }
}

TEST(ContactCapabilities, RecordTextsFollowTheirType)
{
    CSipContact const contact;
    tContactCapaAllParam record;
    record.id = SipCapaPriority;
    record.name = "priority";
    record.type = SipCapaTypeNumeric;
    // The value's real type depends on record.type: a numeric record points to this structure, a
    // token record to a list, so the two fields have to change together.
    tContactCapaNumericParam number{SipCapaNumEqual, 0.5, 0.5};
    record.value = &number;
    CBrvStr out;
    contact.dumpCapa(&out, &record, 0);
    EXPECT_STREQ(out.chars(), "priority=\"#=0.5\"");
    CBrvList empty;
    record.type = SipCapaTypeToken;
    record.value = &empty;
    // An empty token list adds nothing, and neither does a record of undefined type, so out still
    // holds just the priority text at the end.
    contact.dumpCapa(&out, &record, 1);
    record.type = SipCapaTypeNotDefined;
    contact.dumpCapa(&out, &record, 1);
    EXPECT_STREQ(out.chars(), "priority=\"#=0.5\"");
    // value points to a local of this test, so it is cleared before record goes away and nothing
    // can treat it as owned.
    record.value = nullptr;
}

// The capabilities are set in opposite order and the tokens swapped, and the Contacts still
// compare equal. The change of one Boolean is enough to make them differ.
TEST(ContactCapabilities, ContactsWithTheSameCapabilitiesAreEqual)
{
    CSipContact a("<sip:h>");
    CSipContact b("<sip:h>");
    a.setFeatureCapabilityBoolean("audio", 1);
    a.setFeatureCapabilityToken("methods", "INVITE", "BYE");
    b.setFeatureCapabilityToken("methods", "BYE", "INVITE");
    b.setFeatureCapabilityBoolean("audio", 1);
    EXPECT_TRUE(a == b);
    b.setFeatureCapabilityBoolean("audio", 0);
    EXPECT_FALSE(a == b);
    // The comparisons above leave the Contact's own parameters intact, with methods in front
    // because it was set last.
    EXPECT_EQ(listText(a), ";methods=\"INVITE,BYE\";audio");
}

} // namespace
