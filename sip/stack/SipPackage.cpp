/*
 * Registers the package with the Tcl interpreter that loads the library.
 */
#include <sip/stack/SipPackage.h>

extern "C" int Sip_Init(Tcl_Interp* interp)
{
    if (interp == nullptr) {
        return 0;
    }
    return Tcl_PkgProvideEx(interp, "sip", "4.0.017.008", nullptr);
}
