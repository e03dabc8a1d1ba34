/*
 * Checks names, resolves them to variable numbers and creates variables. Lookups work on a table
 * of fixed-width name slots, by default the dataset's ds_nam, and return 1-based numbers; failures
 * come back as a negated return code or as count + 1, depending on the function. Creation passes
 * through newvar, which for ordinary variables runs the lookup in its must-be-new mode and the
 * reserved-word test before adding to the dataset. Most checks have a reporting form, which
 * prints, and a quiet one. The state kept here is a flag for temporary variables and the last
 * failure of syn_workvar.
 */
#include "interp/syntax/names.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/errors.h"
#include "core/fmt.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/varnames.h"

// Raised by newvar when a checked name begins with two underscores; nothing in this code lowers it
// again.
uint8_t syn_tempvars_exist = 0;

namespace {
constexpr int NAME_MAX_CHARS = DS_NAME_MAX_CHARS;

// Kept apart from reserved_names because syn_check_reserved refuses only the latter, while
// syn_check_reserved_any and syn_is_reserved refuse both.
constexpr const char* syntax_words[] = {"with", "using", "if", "in", "%", "=", ","};
constexpr const char* reserved_names[] = {"_pred", "_b",     "_n",    "_N",   "float", "double", "int",
                                          "long",  "_uniform", "_coef", "_rc", "_pi",   "byte",   "strL"};

struct names_state {
    int32_t workvar_rc = 0;  // the remembered failure of syn_workvar
} ns;

// The comparison is exact and case-sensitive, so "Float" is not taken for "float".
bool in_table(const char* name, const char* const* table, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (strcmp(name, table[i]) == 0) return true;
    return false;
}
bool is_syntax_word(const char* name) { return in_table(name, syntax_words, std::size(syntax_words)); }
bool is_reserved_name(const char* name) { return in_table(name, reserved_names, std::size(reserved_names)); }

// Lets one check serve both forms: with report 0 the caller gets a bare 198 and nothing is
// printed.
int32_t bad(const char* text, int report) { return report ? syn_report_bad_name(text) : 198; }

const char* slot(const char* names, int32_t v) { return names + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

int32_t exact_in(const char* name, const char* names, int32_t count) { return ds_name_index(name, names, count); }

// The first variable the name abbreviates and how many it abbreviates.
int32_t prefix_in(const char* name, const char* names, int32_t count, int32_t* matches)
{
    // An empty name skips the comparison below and so matches every variable; callers here reject
    // bad names first.
    const size_t len = strlen(name);
    int32_t first = 0;
    *matches = 0;
    for (int32_t v = 1; v <= count; ++v) {
        const char* n = slot(names, v);
        // The first characters are compared before strncmp to pass over most non-matching names
        // cheaply.
        if (len && (n[0] != name[0] || strncmp(n, name, len) != 0)) continue;
        if (++*matches == 1) first = v;
    }
    return first;
}

// One pass for both: the exact match when there is one (matches is then 1),
// else the first abbreviated variable and the count of them.
int32_t exact_or_prefix_in(const char* name, const char* names, int32_t count, int32_t* matches, bool* exact)
{
    const size_t len = strlen(name);
    int32_t first = 0;
    *matches = 0;
    *exact = false;
    for (int32_t v = 1; v <= count; ++v) {
        const char* n = slot(names, v);
        if (len && (n[0] != name[0] || strncmp(n, name, len) != 0)) continue;
        // The first len characters are already equal, so a terminator here means the whole name
        // is. With variables price2 and price, "price" first counts price2 as an abbreviation,
        // then finds price and returns it with matches set back to 1, so an exact name is never
        // ambiguous.
        if (n[len] == 0) {
            *exact = true;
            *matches = 1;
            return v;
        }
        if (++*matches == 1) first = v;
    }
    return first;
}

int32_t error_level_line(const char* a, const char* b, const char* c)
{
    // The output level is put back afterwards, so the message does not change how later output is
    // shown. The fixed result 198 lets callers return the call directly.
    uint8_t saved = out_set_level(OUT_ERROR);
    out_text(a);
    out_text(b);
    out_text(c);
    out_level = saved;
    return 198;
}
}  // namespace

// ---- Names ---------------------------------------------------------------------

int32_t syn_check_name(const char* text, int report)
{
    return ds_name_ok(text) ? 0 : bad(text, report);
}

int32_t syn_check_name_sp(const char* text, int report)
{
    // Blanks are refused here first, whatever syn_check_name would say of them.
    if (strchr(text, ' ')) return bad(text, report);
    return syn_check_name(text, report);
}

int32_t syn_check_name_ascii(const char* text, int report)
{
    return ds_name_ok_ascii(text) ? 0 : bad(text, report);
}

bool syn_check_name_length(const char* text, int n) { return ds_name_length(text) <= n; }

int32_t syn_report_bad_name(const char* text)
{
    if (!text[0]) return error_level_line("nothing found where name expected", "", "\n");
    return err_name(1, text);
}

// Checks a local macro's name and builds its stored form, "in" becoming "_in". dst may be null
// when only the check is wanted; otherwise it must hold DS_NAME_SIZE bytes.
int32_t syn_check_local_name(char* dst, const char* name)
{
    if (!name[0]) return error_level_line("nothing found where local macro name expected", "", "\n");
    // The limit is one character below that of other names, since the underscore takes one.
    if (ds_name_length(name) > NAME_MAX_CHARS - 1) return error_level_line("local macro name ", name, " too long\n");
    char local[DS_NAME_SIZE];
    char* out = dst ? dst : local;
    // "_" and the name, cut to the buffer: every `file read` and `local`
    // comes here, so no formatted print.
    const size_t n = strnlen(name, DS_NAME_SIZE - 2);
    out[0] = '_';
    memcpy(out + 1, name, n);
    out[n + 1] = 0;
    return syn_check_name(out, 1);
}

int32_t syn_check_reserved(const char* name)
{
    if (!is_reserved_name(name)) return 0;
    return error_level_line(name, " invalid name (reserved word)", "\n");
}

int32_t syn_check_reserved_any(const char* name)
{
    if (!is_reserved_name(name) && !is_syntax_word(name)) return 0;
    return error_level_line(name, " invalid name (reserved word)", "\n");
}

// The quiet counterpart of syn_check_reserved_any: the same words, but no message.
int32_t syn_is_reserved(const char* name) { return is_reserved_name(name) || is_syntax_word(name) ? 198 : 0; }

// ---- Storage types and formats ---------------------------------------------------

uint16_t syn_storage_type(const char* name)
{
    static constexpr struct {
        const char* name;
        uint16_t code;
    } types[] = {{"byte", ST_BYTE}, {"int", ST_INT},       {"long", ST_LONG},
                 {"float", ST_FLOAT}, {"double", ST_DOUBLE}, {"strL", ST_STRL}};
    for (const auto& t : types)
        if (strcmp(name, t.name) == 0) return t.code;
    int32_t n;
    if (strncmp(name, "str", 3) == 0 && name[3] && syn_str_to_int(name + 3, &n) == 0 && n >= 1 && n <= ST_STR_MAX)
        return static_cast<uint16_t>(n);
    return 0;
}

// dst needs room for at least 8 bytes, the bound given to snprintf below.
char* syn_default_format(char* dst, uint16_t type)
{
    switch (type) {
    case ST_BYTE:
    case ST_INT: strcpy(dst, "%8.0g"); break;
    case ST_LONG: strcpy(dst, "%12.0g"); break;
    case ST_FLOAT: strcpy(dst, "%9.0g"); break;
    case ST_DOUBLE: strcpy(dst, "%10.0g"); break;
    default:
        // String formats widen with the type only above 9: str20 gets "%20s", str5 gets "%9s".
        if (type > 9 && type <= ST_STR_MAX) snprintf(dst, 8, "%%%ds", type);
        else strcpy(dst, "%9s");
        break;
    }
    return dst;
}

// Extracts the calendar name from a business-date format: "%tbsimple:CCYY" and "%-tbsimple" both
// give "simple". For any other kind of format dst is returned untouched, so the caller must have
// given it a value beforehand.
char* syn_bcal_name(const char* format, char* dst)
{
    if (syn_fmt_kind(format) != FMT_KIND_TB) return dst;
    const char* p = format + 1;
    if (*p == '-') ++p;
    if (strncmp(p, "tb", 2) != 0) {
        dst[0] = 0;
        return dst;
    }
    p += 2;
    // Without a colon this runs to the end of the format, so the rest is all name.
    size_t n = strcspn(p, ":");
    memcpy(dst, p, n);
    dst[n] = 0;
    return dst;
}

// ---- Variable lookup ---------------------------------------------------------------

bool syn_is_prefix(const char* text, const char* name) { return strncmp(text, name, strlen(text)) == 0; }

// Mode 0 asks for a new name: count + 1 when it is free, -110 when it is taken. Other modes below
// 10 look up an existing variable, print on failure and return a negated code. Modes from 10 print
// nothing and answer count + 1 for any failure, ambiguity included; mode 10 itself takes no
// abbreviations. With mpg, make and price, "pr" gives 3, and "m" gives an ambiguity error, or 4
// when quiet.
int32_t syn_var_find_in(const char* name, int mode, int exact_only, const char* names, int32_t count)
{
    const bool quiet = mode >= 10;
    if (int32_t rc = syn_check_name(name, !quiet)) return quiet ? count + 1 : -rc;

    if (mode == 0) {
        if (!exact_in(name, names, count)) return count + 1;
        uint8_t saved = out_set_level(OUT_ERROR);
        out_ovtx_reset();
        out_text("variable ");
        out_ovtx("{bf}");
        out_text(name);
        out_ovtx("{sf}");
        out_text(" already defined\n");
        out_level = saved;
        return -110;
    }
    if (count == 0) return quiet ? 1 : -err_rc(111);
    if (exact_only || mode == 10) {
        if (int32_t v = exact_in(name, names, count)) return v;
        if (mode == 10) return count + 1;
    }
    int32_t matches = 0;
    bool exact = false;
    // When exact_only is set the exact search has already failed, so matches stays 0 and the name
    // ends as not found.
    int32_t first = exact_only ? 0 : exact_or_prefix_in(name, names, count, &matches, &exact);
    if (matches == 1) return first;
    if (quiet) return count + 1;
    return -(matches > 1 ? err_ambiguous_abbrev(name) : err_var_not_found(name));
}

int32_t syn_var_find(const char* name, int mode, int exact_only)
{
    return syn_var_find_in(name, mode, exact_only, ds_nam, static_cast<int32_t>(ds_K));
}

// Unlike the quiet modes of syn_var_find_in, this tells the failures apart: with three variables
// an unknown name gives 4 and an ambiguous one -4.
int32_t syn_var_find_quiet(const char* name, int exact_only, const char* names, int32_t count)
{
    if (count == 0) return 1;
    if (syn_check_name(name, 0)) return count + 1;
    if (int32_t v = exact_in(name, names, count)) return v;
    if (exact_only) return count + 1;
    int32_t matches;
    int32_t first = prefix_in(name, names, count, &matches);
    if (matches == 1) return first;
    return matches > 1 ? -(count + 1) : count + 1;
}

int32_t syn_var_index(const char* name) { return exact_in(name, ds_nam, static_cast<int32_t>(ds_K)); }

// Searches from the end, so the latest variable wins if a name occurs twice.
int32_t syn_var_index_rev(const char* name)
{
    for (int32_t v = static_cast<int32_t>(ds_K); v >= 1; --v)
        if (strcmp(slot(ds_nam, v), name) == 0) return v;
    return 0;
}

// Both kinds of failure are negative, so a caller can test for a result above 0; report only
// decides whether a message is printed.
int32_t syn_var_lookup_exact(const char* name, int report)
{
    if (int32_t rc = syn_check_name(name, report)) return -rc;
    if (ds_K == 0) return report ? -err_rc(111) : -111;
    if (int32_t v = syn_var_index(name)) return v;
    return report ? -err_var_not_found(name) : -111;
}

// Replaces an abbreviation in buf by the full name, so buf must have room for any variable name,
// not just the text typed. An ambiguous abbreviation also returns true, with the first match
// written and *ambiguous set; callers have to look at both.
bool syn_var_expand_abbrev(char* buf, bool* ambiguous)
{
    *ambiguous = false;
    if (syn_check_name(buf, 0) || ds_K == 0) return false;
    const int32_t count = static_cast<int32_t>(ds_K);
    if (exact_in(buf, ds_nam, count)) return true;
    int32_t matches;
    int32_t first = prefix_in(buf, ds_nam, count, &matches);
    if (matches == 0) return false;
    memcpy(buf, slot(ds_nam, first), strlen(slot(ds_nam, first)) + 1);
    *ambiguous = matches > 1;
    return true;
}

namespace {
// The names no new variable may have, whatever the dataset holds.
int32_t refused_newvar_name(const char* name)
{
    if (syn_is_reserved(name) || strcmp(name, "_cons") == 0) return err_name(2, name);
    // str1, str20 ... read as storage types wherever a type may stand.
    if (strncmp(name, "str", 3) == 0 && name[3] >= '1' && name[3] <= '9' &&
        strspn(name + 3, "0123456789") == strlen(name + 3))
        return error_level_line(name, " invalid variable name", "\n");
    return 0;
}
}  // namespace

int32_t syn_newvar_name_check(const char* name)
{
    if (!syn_check_name_length(name, NAME_MAX_CHARS)) return err_name(2, name);
    if (int32_t rc = syn_check_name(name, 1)) return rc;
    return refused_newvar_name(name);
}

// Applies the same rules as syn_newvar_name_check without printing. The str test is repeated here
// because refused_newvar_name reports its refusals, so a change to one belongs in both.
bool syn_newvar_name_ok(const char* name)
{
    if (!syn_check_name_length(name, NAME_MAX_CHARS) || syn_check_name(name, 0)) return false;
    if (syn_is_reserved(name) || strcmp(name, "_cons") == 0) return false;
    return !(strncmp(name, "str", 3) == 0 && name[3] >= '1' && name[3] <= '9' &&
             strspn(name + 3, "0123456789") == strlen(name + 3));
}

namespace {

// internal: the name is not checked against the dataset or the reserved words.
int32_t newvar(const char* name, uint16_t type, bool internal)
{
    if (!syn_check_name_length(name, NAME_MAX_CHARS)) return err_name(2, name);
    if (!internal) {
        // Mode 0 validates the name and looks for a duplicate in one call; a free name gives ds_K
        // + 1, and a taken one gives -110, returned as 110.
        int32_t r = syn_var_find(name, 0, 0);
        if (r < 0) return -r;
        if (int32_t rc = refused_newvar_name(name)) return rc;
    }
    if (!ds_current) return err_rc(3);
    char format[DS_FMT_SIZE];
    syn_default_format(format, type);
    if (int32_t rc = ds_add_var(ds_current, type, name, format)) return rc;
    // Internal variables do not raise the flag, whatever their name.
    if (!internal && name[0] == '_' && name[1] == '_') syn_tempvars_exist = 1;
    // A new variable starts bare: a label or characteristics left under its name by a
    // variable that a failed command made and the executor dropped do not carry over.
    if (void* label = obj_find_plain(name, OBJ_VAR_LABEL)) obj_free(label);
    dm_char_drop_all(name);
    return 0;
}

}  // namespace

int32_t syn_newvar(const char* name, uint16_t type) { return newvar(name, type, false); }

int32_t syn_newvar_unchecked(const char* name, uint16_t type) { return newvar(name, type, true); }

// Returns the new variable's number, or a negated return code. Type 0 creates nothing and only
// forgets the remembered failure.
int32_t syn_workvar(uint16_t type, int force)
{
    if (type == 0) {
        ns.workvar_rc = 0;
        return 0;
    }
    // After one failure, later calls return the same code without trying again until type 0 clears
    // it or force makes a new attempt, whose outcome then replaces the remembered one.
    if (!force && ns.workvar_rc) return -ns.workvar_rc;
    ns.workvar_rc = syn_newvar_unchecked("_delete", type);
    // The variable was just added at the end, so ds_K is its number.
    return ns.workvar_rc ? -ns.workvar_rc : static_cast<int32_t>(ds_K);
}
