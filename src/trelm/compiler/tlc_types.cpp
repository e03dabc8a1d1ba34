#include "trelm/compiler/tlc_types.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/output.h"
#include "trelm/compiler/tlc_lexer.h"

tl_type_table* tlc_types = nullptr;

namespace {

constexpr const char* eltype_names[] = {"classdef", "structdef", "transmorphic", "real", "string",
                                        "complex", "numeric", "pointer", "struct", "class"};
constexpr const char* orgtype_names[] = {"matrix", "scalar", "vector", "rowvector", "colvector", "void"};

const char* eltype_name(int code)
{
    if (code < TL_T_CLASSDEF || code > TL_T_CLASS) return nullptr;
    return eltype_names[code - TL_T_CLASSDEF];
}

const char* orgtype_name(int code)
{
    auto c = static_cast<uint8_t>(code);
    return c <= TL_O_VOID ? orgtype_names[c] : nullptr;
}

int32_t append(tl_type_table* t, int eltype, int orgtype, int function, int32_t name)
{
    if (t->count >= TL_MAX_TYPES) tlc_fail("no room to add more types\n");
    tl_type_entry& e = t->entries[t->count];
    e.eltype = static_cast<int8_t>(eltype);
    e.orgtype = static_cast<uint8_t>(orgtype);
    e.function = static_cast<uint8_t>(function);
    e.link = -1;
    e.name = name;
    return t->count++;
}

int32_t add_named(tl_type_table* t, int eltype, const char* name, int orgtype, int function)
{
    for (int32_t i = 0; i < t->count; ++i) {
        const tl_type_entry& e = t->entries[i];
        if (e.eltype == eltype && e.orgtype == static_cast<uint8_t>(orgtype) &&
            e.function == static_cast<uint8_t>(function) && e.name >= 0 && std::strcmp(t->pool + e.name, name) == 0)
            return i;
    }
    if (t->count >= TL_MAX_TYPES) tlc_fail("no room to add more types\n");
    return append(t, eltype, orgtype, function, tl_types_add_name(t, name));
}

bool same_name(const tl_type_table* t, const tl_type_entry& a, const tl_type_entry& b)
{
    if (a.name == b.name) return true;
    if (a.name < 0 || b.name < 0) return false;
    return std::strcmp(t->pool + a.name, t->pool + b.name) == 0;
}

}  // namespace

std::unique_ptr<tl_type_table> tl_types_new()
{
    std::unique_ptr<tl_type_table> t(new (std::nothrow) tl_type_table);
    if (!t) tlc_fail("insufficient memory\n");
    return t;
}

void tl_types_free(std::unique_ptr<tl_type_table> table) { table.reset(); }

int32_t tl_type_add_simple(tl_type_table* t, int eltype, int orgtype, int function)
{
    if (eltype != TL_T_POINTER) {
        for (int32_t i = 0; i < t->count; ++i) {
            const tl_type_entry& e = t->entries[i];
            if (e.eltype == eltype && e.orgtype == static_cast<uint8_t>(orgtype) &&
                e.function == static_cast<uint8_t>(function))
                return i;
        }
    }
    int32_t index = append(t, eltype, orgtype, function, -1);
    if (eltype == TL_T_POINTER) t->entries[index].link = tl_type_add_simple(t, TL_T_TRANSMORPHIC, TL_O_MATRIX, 0);
    return index;
}

int32_t tl_type_add_struct(tl_type_table* t, const char* name, int orgtype, int function)
{
    return add_named(t, TL_T_STRUCT, name, orgtype, function);
}

int32_t tl_type_add_class(tl_type_table* t, const char* name, int orgtype, int function)
{
    return add_named(t, TL_T_CLASS, name, orgtype, function);
}

int32_t tl_type_add(tl_type_table* t, int eltype, const char* name, int orgtype, int function)
{
    if (eltype == TL_T_CLASS) return tl_type_add_class(t, name, orgtype, function);
    if (eltype == TL_T_STRUCT) return tl_type_add_struct(t, name, orgtype, function);
    return tl_type_add_simple(t, eltype, orgtype, function);
}

int32_t tl_types_add_name(tl_type_table* t, const char* name)
{
    for (int32_t i = 0; i < t->count; ++i) {
        int32_t off = t->entries[i].name;
        if (off >= 0 && std::strcmp(t->pool + off, name) == 0) return off;
    }
    size_t n = std::strlen(name);
    if (static_cast<size_t>(t->pool_used) + n + 1 >= TL_TYPE_NAME_POOL)
        tlc_fail("no room to record more structure names\n");
    int32_t off = t->pool_used;
    std::memcpy(t->pool + off, name, n + 1);
    t->pool_used += static_cast<int32_t>(n + 1);
    return off;
}

void tl_type_set_link(tl_type_table* t, int32_t index, int32_t target) { t->entries[index].link = target; }

int32_t tl_type_pointer_default(tl_type_table* t, int orgtype, int function)
{
    for (int32_t i = 0; i < t->count; ++i) {
        const tl_type_entry& e = t->entries[i];
        if (e.eltype != TL_T_POINTER || e.orgtype != static_cast<uint8_t>(orgtype) || e.function != 0 || e.link < 0)
            continue;
        const tl_type_entry& target = t->entries[e.link];
        if (target.eltype == TL_T_TRANSMORPHIC && target.orgtype == TL_O_MATRIX && target.function == 0) return i;
    }
    return tl_type_add_simple(t, TL_T_POINTER, orgtype, function);
}

int32_t tl_type_pointer_to(tl_type_table* t, int orgtype, int function, int32_t target)
{
    for (int32_t i = 0; i < t->count; ++i) {
        const tl_type_entry& e = t->entries[i];
        if (e.eltype == TL_T_POINTER && e.orgtype == static_cast<uint8_t>(orgtype) &&
            e.function == static_cast<uint8_t>(function) && e.link == target)
            return i;
    }
    int32_t index = tl_type_add_simple(t, TL_T_POINTER, orgtype, function);
    t->entries[index].link = target;
    return index;
}

int32_t tl_type_dup(tl_type_table* t, int32_t index)
{
    tl_type_entry copy = t->entries[index];
    int32_t n = append(t, copy.eltype, copy.orgtype, copy.function, copy.name);
    t->entries[n] = copy;
    return n;
}

int32_t tl_type_as_function(tl_type_table* t, int32_t index)
{
    int32_t n = tl_type_dup(t, index);
    t->entries[n].function = 1;
    return n;
}

int tl_type_equal(const tl_type_table* t, int32_t i, int32_t j, int strict)
{
    // Pointers compare their targets, strictly; a chain of pointers cannot
    // loop longer than the table.
    for (int step = 0; step <= TL_MAX_TYPES; ++step) {
        if (i == j) return 1;
        if (i < 0 || j < 0 || i >= t->count || j >= t->count) return 0;
        const tl_type_entry& a = t->entries[i];
        const tl_type_entry& b = t->entries[j];
        if (a.eltype != b.eltype) return 0;
        if (strict && (a.orgtype != b.orgtype || a.function != b.function)) return 0;
        switch (a.eltype) {
        case TL_T_POINTER:
            i = a.link;
            j = b.link;
            strict = 1;
            continue;
        case TL_T_STRUCT:
        case TL_T_STRUCTDEF:
        case TL_T_CLASS:
        case TL_T_CLASSDEF: return same_name(t, a, b) ? 1 : 0;
        default: return 1;
        }
    }
    return 0;
}

const char* tl_type_name(const tl_type_table* t, int32_t index)
{
    int32_t off = t->entries[index].name;
    return off >= 0 ? t->pool + off : nullptr;
}

const char* tl_eltype_label(int code)
{
    if (const char* name = eltype_name(code)) return name;
    std::snprintf(out_fmtbuf_text, OUT_FMTBUF_SIZE, "BROKEN%d", code);
    return out_fmtbuf_text;
}

const char* tl_orgtype_label(int code)
{
    const char* name = orgtype_name(code);
    return name ? name : "BROKEN";
}

int tl_eltype_to_name(int code, char* buffer)
{
    const char* name = eltype_name(code);
    std::strcpy(buffer, name ? name : "");
    return name ? 0 : -1;
}

int tl_orgtype_to_name(int code, char* buffer)
{
    const char* name = orgtype_name(code);
    std::strcpy(buffer, name ? name : "");
    return name ? 0 : -1;
}
