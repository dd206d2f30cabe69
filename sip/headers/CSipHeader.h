#pragma once

#include <sip/headers/CoreRef.h>
#include <sip/headers/PoolAllocated.h>
#include <sip/platform/parser/SipPool.h>

#include <array>
#include <utility>

class CMessage;

/// A shell that a message made over one of its own headers, for a live view to adopt; empty when
/// the shell could not be made (the view then holds no core header).
struct ViewedHeader
{
    HeaderShell shell;
};

/// Base of every header class: wraps one header of the parser core and decides how it holds it.
///
/// A header object holds its own shell over a counted body, in one of four modes: a new header of
/// its own, a deep copy of another header, a shared wrapper over another wrapper's body, or a live
/// view of a header inside a message (edits reach the message). Every mode that fails leaves the
/// object without a core header; it is then not valid, and nothing it is asked can crash.
class CSipHeader : public PoolAllocated
{
public:
    /// New mode: a new, empty core header of the kind.
    explicit CSipHeader(en_HeaderType kind);
    /// Deep copy of a core header (of any kind).
    explicit CSipHeader(SipHeader const* core);
    /// Deep copy of another wrapper's core header.
    CSipHeader(CSipHeader const& other);
    /// Shared wrapper: a shell of its own over the other's body, whose count is raised.
    explicit CSipHeader(CSipHeader const* other);
    /// Live view of the header of that kind at that index (0 is the first) in the message.
    CSipHeader(CMessage const* message, en_HeaderType kind, unsigned int index);
    /// Live view over the shell that a message made of its header.
    explicit CSipHeader(ViewedHeader viewed) : m_pSipHeader(std::move(viewed.shell)) {}
    virtual ~CSipHeader();

    /// Replaces the core header by a deep copy of the other's. The copy is made before the own
    /// header is let go, so copying an object into itself keeps it; a failure leaves none.
    void copy(CSipHeader const& other);
    CSipHeader& operator=(CSipHeader const& other);

    /// Deep-clones the core header into `out`, which the caller made with sip_initSipHeader and
    /// releases; 0, or -1 when there is none or the core refuses.
    virtual int getSipHeader(SipHeader* out) const;
    /// True when the object holds a core header with a body. Subclasses test more.
    virtual bool isValid() const;
    /// The instance number printed at the head of traces: 0 here, the class's own in subclasses.
    virtual unsigned int getInstNumber() const;

    /// The kind of the core header; SipHdrTypeAny when there is none.
    en_HeaderType getType() const { return m_pSipHeader ? m_pSipHeader->dType : SipHdrTypeAny; }
    /// The core header itself, borrowed (the message model hands it to the core); null when none.
    SipHeader* getCoreHeader() const { return m_pSipHeader.get(); }

    /// Raises the count of the given header's body: 0, or -1 (nothing changed) for null and for
    /// the kinds that no header class wraps (Accept-Contact, Reject-Contact, Request-Disposition,
    /// Any and beyond).
    static int incrRefCount(SipHeader* header);

    /// 1 when the kind is in the set, else 0. Authorization and WWW-Authenticate are both request
    /// and response headers; Reason and Any are in no set.
    static int isGeneralHeader(en_HeaderType kind);
    static int isReqHeader(en_HeaderType kind);
    static int isRespHeader(en_HeaderType kind);
    /// The kind's name for traces: its entry of Headers_As_String when it is in a set, else
    /// "unknown".
    static char const* HEADERS_AS_STRING(en_HeaderType kind);
    /// The names of the 83 kinds, in en_HeaderType order.
    static std::array<char const*, SipHeaderKindCount> const Headers_As_String;

protected:
    /// Deep copy of a core header that must be of the kind `wanted` (or one of its variants);
    /// a header of another kind gives an object without core header.
    CSipHeader(SipHeader const* core, en_HeaderType wanted);

    /// The base test of every getter and setter: a core header with a body.
    bool isBodyHeld() const { return m_pSipHeader && m_pSipHeader->pHeader; }
    SipHeader* coreHeader() const { return m_pSipHeader.get(); }
    /// Lets the core header go (a subclass whose construction failed half-way).
    void dropCoreHeader() { m_pSipHeader.reset(); }

private:
    CSipHeader() = default;
    HeaderShell m_pSipHeader;
};
