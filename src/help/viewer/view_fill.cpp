#include "help/viewer/view_fill.h"

#include <cstring>
#include <string>

#include "core/output.h"
#include "core/output_stream.h"
#include "core/results.h"
#include "core/temp_names.h"
#include "help/help_lookup.h"
#include "help/viewer/view_links.h"
#include "help/win_sink.h"
#include "interp/exec/prefix.h"

namespace {

// Output goes to the page while the filler runs, and back after it.
class page_output {
public:
    explicit page_output(wininfodf* w) : ok_(out_capture_begin(win_sink, w, w->cols - 1) == 0) {}
    ~page_output()
    {
        if (!ok_) return;
        if (out_current) out_stream_flush(out_current);
        out_capture_end();
    }
    page_output(const page_output&) = delete;
    page_output& operator=(const page_output&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

// Filling a page is not the user's command: what the user's commands left
// in r() is held while the page's own commands run, and put back after.
// Meanwhile the engine counts as running a command of the interface, so
// that nothing else the interface or another program sends runs inside
// the page's commands (and ends them, or drops what they hold).
class user_results_kept {
public:
    user_results_kept() : gui_was_(cmd_gui_active)
    {
        cmd_gui_active = 1;
        char name[40];
        util_tempname_new(name);
        name_ = name;
        held_ = exec_run_nested("_return", ("hold " + name_).c_str()) == 0;
    }
    ~user_results_kept()
    {
        if (held_) exec_run_nested("_return", ("restore " + name_).c_str());
        cmd_gui_active = gui_was_;
    }
    user_results_kept(const user_results_kept&) = delete;
    user_results_kept& operator=(const user_results_kept&) = delete;

private:
    uint8_t gui_was_;
    std::string name_;
    bool held_ = false;
};

// Whether the page of the kind has its filler.
bool page_known(int kind)
{
    const view_pkg_pages_t& p = view_pkg_pages;
    switch (kind) {
    case VK_HELP:
    case VK_SEARCH: return true;
    case VK_NET:
    case VK_NEWS: return p.net != nullptr;
    case VK_ADO:
    case VK_ADORM: return p.ado != nullptr;
    case VK_UPDATE: return p.update != nullptr;
    case VK_RNETHELP: return p.remote_help != nullptr;
    case VK_VIEW: return p.file != nullptr;
    default: return false;
    }
}

}  // namespace

view_pkg_pages_t view_pkg_pages;

uint32_t view_fill(wininfodf* w, int kind, char* target, int flag)
{
    w->follow = 0;
    w->linedone = 1;
    if (!page_known(kind)) return 0;
    if (kind == VK_SEARCH && !target[0]) return 0;
    const user_results_kept kept;
    page_output page(w);
    if (!page.ok()) return 0;
    const view_pkg_pages_t& pkg = view_pkg_pages;
    // The package pages show what their command printed, its errors too:
    // a page that ends in an error is still a page.
    switch (kind) {
    case VK_HELP: return help_show_topic(target) == 0 ? 1 : 0;
    case VK_NET: return pkg.net(target, VIEW_TARGET_MAX + 1, flag);
    case VK_NEWS: {
        char news[] = "news";
        pkg.net(news, sizeof news, 0);
        return 1;
    }
    case VK_ADO: pkg.ado(target, 0, 1); return 1;
    case VK_ADORM: pkg.ado(target, 1, flag); return 1;
    case VK_UPDATE: pkg.update(target); return 1;
    case VK_RNETHELP: pkg.remote_help(target); return 1;
    case VK_VIEW: pkg.file(target); return 1;
    default: break;
    }
    // A search that finds nothing shows no page.
    if (exec_run_nested("lookup", target)) return 0;
    const double* matches = res_r_scalar("matches");
    return matches && *matches > 0 ? 1 : 0;
}
