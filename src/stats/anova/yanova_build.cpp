// The model record of an analysis of variance built from the coefficient
// stripe of a regression: one term per run of columns sharing a name
// record, one level record per column, error links from the "/" marks.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "data/cells.h"
#include "stats/anova/aov_plist.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/aov_stripe.h"
#include "stats/anova/yanova.h"

namespace {

// The list closes with a four-byte zero length word, so its end for appending is the size less 4.
// A new record starts there, over the old closing word.
int32_t yb_list_end(const anova_yanova* m)
{
    return static_cast<int32_t>(util_plist_size(m->terms)) - 4;
}

// Finds or adds a dataset variable in the model's own table and returns its position, which is
// what term records store. The kind is 1 for a variable used as continuous, 2 as categorical and 3
// once it has been used both ways. Minus 1 means that the table is full.
int32_t yb_var_slot(anova_yanova* m, int32_t var, bool cont)
{
    const uint8_t kind = cont ? 1 : 2;
    for (int32_t p = 0; p < m->nvars; ++p)
        if (m->vars[p] == var) {
            if (m->varkind[p] != kind) m->varkind[p] = 3;
            return p;
        }
    if (m->nvars >= m->varcap) return -1;
    m->vars[m->nvars] = static_cast<int16_t>(var);
    m->varkind[m->nvars] = kind;
    return m->nvars++;
}

// Prints the message and gives the positive code. The level builder negates it, because its own
// positive results are column numbers.
int32_t yb_too_many()
{
    out_error("too many variables or values\n");
    return 146;
}

}  // namespace

int32_t anova_term_append(anova_yanova* m, int32_t k, const int32_t* vars, const uint8_t* joins, const uint8_t* cont,
                          bool err)
{
    const int32_t e = yb_list_end(m);
    // The room asked for, 16 + 10k bytes, covers the 14 + 4k byte record and the 4-byte closing
    // word for every k from 1 up: with k = 2 it asks for 36 where 26 are written. The limit of 255
    // is there because the member count is stored in one byte.
    if (m->termcap - 1 < e + 10 * k + 16 || k < 1 || k > 255) return yb_too_many();
    uint8_t* q = m->terms + e;
    std::memset(q, 0, static_cast<size_t>(14 + 4 * k));
    // The record holds its length at 0, link at 4, ordinal at 8, member count at 10, level count
    // at 11 and continuous flag at 13. From 14 come k two-byte positions, k type bytes and k
    // joiner bytes, then the level records. Every offset used below and in the level builder rests
    // on this layout.
    util_write_i32(q, 14 + 4 * k);
    util_write_i32(q + 4, -1);
    const int32_t ordinal = m->nterms++;
    util_write_i16(q + 8, ordinal);
    q[10] = static_cast<uint8_t>(k);
    util_write_i16(q + 11, 0);
    // The closing zero must be written again behind the new record, since the record has just
    // covered the old one and the walks through the list stop at it.
    util_write_i32(m->terms + e + 14 + 4 * k, 0);
    for (int32_t i = 0; i < k; ++i) {
        const int32_t p = yb_var_slot(m, vars[i], cont[i] != 0);
        if (p < 0) return yb_too_many();
        util_write_i16(q + 14 + 2 * i, p);
        q[14 + 2 * k + i] = cont[i] ? 1 : 0;
        q[14 + 3 * k + i] = i + 1 < k ? joins[i] : 0;
    }
    if (!err) return 0;
    // The new error term tests every earlier term still tested against the
    // residual, and an error term just before it.
    int32_t prev = -1;
    // The walk leaves in prev the term just before the new one. In a model "a / s|a b a#b /
    // b#s|a", the first error term s|a takes a, and the last one takes b and a#b. The term s|a
    // keeps its -2 then, because a#b and not s|a stands just before the new term.
    for (int32_t t = yv_term_next(m, -1); t >= 0 && t != e; t = yv_term_next(m, t)) prev = t;
    for (int32_t t = yv_term_next(m, -1); t >= 0 && t != e; t = yv_term_next(m, t)) {
        const int32_t link = yv_term_link(m, t);
        if (link == -1 || (link == -2 && t == prev)) yv_set_link(m, t, ordinal);
    }
    yv_set_link(m, e, -2);
    return 0;
}

// A level record is the two-byte column number, then for each member a two-byte integer level and
// the four-byte float. It goes in at the end of its term's record, so the terms behind it move up
// by 2 + 6k bytes and offsets held for them go stale, while t itself stays good.
int32_t anova_level_append(anova_yanova* m, int32_t t, const float* values)
{
    const int32_t k = yv_term_nmem(m, t);
    const int32_t s = 2 + 6 * k;
    const int32_t len = util_read_i32(m->terms + t);
    const int32_t a = t + len;
    const int32_t e = yb_list_end(m) + 4;
    // Both limits are tested before anything is written, so a refused level leaves the list and
    // the column count as they were. With a matsize of 10 the ninth column is still accepted and
    // the tenth refused.
    if (!(e + s < m->termcap)) return -yb_too_many();
    if (m->ncols + 1 >= m->matsize) return -yb_too_many();
    // The move takes the closing zero word along with the later terms. It has to come before the
    // new level is written, which would otherwise overwrite the next term.
    std::memmove(m->terms + a + s, m->terms + a, static_cast<size_t>(e - a));
    util_write_i32(m->terms + t, len + s);
    util_write_i16(m->terms + t + 11, yv_term_nlev(m, t) + 1);
    uint8_t* lev = m->terms + a;
    const int32_t col = ++m->ncols;
    util_write_i16(lev, col);
    for (int32_t i = 0; i < k; ++i) {
        const float v = values[i];
        // Written as a negated comparison so that a NaN counts as missing too. The missing value
        // is far beyond what an integer can hold, so the integer level becomes 0 and the float
        // keeps the real value.
        const bool miss = !(v < YANOVA_MISS_F);
        util_write_i16(lev + 2 + 6 * i, miss ? 0 : static_cast<int32_t>(v));
        util_memcpy(lev + 4 + 6 * i, &v, 4);
    }
    return col;
}

bool anova_term_matches(const anova_yanova* m, int32_t t, int32_t k, const int32_t* vars, const uint8_t* cont)
{
    const int32_t n = yv_term_nmem(m, t);
    if (n != k) return false;
    // A member already paired is marked, so repeated members are matched one to one: c.x#c.x does
    // not match c.x#c.z, because the second c.x finds no unused partner. Joiners play no part in
    // the comparison.
    std::vector<uint8_t> used(static_cast<size_t>(n), 0);
    for (int32_t i = 0; i < k; ++i) {
        bool hit = false;
        for (int32_t j = 0; j < n && !hit; ++j) {
            if (used[static_cast<size_t>(j)]) continue;
            if (m->vars[yv_term_pos(m, t, j)] == vars[i] && (yv_term_type(m, t, j) != 0) == (cont[i] != 0)) {
                used[static_cast<size_t>(j)] = 1;
                hit = true;
            }
        }
        if (!hit) return false;
    }
    return true;
}

namespace {

// One column's term: its dataset variables, joiners, types and levels.
struct yb_col {
    bool cons = false;
    std::vector<int32_t> vars;
    std::vector<uint8_t> joins, cont;
    std::vector<float> values;
};

int32_t yb_var(const char* name)
{
    const int32_t v = ds_var_lookup(name, 0, 0);
    return v > 0 ? v : 0;
}

// Fills c from column i of the stripe, using spec as scratch space. The factor members come first
// and the continuous ones after them, and this order becomes the member order of the term.
int32_t yb_read_col(const ms_stripe* s, int32_t i, ms_spec* spec, yb_col* c)
{
    if (int32_t rc = ms_get_spec(s, i, spec)) return rc;
    c->vars.clear();
    c->joins.clear();
    c->cont.clear();
    c->values.clear();
    c->cons = false;
    auto add = [&](const char* name, bool cont, uint8_t join, float value) {
        c->vars.push_back(yb_var(name));
        c->cont.push_back(cont ? 1 : 0);
        c->joins.push_back(join);
        c->values.push_back(value);
    };
    switch (spec->type) {
    case 4:
        for (int32_t j = 0; j < spec->n_factor; ++j)
            add(spec->factor[j].name, false, spec->sep[j] == '|' ? 2 : 1, static_cast<float>(spec->factor[j].level));
        for (int32_t j = 0; j < spec->n_var; ++j) add(spec->var[j].name, true, 1, YANOVA_MISS_F);
        break;
    case 2: add(spec->factor[0].name, false, 0, static_cast<float>(spec->factor[0].level)); break;
    case 0:
        if (std::strcmp(spec->var[0].name, "_cons") == 0) c->cons = true;
        else add(spec->var[0].name, true, 0, YANOVA_MISS_F);
        break;
    default:
        out_error("SHOULD NOT HAPPEN!\n");
        return 9921;
    }
    // A joiner stands between a member and the next one, so the last member has none.
    if (!c->joins.empty()) c->joins.back() = 0;
    // The name lookup gives 0 for a name that is not in the dataset. The check waits until all
    // members are in, so one test serves every kind of column.
    for (int32_t v : c->vars)
        if (v == 0) return err_rc(111);
    return 0;
}

}  // namespace

int32_t anova_build_from_stripe(anova_yanova* m)
{
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s) return err_rc(301);
    return anova_build_from_elems(m, s);
}

int32_t anova_build_from_elems(anova_yanova* m, const ms_stripe* s)
{
    const int32_t n = ms_count(s);
    auto spec = std::make_unique<ms_spec>();
    yb_col col;
    // First pass: the terms and their links.
    int32_t rec = -2, last_slash = 0, prev_slash = 0, nterm = 0;
    yb_col term;
    bool have = false, term_slash = false;
    // Closes the run of columns collected so far and appends its term. The slash belongs to the
    // term before it: in "a / s|a" the columns of a carry the mark, and s|a is therefore appended
    // as an error term.
    auto flush = [&]() -> int32_t {
        if (!have) return 0;
        const bool err = nterm > 0 && prev_slash;
        if (int32_t rc = anova_term_append(m, static_cast<int32_t>(term.vars.size()), term.vars.data(), term.joins.data(),
                                           term.cont.data(), err))
            return rc;
        ++nterm;
        prev_slash = term_slash;
        last_slash = term_slash;
        have = false;
        return 0;
    };
    for (int32_t i = 0; i < n; ++i) {
        if (int32_t rc = yb_read_col(s, i, spec.get(), &col)) return rc;
        const int32_t r = aov_elem_namerec(s, i);
        // The constant ends the current run but makes no term and no level. It is therefore not
        // counted in ncols, and the label code finds it at the 0-based column ncols.
        if (col.cons) {
            if (int32_t rc = flush()) return rc;
            rec = -2;
            continue;
        }
        // The first column of a run supplies the members of the term. The later columns of the run
        // differ in their levels, which the second pass reads.
        if (r != rec || !have) {
            if (int32_t rc = flush()) return rc;
            term = col;
            have = true;
            term_slash = false;
            rec = r;
        }
        if (aov_elem_slash(s, i)) term_slash = true;
    }
    if (int32_t rc = flush()) return rc;
    // A slash after the last term has no term behind it to serve as the error. In "a / s|a /" the
    // term s|a still tests a, but its own link goes from -2 back to -1, so it is itself tested
    // against the residual.
    if (last_slash && nterm > 0) {
        int32_t t = -1;
        for (int32_t u = yv_term_next(m, -1); u >= 0; u = yv_term_next(m, u)) t = u;
        yv_set_link(m, t, -1);
    }
    // Second pass: a level record per column.
    int32_t t = -1;
    rec = -2;
    for (int32_t i = 0; i < n; ++i) {
        if (int32_t rc = yb_read_col(s, i, spec.get(), &col)) return rc;
        if (col.cons) {
            rec = -2;
            continue;
        }
        const int32_t r = aov_elem_namerec(s, i);
        if (r != rec || t < 0) {
            // The terms were appended in stripe order, so stepping to the next one at each change
            // of name record pairs every run with its own term. Running out of terms means that
            // the two passes disagree.
            t = yv_term_next(m, t);
            if (t < 0) return 9921;
            m->terms[t + 13] = 0;
            rec = r;
        }
        const int32_t c = anova_level_append(m, t, col.values.data());
        if (c < 0) return -c;
        // One continuous member in any column is enough to set the term's flag, which was cleared
        // when the term was entered.
        for (uint8_t f : col.cont)
            if (f) m->terms[t + 13] = 1;
        util_poll_tick();
        if (break_flag) return 1;
    }
    return 0;
}
