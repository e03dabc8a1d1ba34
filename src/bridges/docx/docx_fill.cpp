// The _docx_ built-ins that fill a whole table in one call: from a matrix
// of the matrix commands, from a Trelm matrix and from the dataset, each
// cell written by the document class's modCell; and the one that hands a
// prepared matrix description over in one call.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bridges/doc_text.h"
#include "bridges/docx/docx_args.h"
#include "bridges/docx/docx_builtins.h"
#include "bridges/docx/docx_fill.h"
#include "bridges/docx/docx_jni.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "matrix/mat/mat_ref.h"
#include "trelm/builtins/data/tlb_data.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_strarg.h"
#include "trelm/vm/tlv_view.h"

namespace {

// The size includes the closing zero, so a cell text built in such a buffer holds at most 2,047
// bytes.
constexpr int32_t CELL_BUF = 2048;
// _docx_add_matrix() and _docx_add_data() give this one code in place of modCell's own result.
// _docx_add_trelm() passes modCell's result on unchanged.
constexpr int32_t CELL_FAILED = -16511;
constexpr char DEFAULT_FMT[] = "%12.0g";

// A string scalar that must be an array: string, 1 x 1, array, in that order.
bool string_array_scalar(void* p)
{
    // The cast below is valid only once this test has passed, so it must stay first. Callers
    // return without setting a result when the function gives false.
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    return tl_test_string(v) && tl_test_scalar(v) && tl_test_array(v);
}

const char* elem_text(const tl_matrix* v, int64_t k)
{
    // The data of a string matrix is an array of pointers, one for each element, stored row by
    // row, so k counts across the columns first.
    return tl_str_bytes(static_cast<void* const*>(v->data)[k]);
}

// The number format: fmt when it is a valid numeric, date or time format,
// else the default.
const char* number_format(const char* fmt)
{
    // The pointer returned is either fmt itself or the constant, never a copy, so it lives no
    // longer than the text that was passed in.
    return syn_fmt_parse(fmt, FMT_ALLOW_NUMERIC, nullptr) == 0 ? fmt : DEFAULT_FMT;
}

// newTable's border flag from the built-in's flag: 1 when that is omitted
// or 0 as a real number (0.5 is not 0).
int32_t table_b(double flag) { return flag == 0 ? 1 : 0; }

// Writes the rows x cols values (row by row), each rendered by fmt, into
// the cells from first_row, first_col on: 0, or the first non-zero result
// of modCell.
int32_t put_reals(int32_t doc, int32_t table, int32_t first_row, int32_t first_col, int32_t rows, int32_t cols,
                  const double* values, const char* fmt)
{
    char cell[CELL_BUF];
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) {
            // The index is widened to 64 bits before the multiplication, so a large matrix does
            // not overflow it. With 3 columns, i = 2 and j = 1 read values[7], the second value of
            // the third row.
            fmt_to_str_n(cell, CELL_BUF, fmt, values[int64_t(i) * cols + j]);
            // A positive result stops the fill just as a negative one does. Cells written before
            // that keep their text.
            if (int32_t rc = docx_jni_modCell(doc, table, first_row + i, first_col + j, 0, cell)) return rc;
        }
    return 0;
}

}  // namespace

// Looks the matrix up by name, makes a table with room for the wanted headers, writes the headers
// and then the values. The result is the table's id or a negative code. Once newTable has
// succeeded, a later failure leaves the table in the document, filled as far as it got.
void tlb__docx_add_matrix(int32_t m)
{
    // The pattern covers the first two arguments only. Arguments 3 to 6 are tested by hand below,
    // numbered from 1.
    docx_args a(m, "_docx_add_matrix()", "RS");
    if (!a.ok()) return;
    if (!string_array_scalar(tl_arg_any(m, 3))) return;
    int32_t colnames = 0, rownames = 0;
    double flag = 0;
    if (!docx_real_arg(tl_arg_any(m, 4), &colnames) || !docx_real_arg(tl_arg_any(m, 5), &rownames)) return;
    // An omitted argument leaves flag at 0, which table_b() turns into a border flag of 1.
    if (tl_arg_given(m, 6) && !tl_arg_real_scalar(tl_arg_any(m, 6), false, &flag)) return;
    const int32_t doc = a.i(0);
    const char* name = a.s(1);
    // Reducing the flags to bool makes them usable as offsets: a colnames of 5 still adds exactly
    // one row.
    const bool cn = colnames != 0, rn = rownames != 0;

    int32_t R = -1, C = -1;
    // Both sizes start at -1, so a lookup that returns 0 without setting the size is refused as
    // well. A size of 0 passes.
    if (mat_dim_by_ref(name, &R, 1) != 0 || R < 0 || mat_dim_by_ref(name, &C, 2) != 0 || C < 0) {
        a.finish(-111);
        return;
    }
    char fmt[CELL_BUF];
    // The format gets a buffer of its own, so the fill at the end does not read the argument's
    // string again.
    snprintf(fmt, sizeof fmt, "%s", number_format(elem_text(tl_arg(m, 3), 0)));
    // A 2 x 3 matrix with both kinds of names gives a table of 3 rows and 4 columns.
    const int32_t table = docx_jni_newTable(doc, R + cn, C + rn, -1, table_b(flag), 1);
    if (table < 0) {
        a.finish(table);
        return;
    }
    // Header cells: the stripes' names without their equations.
    auto headers = [&](int columns, int32_t count) {
        // Room for 260 bytes a name and one more byte: 3 names take 781 bytes.
        const int64_t size = int64_t(count) * 260 + 1;
        // The non-throwing form of new turns a lack of memory into the code -3900 instead of an
        // exception that would leave the built-in.
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size)]);
        // The extra element keeps the array from having length 0 when the matrix has no rows or
        // columns.
        std::unique_ptr<char*[]> names(new (std::nothrow) char*[static_cast<size_t>(count) + 1]);
        if (!buffer || !names) return -3900;
        // The pointers in names are used together with the text buffer handed over in the same
        // call, so both stay allocated until the loop below is done.
        if (mat_names_by_ref(name, names.get(), buffer.get(), static_cast<int32_t>(size), columns, 2) != 0) return -3001;
        for (int32_t k = 0; k < count; ++k) {
            // Column names go along row 1 and row names down column 1, each shifted past the other
            // header. With both flags set, the first column name lands in row 1, column 2, the
            // first row name in row 2, column 1, and the corner stays unwritten.
            const int32_t row = columns ? 1 : k + 1 + cn;
            const int32_t col = columns ? k + 1 + rn : 1;
            if (docx_jni_modCell(doc, table, row, col, 0, names[k]) != 0) return CELL_FAILED;
        }
        return 0;
    };
    if (cn) {
        if (int32_t rc = headers(1, C)) {
            a.finish(rc);
            return;
        }
    }
    if (rn) {
        if (int32_t rc = headers(0, R)) {
            a.finish(rc);
            return;
        }
    }
    // One element more than needed, so a matrix without cells still gets a valid array.
    std::unique_ptr<double[]> values(new (std::nothrow) double[static_cast<size_t>(int64_t(R) * C) + 1]);
    if (!values) {
        a.finish(-3900);
        return;
    }
    if (mat_values_by_ref(name, values.get()) != 0) {
        a.finish(-3001);
        return;
    }
    // The values start just past the headers, at row 2, column 2 when both are wanted. Whatever
    // non-zero result put_reals() gives is replaced by CELL_FAILED.
    a.finish(put_reals(doc, table, 1 + cn, 1 + rn, R, C, values.get(), fmt) ? CELL_FAILED : table);
}

int32_t docx_table_from_reals(int32_t doc, int32_t rows, int32_t cols, const double* values, const char* fmt,
                              int32_t b)
{
    // Neither fmt nor the sizes are checked here. The caller passes a format already tested by
    // number_format() and a border flag already converted by table_b().
    const int32_t table = docx_jni_newTable(doc, rows, cols, -1, b, 1);
    if (table < 0) return table;
    if (int32_t rc = put_reals(doc, table, 1, 1, rows, cols, values, fmt)) return rc;
    return table;
}

void tlb__docx_add_trelm(int32_t m)
{
    tl_bi_begin("_docx_add_trelm()");
    int32_t doc = 0;
    if (!docx_real_arg(tl_arg_any(m, 1), &doc)) return;
    void* pm = tl_arg_any(m, 2);
    if (!tl_test_matrix(pm)) return;
    auto* M = static_cast<tl_matrix*>(pm);
    // These tests come before any use of the sizes or the data, and the first that fails ends the
    // call without a result or a table.
    if (!tl_test_real_or_string(M) || !tl_test_array(M) || !docx_dims_ok(M)) return;
    if (!string_array_scalar(tl_arg_any(m, 3))) return;
    double flag = 0;
    if (tl_arg_given(m, 4) && !tl_arg_real_scalar(tl_arg_any(m, 4), false, &flag)) return;
    const int32_t b = table_b(flag);
    // The element type decides the path: numbers go through the shared kernel, strings are written
    // by the loop below. The format argument must be valid as a string in both cases but has an
    // effect on numbers only.
    if (M->cu2 == TL_REAL) {
        const char* fmt = number_format(elem_text(tl_arg(m, 3), 0));
        tl_result_real(m, docx_table_from_reals(doc, M->u1, M->u2, static_cast<const double*>(M->data), fmt, b));
        return;
    }
    const int32_t rows = M->u1, cols = M->u2;
    const int32_t table = docx_jni_newTable(doc, rows, cols, -1, b, 1);
    if (table < 0) {
        tl_result_real(m, table);
        return;
    }
    char cell[CELL_BUF];
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) {
            const void* s = static_cast<void* const*>(M->data)[int64_t(i) * cols + j];
            // A longer string loses its tail, cut between two characters and not inside one, so
            // the text stays valid UTF-8 if it was before.
            docx_copy_cut(cell, tl_str_bytes(s), static_cast<size_t>(tl_str_len(s)), CELL_BUF - 1);
            if (int32_t rc = docx_jni_modCell(doc, table, i + 1, j + 1, 0, cell)) {
                tl_result_real(m, rc);
                return;
            }
        }
    tl_result_real(m, table);
}

namespace {

// The observations a row of obs lists, walked in order with the selection
// applied: sel 0 none, -1 every listed variable a non-empty string, or the
// number of a variable whose value must not be 0.
struct data_walk {
    // The pointers are borrowed. Both the matrix and the list of variables have to outlive the
    // walk.
    const tl_matrix* obs;
    int32_t sel;
    // Variable numbers count from 1. The list is consulted only when sel is negative.
    const int32_t* vars;
    int32_t nvars;

    bool keeps(int64_t o) const
    {
        if (sel > 0) {
            // A string variable reads as missing, which is not 0.
            const auto v = static_cast<uint32_t>(sel);
            return !ds_is_numeric(ds_var_type(ds_current, v)) || ds_get_num(ds_current, v, static_cast<uint32_t>(o)) != 0;
        }
        if (sel == 0) return true;
        for (int32_t c = 0; c < nvars; ++c) {
            const auto v = static_cast<uint32_t>(vars[c]);
            const uint16_t t = ds_var_type(ds_current, v);
            if (ds_is_strl(t)) {
                int64_t len = 0;
                const char* text = ds_strl_text(ds_current, v, static_cast<uint32_t>(o), &len);
                // A strL holding a single zero byte counts as empty, the same as one of length 0.
                if (len == 0 || (len == 1 && text[0] == 0)) return false;
            } else if (!ds_is_str(t) || *ds_cell_ptr(ds_current, v, static_cast<uint32_t>(o)) == 0) {
                return false;  // a numeric cell reads as empty text
            }
        }
        return true;
    }
    // The kept rows, or -1 for an invalid row of obs or too many rows.
    int64_t count() const
    {
        int64_t total = 0;
        for (int32_t k = 0; k < obs->u1; ++k) {
            int64_t first = 0, last = 0;
            if (tl_ds_obs_range(obs, k, &first, &last)) return -1;
            // Both ends are included, and an observation listed by two rows of obs is counted
            // twice, as each() will also visit it twice.
            for (int64_t o = first; o <= last; ++o)
                if (keeps(o) && ++total > TL_DS_MAX_ROWS) return -1;
        }
        return total;
    }
    template <class F>
    bool each(F f) const
    {
        for (int32_t k = 0; k < obs->u1; ++k) {
            int64_t first = 0, last = 0;
            // The result can be ignored because count() has already refused an invalid row. The
            // two loops must keep the same observations, since the table is sized by count() and
            // filled by each().
            tl_ds_obs_range(obs, k, &first, &last);
            for (int64_t o = first; o <= last; ++o)
                if (keeps(o) && !f(o)) return false;
        }
        return true;
    }
};

// The text of variable v at observation o into cell (CELL_BUF bytes), as
// the document takes it (doc_text, counted in *cuts): false when the cell
// is to stay unwritten (an empty strL).
bool data_cell_text(uint32_t v, uint32_t o, char* cell, std::string& wide, const char** text, doc_text_cuts* cuts)
{
    // On return *text points into cell or into wide. Both are reused for the next cell, so the
    // text has to be handed to the document before the next call.
    const uint16_t t = ds_var_type(ds_current, v);
    *text = cell;
    if (ds_is_str(t)) {
        ds_get_str(ds_current, v, o, cell);
        // doc_text() returning true means that wide holds the text to use. Otherwise the bytes
        // already in cell are used as they are.
        if (doc_text(cell, std::strlen(cell), &wide, cuts)) *text = wide.c_str();
        return true;
    }
    if (ds_is_strl(t)) {
        int64_t len = 0;
        const char* s = ds_strl_text(ds_current, v, o, &len);
        if (len > 0 && s[len - 1] == 0) --len;  // a text strL keeps its terminator
        if (len <= 0) return false;
        // The length, not a zero byte, marks the end of a strL, so the bytes are copied into wide
        // to get a terminated string.
        if (!doc_text(s, static_cast<size_t>(len), &wide, cuts)) wide.assign(s, static_cast<size_t>(len));
        *text = wide.c_str();
        return true;
    }
    const double x = ds_get_num(ds_current, v, o);
    const char* set = ds_lbl + static_cast<int64_t>(v - 1) * DS_NAME_SIZE;
    // A value label is preferred. Without a label set on the variable, or without a label for this
    // value, the number is written in the variable's display format. The tables have fixed-width
    // entries and start at variable 1, hence v - 1.
    if (*set && vl_label_of(vl_find(set), cell, CELL_BUF - 1, CELL_BUF, x)) return true;
    fmt_to_str_n(cell, CELL_BUF, ds_fmt + static_cast<int64_t>(v - 1) * DS_FMT_SIZE, x);
    return true;
}

}  // namespace

// Tests the arguments, turns names or numbers into a list of variables, counts the kept
// observations to size the table and then walks them a second time to fill it. The order of the
// tests decides which error a call with several bad arguments reports, so moving one changes what
// the user sees.
void tlb__docx_add_data(int32_t m)
{
    tl_bi_begin("_docx_add_data()");
    int32_t doc = 0, varnames = 0, obsnos = 0;
    if (!docx_real_arg(tl_arg_any(m, 1), &doc) || !docx_real_arg(tl_arg_any(m, 2), &varnames) ||
        !docx_real_arg(tl_arg_any(m, 3), &obsnos))
        return;
    void* pv = tl_arg_any(m, 5);
    if (!tl_test_matrix(pv)) return;
    auto* vars = static_cast<tl_matrix*>(pv);
    if (!tl_test_real_or_string(vars) || !tl_test_array(vars) || !tl_test_rowvector(vars)) return;
    // With this many variables, the extra column for observation numbers would overflow the 32-bit
    // column count.
    if (vars->u2 == 2147483647) {
        tl_bi_fail(3300);
        return;
    }
    void* po = tl_arg_any(m, 4);
    if (!tl_test_matrix(po)) return;
    auto* obs = static_cast<tl_matrix*>(po);
    if (!tl_test_real(obs) || !tl_test_array(obs) || !docx_dims_ok(obs)) return;

    // Names are looked up exactly, without a message; a name that is no
    // variable ends the call with -3001 once the other arguments passed.
    std::vector<int32_t> named;
    bool unknown = false;
    if (vars->cu2 == TL_STRING) {
        for (int32_t k = 0; k < vars->u2; ++k) {
            const int32_t v = ds_var_lookup(elem_text(vars, k), 0, 0);
            if (v < 0) unknown = true;
            named.push_back(v);
        }
    }
    // A row of obs is a single observation or a first and last pair, so one or two columns are
    // accepted.
    if (obs->u2 != 1 && obs->u2 != 2) {
        tl_bi_fail(3203);
        return;
    }
    tl_matrix* sel = nullptr;
    if (tl_arg_given(m, 7)) {
        void* ps = tl_arg_any(m, 7);
        if (!tl_test_matrix(ps)) return;
        sel = static_cast<tl_matrix*>(ps);
        if (!tl_test_real_or_string(sel) || !tl_test_scalar(sel) || !tl_test_array(sel)) return;
    }
    double flag = 0;
    if (tl_arg_given(m, 6) && !tl_arg_real_scalar(tl_arg_any(m, 6), false, &flag)) return;
    if (unknown) {
        tl_result_real(m, -3001);
        return;
    }

    // The variable numbers.
    int32_t nvars = 0;
    int32_t* list = nullptr;
    if (vars->cu2 == TL_STRING) {
        nvars = static_cast<int32_t>(named.size());
        list = static_cast<int32_t*>(tl_alloc_work(int64_t(nvars) * 4));
        if (!list) {
            // The error code is cleared so that the failure is told by the built-in's result
            // alone.
            tl_errcode = 0;
            tl_result_real(m, -3900);
            return;
        }
        // An empty vector may have a null data pointer, which memcpy must not be given even for 0
        // bytes.
        if (nvars) std::memcpy(list, named.data(), named.size() * 4);
    } else {
        const int32_t count = tl_ds_varsel_count(vars);
        list = static_cast<int32_t*>(tl_alloc_work(int64_t(count) * 4));
        if (!list) {
            tl_errcode = 0;
            tl_result_real(m, -3900);
            return;
        }
        if (tl_ds_varsel_fill(&nvars, list, vars, count)) {
            // The list has no owner until hold is made below, so this path frees it by hand.
            free(list);
            tl_errcode = 0;
            tl_result_real(m, -3300);
            return;
        }
    }
    // From here on the list is freed on return, whichever way the function ends.
    std::unique_ptr<int32_t, decltype(&free)> hold(list, &free);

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
    // newTable needs the number of rows up front, so the observations are counted before anything
    // is added to the document.
    const int64_t rows = walk.count();
    if (rows < 0) {
        tl_result_real(m, -3300);
        return;
    }
    const bool vn = varnames != 0, on = obsnos != 0;
    // 10 kept observations of 3 variables with names and observation numbers give a table of 11
    // rows and 4 columns.
    const int32_t table = docx_jni_newTable(doc, static_cast<int32_t>(rows) + vn, nvars + on, -1, table_b(flag), 1);
    if (table < 0) {
        tl_result_real(m, table);
        return;
    }
    if (vn) {
        for (int32_t k = 0; k < nvars; ++k) {
            const char* name = ds_nam + static_cast<int64_t>(list[k] - 1) * DS_NAME_SIZE;
            // Unlike in put_reals(), only a negative result counts as a failure here.
            if (docx_jni_modCell(doc, table, 1, k + 1 + on, 0, name) < 0) {
                tl_result_real(m, CELL_FAILED);
                return;
            }
        }
    }
    char cell[CELL_BUF];
    std::string wide;
    // Counts across the whole fill, so one note after the walk covers all cells, also when the
    // walk stopped early.
    doc_text_cuts cuts;
    int32_t row = vn ? 2 : 1;
    const bool filled = walk.each([&](int64_t o) {
        const auto ob = static_cast<uint32_t>(o);
        if (on) {
            // The observation's number in the dataset is written, not the table row. With
            // observations 5 and 9 kept, the column shows 5 and 9.
            snprintf(cell, sizeof cell, "%lld", static_cast<long long>(o));
            if (docx_jni_modCell(doc, table, row, 1, 0, cell) < 0) return false;
        }
        for (int32_t k = 0; k < nvars; ++k) {
            const char* text = nullptr;
            // An empty strL leaves its cell as newTable made it, and the walk goes on with the
            // next variable.
            if (!data_cell_text(static_cast<uint32_t>(list[k]), ob, cell, wide, &text, &cuts)) continue;
            if (docx_jni_modCell(doc, table, row, k + 1 + on, 0, text) < 0) return false;
        }
        // The row moves on only for a kept observation, so skipped ones leave no gaps in the
        // table.
        ++row;
        return true;
    });
    doc_text_note(cuts, "a Word document");
    tl_result_real(m, filled ? table : CELL_FAILED);
}

void tlb__docx_table_fillmatrix(int32_t m)
{
    tl_bi_begin("_docx_table_fillmatrix()");
    // doc, x, s1, rowflag, rownames, colflag, colnames, s2, s3, y, s4
    constexpr char kinds[] = "RRSRVRVSSRS";
    // The arrays share the index of kinds, and argument k + 1 fills slot k. R stands for an
    // integer, S for a single string and V for a string vector, whose slots here stay unused.
    int32_t ints[11] = {};
    const char* texts[11] = {};
    std::string view_texts[11];
    for (int k = 0; k < 11; ++k) {
        void* p = tl_arg_any(m, k + 1);
        if (kinds[k] == 'R') {
            if (!docx_real_arg(p, &ints[k])) return;
            continue;
        }
        if (!tl_test_matrix(p)) return;
        auto* v = static_cast<tl_matrix*>(p);
        if (kinds[k] == 'V') {
            if (!tl_test_vector(v) || !tl_test_string(v) || !docx_dims_ok(v)) return;
            continue;
        }
        if (!tl_test_string(v) || !tl_test_scalar(v)) return;
        char buf[TL_VIEW_STRBUF + 1];
        // buf ends with this pass of the loop, so the text is copied into view_texts, which lives
        // until the Java call has returned.
        view_texts[k] = tlb_str_elem(v, 0, buf).p;
        texts[k] = view_texts[k].c_str();
    }
    // The texts of a name vector whose flag is set, each cut to 2,047 bytes.
    auto collect = [&](int k, std::vector<std::string>& out, std::vector<const char*>& ptrs) {
        const tl_matrix* v = tl_arg(m, k + 1);
        const int64_t n = int64_t(v->u1) * v->u2;
        char buf[TL_VIEW_STRBUF + 1];
        char cell[CELL_BUF];
        for (int64_t e = 0; e < n; ++e) {
            const tlb_sv t = tlb_str_elem(v, e, buf);
            docx_copy_cut(cell, t.p, static_cast<size_t>(t.n), CELL_BUF - 1);
            out.emplace_back(cell);
        }
        // The pointers are taken after the last string is in place. Growing the vector moves its
        // strings, which could leave earlier pointers dangling.
        for (const std::string& s : out) ptrs.push_back(s.c_str());
    };
    std::vector<std::string> rows, cols;
    std::vector<const char*> rowp, colp;
    // Without the flag the vector stays empty and its names are not passed, although the argument
    // has been tested like the others.
    if (ints[3]) collect(4, rows, rowp);
    if (ints[5]) collect(6, cols, colp);
    docx_matrix_call c{ints[0], ints[1], texts[2], ints[3], rowp.data(), static_cast<int32_t>(rowp.size()),
                       ints[5], colp.data(), static_cast<int32_t>(colp.size()), texts[7], texts[8], ints[9],
                       texts[10]};
    // The call structure only borrows the texts, which the local vectors and view_texts hold until
    // this returns.
    tl_result_real(m, docx_jni_tableAddMatrix(c));
}
