/*
 * Measures the wait from a submitted command to the paint that shows its output. mw_probe_submit
 * stamps the clock and zeroes the line count, probe_sink counts lines on their way to the real
 * sink, and paint_watch logs the elapsed time; all three meet in the static probe.
 */
#include "gui/main/latency_probe.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "core/hooks.h"

namespace {

struct probe_state {
    // -1 until mw_probe_on first runs, then 0 or 1, so the environment is read once.
    int on = -1;
    QElapsedTimer clock;
    qint64 submitted = -1;  // ns, -1 while no command waits for its paint
    int lines = 0;          // output lines since the submit
    FILE* log = nullptr;
    int32_t (*sink)(void*, const uint8_t*, int) = nullptr;
} probe;

// Written as it comes: the program may end without unwinding.
void note(const char* what, double ms)
{
    if (!probe.log) return;
    fprintf(probe.log, "%s %.3f\n", what, ms);
    fflush(probe.log);
}

class paint_watch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The echo is the first line, the command's result the second.
        if (e->type() == QEvent::Paint && probe.submitted >= 0 && probe.lines >= 2) {
            // Nanoseconds to milliseconds: 12500000 is logged as 12.500.
            const double ms = static_cast<double>(probe.clock.nsecsElapsed() - probe.submitted) / 1e6;
            note("submit", ms);
            // Disarms the watch, so later paints log nothing until the next submit.
            probe.submitted = -1;
        }
        return QObject::eventFilter(o, e);
    }
};

int32_t probe_sink(void* user, const uint8_t* data, int op)
{
    if (op == 1 || op == 2) ++probe.lines;
    return probe.sink ? probe.sink(user, data, op) : 0;
}


}  // namespace

bool mw_probe_on()
{
    if (probe.on < 0) {
        const char* p = getenv("ORVEL_LATENCY_LOG");
        probe.on = p && *p ? 1 : 0;
        if (probe.on) {
            probe.clock.start();
            // Empties an existing file. If opening fails, the probe stays on and note drops its
            // measures.
            probe.log = fopen(p, "w");
        }
    }
    return probe.on == 1;
}

void mw_probe_submit()
{
    if (!mw_probe_on()) return;
    probe.submitted = probe.clock.nsecsElapsed();
    probe.lines = 0;
}

void mw_probe_note(const char* what, double ms)
{
    if (mw_probe_on()) note(what, ms);
}

void mw_probe_tab(double ms)
{
    if (mw_probe_on()) note("tab", ms);
}

void mw_probe_install(QWidget* view)
{
    if (!mw_probe_on() || !view) return;
    auto* watch = new paint_watch(view);
    view->installEventFilter(watch);
    // A scroll area's contents are painted on its viewport, whose paint events a filter on the
    // area alone would miss.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view)) area->viewport()->installEventFilter(watch);
    // Saved before the hook is replaced; in the other order probe_sink would call itself.
    probe.sink = gui_hooks.results_sink;
    gui_hooks.results_sink = probe_sink;
}
