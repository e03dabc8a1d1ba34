// Whole matrices between Trelm and the command language: ov_matrix(),
// ov_replacematrix(), ov_matrix_hcat(), and the lookup every matrix and
// stripe built-in shares. The stripe built-ins are in tlb_stripe.cpp.
#include "trelm/builtins/data/tlb_matrix.h"

#include <cstring>
#include <string>

#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "interp/expr/est_results.h"
#include "matrix/mat/mat_results_list.h"
#include "matrix/stripes/stripes.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_symmetry.h"
#include "trelm/builtins/data/tlb_named_internal.h"

namespace {

// The estimation classes whose VCE is kept unscaled: the regression
// family, anova and yanova.
bool vce_unscaled(int32_t cls) { return cls == 1 || cls == 2 || cls == 10; }

// Finds an internal estimation matrix into rec: whether it exists.
bool est_lookup(tl_matref* rec, const char* internal)
{
    // mat_lookup() searches the kind held in the global mat_cur_kind. It is left at RES_K_EST
    // here; tl_matref_lookup() sets it back to OBJ_MATRIX once done.
    mat_cur_kind = RES_K_EST;
    mat_handle h;
    mat_lookup(internal, &h);
    // rec is untouched on a miss.
    if (!h.object) return false;
    rec->handle = h;
    str_lcopy(rec->name, internal, sizeof rec->name);
    rec->found_kind = RES_K_EST;
    rec->rows = h.rows;
    rec->cols = h.cols;
    return true;
}

}  // namespace

// 0 means a reference that cannot name a matrix: reading it gives an empty result, writing it
// fails with 3300.
int32_t tl_matref_kind(const tl_objref* ref)
{
    switch (ref->kind) {
        case TL_REF_PLAIN: return OBJ_MATRIX;
        case TL_REF_R: return RES_K_R_MATRIX;
        case TL_REF_E: return RES_K_E_MATRIX;
        default: return 0;
    }
}

// Fills rec for a name of the given kind. A miss is no error: the handle stays empty and the
// dimensions 0 x 0, which callers test. An e() name that is not stored may still be answered from
// the last estimation's internal matrices: V from VCE, b from _b, Cns from Cns.
void tl_matref_lookup(tl_matref* rec, const char* name, int32_t kind)
{
    rec->source = TL_MSRC_SELF;
    rec->kind = rec->found_kind = kind;
    rec->scale = 1.0;
    str_lcopy(rec->name, name, sizeof rec->name);
    rec->handle = mat_handle{};
    rec->rows = rec->cols = 0;
    if (kind == 0) return;
    mat_cur_kind = kind;
    mat_lookup(name, &rec->handle);
    if (rec->handle.object) {
        rec->rows = rec->handle.rows;
        rec->cols = rec->handle.cols;
    }
    const int32_t cls = est_last_class();
    // A stored e() matrix wins over the internal one, and without a last estimation there is
    // nothing to fall back on.
    if (kind != RES_K_E_MATRIX || rec->handle.object || cls == 0) {
        mat_cur_kind = OBJ_MATRIX;
        return;
    }
    // Work goes on in a copy, so rec keeps saying "not found" unless a branch below accepts the
    // match.
    tl_matref found = *rec;
    if (strcmp(name, "V") == 0 && est_lookup(&found, "VCE")) {
        if (vce_unscaled(cls)) {
            // Without its record the regression's scale is unknown: nothing
            // is presented.
            if (est_regress_kept()) {
                found.source = TL_MSRC_VCE_SCALED;
                // Only recorded here; matrix_get() multiplies its own copy by it.
                found.scale = est_regress_factor();
                *rec = found;
            }
        } else {
            found.source = TL_MSRC_VCE;
            *rec = found;
        }
    } else if (strcmp(name, "b") == 0 && est_lookup(&found, "_b")) {
        if (cls == EST_MLOGIT) {
            found.source = TL_MSRC_B_ROW;
            // The columns must be computed before rows becomes 1: a 3 x 4 _b is presented as 1 x
            // 12, while the other order would give 1 x 4. The handle still describes the stored
            // shape.
            found.cols = found.rows * found.cols;
            found.rows = 1;
        } else {
            found.source = TL_MSRC_B;
        }
        *rec = found;
    } else if (strcmp(name, "Cns") == 0 && set_version >= 1100 && est_lookup(&found, "Cns")) {
        found.source = TL_MSRC_CNS;
        *rec = found;
    }
    mat_cur_kind = OBJ_MATRIX;
}

// Stores value under name and returns 0, or 1 on failure. A failure can come after the matrix is
// stored, when its default names cannot be set, so callers drop the name then. The data are read
// directly, so value must be an array and not a view.
int tl_matrix_post(const char* name, int32_t kind, int16_t category, const tl_matrix* value, bool default_stripes)
{
    const int32_t type = tlb_is_symmetric(value) ? MAT_SYMMETRIC : MAT_DENSE;
    if (category == RES_NO_CATEGORY) {
        // The old object's category has to be read before the store below replaces it.
        const void* old = obj_find_plain(name, kind);
        category = old ? obj_attr2(old) : RES_ORDINARY;
    }
    mat_cur_kind = kind;
    // The bounds are inclusive and start at 0: a 2 x 3 value passes rows 0 to 1 and columns 0 to
    // 2. An empty value would give an upper bound of -1, so callers skip the call for one.
    void* p = mat_store_block(name, type, static_cast<const double*>(value->data), value->u2, 0, value->u1 - 1, 0,
                              value->u2 - 1);
    if (p) {
        // A real can be NaN or infinite (read from bytes, say): the matrix
        // holds it as . .
        mat_handle h;
        // This lookup needs mat_cur_kind still at kind, so the reset waits until after it.
        mat_lookup(name, &h);
        mat_mend_outside(&h);
    }
    mat_cur_kind = OBJ_MATRIX;
    if (!p) return 1;
    if (kind == RES_K_E_MATRIX || kind == RES_K_R_MATRIX) {
        obj_set_attrs(p, obj_attr1(p), category);
        if (kind == RES_K_R_MATRIX) res_r_flags |= RES_R_OBJECTS;
    }
    if (default_stripes && ms_set_default_names(name, kind)) return 1;
    return 0;
}

// ---- ov_matrix() -------------------------------------------------------------------

namespace {

// A name that is not found gives a 0 x 0 result, not an error.
void matrix_get(int32_t m, const tl_objref& ref)
{
    tl_matref rec;
    tl_matref_lookup(&rec, ref.name, tl_matref_kind(&ref));
    tl_matrix* r = tl_new_matrix(TL_REAL, rec.rows, rec.cols);
    if (!r) return;
    if (rec.rows && rec.cols) {
        auto* d = static_cast<double*>(r->data);
        // Dense storage is one copy by row; a one-row _b is its elements
        // in order. Packed and sparse storage are filled element by element.
        mat_copy_out(&rec.handle, d);
        if (rec.scale != 1.0) {
            const int64_t n = static_cast<int64_t>(rec.rows) * rec.cols;
            for (int64_t k = 0; k < n; ++k) d[k] *= rec.scale;
        }
    }
    tl_result_replace(m, r);
}

// The store keeps its dimensions in 16 bits.
bool shape_storable(const tl_matrix* v)
{
    return (v->u1 <= MAT_DIM_MAX && v->u2 <= MAT_DIM_MAX) || tl_bi_fail(3300);
}

// Puts no limit on the shape at the shared argument check; matrix_put() makes its own.
bool any_shape(const tl_matrix*) { return true; }

void matrix_put(int32_t m, const tl_objref& ref, const tl_matrix* value, int16_t category)
{
    const int32_t kind = tl_matref_kind(&ref);
    if (kind == 0) {
        tl_bi_fail(3300);
        return;
    }
    // Refused before anything is dropped: the old matrix stays.
    if (!shape_storable(value)) return;
    // After the drop tl_matrix_post() has no old object to take a category from, so
    // RES_NO_CATEGORY would end as RES_ORDINARY.
    switch (kind) {
        case OBJ_MATRIX: mat_drop_kind(ref.name, OBJ_MATRIX); break;
        case RES_K_R_MATRIX: res_r_drop(ref.name); break;
        default: res_e_drop(ref.name); break;
    }
    // A value without rows stores nothing, so assigning one just deletes the name. On failure
    // whatever was stored goes too.
    if (value->u1 > 0 && tl_matrix_post(ref.name, kind, category, value, true)) {
        mat_drop_kind(ref.name, kind);
        tl_bi_fail(3900);
        return;
    }
    tl_result_empty(m);
}

}  // namespace

void tlb_ov_matrix(int32_t m)
{
    tl_bi_begin("ov_matrix()");
    tl_named_get_or_put(m, TL_WRITE_MATRIX, any_shape, matrix_get, matrix_put);
}

// Unlike ov_matrix(), this drops nothing beforehand and sets no default stripe names, and the old
// category carries over.
void tlb_ov_replacematrix(int32_t m)
{
    tl_bi_begin("ov_replacematrix()");
    tl_matrix* r = tl_arg(m, 1);
    std::string text;
    if (!tl_named_str_arg(r, &text)) return;
    tl_matrix* value = tl_arg(m, 2);
    if (!tl_test_matrix(value) || !tl_test_array(value) || !tl_test_real(value)) return;
    tl_objref ref;
    if (!tl_named_target_arg(r, TL_WRITE_MATRIX, &ref)) return;
    const int32_t kind = tl_matref_kind(&ref);
    if (kind == 0) {
        tl_bi_fail(3300);
        return;
    }
    tl_matref rec;
    tl_matref_lookup(&rec, ref.name, kind);
    // A missing name counts as 0 x 0: only an empty value of that shape passes, and then nothing
    // is stored.
    if (value->u1 != rec.rows || value->u2 != rec.cols) {
        tl_bi_fail(3200);
        return;
    }
    if (rec.rows && rec.cols && tl_matrix_post(ref.name, kind, RES_NO_CATEGORY, value, false)) {
        mat_drop_kind(ref.name, kind);
        tl_bi_fail(3900);
        return;
    }
    tl_result_empty(m);
}

void tlb_ov_matrix_hcat(int32_t m)
{
    tl_bi_begin("ov_matrix_hcat()");
    tl_objref ref;
    if (!tl_named_ref_arg(tl_arg(m, 1), &ref)) return;
    int32_t category = RES_ORDINARY;
    if (ref.kind == TL_REF_R || ref.kind == TL_REF_E) {
        // Looks at stored objects only: an e(V) that tl_matref_lookup() would present from the
        // estimation has none, and reads as ordinary, as does a missing name.
        if (const void* p = obj_find_plain(ref.name, tl_matref_kind(&ref))) category = obj_attr2(p);
    } else if (ref.kind != TL_REF_PLAIN) {
        tl_bi_fail(3999);
        return;
    }
    char text[16];
    res_category_text(text, category);
    tl_result_str(m, text, static_cast<int64_t>(strlen(text)));
}

std::span<const tlb_row> tlb_matrix_rows()
{
    static constexpr tlb_row rows[] = {
        // Named matrices (their stripes are tlb_stripe_rows).
        {"ov_matrix", 1140, tlb_ov_matrix, 0, 0, 1, 3, TLB_VIEWS_AS_ARRAYS},
        {"ov_replacematrix", 1141, tlb_ov_replacematrix, 0, 0, 2, 2},
        {"ov_matrix_hcat", 1142, tlb_ov_matrix_hcat, 2, 1, 1, 1},
    };
    return rows;
}
