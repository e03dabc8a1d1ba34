// The operands of dialog programs: controls looked up by name relative to
// the dialog, the or() and radio() groups, and their values.
#include <cstring>

#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "dialog/dlg_control.h"
#include "dialog/dlg_program.h"
#include "dialog/dlg_rsrc.h"
#include "interp/class/class_path.h"

// Resolves the operands of dialog program statements to controls and reads their values.
// dlg_pgm_ref_read takes tokens from the context's shared cursor, hands a plain name to
// dlg_pgm_lookup and passes or( and radio( to group readers that run the same look-up on their
// members. The look-up fills a dlg_pgm_ref with the control's key, kind, value type and hidden and
// disabled flags, and the value readers then work from that key. Codes are returned to the caller,
// while pgm_fail writes the matching text.
const char dlg_pgm_delims[] = " |&()[]{}";

namespace {

// Gives CLS_NULL when the member is absent, cannot be followed or has another type, so callers
// test the key alone.
cls_key member_key(cls_key obj, const char* name, int type)
{
    cls_key k = cls_member(obj, name, nullptr);
    if (!k || !cls_deref(&k) || cls_type_of(k) != type) return CLS_NULL;
    return k;
}

// The kinds a program reads as numbers, as texts, and those it may name
// only in conditions.
int32_t value_type(int32_t kind)
{
    switch (kind) {
    case DLG_CHECKBOX:
    case DLG_RADIO:
    case DLG_SPINNER:
    case 16:
    case 18: return DLG_T_NUM;
    case DLG_TEXT:
    case DLG_EDIT:
    case DLG_LISTBOX:
    case DLG_COMBOBOX:
    case DLG_COLOR:
    case DLG_VARLIST:
    case DLG_BROWSE:
    case DLG_EXP:
    case DLG_TREEVIEW:
    case 17: return DLG_T_STR;
    // Buttons, group boxes and frames end up here with kinds that are not known, so is_static has
    // to tell them apart.
    default: return DLG_T_NONE;
    }
}

bool is_static(int32_t kind) { return kind == DLG_BUTTON || kind == DLG_GROUPBOX || kind == DLG_FRAME; }

void copy_name(char* dst, const char* src, size_t n)
{
    // Cuts by bytes and without a code; callers that must refuse a long name check its length
    // first.
    if (n >= static_cast<size_t>(DLG_PGM_NAME)) n = DLG_PGM_NAME - 1;
    memcpy(dst, src, n);
    dst[n] = 0;
}

// One name of a group: its look-up, and the type its visible controls
// must have (9003 otherwise).
int32_t group_member(dlg_pgm_ctx& ctx, const char* name, dlg_pgm_ref* ref, int32_t want, bool* visible)
{
    if (int32_t rc = dlg_pgm_lookup(ctx, name, ref, true, false)) return rc;
    *visible = !ref->hidden;
    // A hidden member's type is not checked, so it cannot fail the group.
    if (*visible && ref->vtype != want)
        return pgm_fail(9003, false, ref->name, " not type ", want == DLG_T_STR ? "T_STR\n" : "T_NUM\n");
    return 0;
}

// Settles on the first visible member whose value is not blank: with a empty and b holding "x",
// or(a b) gives b. When no member qualifies, ref keeps the last one looked up, which may be
// hidden.
int32_t read_or(dlg_pgm_ctx& ctx, dlg_pgm_ref* ref)
{
    tok_next(&ctx.tc, dlg_pgm_delims);  // "("
    for (;;) {
        const char* t = tok_next(&ctx.tc, dlg_pgm_delims);
        if (!*t) return pgm_fail(9008, false, "expression error\n");
        if (strcmp(t, ")") == 0) return 0;
        char name[DLG_PGM_NAME];
        copy_name(name, t, strlen(t));
        bool visible = false;
        if (int32_t rc = group_member(ctx, name, ref, DLG_T_STR, &visible)) return rc;
        if (!visible) continue;
        const char* v = dlg_pgm_str(*ref);
        if (!v) continue;
        while (*v == ' ') ++v;
        if (*v) {
            // The rest of the group is passed over.
            for (;;) {
                const char* u = tok_next(&ctx.tc, dlg_pgm_delims);
                if (!*u || strcmp(u, ")") == 0) return 0;
            }
        }
    }
}

// The first word is a prefix for the others: radio(main r1 r2) looks up main.r1, then main.r2, and
// keeps the first whose value is 1. With none on, ref stays at the last one looked up.
int32_t read_radio(dlg_pgm_ctx& ctx, dlg_pgm_ref* ref)
{
    tok_next(&ctx.tc, dlg_pgm_delims);  // "("
    const char* t = tok_next(&ctx.tc, dlg_pgm_delims);
    if (!*t || strcmp(t, ")") == 0) return 9008;
    const size_t plen = strlen(t);
    if (plen >= static_cast<size_t>(DLG_PGM_NAME)) return 9008;
    char prefix[DLG_PGM_NAME];
    copy_name(prefix, t, plen);
    bool found = false;
    for (;;) {
        t = tok_next(&ctx.tc, dlg_pgm_delims);
        if (!*t) return 9008;
        if (strcmp(t, ")") == 0) return 0;
        // Later names are still read, so the cursor ends behind the ")", but they are not looked
        // up.
        if (found) continue;
        const size_t n = strlen(t);
        // Counts the joining dot; the comparison with >= leaves a byte for the terminating zero.
        if (plen + 1 + n >= static_cast<size_t>(DLG_PGM_NAME)) return 9008;
        char name[DLG_PGM_NAME];
        memcpy(name, prefix, plen);
        name[plen] = '.';
        memcpy(name + plen + 1, t, n + 1);
        // In a weight statement a button the dialog lacks is passed over. The silent probe has its
        // own ref, so the last button found stays in ref.
        if (ctx.weight) {
            dlg_pgm_ref probe;
            if (dlg_pgm_lookup(ctx, name, &probe, false, false) == 9016) continue;
        }
        bool visible = false;
        if (int32_t rc = group_member(ctx, name, ref, DLG_T_NUM, &visible)) return rc;
        double v = 0;
        if (dlg_pgm_num(*ref, &v) && v == 1) found = true;
    }
}

}  // namespace

// Returns rc unchanged whether or not text is written, so a caller can report and return in one
// expression.
int32_t pgm_fail(int32_t rc, bool always, const char* a, const char* b, const char* c)
{
    if (!always && !set_debug) return rc;
    out_level_scope lv(OUT_ERROR);
    out_text(a);
    if (b) out_text(b);
    if (c) out_text(c);
    return rc;
}

const char* dlg_pgm_member_str(cls_key control, const char* member)
{
    const cls_key k = member_key(control, member, CLS_STRING);
    return k ? cls_get_string(k) : nullptr;
}

// Leaves out untouched on failure, which lets callers preset the value that stands for "no
// number".
bool dlg_pgm_member_num(cls_key control, const char* member, double* out)
{
    const cls_key k = member_key(control, member, CLS_DOUBLE);
    if (!k) return false;
    *out = *cls_get_double(k);
    return true;
}

const char* dlg_pgm_str(const dlg_pgm_ref& ref)
{
    return ref.control ? dlg_pgm_member_str(ref.control, "value") : nullptr;
}

bool dlg_pgm_num(const dlg_pgm_ref& ref, double* out)
{
    return ref.control && dlg_pgm_member_num(ref.control, "value", out);
}

// A missing value or defaultval counts as not at the default.
bool dlg_pgm_at_default(const dlg_pgm_ref& ref)
{
    if (!ref.control) return false;
    if (ref.vtype == DLG_T_STR) {
        const char* v = dlg_pgm_str(ref);
        const char* d = dlg_pgm_member_str(ref.control, "defaultval");
        return v && d && strcmp(v, d) == 0;
    }
    double v = 0, d = 0;
    return dlg_pgm_num(ref, &v) && dlg_pgm_member_num(ref.control, "defaultval", &d) && v == d;
}

int32_t dlg_pgm_lookup(dlg_pgm_ctx& ctx, const char* name, dlg_pgm_ref* ref, bool messages, bool allow_static)
{
    while (*name == ' ' || *name == '.') ++name;
    ref->vtype = DLG_T_NONE;
    ref->kind = 0;
    ref->control = CLS_NULL;
    ref->hidden = ref->disabled = 0;
    // The name is stored before the look-up because messages and the caller's error object need it
    // on failure too.
    copy_name(ref->name, name, strlen(name));
    cls_key k = cls_path_from(ctx.dialog, ref->name);
    if (k) cls_deref(&k);
    if (!k || cls_type_of(k) != CLS_OBJECT) {
        if (messages) return pgm_fail(9016, false, "object ", ref->name, " not found\n");
        return 9016;
    }
    ref->control = k;
    ref->kind = dlg_control_kind(k);
    if (ref->kind == 0) {
        if (messages) return pgm_fail(9013, false, "object ", ref->name, " not of known type\n");
        return 9013;
    }
    ref->vtype = value_type(ref->kind);
    if (is_static(ref->kind) && !allow_static) {
        if (messages) return pgm_fail(9013, false, "object ", ref->name, " unable to be used in this context\n");
        return 9013;
    }
    double d = 0;
    ref->disabled = dlg_pgm_member_num(k, "disabled", &d) && d == 1;
    double h = 0;
    // Disabled implies hidden, so a test of hidden covers both; disabled is tested alone where a
    // hidden control may still be used.
    ref->hidden = (dlg_pgm_member_num(k, "hidden", &h) && h == 1) || ref->disabled;
    return 0;
}

int32_t dlg_pgm_ref_read(dlg_pgm_ctx& ctx, dlg_pgm_ref* ref)
{
    *ref = dlg_pgm_ref{};
    const char* t = tok_next(&ctx.tc, dlg_pgm_delims);
    // The word is a group only when "(" follows, so a control may itself be named or or radio.
    if (strcmp(t, "or") == 0 && *tok_skip_blanks(&ctx.tc) == '(') return read_or(ctx, ref);
    if (strcmp(t, "radio") == 0 && *tok_skip_blanks(&ctx.tc) == '(') return read_radio(ctx, ref);
    while (*t == ' ' || *t == '.') ++t;
    const size_t n = strlen(t);
    if (n == 0) return pgm_fail(9011, false, "name invalid (0 length)\n");
    if (n >= static_cast<size_t>(DLG_PGM_NAME)) return pgm_fail(9010, false, "name |", t, "| too long\n");
    return dlg_pgm_lookup(ctx, t, ref, true, false);
}
