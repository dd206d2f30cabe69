#include "../HeaderTesting.h"

#include <sip/headers/core/CSipContentType.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace testing;
using testing_headers::Reports;

namespace {

/// The parameters as "name=value" in order.
std::vector<std::string> paramsOf(CSipContentType const& contentType)
{
    std::vector<std::string> params;
    for (int i = 0; i < contentType.getParamsCount(); ++i) {
        CBrvStr name;
        char const* value = contentType.getParam(i, name);
        params.push_back(std::string(name.chars()) + "=" + (value ? value : "(none)"));
    }
    return params;
}

CSipContentType withParams()
{
    CSipContentType contentType("application/sdp");
    contentType.setParam("b", "2");
    contentType.setParam("a", "1");
    return contentType;
}

TEST(ContentType, EqualityIgnoresCaseAndParameters)
{
    CSipContentType received = withParams();
    received.setMediaType("Application/SDP");
    EXPECT_TRUE(CSipContentType("application/sdp") == received);
    EXPECT_TRUE(CSipContentType("application/sdp") != CSipContentType("text/plain"));
    CBrvStr text;
    received.dump(&text);
    EXPECT_STREQ(text.chars(), "Content-Type: Application/SDP");
}

TEST(ContentType, NewParametersGoFirst)
{
    CSipContentType contentType = withParams();
    EXPECT_EQ(contentType.setParam("charset", "utf-8"), 0);
    EXPECT_THAT(paramsOf(contentType), ElementsAre("charset=utf-8", "a=1", "b=2"));
    CBrvStr name;
    EXPECT_STREQ(contentType.getParam(0, name), "utf-8");
    EXPECT_STREQ(name.chars(), "charset");
}

TEST(ContentType, ParametersAreFoundByTheirWholeNameInAnyCase)
{
    CSipContentType contentType = withParams();
    EXPECT_EQ(contentType.setParam("A", "3"), 0);
    EXPECT_THAT(paramsOf(contentType), ElementsAre("a=3", "b=2"));
    EXPECT_STREQ(contentType.getParam("B"), "2");
    EXPECT_EQ(contentType.getParam("ab"), nullptr);
    contentType.setParam("ab", "x");
    contentType.setParam("a", "");
    EXPECT_THAT(paramsOf(contentType), ElementsAre("ab=x", "b=2"));
}

TEST(ContentType, RemovingWhatIsNotThereChangesNothing)
{
    CSipContentType contentType = withParams();
    EXPECT_EQ(contentType.setParam("c", nullptr), 0);
    EXPECT_THAT(paramsOf(contentType), ElementsAre("a=1", "b=2"));
}

TEST(ContentType, ParameterWithoutValueIsReadAsNone)
{
    CSipContentType contentType("text/plain");
    ParamRef bare;
    SipError err;
    sip_initSipParam(bare.out(), &err);
    sip_setNameInSipParam(bare.get(), strdup("flag"), &err);
    SipHeader* core = const_cast<SipHeader*>(contentType.getCoreHeader());
    sip_listAppend(&static_cast<SipContentTypeHeader*>(core->pHeader)->slParam, bare.release(), &err);

    CBrvStr name("x");
    EXPECT_EQ(contentType.getParam(0, name), nullptr);
    EXPECT_STREQ(name.chars(), "");
    EXPECT_EQ(contentType.getParam("flag"), nullptr);
    EXPECT_EQ(contentType.setParam("flag", "on"), 0);
    EXPECT_STREQ(contentType.getParam("flag"), "on");
}

TEST(ContentType, IndexOutOfRangeIsTraced)
{
    Reports reports;
    CSipContentType contentType = withParams();
    CBrvStr name;
    EXPECT_EQ(contentType.getParam(-1, name), nullptr);
    EXPECT_EQ(contentType.getParam(2, name), nullptr);
    EXPECT_THAT(reports.traces, Each(EndsWith("[CSipContentType::getParam] Index is not valid")));
    EXPECT_EQ(reports.traces.size(), 2u);
}

TEST(ContentType, ParameterTextsWithLineBreaksAreRefused)
{
    Reports reports;
    CSipContentType contentType = withParams();
    EXPECT_EQ(contentType.setParam("a", "1\r\nVia: x"), -1);
    EXPECT_EQ(contentType.setParam("c\r\nX", "1"), -1);
    EXPECT_EQ(contentType.setParam("c", "1\nx"), -1);
    EXPECT_THAT(paramsOf(contentType), ElementsAre("a=1", "b=2"));
    EXPECT_EQ(reports.alarms.size(), 3u);
}

TEST(ContentType, OwnParameterValueHandedBackIsKept)
{
    CSipContentType contentType = withParams();
    EXPECT_EQ(contentType.setParam("a", contentType.getParam("a")), 0);
    EXPECT_STREQ(contentType.getParam("a"), "1");
}

TEST(ContentType, NullNamesAreRefused)
{
    Reports reports;
    CSipContentType contentType = withParams();
    EXPECT_EQ(contentType.getParam(static_cast<char const*>(nullptr)), nullptr);
    EXPECT_EQ(contentType.setParam(nullptr, "1"), -1);
    EXPECT_THAT(reports.traces, Each(HasSubstr("pcszParamLabel parameter is not valid")));
}

} // namespace
