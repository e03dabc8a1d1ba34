// The .dta writer and loader called as the commands call them, with the
// choices a command would make given here as plain lists and predicates.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fileio/dta/dta_load.h"
#include "fileio/dta/dta_save.h"

namespace dta_engine {

// Writes the current dataset to path, replacing a file of that name.
inline int32_t save(const std::string& path, dta_save_opts opts = {})
{
    opts.replace = true;
    char timestamp[DTA_TIMESTAMP_SIZE];
    return dta_save(path.c_str(), opts, timestamp);
}
inline int32_t save_release(const std::string& path, int release)
{
    dta_save_opts opts;
    opts.release = release;
    return save(path, opts);
}

// The file's variables to load, by number (null: every one).
struct vars {
    std::vector<int32_t> numbers;
    static int32_t choose(void* arg, const char*, const uint16_t*, int32_t, std::vector<int32_t>* out)
    {
        *out = static_cast<const vars*>(arg)->numbers;
        return 0;
    }
    dta_var_choice choice() { return {choose, this}; }
};

// The observations to load: file observations first..last (last 0: the
// file's N) and, when keep is set, those it keeps. A range past the file's
// N is refused with 198 as use refuses it; rc stands for any other refusal.
struct obs {
    int32_t first, last;
    std::function<bool(uint32_t)> keep;
    int32_t rc;
    obs(int32_t first_ = 1, int32_t last_ = 0, std::function<bool(uint32_t)> keep_ = nullptr, int32_t rc_ = 0)
        : first(first_), last(last_), keep(std::move(keep_)), rc(rc_)
    {
    }
    static int32_t prepare(void* arg, int32_t N, int32_t* first, int32_t* last, bool* test)
    {
        const obs* o = static_cast<const obs*>(arg);
        *first = o->first;
        *last = o->last ? o->last : N;
        *test = static_cast<bool>(o->keep);
        if (o->rc) return o->rc;
        return *last > N ? 198 : 0;
    }
    static bool keep_one(void* arg, uint32_t j) { return static_cast<const obs*>(arg)->keep(j); }
    dta_obs_filter filter() { return {prepare, keep_one, this}; }
};

// Loads the file at path, whole or as vars and rows say.
inline int32_t load(const std::string& path, vars* v = nullptr, obs* rows = nullptr, bool value_labels = true,
                    dta_load_result* result = nullptr)
{
    const dta_var_choice choice = v ? v->choice() : dta_var_choice{};
    const dta_obs_filter filter = rows ? rows->filter() : dta_obs_filter{};
    dta_load_opts opts;
    opts.value_labels = value_labels;
    opts.vars = v ? &choice : nullptr;
    opts.obs = rows ? &filter : nullptr;
    dta_load_result ignored;
    return dta_load(path.c_str(), opts, result ? result : &ignored);
}

}  // namespace dta_engine
