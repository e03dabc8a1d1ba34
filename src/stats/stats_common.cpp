/*
 * Small routines for resetting stored results, copying a bounded prefix, reporting an empty sample
 * and printing the name column of a table row.
 */
#include "stats/stats_common.h"

#include <cmath>
#include <cstring>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/utf8.h"
#include "data/dataset.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"

void stat_clear_rresults()
{
    res_r_clear();
    for (double& s : res_legacy_slots) s = MV_SYS;
}

char* str_copy_left(char* dst, size_t dst_size, const char* src, size_t pos)
{
    if (dst_size == 0) return dst;
    // Positions 0 and 1 both copy nothing, and pos = 4 on "abcdef" gives "abc".
    size_t n = pos > 0 ? pos - 1 : 0;
    if (n > dst_size - 1) n = dst_size - 1;
    // The search stops after n bytes, so src needs no terminator within reach when it is longer.
    const void* end = memchr(src, 0, n);
    if (end) n = static_cast<size_t>(static_cast<const char*>(end) - src);
    memcpy(dst, src, n);
    dst[n] = 0;
    return dst;
}

bool stat_output_shown() { return out_threshold <= OUT_TEXT; }

int32_t stat_no_obs()
{
    err_rc(2000);
    return 2000;
}

void stat_row_stub(const var_cols& c, int32_t elem)
{
    stat_row_stub_text(var_col_text(c, elem), var_col_operated(c, elem));
}

void stat_row_stub_text(const std::string& text, bool operated)
{
    const char* shown = operated ? syn_tsname_abbrev(text.c_str(), 12) : syn_name_abbrev(text.c_str(), 12);
    out_set_level(OUT_TEXT);
    // Padding counts display columns, not bytes, so names with multibyte characters still line up.
    out_spaces(12 - u8_display_width(shown, static_cast<long>(strlen(shown))));
    out_text(shown);
    out_ovtx(" {c |}");
}
