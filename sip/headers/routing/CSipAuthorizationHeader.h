#pragma once

#include <sip/headers/CSipHeader.h>
#include <sip/headers/CoreCalls.h>
#include <sip/headers/InstanceCount.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/stack/ParamLabels.h>

/// What one credential kind says of itself.
struct CredentialKind
{
    en_HeaderType type;
    char const* className;  ///< names the class in the alarm of a credential that cannot be made
    char const* dumpPrefix; ///< "Authorization: "
};

/// Base of the digest credentials that answer a challenge: Authorization (to a server) and
/// Proxy-Authorization (to a proxy). The parameters live in the core header, in their wire form.
/// Beside them the wrapper keeps what never travels: H(A1), computed by the authorization service,
/// and whether the realm and the nonce of a received credential passed the stack's checks. The
/// base draws no instance number (0); each kind counts its own.
class CSipAuthorizationHeader : public CSipHeader
{
public:
    char const* getUserName() const { return getParam(stack::USER_NAME_PARAM_LABEL); }
    char const* getRealm() const { return getParam(stack::REALM_PARAM_LABEL); }
    char const* getNonce() const { return getParam(stack::N_ONCE_PARAM_LABEL); }
    char const* getDigestUri() const { return getParam(stack::URI_PARAM_LABEL); }
    char const* getResponse() const { return getParam(stack::RESPONSE_PARAM_LABEL); }
    char const* getAlgorithm() const { return getParam(stack::ALGORITHM_PARAM_LABEL); }
    char const* getCNonce() const { return getParam(stack::C_N_ONCE_PARAM_LABEL); }
    char const* getOpaque() const { return getParam(stack::OPAQUE_PARAM_LABEL); }
    char const* getMessageQop() const { return getParam(stack::QOP_PARAM_LABEL); }
    char const* getNonceCount() const { return getParam(stack::N_ONCE_COUNT_PARAM_LABEL); }
    /// The setters store the value quoted, but for the algorithm, the qop and the nonce count
    /// (tokens); a value whose stored form is empty removes the parameter.
    int setUserName(char const* value) { return setParam(stack::USER_NAME_PARAM_LABEL, value, 1); }
    int setRealm(char const* value) { return setParam(stack::REALM_PARAM_LABEL, value, 1); }
    int setNonce(char const* value) { return setParam(stack::N_ONCE_PARAM_LABEL, value, 1); }
    int setDigestUri(char const* value) { return setParam(stack::URI_PARAM_LABEL, value, 1); }
    int setResponse(char const* value) { return setParam(stack::RESPONSE_PARAM_LABEL, value, 1); }
    int setAlgorithm(char const* value) { return setParam(stack::ALGORITHM_PARAM_LABEL, value, 0); }
    int setCNonce(char const* value) { return setParam(stack::C_N_ONCE_PARAM_LABEL, value, 1); }
    int setOpaque(char const* value) { return setParam(stack::OPAQUE_PARAM_LABEL, value, 1); }
    int setMessageQop(char const* value) { return setParam(stack::QOP_PARAM_LABEL, value, 0); }
    /// "nc" as 8 lower-case hexadecimal digits ("%08x"; -1 gives ffffffff), unquoted.
    int setNonceCount(int count);

    /// The first value of the parameter of that name (without regard to case), as stored and
    /// owned by the header; null, without trace, when there is none or the header holds no
    /// credential of the auth-parameter form.
    char const* getParam(char const* label) const;
    /// As the challenge's setParam; -1 without trace when the header holds no such credential.
    int setParam(char const* label, char const* value, char quoted);

    /// A credential of the auth-parameter form with username, realm, nonce, uri and response (the
    /// first missing one traced; a credential of the other form is silently not valid).
    bool isValid() const override;
    /// The kind's prefix, "Digest " and "label=value" for each parameter that is set, separated by
    /// ","; `out` is replaced, or the text traced when it is null.
    void dump(CBrvStr* out) const;
    /// Gives the credential its challenge with the scheme "Digest": 0, or -1 when the core
    /// refuses (alarmed, and the header let go).
    int initializeChallenge();

    void setNonceValidity(char valid) { m_cNonceValidity = valid; }
    void setRealmValidity(char valid) { m_cRealmValidity = valid; }
    /// 1 when the nonce of a received credential passed the request's nonce check.
    char getNonceValidity() const { return m_cNonceValidity; }
    /// 1 when the realm of a received credential is the stack's authentication realm.
    char getRealmValidity() const { return m_cRealmValidity; }

    /// H(A1) as 32 hexadecimal digits and a NUL, written and read by the digest code; a first
    /// character NUL means that it has not been computed.
    char m_szHA1[33] = {};

protected:
    CSipAuthorizationHeader(CredentialKind const& kind) : CSipHeader(kind.type), m_kind(&kind) {}
    CSipAuthorizationHeader(CredentialKind const& kind, CMessage const* message, unsigned int index)
        : CSipHeader(message, kind.type, index), m_kind(&kind)
    {}
    CSipAuthorizationHeader(CredentialKind const& kind, SipHeader const* core)
        : CSipHeader(core, kind.type), m_kind(&kind)
    {}
    /// Shares the other's core header, and carries its H(A1) and flags.
    CSipAuthorizationHeader(CredentialKind const& kind, CSipAuthorizationHeader const* other);
    CSipAuthorizationHeader(CSipAuthorizationHeader const& other) = default;
    CSipAuthorizationHeader& operator=(CSipAuthorizationHeader const& other) = delete;

    /// A new header's empty credential of the auth-parameter form; on a refusal the header is let
    /// go.
    void makeCredential();
    /// The base copy, then H(A1) and the flags when the copy holds a core header.
    void copyFrom(CSipAuthorizationHeader const& other);

private:
    sip::headers::Who who() const { return {getInstNumber(), "CSipAuthorizationHeader"}; }
    SipGenericCredential* credential() const;
    void takeExtras(CSipAuthorizationHeader const& other);

    CredentialKind const* m_kind;
    char m_cNonceValidity = 0;
    char m_cRealmValidity = 0;
};

/// A credential kind X: its counters and instance numbers, and its construction modes.
template <class X> class CredentialHeader : public CSipAuthorizationHeader, public InstanceCount<X>
{
public:
    unsigned int getInstNumber() const override { return this->instNumber(); }
    /// Deep copy of the other's core header, with its H(A1) and flags; the instance number stays.
    void copy(X const& other) { copyFrom(other); }

protected:
    CredentialHeader() : CSipAuthorizationHeader(X::kind) { makeCredential(); }
    CredentialHeader(CMessage const* message, unsigned int index)
        : CSipAuthorizationHeader(X::kind, message, index)
    {}
    explicit CredentialHeader(SipHeader const* core) : CSipAuthorizationHeader(X::kind, core) {}
    explicit CredentialHeader(X const* other) : CSipAuthorizationHeader(X::kind, other) {}
    CredentialHeader(CredentialHeader const& other) = default;
    CredentialHeader& operator=(CredentialHeader const& other)
    {
        if (this != &other)
            copy(static_cast<X const&>(other));
        return *this;
    }
};
