// The saved MANOVA model, its working copies and its vector form. A model
// read from the matrix language is checked whole (counts, capacities, every
// term's members, joiners and level records) before it is saved: later
// consumers walk the term list without further checks.
#include "stats/manova/manova_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "data/dataset.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/anova_model.h"

namespace {

void bswap(uint8_t* p, int n) { std::reverse(p, p + n); }
bool whole(double x, double lo, double hi) { return x >= lo && x <= hi && x == std::trunc(x); }

// Image of the record's fields after the three header words.
constexpr int32_t HEAD = 12;
// A payload is three 32-bit counts (variables, dependent variables, term bytes), this image, then
// the arrays back to back, which therefore start at byte 108 in the v10 layout and at byte 100
// otherwise.
int32_t image_bytes(bool v10) { return v10 ? 96 : 88; }
int32_t arrays_at(bool v10) { return HEAD + image_bytes(v10); }
const char* saved_name(bool v10) { return v10 ? "manova" : "zmanova"; }

mv_zmanova_model fresh(bool v10)
{
    mv_zmanova_model m;
    m.v10 = v10;
    const int32_t ms = std::max(matsize, 1);
    m.depcap = m.varcap = ms;
    // The product is taken in 64 bits and then clamped. With matsize 400 the v10 list would get 88
    // * 400 = 35200 bytes and is raised to 40000; the other layout goes from 38400 to 42000.
    const int64_t cap = static_cast<int64_t>(v10 ? 88 : 96) * ms;
    m.termcap = static_cast<int32_t>(std::clamp<int64_t>(cap, v10 ? 40000 : 42000, 4194304));
    m.matsize = ms;
    m.means.assign(static_cast<size_t>(m.depcap), 0);
    m.depvars.assign(static_cast<size_t>(m.depcap), 0);
    m.vars.assign(static_cast<size_t>(m.varcap), 0);
    m.varkind.assign(static_cast<size_t>(m.varcap), 0);
    m.terms.assign(static_cast<size_t>(m.termcap), 0);
    return m;
}

// Sums the record lengths, held in the first four bytes of each record, and adds the closing zero
// word: records of 42 and 106 bytes give 152. It follows the lengths without bounds, so the list
// must agree with nterms.
int32_t list_bytes(const mv_zmanova_model& m)
{
    int32_t at = 0;
    for (int16_t i = 0; i < m.nterms; ++i) at += anova_ld<int32_t>(m.terms.data() + at);
    return at + 4;
}

bool clone(const void* payload, bool v10, mv_zmanova_model* out)
{
    // A null payload stands for the model saved under the layout's own name.
    if (!payload) payload = obj_find_plain(saved_name(v10), RES_K_EST);
    if (!payload) return false;
    const auto* p = static_cast<const uint8_t*>(payload);
    const int64_t size = obj_size(payload);
    if (size < arrays_at(v10)) return false;
    const int32_t n = anova_ld<int32_t>(p), d = anova_ld<int32_t>(p + 4), t = anova_ld<int32_t>(p + 8);
    // The object must be long enough for all five arrays before anything is copied. A dependent
    // variable takes 2 bytes of index and 8 of mean, a model variable 2 of index and 1 of kind.
    // The sum is 64-bit, so large counts cannot wrap.
    if (n < 0 || d < 0 || t < 4 || size < arrays_at(v10) + static_cast<int64_t>(t) + 10LL * d + 3LL * n) return false;
    const uint8_t* im = p + HEAD;
    mv_zmanova_model m;
    m.v10 = v10;
    m.ndep = anova_ld<int16_t>(im + 16);
    m.nvars = anova_ld<int16_t>(im + 40);
    if (m.ndep < 0 || m.ndep > d || m.nvars < 0 || m.nvars > n) return false;
    // The capacities become the stored array lengths, not the ones written in the image, because
    // the vectors below are sized to exactly these; a clone has no spare room for further entries.
    m.depcap = d;
    m.varcap = n;
    m.termcap = t;
    m.nterms = anova_ld<int16_t>(im + 48);
    m.ncols = anova_ld<int16_t>(im + 50);
    m.rank = anova_ld<int16_t>(im + 52);
    m.nobs = anova_ld<double>(im + 56);
    m.hascons = im[64];
    m.dev = im[65];
    m.ready = im[66];
    m.aweights = v10 ? im[67] : 0;
    m.matsize = anova_ld<int32_t>(im + 84);
    // The arrays follow in the order variables, kinds, terms, dependent variables, means. With n =
    // 2, d = 3 and t = 46 they start at offsets 0, 4, 6, 52 and 58 and end at 82. The offsets need
    // not be aligned, hence the memcpy.
    const uint8_t* a = p + arrays_at(v10);
    m.vars.resize(static_cast<size_t>(n));
    if (n) std::memcpy(m.vars.data(), a, 2 * static_cast<size_t>(n));
    m.varkind.assign(a + 2 * n, a + 3 * n);
    m.terms.assign(a + 3 * n, a + 3 * n + t);
    m.depvars.resize(static_cast<size_t>(d));
    if (d) std::memcpy(m.depvars.data(), a + 3 * n + t, 2 * static_cast<size_t>(d));
    m.means.resize(static_cast<size_t>(d));
    if (d) std::memcpy(m.means.data(), a + 3 * n + t + 2 * d, 8 * static_cast<size_t>(d));
    *out = std::move(m);
    return true;
}

int32_t save(const mv_zmanova_model& m, const char* name, int32_t length, int16_t attr)
{
    const bool v10 = m.v10;
    // Only the part in use is written: nvars, ndep and the term list up to its closing word. The
    // working capacities go into the image as plain numbers. clone reads the arrays at the offsets
    // used here, so the two must change together.
    const int32_t n = m.nvars, d = m.ndep, t = list_bytes(m);
    std::vector<uint8_t> pl(static_cast<size_t>(arrays_at(v10)) + t + 10 * static_cast<size_t>(d) + 3 * static_cast<size_t>(n), 0);
    uint8_t* p = pl.data();
    anova_st<int32_t>(p, n);
    anova_st<int32_t>(p + 4, d);
    anova_st<int32_t>(p + 8, t);
    uint8_t* im = p + HEAD;
    anova_st<int16_t>(im + 16, m.ndep);
    anova_st<int32_t>(im + 20, m.depcap);
    anova_st<int16_t>(im + 40, m.nvars);
    anova_st<int32_t>(im + 44, m.varcap);
    anova_st<int16_t>(im + 48, m.nterms);
    anova_st<int16_t>(im + 50, m.ncols);
    anova_st<int16_t>(im + 52, m.rank);
    anova_st<double>(im + 56, m.nobs);
    im[64] = m.hascons;
    im[65] = m.dev;
    im[66] = m.ready;
    im[67] = v10 ? m.aweights : 0;
    anova_st<int32_t>(im + 80, m.termcap);
    anova_st<int32_t>(im + 84, m.matsize);
    uint8_t* a = p + arrays_at(v10);
    if (n) std::memcpy(a, m.vars.data(), 2 * static_cast<size_t>(n));
    if (n) std::memcpy(a + 2 * n, m.varkind.data(), static_cast<size_t>(n));
    std::memcpy(a + 3 * n, m.terms.data(), static_cast<size_t>(t));
    if (d) std::memcpy(a + 3 * n + t, m.depvars.data(), 2 * static_cast<size_t>(d));
    if (d) std::memcpy(a + 3 * n + t + 2 * d, m.means.data(), 8 * static_cast<size_t>(d));
    obj_free(obj_find_plain(name, RES_K_EST));
    if (!obj_new_copy_attr(name, RES_K_EST, length, attr, -1, pl.data(), static_cast<int64_t>(pl.size()))) return 950;
    return 0;
}

// Walks nterms records of the list (converting them from the other byte
// order when big): every record's members, joiners and level records must
// fit the model, and the list must end after the last one.
bool terms_hold(std::vector<uint8_t>& list, const mv_zmanova_model& m, bool big)
{
    const auto t = static_cast<int64_t>(list.size());
    // Level columns are numbered after the dependent variables, and one further on in the v10
    // layout: with ndep = 2 and ncols = 5 they run from 2 to 6, or from 3 to 7.
    const int32_t col_lo = m.ndep + (m.v10 ? 1 : 0);
    int64_t at = 0, levels = 0;
    for (int32_t i = 0; i < m.nterms; ++i) {
        if (at + 14 > t) return false;
        uint8_t* r = list.data() + at;
        // These numbers are swapped before they are read, because the length and the level count
        // decide where everything after them lies; the single bytes at 10 and 13 need no swap.
        if (big) {
            bswap(r, 4);
            bswap(r + 4, 4);
            bswap(r + 8, 2);
            bswap(r + 11, 2);
        }
        const int32_t len = anova_ld<int32_t>(r), link = anova_ld<int32_t>(r + 4);
        const int32_t ord = anova_ld<int16_t>(r + 8), c = r[10], L = anova_ld<int16_t>(r + 11);
        if (c < 1 || c > 8 || L < 0 || r[13] > 1) return false;
        // A record is 14 fixed bytes, then per member a 2-byte position, a flag byte (not in v10)
        // and a joiner byte, then the level records. Two members and six levels outside v10 make
        // 14 + 8 + 6 * 14 = 106, and the stored length must be just that.
        const int32_t head = 14 + (m.v10 ? 3 : 4) * c;
        if (len <= 0 || static_cast<int64_t>(len) != head + static_cast<int64_t>(L) * (2 + 6 * c)) return false;
        if (at + len + 4 > t) return false;
        if (!(link == -1 || link == -2 || (link >= 0 && link < m.nterms)) || ord < 0 || ord >= m.nterms) return false;
        const uint8_t* joins = r + 14 + (m.v10 ? 2 : 3) * c;
        for (int32_t j = 0; j < c; ++j) {
            if (big) bswap(r + 14 + 2 * j, 2);
            const int32_t pos = anova_ld<int16_t>(r + 14 + 2 * j);
            if (pos < 0 || pos >= m.nvars) return false;
            if (!m.v10 && r[14 + 2 * c + j] > 1) return false;
            if (j + 1 < c ? (joins[j] != 1 && joins[j] != 2) : joins[j] != 0) return false;
        }
        for (int32_t k = 0; k < L; ++k) {
            uint8_t* lv = r + head + k * (2 + 6 * c);
            if (big) bswap(lv, 2);
            const int32_t col = anova_ld<int16_t>(lv);
            if (col < col_lo || col >= col_lo + m.ncols) return false;
            if (big)
                for (int32_t j = 0; j < c; ++j) {
                    bswap(lv + 2 + 6 * j, 2);
                    bswap(lv + 4 + 6 * j, 4);
                }
        }
        levels += L;
        at += len;
    }
    // The closing word must be there and be zero, and the level records must add up to ncols. A
    // model without terms thus still needs the four bytes of that word, and ncols = 0.
    if (at + 4 > t) return false;
    if (big) bswap(list.data() + at, 4);
    return anova_ld<int32_t>(list.data() + at) == 0 && levels == m.ncols;
}

int32_t put(const char* name, const std::vector<double>& R, const std::vector<std::string>& S, bool v10)
{
    if (R.size() <= 22 || S.size() != 4) return 459;
    const double* r = R.data();
    // The tests are negated so that a NaN fails them, and they come before the casts, whose result
    // would be undefined for numbers out of range.
    if (!(r[5] >= 0 && r[6] >= 0 && r[7] >= 0) || !(r[5] < 32768 && r[6] < 32768 && r[7] < 2147483648.0)) return 459;
    const auto n = static_cast<int32_t>(r[5]), d = static_cast<int32_t>(r[6]), t = static_cast<int32_t>(r[7]);
    if (R.size() != 23 + static_cast<size_t>(d)) return 459;
    if (!(r[0] < MV_SYS)) return 459;
    // The version is truncated first; the v10 layout then takes 1 alone and the other layout 2
    // alone. A higher number gives 610, a lower one 459 in v10 and 9287 with a message otherwise.
    const double ver = std::trunc(r[0]);
    if (v10) {
        if (ver > 1) return 610;
        if (ver < 1) return 459;
    } else {
        if (ver > 2) return 610;
        if (ver <= 1) {
            out_level_scope lv(OUT_ERROR);
            out_text("trying to read a manova run under version<11 using inappropriate code;");
            out_text("    This should not have happened.  Contact Orvel technical support.\n");
            return 9287;
        }
    }
    if (!whole(r[1], 0, 32767) || !(r[4] == 1 || r[4] == 2)) return 459;
    // A 1 marks strings whose numbers have the high byte first, and these are swapped; a 2, the
    // value mv_model_get writes, is taken as it is.
    const bool big = r[4] == 1;
    // The record's counts and capacities must agree with the strings and
    // with one another.
    if (!whole(r[8], 0, 32767) || r[8] != d || !whole(r[9], d, 2147483647.0) || !whole(r[10], 0, 32767) ||
        r[10] != n || !whole(r[11], n, 2147483647.0) || !whole(r[12], 0, 32767) || !whole(r[13], 0, 32767) ||
        !whole(r[14], 0, 32767) || !(r[15] < MV_SYS) || !whole(r[16], 0, 1) || !whole(r[17], 0, 1) ||
        !whole(r[18], 0, 255) || !whole(r[19], 0, v10 ? 1 : 0) || !whole(r[21], 0, 2147483647.0) ||
        !whole(r[22], 1, 2147483647.0))
        return 459;
    mv_zmanova_model m;
    m.v10 = v10;
    m.ndep = static_cast<int16_t>(d);
    m.depcap = d;
    m.nvars = static_cast<int16_t>(n);
    m.varcap = n;
    m.nterms = static_cast<int16_t>(r[12]);
    m.ncols = static_cast<int16_t>(r[13]);
    m.rank = static_cast<int16_t>(r[14]);
    m.nobs = r[15];
    m.hascons = static_cast<uint8_t>(r[16]);
    m.dev = static_cast<uint8_t>(r[17]);
    m.ready = static_cast<uint8_t>(r[18]);
    m.aweights = static_cast<uint8_t>(r[19]);
    m.termcap = t;
    m.matsize = static_cast<int32_t>(r[22]);
    // r[1] is the object's user length, the coefficient columns plus the constant: four columns
    // and a constant need 5. The rank may not exceed the same total.
    if (r[1] != m.ncols + m.hascons || m.rank > m.ncols + m.hascons) return 459;
    if (S[0].size() != 2 * static_cast<size_t>(n) || S[1].size() != static_cast<size_t>(n) ||
        S[2].size() != static_cast<size_t>(t) || S[3].size() != 2 * static_cast<size_t>(d))
        return 459;
    // The bytes are swapped in a copy, since S belongs to the caller. Variable numbers count from
    // 1, so zero and negative ones are refused.
    std::vector<uint8_t> vb(S[0].begin(), S[0].end());
    m.vars.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        if (big) bswap(vb.data() + 2 * i, 2);
        m.vars[static_cast<size_t>(i)] = anova_ld<int16_t>(vb.data() + 2 * i);
        if (m.vars[static_cast<size_t>(i)] < 1) return 459;
    }
    m.varkind.assign(S[1].begin(), S[1].end());
    for (uint8_t k : m.varkind)
        if (v10 ? k > 1 : (k < 1 || k > 3)) return 459;
    m.terms.assign(S[2].begin(), S[2].end());
    // Must run after ndep, nvars, nterms and ncols are set, as the records are checked against
    // them; it also leaves the list in the byte order that save and list_bytes read.
    if (!terms_hold(m.terms, m, big)) return 459;
    m.means.assign(R.begin() + 23, R.end());
    std::vector<uint8_t> db(S[3].begin(), S[3].end());
    m.depvars.resize(static_cast<size_t>(d));
    for (int32_t i = 0; i < d; ++i) {
        if (big) bswap(db.data() + 2 * i, 2);
        m.depvars[static_cast<size_t>(i)] = anova_ld<int16_t>(db.data() + 2 * i);
        if (m.depvars[static_cast<size_t>(i)] < 1) return 459;
    }
    // The list as stored keeps exactly its t bytes.
    if (int32_t rc = save(m, name, static_cast<int32_t>(r[1]), static_cast<int16_t>(r[2]))) return rc;
    return break_flag ? 1 : 0;
}

}  // namespace

mv_zmanova_model mv_zmanova_new() { return fresh(false); }
mv_manova_model mv_manova_new() { return fresh(true); }
bool mv_zmanova_clone(const void* payload, mv_zmanova_model* out) { return clone(payload, false, out); }
bool mv_manova_clone(const void* payload, mv_manova_model* out) { return clone(payload, true, out); }

int32_t mv_model_save(const mv_zmanova_model& m, const char* name)
{
    return save(m, name, m.ncols + m.hascons, m.v10 ? MV_MANOVA_ATTR : MV_ZMANOVA_ATTR);
}

int32_t mv_zmanova_label_matrix(const mv_zmanova_model& m, const char* name, int32_t kind, int which)
{
    if (which != 0 && which != 1) return 9326;
    mat_cur_kind = kind;
    mat_handle h;
    mat_lookup(name, &h);
    const int32_t n = which ? h.cols : h.rows;
    ms_stripe* s = ms_reset(name, kind, which, n);
    if (!s) return 950;
    for (int32_t i = 0; i < n; ++i) {
        util_poll_tick();
        if (break_flag) return break_flag;
        // Positions past the dependent variables, and variable numbers beyond ds_K, are named "?"
        // so that the stripe still gets its n elements.
        const int32_t v = i < m.ndep ? m.depvars[static_cast<size_t>(i)] : 0;
        const char* nm = v >= 1 && static_cast<uint32_t>(v) <= ds_K ? ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE : "?";
        if (ms_append(s, nullptr, 0, nullptr, nm) != 0) return 950;
    }
    return ms_finish(s) ? 950 : 0;
}

int32_t mv_model_get(const void* payload, std::vector<double>* R, std::vector<std::string>* S)
{
    const int16_t attr = obj_attr1(payload);
    // The attribute alone selects the layout: anything but MV_MANOVA_ATTR is read as the zmanova
    // one, and the size checks in clone then decide whether it can be.
    const bool v10 = attr == MV_MANOVA_ATTR;
    mv_zmanova_model m;
    const int32_t M = obj_user_length(payload);
    if (!clone(payload, v10, &m) || M < 0) return 459;
    const auto* p = static_cast<const uint8_t*>(payload);
    const int32_t n = anova_ld<int32_t>(p), d = anova_ld<int32_t>(p + 4), t = anova_ld<int32_t>(p + 8);
    // R is 23 numbers followed by the means, and S holds four raw byte arrays. The positions must
    // stay in step with put, which takes both apart by the same indexes.
    R->assign(23 + static_cast<size_t>(d), 0);
    double* r = R->data();
    r[0] = v10 ? 1 : 2;
    r[1] = M;
    r[2] = attr;
    r[3] = MV_SYS;
    r[4] = 2;
    r[5] = n;
    r[6] = d;
    r[7] = t;
    r[8] = m.ndep;
    r[9] = m.depcap;
    r[10] = m.nvars;
    r[11] = m.varcap;
    r[12] = m.nterms;
    r[13] = m.ncols;
    r[14] = m.rank;
    r[15] = m.nobs;
    r[16] = m.hascons;
    if (M != m.ncols + m.hascons) return 459;
    r[17] = m.dev;
    r[18] = m.ready;
    r[19] = v10 ? m.aweights : 0;
    r[20] = 0;
    r[21] = m.termcap;
    r[22] = m.matsize;
    for (int32_t i = 0; i < d; ++i) r[23 + i] = m.means[static_cast<size_t>(i)];
    S->assign(4, std::string());
    (*S)[0].assign(reinterpret_cast<const char*>(m.vars.data()), 2 * static_cast<size_t>(n));
    (*S)[1].assign(reinterpret_cast<const char*>(m.varkind.data()), static_cast<size_t>(n));
    (*S)[2].assign(reinterpret_cast<const char*>(m.terms.data()), static_cast<size_t>(t));
    (*S)[3].assign(reinterpret_cast<const char*>(m.depvars.data()), 2 * static_cast<size_t>(d));
    return break_flag ? 1 : 0;
}

int32_t mv_model_put(const char* name, const std::vector<double>& R, const std::vector<std::string>& S)
{
    // The size is checked first so that the attribute in R[2] can be read to choose the layout;
    // put then checks the remaining entries itself.
    if (R.size() < 3) return 459;
    if (R[2] == MV_MANOVA_ATTR) return put(name, R, S, true);
    if (R[2] == MV_ZMANOVA_ATTR) return put(name, R, S, false);
    return 459;
}
