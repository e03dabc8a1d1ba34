/*
 * Turns the values of one or more variables into zero-based group ranks without gaps, and offers
 * helpers that read text cells and test for missing ones. Ranks line up with positions in obs, not
 * with observation numbers. Variables are numbered from 1, and cells are read from ds_current.
 */
#include "stats/likelihood/group_ranks.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"

bool stat_is_text_var(int32_t v) { return !ds_is_numeric(ds_typ[v - 1]); }

std::string stat_text_cell(int32_t v, uint32_t obs)
{
    const auto uv = static_cast<uint32_t>(v);
    // Long strings come with an explicit length, so embedded zero bytes are kept; a null pointer
    // yields an empty string.
    if (!ds_is_str(ds_typ[v - 1])) {
        int64_t len = 0;
        const char* t = ds_strl_text(ds_current, uv, obs, &len);
        return t ? std::string(t, static_cast<size_t>(len)) : std::string();
    }
    char tmp[ST_STR_MAX + 2];
    return ds_get_str_n(ds_current, uv, obs, tmp, ST_STR_MAX);
}

bool stat_cell_present(int32_t v, uint32_t obs)
{
    // A variable number of zero or less stands for no variable, and nothing can then be missing.
    if (v <= 0) return true;
    if (stat_is_text_var(v)) return !stat_text_cell(v, obs).empty();
    return ds_get_num(ds_current, static_cast<uint32_t>(v), obs) < MV_SYS;
}

std::vector<int32_t> stat_value_ranks(const std::vector<int32_t>& vars, const std::vector<uint32_t>& obs)
{
    const size_t n = obs.size();
    std::vector<int32_t> rank(n, 0);
    // Without variables all rows form one group of rank 0.
    if (vars.empty() || n == 0) return rank;
    if (vars.size() == 1 && !stat_is_text_var(vars[0])) {
        // One numeric variable: sort the values with their rows.
        std::vector<std::pair<double, uint32_t>> kv(n);
        for (size_t r = 0; r < n; ++r)
            kv[r] = {ds_get_num(ds_current, static_cast<uint32_t>(vars[0]), obs[r]), static_cast<uint32_t>(r)};
        std::sort(kv.begin(), kv.end());
        int32_t cur = 0;
        for (size_t i = 0; i < n; ++i) {
            // Values 5, 2, 5 get ranks 1, 0, 1.
            if (i > 0 && kv[i].first != kv[i - 1].first) ++cur;
            rank[kv[i].second] = cur;
        }
        return rank;
    }
    // Cells are fetched once up front, so the sort compares plain memory.
    std::vector<std::vector<double>> num(vars.size());
    std::vector<std::vector<std::string>> str(vars.size());
    for (size_t v = 0; v < vars.size(); ++v) {
        if (stat_is_text_var(vars[v])) {
            str[v].resize(n);
            for (size_t r = 0; r < n; ++r) str[v][r] = stat_text_cell(vars[v], obs[r]);
        } else {
            num[v].resize(n);
            for (size_t r = 0; r < n; ++r) num[v][r] = ds_get_num(ds_current, static_cast<uint32_t>(vars[v]), obs[r]);
        }
    }
    // The first variable that differs decides, which makes earlier ones the major sort keys.
    auto cmp = [&](size_t a, size_t b) {
        for (size_t v = 0; v < vars.size(); ++v) {
            if (stat_is_text_var(vars[v])) {
                const int c = str[v][a].compare(str[v][b]);
                if (c) return c;
            } else if (num[v][a] != num[v][b]) {
                return num[v][a] < num[v][b] ? -1 : 1;
            }
        }
        return 0;
    };
    std::vector<size_t> idx(n);
    std::iota(idx.begin(), idx.end(), 0);
    std::sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return cmp(a, b) < 0; });
    int32_t cur = 0;
    for (size_t i = 0; i < n; ++i) {
        // Ties may sort in either order, since equal rows share a rank.
        if (i > 0 && cmp(idx[i - 1], idx[i]) != 0) ++cur;
        rank[idx[i]] = cur;
    }
    return rank;
}
