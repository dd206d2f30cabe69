#pragma once

#include <tcl.h>

/// Entry point called by Tcl when it loads the library: provides the package "sip" and nothing
/// else. A null interpreter gives 0; otherwise the result of providing the package.
extern "C" int Sip_Init(Tcl_Interp* interp);
