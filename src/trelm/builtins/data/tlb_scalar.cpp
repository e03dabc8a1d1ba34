// Numeric and string scalars of the command language seen from Trelm:
// plain scalars in the named-object store, numeric r(), e() and return()
// results with their categories, and numeric c() values.
#include <cstring>
#include <string>

#include "core/missing.h"
#include "core/object_store.h"
#include "core/results.h"
#include "data/strl.h"
#include "interp/expr/cvals.h"
#include "interp/exec/scalars.h"
#include "matrix/mat/mat_results_list.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/data/tlb_named.h"
#include "trelm/builtins/data/tlb_named_internal.h"

namespace {

// 0 x 0 (deletes) or 1 x 1 (stores).
bool sc_scalar_or_empty(const tl_matrix* v)
{
    // Both dimensions must be 0 to count as empty, so a 0 x 1 or 1 x 0 value fails with 3204 and
    // the writers below can tell a delete from a store by u1 alone.
    const bool empty = v->u1 == 0 && v->u2 == 0;
    return empty || (v->u1 == 1 && v->u2 == 1) || tl_bi_fail(3204);
}

// Kinds other than r(), return() and e() report RES_FOUND_NONE, so a plain scalar or a c() value
// counts as not found here, not as an error.
int32_t sc_find_numeric(const tl_objref& ref)
{
    switch (ref.kind) {
        case TL_REF_R: return res_r_find(ref.name);
        case TL_REF_RETURN: return res_ret_find(ref.name);
        case TL_REF_E: return res_e_find(ref.name);
        default: return RES_FOUND_NONE;
    }
}

// Replaces the m arguments by a 0 x 0 string.
void sc_result_empty_string(int32_t m)
{
    tl_matrix* r = tl_new_matrix(TL_STRING, 0, 0);
    if (r) tl_result_replace(m, r);
}

// A name that is not found gives the empty result; of the kinds named in the switch, only
// TL_REF_CHAR fails, with 3300.
void sc_numscalar_get(int32_t m, const tl_objref& ref)
{
    double v = 0;
    bool found = false;
    const char* text = "";
    switch (ref.kind) {
        case TL_REF_PLAIN: found = scalar_get(ref.name, &v, 0) == 0; break;
        case TL_REF_R:
        case TL_REF_RETURN:
        case TL_REF_E:
            if (sc_find_numeric(ref) == RES_FOUND_SCALAR) {
                // res_found_value() takes no name: it belongs to the find just made, so no other
                // lookup may come between the two.
                v = res_found_value();
                found = true;
            }
            break;
        // A numeric c() value returns 1. A string one returns 2, the case tlb_ov_strscalar looks
        // for, and ends here as not found.
        case TL_REF_C: found = set_cval(ref.name, &text, &v) == 1; break;
        case TL_REF_CHAR: tl_bi_fail(3300); return;
        default: break;
    }
    if (found)
        tl_result_real(m, v);
    else
        tl_result_empty(m);
}

void sc_numscalar_put(int32_t m, const tl_objref& ref, const tl_matrix* value, int16_t category)
{
    // A 0 x 0 value has no element, so data[0] is read only when storing.
    const bool del = value->u1 == 0;
    // A real can be NaN or infinite (read from bytes, say): the scalar
    // holds it as . .
    const double v = del ? 0 : mv_from_outside(static_cast<const double*>(value->data)[0]);
    int32_t rc = 0;
    switch (ref.kind) {
        case TL_REF_PLAIN:
            if (del) {
                // Deleting a scalar that does not exist is no error: rc stays 0.
                if (void* p = obj_find_plain(ref.name, OBJ_SCALAR)) obj_free(p);
            } else {
                rc = scalar_set(ref.name, &v);
            }
            break;
        case TL_REF_R:
            // The drop comes first for deletes and stores alike; a delete ends there, and a store
            // then posts the new value with its category.
            res_r_drop(ref.name);
            if (!del) rc = res_r_post_scalar(ref.name, category, v);
            break;
        case TL_REF_RETURN:
            res_ret_drop(ref.name);
            if (!del) rc = res_ret_post_scalar(ref.name, category, v);
            break;
        case TL_REF_E:
            res_e_drop(ref.name);
            if (!del) rc = res_e_post_scalar(ref.name, category, v);
            break;
        default: tl_bi_fail(3300); return;
    }
    if (!tl_named_post_ok(rc)) return;
    tl_result_empty(m);
}

}  // namespace

void tlb_ov_numscalar(int32_t m)
{
    tl_bi_begin("ov_numscalar()");
    tl_named_get_or_put(m, TL_WRITE_SCALAR, sc_scalar_or_empty, sc_numscalar_get, sc_numscalar_put);
}

void tlb_ov_numscalar_hcat(int32_t m)
{
    tl_bi_begin("ov_numscalar_hcat()");
    tl_named_category_result(m, sc_find_numeric, RES_FOUND_SCALAR);
}

void tlb_ov_strscalar(int32_t m)
{
    tl_bi_begin("ov_strscalar()");
    tl_matrix* r = tl_arg(m, 1);
    std::string text;
    if (!tl_named_str_arg(r, &text)) return;
    if (!tl_arg_given(m, 2)) {
        tl_objref ref;
        if (!tl_named_ref_arg(r, &ref)) return;
        if (ref.kind == TL_REF_C) {
            const char* t = "";
            double number = 0;
            // Only a return of 2 means text, so a numeric c() value gives the 0 x 0 string.
            if (set_cval(ref.name, &t, &number) == 2)
                tl_result_str(m, t, static_cast<int64_t>(strlen(t)));
            else
                sc_result_empty_string(m);
            return;
        }
        if (ref.kind != TL_REF_PLAIN) {
            sc_result_empty_string(m);
            return;
        }
        strl_gso* copy = nullptr;
        const int32_t rc = scalar_get_str(ref.name, &copy, 0);
        // These two codes are answered with the 0 x 0 string; any other nonzero code is a failure,
        // 3900.
        if (rc == 109 || rc == 111) {
            sc_result_empty_string(m);
            return;
        }
        if (rc != 0) {
            tl_bi_fail(3900);
            return;
        }
        int64_t n = 0;
        const char* bytes = strl_gso_text(copy, &n);
        // The copy goes whatever the push does.
        std::string held(bytes, static_cast<size_t>(n));
        strl_gso_release(copy);
        tl_result_str(m, held.data(), static_cast<int64_t>(held.size()));
        return;
    }
    tl_matrix* value = tl_arg(m, 2);
    if (!tl_test_matrix(value) || !tl_test_array(value) || !sc_scalar_or_empty(value) || !tl_test_string(value)) return;
    tl_objref ref;
    if (!tl_named_target_arg(r, TL_WRITE_SCALAR, &ref)) return;
    strl_gso* gso = nullptr;
    if (value->u1 == 1) {
        const void* b = static_cast<void**>(value->data)[0];
        const int64_t n = tl_str_len(b);
        const char* bytes = tl_str_bytes(b);
        // A text without NUL bytes is stored as text, counting its NUL; any
        // other as binary of exactly its bytes.
        const bool is_text = strlen(bytes) == static_cast<size_t>(n);
        // With the three bytes "abc", strlen gives 3, equal to n, and the text is stored as 130
        // with length 4. With "a", NUL, "b", strlen gives 1 while n is 3, so it is stored as 129
        // with length 3.
        gso = is_text ? strl_gso_make(130, n + 1, bytes) : strl_gso_make(129, n, bytes);
        if (!gso) {
            tl_bi_fail(3900);
            return;
        }
    }
    if (ref.kind != TL_REF_PLAIN) {
        if (gso) strl_gso_release(gso);
        tl_bi_fail(3300);
        return;
    }
    // A 0 x 0 value arrives with gso null, which asks for the deletion. The reference made above
    // is released right after the call, whether or not the store took the value.
    const int32_t rc = scalar_set_str(ref.name, gso);
    if (gso) strl_gso_release(gso);
    if (rc != 0) {
        tl_bi_fail(3900);
        return;
    }
    tl_result_empty(m);
}
