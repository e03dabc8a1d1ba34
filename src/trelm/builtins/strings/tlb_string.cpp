// The byte-oriented string built-ins: lengths, substrings, overwriting,
// byte codes, search, case, blanks, reversal and wildcard matching. Every
// position and length is a byte count; case changes and trims work in
// place on a temporary (the stack's only reference to an array).
#include "trelm/builtins/strings/tlb_string.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/fmt.h"
#include "core/missing.h"
#include "interp/expr/expr_strings.h"
#include "interp/text/regex.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_strarg.h"
#include "trelm/vm/tlv_copy.h"

// Turns a numeric argument into a position or length, dropping the fraction toward zero: 2.9 gives
// 2 and -2.9 gives -2. Missing and NaN become the largest int32, so a missing length means "to the
// end" and a missing start lies past any shorter string. The range tests must come before the
// cast, which is undefined for NaN or out-of-range doubles. The smallest result is -2147483647.
int32_t tlb_str_int(double x)
{
    if (mv_is_missing(x) || std::isnan(x) || x > 2147483647.0) return 2147483647;
    if (x < -2147483647.0) return -2147483647;
    return static_cast<int32_t>(std::trunc(x));
}

// Finds the common result shape of n arguments. Rows and columns take their maxima separately, so
// a 3 x 1 and a 1 x 4 argument propose 3 x 4. On failure *r and *c stay unwritten.
bool tlb_elem_shape(tl_matrix* const* args, int32_t n, int32_t* r, int32_t* c)
{
    int32_t rr = 0, cc = 0;
    for (int32_t i = 0; i < n; ++i) {
        rr = std::max(rr, args[i]->u1);
        cc = std::max(cc, args[i]->u2);
    }
    // Needs its own pass: a later argument can still enlarge rr or cc, so no argument can be
    // judged until the maxima are final.
    for (int32_t i = 0; i < n; ++i)
        if (!tl_conformable(rr, cc, args[i])) return tl_bi_fail(3200);
    *r = rr;
    *c = cc;
    return true;
}

// Named, so that its helpers stay apart from other files' in a batched build.
namespace tlb_string_local {
namespace {

// Every argument a matrix (3102), in order.
bool all_matrices(int32_t m)
{
    // Stops at the first argument that fails; callers then return without setting a code of their
    // own.
    for (int32_t k = 1; k <= m; ++k)
        if (!tl_test_matrix(tl_arg_any(m, k))) return false;
    return true;
}

// A real result of s's shape, element k being f(bytes of element k).
template <class F>
void map_real(int32_t m, const char* name, F f)
{
    tl_bi_begin(name);
    if (!tl_test_matrix(tl_arg_any(m, 1))) return;
    tl_matrix* s = tl_arg(m, 1);
    if (!tl_test_string(s)) return;
    tl_matrix* r = tl_new_matrix(TL_REAL, s->u1, s->u2);
    if (!r) return;
    auto* out = static_cast<double*>(r->data);
    const int64_t n = int64_t(s->u1) * s->u2;
    // One buffer serves all elements, so f has to reduce its bytes to a number before the next
    // call can reuse it.
    char buf[TL_VIEW_STRBUF + 1];
    for (int64_t k = 0; k < n; ++k) out[k] = f(tlb_str_elem(s, k, buf));
    tl_result_replace(m, r);
}

void b_strlen(int32_t m)
{
    map_real(m, "strlen()", [](tlb_sv t) { return static_cast<double>(t.n); });
}

void b_fmtwidth(int32_t m)
{
    map_real(m, "fmtwidth()", [](tlb_sv t) {
        // The width routine takes a C string while the element is a counted run of bytes, hence
        // the terminated copy. Only the first 4096 bytes are considered.
        const std::string f(t.p, static_cast<size_t>(std::min<int64_t>(t.n, 4096)));
        const int w = syn_fmt_width(f.c_str());
        // A negative width signals an unusable format and becomes missing.
        return w < 0 ? MV_SYS : static_cast<double>(w);
    });
}

// The start (0-based) and length of substr(s, b, l) in n bytes; false for
// the empty string.
bool substr_span(int64_t n, int32_t b, int32_t l, int64_t* from, int64_t* len)
{
    // Position 0 names no byte, so it yields the empty string, as does a zero or negative length.
    if (b == 0 || l <= 0) return false;
    int64_t avail;
    if (b > 0) {
        if (b > n) return false;
        *from = b - 1;
        avail = n - b + 1;
    } else {
        // Counts a negative b back from the end. With n = 5, b = -3 and l = 2, start is 3, *from
        // is 2, avail is 3 and *len is 2: bytes 3 and 4. With b = -6 start is 0, before the
        // string, and the result is empty rather than clipped.
        const int64_t start = n + b + 1;
        if (start < 1) return false;
        *from = start - 1;
        // Widened before the negation, so the arithmetic is done in 64 bits.
        avail = -int64_t{b};
    }
    *len = std::min<int64_t>(l, avail);
    return *len > 0;
}

void b_substr(int32_t m)
{
    tl_bi_begin("substr()");
    if (!all_matrices(m)) return;
    tl_matrix* s = tl_arg(m, 1);
    tl_matrix* b = tl_arg(m, 2);
    // l stays null when no third argument was given; the tests and the loop below all check for
    // that.
    tl_matrix* l = tl_arg_given(m, 3) ? tl_arg(m, 3) : nullptr;
    if (!tl_test_array(b) || (l && !tl_test_array(l))) return;
    if (!tl_test_string(s) || !tl_test_real(b) || (l && !tl_test_real(l))) return;
    tl_matrix* args[3] = {s, b, l};
    int32_t r, c;
    if (!tlb_elem_shape(args, l ? 3 : 2, &r, &c)) return;
    tl_matrix* res = tl_new_matrix(TL_STRING, r, c);
    if (!res) return;
    const auto* bv = static_cast<const double*>(b->data);
    const auto* lv = l ? static_cast<const double*>(l->data) : nullptr;
    char buf[TL_VIEW_STRBUF + 1];
    for (int32_t i = 0; i < r; ++i)
        for (int32_t j = 0; j < c; ++j) {
            const tlb_sv t = tlb_str_elem(s, tl_bcast_index(r, c, i, j, s), buf);
            const int32_t bb = tlb_str_int(bv[tl_bcast_index(r, c, i, j, b)]);
            // Without a length the largest int32 is used, which substr_span cuts down to the bytes
            // available.
            const int32_t ll = lv ? tlb_str_int(lv[tl_bcast_index(r, c, i, j, l)]) : 2147483647;
            int64_t from, len;
            // An element without a span is left as tl_new_matrix made it.
            if (!substr_span(t.n, bb, ll, &from, &len)) continue;
            // On failure the half-filled result is released here, since it has not yet been handed
            // over by tl_result_replace.
            if (!tlb_str_put(res, int64_t(i) * c + j, t.p + from, len)) {
                tl_free_matrix(res);
                return;
            }
        }
    tl_result_replace(m, res);
}

// The bytes of the 1 x 1 string array s, writable.
char* writable_bytes(tl_matrix* s, int64_t* n)
{
    // The slot points at a block whose text starts 4 bytes in, after an int32 header. A null block
    // gives a null pointer, so callers must write only at positions from 1 to *n.
    void* blk = static_cast<void**>(s->data)[0];
    *n = tl_str_len(blk);
    return blk ? static_cast<char*>(blk) + 4 : nullptr;
}

void b_usubstr_put(int32_t m)
{
    tl_bi_begin("_substr()");
    if (!all_matrices(m)) return;
    tl_matrix* s = tl_arg(m, 1);
    tl_matrix* t = tl_arg(m, 2);
    tl_matrix* b = tl_arg(m, 3);
    // s must be a real array because its block is written directly; t may be a view, as it is read
    // through tlb_str_elem.
    if (!tl_test_string(s) || !tl_test_scalar(s) || !tl_test_array(s)) return;
    if (!tl_test_string(t) || !tl_test_scalar(t)) return;
    if (!tl_test_real(b) || !tl_test_scalar(b)) return;
    // Brings b up to date before its value is read below.
    if (b->cu3 != 0) {
        const int rc = tl_view_refresh(b);
        if (rc) {
            tl_errcode = rc;
            return;
        }
    }
    char buf[TL_VIEW_STRBUF + 1];
    const tlb_sv tt = tlb_str_elem(t, 0, buf);
    // An empty replacement does nothing, and its position is not even checked.
    if (tt.n > 0) {
        int64_t n;
        char* dst = writable_bytes(s, &n);
        const int64_t pos = tlb_str_int(tl_real_at(b, 0));
        // The replacement must fit whole or nothing is written. With 5 bytes in s and 3 in t,
        // position 3 leaves exactly 3 bytes and passes; position 4 leaves 2 and gives 3300.
        if (pos < 1 || pos > n || n - pos + 1 < tt.n) {
            tl_errcode = 3300;
            return;
        }
        // memmove, because s and t may be the same string and the ranges may then overlap.
        std::memmove(dst + pos - 1, tt.p, static_cast<size_t>(tt.n));
    }
    tl_result_empty(m);
}

void b_bufsub(int32_t m)
{
    tl_bi_begin("bufsub()");
    if (!all_matrices(m)) return;
    // All three must be arrays: their data is read below directly as slots or doubles, without the
    // element helpers.
    for (int32_t k = 1; k <= 3; ++k)
        if (!tl_test_array(tl_arg(m, k))) return;
    tl_matrix* s = tl_arg(m, 1);
    tl_matrix* b = tl_arg(m, 2);
    tl_matrix* t = tl_arg(m, 3);
    if (!tl_test_string(s) || !tl_test_real(b) || !tl_test_string(t)) return;
    if (!tl_test_scalar(s) || !tl_test_scalar(b) || !tl_test_scalar(t)) return;
    const void* tb = static_cast<void**>(t->data)[0];
    const int64_t tn = tl_str_len(tb);
    int64_t n;
    char* dst = writable_bytes(s, &n);
    const int64_t pos = tlb_str_int(static_cast<const double*>(b->data)[0]);
    // Unlike _substr(), a position outside s is ignored without an error and an overlong t is
    // clipped: with n = 5, position 4 and 3 bytes in t, only 2 are copied. The length of s never
    // changes.
    if (pos >= 1 && pos <= n && tn > 0)
        std::memmove(dst + pos - 1, tl_str_bytes(tb), static_cast<size_t>(std::min(n - pos + 1, tn)));
    tl_result_empty(m);
}

void b_ascii(int32_t m)
{
    tl_bi_begin("ascii()");
    if (!tl_test_matrix(tl_arg_any(m, 1))) return;
    tl_matrix* s = tl_arg(m, 1);
    if (!tl_test_string(s) || !tl_test_scalar(s)) return;
    char buf[TL_VIEW_STRBUF + 1];
    const tlb_sv t = tlb_str_elem(s, 0, buf);
    // One column per byte, so an empty string gives a 1 x 0 result.
    tl_matrix* r = tl_new_matrix(TL_REAL, 1, static_cast<int32_t>(t.n));
    if (!r) return;
    auto* out = static_cast<double*>(r->data);
    // The unsigned cast makes bytes from 128 up read as 128 to 255 instead of negative numbers
    // where char is signed.
    for (int64_t k = 0; k < t.n; ++k) out[k] = static_cast<unsigned char>(t.p[k]);
    tl_result_replace(m, r);
}

void b_char(int32_t m)
{
    tl_bi_begin("char()");
    if (!tl_test_matrix(tl_arg_any(m, 1))) return;
    tl_matrix* c = tl_arg(m, 1);
    if (!tl_test_array(c) || !tl_test_real(c) || !tl_test_rowvector(c)) return;
    const auto* v = static_cast<const double*>(c->data);
    // n ends at the first code that is missing or outside 0 to 255, and everything after it is
    // dropped: 72, 105, missing, 33 gives "Hi". Fractions are cut, so 65.9 gives "A". A zero code
    // is kept, since the length is passed along with the bytes.
    int64_t n = 0;
    while (n < c->u2 && !mv_is_missing(v[n]) && v[n] >= 0 && v[n] < 256) ++n;
    std::string bytes(static_cast<size_t>(n), '\0');
    for (int64_t k = 0; k < n; ++k) bytes[static_cast<size_t>(k)] = static_cast<char>(static_cast<int>(v[k]));
    tl_result_str(m, bytes.data(), n);
}

// The first position (1-based) of t in s, scanning left to right (or
// right to left when last), with the empty-string rules.
int64_t find_pos(tlb_sv s, tlb_sv t, bool last)
{
    // The order of these tests matters: an empty s gives 0 even when t is empty too, while an
    // empty t in a non-empty s gives 1 in either direction.
    if (s.n == 0) return 0;
    if (t.n == 0) return 1;
    if (t.n > s.n) return 0;
    if (!last) {
        const char* hit = static_cast<const char*>(memmem(s.p, static_cast<size_t>(s.n), t.p, static_cast<size_t>(t.n)));
        return hit ? hit - s.p + 1 : 0;
    }
    // Starts at the last place where t still fits. For "ab" in "abab", at is 2, which matches at
    // once and returns 3.
    for (int64_t at = s.n - t.n; at >= 0; --at)
        if (std::memcmp(s.p + at, t.p, static_cast<size_t>(t.n)) == 0) return at + 1;
    return 0;
}

int64_t index_not(tlb_sv s, tlb_sv t)
{
    if (s.n == 0) return 0;
    if (t.n == 0) return 1;
    // A membership table by byte value, so each byte of s costs one lookup however long t is. The
    // index must be unsigned, or bytes from 128 up could index below the table.
    bool in[256] = {};
    for (int64_t k = 0; k < t.n; ++k) in[static_cast<unsigned char>(t.p[k])] = true;
    int64_t k = 0;
    // A set holding every byte from 1 to 127 leaves out only NUL (perhaps)
    // and the bytes from 128 up: eight bytes at a time pass when none has
    // its high bit set and none is NUL, so a long ASCII text is scanned at
    // the memory's pace.
    bool ascii = true;
    // Starts at 1 because NUL is dealt with separately, through in[0].
    for (int b = 1; b < 128 && ascii; ++b) ascii = in[b];
    if (ascii) {
        constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
        for (; k + 8 <= s.n; k += 8) {
            uint64_t w;
            // memcpy reads the eight bytes without requiring s.p + k to be aligned.
            std::memcpy(&w, s.p + k, 8);
            // Nonzero exactly when some byte of w is zero. A borrow can mark a neighbouring byte
            // as well, but only if a zero byte exists, so the yes or no answer holds.
            const bool nul = ((w - ones) & ~w & highs) != 0;
            // Leaves k at the start of the doubtful block. A high byte may still be in the set, so
            // the byte loop below decides, and it also handles a tail shorter than eight.
            if ((w & highs) != 0 || (nul && !in[0])) break;
        }
    }
    // For "12a4" against the ten digits this stops at k = 2 and returns 3; 0 means that every byte
    // was in the set.
    for (; k < s.n; ++k)
        if (!in[static_cast<unsigned char>(s.p[k])]) return k + 1;
    return 0;
}

// A real r x c result of two string arguments, element by element.
template <class F>
void pair_real(int32_t m, const char* name, F f)
{
    tl_bi_begin(name);
    if (!all_matrices(m)) return;
    tl_matrix* s = tl_arg(m, 1);
    tl_matrix* t = tl_arg(m, 2);
    if (!tl_test_string(s) || !tl_test_string(t)) return;
    tl_matrix* args[2] = {s, t};
    int32_t r, c;
    if (!tlb_elem_shape(args, 2, &r, &c)) return;
    tl_matrix* res = tl_new_matrix(TL_REAL, r, c);
    if (!res) return;
    auto* out = static_cast<double*>(res->data);
    // Two buffers, because both elements must be readable during the same call of f.
    char b1[TL_VIEW_STRBUF + 1], b2[TL_VIEW_STRBUF + 1];
    for (int32_t i = 0; i < r; ++i)
        for (int32_t j = 0; j < c; ++j)
            out[int64_t(i) * c + j] = f(tlb_str_elem(s, tl_bcast_index(r, c, i, j, s), b1),
                                        tlb_str_elem(t, tl_bcast_index(r, c, i, j, t), b2));
    tl_result_replace(m, res);
}

void b_strpos(int32_t m)
{
    pair_real(m, "strpos()", [](tlb_sv s, tlb_sv t) { return static_cast<double>(find_pos(s, t, false)); });
}

void b_strrpos(int32_t m)
{
    pair_real(m, "strrpos()", [](tlb_sv s, tlb_sv t) { return static_cast<double>(find_pos(s, t, true)); });
}

void b_indexnot(int32_t m)
{
    pair_real(m, "indexnot()", [](tlb_sv s, tlb_sv t) { return static_cast<double>(index_not(s, t)); });
}

void b_strmatch(int32_t m)
{
    pair_real(m, "strmatch()", [](tlb_sv s, tlb_sv p) {
        // The matcher takes int lengths; a longer text or pattern counts as no match instead of
        // having its length narrowed.
        if (s.n > INT32_MAX || p.n > INT32_MAX) return 0.0;
        return expr_wildcard_match(s.p, static_cast<int>(s.n), p.p, static_cast<int>(p.n)) ? 1.0 : 0.0;
    });
}

// ---- Edits that keep or shrink the text: in place on a temporary ----------------

// An edit rewrites n bytes at p in place and gives the new length (never
// longer than n).
template <class Edit>
void map_edit(int32_t m, const char* name, Edit edit)
{
    tl_bi_begin(name);
    if (!tl_test_matrix(tl_arg_any(m, 1))) return;
    tl_matrix* s = tl_arg(m, 1);
    if (!tl_test_string(s)) return;
    const int64_t n = int64_t(s->u1) * s->u2;
    // With no other reference to the array, its blocks can be rewritten directly. Otherwise the
    // second half edits copies, so that the argument keeps its text.
    if (tl_is_sole_array(s)) {
        auto** slots = static_cast<void**>(s->data);
        for (int64_t k = 0; k < n; ++k) {
            void* blk = slots[k];
            const int32_t len = tl_str_len(blk);
            if (len == 0) continue;
            char* p = static_cast<char*>(blk) + 4;
            const int64_t nl = edit(p, len);
            if (nl == len) continue;
            if (nl == 0) {
                // A string edited down to nothing has its slot reset through the allocator rather
                // than keeping a block with no text.
                tl_str_alloc(slots, k, 0);
            } else {
                // The header counts the terminator too: "  ab" trimmed to 2 bytes stores 3. Both
                // must be updated together, or the stored length and the text would disagree. The
                // block itself is not resized, which is why an edit may never lengthen its text.
                p[nl] = '\0';
                *static_cast<int32_t*>(blk) = static_cast<int32_t>(nl + 1);
            }
        }
        tl_result_reuse();
        return;
    }
    tl_matrix* r = tl_new_matrix(TL_STRING, s->u1, s->u2);
    if (!r) return;
    char buf[TL_VIEW_STRBUF + 1];
    std::string work;
    for (int64_t k = 0; k < n; ++k) {
        const tlb_sv t = tlb_str_elem(s, k, buf);
        if (t.n == 0) continue;
        // The edit works on this private copy; t may point straight into the argument's own bytes.
        work.assign(t.p, static_cast<size_t>(t.n));
        const int64_t nl = edit(work.data(), t.n);
        if (!tlb_str_put(r, k, work.data(), nl)) {
            tl_free_matrix(r);
            return;
        }
    }
    tl_result_replace(m, r);
}

// Changes only A to Z, by adding 32 (65 becomes 97). All other bytes pass through, so UTF-8
// sequences stay intact but their letters keep their case.
int64_t edit_lower(char* p, int64_t n)
{
    for (int64_t k = 0; k < n; ++k)
        if (p[k] >= 'A' && p[k] <= 'Z') p[k] = static_cast<char>(p[k] + 32);
    return n;
}

int64_t edit_upper(char* p, int64_t n)
{
    for (int64_t k = 0; k < n; ++k)
        if (p[k] >= 'a' && p[k] <= 'z') p[k] = static_cast<char>(p[k] - 32);
    return n;
}

int64_t edit_proper(char* p, int64_t n)
{
    expr_strproper_ascii(p, n);
    return n;
}

// Only the space character counts as a blank, not tabs. The kept bytes slide to the front and the
// stale ones behind them remain, so the caller must go by the returned length. All-blank text
// gives 0.
int64_t edit_ltrim(char* p, int64_t n)
{
    int64_t a = 0;
    while (a < n && p[a] == ' ') ++a;
    if (a > 0) std::memmove(p, p + a, static_cast<size_t>(n - a));
    return n - a;
}

int64_t edit_rtrim(char* p, int64_t n)
{
    while (n > 0 && p[n - 1] == ' ') --n;
    return n;
}

// Trims the right end first, so that the left trim receives the shortened length and moves fewer
// bytes.
int64_t edit_trim(char* p, int64_t n) { return edit_ltrim(p, edit_rtrim(p, n)); }

// Writes at w while reading at k. Since w never passes k, the text can be compacted in place
// without overwriting bytes not yet read.
int64_t edit_itrim(char* p, int64_t n)
{
    int64_t w = 0, k = 0;
    while (k < n) {
        if (p[k] != ' ') {
            p[w++] = p[k++];
            continue;
        }
        int64_t e = k;
        while (e < n && p[e] == ' ') ++e;
        // Leading blanks stay whole; an inner run becomes one blank; the
        // trailing run stays whole.
        const bool inner = w > 0 && e < n;
        // For 2 blanks, "a", 3 blanks, "b", 2 blanks, the runs keep 2, 1 and 2 blanks, and 9 bytes
        // become 7. Text of blanks alone counts as a leading run and is unchanged.
        const int64_t keep = inner ? 1 : e - k;
        for (int64_t i = 0; i < keep; ++i) p[w++] = ' ';
        k = e;
    }
    return w;
}

void b_strlower(int32_t m) { map_edit(m, "strlower()", edit_lower); }
void b_strupper(int32_t m) { map_edit(m, "strupper()", edit_upper); }
void b_strproper(int32_t m) { map_edit(m, "strproper()", edit_proper); }
void b_strltrim(int32_t m) { map_edit(m, "strltrim()", edit_ltrim); }
void b_strrtrim(int32_t m) { map_edit(m, "strrtrim()", edit_rtrim); }
void b_strtrim(int32_t m) { map_edit(m, "strtrim()", edit_trim); }
void b_stritrim(int32_t m) { map_edit(m, "stritrim()", edit_itrim); }

// Reverses bytes, not characters, so a multi-byte UTF-8 character does not survive. It builds a
// new matrix even when the argument is a temporary.
void b_strreverse(int32_t m)
{
    tl_bi_begin("strreverse()");
    if (!tl_test_matrix(tl_arg_any(m, 1))) return;
    tl_matrix* s = tl_arg(m, 1);
    if (!tl_test_string(s)) return;
    tl_matrix* r = tl_new_matrix(TL_STRING, s->u1, s->u2);
    if (!r) return;
    const int64_t n = int64_t(s->u1) * s->u2;
    char buf[TL_VIEW_STRBUF + 1];
    std::string work;
    for (int64_t k = 0; k < n; ++k) {
        const tlb_sv t = tlb_str_elem(s, k, buf);
        work.assign(t.p, static_cast<size_t>(t.n));
        std::reverse(work.begin(), work.end());
        if (!tlb_str_put(r, k, work.data(), t.n)) {
            tl_free_matrix(r);
            return;
        }
    }
    tl_result_replace(m, r);
}

}  // namespace

std::span<const tlb_row> rows()
{
    // Static, because the returned span only points at the table and must outlive the call. Names
    // sharing a function also share its number, as strlen and bstrlen do. The last two numbers
    // agree with the arguments the functions read: 2 and 3 for substr, whose length may be
    // omitted.
    static constexpr tlb_row rows[] = {
        // Lengths, substrings, byte codes, search, case, blanks.
        {"strlen", 1400, b_strlen, 1, 0, 1, 1},
        {"bstrlen", 1400, b_strlen, 1, 0, 1, 1},
        {"fmtwidth", 1401, b_fmtwidth, 1, 0, 1, 1},
        {"substr", 1402, b_substr, 2, 0, 2, 3, TLB_VIEWS_AS_ARRAYS},
        {"bsubstr", 1402, b_substr, 2, 0, 2, 3, TLB_VIEWS_AS_ARRAYS},
        {"_substr", 1403, b_usubstr_put, 0, 0, 3, 3, TLB_VIEWS_AS_ARRAYS},
        {"bufsub", 1404, b_bufsub, 0, 0, 3, 3},
        {"ascii", 1405, b_ascii, 1, 3, 1, 1},
        {"char", 1406, b_char, 2, 1, 1, 1},
        {"strpos", 1407, b_strpos, 1, 0, 2, 2},
        {"strrpos", 1408, b_strrpos, 1, 0, 2, 2},
        {"indexnot", 1409, b_indexnot, 1, 0, 2, 2},
        {"strlower", 1410, b_strlower, 2, 0, 1, 1},
        {"strupper", 1411, b_strupper, 2, 0, 1, 1},
        {"strproper", 1412, b_strproper, 2, 0, 1, 1},
        {"strltrim", 1413, b_strltrim, 2, 0, 1, 1},
        {"strrtrim", 1414, b_strrtrim, 2, 0, 1, 1},
        {"strtrim", 1415, b_strtrim, 2, 0, 1, 1},
        {"stritrim", 1416, b_stritrim, 2, 0, 1, 1},
        {"strreverse", 1417, b_strreverse, 2, 0, 1, 1},
        {"strmatch", 1418, b_strmatch, 1, 0, 2, 2},
    };
    return rows;
}

}  // namespace tlb_string_local

std::span<const tlb_row> tlb_string_rows() { return tlb_string_local::rows(); }
