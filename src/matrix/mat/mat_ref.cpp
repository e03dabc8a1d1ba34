/*
 * Reads matrix references written as name, r(name), e(name) or return(name), and answers questions
 * about the matrix behind them: its size, values, row and column names, and equation ranges. A
 * reference becomes one string, a family letter followed by the name, which is then looked up in
 * that family. An e() matrix not found there may instead be built from the estimation results
 * under the temporary name "<mat1>". That name is a single slot, so whatever is needed from it
 * must be taken before another reference is resolved. Lookups switch mat_cur_kind and set it back
 * to OBJ_MATRIX, on error paths too.
 */
#include "matrix/mat/mat_ref.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/exec/program.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

// A reference is read as one token: parentheses do not split it.
constexpr char REF_DELIMS[] = " \\\"'`~:;,<>/?!@|#$%^&*-+=[]{}";
// The values of interp_run_class() that mat_ref_parse asks for in mode 2: the first for
// return(name), the second for e(name).
constexpr uint8_t RUN_CLASS_R = 1, RUN_CLASS_E = 3;
// "<" and ">" are in REF_DELIMS, so a reference typed by a user is not read as this name.
constexpr const char* REF_TEMP1 = "<mat1>";
constexpr int32_t REF_KIND_EST = RES_K_EST;
constexpr int32_t REF_EST_STRIPE = 49;

// Builds the internal form: "x" with letter m gives "mx", and r(table) gives "rtable". An overlong
// name is refused and not cut; out must have room for MAT_REF_SIZE characters.
int32_t ref_name_into(char* out, char letter, const char* name)
{
    if (strlen(name) > RES_NAME_MAX) return err_name(1, name);
    out[0] = letter;
    str_lcopy(out + 1, name, MAT_REF_SIZE - 1);
    return 0;
}

// The stripes of "<mat1>" from the e(b) column stripe "colnames".
int32_t copy_bstripe(int col)
{
    return ms_copy(REF_TEMP1, col ? 11 : 10, "colnames", REF_EST_STRIPE, 0);
}

// e(Cns)'s columns: those of e(b) and "_r", in equation "_Cns" when e(b)'s
// have equations.
int32_t cns_stripes(int32_t cols)
{
    ms_stripe* b = ms_find("colnames", REF_EST_STRIPE);
    if (!b) {
        // The older flat form is made a stripe first.
        if (ms_copy(REF_TEMP1, 10, "colnames", REF_EST_STRIPE, 0)) return 950;
        // The row stripe of "<mat1>" serves as a staging place here; the default row names set at
        // the end replace it.
        b = ms_find(REF_TEMP1, 10);
    }
    ms_stripe* s = ms_reset(REF_TEMP1, OBJ_MATRIX, 1, cols);
    if (!s || !b) return 950;
    // The last column is kept for "_r": with cols = 4 at most three names are copied. A shorter
    // e(b) stripe limits the count further.
    const int32_t n = std::min(ms_count(b), cols - 1);
    if (int32_t rc = ms_copy_elems(s, b, 0, n, 0)) return rc;
    if (int32_t rc = ms_append(s, ms_has_eqnames(b) ? "_Cns" : nullptr, 0, nullptr, "_r")) return rc;
    return ms_default_stripe(REF_TEMP1, OBJ_MATRIX, 0, "r");
}

// Resolves a reference to (letter kind, name): the family's matrix, or the
// estimation matrix materialised as "<mat1>". 0 with kind and name set; 1
// when it does not exist; other codes after their message.
int32_t ref_resolve(const char* text, int32_t* kind, std::string* name, std::string* ref_out)
{
    tok_cursor cur;
    tok_init(&cur, text);
    char ref[MAT_REF_SIZE];
    if (int32_t rc = mat_ref_parse(&cur, ref, 1)) return rc;
    *ref_out = ref;
    *kind = mat_kind_of(ref[0]);
    *name = ref + 1;
    // A matrix stored under the name wins; the estimation results are tried only when there is
    // none.
    if (obj_find_plain(ref + 1, *kind)) return 0;
    if (ref[0] == 'e') {
        // Null for names without an internal counterpart, and for Cns under an older version
        // setting, in which case the reference counts as not found.
        if (const char* internal = mat_est_internal_name(ref + 1)) {
            mat_cur_kind = REF_KIND_EST;
            const bool exists = obj_find_plain(internal, REF_KIND_EST) != nullptr;
            mat_cur_kind = OBJ_MATRIX;
            if (exists) {
                if (int32_t rc = mat_est_materialize(internal)) return rc;
                *kind = OBJ_MATRIX;
                *name = REF_TEMP1;
                return 0;
            }
        }
    }
    // No message is written for this code, so a caller can treat absence as an answer or report it
    // in its own words.
    return 1;
}

}  // namespace

// Reads one reference from the cursor into the letter form. Mode 0 accepts plain names only, mode
// 1 every form, and mode 2 refuses r(name) and allows return(name) and e(name) only while a
// program of the matching class runs (151 and 152 otherwise). On failure before the name is
// stored, out is an empty string.
int32_t mat_ref_parse(tok_cursor* cur, char* out, int mode)
{
    out[0] = '\0';
    tok_state start;
    tok_state_save(cur, &start);
    const std::string token = tok_next(cur, REF_DELIMS);
    if (token.empty()) return err_rc(198);
    // The parenthesis must follow directly: "r(x)" is a result reference, while "rows" and "r"
    // alone are plain matrix names.
    const bool paren = (token.size() > 1 && token[1] == '(' && (token[0] == 'r' || token[0] == 'e')) ||
                       token.compare(0, 7, "return(") == 0;
    if (!paren) {
        if (int32_t rc = syn_check_name(token.c_str(), 1)) return rc;
        return ref_name_into(out, 'm', token.c_str());
    }
    if (mode == 0) return err_rc(198);
    // Read again with the standard delimiters: the word, "(", name, ")".
    tok_state_restore(cur, &start);
    const std::string word = tok_next(cur, tok_delims_std);
    // Upper case R keeps return(x), "Rx", apart from r(x), "rx". Any other word is r or e here, as
    // the first reading made sure.
    const char letter = word == "return" ? 'R' : word[0];
    if (strcmp(tok_next(cur, tok_delims_std), "(") != 0) return err_rc(198);
    const std::string name = tok_next(cur, tok_delims_std);
    if (int32_t rc = syn_check_name(name.c_str(), 1)) return rc;
    if (strcmp(tok_next(cur, tok_delims_std), ")") != 0) return err_rc(198);
    if (mode == 2) {
        if (letter == 'r') return err_rc(198);
        if (letter == 'R' && interp_run_class() != RUN_CLASS_R) return err_rc(151);
        if (letter == 'e' && interp_run_class() != RUN_CLASS_E) return err_rc(152);
    }
    return ref_name_into(out, letter, name.c_str());
}

// Turns the letter form back into what a user would type: "eb" becomes "e(b)". Letters other than
// m, r and e come out as return(). buf needs MAT_REF_SIZE + 16 characters.
void mat_ref_text(char* buf, const char* ref)
{
    const char* fmt = ref[0] == 'm' ? "%s" : ref[0] == 'r' ? "r(%s)" : ref[0] == 'e' ? "e(%s)" : "return(%s)";
    snprintf(buf, MAT_REF_SIZE + 16, fmt, ref + 1);
}

// Puts a noun before the reference, as in "matrix e(b)"; buf needs MAT_REF_SIZE + 64 characters.
void mat_ref_describe(char* buf, const char* word, const char* ref)
{
    char text[MAT_REF_SIZE + 16];
    mat_ref_text(text, ref);
    snprintf(buf, MAT_REF_SIZE + 64, "%s %s", word, text);
}

int32_t mat_ref_not_found(const char* ref)
{
    char buf[MAT_REF_SIZE + 80];
    mat_ref_describe(buf, "matrix", ref);
    return err_not_found(buf);
}

int32_t scalar_ref_not_found(const char* ref)
{
    char buf[MAT_REF_SIZE + 80];
    mat_ref_describe(buf, "scalar", ref);
    return err_not_found(buf);
}

const char* mat_est_internal_name(const char* name) { return mat_est_internal_name_at(name, set_version); }

// Maps the public e() name to the name under which the estimation results keep the matrix. The
// comparison is case-sensitive, so "v" has no counterpart, and Cns exists only from version 1100
// on.
const char* mat_est_internal_name_at(const char* name, int32_t version)
{
    if (strcmp(name, "b") == 0) return "_b";
    if (strcmp(name, "V") == 0) return "VCE";
    if (strcmp(name, "Cns") == 0 && version >= 1100) return "Cns";
    return nullptr;
}

int32_t mat_est_materialize(const char* internal)
{
    // Widened before multiplying: a matsize of 50000 gives 2.5 billion cells, more than 32 signed
    // bits hold.
    const size_t n = static_cast<size_t>(set_matsize) * static_cast<size_t>(set_matsize);
    std::unique_ptr<double[]> ws(new (std::nothrow) double[n]);
    if (!ws) return err_rc(909);
    return mat_est_materialize_ws(internal, ws.get());
}

// Copies an estimation matrix into ws under the estimation kind, adjusts it there, then goes back
// to OBJ_MATRIX, stores it as "<mat1>" and gives it its names. ws must hold set_matsize x
// set_matsize values. The kept estimation matrix itself is not changed.
int32_t mat_est_materialize_ws(const char* internal, double* ws)
{
    const int32_t cls = est_last_class();
    if (cls == 0) {
        mat_cur_kind = OBJ_MATRIX;
        return err_rc(301);
    }
    mat_cur_kind = REF_KIND_EST;
    mat_handle h;
    mat_lookup(internal, &h);
    int32_t rows = h.rows, cols = h.cols;
    int32_t type = MAT_DENSE;
    enum { STRIPES_B, STRIPES_V, STRIPES_CNS, STRIPES_DEFAULT } names = STRIPES_DEFAULT;
    const bool est_names = obj_find_plain("colnames", REF_EST_STRIPE) != nullptr;
    // For error exits taken while the estimation kind is active; a bare return there would leave
    // later lookups in the wrong family.
    auto fail = [](int32_t rc) {
        mat_cur_kind = OBJ_MATRIX;
        return err_rc(rc);
    };
    if (strcmp(internal, "VCE") == 0) {
        // Rows in ws are set_matsize apart, so the size is tested before loading.
        if (rows > set_matsize || cols > set_matsize) return fail(908);
        if (!h.object || mat_load_ws(internal, ws)) return fail(301);
        // For these estimation classes the kept matrix still lacks a factor; it is applied to the
        // copy, and without the kept regression results there is no factor and the answer is 301.
        if (cls == 1 || cls == 2 || cls == 10) {
            if (!est_regress_kept()) return fail(301);
            const double factor = est_regress_factor();
            for (int32_t i = 0; i < rows; ++i)
                for (int32_t j = 0; j < cols; ++j) ws[static_cast<int64_t>(i) * set_matsize + j] *= factor;
        }
        type = MAT_SYMMETRIC;
        names = STRIPES_V;
    } else if (strcmp(internal, "_b") == 0) {
        if (rows > set_matsize || cols > set_matsize) return fail(908);
        // From version 6 on the coefficient matrix is laid out as one row: 3 x 4 becomes 1 x 12.
        // The size test above keeps rows * cols within ws.
        if (cls == EST_MLOGIT && set_version >= 600) {
            if (!h.object || mat_get_vec(internal, ws)) return fail(301);
            cols = rows * cols;
            rows = 1;
        } else if (!h.object || mat_load_ws(internal, ws)) {
            return fail(301);
        }
        names = STRIPES_B;
    } else if (strcmp(internal, "Cns") == 0) {
        if (rows > set_matsize || cols > set_matsize) return fail(908);
        // An absent constraint matrix gets a message naming e(Cns) instead of the general 301.
        if (!h.object) {
            mat_cur_kind = OBJ_MATRIX;
            return err_matrix_not_found("e(Cns)");
        }
        if (mat_load_ws(internal, ws)) return fail(301);
        names = STRIPES_CNS;
    } else {
        if (!h.object) {
            mat_cur_kind = OBJ_MATRIX;
            return err_matrix_not_found(internal);
        }
        if (rows > set_matsize || cols > set_matsize) return fail(908);
        if (mat_load_ws(internal, ws)) return fail(301);
    }
    mat_cur_kind = OBJ_MATRIX;
    // A vector stored as one row (class 4, version 6 on) has stride cols.
    void* stored = names == STRIPES_B && cls == EST_MLOGIT && set_version >= 600
                       ? mat_store_rowvec(REF_TEMP1, ws, 0, cols - 1)
                   : type == MAT_SYMMETRIC ? mat_store_sym(REF_TEMP1, ws, 0, cols - 1)
                                           : mat_store_full(REF_TEMP1, ws, rows, cols);
    // A null from the store is an error only when there were cells to store. An empty matrix is
    // created explicitly, so a shape such as 0 x 5 is kept.
    if (!stored && rows * cols > 0) return 950;
    if (!stored) {
        mat_handle t;
        if (!mat_create(&t, REF_TEMP1, MAT_DENSE, rows, cols)) return 950;
    }
    int32_t rc = 0;
    // Default names serve matrices without a special naming rule and results that have no
    // "colnames" stripe. Class 25 is excepted and goes on to the copying below even without one.
    if (names == STRIPES_DEFAULT || (!est_names && names != STRIPES_DEFAULT && est_last_class() != 25)) {
        rc = ms_set_default_names(REF_TEMP1, OBJ_MATRIX);
    } else if (names == STRIPES_V) {
        // A variance matrix carries the coefficient names on both sides: rows first, then columns.
        rc = copy_bstripe(0);
        if (!rc) rc = copy_bstripe(1);
    } else if (names == STRIPES_B) {
        rc = copy_bstripe(1);
        // Before version 6 the matrix keeps its rows and columns, and the equation part of the
        // copied column names is dropped.
        if (!rc && cls == EST_MLOGIT && set_version < 600) ms_clear_eqinfo(ms_find(REF_TEMP1, 11));
        if (!rc) rc = ms_default_stripe(REF_TEMP1, OBJ_MATRIX, 0, "y");
    } else {
        rc = cns_stripes(cols);
    }
    return rc;
}

// Asks for rows (what = 1), columns (2) or the number of cells (other values). For a missing
// matrix *out is -1 and the return is 1, without a message; on other errors *out is left alone.
int32_t mat_dim_by_ref(const char* text, int32_t* out, int what)
{
    int32_t kind;
    std::string name, ref;
    const int32_t rc = ref_resolve(text, &kind, &name, &ref);
    if (rc == 1) {
        *out = -1;
        return 1;
    }
    if (rc) return rc;
    mat_cur_kind = kind;
    mat_handle h;
    mat_lookup(name.c_str(), &h);
    mat_cur_kind = OBJ_MATRIX;
    *out = what == 1 ? h.rows : what == 2 ? h.cols : h.rows * h.cols;
    return 0;
}

// values needs room for rows * cols numbers, which mat_dim_by_ref tells beforehand. The matrix is
// resolved again here, so an estimation matrix is built once for each of the two calls.
int32_t mat_values_by_ref(const char* text, double* values)
{
    int32_t kind;
    std::string name, ref;
    if (int32_t rc = ref_resolve(text, &kind, &name, &ref)) return rc;
    mat_cur_kind = kind;
    mat_handle h;
    mat_lookup(name.c_str(), &h);
    mat_cur_kind = OBJ_MATRIX;
    mat_copy_out(&h, values);
    return 0;
}

namespace {

// The texts of a reference's stripe, each element's text in turn: the
// reference and its options read from cur; *quoted says that the quoted
// option wrote every text in quotes.
int32_t stripe_texts(tok_cursor* cur, int columns, int what, std::vector<std::string>* texts, bool* quoted = nullptr)
{
    texts->clear();
    const char* rest = tok_rest(cur);
    while (*rest == ' ') ++rest;
    const bool open_paren = *rest == '(';
    tok_state start;
    tok_state_save(cur, &start);
    // This first reading only looks for an opening parenthesis without its closing one, as in "r(
    // x)", where the blank ends the token at "r(". That gives 132; the cursor is then set back for
    // the real parse.
    const std::string first = tok_next(cur, REF_DELIMS);
    if (first.find('(') != std::string::npos && first.find(')') == std::string::npos) return err_rc(132);
    tok_state_restore(cur, &start);
    char ref[MAT_REF_SIZE];
    if (int32_t rc = mat_ref_parse(cur, ref, 1)) return rc;
    int quoting = 0, slash = 0;
    if (!open_paren) {
        // Everything up to the end of the text is taken as options, with commas skipped, so an
        // unknown word after the reference is an error.
        for (;;) {
            const std::string opt = tok_next(cur, tok_delims_std);
            if (opt.empty()) break;
            if (opt == ",") continue;
            if (tok_abbrev_match(opt.c_str(), "quoted", 1)) quoting = 2;
            else if (tok_abbrev_match(opt.c_str(), "slash", 5)) slash = 1;
            else return err_not_allowed(opt.c_str());
        }
    }
    if (quoted) *quoted = quoting != 0;
    int32_t kind;
    std::string name, ref_text;
    // ref_resolve parses text, not the letter form, so the reference is written out again: "Rx"
    // becomes "return(x)".
    std::string text = ref[0] == 'm' ? std::string(ref + 1)
                       : ref[0] == 'R' ? "return(" + std::string(ref + 1) + ")"
                                       : std::string(1, ref[0]) + "(" + (ref + 1) + ")";
    const int32_t rc = ref_resolve(text.c_str(), &kind, &name, &ref_text);
    if (rc == 1) {
        char shown[MAT_REF_SIZE + 16];
        mat_ref_text(shown, ref);
        return err_matrix_not_found(shown);
    }
    if (rc) return rc;
    // The stripe is looked up with the resolved kind and name, which for a built estimation matrix
    // are OBJ_MATRIX and "<mat1>".
    const int32_t skind = columns ? mat_colstripe_kind(kind) : mat_rowstripe_kind(kind);
    const ms_stripe* s = ms_find(name.c_str(), skind);
    mat_cur_kind = kind;
    mat_handle h;
    mat_lookup(name.c_str(), &h);
    mat_cur_kind = OBJ_MATRIX;
    // The matrix, not the stripe, sets the number of texts; elements beyond a shorter stripe come
    // out empty.
    const int32_t n = columns ? h.cols : h.rows;
    std::vector<char> one(static_cast<size_t>(MS_EQ_MAX + MS_LABEL_MAX + MS_SPEC_NAME_MAX + 64));
    for (int32_t i = 0; i < n; ++i) {
        if (s && i < ms_count(s)) {
            if (int32_t r = ms_text(s, i, i + 1, what, quoting, slash, one.data(), one.size())) return r;
            texts->emplace_back(one.data());
        } else {
            // A matrix without names shows empty texts.
            texts->emplace_back();
        }
    }
    return 0;
}

}  // namespace

// Packs the names one after another into buffer, each with its terminating zero, and points
// pointers[i] at its start. "x1" and "x2" take 6 bytes and start at 0 and 3. pointers needs one
// entry for each row or column; 1000 is returned, without a message, when size is too small, and
// the entries before that point are already filled.
int32_t mat_names_by_ref(const char* text, char** pointers, char* buffer, int32_t size, int columns, int what)
{
    tok_cursor cur;
    tok_init(&cur, text);
    std::vector<std::string> texts;
    if (int32_t rc = stripe_texts(&cur, columns, what, &texts)) return rc;
    int64_t at = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const int64_t len = static_cast<int64_t>(texts[i].size()) + 1;
        if (at + len > size) return 1000;
        memcpy(buffer + at, texts[i].c_str(), static_cast<size_t>(len));
        pointers[i] = buffer + at;
        at += len;
    }
    return 0;
}

// Writes the names as one blank-separated list into dst, which must hold macrolen characters. dst
// is empty when the reference or its options fail, but may hold the first part of the list when
// 1000 is returned.
int32_t mat_stripe_text_by_ref(tok_cursor* cur, char* dst, int columns, int what)
{
    dst[0] = '\0';
    std::vector<std::string> texts;
    bool quoted = false;
    if (int32_t rc = stripe_texts(cur, columns, what, &texts, &quoted)) return rc;
    size_t pos = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        // The list is read back word by word: an element holding a blank
        // goes in quotes, compound ones when it holds a double quote.
        std::string t = texts[i];
        if (!quoted && t.find(' ') != std::string::npos)
            t = t.find('"') != std::string::npos ? "`\"" + t + "\"'" : "\"" + t + "\"";
        if (i && str_buf_putc(dst, static_cast<size_t>(macrolen), &pos, ' ')) return err_rc(1000);
        if (str_buf_puts(dst, static_cast<size_t>(macrolen), &pos, t.c_str(), 0, 0)) return err_rc(1000);
    }
    return 0;
}

// Finds the elements of one equation and gives them as zero-based inclusive positions. An empty
// spec means the first equation, "#2" the second, and other text is an equation name. *first and
// *last are set only on success.
int32_t mat_eq_range_spec(tok_cursor* /*cur*/, int32_t* first, int32_t* last, const char* spec, const ms_stripe* s)
{
    int32_t n = 0;
    if (!spec || !*spec) {
        n = 0;
    } else if (spec[0] == '#') {
        char* end = nullptr;
        const double v = strtod(spec + 1, &end);
        // Refuses "#" alone, trailing characters as in "#2x", and fractions as in "#1.5".
        if (end == spec + 1 || *end || v != static_cast<double>(static_cast<int32_t>(v))) return err_rc(198);
        n = static_cast<int32_t>(v) - 1;
    } else {
        int32_t f = 0, e = 0;
        // The colon makes the text an equation specification, so it is not matched as the name of
        // a single element.
        const std::string text = std::string(spec) + ":";
        if (ms_find_range(s, text.c_str(), 1, &f, &e)) return err_eq_not_found(spec);
        *first = f;
        *last = e - 1;
        return 0;
    }
    int32_t f = 0, e = 0;
    // n counts from 0 and the call from 1, so "#2" passes through n = 1 and asks for 2. The end
    // returned lies one past the range, hence e - 1.
    if (ms_eq_range(s, n + 1, 1, &f, &e)) return err_eq_not_found(spec);
    *first = f;
    *last = e - 1;
    return 0;
}
