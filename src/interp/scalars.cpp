/*
 * Looks up named scalars in the object store and hands copies of their values to the caller. The
 * stored length that obj_find gives back doubles as the type test: 0 marks a number, anything else
 * a string. With report 0 the two getters return their code silently, so a caller can probe
 * without output.
 */
#include "interp/scalars.h"

#include <cstring>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "data/strl.h"

namespace {
int32_t not_found(const char* name, int report)
{
    if (!report) return 111;
    uint8_t saved = out_set_level(OUT_ERROR);
    out_text("scalar ");
    err_not_found(name);
    out_level = saved;
    return 111;
}
}  // namespace

int32_t cmd_scalar_exists(const char* name, int32_t* length)
{
    int32_t n = 0;
    if (!obj_find(name, OBJ_SCALAR, &n)) {
        *length = 0;
        return 111;
    }
    *length = n;
    return 0;
}

int32_t cmd_scalar_get(const char* name, double* value, int report)
{
    int32_t n = 0;
    const void* payload = obj_find(name, OBJ_SCALAR, &n);
    if (!payload) return not_found(name, report);
    if (n != 0) return report ? err_rc(109) : 109;
    memcpy(value, payload, sizeof(double));
    return 0;
}

int32_t cmd_scalar_get_str(const char* name, strl_gso** value, int report)
{
    int32_t n = 0;
    const void* payload = obj_find(name, OBJ_SCALAR, &n);
    if (!payload) return not_found(name, report);
    if (n == 0) return report ? err_rc(109) : 109;
    const auto* stored = static_cast<const strl_gso*>(payload);
    strl_gso* copy;
    // A pooled value has its text straight after byte 0, so its length is taken from the NUL, and
    // the copy becomes an ordinary STRL_TEXT value.
    if (stored->type == STRL_POOLED) {
        const char* text = static_cast<const char*>(payload) + 1;
        copy = strl_gso_new(STRL_TEXT, static_cast<int64_t>(strlen(text)) + 1, text);
    } else {
        copy = strl_gso_new(stored->type, stored->storlen, strl_gso_bytes(stored));
    }
    if (!copy) return report ? err_rc(950) : 950;
    *value = copy;
    return 0;
}
