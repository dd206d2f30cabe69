// A message's side of the send road: its checks, its suspension for DNS, its re-targeting after
// resolution, and the report of a failure to its owner.

#include "MessageTesting.h"

#include <sip/message/MessageOwners.h>

#include <arpa/inet.h>

using namespace testing;
using namespace testing_message;

namespace {

/// Records what the owners are told, for the test's lifetime.
class SendRoad : public Test
{
protected:
    // The owners are one shared set of callbacks, so they are saved before they are replaced and
    // put back by the destructor; otherwise later tests would still report into this fixture. The
    // list is emptied because it is static and outlasts each test.
    SendRoad() : m_saved(sip::message::owners())
    {
        failures().clear();
        sip::message::owners().transactionSendFailed = [](CTransaction*, CMessage*,
                                                          stack::SipResponseValue code) {
            failures().push_back(code);
        };
        // A dialog's failure is stored negated, so that one list tells both owners apart: 404 came
        // through the transaction, -404 through the dialog.
        sip::message::owners().dialogSendFailed = [](CDialog*, CMessage*, stack::SipResponseValue code) {
            failures().push_back(-code);
        };
    }
    ~SendRoad() override { sip::message::owners() = m_saved; }
    static std::vector<int>& failures()
    {
        static std::vector<int> told;
        return told;
    }

    // A made-up address that only has to be non-null. The recording callbacks ignore it, and
    // nothing may dereference it.
    CTransaction* const transaction = reinterpret_cast<CTransaction*>(0x40);

private:
    sip::message::MessageOwners m_saved;
};

sockaddr_in6 mapped(char const* ipv4, unsigned short port)
{
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(port);
    std::string const text = std::string("::ffff:") + ipv4;
    inet_pton(AF_INET6, text.c_str(), &address.sin6_addr);
    return address;
}

TEST_F(SendRoad, AMessageWaitingForDnsIsNotSentAgain)
{
    auto ok = received<CResponse>(sample("ok.sip"));
    ok->setAdnsInProgress(1);
    Reports reports;
    EXPECT_EQ(ok->send(), 0);
    EXPECT_THAT(reports.traces, Not(Contains(HasSubstr("sip_sendMessage"))));
}

TEST_F(SendRoad, RefusesWhatCannotBeSent)
{
    Reports reports;
    CRequest invalid(nullptr, &configuration());
    EXPECT_EQ(invalid.send(), -1);
    auto ok = received<CResponse>(sample("ok.sip"));
    EXPECT_EQ(ok->send("edge.example.net", 5060, CTransport::UDP), -1); // only an IPv4 literal
    ok->setProtocol(CTransport::RESERVED);
    EXPECT_EQ(ok->send(), -1);
    // ElementsAre allows exactly one alarm, so the two refusals before this one must raise none.
    EXPECT_THAT(reports.alarms, ElementsAre(EndsWith("[CMessage::send] Invalid protocol")));
    EXPECT_THAT(reports.traces, Contains(EndsWith("[CMessage::send] SipMessage is not valid")));
}

TEST_F(SendRoad, AResolvedResponseTakesTheAddressAndPort)
{
    auto ok = received<CResponse>(sample("ok.sip"));
    ok->setRemoteHost("edge.example.net");
    ok->setAdnsInProgress(1);
    EXPECT_EQ(ok->updateAfterDnsResolution(mapped("198.51.100.7", 5070)), 1);
    EXPECT_STREQ(ok->getRemoteHost(), "198.51.100.7"); // an IPv4 text, not the mapped form
    EXPECT_EQ(ok->getRemotePort(), 5070);
    EXPECT_EQ(ok->isAdnsInProgress(), 0);

    // Port and family stay 0 here, so the address alone makes this a usable answer.
    sockaddr_in6 v6{};
    inet_pton(AF_INET6, "2001:db8::7", &v6.sin6_addr);
    EXPECT_EQ(ok->updateAfterDnsResolution(v6), 1);
    EXPECT_STREQ(ok->getRemoteHost(), "2001:db8::7");
    EXPECT_EQ(ok->getRemotePort(), 5070); // no port in the answer keeps the port
}

TEST_F(SendRoad, AnEmptyAnswerFailsTheMessageWith404)
{
    auto ok = received<CResponse>(sample("ok.sip"));
    // The parent decides who hears of the failure: with a transaction set, the code arrives as
    // plain 404.
    ok->setParentTransaction(transaction);
    ok->setRemoteHost("edge.example.net");
    EXPECT_EQ(ok->updateAfterDnsResolution(sockaddr_in6{}), 0);
    EXPECT_STREQ(ok->getRemoteHost(), "edge.example.net");
    EXPECT_THAT(failures(), ElementsAre(404));
}

TEST_F(SendRoad, TheDnsCompletionReportsAMissingAnswerAndLetsGo)
{
    auto* ok = new CResponse(decode(sample("ok.sip")), &configuration());
    ok->setParentDialog(reinterpret_cast<CDialog*>(0x50));
    // The count is 1 from new, 2 after this line and 1 again once the callback has let go; release
    // drops the last. Without this line the callback would drop the test's own reference.
    ok->incrRef();                    // the network callback's reference for the query
    CMessage::fnCallBackAfterDns(ok); // no communicator, so no answer
    EXPECT_THAT(failures(), ElementsAre(-404));
    EXPECT_EQ(ok->getRef(), 1);
    CMessage::release(ok);
    CMessage::fnCallBackAfterDns(nullptr);
}

} // namespace
