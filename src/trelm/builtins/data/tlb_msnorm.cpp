// Stripe elements brought into their standard written form: _msparse()
// rewrites every element of a string matrix in place (optionally changing
// the omitted and level marks, optionally refusing factor variables and
// interactions); _ov_ms_unab() replaces the variable abbreviations of one
// element by the full names. Parse and lookup failures are results, not
// Trelm errors; their messages show only when noisy is true.
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "core/errors.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "data/dataset.h"
#include "interp/syntax/names.h"
#include "matrix/stripes/stripes.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_speckern.h"
#include "trelm/builtins/tlb_strarg.h"

namespace {

constexpr size_t MSN_LINE = 8192;

// An optional real 1 x 1 array (3253, 3103, 3204); *on true when it is
// neither missing nor zero, *v its value.
bool msn_flag(void* p, double* v)
{
    if (!tl_test_matrix(p)) return false;
    auto* x = static_cast<tl_matrix*>(p);
    if (!tl_test_real(x) || !tl_test_array(x) || !tl_test_scalar(x)) return false;
    *v = static_cast<const double*>(x->data)[0];
    return true;
}
inline bool msn_true(double v) { return v < MV_SYS && v != 0; }

// Hides messages below the error level unless noisy, for the scope.
struct msn_quiet {
    uint8_t saved;
    explicit msn_quiet(bool noisy) : saved(out_threshold)
    {
        if (!noisy) out_threshold = 5;
    }
    ~msn_quiet() { out_threshold = saved; }
    msn_quiet(const msn_quiet&) = delete;
    msn_quiet& operator=(const msn_quiet&) = delete;
};

std::string msn_elem(const tl_matrix* S, int64_t k)
{
    const void* block = static_cast<void* const*>(S->data)[k];
    return std::string(tl_str_bytes(block), static_cast<size_t>(tl_str_len(block)));
}

void bi_msparse(int32_t m)
{
    tl_bi_begin("_msparse()");
    double opt[4] = {0, 0, 0, 0};  // b, noisy, check by argument number
    for (int32_t a = m; a >= 2; --a)
        if (!msn_flag(tl_arg_any(m, a), &opt[a - 1])) return;
    void* ps = tl_arg_any(m, 1);
    if (!tl_test_matrix(ps)) return;
    auto* S = static_cast<tl_matrix*>(ps);
    if (!tl_test_array(S) || !tl_test_string(S)) return;
    const double b = tl_arg_given(m, 2) ? opt[1] : 0;
    const bool noisy = tl_arg_given(m, 3) && msn_true(opt[2]);
    const bool check = tl_arg_given(m, 4) && msn_true(opt[3]);
    const int mode = b >= MV_SYS || b == 0 ? 0 : b > 0 ? 1 : b >= -1 ? -1 : -2;
    auto spec = std::make_unique<ms_spec>();
    auto line = std::make_unique<char[]>(MSN_LINE);
    int32_t first_rc = 0;
    {
        msn_quiet quiet(noisy);
        const int64_t n = int64_t(S->u1) * S->u2;
        for (int64_t k = 0; k < n; ++k) {
            const std::string text = msn_elem(S, k);
            int32_t rc = ms_parse_spec(nullptr, spec.get(), text.c_str(), MS_SYNTAX_LEVEL, noisy ? 0 : 1, 0, 1);
            if (rc == 0) {
                if (mode == 1) {
                    spec->omitted = 1;
                } else if (mode < 0) {
                    spec->omitted = 0;
                    for (int32_t f = 0; f < MS_MEMBERS; ++f) spec->base[f] = mode == -1 ? 0 : 2;
                }
                if (check) {
                    // Accepted names keep their own text: with check nothing
                    // is rewritten.
                    if (spec->type == 2) rc = noisy ? err_rc(6102) : 101;
                    else if (spec->type == 4 || spec->type == 5) rc = noisy ? err_rc(6103) : 101;
                    if (first_rc == 0) first_rc = rc;
                    continue;
                }
                line[0] = 0;
                rc = ms_spec_text(spec.get(), 2, 0, line.get(), MSN_LINE);
                if (rc == 0 && line[0] && !tlb_str_put(S, k, line.get(), static_cast<int64_t>(std::strlen(line.get()))))
                    return;
            }
            if (first_rc == 0) first_rc = rc;
        }
    }
    tl_result_real(m, first_rc);
}

// Replaces one variable name by the full name of the variable it
// designates; 0 or the lookup's code (111).
int32_t msn_unab(char* name, size_t size)
{
    const int32_t v = syn_var_find(name, 1, set_varabbrev ? 0 : 1);
    if (v < 0) return -v;
    const char* full = ds_nam + 129 * (v - 1);
    std::strncpy(name, full, size - 1);
    name[size - 1] = 0;
    return 0;
}

void bi_ov_ms_unab(int32_t m)
{
    tl_bi_begin("_ov_ms_unab()");
    double nv = 0;
    if (tl_arg_given(m, 2) && !msn_flag(tl_arg_any(m, 2), &nv)) return;
    const bool noisy = tl_arg_given(m, 2) && msn_true(nv);
    void* ps = tl_arg_any(m, 1);
    if (!tl_test_matrix(ps)) return;
    auto* s = static_cast<tl_matrix*>(ps);
    if (!tl_test_array(s) || !tl_test_scalar(s) || !tl_test_string(s)) return;
    auto spec = std::make_unique<ms_spec>();
    auto line = std::make_unique<char[]>(MSN_LINE);
    int32_t rc = 0;
    {
        msn_quiet quiet(noisy);
        const std::string text = msn_elem(s, 0);
        rc = ms_parse_spec(nullptr, spec.get(), text.c_str(), MS_SYNTAX_LEVEL, noisy ? 0 : 1, 0, 1);
        for (int32_t f = 0; rc == 0 && f < spec->n_factor; ++f)
            rc = msn_unab(spec->factor[f].name, sizeof spec->factor[f].name);
        for (int32_t v = 0; rc == 0 && v < spec->n_var; ++v) rc = msn_unab(spec->var[v].name, sizeof spec->var[v].name);
        if (rc == 0) {
            line[0] = 0;
            rc = ms_spec_text(spec.get(), 2, 0, line.get(), MSN_LINE);
            if (rc == 0 && !tlb_str_put(s, 0, line.get(), static_cast<int64_t>(std::strlen(line.get())))) return;
        }
    }
    tl_result_real(m, rc);
}

}  // namespace

std::span<const tlb_row> tlb_msnorm_rows()
{
    static constexpr tlb_row rows[] = {
        {"_msparse", 2645, bi_msparse, 1, 1, 1, 4},
        {"_ov_ms_unab", 2646, bi_ov_ms_unab, 1, 1, 1, 2},
    };
    return rows;
}
