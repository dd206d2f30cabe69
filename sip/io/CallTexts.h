#pragma once

#include <sip/stack/SipMethods.h>

namespace sip::io {

/// The method's name for a trace; "" for a value outside the table.
inline char const* methodText(stack::SipRequestMethod method)
{
    return method >= 0 && method < stack::SipRequestMethodCount ? stack::SipRequestMethodChars[method] : "";
}

} // namespace sip::io
