// The model and filter-state records: unpacking and checks by position.
#include <cmath>

#include "core/missing.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/estimation/tlb_ssm.h"

namespace {

// Turns an array of untyped member pointers into typed views and scalar settings, and checks
// shapes so that the numeric code can index without testing. A parse stores the array, calls
// refresh to fill obj and dat by position, reads the scalars and then returns 0 or the first error
// code met. ss_check_score_members and ss_check_aliases work on a model that has been parsed,
// since they rely on its dimensions and cached pointers. After a member is replaced or resized,
// refresh must run again or those pointers go stale.
tl_matrix* rec_member(void** mem, int32_t pos)
{
    void* v = mem[pos];
    if (!v || tl_is_function(v)) return nullptr;
    return static_cast<tl_matrix*>(v);
}

// Gives null unless the member is real with cu3 at 0, so a non-null dat entry also proves that the
// matching obj entry exists.
double* rec_data(tl_matrix* v) { return v && v->cu2 == TL_REAL && v->cu3 == 0 ? static_cast<double*>(v->data) : nullptr; }

// A scalar member as a double: its first element, 0 when it has none.
double rec_value(const tl_matrix* v)
{
    if (!v || v->cu2 != TL_REAL || int64_t(v->u1) * v->u2 < 1) return 0;
    return tl_real_at(v, 0);
}

// A count member, truncated toward zero; values out of the int range are
// clamped, a missing value is taken as the largest.
int32_t rec_int(const tl_matrix* v)
{
    const double x = rec_value(v);
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. 2.9 becomes 2 and -2.9 becomes -2.
    if (std::isnan(x) || x >= 2147483647.0) return 2147483647;
    if (x <= -2147483647.0) return -2147483647;
    return static_cast<int32_t>(std::trunc(x));
}

// A system matrix: object (3102), real (3253), an array (3103).
int32_t rec_real_matrix(const tl_matrix* v)
{
    if (!v) return 3102;
    if (v->cu2 != TL_REAL) return 3253;
    if (v->cu3 != 0) return 3103;
    return 0;
}

int32_t rec_square(const tl_matrix* v)
{
    if (int32_t e = rec_real_matrix(v)) return e;
    // An empty 0 x 0 matrix passes as square.
    return v->u1 == v->u2 ? 0 : 3205;
}

// Dereferences v, so callers must have ruled out a null first. The sizes are 64-bit so that sums
// such as k + 2m do not overflow.
int32_t rec_shape(const tl_matrix* v, int64_t rows, int64_t cols) { return v->u1 == rows && v->u2 == cols ? 0 : 3200; }

// A factor matrix: object, real, square, then n x n.
int32_t rec_factor(const tl_matrix* v, int64_t n)
{
    if (int32_t e = rec_square(v)) return e;
    return rec_shape(v, n, n);
}

// The data matrix: object, real (views allowed), rows x cols.
int32_t rec_data_matrix(const tl_matrix* v, int64_t rows, int64_t cols)
{
    if (!v) return 3102;
    if (v->cu2 != TL_REAL) return 3253;
    return rec_shape(v, rows, cols);
}

}  // namespace

tl_matrix* ss_model::entry(int32_t pos, int32_t j) const
{
    // Null covers every failure: no pointer matrix, j outside it, an empty slot or a function. The
    // element type and shape of the entry are left for the caller to check.
    const tl_matrix* v = obj[pos];
    if (!v || v->cu2 != TL_POINTER || v->cu3 != 0 || j < 0 || j >= int64_t(v->u1) * v->u2) return nullptr;
    void* e = static_cast<void**>(v->data)[j];
    if (!e || tl_is_function(e)) return nullptr;
    return static_cast<tl_matrix*>(e);
}

namespace {

void rec_refresh(void** mem, int32_t n, tl_matrix** obj, double** dat)
{
    for (int32_t i = 0; i < n; ++i) {
        obj[i] = rec_member(mem, i);
        dat[i] = rec_data(obj[i]);
    }
}

}  // namespace

void ss_model::refresh()
{
    rec_refresh(mem, ssm::count, obj, dat);
    // With private_diffuse set, dres and dchol point at storage outside the record and must not be
    // reset to the members.
    if (!private_diffuse) {
        dres = obj[ssm::dres];
        dchol = obj[ssm::dchol];
    }
    // Emat is hidden when there are no r terms, so code that tests the data pointer skips it even
    // if a matrix is present.
    if (r <= 0) dat[ssm::Emat] = nullptr;
}

void kf_state::refresh()
{
    rec_refresh(mem, kfs::count, obj, dat);
    // The number of columns of zt1 sets the width that the other state matrices must match;
    // without it the width is taken as 1.
    w = obj[kfs::zt1] ? obj[kfs::zt1]->u2 : 1;
}

int32_t ss_struct_members(const tl_matrix* arg, int32_t min_rows, void*** members)
{
    // Each stage of the descent is checked before the next pointer is followed: struct, first
    // instance, then its column of member pointers. members is written only on success.
    if (tl_is_function(arg) || arg->cu2 != TL_STRUCT) return 3259;
    if (int64_t(arg->u1) * arg->u2 < 1 || !arg->data) return 3200;
    void* first = static_cast<void**>(arg->data)[0];
    if (!first) return 3200;
    const auto* inst = static_cast<const tl_matrix*>(first);
    if (inst->cu2 != TL_POINTER) return 3257;
    if (inst->u1 < min_rows || inst->u2 != 1) return 3200;
    *members = static_cast<void**>(inst->data);
    return 0;
}

int32_t ss_model_parse(ss_model& M, void** mem, bool check_data)
{
    M.mem = mem;
    M.refresh();
    // The scalars are read before anything is validated, which works because rec_value gives 0 for
    // a member that is absent, not real or empty. After an error return M is therefore already
    // partly filled.
    M.mode = rec_int(M.obj[ssm::mode]);
    M.npar = rec_int(M.obj[ssm::npar]);
    M.llconst = rec_value(M.obj[ssm::llconst]);
    M.nobs = rec_int(M.obj[ssm::nobs]);
    M.m = rec_int(M.obj[ssm::nstate]);
    M.k = rec_int(M.obj[ssm::ndep]);
    M.p = rec_int(M.obj[ssm::nexog]);
    M.q = rec_int(M.obj[ssm::nsdist]);
    M.r = rec_int(M.obj[ssm::nmerr]);
    M.dprior = rec_int(M.obj[ssm::dprior]);
    M.d = rec_int(M.obj[ssm::ndiffuse]);
    M.dend = rec_int(M.obj[ssm::dend]);
    M.scale = M.ssr_acc = M.spare = 0;
    // The second refresh is needed because r has only now been read, and it decides whether Emat
    // stays visible.
    M.refresh();
    M.a = M.obj[ssm::ptable] ? M.obj[ssm::ptable]->u2 : 0;
    const tl_matrix* tolm = M.obj[ssm::tol];
    // Read leniently here; the exact 1 x 1 check comes further down, so that errors in the
    // matrices before it are reported first.
    M.tol = tolm && tolm->cu2 == TL_REAL && tolm->u1 * int64_t(tolm->u2) >= 1 ? tl_real_at(tolm, 0) : 0;

    const tl_matrix* mark = M.obj[ssm::mark];
    // The marker value shows that the record was set up; without it nothing further is checked.
    if (!mark || mark->cu2 != TL_REAL || int64_t(mark->u1) * mark->u2 < 1 || tl_real_at(mark, 0) != -99) return 3001;
    const int64_t m = M.m, k = M.k, p = M.p;
    const tl_matrix* T = M.obj[ssm::Tmat];
    if (int32_t e = rec_square(T)) return e;
    for (int32_t pos : {ssm::Zmat, ssm::Dmat, ssm::ptable})
        if (int32_t e = rec_real_matrix(M.obj[pos])) return e;
    if (!tolm) return 3102;
    if (tolm->cu2 != TL_REAL) return 3253;
    if (tolm->u1 != 1 || tolm->u2 != 1) return 3204;
    // A wrong count is caught here too: a missing nstate was read as 2147483647, which no 2 x 2
    // Tmat can match, so the result is 3200.
    if (rec_shape(T, m, m) || rec_shape(M.obj[ssm::Zmat], k, m)) return 3200;
    if (p > 0) {
        const tl_matrix* D = M.obj[ssm::Dmat];
        // A Dmat or Cmat with zero rows means that the term is left out. Dmat must still be
        // present as an object, while Cmat may be null.
        if (D->u1 > 0 && rec_shape(D, k, p)) return 3200;
        const tl_matrix* C = M.obj[ssm::Cmat];
        if (C && C->u1 > 0) {
            if (int32_t e = rec_real_matrix(C)) return e;
            if (rec_shape(C, m, p)) return 3200;
        }
    }
    if (int32_t e = rec_factor(M.obj[ssm::Hfac], k)) return e;
    if (int32_t e = rec_factor(M.obj[ssm::Gfac], m)) return e;
    // Emat, Qmat and dindex are checked only when their counts are positive, so code using them
    // must test r, q or d first.
    if (M.r > 0)
        if (int32_t e = rec_factor(M.obj[ssm::Emat], k)) return e;
    if (M.q > 0)
        if (int32_t e = rec_factor(M.obj[ssm::Qmat], m)) return e;
    if (M.d > 0) {
        const tl_matrix* di = M.obj[ssm::dindex];
        if (int32_t e = rec_real_matrix(di)) return e;
        if (rec_shape(di, M.d, 1)) return 3200;
    }
    // ptable was found to be a real matrix above, so it can be dereferenced here.
    const int32_t prow = M.obj[ssm::ptable]->u1;
    if (prow != 3 && prow != 4) return 3200;
    if (check_data) {
        if (int32_t e = rec_data_matrix(M.obj[ssm::ydata], M.nobs, k)) return e;
        if (p > 0)
            if (int32_t e = rec_data_matrix(M.obj[ssm::xdata], M.nobs, p)) return e;
    }
    return 0;
}

int32_t kf_state_parse(kf_state& S, void** mem, int32_t m, int32_t k)
{
    S.mem = mem;
    S.refresh();
    const tl_matrix* mark = S.obj[kfs::mark];
    if (!mark || mark->cu2 != TL_REAL || int64_t(mark->u1) * mark->u2 < 1 || tl_real_at(mark, 0) != -99) return 3001;
    // These passes establish that each matrix exists, which the shape tests further down take for
    // granted.
    for (int32_t pos : {kfs::gain, kfs::yt, kfs::et, kfs::vt, kfs::zt})
        if (int32_t e = rec_real_matrix(S.obj[pos])) return e;
    if (int32_t e = rec_square(S.obj[kfs::post])) return e;
    if (int32_t e = rec_real_matrix(S.obj[kfs::zt1])) return e;
    for (int32_t pos : {kfs::Ffac, kfs::Pfac, kfs::Fmat, kfs::Pmat, kfs::Pprev})
        if (int32_t e = rec_square(S.obj[pos])) return e;
    for (int32_t pos : {kfs::t, kfs::logdetf}) {
        const tl_matrix* v = S.obj[pos];
        if (int32_t e = rec_real_matrix(v)) return e;
        if (v->u1 != 1 || v->u2 != 1) return 3204;
    }
    for (int32_t pos : {kfs::pre, kfs::FiZ})
        if (int32_t e = rec_real_matrix(S.obj[pos])) return e;
    S.refresh();
    const int64_t w = S.w, s = int64_t(m) + k;
    // pre stacks k + 2m rows over m + k columns and post is square in m + k. For m = 2 and k = 1
    // that is 5 x 3 and 3 x 3.
    const bool bad = rec_shape(S.obj[kfs::zt1], m, w) || rec_shape(S.obj[kfs::pre], k + 2 * int64_t(m), s) ||
                     rec_shape(S.obj[kfs::post], s, s) || rec_shape(S.obj[kfs::FiZ], k, m) ||
                     rec_shape(S.obj[kfs::yt], k, w) || rec_shape(S.obj[kfs::vt], k, w) ||
                     rec_shape(S.obj[kfs::et], k, w) || rec_shape(S.obj[kfs::zt], m, w) ||
                     rec_shape(S.obj[kfs::Ffac], k, k) || rec_shape(S.obj[kfs::Pfac], m, m) ||
                     rec_shape(S.obj[kfs::Fmat], k, k) || rec_shape(S.obj[kfs::Pmat], m, m) ||
                     rec_shape(S.obj[kfs::Pprev], m, m) || rec_shape(S.obj[kfs::gain], m, k);
    if (bad) return 3200;
    S.t = rec_int(S.obj[kfs::t]);
    // augmented and cleanthr have no check of their own; an absent one reads as 0.
    S.augmented = rec_int(S.obj[kfs::augmented]);
    S.cleanthr = rec_value(S.obj[kfs::cleanthr]);
    S.logdetf = rec_value(S.obj[kfs::logdetf]);
    return 0;
}

int32_t ss_check_score_members(const ss_model& M, int32_t n, int32_t w)
{
    // Every entry the recursions read or write must have its shape: the
    // library builds them, and a wrong one must not be read past its end.
    auto vec_ok = [&](int32_t pos) {
        const tl_matrix* v = M.obj[pos];
        return v && v->cu2 == TL_POINTER && v->cu3 == 0 && v->u1 == n && v->u2 == 1;
    };
    auto mat_ok = [](const tl_matrix* v, int64_t rows, int64_t cols) {
        return v && v->cu2 == TL_REAL && v->cu3 == 0 && v->u1 == rows && v->u2 == cols;
    };
    if (!vec_ok(ssm::dstate) || !vec_ok(ssm::dpmat)) return 3200;
    // The vector is required whenever dprior is nonzero, but its entries are checked only in mode
    // 1, the mode in which ss_diffuse_correct reads them.
    if (M.dprior != 0 && !vec_ok(ssm::dprior_d)) return 3200;
    // The diffuse derivatives matter if a completion will follow, or if there are diffuse states
    // and the state has more than one column. Otherwise dsdd and dsd may be absent.
    const bool diffuse_used = ss_completes(M) || (M.d > 0 && w > 1);
    if (diffuse_used) {
        if (!vec_ok(ssm::dsdd)) return 3200;
        // With no diffuse states dsd must still exist as a 0 x n matrix.
        if (!mat_ok(M.obj[ssm::dsd], M.d > 0 ? M.d : 0, n)) return 3200;
        if (M.d > 0)
            for (int32_t j = 0; j < n; ++j)
                if (!mat_ok(M.entry(ssm::dsdd, j), M.d, M.d)) return 3200;
    }
    if (M.mode == 2 && !mat_ok(M.obj[ssm::dssr], n, 1)) return 3200;
    for (int32_t j = 0; j < n; ++j) {
        if (!mat_ok(M.entry(ssm::dstate, j), M.m, w) || !mat_ok(M.entry(ssm::dpmat, j), M.m, M.m)) return 3200;
        if (M.dprior != 0 && M.mode == 1 && !mat_ok(M.entry(ssm::dprior_d, j), M.m, M.m)) return 3200;
    }
    return 0;
}

int32_t ss_check_aliases(const ss_model& M, const kf_state& S, const tl_matrix* ll, const tl_matrix* score,
                         int32_t n)
{
    // The diffuse results are resized as well when they are the members.
    if (!M.private_diffuse)
        for (const tl_matrix* o : {M.obj[ssm::dres], M.obj[ssm::dchol]})
            if (o && (o == ll || o == score)) return 3200;
    // Each dstate entry must be an object of its own, since a matrix that is also an output or
    // another member would be changed under two names. The test compares object pointers, so equal
    // contents do not matter.
    for (int32_t j = 0; j < n; ++j) {
        const tl_matrix* e = M.entry(ssm::dstate, j);
        if (!e) continue;
        if (e == ll || e == score) return 3200;
        for (const tl_matrix* o : M.obj)
            if (o == e) return 3200;
        for (const tl_matrix* o : S.obj)
            if (o == e) return 3200;
        // The pairs run over all l, not just l = j, because an entry could be shared with the slot
        // of a different parameter.
        for (int32_t l = 0; l < n; ++l)
            for (int32_t pos : {ssm::dpmat, ssm::dsdd, ssm::dprior_d})
                if (M.entry(pos, l) == e) return 3200;
    }
    return 0;
}
