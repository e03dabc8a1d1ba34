/*
 * Builds the row label of one stripe element for a coefficient table and prints it.
 * ms_elem_describe picks a builder by the element's kind, or the sem or gsem reading when those
 * options are on, and fills an ms_einfo with text lines and flags; for the stripe found as
 * "colnames" it adds the estimates. ms_einfo_shown then decides whether the row appears, and
 * ms_einfo_display prints it. ms_coef_row_label runs the three in that order and carries the
 * `owed` record and not_first_row from row to row. In each line list entry 0 is the full text, and
 * later entries, if present, are the pieces printed instead of it.
 */
#include "matrix/stripes/stripes_rowlabel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/expr/est_results.h"
#include "matrix/est/est_fvlists.h"
#include "matrix/stripes/stripes_params.h"
#include "matrix/stripes/stripes.h"
#include "matrix/stripes/stripes_pool.h"

namespace {

bool rl_on(uint8_t v) { return v != 0; }  // 2 (not specified) counts as on

// ---- Element facts -----------------------------------------------------------------------

struct rl_ctx {
    const ms_stripe* s;
    int32_t first;  // the range's first element
    // Count of the whole stripe, not of the range: looking back stops at `first`, looking ahead
    // stops here.
    int32_t n;
    // May be null; readers test it before use. The display options `o` are read without such a
    // test.
    const ms_table_opts* t;
    const ms_disp_opts* o;
    // Label width, raised to at least 7 wherever a context is made, so w - 1 and w - 2 stay
    // positive.
    int w;
};

const ms_namerec* rl_rec(const ms_stripe* s, int32_t i)
{
    const ms_elem* e = ms_elem_at(s, i);
    return e ? ms_rec(s, e->namerec) : nullptr;
}

// The label kind of element i: 0 to 5 (5 an interaction of the product
// form), -1 none.
int rl_kind(const ms_stripe* s, int32_t i)
{
    const ms_elem* e = ms_elem_at(s, i);
    if (!e) return -1;
    const ms_namerec* r = ms_rec(s, e->namerec);
    if (!r) return -1;
    if (r->kind == MS_TERM_INTER) {
        const ms_iterm* t = ms_iterm_of(s, e->namerec);
        return t && t->star ? 5 : 4;
    }
    return static_cast<int>(r->kind);
}

std::string rl_str(const ms_stripe* s, int32_t off) { return off >= 0 ? ms_pool::str(s, off) : ""; }

std::string rl_op(const ms_stripe* s, int32_t i)
{
    const ms_namerec* r = rl_rec(s, i);
    return r ? rl_str(s, r->op) : "";
}

std::string rl_name(const ms_stripe* s, int32_t i)
{
    const ms_namerec* r = rl_rec(s, i);
    return r ? rl_str(s, r->name) : "";
}

// The record index serves as the identity of a term: all levels of one factor, or cells of one
// interaction, share it and differ in the element's index. The builders compare it with the
// neighbour's to find where a block starts.
int32_t rl_namerec(const ms_stripe* s, int32_t i)
{
    const ms_elem* e = ms_elem_at(s, i);
    return e ? e->namerec : -1;
}

// The shown operator text of a plain or e. element ("" none): its own
// operator, or "--" beside a neighbour of the same name with one.
std::string rl_optext(const rl_ctx& c, int32_t i, int kind)
{
    std::string op = rl_op(c.s, i);
    if (op.empty()) {
        const std::string name = rl_name(c.s, i);
        // A twin has the same kind and name and an operator of its own. With x followed by L.x,
        // the x row shows "--." and the other "L1.", so both rows sit under one name.
        auto operated_twin = [&](int32_t j) {
            return j >= 0 && j < c.n && rl_kind(c.s, j) == kind && rl_name(c.s, j) == name && !rl_op(c.s, j).empty();
        };
        const int32_t prev = i - 1 >= c.first ? i - 1 : -1;
        if (operated_twin(prev) || operated_twin(i + 1)) op = "--";
    }
    if (op.empty()) return op;
    // A one-letter operator gets an explicit 1: "L" becomes "L1.", while "L2" becomes "L2." and
    // "--" stays as it is.
    if (op.size() == 1) op += '1';
    return op + ".";
}

// The lines of a text wider than w: pieces of w - 2 columns, then the rest.
void rl_op_lines(const std::string& text, int w, ms_lines* lines)
{
    lines->push_back(text);
    if (ms_cols(text) <= w) return;
    std::string rest = text;
    // Pieces are two columns short because ms_einfo_display moves all but the last one column to
    // the left. A text of 12 columns at w 7 gives a piece of 5 and a rest of 7, which fits and
    // ends the loop.
    const int piece = std::max(1, w - 2);
    while (ms_cols(rest) > w) {
        const std::string p = ms_cut_cols(rest, piece);
        lines->push_back(p);
        rest.erase(0, p.size());
    }
    lines->push_back(rest);
}

// Adds the full text and, only when it is wider than w, the form to print: split over lines for
// factor and latent terms, abbreviated to one line for variables.
void rl_whole(const std::string& text, int w, ms_lines* lines, bool split_term)
{
    lines->push_back(text);
    if (ms_cols(text) <= w) return;
    if (split_term)
        ms_split_term(text, w, 0, lines);
    else
        lines->push_back(ms_abbrev(text, w));
}

int32_t rl_base(const ms_fterm* f) { return f ? f->base : -1; }

// A factor record that stands alone as one line: one level below 1000, or
// two levels without time-series operator, one its base (with a nonzero
// frequency) and the other below 1000.
bool ms_name_is_single(const ms_stripe* s, int32_t r)
{
    const ms_fterm* f = ms_fterm_of(s, r);
    const ms_namerec* rec = ms_rec(s, r);
    if (!f || !rec) return false;
    // With one level neither the operator nor the base is looked at, only the size of the level.
    if (f->n_levels == 1) return ms_level_value(s, r, 0) < 1000;
    if (f->n_levels != 2 || !rl_str(s, rec->op).empty() || f->base < 0) return false;
    for (int32_t k = 0; k < 2; ++k) {
        // Finds which of the two levels is the base; the other is then at 1 - k. A base that
        // matches neither level ends in false.
        if (ms_level_value(s, r, k) != f->base) continue;
        const int32_t other = ms_level_value(s, r, 1 - k);
        const double* fq = ms_pool::level_stat(s, r, k, 1);
        // No kept frequency (null) counts as acceptable; only a recorded zero turns the single
        // form off.
        return other < 1000 && (!fq || *fq != 0);
    }
    return false;
}

// On the x 100 scale 1401 is version 14.01, so 14.00 itself gives false.
bool rl_user14() { return ms_user_version() >= 1401; }

// The factor member j of element i as the contrast labels read it.
ms_fmember rl_member(const rl_ctx& c, int32_t frec, int32_t level_index, bool fvlabel)
{
    ms_fmember m;
    const ms_fterm* f = ms_fterm_of(c.s, frec);
    if (!f) return m;
    m.coding = f->coding;
    m.level = ms_level_value(c.s, frec, level_index);
    m.vs = ms_level_vs(c.s, frec, level_index);
    // The full level lists are needed as well as the member's own level, because widths and
    // contrast text are worked out from the whole member.
    for (int32_t k = 0; k < f->n_levels; ++k) {
        m.levels.push_back(ms_level_value(c.s, frec, k));
        m.vs_levels.push_back(ms_level_vs(c.s, frec, k));
    }
    // The label set is looked up by variable name and only on request; later code tests m.set to
    // choose between labelled and numeric handling.
    if (fvlabel) m.set = ms_vlabel_for(rl_str(c.s, ms_rec(c.s, frec)->name).c_str(), c.o->summary);
    return m;
}

int32_t rl_wrap(const rl_ctx& c, const std::string& text, int w, ms_lines* lines)
{
    return c.o->fvwrapon == 1 ? ms_wrap_width(text, w, c.o->fvwrap, lines)
                              : ms_wrap_word(text, w, c.o->fvwrap, lines);
}

// ---- Kinds ---------------------------------------------------------------------------------

// The term lines of a variable or (err) its e. form.
void rl_var_term(const rl_ctx& c, const std::string& name, bool err, ms_einfo* e)
{
    if (err) {
        // Only the name is abbreviated, never the "e." prefix, hence w - 2: at w 12 the name keeps
        // at most 10 columns.
        std::string shown = ms_cols("e." + name) > c.w ? "e." + ms_abbrev(name, c.w - 2) : "e." + name;
        e->term.push_back("e." + name);
        if (shown != e->term[0]) e->term.push_back(shown);
    } else {
        rl_whole(name, c.w, &e->term, false);
    }
}

int32_t rl_variable(const rl_ctx& c, int32_t i, int kind, ms_einfo* e)
{
    const std::string name = rl_name(c.s, i);
    rl_var_term(c, name, kind == 1, e);
    const std::string op = rl_optext(c, i, kind);
    if (!op.empty()) rl_op_lines(op, c.w, &e->op);
    const int32_t prev = i - 1 >= c.first ? i - 1 : -1;
    const int pk = prev >= 0 ? rl_kind(c.s, prev) : -1;
    const bool shows = !op.empty();
    const bool prev_shows = pk == kind && !rl_optext(c, prev, kind).empty();
    // The name is not repeated when the row above has the same kind and name and either of the two
    // has operator text. For L.x followed by L2.x the second row has first 0 and prints only
    // "L2.".
    e->first = !(pk == kind && rl_name(c.s, prev) == name && (shows || !rl_op(c.s, prev).empty()));
    if (kind == 0) {
        switch (pk) {
        // Between two variables a blank line is wanted only where the name changes and at least
        // one side has an operator line; plain variables follow each other closely.
        case 0: e->skip = (shows || prev_shows) && rl_name(c.s, prev) != name; break;
        case 1: e->skip = shows; break;
        case 2:
            // After a factor the gap is dropped only if that factor took one line. The value 2
            // passes rl_on but is excluded here, so only an explicit request for base levels,
            // which unfolds the factor, forces the gap.
            e->skip = shows || !ms_name_is_single(c.s, rl_namerec(c.s, prev)) ||
                      (c.t && rl_on(c.t->baselevels) && c.t->baselevels != 2);
            break;
        case 3:
        case 4: e->skip = 1; break;
        default: e->skip = 0; break;
        }
    } else {
        switch (pk) {
        case 2:
        case 3:
        case 4: e->skip = 1; break;
        case 1: e->skip = (shows || prev_shows) && rl_name(c.s, prev) != name; break;
        case 0: e->skip = shows; break;
        default: e->skip = 0; break;
        }
    }
    // Plain variables take their omitted flag here, since rl_status runs only for factors and
    // interactions.
    e->omitted = static_cast<uint8_t>(ms_is_omitted(c.s, i));
    return 0;
}

// Stricter than rl_on: the unspecified value 2 does not count, so a single factor keeps its
// one-line form by default.
bool rl_baselevels(const rl_ctx& c) { return c.t && c.t->baselevels == 1; }

// Whether a factor member's levels show contrast codings.
bool rl_coding_for(const rl_ctx& c, const ms_fmember& m)
{
    // Contrast text is used on request, for a newer user version when the member has a coding and
    // neither element_info nor versus is set, or under versus for coding 13 with a known
    // comparison level (vs other than -1).
    bool coding = c.o->coding || c.o->joint;
    if (rl_user14() && !c.o->element_info && m.coding != 0 && !c.o->versus) coding = true;
    if (c.o->versus && m.coding == 13 && m.vs != -1) coding = true;
    return coding;
}

// The term and level lines of a factor level in its split form: the term
// from the contrast prefix, the time-series operator and the name; the
// level line its level (or comparison, or contrast label), wrapped when it
// reaches the width.
int32_t rl_factor_lines(const rl_ctx& c, const std::string& name, const std::string& ts, const ms_fmember& m,
                        bool coding, ms_einfo* e)
{
    // The coding prefix goes into the term only when the level line will not express the contrast
    // itself; otherwise it would appear twice.
    std::string head = (c.o->versus || coding) ? "" : fv_coding_text(m.coding);
    head += ts;
    rl_whole(head.empty() ? name : head + "." + name, c.w, &e->term, true);
    std::string lt;
    if (c.o->compare) {
        // A vs of -1 means no comparison level, and the level is then set against itself: level 3
        // with vs 1 gives "3 vs 1", with vs -1 "3 vs 3".
        lt = ms_level_text(m.level, m.set, 0) + " vs " + ms_level_text(m.vs == -1 ? m.level : m.vs, m.set, 0);
    } else if (coding) {
        lt = ms_contrast_text(m, 0, 0, c.o->joint);
    } else {
        lt = ms_level_text(m.level, m.set, 0);
    }
    if (lt.empty()) return 0;
    e->level.push_back(lt);
    e->levels = 1;
    // Strictly less, because level lines are printed one column further left than terms: at w 12 a
    // text of 11 columns fits and one of 12 is wrapped to 11.
    if (ms_cols(lt) < c.w) return 0;
    // A wide comparison becomes three parts, the left level, a line "vs" and the right level, each
    // level wrapped by itself.
    if (c.o->compare) {
        if (int32_t rc = rl_wrap(c, ms_level_text(m.level, m.set, 0), c.w - 1, &e->level)) return rc;
        e->level.push_back("vs");
        return rl_wrap(c, ms_level_text(m.vs == -1 ? m.level : m.vs, m.set, 0), c.w - 1, &e->level);
    }
    if (coding) return ms_contrast_lines(m, 0, c.w - 1, c.o->fvwrap, c.o->fvwrapon == 1, &e->level);
    // A plain number without a label set is left on its line even when it is too wide.
    return m.set ? rl_wrap(c, lt, c.w - 1, &e->level) : 0;
}

int32_t rl_factor(const rl_ctx& c, int32_t i, ms_einfo* e)
{
    const int32_t r = rl_namerec(c.s, i);
    // ms_elem_label calls this only after rl_kind has found both the element and its record, so el
    // is used without a test.
    const ms_elem* el = ms_elem_at(c.s, i);
    const ms_fterm* f = ms_fterm_of(c.s, r);
    const std::string name = rl_name(c.s, i), ts = rl_op(c.s, i);
    const bool fvlabel = c.o->fvlabel == 1;
    ms_fmember m = rl_member(c, r, el->index, fvlabel);
    // The one-line form needs table options, more than 11 columns, base levels not explicitly on
    // and no value label to show.
    bool single = c.t && c.w > 11 && !rl_baselevels(c) && ms_name_is_single(c.s, r) && !(fvlabel && m.set);
    int32_t prev = i - 1 >= c.first ? i - 1 : -1;
    // Steps back over the factor's own other levels, so that prev is the last element of the term
    // before. With 0.f at 4 and 1.f at 5, prev for 5 becomes 3; without this the factor would be
    // compared with itself below.
    if (single)
        while (prev >= c.first && rl_namerec(c.s, prev) == r) prev = prev - 1 >= c.first ? prev - 1 : -1;
    const bool coding = rl_coding_for(c, m);
    if (single && !c.o->compare && !coding && !c.o->versus) {
        std::string t = fv_coding_text(m.coding) + std::to_string(m.level) + "." + name;
        if (ms_cols(t) > c.w) {
            const std::string lead = std::to_string(m.level) + ".";
            // When too wide, the coding prefix is dropped and the level kept whole: level 1 at w
            // 12 leaves 10 columns for the name after "1.".
            t = lead + ms_abbrev(name, c.w - ms_cols(lead));
        }
        e->term.push_back(t);
        e->single = 1;
        e->levels = 0;
        // This clears first on the base level only; the term itself is still printed, because the
        // display prints the term of a single row whatever first says.
        e->first = m.level != rl_base(f);
    } else {
        if (int32_t rc = rl_factor_lines(c, name, ts, m, coding, e)) return rc;
        e->first = prev >= 0 ? rl_namerec(c.s, prev) != r : el->index == 0;
    }
    // Neighbouring single factors are listed without a gap; any other kind of term before a single
    // one brings a blank line.
    if (single)
        e->skip = prev >= 0 && !(rl_kind(c.s, prev) == 2 && ms_name_is_single(c.s, rl_namerec(c.s, prev)));
    else
        e->skip = prev >= 0 && rl_namerec(c.s, prev) != r;
    return 0;
}

int32_t rl_latent(const rl_ctx& c, int32_t i, ms_einfo* e)
{
    const int32_t r = rl_namerec(c.s, i);
    const ms_lterm* l = ms_lterm_of(c.s, r);
    std::string t = (l && l->eflag ? "e." : "") + rl_name(c.s, i);
    if (l && l->n_levels > 0) {
        t += "[";
        // The level variables are joined with ">" inside brackets, so a name U with levels a and b
        // reads U[a>b].
        for (int32_t k = 0; k < l->n_levels; ++k) t += (k ? ">" : "") + rl_str(c.s, l->levels[k]);
        t += "]";
    }
    rl_whole(t, c.w, &e->term, true);
    std::string op = rl_op(c.s, i);
    if (!op.empty()) {
        if (op.size() == 1) op += '1';
        rl_op_lines(op + ".", c.w, &e->op);
    }
    const int32_t prev = i - 1 >= c.first ? i - 1 : -1;
    e->skip = prev >= 0 && rl_kind(c.s, prev) != 3;
    // Every latent row prints its own term, since latent members have no level lines that could
    // share a heading.
    e->first = 1;
    e->levels = 0;
    e->omitted = static_cast<uint8_t>(ms_is_omitted(c.s, i));
    return 0;
}

// Breaks an interaction's term text at its separators: each line runs to
// the last separator within the width, or, when a member alone is wider,
// to the separator after it, and is then split member by member.
void rl_inter_lines(const std::string& text, int w, char sep, ms_lines* lines)
{
    std::string rest = text;
    auto is_sep = [sep](char ch) { return ch == sep || ch == '|' || ch == '@'; };
    while (ms_cols(rest) > w) {
        size_t cut = std::string::npos;
        // The last separator within the first w bytes wins and stays at the end of its line. For
        // "aaaa#bbbb#cc" at w 10 the cut is at 9, giving "aaaa#bbbb#" and then "cc".
        for (size_t k = 0; k < rest.size() && k < static_cast<size_t>(w); ++k)
            if (is_sep(rest[k])) cut = k;
        // Runs only if nothing was found within the width, and stops at the first separator beyond
        // it.
        for (size_t k = static_cast<size_t>(w); cut == std::string::npos && k < rest.size(); ++k)
            if (is_sep(rest[k])) cut = k;
        if (cut == std::string::npos) {
            ms_split_term(rest, w, 0, lines);
            return;
        }
        const std::string line = rest.substr(0, cut + 1);
        // The separator is taken off the overlong member and handed to ms_split_term on its own,
        // so that it is not treated as part of the name.
        if (ms_cols(line) > w)
            ms_split_term(line.substr(0, cut), w, rest[cut], lines);
        else
            lines->push_back(line);
        rest.erase(0, cut + 1);
    }
    lines->push_back(rest);
}

// Builds two parallel texts, the term from the names of all members and the level from the factor
// members only. Both follow the member order of the interaction record: factors, continuous,
// latent.
int32_t rl_inter(const rl_ctx& c, int32_t i, int kind, ms_einfo* e)
{
    const int32_t r = rl_namerec(c.s, i);
    const ms_elem* el = ms_elem_at(c.s, i);
    const ms_iterm* it = ms_iterm_of(c.s, r);
    if (!it) return 1000;
    const char sep = kind == 5 ? '*' : '#';
    const bool fvlabel = c.o->fvlabel == 1;
    std::vector<ms_fmember> ms;
    bool any_contrast = false;
    for (int32_t j = 0; j < it->n_factor; ++j) {
        // The element's index numbers a cell of the whole interaction; ms_cell_level turns it into
        // the level index of member j.
        ms.push_back(rl_member(c, it->factor[j], ms_cell_level(c.s, r, el->index, j), fvlabel));
        any_contrast = any_contrast || ms.back().coding != 0;
    }
    bool coding = c.o->coding || c.o->joint;
    if (rl_user14() && !c.o->element_info && any_contrast && !c.o->versus && !c.o->joint) coding = true;
    // The term text, members joined by their separators.
    std::string term;
    int32_t pos = 0;
    // Only the first stored separator found is used; later joins fall back to the general one.
    // Factors a, b, c with '|' stored after a and '@' after b read a|b#c.
    bool own_sep_used = false;
    auto join = [&](const std::string& part) {
        if (pos > 0) {
            char s = sep;
            if (!own_sep_used && pos - 1 < it->n_factor && it->sep[pos - 1]) {
                s = static_cast<char>(it->sep[pos - 1]);
                own_sep_used = true;
            }
            term += s;
        }
        term += part;
        // The position runs on through all three member loops, so their order decides which stored
        // separator belongs to which join.
        ++pos;
    };
    for (int32_t j = 0; j < it->n_factor; ++j) {
        const ms_namerec* fr = ms_rec(c.s, it->factor[j]);
        std::string head = (c.o->versus || coding) ? "" : fv_coding_text(ms[j].coding);
        head += rl_str(c.s, fr->op);
        join(head.empty() ? rl_str(c.s, fr->name) : head + "." + rl_str(c.s, fr->name));
    }
    for (int32_t j = 0; j < it->n_var; ++j) {
        const ms_namerec* vr = ms_rec(c.s, it->var[j]);
        // Continuous members carry a "c" before their operator: c.x without one, cL.x with "L".
        join("c" + rl_str(c.s, vr->op) + "." + rl_str(c.s, vr->name));
    }
    for (int32_t j = 0; j < it->n_latent; ++j) {
        const ms_namerec* lr = ms_rec(c.s, it->latent[j]);
        const ms_lterm* l = ms_lterm_of(c.s, it->latent[j]);
        std::string t = rl_str(c.s, lr->op);
        t += (t.empty() ? "" : ".") + rl_str(c.s, lr->name);
        if (l && l->n_levels > 0) {
            t += "[";
            for (int32_t k = 0; k < l->n_levels; ++k) t += (k ? ">" : "") + rl_str(c.s, l->levels[k]);
            t += "]";
        }
        join(t);
    }
    e->term.push_back(term);
    if (ms_cols(term) > c.w) rl_inter_lines(term, c.w, sep, &e->term);
    // The level text, member by member.
    bool labels = false;
    // Filled only outside compare mode. Being empty there, it also keeps a comparison on one line
    // whatever its width.
    std::vector<std::string> texts;
    for (const ms_fmember& m : ms) {
        bool lab = false;
        ms_level_text(m.level, m.set, 0, &lab);
        // One labelled member is enough to change how all of them are joined: with the separator
        // rather than a blank, unless contrast text is shown.
        labels = labels || lab;
    }
    std::string lt;
    if (c.o->compare) {
        // Builds one side of the comparison, in parentheses when there are several members. Levels
        // 1 and 2 with vs -1 and 3 read (1 2) vs (1 3), apart from padding; a member without a vs
        // level repeats its own.
        auto tuple = [&](bool vs) {
            std::string t = ms.size() > 1 ? "(" : "";
            for (size_t j = 0; j < ms.size(); ++j) {
                const int32_t v = vs && ms[j].vs != -1 ? ms[j].vs : ms[j].level;
                if (j) t += labels ? "#" : " ";
                t += ms_level_text(v, ms[j].set, labels ? 0 : ms_level_width(ms[j]));
            }
            return t + (ms.size() > 1 ? ")" : "");
        };
        lt = tuple(false) + " vs " + tuple(true);
    } else {
        for (size_t j = 0; j < ms.size(); ++j) {
            const ms_fmember& m = ms[j];
            std::string piece;
            if (coding) {
                // Under joint a member without contrast has no level of its own to name: it reads
                // "(joint)" beside a contrast and stays blank if no member has one.
                if (c.o->joint && m.coding == 0)
                    piece = any_contrast ? "(joint)" : "";
                else
                    piece = ms_contrast_text(m, ms_level_width(m), ms_vslevel_width(m), false);
            } else {
                // Levels are padded to the member's width so that the numbers of successive rows
                // line up in columns.
                piece = ms_level_text(m.level, m.set, ms_level_width(m));
            }
            texts.push_back(piece);
            if (j) lt += labels && !coding ? std::string(1, sep) : " ";
            lt += piece;
        }
    }
    if (!lt.empty()) {
        e->level.push_back(lt);
        e->levels = static_cast<uint32_t>(ms.size());
        if (ms_cols(lt) >= c.w && !texts.empty()) {
            const int lw = c.w - 1;
            // Each labelled member starts on a new line, and all but the last end in the
            // separator, which the display recognises and sets apart.
            if (labels && !coding) {
                for (size_t j = 0; j < texts.size(); ++j)
                    rl_wrap(c, j + 1 < texts.size() ? texts[j] + sep : texts[j], lw, &e->level);
            } else {
                std::string line;
                for (const std::string& p : texts) {
                    std::string piece = p;
                    // The padding only serves alignment on a single line and is removed before
                    // packing. For an all-blank piece the search finds nothing, and the min limits
                    // the erase to the whole piece.
                    piece.erase(0, std::min(piece.find_first_not_of(' '), piece.size()));
                    const std::string next = line.empty() ? piece : line + " " + piece;
                    // Fills each line as far as it goes: "10", "20" and "30" at lw 6 give "10 20"
                    // and then "30", as adding the third would need 8 columns.
                    if (ms_cols(next) <= lw) {
                        line = next;
                        continue;
                    }
                    if (!line.empty()) e->level.push_back(line);
                    line = piece;
                    // A piece too wide by itself is wrapped at once, and line is cleared so that
                    // the next piece starts afresh.
                    if (ms_cols(line) > lw) {
                        rl_wrap(c, line, lw, &e->level);
                        line.clear();
                    }
                }
                if (!line.empty()) e->level.push_back(line);
            }
        }
    }
    const int32_t prev = i - 1 >= c.first ? i - 1 : -1;
    e->skip = prev >= 0 && rl_namerec(c.s, prev) != r;
    e->first = prev >= 0 ? rl_namerec(c.s, prev) != r : el->index == 0;
    // ms_einfo_shown needs this to apply the allbaselevels option to base cells.
    e->fullfactorial = it->fully;
    return 0;
}

// The status of factor levels and interaction cells from the stripe. Only a
// frequency the stripe has recorded (level information built, or statistics
// posted with their sample) can make a cell empty; the zero-filled level
// arrays of a stripe that has none say nothing about the sample.
void rl_status(const ms_stripe* s, int32_t i, ms_einfo* e)
{
    // Elements not marked omitted get no status. For the others exactly one flag is set, with
    // empty taking precedence over base and base over omitted.
    if (!ms_is_omitted(s, i)) return;
    const bool recorded = ms_get_state(s) >= 2 || s->nobs > 0;
    if (recorded && ms_get_sumw(s, i) == 0) {
        e->empty = 1;
        return;
    }
    if (ms_is_base(s, i))
        e->base = 1;
    else
        e->omitted = 1;
}

// ---- Structural and generalized structural models ----------------------------------------

// What labels a row of a model with parameter equations: the factor member
// or variable of the parsed parameter, an auxiliary parameter's name, or
// nothing.
struct rl_target {
    // NONE sends the caller back to the ordinary label, while EMPTY is a valid result that prints
    // a row with a blank term.
    enum { NONE, AUX, FACTOR, VARIABLE, EMPTY } what = NONE;
    int32_t fn = 0;  // the parameter's function kind
    std::string op, name;
    bool err = false;
    int32_t coding = 0, level = 0, vs = -1;
};

rl_target rl_factor_target(const ms_spec& sp, int32_t j)
{
    rl_target t;
    t.what = rl_target::FACTOR;
    t.op = sp.factor[j].op;
    t.name = sp.factor[j].name;
    t.coding = sp.coding[j];
    t.level = sp.factor[j].level;
    t.vs = sp.vs[j];
    return t;
}

rl_target rl_var_target(const ms_spec& sp, int32_t j)
{
    rl_target t;
    t.what = rl_target::VARIABLE;
    t.op = sp.var[j].op;
    t.name = sp.var[j].name;
    t.err = sp.v_err[j] != 0;
    return t;
}

// A parameter constant of a generalized structural model: the plain `_cons`
// of a labelled equation whose name (less the label) is a parameter or an
// auxiliary parameter's plain name. NONE for any other element.
rl_target rl_gsem_target(const ms_stripe* s, int32_t i)
{
    rl_target t;
    int32_t fn = 0;
    std::string canon;
    // A negative index is accepted because rl_gsem asks about i - 1 even for element 0.
    if (i < 0 || fv_is_param_cons(s, i, &fn, &canon) != 0) return t;
    auto spec = std::make_unique<ms_spec>();
    if (fn == 0) {
        // An auxiliary parameter must parse as one plain name; another type or an operator leaves
        // the target at NONE.
        if (ms_parse_spec(nullptr, spec.get(), canon.c_str(), MS_SYNTAX_LEVEL, 1, 2, 1) != 0 || spec->type != 0 ||
            *spec->var[0].op)
            return t;
        t.what = rl_target::AUX;
        t.name = spec->var[0].name;
        return t;
    }
    int32_t ptype = 0;
    if (!ms_param_text_spec(canon.c_str(), spec.get(), &ptype)) return t;
    const ms_spec& sp = *spec;
    switch (fn) {
    case 1:
    case 2:
        if (sp.type == 2) t = rl_factor_target(sp, 0);
        else if (sp.type <= 1) t = rl_var_target(sp, 0);
        break;
    case 3:
        // Labelled by the second member: with one factor member and one
        // variable, the member written second.
        if (sp.n_factor >= 2) t = rl_factor_target(sp, 1);
        else if (sp.n_factor == 1 && (sp.vars_first || sp.n_var == 0)) t = rl_factor_target(sp, 0);
        else if (sp.n_factor == 1) t = rl_var_target(sp, 0);
        else if (sp.n_var >= 2) t = rl_var_target(sp, 1);
        // In this two-member form the e. prefix is dropped, so an error variable is labelled by
        // its bare name.
        if (t.what == rl_target::VARIABLE) t.err = false;
        break;
    default: t.what = rl_target::EMPTY; break;
    }
    t.fn = fn;
    return t;
}

ms_fmember rl_target_member(const rl_ctx& c, const rl_target& t, bool fvlabel)
{
    ms_fmember m;
    m.coding = t.coding;
    m.level = t.level;
    m.vs = t.vs;
    // The target comes from parsed text and has no factor record behind it, so the level lists
    // hold just the one level.
    m.levels = {t.level};
    m.vs_levels = {t.vs};
    if (fvlabel) m.set = ms_vlabel_for(t.name.c_str(), c.o->summary);
    return m;
}

// Labels a row from its target; the operator line of a variable as for
// plain rows.
int32_t rl_target_label(const rl_ctx& c, const rl_target& t, bool fvlabel, ms_einfo* e)
{
    switch (t.what) {
    case rl_target::AUX:
        e->kind = 0;
        e->term.push_back("/" + t.name);
        return 0;
    case rl_target::EMPTY:
        e->kind = 0;
        e->term.push_back("");
        return 0;
    case rl_target::FACTOR: {
        e->kind = 2;
        const ms_fmember m = rl_target_member(c, t, fvlabel);
        return rl_factor_lines(c, t.name, t.op, m, rl_coding_for(c, m), e);
    }
    default: {
        e->kind = t.err ? 1 : 0;
        rl_var_term(c, t.name, t.err, e);
        // Neighbours are not consulted here, so unlike rl_optext this never produces "--".
        std::string op = t.op;
        if (!op.empty()) {
            if (op.size() == 1) op += '1';
            rl_op_lines(op + ".", c.w, &e->op);
        }
        return 0;
    }
    }
}

int32_t rl_gsem(const rl_ctx& c, int32_t i, ms_einfo* e)
{
    const rl_target t = rl_gsem_target(c.s, i);
    if (t.what == rl_target::NONE) return ms_elem_label(c.s, c.first, i, e, c.t, c.o);
    if (int32_t rc = rl_target_label(c, t, c.o->fvlabel == 1, e)) return rc;
    e->first = 1;
    if (t.what == rl_target::FACTOR) {
        // Levels of one factor's parameters read as one block.
        const rl_target p = rl_gsem_target(c.s, i - 1);
        // Function kind, name and operator must all agree before the factor's name is left out,
        // because two parameters can refer to the same factor.
        if (p.what == rl_target::FACTOR && p.fn == t.fn && p.name == t.name && p.op == t.op) e->first = 0;
    }
    e->omitted = static_cast<uint8_t>(ms_is_omitted(c.s, i));
    return 0;
}

int32_t rl_sem(const rl_ctx& c, int32_t i, ms_einfo* e)
{
    const ms_elem* el = ms_elem_at(c.s, i);
    std::string eq = el && el->eq >= 0 ? rl_str(c.s, ms_pool::eqs(c.s)[el->eq].name) : "";
    int is_parm = 0;
    int32_t fn = 0;
    if (!eq.empty()) {
        std::vector<char> buf(eq.begin(), eq.end());
        // ms_parm_canon rewrites the name in place, possibly to a longer one. The spare room
        // allows for that, and its zero fill supplies the terminator that the copied characters
        // lack.
        buf.resize(eq.size() + 4 * MS_EQ_MAX + 8, '\0');
        if (int32_t rc = ms_parm_canon(buf.data(), buf.size(), &is_parm, &fn, 0)) return rc;
        eq = buf.data();
    }
    const int32_t r = rl_namerec(c.s, i);
    const int kind = rl_kind(c.s, i);
    rl_target t;
    bool fvlabel = c.o->fvlabel == 1;
    if (!is_parm) {
        const ms_iterm* it = kind >= 4 ? ms_iterm_of(c.s, r) : nullptr;
        // Only one factor with one continuous member is read as the factor's levels; any other
        // element goes to the ordinary label, which sets its own first and skip.
        if (!it || it->n_factor != 1 || it->n_var != 1 || it->n_latent != 0)
            return ms_elem_label(c.s, c.first, i, e, c.t, c.o);
        // A factor's interaction with one continuous variable reads as
        // the factor's levels.
        const ms_namerec* fr = ms_rec(c.s, it->factor[0]);
        const ms_fmember m = rl_member(c, it->factor[0], ms_cell_level(c.s, r, el->index, 0), fvlabel);
        if (int32_t rc = rl_factor_lines(c, rl_str(c.s, fr->name), rl_str(c.s, fr->op), m, rl_coding_for(c, m), e))
            return rc;
        // The kind remains that of an interaction although the text looks like a factor, so
        // ms_einfo_shown still applies its rule for interaction bases.
        e->kind = static_cast<uint32_t>(kind);
        rl_status(c.s, i, e);
        e->fullfactorial = it->fully;
    } else {
        // A parameter equation: its rows read as the parameter's variable.
        auto spec = std::make_unique<ms_spec>();
        int32_t ptype = 0;
        if (!ms_param_text_spec(eq.c_str(), spec.get(), &ptype)) return ms_elem_label(c.s, c.first, i, e, c.t, c.o);
        const ms_spec& sp = *spec;
        if (sp.type == 2) {
            t = rl_factor_target(sp, 0);
        } else if (sp.type <= 1 || (sp.n_var > 0 && (sp.vars_first || sp.n_factor == 0))) {
            t = rl_var_target(sp, 0);
        } else if (sp.n_factor > 0) {
            t = rl_factor_target(sp, 0);
        } else {
            t.what = rl_target::VARIABLE;
            t.op = sp.latent[0].op;
            t.name = sp.latent[0].name;
        }
        // Parameter rows show level numbers even when value labels are on.
        fvlabel = false;
        if (int32_t rc = rl_target_label(c, t, fvlabel, e)) return rc;
        e->omitted = static_cast<uint8_t>(ms_is_omitted(c.s, i));
    }
    const int32_t prev = i - 1 >= c.first ? i - 1 : -1;
    e->first = prev < 0 || rl_namerec(c.s, prev) != r;
    e->skip = prev >= 0 && rl_namerec(c.s, prev) != r;
    return 0;
}

// The sem and gsem labels apply to stripes with named equations only.
bool rl_has_eqs(const ms_stripe* s)
{
    const int32_t n = ms_neq(s);
    // A sole equation with an empty name counts as having none, while two or more count whatever
    // their names.
    if (n == 0) return false;
    if (n > 1) return true;
    const ms_eq& q = ms_pool::eqs(s)[0];
    return !rl_str(s, q.name).empty();
}

// An omitted `_cons` of a linear fit whose record asks for it to be left
// out of the table.
bool rl_hidden_cons(const ms_einfo* e)
{
    if (!e->omitted || e->kind != 0 || e->term.empty() || e->term[0] != "_cons") return false;
    const int32_t cls = est_last_class();
    return (cls == 1 || cls == 8) && est_regress_hides_cons();
}

}  // namespace

int32_t ms_einfo_init(ms_einfo* e)
{
    *e = ms_einfo{};
    // Missing rather than zero, since ms_elem_describe reads an estimate and standard error that
    // are both 0 as an omitted element.
    e->b = e->se = e->beta = MV_SYS;
    return 0;
}

void ms_einfo_free(ms_einfo* e)
{
    // Clears only the text lines; numbers and flags keep their values until ms_einfo_init, which
    // is why a reused record goes through ms_einfo_reset.
    e->term.clear();
    e->op.clear();
    e->level.clear();
}

int32_t ms_einfo_reset(ms_einfo* e)
{
    ms_einfo_free(e);
    return ms_einfo_init(e);
}

int32_t ms_elem_label(const ms_stripe* s, int32_t first, int32_t i, ms_einfo* e, const ms_table_opts* t,
                      const ms_disp_opts* o)
{
    rl_ctx c{s, first, ms_count(s), t, o, std::max(7, o->width)};
    const int kind = rl_kind(s, i);
    if (kind < 0) return 1000;
    e->kind = static_cast<uint32_t>(kind);
    int32_t rc = 0;
    switch (kind) {
    case 0:
    case 1: rc = rl_variable(c, i, kind, e); break;
    case 2: rc = rl_factor(c, i, e); break;
    case 3: rc = rl_latent(c, i, e); break;
    default: rc = rl_inter(c, i, kind, e); break;
    }
    if (rc) return rc;
    // The first row of a range must name its term even when the range starts in the middle of a
    // factor.
    if (i == first) e->first = 1;
    if (kind == 2 || kind >= 4) rl_status(s, i, e);
    return 0;
}

int32_t ms_elem_describe(ms_einfo* e, const ms_table_opts* t, const ms_disp_opts* o, const ms_stripe* s,
                         int32_t first, int32_t i)
{
    if (!s || i < 0 || i >= ms_count(s)) return 1000;
    if ((o->sem || o->gsem) && rl_has_eqs(s)) {
        rl_ctx c{s, first, ms_count(s), t, o, std::max(7, o->width)};
        e->kind = static_cast<uint32_t>(std::max(0, rl_kind(s, i)));
        if (int32_t rc = o->gsem ? rl_gsem(c, i, e) : rl_sem(c, i, e)) return rc;
    } else if (int32_t rc = ms_elem_label(s, first, i, e, t, o)) {
        return rc;
    }
    const ms_stripe* eb = ms_find("colnames", 49);
    // Estimates are attached only when s is that very stripe object; for any other, b, se and beta
    // stay missing.
    if (s != eb) return 0;
    est_matrix b, v;
    // The bounds test leaves the value missing when the matrix is shorter than the stripe.
    if (est_matrix_find("_b", &b) && b.cols > i) e->b = b.at(0, i);
    if (est_matrix_find("VCE", &v) && v.rows > i && v.cols > i) {
        double var = v.at(i, i);
        const int32_t cls = est_last_class();
        // The factor scales the variance, so it must be applied before the square root below.
        if (cls == 1 || cls == 2 || cls == 10) var *= est_regress_factor();
        // A negative or missing variance gives a missing standard error; missing values are not
        // below MV_SYS.
        e->se = var >= 0 && var < MV_SYS ? std::sqrt(var) : MV_SYS;
    }
    est_matrix s2;
    const int32_t cls = est_last_class();
    // Cell 0 is the divisor and the cell for element i is at i + 1, so the matrix needs more than
    // i + 1 cells. With b 2, cell i + 1 at 9 and cell 0 at 4, beta is 2 * 3 / 4 = 1.5.
    if ((cls == 1 || cls == 2 || cls == 8 || cls == 10) && est_matrix_find("s2", &s2) &&
        static_cast<int64_t>(s2.cells.size()) > i + 1 && s2.cells[0] != 0 && s2.cells[static_cast<size_t>(i) + 1] != 0 &&
        e->b < MV_SYS)
        e->beta = e->b * std::sqrt(s2.cells[static_cast<size_t>(i) + 1]) / s2.cells[0];
    // Catches elements the stripe does not mark but whose estimate and standard error are both
    // exactly zero.
    if (!ms_is_omitted(s, i) && e->b == 0 && e->se == 0) e->omitted = 1;
    return 0;
}

int ms_einfo_shown(const ms_einfo* e, const ms_table_opts* t)
{
    // Without table options only base rows are hidden; omitted and empty ones appear.
    if (!t) return e->base ? 0 : 1;
    if (e->base && !rl_on(t->baselevels)) return 0;
    // A base cell of a fully crossed interaction has to pass both options, baselevels above and
    // allbaselevels here.
    if (e->base && e->kind >= 4 && e->fullfactorial && !rl_on(t->allbaselevels)) return 0;
    if (e->omitted && !rl_on(t->omitted)) return 0;
    if (e->empty && !rl_on(t->emptycells)) return 0;
    return rl_hidden_cons(e) ? 0 : 1;
}

void ms_disp_line(const std::string& text, const ms_disp_opts* o, int shift, int more)
{
    out_set_level(OUT_TEXT);
    if (o->v0bar) out_ovtx("{c |} ");
    // The text is right-aligned, and shift moves its end. The blanks after it (2, 1 or 0 for -1, 0
    // or 1) make up the difference, so the bar always falls at indent + width + 1 unless the text
    // is too wide to pad.
    const int pad = o->indent + std::max(7, o->width) + shift - ms_cols(text);
    if (pad > 0) out_spaces(pad);
    out_text(text.c_str());
    if (shift < 0)
        out_spaces(2);
    else if (shift == 0)
        out_spaces(1);
    if (o->vbar || (more && o->v1bar))
        out_ovtx("{c |}");
    else if (o->v1space)
        out_space();
    // Only lines with more to follow get the empty extra columns. The last line stays open, and no
    // newline is written here, so the caller can continue the row with its cells.
    if (more && o->nextra > 0)
        for (int32_t k = 0; k < o->nextra; ++k) out_ovtxf("{space %d}{c |}", o->wextra);
    out_flush();
}

void ms_einfo_display(const ms_einfo* e, const ms_table_opts* t, const ms_disp_opts* o)
{
    const bool inter = e->kind >= 4;
    // Applies the rule for line lists: a single entry is printed itself, while {full, p1, p2}
    // prints p1 and p2.
    auto shown_items = [](const ms_lines& l) {
        ms_lines out;
        if (l.size() == 1) out.push_back(l[0]);
        for (size_t k = 1; k < l.size(); ++k) out.push_back(l[k]);
        return out;
    };
    const bool has_level = !o->nolevel && !e->level.empty();
    const bool vsquish = t && t->vsquish == 1;
    // No gap is written before the first printed row or under vsquish, whatever the label asks
    // for.
    if (o->name && !vsquish && o->not_first_row && (o->first || e->skip)) {
        ms_disp_line("", o, 0, 0);
        out_newline();
    }
    bool printed = false;
    // Rows that continue a block skip the term and print only their operator or level lines under
    // it.
    if (o->name && (o->first || e->first || e->single)) {
        const ms_lines lines = shown_items(e->term);
        for (size_t k = 0; k < lines.size(); ++k) {
            const bool last = k + 1 == lines.size();
            const std::string& l = lines[k];
            // A trailing separator hangs one column to the right, so that the names themselves
            // stay aligned.
            const int shift = inter && !l.empty() && strchr("#*@|", l.back()) ? 1 : 0;
            if (k) out_newline();
            ms_disp_line(l, o, shift, !last || !e->op.empty() || has_level);
        }
        printed = !lines.empty();
    }
    if (!e->op.empty()) {
        const ms_lines lines = shown_items(e->op);
        for (size_t k = 0; k < lines.size(); ++k) {
            const bool last = k + 1 == lines.size();
            if (printed || k) out_newline();
            ms_disp_line(lines[k], o, lines.size() > 1 && !last ? -1 : 0, !last || has_level);
        }
        printed = true;
    }
    if (has_level) {
        // Under star the single line "[*]" stands for all levels.
        if (o->star) {
            if (printed) out_newline();
            ms_disp_line("[*]", o, 0, 0);
            return;
        }
        const ms_lines lines = shown_items(e->level);
        for (size_t k = 0; k < lines.size(); ++k) {
            const bool last = k + 1 == lines.size();
            if (printed || k) out_newline();
            std::string l = lines[k];
            int shift = -1;
            if (lines.size() > 1 && inter && !l.empty() && strchr("#*@|", l.back())) {
                // The blank before the separator together with shift 1 makes the label end in the
                // same column as lines printed with shift -1.
                l.insert(l.size() - 1, " ");
                shift = 1;
            }
            ms_disp_line(l, o, shift, !last);
        }
    }
}

// Returns 1 when a row was printed and 0 when it was hidden. The caller keeps `owed` between rows;
// -1 means that no heading is outstanding.
int ms_coef_row_label(ms_einfo* e, const ms_table_opts* t, ms_disp_opts* o, const ms_stripe* s, int32_t first,
                      int32_t i, int32_t* owed)
{
    ms_einfo_reset(e);
    if (ms_elem_describe(e, t, o, s, first, i) != 0) {
        // If no label can be built the row still appears, with the bare name; the second reset
        // discards lines left by the failed attempt.
        char op[64] = "", name[256] = "";
        ms_get_parts(s, i, nullptr, 0, op, sizeof op, name, sizeof name);
        ms_einfo_reset(e);
        e->first = 1;
        e->term.push_back(name);
    } else {
        const ms_elem* el = ms_elem_at(s, i);
        const int32_t rec = el ? el->namerec : -1;
        if (!ms_einfo_shown(e, t)) {
            // The hidden row would have carried the heading, so its record is remembered. If level
            // 1 is a hidden base, level 2 matches `owed` and prints the name, and level 3 prints
            // its level alone.
            if (e->first && !e->single) *owed = rec;
            return 0;
        }
        if (*owed == rec) e->first = 1;
        *owed = -1;
    }
    ms_einfo_display(e, t, o);
    // Set only after a row was printed, so hidden rows at the top do not cause a blank line before
    // the first visible one.
    o->not_first_row = 1;
    return 1;
}
