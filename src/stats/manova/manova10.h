// The version-10 multivariate analysis of variance. Its record keeps the
// term layout of the analysis of variance fitted by cells (members, joiners,
// then cells of int16 column and per member int16 code and float value), so
// the model line, the data pass, the level codes and the hypotheses of
// terms are that code's, run on a view of the record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "stats/anova/anova_model.h"
#include "stats/manova/manova_model.h"

struct obs_select;

// The record seen as a cells model. The live view works on the record's own
// arrays (sync copies the counts back); the coefficient view works on a copy
// of the term list whose columns are numbered as the cells model numbers
// them (the constant 1, the cells from 2), so that its hypotheses index the
// coefficients of one equation.
struct mv10_view {
    std::vector<uint8_t> copy;
    anova_model a{};
    explicit mv10_view(mv_manova_model& m);
    mv10_view(const mv_manova_model& m, bool coefficients);
    void sync(mv_manova_model* m) const;
    mv10_view(const mv10_view&) = delete;
    mv10_view& operator=(const mv10_view&) = delete;
};

// The data pass over the observations s selects: the cells of every term
// and the cross-products into W (matsize stride; 0 .. p - 1 the dependent
// variables less their means, p the constant, the cells from p + 1), the
// sample marked in esample (when > 0), nobs and the means set. 0, 2000,
// 2001, 146, 909 or the Break code.
int32_t mv10_accum(mv_manova_model* m, const obs_select& s, int32_t esample, double* W);
// Every categorical variable's levels coded (the values 1 to 99 when all are
// whole, else their ranks) alike in every term, each term's cells in code
// order.
void mv10_code_levels(mv_manova_model* m);
// The listing of the codes of each factor, named from the stripe "mvn"
// (replay) or the dataset. 0 or 1 on Break.
int32_t mv10_list_levels(const mv_manova_model& m, bool replay);
// The columns put in term-ordinal order and W permuted to match.
int32_t mv10_renumber(mv_manova_model* m, double* W);
// The term at byte offset t named from names: members joined by "*" or "|".
std::string mv10_term_text(const mv_manova_model& m, int32_t t, const std::vector<std::string>& names);
// The design columns described as anovadef describes them (the constant
// first), named from names; listed with show, and then, with several
// dependent variables, " repeated for each of the %d dependent variables".
int32_t mv_design_order10(const mv_manova_model& m, int32_t ncols, const std::vector<std::string>& names, bool alt,
                          bool show);
// The record in the current form's layout, for the term tests it shares:
// member kinds from the variables' kinds, the columns numbered so that the
// current form's view indexes the version-10 coefficients (constant first).
mv_zmanova_model mv10_as_current(const mv_manova_model& m);
