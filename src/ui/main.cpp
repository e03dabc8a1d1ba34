// The orvel executable: connects the layers and starts the engine.
#include "core/startup.h"
#include "ui/layers.h"
#include "ui/terminal.h"

int main(int argc, char** argv)
{
    ui_install();
    layers_install();
    return orvel_main(argc, argv);
}
