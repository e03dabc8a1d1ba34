// The orvel executable: connects the layers and starts the engine.
#include "core/cmd/install.h"
#include "core/startup.h"
#include "data/cmd/install.h"
#include "data/install.h"
#include "fileio/cmd/install.h"
#include "interp/cmd/install.h"
#include "interp/dispatch.h"
#include "unicode/unicode_install.h"
#include "ui/terminal.h"

int main(int argc, char** argv)
{
    ui_install();
    data_install();
    unicode_install();
    interp_install();
    interp_cmd_install();
    core_cmd_install();
    data_cmd_install();
    fileio_cmd_install();
    return orvel_main(argc, argv);
}
