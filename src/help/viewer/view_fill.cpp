#include "help/viewer/view_fill.h"

#include <cstring>

#include "core/output.h"
#include "core/output_stream.h"
#include "core/results.h"
#include "help/help_lookup.h"
#include "help/viewer/view_links.h"
#include "help/win_sink.h"
#include "interp/prefix.h"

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

}  // namespace

uint32_t view_fill(wininfodf* w, int kind, const char* target, int flag)
{
    (void)flag;  // which previous page a package page continues; theirs when they come
    w->follow = 0;
    w->linedone = 1;
    if (kind != VK_HELP && kind != VK_SEARCH) return 0;
    if (kind == VK_SEARCH && !target[0]) return 0;
    page_output page(w);
    if (!page.ok()) return 0;
    if (kind == VK_HELP) return help_show_topic(target) == 0 ? 1 : 0;
    // A search that finds nothing shows no page.
    if (exec_run_nested("lookup", target)) return 0;
    const double* matches = res_r_scalar("matches");
    return matches && *matches > 0 ? 1 : 0;
}
