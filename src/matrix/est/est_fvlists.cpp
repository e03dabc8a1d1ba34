/*
 * Connects factor-variable terms and their label texts with the coefficient stripe of an
 * estimation. It lists the stripe's names for parsing and for dialogs, copies means and weights
 * between the stripe and a flat vector, fills parsed terms with the stripe's levels, and wraps or
 * shortens labels to a column width. The vector's reader and writer share one length rule and walk
 * the elements in the same order, so a change to one must be made in the other. Most failures
 * return a code, some after printing their own message.
 */
#include "matrix/est/est_fvlists.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <new>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "interp/syntax/tsops.h"
#include "core/output.h"
#include "core/results.h"
#include "core/strlist.h"
#include "core/utf8.h"
#include "matrix/fv/fv_base.h"
#include "matrix/fv/fv_levels.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/stripes/stripes.h"
#include "matrix/stripes/stripes_pool.h"
#include "unicode/utf8edit.h"

namespace {

// Upper limit on the entries of the interaction list that fv_dialog_list builds.
constexpr int32_t k_dialog_max = 200;

// A negative op means the record has no operator; otherwise it is a position in the stripe's
// string pool.
const char* rec_op(const ms_stripe* s, const ms_namerec* r) { return r->op >= 0 ? ms_pool::str(s, r->op) : ""; }

std::string with_op(const ms_stripe* s, const ms_namerec* r)
{
    const char* op = rec_op(s, r);
    return *op ? std::string(op) + "." + ms_pool::str(s, r->name) : std::string(ms_pool::str(s, r->name));
}

// Every combination of `degree` distinct entries of names, joined by "#",
// in lexicographic order of their positions.
void combinations(const std::vector<std::string>& names, int degree, std::vector<std::string>* out)
{
    const int n = static_cast<int>(names.size());
    if (degree > n) return;
    std::vector<int> at(static_cast<size_t>(degree));
    // at holds rising positions, starting from the first combination. For four names and degree 2
    // they run 01, 02, 03, 12, 13, 23.
    for (int i = 0; i < degree; ++i) at[static_cast<size_t>(i)] = i;
    for (;;) {
        std::string t;
        for (int i = 0; i < degree; ++i) t += (i ? "#" : "") + names[static_cast<size_t>(at[static_cast<size_t>(i)])];
        out->push_back(t);
        int i = degree - 1;
        while (i >= 0 && at[static_cast<size_t>(i)] == n - degree + i) --i;
        // Each position has reached its last possible place, so the combination just stored was
        // the final one.
        if (i < 0) return;
        ++at[static_cast<size_t>(i)];
        // The positions after the advanced one restart directly behind it, which keeps them rising
        // and free of repeats: 03 is followed by 12.
        for (int j = i + 1; j < degree; ++j) at[static_cast<size_t>(j)] = at[static_cast<size_t>(j - 1)] + 1;
    }
}

int64_t choose(int64_t n, int k)
{
    int64_t c = 1;
    // Each division is exact, because after step i the value is itself the count for i + 1 items.
    // For n 5 and k 2 it goes 1, 5, then 5 * 4 / 2 = 10.
    for (int i = 0; i < k; ++i) c = c * (n - i) / (i + 1);
    return k > n ? 0 : c;
}

// The length of one element's part of the statistics vector.
int32_t usb_len(const ms_stripe* s, int32_t i)
{
    const ms_elem* e = ms_elem_at(s, i);
    const ms_namerec* r = e ? ms_rec(s, e->namerec) : nullptr;
    if (!r) return 0;
    // A plain name has a mean; a factor level has a mean and a weight; an interaction adds such a
    // pair per factor member, so two factors give 2 + 2 * 2 = 6. Length 0 makes both walks skip
    // the element.
    switch (r->kind) {
    case MS_TERM_NAME: return 1;
    case MS_TERM_FACTOR: return 2;
    case MS_TERM_INTER: {
        const ms_iterm* t = ms_iterm_of(s, e->namerec);
        return t ? 2 + 2 * t->n_factor : 2;
    }
    default: return 0;
    }
}

// The level statistics of factor member j of interaction element i.
double* member_stat(const ms_stripe* s, int32_t i, int32_t j, int which)
{
    // Called only for elements to which usb_len gave more than 2, so e is not null here.
    const ms_elem* e = ms_elem_at(s, i);
    const ms_iterm* t = ms_iterm_of(s, e->namerec);
    if (!t || j >= t->n_factor) return nullptr;
    // which is 0 for the mean and 1 for the weight. The slot belongs to the factor's level, so
    // interaction cells with the same level share it.
    return ms_pool::level_stat(s, t->factor[j], ms_cell_level(s, e->namerec, e->index, j), which);
}

// A name shortened to columns: the middle cut out for five columns or more,
// else its beginning.
std::string abbrev(const std::string& t, int columns)
{
    const long n = static_cast<long>(t.size());
    if (columns <= 0) return "";
    if (u8_display_width(t.c_str(), n) <= columns) return t;
    char buf[4 * MS_EQ_MAX + 8];
    if (columns >= 5 && u8_abbrev_cols(t.c_str(), n, buf, sizeof buf, columns, '~') == 0) return buf;
    // Reached below five columns, or when the middle cut fails: "weight" at 3 columns becomes
    // "wei".
    return t.substr(0, static_cast<size_t>(std::max(0L, u8_cols_to_bytes(t.c_str(), n, columns, 0))));
}

// Columns, not bytes: an accented letter can take two bytes but one column.
int cols_of(const std::string& t) { return u8_display_width(t.c_str(), static_cast<long>(t.size())); }

int32_t usb_range(const ms_stripe* s, int32_t first, int32_t end)
{
    // end is exclusive and may equal the element count; first == end is an allowed empty range.
    if (!s || first < 0 || end > ms_count(s) || first > end) return err_rc(9999);
    return 0;
}

}  // namespace

int32_t ms_require_elements(const ms_stripe* s)
{
    if (s && ms_count(s) > 0) return 0;
    // An empty estimation stripe means there are no estimates (301). A null stripe, or an empty
    // one of another kind, is reported as a missing matrix.
    if (s && ms_kind_of(s) == RES_K_EST_STRIPE) return err_rc(301);
    out_error("matrix not found\n");
    return 111;
}

int32_t ms_name_universe::open(const ms_stripe* s, const char* extra)
{
    // The list is filled before the scope is built from it; if that fails, no scope is opened.
    if (int32_t rc = ms_varname_list(s, extra, &names_)) return rc;
    scope_.emplace(names_);
    return scope_->rc() ? err_rc(scope_->rc()) : 0;
}

int32_t ms_varname_list(const ms_stripe* s, const char* extra, std::vector<std::string>* names)
{
    names->clear();
    if (extra && std::strlen(extra) > MS_NAME_MAX) return err_rc(9999);
    try {
        // A null stripe is allowed and yields just extra, when given.
        for (int32_t r = 0; s && r < s->n_namerecs; ++r) {
            const ms_namerec* rec = ms_rec(s, r);
            // The factor members of an interaction have name records of their own, so skipping the
            // interaction loses no factor name.
            if (!rec || rec->kind == MS_TERM_INTER) continue;
            const char* name = ms_pool::str(s, rec->name);
            if (std::strcmp(name, "_cons") == 0) continue;
            bool seen = false;
            for (const std::string& n : *names) seen = seen || n == name;
            if (!seen) names->emplace_back(name);
        }
        // Added without a look at the names already listed, so it may appear twice.
        if (extra) names->emplace_back(extra);
    } catch (const std::bad_alloc&) {
        return err_rc(950);
    }
    return 0;
}

// Kind 0 lists the factors, 1 the covariates, 2 both with factors first, and 3 the factors with
// their interactions up to degree four. Another kind, or no estimates, gives an empty list and 0.
int32_t fv_dialog_list(int kind, std::vector<std::string>* list)
{
    list->clear();
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s) return 0;
    try {
        std::vector<std::string> factors, covariates;
        for (int32_t r = 0; r < s->n_namerecs; ++r) {
            const ms_namerec* rec = ms_rec(s, r);
            if (!rec) continue;
            if (rec->kind == MS_TERM_FACTOR) {
                // Kind 2 shows factors with their time-series operator; the other kinds leave out
                // a factor that has one.
                if (kind == 2) factors.push_back(with_op(s, rec));
                else if (!*rec_op(s, rec)) factors.emplace_back(ms_pool::str(s, rec->name));
            } else if (rec->kind == MS_TERM_NAME && std::strcmp(ms_pool::str(s, rec->name), "_cons") != 0) {
                covariates.push_back(with_op(s, rec));
            }
        }
        switch (kind) {
        case 0: *list = factors; break;
        case 1: *list = covariates; break;
        case 2:
            *list = factors;
            list->insert(list->end(), covariates.begin(), covariates.end());
            break;
        case 3: {
            int64_t total = 0;
            const auto nf = static_cast<int64_t>(factors.size());
            for (int degree = 1; degree <= 4; ++degree) {
                const int64_t more = choose(nf, degree);
                // A degree goes in whole or not at all. Ten factors give 10 + 45 + 120 = 175
                // entries; the 210 of degree four would pass 200, so the list ends at degree
                // three.
                if (more == 0 || total + more > k_dialog_max) break;
                combinations(factors, degree, list);
                total += more;
            }
            break;
        }
        default: break;
        }
    } catch (const std::bad_alloc&) {
        // A half-built list is not handed out.
        list->clear();
        return err_rc(909);
    }
    return 0;
}

void fv_level_not_found(double level, const char* op_text, const char* name)
{
    out_level_scope lv(OUT_ERROR);
    out_text("{p}");
    // A level of -1 means no particular level, and the message then names just the factor. op_text
    // is expected to bring its own dot.
    if (level != -1) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "level %1.0f of ", level);
        out_text(buf);
    }
    out_text("factor ");
    out_text(op_text ? op_text : "");
    out_textf("%s not found in list of covariates", name ? name : "");
    out_text("{p_end}\n");
}

// Writes the stripe's total weight, then the part of each element in turn. With a null vector it
// only counts, which is how a caller learns the size to allocate. A plain name, a factor level and
// a two-factor interaction need 1 + 1 + 2 + 6 = 10 places.
int32_t ms_get_usb(const ms_stripe* s, int32_t first, int32_t end, int32_t* count, double* vector)
{
    if (int32_t rc = usb_range(s, first, end)) return rc;
    int32_t k = 0;
    auto put = [&](double x) {
        if (vector) vector[k] = x;
        ++k;
    };
    put(s->sumw);
    for (int32_t i = first; i < end; ++i) {
        const int32_t len = usb_len(s, i);
        if (len == 0) continue;
        put(ms_get_mean(s, i));
        if (len == 1) continue;
        put(ms_get_sumw(s, i));
        // Undoes the sum in usb_len: a length of 6 means two factor members.
        for (int32_t j = 0; j < (len - 2) / 2; ++j) {
            const double* m = member_stat(s, i, j, 0);
            const double* w = member_stat(s, i, j, 1);
            // A statistic that is not there is written as missing, not left out, so later values
            // keep their places.
            put(m ? *m : MV_SYS);
            put(w ? *w : MV_SYS);
        }
    }
    *count = k;
    return 0;
}

int32_t ms_put_usb(ms_stripe* s, int32_t first, int32_t end, const double* vector, int32_t count)
{
    int32_t need = 0;
    if (int32_t rc = ms_get_usb(s, first, end, &need, nullptr)) return rc;
    // Checked before the first write, so a vector of the wrong length leaves the stripe unchanged.
    if (count != need) return err_rc(9999);
    int32_t k = 0;
    // The total belongs to the whole stripe and is replaced even when the range covers just some
    // elements.
    s->sumw = vector[k++];
    for (int32_t i = first; i < end; ++i) {
        const int32_t len = usb_len(s, i);
        if (len == 0) continue;
        ms_set_mean(s, i, vector[k++]);
        if (len == 1) continue;
        ms_set_sumw(s, i, vector[k++]);
        for (int32_t j = 0; j < (len - 2) / 2; ++j) {
            // Cells that share a factor level write the same slot, so the last one in the range
            // decides its value.
            if (double* m = member_stat(s, i, j, 0)) *m = vector[k];
            if (double* w = member_stat(s, i, j, 1)) *w = vector[k + 1];
            // Moves on even when there is no slot to fill, matching the missing values ms_get_usb
            // writes there.
            k += 2;
        }
    }
    return 0;
}

// ---- Factor terms against the stripe ---------------------------------------------------

namespace {

int32_t base_required(const char* name)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("base level for factor %s required\n", name);
    return 198;
}

std::string op_dot(const syn_tsop* op, uint8_t has_op)
{
    return has_op ? std::string(syn_tsop_text(op, 0)) + "." : std::string();
}

// The term's levels from the stripe (see fv_check_terms).
int32_t setup_factor(const ms_stripe* s, fvl::fv_fvar* f, int need_base, int* balanced)
{
    using namespace fvl;
    const char* name = obj_name(f);
    const std::string op = op_dot(&f->op, f->has_op);
    std::vector<int32_t> all, named, selected;
    // Copied out now because fv_level_arrays_new below sets up new arrays in f.
    if (f->explicit_levels && f->levels) named.assign(f->levels, f->levels + f->nlevels);
    // rec stays -1 for _eqns, which has no factor record; the statistics below then become 0.
    int32_t rec = -1, stripe_base = -1;
    if (std::strcmp(name, "_eqns") == 0) {
        if (f->has_op) {
            out_error("invalid specification for special factor _eqns;\n");
            return 6101;
        }
        // The levels of _eqns are the equation numbers from 1, and a stripe without equations
        // counts as having one.
        const int32_t n = std::max(ms_neq(s), 1);
        for (int32_t k = 1; k <= n; ++k) all.push_back(k);
        for (int32_t v : named)
            if (v < 1 || v > n) return err_rc(175);
        selected = named.empty() ? all : named;
        // Refused here whatever need_base says, unlike for an ordinary factor.
        if (f->base_mode == FVB_NONE) return base_required(name);
    } else {
        // The coding is part of the search, so operator, name and coding must all agree with a
        // record in the stripe.
        rec = ms_find_fterm(s, f->has_op ? syn_tsop_text(&f->op, 0) : "", name, static_cast<int32_t>(f->coding));
        if (rec < 0) {
            fv_level_not_found(-1, op.c_str(), name);
            return 111;
        }
        const ms_fterm* ft = ms_fterm_of(s, rec);
        for (int32_t k = 0; ft && k < ft->n_levels; ++k) all.push_back(ms_level_value(s, rec, k));
        stripe_base = ft ? ft->base : -1;
        // A single named level that is also the base was named to choose the base, not to restrict
        // the levels: with 1, 2, 3 in the stripe and 3 as both, all three stay selected.
        const bool keep_all = named.size() == 1 && f->base_mode == FVB_VALUE && f->base_arg == named[0];
        if (named.empty() || keep_all) {
            selected = all;
        } else if (f->coding >= 9 && f->coding <= 12) {
            // These codings number the levels: a named level is a position.
            for (int32_t p : named) {
                // With stripe levels 10, 20, 30 a named 2 selects 20, and a named 4 is refused
                // with 175.
                if (p < 1 || p > static_cast<int32_t>(all.size())) return err_rc(175);
                selected.push_back(all[static_cast<size_t>(p - 1)]);
            }
        } else {
            for (int32_t v : named)
                if (ms_find_level(s, rec, v, -1) < 0) {
                    fv_level_not_found(v, op.c_str(), name);
                    return 111;
                }
            selected = named;
        }
        if (need_base && f->base_mode == FVB_NONE) return base_required(name);
        // A term that names no base takes the stripe's, recorded as if it had been given by value.
        if (f->base_mode == FVB_DEFAULT && stripe_base >= 0) {
            f->base_mode = FVB_VALUE;
            f->base_arg = f->base_value = stripe_base;
        }
    }
    const auto n = static_cast<int32_t>(selected.size());
    if (int32_t rc = fv_level_arrays_new(f, n, 1, 0)) return rc;
    double seen = 0;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t v = selected[static_cast<size_t>(k)];
        f->levels[k] = v;
        f->omit[k] = 0;
        const int32_t at = rec >= 0 ? ms_find_level(s, rec, v, -1) : -1;
        const double* m = at >= 0 ? ms_pool::level_stat(s, rec, at, 0) : nullptr;
        const double* w = at >= 0 ? ms_pool::level_stat(s, rec, at, 1) : nullptr;
        // Missing values compare at or above MV_SYS, so the test turns a missing or absent mean
        // into 0; the weight is treated alike.
        f->means[k] = m && *m < MV_SYS ? *m : 0;
        f->weights[k] = w && *w < MV_SYS ? *w : 0;
        // Zero weights are ignored: 5, 0, 5 stays balanced, while 5, 5, 6 clears the flag. seen
        // starts afresh for each factor, so different factors are not compared with one another.
        if (balanced && f->weights[k] != 0) {
            if (seen != 0 && f->weights[k] != seen) *balanced = 0;
            seen = f->weights[k];
        }
    }
    f->nlevels = n;
    f->explicit_levels = 1;
    // A base outside the chosen levels stays the levels' comparison level.
    const bool base_listed =
        f->base_mode != FVB_VALUE || std::find(selected.begin(), selected.end(), f->base_value) != selected.end();
    if (base_listed)
        if (int32_t rc = fv_resolve_base(f, 0)) return rc;
    f->levels_known = 1;
    // Levels 2, 3, 4 span 4 - 2 + 1 = 3 = n and store 2; levels 1, 2, 4 span 4 and store -1. Only
    // the two ends are read, so this relies on ascending levels without repeats. The 64-bit
    // difference cannot overflow.
    f->first_consec = n > 0 && int64_t(f->levels[n - 1]) - f->levels[0] + 1 == n ? f->levels[0] : -1;
    return 0;
}

}  // namespace

// Checks each factor of the term list against the stripe and fills in its levels, base and
// statistics; the first failure ends the walk, with earlier factors already filled. Without a
// stripe or list it returns 0 and leaves *balanced at 1.
int32_t fv_check_terms(const ms_stripe* s, fvl::fv_toc* t, int allow_other, int need_base, int* balanced)
{
    using namespace fvl;
    if (balanced) *balanced = 1;
    if (!s || !t) return 0;
    std::vector<const fv_fvar*> done;
    auto setup = [&](fv_fvar* f) -> int32_t {
        // Terms can share a factor record, told by its address. A second setup would take the
        // levels just filled in for levels the user named, and under codings 9 to 12 would read
        // them as positions.
        for (const fv_fvar* d : done)
            if (d == f) return 0;
        done.push_back(f);
        return setup_factor(s, f, need_base, balanced);
    };
    auto refuse = [&](const char* text) {
        out_level_scope lv(OUT_ERROR);
        out_text(text);
        return 198;
    };
    for (int32_t k = 0; k < t->nterms; ++k) {
        fv_term* term = t->terms[k];
        switch (term->kind) {
        case FVT_INTER: {
            auto* r = static_cast<fv_iterm*>(term->rec);
            for (int32_t j = 0; j < r->nsvars; ++j) {
                const fv_svar* v = r->svars[j];
                const char* name = obj_name(v);
                // A continuous member has no levels to fill in; it is enough that the stripe has
                // it under the same operator.
                if (ms_find_sterm(s, v->has_op ? syn_tsop_text(&v->op, 0) : "", name) < 0) {
                    fv_level_not_found(-1, op_dot(&v->op, v->has_op).c_str(), name);
                    return 111;
                }
            }
            for (int32_t j = 0; j < r->nfvars; ++j)
                if (int32_t rc = setup(r->fvars[j])) return rc;
            // Comes after the member lookups, so an unknown variable is reported as 111 before the
            // interaction itself is refused.
            if (r->nfvars == 0 && !allow_other) return refuse("interactions without factor variables are not allowed\n");
            break;
        }
        case FVT_FACTOR:
            if (int32_t rc = setup(static_cast<fv_fvar*>(term->rec))) return rc;
            break;
        default:
            // When other terms are allowed they pass without a lookup in the stripe.
            if (!allow_other) return refuse("only factor variables and their interactions are allowed\n");
            break;
        }
    }
    return 0;
}

// ---- Label texts ----------------------------------------------------------------------

int32_t fv_wrap_text(util_strlist* cell, std::string& text, int width)
{
    // Moves full-width pieces from text into cell and leaves the rest, at most width columns, in
    // text for the caller. At width 4 "abcdefghij" adds "abcd" and "efgh" and leaves "ij".
    if (width < 1) width = 1;
    while (u8_display_width(text.c_str(), static_cast<long>(text.size())) > width) {
        long cut = u8_cols_to_bytes(text.c_str(), static_cast<long>(text.size()), width, 0);
        if (cut <= 0) cut = 1;  // a character wider than the column still moves on
        if (util_strlist_add(cell, text.substr(0, static_cast<size_t>(cut)).c_str())) return 950;
        text.erase(0, static_cast<size_t>(cut));
        util_poll_tick();
        // On a break the pieces already added stay in cell, and text holds what was not yet moved.
        if (break_flag) return break_flag;
    }
    return 0;
}

int32_t fv_wrap_text_end(util_strlist* cell, std::string& text, int width, char end_char)
{
    if (int32_t rc = fv_wrap_text(cell, text, width)) return rc;
    // An empty text adds no line, and end_char is dropped with it.
    if (text.empty()) return 0;
    // Added after the wrapping, so the last line can be one column wider than width.
    if (end_char) text += end_char;
    return util_strlist_add(cell, text.c_str()) ? 950 : 0;
}

// Puts the part before the first dot on lines of its own, then the name, which is shortened to
// fit. At width 5 "12345.group" gives "1234", "5." and "group".
int32_t fv_wrap_level_label(const std::string& text, int width, char end_char, util_strlist* cell)
{
    if (width < 2) width = 2;
    std::string name = text;
    const size_t dot = text.find('.');
    if (dot != std::string::npos) {
        const std::string head = text.substr(0, dot);
        // One place per line is kept free for the dot that closes the last piece. The pieces are
        // counted in bytes.
        const size_t piece = static_cast<size_t>(width - 1);
        for (size_t at = 0; at < head.size(); at += piece) {
            std::string line = head.substr(at, piece);
            if (at + piece >= head.size()) line += '.';
            if (util_strlist_add(cell, line.c_str())) return 950;
        }
        // The loop adds nothing for an empty head, so the dot gets a line here.
        if (head.empty() && util_strlist_add(cell, ".")) return 950;
        name = text.substr(dot + 1);
    }
    std::string line;
    const size_t open = name.find('[');
    // A bracketed list is broken at its members only when it is too wide; one that fits takes the
    // plain path below.
    if (open != std::string::npos && name.back() == ']' && cols_of(name) > width) {
        std::vector<std::string> members;
        // The 2 stands for the brackets: "C[1>2]" has size 6 and open 1, which leaves the 3 bytes
        // "1>2".
        const std::string inner = name.substr(open + 1, name.size() - open - 2);
        for (size_t at = 0;;) {
            const size_t gt = inner.find('>', at);
            members.push_back(inner.substr(at, gt == std::string::npos ? std::string::npos : gt - at));
            if (gt == std::string::npos) break;
            at = gt + 1;
        }
        line = abbrev(name.substr(0, open), width - 1) + "[";
        for (size_t k = 0; k < members.size(); ++k) {
            if (k) line += '>';
            const std::string& m = members[k];
            // Two columns are set aside, for a following '>' and the closing bracket.
            int room = width - cols_of(line) - 2;
            // With four columns or fewer left, a member that does not fit starts a new line
            // instead of being cut to a stub. With more room it is shortened in place.
            if (room <= 4 && cols_of(m) > room) {
                if (util_strlist_add(cell, line.c_str())) return 950;
                line.clear();
                room = width - 1;
            }
            line += abbrev(m, room);
        }
        line += ']';
    } else {
        // Above 128 columns the name is kept whole, even if it is longer than width.
        line = width <= 128 ? abbrev(name, width) : name;
    }
    if (end_char) line += end_char;
    if (util_strlist_add(cell, line.c_str())) return 950;
    // The last line is already in cell when a pending break is returned.
    return break_flag;
}

std::string fv_latent_label(const ms_spec* spec, int32_t i, int width)
{
    if (width < 5 || !spec || i < 0 || i >= MS_MEMBERS) return "";
    const ms_lpart& l = spec->latent[i];
    // The width is split evenly between the name and each level: 20 columns with three levels give
    // shares of 5.
    const int parts = 1 + std::max(l.n_levels, 0);
    const int share = std::max(width / parts, 1);
    std::string out = spec->l_err[i] ? "e." : "";
    // The "e." prefix is paid for out of the name's share, so a share of 5 leaves the name 3
    // columns.
    out += abbrev(l.name, share - (spec->l_err[i] ? 2 : 0));
    if (l.n_levels > 0) {
        std::vector<std::string> levels(l.levels, l.levels + std::min(l.n_levels, MS_MEMBERS));
        // Each level gives up one column of its share for the mark that goes with it.
        fv_append_list(levels, out, std::max(share - 1, 1));
    }
    return out;
}

// Returns 0 when element i is the constant of a free parameter, and 1 when it is not. The element
// must be a plain "_cons" without operator, in an equation that has a label. kind and canon may be
// null and are written only on 0.
int fv_is_param_cons(const ms_stripe* s, int32_t i, int32_t* kind, std::string* canon)
{
    const ms_elem* e = ms_elem_at(s, i);
    const ms_namerec* r = e ? ms_rec(s, e->namerec) : nullptr;
    if (!r || r->kind != MS_TERM_NAME || *rec_op(s, r) || std::strcmp(ms_pool::str(s, r->name), "_cons") != 0 ||
        e->eq < 0)
        return 1;
    const ms_eq& q = ms_pool::eqs(s)[e->eq];
    const std::string label = q.label >= 0 ? ms_pool::str(s, q.label) : "";
    if (label.empty()) return 1;
    std::string name = q.name >= 0 ? ms_pool::str(s, q.name) : "";
    // Takes the label and one underscore off the front: label "y" and name "y_sigma" leave
    // "sigma".
    if (name.compare(0, label.size(), label) == 0) name.erase(0, label.size());
    if (!name.empty() && name[0] == '_') name.erase(0, 1);
    std::vector<char> buf(name.begin(), name.end());
    // The name is rewritten in place and may grow, so the buffer gets spare room, zero-filled to
    // keep it terminated.
    buf.resize(name.size() + 4 * MS_EQ_MAX + 8, '\0');
    int is_parm = 0;
    int32_t fn = 0;
    if (ms_parm_canon(buf.data(), buf.size(), &is_parm, &fn, 1)) return 1;
    // A recognised parameter without a positive function number is turned down; a name that is no
    // parameter passes, with kind 0.
    if (is_parm && fn <= 0) return 1;
    if (kind) *kind = is_parm ? fn : 0;
    if (canon) *canon = buf.data();
    return 0;
}

// Adds the members to dst in brackets, so "1" and "2" after "x" make "x[1>2]"; no members add
// nothing, not even brackets. width applies to each member and not to the whole list, and 0 or
// less means no shortening.
void fv_append_list(const std::vector<std::string>& members, std::string& dst, int width)
{
    if (members.empty()) return;
    dst += '[';
    for (size_t i = 0; i < members.size(); ++i) {
        if (i) dst += '>';
        const std::string& m = members[i];
        char buf[4 * MS_NAME_MAX + 8];
        // From five columns up the middle is cut out; a narrower width, or a failed cut, keeps the
        // leading columns.
        if (width >= 5 && u8_abbrev_cols(m.c_str(), static_cast<long>(m.size()), buf, sizeof buf, width, '~') == 0)
            dst += buf;
        else if (width > 0)
            dst += m.substr(0, static_cast<size_t>(u8_cols_to_bytes(m.c_str(), static_cast<long>(m.size()), width, 0)));
        else
            dst += m;
    }
    dst += ']';
}

// Returns 0 for a match, as strcmp does, but otherwise 1 without any ordering. Mode 1 asks whether
// a begins with b and mode 2 whether they are equal, with a null b matching everything in both. In
// the remaining modes a null b matches only a null a.
int fv_name_compare(const char* a, const char* b, int mode)
{
    if (mode == 1) {
        if (!b) return 0;
        if (!a) return 1;
        return std::strncmp(a, b, std::strlen(b)) == 0 ? 0 : 1;
    }
    if (mode == 2) {
        // Here an empty b also matches everything, while in the default mode it matches just an
        // empty a.
        if (!b || !*b) return 0;
        return a && std::strcmp(a, b) == 0 ? 0 : 1;
    }
    if (!b) return a ? 1 : 0;
    return a && std::strcmp(a, b) == 0 ? 0 : 1;
}
