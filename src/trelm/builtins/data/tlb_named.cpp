// Named-object references, macros, c() values and the saved results as
// Trelm sees them; the scalar built-ins are in tlb_scalar.cpp and the
// command built-ins in tlb_orvel.cpp.
#include "trelm/builtins/data/tlb_named.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/mem_alloc.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "interp/expr/cvals.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "matrix/mat/mat_results_list.h"
#include "trelm/builtins/data/tlb_esample.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/data/tlb_named_internal.h"

namespace {

bool nm_is_blank(char c) { return c == ' ' || c == '\t'; }

// A name of 1 to 128 bytes without NUL bytes, copied into dst.
bool nm_take_name(const char* p, int64_t n, char* dst)
{
    // The upper bound is one below TL_OBJREF_NAME, so the closing NUL still fits in dst. An inner
    // NUL is refused because the later strcmp and lookup calls would see only the part before it.
    if (n < 1 || n > TL_OBJREF_NAME - 1 || memchr(p, 0, static_cast<size_t>(n))) return false;
    memcpy(dst, p, static_cast<size_t>(n));
    dst[n] = 0;
    return true;
}

// The whole text in the invalid-name message; gives 1.
int nm_bad_whole(const char* text, int64_t n)
{
    // The text need not end in a NUL, so it is copied into a string that does before it goes to
    // the message.
    syn_report_bad_name(std::string(text, static_cast<size_t>(n)).c_str());
    return 1;
}

// Parses owner[charname], with blanks allowed around each part. For "price[note1]" the owner scan
// stops at 5 and gives "price", the second scan runs from 6 to 11 and gives "note1", and only
// blanks may follow the bracket. "price[]" fails because nm_take_name refuses a length of zero,
// and "a[b" because the scan reaches n without finding "]".
int nm_parse_charref(const char* text, int64_t n, tl_objref* ref)
{
    int64_t i = 0;
    while (i < n && nm_is_blank(text[i])) ++i;
    const int64_t o0 = i;
    while (i < n && !nm_is_blank(text[i]) && text[i] != '[') ++i;
    if (i >= n || !nm_take_name(text + o0, i - o0, ref->name)) return nm_bad_whole(text, n);
    while (i < n && nm_is_blank(text[i])) ++i;
    if (i >= n || text[i] != '[') return nm_bad_whole(text, n);
    ++i;
    while (i < n && nm_is_blank(text[i])) ++i;
    const int64_t c0 = i;
    while (i < n && !nm_is_blank(text[i]) && text[i] != ']') ++i;
    if (i >= n || !nm_take_name(text + c0, i - c0, ref->sub_name)) return nm_bad_whole(text, n);
    while (i < n && nm_is_blank(text[i])) ++i;
    if (i >= n || text[i] != ']') return nm_bad_whole(text, n);
    for (++i; i < n; ++i)
        if (!nm_is_blank(text[i])) return nm_bad_whole(text, n);
    if (syn_check_name(ref->name, 1) || syn_check_name(ref->sub_name, 1)) return 1;
    // The owner must be an existing variable, except for _dta, which skips the lookup. The kind is
    // set only after this, so a refused reference keeps kind 0.
    if (strcmp(ref->name, "_dta") != 0 && syn_var_lookup_exact(ref->name, 0) <= 0) return 1;
    ref->kind = TL_REF_CHAR;
    return 0;
}

}  // namespace

int tl_parse_objref(const char* text, int64_t n, tl_objref* ref)
{
    // The kind stays 0 until everything has been accepted, so it is nonzero only after a
    // successful parse. The name fields may already be filled when 1 is returned, as with
    // e(sample).
    ref->kind = 0;
    ref->name[0] = ref->sub_name[0] = 0;
    // One "[" anywhere selects the characteristic form, even inside parentheses: "e(b[1])" is
    // split into "e(b" and "1", then refused for the ")" after the bracket.
    if (memchr(text, '[', static_cast<size_t>(n))) return nm_parse_charref(text, n, ref);

    int64_t i = 0;
    while (i < n && nm_is_blank(text[i])) ++i;
    if (i >= n) return nm_bad_whole(text, n);
    int32_t kind = TL_REF_PLAIN;
    bool paren = false;
    // Only a parenthesis in second position makes the first byte a namespace letter. Any letter
    // outside the four cases is an error, not a plain name, so "x(y)" is bad.
    if (n - i >= 2 && text[i + 1] == '(') {
        switch (text[i]) {
            case 'c': kind = TL_REF_C; break;
            case 'e': kind = TL_REF_E; break;
            case 'r': kind = TL_REF_R; break;
            case 's': kind = TL_REF_S; break;
            default: return nm_bad_whole(text, n);
        }
        paren = true;
        i += 2;
    }
    if (n - i >= 8 && memcmp(text + i, "return(", 7) == 0) {
        kind = TL_REF_RETURN;
        paren = true;
        i += 7;
    }
    int64_t end = n;
    while (end > i && nm_is_blank(text[end - 1])) --end;
    if (paren) {
        // At least one byte must stand before the closing parenthesis. For "r(mean)" i is 2 and
        // end is 7; end drops to 6 and the name is the four bytes from 2. For "r()" end - i is 1,
        // so it is refused here.
        if (end - i < 2 || text[end - 1] != ')') return nm_bad_whole(text, n);
        --end;
        while (end > i && nm_is_blank(text[end - 1])) --end;
    }
    // Blanks just inside the opening parenthesis stay and make the name bad.
    if (!nm_take_name(text + i, end - i, ref->name) || syn_check_name_sp(ref->name, 0)) return nm_bad_whole(text, n);
    if (kind == TL_REF_E && strcmp(ref->name, "sample") == 0) return 1;
    ref->kind = kind;
    return 0;
}

int tl_objref_check_write(int purpose, const tl_objref* ref)
{
    // The purpose matters only for s() results. Plain names, r(), return() and characteristics
    // pass for every purpose, and e() is judged by the exact, case-sensitive name.
    bool refused = ref->kind == TL_REF_C;
    if (ref->kind == TL_REF_E) {
        const char* n = ref->name;
        refused = strcmp(n, "b") == 0 || strcmp(n, "V") == 0 || strcmp(n, "sample") == 0 ||
                  (strcmp(n, "Cns") == 0 && set_version >= 1100);
    }
    if (ref->kind == TL_REF_S && purpose != TL_WRITE_MACRO) refused = true;
    if (!refused) return 0;
    tl_errcode = 3300;
    return 1;
}

// ---- shared argument helpers ------------------------------------------------------

bool tl_named_str_arg(tl_matrix* x, std::string* out)
{
    // The tests run before data is touched, because the cast below holds only for a string matrix
    // with an element. On failure *out is left as it was.
    if (!tl_test_matrix(x) || !tl_test_array(x) || !tl_test_string(x) || !tl_test_scalar(x)) return false;
    // String elements are pointers to blocks that carry their own length. The bytes are copied by
    // that length, so inner NULs survive into *out and callers have to deal with them.
    const void* b = static_cast<void**>(x->data)[0];
    out->assign(tl_str_bytes(b), static_cast<size_t>(tl_str_len(b)));
    return true;
}

bool tl_named_ref_arg(tl_matrix* x, tl_objref* ref)
{
    std::string text;
    if (!tl_named_str_arg(x, &text)) return false;
    if (tl_parse_objref(text.data(), static_cast<int64_t>(text.size()), ref)) return tl_bi_fail(3300);
    return true;
}

bool tl_named_category_arg(tl_matrix* x, int16_t* out)
{
    std::string text;
    if (!tl_named_str_arg(x, &text)) return false;
    // The word is looked up as a C string, so an inner NUL is refused first; otherwise "visible",
    // a NUL and more bytes would be taken as "visible".
    const int32_t c = memchr(text.data(), 0, text.size()) ? RES_NO_CATEGORY : res_category_of_word(text.c_str());
    if (c == RES_NO_CATEGORY) return tl_bi_fail(3300);
    *out = static_cast<int16_t>(c);
    return true;
}

// The category a put of m arguments gives: the third when there is one,
// else visible.
static bool tl_named_put_category(int32_t m, int16_t* out)
{
    *out = RES_ORDINARY;
    return !tl_arg_given(m, 3) || tl_named_category_arg(tl_arg(m, 3), out);
}

bool tl_named_target_arg(tl_matrix* x, int purpose, tl_objref* ref)
{
    return tl_named_ref_arg(x, ref) && !tl_objref_check_write(purpose, ref);
}

void tl_named_get_or_put(int32_t m, int purpose, bool (*fits)(const tl_matrix*), tl_named_get_fn get,
                         tl_named_put_fn put)
{
    // The first argument is only tested as a string here. When writing, it is parsed last, so a
    // wrong value or category is reported before a bad or read-only name, and put runs only once
    // every check has passed.
    tl_matrix* r = tl_arg(m, 1);
    std::string text;
    if (!tl_named_str_arg(r, &text)) return;
    tl_objref ref;
    if (!tl_arg_given(m, 2)) {
        if (tl_named_ref_arg(r, &ref)) get(m, ref);
        return;
    }
    tl_matrix* value = tl_arg(m, 2);
    // fits is the caller's own shape test; it runs after the array test and before the real test,
    // which fixes which error a doubly wrong value gives.
    if (!tl_test_matrix(value) || !tl_test_array(value) || !fits(value) || !tl_test_real(value)) return;
    int16_t category = RES_ORDINARY;
    if (!tl_named_put_category(m, &category)) return;
    if (!tl_named_target_arg(r, purpose, &ref)) return;
    put(m, ref, value, category);
}

void tl_named_category_result(int32_t m, int32_t (*find)(const tl_objref& ref), int32_t found)
{
    tl_objref ref;
    if (!tl_named_ref_arg(tl_arg(m, 1), &ref)) return;
    char text[16] = "visible";
    if (ref.kind == TL_REF_R || ref.kind == TL_REF_RETURN || ref.kind == TL_REF_E) {
        // find has to run first: res_found_category() takes no argument and reports on the result
        // just found. Plain names, s(), c() and characteristics are not searched and keep
        // "visible" whether or not the object exists.
        if (find(ref) == found)
            res_category_text(text, res_found_category());
        else
            text[0] = 0;
    }
    tl_result_str(m, text, static_cast<int64_t>(strlen(text)));
}

// Only 950 is turned into a failure; every other code, zero or not, gives true. tl_bi_fail itself
// returns false, which becomes the result.
bool tl_named_post_ok(int32_t rc) { return rc != 950 || tl_bi_fail(3900); }

// ---- c() and the clears ------------------------------------------------------------

void tlb_c(int32_t m)
{
    tl_bi_begin("c()");
    std::string name;
    if (!tl_named_str_arg(tl_arg(m, 1), &name)) return;
    const char* text = "";
    double number = 0;
    // The return code tells which output was filled: 1 the number, 2 the text. Any other code
    // gives an empty string, so an unknown name is not an error.
    const int k = set_cval(name.c_str(), &text, &number);
    if (k == 1)
        tl_result_real(m, number);
    else if (k == 2)
        tl_result_str(m, text, static_cast<int64_t>(strlen(text)));
    else
        tl_result_str(m, "", 0);
}

void tlb_ov_rclear(int32_t m)
{
    tl_bi_begin("ov_rclear()");
    res_r_clear();
    tl_result_empty(m);
}

void tlb_ov_eclear(int32_t m)
{
    tl_bi_begin("ov_eclear()");
    res_e_clear(0);
    // The hidden estimation-sample variable goes with the estimates.
    const int32_t others = ds_esample_last();
    // The count is compared as unsigned, so a negative one becomes very large and nothing is cut.
    // Otherwise the variables beyond the first others are removed.
    if (static_cast<uint32_t>(others) < ds_K) ds_trunc_vars(ds_current, static_cast<uint32_t>(others), 0);
    tl_result_empty(m);
}

void tlb_ov_sclear(int32_t m)
{
    tl_bi_begin("ov_sclear()");
    res_s_clear();
    tl_result_empty(m);
}

// ---- local macros -------------------------------------------------------------------

void tlb_ov_local(int32_t m)
{
    tl_bi_begin("ov_local()");
    std::string name;
    if (!tl_named_str_arg(tl_arg(m, 1), &name)) return;
    if (!tl_arg_given(m, 2)) {
        const char* v = nullptr;
        // Local macros are stored under their name with a leading underscore, so "i" is looked up
        // as "_i". The limit is 127 because the underscore brings the key to 128 bytes. A name
        // that fails these tests reads as "", while the writer below fails with 3300.
        if (!name.empty() && name.size() <= 127 && !memchr(name.data(), 0, name.size()))
            v = mac_find(("_" + name).c_str());
        if (!v) v = "";
        tl_result_str(m, v, static_cast<int64_t>(strlen(v)));
        return;
    }
    std::string contents;
    if (!tl_named_str_arg(tl_arg(m, 2), &contents)) return;
    char local[TL_OBJREF_NAME];
    if (name.size() > 128 || memchr(name.data(), 0, name.size())) {
        syn_report_bad_name(name.c_str());
        tl_bi_fail(3300);
        return;
    }
    if (syn_check_local_name(local, name.c_str())) {
        tl_bi_fail(3300);
        return;
    }
    // strlen cuts the contents at the first NUL and macrolen caps what remains. The new size is
    // never above the old one, so resize does not pad.
    contents.resize(std::min(strlen(contents.c_str()), static_cast<size_t>(macrolen)));
    if (!tl_named_post_ok(mac_set(local, contents.c_str()))) return;
    tl_result_empty(m);
}

// ---- global macros and the macro-like objects ----------------------------------------

namespace {

// Text of a result found as a macro, else "".
const char* nm_found_macro(int32_t code) { return code == RES_FOUND_MACRO ? res_found_macro() : ""; }

// Besides returning the code, the search sets what res_found_macro() and res_found_category()
// report, so callers read those straight afterwards, before another search.
int32_t nm_find_result(const tl_objref& ref)
{
    switch (ref.kind) {
        case TL_REF_R: return res_r_find(ref.name);
        case TL_REF_RETURN: return res_ret_find(ref.name);
        case TL_REF_E: return res_e_find(ref.name);
        case TL_REF_S: return res_s_find(ref.name);
        default: return RES_FOUND_NONE;
    }
}

// The writer of ov_global() and _ov_global(): abort set for ov_global().
void nm_global_put(int32_t m, bool abort)
{
    std::string contents;
    tl_matrix* r = tl_arg(m, 1);
    std::string text;
    if (!tl_named_str_arg(r, &text)) return;
    // Argument 2 is read without asking whether it was given: ov_global() tests for it first, and
    // the table row of _ov_global() asks for at least two arguments.
    if (!tl_named_str_arg(tl_arg(m, 2), &contents)) return;
    int16_t category = RES_ORDINARY;
    if (!tl_named_put_category(m, &category)) return;
    tl_objref ref;
    // Without abort, a reference that does not parse gives 3300 as an ordinary result. A read-only
    // target is different: the check below sets tl_errcode in both modes.
    if (tl_parse_objref(text.data(), static_cast<int64_t>(text.size()), &ref)) {
        if (abort) {
            tl_bi_fail(3300);
        } else {
            tl_result_real(m, 3300);
        }
        return;
    }
    if (tl_objref_check_write(TL_WRITE_MACRO, &ref)) return;
    // Contents stop at an inner NUL, as every macro text does.
    size_t cap = static_cast<size_t>(macrolen);
    // Characteristics have their own limit, one below dm_char_limit(), in place of macrolen.
    if (ref.kind == TL_REF_CHAR) cap = static_cast<size_t>(dm_char_limit() - 1);
    contents.resize(std::min(strlen(contents.c_str()), cap));
    const char* c = contents.c_str();
    int32_t rc = 0;
    // For r() and e() the old result of that name is dropped before the post, whatever its type.
    // c() references do not get here, since the write check refuses them.
    switch (ref.kind) {
        case TL_REF_PLAIN: rc = mac_set(ref.name, c); break;
        case TL_REF_R:
            res_r_drop(ref.name);
            rc = res_r_post_macro(ref.name, c, category);
            break;
        case TL_REF_RETURN: rc = res_ret_post_macro(ref.name, c, category); break;
        case TL_REF_E:
            res_e_drop(ref.name);
            rc = res_e_post_macro(ref.name, c, category);
            break;
        case TL_REF_S: rc = res_s_post_macro(ref.name, c); break;
        case TL_REF_CHAR: rc = dm_char_set(ref.name, ref.sub_name, c); break;
        default: break;
    }
    // A post that could not be made leaves the object absent: that is a
    // failure the caller must see.
    if (!tl_named_post_ok(rc)) return;
    if (abort)
        tl_result_empty(m);
    else
        tl_result_real(m, 0);
}

}  // namespace

void tlb_ov_global(int32_t m)
{
    tl_bi_begin("ov_global()");
    if (tl_arg_given(m, 2)) {
        nm_global_put(m, true);
        return;
    }
    tl_objref ref;
    if (!tl_named_ref_arg(tl_arg(m, 1), &ref)) return;
    const char* v = "";
    const char* cval = "";
    double number = 0;
    switch (ref.kind) {
        case TL_REF_PLAIN: v = mac_find(ref.name); break;
        case TL_REF_R:
        case TL_REF_RETURN:
        case TL_REF_E:
        // The search runs as the argument, before nm_found_macro reads the found text. A scalar or
        // matrix of that name reads as "".
        case TL_REF_S: v = nm_found_macro(nm_find_result(ref)); break;
        case TL_REF_C:
            // Only text values are taken; a numeric c() value makes set_cval give 1 and reads as
            // "".
            if (set_cval(ref.name, &cval, &number) == 2) v = cval;
            break;
        case TL_REF_CHAR: v = dm_char_ptr(ref.name, ref.sub_name); break;
        default: break;
    }
    // A lookup that finds nothing may leave v null, and strlen below needs a real string.
    if (!v) v = "";
    tl_result_str(m, v, static_cast<int64_t>(strlen(v)));
}

void tlb__ov_global(int32_t m)
{
    tl_bi_begin("_ov_global()");
    nm_global_put(m, false);
}

void tlb_ov_global_hcat(int32_t m)
{
    tl_bi_begin("ov_global_hcat()");
    tl_named_category_result(m, nm_find_result, RES_FOUND_MACRO);
}

std::span<const tlb_row> tlb_named_rows()
{
    // The table is static because the returned span only points at it and must stay valid after
    // the call. The last two numbers of a row bound the argument count, and handlers rely on the
    // lower one when they read arguments untested.
    static constexpr tlb_row rows[] = {
        // Macros, c() values, saved results and scalars; running commands.
        {"c", 1100, tlb_c, 0, 1, 1, 1},
        {"ov_rclear", 1101, tlb_ov_rclear, 0, 0, 0, 0},
        {"ov_eclear", 1102, tlb_ov_eclear, 0, 0, 0, 0},
        {"ov_sclear", 1103, tlb_ov_sclear, 0, 0, 0, 0},
        {"ov_local", 1104, tlb_ov_local, 0, 0, 1, 2},
        {"ov_global", 1105, tlb_ov_global, 0, 0, 1, 3, TLB_VIEWS_AS_ARRAYS},
        {"_ov_global", 1106, tlb__ov_global, 1, 1, 2, 3, TLB_VIEWS_AS_ARRAYS},
        {"ov_global_hcat", 1107, tlb_ov_global_hcat, 2, 1, 1, 1},
        {"ov_numscalar", 1108, tlb_ov_numscalar, 0, 0, 1, 3, TLB_VIEWS_AS_ARRAYS},
        {"ov_numscalar_hcat", 1109, tlb_ov_numscalar_hcat, 2, 1, 1, 1},
        {"ov_strscalar", 1110, tlb_ov_strscalar, 0, 0, 1, 2},
        {"orvel", 1111, tlb_orvel, 0, 0, 1, 3},
        {"_orvel", 1112, tlb__orvel, 1, 1, 1, 3},
        {"ov_macroexpand", 1113, tlb_ov_macroexpand, 2, 1, 1, 1},
        {"_ov_macroexpand", 1114, tlb__ov_macroexpand, 1, 1, 2, 2},
    };
    return rows;
}
