// The credentials of a received request, judged against the stack's realm and stateless nonce.

#include "MessageTesting.h"

#include <sip/platform/support/Md5Digest.h>

using namespace testing_message;

namespace {

// Builds REGISTER requests with a Digest Authorization and reads the two verdicts found on the
// parsed credential. Both depend on the CMngData given to the CRequest: the realm is compared with
// the configured one, and the nonce with the MD5 of the Contact text that the request itself
// carries. The realm must therefore be configured before the request is built.
std::string withCredential(char const* realm, std::string const& nonce, std::string const& contacts)
{
    return request("REGISTER",
                   contacts + "Authorization: Digest username=\"ana\", realm=\"" + realm + "\", nonce=\"" +
                       nonce +
                       "\", uri=\"sip:example.net\", response=\"0123456789abcdef0123456789abcdef\"\n");
}

} // namespace

TEST(ReceivedCredentials, AcceptTheRealmInAnyCaseAndTheHashOfTheContactsAsNonce)
{
    Reports reports;
    CMngData mngData("/nonexistent/sipvorta.cfg");
    mngData.setStackAuthRealm("example.com");
    std::string const contact = "Contact: <sip:ana@192.0.2.10>\n";
    // A probe request without credentials supplies the Contact as the message prints it. The nonce
    // is hashed from that text and not from the wire line, which may be written differently.
    CRequest probe(decode(request("REGISTER", contact)), &mngData);
    CBrvStr text;
    ASSERT_EQ(probe.getContactAsString(0, text), 0);
    std::string const nonce = md5Hex(text.chars());

    // The third row shows that the nonce depends on the realm: the right hash under a foreign
    // realm still gives 0 for both.
    struct Case
    {
        char const* realm;
        std::string nonce;
        std::string contacts;
        char realmValid;
        char nonceValid;
    } const cases[] = {
        {"EXAMPLE.com", nonce, contact, 1, 1},
        {"example.com", "other", contact, 1, 0},
        {"elsewhere.org", nonce, contact, 0, 0},
        {"example.com", md5Hex(""), "", 1, 1},
    };
    for (Case const& c : cases) {
        CRequest r(decode(withCredential(c.realm, c.nonce, c.contacts)), &mngData);
        CSipAuthorization const* credential = r.getAuthorizationAtIndex(0);
        ASSERT_NE(credential, nullptr);
        EXPECT_EQ(credential->getRealmValidity(), c.realmValid) << c.realm << " " << c.nonce;
        EXPECT_EQ(credential->getNonceValidity(), c.nonceValid) << c.realm << " " << c.nonce;
    }
}

TEST(ReceivedCredentials, WithoutAConfiguredRealmNothingMatches)
{
    Reports reports;
    CMngData mngData("/nonexistent/sipvorta.cfg");
    // The same realm, nonce and missing Contact are accepted in the last row of the table above.
    // Here setStackAuthRealm was not called, and both verdicts are 0.
    CRequest r(decode(withCredential("example.com", md5Hex(""), "")), &mngData);
    CSipAuthorization const* credential = r.getAuthorizationAtIndex(0);
    ASSERT_NE(credential, nullptr);
    EXPECT_EQ(credential->getRealmValidity(), 0);
    EXPECT_EQ(credential->getNonceValidity(), 0);
}
