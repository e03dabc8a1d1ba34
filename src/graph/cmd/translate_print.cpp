/*
 * Places a graph on a printed page and passes a finished document to the lp spooler. tr_spool_file
 * leaves an empty file for the caller to write and then give to tr_spool, which removes it
 * whatever the outcome.
 */
#include "graph/cmd/translate_print.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "core/output.h"
#include "core/temp_names.h"
#include "interp/sys/shell.h"

void tr_print_box(tr_page_box* b, double lmargin, double tmargin, bool fit)
{
    b->left = lmargin;
    b->top = tmargin;
    if (!fit || b->w <= 0 || b->h <= 0) return;
    // The whole graph stays on the page, whatever its proportions.
    const double k = std::min((b->page_w - 2) / b->w, (b->page_h - 2) / b->h);
    // A 13 by 9 graph on the 8.5 by 11 page has k = min(6.5/13, 9/9) = 0.5, so it becomes 6.5 by
    // 4.5 at left 1 and top 3.25.
    b->w *= k;
    b->h *= k;
    b->left = (b->page_w - b->w) / 2;
    b->top = (b->page_h - b->h) / 2;
}

int32_t tr_spool_file(std::string* path)
{
    char name[4200];
    util_tmpfile_new(name);
    const int fd = util_tmpfile_create(name);
    if (fd < 0) {
        out_level_scope lv(OUT_ERROR);
        out_textf("file %s could not be opened\n", name);
        return 603;
    }
    close(fd);
    *path = name;
    return 0;
}

int32_t tr_spool(const std::string& path)
{
    int status = 0;
    const int32_t rc = shell_run_argv({"lp", path}, &status);
    unlink(path.c_str());
    if (rc) return rc;  // Break, or no process at all (already told)
    if (status == 0) return 0;
    const long why = status < 0 ? -static_cast<long>(status) : status;
    out_level_scope lv(OUT_ERROR);
    out_textf("Unable to print; system error=%ld\n", why);
    return 691;
}
