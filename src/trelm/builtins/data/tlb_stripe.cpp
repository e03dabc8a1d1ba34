// Row and column stripes of command-language matrices seen from Trelm:
// equations and names as n x 2 string matrices, equation labels as string
// columns, display segments cut to a width, the sample statistics kept with
// the elements and the term structure. The row and column built-ins are
// twins: one worker each with a side flag (0 rows, 1 columns), and one
// handler template that passes the side (stripe_builtin).
//
// Until the stripes carry factor-variable records every element is a term
// of its own with one level.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "interp/expr/est_results.h"
#include "matrix/stripes/stripes_listing.h"
#include "matrix/stripes/stripes.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/data/tlb_matrix.h"
#include "trelm/builtins/data/tlb_named_internal.h"
#include "unicode/utf8edit.h"
#include "unicode/utf8text.h"

namespace {

constexpr const char* EST_NAMES = "colnames";
// Sizes the buffer of copy_out and limits what stripe_put accepts, so the two must change
// together.
constexpr int ELEM_TEXT_MAX = 5290;  // equation and name of one element together
constexpr int PREFIX_MAX = 305;

// Maps a matrix kind to the kind its row or column stripe is stored under; the stripe itself goes
// by the matrix's name.
int32_t side_kind(int32_t kind, int side) { return side ? mat_colstripe_kind(kind) : mat_rowstripe_kind(kind); }

// A stripe to read and whether this module owns it (a temporary).
struct chosen {
    // May be null with owned set: choose and the writers set the flag before they know whether the
    // stripe could be made.
    ms_stripe* s = nullptr;
    bool owned = false;
    // Frees a scratch stripe on each early return. A writer that has handed its stripe to the
    // store must clear owned first, or the stored stripe would be freed here.
    ~chosen()
    {
        if (owned && s) ms_free(s);
    }
};

// One stored stripe serves both sides of e(V) and the columns of e(b). It is borrowed: a chosen
// that points to it keeps owned false.
ms_stripe* est_names() { return ms_find(EST_NAMES, RES_K_EST_STRIPE); }

// A temporary stripe of n default names prefix1 ... prefixN.
ms_stripe* temp_default(const char* prefix, int32_t n)
{
    ms_stripe* s = ms_new(nullptr, OBJ_MATRIX + 1, n);
    // The ms_ calls that build a stripe return nonzero on failure, so a true condition here means
    // the names could not be made.
    if (s && ms_fill_default_names(s, prefix)) {
        ms_free(s);
        return nullptr;
    }
    return s;
}

// e(Cns)'s columns: the coefficients and "_r", in equation "_Cns" when the
// coefficients have equations. Null with ok true when there are no
// coefficient names.
ms_stripe* temp_cns(int32_t n, bool* ok)
{
    *ok = true;
    ms_stripe* b = est_names();
    if (!b) return nullptr;
    ms_stripe* s = ms_new(nullptr, OBJ_MATRIX + 2, n);
    if (!s) {
        *ok = false;
        return nullptr;
    }
    // The last of the n columns is kept for "_r". With n = 4 and five coefficients, three are
    // copied and "_r" makes four; with two coefficients the stripe ends with three elements, and
    // stripe_get, seeing 3 instead of 4, falls back to x1 to x4. Callers pass n of at least 1.
    const int32_t k = std::min(ms_count(b), n - 1);
    if (ms_copy_elems(s, b, 0, k, 0) || ms_append(s, ms_has_eqnames(b) ? "_Cns" : nullptr, 0, nullptr, "_r")) {
        ms_free(s);
        *ok = false;
        return nullptr;
    }
    return s;
}

// The stripe a query reads for the presented matrix: with split set the
// scratch stripes of e(b)'s rows and e(Cns) are made (false when that
// fails), otherwise those sides have none.
bool choose(const tl_matref& rec, int side, bool split, chosen* c)
{
    switch (rec.source) {
        // A matrix without a stored stripe leaves s null and still returns true, so callers must
        // test s.
        case TL_MSRC_SELF: c->s = ms_find(rec.name, side_kind(rec.kind, side)); return true;
        case TL_MSRC_VCE:
        case TL_MSRC_VCE_SCALED: c->s = est_names(); return true;
        case TL_MSRC_B:
        case TL_MSRC_B_ROW:
            if (side) {
                c->s = est_names();
                return true;
            }
            if (!split) return true;
            c->owned = true;
            c->s = temp_default("y", 1);
            return c->s != nullptr;
        default:
            // Without split there is nothing to build, so the call succeeds with s null; the
            // callers that pass false for split can therefore ignore the return value.
            if (!split) return true;
            c->owned = true;
            if (side) {
                bool ok = true;
                // Null with ok true is possible here when there are no coefficient names; the
                // caller then sees a stripe of no elements instead of a failure.
                c->s = temp_cns(rec.cols, &ok);
                return ok;
            }
            c->s = temp_default("r", rec.rows);
            return c->s != nullptr;
    }
}

// Reference argument checked, parsed and looked up (the namespaces of
// plain, r() and e(); none for the other kinds).
bool lookup_arg(int32_t m, tl_matref* rec, tl_objref* ref)
{
    if (!tl_named_ref_arg(tl_arg(m, 1), ref)) return false;
    tl_matref_lookup(rec, ref->name, tl_matref_kind(ref));
    return true;
}

// A write target: parsed, allowed, a matrix kind, presented by the matrix
// itself with a nonzero dimension on the side.
bool write_target(tl_matrix* r, int side, tl_objref* ref, tl_matref* rec, int32_t* d)
{
    // tl_objref_check_write returns nonzero when it refuses, the reverse of the bool helpers
    // around it.
    if (!tl_named_ref_arg(r, ref) || tl_objref_check_write(TL_WRITE_MATRIX, ref)) return false;
    const int32_t kind = tl_matref_kind(ref);
    if (kind == 0) return tl_bi_fail(3300);
    tl_matref_lookup(rec, ref->name, kind);
    *d = side ? rec->cols : rec->rows;
    // A matrix that is presented from the estimation results, such as e(V) or e(b), cannot be
    // given a stripe of its own. Refusing a zero dimension lets the writers count on at least one
    // element.
    if (rec->source != TL_MSRC_SELF || *d == 0) return tl_bi_fail(3300);
    return true;
}

// A put's arguments: the name, a string matrix of cols columns into *v
// and the write target with its dimension on the side.
bool put_args(int32_t m, int side, int32_t cols, tl_matrix** v, tl_objref* ref, tl_matref* rec, int32_t* d)
{
    // The name is tested first, then the value's type and column count, and the target last; with
    // several bad arguments this order decides which code is reported.
    tl_matrix* r = tl_arg(m, 1);
    std::string text;
    if (!tl_named_str_arg(r, &text)) return false;
    *v = tl_arg(m, 2);
    if (!tl_test_matrix(*v) || !tl_test_array(*v) || !tl_test_string(*v)) return false;
    if ((*v)->u2 != cols) return tl_bi_fail(3200);
    return write_target(r, side, ref, rec, d);
}

// The old stripe of the side gives way to the finished scratch stripe.
void replace_stripe(ms_stripe* scratch, const tl_matref& rec, int side)
{
    // The new stripe takes the same name and kind, so the old one has to go first. Callers come
    // here only with a complete scratch stripe, so a bad element leaves the old stripe as it was.
    ms_drop(rec.name, side_kind(rec.kind, side));
    ms_rename(scratch, rec.name);
}

// ---- stripes ---------------------------------------------------------------------------

bool fill_default(tl_matrix* r, const char* prefix)
{
    auto** slots = static_cast<void**>(r->data);
    char buf[80];
    for (int32_t i = 0; i < r->u1; ++i) {
        // The n x 2 result is stored by rows: element i has its equation in slot 2i and its name
        // in slot 2i + 1. With prefix "r", i = 2 writes "r3" to slot 5 and leaves slot 4 without
        // an equation.
        const int n = snprintf(buf, sizeof buf, "%s%d", prefix, i + 1);
        if (tl_str_set(slots, 2LL * i + 1, buf, n)) return false;
    }
    return true;
}

// Equations (none for "_") and full names into r; false on a failure.
bool copy_out(tl_matrix* r, const ms_stripe* s)
{
    std::vector<char> buf(static_cast<size_t>(std::max<int64_t>(macrolen, ELEM_TEXT_MAX + 1)));
    auto** slots = static_cast<void**>(r->data);
    for (int32_t i = 0; i < r->u1; ++i) {
        // The third argument picks the part of the element: 0 the equation, 1 the prefix (as
        // prefix_get asks for it) and 2 the full name.
        if (ms_elem_text(s, i, 0, 0, 0, 0, buf.data(), buf.size())) return false;
        if (buf[0] && strcmp(buf.data(), "_") != 0 &&
            tl_str_set(slots, 2LL * i, buf.data(), static_cast<int64_t>(strlen(buf.data()))))
            return false;
        if (ms_elem_text(s, i, 2, 0, 0, 0, buf.data(), buf.size())) return false;
        if (buf[0] && tl_str_set(slots, 2LL * i + 1, buf.data(), static_cast<int64_t>(strlen(buf.data()))))
            return false;
    }
    return true;
}

// The stripe texts of e(V) (and of e(b)'s columns): the first n
// coefficient names; without them r1.. (x1.. after manova); x1.. when they
// are too few.
bool from_estimation(tl_matrix* r, int32_t n)
{
    const ms_stripe* b = est_names();
    if (!b) return fill_default(r, est_last_class() == EST_MANOVA ? "x" : "r");
    // copy_out reads elements 0 to n - 1, so a shorter stripe must not reach it; a longer one is
    // fine, as the rest is ignored.
    if (ms_count(b) < n) return fill_default(r, "x");
    return copy_out(r, b);
}

void stripe_get(int32_t m, int side)
{
    tl_objref ref;
    tl_matref rec;
    if (!lookup_arg(m, &rec, &ref)) return;
    const int32_t n = side ? rec.cols : rec.rows;
    tl_matrix* r = tl_new_matrix(TL_STRING, n, 2);
    if (!r) return;
    bool ok = true;
    // A matrix with no elements on this side skips the lookup and returns the 0 x 2 result as
    // made.
    if (n > 0) {
        switch (rec.source) {
            case TL_MSRC_SELF: {
                const ms_stripe* s = ms_find(rec.name, side_kind(rec.kind, side));
                // A stripe whose count does not match the matrix is not used; the names then are
                // c1, c2 and so on for columns, r1, r2 and so on for rows.
                ok = s && ms_count(s) == n ? copy_out(r, s) : fill_default(r, side ? "c" : "r");
                break;
            }
            case TL_MSRC_VCE:
            case TL_MSRC_VCE_SCALED: ok = from_estimation(r, n); break;
            case TL_MSRC_B:
            case TL_MSRC_B_ROW: ok = side ? from_estimation(r, n) : fill_default(r, "y"); break;
            default:
                if (side) {
                    bool built = true;
                    chosen c;
                    c.owned = true;
                    // A null stripe with built still true means there are no coefficient names,
                    // and the x names are used; built false is a real failure and ends with 3900.
                    c.s = temp_cns(n, &built);
                    if (!built) {
                        tl_free_matrix(r);
                        tl_bi_fail(3900);
                        return;
                    }
                    ok = c.s && ms_count(c.s) == n ? copy_out(r, c.s) : fill_default(r, "x");
                } else {
                    ok = fill_default(r, "r");
                }
                break;
        }
    }
    // r is still this function's own matrix here, so it must be freed before the error return;
    // after tl_result_replace it belongs to the result.
    if (!ok) {
        tl_free_matrix(r);
        tl_bi_fail(3900);
        return;
    }
    tl_result_replace(m, r);
}

void stripe_put(int32_t m, int side)
{
    tl_matrix* v = nullptr;
    tl_objref ref;
    tl_matref rec;
    int32_t d = 0;
    if (!put_args(m, side, 2, &v, &ref, &rec, &d)) return;
    // No rows asks for the default names; otherwise there must be one row per element, so a matrix
    // with three columns takes a 0 x 2 or a 3 x 2 value.
    if (v->u1 != 0 && v->u1 != d) {
        tl_bi_fail(3200);
        return;
    }
    chosen c;
    c.owned = true;
    // The scratch stripe has no name while it is built and is freed by c on each error below.
    c.s = ms_new(nullptr, side_kind(rec.kind, side), d);
    if (!c.s) {
        tl_bi_fail(3900);
        return;
    }
    if (v->u1 == 0) {
        if (ms_fill_default_names(c.s, side ? "c" : "r")) {
            tl_bi_fail(3900);
            return;
        }
    } else {
        auto** slots = static_cast<void**>(v->data);
        auto* spec = new ms_spec;
        std::unique_ptr<ms_spec> hold(spec);
        for (int32_t i = 0; i < d; ++i) {
            const void* eq = slots[2LL * i];
            const void* nm = slots[2LL * i + 1];
            const int64_t ne = eq ? tl_str_len(eq) : 0, nn = nm ? tl_str_len(nm) : 0;
            // An element needs a name but not an equation. The limit counts the two texts without
            // the colon that joins them.
            if (nn == 0 || ne + nn > ELEM_TEXT_MAX) {
                tl_bi_fail(3300);
                return;
            }
            std::string elem;
            // Equation "eq1" and name "x" become "eq1:x"; with an empty equation the text is just
            // "x", with no leading colon.
            if (ne) elem.assign(tl_str_bytes(eq), static_cast<size_t>(ne)).push_back(':');
            elem.append(tl_str_bytes(nm), static_cast<size_t>(nn));
            // The parser reads a C string and would stop at a NUL byte, so a text that holds one
            // is refused before parsing.
            if (memchr(elem.data(), 0, elem.size()) || ms_parse_spec(nullptr, spec, elem.c_str(), 1420, 1, 0, 1)) {
                tl_bi_fail(3300);
                return;
            }
            if (ms_append_spec(c.s, spec)) {
                tl_bi_fail(3900);
                return;
            }
        }
    }
    replace_stripe(c.s, rec, side);
    // The store has the stripe now; without this the destructor of c would free it.
    c.owned = false;
    tl_result_empty(m);
}

// ---- prefixes ---------------------------------------------------------------------------

void prefix_get(int32_t m, int side)
{
    tl_objref ref;
    tl_matref rec;
    if (!lookup_arg(m, &rec, &ref)) return;
    const int32_t n = side ? rec.cols : rec.rows;
    tl_matrix* r = tl_new_matrix(TL_STRING, n, 1);
    if (!r) return;
    chosen c;
    // With split false nothing is built, so the call cannot fail. Sides that have no stored stripe
    // give n empty strings.
    if (n > 0) choose(rec, side, false, &c);
    // The count must match exactly: a longer or shorter stripe leaves the result blank, unlike in
    // stripe_get, where default names step in.
    if (c.s && ms_count(c.s) == n) {
        char buf[MS_LABEL_MAX + 8];
        auto** slots = static_cast<void**>(r->data);
        for (int32_t i = 0; i < n; ++i) {
            bool ok = ms_elem_text(c.s, i, 1, 0, 0, 0, buf, sizeof buf) == 0;
            // The prefix "_" means none and is returned as an empty string.
            if (ok && buf[0] && strcmp(buf, "_") != 0)
                ok = tl_str_set(slots, i, buf, static_cast<int64_t>(strlen(buf))) == 0;
            if (!ok) {
                tl_free_matrix(r);
                tl_bi_fail(3900);
                return;
            }
        }
    }
    tl_result_replace(m, r);
}

void prefix_put(int32_t m, int side)
{
    tl_matrix* v = nullptr;
    tl_objref ref;
    tl_matref rec;
    int32_t d = 0;
    if (!put_args(m, side, 1, &v, &ref, &rec, &d)) return;
    // An empty value changes nothing, where stripe_put would restore the default names. The target
    // has already been checked, so a bad name still fails.
    if (v->u1 == 0) {
        tl_result_empty(m);
        return;
    }
    if (v->u1 != d) {
        tl_bi_fail(3200);
        return;
    }
    const ms_stripe* old = ms_find(rec.name, side_kind(rec.kind, side));
    chosen c;
    c.owned = true;
    // The names of the new stripe come from the old one, so without a stored stripe there is
    // nothing to relabel and the call fails with 3900.
    c.s = old ? ms_new(nullptr, side_kind(rec.kind, side), d) : nullptr;
    if (!c.s) {
        tl_bi_fail(3900);
        return;
    }
    auto** slots = static_cast<void**>(v->data);
    std::unique_ptr<ms_spec> spec(new ms_spec);
    for (int32_t i = 0; i < d; ++i) {
        // Each element is read whole from the old stripe, only its label is changed, and it is
        // appended to the new one, so the rest of the element carries over.
        if (ms_get_spec(old, i, spec.get())) {
            tl_bi_fail(3300);
            return;
        }
        const void* p = slots[i];
        std::string label = p ? std::string(tl_str_bytes(p), static_cast<size_t>(tl_str_len(p))) : "";
        // The length is tested before the quotes come off, so a quoted label may have at most 303
        // characters between them.
        if (label.size() > PREFIX_MAX) {
            tl_bi_fail(3300);
            return;
        }
        if (!label.empty() && label[0] == '"') {
            // A label that opens with a quote must also close with one. A single quote character
            // alone has size 1 and is refused, which keeps size() - 2 below from wrapping around.
            if (label.size() < 2 || label.back() != '"') {
                tl_bi_fail(3300);
                return;
            }
            label = label.substr(1, label.size() - 2);
        }
        // This comes after the quotes are removed, so both _ and "_" in quotes clear the label.
        if (label == "_") label.clear();
        snprintf(spec->label, sizeof spec->label, "%s", label.c_str());
        if (ms_append_spec(c.s, spec.get())) {
            tl_bi_fail(3900);
            return;
        }
    }
    replace_stripe(c.s, rec, side);
    c.owned = false;
    tl_result_empty(m);
}

void stripe_split(int32_t m, int side, bool abbrev)
{
    bool colon = true;
    // The optional flag is checked before the name and the width; without it the colon is on.
    if (tl_arg_given(m, 3)) {
        double flag = 0;
        if (!tl_arg_real_scalar(tl_arg(m, 3), true, &flag)) return;
        colon = flag != 0;
    }
    std::string text;
    if (!tl_named_str_arg(tl_arg(m, 1), &text)) return;
    double w = 0;
    if (!tl_arg_real_scalar(tl_arg(m, 2), true, &w)) return;
    tl_objref ref;
    if (!tl_named_ref_arg(tl_arg(m, 1), &ref)) return;
    tl_matref rec;
    tl_matref_lookup(&rec, ref.name, tl_matref_kind(&ref));
    // Returns before choose, so the temporary stripes are made for at least one row and one
    // column.
    if (rec.rows == 0 || rec.cols == 0) {
        if (tl_matrix* r = tl_new_matrix(TL_STRING, 0, 2)) tl_result_replace(m, r);
        return;
    }
    // A missing width or one below 5 becomes 12, and fractions are cut: 7.9 gives 7, 4.9 gives 12.
    // The cap comes before the cast because converting a double beyond the int range is undefined.
    const int width = !mv_is_missing(w) && w >= 5 ? static_cast<int>(std::min(w, 2147483647.0)) : 12;
    chosen c;
    if (!choose(rec, side, true, &c)) {
        tl_bi_fail(3900);
        return;
    }
    const int32_t n = c.s ? ms_count(c.s) : 0;
    std::vector<ms_lines> all;
    if (n && !ms_stripe_lines(c.s, width, abbrev ? 1 : 0, colon ? 1 : 0, &all)) {
        tl_bi_fail(3900);
        return;
    }
    // One column for the equation and as many as the longest name needs, never fewer than two in
    // all.
    size_t d = 2;
    for (const ms_lines& l : all) d = std::max(d, l.size());
    tl_matrix* r = tl_new_matrix(TL_STRING, n, static_cast<int32_t>(d));
    if (!r) return;
    auto** slots = static_cast<void**>(r->data);
    for (int32_t i = 0; i < n; ++i) {
        const auto& p = all[static_cast<size_t>(i)];
        const int64_t row = static_cast<int64_t>(i) * static_cast<int64_t>(d);
        bool ok = tl_str_set(slots, row, p[0].data(), static_cast<int64_t>(p[0].size())) == 0;
        // The name segments are right-aligned: the last one in the last column.
        for (size_t k = 1; ok && k < p.size(); ++k) {
            // With d = 4, an element with an equation and one name segment has p.size() = 2, so k
            // = 1 lands in column 3 and columns 1 and 2 stay empty. With p.size() = 4 the segments
            // fill columns 1, 2 and 3.
            const int64_t col = static_cast<int64_t>(d - p.size() + k);
            ok = tl_str_set(slots, row + col, p[k].data(), static_cast<int64_t>(p[k].size())) == 0;
        }
        if (!ok) {
            tl_free_matrix(r);
            tl_bi_fail(3900);
            return;
        }
    }
    tl_result_replace(m, r);
}

// ---- sample statistics and terms -------------------------------------------------------

double shown(double x) { return mv_is_missing(x) ? 0 : x; }

void stripe_fvinfo(int32_t m, int side)
{
    tl_matrix* info = tl_arg_given(m, 2) ? tl_arg(m, 2) : nullptr;
    if (info && (!tl_test_matrix(info) || !tl_test_array(info) || !tl_test_real(info))) return;
    tl_objref ref;
    tl_matref rec;
    if (!lookup_arg(m, &rec, &ref)) return;
    chosen c;
    if (rec.rows && rec.cols) choose(rec, side, false, &c);
    const int32_t n = c.s ? ms_count(c.s) : 0;
    if (info) {
        if (c.s) {
            // The first row is for the whole sample and each later row for one element, so three
            // elements need a 4 x 2 matrix. Without a stripe the value is ignored and no error is
            // given.
            if (info->u1 != n + 1 || info->u2 != 2) {
                tl_bi_fail(3200);
                return;
            }
            const auto* x = static_cast<const double*>(info->data);
            // c.s is the stored stripe, not a copy. For e(V) and the columns of e(b) it is the
            // shared one, so a change made through one is seen through the other.
            c.s->sumw = x[0];
            // A plain name's sum of weights is the sample's: only the means
            // are the elements' own.
            for (int32_t i = 0; i < n; ++i)
                if (!mv_is_missing(x[2LL * (i + 1)])) ms_set_mean(c.s, i, x[2LL * (i + 1)]);
        }
        tl_result_empty(m);
        return;
    }
    // A matrix without a stripe still gets one row, 0 and 0, so the result is never empty.
    tl_matrix* r = tl_new_matrix(TL_REAL, c.s ? n + 1 : 1, 2);
    if (!r) return;
    auto* x = static_cast<double*>(r->data);
    // The second cell of the first row is not set below and keeps the 0 written here.
    std::fill(x, x + 2LL * r->u1, 0.0);
    if (c.s) {
        x[0] = shown(c.s->sumw);
        for (int32_t i = 0; i < n; ++i) {
            x[2LL * (i + 1)] = shown(ms_get_mean(c.s, i));
            x[2LL * (i + 1) + 1] = shown(ms_get_sumw(c.s, i));
        }
    }
    tl_result_replace(m, r);
}

// index gives two values per element; the other three give one value per term and share the work
// buffer in stripe_terms.
enum class term_query { index, levels, size, omit };

void stripe_terms(int32_t m, int side, term_query q)
{
    tl_objref ref;
    tl_matref rec;
    if (!lookup_arg(m, &rec, &ref)) return;
    chosen c;
    if (rec.rows && rec.cols) choose(rec, side, false, &c);
    const int32_t n = c.s ? ms_count(c.s) : 0;
    if (q == term_query::index) {
        tl_matrix* r = tl_new_matrix(TL_REAL, n, 2);
        if (!r) return;
        if (n) ms_term_index(c.s, static_cast<double*>(r->data), n);
        tl_result_replace(m, r);
        return;
    }
    // One value per term, counted into a work buffer first.
    std::vector<double> work(static_cast<size_t>(n));
    // There are at most n terms, so work is large enough; the result is made only when their
    // number is known. With no stripe it is 0 x 1.
    int32_t terms = 0;
    if (n) {
        switch (q) {
        case term_query::levels: terms = ms_term_levels(c.s, work.data(), n); break;
        case term_query::size: terms = ms_term_size(c.s, work.data(), n); break;
        default: terms = ms_term_omit(c.s, work.data(), n); break;
        }
    }
    tl_matrix* r = tl_new_matrix(TL_REAL, terms, 1);
    if (!r) return;
    std::copy(work.begin(), work.begin() + terms, static_cast<double*>(r->data));
    tl_result_replace(m, r);
}

void stripe_get_or_put(int32_t m, int side)
{
    if (!tl_arg_given(m, 2)) stripe_get(m, side);
    else stripe_put(m, side);
}

void prefix_get_or_put(int32_t m, int side)
{
    if (!tl_arg_given(m, 2)) prefix_get(m, side);
    else prefix_put(m, side);
}

// The stripe built-ins come in twins, ov_matrixrow... and ov_matrixcol...:
// one worker serves both, told the side (0 rows, 1 columns). Each entry
// holds the twins' names as a traceback shows them, row name first.
struct stripe_twins {
    // The position is the side flag: 0 the row name, 1 the column name.
    const char* name[2];
    void (*work)(int32_t m, int side);
};
// These values index stripe_builtins, so a new kind must take the same place in both lists.
enum stripe_kind { SK_STRIPE, SK_PREFIX, SK_SPLIT, SK_ABBREV, SK_FVINFO, SK_INDEX, SK_LEVELS, SK_SIZE, SK_OMIT };
constexpr stripe_twins stripe_builtins[] = {
    {{"ov_matrixrowstripe()", "ov_matrixcolstripe()"}, stripe_get_or_put},
    {{"ov_matrixrowprefixnames()", "ov_matrixcolprefixnames()"}, prefix_get_or_put},
    {{"ov_matrixrowstripe_split()", "ov_matrixcolstripe_split()"},
     [](int32_t m, int side) { stripe_split(m, side, false); }},
    {{"ov_matrixrowstripe_abbrev()", "ov_matrixcolstripe_abbrev()"},
     [](int32_t m, int side) { stripe_split(m, side, true); }},
    {{"ov_matrixrowstripe_fvinfo()", "ov_matrixcolstripe_fvinfo()"}, stripe_fvinfo},
    {{"ov_matrixrowstripe_term_index()", "ov_matrixcolstripe_term_index()"},
     [](int32_t m, int side) { stripe_terms(m, side, term_query::index); }},
    {{"ov_matrixrowstripe_term_levels()", "ov_matrixcolstripe_term_levels()"},
     [](int32_t m, int side) { stripe_terms(m, side, term_query::levels); }},
    {{"ov_matrixrowstripe_term_size()", "ov_matrixcolstripe_term_size()"},
     [](int32_t m, int side) { stripe_terms(m, side, term_query::size); }},
    {{"ov_matrixrowstripe_term_omit()", "ov_matrixcolstripe_term_omit()"},
     [](int32_t m, int side) { stripe_terms(m, side, term_query::omit); }},
};

// The handler of one twin.
template <stripe_kind kind, int side>
void stripe_builtin(int32_t m)
{
    // The kind and the side are fixed at compile time, which gives each twin a plain function of m
    // as the table needs.
    tl_bi_begin(stripe_builtins[kind].name[side]);
    stripe_builtins[kind].work(m, side);
}

}  // namespace

std::span<const tlb_row> tlb_stripe_rows()
{
    // The table is static because the returned span only points at it. Rows come first up to 1146
    // and columns from 1147 on, so take the side argument from the name and not from the position.
    // The last two numbers match the argument counts the workers handle, such as 2 to 3 for the
    // split with its optional colon flag.
    static constexpr tlb_row rows[] = {
        {"ov_matrixrowstripe", 1143, stripe_builtin<SK_STRIPE, 0>, 0, 0, 1, 2, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixcolstripe", 1144, stripe_builtin<SK_STRIPE, 1>, 0, 0, 1, 2, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixrowprefixnames", 1145, stripe_builtin<SK_PREFIX, 0>, 0, 0, 1, 2, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixcolprefixnames", 1146, stripe_builtin<SK_PREFIX, 1>, 0, 0, 1, 2, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixcolstripe_split", 1147, stripe_builtin<SK_SPLIT, 1>, 2, 0, 2, 3, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixrowstripe_split", 1148, stripe_builtin<SK_SPLIT, 0>, 2, 0, 2, 3, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixcolstripe_abbrev", 1149, stripe_builtin<SK_ABBREV, 1>, 2, 0, 2, 3, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixrowstripe_abbrev", 1150, stripe_builtin<SK_ABBREV, 0>, 2, 0, 2, 3, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixcolstripe_fvinfo", 1151, stripe_builtin<SK_FVINFO, 1>, 0, 0, 1, 2, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixrowstripe_fvinfo", 1152, stripe_builtin<SK_FVINFO, 0>, 0, 0, 1, 2, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixcolstripe_term_index", 1153, stripe_builtin<SK_INDEX, 1>, 1, 0, 1, 1, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixrowstripe_term_index", 1154, stripe_builtin<SK_INDEX, 0>, 1, 0, 1, 1, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixcolstripe_term_levels", 1155, stripe_builtin<SK_LEVELS, 1>, 1, 4, 1, 1, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixrowstripe_term_levels", 1156, stripe_builtin<SK_LEVELS, 0>, 1, 4, 1, 1, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixcolstripe_term_size", 1157, stripe_builtin<SK_SIZE, 1>, 1, 4, 1, 1, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixrowstripe_term_size", 1158, stripe_builtin<SK_SIZE, 0>, 1, 4, 1, 1, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixcolstripe_term_omit", 1159, stripe_builtin<SK_OMIT, 1>, 1, 4, 1, 1, TLB_VIEWS_AS_ARRAYS},
        {"ov_matrixrowstripe_term_omit", 1160, stripe_builtin<SK_OMIT, 0>, 1, 4, 1, 1, TLB_VIEWS_AS_ARRAYS},
    };
    return rows;
}
