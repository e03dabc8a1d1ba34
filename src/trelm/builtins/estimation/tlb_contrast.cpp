// contrastmat(): the contrast matrix of one coding operator over k levels,
// built by the factor-variable contrast builders and handed out as a Trelm
// real matrix.
#include "trelm/builtins/estimation/tlb_contrast.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "matrix/fv/fv_contrast_builders.h"
#include "matrix/fv/fv_contrast_spec.h"
#include "matrix/fv/fv_margins.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/vm/tlv_value.h"

namespace {

// The builder's rows as a new real matrix in *out: 0 or 950.
int ctr_to_trelm(const ctr_matrix& c, tl_matrix** out)
{
    // The values are copied as one flat run, so the builder's matrix must hold rows times cols
    // numbers in the order Trelm stores them. On 950 *out is left untouched, so callers start it
    // at null.
    tl_matrix* r = tl_new_matrix(TL_REAL, c.rows, c.cols);
    if (!r) return 950;
    std::copy(c.v.begin(), c.v.end(), static_cast<double*>(r->data));
    *out = r;
    return 0;
}

}  // namespace

namespace {

// An optional vector argument (levels, weights, empty): absent when not
// given, 1 x 0 or 0 x 1, or 1 x 1 holding a missing value.
bool vec_present(const tl_matrix* v)
{
    if (!v) return false;
    if ((v->u1 == 1 && v->u2 == 0) || (v->u1 == 0 && v->u2 == 1)) return false;
    // A single real value still counts as present. Since k is at least 2, it then fails the length
    // test in bi_contrastmat with 3200.
    if (v->u1 == 1 && v->u2 == 1 && mv_is_missing(static_cast<const double*>(v->data)[0])) return false;
    return true;
}

bool check_vector_arg(tl_matrix* v)
{
    if (!tl_test_matrix(v)) return false;
    return tl_test_array(v) && tl_test_vector(v) && tl_test_real(v);
}

// The order of the tests decides which error the caller sees when an argument is wrong in more
// than one way.
bool check_scalar_arg(tl_matrix* v, bool string)
{
    if (!tl_test_array(v) || !tl_test_matrix(v) || !tl_test_scalar(v)) return false;
    return string ? tl_test_string(v) : tl_test_real(v);
}

// Types are checked first, from the last argument to the first, then values: operator, k, vector
// lengths, weights, empty flags and base. One builder is then chosen by the operator's first
// letter, and its matrix replaces the arguments on the stack. A refusal returns before any result
// is made.
void bi_contrastmat(int32_t m)
{
    tl_bi_begin("contrastmat()");
    tl_matrix* a[6] = {};
    // Entries beyond the m arguments passed stay null.
    for (int32_t i = 0; i < m; ++i) a[i] = tl_arg(m, i + 1);
    // From the last argument present back to the first.
    if (tl_arg_given(m, 6) && !check_vector_arg(a[5])) return;
    if (tl_arg_given(m, 5)) {
        if (tl_is_function(a[4])) return void(tl_bi_fail(3102));
        if (!check_scalar_arg(a[4], false)) return;
    }
    // Covers weights (argument 4) and then levels (argument 3). With m = 2 the loop does not run.
    for (int32_t i = std::min<int32_t>(m, 4); i >= 3; --i)
        if (!check_vector_arg(a[i - 1])) return;
    if (tl_is_function(a[1])) return void(tl_bi_fail(3102));
    if (!check_scalar_arg(a[1], false)) return;
    if (tl_is_function(a[0])) return void(tl_bi_fail(3102));
    if (!check_scalar_arg(a[0], true)) return;

    const void* ob = static_cast<void* const*>(a[0]->data)[0];
    std::string op(tl_str_bytes(ob), size_t(tl_str_len(ob)));
    // Operators are matched without regard to case, so "AR" is read as "ar". The cast to unsigned
    // char is needed because tolower is undefined for negative values other than EOF.
    for (char& c : op) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (op.empty() || op.size() > 2 || !std::strchr("aghjpqr", op[0])) return void(tl_bi_fail(3300));
    // The accepted two-letter forms are "ar" and g, h, j, p or q followed by w; r stands alone.
    // The w selects nothing further down: weights are used whenever argument 4 supplies them.
    if (op.size() == 2) {
        const bool ok = op[0] == 'a' ? op[1] == 'r' : op[0] == 'r' ? false : op[1] == 'w';
        if (!ok) return void(tl_bi_fail(3300));
    }
    const double kd = static_cast<const double*>(a[1]->data)[0];
    // k must be a whole number from 2 to 10,000,000, which also guarantees that the conversion to
    // int32_t below is exact.
    if (mv_is_missing(kd) || kd != std::trunc(kd) || kd <= 1 || kd > 1e7) return void(tl_bi_fail(3300));
    const auto k = static_cast<int32_t>(kd);

    const tl_matrix* lv = tl_arg_given(m, 3) && vec_present(a[2]) ? a[2] : nullptr;
    const tl_matrix* wv = tl_arg_given(m, 4) && vec_present(a[3]) ? a[3] : nullptr;
    const tl_matrix* ev = tl_arg_given(m, 6) && vec_present(a[5]) ? a[5] : nullptr;
    // An absent vector is null here and is skipped; one that is present needs exactly k elements.
    for (const tl_matrix* v : {lv, wv, ev})
        if (v && tlk_count(v) != k) return void(tl_bi_fail(3200));
    const double* levels = lv ? static_cast<const double*>(lv->data) : nullptr;
    const double* weights = wv ? static_cast<const double*>(wv->data) : nullptr;
    if (weights)
        for (int32_t i = 0; i < k; ++i)
            if (!(weights[i] > 0) || mv_is_missing(weights[i])) return void(tl_bi_fail(3300));
    std::vector<uint8_t> empty_mask;
    if (ev) {
        const auto* e = static_cast<const double*>(ev->data);
        empty_mask.resize(size_t(k));
        for (int32_t i = 0; i < k; ++i) {
            // The range is tested before the conversion because a double outside 0 to 255 has no
            // defined uint8_t value. The number itself is kept, not reduced to 0 or 1.
            if (!(e[i] >= 0 && e[i] <= 255) || e[i] != std::trunc(e[i])) return void(tl_bi_fail(3300));
            empty_mask[size_t(i)] = static_cast<uint8_t>(e[i]);
        }
    }
    const uint8_t* empty = ev ? empty_mask.data() : nullptr;

    // A zero-based level index; without a base argument, or with a missing one, it is the first
    // level. Given levels 10, 20, 30, a base of 20 becomes 1. Without levels, the argument is a
    // position from 1 to k, so 2 also becomes 1.
    int32_t base = 0;
    if (tl_arg_given(m, 5)) {
        const double bd = static_cast<const double*>(a[4]->data)[0];
        if (!mv_is_missing(bd)) {
            if (levels) {
                // -2 marks "not found yet" and ends the search at the first match, so a duplicated
                // level resolves to its earliest position.
                base = -2;
                for (int32_t i = 0; i < k && base == -2; ++i)
                    if (levels[i] == bd) base = i;
                // The clamp keeps the conversion to int32_t defined for values of any size.
                if (base == -2) base = static_cast<int32_t>(std::clamp(std::trunc(bd), -2147483648.0, 2147483647.0));
            } else {
                if (bd != std::trunc(bd) || bd < 1 || bd > k) return void(tl_bi_fail(3300));
                base = static_cast<int32_t>(bd) - 1;
            }
        }
    }

    ctr_matrix c;
    int rc = 0;
    switch (op[0]) {
    case 'a': rc = op.size() == 2 ? ctr_rev_adjacent(&c, k, nullptr, empty) : ctr_adjacent(&c, k, nullptr, empty); break;
    case 'g': {
        std::vector<uint8_t> omit(static_cast<size_t>(k), 0);
        // A base outside 0 to k - 1, possible when no level matched, flags no level and must not
        // be used as an index.
        if (base >= 0 && base < k) omit[size_t(base)] = 1;
        rc = ctr_grand_mean(&c, k, omit.data(), weights, base, empty);
        break;
    }
    case 'h': rc = ctr_helmert(&c, k, nullptr, weights, empty); break;
    case 'j': rc = ctr_rev_helmert(&c, k, nullptr, weights, empty); break;
    case 'p':
        // Levels matter to p alone among the polynomial operators: they are passed on as integers.
        // Without them p does the same as q, which passes null even when levels were given.
        if (levels) {
            std::vector<int32_t> lev(static_cast<size_t>(k));
            for (int32_t i = 0; i < k; ++i) {
                // Both tests must precede the cast: fractions, and magnitudes beyond 2147483647,
                // are refused with 3300.
                if (levels[i] != std::trunc(levels[i]) || std::fabs(levels[i]) > 2147483647.0)
                    return void(tl_bi_fail(3300));
                lev[size_t(i)] = static_cast<int32_t>(levels[i]);
            }
            rc = ctr_orthpoly(&c, k, lev.data(), nullptr, weights, empty);
            break;
        }
        [[fallthrough]];
    case 'q': rc = ctr_orthpoly(&c, k, nullptr, nullptr, weights, empty); break;
    default: rc = ctr_reference(&c, k, nullptr, base, empty); break;
    }
    tl_matrix* r = nullptr;
    if (rc == 0) rc = ctr_to_trelm(c, &r);
    if (rc) {
        // An error already stored is kept. Otherwise 950 from the builder or the copy becomes
        // 3900, and other codes become 3300.
        if (!tl_errcode) tl_errcode = rc == 950 ? 3900 : 3300;
        return;
    }
    tl_result_replace(m, r);
}

// Two-column string rows (equation, text) into v; false after a failure.
bool string_pairs(tl_matrix* v, const std::vector<std::string>& eq, const std::vector<std::string>& text)
{
    const auto rows = static_cast<int32_t>(text.size());
    if (tl_resize(v, TL_STRING, 0, rows, 2)) return false;
    // The data pointer is read after the resize, which may change the storage. Cells run row by
    // row, so row i = 2 fills slots 4 and 5. eq needs at least as many entries as text.
    auto** slots = static_cast<void**>(v->data);
    for (int32_t i = 0; i < rows; ++i) {
        const std::string& e = eq[size_t(i)];
        const std::string& t = text[size_t(i)];
        if (tl_str_set(slots, 2 * int64_t(i), e.data(), int64_t(e.size())) ||
            tl_str_set(slots, 2 * int64_t(i) + 1, t.data(), int64_t(t.size())))
            return false;
    }
    return true;
}

// The results of a contrast specification into arguments 5 to 10; false
// after a Trelm error.
bool contrast_outputs(int32_t m, const fv_contrast_result& r)
{
    // The contrast count sets the length of three outputs, so groups and term_groups must have an
    // entry for each contrast.
    const auto n = static_cast<int32_t>(r.contrasts.size());
    tl_matrix* pc = tl_arg(m, 5);
    tl_matrix* pg = tl_arg(m, 6);
    tl_matrix* pt = tl_arg(m, 7);
    tl_matrix* pm = tl_arg(m, 8);
    tl_matrix* pn = tl_arg(m, 9);
    tl_matrix* pf = tl_arg(m, 10);
    if (tl_resize(pc, TL_POINTER, 0, n, 1) || tl_resize(pg, TL_POINTER, 0, n, 1) || tl_resize(pt, TL_REAL, 0, n, 1))
        return false;
    for (int32_t i = 0; i < n; ++i) {
        tl_matrix* c = nullptr;
        tl_matrix* g = nullptr;
        if (ctr_to_trelm(r.contrasts[size_t(i)], &c) || ctr_to_trelm(r.groups[size_t(i)], &g)) return false;
        tl_ptr_slot_set(static_cast<void**>(pc->data), i, c);
        tl_ptr_slot_set(static_cast<void**>(pg->data), i, g);
        static_cast<double*>(pt->data)[i] = r.term_groups[size_t(i)];
    }
    if (tl_resize(pm, TL_REAL, 0, r.margins.rows, r.margins.cols)) return false;
    std::copy(r.margins.v.begin(), r.margins.v.end(), static_cast<double*>(pm->data));
    if (!string_pairs(pn, r.eq_names, r.names)) return false;
    if (tl_resize(pf, TL_REAL, 0, 1, 1)) return false;
    static_cast<double*>(pf->data)[0] = r.contrast ? 1 : 0;
    return true;
}

// Arguments 1 to 4 are the specification and three flags; 5 to 10 receive the outputs. The
// parser's return code is handed back as the function's real result, not raised as a Trelm error,
// so the caller must test it.
void bi__contrast_parse(int32_t m)
{
    tl_bi_begin("_contrast_parse()");
    tl_matrix* a[4];
    for (int32_t i = 0; i < 4; ++i) {
        a[i] = tl_arg(m, i + 1);
        if (!tl_test_matrix(a[i]) || !tl_test_array(a[i]) || !tl_test_scalar(a[i])) return;
        if (i == 0 ? !tl_test_string(a[i]) : !tl_test_real(a[i])) return;
    }
    const void* ob = static_cast<void* const*>(a[0]->data)[0];
    const std::string spec(tl_str_bytes(ob), size_t(tl_str_len(ob)));
    // The index is that of a[], so flag(1) reads argument 2. A missing value counts as off even
    // though it is not zero.
    auto flag = [&](int i) {
        const double x = static_cast<const double*>(a[i]->data)[0];
        return x != 0 && !mv_is_missing(x);
    };
    fv_contrast_result r;
    int32_t rc = fv_contrast_parse(spec.c_str(), flag(1), flag(2), flag(3), &r);
    if (rc == 0 && !contrast_outputs(m, r)) {
        if (!tl_errcode) tl_errcode = 3900;
        return;
    }
    if (rc) {
        // The flag is still given when the specification was read.
        tl_matrix* pf = tl_arg(m, 10);
        if (!tl_resize(pf, TL_REAL, 0, 1, 1)) static_cast<double*>(pf->data)[0] = r.contrast ? 1 : 0;
    }
    tl_result_real(m, rc);
}

// What the margins reading got as far as it went, into arguments 4 to 8;
// false after a failure.
bool margins_outputs(int32_t m, const fv_margins_result& r)
{
    // Stages accumulate: a reading that stopped at stage 3 fills arguments 8, 5 and 6 and leaves 4
    // and 7 as they were.
    if (r.stage >= 1) {
        tl_matrix* pb = tl_arg(m, 8);
        if (tl_resize(pb, TL_REAL, 0, 1, 1)) return false;
        static_cast<double*>(pb->data)[0] = r.balanced;
    }
    if (r.stage >= 2) {
        tl_matrix* pa = tl_arg(m, 5);
        if (tl_resize(pa, TL_REAL, 0, r.at.rows, r.at.cols)) return false;
        std::copy(r.at.v.begin(), r.at.v.end(), static_cast<double*>(pa->data));
    }
    if (r.stage >= 3 && !string_pairs(tl_arg(m, 6), r.label_eq, r.label_text)) return false;
    if (r.stage >= 4) {
        const auto n = static_cast<int32_t>(r.comps.size());
        tl_matrix* pc = tl_arg(m, 4);
        if (tl_resize(pc, TL_POINTER, 0, n, 1)) return false;
        for (int32_t i = 0; i < n; ++i) {
            tl_matrix* c = nullptr;
            if (ctr_to_trelm(r.comps[size_t(i)], &c)) return false;
            tl_ptr_slot_set(static_cast<void**>(pc->data), i, c);
        }
        if (!string_pairs(tl_arg(m, 7), r.comp_eq, r.comp_text)) return false;
    }
    return true;
}

// Unlike _contrast_parse(), outputs are written before the return code is considered, since
// r.stage already limits them to what was read. A parse failure thus still delivers its partial
// results along with a nonzero code.
void bi__margins_parse(int32_t m)
{
    tl_bi_begin("_margins_parse()");
    tl_matrix* a[3];
    for (int32_t i = 0; i < 3; ++i) {
        a[i] = tl_arg(m, i + 1);
        if (!tl_test_matrix(a[i]) || !tl_test_array(a[i]) || !tl_test_scalar(a[i])) return;
        if (i == 0 ? !tl_test_string(a[i]) : !tl_test_real(a[i])) return;
    }
    const void* ob = static_cast<void* const*>(a[0]->data)[0];
    const std::string spec = ob ? std::string(tl_str_bytes(ob), size_t(tl_str_len(ob))) : std::string();
    auto flag = [&](int i) {
        const double x = static_cast<const double*>(a[i]->data)[0];
        return x != 0 && !mv_is_missing(x);
    };
    fv_margins_result r;
    int32_t rc = fv_margins_parse(spec.c_str(), flag(1), flag(2), &r);
    if (!margins_outputs(m, r)) {
        if (!tl_errcode) tl_errcode = 3900;
        return;
    }
    tl_result_real(m, rc);
}

// The closing pair of counts must agree with the handlers: the two parse handlers index up to
// arguments 10 and 8 without asking whether they were given, while bi_contrastmat allows for 2 to
// 6.
constexpr tlb_row contrast_rows[] = {
    {"contrastmat", 1902, bi_contrastmat, 1, 0, 2, 6},
    {"_contrast_parse", 2390, bi__contrast_parse, 1, 1, 10, 10, TLB_VIEWS_AS_ARRAYS},
    {"_margins_parse", 593, bi__margins_parse, 1, 1, 8, 8, TLB_VIEWS_AS_ARRAYS},
};

}  // namespace

std::span<const tlb_row> tlb_contrast_rows() { return contrast_rows; }
