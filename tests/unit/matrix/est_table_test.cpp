// The model-test lines of the coefficient table's header, which the
// likelihood estimators print and no command reaches yet: the statistic and
// its label, the tail probability, the pseudo R-squared and the criterion.
#include <gtest/gtest.h>

#include <string>

#include "core/results.h"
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
        rec.ll = -12.3456784;
        rec.stop = c.status;
        rec.iterations = 7;
        capture_->clear();
        est_tab_chi2(rec);
        EXPECT_EQ(capture_->text(), c.want) << (c.chi2type ? c.chi2type : "none");
    }
}

}  // namespace
