/*
 * Keeps macros as NUL-terminated texts in the object store, where the name's first character and
 * mac_level together choose the object kind that setting, finding and dropping use.
 */
#include "interp/macro.h"

#include <cstring>

#include "core/errors.h"
#include "core/object_store.h"

int32_t mac_level = 0;

namespace {
int32_t kind_of(const char* name)
{
    // At mac_level 2, "_x" gets OBJ_LOCAL_MACRO_BASE + 2, so equal local names at different levels
    // stay apart.
    return name[0] == '_' ? OBJ_LOCAL_MACRO_BASE + mac_level : OBJ_GLOBAL_MACRO;
}

int32_t store(const char* name, const char* value)
{
    int32_t kind = kind_of(name);
    int64_t n = static_cast<int64_t>(strlen(value));
    // The length passed excludes the NUL but the size includes it: "abc" gives 3 and 4.
    void* p = obj_replace(name, kind, static_cast<int32_t>(n), -1, -1, n + 1);
    if (!p) return 950;
    memcpy(p, value, static_cast<size_t>(n) + 1);
    return 0;
}
}  // namespace

int32_t mac_set(const char* name, const char* value)
{
    if (!value || !*value) {
        mac_drop(name);
        return 0;
    }
    return store(name, value);
}

// Bypasses mac_set, which would drop the macro.
int32_t mac_set_empty(const char* name) { return store(name, ""); }

const char* mac_find(const char* name)
{
    return static_cast<const char*>(obj_find(name, kind_of(name), nullptr));
}

void mac_drop(const char* name) { obj_free(obj_find_plain(name, kind_of(name))); }

// Must run while mac_level still names the level being left.
void mac_drop_level() { obj_free_type(OBJ_LOCAL_MACRO_BASE + mac_level); }

int32_t mac_expand_line()
{
    // Macro references are expanded once the macro language is in place;
    // until then lines run as written.
    return 0;
}
