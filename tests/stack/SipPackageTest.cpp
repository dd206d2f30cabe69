/*
 * Loads the package into a fresh Tcl interpreter through Sip_Init and reads back, by evaluating
 * small Tcl scripts, what the interpreter then knows of it; a null interpreter is tried too.
 */
#include <sip/stack/SipPackage.h>

#include <gtest/gtest.h>

#include <string>

TEST(SipPackage, ProvidesThePackageSipToTheInterpreterThatLoadsIt)
{
    Tcl_Interp* interp = Tcl_CreateInterp();
    ASSERT_EQ(Sip_Init(interp), TCL_OK);
    ASSERT_EQ(Tcl_Eval(interp, "package present sip"), TCL_OK);
    EXPECT_EQ(std::string(Tcl_GetStringResult(interp)), "4.0.017.008");
    ASSERT_EQ(Tcl_Eval(interp, "info commands sip*"), TCL_OK);
    EXPECT_EQ(std::string(Tcl_GetStringResult(interp)), ""); // no command of its own
    Tcl_DeleteInterp(interp);
}

TEST(SipPackage, DoesNothingWithoutAnInterpreter)
{
    EXPECT_EQ(Sip_Init(nullptr), 0);
}
