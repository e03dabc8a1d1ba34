#include "dataeditor/de_tracked.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "data/dataset.h"

namespace {

const char* detv_var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// (name, number) of every variable, sorted by name: the lookup of a name's
// number in O(log K).
std::vector<std::pair<std::string, int32_t>> detv_by_name()
{
    std::vector<std::pair<std::string, int32_t>> all;
    all.reserve(ds_K);
    for (uint32_t v = 1; v <= ds_K; ++v) all.emplace_back(detv_var_name(static_cast<int32_t>(v)), v);
    std::sort(all.begin(), all.end());
    return all;
}

void detv_calc_untracked(de_tracked& t)
{
    std::vector<std::string> tracked(t.names);
    std::sort(tracked.begin(), tracked.end());
    t.untracked.clear();
    for (uint32_t v = 1; v <= ds_K; ++v) {
        const char* name = detv_var_name(static_cast<int32_t>(v));
        if (!std::binary_search(tracked.begin(), tracked.end(), std::string(name))) t.untracked.emplace_back(name);
    }
    std::sort(t.untracked.begin(), t.untracked.end());
}

void detv_calc_in_order(de_tracked& t)
{
    t.in_order = 1;
    for (size_t i = 1; i < t.varnums.size(); ++i)
        if (t.varnums[i] <= t.varnums[i - 1]) t.in_order = 0;
}

}  // namespace

void detv_set_names(de_tracked& t, const std::vector<std::string>& names)
{
    const auto all = detv_by_name();
    t.names = names;
    t.varnums.assign(names.size(), 0);
    for (size_t i = 0; i < names.size(); ++i) {
        t.varnums[i] = static_cast<int32_t>(i + 1);
        const auto it = std::lower_bound(all.begin(), all.end(), std::make_pair(names[i], INT32_MIN));
        if (it != all.end() && it->first == names[i]) t.varnums[i] = it->second;
    }
    detv_calc_untracked(t);
    detv_calc_in_order(t);
}

void detv_set_vars(de_tracked& t, const std::vector<std::string>& names, const std::vector<int32_t>& varnums)
{
    t.names = names;
    t.varnums = varnums;
    std::vector<uint8_t> tracked(static_cast<size_t>(ds_K) + 1, 0);
    for (const int32_t v : varnums)
        if (v >= 1 && v <= static_cast<int32_t>(ds_K)) tracked[static_cast<size_t>(v)] = 1;
    t.untracked.clear();
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (!tracked[v]) t.untracked.emplace_back(detv_var_name(static_cast<int32_t>(v)));
    std::sort(t.untracked.begin(), t.untracked.end());
    detv_calc_in_order(t);
}

void detv_track_all(de_tracked& t)
{
    t.names.clear();
    t.varnums.clear();
    for (uint32_t v = 1; v <= ds_K; ++v) {
        const char* name = detv_var_name(static_cast<int32_t>(v));
        if (strcmp(name, DE_ESAMPLE_NAME) == 0) continue;
        t.names.emplace_back(name);
        t.varnums.push_back(static_cast<int32_t>(v));
    }
    detv_calc_untracked(t);
    detv_calc_in_order(t);
}

void detv_track_varlist(de_tracked& t, const int32_t* vars, int32_t n)
{
    t.names.clear();
    t.varnums.clear();
    std::vector<std::pair<std::string, int32_t>> seen;  // sorted names taken so far
    for (int32_t i = 0; i < n; ++i) {
        const int32_t v = vars[i];
        if (v < 1 || v > static_cast<int32_t>(ds_K)) continue;
        const std::string name = detv_var_name(v);
        if (name == DE_ESAMPLE_NAME) continue;
        const auto it = std::lower_bound(seen.begin(), seen.end(), std::make_pair(name, INT32_MIN));
        if (it != seen.end() && it->first == name) continue;
        seen.insert(it, {name, v});
        t.names.push_back(name);
        t.varnums.push_back(v);
    }
    detv_calc_untracked(t);
    detv_calc_in_order(t);
}

bool detv_is_tracked(const de_tracked& t, const char* name)
{
    return !std::binary_search(t.untracked.begin(), t.untracked.end(), std::string(name));
}

void detv_resync(de_tracked& t)
{
    // Positions the user gave the columns survive when the columns are no
    // longer in dataset order: the present order first, then what is new.
    std::vector<std::string> next;
    next.reserve(ds_K);
    if (!t.in_order) {
        const auto all = detv_by_name();
        for (const std::string& name : t.names) {
            const auto it = std::lower_bound(all.begin(), all.end(), std::make_pair(name, INT32_MIN));
            if (it != all.end() && it->first == name) next.push_back(name);
        }
        std::vector<std::string> kept(next);
        std::sort(kept.begin(), kept.end());
        for (uint32_t v = 1; v <= ds_K; ++v) {
            const std::string name = detv_var_name(static_cast<int32_t>(v));
            if (name == DE_ESAMPLE_NAME || !detv_is_tracked(t, name.c_str())) continue;
            if (!std::binary_search(kept.begin(), kept.end(), name)) next.push_back(name);
        }
    } else {
        for (uint32_t v = 1; v <= ds_K; ++v) {
            const char* name = detv_var_name(static_cast<int32_t>(v));
            if (strcmp(name, DE_ESAMPLE_NAME) == 0 || !detv_is_tracked(t, name)) continue;
            next.emplace_back(name);
        }
    }
    detv_set_names(t, next);
}

void detv_resync_names(de_tracked& t)
{
    for (size_t i = 0; i < t.names.size(); ++i) {
        const int32_t v = t.varnums[i];
        if (v < 1 || v > static_cast<int32_t>(ds_K)) continue;
        const char* name = detv_var_name(v);
        if (strcmp(name, DE_ESAMPLE_NAME) != 0) t.names[i] = name;
    }
    // A renamed variable was untracked under its old name only: it keeps its
    // column.
    detv_calc_untracked(t);
    detv_resync(t);
}
