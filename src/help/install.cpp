// Connects the log and help layer to the engine's hooks.
#include "help/install.h"

#include <cstdint>

#include "core/hooks.h"
#include "help/cmdlog.h"
#include "help/log.h"
#include "help/help_lookup.h"
#include "help/text_port.h"
#include "help/win_sink.h"
#include "help/viewer/view_install.h"
#include "interp/hooks.h"

namespace {

int32_t (*interface_sink)(void* user, const uint8_t* data, int op) = nullptr;

// The Results stream writes into the Results record. A window drawn
// through the port answers the --more-- pause itself; in console mode the
// terminal beneath keeps printing the lines and answers it.
int32_t results_sink(void* user, const uint8_t* data, int op)
{
    const int32_t rc = win_sink(win_results(), data, op);
    if (op == 5 && !win_console_mode()) return rc;
    if (interface_sink) return interface_sink(user, data, op);
    return op == 5 ? rc : 0;
}

}  // namespace

void help_install()
{
    interp_hooks.cmdlog_write = log_cmdlog_write;
    // The renderer's {findalias} directive reads the ovtx-alias tables.
    out_findalias_hook = help_ovtx_alias;
    out_log_failed_hook = log_tell_write_failed;
    view_install();
    if (gui_hooks.results_sink != results_sink) {
        interface_sink = gui_hooks.results_sink;
        gui_hooks.results_sink = results_sink;
    }
}
