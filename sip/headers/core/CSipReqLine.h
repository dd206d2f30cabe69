#pragma once

#include <sip/headers/AddrSpecSlot.h>
#include <sip/headers/HeaderFamily.h>
#include <sip/headers/PoolAllocated.h>
#include <sip/stack/SipMethods.h>

class CRequest;

/// The request line of a SIP request: a method, a Request-URI and "SIP/2.0".
///
/// It wraps the parser core's request line itself (no SipHeader), in the construction modes of
/// the header family: new, deep copy, shared wrapper and live view of a request, whose edits reach
/// the request. The Request-URI is handed out as a view that the object owns, rebuilt whenever
/// the Request-URI is replaced or the line copied; a view taken before then is dead after it.
class CSipReqLine : public InstanceCount<CSipReqLine>, public PoolAllocated
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipReqLine",
        .made = SipHdrTypeAny,
        .viewed = SipHdrTypeAny,
        .dumpLabel = "Request-Line: ",
        .gateTrace = "[operator==(IN const CSipReqLine&, IN const CSipReqLine&)] A RequestLine parameter is "
                     "not valid",
    };
    static constexpr unsigned int INSTANCE_BASE = 0x7800;
    static inline int& m_iCSipReqLineCpt = m_iRollingCpt;

    /// A new line with "SIP/2.0" and an empty sip URI, without method (so not valid).
    CSipReqLine();
    /// A new line that shares the URI's address (an empty sip URI for none), then the method
    /// (16 sets none; `text` names an extension method, 0).
    CSipReqLine(stack::SipRequestMethod method, CSipAddrSpec const* uri, char const* text);
    /// The same with a deep copy of the URI.
    CSipReqLine(stack::SipRequestMethod method, CSipAddrSpec const& uri, char const* text);
    /// Live view of the request's own request line.
    explicit CSipReqLine(CRequest const* request);
    /// Shared wrapper over the other's line, which lives as long as either.
    explicit CSipReqLine(CSipReqLine const* other);
    explicit CSipReqLine(SipReqLine const* core);
    CSipReqLine(CSipReqLine const& other);
    ~CSipReqLine();
    CSipReqLine& operator=(CSipReqLine const& other);
    /// Makes this line a deep copy of the other's; an object may copy itself. A failure leaves none.
    void copy(CSipReqLine const& other);

    /// A line with a method text and a valid Request-URI.
    bool isValid() const;
    unsigned int getInstNumber() const { return instNumber(); }
    /// The core request line itself, borrowed; null when there is none.
    SipReqLine* getCoreReqLine() const { return m_line.get(); }

    /// The method text as the core holds it, null when none.
    char const* getMethodAsString() const;
    /// 1 to 15 for the table's methods (any case), 0 for another text, 16 for none.
    stack::SipRequestMethod getMethod() const;
    /// The Request-URI view, owned by the line; null when there is none.
    CSipAddrSpec* getRequestUri() const { return m_uri.view(); }
    /// 1 to 15 write the table's text, 0 the given text ("" without), 16 removes the method; a
    /// value outside 0 to 16 gives -1.
    int setMethod(stack::SipRequestMethod const& method, char const* text);
    /// The Request-URI becomes a deep copy of the given one.
    int setRequestUri(CSipAddrSpec const& uri);
    /// The Request-URI becomes the given object's own address, shared.
    int setRequestUriByRef(CSipAddrSpec const& uri);
    /// Clones the line into one that the caller made with sip_initSipReqLine: 0 or -1.
    int getSipReqLine(SipReqLine* out) const;

    /// The method, the Request-URI and "SIP/2.0", blank-separated, into `out`; traced when null.
    void dump(CBrvStr* out) const;

private:
    sip::headers::Who who() const { return {getInstNumber(), traits.className}; }
    bool usable(char const* method) const;
    /// Builds a new line whose Request-URI is `uri`'s address shared (`share`), a deep copy of it,
    /// or an empty sip URI when it holds none.
    void makeNew(CSipAddrSpec const* uri, bool share);
    void rebuildView() { m_uri.rebuild(m_line ? &m_line->pRequestUri : nullptr); }

    ReqLineRef m_line;
    AddrSpecSlot m_uri;
};

/// Equal methods (two extension methods by their texts, any case) and equal Request-URIs.
bool operator==(CSipReqLine const& a, CSipReqLine const& b);
bool operator!=(CSipReqLine const& a, CSipReqLine const& b);
