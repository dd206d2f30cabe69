#pragma once

// A header of a message: its kind and the body of that kind.

#include <sip/platform/parser/SipHeaderType.h>
#include <sip/platform/parser/SipParam.h>

/// A header: the shell of a kind and a pointer to that kind's body (a SipCounted of the kind's
/// body type, see SipHeaderKinds.h). The shell is never shared: it is malloc memory, made by
/// sip_initSipHeader and let go by its holder with sip_deleteSipHeader (or `free` after
/// sip_freeSipHeader). The body is counted and may be shared by several shells (a message's header
/// and its wrappers).
struct SipHeader
{
    en_HeaderType dType;
    void* pHeader;
};

/// A new body of the kind in a new shell (*header, malloc memory); kind SipHdrTypeAny makes a shell
/// without body. Kinds without a body type of their own yet give E_NOT_IMPLEMENTED.
SipBool sip_initSipHeader(SipHeader** header, en_HeaderType kind, SipError* err);
/// Drops the shell's reference on its body and clears it; the shell itself stays for `free`.
void sip_freeSipHeader(SipHeader* header);
/// sip_freeSipHeader, then lets go of the shell made by sip_initSipHeader, which the core may hand
/// out again (cheaper than `free`). Null is nothing.
void sip_deleteSipHeader(SipHeader* header);
/// Deep copy of the source's body into the destination, whose own body (if any) is released first.
SipBool sip_cloneSipHeader(SipHeader* to, SipHeader const* from, SipError* err);
/// Raises the count of the header's body (a shell over the same body may then be made).
SipBool sip_retainHeaderBody(SipHeader const* header, SipError* err);

namespace sip::core {
/// True when the header can be copied by copyHeader: its kind has a body type, or it is a shell of
/// kind SipHdrTypeAny without body.
bool copiable(SipHeader const& header);
/// A new shell (as sip_initSipHeader makes) with a deep copy of a copiable header, kind and body:
/// what sip_initSipHeader of a shell without body and sip_cloneSipHeader into it make, in one step.
/// Null when no shell could be had.
SipHeader* copyHeader(SipHeader const& from);
} // namespace sip::core

/// A header that the lenient decode refused: its kind, its name as it came and its value.
struct SipBadHeader : SipCounted
{
    en_HeaderType dType = SipHdrTypeUnknown;
    char* pName = nullptr;
    char* pBody = nullptr;
    ~SipBadHeader();
};
void sip_freeSipBadHeader(SipBadHeader* header);
