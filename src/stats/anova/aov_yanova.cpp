#include "stats/anova/aov_yanova.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "stats/anova/aov_plist.h"

namespace {

// Offsets of the record image within the payload (after n and t).
enum : int32_t {
    YV_MEAN = 0, YV_DEPVAR = 8, YV_DEPNAME = 10, YV_NVARS = 140, YV_VARCAP = 160, YV_NTERMS = 164,
    YV_NCOLS = 166, YV_HASCONS = 168, YV_MEANSET = 169, YV_SSTYPE = 170, YV_RESERVED = 171,
    YV_TERMCAP = 184, YV_MATSIZE = 188
};

template <class T>
T yv_ld(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T>
void yv_st(uint8_t* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

void yv_swap(uint8_t* p, int n) { std::reverse(p, p + n); }
bool yv_whole(double x, double lo, double hi) { return x >= lo && x <= hi && x == std::trunc(x); }

const uint8_t* yv_rec(const anova_yanova* m, int32_t t) { return m->terms + t; }

void yv_image_write(const anova_yanova* m, uint8_t* h)
{
    yv_st<double>(h + YV_MEAN, m->mean);
    yv_st<int16_t>(h + YV_DEPVAR, m->depvar);
    std::memcpy(h + YV_DEPNAME, m->depname, sizeof m->depname);
    yv_st<int16_t>(h + YV_NVARS, m->nvars);
    yv_st<int32_t>(h + YV_VARCAP, m->varcap);
    yv_st<int16_t>(h + YV_NTERMS, m->nterms);
    yv_st<int16_t>(h + YV_NCOLS, m->ncols);
    h[YV_HASCONS] = m->hascons;
    h[YV_MEANSET] = m->meanset;
    h[YV_SSTYPE] = m->sstype;
    h[YV_RESERVED] = h[YV_RESERVED + 1] = 0;
    yv_st<int32_t>(h + YV_TERMCAP, m->termcap);
    yv_st<int32_t>(h + YV_MATSIZE, m->matsize);
}

void yv_image_read(anova_yanova* m, const uint8_t* h)
{
    m->mean = yv_ld<double>(h + YV_MEAN);
    m->depvar = yv_ld<int16_t>(h + YV_DEPVAR);
    std::memcpy(m->depname, h + YV_DEPNAME, sizeof m->depname);
    m->depname[sizeof m->depname - 1] = 0;
    m->nvars = yv_ld<int16_t>(h + YV_NVARS);
    m->nterms = yv_ld<int16_t>(h + YV_NTERMS);
    m->ncols = yv_ld<int16_t>(h + YV_NCOLS);
    m->hascons = h[YV_HASCONS];
    m->meanset = h[YV_MEANSET];
    m->sstype = h[YV_SSTYPE];
    m->reserved[0] = m->reserved[1] = 0;
    m->matsize = yv_ld<int32_t>(h + YV_MATSIZE);
}

anova_yanova* yv_alloc(int32_t varcap, int32_t termcap)
{
    auto* m = new (std::nothrow) anova_yanova();
    if (!m) return nullptr;
    m->varcap = varcap;
    m->termcap = termcap;
    m->matsize = set_matsize;
    m->vars = static_cast<int16_t*>(std::calloc(static_cast<size_t>(std::max(varcap, 1)), sizeof(int16_t)));
    m->varkind = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(std::max(varcap, 1)), 1));
    m->terms = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(std::max(termcap, 4)) + 2, 1));
    if (!m->vars || !m->varkind || !m->terms) {
        anova_yanova_free(m);
        return nullptr;
    }
    return m;
}

}  // namespace

// ---- The record ------------------------------------------------------------------------

anova_yanova* anova_yanova_new(const void* payload)
{
    if (!payload) return yv_alloc(set_matsize, YANOVA_TERMCAP);
    const auto* p = static_cast<const uint8_t*>(payload);
    return yv_alloc(yv_ld<int32_t>(p), yv_ld<int32_t>(p + 4));
}

anova_yanova* anova_yanova_clone(const void* payload)
{
    if (!payload) payload = obj_find_plain("yanova", RES_K_EST);
    if (!payload || obj_size(payload) < YANOVA_IMAGE_BYTES) return nullptr;
    const auto* p = static_cast<const uint8_t*>(payload);
    const int32_t n = yv_ld<int32_t>(p), t = yv_ld<int32_t>(p + 4);
    if (n < 0 || t < 4 || obj_size(payload) < YANOVA_IMAGE_BYTES + 3LL * n + t) return nullptr;
    anova_yanova* m = anova_yanova_new(payload);
    if (!m) return nullptr;
    yv_image_read(m, p + 8);
    if (n) {
        std::memcpy(m->vars, p + YANOVA_IMAGE_BYTES, 2 * static_cast<size_t>(n));
        std::memcpy(m->varkind, p + YANOVA_IMAGE_BYTES + 2 * n, static_cast<size_t>(n));
    }
    std::memcpy(m->terms, p + YANOVA_IMAGE_BYTES + 3 * n, static_cast<size_t>(t));
    return m;
}

void anova_yanova_free(anova_yanova* m)
{
    if (!m) return;
    std::free(m->terms);
    std::free(m->varkind);
    std::free(m->vars);
    delete m;
}

void anova_terms_reset(anova_yanova* m)
{
    m->nterms = 0;
    m->nvars = 0;
    m->ncols = 0;
    util_write_i32(m->terms, 0);
}

std::vector<uint8_t> anova_yanova_payload(const anova_yanova* m)
{
    const int32_t n = m->nvars;
    const auto t = static_cast<int32_t>(util_plist_size(m->terms));
    std::vector<uint8_t> out(static_cast<size_t>(YANOVA_IMAGE_BYTES) + 3 * static_cast<size_t>(n) + t, 0);
    yv_st<int32_t>(out.data(), n);
    yv_st<int32_t>(out.data() + 4, t);
    yv_image_write(m, out.data() + 8);
    if (n) {
        std::memcpy(out.data() + YANOVA_IMAGE_BYTES, m->vars, 2 * static_cast<size_t>(n));
        std::memcpy(out.data() + YANOVA_IMAGE_BYTES + 2 * n, m->varkind, static_cast<size_t>(n));
    }
    std::memcpy(out.data() + YANOVA_IMAGE_BYTES + 3 * n, m->terms, static_cast<size_t>(t));
    return out;
}

// ---- Term fields -----------------------------------------------------------------------

int32_t yv_term_link(const anova_yanova* m, int32_t t) { return yv_ld<int32_t>(yv_rec(m, t) + 4); }
void yv_set_link(anova_yanova* m, int32_t t, int32_t link) { yv_st<int32_t>(m->terms + t + 4, link); }
int32_t yv_term_ordinal(const anova_yanova* m, int32_t t) { return util_read_i16(yv_rec(m, t) + 8); }
int32_t yv_term_nmem(const anova_yanova* m, int32_t t) { return yv_rec(m, t)[10]; }
int32_t yv_term_nlev(const anova_yanova* m, int32_t t) { return util_read_i16(yv_rec(m, t) + 11); }
bool yv_term_cont(const anova_yanova* m, int32_t t) { return yv_rec(m, t)[13] != 0; }
int32_t yv_term_pos(const anova_yanova* m, int32_t t, int32_t i) { return util_read_i16(yv_rec(m, t) + 14 + 2 * i); }
int32_t yv_term_type(const anova_yanova* m, int32_t t, int32_t i)
{
    return yv_rec(m, t)[14 + 2 * yv_term_nmem(m, t) + i];
}
int32_t yv_term_join(const anova_yanova* m, int32_t t, int32_t i)
{
    return yv_rec(m, t)[14 + 3 * yv_term_nmem(m, t) + i];
}
int32_t yv_level_col(const anova_yanova* m, int32_t t, int32_t l)
{
    const int32_t k = yv_term_nmem(m, t);
    return util_read_i16(yv_rec(m, t) + 14 + 4 * k + l * (2 + 6 * k));
}
int32_t yv_level_int(const anova_yanova* m, int32_t t, int32_t l, int32_t i)
{
    const int32_t k = yv_term_nmem(m, t);
    return util_read_i16(yv_rec(m, t) + 14 + 4 * k + l * (2 + 6 * k) + 2 + 6 * i);
}
int32_t yv_term_next(const anova_yanova* m, int32_t t) { return static_cast<int32_t>(util_plist_next(m->terms, t)); }
int32_t yv_term_at(const anova_yanova* m, int32_t ordinal)
{
    return static_cast<int32_t>(util_plist_find(m->terms, static_cast<int16_t>(ordinal)));
}

std::vector<std::pair<int32_t, int32_t>> yv_term_pairs(const anova_yanova* m, int32_t t)
{
    std::vector<std::pair<int32_t, int32_t>> v;
    for (int32_t i = 0; i < yv_term_nmem(m, t); ++i) v.emplace_back(yv_term_pos(m, t, i), yv_term_type(m, t, i));
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return v;
}

// ---- Term specifications ---------------------------------------------------------------

yanova_termspec* anova_termspec_new(const anova_yanova* m)
{
    auto* s = new (std::nothrow) yanova_termspec();
    if (!s) return nullptr;
    const auto n = static_cast<size_t>(std::max(m->matsize, 1));
    try {
        s->cap = static_cast<int32_t>(n);
        s->ends.assign(n, 0);
        for (auto* v : {&s->specvars, &s->sortvars, &s->univars}) v->assign(n, 0);
        for (auto* v : {&s->joins, &s->contflags, &s->sorttypes, &s->unitypes}) v->assign(n, 0);
    } catch (const std::bad_alloc&) {
        delete s;
        return nullptr;
    }
    return s;
}

void anova_termspec_free(yanova_termspec* s) { delete s; }

void anova_sort_members(int16_t* vars, int32_t n, uint8_t* types)
{
    for (int32_t i = 0; i + 1 < n; ++i)
        for (int32_t j = i + 1; j < n; ++j)
            if (vars[j] < vars[i]) {
                std::swap(vars[i], vars[j]);
                std::swap(types[i], types[j]);
            }
}

int32_t anova_unique_members(int16_t* vars, int32_t n, uint8_t* types)
{
    if (n <= 0) return 0;
    int32_t k = 1;
    for (int32_t i = 1; i < n; ++i)
        if (vars[i] != vars[k - 1] || types[i] != types[k - 1]) {
            vars[k] = vars[i];
            types[k] = types[i];
            ++k;
        }
    return k;
}

void anova_termspec_normalize(yanova_termspec* s)
{
    const int32_t t = s->count > 0 ? s->ends[static_cast<size_t>(s->count - 1)] : 0;
    std::copy_n(s->specvars.begin(), t, s->univars.begin());
    std::copy_n(s->contflags.begin(), t, s->unitypes.begin());
    anova_sort_members(s->univars.data(), t, s->unitypes.data());
    s->nunique = anova_unique_members(s->univars.data(), t, s->unitypes.data());
    std::copy_n(s->specvars.begin(), t, s->sortvars.begin());
    std::copy_n(s->contflags.begin(), t, s->sorttypes.begin());
    for (int32_t i = 0, from = 0; i < s->count; ++i) {
        const int32_t to = s->ends[static_cast<size_t>(i)];
        anova_sort_members(s->sortvars.data() + from, to - from, s->sorttypes.data() + from);
        from = to;
    }
}

void anova_termspec_from_term(const anova_yanova* m, int32_t t, yanova_termspec* s)
{
    const int32_t k = std::min(yv_term_nmem(m, t), s->cap);
    s->count = 1;
    s->ends[0] = k;
    for (int32_t i = 0; i < k; ++i) {
        s->specvars[static_cast<size_t>(i)] = static_cast<int16_t>(yv_term_pos(m, t, i));
        s->contflags[static_cast<size_t>(i)] = static_cast<uint8_t>(yv_term_type(m, t, i));
        s->joins[static_cast<size_t>(i)] = static_cast<uint8_t>(yv_term_join(m, t, i));
    }
    anova_termspec_normalize(s);
}

// ---- Term queries ----------------------------------------------------------------------

int32_t anova_term_varpos(const anova_yanova* m, int32_t t, int32_t pos)
{
    for (int32_t i = 0; i < yv_term_nmem(m, t); ++i)
        if (yv_term_pos(m, t, i) == pos) return i;
    return -1;
}

namespace {
bool yv_term_has_var(const anova_yanova* m, int32_t t, int32_t var)
{
    for (int32_t p = 0; p < m->nvars; ++p)
        if (m->vars[p] == var && anova_term_varpos(m, t, p) >= 0) return true;
    return false;
}
}  // namespace

bool anova_term_splits(const anova_yanova* m, int32_t t, int32_t k, const int32_t* A, int32_t j, const int32_t* B)
{
    for (int32_t i = 0; i < k; ++i)
        if (!yv_term_has_var(m, t, A[i])) return false;
    for (int32_t i = 0; i < j; ++i)
        if (yv_term_has_var(m, t, B[i])) return false;
    return true;
}

bool anova_term_within(const anova_yanova* m, int32_t t, int32_t k, const int32_t* A)
{
    for (int32_t i = 0; i < yv_term_nmem(m, t); ++i) {
        const int32_t var = m->vars[yv_term_pos(m, t, i)];
        if (std::find(A, A + k, var) == A + k) return false;
    }
    return true;
}

std::string anova_term_label_text(const anova_yanova* m, int32_t t, const std::vector<std::string>& names)
{
    std::string out;
    for (int32_t i = 0; i < yv_term_nmem(m, t); ++i) {
        const auto p = static_cast<size_t>(yv_term_pos(m, t, i));
        out += p < names.size() ? names[p] : "";
        const int32_t j = yv_term_join(m, t, i);
        if (j == 1) out += "#";
        else if (j == 2) out += "|";
    }
    // The label buffer holds 1040 bytes with its NUL; a longer name is cut.
    if (out.size() > 1039) out.resize(1039);
    return out;
}

// ---- The vector form -------------------------------------------------------------------

int32_t anova_yanova_get(const void* payload, std::vector<double>* R, std::vector<std::string>* S)
{
    anova_yanova* m = anova_yanova_clone(payload);
    if (!m) return 459;
    const int32_t len = obj_user_length(payload);
    if (len < 0) {
        anova_yanova_free(m);
        return 459;
    }
    const auto* p = static_cast<const uint8_t*>(payload);
    const int32_t n = yv_ld<int32_t>(p), t = yv_ld<int32_t>(p + 4);
    R->assign(20, 0.0);
    double* r = R->data();
    r[0] = 2;
    r[1] = len;
    r[2] = obj_attr1(payload);
    r[3] = MV_SYS;
    r[4] = 2;
    r[5] = n;
    r[6] = t;
    r[7] = m->mean;
    r[8] = m->depvar;
    r[9] = m->nvars;
    r[10] = yv_ld<int32_t>(p + 8 + YV_VARCAP);
    r[11] = m->nterms;
    r[12] = m->ncols;
    r[13] = m->hascons;
    const bool consistent = len == m->ncols + m->hascons;
    r[14] = m->meanset;
    r[15] = m->sstype;
    r[18] = yv_ld<int32_t>(p + 8 + YV_TERMCAP);
    r[19] = m->matsize;
    S->assign(4, std::string());
    (*S)[0] = m->depname;
    (*S)[1].assign(reinterpret_cast<const char*>(m->vars), 2 * static_cast<size_t>(n));
    (*S)[2].assign(reinterpret_cast<const char*>(m->varkind), static_cast<size_t>(n));
    (*S)[3].assign(reinterpret_cast<const char*>(m->terms), static_cast<size_t>(t));
    anova_yanova_free(m);
    if (!consistent) return 459;
    return break_flag ? 1 : 0;
}

int32_t anova_yanova_put(const char* name, const std::vector<double>& R, const std::vector<std::string>& S)
{
    if (R.size() != 20 || S.size() != 4) return 459;
    const double* r = R.data();
    if (!(r[5] >= 0 && r[5] < 32768) || !(r[6] >= 0 && r[6] < 1e9)) return 459;
    const auto n = static_cast<int32_t>(std::trunc(r[5]));
    const auto t = static_cast<int32_t>(std::trunc(r[6]));
    const double version = r[0] < MV_SYS ? std::trunc(r[0]) : r[0];
    if (version > 2) return r[0] < MV_SYS ? 610 : 459;
    if (version <= 1) {
        out_level_scope lv(OUT_ERROR);
        out_text("trying to read an anova run under version<11 using inappropriate code;\n");
        out_text("    This should not have happened.  Contact Orvel technical support.\n");
        return 9887;
    }
    if (!(r[1] >= 0 && r[1] < 32768) || !(r[4] == 1 || r[4] == 2)) return 459;
    const bool big = r[4] == 1;
    if (!yv_whole(r[8], 1, 32767) || !yv_whole(r[9], 0, 32767) || r[9] != r[5] || !yv_whole(r[11], 0, 32767) ||
        !yv_whole(r[12], 0, 32767) || !(r[13] == 0 || r[13] == 1) || !(r[14] == 0 || r[14] == 1) ||
        !(r[15] == 1 || r[15] == 2) || !yv_whole(r[19], 1, 2147483647.0) || !(r[7] < MV_SYS))
        return 459;
    const auto nterms = static_cast<int32_t>(r[11]);
    const auto ncols = static_cast<int32_t>(r[12]);
    const auto hascons = static_cast<int32_t>(r[13]);
    if (std::trunc(r[1]) != ncols + hascons) return 459;
    if (S[0].size() > 129 || S[1].size() != 2 * static_cast<size_t>(n) || S[2].size() != static_cast<size_t>(n) ||
        S[3].size() != static_cast<size_t>(t) || t < 4)
        return 459;
    std::vector<uint8_t> vars(S[1].begin(), S[1].end()), kinds(S[2].begin(), S[2].end()), terms(S[3].begin(), S[3].end());
    if (big)
        for (int32_t i = 0; i < n; ++i) yv_swap(vars.data() + 2 * i, 2);
    for (int32_t i = 0; i < n; ++i)
        if (kinds[static_cast<size_t>(i)] < 1 || kinds[static_cast<size_t>(i)] > 3 || yv_ld<int16_t>(vars.data() + 2 * i) < 1)
            return 459;

    // Every record's length from its counts; links forward, ordinals in
    // order, positions among the variables, columns in range and each
    // column handed out once.
    std::vector<uint8_t> seen(static_cast<size_t>(ncols) + 1, 0);
    int64_t at = 0;
    for (int32_t i = 0; i < nterms; ++i) {
        if (at + 14 > t) return 459;
        uint8_t* q = terms.data() + at;
        if (big) {
            yv_swap(q, 4);
            yv_swap(q + 4, 4);
            yv_swap(q + 8, 2);
            yv_swap(q + 11, 2);
        }
        const int32_t len = yv_ld<int32_t>(q);
        const int32_t link = yv_ld<int32_t>(q + 4);
        const int32_t k = q[10];
        const int32_t L = yv_ld<int16_t>(q + 11);
        if (len <= 0 || k < 1 || L < 0 || yv_ld<int16_t>(q + 8) != i || q[13] > 1) return 459;
        if (static_cast<int64_t>(len) != 14 + 4LL * k + static_cast<int64_t>(L) * (2 + 6 * k)) return 459;
        if (at + len + 4 > t) return 459;
        if (!(link == -1 || link == -2 || (link > i && link < nterms))) return 459;
        for (int32_t j = 0; j < k; ++j) {
            if (big) yv_swap(q + 14 + 2 * j, 2);
            const int32_t pos = yv_ld<int16_t>(q + 14 + 2 * j);
            if (pos < 0 || pos >= n || q[14 + 2 * k + j] > 1) return 459;
            const uint8_t join = q[14 + 3 * k + j];
            if (j + 1 < k ? (join != 1 && join != 2) : join != 0) return 459;
        }
        for (int32_t l = 0; l < L; ++l) {
            uint8_t* lev = q + 14 + 4 * k + l * (2 + 6 * k);
            if (big) yv_swap(lev, 2);
            const int32_t col = yv_ld<int16_t>(lev);
            if (col < 1 || col > ncols || seen[static_cast<size_t>(col)]) return 459;
            seen[static_cast<size_t>(col)] = 1;
            for (int32_t j = 0; j < k; ++j) {
                if (big) {
                    yv_swap(lev + 2 + 6 * j, 2);
                    yv_swap(lev + 4 + 6 * j, 4);
                }
            }
        }
        at += len;
    }
    if (at + 4 != t) return 459;
    if (big) yv_swap(terms.data() + at, 4);
    if (yv_ld<int32_t>(terms.data() + at) != 0) return 459;
    for (int32_t c = 1; c <= ncols; ++c)
        if (!seen[static_cast<size_t>(c)]) return 459;

    anova_yanova m;
    m.mean = r[7];
    m.depvar = static_cast<int16_t>(r[8]);
    std::memcpy(m.depname, S[0].data(), S[0].size());
    m.nvars = static_cast<int16_t>(n);
    m.varcap = n;
    m.nterms = static_cast<int16_t>(nterms);
    m.ncols = static_cast<int16_t>(ncols);
    m.hascons = static_cast<uint8_t>(hascons);
    m.meanset = static_cast<uint8_t>(r[14]);
    m.sstype = static_cast<uint8_t>(r[15]);
    m.termcap = t;
    m.matsize = static_cast<int32_t>(r[19]);
    std::vector<uint8_t> image(static_cast<size_t>(YANOVA_IMAGE_BYTES) + 3 * static_cast<size_t>(n) + t, 0);
    yv_st<int32_t>(image.data(), n);
    yv_st<int32_t>(image.data() + 4, t);
    yv_image_write(&m, image.data() + 8);
    if (n) {
        std::memcpy(image.data() + YANOVA_IMAGE_BYTES, vars.data(), vars.size());
        std::memcpy(image.data() + YANOVA_IMAGE_BYTES + 2 * n, kinds.data(), kinds.size());
    }
    std::memcpy(image.data() + YANOVA_IMAGE_BYTES + 3 * n, terms.data(), terms.size());
    const auto attr = static_cast<int16_t>(r[2]);
    if (!obj_new_copy_attr(name, RES_K_EST, ncols + hascons, attr, -1, image.data(), static_cast<int64_t>(image.size())))
        return 950;
    return break_flag ? 1 : 0;
}
