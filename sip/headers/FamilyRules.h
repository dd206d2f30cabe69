#pragma once

// The rules that every class of the header family follows, the request and status lines (which
// wrap no SipHeader) included: the equality gate and the output of a dump.

#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/Trace.h>

namespace sip::headers {

/// The equality gate of X: the left operand's isValid(), then the right's; when either fails,
/// X's gate trace (X::traits.gateTrace, after the left operand's number when gateNumbered) and
/// false.
template <class X> bool passesGate(X const& a, X const& b)
{
    if (a.isValid() && b.isValid())
        return true;
    if (X::traits.gateNumbered)
        SIP_TRACE(X::traits.traceMask, "%4x %s", a.getInstNumber(), X::traits.gateTrace);
    else
        SIP_TRACE(X::traits.traceMask, "%s", X::traits.gateTrace);
    return false;
}

/// A dump's output: the text goes into `out`, or is traced after the instance number and a line
/// break (in the trace category `mask`) when there is no string.
inline void dumpOut(CBrvStr* out, CBrvStr const& text, unsigned int instNumber,
                    unsigned int mask = TRACE_STACK)
{
    if (out)
        *out = text;
    else
        SIP_TRACE(mask, "%4x \n%s", instNumber, text.chars());
}

/// The dump of a header that repeats and prints as one list: the first (bFirst not 0) begins
/// with the label and replaces `out`, the others begin with ", " and are appended.
inline void dumpListOut(CBrvStr* out, char bFirst, char const* label, char const* value,
                        unsigned int instNumber)
{
    CBrvStr text(bFirst ? label : ", ");
    text << value;
    if (!out)
        SIP_TRACE(TRACE_STACK, "%4x \n%s", instNumber, text.chars());
    else if (bFirst)
        *out = text;
    else
        *out += text;
}

} // namespace sip::headers
