// Any fixture of a lower layer with the commands of the command layers no
// lower fixture registers (the core's, the interpreter's utilities, the
// dataset files'): WithCommands<ScreenTest> types set, error or use as a
// session would.
#pragma once
#include "core/cmd/install.h"
#include "fileio/cmd/install.h"
#include "interp/cmd/install.h"

inline void command_layers_install()
{
    static bool once = false;
    if (once) return;
    once = true;
    core_cmd_install();
    interp_cmd_install();
    fileio_cmd_install();
}

template <class Base>
class WithCommands : public Base {
protected:
    static void SetUpTestSuite()
    {
        Base::SetUpTestSuite();
        command_layers_install();
    }
};
