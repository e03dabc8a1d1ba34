// Reading and storing dataset values from Trelm: the shared argument
// helpers, the block copies and stores, single cells, strL heads and
// variable numbers by name.
#include "trelm/builtins/data/tlb_data.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr/expr_eval.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/tsops.h"
#include "trelm/builtins/data/tlb_dsargs.h"
#include "trelm/builtins/data/tlb_esample.h"
#include "trelm/builtins/tlb_frame.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_views.h"
#include "trelm/vm/tlv_view.h"

namespace {

const double* reals(const tl_matrix* v) { return static_cast<const double*>(v->data); }
void** slots(const tl_matrix* v) { return static_cast<void**>(v->data); }

bool is_missing(double x) { return x >= MV_SYS; }


// A numeric cell; a string variable reads as missing.
double num_cell(uint32_t v, int64_t o)
{
    const uint16_t t = ds_var_type(ds_current, v);
    if (!ds_is_numeric(t)) return MV_SYS;
    return ds_get_num(ds_current, v, static_cast<uint32_t>(o));
}

// A string cell into element k of a string matrix: the whole strL content
// (binary-safe), the str# text, "" for a numeric variable. false with 3900.
bool str_cell_into(void** s, int64_t k, uint32_t v, int64_t o)
{
    const uint16_t t = ds_var_type(ds_current, v);
    if (ds_is_strl(t)) {
        int64_t len = 0;
        const char* text = ds_strl_text(ds_current, v, static_cast<uint32_t>(o), &len);
        // A text strL counts its terminating NUL; the value stops before it.
        if (len > 0 && text[len - 1] == 0 && memchr(text, 0, static_cast<size_t>(len)) == text + len - 1) --len;
        return tl_str_set(s, k, text, len) == 0 || tl_bi_fail(3900);
    }
    if (!ds_is_str(t)) return true;
    char buf[ST_STR_MAX + 2];
    ds_get_str(ds_current, v, static_cast<uint32_t>(o), buf);
    return tl_str_set(s, k, buf, static_cast<int64_t>(strlen(buf))) == 0 || tl_bi_fail(3900);
}

bool str_cell_empty(uint32_t v, int64_t o)
{
    const uint16_t t = ds_var_type(ds_current, v);
    if (ds_is_strl(t)) {
        int64_t len = 0;
        const char* text = ds_strl_text(ds_current, v, static_cast<uint32_t>(o), &len);
        return len == 0 || (len == 1 && text[0] == 0);
    }
    if (ds_is_str(t)) return *ds_cell_ptr(ds_current, v, static_cast<uint32_t>(o)) == 0;
    return is_missing(ds_get_num(ds_current, v, static_cast<uint32_t>(o)));
}

// Stores one string into a cell: a strL keeps every byte (text when there
// is no NUL inside, with its terminating NUL; binary otherwise), a str#
// takes the text cut to its width, a numeric variable is left alone.
bool str_store(uint32_t v, int64_t o, const void* block)
{
    const uint16_t t = ds_var_type(ds_current, v);
    const char* bytes = tl_str_bytes(block);
    const int64_t n = tl_str_len(block);
    const auto obs = static_cast<uint32_t>(o);
    if (ds_is_strl(t)) {
        int32_t rc;
        if (memchr(bytes, 0, static_cast<size_t>(n)))
            rc = ds_set_strl_bytes(ds_current, v, obs, STRL_BINARY, n, bytes);
        else
            rc = ds_set_strl_bytes(ds_current, v, obs, STRL_TEXT, n + 1, bytes);
        return rc == 0;
    }
    if (ds_is_str(t)) ds_put_str(ds_current, v, obs, bytes);
    return true;
}

// Time-series operators of a parsed list look within 1..N while it lives,
// whatever by-group is in force.
struct whole_data_range {
    int64_t first = by_group_first, last = by_group_last;
    whole_data_range() { expr_group_set(0, 0); }
    ~whole_data_range() { expr_group_set(first, last); }
    whole_data_range(const whole_data_range&) = delete;
    whole_data_range& operator=(const whole_data_range&) = delete;
};

int32_t esample_var()
{
    for (uint32_t v = ds_K; v >= 1; --v)
        if (tl_ds_is_marker(static_cast<int32_t>(v))) return static_cast<int32_t>(v);
    return 0;
}

// A name element: leading blanks skipped, 258 bytes or more refused,
// trailing blanks trimmed. Empty gives 0; an unknown name -2 after its
// message (3500).
int32_t name_ref(const void* block, bool abbrev, bool report)
{
    const char* s = tl_str_bytes(block);
    int64_t n = tl_str_len(block);
    while (n > 0 && *s == ' ') ++s, --n;
    if (n >= 258) return tl_bi_fail(3500), -2;
    while (n > 0 && s[n - 1] == ' ') --n;
    if (n == 0) return 0;
    const std::string name(s, static_cast<size_t>(n));
    const int32_t v = ds_var_lookup(name.c_str(), abbrev ? 1 : 0, report ? 1 : 0);
    if (v < 1 || static_cast<uint32_t>(v) > ds_K || tl_ds_is_marker(v)) return tl_bi_fail(3500), -2;
    return v;
}

// The variable argument resolved into numbers; false with the code set.
bool resolve_vars(const tl_matrix* j, std::vector<int32_t>* vars)
{
    const int32_t n = tl_ds_varsel_count(j);
    vars->assign(static_cast<size_t>(n > 0 ? n : 1), 0);
    int32_t got = 0;
    if (tl_ds_varsel_fill(&got, vars->data(), j, n)) return false;
    vars->resize(static_cast<size_t>(got));
    return true;
}

// --- block copies ---------------------------------------------------------------

void data_copy(int32_t m, bool str, const char* name)
{
    tl_bi_begin(name);
    tl_matrix* i = tl_arg(m, 1);
    tl_matrix* j = tl_arg(m, 2);
    tl_matrix* selarg = tl_arg_given(m, 3) ? tl_arg(m, 3) : nullptr;
    if (!tl_ds_check_args(j, i, selarg)) return;

    tl_ds_selection sel;
    sel.i = i;
    sel.str = str;
    std::vector<int32_t> vars;
    tl_ds_varlist parsed;
    const bool by_name = j->cu2 == TL_STRING;
    int32_t ncols;
    if (by_name) {
        if (str ? parsed.parse(j, true) : parsed.parse_fv(j, 0)) return;
        if (str && parsed.has_ops()) {
            tl_errcode = 3598;
            return;
        }
        ncols = parsed.count();
        sel.parsed = &parsed;
    } else {
        if (!resolve_vars(j, &vars)) return;
        ncols = static_cast<int32_t>(vars.size());
        sel.vars = vars.data();
    }
    sel.nvars = ncols;
    if (selarg) {
        sel.sel = tl_ds_var_ref(selarg, 0, 3);
        if (sel.sel == -2) return;
    }
    const int64_t rows = sel.count();
    if (rows < 0) return;
    tl_matrix* r = tl_new_matrix(str ? TL_STRING : TL_REAL, static_cast<int32_t>(rows), ncols);
    if (!r) return;

    bool ok;
    if (str) {
        void** s = slots(r);
        int64_t k = 0;
        ok = sel.each([&](int64_t o) {
            for (int32_t c = 0; c < ncols; ++c)
                if (!str_cell_into(s, k++, static_cast<uint32_t>(by_name ? parsed.var(c) : vars[size_t(c)]), o))
                    return false;
            return true;
        });
    } else if (by_name) {
        // Operators look within 1..N whatever by-group is in force; each
        // observation is one step of the Break poll.
        auto* out = static_cast<double*>(r->data);
        const whole_data_range whole;
        ok = sel.each([&](int64_t o) {
            if (tl_break_poll()) return false;
            for (int32_t c = 0; c < ncols; ++c) *out++ = parsed.value(c, o);
            return true;
        });
    } else {
        // The direct path reads each record once per observation.
        auto* out = static_cast<double*>(r->data);
        std::vector<int32_t> off(static_cast<size_t>(ncols));
        std::vector<uint16_t> typ(static_cast<size_t>(ncols));
        for (int32_t c = 0; c < ncols; ++c) {
            off[size_t(c)] = ds_var_offset(ds_current, static_cast<uint32_t>(vars[size_t(c)]));
            typ[size_t(c)] = ds_var_type(ds_current, static_cast<uint32_t>(vars[size_t(c)]));
        }
        const int32_t* offs = off.data();
        const uint16_t* types = typ.data();
        ok = sel.each([&](int64_t o) {
            const char* rec = ds_record_ptr(ds_current, static_cast<uint32_t>(o));
            for (int32_t c = 0; c < ncols; ++c) {
                const uint16_t t = types[c];
                const char* cell = rec + offs[c];
                if (t == ST_DOUBLE)
                    *out++ = ds_detail::load<double>(cell);
                else
                    *out++ = ds_is_numeric(t) ? ds_cell_decode_num(t, cell) : MV_SYS;
            }
            return true;
        });
    }
    if (!ok) {
        tl_free_matrix(r);
        return;
    }
    tl_result_replace(m, r);
}

// --- stores -------------------------------------------------------------------------

void data_store(int32_t m, bool str, const char* name)
{
    tl_bi_begin(name);
    tl_matrix* i = tl_arg(m, 1);
    tl_matrix* j = tl_arg(m, 2);
    tl_matrix* selarg = tl_arg_given(m, 4) ? tl_arg(m, 3) : nullptr;
    tl_matrix* x = tl_arg(m, m);
    if (!tl_ds_check_args(j, i, selarg)) return;
    if (!tl_test_matrix(x) || !tl_test_array(x)) return;
    if (str ? !tl_test_string(x) : !tl_test_real(x)) return;

    std::vector<int32_t> vars;
    if (!resolve_vars(j, &vars)) return;
    tl_ds_selection sel;
    sel.i = i;
    if (selarg) {
        sel.sel = tl_ds_var_ref(selarg, 0, 1);
        if (sel.sel == -2) return;
    }
    const int64_t rows = sel.count();
    if (rows < 0) return;
    const auto ncols = static_cast<int32_t>(vars.size());
    if (rows != x->u1 || ncols != x->u2) {
        tl_errcode = 3200;
        return;
    }
    int64_t k = 0;
    bool lost = false;
    if (str) {
        void** s = slots(x);
        sel.each([&](int64_t o) {
            for (int32_t c = 0; c < ncols; ++c)
                if (!str_store(static_cast<uint32_t>(vars[size_t(c)]), o, s[k++])) lost = true;
            return true;
        });
    } else {
        const double* d = reals(x);
        sel.each([&](int64_t o) {
            for (int32_t c = 0; c < ncols; ++c) {
                const auto v = static_cast<uint32_t>(vars[size_t(c)]);
                // A real can be NaN or infinite (read from bytes, say):
                // the data holds only the program's numbers.
                if (ds_is_numeric(ds_var_type(ds_current, v)))
                    ds_set_num(ds_current, v, static_cast<uint32_t>(o), mv_from_outside(d[k]));
                ++k;
            }
            return true;
        });
    }
    // A strL that could not be written fails the call; the other cells are
    // already stored.
    if (lost) {
        tl_errcode = 3900;
        return;
    }
    tl_result_empty(m);
}

// --- single cells ----------------------------------------------------------------------

// A 1 x 1 real array argument as its value; false with the code set.
bool cell_arg(tl_matrix* v, double* out)
{
    if (!tl_test_matrix(v) || !tl_test_array(v) || !tl_test_scalar(v) || !tl_test_real(v)) return false;
    *out = reals(v)[0];
    return true;
}

// (observation, variable) of a cell built-in, or false when outside the
// dataset (no error).
bool cell_at(double o, double v, int64_t* obs, uint32_t* var)
{
    const int32_t x = tl_ds_var_number(v);
    if (!(o >= 1 && o < double(ds_N) + 1) || x == 0) return false;
    *obs = static_cast<int64_t>(o);
    *var = static_cast<uint32_t>(x);
    return true;
}

void cell_read(int32_t m, bool str, const char* name)
{
    tl_bi_begin(name);
    tl_matrix* i = tl_arg(m, 1);
    tl_matrix* j = tl_arg(m, 2);
    // The variable is checked first.
    for (tl_matrix* a : {j, i})
        if (!tl_test_matrix(a) || !tl_test_array(a)) return;
    for (tl_matrix* a : {j, i})
        if (!tl_test_scalar(a)) return;
    for (tl_matrix* a : {j, i})
        if (!tl_test_real(a)) return;
    int64_t obs;
    uint32_t var;
    const bool in = cell_at(reals(i)[0], reals(j)[0], &obs, &var);
    if (!str) {
        tl_result_real(m, in ? num_cell(var, obs) : MV_SYS);
        return;
    }
    tl_matrix* r = tl_new_matrix(TL_STRING, 1, 1);
    if (!r) return;
    if (in && !str_cell_into(slots(r), 0, var, obs)) {
        tl_free_matrix(r);
        return;
    }
    tl_result_replace(m, r);
}

void cell_write(int32_t m, bool str, const char* name)
{
    tl_bi_begin(name);
    double o, v;
    if (!cell_arg(tl_arg(m, 2), &v) || !cell_arg(tl_arg(m, 1), &o)) return;
    tl_matrix* x = tl_arg(m, 3);
    if (!tl_test_matrix(x) || !tl_test_array(x) || !tl_test_scalar(x)) return;
    if (str ? !tl_test_string(x) : !tl_test_real(x)) return;
    int64_t obs;
    uint32_t var;
    if (cell_at(o, v, &obs, &var)) {
        if (str) {
            if (!str_store(var, obs, slots(x)[0])) {
                tl_errcode = 3900;
                return;
            }
        } else if (ds_is_numeric(ds_var_type(ds_current, var))) {
            ds_set_num(ds_current, var, static_cast<uint32_t>(obs), mv_from_outside(reals(x)[0]));
        }
    }
    tl_result_empty(m);
}

void varindex(int32_t m, bool report, const char* name)
{
    tl_bi_begin(name);
    tl_matrix* names = tl_arg(m, 1);
    if (!tl_test_matrix(names) || !tl_test_array(names) || !tl_test_string(names) || !tl_test_rowvector(names))
        return;
    bool abbrev = false;
    if (tl_arg_given(m, 2)) {
        tl_matrix* a = tl_arg(m, 2);
        if (!tl_test_matrix(a) || !tl_test_real(a) || !tl_test_scalar(a)) return;
        abbrev = tl_real_at(a, 0) != 0;
    }
    ds_esample_last();
    const int32_t n = names->u2;
    tl_matrix* r = tl_new_matrix(TL_REAL, 1, n);
    if (!r) return;
    auto* out = static_cast<double*>(r->data);
    for (int32_t k = 0; k < n; ++k) {
        const int32_t v = name_ref(slots(names)[k], abbrev, report);
        if (v <= 0 && report) {
            tl_free_matrix(r);
            tl_errcode = 3500;
            return;
        }
        out[k] = v > 0 ? v : MV_SYS;
    }
    tl_errcode = 0;
    tl_result_replace(m, r);
}

}  // namespace

// --- shared helpers ---------------------------------------------------------------------

int tl_ds_obs_range(const tl_matrix* i, int32_t k, int64_t* first, int64_t* last)
{
    const double* d = reals(i);
    const auto N = static_cast<int64_t>(ds_N);
    if (i->u2 == 1) {
        const double x = d[k];
        if (is_missing(x)) {
            *first = 1;
            *last = N;
            return 0;
        }
        if (!(x >= 1 && x < double(N) + 1)) return 1;
        *first = *last = static_cast<int64_t>(x);
        return 0;
    }
    const double a = d[2 * int64_t(k)], b = d[2 * int64_t(k) + 1];
    if (is_missing(a))
        *first = N;
    else if (a >= 1 && a < double(N) + 2)
        *first = static_cast<int64_t>(a);
    else
        return 1;
    if (is_missing(b))
        *last = N;
    else if (b >= 0 && b < double(N) + 1)
        *last = static_cast<int64_t>(b);
    else
        return 1;
    return *last - *first + 1 < 0 ? 1 : 0;
}

int32_t tl_ds_varsel_count(const tl_matrix* j)
{
    if (j->cu2 == TL_REAL && j->u1 == 1 && j->u2 == 1 && is_missing(tl_real_at(j, 0)))
        return static_cast<int32_t>(ds_K) - (esample_var() ? 1 : 0);
    return j->u2;
}

int tl_ds_varsel_fill(int32_t* ncols, int32_t* out, const tl_matrix* j, int32_t count)
{
    *ncols = 0;
    if (j->cu2 == TL_REAL && j->u1 == 1 && j->u2 == 1 && is_missing(tl_real_at(j, 0))) {
        ds_esample_last();
        const int32_t e = esample_var();
        int32_t n = 0;
        for (int32_t v = 1; v <= static_cast<int32_t>(ds_K) && n < count; ++v)
            if (v != e) out[n++] = v;
        *ncols = n;
        return 0;
    }
    for (int32_t k = 0; k < count && k < j->u2; ++k) {
        int32_t v;
        if (j->cu2 == TL_STRING) {
            v = name_ref(slots(j)[k], true, true);
            if (v == 0) {
                // A blank element names no variable.
                ds_var_lookup("", 1, 1);
                tl_errcode = 3500;
                return 1;
            }
            if (v < 0) return 1;
        } else {
            v = tl_ds_var_number(tl_real_at(j, k));
            if (v == 0) {
                tl_errcode = 3300;
                return 1;
            }
        }
        out[k] = v;
        *ncols = k + 1;
    }
    return 0;
}

int32_t tl_ds_var_ref(const tl_matrix* m, int64_t k, int mode)
{
    if (m->cu2 == TL_STRING) return name_ref(slots(m)[k], true, true);
    const double x = tl_real_at(m, k);
    if (is_missing(x)) return 0;
    if (x == 0) {
        if (mode == 3) return -1;
        tl_errcode = 3300;
        return -2;
    }
    const int32_t v = tl_ds_var_number(x);
    if (v == 0) {
        tl_errcode = 3300;
        return -2;
    }
    return v;
}

int32_t tl_ds_var_ref_entry(const tl_matrix* m, int64_t k, int mode) { return tl_ds_var_ref(m, k, mode); }

bool tl_ds_obs_missing(int str, const int32_t* vars, int32_t n, int64_t obs)
{
    for (int32_t c = 0; c < n; ++c) {
        const auto v = static_cast<uint32_t>(vars[c]);
        if (str ? str_cell_empty(v, obs) : is_missing(num_cell(v, obs))) return true;
    }
    return false;
}

bool tl_ds_check_args(tl_matrix* j, tl_matrix* i, tl_matrix* sel)
{
    if (!tl_test_matrix(j) || !tl_test_array(j) || !tl_test_real_or_string(j) || !tl_test_rowvector(j)) return false;
    if (!tl_test_matrix(i) || !tl_test_array(i) || !tl_test_real(i)) return false;
    if (i->u2 != 1 && i->u2 != 2) return tl_bi_fail(3203);
    if (!sel) return true;
    return tl_test_matrix(sel) && tl_test_array(sel) && tl_test_real_or_string(sel) && tl_test_scalar(sel);
}

// --- the parsed variable argument -------------------------------------------------------

namespace {

// The elements of j joined by single blanks; false with 3598 when the text
// passes the macro length or holds a NUL.
bool joined_text(const tl_matrix* j, std::string* text)
{
    for (int32_t k = 0; k < j->u2; ++k) {
        if (k) *text += ' ';
        const void* e = slots(j)[k];
        text->append(tl_str_bytes(e), static_cast<size_t>(tl_str_len(e)));
        if (static_cast<int64_t>(text->size()) >= macrolen) return tl_bi_fail(3598);
    }
    if (text->find('\0') != std::string::npos) return tl_bi_fail(3598);
    return true;
}

}  // namespace

tl_ds_varlist::~tl_ds_varlist()
{
    if (fv_) fvl::fv_toc_release(fv_);
}

int tl_ds_varlist::parse(const tl_matrix* j, bool allow_ts)
{
    if (b_.init_rc()) {
        tl_errcode = 3900;
        return 1;
    }
    std::string text;
    if (!joined_text(j, &text)) return 1;
    syn_block* b = b_.get();
    syn_block_reset(b);
    const syn_cmd_spec list_spec{
        .tsops = static_cast<uint8_t>(allow_ts ? 0 : SYN_REFUSED),
        .factor_vars = SYN_REFUSED,
        .existing = 1,
    };
    syn_cmd_spec_apply(b, list_spec);
    b->in_first = 1;
    b->in_last = static_cast<int32_t>(ds_N);
    tok_cursor cur;
    tok_init(&cur, text.c_str());
    if (syn_parse_varlist(&cur, b, static_cast<int32_t>(ds_K)) != 0) {
        tl_errcode = 3598;
        return 1;
    }
    if (*tok_next(&cur, tok_delims_std)) {
        err_rc(198);
        tl_errcode = 3598;
        return 1;
    }
    return 0;
}

int tl_ds_varlist::parse_fv(const tl_matrix* j, int32_t marker)
{
    std::string text;
    if (!joined_text(j, &text)) return 1;
    // An empty list names every variable, as the command language's does.
    if (text.find_first_not_of(' ') == std::string::npos) text = "_all";
    int ops = 0;
    if (fvl::fv_view_table(text.c_str(), marker, &fv_, &ops) != 0) return tl_bi_fail(3598), 1;
    fv_ops_ = ops != 0;
    if (!fv_ops_)
        for (int32_t k = 0; k < fv_->nterms; ++k) plain_.push_back(fvl::fv_toc_plain_var(fv_, k));
    return 0;
}

int32_t tl_ds_varlist::count() const
{
    if (fv_) return fv_ops_ ? fv_->ncols : static_cast<int32_t>(plain_.size());
    return b_.get()->vl_n;
}

int32_t tl_ds_varlist::var(int32_t k) const { return fv_ ? plain_[size_t(k)] : b_.get()->vl_rcp[k].var; }

bool tl_ds_varlist::has_ops() const
{
    if (fv_) return fv_ops_;
    for (int32_t k = 0; k < count(); ++k)
        if (op(k) && !syn_tsop_empty(op(k))) return true;
    return false;
}

double tl_ds_varlist::value(int32_t k, int64_t obs) const
{
    if (fv_ops_) return fvl::fv_term_value(fv_, k, obs);
    const syn_tsop* rec = op(k);
    if (rec && !syn_tsop_empty(rec)) return syn_tsop_value_in(rec, var(k), obs, 1, static_cast<int64_t>(ds_N));
    return num_cell(static_cast<uint32_t>(var(k)), obs);
}

tl_fv_table* tl_ds_varlist::take_table()
{
    if (!fv_ops_) return nullptr;
    tl_fv_table* t = fv_;
    fv_ = nullptr;
    fv_ops_ = false;
    return t;
}

// --- the observation walk ---------------------------------------------------------------

bool tl_ds_selection::passes(int64_t obs) const
{
    if (sel > 0) {
        const double x = num_cell(static_cast<uint32_t>(sel), obs);
        return x != 0;
    }
    if (sel == -1) {
        if (!parsed) return !tl_ds_obs_missing(str, vars, nvars, obs);
        for (int32_t c = 0; c < nvars; ++c) {
            if (str ? str_cell_empty(static_cast<uint32_t>(parsed->var(c)), obs) : is_missing(parsed->value(c, obs)))
                return false;
        }
    }
    return true;
}

int64_t tl_ds_selection::count() const
{
    // Repeated rows count again: the total is unbounded by N and is summed
    // in 64 bits, then held to the largest row count before anything is
    // allocated.
    int64_t total = 0;
    for (int32_t k = 0; k < i->u1; ++k) {
        int64_t a, b;
        if (tl_ds_obs_range(i, k, &a, &b)) {
            tl_errcode = 3300;
            return -1;
        }
        if (sel == 0) {
            total += b - a + 1;
        } else {
            for (int64_t o = a; o <= b; ++o)
                if (passes(o)) ++total;
        }
        if (total > TL_DS_MAX_ROWS) {
            tl_errcode = 3300;
            return -1;
        }
    }
    return total;
}

// --- the built-ins -----------------------------------------------------------------------

void tlb_ov_data(int32_t m) { data_copy(m, false, "ov_data()"); }
void tlb_ov_sdata(int32_t m) { data_copy(m, true, "ov_sdata()"); }
void tlb_ov_store(int32_t m) { data_store(m, false, "ov_store()"); }
void tlb_ov_sstore(int32_t m) { data_store(m, true, "ov_sstore()"); }
void tlb__ov_data(int32_t m) { cell_read(m, false, "_ov_data()"); }
void tlb__ov_sdata(int32_t m) { cell_read(m, true, "_ov_sdata()"); }
void tlb__ov_store(int32_t m) { cell_write(m, false, "_ov_store()"); }
void tlb__ov_sstore(int32_t m) { cell_write(m, true, "_ov_sstore()"); }
void tlb_ov_varindex(int32_t m) { varindex(m, true, "ov_varindex()"); }
void tlb__ov_varindex(int32_t m) { varindex(m, false, "_ov_varindex()"); }

void tlb__ov_strlpart(int32_t m)
{
    tl_bi_begin("_ov_strlpart()");
    tl_matrix* name = tl_arg(m, 1);
    if (!tl_test_matrix(name) || !tl_test_scalar(name) || !tl_test_string(name)) return;
    double o, n;
    if (!tl_arg_real_scalar(tl_arg(m, 2), false, &o) || !tl_arg_real_scalar(tl_arg(m, 3), false, &n)) return;
    const void* nb = slots(name)[0];
    const std::string vname(tl_str_bytes(nb), static_cast<size_t>(tl_str_len(nb)));
    int32_t v = 0;
    for (uint32_t k = 1; k <= ds_K && !v; ++k)
        if (vname == ds_nam + static_cast<int64_t>(k - 1) * DS_NAME_SIZE) v = static_cast<int32_t>(k);
    const bool in = v > 0 && ds_is_strl(ds_var_type(ds_current, static_cast<uint32_t>(v))) && o >= 1 &&
                    o < double(ds_N) + 1 && n >= 1;
    if (!in) {
        tl_result_str(m, "", 0);
        return;
    }
    int64_t len = 0;
    const char* text = ds_strl_text(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o), &len);
    if (len > 0 && text[len - 1] == 0 && memchr(text, 0, static_cast<size_t>(len)) == text + len - 1) --len;
    const auto want = n >= 9.2e18 ? len : static_cast<int64_t>(n);
    tl_result_str(m, text, want < len ? want : len);
}

std::span<const tlb_row> tlb_data_rows()
{
    static constexpr tlb_row rows[] = {
        // The dataset: copies, stores, cells and views.
        {"ov_data", 600, tlb_ov_data, 1, 0, 2, 3},
        {"ov_sdata", 601, tlb_ov_sdata, 2, 0, 2, 3},
        {"ov_store", 602, tlb_ov_store, 0, 0, 3, 4},
        {"ov_sstore", 603, tlb_ov_sstore, 0, 0, 3, 4},
        {"_ov_data", 604, tlb__ov_data, 1, 1, 2, 2},
        {"_ov_sdata", 605, tlb__ov_sdata, 2, 1, 2, 2},
        {"_ov_store", 606, tlb__ov_store, 0, 0, 3, 3},
        {"_ov_sstore", 607, tlb__ov_sstore, 0, 0, 3, 3},
        {"_ov_strlpart", 608, tlb__ov_strlpart, 2, 1, 3, 3, TLB_VIEWS_AS_ARRAYS},
        {"ov_varindex", 609, tlb_ov_varindex, 1, 3, 1, 2},
        {"_ov_varindex", 610, tlb__ov_varindex, 1, 3, 1, 2, TLB_VIEWS_AS_ARRAYS},
        {"ov_view", 611, tlb_ov_view, 0, 0, 3, 4, TLB_VIEWS_BUT_FIRST},
        {"ov_sview", 612, tlb_ov_sview, 0, 0, 3, 4, TLB_VIEWS_BUT_FIRST},
        {"ov_subview", 613, tlb_ov_subview, 0, 0, 4, 4},
        {"ov_viewvars", 614, tlb_ov_viewvars, 1, 3, 1, 1},
        {"ov_viewobs", 615, tlb_ov_viewobs, 1, 0, 1, 1},
        {"isview", 616, tlb_isview, 1, 1, 1, 1},
        {"trelm_representation", 617, tlb_trelm_representation, 2, 1, 1, 1},
    };
    return rows;
}

bool ds_tsvar_lookup(syn_tsop* rec, int32_t* var, char* name, int strict)
{
    if (!strict) return syn_tsvar_find_quiet(rec, var, name) != 0;
    if (syn_tsvar_find(rec, var, name) == 0) return false;
    tl_errcode = 3598;
    return true;
}
