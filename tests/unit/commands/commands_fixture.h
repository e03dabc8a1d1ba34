// Any fixture of a lower layer with the commands of the command layers no
// lower fixture registers (the core's, the interpreter's utilities, the
// dataset files'): WithCommands<ScreenTest> types set, error or use as a
// session would.
#pragma once
#include "core/cmd/install.h"
#include "fileio/cmd/install.h"
#include "interp/cmd/install.h"

// Base is an InterpTest, whose add_commands puts a layer's rows in the
// dispatcher's table; each layer's rows go in once per process, whichever
// fixtures of this kind the executable holds.
inline bool command_layers_first()
{
    static bool done = false;
    const bool first = !done;
    done = true;
    return first;
}

template <class Base>
class WithCommands : public Base {
protected:
    static void SetUpTestSuite()
    {
        Base::SetUpTestSuite();
        if (!command_layers_first()) return;
        Base::add_commands("src/core/cmd", core_cmd_rows());
        Base::add_commands("src/interp/cmd", interp_cmd_rows());
        fileio_cmd_install();
        Base::add_commands("src/fileio/cmd", fileio_cmd_rows());
    }
};
