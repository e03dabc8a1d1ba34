// The multivariate record's term list from the term builder of the
// regression analysis of variance.
#pragma once
#include <cstdint>

#include "stats/anova/aov_yanova.h"
#include "stats/manova/manova_model.h"

// Copies a's model variables, their kinds and its term list (links,
// members, levels) into m, whose ndep is already set, renumbering the level
// columns to follow the dependent variables: 0, or 146 ("too many variables
// or values") when they do not fit m's arrays or matsize, m then untouched.
int32_t mv_zmanova_take_terms(mv_zmanova_model* m, const anova_yanova& a);
// The 0-based index of the term record that starts at byte position pos,
// counted from the start of the list; -1 when no record starts there.
int32_t mv_term_index(const mv_zmanova_model& m, int32_t pos);
