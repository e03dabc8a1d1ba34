// Connects the log and help layer to the engine's hooks.
#include "help/install.h"

#include <cstdint>

#include "core/hooks.h"
#include "help/cmdlog.h"
#include "help/log.h"
#include "help/help_lookup.h"
#include "help/results_ring.h"
#include "interp/hooks.h"

namespace {

int32_t (*interface_sink)(void* user, const uint8_t* data, int op) = nullptr;

// Every line the Results window receives also goes to its scroll-back.
int32_t results_sink(void* user, const uint8_t* data, int op)
{
    view_results_feed(data, op);
    return interface_sink ? interface_sink(user, data, op) : 0;
}

}  // namespace

void help_install()
{
    interp_hooks.cmdlog_write = log_cmdlog_write;
    // The renderer's {findalias} directive reads the ovtx-alias tables.
    out_findalias_hook = help_ovtx_alias;
    out_log_failed_hook = log_tell_write_failed;
    if (gui_hooks.results_sink != results_sink) {
        interface_sink = gui_hooks.results_sink;
        gui_hooks.results_sink = results_sink;
    }
}
