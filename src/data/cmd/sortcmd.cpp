#include "data/cmd/sortcmd.h"

#include <new>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/sort.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// Holds Break off (parked) for its life; puts interruption back as it was.
class break_held {
public:
    explicit break_held(bool hold) : hold_(hold), was_on_(break_value != 0)
    {
        if (hold_) util_break_interrupt_switch(0);
    }
    ~break_held()
    {
        if (hold_) util_break_interrupt_switch(was_on_ ? 1 : 0);
    }
    break_held(const break_held&) = delete;
    break_held& operator=(const break_held&) = delete;

private:
    bool hold_, was_on_;
};

// Whether index variable v holds i at every observation i.
bool index_is_identity(uint32_t v)
{
    for (uint32_t o = 1; o <= ds_N; ++o)
        if (ds_get_num(ds_current, v, o) != o) return false;
    return true;
}

}  // namespace

int32_t dm_sort_by_index(const syn_block* b, const char* name, bool from_command)
{
    break_held held(!from_command);
    const int32_t idx = syn_var_index(name);
    if (idx < 1) return err_var_not_found(name);
    const uint32_t iv = static_cast<uint32_t>(idx);
    const uint16_t type = ds_typ[iv - 1];
    const bool numbers = type == ST_LONG || type == ST_DOUBLE;

    if (numbers && dm_sort_list_has_prefix(b->vl_vr, b->vl_n) && index_is_identity(iv)) {
        ds_sort_cut(b->vl_n);
        ++ds_sort_change_count;
        return 0;
    }
    try {
        // The order is worked out on observation numbers and the records
        // move once at the end, so a failure leaves the data as they were.
        const uint32_t N = ds_N;
        std::vector<uint32_t> at(N);  // at[p - 1]: the record that position p holds so far
        for (uint32_t p = 1; p <= N; ++p) at[p - 1] = p;
        if (numbers) {
            // Apply the index where it is a valid order: the record at i
            // goes to the position its index value names, until a value
            // names no observation or one already in place.
            auto value = [&](uint32_t p) { return ds_get_num(ds_current, iv, at[p - 1]); };
            bool stop = false;
            for (uint32_t i = 1; i <= N && !stop; ++i) {
                for (double v = value(i); v != i; v = value(i)) {
                    if (!(v >= 1 && v <= N) || v != static_cast<double>(static_cast<uint32_t>(v)) ||
                        value(static_cast<uint32_t>(v)) == v) {
                        stop = true;
                        break;
                    }
                    std::swap(at[i - 1], at[static_cast<uint32_t>(v) - 1]);
                }
            }
        }
        std::vector<int32_t> keys(b->vl_vr, b->vl_vr + b->vl_n);
        keys.push_back(idx);
        if (int32_t rc = dm_sort_obs(keys.data(), static_cast<int32_t>(keys.size()), at.data(), N, N, false, nullptr))
            return rc;
        if (int32_t rc = dm_sort_apply_order(at.data(), N)) return rc;
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    dm_sort_list_set(b->vl_vr, b->vl_n);
    ++ds_sort_change_count;
    return 0;
}

int32_t cmd_sort(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_OPTIONAL,
        .cond = SYN_REFUSED,
        .varlist = SYN_REQUIRED,
        .by = SYN_REFUSED,
        .options = SYN_OPTIONAL,
        .existing = 1,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    // Every option needs its first five letters.
    const bool stable = syn_opt_onoff(b, "stable", 5, 0) != 0;
    const bool ivec = syn_opt_onoff(b, "_ivec", 5, 0) != 0;
    const bool ivar = syn_opt_onoff(b, "_ivar", 5, 0) != 0;
    const bool swap = syn_opt_onoff(b, "_swap", 5, 0) != 0;
    char index[DS_NAME_SIZE] = "";
    syn_opt_words(b, "index", 5, index, sizeof index, 1);
    const bool has_index = b->last_found != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (has_index) {
        if (b->has_in || stable || !index[0]) return err_rc(198);
        return dm_sort_by_index(b, index, true);
    }
    const int method = ivec ? DM_SORT_IVEC : ivar ? DM_SORT_IVAR : swap ? DM_SORT_SWAP : DM_SORT_AUTO;
    return dm_sort_data_vars(b->vl_vr, b->vl_n, b->in_first, b->in_last, stable, method);
}
