/*
 * Moves data between the dataset and the current serset: it builds a serset from chosen
 * observations, loads one back as a dataset, sorts its rows and summarizes one of its variables. A
 * build goes through header, new store and then rows, either packed in blocks when all variables
 * are numeric and no sort is asked, or copied one observation at a time. The store's own failures
 * are not returned row by row as codes; they stay in serset_io_rc, which the callers look at once
 * their loops end. Serset columns and rows count from 0, dataset variables and observations from
 * 1.
 */
#include "graph/serset/serset_build.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/temp_names.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/sort.h"
#include "graph/serset/serset_store.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/names.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "stats/tables/tab_summarize.h"
#include "data/store_blocks.h"
#include "unicode/utf8text.h"

// Must be called once for each candidate row, in row order, because SERSET_OMIT_DUP remembers the
// row before. With two numeric variables and n_miss of 0, 2, 2, 1, 2 in turn, that rule keeps,
// keeps, drops, keeps and keeps: only the first of a run of wholly missing rows stays. With no
// numeric variable at all, 0 == 0 counts as all missing.
bool serset_omit_rule::keep(int n_num, int n_miss)
{
    const bool allmiss = n_miss == n_num;
    switch (rule) {
    case SERSET_OMIT_ANY: return n_miss == 0;
    case SERSET_OMIT_ALL: return !allmiss;
    case SERSET_OMIT_NOTHING: return true;
    case SERSET_OMIT_DUP:
    default:
        if (!allmiss) {
            prev_allmiss = false;
            return true;
        }
        if (prev_allmiss) return false;
        prev_allmiss = true;
        return true;
    }
}

namespace {

void too_many_obs()
{
    out_error("too many observations\n");
    out_set_level(OUT_ERROR);
    out_ovtx("{p 4 4 2}\nGraphs can be drawn only with\n2,147,483,620\nor fewer observations.  You are trying to draw\n"
             "a graph with more observations than that.\n{p_end}\n");
}


// The rows of numeric variables, a block of observations at a time: the
// values of each variable are read for the whole block, and the kept rows
// are packed into the store together. 0, the break code, 1001 (too many
// rows, after its message), or -1 when the store failed (serset_io_rc says
// how).
int32_t create_numeric_rows(syn_block* b, const int32_t* vars, int32_t k, serset_omit_rule& omit)
{
    constexpr int32_t BLOCK = 1024;
    // Laid out by variable: variable i owns the 1024 values from i * BLOCK on, and cols[i] points
    // at the first of them. The vector is never resized afterwards, so those pointers stay good
    // for every block.
    std::vector<double> vals(static_cast<size_t>(k) * BLOCK);
    std::vector<const double*> cols(static_cast<size_t>(k));
    for (int32_t i = 0; i < k; ++i) cols[static_cast<size_t>(i)] = vals.data() + static_cast<size_t>(i) * BLOCK;
    int32_t at[BLOCK];
    int64_t count = 0;
    for (int64_t o0 = b->in_first; o0 <= b->in_last; o0 += BLOCK) {
        util_poll_tick();
        if (break_flag) return break_flag;
        // The last block may be short: for observations 1 to 2500 the blocks start at 1, 1025 and
        // 2049, and the last has 2500 - 2049 + 1 = 452 rows.
        const auto n = static_cast<int32_t>(std::min<int64_t>(BLOCK, b->in_last - o0 + 1));
        for (int32_t i = 0; i < k; ++i)
            ds_get_num_block(ds_current, static_cast<uint32_t>(vars[i]), static_cast<uint32_t>(o0), n,
                             vals.data() + static_cast<size_t>(i) * BLOCK);
        int32_t m = 0;
        for (int32_t r = 0; r < n; ++r) {
            if (b->has_if && !util_if_true_in(b, o0 + r)) continue;
            int n_miss = 0;
            // Missing values sort above all numbers, so one comparison with MV_SYS counts every
            // kind of them.
            for (int32_t i = 0; i < k; ++i) n_miss += vals[static_cast<size_t>(i) * BLOCK + r] >= MV_SYS;
            if (!omit.keep(k, n_miss)) continue;
            if (++count > SERSET_MAXOBS) {
                too_many_obs();
                return 1001;
            }
            // Holds the offset within this block, not the observation number, since it indexes the
            // columns in cols.
            at[m++] = r;
        }
        if (m && !serset_append_num_rows(cols.data(), at, m)) return -1;
    }
    return 0;
}


// A double as an unsigned number of the same order: x < y exactly when
// order_bits(x) < order_bits(y), and the two zeros are one key.
inline uint64_t order_bits(double x)
{
    // Negative zero equals 0 and so is replaced by positive zero; without this the two would get
    // different bit patterns and the sort would separate equal keys.
    if (x == 0) x = 0;
    uint64_t u;
    memcpy(&u, &x, 8);
    // Negative numbers have all bits flipped, so that a larger magnitude gives a smaller key; the
    // others get the top bit set, which puts them above every negative. For instance -2 gives
    // 0x3FFFFFFFFFFFFFFF, -1 gives 0x400FFFFFFFFFFFFF and 1 gives 0xBFF0000000000000, in the right
    // order.
    return u >> 63 ? ~u : u | (uint64_t(1) << 63);
}

// The stable order of the rows by the numeric keys (keys[0] first) into
// idx, by least-significant-digit radix passes, the last key first: the
// order a stable comparison sort gives. false, with idx untouched, when a
// key holds NaN, which orders with nothing.
bool radix_order(const std::vector<std::vector<double>>& keys, std::vector<int64_t>& idx)
{
    // Needs at least one row, because cur[0] is read below; serset_sort_rows returns before this
    // when there are none.
    const size_t N = idx.size();
    for (const auto& kv : keys)
        for (double x : kv)
            if (x != x) return false;
    // Six digits of 11 bits cover 66 bits, enough for a 64-bit key; the last digit has only 9 bits
    // in use.
    constexpr int BITS = 11, PASSES = 6;
    constexpr size_t RADIX = size_t(1) << BITS;
    std::vector<uint32_t> at(N), at2(N);
    std::vector<uint64_t> cur(N), cur2(N);
    for (size_t r = 0; r < N; ++r) at[r] = static_cast<uint32_t>(r);
    std::vector<size_t> count(RADIX * PASSES);
    // Each pass is stable, so sorting by the last key first leaves its order standing among rows
    // that tie on the keys sorted after it, and keys[0] decides in the end.
    for (size_t j = keys.size(); j-- > 0;) {
        const std::vector<double>& kv = keys[j];
        std::fill(count.begin(), count.end(), 0);
        for (size_t r = 0; r < N; ++r) {
            const uint64_t u = order_bits(kv[at[r]]);
            cur[r] = u;
            // All six histograms are counted in one sweep, which is valid because how often a
            // digit occurs does not depend on the order of the rows.
            for (int p = 0; p < PASSES; ++p) ++count[p * RADIX + ((u >> (p * BITS)) & (RADIX - 1))];
        }
        for (int p = 0; p < PASSES; ++p) {
            size_t* c = count.data() + p * RADIX;
            const int shift = p * BITS;
            // A digit all the rows share moves nothing.
            if (c[(cur[0] >> shift) & (RADIX - 1)] == N) continue;
            // Turns counts into starting places: counts 2, 0, 3 become 0, 2, 2.
            size_t sum = 0;
            for (size_t d = 0; d < RADIX; ++d) {
                const size_t t = c[d];
                c[d] = sum;
                sum += t;
            }
            // Rows are taken in their present order and each place is advanced after use, which is
            // what keeps the pass stable. The key bits travel with the row number, so the next
            // pass need not look them up again.
            for (size_t r = 0; r < N; ++r) {
                const size_t to = c[(cur[r] >> shift) & (RADIX - 1)]++;
                cur2[to] = cur[r];
                at2[to] = at[r];
            }
            cur.swap(cur2);
            at.swap(at2);
        }
    }
    for (size_t r = 0; r < N; ++r) idx[r] = at[r];
    return true;
}

}  // namespace

bool serset_copy_obs(const int32_t* vars, int32_t nvars, int64_t obs)
{
    // Cells are filled by position, so vars must be in the order in which the variables were added
    // to the serset header. False means that the store gave no row.
    uint8_t* row = serset_append_row();
    if (!row) return false;
    char buf[2048];
    for (int32_t i = 0; i < nvars; ++i) {
        const uint32_t v = static_cast<uint32_t>(vars[i]);
        const uint16_t t = ds_typ[v - 1];
        if (ds_is_numeric(t)) {
            serset_put_num(row, i, ds_get_num(ds_current, v, static_cast<uint32_t>(obs)));
            continue;
        }
        ds_get_str_n(ds_current, v, static_cast<uint32_t>(obs), buf, 2045);
        // Bounds the strlen below, whatever the length of the stored string.
        buf[2045] = 0;
        long len = static_cast<long>(strlen(buf));
        if (len > 244) {
            // Cut at a character boundary: a character that byte 244
            // falls inside goes whole.
            len = u8_char_start(buf, 244, len);
            buf[len] = 0;
        }
        const int w = serset_col_width(i);
        uint8_t* cell = row + serset_col_offset(i);
        // A string shorter than the column takes its NUL along, one that fills it is stored
        // without any: in a column of width 5, "abc" copies 4 bytes and "abcde" copies 5. Readers
        // of the raw cell must therefore stop at the column width.
        const long n = len < w ? len + 1 : w;
        memcpy(cell, buf, static_cast<size_t>(n));
    }
    return true;
}

int32_t serset_create_from_data(syn_block* b, serset_omit rule, const int32_t* sort_vars, int32_t n_sort)
{
    const int32_t k = b->vl_n;
    if (k > SERSET_MAXVAR) return err_rc(103);
    // Names are taken before syn_tsvars_make runs, so a variable with a time-series operator goes
    // by its operator text and not by the name of a work variable.
    std::vector<std::string> names(static_cast<size_t>(k));
    for (int32_t i = 0; i < k; ++i) {
        const bool op = b->ts_n && b->vl_rcp && b->vl_rcp[i].op;
        names[static_cast<size_t>(i)] = op ? syn_tsvar_text(b->vl_rcp[i].op, b->vl_rcp[i].var)
                                           : std::string(ds_nam + static_cast<size_t>(b->vl_vr[i] - 1) * DS_NAME_SIZE);
    }
    if (b->ts_n)
        if (int32_t rc = syn_tsvars_make(b)) return rc;
    // Copied only after syn_tsvars_make, so that the rows are read from the variable numbers it
    // leaves in the block.
    std::vector<int32_t> vars(b->vl_vr, b->vl_vr + k);
    // Every failure above returns with the current serset still in place; from here on it is given
    // up.
    if (int32_t rc = serset_release()) return err_rc(rc);
    serset_header_clear();
    int n_num = 0;
    for (int32_t i = 0; i < k; ++i) {
        const int32_t v = vars[static_cast<size_t>(i)];
        const uint16_t t = ds_typ[v - 1];
        if (ds_is_numeric(t)) ++n_num;
        serset_add_var(names[static_cast<size_t>(i)].c_str(), ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE, t);
    }
    if (int32_t rc = serset_new()) return rc;

    serset_omit_rule omit{rule};
    std::vector<uint32_t> kept;
    int64_t count = 0;
    int32_t rc = 0;
    // The one way out once the new serset exists. An error code or Break drops the half-built
    // serset; a store failure is reported from serset_io_rc; only a complete build gets its minima
    // and maxima and posts its results.
    auto finish = [](int32_t rc) {
        if (!rc && serset_io_rc()) return serset_io_fail();
        if (rc) {
            serset_drop_current();
            return rc;
        }
        serset_finish_minmax();
        serset_post_r();
        return 0;
    };
    // The block path knows nothing of strings or of a sort order, so either one sends the build
    // through the loop below.
    if (!n_sort && n_num == k) {
        rc = create_numeric_rows(b, vars.data(), k, omit);
        return finish(rc < 0 ? 0 : rc);  // below 0: the store's fault, in serset_io_rc
    }
    for (int64_t o = b->in_first; o <= b->in_last; ++o) {
        if ((o & 1023) == 0) {
            util_poll_tick();
            if (break_flag) {
                rc = break_flag;
                break;
            }
        }
        if (b->has_if && !util_if_true_in(b, o)) continue;
        int n_miss = 0;
        for (int32_t i = 0; i < k; ++i) {
            const uint32_t v = static_cast<uint32_t>(vars[static_cast<size_t>(i)]);
            if (ds_is_numeric(ds_typ[v - 1]) && ds_get_num(ds_current, v, static_cast<uint32_t>(o)) >= MV_SYS) ++n_miss;
        }
        // Strings count neither way: with one string and two numeric variables, two missing values
        // make the row all missing.
        if (!omit.keep(n_num, n_miss)) continue;
        if (++count > SERSET_MAXOBS) {
            too_many_obs();
            rc = 1001;
            break;
        }
        // When sorting, only observation numbers are gathered here and the rows are copied
        // afterwards in sorted order. The omit rule has by then been applied in dataset order, so
        // repeated missing rows are judged by their neighbours there, not in the sorted result.
        if (n_sort) {
            kept.push_back(static_cast<uint32_t>(o));
        } else if (!serset_copy_obs(vars.data(), k, o)) {
            // Leaves rc at 0 on purpose: finish finds the store's failure in serset_io_rc.
            break;
        }
    }
    if (!rc && n_sort && !kept.empty()) {
        rc = dm_sort_obs(sort_vars, n_sort, kept.data(), static_cast<int64_t>(kept.size()), 0, true, nullptr);
        // A 1 from the sort is taken for a Break, and the code in break_flag is preferred when one
        // is set.
        if (rc == 1) rc = break_flag ? break_flag : 1;
        for (size_t j = 0; !rc && j < kept.size(); ++j) {
            if (j % 1024 == 0) {
                util_poll_tick();
                if (break_flag) rc = break_flag;
            }
            if (!rc && !serset_copy_obs(vars.data(), k, kept[j])) break;
        }
    }
    return finish(rc);
}

int32_t serset_load_data()
{
    const serset_hdr& h = serset_header();
    const int32_t k = h.k, N = h.N;
    // The data in memory go first, before anything can fail, and each failure below clears again,
    // so that a partly loaded serset is never left behind as the dataset.
    dm_clear_data(false);
    std::string list;
    for (int32_t i = 0; i < k; ++i) {
        char name[140];
        snprintf(name, sizeof name, "%.128s", h.name[i]);
        if (name[0] == '_' && name[1] == '_') {
            util_tempname_new(name);
        } else {
            // A dot cannot stay in a variable name: L.x becomes L_x, and if that is already taken,
            // L_x1, then L_x2 and so on until a free name is found.
            for (char* p = name; *p; ++p)
                if (*p == '.') *p = '_';
            if (syn_var_index(name)) {
                const std::string base = name;
                for (int d = 1;; ++d) {
                    const std::string digits = std::to_string(d);
                    const size_t keep = std::min(base.size(), static_cast<size_t>(128) - digits.size());
                    snprintf(name, sizeof name, "%s%s", base.substr(0, keep).c_str(), digits.c_str());
                    if (!syn_var_index(name)) break;
                }
            }
        }
        if (int32_t rc = syn_newvar(name, h.type[i])) {
            dm_clear_data(false);
            return rc;
        }
        // The variable just made is the last one, hence ds_K - 1.
        char* fmt = ds_fmt + static_cast<size_t>(ds_K - 1) * DS_FMT_SIZE;
        memset(fmt, 0, DS_FMT_SIZE);
        snprintf(fmt, DS_FMT_SIZE, "%s", h.format[i]);
        if (i) list += ' ';
        list += name;
    }
    if (N > 0)
        if (int32_t rc = dm_obs_add(N)) {
            dm_clear_data(false);
            return rc;
        }
    char buf[260];
    for (int32_t r = 0; r < N; ++r) {
        if (r % 1024 == 0) {
            util_poll_tick();
            if (break_flag) {
                dm_clear_data(false);
                return break_flag;
            }
        }
        for (int32_t i = 0; i < k; ++i) {
            // The dataset was empty, so serset column i became variable i + 1, and row r goes to
            // observation r + 1.
            const auto v = static_cast<uint32_t>(i + 1);
            const auto o = static_cast<uint32_t>(r + 1);
            if (h.type[i] > ST_STR_MAX) {
                ds_set_num(ds_current, v, o, serset_get_num(i, r));
            } else {
                serset_get_str(i, r, buf);
                ds_set_str(ds_current, v, o, buf);
            }
        }
    }
    // The reads in the loop are not tested one by one; a failure in any of them shows up here.
    if (serset_io_rc()) {
        dm_clear_data(false);
        return serset_io_fail();
    }
    // Lists the names as actually given, which may differ from those in the serset.
    res_r_post_macro("varnames", list.c_str(), RES_ORDINARY);
    return 0;
}

int32_t serset_sort_rows(const int32_t* vars, int32_t n)
{
    const int64_t N = serset_nobs();
    if (N <= 0) return 0;
    const int w = serset_row_width();
    // All rows are copied to memory first, because the sorted order is written back over the same
    // rows, and a row not yet moved would otherwise be overwritten.
    std::vector<uint8_t> rows(static_cast<size_t>(N * w));
    for (int64_t r = 0; r < N; ++r) {
        const uint8_t* p = serset_row(r);
        if (!p) return serset_io_fail();
        memcpy(rows.data() + r * w, p, static_cast<size_t>(w));
    }
    std::vector<int64_t> idx(static_cast<size_t>(N));
    for (int64_t r = 0; r < N; ++r) idx[static_cast<size_t>(r)] = r;
    if (n > 0) {
        // Numbers are compared as the doubles they stand for (missing
        // values above every number), strings by their bytes.
        std::vector<std::vector<double>> keys(static_cast<size_t>(n));
        // A key left empty marks a string variable; a numeric one cannot be empty, as there is at
        // least one row here.
        for (int32_t j = 0; j < n; ++j)
            if (serset_var_type(vars[j]) > ST_STR_MAX) {
                auto& kv = keys[static_cast<size_t>(j)];
                kv.resize(static_cast<size_t>(N));
                for (int64_t r = 0; r < N; ++r) kv[static_cast<size_t>(r)] = serset_get_num(vars[j], r);
            }
        auto cmp = [&](int64_t a, int64_t b) {
            for (int32_t j = 0; j < n; ++j) {
                const auto& kv = keys[static_cast<size_t>(j)];
                if (!kv.empty()) {
                    const double x = kv[static_cast<size_t>(a)], y = kv[static_cast<size_t>(b)];
                    if (x < y) return true;
                    if (y < x) return false;
                    continue;
                }
                const int off = serset_col_offset(vars[j]), cw = serset_col_width(vars[j]);
                // Compared up to the column width only, since a string that fills its column has
                // no NUL.
                const int c = strncmp(reinterpret_cast<const char*>(rows.data() + a * w + off),
                                      reinterpret_cast<const char*>(rows.data() + b * w + off), static_cast<size_t>(cw));
                if (c) return c < 0;
            }
            return false;
        };
        bool all_numeric = true;
        for (int32_t j = 0; j < n; ++j) all_numeric = all_numeric && !keys[static_cast<size_t>(j)].empty();
        // Radix passes serve when every key is numeric and none holds NaN; otherwise the
        // comparison sort does the work. Both keep rows that tie on all keys in their earlier
        // order.
        if (!all_numeric || !radix_order(keys, idx)) std::stable_sort(idx.begin(), idx.end(), cmp);
    }
    // No Break from here on: a half-written order would mix the rows.
    for (int64_t r = 0; r < N; ++r) {
        uint8_t* p = serset_row(r);
        if (!p) return serset_io_fail();
        // idx[r] is the old number of the row that belongs in place r. With no sort keys it is
        // still 0, 1, 2 and so on, and each row is written back unchanged.
        memcpy(p, rows.data() + idx[static_cast<size_t>(r)] * w, static_cast<size_t>(w));
        serset_mark_window_changed();
    }
    if (serset_io_rc()) return serset_io_fail();
    return 0;
}

int32_t serset_summarize(int var, bool detail)
{
    const int64_t N = serset_nobs();
    const uint16_t type = serset_var_type(var);
    // Both are kept to undo the detour through the dataset: the values go into a work variable
    // there, so that the ordinary summarize routines can be used on them.
    const int64_t n0 = ds_N;
    const int32_t changes = ds_change_count;
    const int32_t wv = syn_workvar(type, 1);
    // A negative number is a return code with its sign turned; nothing has been added yet, so
    // there is nothing to undo.
    if (wv < 0) return -wv;
    int32_t rc = 0;
    // The dataset grows only when the serset is longer: with 74 observations and 100 rows, 26 are
    // added, and observations 75 to 100 are dropped again below.
    if (N > n0) rc = dm_obs_add(N - n0);
    char buf[260];
    for (int64_t r = 0; !rc && r < N; ++r) {
        if ((r & 1023) == 0) {
            util_poll_tick();
            if (break_flag) rc = break_flag;
        }
        const auto o = static_cast<uint32_t>(r + 1);
        if (type > ST_STR_MAX) {
            ds_set_num(ds_current, static_cast<uint32_t>(wv), o, serset_get_num(var, r));
        } else {
            ds_set_str(ds_current, static_cast<uint32_t>(wv), o, serset_get_str(var, r, buf));
        }
    }
    if (!rc && serset_io_rc()) rc = serset_io_fail();
    if (!rc) {
        std::vector<stat_summ_row> rows(1);
        rows[0].var = wv;
        rows[0].text = ds_nam + static_cast<size_t>(wv - 1) * DS_NAME_SIZE;
        stat_summ_sample sample;
        // Ends at N, so that in a longer dataset the observations past the serset's rows, which
        // hold none of its values, stay out of the statistics.
        sample.first = 1;
        sample.last = N;
        rc = detail ? stat_summarize_detail(rows, sample, false) : stat_summarize_table(rows, sample, stat_summ_opts{});
    }
    // The added observations and the work variable go again, whatever happened.
    if (static_cast<int64_t>(ds_N) > n0) {
        std::vector<uint8_t> gone(ds_N, 0);
        for (int64_t o = n0 + 1; o <= static_cast<int64_t>(ds_N); ++o) gone[static_cast<size_t>(o - 1)] = 1;
        ds_drop_obs_flagged(ds_current, gone.data());
        ds_mirrors_refresh(ds_current);
    }
    int32_t vars[1] = {wv};
    int32_t count = 1;
    dm_drop_vars(vars, &count, false);
    // Put back to its value on entry, so that the temporary additions and drops do not count as
    // changes to the data.
    ds_change_count = changes;
    return rc;
}
