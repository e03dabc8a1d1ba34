/*
 * Records a dataset name first and shows it later, so that recording never touches the window.
 * gui_set_dataset_name marks the shared state ts as changed, mw_title_refresh decides whether the
 * change is due, and gui_set_title_path normalises the path, shows it and keeps it for
 * gui_title_path.
 */
#include "gui/main/window_title.h"

#include <chrono>
#include <string>

#include "core/startup.h"
#include "core/strutil.h"
#include "gui/main/results_pane.h"
#include "gui/shell/recent_files.h"
#include "gui/shell/shell_string.h"

namespace {

constexpr size_t ts_name_max = 5286;
constexpr double ts_quiet_seconds = 5.0;

struct title_state {
    std::string current;
    std::string shown;
    bool changed = false;
    bool first_change = true;
    double last_change = 0;
    char path[ts_name_max + 1] = "";
    double (*clock)() = nullptr;
} ts;

double ts_now()
{
    if (ts.clock) return ts.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void mw_title_set_clock(double (*now)()) { ts.clock = now; }

void gui_set_dataset_name(const char* name)
{
    ts.current.assign(name ? name : "");
    if (ts.current.size() > ts_name_max) ts.current.resize(ts_name_max);
    ts.changed = true;
    // Only the first recorded name starts the quiet time: recorded at 10 s, it is shown by an
    // unforced refresh at 15 s but not at 12 s.
    if (ts.first_change) {
        ts.last_change = ts_now();
        ts.first_change = false;
    }
}

void mw_title_refresh(int force)
{
    if (!ts.changed) return;
    // A name that changed and came back before a refresh needs no new title, and last_change stays
    // as it was.
    if (ts.current == ts.shown) {
        ts.changed = false;
        return;
    }
    if (!force && ts_now() - ts.last_change < ts_quiet_seconds) return;
    if (!ts.current.empty()) {
        gui_set_title_path(ts.current.c_str());
    } else if (batch_mode == 0) {
        mw_set_window_title(nullptr);
        ts.path[0] = 0;
    }
    ts.shown = ts.current;
    ts.changed = false;
    ts.last_change = ts_now();
}

void gui_set_title_path(const char* path)
{
    if (batch_mode != 0) return;
    if (!path) {
        mw_set_window_title(nullptr);
        ts.path[0] = 0;
        return;
    }
    char norm[ORVEL_PATH_BUFFER];
    gui_recent_path_normalize(norm, path);
    mw_set_window_title(norm);
    str_lcopy(ts.path, norm, sizeof ts.path);
}

const char* gui_title_path() { return ts.path; }
