// The two text forms of a Contact: the trace form of message dumps, with its fixed order, and the
// header line, with every parameter as stored.

#include "../HeaderTesting.h"

#include <sip/headers/core/CSipContact.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <string>

using namespace testing;

namespace {

std::string dumpOf(CSipContact const& contact, char first = 1)
{
    CBrvStr text;
    contact.dump(&text, first);
    return text.chars();
}

std::string lineOf(CSipContact const& contact)
{
    CBrvStr text("old");
    EXPECT_EQ(contact.getContactAsString(text, nullptr, 0), 0);
    return text.chars();
}

TEST(ContactText, StarIsWrittenAlone)
{
    CSipContact const star(char(1));
    EXPECT_EQ(dumpOf(star), "Contact: *");
    EXPECT_EQ(dumpOf(star, 0), ", *");
    EXPECT_EQ(lineOf(star), "Contact: *\r\n");
}

TEST(ContactText, AnglesComeWithANameOrUriParametersAndTheTraceFormHasAFixedOrder)
{
    struct Case
    {
        char const* given;
        char const* dump; // the trace form
        char const* line; // the wire form, parameters as stored
    } const cases[] = {
        {"<sip:10.1.1.1>", "Contact: sip:10.1.1.1", "Contact: sip:10.1.1.1\r\n"},
        {"Office <sip:10.1.1.1>;q=0.5;expires=60", "Contact: Office <sip:10.1.1.1>;q=0.5;expires=60",
         "Contact: Office <sip:10.1.1.1>;expires=60;q=0.5\r\n"},
        {"<sip:10.1.1.1;transport=tcp>", "Contact: <sip:10.1.1.1;transport=tcp>",
         "Contact: <sip:10.1.1.1;transport=tcp>\r\n"},
    };
    for (Case const& c : cases) {
        CSipContact const contact(c.given);
        EXPECT_EQ(dumpOf(contact), c.dump) << c.given;
        EXPECT_EQ(lineOf(contact), c.line) << c.given;
    }
}

TEST(ContactText, TraceFormLabelsThePlainExtensionAndDecodesCapabilities)
{
    CSipContact contact("<sip:h>");
    contact.setFeatureCapabilityNumericGreaterThan("priority", 10);
    contact.setFeatureCapabilityBoolean("audio", 1);
    contact.setExtension("foo=bar");
    contact.setQValue("1");
    EXPECT_EQ(dumpOf(contact), "Contact: sip:h;q=1;ext=foo=bar;audio;priority=\"#>=10\"");
    EXPECT_EQ(lineOf(contact), "Contact: sip:h;q=1;foo=bar;audio;priority=\"#>=10\"\r\n")
        << "parameters as stored; the URI has none of its own, so no angles";
}

TEST(ContactText, ADisplayNameWithALeadingBlankLosesOneBlankOnTheLineOnly)
{
    CSipContact contact("<sip:h>");
    contact.setDisplayName("  Two");
    EXPECT_EQ(dumpOf(contact), "Contact:   Two <sip:h>");
    EXPECT_EQ(lineOf(contact), "Contact:  Two <sip:h>\r\n");
    contact.setDisplayName(nullptr);
    auto* body = static_cast<SipContactHeader*>(contact.getCoreHeader()->pHeader);
    body->pDispName = strdup(""); // an empty name, as a peer's "" <sip:h> may leave it
    EXPECT_EQ(dumpOf(contact), "Contact:  <sip:h>");
    EXPECT_EQ(lineOf(contact), "Contact: <sip:h>\r\n");
}

TEST(ContactText, LaterElementsAreAppendedInBothForms)
{
    CSipContact const first("<sip:a>");
    CSipContact const second("<sip:b>;q=0.1");
    CBrvStr text("old");
    first.dump(&text, 1);
    second.dump(&text, 0);
    EXPECT_STREQ(text.chars(), "Contact: sip:a, sip:b;q=0.1");
    CBrvStr line;
    first.getContactAsString(line, nullptr, 1);
    second.getContactAsString(line, ", ", 1);
    EXPECT_STREQ(line.chars(), "Contact: sip:a\r\n, sip:b;q=0.1\r\n");
}

TEST(ContactText, AContactThatIsNotValidWritesNothing)
{
    CSipContact const invalid("<sip:h");
    CBrvStr text("old");
    invalid.dump(&text, 1);
    EXPECT_STREQ(text.chars(), "old");
    EXPECT_EQ(invalid.getContactAsString(text, nullptr, 0), -1);
    EXPECT_STREQ(text.chars(), "old");
}

TEST(ContactText, DumpWithoutStringGoesToStandardError)
{
    CSipContact const contact("<sip:h>");
    testing::internal::CaptureStderr();
    contact.dump(nullptr, 1);
    char number[8];
    snprintf(number, sizeof number, "%4x", contact.getInstNumber());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(number) + " Contact: sip:h\n");
}

TEST(ContactText, SelfTestsRunOverTheirOwnContacts)
{
    testing_headers::Reports reports;
    testing::internal::CaptureStdout();
    EXPECT_EQ(CSipContact::test(), 0);
    CSipContact contact("<sip:self@10.1.1.1>");
    testing::internal::CaptureStderr();
    contact.initTestContactRef(1, 1);
    contact.initTestContactRead();
    for (int testCase = 0; testCase <= 6; ++testCase)
        contact.initTestContactCompare(testCase);
    testing::internal::GetCapturedStderr();
    std::string const out = testing::internal::GetCapturedStdout();
    EXPECT_THAT(out, HasSubstr("Contact: sip:pbx.example.com;expires=60\n"));
    EXPECT_THAT(out, HasSubstr("getContactAsString: Contact: sip:self@10.1.1.1;+sip.max=\"#<=20\";"));
    EXPECT_THAT(reports.traces, Contains("[initTestContactRead] read audio=TRUE"));
    EXPECT_THAT(reports.traces, Contains("[initTestContactRead] read data=FALSE"));
    EXPECT_THAT(reports.traces, Contains("[initTestContactRead] read description=front desk"));
    EXPECT_THAT(reports.traces, Contains("[initTestContactRead] read priority (0 # 10 : 10)"));
    EXPECT_THAT(reports.traces, Contains("[initTestContactRead] events token[2]= gamma"));
    std::vector<std::string> results;
    for (std::string const& trace : reports.traces)
        if (trace.starts_with("[initTestContactCompare]"))
            results.push_back(trace.substr(trace.find("bResult=") + 8));
    // Reordered tokens (1) and case 6, which changes nothing, compare equal; every other change differs.
    EXPECT_THAT(results, ElementsAre("FALSE", "TRUE", "FALSE", "FALSE", "FALSE", "FALSE", "TRUE"));
}

} // namespace
