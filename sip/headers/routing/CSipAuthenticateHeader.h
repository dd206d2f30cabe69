#pragma once

#include <sip/headers/CSipHeader.h>
#include <sip/headers/CoreCalls.h>
#include <sip/headers/InstanceCount.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/stack/ParamLabels.h>

/// What one challenge kind says of itself.
struct ChallengeKind
{
    en_HeaderType type;
    char const* className;  ///< names the class in the alarm of a challenge that cannot be made
    char const* dumpPrefix; ///< "WWW-Authenticate: "
};

/// Base of the digest challenges that a 401 (WWW-Authenticate) or a 407 (Proxy-Authenticate)
/// carries: the scheme "Digest" and its parameters, read and written by label. Values are kept in
/// their wire form: a getter gives a quoted value with its quotes. The base draws no instance
/// number (0); each kind counts its own.
class CSipAuthenticateHeader : public CSipHeader
{
public:
    char const* getRealm() const { return getParam(stack::REALM_PARAM_LABEL); }
    char const* getDomain() const { return getParam(stack::DOMAIN_PARAM_LABEL); }
    char const* getNonce() const { return getParam(stack::N_ONCE_PARAM_LABEL); }
    char const* getOpaque() const { return getParam(stack::OPAQUE_PARAM_LABEL); }
    char const* getStale() const { return getParam(stack::STALE_PARAM_LABEL); }
    char const* getAlgorithm() const { return getParam(stack::ALGORITHM_PARAM_LABEL); }
    char const* getQopOptions() const { return getParam(stack::QOP_PARAM_LABEL); }
    /// The setters store the value quoted, but for the algorithm (a token); a value whose stored
    /// form is empty removes the parameter.
    int setRealm(char const* value) { return setParam(stack::REALM_PARAM_LABEL, value, 1); }
    int setDomain(char const* value) { return setParam(stack::DOMAIN_PARAM_LABEL, value, 1); }
    int setNonce(char const* value) { return setParam(stack::N_ONCE_PARAM_LABEL, value, 1); }
    int setOpaque(char const* value) { return setParam(stack::OPAQUE_PARAM_LABEL, value, 1); }
    int setStale(char const* value) { return setParam(stack::STALE_PARAM_LABEL, value, 1); }
    int setAlgorithm(char const* value) { return setParam(stack::ALGORITHM_PARAM_LABEL, value, 0); }
    int setQopOptions(char const* value) { return setParam(stack::QOP_PARAM_LABEL, value, 1); }

    /// The first value of the parameter of that name (without regard to case), as stored and
    /// owned by the header; null when there is none, it has no value, or the header holds no
    /// challenge (traced).
    char const* getParam(char const* label) const;
    /// Replaces the first value of the parameter of that name, or adds the parameter after the
    /// others; the value is quoted first when `quoted` is not 0, and a value whose stored form is
    /// empty removes the parameter. 0 or -1.
    int setParam(char const* label, char const* value, char quoted);

    /// A challenge with a scheme, a realm and a nonce (the first missing one traced).
    bool isValid() const override;
    /// The kind's prefix (bFirst not 0, replacing `out`) or ", " (appended), then "Digest " and
    /// "label=value" for each parameter that is set, separated by ",".
    void dump(CBrvStr* out, char bFirst) const;
    /// Puts the scheme "Digest" into the challenge; -1 without challenge or when the core refuses
    /// (alarmed, and the header let go).
    int setSchemeInChallenge();
    /// 0 when the header holds a challenge with a scheme, else -1; changes nothing.
    int initializeAuthenticationTypeFromChallenge() const;

protected:
    CSipAuthenticateHeader(ChallengeKind const& kind) : CSipHeader(kind.type), m_kind(&kind) {}
    CSipAuthenticateHeader(ChallengeKind const& kind, CMessage const* message, unsigned int index)
        : CSipHeader(message, kind.type, index), m_kind(&kind)
    {}
    CSipAuthenticateHeader(ChallengeKind const& kind, SipHeader const* core)
        : CSipHeader(core, kind.type), m_kind(&kind)
    {}
    CSipAuthenticateHeader(ChallengeKind const& kind, CSipAuthenticateHeader const* other)
        : CSipHeader(static_cast<CSipHeader const*>(other)), m_kind(&kind)
    {}
    CSipAuthenticateHeader(CSipAuthenticateHeader const& other) = default;
    CSipAuthenticateHeader& operator=(CSipAuthenticateHeader const& other) = default;

    /// A new header's empty challenge with the scheme "Digest"; on a refusal the header is let go.
    void makeChallenge();

private:
    sip::headers::Who who() const { return {getInstNumber(), "CSipAuthenticateHeader"}; }
    /// The challenge of the header's body, or null when it holds none.
    SipGenericChallenge* challenge() const;

    ChallengeKind const* m_kind;
};

/// A challenge kind X: its counters and instance numbers, and its construction modes.
template <class X> class ChallengeHeader : public CSipAuthenticateHeader, public InstanceCount<X>
{
public:
    unsigned int getInstNumber() const override { return this->instNumber(); }
    /// Deep copy of the other's core header; the instance number stays.
    void copy(X const& other) { CSipHeader::copy(other); }

protected:
    ChallengeHeader() : CSipAuthenticateHeader(X::kind) { makeChallenge(); }
    ChallengeHeader(CMessage const* message, unsigned int index)
        : CSipAuthenticateHeader(X::kind, message, index)
    {}
    explicit ChallengeHeader(SipHeader const* core) : CSipAuthenticateHeader(X::kind, core) {}
    explicit ChallengeHeader(X const* other) : CSipAuthenticateHeader(X::kind, other) {}
    ChallengeHeader(ChallengeHeader const& other) = default;
    ChallengeHeader& operator=(ChallengeHeader const& other)
    {
        if (this != &other)
            copy(static_cast<X const&>(other));
        return *this;
    }
};
