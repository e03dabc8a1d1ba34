#include "gui/cmd/sem/sem_canvas_iface.h"

#include <algorithm>
#include <vector>

#include "gui/cmd/sem/sem_busy.h"

namespace {

// Few diagrams are open at once: a list searched in order is enough.
std::vector<sem_canvas*>& sem_canvases()
{
    static std::vector<sem_canvas*> list;
    return list;
}

}  // namespace

sem_canvas* sem_canvas_of(const ginfodf* c)
{
    if (!c) return nullptr;
    for (sem_canvas* v : sem_canvases())
        if (v->ginfo() == c) return v;
    return nullptr;
}

void sem_canvas_register(sem_canvas* canvas)
{
    std::vector<sem_canvas*>& l = sem_canvases();
    if (canvas && std::find(l.begin(), l.end(), canvas) == l.end()) l.push_back(canvas);
}

void sem_canvas_unregister(sem_canvas* canvas)
{
    std::vector<sem_canvas*>& l = sem_canvases();
    l.erase(std::remove(l.begin(), l.end(), canvas), l.end());
}

void sem_canvas_tick(sem_canvas* canvas, int32_t timer)
{
    // The gestures' auto-scroll takes its ticks here once it exists.
    if (timer == SEM_TIMER_BUSY) sem_busy_tick(canvas);
}
