/*
 * Keeps the latest dataset name in one shared state, ts, and passes it to the desktop hook only on
 * a refresh. gui_set_dataset_name merely records; gui_refresh_title compares the recorded name
 * with the one last shown, applies the interval and has set_title_path normalise the path and call
 * the hook.
 */
#include "core/window_title.h"

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "core/hooks.h"
#include "core/startup.h"

namespace {

constexpr double TITLE_MIN_INTERVAL_S = 5.0;

double steady_seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct title_state {
    std::string current;
    std::string shown;
    std::string path;
    bool changed = false;
    bool first_change = true;
    double last_change = 0;
    double (*clock)() = steady_seconds;
} ts;

void cut_at_char(std::string& s, size_t max)
{
    if (s.size() <= max) return;
    // s[n] is the first byte dropped; while it is a continuation byte the cut would split a
    // character, so it moves left.
    size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    s.resize(n);
}

void set_title_path(const char* path)
{
    // In batch mode neither the stored path nor the hook is touched.
    if (batch_marker) return;
    if (path) {
        ts.path = gui_recent_path_normalize(path);
        cut_at_char(ts.path, GUI_TITLE_NAME_MAX);
    } else {
        ts.path.clear();
    }
    if (gui_hooks.set_title_path) gui_hooks.set_title_path(path ? ts.path.c_str() : nullptr);
}

}  // namespace

std::string gui_recent_path_normalize(const char* path)
{
    std::string p = path ? path : "";
    if (!p.empty() && p.back() == '"') p.pop_back();
    if (!p.empty() && p.front() == '"') p.erase(0, 1);
    if (p.rfind("http://", 0) == 0 || p.rfind("https://", 0) == 0 || p.empty() || p[0] == '/') return p;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return p;
    std::string abs = cwd;
    if (abs.back() != '/') abs += '/';
    return abs + p;
}

void gui_set_dataset_name(const char* name)
{
    ts.current = name ? name : "";
    cut_at_char(ts.current, GUI_TITLE_NAME_MAX);
    ts.changed = true;
    // The first name starts the interval, so an unforced refresh also waits 5 seconds after it.
    if (ts.first_change) {
        ts.last_change = ts.clock();
        ts.first_change = false;
    }
}

void gui_refresh_title(int force)
{
    if (!ts.changed) return;
    // A name that went from A to B and back to A between refreshes needs no update.
    if (ts.current == ts.shown) {
        ts.changed = false;
        return;
    }
    const double now = ts.clock();
    if (!force && now - ts.last_change < TITLE_MIN_INTERVAL_S) return;
    set_title_path(ts.current.empty() ? nullptr : ts.current.c_str());
    ts.shown = ts.current;
    ts.changed = false;
    ts.last_change = now;
}

const char* gui_title_path() { return ts.path.c_str(); }

void gui_title_reset(double (*clock)())
{
    ts = title_state{};
    if (clock) ts.clock = clock;
}
