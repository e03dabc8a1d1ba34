// _makecns: the constraint matrix e(Cns) of posted results, built from one
// automatic row per omitted coefficient followed by the user's numbered
// constraints or the rows of a named matrix.
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/numlist.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/cmd/ms_cmd.h"
#include "matrix/cmd/ms_common.h"
#include "matrix/est/est_restrict.h"
#include "matrix/fv/fv_termref.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

// Builds or reuses the matrix Cns among the estimation results and reports on it in r().
// cmd__makecns splits its line at the first comma, lets automatic_rows write the rows for omitted
// coefficients, then has the est_cns functions add the listed constraints. The helpers share
// mat_cur_kind, which they change and leave changed, so the command holds a kind_restore while
// they run. Cns itself carries the state between steps, and the paths that abandon a constraint
// list drop it.
constexpr int16_t HIDDEN = 98;

// Saves the current matrix kind when constructed and puts it back on whichever return path the
// command takes.
struct kind_restore {
    int32_t k = mat_cur_kind;
    ~kind_restore() { mat_cur_kind = k; }
};

// Leaves mat_cur_kind at RES_K_EST; the caller's kind_restore undoes that.
void drop_cns()
{
    mat_cur_kind = RES_K_EST;
    mat_drop_kind("Cns", RES_K_EST);
}

// The lookup depends on the current kind, so it is set first, and it stays set afterwards.
bool cns_exists()
{
    mat_cur_kind = RES_K_EST;
    mat_handle h;
    mat_lookup("Cns", &h);
    return h.object != nullptr;
}

// Separates a matrix name from a number list: C1 passes, while 1 or 1/3 does not. The casts matter
// because isalpha and isalnum are undefined for negative char values.
bool is_name(const std::string& w)
{
    if (w.empty() || !(std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_')) return false;
    for (char c : w)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// The automatic rows: one per omitted element of the coefficient stripe.
int32_t automatic_rows(int32_t* m)
{
    *m = 0;
    fvl::ms_cns_ctx cx;
    if (int32_t rc = fvl::ms_makecns_init(&cx)) return rc;
    const ms_stripe* s = cx.colnames;
    // Without factor-variable information there is nothing to add: m stays 0, and neither Cns nor
    // e(k_autoCns) is written.
    if (!ms_has_fvinfo(s)) return 0;
    const int32_t k = cx.k;
    std::vector<double> rows;
    for (int32_t j = 0; j < k; ++j) {
        if (!ms_is_omitted(s, j)) continue;
        const size_t at = rows.size();
        // Appends a zeroed row of k coefficients plus a right-hand side. With k = 3 and element 1
        // omitted the row is 0 1 0 0, which fixes that coefficient at 0.
        rows.resize(at + static_cast<size_t>(k) + 1, 0.0);
        rows[at + static_cast<size_t>(j)] = 1;
        ++*m;
    }
    // With no omitted element no matrix is stored, yet e(k_autoCns) is still posted as 0.
    if (*m > 0) {
        mat_cur_kind = RES_K_EST;
        if (!mat_store_block("Cns", MAT_DENSE, rows.data(), k + 1, 0, *m - 1, 0, k)) {
            drop_cns();
            return err_rc(950);
        }
    }
    res_e_post_scalar("k_autoCns", HIDDEN, *m);
    return 0;
}

void cns_note(const char* what, int32_t rc)
{
    out_ovtxf("{txt}(note: %s caused error {search r(%d)})\n", what, rc);
}

}  // namespace

int32_t cmd__makecns(cmd_ctx& ctx)
{
    syn_block& b = ctx.syn;
    tok_cursor oc;
    const std::string line = tok_rest(&ctx.cur);
    const size_t comma = line.find(',');
    std::string clist = line.substr(0, comma);
    while (!clist.empty() && std::isspace(static_cast<unsigned char>(clist.back()))) clist.pop_back();
    while (!clist.empty() && std::isspace(static_cast<unsigned char>(clist.front()))) clist.erase(0, 1);
    const bool has_clist = !clist.empty();
    // The cursor restarts at the comma, so the option parser sees only the options, or an empty
    // line when there is no comma.
    tok_init(&ctx.cur, comma == std::string::npos ? "" : line.c_str() + comma);
    if (int32_t rc = ms_parse_options(ctx)) return rc;
    const bool notes = syn_opt_onoff(&b, "cnsnotes", 7, 1) != 0;
    const bool display = syn_opt_find(&b, &oc, "displaycns", 2, 0) > 0;
    const bool full = syn_opt_find(&b, &oc, "fullcnsreport", 8, 0) > 0;
    const bool to_r = syn_opt_find(&b, &oc, "r", 1, 0) > 0;
    const bool report = display || full || to_r;
    // nullok is read only where a report is asked for; alone it is an
    // option nothing takes.
    const bool nullok = report && syn_opt_find(&b, &oc, "nullok", 4, 0) > 0;
    // Must follow the option lookups above, since whatever they did not take is an error here.
    if (int32_t rc = syn_opts_leftover(&b)) return rc;

    kind_restore kr;
    auto quiet_null = [&] {
        res_r_clear();
        if (to_r) res_r_post_scalar("k_autoCns", RES_ORDINARY, 0);
        return 0;
    };
    if (nullok && !ms_find("colnames", RES_K_EST_STRIPE)) return quiet_null();
    // A given list replaces an existing Cns; without a list the existing one is kept and reported.
    if (has_clist) drop_cns();

    int32_t m = 0;
    if (!has_clist && cns_exists()) {
        const double a = res_e_get_scalar("k_autoCns");
        // A missing or fractional count is taken as 0, so 2 gives 2 and 2.5 gives 0.
        m = a < MV_SYS && a == std::floor(a) ? static_cast<int32_t>(a) : 0;
    } else if (!has_clist && nullok) {
        return quiet_null();
    } else {
        if (int32_t rc = automatic_rows(&m)) return rc;
    }

    std::string used;
    bool name_used = false;
    if (has_clist) {
        tok_cursor c;
        tok_init(&c, clist.c_str());
        const std::string first = tok_next(&c, tok_delims_std);
        const std::string after = tok_next(&c, tok_delims_std);
        if (is_name(first)) {
            // A name must stand alone. This error also drops the automatic rows already stored.
            if (!after.empty()) {
                out_level_scope lv(OUT_ERROR);
                out_ovtxf("'%s' found where constraint number expected\n", first.c_str());
                out_text("constraint numbers and matrices may not be combined\n");
                drop_cns();
                return 7;
            }
            const int32_t rc = est_cns_install(first.c_str(), "Cns");
            // Code 1 ends the command and drops Cns; other failures produce at most a note, and
            // the command goes on.
            if (rc == 1) {
                drop_cns();
                return rc;
            }
            if (rc) {
                if (notes) cns_note(("constraint matrix '" + first + "'").c_str(), rc);
            } else {
                name_used = true;
                used = first;
            }
        } else {
            std::string list = clist;
            // Rewrites a dash between two digits as a slash, so 1-3 becomes 1/3. The bounds keep
            // both neighbours inside the string.
            for (size_t i = 1; i + 1 < list.size(); ++i)
                if (list[i] == '-' && std::isdigit(static_cast<unsigned char>(list[i - 1])) &&
                    std::isdigit(static_cast<unsigned char>(list[i + 1])))
                    list[i] = '/';
            std::vector<int32_t> nums(2000);
            const int32_t count = syn_numlist_ints(nullptr, list.c_str(), nums.data(), 1, 2000,
                                                   NUMLIST_LO | NUMLIST_HI, 1, 2000, nullptr);
            // A negative count is an error code with its sign turned.
            if (count < 0) {
                drop_cns();
                return err_numlist(-count, 0);
            }
            for (int32_t k = 0; k < count; ++k) {
                const int32_t n = nums[static_cast<size_t>(k)];
                const void* obj = obj_find_plain(std::to_string(n).c_str(), OBJ_CONSTRAINT);
                // A number with no defined constraint is passed over without a note and stays out
                // of r(clist).
                if (!obj) continue;
                const std::string text = static_cast<const char*>(obj);
                const int32_t rc = est_cns_apply_text(text.c_str());
                if (rc == 1) {
                    drop_cns();
                    return rc;
                }
                if (rc) {
                    if (notes) cns_note(("constraint number " + std::to_string(n)).c_str(), rc);
                    continue;
                }
                // Collects only constraints that were applied: if 2 fails in the list 1 2 5, the
                // result is "1 5".
                if (!used.empty()) used += ' ';
                used += std::to_string(n);
            }
        }
    }

    if (report) {
        fvl::ms_cns_ctx cx;
        if (int32_t rc = fvl::ms_makecns_init(&cx)) return rc;
        if (cns_exists()) {
            if (int32_t rc = est_cns_display(est_type_code(), to_r)) return rc;
        } else if (to_r) {
            res_r_clear();
            res_r_post_scalar("k", RES_ORDINARY, 0);
        }
    }
    // With the r option, r() was filled or cleared in the report step, so clearing it here would
    // lose those results.
    if (!to_r) res_r_clear();
    // r(clist) is posted only when something from the list took effect.
    if (has_clist && (!used.empty() || name_used)) res_r_post_macro("clist", used.c_str(), RES_ORDINARY);
    res_r_post_scalar("k_autoCns", RES_ORDINARY, m);
    // A break raised during the work becomes the return code, after the results are posted.
    return break_flag;
}
