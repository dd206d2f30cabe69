/*
 * Parses SIP addresses from text, checks the fields that come out, and forms them back into text
 * to see that nothing is lost or changed. The parsing tests share one path:
 * sip_setAddrSpecFromString fills the pointer in an AddrOwner, which frees it when the test ends.
 * The tests that write an address back do so through formed, which also turns a failure into a
 * text that can be compared. The last test builds a parameter list by hand and forms it without an
 * address around it.
 */
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct AddrOwner
{
    SipAddrSpec* addr = nullptr;
    ~AddrOwner() { sip_freeSipAddrSpec(addr); }
};

// room counts the terminator's place as well: the end handed over is the buffer's last byte, so at
// most room - 1 characters fit. The cursor is moved by the call, and the text runs from the
// buffer's start up to it.
std::string formed(SipAddrSpec const* addr, std::size_t room = 512)
{
    std::string buffer(room, '\0');
    char* cursor = buffer.data();
    SipError err;
    if (!sip_formAddrSpec(buffer.data() + room - 1, &cursor, addr, &err))
        return "error " + std::to_string(err);
    return std::string(buffer.data(), cursor);
}

TEST(Uri, ReadsThePartsOfASipUrl)
{
    AddrOwner uri;
    SipError err;
    ASSERT_TRUE(sip_setAddrSpecFromString(
        &uri.addr, "sips:al:secret@[2001:db8::1]:5061;transport=tcp;lr?subject=x&h=%20y", &err));
    ASSERT_EQ(uri.addr->dType, SipAddrSipSUri);
    SipUrl const* url = uri.addr->u.pSipUrl;
    EXPECT_STREQ(url->pUser, "al");
    EXPECT_STREQ(url->pPassword, "secret");
    EXPECT_STREQ(url->pHost, "[2001:db8::1]");
    // dPort is a pointer, so the test must stop here if it is null, before the next line reads
    // through it.
    ASSERT_NE(url->dPort, nullptr);
    EXPECT_EQ(*url->dPort, 5061);
    // A parameter without a value counts too: transport=tcp and lr make two.
    EXPECT_EQ(url->slParam.elements.size(), 2u);
    EXPECT_STREQ(url->pHeader, "subject=x&h=%20y");
    EXPECT_EQ(formed(uri.addr), "sips:al:secret@[2001:db8::1]:5061;transport=tcp;lr?subject=x&h=%20y");
}

TEST(Uri, KeepsEscapesAnywhereInAUserOrAParameter)
{
    AddrOwner uri;
    SipError err;
    // %40 is an escaped '@' and %3d an escaped '='. Decoding them too early would cut the user or
    // the parameter name at the wrong place, so they must stay as written.
    ASSERT_TRUE(sip_setAddrSpecFromString(&uri.addr, "sip:%61l%40b:p%2c@host;x%3d=%31;y=1%20", &err));
    SipUrl const* url = uri.addr->u.pSipUrl;
    EXPECT_STREQ(url->pUser, "%61l%40b");
    EXPECT_STREQ(url->pPassword, "p%2c");
    EXPECT_EQ(formed(uri.addr), "sip:%61l%40b:p%2c@host;x%3d=%31;y=1%20");
}

TEST(Uri, KeepsOtherSchemesAsText)
{
    AddrOwner uri;
    SipError err;
    ASSERT_TRUE(sip_setAddrSpecFromString(&uri.addr, "tel:+1-201-555-0123;phone-context=example.com", &err));
    ASSERT_EQ(uri.addr->dType, SipAddrReqUri);
    EXPECT_STREQ(uri.addr->u.pUri, "tel:+1-201-555-0123;phone-context=example.com");
}

TEST(Uri, RefusesWhatTheGrammarDoesNot)
{
    for (char const* text :
         {"sip:", "sip:al@", "sip:host:99999", "sip:host;=x", "sip:a b@host", "sip:ho%4", "sip:al%4@host",
          "sip:host;x=1%g0", "mailto", "sip:host\r\nVia: x", "sip:-host"}) {
        AddrOwner uri;
        SipError err;
        EXPECT_FALSE(sip_setAddrSpecFromString(&uri.addr, text, &err)) << text;
    }
}

TEST(Uri, FormingFailsRatherThanCuts)
{
    AddrOwner uri;
    SipError err;
    ASSERT_TRUE(sip_setAddrSpecFromString(&uri.addr, "sip:somebody@example.com", &err));
    // The address has 24 characters, so a room of 25 just holds it and a room of 24 is one short.
    EXPECT_EQ(formed(uri.addr, 25), "sip:somebody@example.com");
    EXPECT_EQ(formed(uri.addr, 24), "error " + std::to_string(E_BUFFER_OVERFLOW));
}

TEST(Uri, ParameterListsFormWithTheirSeparator)
{
    SipList params(sip::core::releaseAs<SipParam, sip_freeSipParam>);
    SipError err;
    for (char const* name : {"lr", "ttl"}) {
        SipParam* param = nullptr;
        sip_initSipParam(&param, &err);
        sip_setNameInSipParam(param, strdup(name), &err);
        if (std::strcmp(name, "ttl") == 0)
            sip_insertValueAtIndexInSipParam(param, strdup("1"), 0, &err);
        sip_listAppend(&params, param, &err);
    }
    char buffer[64];
    char* cursor = buffer;
    ASSERT_TRUE(sip_formSipParamList(buffer + sizeof buffer - 1, &cursor, &params, ";", 1, &err));
    EXPECT_EQ(std::string(buffer, cursor), ";lr;ttl=1");
    // The call before moved the cursor, so it goes back to the start. With 0 in place of 1 the
    // separator stands only between parameters, not before the first.
    cursor = buffer;
    ASSERT_TRUE(sip_formSipParamList(buffer + sizeof buffer - 1, &cursor, &params, ";", 0, &err));
    EXPECT_EQ(std::string(buffer, cursor), "lr;ttl=1");
}

} // namespace
