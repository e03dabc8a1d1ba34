#include "data/dates.h"

#include "core/missing.h"

double dt_clock_parse(const char*, const char*, char, int) { return MV_SYS; }
double dt_date_parse(const char*, const char*, int) { return MV_SYS; }
double dt_period_parse(char, const char*, const char*, int) { return MV_SYS; }
