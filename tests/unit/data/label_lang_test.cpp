#include "data/label_lang.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "data/chars.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "data_fixture.h"
#include "support/output_capture.h"

namespace {

// Everything the languages keep: every characteristic, and the live labels.
std::vector<std::string> lang_state()
{
    std::vector<std::string> out;
    char who[DM_CHAR_NAME_SIZE], name[DM_CHAR_NAME_SIZE];
    const char* contents = nullptr;
    for (void* p = dm_char_next(nullptr, nullptr, who, name, &contents); p;
         p = dm_char_next(p, nullptr, who, name, &contents))
        out.push_back(std::string(who) + "[" + name + "]=" + contents);
    std::sort(out.begin(), out.end());
    char text[DS_VARLABEL_BYTES + 1];
    for (uint32_t v = 1; v <= ds_K; ++v) {
        const char* var = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        out.push_back(std::string(var) + " label=" + ds_get_varlabel(v, text));
        out.push_back(std::string(var) + " values=" + (ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE));
    }
    out.push_back(std::string("data label=") + ds_get_datalabel(text));
    return out;
}

// Puts the macro length back, and with it the characteristics' limit.
struct lang_macrolen_guard {
    int32_t saved = macrolen;
    ~lang_macrolen_guard() { macrolen = saved; }
};

class LabelLang : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        dm_char_drop_all(nullptr);
        ds_set_datalabel("");
        ASSERT_TRUE(start_current(false));
        for (const char* n : {"a", "b"}) ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, n, "%8.0g"), 0) << n;
    }
    void TearDown() override
    {
        dm_char_drop_all(nullptr);
        ds_set_datalabel("");
        DataTest::TearDown();
    }
    static void set_labels(uint32_t v, const char* text, const char* set)
    {
        ds_set_varlabel(v, text, nullptr);
        snprintf(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE, DS_NAME_SIZE, "%s", set);
    }
};

// A characteristic that cannot be stored (here: longer than the limit)
// stops the operation with its code, and the labels and languages are as
// they were, even when earlier characteristics had already been written.
TEST_F(LabelLang, AFailedOperationChangesNothing)
{
    struct failure_case {
        const char* what;
        std::function<void()> setup;  // with the full limit
        std::function<int32_t()> run;  // with a limit of 20 bytes
    };
    const std::string long_label = "a label well past twenty bytes";
    const failure_case cases[] = {
        {"new, before any language is recorded",
         [&] { set_labels(1, long_label.c_str(), "yes"); },
         [] { return dm_lang_new("fr", false); }},
        {"new, the second variable's label too long",
         [&] {
             ASSERT_EQ(dm_lang_ensure(), 0);
             set_labels(1, "short", "yes");
             set_labels(2, long_label.c_str(), "");
             ds_set_datalabel("data");
         },
         [] { return dm_lang_new("fr", false); }},
        {"new with copy",
         [&] {
             ASSERT_EQ(dm_lang_ensure(), 0);
             ds_set_datalabel(long_label.c_str());
         },
         [] { return dm_lang_new("fr", true); }},
        {"select",
         [&] {
             ASSERT_EQ(dm_lang_new("fr", false), 0);
             set_labels(1, "le nombre", "oui");
             ASSERT_EQ(dm_lang_select("default"), 0);
             set_labels(2, long_label.c_str(), "yes");
         },
         [] { return dm_lang_select("fr"); }},
        {"rename, the list too long",
         [&] { ASSERT_EQ(dm_lang_new("abcdefgh", true), 0); },
         [] { return dm_lang_rename("abcdefghijklm"); }},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.what);
        dm_char_drop_all(nullptr);
        ds_set_datalabel("");
        set_labels(1, "", "");
        set_labels(2, "", "");
        c.setup();
        const std::vector<std::string> before = lang_state();
        {
            lang_macrolen_guard guard;
            macrolen = 20;
            output_capture capture;
            EXPECT_EQ(c.run(), 1004);
            EXPECT_TRUE(says(capture.text(), "characteristic contents too long"));
        }
        EXPECT_EQ(lang_state(), before);
    }
}

TEST_F(LabelLang, TheLimitOfLanguagesLeavesEverythingAlone)
{
    for (int i = 1; i < DM_LANG_MAX; ++i) ASSERT_EQ(dm_lang_new(("l" + std::to_string(i)).c_str(), true), 0) << i;
    set_labels(1, "kept", "yes");
    const std::vector<std::string> before = lang_state();
    EXPECT_EQ(dm_lang_new("one_more", false), 1000);
    EXPECT_EQ(lang_state(), before);
}

TEST_F(LabelLang, ParkedSetsAreInUseOnlyWithSeveralLanguages)
{
    struct in_use_case {
        const char* list;      // _dta[_lang_list], null for none
        const char* live;      // value-label name of a
        const char* parked;    // b[_lang_l_fr], null for none
        const char* set;
        bool in_use;
    };
    const std::string long_name(DM_LANG_VLNAME_BYTES + 1, 'n');
    const in_use_case cases[] = {
        {nullptr, "yes", nullptr, "yes", true},
        {nullptr, "yes", nullptr, "oui", false},
        {"default fr", "", "oui", "oui", true},
        {"default fr", "", "oui extra words", "oui", true},
        {"default fr", "", "extra oui", "oui", false},
        {"default", "", "oui", "oui", false},
        {"default fr", "", long_name.c_str(), long_name.c_str(), false},
        {"default fr", "", "oui", "", false},
    };
    for (const in_use_case& c : cases) {
        SCOPED_TRACE(std::string(c.list ? c.list : "(no list)") + " / " + (c.parked ? c.parked : "-") + " / " + c.set);
        dm_char_drop_all(nullptr);
        set_labels(1, "", c.live);
        set_labels(2, "", "");
        if (c.list) ASSERT_EQ(dm_char_set("_dta", "_lang_list", c.list), 0);
        if (c.parked) ASSERT_EQ(dm_char_set("b", "_lang_l_fr", c.parked), 0);
        EXPECT_EQ(dm_lang_vl_in_use(c.set), c.in_use);
    }
}

TEST_F(LabelLang, RestoredTextsBeyondTheirLimitsAreEmpty)
{
    const std::string long_set(DM_LANG_VLNAME_BYTES + 1, 's');
    const std::string long_data(DM_LANG_DATALABEL_BYTES + 1, 'd');
    ASSERT_EQ(dm_char_set("a", "_lang_l_fr", long_set.c_str()), 0);
    ASSERT_EQ(dm_char_set("b", "_lang_l_fr", std::string(DM_LANG_VLNAME_BYTES, 't').c_str()), 0);
    ASSERT_EQ(dm_char_set("_dta", "_lang_v_fr", long_data.c_str()), 0);
    set_labels(1, "old", "old");
    set_labels(2, "old", "old");
    dm_lang_unpark("fr");
    const std::vector<std::string> live = lang_state();
    EXPECT_NE(std::find(live.begin(), live.end(), "a values="), live.end());
    EXPECT_NE(std::find(live.begin(), live.end(), "b values=" + std::string(DM_LANG_VLNAME_BYTES, 't')), live.end());
    EXPECT_NE(std::find(live.begin(), live.end(), "a label="), live.end());
    EXPECT_NE(std::find(live.begin(), live.end(), "data label="), live.end());
}

}  // namespace
