#include "data/cmd/dropkeep.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/segments.h"
#include "data/strl.h"
#include "interp/dispatch.h"
#include "interp/expr_block.h"
#include "interp/iftest.h"
#include "interp/syntax.h"

namespace {

// What one drop or keep of observations keeps across its by-groups: a mark
// per observation (1 goes), and the running counts.
struct obs_marks {
    std::vector<uint8_t> go;
    int64_t deleted = 0;
} marks;

bool under_by() { return by_state.mode != 0; }
bool last_group() { return !under_by() || by_state.last_group; }

// Copies a record of n bytes; a short one word by word in line, a long one
// through memcpy.
inline void copy_record(char* dst, const char* src, size_t n)
{
    if (n > 64) {
        memcpy(dst, src, n);
        return;
    }
    size_t k = 0;
    for (; k + 8 <= n; k += 8) memcpy(dst + k, src + k, 8);
    for (; k < n; ++k) dst[k] = src[k];
}

// Removes the marked observations, closing the gaps in one pass; the long
// strings of the removed cells are released first.
void delete_marked(dsadf* ds, const std::vector<uint8_t>& go)
{
    const uint32_t N = ds_N;
    for (uint32_t v = 1; v <= ds_K; ++v) {
        if (ds_typ[v - 1] != ST_STRL) continue;
        for (uint32_t o = 1; o <= N; ++o) {
            if (!go[o - 1]) continue;
            if (dsablobdf* h = ds_strl_blob(ds, v, o)) {
                strl_blob_free(h);
                ds_set_strl_blob(ds, v, o, nullptr);
            }
        }
    }
    // A block at a time: where the block's records and the places they go
    // are each one run of a segment, the addresses step by the record width
    // instead of being looked up per observation.
    const size_t lrec = ds->obs.lrec;
    const uint64_t width = ds->obs.width;
    uint32_t to = 1;
    for (uint32_t o = 1; o <= N;) {
        const int32_t n = expr_block_length(o, N);
        const uint8_t* gone = go.data() + (o - 1);
        int32_t kept = 0;
        for (int32_t i = 0; i < n; ++i) kept += !gone[i];
        const char* src = expr_block_records(ds, o, n);
        char* dst = kept > 0 ? expr_block_records(ds, to, kept) : nullptr;
        if (src && dst) {
            for (int32_t i = 0; i < n; ++i, src += width) {
                if (gone[i]) continue;
                if (dst != src) copy_record(dst, src, lrec);
                dst += width;
            }
        } else {
            uint32_t t = to;
            for (int32_t i = 0; i < n; ++i) {
                if (gone[i]) continue;
                const uint32_t from = o + static_cast<uint32_t>(i);
                if (t != from) memcpy(ds_record_ptr(ds, t), ds_record_ptr(ds, from), lrec);
                ++t;
            }
        }
        to += static_cast<uint32_t>(kept);
        o += static_cast<uint32_t>(n);
    }
    ds_trunc_obs_raw(ds, to - 1);
    ds_downsize(ds);
}

}  // namespace

void dm_note_obs_deleted(int64_t n)
{
    if (out_threshold > OUT_INFORM) return;
    out_level_scope lv(OUT_TEXT);
    char num[48];
    out_textf("(%s observation%sdeleted)\n", str_rjust_commas(num, 0, static_cast<long>(n)), n == 1 ? " " : "s ");
}

void dm_drop_flagged_obs(int32_t var)
{
    dsadf* ds = ds_current;
    if (!ds || var < 1 || static_cast<uint32_t>(var) > ds_K) return;
    bool any = false;
    for (uint32_t o = 1; o <= ds_N && !any; ++o) any = ds_get_byte_raw(ds, static_cast<uint32_t>(var), o) != 0;
    if (!any) return;
    ds_drop_marked_obs(ds, static_cast<uint32_t>(var));
    dm_note_data_change();
    ++ds_obs_change_count;
}

int32_t dm_drop_keep_obs(bool keep)
{
    dsadf* ds = ds_current;
    const syn_block* b = &cmd_dispatch_block;
    const int64_t N = ds_N;

    if (!keep && !under_by() && !b->has_if && N > 0 && b->in_first == 1 && b->in_last == N) {
        ds_clear_obs(ds);
        dm_note_data_change();
        ++ds_obs_change_count;
        dm_note_obs_deleted(N);
        return 0;
    }

    if (by_state.mode != 2) {
        try {
            // Outside the range an observation stays under drop and goes
            // under keep; the groups of by cover every observation.
            marks.go.assign(static_cast<size_t>(N), keep ? 1 : 0);
        } catch (const std::bad_alloc&) {
            marks.go.clear();
            return err_rc(909);
        }
        marks.deleted = 0;
    }
    if (static_cast<int64_t>(marks.go.size()) != N) return err_rc(198);  // the data changed between groups

    // Nothing is written while the condition is tested, so it is tested a
    // block at a time.
    int64_t hold = 0;  // observations of the range where the condition holds
    uint8_t cond[EXPR_BLOCK_OBS];
    for (int64_t o = b->in_first; o <= b->in_last;) {
        const int32_t n = expr_block_length(o, b->in_last);
        if (dm_poll_break(n)) {
            marks.go.clear();
            return 1;
        }
        util_if_true_block(b, o, n, cond);
        uint8_t* go = marks.go.data() + (o - 1);
        const uint8_t flip = keep ? 1 : 0;
        for (int32_t i = 0; i < n; ++i) {
            hold += cond[i];
            go[i] = cond[i] ^ flip;
        }
        o += n;
    }
    if (!keep)
        marks.deleted += hold;
    else if (!under_by())
        marks.deleted += N - hold;
    else
        marks.deleted += (b->in_last - b->in_first + 1) - hold;

    if (!last_group()) return 0;
    if (marks.deleted > 0) {
        delete_marked(ds, marks.go);
        dm_note_data_change();
        ++ds_obs_change_count;
    }
    std::vector<uint8_t>().swap(marks.go);
    dm_note_obs_deleted(marks.deleted);
    return 0;
}

int32_t cmd_drop(bool keep)
{
    // The rest of the line without its blanks at either end.
    std::string rest = tok_rest(&cmd_cursor);
    rest.resize(strlen(str_trim(rest.data())));
    if (rest == "_all") {
        if (!keep) dm_clear_data(false);
        return 0;
    }

    syn_block* b = &cmd_dispatch_block;
    b->vl_exist = 1;
    b->sp_vl = SYN_OPTIONAL;
    b->sp_if = SYN_OPTIONAL;
    b->sp_in = SYN_OPTIONAL;
    b->sp_by = 0;
    b->sp_oneof = 1;
    if (int32_t rc = syn_parse(&cmd_cursor, b)) return rc;

    if (!b->has_vl) {
        if (b->has_if || b->has_in) return dm_drop_keep_obs(keep);
        return err_rc(198);
    }
    if (b->has_if || (b->has_in && !under_by())) return err_rc(198);
    if (under_by()) return err_rc(190);
    if (!keep && rest.compare(0, 4, "_all") == 0 && (rest.size() == 4 || rest[4] == ' ')) {
        dm_clear_data(false);
        return 0;
    }
    return dm_drop_vars(b->vl_vr, &b->vl_n, keep);
}

int32_t cmd_count()
{
    syn_block* b = &cmd_dispatch_block;
    b->sp_vl = SYN_REFUSED;
    b->sp_if = SYN_OPTIONAL;
    b->sp_in = SYN_OPTIONAL;
    b->sp_by = 0;
    if (int32_t rc = syn_parse(&cmd_cursor, b)) return rc;

    int64_t n = 0;
    uint8_t cond[EXPR_BLOCK_OBS];
    for (int64_t o = b->in_first; o <= b->in_last;) {
        const int32_t k = expr_block_length(o, b->in_last);
        if (dm_poll_break(k)) {
            res_r_clear();
            return 1;
        }
        util_if_true_block(b, o, k, cond);
        for (int32_t i = 0; i < k; ++i) n += cond[i];
        o += k;
    }
    res_r_clear();
    for (double& slot : res_legacy_slots) slot = MV_SYS;
    res_legacy_slots[0] = static_cast<double>(n);
    res_r_post_scalar("N", RES_ORDINARY, static_cast<double>(n));
    char num[48];
    out_textf("  %s", str_rjust_commas(num, 0, static_cast<long>(n)));
    if (!under_by()) out_newline();
    return 0;
}
