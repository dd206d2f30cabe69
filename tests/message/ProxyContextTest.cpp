// The proxy context of a message: the context of the exchange on the other side of a proxy that
// received one request and forwarded another, and of the responses that answer them.

#include "MessageTesting.h"

using namespace testing_message;
using ::testing::Contains;

namespace {

/// A request or response of ana (tag a1) to bob (tag b1) whose top Via has the branch.
std::string between(std::string const& startLine, std::string const& method, std::string const& branch)
{
    return startLine + "\nVia: SIP/2.0/UDP 192.0.2.10:5060;branch=" + branch +
           "\n"
           "From: <sip:ana@example.com>;tag=a1\n"
           "To: <sip:bob@example.net>;tag=b1\n"
           "Call-ID: c1@192.0.2.10\n"
           "CSeq: 1 " +
           method + "\nContent-Length: 0\n\n";
}

std::string requestText(std::string const& method, std::string const& branch)
{
    return between(method + " sip:bob@example.net SIP/2.0", method, branch);
}

/// A received request that the test holds by its maker's reference.
CRequest* receivedRequest(std::string const& method, std::string const& branch)
{
    return new CRequest(decode(requestText(method, branch)), &configuration());
}

/// "local URI;tag | remote URI;tag | transaction key".
std::string sides(CContextID const& context)
{
    auto uri = [](CSipAddrSpec const* address) {
        CBrvStr text;
        if (address)
            address->dump(&text);
        return std::string(text.chars());
    };
    auto text = [](char const* value) {
        return std::string(value ? value : "-");
    };
    return uri(context.getLocalAddress()) + ";" + text(context.getLocalTag()) + " | " +
           uri(context.getRemoteAddress()) + ";" + text(context.getRemoteTag()) + " | " +
           text(context.getTransactionKey());
}

std::string traceOf(CMessage const& message, char const* text)
{
    char head[32];
    std::snprintf(head, sizeof head, "%lX ", message.getInstNumber());
    return head + std::string(text);
}

struct ProxyContext : ::testing::Test
{
    ~ProxyContext() override
    {
        CMessage::release(inbound);
        CMessage::release(outbound);
    }

    /// The proxy context of the message: its result and its sides.
    std::pair<int, std::string> of(CMessage const& message)
    {
        CContextID out;
        int const result = message.getProxyContext(out);
        return {result, sides(out)};
    }

    Reports reports;
    CRequest* inbound = receivedRequest("INVITE", "z9hG4bK1");
    CRequest* outbound = receivedRequest("INVITE", "z9hG4bK2");
};

} // namespace

TEST_F(ProxyContext, OfAPlainRequestIsItsOwnSeenFromTheOtherParty)
{
    std::string const own = sides(*inbound->getContext());
    EXPECT_EQ(own, "sip:bob@example.net;b1 | sip:ana@example.com;a1 | z9hG4bK1");
    EXPECT_EQ(of(*inbound),
              std::make_pair(0, std::string("sip:ana@example.com;a1 | sip:bob@example.net;b1 | z9hG4bK1")));
    EXPECT_THAT(reports.traces,
                Contains(traceOf(*inbound, "[CRequest::getProxyContext] Compute proxy context")));
    EXPECT_EQ(sides(*inbound->getContext()), own);

    // Asked into its own context, the request turns it round once.
    EXPECT_EQ(inbound->getProxyContext(*inbound->getContext()), 0);
    EXPECT_EQ(sides(*inbound->getContext()), "sip:ana@example.com;a1 | sip:bob@example.net;b1 | z9hG4bK1");
}

TEST_F(ProxyContext, OfAReceivedRequestIsTheContextOfTheRequestItForwarded)
{
    inbound->addProxiedRequest(outbound);
    EXPECT_EQ(of(*inbound), std::make_pair(0, sides(*outbound->getContext())));
    EXPECT_THAT(
        reports.traces,
        Contains(traceOf(*inbound, "[CRequest::getProxyContext] Get proxy context from proxied request")));

    // A first forwarded request without a valid context gives none.
    CRequest* early = receivedRequest("OPTIONS", "z9hG4bK3");
    CRequest* unsent =
        new CRequest(static_cast<CResponse*>(nullptr), static_cast<CTransaction*>(nullptr), &configuration());
    early->addProxiedRequest(unsent);
    CMessage::release(unsent);
    CContextID out;
    out.setLocalTag("kept");
    EXPECT_EQ(early->getProxyContext(out), -1);
    EXPECT_STREQ(out.getLocalTag(), "kept");
    CMessage::release(early);
}

TEST_F(ProxyContext, OfAForwardedRequestIsTheContextItWasReceivedUnder)
{
    EXPECT_EQ(outbound->setReceivedContext(inbound), 0);
    EXPECT_EQ(of(*outbound), std::make_pair(0, sides(*inbound->getContext())));
    EXPECT_THAT(reports.traces, Contains(traceOf(*outbound, "[CRequest::getProxyContext] Get proxy context "
                                                            "from received context")));

    // A received request without a valid context, or none, gives no received context.
    CRequest* unsent =
        new CRequest(static_cast<CResponse*>(nullptr), static_cast<CTransaction*>(nullptr), &configuration());
    EXPECT_EQ(outbound->setReceivedContext(unsent), -1);
    EXPECT_EQ(outbound->setReceivedContext(nullptr), -1);
    CMessage::release(unsent);
}

TEST_F(ProxyContext, OfACancelIsThatOfTheRequestItCancels)
{
    outbound->setReceivedContext(inbound);
    CRequest* cancel = receivedRequest("CANCEL", "z9hG4bK2");
    cancel->setCancelledRequest(outbound);
    EXPECT_EQ(of(*cancel), std::make_pair(0, sides(*inbound->getContext())));
    EXPECT_THAT(
        reports.traces,
        Contains(traceOf(*cancel, "[CRequest::getProxyContext] Get proxy context of the cancelled request")));
    CMessage::release(cancel);
}

TEST_F(ProxyContext, OfAResponseIsTheKeptContextOfTheResponseItForwards)
{
    auto upstream = received<CResponse>(between("SIP/2.0 200 OK", "INVITE", "z9hG4bK2"));
    CResponse ours(inbound, static_cast<CTransaction*>(nullptr), &configuration());
    ours.setProxiedContext(upstream.get());
    EXPECT_EQ(of(ours), std::make_pair(0, sides(*upstream->getContext())));
    EXPECT_THAT(reports.traces, Contains(traceOf(ours, "[CResponse::getProxyContext] Get proxy context")));

    // Emptied for a new creation, the response forwards nothing any more.
    ours.freeAttributes();
    EXPECT_EQ(ours.getProxiedContext(), nullptr);
}

TEST_F(ProxyContext, OfAResponseWithoutKeptContextIsItsOwnTurnedWithTheTransactionOfItsRequest)
{
    // A 200 received for the forwarded INVITE: the other side's transaction is the received INVITE's.
    auto answer = received<CResponse>(between("SIP/2.0 200 OK", "INVITE", "z9hG4bK2"));
    EXPECT_EQ(sides(*answer->getContext()), "sip:ana@example.com;a1 | sip:bob@example.net;b1 | z9hG4bK2");
    EXPECT_EQ(of(*answer),
              std::make_pair(0, std::string("sip:bob@example.net;b1 | sip:ana@example.com;a1 | z9hG4bK2")));
    EXPECT_THAT(reports.traces,
                Contains(traceOf(*answer, "[CResponse::getProxyContext] Compute proxy context")));

    outbound->setReceivedContext(inbound);
    answer->setPreviousRequest(outbound);
    EXPECT_EQ(of(*answer),
              std::make_pair(0, std::string("sip:bob@example.net;b1 | sip:ana@example.com;a1 | z9hG4bK1")));
}
