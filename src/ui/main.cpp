// The orvel executable: connects the layers and starts the engine.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "core/startup.h"
#include "graph/devices/gdev_stub.h"
#include "gui/cmd/sem/sem_install.h"
#include "ui/blas_spin.h"
#include "ui/layers.h"
#include "ui/terminal.h"

int main(int argc, char** argv)
{
    layers_blas_spin_setting();
    ui_install();
    layers_install();
    // The headless stand-in for the graph window, for tests.
    if (const char* gw = getenv("ORVEL_GW"); gw && strcmp(gw, "stub") == 0) {
        gw_stub_install();
        sem_stub_install();
        terminal_one_line_at_a_time();
    }
    return orvel_main(argc, argv);
}
