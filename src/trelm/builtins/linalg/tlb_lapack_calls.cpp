// The frame of the LA_ built-ins and their rows.
#include "trelm/builtins/linalg/tlb_lapack_calls.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/missing.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"

namespace tlb_lapi {

frame::frame(int32_t argc, const char* name) : argc_(argc) { tl_bi_begin(name); }

// Argument k of argc_ sits at top[k - argc_] on the stack, so with nine arguments the first is
// top[-8] and the ninth top[0]. The methods that read top directly use the same index.
tl_matrix* frame::at(int k) const { return tl_arg(argc_, k); }

bool frame::bad(int k)
{
    char text[64];
    snprintf(text, sizeof text, "parameter %d is invalid.", k);
    tl_fail_msg(3930, text);
    return false;
}

bool frame::option(int k, const char* letters, bool anycase, char* out)
{
    // The place is recorded before any check, so that no_views_beyond_options() lets a view stand
    // here. A member therefore has to read its Options before it makes its first output.
    options_ |= uint64_t(1) << (k & 63);
    const void* p = tl_stk.top[k - argc_];
    if (tl_is_function(p)) return bad(k);
    const tl_matrix* v = at(k);
    if (v->u1 != 1 || v->u2 != 1 || v->cu2 != TL_STRING) return bad(k);
    const char* text;
    int64_t len;
    char buf[TL_VIEW_STRBUF];
    if (v->cu3 != 0) {
        text = tl_view_get_str(v, 0, 0, buf);
        if (tl_errcode || !text) return bad(k);
        len = static_cast<int64_t>(strlen(text));
    } else {
        const void* block = static_cast<void* const*>(v->data)[0];
        text = tl_str_bytes(block);
        len = tl_str_len(block);
    }
    if (len != 1) return bad(k);
    char c = text[0];
    if (anycase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // strchr() also finds the terminating zero of letters, so a zero character has to be refused
    // separately.
    if (c == '\0' || !strchr(letters, c)) return bad(k);
    *out = c;
    return true;
}

bool frame::scalar(int k, double* out)
{
    if (tl_is_function(tl_stk.top[k - argc_])) return bad(k);
    const tl_matrix* v = at(k);
    // A view's storage is its descriptor, not its value.
    if (v->u1 != 1 || v->u2 != 1 || v->cu2 != TL_REAL || v->cu3 != 0) return bad(k);
    *out = static_cast<const double*>(v->data)[0];
    return true;
}

bool frame::integer(int k, la_int* out)
{
    double x;
    if (!scalar(k, &x)) return false;
    // Missing is tested before the range check, which would refuse it. LA_MISSING is negative, so
    // dim_is() then replaces it with the actual dimension.
    if (mv_is_missing(x)) {
        *out = LA_MISSING;
        return true;
    }
    const double t = std::trunc(x);
    // The lower bound stops one short of the 32-bit minimum because that value is LA_MISSING. -2.7
    // gives -2, 2147483647.9 still passes as 2147483647, and -2147483648 is refused. The negated
    // form also refuses a NaN.
    if (!(t >= -2147483647.0 && t <= 2147483647.0)) return bad(k);
    *out = static_cast<la_int>(t);
    return true;
}

bool frame::flag(int k, la_int* out)
{
    double x;
    if (!scalar(k, &x)) return false;
    *out = !mv_is_missing(x) && x != 0 ? 1 : 0;
    return true;
}

bool frame::array(int k, bool cx)
{
    const void* p = tl_stk.top[k - argc_];
    if (tl_is_function(p)) return tl_bi_fail(3102);
    const tl_matrix* v = at(k);
    if (v->cu3 != 0) return tl_bi_fail(3103);
    if (v->u1 == 0 || v->u2 == 0) return tl_bi_fail(3001);
    if (cx && v->cu2 != TL_COMPLEX) return tl_bi_fail(3252);
    if (!cx && v->cu2 != TL_REAL) return tl_bi_fail(3253);
    return true;
}

bool frame::output_ok(int k)
{
    void* const p = tl_stk.top[k - argc_];
    if (tl_is_function(p)) return bad(k);
    // Arguments are compared by address, so the same matrix passed at two places is caught
    // whatever its contents.
    for (int j = 1; j <= argc_; ++j)
        if (j != k && tl_stk.top[j - argc_] == p) return bad(k);
    return need(at(k)->cu3 == 0, k);
}

bool frame::no_views_beyond_options()
{
    if (views_checked_) return true;
    // Set before the scan, so the scan runs once per call. A later call gives true even after a
    // refusal, which is why a member must stop at the first false.
    views_checked_ = true;
    for (int j = 1; j <= argc_; ++j) {
        const void* p = tl_stk.top[j - argc_];
        if (!tl_is_function(p) && static_cast<const tl_matrix*>(p)->cu3 != 0 && !(options_ >> (j & 63) & 1))
            return bad(j);
    }
    return true;
}

bool frame::output(int k, int16_t type, int64_t r, int64_t c)
{
    if (!output_ok(k) || !no_views_beyond_options()) return false;
    if (r < 0 || c < 0 || r > TL_MAX_DIM || c > TL_MAX_DIM) return bad(k);
    tl_matrix* v = at(k);
    // A matrix that already fits keeps its storage and its contents, so an argument that is both
    // input and output survives this call.
    if (v->cu2 == type && v->u1 == r && v->u2 == c) return true;
    if (tl_resize(v, type, 0, static_cast<int32_t>(r), static_cast<int32_t>(c))) return bad(k);
    return true;
}

la_int* frame::scalar_out(int k, la_int init)
{
    if (!output(k, TL_REAL, 1, 1)) return nullptr;
    scal_k_[static_cast<size_t>(nscal_)] = k;
    scal_v_[static_cast<size_t>(nscal_)] = init;
    // The address points into a fixed array of the frame, so it stays valid when further scalars
    // are added. There are four slots, the most a member may ask for.
    return &scal_v_[static_cast<size_t>(nscal_++)];
}

la_int* frame::info(int k)
{
    if (!output(k, TL_REAL, 1, 1)) return nullptr;
    info_k_ = k;
    info_v_ = 0;
    return &info_v_;
}

bool frame::workspace(int kw, int kl, bool cx)
{
    // WORK is checked before LWORK is read, so refusals follow the argument order. WORK can be
    // sized only once LWORK is known.
    if (!output_ok(kw)) return false;
    la_int n;
    if (!integer(kl, &n)) return false;
    // LA_MISSING is below 1 too, so a missing LWORK also becomes the query value -1. An LWORK of
    // 34 gives a 1 x 34 WORK.
    lwork = n < 1 ? -1 : n;
    if (!output(kw, cx ? TL_COMPLEX : TL_REAL, 1, lwork < 1 ? 1 : lwork)) return false;
    // Fetched after output(), which may have resized the matrix.
    work = ptr(kw);
    return true;
}

la_int* frame::buffer(int k, int64_t n, back how)
{
    buf_rec& b = bufs_[static_cast<size_t>(nbufs_)];
    try {
        // At least one element is allocated, so that data() is not null for n = 0 and null can
        // only mean failure.
        b.data.assign(static_cast<size_t>(n < 1 ? 1 : n), 0);
    } catch (const std::bad_alloc&) {
        tl_bi_fail(3010);
        return nullptr;
    }
    b.k = k;
    b.how = how;
    // Counted only after the allocation succeeded, so end_call() never writes back a buffer that
    // failed.
    ++nbufs_;
    return b.data.data();
}

la_int* frame::select(int k, int64_t n)
{
    la_int* s = buffer(k, n, back::logical);
    if (!s) return nullptr;
    const double* x = ptr(k);
    for (int64_t i = 0; i < n; ++i) s[i] = x[i] != 0 ? 1 : 0;
    return s;
}

la_int* frame::scratch(int64_t n)
{
    try {
        // A frame has one scratch vector, so a second call would overwrite the first buffer and
        // could move it.
        scratch_.assign(static_cast<size_t>(n < 1 ? 1 : n), 0);
    } catch (const std::bad_alloc&) {
        tl_bi_fail(3010);
        return nullptr;
    }
    return scratch_.data();
}

void frame::end_call(bool early)
{
    for (int i = 0; i < nbufs_; ++i) {
        const buf_rec& b = bufs_[static_cast<size_t>(i)];
        double* x = ptr(b.k);
        int64_t n = int64_t(rows(b.k)) * cols(b.k);
        // The write-back stops at the shorter of the two: a 1 x 10 argument with a buffer of 8
        // gets 8 values and keeps its last two.
        if (n > static_cast<int64_t>(b.data.size())) n = static_cast<int64_t>(b.data.size());
        switch (b.how) {
        case back::logical:
            for (int64_t j = 0; j < n; ++j) x[j] = b.data[static_cast<size_t>(j)] != 0 ? 1.0 : 0.0;
            break;
        case back::integer:
            for (int64_t j = 0; j < n; ++j) x[j] = b.data[static_cast<size_t>(j)];
            break;
        case back::first:
            x[0] = b.data[0];
            break;
        }
    }
    for (int i = 0; i < nscal_; ++i)
        ptr(scal_k_[static_cast<size_t>(i)])[0] = scal_v_[static_cast<size_t>(i)];
    // Outputs and INFO are stored before any failure is raised, so the caller's arguments hold
    // them even when the call ends in an error.
    if (info_k_) ptr(info_k_)[0] = early ? 0 : info_v_;
    if (early) return void(tl_bi_fail(TL_ERR_BREAK));
    // An INFO of -4 is reported as parameter 4. A positive INFO is no error here: it stays in the
    // caller's argument and the call succeeds.
    if (info_k_ && info_v_ < 0) return void(bad(-info_v_));
    // The hook's position counts only for a routine without INFO; call() set it to zero before the
    // routine ran, so a positive value comes from this call.
    if (!info_k_ && lapack_param_position > 0) return void(bad(lapack_param_position));
    tl_result_empty(argc_);
}

namespace {

// Each row takes exactly its routine's argument count; the result is the
// empty matrix.
constexpr tlb_row lapi_rows[] = {
    {"LA_DGEHRD", 1610, tlb_LA_DGEHRD, 0, 0, 9, 9},
    {"LA_ZGEHRD", 1611, tlb_LA_ZGEHRD, 0, 0, 9, 9},
    {"LA_DORGHR", 1612, tlb_LA_DORGHR, 0, 0, 9, 9},
    {"LA_ZUNGHR", 1613, tlb_LA_ZUNGHR, 0, 0, 9, 9},
    {"LA_DGEBAL", 1614, tlb_LA_DGEBAL, 0, 0, 8, 8},
    {"LA_ZGEBAL", 1615, tlb_LA_ZGEBAL, 0, 0, 8, 8},
    {"LA_DGEBAK", 1616, tlb_LA_DGEBAK, 0, 0, 10, 10},
    {"LA_ZGEBAK", 1617, tlb_LA_ZGEBAK, 0, 0, 10, 10},
    {"LA_DHSEQR", 1618, tlb_LA_DHSEQR, 0, 0, 14, 14},
    {"LA_ZHSEQR", 1619, tlb_LA_ZHSEQR, 0, 0, 13, 13},
    {"LA_DGEEV", 1620, tlb_LA_DGEEV, 0, 0, 14, 14},
    {"LA_ZGEEV", 1621, tlb_LA_ZGEEV, 0, 0, 14, 14},
    {"LA_DGEES", 1622, tlb_LA_DGEES, 0, 0, 15, 15},
    {"LA_ZGEES", 1623, tlb_LA_ZGEES, 0, 0, 15, 15},
    {"LA_DGGBAL", 1624, tlb_LA_DGGBAL, 0, 0, 12, 12},
    {"LA_ZGGBAL", 1625, tlb_LA_ZGGBAL, 0, 0, 12, 12},
    {"LA_DGGBAK", 1626, tlb_LA_DGGBAK, 0, 0, 11, 11},
    {"LA_ZGGBAK", 1627, tlb_LA_ZGGBAK, 0, 0, 11, 11},
    {"LA_DGGHRD", 1628, tlb_LA_DGGHRD, 0, 0, 14, 14},
    {"LA_ZGGHRD", 1629, tlb_LA_ZGGHRD, 0, 0, 14, 14},
    {"LA_DHGEQZ", 1630, tlb_LA_DHGEQZ, 0, 0, 20, 20},
    {"LA_ZHGEQZ", 1631, tlb_LA_ZHGEQZ, 0, 0, 20, 20},
    {"LA_DSYEVX", 1632, tlb_LA_DSYEVX, 0, 0, 20, 20},
    {"LA_ZHEEVX", 1633, tlb_LA_ZHEEVX, 0, 0, 21, 21},
    {"LA_DLAMCH", 1634, tlb_LA_DLAMCH, 0, 0, 2, 2},
    {"LA_DGBMV", 1635, tlb_LA_DGBMV, 0, 0, 13, 13},
    {"LA_DHSEIN", 1636, tlb_LA_DHSEIN, 0, 0, 19, 19},
    {"LA_ZHSEIN", 1637, tlb_LA_ZHSEIN, 0, 0, 19, 19},
    {"LA_DTREVC", 1638, tlb_LA_DTREVC, 0, 0, 14, 14},
    {"LA_ZTREVC", 1639, tlb_LA_ZTREVC, 0, 0, 15, 15},
    {"LA_DTRSEN", 1640, tlb_LA_DTRSEN, 0, 0, 18, 18},
    {"LA_ZTRSEN", 1641, tlb_LA_ZTRSEN, 0, 0, 15, 15},
    {"LA_DTGEVC", 1642, tlb_LA_DTGEVC, 0, 0, 16, 16},
    {"LA_ZTGEVC", 1643, tlb_LA_ZTGEVC, 0, 0, 17, 17},
    {"LA_DTGSEN", 1644, tlb_LA_DTGSEN, 0, 0, 25, 25},
    {"LA_ZTGSEN", 1645, tlb_LA_ZTGSEN, 0, 0, 24, 24},
};

}  // namespace

}  // namespace tlb_lapi

std::span<const tlb_row> tlb_lapi_rows() { return tlb_lapi::lapi_rows; }
