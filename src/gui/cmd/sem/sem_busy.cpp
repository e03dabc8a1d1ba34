#include "gui/cmd/sem/sem_busy.h"

#include <string>

#include "core/hooks.h"
#include "core/prefs.h"
#include "core/startup.h"
#include "dialog/dlg_load.h"
#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"

void sem_busy_tick(sem_canvas* canvas)
{
    ginfodf* c = canvas ? canvas->ginfo() : nullptr;
    if (!c) return;
    // engine_busy is down only while the engine waits for a line: the
    // pumps of a running command leave the count at nothing.
    if (!c->sem.busy || dlg_loading() || engine_busy) {
        c->sem.busy_ticks = 0;
        return;
    }
    if (++c->sem.busy_ticks <= SEM_BUSY_TICKS_ALLOWED) return;
    // Ending the busy state stops the timer and gives the canvas its
    // pointer back.
    gr_sem_set_busy(c, 0);
    char address[256];
    set_pref_get_str("ui", SEM_SUPPORT_ADDRESS_KEY, SEM_SUPPORT_ADDRESS, address, sizeof address);
    const std::string informative = std::string("Please write to Orvel technical support at ") + address +
                                    " and quote error #w1211.";
    gui_msgbox(3, SEM_BUSY_MESSAGE, informative.c_str());
}
