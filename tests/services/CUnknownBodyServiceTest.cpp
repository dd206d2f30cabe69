// The opaque text body services: a body of the application's content type, alone or as a MIME part.

#include "ShapedMessages.h"

#include <sip/services/CUnknownBodyService.h>

using namespace testing_services;
using ::testing::Contains;
using ::testing::IsEmpty;

namespace {

class UnknownBody : public Creation
{};

} // namespace

TEST_F(UnknownBody, PutsTheTextUnderItsContentTypeAndAnEmptyBodyWithoutText)
{
    struct Case
    {
        char const* text;
        std::string body;
    } const cases[] = {{"<note>hi</note>", "<note>hi</note>"}, {nullptr, ""}, {"", ""}};
    for (Case const& c : cases) {
        CUnknownBodyService service;
        service.setContentType("application/xml");
        service.setMsgBody(c.text);
        ASSERT_EQ(create(stack::INFO, 1, "sip:bob@192.0.2.20", {&service}), 0);
        EXPECT_EQ(header(request, "Content-Type"), "application/xml");
        EXPECT_EQ(bodyOf(request), c.body);
        EXPECT_EQ(header(request, "Content-Length"), std::to_string(c.body.size()));
    }
}

TEST_F(UnknownBody, WithoutContentTypeChangesNothingAndWithoutMessageRaisesAnAlarm)
{
    CUnknownBodyService service;
    service.setMsgBody("abc");
    EXPECT_EQ(create(stack::INFO, 1, "sip:bob@192.0.2.20", {&service}), -1);
    EXPECT_THAT(reports.alarms, Contains(::testing::HasSubstr("A service FAILED")));
    EXPECT_THAT(reports.alarms, ::testing::Not(Contains(::testing::HasSubstr("CUnknownBodyService"))));

    reports.clear();
    CMimeUnknownBodyService part;
    EXPECT_EQ(service.applyToMessage(nullptr), -1);
    EXPECT_EQ(part.applyToMessage(nullptr), -1);
    EXPECT_THAT(reports.alarms,
                ::testing::ElementsAre(
                    "4 [CUnknownBodyService::applyToMessage] CMessage parameter is not valid",
                    "4 [CMimeUnknownBodyService::applyToMessage] CMessage parameter is not valid"));
}

TEST_F(UnknownBody, SettersTakeTheirOwnTextAndNullDropsIt)
{
    CUnknownBodyService service;
    service.setContentType("text/plain");
    service.setContentType(service.getContentType());
    service.setMsgBody("abc");
    service.setMsgBody(service.getMsgBody());
    CUnknownBodyService copy(service);
    service.setMsgBody(nullptr);
    EXPECT_EQ(service.getMsgBody(), nullptr);
    copy = copy;
    ASSERT_EQ(create(stack::INFO, 1, "sip:bob@192.0.2.20", {&copy}), 0);
    EXPECT_EQ(header(request, "Content-Type"), "text/plain");
    EXPECT_EQ(bodyOf(request), "abc");
}

TEST(UnknownBodyServiceCount, CountsEveryServiceAndItsCopies)
{
    {
        CUnknownBodyService a;
        CUnknownBodyService b(a);
        CMimeUnknownBodyService c;
        CMimeUnknownBodyService d(c);
        EXPECT_EQ(CUnknownBodyService::getCurrentNb(), 2u);
        EXPECT_EQ(CMimeUnknownBodyService::getCurrentNb(), 2u);
    }
    EXPECT_EQ(CUnknownBodyService::getCurrentNb(), 0u);
    EXPECT_EQ(CMimeUnknownBodyService::getCurrentNb(), 0u);
}
