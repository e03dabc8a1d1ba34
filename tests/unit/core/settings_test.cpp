// The settings table and the stored preferences: every row is reachable by
// its name and readable, abbreviations follow the trial order, and what
// was stored is read back at start-up (bad stored values ignored). What the
// set command accepts, refuses, prints and stores is in the transcripts
// under tests/scripts/core (set_values, set_steps, set_handover).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "core/settings_store.h"
#include "core/settings_table.h"
#include "support/scratch_prefs.h"

namespace {

// Saves every global the set command may change and puts it back, so that
// each case starts from the defaults. The output layer's copy of the more
// setting follows the restored setting, as at start-up, so that later tests
// of the output stream find more as a fresh process has it.
class globals_snapshot {
public:
    globals_snapshot()
    {
        size_t n = 0;
        const set_entry* t = set_table(&n);
        for (size_t i = 0; i < n; ++i) {
            const set_entry& e = t[i];
            switch (e.val) {
            case SET_VAL_SWITCH:
            case SET_VAL_CODE8: keep(e.value, 1); break;
            case SET_VAL_INT:
            case SET_VAL_CODE: keep(e.value, 4); break;
            case SET_VAL_REAL: keep(e.value, 8); break;
            case SET_VAL_TEXT: keep(e.value, e.size); break;
            default: break;
            }
        }
        keep(&set_more, sizeof set_more);
        keep(&set_type, sizeof set_type);
        keep(&set_trace_base, sizeof set_trace_base);
        keep(&set_trace_limit, sizeof set_trace_limit);
        keep(set_tracehilite, sizeof set_tracehilite);
        keep(&set_tracehilite_word, 1);
        keep(&poll_every_fast, sizeof poll_every_fast);
        keep(&poll_every_slow, sizeof poll_every_slow);
        keep(&polltime, sizeof polltime);
        keep(&set_old_seed, sizeof set_old_seed);
        keep(set_old_prefix, sizeof set_old_prefix);
        keep(set_debug_flags, sizeof set_debug_flags);
        keep(set_tol, sizeof set_tol);
        keep(&set_tol_r, sizeof set_tol_r);
        keep(set_httpproxypw, sizeof set_httpproxypw);
        keep(&set_version, sizeof set_version);
        keep(&set_userversion, sizeof set_userversion);
        keep(&set_debug, 1);
        keep(&out_threshold, 1);
    }
    ~globals_snapshot()
    {
        for (auto& [where, bytes] : saved_) memcpy(where, bytes.data(), bytes.size());
        out_set_more_mode(set_more == 1 ? 1 : 0);
        for (char** list : {&set_margins_atvars, &set_margins_dxvars, &set_margins_mvars, &set_margins_revars,
                            &set_prefix_list}) {
            free(*list);
            *list = nullptr;
        }
    }

private:
    void keep(void* where, size_t n)
    {
        const char* p = static_cast<const char*>(where);
        saved_.emplace_back(where, std::vector<char>(p, p + n));
    }
    std::vector<std::pair<void*, std::vector<char>>> saved_;
};

class Settings : public ::testing::Test {
protected:
    globals_snapshot snapshot_;
    scratch_prefs prefs_{"settings"};
};

// A typed word against the trial order of its letter: the row it selects,
// or none.
TEST_F(Settings, AbbreviationsFollowTrialOrder)
{
    const struct {
        const char* word;
        const char* row;
    } cases[] = {
        {"l", "level"},   {"li", "linesize"}, {"ma", nullptr},     {"mo", "more"},      {"t", nullptr},
        {"tr", "trace"},  {"ty", "type"},     {"g", "graphics"},   {"r", "rmsg"},       {"o", nullptr},
        {"ou", "output"}, {"s", nullptr},     {"se", "seed"},      {"traced", "tracedepth"},
        {"trelm", "trelmcache"}, {"Linesize", nullptr}, {"matsiz", "matsize"}, {"emptycell", "emptycells"},
        {"emptycel", nullptr}, {"ado", "adosize"},  {"adosizes", nullptr}, {"p", nullptr},
    };
    for (const auto& c : cases) {
        const set_entry* e = set_lookup(c.word);
        EXPECT_STREQ(e ? e->name : nullptr, c.row) << c.word;
    }
}

// Every row of the table: its full name reaches it (under its condition),
// its minimum abbreviation fits the name, its value reads, and a row that
// stores with permanently or always has a key.
TEST_F(Settings, EveryRowIsReachableAndReadable)
{
    size_t n = 0;
    const set_entry* t = set_table(&n);
    ASSERT_GT(n, 150u);
    for (size_t i = 0; i < n; ++i) {
        const set_entry& e = t[i];
        SCOPED_TRACE(e.name);
        EXPECT_LE(e.min, strlen(e.name));
        set_version = e.cond == SET_COND_BELOW_700 ? 600 : e.cond == SET_COND_BELOW_800 ? 700
                    : e.cond == SET_COND_BELOW_900 ? 800 : e.cond == SET_COND_OLD_SEED ? 300 : 1420;
        set_debug = e.cond == SET_COND_DEBUG;
        const set_entry* found = set_lookup(e.name);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->name, e.name);
        if (e.val == SET_VAL_SPECIAL) {
            EXPECT_NE(e.show, nullptr);
        } else if (e.val != SET_VAL_NONE && e.val != SET_VAL_STORE) {
            EXPECT_NE(e.value, nullptr);
        }
        char buf[256];
        set_value_text(e, buf, sizeof buf);
        if (e.perm == SET_PERM_OPTION || e.perm == SET_PERM_ALWAYS) {
            EXPECT_TRUE(e.key || e.val == SET_VAL_UI || e.val == SET_VAL_INT);
        }
        if (e.reload) {
            EXPECT_NE(e.key, nullptr);
        }
        if (e.words) {
            for (const set_word* w = e.words; w->word; ++w) EXPECT_LE(w->min, strlen(w->word));
        }
    }
}

// What set stored with permanently (the forms the set transcripts show in
// the preference file) is what the next start reads back; values the
// setting cannot take are ignored.
TEST_F(Settings, StoredValuesAreReloaded)
{
    set_pref_put_int("set_w", "adosize", 500);
    set_pref_put_int("set_w", "dp", 1);
    set_pref_put_str("set_w", "cformat", "%9.3f");
    set_pref_put_str("set_w", "fvlabel", "off");
    set_pref_put_int("set_w", "type", 65526);
    set_pref_put_int("set_w", "trelmlnum", 1);
    set_pref_put_int("set_w", "more", 1);
    set_pref_put_int("set_w", "maxiter", 99999);   // out of range
    set_pref_put_int("set_w", "searchdefault", 7);  // no such code
    set_pref_put_str("set_w", "showomitted", "all");
    {
        globals_snapshot defaults;  // the next start: defaults, then the file
        set_adosize = 1000;
        set_dp_comma = 0;
        set_fmt_cformat[0] = 0;
        set_fvlabel = 1;
        set_type = 65527;
        set_trelmlnum = 0;
        set_more = 0;
        pref_set_file(prefs_.file().c_str());
        set_load_saved();
        EXPECT_EQ(set_adosize, 500);
        EXPECT_EQ(set_dp_comma, 1);
        EXPECT_STREQ(set_fmt_cformat, "%9.3f");
        EXPECT_EQ(set_fvlabel, 0);
        EXPECT_EQ(set_type, 65526);
        EXPECT_EQ(set_trelmlnum, 0);  // stored, never read back
        EXPECT_EQ(set_more, 1);
        EXPECT_EQ(set_maxiter, 16000);
        EXPECT_EQ(set_searchdefault, 3);
        EXPECT_STREQ(set_show_omitted, "");
    }
}

// The levels come back with their macro, and the dataset store applies its
// memory settings after them.
TEST_F(Settings, LevelsAndMemoryAreLoadedLast)
{
    static std::vector<std::string> seen;
    seen.clear();
    engine_hooks.global_set = [](const char* name, const char* v) {
        seen.push_back(std::string(name) + "=" + v);
        return int32_t{0};
    };
    engine_hooks.load_memory_settings = [] { seen.push_back("memory"); };
    set_pref_put_str("set_w", "cilevel", "90");
    set_pref_put_str("set_w", "credlevel", "80.5");
    set_load_levels();
    EXPECT_DOUBLE_EQ(set_level, 90);
    EXPECT_DOUBLE_EQ(set_clevel, 80.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"S_level=90", "memory"}));
    engine_hooks.global_set = nullptr;
    engine_hooks.load_memory_settings = nullptr;
}

}  // namespace
