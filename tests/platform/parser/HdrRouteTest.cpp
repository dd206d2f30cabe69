// Route-type, identity, Diversion and History-Info headers through their field functions.

#include "ExtHeaderTesting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace ext_testing;

// Makes an address from its text. The caller owns the result and releases it with
// sip_freeSipAddrSpec, also after giving it to a header.
SipAddrSpec* addressOf(char const* text)
{
    SipAddrSpec* addr = nullptr;
    SipError err;
    sip_setAddrSpecFromString(&addr, text, &err);
    return addr;
}

TEST(RouteHeader, KeepsHeaderParametersApartFromTheUriParameters)
{
    Decoded decoded;
    // lr stands inside the brackets and belongs to the URI, while ftag follows them and belongs to
    // the header. Each must be found in its own list only.
    decodeWith("Record-Route: \"Proxy\" <sip:p1.example.com;lr>;ftag=a1\r\n", decoded);
    ASSERT_TRUE(decoded.ok());
    HeaderOwner view;
    auto* route = headerBody<SipNameAddrHeader>(decoded.get(), SipHdrTypeRecordRoute, 0, view);
    ASSERT_NE(route, nullptr);
    // The display name is held with its quotes.
    EXPECT_STREQ(route->pDispName, "\"Proxy\"");
    ASSERT_NE(route->pAddrSpec, nullptr);
    EXPECT_EQ(paramOf(route->pAddrSpec->u.pSipUrl->slParam, "lr"), "");
    EXPECT_EQ(paramOf(route->slParam, "ftag"), "a1");
    EXPECT_EQ(paramOf(route->slParam, "lr"), "absent");
}

TEST(RouteHeader, ParametersAreInsertedReadAndDeletedByIndex)
{
    HeaderOwner route(SipHdrTypeRoute);
    SipError err;
    SipAddrSpec* addr = addressOf("sip:p2.example.com;lr");
    ASSERT_TRUE(sip_setAddrSpecInRouteHdr(route.header, addr, &err));
    sip_freeSipAddrSpec(addr); // the header holds its own reference
    // Both go in at index 0, so the later one pushes the earlier back: after x=1 and y=2 the order
    // is y, x.
    for (auto [name, value] : {std::pair{"x", "1"}, {"y", "2"}}) {
        SipParam* param = newParam(name, value);
        ASSERT_TRUE(sip_insertParamAtIndexInRouteHdr(route.header, param, 0, &err));
        sip_freeSipParam(param);
    }
    SipU32bit count = 0;
    ASSERT_TRUE(sip_getParamCountFromRouteHdr(route.header, &count, &err));
    EXPECT_EQ(count, 2u);
    SipParam* first = nullptr;
    ASSERT_TRUE(sip_getParamAtIndexFromRouteHdr(route.header, &first, 0, &err));
    EXPECT_STREQ(first->pName, "y");
    sip_freeSipParam(first);
    // Two parameters give the valid indexes 0 and 1, so 2 is the first one past the end.
    EXPECT_FALSE(sip_getParamAtIndexFromRouteHdr(route.header, &first, 2, &err));
    EXPECT_EQ(err, E_INV_INDEX);
    // Removes y, which leaves x=1 for the text checked below.
    ASSERT_TRUE(sip_deleteParamAtIndexInRouteHdr(route.header, 0, &err));
    ASSERT_TRUE(sip_setDispNameInRouteHdr(route.header, strdup("Edge"), &err));

    // Writes this header alone through the writer of its kind. The result is the value without the
    // header name or a line end, and lr stays inside the brackets while x follows them.
    sip::core::TextWriter text;
    sip::core::headerKind(SipHdrTypeRoute).form(*route.header, text);
    EXPECT_EQ(text.view(), "Edge <sip:p2.example.com;lr>;x=1");
    // Functions of Record-Route and Service-Route refuse a Route header.
    EXPECT_FALSE(sip_getParamCountFromRecordRouteHdr(route.header, &count, &err));
    // These kinds hold the same sort of body, yet each function accepts only its own kind.
    EXPECT_FALSE(sip_deleteParamAtIndexInServiceRouteHdr(route.header, 0, &err));
}

TEST(RouteHeader, SharesTheAddressItIsGiven)
{
    HeaderOwner route(SipHdrTypeServiceRoute);
    SipError err;
    SipAddrSpec* addr = addressOf("sip:orig.example.com");
    ASSERT_TRUE(sip_setAddrSpecInServiceRouteHdr(route.header, addr, &err));
    // The host is changed through the caller's pointer after the header got the address. With a
    // copy inside the header the old host would still be read below.
    sip_setHostInUrl(addr->u.pSipUrl, strdup("moved.example.com"), &err);
    SipAddrSpec* held = nullptr;
    ASSERT_TRUE(sip_getAddrSpecFromServiceRouteHdr(route.header, &held, &err));
    // The same pointer comes back, so a change made by one holder is seen by all of them.
    EXPECT_EQ(held, addr);
    EXPECT_STREQ(held->u.pSipUrl->pHost, "moved.example.com");
    // The getter gave out a hold of its own, and addressOf gave the first one. Each is released
    // once, and the header's own hold goes with its owner.
    sip_freeSipAddrSpec(held);
    sip_freeSipAddrSpec(addr);
}

TEST(IdentityHeader, TakesANameAddrOrABareUri)
{
    Decoded decoded;
    // The first identity is a bare URI without brackets, the second a display name with a
    // bracketed URI; both decode into the same type of body.
    decodeWith("P-Asserted-Identity: tel:+14085264000\r\n"
               "P-Preferred-Identity: \"Cullen Jennings\" <sip:fluffy@cisco.com>\r\n",
               decoded);
    ASSERT_TRUE(decoded.ok());
    HeaderOwner asserted;
    auto* tel = headerBody<SipNameAddrHeader>(decoded.get(), SipHdrTypePAssertId, 0, asserted);
    ASSERT_NE(tel, nullptr);
    // A missing display name is null, not an empty text.
    EXPECT_EQ(tel->pDispName, nullptr);
    // A tel address is not held as a SIP URL: its type is SipAddrReqUri.
    EXPECT_EQ(tel->pAddrSpec->dType, SipAddrReqUri);
    HeaderOwner preferred;
    ASSERT_NE(headerBody<SipNameAddrHeader>(decoded.get(), SipHdrTypePPreferredId, 0, preferred), nullptr);
    SipError err;
    // Null is a valid argument here and clears the display name. The address keeps its brackets
    // when written without one.
    ASSERT_TRUE(sip_setDisplayNameInPPreferredIdHdr(preferred.header, nullptr, &err));
    EXPECT_EQ(linesNamed(encode(decoded.get()), "P-Preferred-Identity"),
              std::vector<std::string>{"P-Preferred-Identity: <sip:fluffy@cisco.com>"});
    // A line break inside a display name would split the header line when written, so the setter
    // refuses it.
    char* twoLines = strdup("a\nb");
    EXPECT_FALSE(sip_setDisplayNameInPAssertIdHdr(asserted.header, twoLines, &err)); // refused: still ours
    std::free(twoLines);
}

TEST(DiversionHeader, KeepsItsParametersInOrder)
{
    Decoded decoded;
    decodeWith("Diversion: <sip:1234@example.com>;counter=2;reason=user-busy\r\n", decoded);
    ASSERT_TRUE(decoded.ok());
    HeaderOwner view;
    ASSERT_NE(headerBody<SipNameAddrHeader>(decoded.get(), SipHdrTypeDiversion, 0, view), nullptr);
    SipParam* param = nullptr;
    SipError err;
    // Counting from zero, counter is at 0 and reason at 1, the order in which they arrived.
    ASSERT_TRUE(sip_getParamAtIndexFromDiversionHdr(view.header, &param, 1, &err));
    EXPECT_STREQ(param->pName, "reason");
    sip_freeSipParam(param);
}

TEST(HistoryInfo, HoldsItsIndexApartFromTheOtherParameters)
{
    Decoded decoded;
    // The comma separates two entries. In the first, index follows rc, and in the second it is
    // left out.
    decodeWith("History-Info: <sip:office@example.com>;rc=1;index=1.1, <sip:bob@example.com>;mp=1\r\n",
               decoded);
    ASSERT_TRUE(decoded.ok());
    HeaderOwner first;
    auto* entry = headerBody<SipHistoryInfoHeader>(decoded.get(), SipHdrTypeHistoryInfo, 0, first);
    ASSERT_NE(entry, nullptr);
    char* index = nullptr;
    SipError err;
    ASSERT_TRUE(sip_getIndexFromHistoryInfoHdr(first.header, &index, &err));
    EXPECT_STREQ(index, "1.1");
    SipU32bit count = 0;
    ASSERT_TRUE(sip_getExtensionParamCountFromHistoryInfoHdr(first.header, &count, &err));
    // Only rc is counted: index was taken out of the parameters into its own field.
    EXPECT_EQ(count, 1u);

    // An entry without index reads as none, without failing; an index can be given to it.
    HeaderOwner second;
    ASSERT_NE(headerBody<SipHistoryInfoHeader>(decoded.get(), SipHdrTypeHistoryInfo, 1, second), nullptr);
    ASSERT_TRUE(sip_getIndexFromHistoryInfoHdr(second.header, &index, &err));
    EXPECT_EQ(index, nullptr);
    ASSERT_TRUE(sip_setIndexInHistoryInfoHdr(second.header, strdup("1.1.1"), &err));
    SipParam* target = newParam("np", "1");
    // Position 0 counts among the other parameters only, so np lands before mp and the index set
    // above does not shift it.
    ASSERT_TRUE(sip_insertExtensionParamAtIndexInHistoryInfoHdr(second.header, target, 0, &err));
    sip_freeSipParam(target);
    // Each entry gets a line of its own, and the index is written before the other parameters
    // wherever it stood: rc=1;index=1.1 comes back as index=1.1;rc=1.
    EXPECT_EQ(linesNamed(encode(decoded.get()), "History-Info"),
              (std::vector<std::string>{"History-Info: <sip:office@example.com>;index=1.1;rc=1",
                                        "History-Info: <sip:bob@example.com>;index=1.1.1;np=1;mp=1"}));
}

} // namespace
