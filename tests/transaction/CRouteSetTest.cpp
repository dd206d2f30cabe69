// The route set of a dialog: what it holds, how its copies share or clone, and its text form.

#include <sip/transaction/CRouteSet.h>

#include <gmock/gmock.h>

#include <string>

using namespace testing;

namespace {

// A null address gives empty text, so a missing route or contact appears as a failed comparison.
std::string textOf(CSipAddrSpec const* uri)
{
    CBrvStr text;
    if (uri)
        uri->getAddrSpecAsString(text, 0);
    return text.chars();
}

// The result code of serialize is dropped here: a set without a contact writes nothing and comes
// back as an empty string.
std::string serialized(CRouteSet const& set)
{
    CBrvStr text;
    set.serialize(text);
    return text.chars();
}

// Lists the routes in index order, each with its URI parameters, so tests can compare content and
// order in one step.
std::vector<std::string> routesOf(CRouteSet const& set)
{
    std::vector<std::string> routes;
    for (unsigned int i = 0; i < set.cardAddrSpec(); ++i)
        routes.push_back(textOf(set.getAddrSpecAtIndex(i)));
    return routes;
}

// The contact comes first, then the routes at index 0 and 1. The ";lr" belongs to the route's URI,
// while a comma separates the elements.
constexpr char twoLooseRoutes[] =
    "Contact=sip:192.0.2.4:5060,Route=sip:192.0.2.10;lr,Route=sip:192.0.2.11;lr";

TEST(RouteSet, TextRoundTripKeepsRoutesWithTheirParameters)
{
    CRouteSet set(twoLooseRoutes);
    ASSERT_NE(set.getContact(), nullptr);
    EXPECT_EQ(textOf(set.getContact()->getAddrSpec()), "sip:192.0.2.4:5060");
    EXPECT_THAT(routesOf(set), ElementsAre("sip:192.0.2.10;lr", "sip:192.0.2.11;lr"));
    EXPECT_EQ(serialized(set), twoLooseRoutes);

    CBrvStr prefixed("before;");
    // Writing appends to the text passed in and returns 0, so a caller that reuses a string has to
    // empty it first.
    EXPECT_EQ(set.serialize(prefixed), 0);
    EXPECT_EQ(std::string(prefixed.chars()), std::string("before;") + twoLooseRoutes);
}

TEST(RouteSet, ContactLosesItsUriParametersInTheText)
{
    // The same kind of parameter is treated differently by element: ";transport=tcp" is cut from
    // the contact, ";lr" stays on the route.
    CRouteSet set("Contact=sip:bob@192.0.2.4;transport=tcp,Route=sip:p1.example.net;lr");
    EXPECT_EQ(textOf(set.getContact()->getAddrSpec()), "sip:bob@192.0.2.4");
    EXPECT_THAT(routesOf(set), ElementsAre("sip:p1.example.net;lr"));
}

TEST(RouteSet, WritesNothingWithoutAContact)
{
    CRouteSet set;
    CSipAddrSpec route("sip:192.0.2.10;lr");
    set.addAddrSpec(&route);
    CBrvStr text("kept");
    // The missing contact is reported as -1 and the text stays untouched, even though the set does
    // hold a route.
    EXPECT_EQ(set.serialize(text), -1);
    EXPECT_STREQ(text.chars(), "kept");

    CSipContact contact("sip:192.0.2.4");
    CRouteSet alone;
    alone.setContact(&contact);
    EXPECT_EQ(serialized(alone), "Contact=sip:192.0.2.4");
}

TEST(RouteSet, ReadingATextWithoutContactLeavesTheSetAsItWas)
{
    CRouteSet set(twoLooseRoutes);
    // A text without a contact, like a null one, is refused with -1 before the held contact and
    // routes are given up.
    EXPECT_EQ(set.deSerialize("Route=sip:192.0.2.99;lr"), -1);
    EXPECT_EQ(set.deSerialize(nullptr), -1);
    EXPECT_EQ(serialized(set), twoLooseRoutes);

    EXPECT_EQ(set.deSerialize("Contact=sip:192.0.2.5"), 0); // replaces the whole set
    EXPECT_EQ(set.cardAddrSpec(), 0u);
    EXPECT_EQ(textOf(set.getContact()->getAddrSpec()), "sip:192.0.2.5");

    // The constructor has no result code, so a null contact is the sign that its text could not be
    // read.
    CRouteSet none("no contact here");
    EXPECT_EQ(none.getContact(), nullptr);
}

// After the contact, an element is taken as a route while a Route element is still to come. In the
// first case Other stands before Route, so both are read; in the second it follows the last Route
// and is dropped. The contact is kept in each case.
TEST(RouteSet, ReadsElementsAsRoutesWhileARouteFollows)
{
    struct Case
    {
        char const* text;
        std::vector<std::string> routes;
    };
    Case const cases[] = {
        // An element of another name before a Route element is read as a route as well.
        {"Contact=sip:a.example,Other=sip:x.example,Route=sip:r.example", {"sip:x.example", "sip:r.example"}},
        {"Contact=sip:a.example,Route=sip:r.example,Other=sip:x.example", {"sip:r.example"}},
        {"Contact=sip:a.example,Other=sip:x.example", {}},
        {"Contact=sip:a.example,", {}},
    };
    for (auto const& c : cases) {
        CRouteSet set(c.text);
        EXPECT_THAT(routesOf(set), ElementsAreArray(c.routes)) << c.text;
        EXPECT_NE(set.getContact(), nullptr) << c.text;
    }
}

TEST(RouteSet, MalformedTextsReadNothingOutsideThemselves)
{
    // No '=' after "Contact", a ',' before it, a route without '=' and a long contact.
    std::string const longHost = "sip:" + std::string(400, 'h') + ".example";
    // These texts still count as read: the result is 0 and a contact object exists, even where no
    // address could be found for it.
    for (std::string const& text : std::vector<std::string>{"Contact", "Contact,=sip:a",
                                                            "Contact=sip:a,Route", "Contact=" + longHost}) {
        CRouteSet set;
        EXPECT_EQ(set.deSerialize(text.c_str()), 0) << text;
        EXPECT_NE(set.getContact(), nullptr);
    }
    CRouteSet lengthy(("Contact=" + longHost).c_str());
    // The address has 4 + 400 + 8 = 412 characters and must come back whole, not cut to a fixed
    // length.
    EXPECT_EQ(textOf(lengthy.getContact()->getAddrSpec()), longHost);
}

TEST(RouteSet, PointerCopySharesAndValueCopyClones)
{
    CRouteSet original(twoLooseRoutes);
    // Passing the address selects the constructor that shares the route objects, whereas passing
    // the set itself, as in the next line, clones them.
    CRouteSet shared(&original);
    CRouteSet cloned(original);
    CRouteSet assigned;
    assigned = original;

    // The change is made in place on the first route of the original, so the sharing copy shows
    // the new host while the clone and the assigned set keep 192.0.2.10.
    original.getAddrSpecAtIndex(0)->setHost("192.0.2.77");
    EXPECT_EQ(textOf(shared.getAddrSpecAtIndex(0)), "sip:192.0.2.77;lr");
    EXPECT_EQ(textOf(cloned.getAddrSpecAtIndex(0)), "sip:192.0.2.10;lr");
    EXPECT_EQ(textOf(assigned.getAddrSpecAtIndex(0)), "sip:192.0.2.10;lr");

    CRouteSet const* none = nullptr;
    // A null source is accepted and gives an empty set.
    CRouteSet empty(none);
    EXPECT_EQ(empty.getContact(), nullptr);
    EXPECT_EQ(empty.cardAddrSpec(), 0u);
}

TEST(RouteSet, AssigningOrSettingItsOwnContentKeepsIt)
{
    CRouteSet set(twoLooseRoutes);
    CRouteSet& same = set;
    set = same;
    EXPECT_EQ(serialized(set), twoLooseRoutes);

    set.setContact(set.getContact()); // copied before the held one goes
    EXPECT_EQ(serialized(set), twoLooseRoutes);
    set.setContact(nullptr);
    EXPECT_EQ(set.getContact(), nullptr);
}

TEST(RouteSet, InsertsAndErasesRoutesByIndex)
{
    CRouteSet set;
    CSipAddrSpec a("sip:a.example;lr"), b("sip:b.example;lr"), c("sip:c.example;lr");
    set.addAddrSpec(&b);
    set.addAddrSpecAtIndex(0, &a);
    // Index 9 lies beyond the two routes present, so the route goes to the end. The null route
    // that follows is ignored.
    set.addAddrSpecAtIndex(9, &c);
    set.addAddrSpec(nullptr);
    EXPECT_THAT(routesOf(set), ElementsAre("sip:a.example;lr", "sip:b.example;lr", "sip:c.example;lr"));

    EXPECT_EQ(set.eraseAddrSpecAtIndex(1), 0);
    // Erasing index 1 left two routes, so 2 is now out of range: -1 comes back and nothing is
    // removed. Reading at the same index gives null.
    EXPECT_EQ(set.eraseAddrSpecAtIndex(2), -1);
    EXPECT_THAT(routesOf(set), ElementsAre("sip:a.example;lr", "sip:c.example;lr"));
    EXPECT_EQ(set.getAddrSpecAtIndex(2), nullptr);

    set.clear();
    EXPECT_EQ(set.cardAddrSpec(), 0u);
    EXPECT_EQ(set.getContact(), nullptr);
}

TEST(RouteSet, DumpsToStandardError)
{
    CRouteSet set(twoLooseRoutes);
    // Capturing has to begin before dump writes, and fetching the text ends it and restores
    // standard error.
    internal::CaptureStderr();
    set.dump();
    std::string const shown = internal::GetCapturedStderr();
    EXPECT_THAT(shown, StartsWith(std::string(49, '*') + "\n[CRouteSet]\n"));
    EXPECT_THAT(shown, HasSubstr("Route: "));
    EXPECT_THAT(shown, EndsWith(std::string(49, '*') + "\n"));
}

} // namespace
