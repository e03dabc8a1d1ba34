#include "stats/anova/anova10.h"

int32_t anova_repeated(const anova_model*, const anova_parse_opts&, const syn_block*, int32_t, int32_t, int64_t) { return 0; }
int32_t anova_repeated_tests(const anova_model*, int32_t, bool) { return 0; }
