// The estimation-sample marker "(e)", which no typed command makes yet, as
// the dataset-shape built-ins keep it: new observations are outside the
// sample, it cannot be dropped by number, a keep keeps it, and counting
// the variables moves it last.
#include <cstring>

#include "data/cells.h"
#include "data/dataset.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/tl_view_fixture.h"

class TlEsample : public TlOperatorViews {
protected:
    void SetUp() override
    {
        TlOperatorViews::SetUp();
        ASSERT_EQ(tlc_builtins_init(), 0);
        load({1, 2, 3});
        // x, (e), s: the marker in the middle, 1 for every observation.
        ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, "(e)", "%8.0g"), 0);
        ds_move_var(ds.get(), 3, 2, nullptr, 0);
        for (uint32_t o = 1; o <= 3; ++o) ds_set_num(ds.get(), 2, o, 1);
    }
    void TearDown() override
    {
        TlOperatorViews::TearDown();
        tlc_builtins_free();
    }
    static const char* name(uint32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }
};

TEST_F(TlEsample, NewObservationsAreOutsideTheSample)
{
    ASSERT_EQ(call_builtin(builtin_number("ov_addobs"), {real(2)}).code, 0);
    ASSERT_EQ(ds_N, 5u);
    EXPECT_EQ(ds_get_num(ds.get(), 2, 3), 1);
    EXPECT_EQ(ds_get_num(ds.get(), 2, 4), 0);
    EXPECT_EQ(ds_get_num(ds.get(), 2, 5), 0);
}

TEST_F(TlEsample, CountingMovesItLastAndItCannotBeDroppedByNumber)
{
    outcome r = call_builtin(builtin_number("ov_nvar"), {});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(static_cast<double*>(r.v->data)[0], 2);
    drain();
    EXPECT_STREQ(name(3), "(e)");
    EXPECT_EQ(call_builtin(builtin_number("ov_dropvar"), {real(3)}).code, 3300);
    EXPECT_EQ(ds_K, 3u);
    ASSERT_EQ(call_builtin(builtin_number("ov_keepvar"), {real(2)}).code, 0);
    ASSERT_EQ(ds_K, 2u);
    EXPECT_STREQ(name(1), "s");
    EXPECT_STREQ(name(2), "(e)");
}
