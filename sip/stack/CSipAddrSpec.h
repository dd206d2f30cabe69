#pragma once

#include <sip/platform/parser/SipAddr.h>
#include <sip/platform/parser/SipHeader.h>
#include <sip/platform/parser/SipPool.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/transport/CTransport.h>
#include <sip/stack/CSipAddrSpecEscaping.h>
#include <sip/stack/SipMethods.h>
#include <sip/stack/ValueTables.h>

#include <optional>
#include <string>
#include <vector>

struct SipReqLine;
class CSipTelUrl;

namespace stack {

/// Kind of a URI as the library sees it (the core numbers its kinds otherwise).
enum SipAddrSpecType : int
{
    SipAddrSpecNone = 0,  ///< the object holds no address
    SipAddrSpecOther = 1, ///< any other absolute URI (a tel URL among them), held as one text
    SipAddrSpecSip = 2,
    SipAddrSpecSips = 3,
};

} // namespace stack

/// A SIP, SIPS or other URI over the parser core's address structure.
///
/// An object holds one counted reference on a core address, in one of two ways:
///   - its own address (new, from text, from a tel URL, or a deep copy);
///   - a shared one: a wrapper of a core address or of another object's, or a live view of the URI
///     inside a header. The count is raised by one, nothing is copied, and every edit made through
///     the object reaches all holders (the header and its message among them). The address lives
///     until its last holder lets go, so a view may outlive its header.
/// The plain (unescaped) user, password and URI-header texts are computed once and kept by the
/// object, not by the address: an edit made through another holder is not seen by a cache that is
/// already filled. No operation throws; failures give -1, null or an object that is not valid, with
/// a trace or an alarm. Every setter copies its argument before it changes anything, so an object's
/// own values may be handed back to it; a text with CR or LF is refused and the old value stays.
///
/// The operations that build on others call them through the virtual table, so a derived class that
/// overrides a getter or a setter changes every operation built on it.
class CSipAddrSpec
{
public:
    // --- construction (CSipAddrSpec.cpp) ---

    /// A new empty address of the kind (sip, sips or other); any other kind gives no address.
    explicit CSipAddrSpec(stack::SipAddrSpecType type);
    /// A new sip or sips URI from a plain user and password, a host and a port (5060 writes none).
    CSipAddrSpec(stack::SipAddrSpecType type, char const* user, char const* password, char const* host,
                 int const& port);
    /// A new URI parsed from a text: "sip:" and "sips:" (with case) by the core, any other scheme as
    /// one text. Null, empty, "sip:" or "sips:" alone, and a text with CR or LF give no address.
    explicit CSipAddrSpec(char const* text);
    /// A new other URI holding the tel URL; a null or invalid tel URL gives no address.
    explicit CSipAddrSpec(CSipTelUrl const* telUrl);
    /// Deep copy; the client data starts null.
    CSipAddrSpec(CSipAddrSpec const& other);
    /// Shared wrapper of a core address (its count raised): edits reach every holder.
    explicit CSipAddrSpec(SipAddrSpec const* address);
    /// Shared wrapper of another object's address; null or an object without address gives none.
    explicit CSipAddrSpec(CSipAddrSpec const* other);

    /// Live view of the URI inside a header's core structure (To, From, Refer-To, Referred-By,
    /// Contact, the routing and identity headers, Diversion and History-Info): shares the address that the
    /// header's body holds, so edits reach the header and its message, and the address lives until both have
    /// let go. A null header or body, or a kind that carries no address, traces "Invalid parameter"; a header
    /// without address (a star Contact) traces "Invalid addr-spec in parameter". In both cases the object
    /// holds no address.
    explicit CSipAddrSpec(SipHeader const* header);
    /// Live view of the Request-URI of a core request line; a null line or one without Request-URI
    /// traces "Invalid parameter".
    explicit CSipAddrSpec(SipReqLine const* requestLine);

    /// Live view of the URI of a header object (To, From, Contact, Refer-To, Referred-By, the route
    /// headers, History-Info, Diversion): the view of its core header above; null gives no address.
    template <class Header>
    requires requires(Header const* header) { header->getCoreHeader(); }
    explicit CSipAddrSpec(Header const* header)
        : CSipAddrSpec(static_cast<SipHeader const*>(header ? header->getCoreHeader() : nullptr))
    {}
    /// Live view of the Request-URI of a request-line object: the view of its core line above.
    template <class Line>
    requires requires(Line const* line) { line->getCoreReqLine(); }
    explicit CSipAddrSpec(Line const* line)
        : CSipAddrSpec(static_cast<SipReqLine const*>(line ? line->getCoreReqLine() : nullptr))
    {}

    virtual ~CSipAddrSpec();

    // Addresses come and go with every message, as its wrappers and its contexts: they are drawn
    // from the core's pool (a derived class is released with its own size, through the virtual
    // destructor).
    static void* operator new(std::size_t size) { return sip::core::poolAllocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept
    {
        sip::core::poolRelease(block, size);
    }

    /// Makes this object a deep copy of the other (its own address, caches dropped); copying an
    /// object onto itself changes nothing. On failure the object holds no address.
    void copy(CSipAddrSpec const& other);
    /// `copy`; the instance number and the client data stay this object's.
    CSipAddrSpec& operator=(CSipAddrSpec const& other);

    /// Deep copy of the address into one that the caller made and owns; 0, or -1 without address or
    /// when the core refuses.
    int getSipAddrSpec(SipAddrSpec* out) const;
    /// The address itself (shared, not counted for the caller), null when none: for the classes
    /// that hand it to the core.
    SipAddrSpec* getCoreAddrSpec() const { return m_pSipAddrSpec; }

    stack::SipAddrSpecType getType() const;
    /// Switches between sip (2) and sips (3) in place; -1 for any other kind, for an other URI and
    /// without address.
    int setType(stack::SipAddrSpecType type) const;
    /// The text of an other URI (the core's own string); null for sip and sips URIs.
    char const* getAbsoluteURI() const;

    /// A pointer that the application attaches; never read, copied or freed by the object.
    void setClientData(void* data);
    void* getClientData() const { return m_pClientData; }

    // --- user, password, host and port (CSipAddrSpec.cpp) ---

    /// Sets the user: `escaped` 0 takes a plain text (escaped for the core, kept as the plain
    /// cache), non-zero an already escaped one. Null or empty removes the user.
    virtual int setUser(char const* user, char escaped);
    virtual int setUserWithEscapedChars(char const* user);
    /// The user: `plain` non-zero unescaped (kept by the object), 0 as stored. Null when none.
    virtual char const* getUser(char plain) const;
    virtual char const* getUserWithEscapedChars() const;
    virtual int setPassword(char const* password, char escaped);
    virtual int setPasswordWithEscapedChars(char const* password);
    virtual char const* getPassword(char plain) const;
    virtual char const* getPasswordWithEscapedChars() const;
    /// Null or empty removes the host.
    virtual int setHost(char const* host);
    virtual char const* getHost() const;
    /// A port outside 0 to 65535 counts as 5060; the scheme's default port removes the written one.
    virtual int setPort(int const& port);
    /// The written port, or the scheme's default (5060, 5061).
    virtual int getPort() const;

    // --- URI parameters (CSipAddrSpecParams.cpp) ---

    /// "transport": TLS with `force` 0 writes nothing; 3 and 4 write the name without value.
    virtual int setTransportParam(CTransport::_TransportProtocol protocol, char force);
    virtual int setTransportParamAsString(char const* transport);
    /// TLS for every sips URI; UDP when absent; 4 for a name that is none of the three.
    virtual CTransport::_TransportProtocol getTransportParam() const;
    virtual char const* getTransportParamAsString() const;
    virtual int setUserParam(stack::SipUserParam user);
    /// 0 ("phone") or 1 (anything else, absent included).
    virtual stack::SipUserParam getUserParam() const;
    virtual int setMethodParam(stack::SipRequestMethod method);
    /// INVITE when absent; 0 for a name that is no method.
    virtual stack::SipRequestMethod getMethodParam() const;
    /// 0 to 255 writes "ttl", any other value deletes it.
    virtual int setTTLParam(int ttl);
    /// 1 when absent or outside 0 to 255.
    virtual int getTTLParam() const;
    virtual int setMAddrParam(char const* maddr);
    virtual char const* getMAddrParam() const;
    virtual int haslrParam() const;
    virtual int setlrParam();
    virtual int removelrParam();
    virtual int setbncParam();
    /// The first value of the first parameter of that name (any case); null when none or valueless.
    virtual char const* getParam(char const* name) const;
    /// A non-empty value sets the first value (a new parameter goes first), "" leaves the parameter
    /// without value, null deletes it.
    virtual int setParam(char const* name, char const* value);

    // --- URI headers and trunk data (CSipAddrSpecHeaders.cpp) ---

    /// Appends one header item "name=value" (plain with `escaped` 0); no text changes nothing.
    virtual int appendHeader(char const* header, char escaped);
    virtual int appendHeaderWithEscapedChars(char const* header);
    /// The cursor over the plain header items: first, next, current; null past the last.
    virtual char const* getFirstHeader() const;
    virtual char const* getNextHeader() const;
    virtual char const* getCurrentHeader() const;
    /// The header part as stored, without "?" (the core's own string).
    virtual char const* getHeadersWithEscapedChars() const;
    virtual int removeHeaders();
    /// The user part from a user, a trunk group (";tgrp=") and a trunk context (";trunk-context=").
    /// `escaped` is accepted and not used: the composed text is plain.
    virtual int setUser(char const* user, char const* trunkGroup, char const* trunkContext, char escaped);

    // --- comparison (CSipAddrSpecCompare.cpp) ---

    /// RFC 3261, 19.1.4, on what the getters give: 1 when equal, else 0.
    virtual int operator==(CSipAddrSpec const& other);
    virtual int operator!=(CSipAddrSpec const& other);
    virtual int operator==(CSipAddrSpec const& other) const;
    virtual int operator!=(CSipAddrSpec const& other) const;
    /// 1 when the object holds an address of a known kind.
    virtual int isValid() const;

    // --- text forms (CSipAddrSpecText.cpp) ---

    /// The URI as text into the string, or to standard error (password masked) when it is null.
    virtual void dump(CBrvStr* out) const;

    virtual unsigned int getInstNumber() const;

    int IsPortPresent() const;
    /// The core parameter of that name (any case), counted for the caller, who releases it with
    /// sip_freeSipParam; its position in the URL's list goes to `position`. Null when none.
    SipParam* getSipParam(char const* name, unsigned int& position) const;

    int getTrunkGroupFromUser(CBrvStr& out) const;
    int getTrunkContextFromUser(CBrvStr& out) const;
    /// The URI as text: `append` 0 replaces the string's content, non-zero appends to it. -1 without
    /// address (the string untouched) or when the text cannot be formed.
    int getAddrSpecAsString(CBrvStr& out, char append) const;
    /// Replaces the URI by the one a text gives: "sip:"/"sips:" texts get a new address of the
    /// object's own (a live view is detached), any other text turns the shared address into an other
    /// URI in place. A failed parse leaves the object without address.
    int setAddrSpecFromString(char const* text);
    /// The header-escaped form of a text (empty for null).
    void escapedHeader(char const* text, CBrvStr& out) const;
    /// The unescaped form of a text; null leaves the string untouched.
    void unescapedString(char const* text, CBrvStr& out) const;

    /// 1 when the core recognises the address as a tel URL.
    int isTelUrl() const;
    /// "sip:" or "sips:", the plain user and password, the host and a port other than 5060.
    int getCanonicalForm(CBrvStr& out) const;

    /// An object's number is INST_BASE plus its draw of the rolling counter (1 to 256, then 0).
    static constexpr unsigned int INST_BASE = 0x8700;
    static unsigned long getCurrentNb() { return m_ulCurrentNb; }
    static unsigned long getTotalNb() { return m_ulTotalNb; }
    static int updateInstCount();

    static unsigned long m_ulCurrentNb;
    static unsigned long m_ulTotalNb;
    static int m_iCSipAddrSpecCpt;

protected:
    /// Prepares a sip or sips address for an edit, making its empty URL when it has none; -1 for an
    /// other URI (traced).
    int checkType();

    /// The URL of a sip or sips address, or null.
    SipUrl* url() const;
    /// Alarm about a refused core call: "%4x [CSipAddrSpec::op] function FAILED => error".
    void alarm(int level, char const* operation, char const* function, SipError error) const;
    /// Trace "%4x [CSipAddrSpec::op] text" at TRACE_STACK.
    void trace(char const* operation, char const* text) const;

private:
    /// Counts the object and draws its number; every constructor starts here.
    struct Counted
    {};
    explicit CSipAddrSpec(Counted);
    /// Shares an address found in a holder (count raised); `holderPresent` false or a null address
    /// leave the object without one, with the live-view traces.
    void shareView(bool holderPresent, SipAddrSpec* address);
    /// Holds this reference from now on (the old one is released).
    void hold(SipAddrSpec* address);
    void release();
    void dropCaches();
    /// The common road of user and password.
    int setUserInfo(char const* operation, char const* text, char escaped, stack::uri::Component component,
                    std::optional<std::string>& cache, SipBool (*set)(SipUrl*, char*, SipError*),
                    char const* function);
    char const* getUserInfo(char const* operation, char plain, std::optional<std::string>& cache,
                            char* SipUrl::*field) const;
    int getTrunkValue(char const* operation, char const* label, char const* traceLabel, CBrvStr& out) const;

    SipAddrSpec* m_pSipAddrSpec = nullptr;
    mutable std::optional<std::string> m_plainUser;
    mutable std::optional<std::string> m_plainPassword;
    mutable std::optional<std::vector<std::string>> m_plainHeaders;
    mutable unsigned int m_uiHeaderCursor = 0;
    void* m_pClientData = nullptr;
    unsigned int m_uiInstCpt = 0;
};

/// A sip or sips URI; false for null and for any other kind.
inline bool isSipUri(CSipAddrSpec const* uri)
{
    return uri && (uri->getType() == stack::SipAddrSpecSip || uri->getType() == stack::SipAddrSpecSips);
}
