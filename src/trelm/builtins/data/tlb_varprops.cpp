// Variable names, storage types, formats, labels and value-label names
// from Trelm, the tests of names and formats, and variable lists expanded
// as commands expand them.
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/fv/fv_varlist.h"
#include "trelm/builtins/data/tlb_varprops.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/vlabels.h"
#include "interp/syntax/names.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"
#include "trelm/builtins/data/tlb_esample.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"

namespace {

// Valid only for a matrix that holds its own strings; elements of a view must go through
// vp_elem_text.
void** vp_slots(const tl_matrix* v) { return static_cast<void**>(v->data); }
// Variables are numbered from 1 and each has a slot of fixed width, so variable 3 starts at 2 *
// DS_NAME_SIZE. The product is made in 64 bits.
char* vp_name_slot(int32_t v) { return ds_nam + static_cast<int64_t>(v - 1) * DS_NAME_SIZE; }
char* vp_fmt_slot(int32_t v) { return ds_fmt + static_cast<int64_t>(v - 1) * DS_FMT_SIZE; }
char* vp_vlab_slot(int32_t v) { return ds_lbl + static_cast<int64_t>(v - 1) * DS_NAME_SIZE; }

std::string vp_elem_text(const tl_matrix* v, int64_t k)
{
    // cu3 marks a view, whose text is fetched through a buffer. Otherwise the element carries its
    // own length and may hold NUL bytes, which is why callers test for them before using c_str().
    if (v->cu3) {
        char buf[TL_VIEW_STRBUF];
        return tl_view_get_str_lin(v, k, buf);
    }
    const void* e = vp_slots(v)[k];
    return std::string(tl_str_bytes(e), static_cast<size_t>(tl_str_len(e)));
}

// A 1 x 1 string array: its text; false with the code set.
bool vp_str1_arg(tl_matrix* a, std::string* out)
{
    // The tests run in this order and stop at the first that fails, so element 0 is read only from
    // a 1 x 1 string.
    if (!tl_test_matrix(a) || !tl_test_array(a) || !tl_test_string(a) || !tl_test_scalar(a)) return false;
    *out = vp_elem_text(a, 0);
    return true;
}

// The one-variable argument: its number, or 0 with the code set.
int32_t vp_var_arg(tl_matrix* a)
{
    if (!tl_test_matrix(a) || !tl_test_array(a) || !tl_test_scalar(a)) return 0;
    if (a->cu2 == TL_STRING) {
        const std::string name = vp_elem_text(a, 0);
        // A name with a NUL byte would be looked up by its first part alone; the negative number
        // sends it to the same 3500 as an unknown name.
        const int32_t v = name.find('\0') == std::string::npos ? syn_var_lookup_exact(name.c_str(), 1) : -111;
        if (v < 1) return tl_bi_fail(3500), 0;
        return v;
    }
    if (a->cu2 != TL_REAL) return tl_bi_fail(3255), 0;
    const double x = static_cast<const double*>(a->data)[0];
    // Missing values and NaN become 0, which the range test below refuses with 3300; x != x is
    // true only for NaN.
    const int32_t v = x >= MV_SYS || x != x ? 0 : tl_round_int(x);
    if (v < 1 || v > static_cast<int32_t>(ds_K) || tl_ds_is_marker(v)) return tl_bi_fail(3300), 0;
    return v;
}

bool vp_is_strvar(int32_t v) { return ds_is_string(ds_typ[v - 1]); }

bool vp_valid_name(const std::string& s, bool blanks)
{
    // The checkers see a C string, so a NUL byte has to be ruled out first. They return 0 for a
    // good name.
    if (s.find('\0') != std::string::npos) return false;
    return (blanks ? syn_check_name_sp(s.c_str(), 0) : syn_check_name(s.c_str(), 0)) == 0;
}

bool vp_is_str_type_name(const std::string& s)
{
    // "str5" and "str20" match; "str" is too short, "str05" starts its number with 0 and "str1a"
    // has a letter after it. "strL" does not match here but is in the reserved list of
    // vp_is_varname.
    if (s.size() < 4 || s.compare(0, 3, "str") != 0 || s[3] < '1' || s[3] > '9') return false;
    for (size_t i = 4; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

bool vp_is_varname(const std::string& s)
{
    static const char* const reserved[] = {"with",     "using",  "if",   "in",   "%",     "=",     ",",
                                           "_pred",    "_b",     "_n",   "_N",   "float", "double", "int",
                                           "long",     "_uniform", "_coef", "_rc", "_pi",  "byte",  "strL",
                                           "_cons"};
    if (!vp_valid_name(s, true) || s.size() > 128) return false;
    // The comparison is by case, which is why both "_n" and "_N" are listed.
    for (const char* r : reserved)
        if (s == r) return false;
    return !vp_is_str_type_name(s);
}

void vp_fmt_check(int32_t m, int allowed, const char* name)
{
    tl_bi_begin(name);
    std::string s;
    if (!vp_str1_arg(tl_arg(m, 1), &s)) return;
    // A text that is no format is a normal answer of 0; an error code comes only from an argument
    // that is not a string scalar.
    const bool ok = s.find('\0') == std::string::npos && syn_fmt_parse(s.c_str(), allowed, nullptr) == 0;
    tl_result_real(m, ok ? 1 : 0);
}

// The elements of a string row joined by blanks, read by the varlist
// parser into b with the given specification. The parser's return code
// (its message printed); 103 when the list is longer than the parser takes.
int32_t vp_parse_list(const tl_matrix* names, syn_block* b, const syn_cmd_spec& spec, bool whole_line = false)
{
    // Tested before the text is built, so an overlong list costs no joining.
    if (names->u2 > maxmaxvar + 1) return err_rc(103);
    std::string text;
    for (int32_t k = 0; k < names->u2; ++k) {
        if (k) text += ' ';
        // The elements are pieces of one text, not single names: "a" and "b c" are read as the
        // list a b c.
        text += vp_elem_text(names, k);
    }
    // The tokenizer gets a C string, and a NUL byte would silently end the list there.
    if (text.find('\0') != std::string::npos) return err_rc(198);
    // The reset must come before the specification and the range are set, as it would undo them.
    // The range then covers all observations.
    syn_block_reset(b);
    syn_cmd_spec_apply(b, spec);
    b->in_first = 1;
    b->in_last = static_cast<int32_t>(ds_N);
    tok_cursor cur;
    tok_init(&cur, text.c_str());
    if (!whole_line) {
        if (const int32_t rc = syn_parse_varlist(&cur, b, static_cast<int32_t>(ds_K))) return rc;
        // The varlist parser stops where the list ends, so a token left over means the text was
        // more than a list.
        if (*tok_next(&cur, tok_delims_std)) return err_rc(198);
        return 0;
    }
    // The standard parser: a required varlist and nothing else, so that
    // options are reported as not allowed.
    const syn_cmd_spec line{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = 1,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = SYN_REFUSED,
    };
    return syn_parse_as(&cur, b, line);
}

// The text of element k: operators kept.
const char* vp_element_text(const syn_block* b, int32_t k)
{
    return syn_tsvar_text(syn_var_tsop(b, k), syn_var_base(b, k));
}

tl_matrix* vp_list_texts(const syn_block* b)
{
    tl_matrix* r = tl_new_matrix(TL_STRING, 1, b->vl_n);
    if (!r) return nullptr;
    for (int32_t k = 0; k < b->vl_n; ++k) {
        // Each text is copied into the result before the next one is asked for, so t need not
        // outlive its turn of the loop.
        const char* t = vp_element_text(b, k);
        if (tl_str_set(vp_slots(r), k, t, static_cast<int64_t>(strlen(t)))) {
            tl_free_matrix(r);
            tl_errcode = 3900;
            return nullptr;
        }
    }
    return r;
}

}  // namespace

void tlb_ov_varname(int32_t m)
{
    tl_bi_begin("ov_varname()");
    tl_matrix* k = tl_arg(m, 1);
    // No array test is made: a view is accepted, as the numbers are read through tl_real_at,
    // unless tl_view_no_opvars refuses it.
    if (!tl_test_matrix(k) || !tl_test_real(k) || !tl_test_rowvector(k) || tl_view_no_opvars(k)) return;
    bool source = false;
    if (tl_arg_given(m, 2)) {
        double x;
        if (!tl_arg_real_scalar(tl_arg(m, 2), false, &x)) return;
        source = x != 0;
    }
    const int32_t n = k->u2;
    std::vector<int32_t> vars(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // All numbers are resolved before the result is made, so one bad number fails the whole
        // call with 3300.
        vars[size_t(i)] = tl_ds_var_number(tl_real_at(k, i));
        if (vars[size_t(i)] == 0) {
            tl_errcode = 3300;
            return;
        }
    }
    tl_matrix* r = tl_new_matrix(TL_STRING, 1, n);
    if (!r) return;
    for (int32_t i = 0; i < n; ++i) {
        const char* name = vp_name_slot(vars[size_t(i)]);
        // With the second argument nonzero, a variable that has a nonempty "tsrevar"
        // characteristic is shown by that text; the others keep their own name.
        const char* mark = source ? dm_char_ptr(name, "tsrevar") : nullptr;
        const char* t = mark && *mark ? mark : name;
        if (tl_str_set(vp_slots(r), i, t, static_cast<int64_t>(strlen(t)))) {
            tl_free_matrix(r);
            tl_errcode = 3900;
            return;
        }
    }
    tl_result_replace(m, r);
}

void tlb_ov_vartype(int32_t m)
{
    tl_bi_begin("ov_vartype()");
    const int32_t v = vp_var_arg(tl_arg(m, 1));
    // The code is already set when the number is 0, so the handlers just return.
    if (!v) return;
    const char* t = dm_stype_name(ds_typ[v - 1]);
    tl_result_str(m, t, static_cast<int64_t>(strlen(t)));
}

void tlb_ov_isnumvar(int32_t m)
{
    tl_bi_begin("ov_isnumvar()");
    const int32_t v = vp_var_arg(tl_arg(m, 1));
    if (!v) return;
    tl_result_real(m, ds_is_numeric(ds_typ[v - 1]) ? 1 : 0);
}

void tlb_ov_isstrvar(int32_t m)
{
    tl_bi_begin("ov_isstrvar()");
    const int32_t v = vp_var_arg(tl_arg(m, 1));
    if (!v) return;
    tl_result_real(m, vp_is_strvar(v) ? 1 : 0);
}

void tlb_ov_varrename(int32_t m)
{
    tl_bi_begin("ov_varrename()");
    const int32_t v = vp_var_arg(tl_arg(m, 1));
    if (!v) return;
    std::string name;
    if (!vp_str1_arg(tl_arg(m, 2), &name)) return;
    if (!vp_valid_name(name, true)) {
        tl_errcode = 3500;
        return;
    }
    // Names in use are refused, and that includes the variable's own present name.
    if (syn_var_index(name.c_str()) > 0) {
        tl_errcode = 3300;
        return;
    }
    if (const int32_t rc = dm_rename_var(static_cast<uint32_t>(v), name.c_str())) {
        // The return code of the rename is passed on as it is, unlike the fixed codes above.
        tl_errcode = rc;
        return;
    }
    tl_result_empty(m);
}

void tlb_ov_varformat(int32_t m)
{
    tl_bi_begin("ov_varformat()");
    const int32_t v = vp_var_arg(tl_arg(m, 1));
    if (!v) return;
    if (!tl_arg_given(m, 2)) {
        tl_result_str(m, vp_fmt_slot(v), static_cast<int64_t>(strlen(vp_fmt_slot(v))));
        return;
    }
    std::string fmt;
    if (!vp_str1_arg(tl_arg(m, 2), &fmt)) return;
    // The format has to suit the variable: a string format on a numeric variable fails with 3300,
    // and so does the reverse.
    const int allowed = vp_is_strvar(v) ? FMT_ALLOW_STRING : FMT_ALLOW_NUMERIC;
    if (fmt.find('\0') != std::string::npos || fmt.size() > FMT_TEXT_MAX ||
        syn_fmt_parse(fmt.c_str(), allowed, nullptr)) {
        tl_errcode = 3300;
        return;
    }
    snprintf(vp_fmt_slot(v), DS_FMT_SIZE, "%s", fmt.c_str());
    // The slot is written directly, so the change has to be counted here; the same goes for
    // vl_change_count in tlb_ov_varvaluelabel.
    ++fmt_change_count;
    tl_result_empty(m);
}

void tlb_ov_varlabel(int32_t m)
{
    tl_bi_begin("ov_varlabel()");
    const int32_t v = vp_var_arg(tl_arg(m, 1));
    if (!v) return;
    if (!tl_arg_given(m, 2)) {
        // Room for a label of 320 bytes and its NUL, the same limit the write below uses.
        char buf[321];
        ds_get_varlabel(static_cast<uint32_t>(v), buf);
        tl_result_str(m, buf, static_cast<int64_t>(strlen(buf)));
        return;
    }
    std::string label;
    if (!vp_str1_arg(tl_arg(m, 2), &label)) return;
    // The label ends at its first NUL byte or after 320 bytes, whichever comes first. Without a
    // NUL, find gives npos and the 320 wins.
    label = label.substr(0, std::min(label.find('\0'), size_t(320)));
    // Filled by the call and not looked at: a shortened label is no error.
    bool cut = false;
    ds_set_varlabel(static_cast<uint32_t>(v), label.c_str(), &cut);
    tl_result_empty(m);
}

void tlb_ov_varvaluelabel(int32_t m)
{
    tl_bi_begin("ov_varvaluelabel()");
    const int32_t v = vp_var_arg(tl_arg(m, 1));
    if (!v) return;
    if (!tl_arg_given(m, 2)) {
        tl_result_str(m, vp_vlab_slot(v), static_cast<int64_t>(strlen(vp_vlab_slot(v))));
        return;
    }
    std::string name;
    if (!vp_str1_arg(tl_arg(m, 2), &name)) return;
    // Only the write asks for a numeric variable; reading the name works for both types.
    if (!ds_is_numeric(ds_typ[v - 1])) {
        tl_errcode = 181;
        return;
    }
    // An empty name is accepted and clears the slot. A nonempty one is checked only as a name, not
    // for whether such a label is defined.
    if (!name.empty() && !vp_valid_name(name, true)) {
        tl_errcode = 3300;
        return;
    }
    snprintf(vp_vlab_slot(v), DS_NAME_SIZE, "%s", name.c_str());
    ++vl_change_count;
    tl_result_empty(m);
}

void tlb_ov_isname(int32_t m)
{
    tl_bi_begin("ov_isname()");
    std::string s;
    if (!vp_str1_arg(tl_arg(m, 1), &s)) return;
    // A blank is ruled out separately, and the reserved words of vp_is_varname are not consulted
    // here.
    tl_result_real(m, s.find(' ') == std::string::npos && vp_valid_name(s, false) ? 1 : 0);
}

void tlb_ov_isvarname(int32_t m)
{
    tl_bi_begin("ov_isvarname()");
    std::string s;
    if (!vp_str1_arg(tl_arg(m, 1), &s)) return;
    tl_result_real(m, vp_is_varname(s) ? 1 : 0);
}

void tlb_ov_isfmt(int32_t m) { vp_fmt_check(m, FMT_ALLOW_ANY, "ov_isfmt()"); }
void tlb_ov_isnumfmt(int32_t m) { vp_fmt_check(m, FMT_ALLOW_NUMERIC, "ov_isnumfmt()"); }
void tlb_ov_isstrfmt(int32_t m) { vp_fmt_check(m, FMT_ALLOW_STRING, "ov_isstrfmt()"); }

// fvok decides whether factor-variable terms are read; the parse tables of
// level 0 are freed whatever the result.
void tlb__ov_varlist(int32_t m)
{
    tl_bi_begin("_ov_varlist()");
    tl_matrix* names = tl_arg(m, 1);
    if (!tl_test_matrix(names) || !tl_test_string(names) || !tl_test_rowvector(names)) return;
    double fvok, tsok;
    // Both flags are tested before either is read, since tl_real_at below takes element 0.
    for (int k : {2, 3}) {
        tl_matrix* a = tl_arg(m, k);
        if (!tl_test_matrix(a) || !tl_test_scalar(a) || !tl_test_real(a) || !tl_test_array(a)) return;
    }
    fvok = tl_real_at(tl_arg(m, 2), 0);
    tsok = tl_real_at(tl_arg(m, 3), 0);
    syn_local_block b;
    if (b.init_rc()) {
        tl_errcode = 3900;
        return;
    }
    // A zero flag refuses the operators or factor terms, so a list that uses them makes the parser
    // return an error code.
    const syn_cmd_spec spec{
        .tsops = static_cast<uint8_t>(tsok != 0 ? 0 : SYN_REFUSED),
        .factor_vars = static_cast<uint8_t>(fvok != 0 ? 1 : SYN_REFUSED),
        .existing = 1,
    };
    const int32_t rc = vp_parse_list(names, b.get(), spec);
    fvl::fv_free_level(b.get(), 0);
    // The parser's code is the function's value, not an error of the call: a bad list gives a
    // nonzero number and the caller goes on.
    tl_result_real(m, rc);
}

// One element per expanded column: the levels are found over 1..N, the
// terms expanded, and each column named as a stripe element (1b.x, L.y).
void tlb__ov_ivarlist(int32_t m)
{
    tl_bi_begin("_ov_ivarlist()");
    tl_matrix* names = tl_arg(m, 1);
    if (!tl_test_matrix(names) || !tl_test_string(names) || !tl_test_rowvector(names)) return;
    syn_local_block b;
    if (b.init_rc()) {
        tl_errcode = 3900;
        return;
    }
    const syn_cmd_spec spec{.tsops = 0, .factor_vars = 1, .existing = 1};
    tl_matrix* r = nullptr;
    // The expansion runs only on a list that parsed. Whichever step fails, the call ends with
    // 3598, not with the parser's own code.
    if (vp_parse_list(names, b.get(), spec) || fvl::fv_varlist_expand(b.get(), -1, 0, 1)) {
        tl_errcode = 3598;
    } else if (!fvl::fv_varlist_table(b.get())) {
        // Without a table the parsed elements are the columns, and their texts are used as they
        // stand.
        r = vp_list_texts(b.get());
    } else {
        const fvl::fv_toc* t = fvl::fv_varlist_table(b.get());
        const int32_t n = t->ncols;
        r = tl_new_matrix(TL_STRING, 1, n);
        if (!r) tl_errcode = 3900;
        std::string line(static_cast<size_t>(macrolen) + 1, '\0');
        for (int32_t i = 0; r && i < n; ++i) {
            // The buffer is reused for each column; clearing its first byte keeps an earlier text
            // from showing if a term writes nothing.
            line[0] = '\0';
            fvl::fv_term_text(t, i, line.data(), line.size(), 1, 0);
            const size_t len = strlen(line.c_str());
            if (tl_str_set(vp_slots(r), i, line.c_str(), static_cast<int64_t>(len))) {
                tl_free_matrix(r);
                // Ends the loop and keeps the freed matrix from being handed over as the result
                // below.
                r = nullptr;
                tl_errcode = 3900;
            }
        }
    }
    // The table t points to is read until the loop ends, so this must stay after it; it also runs
    // after a failed parse or expansion.
    fvl::fv_free_level(b.get(), 0);
    if (r) tl_result_replace(m, r);
}

void tlb__ov_unab(int32_t m)
{
    tl_bi_begin("_ov_unab()");
    tl_matrix* s = tl_arg(m, 1);
    if (!tl_test_matrix(s) || !tl_test_scalar(s) || !tl_test_string(s)) return;
    tl_matrix* nn = tl_arg_given(m, 2) ? tl_arg(m, 2) : nullptr;
    if (nn && (!tl_test_matrix(nn) || !tl_test_vector(nn) || !tl_test_string(nn))) return;

    // New names may appear in the list as if they were variables: they are
    // made for the parse and removed after it.
    const uint32_t K0 = ds_K;
    const int32_t counter0 = ds_change_count;
    // New variables are added at the end, so cutting back to K0 removes exactly those made here.
    // Restoring the counter keeps the dataset from counting as changed. It must run on each path
    // after this point.
    auto unmake = [&] {
        if (ds_K > K0) ds_trunc_vars(ds_current, K0, 0);
        ds_change_count = counter0;
    };
    int32_t rc = 0;
    if (nn) {
        const int64_t count = nn->u1 > nn->u2 ? nn->u1 : nn->u2;
        if (count > maxmaxvar + 1) rc = err_rc(103);
        // Stops at the first bad name. A name that is already a variable is left alone, and so is
        // one repeated in the list, since its first copy has been made by then.
        for (int64_t k = 0; k < count && !rc; ++k) {
            const std::string name = vp_elem_text(nn, k);
            if (name.find(' ') != std::string::npos || name.find('\0') != std::string::npos)
                rc = syn_report_bad_name(name.c_str());
            else if (!(rc = syn_check_name(name.c_str(), 1)) && syn_var_index(name.c_str()) == 0)
                rc = syn_newvar_unchecked(name.c_str(), ST_BYTE);
        }
    }
    syn_local_block b;
    if (!rc && b.init_rc()) rc = 950;
    if (!rc) {
        const syn_cmd_spec spec{.tsops = 0, .factor_vars = SYN_REFUSED, .existing = 1};
        // The full-line parser is used here, so an option after the list is reported as such.
        rc = vp_parse_list(s, b.get(), spec, true);
    }
    tl_matrix* r = nullptr;
    if (!rc) {
        // The texts must be taken before unmake(), while the new variables that the list refers to
        // still exist.
        r = vp_list_texts(b.get());
        if (!r) {
            unmake();
            return;
        }
    }
    unmake();
    // The expanded list replaces the contents of the caller's first argument; r then has the old
    // contents and is freed. After a failed parse the argument is unchanged.
    if (r) tl_swap_contents(s, r), tl_free_matrix(r);
    tl_result_real(m, rc);
}

std::span<const tlb_row> tlb_varprops_rows()
{
    // Static because the returned span only points at the table. The last two counts are the
    // smallest and largest number of arguments, so a handler that tests tl_arg_given for argument
    // 2 needs 1 and 2 here.
    static constexpr tlb_row rows[] = {
        {"ov_varname", 1518, tlb_ov_varname, 2, 3, 1, 2},
        {"ov_vartype", 1519, tlb_ov_vartype, 2, 1, 1, 1},
        {"ov_isnumvar", 1520, tlb_ov_isnumvar, 1, 1, 1, 1},
        {"ov_isstrvar", 1521, tlb_ov_isstrvar, 1, 1, 1, 1},
        {"ov_varrename", 1522, tlb_ov_varrename, 0, 0, 2, 2},
        {"ov_varformat", 1523, tlb_ov_varformat, 0, 0, 1, 2},
        {"ov_varlabel", 1524, tlb_ov_varlabel, 0, 0, 1, 2},
        {"ov_varvaluelabel", 1525, tlb_ov_varvaluelabel, 0, 0, 1, 2},
        {"ov_isname", 1526, tlb_ov_isname, 1, 1, 1, 1},
        {"ov_isvarname", 1527, tlb_ov_isvarname, 1, 1, 1, 1},
        {"ov_isfmt", 1528, tlb_ov_isfmt, 1, 1, 1, 1},
        {"ov_isnumfmt", 1529, tlb_ov_isnumfmt, 1, 1, 1, 1},
        {"ov_isstrfmt", 1530, tlb_ov_isstrfmt, 1, 1, 1, 1},
        {"_ov_varlist", 1531, tlb__ov_varlist, 0, 1, 3, 3, TLB_VIEWS_AS_ARRAYS},
        {"_ov_ivarlist", 1532, tlb__ov_ivarlist, 2, 3, 1, 1},
        {"_ov_unab", 1533, tlb__ov_unab, 0, 0, 1, 2},
    };
    return rows;
}
