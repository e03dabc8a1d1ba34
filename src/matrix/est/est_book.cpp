/*
 * Keeps the records that estimation commands have in common: the sample variable "(e)", a few e()
 * results and the older globals that repeat them. The setters write the global first and e()
 * second, while the getters look in e() first and fall back to the global, so a result held only
 * in the global is still found. The sample variable is created once and moved below the caller's
 * variable mark, and later calls find it by name. Outcome names are built from a value matrix and
 * the value labels in the dataset.
 */
#include "matrix/est/est_book.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/record_move.h"
#include "data/segments.h"
#include "data/store_blocks.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "core/settings.h"
#include "data/vlabels.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

// Cells are written in blocks of this many, from one constant array of zeros shared by the filler
// and est_esample_zero.
constexpr int32_t ZERO_RUN = 4096;
const double zeros[ZERO_RUN] = {};

// The cells of a new byte variable, 0 everywhere, written as the records
// move to their new width.
class zero_cells final : public ds_cell_filler {
public:
    void fill(uint32_t, uint32_t n, char* cells, uint64_t stride) override
    {
        // For 10000 records the blocks hold 4096, 4096 and 1808 cells. Successive cells lie stride
        // bytes apart, so each block starts i * stride bytes in.
        for (uint32_t i = 0; i < n; i += ZERO_RUN)
            ds_encode_num_cells(ST_BYTE, static_cast<int32_t>(std::min<uint32_t>(ZERO_RUN, n - i)), zeros,
                                cells + static_cast<uint64_t>(i) * stride, stride);
    }
};

}  // namespace

void est_esample_zero(int32_t var)
{
    // A number of 0 or less means there is no variable, and nothing is written.
    if (var <= 0) return;
    const auto v = static_cast<uint32_t>(var);
    // Observations count from 1, hence the + 1 in the block length: with ds_N 5000 the second
    // block starts at 4097 and holds 904.
    for (uint32_t o = 1; o <= ds_N; o += ZERO_RUN)
        ds_set_num_block(ds_current, v, o, static_cast<int32_t>(std::min<uint32_t>(ZERO_RUN, ds_N - o + 1)), zeros,
                         nullptr);
}

int32_t est_esample_var(int32_t* var, int32_t& var_mark, bool* unwritten)
{
    if (unwritten) *unwritten = false;
    *var = syn_var_index("(e)");
    // An existing "(e)" is returned as it stands: its cells are not zeroed and the mark does not
    // move.
    if (*var > 0) return 0;
    if (ds_N == 0 && ds_K == 0) return 0;
    // The parenthesised name cannot be typed, so it never meets a user's
    // variable; it is made past the name checks. Where the records must
    // widen for it, its zeros are written as they move.
    ds_widen_defer(ds_current, true);
    // Added between the two defer calls, so the widening waits for ds_widen_run, which can then
    // write the zeros in the same pass.
    const bool added = ds_add_var(ds_current, ST_BYTE, "(e)", "%8.0g") == 0;
    ds_widen_defer(ds_current, false);
    zero_cells filler;
    bool filled = false;
    // Run even when the add failed, then without a filler, so the deferral is still followed by
    // its run. A code from here takes precedence over 900.
    if (int32_t rc = ds_widen_run(ds_current, added ? &filler : nullptr, &filled)) return rc;
    if (!added) return err_rc(900);
    // No zeros were written during a move. Either the caller takes on the writing, or they are
    // written now, while the new variable is still the last one, number ds_K.
    if (!filled) {
        if (unwritten) *unwritten = true;
        else est_esample_zero(static_cast<int32_t>(ds_K));
    }
    // The command's own work variables lie above the mark: "(e)" goes just
    // below them so that it outlives the command and they do not.
    if (var_mark < static_cast<int32_t>(ds_K) - 1) {
        // With a mark of 5 and work variables 6 and 7, "(e)" is made as 8 and moved to follow 5,
        // which shifts the work variables to 7 and 8. A mark of 0 sends it to the front.
        if (var_mark <= 0) dm_move_new_var(1, 0);
        else dm_move_new_var(0, static_cast<uint32_t>(var_mark));
    }
    // Takes "(e)" in below the mark, 5 becoming 6 in that case. The number is then looked up
    // afresh because the move changed it.
    ++var_mark;
    *var = syn_var_index("(e)");
    return 0;
}

int32_t est_nobs_rc(int32_t rc, bool in_by_loop)
{
    // Mapped before the by-loop test, so a negative code inside a by loop also ends up as 0.
    if (rc < 0) rc = 2000;
    if ((rc == 2000 || rc == 2001) && in_by_loop) return 0;
    return rc;
}

int32_t stat_post_cmd_depvar(const char* cmd, const char* depvar)
{
    // The global goes first, so when the e() posting fails the global has already changed.
    if (cmd && *cmd) {
        if (int32_t rc = mac_set("S_E_cmd", cmd)) return rc;
        if (int32_t rc = res_e_post_macro("cmd", cmd, RES_ORDINARY)) return rc;
    }
    if (depvar && *depvar) {
        if (int32_t rc = mac_set("S_E_depv", depvar)) return rc;
        if (int32_t rc = res_e_post_macro("depvar", depvar, RES_ORDINARY)) return rc;
    }
    return 0;
}

namespace {

// The e() macro when it is one, else the global, into dst.
void est_mirror_get(const char* e_name, const char* global, char* dst, int64_t size)
{
    dst[0] = 0;
    // Only a macro counts; a scalar of the same name is passed over and the global is read.
    if (res_e_find(e_name) == RES_FOUND_MACRO) {
        res_e_get_macro(e_name, dst, size);
        return;
    }
    mac_get_n(global, dst, size);
}

}  // namespace

int32_t est_set_vcetype(const char* text)
{
    if (int32_t rc = mac_set("S_E_vce", text ? text : "")) return rc;
    return res_e_set_macro("vcetype", text ? text : "", RES_ORDINARY);
}

int32_t est_post_vcetype(const char* text)
{
    // An empty text leaves an earlier e(vcetype) and its global in place, where est_set_vcetype
    // would overwrite them.
    if (!text || !*text) return 0;
    if (int32_t rc = mac_set("S_E_vce", text)) return rc;
    return res_e_post_macro("vcetype", text, RES_ORDINARY);
}

// The result is capped at 256 bytes, even for a larger buffer.
void est_get_vcetype(char* dst, int64_t size) { est_mirror_get("vcetype", "S_E_vce", dst, size < 256 ? size : 256); }

int32_t est_set_clustvar(const char* name)
{
    if (int32_t rc = mac_set("S_E_cvn", name ? name : "")) return rc;
    return res_e_set_macro("clustvar", name ? name : "", RES_ORDINARY);
}

void est_drop_clustvar()
{
    mac_drop("S_E_cvn");
    res_e_drop("clustvar");
}

void est_get_clustvar(char* dst, int64_t size) { est_mirror_get("clustvar", "S_E_cvn", dst, size); }

int32_t est_set_nclust(int64_t n)
{
    char text[32];
    snprintf(text, sizeof text, "%lld", static_cast<long long>(n));
    if (int32_t rc = mac_set("S_E_cn", text)) return rc;
    return res_e_set_scalar("N_clust", RES_ORDINARY, static_cast<double>(n));
}

void est_drop_nclust()
{
    mac_drop("S_E_cn");
    res_e_drop("N_clust");
}

void est_get_nclust(char* dst, int64_t size)
{
    dst[0] = 0;
    // est_set_nclust posts a scalar, but a macro of that name is accepted too, and the global is
    // the last resort.
    switch (res_e_find("N_clust")) {
    case RES_FOUND_SCALAR: {
        // The format pads to 18 columns: 50 comes back with 16 blanks in front, which are skipped
        // so that the text matches the "50" kept in the global.
        const std::string text = fmt_num("%18.0g", res_found_value());
        const char* p = text.c_str();
        while (*p == ' ') ++p;
        snprintf(dst, static_cast<size_t>(size), "%s", p);
        return;
    }
    case RES_FOUND_MACRO: res_e_get_macro("N_clust", dst, size); return;
    default: mac_get_n("S_E_cn", dst, size);
    }
}

void est_get_prefix(char* dst, int64_t size)
{
    dst[0] = 0;
    if (res_e_find("prefix") == RES_FOUND_MACRO) res_e_get_macro("prefix", dst, size);
}

int32_t res_eq_range(int32_t i, int32_t* first, int32_t* end)
{
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s || i < 0) return 1;
    // Equations count from 0 here and from 1 in ms_eq_range; each nonzero code is folded into 1.
    return ms_eq_range(s, i + 1, 1, first, end) ? 1 : 0;
}

void est_set_outcome_names(int32_t var)
{
    if (var < 1 || static_cast<uint32_t>(var) > ds_K) return;
    // ds_lbl holds one slot of DS_NAME_SIZE bytes per variable, so variable 3 starts at 2 *
    // DS_NAME_SIZE. An empty slot means no set is attached.
    const char* set_name = ds_lbl + static_cast<size_t>(var - 1) * DS_NAME_SIZE;
    const vl_set* set = *set_name ? vl_find(set_name) : nullptr;
    if (!set) return;
    // The lookup depends on this global, which is put back right after it and before any return,
    // so that later lookups see ordinary matrices again.
    mat_cur_kind = RES_K_EST;
    mat_handle bv;
    mat_lookup("_bv", &bv);
    mat_cur_kind = OBJ_MATRIX;
    if (!bv.object || bv.rows < 1 || bv.cols < 1) return;
    // Dropped only once "_bv" is known to hold values; the returns above leave an earlier "_bn" in
    // place.
    ms_drop("_bn", RES_K_EST_STRIPE);
    ms_stripe* bn = ms_new("_bn", RES_K_EST_STRIPE, bv.cols);
    if (!bn) return;
    const int len = set_version <= 1000 ? 32 : MS_EQ_MAX;
    for (int32_t j = 0; j < bv.cols; ++j) {
        char eq[MS_EQ_MAX + 1] = "";
        if (!vl_label_of(set, eq, len, sizeof eq, mat_get(&bv, 0, j))) eq[0] = 0;
        if (ms_append(bn, eq, 0, "", "_cons")) break;
    }
    // Also reached after a failed append, so a shortened stripe is finished as well.
    ms_finish(bn);
}
