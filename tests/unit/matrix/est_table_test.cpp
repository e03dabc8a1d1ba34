// The model-test lines of the coefficient table's header, which the
// likelihood estimators print and no command reaches yet: the statistic and
// its label, the tail probability, the pseudo R-squared and the criterion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/data_fixture.h"
#include "data/vlabels.h"
#include "interp/est_results.h"
#include "matrix/est_book.h"
#include "matrix/stripes.h"
#include "matrix/est_table.h"
#include "matrix_fixture.h"
#include "numeric/maximiser.h"

namespace {

class EstTable : public Matrix {
protected:
    void TearDown() override
    {
        res_e_clear(0);
        Matrix::TearDown();
    }
};

TEST_F(EstTable, ModelTestLines)
{
    struct tcase {
        const char* chi2type;  // null: none posted
        double chi2, r2_p;     // r2_p missing: none posted
        uint8_t status;
        std::string want;
    };
    const std::string pad(50, ' ');
    const tcase cases[] = {
        {"LR", 3.841459, 0.25, 1,
         pad + "LR chi2(1)      =       3.84\n" + pad + "Prob > chi2     =     0.0500\n" +
             "Log likelihood = -12.345678" + std::string(23, ' ') + "Pseudo R2       =     0.2500\n\n"},
        {"Wald", 2e8, MV_SYS, 3,
         "(stopped after 7 iterations)" + std::string(22, ' ') + "Wald chi2(1)    =  2.000e+08\n" +
             "Log likelihood = -12.345678" + std::string(23, ' ') + "Prob > chi2     =     0.0000\n\n"},
        {nullptr, 5.5, MV_SYS, 1,
         pad + "chi2(1)         =       5.50\n" + "Log likelihood = -12.345678" + std::string(23, ' ') +
             "Prob > chi2     =     0.0190\n\n"},
    };
    for (const tcase& c : cases) {
        res_e_clear(0);
        res_e_post_scalar("chi2", RES_ORDINARY, c.chi2);
        res_e_post_scalar("df_m", RES_ORDINARY, 1);
        if (c.r2_p < MV_SYS) res_e_post_scalar("r2_p", RES_ORDINARY, c.r2_p);
        if (c.chi2type) res_e_post_macro("chi2type", c.chi2type, RES_ORDINARY);
        ml_settings rec;
        rec.value = -12.3456784;
        rec.status = c.status;
        rec.iterations = 7;
        capture_->clear();
        est_tab_chi2(rec);
        EXPECT_EQ(capture_->text(), c.want) << (c.chi2type ? c.chi2type : "none");
    }
}

// The outcome names of a multiple-outcome model come from the value labels
// of its dependent variable; outcomes without a label are known by value.
TEST_F(EstTable, OutcomeNamesFromValueLabels)
{
    ds_ptr ds;
    ASSERT_TRUE(start_fresh_current_dataset(ds));
    ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "y", "%9.0g"), 0);
    vl_set* set = vl_create("yl", 0, 0);
    ASSERT_NE(set, nullptr);
    const std::string long_label(40, 'w');
    set = vl_insert(set, 0, "low", 1);
    ASSERT_NE(set, nullptr);
    set = vl_insert(set, 1, long_label.c_str(), 4);
    ASSERT_NE(set, nullptr);
    est_set_outcome_names(1);
    EXPECT_EQ(ms_find("_bn", RES_K_EST_STRIPE), nullptr) << "no value labels attached";
    std::strcpy(ds_lbl, "yl");
    est_set_outcome_names(1);
    EXPECT_EQ(ms_find("_bn", RES_K_EST_STRIPE), nullptr) << "no outcome values";
    const double values[] = {1, 2, 4};
    mat_cur_kind = RES_K_EST;
    ASSERT_NE(mat_store_rowvec("_bv", values, 0, 2), nullptr);
    mat_cur_kind = OBJ_MATRIX;
    est_set_type(10, false);
    const int16_t version = set_version;
    for (int16_t v : {1000, 1100}) {
        set_version = v;
        est_set_outcome_names(1);
        ASSERT_NE(ms_find("_bn", RES_K_EST_STRIPE), nullptr);
        EXPECT_EQ(res_eq_label(0), "low");
        EXPECT_EQ(res_eq_label(1), "2") << "no label: the value";
        EXPECT_EQ(res_eq_label(2), v == 1000 ? long_label.substr(0, 32) : long_label);
        EXPECT_EQ(res_eq_index("low"), 0);
        EXPECT_EQ(res_eq_index("2"), 1);
        EXPECT_EQ(res_eq_index("4"), EST_BASE_OUTCOME);
    }
    set_version = version;
    est_set_type(0, false);
    obj_free(vl_find("yl"));
}

}  // namespace
