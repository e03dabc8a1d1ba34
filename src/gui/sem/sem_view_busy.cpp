// The SEM canvas's busy timer: the model's busy state runs it through the
// graph windows' slots, and its ticks go to the builder's watchdog
// (sem_canvas_tick), which ends a busy state left on at the prompt.
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "gui/sem/sem_view.h"

namespace {

void (*sv_graph_busy_start)(ginfodf*) = nullptr;
void (*sv_graph_busy_stop)(ginfodf*) = nullptr;

void sv_busy_start(ginfodf* c)
{
    // The builder turns its busy state on before it starts the timer.
    sem_canvas* v = sem_canvas_of(c);
    if (v && c->sem.busy) return v->start_timer(SEM_TIMER_BUSY);
    if (sv_graph_busy_start) sv_graph_busy_start(c);
}

void sv_busy_stop(ginfodf* c)
{
    if (sem_canvas* v = sem_canvas_of(c)) v->stop_timer(SEM_TIMER_BUSY);
    if (sv_graph_busy_stop) sv_graph_busy_stop(c);
}

}  // namespace

void OVSEMView::createBusyTimer() { start_timer(SEM_TIMER_BUSY); }

void sem_view_busy_install()
{
    if (gw_window.busy_timer_start == sv_busy_start) return;
    sv_graph_busy_start = gw_window.busy_timer_start;
    sv_graph_busy_stop = gw_window.busy_timer_stop;
    gw_window.busy_timer_start = sv_busy_start;
    gw_window.busy_timer_stop = sv_busy_stop;
}
