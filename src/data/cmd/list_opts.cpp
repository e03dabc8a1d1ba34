/*
 * Turns the parsed options of list and flist into one list_opts with conflicts and defaults
 * settled. list_read_opts first looks up the options it knows, then lets syn_opts_leftover object
 * to what remains, and only then checks combinations, summary variables and number ranges. A check
 * that fails prints its message and ends the command with a return code. The result is filled in
 * along the way, so its contents count only when the return code is 0.
 */
#include "data/cmd/list_opts.h"

#include <algorithm>
#include <string>

#include "core/output.h"
#include "core/settings.h"
#include "data/dataset.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"

namespace {

// Variable numbers count from 1, while the names lie end to end in slots of DS_NAME_SIZE bytes, so
// variable 3 starts at 2 * DS_NAME_SIZE.
const char* opt_var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

int32_t fail(const char* text, int32_t rc)
{
    out_level = OUT_ERROR;
    out_text(text);
    return rc;
}

// Whether v is listed as itself (no time-series operator) in the varlist.
bool plain_column(const syn_block& b, int32_t v)
{
    for (int32_t i = 0; i < b.vl_n; ++i) {
        // vl_rcp is read only when ts_n is nonzero. A variable listed both with an operator and as
        // itself still counts as plain, because the loop goes on past the operated entry.
        const bool operated = b.ts_n && b.vl_rcp[i].op;
        if (!operated && b.vl_vr[i] == v) return true;
    }
    return false;
}

bool is_text(int32_t v)
{
    const uint16_t t = ds_typ[v - 1];
    return ds_is_string(t);
}

}  // namespace

int32_t list_read_opts(syn_block& b, int flist, list_opts* out)
{
    list_opts& o = *out;
    const int fast = syn_opt_onoff(&b, "fast", 1, flist ? 1 : 0);
    // A default of -1 keeps "not typed" apart from an explicit on (1) or off (0); the checks below
    // depend on that difference.
    const int compress = syn_opt_onoff(&b, "compress", 1, -1);
    o.label = syn_opt_onoff(&b, "label", 1, 1);
    o.obs = syn_opt_onoff(&b, "obs", 1, 1);
    o.dotz = syn_opt_onoff(&b, "dotz", 4, 1);
    o.divider = syn_opt_onoff(&b, "divider", 3, 0);
    bool clean = syn_opt_onoff(&b, "clean", 5, 0);
    const bool trim = syn_opt_onoff(&b, "trim", 2, 1);
    o.subvarname = syn_opt_onoff(&b, "subvarname", 6, 0);
    o.absolute = syn_opt_onoff(&b, "absolute", 3, 0);
    o.textheader = syn_opt_onoff(&b, "textheader", 5, 0);
    // header is looked up twice, first as header(#) and then as a switch. last_found belongs to
    // the latest lookup, so it has to be saved before the next one.
    const int32_t header_every = syn_opt_int(&b, "header", 1, 0);
    const bool header_every_given = b.last_found != 0;
    o.header = syn_opt_onoff(&b, "header", 1, 1);
    const int32_t abbrev = syn_opt_int(&b, "abbreviate", 2, 8);
    const bool abbrev_given = b.last_found != 0;
    const int display = syn_opt_onoff(&b, "display", 1, -1);
    const int table = syn_opt_onoff(&b, "table", 1, -1);
    const int32_t sep = syn_opt_int(&b, "separator", 3, -1);
    const bool sep_given = b.last_found != 0;
    o.nsepby = syn_opt_varlist(&b, "sepby", 5, o.sepby, LIST_MAX_SEPBY);
    const int32_t strw = syn_opt_int(&b, "string", 3, 0);
    const bool str_given = b.last_found != 0;
    const int32_t linesize = syn_opt_int(&b, "linesize", 4, 0);
    const bool linesize_given = b.last_found != 0;
    // From version 8 on the lookup is skipped, so a typed doublespace stays unclaimed for the
    // leftover check.
    const bool doublespace = set_version < 800 && syn_opt_onoff(&b, "doublespace", 2, 0);

    // Scratch space shared by the varlist options below; each result is copied out before the next
    // lookup overwrites it. The extra element keeps the vector non-empty when there are no
    // variables.
    std::vector<int32_t> vars(static_cast<size_t>(ds_K) + 1);
    const struct {
        const char* name;
        int min;
    } summary_names[3] = {{"mean", 4}, {"sum", 3}, {"N", 1}};
    for (int k = 0; k < 3; ++k) {
        list_opts::summary& s = o.sums[k];
        const int n = syn_opt_varlist(&b, summary_names[k].name, summary_names[k].min, vars.data(), static_cast<int>(ds_K));
        s.vars.assign(vars.begin(), vars.begin() + n);
        s.all = syn_opt_onoff(&b, summary_names[k].name, summary_names[k].min, 0) != 0;
    }
    int32_t labvar = 0;
    const bool labvar_given = syn_opt_varlist(&b, "labvar", 4, &labvar, 1) == 1;
    const int nconst = syn_opt_varlist(&b, "constant", 3, vars.data(), static_cast<int>(ds_K));
    o.const_vars.assign(vars.begin(), vars.begin() + nconst);
    o.const_switch = syn_opt_onoff(&b, "constant", 3, 0);
    syn_opt_onoff(&b, "fvall", 5, 0);  // factor variables expand with all levels; plain columns are unaffected
    o.alloc2 = syn_opt_int(&b, "ALLOC2", 6, 0);
    o.debug = syn_opt_onoff(&b, "DEBUG", 5, 0);
    // Must follow the last lookup: an option read after this point would already have been taken
    // for an unknown one.
    if (int32_t rc = syn_opts_leftover(&b)) return rc;

    // 1. fast and compress.
    if (fast && compress == 1) return fail("may not combine -fast- and -compress- options\n", 198);
    o.compress = fast ? false : compress != 0;
    // Only a typed compress lowers the default abbreviation to 1; compression that is merely on by
    // default leaves it at 8.
    o.abbrev = abbrev_given ? abbrev : compress == 1 ? 1 : 8;
    // 2. The layout.
    if (clean && display == 1) return fail("may not specify both -clean- and -display- options\n", 198);
    if (display != -1 && table != -1) return fail("may not specify both -table- and -display- options\n", 198);
    if (display == 1 || table == 0) o.layout = 1;
    else if (display == 0 || table == 1) o.layout = 0;
    // 3. Separators.
    o.sep = sep_given ? sep : -1;
    if (doublespace && !sep_given) o.sep = 1;
    // With sepby() and no sep(), o.sep may stay at -1; the default of 5 is for lists without
    // sepby().
    if (o.nsepby > 0) {
        if (sep_given) return fail("options sep() and sepby() may not be combined\n", 198);
    } else if (o.sep < 0) {
        o.sep = 5;
    }
    // 4. Summaries.
    for (int k = 0; k < 3; ++k) {
        const list_opts::summary& s = o.sums[k];
        if (!s.all && s.vars.empty()) continue;
        o.summaries |= s.bit;
        for (int32_t v : s.vars) {
            if (!plain_column(b, v)) {
                out_level = OUT_ERROR;
                out_textf("%s() variable %s not in varlist\n", summary_names[k].name, opt_var_name(v));
                return 111;
            }
            if (is_text(v)) {
                out_level = OUT_ERROR;
                out_textf("may not specify %s() for string variable %s\n", summary_names[k].name, opt_var_name(v));
                return 109;
            }
        }
    }
    // labvar() without a summary is accepted and has no effect, not even a varlist check.
    if (o.summaries && labvar_given) {
        o.labvar_var = labvar;
        if (!plain_column(b, labvar)) return fail("labvar() not found in varlist\n", 111);
    }
    // 5. Ranges.
    if (abbrev_given)
        if (int32_t rc = syn_check_range("abbreviate()", abbrev, 1, 129)) return rc;
    if (linesize_given)
        if (int32_t rc = syn_check_range("linesize()", linesize, 30, 255)) return rc;
    if (sep_given)
        if (int32_t rc = syn_check_range("separator()", sep, 0, 100000)) return rc;
    if (str_given)
        if (int32_t rc = syn_check_range("string()", strw, 1, 100000)) return rc;
    if (header_every_given)
        if (int32_t rc = syn_check_range("header()", header_every, 0, 100000)) return rc;
    o.header_every = header_every_given ? header_every : 0;
    // string(10) gives a limit of 12 and string(2042) gives 2044; from 2043 on there is no limit.
    if (str_given) o.str_limit = strw > 2042 ? LIST_STR_LIMIT_NONE : strw + 2;
    o.linesize = linesize_given ? linesize : std::min<int32_t>(set_linesize, 255);
    if (!trim) clean = true;
    o.clean = clean;
    // Comes after the separator and layout steps because it overrides what they chose.
    if (clean) {
        o.divider = false;
        o.sep = 0;
        o.nsepby = 0;
        o.layout = 0;
    }
    // 6. The observation column.
    int32_t digits = 1;
    // Sized for the largest observation number in the range plus one column: 999 has 3 digits and
    // gives 4, 12345 has 5 and gives 6.
    for (int64_t n = b.in_last; n >= 10; n /= 10) ++digits;
    o.obs_width = std::max(digits + 1, 4);
    // Without labvar() the summary labels stand in this column, which then needs at least 5.
    if (o.summaries && !o.labvar_var) o.obs_width = std::max(o.obs_width, 5);
    return 0;
}
