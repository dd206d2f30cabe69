#include "IoTesting.h"

#include <sip/platform/support/Host.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace io_test;

namespace {

/// An application's configuration that answers the TLS questions itself and records the reports.
class ApplicationConfiguration : public LoopbackConfiguration
{
public:
    int onConfigCertificate(ssl_ctx_st*) override { return 0; }
    int onGetSSLCtxParam(char const* remote, int* mutual, int* enabled, int*, char*) override
    {
        asked.push_back(remote);
        *mutual = 1;
        *enabled = 0;
        return 7;
    }
    void sipTlsErrorEvent(char const* remote, char const* error) override
    {
        errors.push_back(std::string(remote) + " " + error);
    }
    void updateTransportQuarantineIPAddress(char const* address, int status) const override
    {
        quarantines.push_back(std::string(address) + " " + std::to_string(status));
    }

    std::vector<std::string> asked;
    std::vector<std::string> errors;
    mutable std::vector<std::string> quarantines;
};

TEST(TransportEvents, LeavesTheAnswersOfAPlainConfigurationAsTheyAre)
{
    auto mng = loopbackConfiguration();
    CIOCom ioCom(mng.get(), nullptr);
    int mutual = 0;
    int enabled = 1;
    int checkCA = 1;
    char name[CMessageReceiver::PEER_NAME_SIZE] = "peer.test";

    EXPECT_EQ(ioCom.onConfigCertificate(nullptr), -4);
    EXPECT_EQ(ioCom.onGetSSLCtxParam("10.0.0.9", &mutual, &enabled, &checkCA, name), 0);
    EXPECT_EQ(mutual, 0);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(ioCom.onCheckIsTLSMutual(), 0);
    EXPECT_EQ(ioCom.onCheckIsMultiSSLCtx(), 0);
    mng->setTLSMutual(true);
    mng->setMultiSSLCtx(true);
    EXPECT_EQ(ioCom.onCheckIsTLSMutual(), 1);
    EXPECT_EQ(ioCom.onCheckIsMultiSSLCtx(), 1);
    EXPECT_EQ(ioCom.onLinkDown("10.0.0.9", 5060), 0);
}

TEST(TransportEvents, HandsTheQuestionsAndReportsToTheApplication)
{
    ApplicationConfiguration mng;
    CIOCom ioCom(&mng, nullptr);
    int mutual = 0;
    int enabled = 1;
    int checkCA = 1;
    char name[CMessageReceiver::PEER_NAME_SIZE] = "peer.test";

    EXPECT_EQ(ioCom.onConfigCertificate(nullptr), 0);
    EXPECT_EQ(ioCom.onGetSSLCtxParam("10.0.0.9", &mutual, &enabled, &checkCA, name), 7);
    EXPECT_EQ(mutual, 1);
    EXPECT_EQ(enabled, 0);
    ioCom.sipTlsErrorEvent("10.0.0.9", "certificate verify failed");
    ioCom.onQuarantineIPAddr("10.0.0.7", 1);

    EXPECT_EQ(mng.asked, std::vector<std::string>{"10.0.0.9"});
    EXPECT_EQ(mng.errors, std::vector<std::string>{"10.0.0.9 certificate verify failed"});
    EXPECT_EQ(mng.quarantines, std::vector<std::string>{"10.0.0.7 1"});
}

TEST(TransportEvents, TakesANewOwnAddressAsTheHostsIpv4Address)
{
    auto mng = loopbackConfiguration();
    CIOCom ioCom(mng.get(), nullptr);
    std::string const ipv6 = get_host_address_v6();

    EXPECT_EQ(ioCom.onIPAddrChanged("10.1.1.2"), 0);
    EXPECT_STREQ(get_host_address(), "10.1.1.2");
    EXPECT_EQ(get_host_address_v6(), ipv6);
    set_host_address(nullptr);
}

} // namespace
