/*
 * Converts bytes with Tcl to the system encoding and masks the SRTP keys in the converted copy.
 */
#include <sip/io/SrtpKeyMask.h>

#include <sip/platform/support/SrtpKeyMask.h>

#include <tcl.h>

namespace sip::io {

std::string traceText(char const* text, std::size_t length)
{
    Tcl_DString converted;
    Tcl_UtfToExternalDString(nullptr, text, static_cast<int>(length), &converted);
    std::string result(Tcl_DStringValue(&converted), static_cast<std::size_t>(Tcl_DStringLength(&converted)));
    // The result already holds its own copy of the bytes.
    Tcl_DStringFree(&converted);
    sip::support::maskSrtpKeysIn(result);
    return result;
}

} // namespace sip::io
