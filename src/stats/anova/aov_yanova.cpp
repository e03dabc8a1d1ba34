#include "stats/anova/aov_yanova.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "stats/anova/aov_plist.h"
#include "stats/anova/aov_vecform.h"

namespace {

// Offsets of the record image within the payload (after n and t).
enum : int32_t {
    YV_MEAN = 0, YV_DEPVAR = 8, YV_DEPNAME = 10, YV_NVARS = 140, YV_VARCAP = 160, YV_NTERMS = 164,
    YV_NCOLS = 166, YV_HASCONS = 168, YV_MEANSET = 169, YV_SSTYPE = 170, YV_RESERVED = 171,
    YV_TERMCAP = 184, YV_MATSIZE = 188
};

void yv_swap(uint8_t* p, int n) { std::reverse(p, p + n); }
bool yv_whole(double x, double lo, double hi) { return x >= lo && x <= hi && x == std::trunc(x); }

const uint8_t* yv_rec(const anova_yanova* m, int32_t t) { return m->terms + t; }

#define YV_FIELD(member, at, ...) \
    aov_field { offsetof(anova_yanova, member), at, static_cast<int32_t>(sizeof(anova_yanova::member)), __VA_ARGS__ }
constexpr aov_field yv_fields[] = {
    YV_FIELD(mean, YV_MEAN), YV_FIELD(depvar, YV_DEPVAR), YV_FIELD(depname, YV_DEPNAME), YV_FIELD(nvars, YV_NVARS),
    YV_FIELD(varcap, YV_VARCAP, false), YV_FIELD(nterms, YV_NTERMS), YV_FIELD(ncols, YV_NCOLS),
    YV_FIELD(hascons, YV_HASCONS), YV_FIELD(meanset, YV_MEANSET), YV_FIELD(sstype, YV_SSTYPE),
    YV_FIELD(termcap, YV_TERMCAP, false), YV_FIELD(matsize, YV_MATSIZE)};
#undef YV_FIELD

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
    return yv_alloc(util_read_i32(p), util_read_i32(p + 4));
}

anova_yanova* anova_yanova_clone(const void* payload)
{
    if (!payload) payload = obj_find_plain("yanova", RES_K_EST);
    if (!payload || obj_size(payload) < YANOVA_IMAGE_BYTES) return nullptr;
    const auto* p = static_cast<const uint8_t*>(payload);
    const int32_t n = util_read_i32(p), t = util_read_i32(p + 4);
    if (n < 0 || t < 4 || obj_size(payload) < YANOVA_IMAGE_BYTES + 3LL * n + t) return nullptr;
    anova_yanova* m = anova_yanova_new(payload);
    if (!m) return nullptr;
    aov_header_take(m, yv_fields, p);
    m->depname[sizeof m->depname - 1] = 0;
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
    const auto t = static_cast<int32_t>(util_plist_size(m->terms));
    return aov_image(m, yv_fields, YANOVA_IMAGE_BYTES, m->nvars, m->vars, m->varkind, m->terms, t);
}

// ---- Term fields -----------------------------------------------------------------------

int32_t yv_term_link(const anova_yanova* m, int32_t t) { return util_read_i32(yv_rec(m, t) + 4); }
void yv_set_link(anova_yanova* m, int32_t t, int32_t link) { util_write_i32(m->terms + t + 4, link); }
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

namespace {

struct yv_limits {
    int32_t nvars, nterms, ncols;
    std::vector<uint8_t> seen;  // the columns handed out
};

bool yv_term_ok(const aov_term_in& t, void* ctx)
{
    const auto* lim = static_cast<const yv_limits*>(ctx);
    const int32_t k = t.members;
    if (t.ordinal != t.index || t.rec[13] > 1) return false;
    if (!(t.link == -1 || t.link == -2 || (t.link > t.index && t.link < lim->nterms))) return false;
    for (int32_t j = 0; j < k; ++j) {
        const int32_t pos = util_read_i16(t.rec + 14 + 2 * j);
        if (pos < 0 || pos >= lim->nvars || t.rec[14 + 2 * k + j] > 1) return false;
        const uint8_t join = t.rec[14 + 3 * k + j];
        if (j + 1 < k ? (join != 1 && join != 2) : join != 0) return false;
    }
    return true;
}

bool yv_cell_ok(const aov_term_in&, const uint8_t* cell, void* ctx)
{
    auto* lim = static_cast<yv_limits*>(ctx);
    const int32_t col = util_read_i16(cell);
    if (col < 1 || col > lim->ncols || lim->seen[static_cast<size_t>(col)]) return false;
    lim->seen[static_cast<size_t>(col)] = 1;
    return true;
}

}  // namespace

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
        if (kinds[static_cast<size_t>(i)] < 1 || kinds[static_cast<size_t>(i)] > 3 || util_read_i16(vars.data() + 2 * i) < 1)
            return 459;

    // Every record's length from its counts; links forward, ordinals in
    // order, positions among the variables, columns in range and each
    // column handed out once.
    yv_limits lim{n, nterms, ncols, std::vector<uint8_t>(static_cast<size_t>(ncols) + 1, 0)};
    const aov_terms_check check{.nterms = nterms, .member_bytes = 4, .term = yv_term_ok, .cell = yv_cell_ok, .ctx = &lim};
    int64_t end = 0;
    if (aov_terms_read(&terms, big, check, &end) || end + 4 != t) return 459;
    for (int32_t c = 1; c <= ncols; ++c)
        if (!lim.seen[static_cast<size_t>(c)]) return 459;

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
    const std::vector<uint8_t> image =
        aov_image(&m, yv_fields, YANOVA_IMAGE_BYTES, n, vars.data(), kinds.data(), terms.data(), t);
    return aov_image_save(name, image, ncols + hascons, static_cast<int16_t>(r[2]));
}

namespace {

// What the working copy m of a saved record gives its vector form.
aov_vecform vector_form(const anova_yanova* m)
{
    return {.version = 2, .mean = m->mean, .depvar = m->depvar, .nvars = m->nvars, .nterms = m->nterms,
            .ncols = m->ncols, .constant = m->hascons, .flag14 = m->meanset, .sstype = m->sstype,
            .colcap = m->matsize, .varcap_at = YV_VARCAP, .termcap_at = YV_TERMCAP, .depname = m->depname,
            .vars = m->vars, .kinds = m->varkind, .terms = m->terms};
}

}  // namespace

int32_t anova_yanova_get(const void* payload, std::vector<double>* R, std::vector<std::string>* S)
{
    const std::unique_ptr<anova_yanova, void (*)(anova_yanova*)> m(anova_yanova_clone(payload), anova_yanova_free);
    return m ? aov_vecform_get(payload, vector_form(m.get()), R, S) : 459;
}
