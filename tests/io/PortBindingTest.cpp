/*
 * Checks the table in which CIOCom keeps, for a peer's address and advertised port, the port its
 * connection really comes from. The tests fill it directly with bindPort, or through receive(),
 * which decodes a request and gives it to bindPorts together with the source it came from. They
 * read it back with getFromMapByContactPort, where 0 means that nothing is bound, and as text with
 * dump(). The last test covers the reading of a port from a sent-by by itself.
 */
#include "IoTesting.h"

#include <sip/io/CReceptionContext.h>
#include <sip/platform/parser/SipCore.h>
#include <sip/platform/support/CBrvStr.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace io_test;

namespace {

class PortBinding : public ::testing::Test
{
protected:
    // Configuration and dispatcher are both null, so tests of this fixture may only use calls that
    // need neither.
    CIOCom ioCom{nullptr, nullptr};

    std::string dump()
    {
        CBrvStr out;
        ioCom.dumpPortBinding(out);
        return out.chars();
    }

    /// Binds what a request received from the source shows, as the receive road does.
    void receive(std::string const& text, char const* source, int sourcePort)
    {
        SipMessage* message = nullptr;
        SipError err = E_NO_ERROR;
        char* remainder = nullptr;
        SipEventContext decode{};
        // A failed assertion leaves only this helper; the test goes on and then fails on its
        // lookup too.
        ASSERT_TRUE(sip_decodeMessageWithoutCallback(
            text.c_str(), &message, 0x28, static_cast<SipU32bit>(text.size()), &remainder, &decode, &err))
            << err;
        std::free(remainder);
        CReceptionContext reception;
        reception.setAddress(source);
        reception.m_iPort = sourcePort;
        reception.m_eProtocol = CTransport::TLS;
        SipEventContext context{};
        // bindPorts gets the source through this pointer to a local, so the reception context has
        // to live until the call returns.
        context.pData = &reception;
        ioCom.bindPorts(message, &context);
        sip_freeSipMessage(message);
    }

    static std::string invite(char const* contact, char const* via)
    {
        return std::string("INVITE sips:bob@10.0.0.9 SIP/2.0\r\nVia: SIP/2.0/TLS ") + via +
               ";branch=z9hG4bK7\r\nFrom: <sips:alice@10.0.0.5>;tag=1\r\nTo: <sips:bob@10.0.0.9>\r\n"
               "Call-ID: c@d\r\nCSeq: 1 INVITE\r\nContact: <" +
               contact + ">\r\nContent-Length: 0\r\n\r\n";
    }
};

TEST_F(PortBinding, BindsThePortThatAPeerAdvertisesToItsConnection)
{
    ioCom.bindPort("10.0.0.5", 5061, 40000);

    EXPECT_EQ(ioCom.getFromMapByContactPort("10.0.0.5", 5061), 40000);
    EXPECT_EQ(ioCom.getFromMapByContactPort("10.0.0.6", 5061), 0);
    // The dump puts the connection's port before the advertised one, the reverse of bindPort's
    // arguments.
    EXPECT_EQ(dump(), "Port mapping: @ | port | contact \n10.0.0.5|40000|5061\n");
}

TEST_F(PortBinding, ANewConnectionOfThePeerReplacesTheOldOne)
{
    ioCom.bindPort("10.0.0.5", 5061, 40000);
    ioCom.bindPort("10.0.0.5", 5061, 40001);

    EXPECT_EQ(ioCom.getFromMapByContactPort("10.0.0.5", 5061), 40001);
    // The old connection may be reported closed after the new one is bound: taking away 40000 must
    // leave the entry that now leads to 40001.
    ioCom.unBindPort("10.0.0.5", 40000);
    EXPECT_EQ(ioCom.getFromMapByContactPort("10.0.0.5", 5061), 40001);
    EXPECT_EQ(dump(), "Port mapping: @ | port | contact \n10.0.0.5|40001|5061\n");

    ioCom.onRemoveConnection("10.0.0.5", 40001, CTransport::TLS);
    EXPECT_EQ(ioCom.getFromMapByContactPort("10.0.0.5", 5061), 0);
    // An empty table dumps as nothing at all, without the heading.
    EXPECT_EQ(dump(), "");
}

TEST_F(PortBinding, AClosedConnectionLosesEveryBinding)
{
    // Contact and Via named different ports: both lead to the one connection.
    ioCom.bindPort("10.0.0.5", 5061, 40000);
    ioCom.bindPort("10.0.0.5", 5071, 40000);
    ioCom.bindPort("10.0.0.7", 5061, 40000);

    ioCom.onRemoveConnection("10.0.0.5", 40000, CTransport::TCP);

    EXPECT_EQ(ioCom.getFromMapByContactPort("10.0.0.5", 5061), 0);
    EXPECT_EQ(ioCom.getFromMapByContactPort("10.0.0.5", 5071), 0);
    EXPECT_EQ(ioCom.getFromMapByContactPort("10.0.0.7", 5061), 40000);
}

TEST_F(PortBinding, BindsWhatAReceivedRequestShows)
{
    receive(invite("sips:alice@10.0.0.5:5063", "10.0.0.5:5063"), "10.0.0.5", 40000);
    EXPECT_EQ(ioCom.getFromMapByContactPort("10.0.0.5", 5063), 40000);

    // A Contact without port stands for the default port of its scheme.
    receive(invite("sips:alice@10.0.0.6", "10.0.0.6"), "10.0.0.6", 40002);
    EXPECT_EQ(ioCom.getFromMapByContactPort("10.0.0.6", 5061), 40002);

    // Nothing is bound when the peer connects from the port it advertises.
    receive(invite("sips:alice@10.0.0.8:5061", "10.0.0.8:5061"), "10.0.0.8", 5061);
    EXPECT_EQ(ioCom.getFromMapByContactPort("10.0.0.8", 5061), 0);
}

TEST_F(PortBinding, ReadsThePortOfAViaSentBy)
{
    struct Case
    {
        char const* sentBy;
        int port;
    };
    // 0 stands for no usable port: a bracketed address, a text that is no number, or a number
    // above 65535. The last case is too big for an int and must not wrap round into the valid
    // range.
    for (Case const& c :
         {Case{"10.0.0.5:5062", 5062}, Case{"10.0.0.5", 5061}, Case{"[::1]:5062", 0}, Case{"host:x", 0},
          Case{"host:65535", 65535}, Case{"host:65536", 0}, Case{"host:99999999999999999999", 0}}) {
        // data() gives the writable pointer that a string literal cannot give.
        std::string text = c.sentBy;
        EXPECT_EQ(sip_getPortFromSentBy(text.data()), c.port) << c.sentBy;
    }
}

} // namespace
