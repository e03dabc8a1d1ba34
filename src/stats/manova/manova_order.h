// What each column of a multivariate analysis of variance's design stands
// for: its term's variables with their levels, or the constant; listed as
// " Order of columns in the design matrix" or returned in r().
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "stats/manova/manova_model.h"

struct mv_column_desc {
    std::string desc;  // (a==1)*(b==2), x, _cons
    std::string tn;    // the variables' names, blank separated ("1" for the constant)
    std::string tl;    // their levels, "c" for a continuous one
    bool found = false;
};

// Output column c (from 0) of the current form: design column c + ndep, the
// constant last; members named by names (the model variables in order).
// Levels print with a period whatever the decimal-point setting.
mv_column_desc mv_zmanova_column(const mv_zmanova_model& m, int32_t c, const std::vector<std::string>& names);
// The ncols columns: with show the header and the listing (and with
// repeated_note, for more than one dependent variable, the closing line),
// else r(tid1) ...; the Break flag.
int32_t mv_zmanova_list_columns(const mv_zmanova_model& m, int32_t ncols, const std::vector<std::string>& names,
                                bool show, bool repeated_note);
// The same with the names of the stripe "mvns".
int32_t mv_zmanova_show_order(const mv_zmanova_model& m, int32_t ncols, bool show, bool repeated_note);
