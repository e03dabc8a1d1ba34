// The service routines the matrix language keeps for other subsystems:
// packed record lists, the tricube weight, the
// label-language name check, the move of "(e)" and the stripe-element
// name check.
#include "stats/anova/aov_plist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/missing.h"
#include "data/dataset.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "support/output_capture.h"
#include "trelm/builtins/data/tlb_esample.h"
#include "trelm/front/tlf_langname.h"
#include "trelm/front/tlf_msname.h"
#include "numeric/tricube.h"

namespace {

// A list of records of the given lengths and keys, at odd byte positions
// (the buffer starts one byte into its storage).
struct plist {
    std::vector<uint8_t> store;
    uint8_t* list;
    explicit plist(std::vector<std::pair<int32_t, int16_t>> recs)
    {
        int64_t n = 4;
        for (auto& r : recs) n += r.first;
        store.assign(static_cast<size_t>(n) + 1, 0xEE);
        list = store.data() + 1;
        int64_t at = 0;
        for (auto& [len, key] : recs) {
            util_write_i32(list + at, len);
            memcpy(list + at + 8, &key, 2);
            at += len;
        }
        util_write_i32(list + at, 0);
    }
};

TEST(TlServices, PackedListsWalkFindAndSize)
{
    plist empty({});
    EXPECT_EQ(util_plist_next(empty.list, -1), -1);
    EXPECT_EQ(util_plist_size(empty.list), 4);
    EXPECT_EQ(util_plist_find(empty.list, 0), -1);

    plist three({{20, 7}, {30, -2}, {16, 7}});
    EXPECT_EQ(util_plist_next(three.list, -1), 0);
    EXPECT_EQ(util_plist_next(three.list, 0), 20);
    EXPECT_EQ(util_plist_next(three.list, 20), 50);
    EXPECT_EQ(util_plist_next(three.list, 50), -1);
    EXPECT_EQ(util_plist_size(three.list), 70);
    EXPECT_EQ(util_plist_find(three.list, 7), 0);
    EXPECT_EQ(util_plist_find(three.list, -2), 20);
    EXPECT_EQ(util_read_i16(three.list + 28), -2);
    EXPECT_EQ(util_plist_find(three.list, 3), -1);
}

TEST(TlServices, Tricube)
{
    EXPECT_DOUBLE_EQ(stat_tricube(0), 0.864197530864197);
    EXPECT_EQ(stat_tricube(1), 0);
    EXPECT_EQ(stat_tricube(-3), 0);
    EXPECT_DOUBLE_EQ(stat_tricube(-0.5), 0.864197530864197 * std::pow(0.875, 3));
    EXPECT_EQ(stat_tricube(mv_ext(3)), MV_SYS);
}

class TlServicesOut : public ::testing::Test {
protected:
    void SetUp() override { capture_ = std::make_unique<output_capture>(); }
    void TearDown() override { capture_.reset(); }
    std::unique_ptr<output_capture> capture_;
};

TEST_F(TlServicesOut, LanguageNamesUpTo24Characters)
{
    EXPECT_EQ(dm_lang_name_check(std::string(24, 'a').c_str(), 1), 0);
    EXPECT_EQ(capture_->text(), "");
    EXPECT_EQ(dm_lang_name_check("\xc3\xa9t\xc3\xa9", 1), 0);  // 3 characters, 5 bytes
    EXPECT_EQ(dm_lang_name_check(std::string(25, 'a').c_str(), 0), 198);
    EXPECT_EQ(capture_->text(), "");
    EXPECT_EQ(dm_lang_name_check("1abc", 1), 198);
    EXPECT_NE(capture_->text().find("1abc invalid name"), std::string::npos) << capture_->text();
}

TEST_F(TlServicesOut, EsampleMovesLast)
{
    ds_ptr ds;
    ASSERT_TRUE(start_fresh_current_dataset(ds));
    ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "a", "%9.0g"), 0);
    ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "b", "%9.0g"), 0);
    ASSERT_EQ(ds_add_obs(ds.get(), 2, 1), 0);
    ds_set_num(ds.get(), 2, 1, 7);
    EXPECT_EQ(ds_esample_last(), 2);  // no "(e)": all variables
    // Make the hidden variable by renaming one in the store's name table.
    strcpy(ds_nam, "(e)");
    EXPECT_EQ(ds_esample_last(), 1);
    EXPECT_STREQ(ds_nam, "b");
    EXPECT_STREQ(ds_nam + DS_NAME_SIZE, "(e)");
    EXPECT_EQ(ds_get_num(ds.get(), 1, 1), 7);  // the cells moved with the names
    EXPECT_EQ(ds_esample_last(), 1);  // already last
    EXPECT_STREQ(ds_nam + DS_NAME_SIZE, "(e)");
}

// A name comes back in the form the stripe writer gives it: operators
// spelled out with their default lags dropped and in one order, letters
// upper-case. Factor-variable forms are rewritten too but refused, since a
// name here stands for one variable.
TEST_F(TlServicesOut, StripeElementNamesComeBackCanonical)
{
    struct {
        const char* text;
        int32_t rc;
        const char* canon;  // what the text holds afterwards; null: unchanged
    } cases[] = {
        {"L.x", 0, nullptr},
        {"_cons", 0, nullptr},
        {"L1.x", 0, "L.x"},
        {"l.x", 0, "L.x"},
        {"l1.x", 0, "L.x"},
        {"LL.x", 0, "L2.x"},
        {"L2.x", 0, nullptr},
        {"D1.x", 0, "D.x"},
        {"F1.x", 0, "F.x"},
        {"S1.x", 0, "S.x"},
        {"L1D1.x", 0, "LD.x"},
        {"DL.x", 0, "LD.x"},
        {"co.x", 0, "o.x"},
        {"a b", 198, nullptr},
        {"L0.x", 198, nullptr},
        {"L.", 198, nullptr},
        {"1.a", 101, nullptr},
        {"1b.a", 101, nullptr},
        {"1.a#2.b", 101, nullptr},
    };
    for (auto& c : cases) {
        char buf[64];
        strcpy(buf, c.text);
        EXPECT_EQ(ms_canon_name(buf, sizeof buf, 1), c.rc) << c.text;
        EXPECT_STREQ(buf, c.canon ? c.canon : c.text) << c.text;
    }
    EXPECT_EQ(capture_->text(), "") << "quiet";
    char tiny[4] = "L.x";
    EXPECT_NE(ms_canon_name(tiny, 3, 1), 0);

    // Not quiet: a blank is still refused without a word; the parser and
    // the refusal of factor variables say what is wrong.
    const struct {
        const char* text;
        int32_t rc;
        const char* message;
    } loud[] = {
        {"a b", 198, ""},
        {"L0.x", 198, "L0:  operator invalid\n"},
        {"1b.a", 101, "factor variables not allowed\n"},
        {"1.a#2.b", 101, "interaction operators not allowed\n"},
    };
    for (auto& c : loud) {
        char buf[64];
        strcpy(buf, c.text);
        capture_->clear();
        EXPECT_EQ(ms_canon_name(buf, sizeof buf, 0), c.rc) << c.text;
        EXPECT_EQ(capture_->text(), c.message) << c.text;
    }
}

}  // namespace
