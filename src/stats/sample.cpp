#include "stats/sample.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/par.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/temp_names.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr.h"
#include "interp/iftest.h"
#include "interp/syntax.h"
#include "interp/tsops.h"
#include "stats/stats_common.h"

int32_t est_marker = 0;
int32_t est_outcome_var = 0;
int32_t est_weight_var = 0;
int64_t est_sample_n = 0;
uint8_t stat_allow_empty = 0;

namespace {

// A new temporary variable of the type; its number, or 0 when it cannot be
// made.
int32_t temp_var(uint16_t type)
{
    char name[DS_NAME_SIZE];
    util_tempname_new(name);
    if (ds_add_var(ds_current, type, name, type == ST_DOUBLE ? "%10.0g" : "%8.0g")) return 0;
    return static_cast<int32_t>(ds_K);
}

bool present(int32_t v, uint32_t o)
{
    if (v <= 0) return true;
    if (!ds_is_numeric(ds_typ[v - 1])) {  // str# or strL: non-empty
        char first[2];
        ds_get_str_n(ds_current, static_cast<uint32_t>(v), o, first, 1);
        return first[0] != 0;
    }
    return ds_get_num(ds_current, static_cast<uint32_t>(v), o) < MV_SYS;
}

}  // namespace

int32_t est_mark_sample(const syn_block* b, int reuse_marker, int mode, int32_t extra1, int32_t must,
                        int32_t extra2)
{
    if (!reuse_marker || est_marker <= 0 || est_marker > static_cast<int32_t>(ds_K)) {
        est_marker = temp_var(ST_BYTE);
        if (!est_marker) return err_rc(900);
    }
    est_outcome_var = est_weight_var = 0;
    if (mode == 3) {
        est_outcome_var = temp_var(ST_BYTE);
        est_weight_var = temp_var(ST_DOUBLE);
        if (!est_outcome_var || !est_weight_var) return err_rc(900);
    }
    const bool weighted = b->has_wexp && b->wt_kind != 0;
    const bool iw = b->wt_kind == SYN_WT_I;
    const auto marker = static_cast<uint32_t>(est_marker);
    int64_t n = 0;
    double sumw = 0;
    // Without a condition, weights or operators an observation's test reads
    // only its own cells: the observations are marked in pieces.
    auto numeric = [](int32_t v) { return v <= 0 || ds_is_numeric(ds_typ[v - 1]); };
    bool plain = !weighted && !b->has_if && b->ts_n == 0 && numeric(extra1) && numeric(must) && numeric(extra2);
    for (int32_t k = 0; plain && k < b->vl_n; ++k) plain = b->vl_vr[k] > 0;
    if (plain) {
        const int64_t N = ds_N, grain = int64_t{1} << 16;
        std::vector<int64_t> counts(static_cast<size_t>(par_pieces(N, grain)), 0);
        // Doubles are read straight from the record.
        std::vector<int32_t> off(static_cast<size_t>(b->vl_n));
        std::vector<uint8_t> dbl(static_cast<size_t>(b->vl_n));
        for (int32_t k = 0; k < b->vl_n; ++k) {
            const auto v = static_cast<uint32_t>(b->vl_vr[k]);
            off[static_cast<size_t>(k)] = ds_var_offset(ds_current, v);
            dbl[static_cast<size_t>(k)] = ds_var_type(ds_current, v) == ST_DOUBLE;
        }
        par_for(N, grain, [&](int64_t piece, int64_t lo, int64_t hi) {
            int64_t c = 0;
            for (int64_t i = lo; i < hi; ++i) {
                const auto o = static_cast<uint32_t>(i + 1);
                bool in = o >= static_cast<uint32_t>(b->in_first) && static_cast<int64_t>(o) <= b->in_last;
                const char* rec = ds_record_ptr(ds_current, o);
                for (int32_t k = 0; in && k < b->vl_n; ++k) {
                    double x;
                    if (dbl[static_cast<size_t>(k)])
                        std::memcpy(&x, rec + off[static_cast<size_t>(k)], sizeof x);
                    else
                        x = ds_cell_decode_num(ds_typ[b->vl_vr[k] - 1], rec + off[static_cast<size_t>(k)]);
                    in = x < MV_SYS;
                }
                in = in && present(extra1, o) && present(must, o) && present(extra2, o);
                ds_set_num(ds_current, marker, o, in ? 1 : 0);
                if (mode == 3) {
                    double outcome = 0;
                    if (in) outcome = (b->vl_n > 0 && ds_get_num(ds_current, static_cast<uint32_t>(b->vl_vr[0]), o) != 0) ? 2 : 1;
                    ds_set_num(ds_current, static_cast<uint32_t>(est_outcome_var), o, outcome);
                    ds_set_num(ds_current, static_cast<uint32_t>(est_weight_var), o, in ? 1 : 0);
                }
                c += in ? 1 : 0;
            }
            counts[static_cast<size_t>(piece)] = c;
        });
        for (int64_t c : counts) n += c;
        sumw = static_cast<double>(n);
        util_poll_events();
        if (break_flag) return break_flag;
    }
    for (uint32_t o = plain ? ds_N + 1 : 1; o <= ds_N; ++o) {
        util_poll_tick();
        if (break_flag) return break_flag;
        bool in = o >= static_cast<uint32_t>(b->in_first) && static_cast<int64_t>(o) <= b->in_last &&
                  util_if_true_in(b, o);
        double w = 0;
        if (in && weighted) {
            w = expr_eval_num(b, b->wepgm, o);
            if (b->wt_kind == SYN_WT_F && w < MV_SYS && w > 0 && w != std::floor(w)) return err_rc(401);
            if (!(w < MV_SYS) || (iw ? w == 0 : w <= 0)) in = false;
        }
        for (int32_t k = 0; in && k < b->vl_n; ++k) in = syn_var_value(b, k, o) < MV_SYS;
        in = in && present(extra1, o) && present(must, o) && present(extra2, o);
        ds_set_num(ds_current, marker, o, in ? 1 : 0);
        if (mode == 3) {
            double outcome = 0;
            if (in) outcome = (b->vl_n > 0 && syn_var_value(b, 0, o) != 0) ? 2 : 1;
            ds_set_num(ds_current, static_cast<uint32_t>(est_outcome_var), o, outcome);
            ds_set_num(ds_current, static_cast<uint32_t>(est_weight_var), o, in ? (weighted ? w : 1) : 0);
        }
        if (in) {
            ++n;
            sumw += weighted ? w : 1;
        }
    }
    est_sample_n = n;
    if (stat_allow_empty) return 0;
    if (iw) return sumw > 0 ? 0 : stat_no_obs();
    if (n == 0) return stat_no_obs();
    if (n == 1) return err_rc(2001);
    return 0;
}
