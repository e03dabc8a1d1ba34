// Level and term text writers.
#include "matrix/fv/fv_text.h"

#include <cstring>
#include <string>

#include "core/object_store.h"
#include "data/dataset.h"
#include "interp/syntax/tsops.h"

namespace fvl {

namespace {

// Shared by the writers below. It adds as much as fits, ends it with a NUL and moves *pos to that
// NUL, so the next piece overwrites it. *pos must be below size on entry; a size of 0 gives 1000
// with nothing written.
int32_t put(const std::string& text, char* buf, size_t size, size_t* pos)
{
    if (size == 0) return 1000;
    size_t room = *pos < size ? size - 1 - *pos : 0;
    size_t n = text.size() <= room ? text.size() : room;
    memcpy(buf + *pos, text.data(), n);
    *pos += n;
    buf[*pos] = '\0';
    return n == text.size() ? 0 : 1000;
}

// Names lie in 129-byte slots counted from variable 1, so variable 2 starts at offset 129. A
// number out of range gives an empty name.
const char* var_name_at(int32_t var)
{
    return (ds_nam && var >= 1 && static_cast<uint32_t>(var) <= ds_K) ? ds_nam + 129 * (var - 1) : "";
}

}  // namespace

// level is an index into the factor's levels, and the text shows the value stored there. With
// levels 1 2 3 and base value 2, index 1 gives "2b" and an omitted index 2 gives "3o".
int32_t fv_level_prefix(const fv_fvar* f, int32_t level, int omitted, int show_bn, char* buf, size_t size,
                        size_t* pos)
{
    // Without known levels, or with an index outside them, the value shown is 0.
    int32_t value = f->levels && level >= 0 && level < f->nlevels ? f->levels[level] : 0;
    std::string t = std::to_string(value);
    if (f->base_value >= 0 || level != 0) {
        // The base mark wins: an omitted base level is written with b alone.
        if (value == f->base_value) t += 'b';
        else if (omitted) t += 'o';
    } else {
        // Reached for index 0 of a factor without a base value, so bn appears on its first level
        // and not on the others: "1bn", then "2", "3".
        if (show_bn && f->base_mode == FVB_NONE) t += "bn";
        if (omitted) t += 'o';
    }
    if (f->has_op) t += syn_tsop_text(&f->op, 0);
    return put(t, buf, size, pos);
}

// Both parts append at the same *pos. When the prefix does not fit, the name is not tried and the
// cut prefix stays in the buffer.
int32_t fv_level_text(const fv_fvar* f, int32_t level, int omitted, int show_bn, char* buf, size_t size,
                      size_t* pos)
{
    if (int32_t rc = fv_level_prefix(f, level, omitted, show_bn, buf, size, pos)) return rc;
    return put(std::string(".") + obj_name(f), buf, size, pos);
}

// The order is fixed: c, then o, then the operator. With none of them, nothing but the NUL is
// written.
int32_t fv_svar_prefix(const fv_svar* s, int omitted, int cont, char* buf, size_t size, size_t* pos)
{
    std::string t;
    if (cont) t += 'c';
    if (omitted) t += 'o';
    if (s->has_op) t += syn_tsop_text(&s->op, 0);
    return put(t, buf, size, pos);
}

int32_t fv_svar_text(const fv_svar* s, int omitted, int cont, char* buf, size_t size, size_t* pos)
{
    size_t before = *pos;
    if (int32_t rc = fv_svar_prefix(s, omitted, cont, buf, size, pos)) return rc;
    // An advanced *pos shows that a prefix was written, and then a period must follow: "x" without
    // one, "c.x" with cont set.
    if (*pos > before)
        if (int32_t rc = put(".", buf, size, pos)) return rc;
    return put(obj_name(s), buf, size, pos);
}

int32_t fv_lvar_text(const fv_lvar* l, char* buf, size_t size, size_t* pos)
{
    std::string t = l->eflag ? "e." : "";
    t += obj_name(l);
    if (l->nlevelvars > 0) {
        t += '[';
        for (int32_t i = 0; i < l->nlevelvars; ++i) {
            if (i) t += '>';
            // Entry 0 stands for _all; other entries are variable numbers. Two entries for school
            // and class give [school>class].
            t += l->levelvars[i] == 0 ? "_all" : var_name_at(l->levelvars[i]);
        }
        t += ']';
    }
    return put(t, buf, size, pos);
}

// Writes the factors, then the continuous variables, then the lvars, and returns at the first
// piece that does not fit. The omitted flag reaches the factor members only; continuous ones are
// written with 0.
int32_t fv_iterm_text(const fv_iterm* r, int32_t cell, int omitted, int show_bn, char* buf, size_t size,
                      size_t* pos)
{
    bool any = false;
    for (int32_t i = 0; i < r->nfvars; ++i) {
        if (i > 0) {
            // Entry i - 1 separates factors i - 1 and i; a zero entry means "#". The later groups
            // use "#" throughout.
            char sep = r->sep[i - 1] ? static_cast<char>(r->sep[i - 1]) : '#';
            if (int32_t rc = put(std::string(1, sep), buf, size, pos)) return rc;
        }
        // A row of eight indexes per cell; without cells, or with a cell out of range, level index
        // 0 is used.
        int32_t level = r->cell_ilevels && cell >= 0 && cell < r->ncells ? r->cell_ilevels[8 * cell + i] : 0;
        if (int32_t rc = fv_level_text(r->fvars[i], level, omitted, show_bn, buf, size, pos)) return rc;
        any = true;
    }
    for (int32_t i = 0; i < r->nsvars; ++i) {
        // Prevents a leading "#" when the term has no factor members.
        if (any)
            if (int32_t rc = put("#", buf, size, pos)) return rc;
        if (int32_t rc = fv_svar_text(r->svars[i], 0, 1, buf, size, pos)) return rc;
        any = true;
    }
    for (int32_t i = 0; i < r->nlvars; ++i) {
        if (any)
            if (int32_t rc = put("#", buf, size, pos)) return rc;
        if (int32_t rc = fv_lvar_text(r->lvars[i], buf, size, pos)) return rc;
        any = true;
    }
    return 0;
}

// A single value is written bare, as "3", and several in parentheses, as "(1 2 3)". With n at 0 or
// below the buffer is not touched, not even terminated.
int32_t fv_level_list_text(int32_t n, const int32_t* values, char* buf, size_t size, size_t* pos)
{
    if (n <= 0) return 0;
    if (n == 1) return put(std::to_string(values[0]), buf, size, pos);
    std::string t = "(";
    for (int32_t i = 0; i < n; ++i) t += (i ? " " : "") + std::to_string(values[i]);
    return put(t + ")", buf, size, pos);
}

// Once the levels are known the base found is written, as "b2"; before that the rule that will
// choose it, as "b(freq)" or "b(#3)". Several cases return 0 without writing, so the buffer must
// already hold a terminated string.
int32_t fv_base_text(const fv_fvar* f, char* buf, size_t size, size_t* pos)
{
    if (f->levels_known) {
        if (f->base_mode == FVB_NONE) return put("bn", buf, size, pos);
        // With at most one level, or no base value, there is nothing to tell.
        if (f->nlevels <= 1 || f->base_value < 0) return 0;
        return put("b" + std::to_string(f->base_value), buf, size, pos);
    }
    switch (f->base_mode) {
    case FVB_FIRST: return put("b(first)", buf, size, pos);
    case FVB_FREQ: return put("b(freq)", buf, size, pos);
    case FVB_LAST: return put("b(last)", buf, size, pos);
    // The first level by position is left unwritten; other positions are spelled out.
    case FVB_KTH: return f->base_arg == 1 ? 0 : put("b(#" + std::to_string(f->base_arg) + ")", buf, size, pos);
    case FVB_VALUE: return put("b" + std::to_string(f->base_arg), buf, size, pos);
    case FVB_NONE: return put("bn", buf, size, pos);
    default: return 0;
    }
}

}  // namespace fvl
