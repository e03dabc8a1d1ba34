/*
 * Creates, copies, serialises, checks and labels the packed analysis-of-variance record. A saved
 * image becomes a heap copy through anova_clone, and the one table of field offsets serves both
 * reading and writing its header. Terms are addressed by byte offset into one buffer:
 * anova_term_next walks them by their length words, and the accessors compute member and cell
 * positions from the term's variable count. The label functions go from a coefficient to a design
 * column, from there to a term and cell, and then to text. Copies belong to the caller and end
 * with anova_free.
 */
#include "stats/anova/anova_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "interp/syntax/varlist.h"
#include "stats/anova/aov_vecform.h"

namespace {


// The 200 header bytes: the fields packed in order, pointers as zeros.
enum : int32_t {
    // Offsets leave no padding: the 130-byte depname at 10 ends at 140, where nvars starts. Saved
    // objects depend on them, so a moved offset makes older images unreadable.
    AOV_H_MEAN = 0, AOV_H_DEPVAR = 8, AOV_H_DEPNAME = 10, AOV_H_NVARS = 140, AOV_H_VARS = 142, AOV_H_VARCLASS = 150, AOV_H_VARCAP = 158,
    AOV_H_NTERMS = 162, AOV_H_NCOLS = 164, AOV_H_CONSTANT = 166, AOV_H_DEV = 167, AOV_H_SSTYPE = 168, AOV_H_WSCALE = 169, AOV_H_SPARE = 170,
    AOV_H_TERMS = 171, AOV_H_TERMCAP = 179, AOV_H_COLCAP = 183, AOV_H_CMDLINE = 187
};

// The width comes from the member's own type, so changing a member's type also changes the bytes
// taken at its offset and must be matched in the offsets above.
#define AOV_FIELD(member, at, ...) \
    aov_field { offsetof(anova_model, member), at, static_cast<int32_t>(sizeof(anova_model::member)), __VA_ARGS__ }
// The pointer members have no entry here; the arrays behind them are copied separately after the
// header.
constexpr aov_field fields[] = {
    AOV_FIELD(mean, AOV_H_MEAN), AOV_FIELD(depvar, AOV_H_DEPVAR), AOV_FIELD(depname, AOV_H_DEPNAME),
    AOV_FIELD(nvars, AOV_H_NVARS), AOV_FIELD(varcap, AOV_H_VARCAP, false), AOV_FIELD(nterms, AOV_H_NTERMS),
    AOV_FIELD(ncols, AOV_H_NCOLS), AOV_FIELD(constant, AOV_H_CONSTANT), AOV_FIELD(dev, AOV_H_DEV),
    AOV_FIELD(sstype, AOV_H_SSTYPE), AOV_FIELD(wscale, AOV_H_WSCALE), AOV_FIELD(spare, AOV_H_SPARE),
    AOV_FIELD(termcap, AOV_H_TERMCAP, false), AOV_FIELD(colcap, AOV_H_COLCAP)};
#undef AOV_FIELD

// Asks for at least one byte, because calloc(0) may return null and would then look like a failed
// allocation.
void* aov_zalloc(int64_t n) { return std::calloc(static_cast<size_t>(std::max<int64_t>(n, 1)), 1); }

void aov_bswap(uint8_t* p, int n) { std::reverse(p, p + n); }

// Both ends are included. NaN fails the comparisons and gives false, so a value that passes can be
// cast to an integer type covering lo..hi.
bool aov_whole(double x, double lo, double hi) { return x >= lo && x <= hi && x == std::trunc(x); }

}  // namespace

// An image supplies its capacities in its first two words, the variable count and the term-list
// size, so a copy gets just the room it needs. Without an image the capacities come from matsize
// and a fixed term buffer.
anova_model* anova_model_new(const void* image)
{
    auto* m = static_cast<anova_model*>(aov_zalloc(sizeof(anova_model)));
    if (!m) return nullptr;
    // Sets the member defaults, such as the flags that start at 1, over the zeroed storage. The
    // members are all trivial, so std::free without a destructor call is enough later.
    new (m) anova_model();
    if (image) {
        const auto* p = static_cast<const uint8_t*>(image);
        m->varcap = anova_ld<int32_t>(p);
        m->termcap = anova_ld<int32_t>(p + 4);
    } else {
        m->varcap = matsize;
        m->termcap = 15000;
    }
    m->colcap = matsize;
    m->vars = static_cast<int16_t*>(aov_zalloc(2LL * m->varcap));
    m->varclass = static_cast<uint8_t*>(aov_zalloc(m->varcap));
    // At least 4 bytes, since anova_model_reset writes the zero end word even into an empty list.
    m->terms = static_cast<uint8_t*>(aov_zalloc(std::max(m->termcap, 4)));
    // The pointers not obtained are null, which std::free ignores, so anova_free also handles a
    // half-built model.
    if (!m->vars || !m->varclass || !m->terms) {
        anova_free(m);
        return nullptr;
    }
    anova_model_reset(m);
    return m;
}

anova_model* anova_clone(const void* image)
{
    if (!image) image = obj_find_plain("anova", RES_K_EST);
    if (!image) return nullptr;
    anova_model* m = anova_model_new(image);
    if (!m) return nullptr;
    const auto* p = static_cast<const uint8_t*>(image);
    aov_header_take(m, fields, p);
    // Forces a terminator, so the name can be used as a C string whatever the image holds in its
    // last byte.
    m->depname[sizeof m->depname - 1] = 0;
    // After the two count words and the header come the positions, the class bytes and the terms.
    // With nv = 3 they start at 208, 214 and 217.
    const int32_t nv = anova_ld<int32_t>(p), size = anova_ld<int32_t>(p + 4);
    m->nvars = static_cast<int16_t>(nv);
    if (nv > 0) {
        std::memcpy(m->vars, p + ANOVA_IMAGE_HEAD, 2 * static_cast<size_t>(nv));
        std::memcpy(m->varclass, p + ANOVA_IMAGE_HEAD + 2 * nv, static_cast<size_t>(nv));
    }
    // With size 0 the list keeps the end word that anova_model_reset wrote, so it still reads as
    // empty.
    if (size > 0) std::memcpy(m->terms, p + ANOVA_IMAGE_HEAD + 3 * nv, static_cast<size_t>(size));
    m->cmdline = nullptr;
    return m;
}

std::vector<uint8_t> anova_image(const anova_model* m)
{
    return aov_image(m, fields, ANOVA_IMAGE_HEAD, m->nvars, m->vars, m->varclass, m->terms, anova_terms_size(m));
}

void anova_free(anova_model* m)
{
    if (!m) return;
    std::free(m->terms);
    std::free(m->varclass);
    std::free(m->vars);
    std::free(m->cmdline);
    std::free(m);
}

// Empties the lists but keeps buffers, capacities, flags and the dependent variable. The zero
// length word makes the first anova_term_next return -1.
void anova_model_reset(anova_model* m)
{
    m->nterms = 0;
    m->nvars = 0;
    m->ncols = 0;
    anova_st<int32_t>(m->terms, 0);
}

// In the accessors t is a byte offset from anova_term_next, not a term index, and neither t nor j
// is range-checked.
int32_t anova_term_len(const anova_model* m, int32_t t) { return anova_ld<int32_t>(m->terms + t); }
int32_t anova_term_nvars(const anova_model* m, int32_t t) { return m->terms[t + 10]; }
int32_t anova_term_ncells(const anova_model* m, int32_t t) { return anova_ld<int16_t>(m->terms + t + 11); }
int32_t anova_term_var(const anova_model* m, int32_t t, int32_t j) { return anova_ld<int16_t>(m->terms + t + 14 + 2 * j); }
int32_t anova_term_op(const anova_model* m, int32_t t, int32_t j)
{
    return m->terms[t + 14 + 2 * anova_term_nvars(m, t) + j];
}
static int32_t aov_cell_at(const anova_model* m, int32_t t, int32_t c)
{
    // Cells follow the 14 fixed bytes and 3 bytes per variable. With k = 2 and t = 0, cells are 14
    // bytes long and start at 20, 34, 48.
    const int32_t k = anova_term_nvars(m, t);
    return t + 14 + 3 * k + c * (2 + 6 * k);
}
int32_t anova_cell_offset(const anova_model* m, int32_t t, int32_t c) { return aov_cell_at(m, t, c); }
int32_t anova_cell_column(const anova_model* m, int32_t t, int32_t c) { return anova_ld<int16_t>(m->terms + aov_cell_at(m, t, c)); }
int32_t anova_cell_level(const anova_model* m, int32_t t, int32_t c, int32_t j)
{
    return anova_ld<int16_t>(m->terms + aov_cell_at(m, t, c) + 2 + 6 * j);
}

int32_t anova_term_next(const anova_model* m, int32_t t)
{
    // The next term is found only by adding the stored length, so a term written with a wrong
    // length derails the rest of the walk.
    const int32_t at = t < 0 ? 0 : t + anova_term_len(m, t);
    return anova_ld<int32_t>(m->terms + at) == 0 ? -1 : at;
}

int32_t anova_terms_size(const anova_model* m)
{
    // Starts at 4 to count the end word; an empty list therefore has size 4, the smallest size
    // anova_from_vectors accepts.
    int32_t n = 4;
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t)) n += anova_term_len(m, t);
    return n;
}

// Compares the int16 number stored in the term, which need not equal its place in the list; gives
// -1 when no term carries it.
int32_t anova_term_by_number(const anova_model* m, int32_t k)
{
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t))
        if (anova_ld<int16_t>(m->terms + t + 8) == k) return t;
    return -1;
}

anova_termspec* anova_termspec_new(const anova_model* m)
{
    auto* s = static_cast<anova_termspec*>(aov_zalloc(sizeof(anova_termspec)));
    if (!s) return nullptr;
    const int64_t n = m->colcap;
    s->a32 = static_cast<int32_t*>(aov_zalloc(4 * n));
    for (auto& a : s->a16) a = static_cast<int16_t*>(aov_zalloc(2 * n));
    s->a8 = static_cast<uint8_t*>(aov_zalloc(n));
    // Checked once after all the allocations; anova_termspec_free releases whichever arrays were
    // obtained.
    if (!s->a32 || !s->a16[0] || !s->a16[1] || !s->a16[2] || !s->a8) {
        anova_termspec_free(s);
        return nullptr;
    }
    return s;
}

void anova_termspec_free(anova_termspec* s)
{
    if (!s) return;
    std::free(s->a32);
    for (auto* a : s->a16) std::free(a);
    std::free(s->a8);
    std::free(s);
}

// Forms each row as a sum of rows of B scaled by A's elements. The strides differ: matsize in
// work, n in A, c in B. work must not overlap A or B, as it is written while they are still read.
// After a Break the remaining rows are left unwritten.
int32_t anova_mat_mul_ws(double* work, const double* A, const double* B, int32_t n, int32_t c)
{
    if (c < 0) c = n;
    for (int32_t i = 0; i < n; ++i) {
        double* row = work + static_cast<int64_t>(i) * matsize;
        for (int32_t j = 0; j < c; ++j) row[j] = 0;
        for (int32_t j = 0; j < n; ++j) {
            const double a = A[static_cast<int64_t>(i) * n + j];
            if (a == 0) continue;
            const double* b = B + static_cast<int64_t>(j) * c;
            for (int32_t l = 0; l < c; ++l) row[l] += a * b[l];
            util_poll_tick();
        }
        util_poll_events();
        if (break_flag) return break_flag;
    }
    return break_flag;
}

int32_t anova_snap_near_int(double* work, int32_t n)
{
    for (int32_t i = 0; i <= n; ++i) {
        double* row = work + static_cast<int64_t>(i) * matsize;
        for (int32_t j = 0; j <= n; ++j) {
            const double x = row[j];
            if (x == 0) continue;
            const double v = std::fabs(x);
            // Written as a negation so that NaN is skipped along with large values.
            if (!(v < 32000)) continue;
            const double r = std::floor(v + 0.5);
            const double d = std::fabs(v - r);
            // Relative distance, except at 0 where dividing is impossible. 2.9999999999 gives r =
            // 3 and about 3e-11, so it becomes 3; 0.00000004 gives r = 0 and 4e-8, so it becomes
            // 0.
            const double rel = r != 0 ? d / r : d;
            if (rel < 1e-7) row[j] = x < 0 ? -r : r;
        }
        util_poll_tick();
        if (break_flag) return break_flag;
    }
    return break_flag;
}

namespace {

// What the working copy m of a saved record gives its vector form.
aov_vecform vector_form(const anova_model* m)
{
    return {.version = 1, .mean = m->mean, .depvar = m->depvar, .nvars = m->nvars, .nterms = m->nterms,
            .ncols = m->ncols, .constant = m->constant, .flag14 = m->dev, .sstype = m->sstype, .flag16 = m->wscale,
            .colcap = m->colcap, .varcap_at = AOV_H_VARCAP, .termcap_at = AOV_H_TERMCAP, .depname = m->depname,
            .vars = m->vars, .kinds = m->varclass, .terms = m->terms};
}

}  // namespace

int32_t anova_to_vectors(const void* payload, std::vector<double>* R, std::vector<std::string>* S)
{
    anova_model* m = anova_clone(payload);
    // The form is built from the copy's own arrays, so m is freed only after aov_vecform_get has
    // returned.
    const int32_t rc = m ? aov_vecform_get(payload, vector_form(m), R, S) : 459;
    anova_free(m);
    return rc;
}

namespace {

struct term_limits {
    int32_t nvars, nterms, ncols;
};

bool term_ok(const aov_term_in& t, void* ctx)
{
    const auto* lim = static_cast<const term_limits*>(ctx);
    const int32_t k = t.members;
    if (k > 8) return false;
    // A link is -1, -2 or a zero-based index into the term list, so it has to stay below nterms.
    if (!(t.link == -1 || t.link == -2 || (t.link >= 0 && t.link < lim->nterms))) return false;
    if (t.rec[13] > 1 || t.ordinal < 0) return false;
    for (int32_t j = 0; j < k; ++j) {
        const int32_t pos = anova_ld<int16_t>(t.rec + 14 + 2 * j);
        if (pos < 0 || pos >= lim->nvars) return false;
        const uint8_t op = t.rec[14 + 2 * k + j];
        // Each member but the last needs an operator, 1 or 2, and the last must have 0: three
        // members may carry 1, 2, 0.
        if (j + 1 < k ? (op != 1 && op != 2) : op != 0) return false;
    }
    return true;
}

bool cell_ok(const aov_term_in& t, const uint8_t* cell, void* ctx)
{
    const auto* lim = static_cast<const term_limits*>(ctx);
    const int32_t col = anova_ld<int16_t>(cell);
    // The upper bound is ncols + 1 because column 1 is kept for the constant: with ncols = 3 the
    // terms' columns are 2 to 4.
    if (col < 1 || col > lim->ncols + 1) return false;
    for (int32_t j = 0; j < t.members; ++j)
        if (anova_ld<int16_t>(cell + 2 + 6 * j) < 0) return false;
    return true;
}

}  // namespace

// Checks the scalars, then the string lengths, then the variables and terms, and only afterwards
// builds and saves an image, so rejected input creates no object.
int32_t anova_from_vectors(const char* name, const std::vector<double>& R, const std::vector<std::string>& S)
{
    if (R.size() != 20 || S.size() != 4) return 459;
    const double* r = R.data();
    if (!aov_whole(r[5], 0, 32767) || !aov_whole(r[6], 4, 1e9)) return 459;
    const auto nv = static_cast<int32_t>(r[5]);
    const auto size = static_cast<int32_t>(r[6]);
    // A version above 1 gives 610, while a missing value or NaN gives 459; the next line lets only
    // exactly 1 through.
    if (!(r[0] <= 1)) return r[0] > 1 && r[0] < MV_SYS ? 610 : 459;
    if (!(r[0] > 0) || r[0] != 1) return 459;
    if (!aov_whole(r[1], 0, 32767) || !(r[4] == 1 || r[4] == 2)) return 459;
    const auto M = static_cast<int32_t>(r[1]);
    const bool big = r[4] == 1;
    // The header's integers.
    if (!aov_whole(r[8], 0, 32767) || !aov_whole(r[9], 0, 32767) || r[9] != r[5] || !aov_whole(r[10], 0, 2147483647.0) ||
        !aov_whole(r[11], 0, 32767) || !aov_whole(r[12], 0, 32767) || !(r[13] == 0 || r[13] == 1) ||
        !(r[14] == 0 || r[14] == 1) || !(r[15] == 1 || r[15] == 2) || !(r[16] == 0 || r[16] == 1) ||
        !aov_whole(r[18], 0, 2147483647.0) || !aov_whole(r[19], 0, 2147483647.0) || !(r[7] < MV_SYS))
        return 459;
    const auto nterms = static_cast<int32_t>(r[11]);
    const auto ncols = static_cast<int32_t>(r[12]);
    const auto constant = static_cast<int32_t>(r[13]);
    // ncols leaves out the constant, so 5 columns with a constant need M = 6.
    if (M != ncols + constant) return 459;
    // 129 characters leave one byte of the 130-byte depname for the terminating zero.
    if (S[0].size() > 129 || S[1].size() != 2 * static_cast<size_t>(nv) || S[2].size() != static_cast<size_t>(nv) ||
        S[3].size() != static_cast<size_t>(size))
        return 459;
    std::vector<uint8_t> vars(S[1].begin(), S[1].end()), cls(S[2].begin(), S[2].end()),
        terms(S[3].begin(), S[3].end());
    // Only the int16 positions need swapping here; the class entries are single bytes, and the
    // terms get the big flag in aov_terms_read.
    if (big)
        for (int32_t i = 0; i < nv; ++i) aov_bswap(vars.data() + 2 * i, 2);
    for (int32_t i = 0; i < nv; ++i)
        if (cls[static_cast<size_t>(i)] > 2 || anova_ld<int16_t>(vars.data() + 2 * i) < 0) return 459;

    // Every term: its length from k and m, its variables, operators, link
    // and cells.
    term_limits lim{nv, nterms, ncols};
    const aov_terms_check check{.nterms = nterms, .member_bytes = 3, .term = term_ok, .cell = cell_ok, .ctx = &lim};
    int64_t end = 0;
    if (aov_terms_read(&terms, big, check, &end)) return 459;

    // This temporary supplies only the header fields. Its array pointers stay null while the data
    // remains in the local vectors, hence the plain std::free below.
    anova_model* m = static_cast<anova_model*>(aov_zalloc(sizeof(anova_model)));
    if (!m) return 950;
    new (m) anova_model();
    m->mean = r[7];
    m->depvar = static_cast<int16_t>(r[8]);
    std::memcpy(m->depname, S[0].data(), S[0].size());
    m->nvars = static_cast<int16_t>(nv);
    m->varcap = static_cast<int32_t>(r[10]);
    m->nterms = static_cast<int16_t>(nterms);
    m->ncols = static_cast<int16_t>(ncols);
    m->constant = static_cast<uint8_t>(constant);
    m->dev = static_cast<uint8_t>(r[14]);
    m->sstype = static_cast<uint8_t>(r[15]);
    m->wscale = static_cast<uint8_t>(r[16]);
    m->termcap = static_cast<int32_t>(r[18]);
    m->colcap = static_cast<int32_t>(r[19]);
    const std::vector<uint8_t> image = aov_image(m, fields, ANOVA_IMAGE_HEAD, nv, vars.data(), cls.data(), terms.data(), size);
    std::free(m);
    return aov_image_save(name, image, M, static_cast<int16_t>(r[2]));
}

// ---- Labels ------------------------------------------------------------------------

void anova_column_cell(const anova_model* m, int32_t column, int32_t* term, int32_t* cell)
{
    for (int32_t t = anova_term_next(m, -1); t >= 0; t = anova_term_next(m, t)) {
        const int32_t mc = anova_term_ncells(m, t);
        // Skipping on the last cell relies on columns ascending within a term. When no cell
        // matches, the outputs are left untouched, so callers preset them to -1 and test that.
        if (mc == 0 || anova_cell_column(m, t, mc - 1) < column) continue;
        for (int32_t c = 0; c < mc; ++c)
            if (anova_cell_column(m, t, c) == column) {
                *term = t;
                *cell = c;
                return;
            }
    }
}

static std::string aov_var_label(const anova_model* m, int32_t t, int32_t j, const std::vector<std::string>& names)
{
    const int32_t pos = anova_term_var(m, t, j);
    const std::string full = pos >= 0 && static_cast<size_t>(pos) < names.size() ? names[static_cast<size_t>(pos)] : "";
    return syn_name_abbrev(full.c_str(), 11);
}

void anova_term_label(const anova_model* m, int32_t t, const std::vector<std::string>& names, int32_t width,
                      std::string lines[4])
{
    for (int i = 0; i < 4; ++i) lines[i].clear();
    const int32_t k = anova_term_nvars(m, t);
    int line = 0;
    for (int32_t j = 0; j < k; ++j) {
        const std::string name = aov_var_label(m, t, j, names);
        const int32_t op = anova_term_op(m, t, j);
        const size_t need = name.size() + (op ? 1 : 0);
        // Reaching the width already breaks the line: with width 24, two pieces of 12 characters
        // go on separate lines. The operator counts with the name before it and so ends a line,
        // never starts one.
        if (!lines[line].empty() && lines[line].size() + need >= static_cast<size_t>(width)) {
            // A fifth line does not exist, so the remaining members are dropped.
            if (line == 3) return;
            ++line;
        }
        lines[line] += name;
        if (op) lines[line] += op == 1 ? "*" : "|";
    }
}

void anova_coef_label(const anova_model* m, int32_t coef, const std::vector<std::string>& names, std::string lines[3])
{
    for (int i = 0; i < 3; ++i) lines[i].clear();
    if (coef == 0 && m->constant) {
        lines[0] = "_cons";
        return;
    }
    // Coefficient 1 with a constant and coefficient 0 without one both mean column 2, the first
    // column after the constant's.
    const int32_t column = coef + (m->constant ? 1 : 2);
    int32_t t = -1, c = -1;
    anova_column_cell(m, column, &t, &c);
    if (t < 0) return;
    int li = 0;
    if (c == 0) {
        std::string tl[4];
        anova_term_label(m, t, names, 24, tl);
        lines[0] = tl[0] + tl[1] + tl[2] + tl[3];
        li = 1;
    }
    const int32_t k = anova_term_nvars(m, t);
    std::vector<int32_t> levels(static_cast<size_t>(k));
    for (int32_t j = 0; j < k; ++j) {
        const int32_t lev = anova_cell_level(m, t, c, j);
        levels[static_cast<size_t>(j)] = lev != 0 ? lev : ANOVA_NO_LEVEL;
    }
    anova_level_code_lines(levels, li, lines);
}

void anova_level_code_lines(const std::vector<int32_t>& levels, int li, std::string* lines)
{
    const size_t k = levels.size();
    // One or two members are padded to 12 places: 10 + 2, or 7 + 2 + 1 + 2. More members start at
    // the left edge.
    std::string text = k == 1 ? std::string(10, ' ') : k == 2 ? std::string(7, ' ') : std::string();
    bool any = false;
    for (size_t j = 0; j < k; ++j) {
        const int32_t lev = levels[j];
        any = any || lev != ANOVA_NO_LEVEL;
        char buf[16];
        if (lev != ANOVA_NO_LEVEL) std::snprintf(buf, sizeof buf, "%2d", lev);
        else std::snprintf(buf, sizeof buf, "  ");
        text += buf;
        if (j + 1 < k) {
            if (j == 3) {
                lines[li] = text;
                li = std::min(li + 1, 2);
                text.clear();
            } else {
                text += " ";
            }
        }
    }
    lines[li] = text;
    if (!any) {
        lines[1].clear();
        lines[2].clear();
    }
}

std::string anova_coef_name(const anova_model* m, int32_t coef, const std::vector<std::string>& names)
{
    if (coef == 0 && m->constant) return "_cons";
    const int32_t column = coef + (m->constant ? 1 : 2);
    int32_t t = -1, c = -1;
    anova_column_cell(m, column, &t, &c);
    if (t < 0) return "";
    std::string out;
    const int32_t k = anova_term_nvars(m, t);
    for (int32_t j = 0; j < k; ++j) {
        const int32_t pos = anova_term_var(m, t, j);
        if (j) out += "*";
        out += pos >= 0 && static_cast<size_t>(pos) < names.size() ? names[static_cast<size_t>(pos)] : "";
        const int32_t lev = anova_cell_level(m, t, c, j);
        // Only a categorical member gets a level suffix: level 2 of a crossed with continuous x
        // gives "a[2]*x".
        if (lev != 0) out += "[" + std::to_string(lev) + "]";
    }
    return out;
}

void anova_coef_label_show(const anova_model* m, int32_t coef, const std::vector<std::string>& names, size_t width)
{
    std::string lines[3];
    anova_coef_label(m, coef, names, lines);
    anova_label_lines_show(lines, width);
}

void anova_label_lines_show(const std::string lines[3], size_t width)
{
    int last = 0;
    for (int k = 0; k < 3; ++k)
        if (!lines[k].empty()) last = k;
    out_level_scope lv(OUT_TEXT);
    for (int k = 0; k < last; ++k) out_text((lines[k] + "\n").c_str());
    std::string lab = lines[last];
    // An overlong last line is printed alone and replaced by width blanks, so what follows still
    // lines up. This also keeps width - lab.size() below from wrapping.
    if (lab.size() > width) {
        out_text((lab + "\n").c_str());
        lab.clear();
    }
    lab.append(width - lab.size(), ' ');
    out_text(lab.c_str());
}
