// The string built-ins that rewrite, split and convert text: substitution,
// regular expressions (one state shared with the expression language),
// tokens, numbers to text and back, abbreviations, soundex codes, names,
// and the token scanner under the library's parser objects. The kernels
// are the expression language's, so both languages answer alike.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cctype>
#include <new>
#include <string>
#include <vector>

#include "core/fmt.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/strl.h"
#include "interp/expr/expr_ops_regex.h"
#include "interp/expr/expr_strings.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/tsops.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_strarg.h"
#include "trelm/builtins/strings/tlb_string.h"
#include "trelm/vm/tlv_copy.h"
#include "unicode/loc_tables.h"

// Named, so that its helpers stay apart from other files' in a batched build.
namespace tlb_strconv_local {
namespace {

// Tests arguments 1 to m in order and stops at the first that fails. Callers run it before they
// use what tl_arg returns as a tl_matrix.
bool all_matrices(int32_t m)
{
    for (int32_t k = 1; k <= m; ++k)
        if (!tl_test_matrix(tl_arg_any(m, k))) return false;
    return true;
}

// Brings a view's values up to date before they are read; a value with cu3 equal to 0 passes at
// once. False means that the error code is set and the caller only has to return.
bool refreshed(const tl_matrix* v)
{
    if (v->cu3 == 0) return true;
    const int rc = tl_view_refresh(v);
    return rc == 0 || tl_bi_fail(rc);
}

// Builds a string r x c result by f(i, j, &text); false from f means
// memory ran out.
template <class F>
tl_matrix* build_str(int32_t r, int32_t c, F f)
{
    // Elements are filled row by row, (i, j) going to slot i * c + j: in a 2 x 3 result (1, 2) is
    // slot 5. f runs once per slot in that order, which b_tokens depends on.
    tl_matrix* res = tl_new_matrix(TL_STRING, r, c);
    if (!res) return nullptr;
    std::string text;
    for (int32_t i = 0; i < r; ++i)
        for (int32_t j = 0; j < c; ++j) {
            // The buffer is reused, so it is cleared for each element. An f that returns true
            // without touching it therefore produces an empty string.
            text.clear();
            if (!f(i, j, text) || !tlb_str_put(res, int64_t(i) * c + j, text.data(), static_cast<int64_t>(text.size()))) {
                // A code that is already set is kept, and 3900 is the fallback. The half-built
                // matrix is freed here, so callers just test for null.
                if (!tl_errcode) tl_errcode = 3900;
                tl_free_matrix(res);
                return nullptr;
            }
        }
    return res;
}

// ---- subinstr(), subinword() -------------------------------------------------------

template <bool word>
void b_subin(int32_t m)
{
    tl_bi_begin(word ? "subinword()" : "subinstr()");
    if (!all_matrices(m)) return;
    // The count is optional. A null a[3] stands for its absence, and the loop then passes MV_SYS
    // as the count.
    tl_matrix* a[4] = {tl_arg(m, 1), tl_arg(m, 2), tl_arg(m, 3), tl_arg_given(m, 4) ? tl_arg(m, 4) : nullptr};
    for (int k = 0; k < 3; ++k)
        if (!tl_test_string(a[k])) return;
    if (a[3] && (!tl_test_real(a[3]) || !refreshed(a[3]))) return;
    int32_t r, c;
    // Arguments of different shapes are brought to a common r x c; tl_bcast_index then finds the
    // element of each that belongs to (i, j).
    if (!tlb_elem_shape(a, a[3] ? 4 : 3, &r, &c)) return;
    // Three elements are in use at once and each may live in the buffer it was given, so every
    // string argument needs a buffer of its own.
    char b0[TL_VIEW_STRBUF + 1], b1[TL_VIEW_STRBUF + 1], b2[TL_VIEW_STRBUF + 1];
    tl_matrix* res = build_str(r, c, [&](int32_t i, int32_t j, std::string& out) {
        const tlb_sv s = tlb_str_elem(a[0], tl_bcast_index(r, c, i, j, a[0]), b0);
        const tlb_sv f = tlb_str_elem(a[1], tl_bcast_index(r, c, i, j, a[1]), b1);
        const tlb_sv t = tlb_str_elem(a[2], tl_bcast_index(r, c, i, j, a[2]), b2);
        const double cnt = a[3] ? tl_real_at(a[3], tl_bcast_index(r, c, i, j, a[3])) : MV_SYS;
        strl_gso* gs = expr_str_make(false, s.p, s.n);
        strl_gso* gf = expr_str_make(false, f.p, f.n);
        strl_gso* gt = expr_str_make(false, t.p, t.n);
        // The kernel runs only when all three blocks were made. Otherwise res1 stays null, the
        // lambda returns false and build_str gives up.
        strl_gso* res1 = gs && gf && gt ? expr_subinstr(gs, gf, gt, word ? 1 : 0, cnt) : nullptr;
        if (res1) {
            // The bytes are copied out before the releases below, because b points into the block
            // behind res1.
            const expr_bytes b = expr_str_view(res1);
            out.assign(b.p, static_cast<size_t>(b.n));
        }
        // When the kernel hands back gs itself, the release of gs below covers it; releasing res1
        // as well would give the same block up twice.
        if (res1 && res1 != gs) strl_gso_release(res1);
        strl_gso_release(gs);
        strl_gso_release(gf);
        strl_gso_release(gt);
        return res1 != nullptr;
    });
    if (res) tl_result_replace(m, res);
}

// ---- Regular expressions -----------------------------------------------------------

void b_regexm(int32_t m)
{
    tl_bi_begin("regexm()");
    if (!all_matrices(m)) return;
    tl_matrix* a[2] = {tl_arg(m, 1), tl_arg(m, 2)};
    if (!tl_test_string(a[0]) || !tl_test_string(a[1])) return;
    int32_t r, c;
    if (!tlb_elem_shape(a, 2, &r, &c)) return;
    tl_matrix* res = tl_new_matrix(TL_REAL, r, c);
    if (!res) return;
    auto* out = static_cast<double*>(res->data);
    char b0[TL_VIEW_STRBUF + 1], b1[TL_VIEW_STRBUF + 1];
    for (int32_t i = 0; i < r; ++i)
        for (int32_t j = 0; j < c; ++j) {
            const tlb_sv s = tlb_str_elem(a[0], tl_bcast_index(r, c, i, j, a[0]), b0);
            const tlb_sv re = tlb_str_elem(a[1], tl_bcast_index(r, c, i, j, a[1]), b1);
            // Elements are matched row by row, so the match state left for regexs() is that of the
            // last element, not the first.
            out[int64_t(i) * c + j] = expr_regexm_text({s.p, static_cast<size_t>(s.n)}, {re.p, static_cast<size_t>(re.n)});
        }
    if (tl_break_poll()) {
        tl_free_matrix(res);
        return;
    }
    tl_result_replace(m, res);
}

void b_regexr(int32_t m)
{
    tl_bi_begin("regexr()");
    if (!all_matrices(m)) return;
    tl_matrix* a[3] = {tl_arg(m, 1), tl_arg(m, 2), tl_arg(m, 3)};
    for (tl_matrix* v : a)
        if (!tl_test_string(v)) return;
    int32_t r, c;
    if (!tlb_elem_shape(a, 3, &r, &c)) return;
    char b0[TL_VIEW_STRBUF + 1], b1[TL_VIEW_STRBUF + 1], b2[TL_VIEW_STRBUF + 1];
    int32_t broke = 0;
    tl_matrix* res = build_str(r, c, [&](int32_t i, int32_t j, std::string& out) {
        const tlb_sv s = tlb_str_elem(a[0], tl_bcast_index(r, c, i, j, a[0]), b0);
        const tlb_sv re = tlb_str_elem(a[1], tl_bcast_index(r, c, i, j, a[1]), b1);
        const tlb_sv t = tlb_str_elem(a[2], tl_bcast_index(r, c, i, j, a[2]), b2);
        int32_t rc = 0;
        const bool ok = expr_regexr_text({s.p, static_cast<size_t>(s.n)}, {re.p, static_cast<size_t>(re.n)},
                                         {t.p, static_cast<size_t>(t.n)}, &out, &rc);
        // The codes are gathered and judged after the loop, so a break reported by an early
        // element is not lost when later ones succeed.
        broke |= rc;
        return ok;
    });
    if (!res) return;
    // A break, seen inside an element or polled for here, discards the finished matrix, so the
    // caller gets the error and no partial answer.
    if (broke || tl_break_poll()) {
        tl_free_matrix(res);
        tl_errcode = TL_ERR_BREAK;
        return;
    }
    tl_result_replace(m, res);
}

// Subexpression k of the last regexm() (its messages printed when there is
// none).
std::string subexpression(double k)
{
    // No such subexpression gives an empty string, which callers store like any other text.
    // Otherwise the bytes are copied, since g is released before the return.
    strl_gso* g = expr_regexs(k);
    if (!g) return {};
    const expr_bytes b = expr_str_view(g);
    std::string s(b.p, static_cast<size_t>(b.n));
    strl_gso_release(g);
    return s;
}

void b_regexs(int32_t m)
{
    tl_bi_begin("regexs()");
    if (tl_arg_given(m, 1)) {
        double n;
        if (!tl_arg_real_scalar(tl_arg_any(m, 1), false, &n)) return;
        // A fraction is cut toward zero, so 1.9 asks for subexpression 1; a missing value is
        // handed on unchanged.
        const std::string s = subexpression(mv_is_missing(n) ? n : std::trunc(n));
        tl_result_str(m, s.data(), static_cast<int64_t>(s.size()));
        return;
    }
    // Here the core is called for a count, with no texts to match. At least one column is made: a
    // count of 0 gives a 1 x 1 result with subexpression 0, and a count of 3 gives subexpressions
    // 0, 1 and 2.
    int32_t k = static_cast<int32_t>(expr_regex_core(nullptr, nullptr, nullptr, -101));
    if (k < 1) k = 1;
    tl_matrix* res = build_str(1, k, [&](int32_t, int32_t j, std::string& out) {
        out = subexpression(j);
        return true;
    });
    if (res) tl_result_replace(m, res);
}

// ---- tokens() -------------------------------------------------------------------------

// A string 1 x 1 argument: matrix, string and 1 x 1 tests in that order.
bool str_scalar(void* e, std::string* out)
{
    if (!tl_test_matrix(e)) return false;
    auto* v = static_cast<tl_matrix*>(e);
    if (!tl_test_string(v) || !tl_test_scalar(v)) return false;
    char buf[TL_VIEW_STRBUF + 1];
    const tlb_sv t = tlb_str_elem(v, 0, buf);
    // Copied, because t may point into buf, which ends with this call.
    out->assign(t.p, static_cast<size_t>(t.n));
    return true;
}

void b_tokens(int32_t m)
{
    tl_bi_begin("tokens()");
    std::string s, p = " ";
    if (!str_scalar(tl_arg_any(m, 1), &s)) return;
    if (tl_arg_given(m, 2) && !str_scalar(tl_arg_any(m, 2), &p)) return;
    // The cut at the first NUL applies to both strings, so anything after a NUL is neither split
    // nor used as a parsing character.
    s.resize(std::strlen(s.c_str()));
    p.resize(std::strlen(p.c_str()));
    // The tokenizer reads NUL-terminated text: one pass to count, one to store.
    auto* cur = new (std::nothrow) tok_cursor;
    if (!cur) {
        tl_errcode = 3900;
        return;
    }
    int32_t count = 0;
    tok_init(cur, s.c_str());
    while (*tok_next(cur, p.c_str())) ++count;
    // Counting has used the cursor up, so it must be set to the start again. s and p have to be
    // the same in both passes, or the second would not yield count tokens.
    tok_init(cur, s.c_str());
    // The indexes are ignored: each call takes the next token, which is right because build_str
    // fills a single row from left to right. A text without tokens gives a 1 x 0 result.
    tl_matrix* res = build_str(1, count, [&](int32_t, int32_t, std::string& out) {
        const char* t = tok_next(cur, p.c_str());
        // A token that starts with a double quote is stored without that opening quote.
        out = t[0] == '"' ? t + 1 : t;
        return true;
    });
    delete cur;
    if (res) tl_result_replace(m, res);
}

// ---- Numbers to text and back ---------------------------------------------------------

void b_strofreal(int32_t m)
{
    tl_bi_begin("strofreal()");
    if (!tl_test_matrix(tl_arg_any(m, 1))) return;
    tl_matrix* x = tl_arg(m, 1);
    if (!tl_test_real(x)) return;
    tl_matrix* f = nullptr;
    tl_matrix* a[2] = {x, nullptr};
    // Without a format argument the result has the shape of x; with one, x and the formats are
    // broadcast against each other.
    int32_t r = x->u1, c = x->u2;
    if (tl_arg_given(m, 2)) {
        if (!tl_test_matrix(tl_arg_any(m, 2))) return;
        f = tl_arg(m, 2);
        if (!tl_test_string(f)) return;
        a[1] = f;
        if (!tlb_elem_shape(a, 2, &r, &c)) return;
    }
    if (!refreshed(x)) return;
    // The setting is switched off while the numbers are formatted, so that the text does not
    // depend on it. There is no return between here and the line that restores it, and a failed
    // build_str restores it too.
    const uint8_t saved_dp = set_dp_comma;
    set_dp_comma = 0;
    char fbuf[TL_VIEW_STRBUF + 1];
    // Static keeps the buffer off the stack. Each element overwrites it, so the text is copied
    // into out before the next one.
    static char out_buf[OUT_FMTBUF_SIZE + 1];
    tl_matrix* res = build_str(r, c, [&](int32_t i, int32_t j, std::string& out) {
        std::string fmt = "%9.0g";
        if (f) {
            const tlb_sv t = tlb_str_elem(f, tl_bcast_index(r, c, i, j, f), fbuf);
            // At most 200 bytes of the format are used, and the next line cuts them at a NUL, as
            // the format functions take NUL-terminated text.
            fmt.assign(t.p, static_cast<size_t>(std::min<int64_t>(t.n, 200)));
            fmt.resize(std::strlen(fmt.c_str()));
            // An invalid format is not an error: its element stays an empty string and the others
            // are still formatted.
            if (syn_fmt_parse(fmt.c_str(), FMT_ALLOW_NUMERIC, nullptr) != 0) return true;
        }
        const char* text = fmt_to_str_n(out_buf, sizeof out_buf, fmt.c_str(), tl_real_at(x, tl_bcast_index(r, c, i, j, x)));
        while (*text == ' ') ++text;
        out = text;
        return true;
    });
    set_dp_comma = saved_dp;
    if (res) tl_result_replace(m, res);
}

// Converts the strings of argument 1 into argument 2 and returns how many failed. The strings
// "1.5", " 7 " and "x" store 1.5, 7 and . and return 1.
void b_strtoreal_put(int32_t m)
{
    tl_bi_begin("_strtoreal()");
    if (!tl_test_matrix(tl_arg_any(m, 1))) return;
    tl_matrix* s = tl_arg(m, 1);
    if (!tl_test_string(s) || !tl_test_matrix(tl_arg_any(m, 2))) return;
    tl_matrix* dst = tl_arg(m, 2);
    // The texts first: dst may be s itself.
    const int64_t n = int64_t(s->u1) * s->u2;
    std::vector<double> vals(static_cast<size_t>(n));
    double failed = 0;
    char buf[TL_VIEW_STRBUF + 1];
    std::string text;
    for (int64_t k = 0; k < n; ++k) {
        const tlb_sv t = tlb_str_elem(s, k, buf);
        int64_t a = 0, e = t.n;
        while (a < e && t.p[a] == ' ') ++a;
        while (e > a && t.p[e - 1] == ' ') --e;
        double v = MV_SYS;
        // Blank text, and text still longer than 500 bytes once trimmed, counts as failed without
        // reaching the converter.
        if (e == a || e - a > 500) {
            ++failed;
        } else {
            // A NUL inside the text would hide what follows it from the converter. The comparison
            // of sizes below turns such text down, so "12", a NUL and "x" do not pass as 12.
            text.assign(t.p + a, static_cast<size_t>(e - a));
            // A number beyond the doubles' range does not convert either.
            if (syn_str_to_num(text.c_str(), &v, 1) != 0 || text.size() != std::strlen(text.c_str()) ||
                !std::isfinite(v) || (mv_is_missing(v) && mv_letter(v) > 26)) {
                // v may already hold a value when one of the later tests fails, so it is set back
                // to missing.
                v = MV_SYS;
                ++failed;
            }
        }
        vals[static_cast<size_t>(k)] = v;
    }
    // Read before the resize, which changes s as well when s and dst are the same matrix.
    const int32_t rows = s->u1, cols = s->u2;
    // dst is left alone up to this point, so an argument error leaves its contents as they were.
    if (tl_resize(dst, TL_REAL, 0, rows, cols) != 0) {
        if (!tl_errcode) tl_errcode = 3900;
        return;
    }
    if (n > 0) std::memcpy(dst->data, vals.data(), static_cast<size_t>(n) * sizeof(double));
    tl_result_real(m, failed);
}

void b_abbrev(int32_t m)
{
    tl_bi_begin("abbrev()");
    if (!all_matrices(m)) return;
    tl_matrix* a[2] = {tl_arg(m, 1), tl_arg(m, 2)};
    // The widths are read straight from data below, which is why both arguments must pass the
    // array test first.
    if (!tl_test_array(a[0]) || !tl_test_array(a[1])) return;
    if (!tl_test_string(a[0]) || !tl_test_real(a[1])) return;
    int32_t r, c;
    if (!tlb_elem_shape(a, 2, &r, &c)) return;
    char buf[TL_VIEW_STRBUF + 1];
    tl_matrix* res = build_str(r, c, [&](int32_t i, int32_t j, std::string& out) {
        const tlb_sv s = tlb_str_elem(a[0], tl_bcast_index(r, c, i, j, a[0]), buf);
        const double n = static_cast<const double*>(a[1]->data)[tl_bcast_index(r, c, i, j, a[1])];
        out.assign(s.p, static_cast<size_t>(s.n));
        // An empty text or a missing width returns the text whole, before the cut at a NUL that
        // the abbreviation needs.
        if (s.n == 0 || mv_is_missing(n)) return true;
        out.resize(std::strlen(out.c_str()));
        out = syn_tsname_abbrev(out.c_str(), tlb_str_int(n));
        return true;
    });
    if (res) tl_result_replace(m, res);
}

// An edit of each element's text that may make it longer: in the
// argument's own slots when it is a temporary, else into a new matrix.
template <class Edit>
void map_grow(int32_t m, tl_matrix* s, Edit edit)
{
    const int64_t n = int64_t(s->u1) * s->u2;
    const bool in_place = tl_is_sole_array(s);
    tl_matrix* res = in_place ? s : tl_new_matrix(TL_STRING, s->u1, s->u2);
    if (!res) return;
    char buf[TL_VIEW_STRBUF + 1];
    std::string work;
    for (int64_t k = 0; k < n; ++k) {
        const tlb_sv t = tlb_str_elem(s, k, buf);
        // Edited in a copy: when working in place, t may point into the very slot that tlb_str_put
        // is about to replace.
        work.assign(t.p, static_cast<size_t>(t.n));
        edit(work);
        if (!tlb_str_put(res, k, work.data(), static_cast<int64_t>(work.size()))) {
            // In place, res is still the argument on the stack and is not this function's to free.
            if (!in_place) tl_free_matrix(res);
            return;
        }
    }
    if (in_place) {
        // The argument becomes the result: the others go.
        for (int32_t k = 2; k <= m; ++k) tl_pop();
        tl_result_reuse();
    }
    else
        tl_result_replace(m, res);
}

template <int nara>
void b_soundex(int32_t m)
{
    tl_bi_begin(nara ? "soundex_nara()" : "soundex()");
    if (!tl_test_matrix(tl_arg_any(m, 1))) return;
    tl_matrix* s = tl_arg(m, 1);
    if (!tl_test_string(s)) return;
    map_grow(m, s, [](std::string& w) {
        // The code may be longer than the text ("A" gives "A000").
        w.resize(std::max<size_t>(w.size(), 4) + 1, '\0');
        // The code is written over the text in w, which by now has at least five bytes: four for
        // the code and one for the NUL.
        expr_soundex_code(w.data(), nara);
        w.resize(std::strlen(w.c_str()));
    });
}

void b_strtoname(int32_t m)
{
    tl_bi_begin("strtoname()");
    double p = 1;
    if (tl_arg_given(m, 2) && !tl_arg_real_scalar(tl_arg_any(m, 2), false, &p)) return;
    if (!tl_test_matrix(tl_arg_any(m, 1))) return;
    tl_matrix* s = tl_arg(m, 1);
    if (!tl_test_string(s)) return;
    // Only the whole part of p counts, so 0.5 acts as 0. Without a second argument the flag is 1.
    const int flag = tl_arg_given(m, 2) ? (std::trunc(p) != 0 ? 1 : 0) : 1;
    map_grow(m, s, [flag](std::string& w) {
        // A leading digit gains an underscore: the name may grow by a byte.
        char name[40] = {};
        // At most 32 bytes go in. The rest of the 40 is zero and leaves room for the added
        // underscore and the closing NUL.
        std::memcpy(name, w.data(), std::min<size_t>(w.size(), 32));
        // An empty element stays empty, whatever the core makes of an empty name.
        const bool had_text = !w.empty();
        expr_strtoname_core(name, flag);
        // Bytes past a NUL inside the first 32 are not part of the name.
        w.assign(name, had_text ? std::strlen(name) : 0);
    });
}

// ---- _tokenget() ------------------------------------------------------------------------

struct tok_args {
    std::string s, wchars, specials;
    std::vector<std::string> pchars, qchars;
    double pos = 0, mode = 0;
    // The caller's own position matrix, kept so that b_tokenget can write the new offset back into
    // it.
    tl_matrix* posv = nullptr;
};

bool tg_str(tl_matrix* v, std::string* out)
{
    // The array test is needed because data is read directly below. The text is taken at its full
    // length, so a NUL inside it is kept.
    if (!tl_test_string(v) || !tl_test_scalar(v) || !tl_test_array(v)) return false;
    const void* b = static_cast<void**>(v->data)[0];
    out->assign(tl_str_bytes(b), static_cast<size_t>(tl_str_len(b)));
    return true;
}

bool tg_real(tl_matrix* v, double* out)
{
    if (!tl_test_real(v) || !tl_test_scalar(v) || !tl_test_array(v)) return false;
    *out = static_cast<const double*>(v->data)[0];
    return true;
}

bool tg_row(tl_matrix* v, std::vector<std::string>* out)
{
    if (!tl_test_string(v) || !tl_test_rowvector(v) || !tl_test_array(v)) return false;
    // Empty entries are kept here; quote_at and parse_at pass over them.
    for (int32_t j = 0; j < v->u2; ++j) {
        const void* b = static_cast<void**>(v->data)[j];
        out->emplace_back(tl_str_bytes(b), static_cast<size_t>(tl_str_len(b)));
    }
    return true;
}

bool in_set(const std::string& set, char ch) { return set.find(ch) != std::string::npos; }

// The length of a quote starting at at, or 0. look_for_close false asks
// only whether a quote opens there.
size_t quote_at(const tok_args& a, size_t at, bool look_for_close)
{
    // A two-byte entry is one opening and one closing byte; otherwise an entry has two bytes of
    // each. With the entry "()" the text "(a(b)c)" gives 7: the inner pair takes the depth to 2
    // and back, and the last byte brings it to 0.
    const std::string& s = a.s;
    for (const std::string& q : a.qchars) {
        if (q.empty() || q[0] != s[at]) continue;
        const bool four = q.size() != 2;
        if (four && (q.size() < 2 || at + 1 >= s.size() || q[1] != s[at + 1])) continue;
        // The first entry whose opening matches decides. If its closing is not found the answer is
        // 0, and later entries are not tried.
        if (!look_for_close) return 1;
        const std::string open = four ? q.substr(0, 2) : q.substr(0, 1);
        const std::string close = four ? (q.size() >= 4 ? q.substr(2, 2) : std::string()) : q.substr(1, 1);
        if (close.empty()) return 0;
        size_t p = at + open.size();
        // When both marks are the same there is no telling an inner opening from a closing, so the
        // next one ends the quote.
        if (open == close) {
            const size_t e = s.find(close, p);
            return e == std::string::npos ? 0 : e + close.size() - at;
        }
        int depth = 1;
        while (p < s.size()) {
            if (s.compare(p, close.size(), close) == 0) {
                p += close.size();
                if (--depth == 0) return p - at;
            } else if (s.compare(p, open.size(), open) == 0) {
                p += open.size();
                ++depth;
            } else {
                ++p;
            }
        }
        return 0;
    }
    return 0;
}

size_t parse_at(const tok_args& a, size_t at)
{
    // The first match wins, not the longest, and only the first 4 bytes of an entry count. With
    // "<" listed before "<=", the text "<=" yields 1, so the longer entry has to come first in the
    // list.
    for (const std::string& p : a.pchars) {
        const std::string key = p.substr(0, 4);
        if (!key.empty() && a.s.compare(at, key.size(), key) == 0) return key.size();
    }
    return 0;
}

// A number counts only when the text ends after it or a special byte follows, so "12ab" is not
// read as the number 12 and then "ab".
bool ends_number(const tok_args& a, size_t at) { return at >= a.s.size() || in_set(a.specials, a.s[at]); }

size_t decimal_at(const tok_args& a, size_t at)
{
    const std::string& s = a.s;
    size_t p = at;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    size_t digits = 0;
    while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p, ++digits;
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p, ++digits;
    }
    // Digits on either side of the point will do, so ".5" and "5." both qualify, while "." or a
    // lone sign does not.
    if (digits == 0) return 0;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
        size_t q = p + 1;
        if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
        size_t ed = 0;
        while (q < s.size() && ed < 3 && std::isdigit(static_cast<unsigned char>(s[q]))) ++q, ++ed;
        // When the exponent does not hold up, the part before the "e" can still be a number, but
        // only if "e" itself is a special byte. "1e1234" stops after three exponent digits, meets
        // the 4 and so normally gives 0.
        if (ed > 0 && ends_number(a, q)) return q - at;
    }
    return ends_number(a, p) ? p - at : 0;
}

size_t hexreal_at(const tok_args& a, size_t at)
{
    // The form is an optional sign, 0 or 1, a point, hexadecimal digits, X, a sign and one to
    // three hexadecimal digits. "1.8X+001" gives 8; without the sign after the X the answer is 0.
    const std::string& s = a.s;
    size_t p = at;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    if (p >= s.size() || (s[p] != '0' && s[p] != '1')) return 0;
    if (++p >= s.size() || s[p] != '.') return 0;
    ++p;
    size_t hd = 0;
    while (p < s.size() && std::isxdigit(static_cast<unsigned char>(s[p]))) ++p, ++hd;
    if (hd == 0 || p >= s.size() || (s[p] != 'X' && s[p] != 'x')) return 0;
    if (++p >= s.size() || (s[p] != '+' && s[p] != '-')) return 0;
    ++p;
    size_t ed = 0;
    while (p < s.size() && ed < 3 && std::isxdigit(static_cast<unsigned char>(s[p]))) ++p, ++ed;
    return ed > 0 && ends_number(a, p) ? p - at : 0;
}

bool is_white(const tok_args& a, char ch)
{
    if (a.wchars.empty()) return false;
    return a.wchars.size() == 1 ? ch == a.wchars[0] : in_set(a.wchars, ch);
}

void b_tokenget(int32_t m)
{
    tl_bi_begin("_tokenget()");
    tok_args a;
    // Every argument is fetched and tested in order before the scan starts, so an error leaves the
    // caller's position as it was.
    for (int32_t k = 1; k <= 7; ++k) {
        if (!tl_test_matrix(tl_arg_any(m, k))) return;
        tl_matrix* v = tl_arg(m, k);
        bool ok = true;
        switch (k) {
        case 1: ok = tg_str(v, &a.s); break;
        case 2: ok = tg_real(v, &a.pos); a.posv = v; break;
        case 3: ok = tg_str(v, &a.wchars); break;
        case 4: ok = tg_row(v, &a.pchars); break;
        case 5: ok = tg_row(v, &a.qchars); break;
        case 6: ok = tg_str(v, &a.specials); break;
        default: ok = tg_real(v, &a.mode); break;
        }
        if (!ok) return;
    }
    const size_t n = a.s.size();
    // The position is a byte offset from 0. One that is missing or past the end becomes n and
    // gives an empty token, a negative one becomes 0, and a fraction is cut. The range tests come
    // first, so the cast sees only values that fit.
    size_t at = mv_is_missing(a.pos) || a.pos >= static_cast<double>(n) ? n : a.pos < 0 ? 0 : static_cast<size_t>(a.pos);
    while (at < n && is_white(a, a.s[at])) ++at;
    size_t len = 0;
    if (at < n) {
        // The specials act as a filter: quotes and parsing strings are looked for only where the
        // byte is in that set, so the set must hold the first byte of each of them.
        const bool special = !a.specials.empty() && in_set(a.specials, a.s[at]);
        if (special) len = quote_at(a, at, true);
        if (special && len == 0) len = parse_at(a, at);
        // Mode 2 reads hexadecimal numbers only, mode 3 both kinds, and other modes decimal ones
        // only. Trying numbers before the plain run keeps "1e-5" in one piece even when "-" is a
        // parsing string. A leading "-" would still come out alone, as parse_at goes first.
        if (len == 0 && a.mode != 2) len = decimal_at(a, at);
        if (len == 0 && (a.mode == 2 || a.mode == 3)) len = hexreal_at(a, at);
        if (len == 0) {
            size_t p = at;
            while (p < n) {
                // A special byte ends the run only if it really is white, opens a quote or starts
                // a parsing string. White characters must therefore be among the specials too, or
                // they would not end a token.
                if (in_set(a.specials, a.s[p]) &&
                    (is_white(a, a.s[p]) || quote_at(a, p, false) || parse_at(a, p)))
                    break;
                ++p;
            }
            len = p - at;
        }
    }
    // The new position is the offset just past the token. With blanks as white and special bytes,
    // "  ab cd" from 0 gives at = 2 and len = 2, so the token is "ab" and the position becomes 4.
    static_cast<double*>(a.posv->data)[0] = static_cast<double>(at + len);
    tl_result_str(m, a.s.data() + at, static_cast<int64_t>(len));
}

// The localised texts come from ".resource" files along the ado-path.
int find_resource_file(const char* name, char* out) { return path_find_ado(name, nullptr, 1, out); }

// "resource TABLE KEY" is the text of KEY in TABLE; any other text, and a
// key without a table (there is no default table here), stays as written.
std::string resolve_resource(const std::string& text)
{
    // The text is split at blanks and the scan stops after three words, so anything beyond the key
    // is ignored. Runs of blanks count as one separator.
    std::vector<std::string> words;
    size_t at = 0;
    while (words.size() < 3) {
        at = text.find_first_not_of(' ', at);
        if (at == std::string::npos) break;
        const size_t end = std::min(text.find(' ', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    if (words.size() < 3 || words[0] != "resource") return text;
    std::string key = words[2];
    // A key may be written with a double quote in front, which is dropped before the lookup.
    if (key[0] == '"') key.erase(0, 1);
    std::vector<char> buf(5400);
    const char* t = loc_lookup(words[1].c_str(), key.c_str(), buf.data(), static_cast<long>(buf.size()), find_resource_file);
    // The found text may lie in buf, which ends here, but the return value is a string of its own.
    // A key that is not found gives the original text back.
    return t ? t : text;
}

void b_parse_rsrcstr(int32_t m)
{
    tl_bi_begin("_parse_rsrcstr()");
    void* a = tl_arg_any(m, 1);
    if (!tl_test_matrix(a)) return;
    const auto* v = static_cast<const tl_matrix*>(a);
    if (!tl_test_array(v) || !tl_test_scalar(v) || !tl_test_string(v)) return;
    const void* block = static_cast<void* const*>(v->data)[0];
    // The lookup works on a copy of the argument's text, which is still on the stack until
    // tl_result_replace at the end.
    const std::string text = resolve_resource(std::string(tl_str_bytes(block), static_cast<size_t>(tl_str_len(block))));
    tl_matrix* r = tl_new_matrix(TL_STRING, 1, 1);
    if (!r) {
        tl_bi_fail(3900);
        return;
    }
    // A non-zero return means the text could not be stored; r is not on the stack yet, so it is
    // freed here.
    if (tl_str_set(static_cast<void**>(r->data), 0, text.data(), static_cast<int64_t>(text.size()))) {
        tl_free_matrix(r);
        tl_bi_fail(3900);
        return;
    }
    tl_result_replace(m, r);
}

}  // namespace

std::span<const tlb_row> rows()
{
    // Static for the sake of the returned span, which points at the table and not at a copy.
    // Templates appear once per variant, so subinstr and subinword share one body.
    static constexpr tlb_row rows[] = {
        // Dialog-resource references to their localised texts.
        {"_parse_rsrcstr", 2680, b_parse_rsrcstr, 2, 1, 1, 1},
        // Substitution, regular expressions, tokens and conversions.
        {"subinstr", 1420, b_subin<false>, 2, 0, 3, 4},
        {"subinword", 1421, b_subin<true>, 2, 0, 3, 4},
        {"regexm", 1422, b_regexm, 1, 0, 2, 2},
        {"regexr", 1423, b_regexr, 2, 0, 3, 3},
        {"regexs", 1424, b_regexs, 2, 0, 0, 1},
        {"tokens", 1425, b_tokens, 2, 3, 1, 2},
        {"strofreal", 1426, b_strofreal, 2, 0, 1, 2},
        {"_strtoreal", 1427, b_strtoreal_put, 1, 1, 2, 2},
        {"abbrev", 1428, b_abbrev, 2, 0, 2, 2},
        {"soundex", 1429, b_soundex<0>, 2, 0, 1, 1},
        {"soundex_nara", 1430, b_soundex<1>, 2, 0, 1, 1},
        {"strtoname", 1431, b_strtoname, 2, 0, 1, 2},
        // The scanner of the library's token parser.
        {"_tokenget", 1435, b_tokenget, 2, 1, 7, 7},
    };
    return rows;
}

}  // namespace tlb_strconv_local

std::span<const tlb_row> tlb_strconv_rows() { return tlb_strconv_local::rows(); }
