// Repeated measures of the analysis of variance of a regression.
#include "core/errors.h"
#include "stats/anova/yanova.h"

int32_t anova_rm_compute(const anova_yanova*, const anova_rm_request&, const syn_block*) { return 0; }
int32_t anova_rm_display(const anova_yanova*, int32_t, bool) { return 0; }
