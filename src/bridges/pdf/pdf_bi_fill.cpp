// The _pdf_ built-ins that fill a table in one call: from a matrix of the
// matrix commands, from a Trelm matrix and from the dataset. Each makes or
// enlarges the table so that the block fits, renders every value to a
// trimmed text and stores it as a text cell; the result is (handle, rows,
// columns) of the table as it then is. Cells written before a failure
// stay.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bridges/pdf/pdf_bi_args.h"
#include "bridges/pdf/pdf_bi_fill.h"
#include "bridges/pdf/pdf_builtins.h"
#include "bridges/pdf/pdf_table.h"
#include "core/fmt.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "matrix/mat/mat_ref.h"
#include "trelm/builtins/data/tlb_data.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_strarg.h"
#include "trelm/vm/tlv_view.h"

namespace {

constexpr int32_t CELL_BUF = 2048;
// The names of a stripe are read into at least this much room (the
// engine's macro-expansion length), more when the stripe is long.
constexpr int64_t NAMES_BUF = 51800;

// Releases the arguments and pushes (h, rows, columns). The row is made
// first: when it cannot be, the allocator's 3900 is raised with the
// arguments still in place.
void finish_triple(int32_t m, int32_t h, int32_t rows, int32_t cols)
{
    tl_matrix* r = tl_new_matrix(TL_REAL, 1, 3);
    if (!r) return;
    auto* x = static_cast<double*>(r->data);
    x[0] = h;
    x[1] = rows;
    x[2] = cols;
    tl_result_replace(m, r);
}

// The table fitted to rows x cols: its handle, or the failure result.
int32_t fit(int32_t t, int64_t rows, int64_t cols, int32_t other, int32_t* out_rows, int32_t* out_cols)
{
    const auto held = [](int64_t n) { return static_cast<int32_t>(n < 0 ? -1 : n > INT32_MAX ? INT32_MAX : n); };
    *out_rows = held(rows);
    *out_cols = held(cols);
    const int32_t h = pdf_table_fit(t, *out_rows, *out_cols, out_rows, out_cols);
    return h >= 0 ? h : pdf_bi_table_code(h, other);
}

// Writes text, its blanks at both ends removed, into cell (row, col).
bool put_trimmed(int32_t h, int32_t row, int32_t col, char* text)
{
    return pdf_table_set_cell_string(h, row, col, str_trim(text)) == 0;
}

}  // namespace

void tlb__pdf_table_set_matrix(int32_t m)
{
    tl_bi_begin("_pdf_table_set_matrix()");
    double t = 0, cnf = 0, rnf = 0;
    if (!pdf_bi_real_arg(tl_arg_any(m, 1), &t)) return;
    void* pn = tl_arg_any(m, 2);
    if (!tl_test_matrix(pn)) return;
    auto* nv = static_cast<tl_matrix*>(pn);
    if (!tl_test_string(nv) || !tl_test_scalar(nv)) return;
    if (!pdf_bi_real_arg(tl_arg_any(m, 4), &rnf) || !pdf_bi_real_arg(tl_arg_any(m, 3), &cnf)) return;
    char vbuf[TL_VIEW_STRBUF + 1];
    const std::string name = tlb_str_elem(nv, 0, vbuf).p;
    const bool cn = pdf_bi_int(cnf) != 0, rn = pdf_bi_int(rnf) != 0;

    int32_t R = -1, C = -1;
    if (mat_dim_by_ref(name.c_str(), &R, 1) != 0 || R < 0 || mat_dim_by_ref(name.c_str(), &C, 2) != 0 || C < 0) {
        tl_result_real(m, -111);
        return;
    }
    int32_t rows = 0, cols = 0;
    const int32_t h = fit(pdf_bi_int(t), int64_t{R} + cn, int64_t{C} + rn, -6048, &rows, &cols);
    if (h < 0) {
        tl_result_real(m, h);
        return;
    }
    // The stripe's names without their equations, along the header row
    // (columns) or down the label column (rows).
    auto names = [&](int columns, int32_t count) -> int32_t {
        const int64_t size = std::max(NAMES_BUF, int64_t{count} * 260 + 1);
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size)]);
        std::unique_ptr<char*[]> ptrs(new (std::nothrow) char*[static_cast<size_t>(count) + 1]);
        if (!buffer || !ptrs) return -3900;
        if (mat_names_by_ref(name.c_str(), ptrs.get(), buffer.get(), static_cast<int32_t>(size), columns, 2) != 0)
            return -3001;
        for (int32_t k = 0; k < count; ++k) {
            const int32_t row = columns ? 1 : k + 1 + cn;
            const int32_t col = columns ? k + 1 + rn : 1;
            if (pdf_table_set_cell_string(h, row, col, ptrs[k]) != 0) return -6048;
        }
        return 0;
    };
    if (cn)
        if (const int32_t rc = names(1, C)) {
            tl_result_real(m, rc);
            return;
        }
    if (rn)
        if (const int32_t rc = names(0, R)) {
            tl_result_real(m, rc);
            return;
        }
    std::unique_ptr<double[]> values(new (std::nothrow) double[static_cast<size_t>(int64_t{R} * C) + 1]);
    if (!values) {
        tl_result_real(m, -3900);
        return;
    }
    if (mat_values_by_ref(name.c_str(), values.get()) != 0) {
        tl_result_real(m, -3001);
        return;
    }
    char cell[CELL_BUF];
    for (int32_t i = 0; i < R; ++i)
        for (int32_t j = 0; j < C; ++j) {
            fmt_to_str_n(cell, CELL_BUF, "%12.0g", values[static_cast<size_t>(int64_t{i} * C + j)]);
            if (!put_trimmed(h, i + 1 + cn, j + 1 + rn, cell)) {
                tl_result_real(m, -6048);
                return;
            }
        }
    finish_triple(m, h, rows, cols);
}

void tlb__pdf_table_set_trelm(int32_t m)
{
    tl_bi_begin("_pdf_table_set_trelm()");
    double t = 0, r0 = 1, c0 = 1;
    if (!pdf_bi_real_arg(tl_arg_any(m, 1), &t)) return;
    void* pm = tl_arg_any(m, 2);
    if (!tl_test_matrix(pm)) return;
    auto* M = static_cast<tl_matrix*>(pm);
    // Complex, pointer and structure elements have no text of their own.
    if (!tl_test_real_or_string(M)) return;
    if (tl_arg_given(m, 3) && !pdf_bi_real_arg(tl_arg_any(m, 3), &r0)) return;
    if (tl_arg_given(m, 4) && !pdf_bi_real_arg(tl_arg_any(m, 4), &c0)) return;
    const int32_t first_row = pdf_bi_int(r0), first_col = pdf_bi_int(c0);
    const int32_t R = M->u1, C = M->u2;
    int32_t rows = 0, cols = 0;
    const int32_t h =
        fit(pdf_bi_int(t), int64_t{first_row} + R - 1, int64_t{first_col} + C - 1, -6049, &rows, &cols);
    if (h < 0) {
        tl_result_real(m, h);
        return;
    }
    char cell[CELL_BUF];
    char vbuf[TL_VIEW_STRBUF + 1];
    for (int32_t i = 0; i < R; ++i)
        for (int32_t j = 0; j < C; ++j) {
            const int64_t k = int64_t{i} * C + j;
            if (M->cu2 == TL_REAL) {
                fmt_to_str_n(cell, CELL_BUF, "%-12.0g", tl_real_at(M, k));
            } else {
                const tlb_sv s = tlb_str_elem(M, k, vbuf);
                const size_t n = static_cast<size_t>(std::min<int64_t>(s.n, CELL_BUF - 1));
                std::memcpy(cell, s.p, n);
                cell[n] = 0;
            }
            if (!put_trimmed(h, first_row + i, first_col + j, cell)) {
                tl_result_real(m, -6049);
                return;
            }
        }
    finish_triple(m, h, rows, cols);
}

namespace {

// The observations the selector lists, in its order, less those the
// selection drops: sel 0 drops none, -1 those with an empty text among the
// listed variables (a numeric variable's text is empty: it drops every
// observation), else the number of a variable whose value 0 drops one.
struct data_walk {
    const tl_matrix* obs;
    int32_t sel;
    const int32_t* vars;
    int32_t nvars;

    bool keeps(int64_t o) const
    {
        if (sel == 0) return true;
        if (sel < 0) return !tl_ds_obs_missing(1, vars, nvars, o);
        const auto v = static_cast<uint32_t>(sel);
        // A string variable reads as missing, which is not 0.
        return !ds_is_numeric(ds_var_type(ds_current, v)) || ds_get_num(ds_current, v, static_cast<uint32_t>(o)) != 0;
    }
    // The kept observations, or -1 for a row of the selector out of bounds
    // or too many of them.
    int64_t count() const
    {
        int64_t total = 0;
        for (int32_t k = 0; k < obs->u1; ++k) {
            int64_t first = 0, last = 0;
            if (tl_ds_obs_range(obs, k, &first, &last)) return -1;
            if (sel == 0) total += last - first + 1;
            else
                for (int64_t o = first; o <= last; ++o) total += keeps(o);
            if (total >= 2147483621) return -1;
        }
        return total;
    }
    template <class F>
    bool each(F f) const
    {
        for (int32_t k = 0; k < obs->u1; ++k) {
            int64_t first = 0, last = 0;
            tl_ds_obs_range(obs, k, &first, &last);
            for (int64_t o = first; o <= last; ++o)
                if (keeps(o) && !f(o)) return false;
        }
        return true;
    }
};

// How one variable's cells become texts, resolved once for the whole fill.
struct data_column {
    uint32_t var;
    uint16_t type;
    const vl_set* labels;
    const char* format;
};

// Writes variable c's cell of observation o into (row, col).
bool put_data_cell(int32_t h, int32_t row, int32_t col, const data_column& c, uint32_t o, char* cell)
{
    if (ds_is_str(c.type)) {
        ds_get_str(ds_current, c.var, o, cell);
        return put_trimmed(h, row, col, cell);
    }
    if (ds_is_strl(c.type)) {
        // A strL shows its whole content, untrimmed; an empty one nothing.
        int64_t len = 0;
        const char* s = ds_strl_text(ds_current, c.var, o, &len);
        if (len > 0 && s[len - 1] == 0) --len;  // a text strL keeps its terminator
        if (len <= 0) return true;
        std::string whole;
        try {
            whole.assign(s, static_cast<size_t>(len));
        } catch (const std::bad_alloc&) {
            return true;
        }
        return pdf_table_set_cell_string(h, row, col, whole.c_str()) == 0;
    }
    const double x = ds_get_num(ds_current, c.var, o);
    if (!c.labels || !vl_label_of(c.labels, cell, CELL_BUF - 1, CELL_BUF, x))
        fmt_to_str_n(cell, CELL_BUF, c.format, x);
    return put_trimmed(h, row, col, cell);
}

}  // namespace

void tlb__pdf_table_set_data(int32_t m)
{
    tl_bi_begin("_pdf_table_set_data()");
    double t = 0, vnf = 0, onf = 0;
    if (!pdf_bi_real_arg(tl_arg_any(m, 1), &t) || !pdf_bi_real_arg(tl_arg_any(m, 2), &vnf) ||
        !pdf_bi_real_arg(tl_arg_any(m, 3), &onf))
        return;
    void* pv = tl_arg_any(m, 5);
    if (!tl_test_matrix(pv)) return;
    auto* vars = static_cast<tl_matrix*>(pv);
    if (!tl_test_real_or_string(vars) || !tl_test_array(vars) || !tl_test_rowvector(vars)) return;
    void* po = tl_arg_any(m, 4);
    if (!tl_test_matrix(po)) return;
    auto* obs = static_cast<tl_matrix*>(po);
    if (!tl_test_real(obs) || !tl_test_array(obs)) return;

    // Names are looked up exactly, as stored, without a message; one that
    // is no variable ends the call with -3001 once the other arguments
    // have passed.
    std::vector<int32_t> named;
    bool unknown = false;
    if (vars->cu2 == TL_STRING) {
        named.reserve(static_cast<size_t>(vars->u2));
        for (int32_t k = 0; k < vars->u2; ++k) {
            const int32_t v = ds_var_lookup(tl_str_bytes(static_cast<void* const*>(vars->data)[k]), 0, 0);
            if (v < 0) unknown = true;
            named.push_back(v);
        }
    }
    if (obs->u2 != 1 && obs->u2 != 2) {
        tl_bi_fail(3203);
        return;
    }
    tl_matrix* sel = nullptr;
    if (tl_arg_given(m, 6)) {
        void* ps = tl_arg_any(m, 6);
        if (!tl_test_matrix(ps)) return;
        sel = static_cast<tl_matrix*>(ps);
        if (!tl_test_real_or_string(sel) || !tl_test_scalar(sel) || !tl_test_array(sel)) return;
    }
    if (unknown) {
        tl_result_real(m, -3001);
        return;
    }

    // The variable numbers, in a working array.
    int32_t nvars = 0;
    const int32_t count = vars->cu2 == TL_STRING ? static_cast<int32_t>(named.size()) : tl_ds_varsel_count(vars);
    auto* list = static_cast<int32_t*>(tl_alloc_work(int64_t{count} * 4 + 4));
    if (!list) {
        tl_errcode = 0;
        tl_result_real(m, -3900);
        return;
    }
    std::unique_ptr<int32_t, decltype(&std::free)> hold(list, &std::free);
    if (vars->cu2 == TL_STRING) {
        nvars = count;
        if (count) std::memcpy(list, named.data(), named.size() * 4);
    } else if (tl_ds_varsel_fill(&nvars, list, vars, count)) {
        tl_errcode = 0;
        tl_result_real(m, -3300);
        return;
    }

    int32_t s = 0;
    if (sel) {
        s = tl_ds_var_ref(sel, 0, 3);
        if (s == -2) {
            tl_errcode = 0;
            tl_result_real(m, -3001);
            return;
        }
    }
    const data_walk walk{obs, s, list, nvars};
    const int64_t kept = walk.count();
    if (kept < 0) {
        tl_result_real(m, -3300);
        return;
    }
    const bool vn = pdf_bi_int(vnf) != 0, on = pdf_bi_int(onf) != 0;
    int32_t rows = 0, cols = 0;
    const int32_t h = fit(pdf_bi_int(t), kept + vn, int64_t{nvars} + on, -6050, &rows, &cols);
    if (h < 0) {
        tl_result_real(m, h);
        return;
    }
    std::vector<data_column> columns(static_cast<size_t>(nvars));
    for (int32_t k = 0; k < nvars; ++k) {
        const auto v = static_cast<uint32_t>(list[k]);
        const char* set = ds_lbl + static_cast<int64_t>(v - 1) * DS_NAME_SIZE;
        columns[static_cast<size_t>(k)] = {v, ds_var_type(ds_current, v), *set ? vl_find(set) : nullptr,
                                           ds_fmt + static_cast<int64_t>(v - 1) * DS_FMT_SIZE};
        if (vn && pdf_table_set_cell_string(h, 1, k + 1 + on, ds_nam + static_cast<int64_t>(v - 1) * DS_NAME_SIZE)) {
            tl_result_real(m, -6050);
            return;
        }
    }
    char cell[CELL_BUF];
    int32_t row = vn ? 2 : 1;
    const bool filled = walk.each([&](int64_t o) {
        const auto ob = static_cast<uint32_t>(o);
        if (on) {
            snprintf(cell, sizeof cell, "%lld", static_cast<long long>(o));
            if (pdf_table_set_cell_string(h, row, 1, cell)) return false;
        }
        for (int32_t k = 0; k < nvars; ++k)
            if (!put_data_cell(h, row, k + 1 + on, columns[static_cast<size_t>(k)], ob, cell)) return false;
        ++row;
        return true;
    });
    if (!filled) {
        tl_result_real(m, -6050);
        return;
    }
    finish_triple(m, h, rows, cols);
}
