#pragma once

#include <sip/headers/HeaderFamily.h>
#include <sip/headers/HeaderParams.h>
#include <sip/platform/transport/CTransport.h>
#include <sip/stack/StackDefaults.h>

#include <optional>
#include <string>

/// The Via header: one hop of a request's path, a sent-protocol ("SIP/2.0/UDP"), a sent-by (host
/// and optional port) and parameters, of which branch, received, rport, maddr and ttl are typed.
///
/// The object keeps a cache of the sent-by's host and port. It is formed when the object is built
/// from an existing header, by setSentBy and by copy; an edit of the same body through another
/// wrapper does not reach it. Parameters that the class adds go first. The header "exists" for
/// every operation once it holds a body; only operator== needs the full isValid (a sent-protocol
/// and a sent-by), so a Via may be given its parameters before its sent-by.
class CSipVia : public HeaderFamily<CSipVia>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipVia",
        .made = SipHdrTypeVia,
        .viewed = SipHdrTypeVia,
        .dumpLabel = "Via: ",
        .gateTrace = "[operator==(IN const CSipVia&, IN const CSipVia&)] A Via parameter is not valid",
    };
    static const ParamListAccess paramAccess;
    static constexpr unsigned int INSTANCE_BASE = 0x7C00;
    static inline int& m_iCSipViaCpt = m_iRollingCpt;

    /// A new, empty Via: not valid until it has a sent-protocol and a sent-by.
    CSipVia() = default;
    /// A new Via over the transport (3 and 4 set none) with that sent-by (none for null).
    CSipVia(CTransport::_TransportProtocol transport, char const* sentBy);
    /// A new Via read from the text that serialize writes ("Via: " and anything before the
    /// sent-protocol is skipped): the transport, the sent-by, ttl, maddr, received and branch.
    explicit CSipVia(char const* text);
    /// Live view of the Via at that index in the message, 0 the topmost.
    explicit CSipVia(CMessage const* message, unsigned int index = 0);
    explicit CSipVia(SipHeader const* core);
    CSipVia(CSipVia const& other);
    explicit CSipVia(CSipVia const* other);
    ~CSipVia() override;
    CSipVia& operator=(CSipVia const& other);
    /// A deep copy of the other's header with its host and port; an object may copy itself.
    void copy(CSipVia const& other);

    /// Forms the host and port cache from the sent-by: the port after the last ':' (after the last
    /// ']' of an IPv6 host, which keeps its brackets), 5060 without one.
    void initSentByParameters();

    /// A sent-protocol and a sent-by.
    bool isValid() const override;

    /// The sent-by as the core holds it ("host:port"), null when none.
    char const* getSentBy() const;
    /// The host of the sent-by, owned by this object until the sent-by changes through it; null when none.
    char const* getSentByHost() const;
    /// The port of the sent-by; 5060 when it has none or the header does not exist.
    unsigned short getSentByPort() const;
    /// UDP, TCP or TLS from the word after the last '/' of the sent-protocol (any case); 4 otherwise.
    CTransport::_TransportProtocol getSentProtocol() const;
    /// Null or empty removes the sent-by; 0 or -1 (the cache then keeps its values).
    int setSentBy(char const* sentBy);
    /// "SIP/2.0/" and UDP, TCP or TLS; any other transport gives -1.
    int setSentProtocol(CTransport::_TransportProtocol transport);

    /// The first value of the first parameter of that name (any case), the core's own text; null
    /// when it has none. `found` (when given) tells whether that parameter exists.
    char const* getParam(char const* name, char* found) const;
    char const* getParam(char const* name) const { return getParam(name, nullptr); }
    /// A value replaces the first value of the first parameter of that name, in place, or adds the
    /// parameter first. Without value: `allowEmpty` 0 removes that first parameter; otherwise the
    /// valued parameters of that name are removed until a valueless one is met, which stays, and
    /// with `allowEmpty` 1 a valueless one is added when none stayed. 0 or -1.
    int setParam(char const* name, char const* value, char allowEmpty);
    int setParam(char const* name, char const* value) { return setParam(name, value, 0); }

    /// What a response's destination is chosen from (RFC 3261, 18.2.2; RFC 3581, 4): received,
    /// maddr and rport as getReceivedParam, getMAddrParam and getRportParam give them, read in one
    /// pass over the parameters; all empty when the header does not exist.
    struct ResponseTarget
    {
        char const* received = nullptr;
        char const* maddr = nullptr;
        unsigned short rport = 0;
    };
    ResponseTarget getResponseTarget() const;

    char const* getBranchParam() const;
    int setBranchParam(char const* branch);
    char const* getReceivedParam() const;
    int setReceivedParam(char const* received);
    char const* getMAddrParam() const;
    int setMAddrParam(char const* maddr);
    /// 1 when the branch begins with "z9hG4bK" (RFC 3261, 8.1.1.7), letter case counting.
    int hasMagicCookie() const;
    char const* getRportParamStr(char* found) const;
    int setRportParamStr(char const* rport);
    /// 1 when an rport without value is present (RFC 3581: the client asks for its source port).
    int hasRportParamEmpty() const;
    /// The rport value when it reads as 1 to 65535, else 0.
    unsigned short getRportParam() const;
    /// 0 removes the first rport, valued or not; another port writes it.
    int setRportParam(unsigned short port);
    /// Leaves the Via with a valueless rport, its valued ones before it removed.
    int setRportParamEmpty();
    /// The ttl when it reads as 0 to 255; 1 when absent or out of range; -1 when the header does not exist.
    int getTTLParam() const;
    /// 0 to 255 writes the ttl, any other value removes it.
    int setTTLParam(int ttl);

    /// Appends "Via: ", the sent-protocol, the sent-by and, in this order, ttl (unless 1), maddr,
    /// received, branch and rport; no other parameter. The text constructor reads it back.
    void serialize(CBrvStr& out) const;
    /// "Via: " and the Via replacing `out` when `first` is not 0, else ", " and the Via appended;
    /// traced when `out` is null.
    void dump(CBrvStr* out, char first) const;

private:
    HeaderParams params() const { return HeaderParams(coreHeader(), paramAccess, who()); }
    /// What follows "Via: " in serialize and dump.
    CBrvStr valueText() const;
    void readText(std::string_view text);

    std::optional<std::string> m_sentByHost;
    unsigned short m_usSentByPort = stack::DEFAULT_SIP_PORT;
};

/// Equal transports, hosts (any case), ports and ttls; maddr (any case), received (with case) and
/// branch (any case) where both have them; rport present in both or neither, with equal values.
bool operator==(CSipVia const& a, CSipVia const& b);
bool operator!=(CSipVia const& a, CSipVia const& b);
