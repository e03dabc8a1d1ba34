// The last estimation's type, the dataset's counts and the materialising
// of time-series-operated names.
#include "trelm/builtins/data/tlb_lastest.h"

#include <cstring>
#include <string>

#include "core/output.h"
#include "core/temp_names.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/syntax/tsops.h"
#include "trelm/builtins/data/tlb_esample.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"

namespace {

// The built-in estimation commands' type names by code; "" for the codes
// without one. Writing a name takes the first code that carries it.
constexpr const char* le_est_names[] = {
    "",       "regress", "anova",  "probit", "logit",   "cox",     "clogit", "pcmp",  "tobit", "cnr",
    "mlogit", "regress", "huber",  "oprobit", "ologit", "qreg",    "",       "",      "user1", "user2",
    "regr",   "",        "",       "xtnorm1", "cox2",   "manova",  "yanova", "zmanova",
};
constexpr int32_t le_est_ncodes = sizeof le_est_names / sizeof le_est_names[0];

// Codes outside the table give "", the same answer as a code without a name, so callers need no
// range check of their own.
const char* le_est_name_of(int32_t code) { return code >= 0 && code < le_est_ncodes ? le_est_names[code] : ""; }

int32_t le_est_code_of(const std::string& name)
{
    // The table holds "" at code 16 and later, so an empty name would match there; it must give 0,
    // "no such type". "regress" stands at codes 1 and 11, and looking it up gives 1.
    if (name.empty()) return 0;
    for (int32_t c = 1; c < le_est_ncodes; ++c)
        if (name == le_est_names[c]) return c;
    return 0;
}

// Copies element k (from 0) with its stored length, so zero bytes inside the text survive. A view
// has no block pointers to read here, hence the separate path through a buffer.
std::string le_str_elem(const tl_matrix* v, int64_t k)
{
    if (v->cu3) {
        char buf[TL_VIEW_STRBUF];
        return tl_view_get_str_lin(v, k, buf);
    }
    const void* e = static_cast<void* const*>(v->data)[k];
    return std::string(tl_str_bytes(e), static_cast<size_t>(tl_str_len(e)));
}

// Variable numbers start at 1 and names lie in slots of DS_NAME_SIZE bytes: variable 3 begins two
// slots in.
const char* le_var_name(int32_t v) { return ds_nam + static_cast<int64_t>(v - 1) * DS_NAME_SIZE; }

// The variable whose "tsrevar" mark is text, compared whole; 0 when none.
int32_t le_marked_var(const std::string& text)
{
    for (int32_t v = 1; v <= static_cast<int32_t>(ds_K); ++v) {
        const char* mark = dm_char_ptr(le_var_name(v), "tsrevar");
        if (mark && text == mark) return v;
    }
    return 0;
}

// The variable holding name's operated values, made when none has them:
// its number; 0 when the name cannot be resolved (the interpreter's
// message printed in abort mode); -1 when making it failed.
int32_t le_revar_one(const std::string& name, bool quiet)
{
    syn_tsop rec;
    int32_t var = 0;
    // c_str() would end at an inner zero byte and the parser would then resolve a shorter,
    // different name.
    if (name.find('\0') != std::string::npos) return 0;
    const int32_t rc = quiet ? syn_tsname_probe(&rec, &var, name.c_str()) : syn_tsname_parse(&rec, &var, name.c_str());
    if (rc || var < 1 || var > static_cast<int32_t>(ds_K)) return 0;
    // A name without operators needs no copy: the variable itself is the answer.
    if (syn_tsop_empty(&rec)) return var;
    // The whole operator text and name: a cut text would let two long
    // operated names share one variable.
    const std::string text = std::string(syn_tsop_text(&rec, 1)) + le_var_name(var);
    // An earlier call's variable with the same mark is reused, which also lets le_tsrevar run its
    // pass twice without making duplicates.
    if (const int32_t v = le_marked_var(text)) return v;
    char tmp[DS_NAME_SIZE];
    util_tempname_new(tmp);
    if (syn_newvar(tmp, syn_tsop_storage(ds_typ[var - 1], &rec))) return -1;
    // A new variable is appended last, so its number is the count after the creation.
    const auto v = static_cast<int32_t>(ds_K);
    memcpy(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE, ds_fmt + static_cast<size_t>(var - 1) * DS_FMT_SIZE,
           DS_FMT_SIZE);
    int32_t ts_rc;
    {
        // The quiet form reports nothing, the time settings' complaints
        // included.
        const uint8_t threshold = out_threshold;
        if (quiet) out_threshold = 5;
        ts_rc = syn_ts_settings();
        // Restored before the return code is looked at, so the raised threshold cannot outlast
        // this one call.
        out_threshold = threshold;
    }
    if (ts_rc) {
        // The variable made for it goes again.
        ds_trunc_vars(ds_current, static_cast<uint32_t>(v - 1), 0);
        return -1;
    }
    for (uint32_t o = 1; o <= ds_N; ++o)
        ds_set_num(ds_current, static_cast<uint32_t>(v), o, syn_tsop_value(&rec, var, o));
    // The mark goes on last: a variable that le_marked_var() can find has all its values filled
    // in.
    if (dm_char_set(tmp, "tsrevar", text.c_str())) return -1;
    return v;
}

// Turns a row of names into a row of variable numbers. The loud form is all or nothing: the first
// failure drops every variable above cmd_var_mark and sets 3598. The quiet form puts a missing
// value for a failed name and goes on.
void le_tsrevar(int32_t m, bool quiet, const char* bi_name)
{
    tl_bi_begin(bi_name);
    tl_matrix* names = tl_arg(m, 1);
    if (!tl_test_matrix(names) || !tl_test_string(names) || !tl_test_rowvector(names)) return;
    const int32_t n = names->u2;
    // Allocated before any variable is made, so running out of memory here leaves the dataset as
    // it was.
    tl_matrix* r = tl_new_matrix(TL_REAL, 1, n);
    if (!r) return;
    auto* out = static_cast<double*>(r->data);
    auto pass = [&]() {
        for (int32_t k = 0; k < n; ++k) {
            const int32_t v = le_revar_one(le_str_elem(names, k), quiet);
            if (v <= 0 && !quiet) return false;
            out[k] = v > 0 ? v : MV_SYS;
        }
        return true;
    };
    bool ok = pass();
    if (ok) {
        // With "(e)" moved last the numbers of the new variables change: the
        // second pass finds them again.
        const int32_t K = static_cast<int32_t>(ds_K);
        // Say "(e)" is variable 5 and a new one is 6: after the move the new one is 5, and the
        // number already in out is stale. The marks lead the second pass to the right variables.
        if (ds_esample_last() != K) ok = pass();
    }
    if (!ok) {
        // The characteristics are dropped first because they are reached through the variables'
        // names, which the truncation below takes away.
        for (int32_t v = static_cast<int32_t>(ds_K); v > cmd_var_mark; --v) dm_char_drop_all(le_var_name(v));
        if (static_cast<int32_t>(ds_K) > cmd_var_mark) ds_trunc_vars(ds_current, static_cast<uint32_t>(cmd_var_mark), 0);
        tl_free_matrix(r);
        tl_errcode = 3598;
        return;
    }
    // Raising the mark keeps these variables: a later failing call drops only what lies above it.
    cmd_var_mark = static_cast<int32_t>(ds_K);
    tl_result_replace(m, r);
}

}  // namespace

// Without a first argument it reads: a 1 x 2 row of the type name and "t" or "f" for
// est_has_opnames(). With two arguments it checks such a row, and sets the type only when the
// second is nonzero; the result is 1 for a usable row, else 0.
void tlb_ov_sys_lastest(int32_t m)
{
    tl_bi_begin("ov_sys_lastest()");
    if (!tl_arg_given(m, 1)) {
        tl_matrix* r = tl_new_matrix(TL_STRING, 1, 2);
        if (!r) return;
        const int32_t code = est_type_code();
        if (code != 0) {
            auto** s = static_cast<void**>(r->data);
            const char* name = le_est_name_of(code);
            const char* flag = est_has_opnames() ? "t" : "f";
            if (tl_str_set(s, 0, name, static_cast<int64_t>(strlen(name))) || tl_str_set(s, 1, flag, 1)) {
                tl_free_matrix(r);
                tl_errcode = 3900;
                return;
            }
        }
        tl_result_replace(m, r);
        return;
    }
    if (!tl_arg_given(m, 2)) {
        tl_errcode = 3001;
        return;
    }
    tl_matrix* spec = tl_arg(m, 1);
    tl_matrix* apply = tl_arg(m, 2);
    if (!tl_test_matrix(spec) || !tl_test_string(spec) || !tl_test_rowvector(spec)) return;
    if (!tl_test_matrix(apply) || !tl_test_scalar(apply) || !tl_test_real(apply)) return;
    double ok = 0;
    // A row of another length, an unknown name or a bad flag is no error, just the result 0.
    if (spec->u2 == 2) {
        const std::string name = le_str_elem(spec, 0);
        const std::string flag = le_str_elem(spec, 1);
        const int32_t code = le_est_code_of(name);
        // Only the first character counts, and its case matters: "true" is taken as "t", "T" is
        // refused.
        const bool t = !flag.empty() && flag[0] == 't';
        const bool f = !flag.empty() && flag[0] == 'f';
        if (code != 0 && (t || f)) {
            ok = 1;
            if (tl_real_at(apply, 0) != 0) est_set_type(code, t);
        }
    }
    tl_result_real(m, ok);
}

void tlb_ov_estversion(int32_t m) { tl_result_real(m, 5); }
void tlb_ov_nobs(int32_t m) { tl_result_real(m, ds_N); }
void tlb_ov_nvar(int32_t m) { tl_result_real(m, ds_esample_last()); }
void tlb_ov_tsrevar(int32_t m) { le_tsrevar(m, false, "ov_tsrevar()"); }
void tlb__ov_tsrevar(int32_t m) { le_tsrevar(m, true, "_ov_tsrevar()"); }

std::span<const tlb_row> tlb_lastest_rows()
{
    // Static, because the returned span only points at the rows and must not outlive them.
    static constexpr tlb_row rows[] = {
        {"ov_sys_lastest", 1543, tlb_ov_sys_lastest, 0, 0, 0, 2},
        {"ov_estversion", 1544, tlb_ov_estversion, 1, 1, 0, 0},
        {"ov_nvar", 1545, tlb_ov_nvar, 1, 1, 0, 0},
        {"ov_nobs", 1546, tlb_ov_nobs, 1, 1, 0, 0},
        {"ov_tsrevar", 1547, tlb_ov_tsrevar, 1, 3, 1, 1},
        {"_ov_tsrevar", 1548, tlb__ov_tsrevar, 1, 3, 1, 1},
    };
    return rows;
}
