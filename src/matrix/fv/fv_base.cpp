// Base levels, level lists and omitted cells of factor-variable tables.
#include "matrix/fv/fv_base.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "matrix/stripes/stripes.h"

#include <algorithm>

namespace fvl {

namespace {

void base_err(const std::string& text)
{
    out_level_scope lv(OUT_ERROR);
    out_text(text.c_str());
}

const char* lbl_of(int32_t var)
{
    return (ds_lbl && var >= 1 && static_cast<uint32_t>(var) <= ds_K) ? ds_lbl + 129 * (var - 1) : "";
}

// The o-list record: the member's operator key and its values (the count
// is the object's user length).
struct fv_olist {
    // vals runs on past its single declared element: fv_olist_record allocates sizeof(syn_tsop) +
    // 4 * n bytes, which counts on vals following op without padding. No member may be added after
    // vals.
    syn_tsop op;
    int32_t vals[1];
};

fv_olist* olist_find(const char* name, const syn_tsop* op)
{
    int32_t kind = fv_kind(FVK_OLIST, 0);
    for (void* p = obj_find(name, kind, nullptr); p; p = obj_find_next(p, kind))
        if (fv_tsop_compare(&static_cast<fv_olist*>(p)->op, op) == 0) return static_cast<fv_olist*>(p);
    return nullptr;
}

int32_t olist_count(const fv_olist* o) { return obj_user_length(o); }

void clear_omit(fv_iterm* r)
{
    if (r->cell_omit) memset(r->cell_omit, 0, static_cast<size_t>(obj_size(r->cell_omit)));
}

// A cell table of n rows (8 levels each), the old rows kept.
int32_t grow_rows(fv_iterm* r, int32_t n)
{
    // A row is eight 4-byte levels, 32 bytes, and new rows start as zeros. On 950 the record is as
    // it was. cell_omit is not resized here, so a caller that needs a flag for each row has to
    // make it.
    auto* lv = static_cast<int32_t*>(obj_new("fv_levels", fv_kind(FVK_ITERM_PART, 0), 0, 32 * int64_t(n)));
    if (!lv) return 950;
    memset(lv, 0, static_cast<size_t>(32 * n));
    if (r->cell_levels) {
        int32_t keep = r->ncells < n ? r->ncells : n;
        memcpy(lv, r->cell_levels, static_cast<size_t>(32 * keep));
        obj_free(r->cell_levels);
    }
    r->cell_levels = lv;
    r->ncells = n;
    return 0;
}

int32_t new_omit(fv_iterm* r, int32_t n, uint8_t fill)
{
    auto* om = static_cast<uint8_t*>(obj_new("fv_omit", fv_kind(FVK_ITERM_PART, 0), 0, n > 0 ? n : 1));
    if (!om) return 950;
    memset(om, fill, static_cast<size_t>(n > 0 ? n : 1));
    obj_free(r->cell_omit);
    r->cell_omit = om;
    return 0;
}

int32_t olist_count_err()
{
    base_err("invalid interaction specification;\nincorrect number of levels specified within an 'o' operator\n");
    return 198;
}

bool same_prefix(const char* text, size_t n, const char* word, size_t min)
{
    // text must be an abbreviation of word with at least min letters: with "frequent" and 4,
    // "freq" passes, "fre" is too short and "frequently" too long.
    size_t need = n > min ? n : min;
    return n <= strlen(word) && need <= strlen(word) && strncmp(text, word, need) == 0 && n >= min;
}

}  // namespace

int32_t fv_err_base_conflict(const char* name)
{
    base_err(std::string(name) + ":  factor variable base category conflict\n");
    return 198;
}

int32_t fv_err_coding_conflict(const char* name)
{
    base_err(std::string(name) + ":  factor variable coding operator conflict\n");
    return 198;
}

int32_t fv_prefix_from_record(const fv_fvar* f, fv_opspec* out)
{
    *out = fv_opspec{};
    out->factor = 1;
    out->vs_level = -1;
    // Indexed by base_mode, this gives the level.kind numbers that the switch in fv_base_from_spec
    // turns back into modes, so the two must change together. The test against FVB_NONE below
    // keeps larger modes from reading past the table.
    static const int32_t kinds[] = {0, 3, 4, 5, 2, 1, 6};
    if (f->base_mode != FVB_DEFAULT && f->base_mode <= FVB_NONE) {
        out->base = 1;
        out->level.kind = kinds[f->base_mode];
        if (f->base_mode == FVB_VALUE) out->level.value = f->base_arg;
        if (f->base_mode == FVB_KTH) out->level.n = f->base_arg;
    }
    if (f->explicit_levels && !f->levels_known && f->levels) {
        if (f->nlevels > FV_LEVELS_MAX) {
            base_err("too many levels\n");
            return 198;
        }
        fv_levellist& L = out->levels;
        for (int32_t i = 0; i < f->nlevels; ++i) {
            L.levels[L.count] = f->levels[i];
            L.omit[L.count++] = f->omit ? f->omit[i] : 0;
        }
        out->level_given = 1;
    }
    if (f->coding && f->coding <= 13) out->contrast = static_cast<int32_t>(f->coding);
    return 0;
}

int32_t fv_base_from_spec(const fv_opspec* p, int32_t var, const char* name, uint32_t* mode, int32_t* arg)
{
    *mode = FVB_DEFAULT;
    *arg = 0;
    if (!p || !p->base) return 0;
    switch (p->level.kind) {
    case 1: *mode = FVB_VALUE; *arg = p->level.value; return 0;
    case 2: *mode = FVB_KTH; *arg = p->level.n; return 0;
    case 3: *mode = FVB_FIRST; return 0;
    case 4: *mode = FVB_FREQ; return 0;
    case 5: *mode = FVB_LAST; return 0;
    case 6: *mode = FVB_NONE; return 0;
    // Kind 7 names the base by its label text, which the code below turns into a value, so callers
    // see FVB_VALUE and never the label. The first entry with that text wins, and a fractional
    // value is cut toward zero.
    case 7: break;
    default: return 0;
    }
    if (var <= 0) return err_not_found(p->level.label);
    const char* lbl = lbl_of(var);
    if (!*lbl) {
        base_err(std::string("variable ") + name + " does not have a value label\n");
        return 111;
    }
    const vl_set* set = vl_find(lbl);
    if (!set) return err_not_found(p->level.label);
    for (int32_t i = 0; i < set->n; ++i) {
        if (strcmp(vl_text(set) + vl_off(set)[i], p->level.label) != 0) continue;
        *mode = FVB_VALUE;
        *arg = static_cast<int32_t>(std::trunc(vl_value_of_code(vl_val(set)[i])));
        return 0;
    }
    base_err(std::string("\"") + p->level.label + "\" not found in value label " + lbl + "\n");
    return 111;
}

int32_t fv_merge_levels(fv_fvar* f, const int32_t* vals, const uint8_t* flags, int32_t n, int explicit_list,
                        int take_flags)
{
    // Both lists must be strictly ascending, as the merge compares only their heads. Levels {1, 3}
    // with flags {0, 1} and a list {2, 3} with flags {1, 1} give {1, 2, 3} with {0, 1, 1}, or {0,
    // 0, 1} when take_flags is 0. cap, 4 here, is the length if no level is shared. When both are
    // empty nothing changes, explicit_levels included.
    int32_t cap = f->nlevels + n;
    if (cap <= 0) return 0;
    const char* name = obj_name(f);
    auto* lv = static_cast<int32_t*>(obj_new(name, fv_kind(FVK_FVAR_PART, 0), 0, 4 * int64_t(cap)));
    auto* fl = static_cast<uint8_t*>(obj_new(name, fv_kind(FVK_FVAR_PART, 0), 0, cap));
    if (!lv || !fl) {
        obj_free(lv);
        obj_free(fl);
        return 950;
    }
    // The ascending union: a level of both keeps the record's flag, or-ed
    // with the list's when flags are taken.
    int32_t i = 0, j = 0, k = 0;
    while (i < f->nlevels || j < n) {
        uint8_t rf = (i < f->nlevels && f->omit) ? f->omit[i] : 0;
        uint8_t lf = (j < n && take_flags && flags) ? flags[j] : 0;
        if (j >= n || (i < f->nlevels && f->levels[i] < vals[j])) {
            lv[k] = f->levels[i++];
            fl[k++] = rf;
        } else if (i >= f->nlevels || vals[j] < f->levels[i]) {
            lv[k] = vals[j++];
            fl[k++] = lf;
        } else {
            lv[k] = vals[j++];
            ++i;
            fl[k++] = static_cast<uint8_t>(rf | lf);
        }
    }
    obj_free(f->levels);
    obj_free(f->omit);
    f->levels = lv;
    f->omit = fl;
    f->nlevels = k;
    f->level_cap = static_cast<uint32_t>(cap);
    if (explicit_list) f->explicit_levels = 1;
    return 0;
}

int32_t fv_apply_char_bases(fv_toc* t, int check)
{
    std::vector<char> buf;  // as long as a characteristic may be, once one is read
    for (int32_t i = 0; i < t->nfvars; ++i) {
        fv_fvar* f = t->fvars[i];
        if (f->base_mode != FVB_DEFAULT) continue;
        if (buf.empty()) buf.resize(static_cast<size_t>(dm_char_limit()) + 1);
        const char* owner = (ds_nam && f->typed_var >= 1 && static_cast<uint32_t>(f->typed_var) <= ds_K)
                                ? ds_nam + 129 * (f->typed_var - 1)
                                : obj_name(f);
        const char* text = dm_char_get(owner, "_fv_base", buf.data());
        size_t n = strlen(text);
        // Words may be abbreviated: "f" or "fi" means first, while frequent needs at least "freq",
        // so "fr" matches neither. An empty text, or "def" up to "default", leaves the default in
        // place.
        if (n == 0 || (n <= 7 && strncmp(text, "default", n > 3 ? n : 3) == 0 && n >= 3)) continue;
        if (strncmp("first", text, n) == 0 && n <= 5) {
            f->base_mode = FVB_FIRST;
        } else if (strncmp("last", text, n) == 0 && n <= 4) {
            f->base_mode = FVB_LAST;
        } else if (same_prefix(text, n, "frequent", 4)) {
            f->base_mode = FVB_FREQ;
        } else if (strncmp("none", text, n) == 0 && n <= 4) {
            f->base_mode = FVB_NONE;
        } else {
            char* end = nullptr;
            double v = strtod(text, &end);
            while (end && *end == ' ') ++end;
            // Text that is neither a known word nor a whole number within range is passed over
            // without an error; this also drops "nan", which is unequal to its own truncation, and
            // "inf", which fails the range test.
            if (!end || *end || end == text || v != std::trunc(v) || std::fabs(v) > 2147483647.0) continue;
            auto value = static_cast<int32_t>(v);
            // With check, a typed level list has the last word: a base outside it is ignored. In
            // the other cases the value is merged into the levels, because fv_resolve_base returns
            // 175 for a value it cannot find there.
            if (check && f->explicit_levels) {
                bool found = false;
                for (int32_t k = 0; k < f->nlevels && !found; ++k) found = f->levels[k] == value;
                if (!found) continue;
            }
            f->base_mode = FVB_VALUE;
            f->base_arg = value;
            f->base_value = value;
            uint8_t flag = 0;
            if (int32_t rc = fv_merge_levels(f, &value, &flag, 1, 0, 0)) return rc;
        }
    }
    return 0;
}

// Turns the mode into a position, counted from 1, and leaves it in base_arg with the level itself
// in base_value; levels {10, 20, 30} and FVB_LAST give 3 and 30. Both are -1 when there is no
// base, which is also the outcome for first, last, k-th and most frequent with fewer than two
// levels. For FVB_KTH base_arg is input and output, so a second call on the same levels gives the
// same answer.
int32_t fv_resolve_base(fv_fvar* f, int default_base)
{
    int32_t n = f->nlevels;
    uint32_t mode = f->base_mode;
    if (mode == FVB_DEFAULT) mode = default_base ? FVB_FIRST : FVB_NONE;
    int32_t pos = -1;
    switch (mode) {
    case FVB_FIRST:
        if (n >= 2) pos = 1;
        break;
    case FVB_FREQ:
        if (n >= 2 && f->weights) {
            // The strict comparison keeps the first of equal weights, so weights 5, 9, 9 choose
            // position 2; starting at -1 lets a weight of 0 be chosen.
            double best = -1.0;
            for (int32_t i = 0; i < n; ++i)
                if (f->weights[i] > best) {
                    best = f->weights[i];
                    pos = i + 1;
                }
        }
        break;
    case FVB_LAST:
        if (n >= 2) pos = n;
        break;
    case FVB_KTH:
        if (n >= 2) {
            if (f->base_arg < 1 || f->base_arg > n) return err_rc(175);
            pos = f->base_arg;
        }
        break;
    case FVB_VALUE: {
        int32_t v = f->base_value >= 0 || f->base_mode == FVB_VALUE ? f->base_value : f->base_arg;
        for (int32_t i = 0; i < n && pos < 0; ++i)
            if (f->levels[i] == v) pos = i + 1;
        if (pos < 0) return err_rc(175);
        break;
    }
    default: break;
    }
    f->base_arg = pos;
    f->base_value = pos > 0 ? f->levels[pos - 1] : -1;
    return 0;
}

int32_t fv_olist_record(const char* name, const syn_tsop* op, const fv_opspec* p)
{
    if (!p) return 0;
    int32_t n = p->levels.omit_count;
    const int32_t* vals = p->levels.omitted;
    int32_t one = 0;
    // Without an 'o' list, a base given as a value is recorded as a list of one, base 2 as {2},
    // unless the variable already has a record. An explicit list is stricter: a record already
    // there, even one made from a base, ends in 198.
    if (n <= 0) {
        if (olist_find(name, op) || !p->base || p->level.kind != 1) return 0;
        one = p->level.value;
        vals = &one;
        n = 1;
    } else if (olist_find(name, op)) {
        base_err("invalid interaction specification;\n");
        out_level_scope lv(OUT_ERROR);
        out_ovtx("{p 0 0 2}multiple 'o' operators attached to a single variable"
                 " are not allowed within an interaction specification{p_end}\n");
        return 198;
    }
    auto* o = static_cast<fv_olist*>(
        obj_new(name, fv_kind(FVK_OLIST, 0), n, static_cast<int64_t>(sizeof(syn_tsop) + 4 * size_t(n))));
    if (!o) return 950;
    o->op = op ? *op : syn_tsop{};
    memcpy(o->vals, vals, 4 * size_t(n));
    return 0;
}

int32_t fv_olist_apply_fvar(fv_iterm* r, const fv_fvar* f)
{
    const fv_olist* o = olist_find(obj_name(f), &f->op);
    if (!o) {
        clear_omit(r);
        return 0;
    }
    int32_t a = olist_count(o);
    int32_t c = r->ncells;
    // p is the column f will take, so this must run before nfvars counts f. The lists of several
    // variables are paired by position, not crossed: {1, 2} for one and {3, 4} for the next give
    // the rows (1, 3) and (2, 4).
    int32_t p = r->nfvars;
    if (p == 0) {
        // The new rows are flagged omitted when f is the first member; after continuous members
        // they take over the flag those left, so one member that was not omitted keeps the cells
        // in.
        uint8_t fill = r->nsvars == 0 ? 1 : (r->cell_omit ? r->cell_omit[0] : 0);
        obj_free(r->cell_levels);
        r->cell_levels = nullptr;
        r->ncells = 0;
        if (int32_t rc = grow_rows(r, a)) return rc;
        if (int32_t rc = new_omit(r, a, fill)) return rc;
    } else if (c == 0) {
        clear_omit(r);
        if (int32_t rc = grow_rows(r, a)) return rc;
    } else if (c != a) {
        return olist_count_err();
    }
    for (int32_t i = 0; i < a; ++i) r->cell_levels[8 * i + p] = o->vals[i];
    return 0;
}

int32_t fv_olist_apply_cvar(fv_iterm* r, const fv_svar* s)
{
    const fv_comit* c = fv_comit_find(obj_name(s), &s->op);
    if (!c || !c->omitted) {
        clear_omit(r);
        return 0;
    }
    // A flag already there speaks for the earlier members and is kept. Without one, s is flagged
    // only as the first continuous member, so nsvars must not count it yet.
    if (r->cell_omit) return 0;
    return new_omit(r, 1, static_cast<uint8_t>(r->nsvars == 0 ? 1 : 0));
}

int32_t fv_olist_extend(fv_iterm* r)
{
    if (r->nfvars == 0) return 0;
    for (int32_t i = 0; i < r->nsvars; ++i) {
        const fv_comit* c = fv_comit_find(obj_name(r->svars[i]), &r->svars[i]->op);
        if (!c || !c->omitted) return 0;
    }
    const fv_olist* lists[FV_ITERM_MEMBERS];
    int32_t a = -1;
    for (int32_t i = 0; i < r->nfvars; ++i) {
        lists[i] = olist_find(obj_name(r->fvars[i]), &r->fvars[i]->op);
        if (!lists[i]) return 0;
        if (a >= 0 && olist_count(lists[i]) != a) return olist_count_err();
        a = olist_count(lists[i]);
    }
    // old has to be read before grow_rows raises ncells. With two rows present and lists {1, 2}
    // and {3, 4}, rows 2 and 3, counted from 0, become (1, 3) and (2, 4), flagged 1; a tuple that
    // is already in the table is appended again.
    int32_t old = r->cell_levels ? r->ncells : 0;
    if (int32_t rc = grow_rows(r, old + a)) return rc;
    auto* om = static_cast<uint8_t*>(obj_new("fv_omit", fv_kind(FVK_ITERM_PART, 0), 0, old + a));
    if (!om) return 950;
    memset(om, 1, static_cast<size_t>(old + a));
    if (r->cell_omit) memcpy(om, r->cell_omit, static_cast<size_t>(std::min<int64_t>(old, obj_size(r->cell_omit))));
    obj_free(r->cell_omit);
    r->cell_omit = om;
    for (int32_t i = 0; i < r->nfvars; ++i)
        for (int32_t k = 0; k < a; ++k) r->cell_levels[8 * (old + k) + i] = lists[i]->vals[k];
    return 0;
}

void fv_iterm_omit_base_cells(fv_iterm* r, const uint8_t* marks, uint8_t m)
{
    if (!r->cell_levels || !r->cell_omit) return;
    for (int32_t c = 0; c < r->ncells; ++c) {
        bool all = true;
        // A variable whose mark differs from m does not count. A base_value of -1 means no base
        // and blocks the flag. If no variable has mark m every cell is flagged, so the caller has
        // to mark at least one.
        for (int32_t j = 0; j < r->nfvars && all; ++j)
            if (marks[j] == m) all = r->fvars[j]->base_value != -1 && r->cell_levels[8 * c + j] == r->fvars[j]->base_value;
        if (all) r->cell_omit[c] = 1;
    }
}

// A marked variable is held at its base; the unmarked factors and the continuous members are
// looked up as a term. If that term is in the table, the cells with all marked variables at base
// repeat it and are flagged: in a#b with a marked, base 1 and b present as a term, (1, 1) and (1,
// 2) go. Records are compared by address. The result speaks for this set of marks only.
int fv_iterm_omit_collinear(const fv_toc* t, fv_iterm* r, uint8_t* marks)
{
    int32_t i = 0;
    const fv_fvar* single = nullptr;
    for (int32_t j = 0; j < r->nfvars; ++j)
        if (!marks[j]) {
            ++i;
            single = r->fvars[j];
        }
    int32_t n = r->nsvars;
    bool found = false;
    if (i + n == 1) {
        for (int32_t k = 0; k < t->nterms && !found; ++k) {
            const fv_term* term = t->terms[k];
            if (i == 1) found = term->kind == FVT_FACTOR && term->rec == single;
            else found = term->kind == FVT_VAR && term->rec == r->svars[0];
        }
    } else {
        for (int32_t k = 0; k < t->nterms && !found; ++k) {
            const fv_term* term = t->terms[k];
            if (term->kind != FVT_INTER || term->rec == r) continue;
            const auto* o = static_cast<const fv_iterm*>(term->rec);
            if (o->nfvars != i || o->nsvars != n) continue;
            bool all = true;
            for (int32_t j = 0; j < r->nfvars && all; ++j) {
                if (marks[j]) continue;
                bool in = false;
                for (int32_t q = 0; q < o->nfvars && !in; ++q) in = o->fvars[q] == r->fvars[j];
                all = in;
            }
            for (int32_t j = 0; j < n && all; ++j) {
                bool in = false;
                for (int32_t q = 0; q < o->nsvars && !in; ++q) in = o->svars[q] == r->svars[j];
                all = in;
            }
            found = all;
        }
    }
    if (found) fv_iterm_omit_base_cells(r, marks, 1);
    if (i == 0) return found;
    // Each further variable is marked in turn and unmarked afterwards, so the caller gets marks
    // back unchanged. Reaching one set in several orders changes nothing, as flags are only ever
    // set.
    for (int32_t j = 0; j < r->nfvars; ++j) {
        if (marks[j]) continue;
        marks[j] = 1;
        fv_iterm_omit_collinear(t, r, marks);
        marks[j] = 0;
    }
    return found;
}

void fv_iterm_omit_cells(const fv_toc* t, fv_iterm* r)
{
    uint8_t marks[FV_ITERM_MEMBERS] = {};
    // With factors only, the cell with all of them at base is flagged outright. With a continuous
    // member it is not: 1.a#c.x with base 1 is flagged only if x is itself a term, which the calls
    // below find out.
    if (r->nsvars == 0) fv_iterm_omit_base_cells(r, marks, 0);
    for (int32_t j = 0; j < r->nfvars; ++j) {
        marks[j] = 1;
        fv_iterm_omit_collinear(t, r, marks);
        marks[j] = 0;
    }
}

void fv_err_level_values(int kind, const char* name)
{
    std::string text = std::string(name ? name : "") + ":  ";
    if (kind == 1) text += "factor variables may not contain noninteger values\n";
    else if (kind == 2) text += "factor variables may not contain negative values\n";
    else text += "invalid values for factor variable\n";
    base_err(text);
}

int fv_col_is_full_level(const fv_toc* t, int32_t c)
{
    if (!t || t->state < FVS_LEVELS || c < 0 || c >= t->ncols) return 0;
    const fv_col* col = t->cols[c];
    if (!col->term || col->term->kind != FVT_FACTOR) return 0;
    const auto* f = static_cast<const fv_fvar*>(col->term->rec);
    if (!f->weights || col->level < 0 || col->level >= f->nlevels) return 0;
    double fw = f->weights[col->level], W = t->sumw;
    // The level holds the entire weight when the two agree to 1e-12 relative to |W| + 1, so small
    // summation error does not hide it: W = 1000 allows about 1e-9. The added 1 keeps the division
    // defined at W = 0.
    return std::fabs(fw - W) / (std::fabs(W) + 1) < 1e-12 ? 1 : 0;
}

}  // namespace fvl
