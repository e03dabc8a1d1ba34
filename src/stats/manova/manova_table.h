// The multivariate analysis-of-variance table: a block of four rows (W, P,
// L, R) per tested hypothesis, label rows for denominators and totals, and
// the pieces the test command reuses.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "stats/manova/manova_model.h"

// The version-10 table puts labels in 24 columns with a blank after the
// bar and has narrower numbers and rules; its terms' label lines stay under
// 24 bytes and join members by "*", its coefficient labels read a[2]*x.
// The table of the fit from its e() results: 0, 9325 when the record is not
// a finished fit (nothing printed), 1 or the Break code.
int32_t mv_manova_table(const mv_zmanova_model& m);
// The legend, the column header and its rule; the output's Break flag.
int32_t mv_table_header(int32_t a);
// One block: with stats the four rows of the statistics matrix (name,
// kind), else a label row with df.
void mv_table_row(const char* stat, int32_t kind, const std::string lines[4], int32_t df, bool stats);
void mv_table_sep();
int32_t mv_table_rule(int32_t a);
int32_t mv_table_bottom(int32_t a);
// The same pieces of the version-10 table.
int32_t mv_table_header10(int32_t a);
void mv_table_row10(const char* stat, int32_t kind, const std::string lines[4], int32_t df, bool stats);
void mv_table_sep10();
int32_t mv_table_rule10(int32_t a);
int32_t mv_table_bottom10(int32_t a);
// The term at byte offset t split into label lines shorter than 20 bytes,
// members named from names (the model variables in order).
void mv_term_label(const mv_zmanova_model& m, int32_t t, const std::vector<std::string>& names,
                   std::string lines[4]);
// The label of coefficient column j (from 0) of one equation: 2.a#x, _cons.
std::string mv_coef_label(const mv_zmanova_model& m, int32_t j, const std::vector<std::string>& names);
