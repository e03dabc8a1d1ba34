// The orvel executable: connects the layers and starts the engine.
#include "core/startup.h"
#include "data/install.h"
#include "interp/dispatch.h"
#include "ui/terminal.h"

int main(int argc, char** argv)
{
    ui_install();
    data_install();
    interp_install();
    return orvel_main(argc, argv);
}
