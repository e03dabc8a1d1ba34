// Stripe queries: equations by name, number or outcome value; elements by
// text, exactly or as an abbreviation; the parts and marks of an element;
// and the split of a factor's levels into plain names.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/strutil.h"
#include "matrix/stripes/stripes.h"
#include "matrix/stripes/stripes_pool.h"

using ms_pool::elems;
using ms_pool::eqs;

namespace {

const char* pstr(const ms_stripe* s, int32_t off) { return ms_pool::str(s, off); }

// A null stripe counts as out of range here, so the getters that answer 0 for a null stripe test
// for it before calling this; in the other order they would return 1000.
bool in_elems(const ms_stripe* s, int32_t i) { return s && i >= 0 && i < s->n_elem; }

// The name record of element i, or null.
const ms_namerec* rec_of(const ms_stripe* s, int32_t i)
{
    // The index i is not checked here: callers test it first. A record number outside 0 to
    // n_namerecs - 1 reads as an element without a name record, so every caller has to handle
    // null.
    const int32_t r = elems(s)[i].namerec;
    return r >= 0 && r < s->n_namerecs ? ms_pool::rec(s, r) : nullptr;
}

// A name of the probe compared with a stored one in a mode (an empty probe
// matches anything in modes 1 and 2).
int32_t name_in_mode(const char* stored, const char* probe, int mode)
{
    // Mode 0 has no wildcard: there an empty probe equals only an empty stored name. In mode 1 the
    // probe is the shorter side, so probe "pri" matches stored "price" but probe "price" does not
    // match stored "pri".
    if (mode != 0 && !*probe) return 0;
    if (mode == 1) return strncmp(stored, probe, strlen(probe));
    return strcmp(stored, probe);
}

// A parameter form (var(), cov(), corr(), sd(), mean() of element texts):
// its kind (mean 1, var 2, cov 3, corr 4, sd 5; two equal members collapse
// to var) and its members as a specification; 0 for any other text.
int32_t parm_spec(const char* text, ms_spec* spec)
{
    // The position in this table fixes the kind: index k stands for kind k + 1, so the order
    // cannot change without changing the kinds that ms_name_cmp compares.
    static const char* const fns[] = {"mean(", "var(", "cov(", "corr(", "sd("};
    const size_t len = strlen(text);
    // The closing parenthesis is required before the table is searched. Since each table entry
    // ends in "(", a text that matches one and ends in ")" is at least one character longer than
    // the entry, and len - n - 1 below cannot wrap around.
    if (len < 3 || text[len - 1] != ')') return 0;
    for (int32_t k = 0; k < 5; ++k) {
        const size_t n = strlen(fns[k]);
        if (strncmp(text, fns[k], n) != 0) continue;
        std::string inside(text + n, len - n - 1);
        // The members are handed to the specification parser as an interaction, so the comma of
        // "x,y" becomes "x*y" and both members end up in one ms_spec.
        for (char& c : inside)
            if (c == ',') c = '*';
        // A text that looks like a form but does not parse gives kind 0, and ms_name_cmp then
        // treats it as an ordinary name instead of failing.
        if (ms_parse_spec(nullptr, spec, inside.c_str(), MS_SYNTAX_LEVEL, 1, 2, 1) != 0) return 0;
        // For var, cov and corr the members decide the final kind: ms_parm_kind may replace the
        // one from the table, and a 0 from it keeps k + 1. mean and sd keep the kind of their own
        // word.
        if (k == 1 || k == 2 || k == 3) {
            const int32_t kind = ms_parm_kind(spec, k == 3);
            return kind ? kind : k + 1;
        }
        return k + 1;
    }
    return 0;
}

// Members of two interactions matched as sets: every member of a matches
// a different member of b.
template <class Eq> bool members_match(int32_t n, Eq same)
{
    // Each member of b can be used once. Without the marks x#x would match x#y, because both x
    // members of a would pair with the single x of b. With n of 0 there is nothing to pair and the
    // result is true.
    std::vector<uint8_t> used(static_cast<size_t>(n), 0);
    for (int32_t i = 0; i < n; ++i) {
        bool found = false;
        for (int32_t j = 0; j < n && !found; ++j)
            if (!used[size_t(j)] && same(i, j)) used[size_t(j)] = 1, found = true;
        if (!found) return false;
    }
    return true;
}

// Compares a stored factor member a with a probe member b. The test is one-sided: the base mark
// counts only when the probe has it, while operator, level, coding and vs must agree both ways.
// The mode applies to the name alone, so an abbreviation never loosens the level.
int32_t factor_cmp(const ms_spec* a, int32_t i, const ms_spec* b, int32_t j, int mode)
{
    const ms_fpart &fa = a->factor[i], &fb = b->factor[j];
    if (*fb.op && !*fa.op) return 1;
    if (int32_t d = strcmp(fa.op, fb.op)) return d;
    if (int32_t d = name_in_mode(fa.name, fb.name, mode)) return d;
    if (fa.level != fb.level) return fa.level - fb.level;
    // Only b marks a base: bn says the level is no base.
    if (b->base[j] == 1 && a->base[i] != 1) return -1;
    if (a->coding[i] != b->coding[j]) return a->coding[i] - b->coding[j];
    return a->vs[i] - b->vs[j];
}

// The error-term flag is compared before the text, so e.x and x differ in every mode. The operator
// must be equal even when the name may be abbreviated: L.pri can match L.price but not L2.price.
int32_t var_cmp(const ms_spec* a, int32_t i, const ms_spec* b, int32_t j, int mode)
{
    if (a->v_err[i] != b->v_err[j]) return a->v_err[i] - b->v_err[j];
    if (int32_t d = strcmp(a->var[i].op, b->var[j].op)) return d;
    return name_in_mode(a->var[i].name, b->var[j].name, mode);
}

// Compares a latent variable's operator exactly, and its name and levels in the given mode.
int32_t latent_cmp(const ms_spec* a, int32_t i, const ms_spec* b, int32_t j, int mode)
{
    const ms_lpart &la = a->latent[i], &lb = b->latent[j];
    // Equal level counts are needed first, since the loop below runs to la.n_levels and indexes
    // the levels of both sides.
    if (la.n_levels != lb.n_levels) return la.n_levels - lb.n_levels;
    if (int32_t d = strcmp(la.op, lb.op)) return d;
    if (int32_t d = name_in_mode(la.name, lb.name, mode)) return d;
    for (int32_t k = 0; k < la.n_levels; ++k)
        if (int32_t d = name_in_mode(la.levels[k], lb.levels[k], mode)) return d;
    return 0;
}

// The name parts of two specifications (equations aside).
int32_t parts_cmp(const ms_spec* a, const ms_spec* b, int mode)
{
    // Specifications of different types never match, so from here on a->type speaks for both.
    // Types 0 to 3 hold one part, at index 0 of its array; the remaining types are compared as
    // interactions.
    if (a->type != b->type) return static_cast<int32_t>(a->type) - static_cast<int32_t>(b->type);
    switch (a->type) {
    case 0:
    case 1: return var_cmp(a, 0, b, 0, mode);
    case 2: return factor_cmp(a, 0, b, 0, mode);
    case 3: return latent_cmp(a, 0, b, 0, mode);
    default: break;
    }
    // The three counts must agree before the members are paired, because members_match takes a
    // single n for both sides.
    if (a->n_factor != b->n_factor) return a->n_factor - b->n_factor;
    if (a->n_var != b->n_var) return a->n_var - b->n_var;
    if (a->n_latent != b->n_latent) return a->n_latent - b->n_latent;
    // Pairing by set makes 1.a#2.b equal to 2.b#1.a. A mismatch is reported as a plain 1, so for
    // interactions the result says equal or not and gives no order.
    if (!members_match(a->n_factor, [&](int32_t i, int32_t j) { return factor_cmp(a, i, b, j, mode) == 0; }) ||
        !members_match(a->n_var, [&](int32_t i, int32_t j) { return var_cmp(a, i, b, j, mode) == 0; }) ||
        !members_match(a->n_latent, [&](int32_t i, int32_t j) { return latent_cmp(a, i, b, j, mode) == 0; }))
        return 1;
    return 0;
}

// The two sides of one comparison, kept together so that ms_name_cmp and ms_elem_cmp get both
// buffers from a single heap allocation.
struct spec_pair {
    ms_spec stored, probe;
};

// Prints the searched text between font directives, then the reason. The directives go through
// out_ovtx and the text itself through out_write, apart from them. The error level holds until the
// scope object ends with the function.
void not_found(const char* text, const char* what)
{
    out_level_scope level(OUT_ERROR);
    out_ovtx("{bf}");
    out_write(text, 0);
    out_ovtx("{sf} ");
    out_text(what);
    out_text("\n");
}

}  // namespace

// ---- Equations -------------------------------------------------------------------------

int32_t ms_neq(const ms_stripe* s) { return s ? s->n_eq : 0; }

// Returns a position counted from 0, or -1, unlike ms_find_eq, which counts from 1. A null text is
// read as empty and finds the first equation whose name is empty. The first match wins.
int32_t ms_find_eq_name(tok_cursor* cur, const ms_stripe* s, const char* text)
{
    for (int32_t e = 0; e < ms_neq(s); ++e)
        if (ms_name_cmp(cur, pstr(s, eqs(s)[e].name), text ? text : "", 0) == 0) return e;
    return -1;
}

// Turns a text into an equation number counted from 1. The readings are tried in a fixed order:
// name, then "#" and a number, then outcome value. An equation named "2" is therefore found before
// one whose outcome value is 2. On failure *n stays -1.
int32_t ms_find_eq(tok_cursor* cur, const ms_stripe* s, const char* text, int quiet, int32_t* n)
{
    if (!text) text = "";
    *n = -1;
    const int32_t neq = ms_neq(s);
    // With at most one equation an empty text can only mean that one, so it is number 1 even for a
    // null stripe or a stripe that records no equation.
    if (!*text && neq <= 1) {
        *n = 1;
        return 0;
    }
    int32_t k = -1;
    bool tried = false;
    if (const int32_t e = ms_find_eq_name(cur, s, text); e >= 0) {
        k = e + 1;
        tried = true;
    } else if (text[0] == '#') {
        double v = 0;
        char* end = nullptr;
        v = strtod(text + 1, &end);
        // "#", "#2x" and "#2.5" are syntax errors with 198, whereas a whole number that names no
        // equation gets 303 further down. The 1e9 bound keeps the conversion to int32_t defined.
        if (end == text + 1 || *end || !std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 1e9) {
            if (!quiet) err_rc(198);
            return 198;
        }
        k = static_cast<int32_t>(v);
        tried = true;
    } else if (double v = 0; *text && syn_str_to_num(text, &v, 0) == 0) {
        // The first equation with this outcome value is taken. When none has it, tried stays false
        // and the text is reported as an equation not found.
        for (int32_t e = 0; e < neq && k < 0; ++e)
            if (eqs(s)[e].value == v) k = e + 1;
        tried = k >= 0;
    }
    // Number 1 is accepted even when the stripe records no equations, which ms_eq_range then reads
    // as the whole stripe. "#0" also passes and gives *n = 0, which ms_eq_range refuses with 111;
    // "#-3" fails here with 303.
    if (tried && (k == 1 || (k >= 0 && k <= neq))) {
        *n = k;
        return 0;
    }
    if (!quiet) err_eq_not_found(text);
    return 303;
}

// Gives the elements of equation n as a range from *first up to but not including *end. It relies
// on the elements of an equation being contiguous and the equations being stored in element order.
int32_t ms_eq_range(const ms_stripe* s, int32_t n, int quiet, int32_t* first, int32_t* end)
{
    *first = 0;
    const int32_t neq = ms_neq(s);
    // A stripe with one equation or none is covered whole, and its end is the capacity, not the
    // number of elements present. A null stripe gives the empty range 0 to 0.
    if (n == 1 && neq <= 1) {
        *end = s ? s->capacity : 0;
        return 0;
    }
    if (n < 1 || n > neq) {
        if (!quiet) {
            out_level_scope level(OUT_ERROR);
            char line[64];
            snprintf(line, sizeof line, "equation %d not found\n", n);
            out_text(line);
        }
        return 111;
    }
    // The counts of the earlier equations add up to the start. With counts 3, 2 and 4, equation 2
    // starts at 3 and ends at 5.
    for (int32_t e = 0; e < n - 1; ++e) *first += eqs(s)[e].count;
    *end = *first + eqs(s)[n - 1].count;
    return 0;
}

// Chains ms_find_eq and ms_eq_range. When the text names no equation, the lookup's code is
// returned and neither *first nor *end is written.
int32_t ms_eq_range_by_name(tok_cursor* cur, const ms_stripe* s, const char* text, int quiet, int32_t* first,
                            int32_t* end)
{
    int32_t n = 0;
    if (int32_t rc = ms_find_eq(cur, s, text, quiet, &n)) return rc;
    return ms_eq_range(s, n, quiet, first, end);
}

// Like ms_eq_range_by_name, but a stripe without equation names ignores the text and gives all
// elements with equation number 0.
int32_t ms_eq_span(const ms_stripe* s, const char* text, int32_t* n, int32_t* first, int32_t* end)
{
    int32_t k = 0;
    *first = 0;
    *end = ms_count(s);
    if (ms_has_eqnames(s)) {
        if (int32_t rc = ms_find_eq(nullptr, s, text, 0, &k)) return rc;
        // The range is asked for quietly, and a refusal is no error here: with "#0" the number is
        // 0, ms_eq_range answers 111, and the span falls back to the whole stripe with return 0.
        if (ms_eq_range(s, k, 1, first, end)) {
            *first = 0;
            *end = ms_count(s);
        }
    }
    if (n) *n = k;
    return 0;
}

// An element shares its own equation even when it has none. Two different elements without an
// equation do not count as sharing one, hence the test for a >= 0.
int ms_elems_same_eq(const ms_stripe* s, int32_t i, int32_t j)
{
    if (!in_elems(s, i) || !in_elems(s, j)) return 0;
    if (i == j) return 1;
    const int32_t a = elems(s)[i].eq, b = elems(s)[j].eq;
    return a >= 0 && a == b ? 1 : 0;
}

// ---- Comparisons -----------------------------------------------------------------------

int32_t ms_name_cmp(tok_cursor* /*cur*/, const char* stored, const char* probe, int mode)
{
    if (!stored) stored = "";
    // In modes 1 and 2 an empty probe matches any stored name; in mode 0 it matches only an empty
    // one.
    if (!probe || !*probe) return mode != 0 || !*stored ? 0 : 1;
    // The probe is not empty here, so an empty stored name cannot match in any mode. Returning now
    // spares both parses.
    if (!*stored) return mode == 1 ? strncmp(stored, probe, strlen(probe)) : strcmp(stored, probe);
    // Parameter forms compare by kind and members, in any order, so
    // cov(x,y) finds cov(y,x) and var(x) finds cov(x,x); a form against a
    // plain name compares as text.
    auto a = std::make_unique<spec_pair>();
    const int32_t ka = parm_spec(stored, &a->stored), kb = parm_spec(probe, &a->probe);
    // The members are compared in the caller's mode, so they can be abbreviated inside a form just
    // as plain names can: in mode 1 var(pri) finds var(price).
    if (ka && kb) return ka != kb ? ka - kb : parts_cmp(&a->stored, &a->probe, mode);
    if (ka || kb) return strcmp(stored, probe);
    return name_in_mode(stored, probe, mode);
}

// Here a is the stored side and b the probe. The equation is compared first, and eq_only stops
// after it.
int32_t ms_spec_cmp(tok_cursor* cur, const ms_spec* a, const ms_spec* b, int mode, int eq_only)
{
    if (int32_t d = ms_name_cmp(cur, a->eq, b->eq, mode)) return d;
    if (eq_only) return 0;
    if (int32_t d = parts_cmp(a, b, mode)) return d;
    // The omitted mark works one way: a probe marked omitted needs an omitted element, while an
    // unmarked probe accepts either.
    return b->omitted && !a->omitted ? -1 : 0;
}

namespace {

// Element i of a against the probe specification p (element j of b when
// b is given, for the outcome-value test).
int32_t elem_vs_spec(tok_cursor* cur, const ms_stripe* a, int32_t i, ms_spec* stored, const ms_spec* p, int mode,
                     int eq_only)
{
    // The caller's stored buffer is overwritten on each call, which lets match_spec use one buffer
    // for a whole scan. An element that cannot be read counts as a mismatch and does not end the
    // scan.
    if (ms_get_spec(a, i, stored) != 0) return 1;
    // An equation whose outcome value equals the probe's matches whatever its name. The value
    // counts only when the element has an equation and the value is not missing, so two missing
    // values never meet here and the names decide.
    const bool by_value = elems(a)[i].eq >= 0 && !mv_is_missing(stored->value) && stored->value == p->value;
    if (!by_value)
        if (int32_t d = ms_name_cmp(cur, stored->eq, p->eq, mode)) return d;
    if (eq_only) return 0;
    if (int32_t d = parts_cmp(stored, p, mode)) return d;
    return p->omitted && !stored->omitted ? -1 : 0;
}

}  // namespace

// Compares element i of a, as the stored side, with element j of b, as the probe, so swapping the
// two can change the answer. An index out of range or an unreadable probe gives -1, a mismatch
// like any other.
int32_t ms_elem_cmp(tok_cursor* cur, const ms_stripe* a, int32_t i, const ms_stripe* b, int32_t j, int mode,
                    int eq_only)
{
    if (a && a == b && i == j) return 0;
    if (!in_elems(a, i) || !in_elems(b, j)) return -1;
    auto specs = std::make_unique<spec_pair>();
    if (ms_get_spec(b, j, &specs->probe) != 0) return -1;
    // A probe without an equation has no outcome value to meet.
    if (elems(b)[j].eq < 0) specs->probe.value = MV_SYS;
    return elem_vs_spec(cur, a, i, &specs->stored, &specs->probe, mode, eq_only);
}

namespace {

// Returns the index of the match, -1 for none, or -2 when an abbreviation fits several elements. A
// negative or too large limit means the whole stripe, and a null stripe has nothing to search.
int32_t match_spec(tok_cursor* cur, const ms_stripe* s, int32_t limit, const ms_spec* p, int mode)
{
    const int32_t n = !s ? 0 : limit < 0 || limit > s->n_elem ? s->n_elem : limit;
    auto stored = std::make_unique<ms_spec>();
    if (mode == 1) {
        int32_t found = -1, count = 0;
        for (int32_t i = 0; i < n; ++i) {
            // A full name beats abbreviations wherever it stands. With elements "price" and "pr",
            // probe "pr" first counts "price" as an abbreviation, then returns "pr" at once. With
            // "price" and "pop", probe "p" counts two and ends as -2.
            if (elem_vs_spec(cur, s, i, stored.get(), p, 2, 0) == 0) return i;
            if (elem_vs_spec(cur, s, i, stored.get(), p, 1, 0) == 0 && count++ == 0) found = i;
        }
        return count == 1 ? found : count > 1 ? -2 : -1;
    }
    for (int32_t i = 0; i < n; ++i)
        if (elem_vs_spec(cur, s, i, stored.get(), p, mode, 0) == 0) return i;
    return -1;
}

// A probe text read as a full element, marked omitted where appending it
// to a stripe would mark it (an o. prefix or a base level; bn is none).
int32_t parse_probe(const char* text, int quiet, ms_spec* p)
{
    if (int32_t rc = ms_parse_spec(nullptr, p, text, MS_SYNTAX_LEVEL, quiet, 0, 1)) return rc;
    if (p->type == 2 && p->base[0] == 1) p->omitted = 1;
    return 0;
}

// True for a text that gives an equation and no element name, such as "eq:". Such a probe stands
// for the equation as a whole, so the callers branch before matching elements.
bool eq_alone(const ms_spec* p) { return p->type == 0 && !*p->var[0].op && !*p->var[0].name; }

}  // namespace

// Searches s for the first element of probe; any further elements of probe are ignored. A probe
// that is empty or cannot be read gives -1, the same as no match.
int32_t ms_match_elem(tok_cursor* cur, const ms_stripe* s, int32_t limit, const ms_stripe* probe, int mode)
{
    if (!in_elems(probe, 0)) return -1;
    auto p = std::make_unique<ms_spec>();
    if (ms_get_spec(probe, 0, p.get()) != 0) return -1;
    if (elems(probe)[0].eq < 0) p->value = MV_SYS;
    return match_spec(cur, s, limit, p.get(), mode);
}

// Finds one element by text and sets *index, counted from 0, which stays 0 on failure. An empty
// text succeeds with element 0 without looking at the stripe, so the return code alone does not
// prove that the element exists.
int32_t ms_find_elem(tok_cursor* cur, const ms_stripe* s, int32_t limit, const char* text, int mode, int quiet,
                     int32_t* index)
{
    *index = 0;
    if (!text || !*text) return 0;
    auto p = std::make_unique<ms_spec>();
    if (int32_t rc = parse_probe(text, quiet, p.get())) return rc;
    int32_t r = -1;
    // In mode 2 an equation given alone stands for its first element, whose index is the sum of
    // the counts before it. The value -10 for an unknown equation is reported as not found, since
    // only -2 means ambiguous.
    if (mode == 2 && eq_alone(p.get())) {
        const int32_t e = ms_find_eq_name(cur, s, p->eq);
        if (e >= 0) {
            r = 0;
            for (int32_t k = 0; k < e; ++k) r += eqs(s)[k].count;
        } else {
            r = -10;
        }
    } else {
        r = match_spec(cur, s, limit, p.get(), mode);
    }
    if (r >= 0) {
        *index = r;
        return 0;
    }
    if (!quiet) not_found(text, r == -2 ? "ambiguous abbreviation" : "not found");
    return 111;
}

// Exact lookup with two kinds of result, told apart by *end. An equation alone gives a range with
// *end set by ms_eq_range; a single element gives its index in *first and -1 in *end.
int32_t ms_lookup_elem(const ms_stripe* s, const char* text, int quiet, int32_t* first, int32_t* end)
{
    auto p = std::make_unique<ms_spec>();
    if (int32_t rc = parse_probe(text ? text : "", quiet, p.get())) return rc;
    if (eq_alone(p.get())) return ms_eq_range_by_name(nullptr, s, p->eq, quiet, first, end);
    *end = -1;
    *first = match_spec(nullptr, s, -1, p.get(), 0);
    if (*first >= 0) return 0;
    if (!quiet) err_not_found(text);
    return 111;
}

int32_t ms_find_range(const ms_stripe* s, const char* text, int quiet, int32_t* first, int32_t* end)
{
    const size_t len = strlen(text);
    // A trailing colon asks for an equation by its exact name. A lone ":" is too short for that
    // and goes through the element search below.
    if (len > 1 && text[len - 1] == ':') {
        const std::string eq(text, len - 1);
        const int32_t e = ms_find_eq_name(nullptr, s, eq.c_str());
        // ms_find_eq_name counts from 0 and ms_eq_range from 1, hence e + 1.
        if (e >= 0) return ms_eq_range(s, e + 1, 1, first, end);
        if (!quiet) err_not_found(text);
        return 111;
    }
    // A name without an equation is found in whichever equation holds it.
    *end = -1;
    // The search runs quietly, so that a failure is reported once, by err_not_found below.
    const int32_t rc = ms_find_elem(nullptr, s, -1, text, 2, 1, first);
    if (rc && !quiet) err_not_found(text);
    return rc;
}

// Returns the first constant in the range, -1 when there is none, or -1000 when the range leaves
// the stripe. Only plain name records are tested, and their operator is not looked at, so a
// constant that is a member of an interaction is not found.
int32_t ms_find_cons(const ms_stripe* s, int32_t first, int32_t end)
{
    if (!s) return -1;
    if (first < 0 || end > s->n_elem) return -1000;
    for (int32_t i = first; i < end; ++i) {
        const ms_namerec* r = rec_of(s, i);
        if (r && r->kind == MS_TERM_NAME && strcmp(pstr(s, r->name), "_cons") == 0) return i;
    }
    return -1;
}

// ---- Element properties ----------------------------------------------------------------

int32_t ms_get_eqvalue(const ms_stripe* s, int32_t i, double* value)
{
    *value = MV_SYS;
    if (!s) return 0;
    if (!in_elems(s, i)) return 1000;
    const int32_t e = elems(s)[i].eq;
    if (e >= 0) *value = eqs(s)[e].value;
    return 0;
}

// Builds the operator text that stands before the period in an element's name. A text too long for
// buf is cut to fit and the return is 1000, so a caller that ignores the code still has a
// terminated string.
int32_t ms_get_optext(const ms_stripe* s, int32_t i, int marks, char* buf, size_t size)
{
    if (size) buf[0] = 0;
    if (!s) return 0;
    if (!in_elems(s, i)) return 1000;
    const ms_elem& e = elems(s)[i];
    const ms_namerec* r = rec_of(s, i);
    if (!r) return 0;
    std::string out;
    switch (r->kind) {
    case MS_TERM_NAME:
        if (marks && e.omitted) out = "o";
        out += pstr(s, r->op);
        break;
    case MS_TERM_ERROR:
        out = "e";
        out += pstr(s, r->op);
        break;
    case MS_TERM_FACTOR: {
        const ms_fterm* f = ms_fterm_of(s, e.namerec);
        const int32_t level = ms_level_value(s, e.namerec, e.index);
        out = std::to_string(level);
        if (marks) {
            // With levels 1 to 3 and no base, level 1 reads "1bn", or "1bno" when omitted. With
            // base 2, level 2 reads "2b" whether or not it is omitted, and an omitted level 3
            // reads "3o".
            if (f->base < 0 && e.index == 0 && f->n_levels >= 2)
                out += e.omitted ? "bno" : "bn";
            else if (f->base >= 0 && level == f->base)
                out += "b";
            else if (e.omitted)
                out += "o";
        }
        out += pstr(s, r->op);
        break;
    }
    case MS_TERM_LATENT:
        if (ms_lterm_of(s, e.namerec)->eflag) out = "e";
        break;
    default: {
        const ms_iterm* t = ms_iterm_of(s, e.namerec);
        // An interaction made of variables alone has no level to show and reads as "c".
        if (t->n_factor == 0) {
            out = "c";
            break;
        }
        for (int32_t j = 0; j < t->n_factor; ++j) {
            std::string part = (j ? (t->star ? "*" : "#") : "") +
                               std::to_string(ms_level_value(s, t->factor[j], ms_cell_level(s, e.namerec, e.index, j)));
            // A part that would take the text past 20 characters is dropped with all that follow
            // it, so a level is never cut in the middle. The return code does not tell that parts
            // were left out.
            if (out.size() + part.size() > 20) break;
            out += part;
        }
        break;
    }
    }
    str_lcopy(buf, out.c_str(), size);
    return out.size() < size ? 0 : 1000;
}

int32_t ms_get_basename(const ms_stripe* s, int32_t i, char* buf, size_t size)
{
    if (size) buf[0] = 0;
    if (!s) return 0;
    if (!in_elems(s, i)) return 1000;
    const ms_namerec* r = rec_of(s, i);
    // The test uses the numeric order of the record kinds. Kinds above MS_TERM_FACTOR leave buf
    // empty and still return 0.
    if (r && r->kind <= MS_TERM_FACTOR) str_lcopy(buf, pstr(s, r->name), size);
    return 0;
}

// Gives the name of a plain name element; any other kind returns 198 with an empty buffer. Without
// a stripe the name is made from the position, so prefix "c" and i = 0 give "c1".
int32_t ms_get_name(const ms_stripe* s, int32_t i, const char* prefix, char* buf, size_t size)
{
    if (size) buf[0] = 0;
    if (!s) {
        if (i < 0) return 1000;
        snprintf(buf, size, "%s%d", prefix ? prefix : "", i + 1);
        return 0;
    }
    if (!in_elems(s, i)) return 1000;
    const ms_namerec* r = rec_of(s, i);
    if (!r || r->kind != MS_TERM_NAME) return 198;
    str_lcopy(buf, pstr(s, r->name), size);
    return 0;
}

int32_t ms_get_names(const ms_stripe* s, char* buf, size_t size)
{
    const size_t slot = MS_NAME_MAX + 1;
    // Everything is cleared first, so a slot whose element has no plain name reads as an empty
    // string.
    memset(buf, 0, size);
    int32_t first = 0;
    // The names lie in slots of MS_NAME_MAX + 1 bytes, name i at i times the slot size. Only whole
    // slots are filled. A failing element does not stop the loop; the first failure's code is
    // returned at the end.
    for (int32_t i = 0; i < ms_count(s) && size_t(i + 1) * slot <= size; ++i) {
        const int32_t rc = ms_get_name(s, i, nullptr, buf + size_t(i) * slot, slot);
        if (rc && !first) first = rc;
    }
    return first;
}

// The three buffers are emptied before any check, so an early return leaves terminated strings.
// The operator text is asked for with its marks, so o, b and bn appear in it.
int32_t ms_get_parts(const ms_stripe* s, int32_t i, char* eq, size_t eq_size, char* op, size_t op_size, char* name,
                     size_t name_size)
{
    if (eq_size) eq[0] = 0;
    if (op_size) op[0] = 0;
    if (name_size) name[0] = 0;
    if (!s) return 0;
    if (!in_elems(s, i)) return 1000;
    if (int32_t rc = ms_get_eqname(s, i, eq, eq_size)) return rc;
    if (int32_t rc = ms_get_optext(s, i, 1, op, op_size)) return rc;
    return ms_get_basename(s, i, name, name_size);
}

int res_b_has_opinfo()
{
    const ms_stripe* s = ms_find("colnames", 49);
    return s && (ms_has_tsops(s) || ms_has_fvinfo(s)) ? 1 : 0;
}

int ms_is_omitted(const ms_stripe* s, int32_t i) { return in_elems(s, i) && elems(s)[i].omitted ? 1 : 0; }

// A factor level is a base when it equals the base in its record; a negative base there means that
// there is none. For an interaction the whole cell is asked about, not its members.
int ms_is_base(const ms_stripe* s, int32_t i)
{
    if (!in_elems(s, i)) return 0;
    const ms_elem& e = elems(s)[i];
    const ms_namerec* r = rec_of(s, i);
    if (!r) return 0;
    if (r->kind == MS_TERM_FACTOR) {
        const ms_fterm* f = ms_fterm_of(s, e.namerec);
        return f->base >= 0 && ms_level_value(s, e.namerec, e.index) == f->base ? 1 : 0;
    }
    // Cells are tested only when the stripe's state is nonzero and base_flags is not negative; in
    // any other case an interaction reports no base.
    if (r->kind == MS_TERM_INTER && s->state != 0) {
        const ms_iterm* t = ms_iterm_of(s, e.namerec);
        if (t->n_factor > 0 && t->base_flags >= 0) return ms_cell_is_base(s, e.namerec, e.index) ? 1 : 0;
    }
    return 0;
}

int ms_inter_hier(const ms_stripe* s, int32_t i)
{
    if (!in_elems(s, i) || s->state == 0) return 0;
    const ms_namerec* r = rec_of(s, i);
    if (!r || r->kind != MS_TERM_INTER) return 0;
    return ms_iterm_of(s, elems(s)[i].namerec)->fully ? 1 : 0;
}

// ---- Splitting a factor into named variables ---------------------------------------------

namespace {

// The position found here also indexes the parallel array of names. -1 means that the level is not
// listed, and convert then leaves the element as it is.
int32_t level_pos(const int32_t* levels, int32_t n, int32_t value)
{
    for (int32_t k = 0; k < n; ++k)
        if (levels[k] == value) return k;
    return -1;
}

// Element i's specification with factor record t's listed levels turned
// into names: 0, or 103 for an interaction that cannot take another
// variable member.
int32_t convert(const ms_stripe* s, int32_t i, int32_t t, int32_t n, const char* const* names, const int32_t* levels,
                ms_spec* spec, bool* changed, int32_t* removed)
{
    *changed = false;
    *removed = -1;
    if (int32_t rc = ms_get_spec(s, i, spec)) return rc;
    const ms_elem& e = elems(s)[i];
    const ms_namerec* r = rec_of(s, i);
    if (!r) return 0;
    if (r->kind == MS_TERM_FACTOR && e.namerec == t) {
        const int32_t k = level_pos(levels, n, spec->factor[0].level);
        if (k < 0) return 0;
        // ms_spec_init wipes the specification, so equation, label and outcome value are copied
        // out first and put back. With level 2 named "g2", element 2.group becomes g2 in the same
        // equation.
        const std::string eq = spec->eq, label = spec->label;
        const double value = spec->value;
        ms_spec_init(spec);
        str_lcopy(spec->eq, eq.c_str(), sizeof spec->eq);
        str_lcopy(spec->label, label.c_str(), sizeof spec->label);
        spec->value = value;
        spec->type = 0;
        spec->n_var = 1;
        str_lcopy(spec->var[0].name, names[k], sizeof spec->var[0].name);
        *changed = true;
        return 0;
    }
    if (r->kind != MS_TERM_INTER) return 0;
    const ms_iterm* it = ms_iterm_of(s, e.namerec);
    int32_t j = -1;
    for (int32_t m = 0; m < it->n_factor; ++m)
        if (it->factor[m] == t) j = m;
    if (j < 0) return 0;
    // Indexing spec with j relies on the specification listing its factor members in the order of
    // the interaction record.
    const int32_t k = level_pos(levels, n, spec->factor[j].level);
    if (k < 0) return 0;
    // Tested before anything is moved, so a return of 103 leaves the specification unchanged.
    if (spec->n_var >= MS_MEMBERS) {
        out_level_scope level(OUT_ERROR);
        out_text("too many variables in interaction\n");
        return 103;
    }
    *removed = j;
    // The per-member arrays are parallel, so all six close the gap together. A new per-member
    // field would have to be shifted here too, or it would stay with the wrong factor.
    for (int32_t m = j; m + 1 < spec->n_factor; ++m) {
        spec->factor[m] = spec->factor[m + 1];
        spec->sep[m] = spec->sep[m + 1];
        spec->base[m] = spec->base[m + 1];
        spec->coding[m] = spec->coding[m + 1];
        spec->vs[m] = spec->vs[m + 1];
        spec->f_omit[m] = spec->f_omit[m + 1];
    }
    --spec->n_factor;
    // The freed slot's separator is cleared and any_sep worked out again, since the removed member
    // may have carried the only separator.
    spec->sep[spec->n_factor] = 0;
    spec->any_sep = 0;
    for (int32_t m = 0; m < spec->n_factor; ++m)
        if (spec->sep[m]) spec->any_sep = 1;
    // The new variable goes after the existing ones: splitting group in 2.group#3.rep gives factor
    // 3.rep and variable g2.
    ms_vpart& v = spec->var[spec->n_var];
    v.op[0] = 0;
    str_lcopy(v.name, names[k], sizeof v.name);
    spec->v_err[spec->n_var] = 0;
    spec->v_omit[spec->n_var] = 0;
    ++spec->n_var;
    *changed = true;
    return 0;
}

}  // namespace

// Replaces each listed level of factor record t by a plain variable: names[k] stands for
// levels[k], and n must equal the record's level count. On success *sp points to a new stripe, and
// pointers to the old one must no longer be used.
int32_t ms_split_factor(ms_stripe** sp, int32_t t, int32_t n, const char* const* names, const int32_t* levels)
{
    ms_stripe* s = sp ? *sp : nullptr;
    if (!s || t < 0 || t >= s->n_namerecs || ms_pool::rec(s, t)->kind != MS_TERM_FACTOR ||
        ms_fterm_of(s, t)->n_levels != n)
        return 1000;
    // The converted elements are appended to a stripe made aside, which
    // takes the old one's place only when all of them went in: a failure
    // on the way leaves the caller's stripe whole.
    const std::string name = ms_name_of(s);
    const int32_t kind = ms_kind_of(s);
    ms_stripe* d = ms_new(nullptr, kind, s->capacity);
    if (!d) return 950;
    auto spec = std::make_unique<ms_spec>();
    int32_t rc = 0;
    // Each pass appends exactly one element, so element i of d always corresponds to element i of
    // s. The statistics and separators copied below depend on that.
    for (int32_t i = 0; i < s->n_elem && rc == 0; ++i) {
        bool changed = false;
        int32_t removed = -1;
        const double mean = ms_get_mean(s, i), sumw = ms_get_sumw(s, i);
        rc = convert(s, i, t, n, names, levels, spec.get(), &changed, &removed);
        // A level turned into a variable starts without the omitted mark it may have had as a
        // level of the factor.
        if (rc == 0 && changed) spec->omitted = 0;
        if (rc == 0) rc = ms_append_spec(d, spec.get());
        if (rc) break;
        elems(d)[i].sep_after = elems(s)[i].sep_after;
        if (ms_pool::stat_slot(d, i, 0)) ms_set_mean(d, i, mean);
        if (ms_pool::stat_slot(d, i, 1)) ms_set_sumw(d, i, sumw);
        // The level statistics of an interaction's factors follow them to
        // their new places.
        const ms_iterm* to = ms_iterm_of(d, elems(d)[i].namerec);
        const ms_iterm* from = ms_iterm_of(s, elems(s)[i].namerec);
        for (int32_t m = 0; to && from && m < to->n_factor; ++m) {
            // When member 0 was removed, member 0 of the new interaction was member 1 of the old
            // one. When member 1 was removed, new members 0 and 1 were old members 0 and 2.
            const int32_t f = removed >= 0 && m >= removed ? m + 1 : m;
            if (f >= from->n_factor) break;
            for (int which = 0; which < 2; ++which) {
                const double* a = ms_pool::level_stat(
                    s, from->factor[f], ms_cell_level(s, elems(s)[i].namerec, elems(s)[i].index, f), which);
                double* b = ms_pool::level_stat(d, to->factor[m],
                                                ms_cell_level(d, elems(d)[i].namerec, elems(d)[i].index, m), which);
                if (a && b) *b = *a;
            }
        }
    }
    if (rc) {
        ms_free(d);
        return rc;
    }
    // The count of omitted elements keeps every element ever marked.
    d->n_omitted = s->n_omitted;
    d->group_sep = s->group_sep;
    d->nobs = s->nobs;
    d->sumw = s->sumw;
    // With state 0, ms_is_base and ms_inter_hier answer 0 for the interactions of the new stripe.
    d->state = 0;
    if (name.empty() || name[0] == '\x01') {
        // An unnamed stripe has no name to pass on: the caller takes the new one.
        ms_free(s);
    } else {
        // The old stripe goes first, so that its name is free when the new one takes it.
        ms_drop(name.c_str(), kind);
        ms_rename(d, name.c_str());
    }
    *sp = d;
    return 0;
}
