// The MANOVA record seen through the accessors of the regression-based
// analysis of variance, whose term records share its layout: a copy of the
// term list whose level records count coefficient columns from 1 (this
// record counts them after the dependent variables).
#pragma once
#include <cstdint>
#include <vector>

#include "stats/anova/aov_plist.h"
#include "stats/anova/aov_yanova.h"
#include "stats/manova/manova_model.h"

struct mv_anova_view {
    std::vector<uint8_t> terms;
    anova_yanova v;
    explicit mv_anova_view(const mv_zmanova_model& m) : terms(m.terms)
    {
        v.nvars = m.nvars;
        v.vars = const_cast<int16_t*>(m.vars.data());
        v.varkind = const_cast<uint8_t*>(m.varkind.data());
        v.varcap = m.varcap;
        v.nterms = m.nterms;
        v.ncols = m.ncols;
        v.hascons = m.hascons;
        v.terms = terms.data();
        v.termcap = static_cast<int32_t>(terms.size());
        v.matsize = m.matsize;
        for (int32_t t = yv_term_next(&v, -1); t >= 0; t = yv_term_next(&v, t)) {
            const int32_t c = yv_term_nmem(&v, t), L = yv_term_nlev(&v, t);
            for (int32_t l = 0; l < L; ++l) {
                uint8_t* q = terms.data() + t + 14 + 4 * c + l * (2 + 6 * c);
                util_write_i16(q, util_read_i16(q) - m.ndep + 1);
            }
        }
    }
    mv_anova_view(const mv_anova_view&) = delete;
    mv_anova_view& operator=(const mv_anova_view&) = delete;
};
