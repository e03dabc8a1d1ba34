#include "data/datefmt.h"

#include <cstdio>

char* dt_fmt_value(char* dst, const char*, double x)
{
    snprintf(dst, 5300, "%9g", x);
    return dst;
}

void datefmt_install() {}
