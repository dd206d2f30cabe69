#include <tcl.h>

/// Entry point called by Tcl when it loads the library: provides the package "sip" and nothing else.
extern "C" int Sip_Init(Tcl_Interp* interp)
{
    if (interp == nullptr) {
        return 0;
    }
    return Tcl_PkgProvideEx(interp, "sip", "4.0.017.008", nullptr);
}
