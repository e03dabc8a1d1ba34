/*
 * Runs one subcommand of a line on the current dataset. The first word picks the branch, the
 * branch reads its argument from the same cursor, and a ds_ function of the store does the work;
 * its return code becomes the command's own. Numbers are read as doubles and, except for the byte
 * limit, turned into 64-bit integers before they are passed on.
 */
#include "data/cmd/dsasys_cmd.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/numparse.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "data/dsasys.h"
#include "data/memsettings.h"
#include "data/segments.h"
#include "interp/exec/cmd_ctx.h"

namespace {

// The number argument of a subcommand; 198 with its message when it is
// missing or not a number.
int32_t get_number(tok_cursor& cur, double* x)
{
    const char* t = tok_next(&cur, tok_delims_value);
    if (!t[0] || syn_str_to_num(t, x, 0)) return err_rc(198);
    return 0;
}

// Casting a double outside the 64-bit range is undefined in C++, so the ends are cut off first;
// 9.2e18 lies just inside 2^63. The negated test also sends a NaN to INT64_MIN. Fractions are cut
// toward zero: 2.9 gives 2 and -2.9 gives -2.
int64_t to_int64(double x)
{
    if (!(x > -9.2e18)) return INT64_MIN;
    if (x > 9.2e18) return INT64_MAX;
    return static_cast<int64_t>(x);
}

// A subcommand that takes one number: the number, or the reader's code.
int32_t number_arg(tok_cursor& cur, int64_t* n)
{
    double x = 0;
    if (int32_t rc = get_number(cur, &x)) return rc;
    *n = to_int64(x);
    return 0;
}

int32_t query(dsadf* ds, tok_cursor& cur)
{
    const char* w = tok_next(&cur, tok_delims_std);
    if (!w[0]) return ds_sys_report(ds, DS_SYS_ALL);
    // Two letters are asked for because data and down share their first letter, as do table and
    // tune.
    if (tok_abbrev_match(w, "data", 2)) return ds_sys_report(ds, DS_SYS_DATA);
    if (tok_abbrev_match(w, "down", 2)) return ds_sys_report(ds, DS_SYS_DOWNSIZE);
    if (tok_abbrev_match(w, "table", 2)) return ds_sys_report(ds, DS_SYS_TABLE);
    if (tok_abbrev_match(w, "tune", 2)) return ds_sys_report(ds, DS_SYS_TUNE);
    return err_rc(198);
}

// restart [#]: the number is optional.
int32_t restart(dsadf* ds, tok_cursor& cur)
{
    tok_state saved;
    // Looking for a number uses up the token, so the cursor is put back before number_arg reads
    // the same token again.
    tok_state_save(&cur, &saved);
    if (!tok_next(&cur, tok_delims_value)[0]) return ds_sys_restart(ds, false, 0);
    tok_state_restore(&cur, &saved);
    int64_t size = 0;
    if (int32_t rc = number_arg(cur, &size)) return rc;
    // A negative size is refused before the dataset is released.
    if (size < 0) return err_rc(198);
    return ds_sys_restart(ds, true, size);
}

}  // namespace

int32_t cmd__dsasys(cmd_ctx& ctx)
{
    tok_cursor& cur = ctx.cur;
    // The r() results go before the dataset is checked, so even a refused line leaves none from an
    // earlier command.
    res_r_clear();
    dsadf* ds = ds_current;
    if (!ds) return err_rc(3);
    const char* w = tok_next(&cur, tok_delims_std);
    char word[TOK_MAX + 1];
    snprintf(word, sizeof word, "%s", w);
    int64_t n = 0;

    if (tok_abbrev_match(word, "downsize", 1)) return ds_downsize_now(ds);
    if (tok_abbrev_match(word, "history", 1)) {
        const char* arg = tok_next(&cur, tok_delims_std);
        // The words clear and detail must be spelled in full; with another word, or none, the
        // plain report is shown.
        if (strcmp(arg, "clear") == 0) {
            ds_hist_reset(ds);
            return 0;
        }
        return ds_hist_report(ds, strcmp(arg, "detail") == 0, 1);
    }
    if (tok_abbrev_match(word, "Kmax", 4)) {
        if (int32_t rc = number_arg(cur, &n)) return rc;
        return ds_sys_set_Kmax(ds, n);
    }
    if (tok_abbrev_match(word, "memory_max", 4)) {
        // The value stays a double until it is checked: to_int64 would turn a huge value into
        // INT64_MAX, which the check could no longer tell from a real count.
        double x = 0;
        if (int32_t rc = get_number(cur, &x)) return rc;
        // A byte count: not negative, not missing, and within 64 bits.
        if (!(x >= 0 && x < 0x1p63)) return err_rc(198);
        return ds_set_max_memory(ds, static_cast<uint64_t>(x));
    }
    if (tok_abbrev_match(word, "Nmax", 4)) {
        if (int32_t rc = number_arg(cur, &n)) return rc;
        return ds_sys_set_Nmax(ds, n);
    }
    if (tok_abbrev_match(word, "niceness", 4)) {
        if (int32_t rc = number_arg(cur, &n)) return rc;
        return ds_set_niceness(ds, n);
    }
    if (tok_abbrev_match(word, "probe", 5)) return ds_sys_probe(ds);
    if (tok_abbrev_match(word, "query", 1)) return query(ds, cur);
    if (tok_abbrev_match(word, "restart", 3)) return restart(ds, cur);
    if (tok_abbrev_match(word, "S", 1)) {
        if (int32_t rc = number_arg(cur, &n)) return rc;
        return ds_sys_set_S(ds, n);
    }
    if (tok_abbrev_match(word, "width", 5)) {
        if (int32_t rc = number_arg(cur, &n)) return rc;
        return ds_sys_set_width(ds, n);
    }
    // Reached when no test above took the word.
    return ds_sys_syntax();
}
