// The printer of analysis-of-variance tables: the block of fit statistics,
// the table's header and rules, a source row, the rows of the model's terms
// grouped by error term from Model to Total, and the two-row test of terms
// with its r() results. The cell-fitted analysis (_anova10) and the
// analysis of variance of a regression (_reg_to_anova) print through it in
// their two layouts, which differ only in column widths, spacing and the
// header's words.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stats/anova/anova10.h"
#include "stats/regress/reg_fit.h"

enum class anova_tab_style : uint8_t {
    cells,    // the version-10 analysis of variance
    regress   // the analysis of variance of a regression
};

// Number of obs, R-squared, Root MSE and Adj R-squared. 1 on Break.
int32_t anova_tab_fit(anova_tab_style st, const reg_fit& f);
// A blank line, the column titles (sequential or partial SS) and a rule for
// labels of width w. 1 on Break.
int32_t anova_tab_header(anova_tab_style st, bool sequential, int32_t w);
// The rule under labels of width w.
void anova_tab_rule(anova_tab_style st, int32_t w);
// One source: up to four label lines (the first empty one ends them), SS,
// df, MS and, when F is below missing, F and its p-value on (df, dendf).
void anova_tab_row(anova_tab_style st, const std::string lines[4], int32_t df, int32_t dendf, double ss, double F);
// Model, the terms (labelled by label(i, lines) for term i of the list)
// grouped by their error terms, Residual and Total. 1 on Break.
int32_t anova_tab_body(anova_tab_style st, const reg_fit& f, int32_t w, const std::vector<int32_t>& links,
                       const std::vector<anova_term_vals>& vals,
                       const std::function<void(size_t, std::string[4])>& label);
// The test of terms (label lines num, width w; F against the residual)
// against the terms den (null: against the residual), F then the ratio of
// their mean squares, and r(ss), r(df), r(rss), r(df_r), r(F). 1 on Break.
int32_t anova_tab_test(anova_tab_style st, const reg_fit& f, int32_t w, const std::string num[4], int32_t df,
                       double ss, double F, const std::string* den, int32_t den_df, double den_ss);
// The term rows of a table grouped by error term (links and values in list
// order, links as list positions): an error term is shown without F under
// the terms it tests and closes their group with a rule; tested itself, it
// is shown again with its F in the next group. 1 on Break.
int32_t anova_group_rows(const std::vector<int32_t>& links, const std::vector<anova_term_vals>& vals, int32_t df_r,
                         const std::function<void(size_t, int32_t, int32_t, double, double)>& row,
                         const std::function<void()>& rule);
