// Event, Subscription-State, Reason, Answer-Mode, P-Access-Network-Info, Alert-Info and Call-Info:
// a token or URI and its parameters.

#include "ExtHeaderTesting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace ext_testing;

TEST(EventHeader, ParametersAreInsertedBeforeOthersAndDeletedByIndex)
{
    Decoded decoded;
    // The last parameter has no value; paramOf reads such a one as an empty text, which differs
    // from the "absent" it gives for a name that is not there.
    decodeWith("Event: refer;a=1;b\r\n", decoded);
    ASSERT_TRUE(decoded.ok());
    HeaderOwner view;
    auto* event = headerBody<SipValueParamsHeader>(decoded.get(), SipHdrTypeEvent, 0, view);
    ASSERT_NE(event, nullptr);
    EXPECT_STREQ(event->pValue, "refer");
    EXPECT_EQ(paramOf(event->slParam, "b"), "");

    SipError err;
    SipParam* id = newParam("id", "42");
    // Index 0 puts id ahead of the decoded a and b, so the list becomes id, a, b and the count 3.
    // The caller keeps its hold on the parameter and frees it right after; the header's entry
    // survives that.
    ASSERT_TRUE(sip_impp_insertParamAtIndexInEventHdr(view.header, id, 0, &err));
    sip_freeSipParam(id);
    SipU32bit count = 0;
    ASSERT_TRUE(sip_impp_getParamCountFromEventHdr(view.header, &count, &err));
    EXPECT_EQ(count, 3u);
    // Indexes start at zero, so 2 is b, the last of the three, and id and a remain.
    ASSERT_TRUE(sip_impp_deleteParamAtIndexInEventHdr(view.header, 2, &err));
    // A setter that succeeds takes over the text it is given, so the strdup result is not freed
    // here.
    ASSERT_TRUE(sip_impp_setEventTypeInEventHdr(view.header, strdup("presence"), &err));
    // The whole message is encoded, not the view: the edits show up because the view and the
    // message hold the same body.
    EXPECT_EQ(linesNamed(encode(decoded.get()), "Event"),
              std::vector<std::string>{"Event: presence;id=42;a=1"});

    SipParam* fetched = nullptr;
    ASSERT_TRUE(sip_impp_getParamAtIndexFromEventHdr(view.header, &fetched, 0, &err));
    EXPECT_STREQ(fetched->pName, "id");
    sip_freeSipParam(fetched);
    // A header of another kind is refused, even though both kinds hold a value with parameters.
    EXPECT_FALSE(sip_impp_getParamCountFromSubscriptionStateHdr(view.header, &count, &err));
}

TEST(SubscriptionState, ASubstateWithoutParametersIsWritten)
{
    // This header is made by its kind instead of being decoded, so it starts without a substate or
    // parameters and gets both through the field functions.
    HeaderOwner fresh(SipHdrTypeSubscriptionState);
    SipError err;
    ASSERT_TRUE(sip_impp_setSubStateInSubscriptionStateHdr(fresh.header, strdup("terminated"), &err));
    SipParam* reason = newParam("reason", "timeout");
    ASSERT_TRUE(sip_impp_insertParamAtIndexInSubscriptionStateHdr(fresh.header, reason, 0, &err));
    sip_freeSipParam(reason);
    EXPECT_EQ(formed(*fresh.header), "terminated;reason=timeout");
    // Removing the only parameter must take its semicolon along, leaving the bare substate.
    ASSERT_TRUE(sip_impp_deleteParamAtIndexInSubscriptionStateHdr(fresh.header, 0, &err));
    EXPECT_EQ(formed(*fresh.header), "terminated");
}

TEST(ReasonHeader, KeepsTheQuotesOfItsText)
{
    Decoded decoded;
    // The quoted text holds a semicolon and escaped quotes. The semicolon must not start a new
    // parameter, and an escaped quote must not end the text.
    decodeWith("Reason: Q.850 ; cause=16 ; text=\"Terminated; by \\\"peer\\\"\"\r\n", decoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    HeaderOwner view;
    auto* reason = headerBody<SipValueParamsHeader>(decoded.get(), SipHdrTypeReason, 0, view);
    ASSERT_NE(reason, nullptr);
    EXPECT_STREQ(reason->pValue, "Q.850");
    EXPECT_EQ(paramOf(reason->slParam, "cause"), "16");
    // The value keeps its outer quotes and its backslashes, so it can be written back without
    // quoting it again.
    EXPECT_EQ(paramOf(reason->slParam, "text"), "\"Terminated; by \\\"peer\\\"\"");
    SipError err;
    ASSERT_TRUE(sip_setDispTypeInReasonHdr(view.header, strdup("SIP"), &err));
    // The spaces around the semicolons of the input are not kept: "; cause=16 ;" comes out as
    // ";cause=16;".
    EXPECT_EQ(formed(*view.header), "SIP;cause=16;text=\"Terminated; by \\\"peer\\\"\"");
}

TEST(AnswerMode, TwinsHaveTheirOwnFunctions)
{
    HeaderOwner answer(SipHdrTypeAnswerMode);
    HeaderOwner priv(SipHdrTypePrivAnswerMode);
    SipError err;
    ASSERT_TRUE(sip_setAnswerModeInAnswerModeHdr(answer.header, strdup("Auto"), &err));
    ASSERT_TRUE(sip_setPrivAnswerModeInPrivAnswerModeHdr(priv.header, strdup("Manual"), &err));
    SipParam* require = newParam("require", nullptr);
    ASSERT_TRUE(sip_insertParamAtIndexInPrivAnswerModeHdr(priv.header, require, 0, &err));
    // The parameter already inserted above is offered to the twin's function, which looks at the
    // kind of the header and refuses. The caller's hold is the same after both calls, so one
    // release follows.
    EXPECT_FALSE(sip_insertParamAtIndexInAnswerModeHdr(priv.header, require, 0, &err));
    sip_freeSipParam(require);
    char* mode = strdup("Auto");
    EXPECT_FALSE(sip_setAnswerModeInAnswerModeHdr(priv.header, mode, &err)); // refused: the text stays ours
    std::free(mode);
    EXPECT_EQ(formed(*answer.header), "Auto");
    EXPECT_EQ(formed(*priv.header), "Manual;require");
    SipParam* fetched = nullptr;
    ASSERT_TRUE(sip_getParamAtIndexFromPrivAnswerModeHdr(priv.header, &fetched, 0, &err));
    // A parameter without a value has no elements at all, not one empty element; that is why it is
    // written as "require" without an equals sign.
    EXPECT_TRUE(fetched->slValue.elements.empty());
    sip_freeSipParam(fetched);
}

TEST(AccessNetworkInfo, ReadsSeveralAccessesAndNameOnlyParameters)
{
    Decoded decoded;
    // The second line starts with a space and so continues the first. The comma ends the first
    // access, and the one header line yields two headers, each with its own parameters.
    decodeWith(
        "P-Access-Network-Info: 3GPP-E-UTRAN-FDD;network-provided;utran-cell-id-3gpp=2620112A2B3C4D5E,\r\n"
        " IEEE-802.11;i-wlan-node-id=\"ffffffeeeeee\"\r\n",
        decoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(countOf(decoded.get(), SipHdrTypePAccessNetworkInfo), 2u);
    HeaderOwner view;
    auto* access = headerBody<SipValueParamsHeader>(decoded.get(), SipHdrTypePAccessNetworkInfo, 0, view);
    ASSERT_NE(access, nullptr);
    EXPECT_STREQ(access->pValue, "3GPP-E-UTRAN-FDD");
    EXPECT_EQ(paramOf(access->slParam, "network-provided"), "");
    EXPECT_EQ(paramOf(access->slParam, "utran-cell-id-3gpp"), "2620112A2B3C4D5E");
    SipError err;
    // Index 0 is network-provided, the parameter without a value, so only the cell id remains
    // after the new access type.
    ASSERT_TRUE(sip_deleteParamAtIndexInPAccessNetworkInfoHdr(view.header, 0, &err));
    ASSERT_TRUE(sip_setPAccessTypeInPAccessNetworkInfoHdr(view.header, strdup("3GPP-UTRAN-TDD"), &err));
    EXPECT_EQ(formed(*view.header), "3GPP-UTRAN-TDD;utran-cell-id-3gpp=2620112A2B3C4D5E");
}

TEST(InfoHeaders, HoldTheUriWithoutItsBracketsAndWriteThemBack)
{
    Decoded decoded;
    decodeWith("Call-Info: <http://www.example.com/alice/photo.jpg> ;purpose=icon\r\n", decoded);
    ASSERT_TRUE(decoded.ok());
    HeaderOwner view;
    auto* info = headerBody<SipValueParamsHeader>(decoded.get(), SipHdrTypeCallInfo, 0, view);
    ASSERT_NE(info, nullptr);
    char* uri = nullptr;
    SipError err;
    // The text handed out still belongs to the header and is not freed here, unlike a parameter
    // fetched by index, which the caller must free.
    ASSERT_TRUE(sip_getUriFromCallInfoHdr(view.header, &uri, &err));
    EXPECT_STREQ(uri, "http://www.example.com/alice/photo.jpg");

    HeaderOwner alert(SipHdrTypeAlertInfo);
    // The URI is given without brackets and the writer adds them, which keeps appearance outside
    // the URI.
    ASSERT_TRUE(
        sip_setUriInAlertInfoHdr(alert.header, strdup("http://www.example.com/sounds/moo.wav"), &err));
    SipParam* appearance = newParam("appearance", "2");
    ASSERT_TRUE(sip_insertParamAtIndexInAlertInfoHdr(alert.header, appearance, 0, &err));
    sip_freeSipParam(appearance);
    EXPECT_EQ(formed(*alert.header), "<http://www.example.com/sounds/moo.wav>;appearance=2");
    // A URI that comes with its brackets must not get a second pair when written. The parameter
    // set earlier stays, since only the URI is replaced.
    ASSERT_TRUE(sip_setUriInAlertInfoHdr(alert.header, strdup("<urn:alert:tone:urgent>"), &err));
    EXPECT_EQ(formed(*alert.header), "<urn:alert:tone:urgent>;appearance=2");
    ASSERT_TRUE(sip_deleteParamAtIndexInAlertInfoHdr(alert.header, 0, &err));
    // Starts at a value that cannot be right, so the 0 expected below must have been written by
    // the call.
    SipU32bit count = 9;
    ASSERT_TRUE(sip_getParamCountFromAlertInfoHdr(alert.header, &count, &err));
    EXPECT_EQ(count, 0u);
}

} // namespace
