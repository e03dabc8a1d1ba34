#include "core/results.h"

#include <cstring>

#include "core/missing.h"
#include "core/object_store.h"

double res_legacy_slots[RES_LEGACY_SLOTS] = {MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS,
                                             MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS,
                                             MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS};

namespace {
constexpr int32_t KIND_R_SCALAR = 20;
constexpr int32_t KIND_R_MACRO = 21;
}  // namespace

void res_r_clear()
{
    obj_free_type(KIND_R_SCALAR);
    obj_free_type(KIND_R_MACRO);
}

int32_t res_r_post_scalar(const char* name, int16_t category, double value)
{
    void* p = obj_replace(name, KIND_R_SCALAR, 0, -1, category, sizeof(double));
    if (!p) return 950;
    memcpy(p, &value, sizeof value);
    return 0;
}

int32_t res_r_post_macro(const char* name, const char* text, int16_t category)
{
    if (!text || !*text) return 0;
    int64_t n = static_cast<int64_t>(strlen(text));
    void* p = obj_replace(name, KIND_R_MACRO, static_cast<int32_t>(n), -1, category, n + 1);
    if (!p) return 950;
    memcpy(p, text, static_cast<size_t>(n) + 1);
    return 0;
}

const double* res_r_scalar(const char* name)
{
    return static_cast<const double*>(obj_find_plain(name, KIND_R_SCALAR));
}

const char* res_r_macro(const char* name) { return static_cast<const char*>(obj_find_plain(name, KIND_R_MACRO)); }
