#include "data/bcal.h"

#include "core/missing.h"

const bcal_rec* bcal_find(const char*) { return nullptr; }
char* bcal_name_of(char*, const char*) { return nullptr; }
int32_t bcal_bofd(const bcal_rec*, int32_t) { return BCAL_NONE; }
double bcal_dofb(const bcal_rec*, double) { return MV_SYS; }
double bcal_bofd_name(const char*, double) { return MV_SYS; }
double bcal_dofb_name(const char*, double) { return MV_SYS; }
