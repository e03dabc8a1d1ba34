// Value-label sets from Trelm: tests, maps, searches, loads, changes and
// drops of the named tables from integer values (and .a to .z) to texts.
#include "trelm/builtins/data/tlb_vlsets.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/object_store.h"
#include "data/cells.h"
#include "data/vlabels.h"
#include "interp/syntax/names.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"

namespace {

// Counted in bytes without the closing zero byte, so a buffer that receives a label text needs one
// byte more.
constexpr int32_t vs_VL_TEXT_MAX = 32000;

// Meant for string arrays, whose data holds one pointer per element; elements of a view are read
// through vs_text_at() instead.
void** vs_slots(const tl_matrix* v) { return static_cast<void**>(v->data); }

// The set-name argument; false with the code set.
bool vs_vl_name_arg(tl_matrix* a, std::string* name)
{
    // The array and scalar tests must pass before slot 0 is read: they ensure that the data is a
    // slot array and that it has an element.
    if (!tl_test_matrix(a) || !tl_test_array(a) || !tl_test_string(a) || !tl_test_scalar(a)) return false;
    const void* e = vs_slots(a)[0];
    name->assign(tl_str_bytes(e), static_cast<size_t>(tl_str_len(e)));
    // A zero byte inside the name would end it early for the name check and the lookups, so "ab",
    // zero, "cd" would act as "ab"; it is refused with 3300.
    if (name->find('\0') != std::string::npos || syn_check_name_sp(name->c_str(), 0)) return tl_bi_fail(3300);
    return true;
}

// Element k in linear order, from a view or an array. The text is copied into s, so the result
// does not depend on buf.
std::string vs_text_at(const tl_matrix* v, int64_t k)
{
    std::string s;
    if (v->cu3) {
        char buf[TL_VIEW_STRBUF];
        s = tl_view_get_str_lin(v, k, buf);
    } else {
        const void* e = vs_slots(v)[k];
        s.assign(tl_str_bytes(e), static_cast<size_t>(tl_str_len(e)));
    }
    return s;
}

// The value a label is stored under: an integer truncated toward zero, a
// missing value as it is.
double vs_label_value(double x) { return x >= MV_SYS ? x : std::trunc(x); }

}  // namespace

void tlb_ov_vlexists(int32_t m)
{
    tl_bi_begin("ov_vlexists()");
    std::string name;
    if (!vs_vl_name_arg(tl_arg(m, 1), &name)) return;
    tl_result_real(m, vl_find(name.c_str()) ? 1 : 0);
}

// Dropping a set that does not exist is no error and leaves the change count alone.
void tlb_ov_vldrop(int32_t m)
{
    tl_bi_begin("ov_vldrop()");
    std::string name;
    if (!vs_vl_name_arg(tl_arg(m, 1), &name)) return;
    if (vl_set* s = vl_find(name.c_str())) {
        obj_free(s);
        ++vl_change_count;
    }
    tl_result_empty(m);
}

// The result has the shape of x. Cells without a label, or all cells when the set does not exist,
// keep what tl_new_matrix() gave them.
void tlb_ov_vlmap(int32_t m)
{
    tl_bi_begin("ov_vlmap()");
    std::string name;
    if (!vs_vl_name_arg(tl_arg(m, 1), &name)) return;
    tl_matrix* x = tl_arg(m, 2);
    if (!tl_test_matrix(x) || !tl_test_real(x) || tl_view_no_opvars(x)) return;
    const vl_set* set = vl_find(name.c_str());
    tl_matrix* r = tl_new_matrix(TL_STRING, x->u1, x->u2);
    if (!r) return;
    if (set) {
        std::string buf(vs_VL_TEXT_MAX + 1, '\0');
        const int64_t n = int64_t(x->u1) * x->u2;
        for (int64_t k = 0; k < n; ++k) {
            if (!vl_label_of(set, buf.data(), vs_VL_TEXT_MAX, vs_VL_TEXT_MAX + 1, tl_real_at(x, k))) continue;
            // Until tl_result_replace() takes r, this function owns it and must free it on
            // failure.
            if (tl_str_set(vs_slots(r), k, buf.data(), static_cast<int64_t>(strlen(buf.data())))) {
                tl_free_matrix(r);
                tl_errcode = 3900;
                return;
            }
        }
    }
    tl_result_replace(m, r);
}

void tlb_ov_vlsearch(int32_t m)
{
    tl_bi_begin("ov_vlsearch()");
    std::string name;
    if (!vs_vl_name_arg(tl_arg(m, 1), &name)) return;
    tl_matrix* t = tl_arg(m, 2);
    if (!tl_test_matrix(t) || !tl_test_string(t)) return;
    const vl_set* set = vl_find(name.c_str());
    tl_matrix* r = tl_new_matrix(TL_REAL, t->u1, t->u2);
    if (!r) return;
    auto* d = static_cast<double*>(r->data);
    const int64_t n = int64_t(t->u1) * t->u2;
    for (int64_t k = 0; k < n; ++k) {
        double v = MV_SYS;
        const std::string text = vs_text_at(t, k);
        // The reset to missing covers a failed search that has already written to v. A text with a
        // zero byte is not searched, since c_str() would present just its first part.
        if (set && text.find('\0') == std::string::npos && vl_value_of(set, text.c_str(), &v) != 0) v = MV_SYS;
        d[k] = v;
    }
    tl_result_replace(m, r);
}

// Both outputs become n x 1 in the set's entry order; an unknown set gives 0 x 1 for each and no
// error.
void tlb_ov_vlload(int32_t m)
{
    tl_bi_begin("ov_vlload()");
    std::string name;
    if (!vs_vl_name_arg(tl_arg(m, 1), &name)) return;
    tl_matrix* values = tl_arg(m, 2);
    tl_matrix* texts = tl_arg(m, 3);
    if (!tl_test_matrix(values) || !tl_test_matrix(texts)) return;
    const vl_set* set = vl_find(name.c_str());
    const int32_t n = set ? set->n : 0;
    if (tl_resize(values, TL_REAL, 0, n, 1) || tl_resize(texts, TL_STRING, 0, n, 1)) return;
    auto* d = static_cast<double*>(values->data);
    for (int32_t k = 0; k < n; ++k) {
        const char* text = nullptr;
        int32_t code = 0;
        vl_entry_ptr(set, k, &text, &code);
        d[k] = vl_value_of_code(code);
        const size_t len = strnlen(text, vs_VL_TEXT_MAX);
        if (tl_str_set(vs_slots(texts), k, text, static_cast<int64_t>(len))) {
            tl_errcode = 3900;
            return;
        }
    }
    tl_result_empty(m);
}

void tlb_ov_vlmodify(int32_t m)
{
    tl_bi_begin("ov_vlmodify()");
    tl_matrix* values = tl_arg(m, 2);
    tl_matrix* texts = tl_arg(m, 3);
    if (!tl_test_matrix(values)) return;
    if (tl_view_no_opvars(values)) return;
    std::string name;
    if (!vs_vl_name_arg(tl_arg(m, 1), &name)) return;
    if (!tl_test_real(values) || !tl_test_colvector(values)) return;
    if (!tl_test_matrix(texts) || !tl_test_string(texts) || !tl_test_colvector(texts)) return;
    if (values->u1 != texts->u1) {
        tl_errcode = 3200;
        return;
    }
    // Remembered for the failure path: a set created by this call is discarded there, while one
    // that existed stays, with the rows applied so far.
    const bool existed = vl_find(name.c_str()) != nullptr;
    vl_set* set = vl_find(name.c_str());
    if (values->u1 > 0 && !set) {
        set = vl_create(name.c_str(), 0, 0);
        if (!set) {
            tl_errcode = 3900;
            return;
        }
    }
    int32_t rc = 0;
    for (int32_t k = 0; k < values->u1 && !rc; ++k) {
        const double x = vs_label_value(tl_real_at(values, k));
        std::string text = vs_text_at(texts, k);
        if (text.size() > size_t(vs_VL_TEXT_MAX)) text.resize(vs_VL_TEXT_MAX);
        // Ends the text at its first zero byte, so one that starts with a zero byte counts as
        // empty and deletes the label.
        text.resize(strlen(text.c_str()));
        int32_t at;
        // Deletes until the value is no longer found. vl_delete() and vl_insert() return the set
        // to go on with, so the old pointer must not be used after a success.
        while ((at = vl_lookup(set, nullptr, 0, 1, x)) >= 0) {
            vl_set* s = vl_delete(set, at);
            if (!s) {
                rc = vl_last_rc();
                break;
            }
            set = s;
        }
        if (rc || text.empty()) continue;
        at = vl_lookup(set, nullptr, 0, 1, x);
        // A negative lookup result encodes the insertion position as -position - 1: -1 means
        // position 0 and -3 means position 2.
        const int32_t pos = at >= 0 ? at : -at - 1;
        vl_set* s = vl_insert(set, pos, text.c_str(), x);
        if (!s) {
            rc = vl_last_rc();
            break;
        }
        set = s;
    }
    // Counted before the result code is looked at, because rows ahead of a failing one may already
    // have changed the set.
    if (set) ++vl_change_count;
    if (rc) {
        if (!existed && set) obj_free(set);
        tl_errcode = rc;
        return;
    }
    // A set without entries is not kept, whether the rows emptied it or it was created here and
    // each text was empty.
    if (set && set->n == 0) obj_free(set);
    tl_result_empty(m);
}

// The array is static, so the returned span stays valid after the call.
std::span<const tlb_row> tlb_vlsets_rows()
{
    static constexpr tlb_row rows[] = {
        {"ov_vlexists", 1534, tlb_ov_vlexists, 1, 1, 1, 1},
        {"ov_vldrop", 1535, tlb_ov_vldrop, 0, 0, 1, 1},
        {"ov_vlmap", 1536, tlb_ov_vlmap, 2, 0, 2, 2, TLB_VIEWS_AS_ARRAYS},
        {"ov_vlsearch", 1537, tlb_ov_vlsearch, 1, 0, 2, 2, TLB_VIEWS_AS_ARRAYS},
        {"ov_vlload", 1538, tlb_ov_vlload, 0, 0, 3, 3, TLB_VIEWS_AS_ARRAYS},
        {"ov_vlmodify", 1539, tlb_ov_vlmodify, 0, 0, 3, 3, TLB_VIEWS_AS_ARRAYS},
    };
    return rows;
}
