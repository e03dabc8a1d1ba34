/*
 * Prints text files and the Results window to PDF through the window system's print view. Both
 * entry points first refuse an existing target unless replace is set, then build a wiprinterdf
 * from the translator's settings, run the print and let tr_views_done turn the error field of that
 * record into a return code. Callers ask tr_views_print beforehand, since the print view needs a
 * text window port.
 */
#include "graph/cmd/translate_views.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/events.h"
#include "core/file_errors.h"
#include "core/file_stage.h"
#include "core/output.h"
#include "core/strutil.h"
#include "graph/translate/tr_settings.h"
#include "help/text_port.h"
#include "help/text_window.h"
#include "help/win_print.h"
#include "help/win_scheme.h"

bool tr_views_print() { return textwin_port_get() != nullptr; }

namespace {

void tr_views_settings(const trpsdf& w, const char* target, wiprinterdf* out)
{
    wiprinterdf& p = *out;
    // The stored print scheme is loaded first and the translator's values are written over it; in
    // the other order the load could undo them.
    prn_scheme_init(&p);
    prn_load_scheme(&p);
    p.page_settings[0] = w.lmargin;
    p.page_settings[1] = w.tmargin;
    p.page_settings[2] = w.rmargin;
    p.page_settings[3] = w.bmargin;
    str_lcopy(p.title, w.headertext, sizeof p.title);
    str_lcopy(p.user, w.user, sizeof p.user);
    str_lcopy(p.project, w.projecttext, sizeof p.project);
    p.logo = w.logo;
    p.header_footer = w.header;
    p.line_numbers = w.cmdnumber;
    // A size outside 1 to 200 prints at 10 points.
    p.fontsize = w.fontsize > 0 && w.fontsize <= 200 ? w.fontsize : 10;
    p.paper_in_width = w.pagewidth;
    p.paper_in_height = w.pageheight;
    str_lcopy(p.pdfpath, target, sizeof p.pdfpath);
}

int32_t tr_views_done(const wiprinterdf& p, const char* target, bool report)
{
    // The print view has told what went wrong.
    if (p.error) return 691;
    if (report) {
        out_level_scope lv(OUT_TEXT);
        out_textf("(file %s written in PDF format)\n", target);
    }
    return 0;
}

}  // namespace

int32_t tr_prn_through_views(const trpsdf& w, const char* src, const char* target, bool replace, bool raw, bool report)
{
    struct stat st;
    if (!replace && stat(target, &st) == 0) return file_error(602, target);
    // The window's printer reads the file whole where a Break cannot reach:
    // a FIFO's open waits through the file door, and only a regular file is
    // handed on.
    const int fd = file_open_breakable(src, O_RDONLY);
    // An open interrupted by Break returns 1 with no message; other failures are told as 601.
    if (fd < 0) return errno == EINTR && break_flag ? 1 : file_error(601, src);
    struct stat sb {};
    if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        close(fd);
        if (S_ISDIR(sb.st_mode)) file_error_msg(src, "is a directory");
        else file_error_msg(src, "not a regular file");
        return 603;
    }
    wiprinterdf p;
    tr_views_settings(w, target, &p);
    win_print_fd(fd, &p, nullptr, raw ? 1 : 0);
    // The descriptor stays owned here, so it is closed after the print has finished reading from
    // it.
    close(fd);
    return tr_views_done(p, target, report);
}

int32_t tr_results_through_views(const trpsdf& w, const char* target, bool replace, bool report)
{
    struct stat st;
    if (!replace && stat(target, &st) == 0) return file_error(602, target);
    wininfodf* r = win_results();
    if (!r || !r->view) return 1;
    wiprinterdf p;
    tr_views_settings(w, target, &p);
    // Clearing the selection makes the print cover the window's whole contents and not a marked
    // part.
    p.selection = 0;
    win_print_dialog(&p, r, 1);
    return tr_views_done(p, target, report);
}
