// Column values and names of expanded factor-variable tables.
#include "matrix/fv/fv_cols.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "core/object_store.h"
#include "interp/macro/macro.h"
#include "interp/syntax/tsops.h"
#include "matrix/fv/fv_sample.h"
#include "matrix/fv/fv_text.h"
#include "matrix/stripes/stripes.h"

namespace fvl {

namespace {

// The gate for the column readers in this file: an unexpanded table, a null one and an index out
// of range all give null, and each caller turns that into its own neutral answer.
const fv_col* col_at(const fv_toc* t, int32_t i)
{
    return t && t->state >= FVS_EXPANDED && i >= 0 && i < t->ncols ? t->cols[i] : nullptr;
}

// Reads the dataset directly and knows nothing of operators. Variable numbers of 0 or less read as
// 0.
double stored(int16_t var, int64_t obs)
{
    if (var <= 0) return 0;
    return ds_get_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(obs));
}

// The one rule for column values, shared by the two public readers. They differ only in the
// callables passed in, which are called only for records whose variable number is above 0.
template <class SV, class FV> double value(const fv_toc* t, int32_t i, int64_t obs, SV svalue, FV fvalue)
{
    const fv_col* c = col_at(t, i);
    if (!c || !ds_current || obs < 1 || obs > static_cast<int64_t>(ds_N)) return MV_SYS;
    bool zero = c->omitted && !t->keep_omitted;
    const fv_term* term = c->term;
    switch (term->kind) {
    case FVT_VAR: {
        const auto* s = static_cast<const fv_svar*>(term->rec);
        if (s->var == 0) return zero ? 0 : 1;
        if (s->var < 0) return 0;
        double x = svalue(s, obs);
        // Omission turns only nonmissing values into 0, so a missing value comes back with its own
        // code.
        return !mv_is_missing(x) && zero ? 0 : x;
    }
    case FVT_FACTOR: {
        const auto* f = static_cast<const fv_fvar*>(term->rec);
        if (f->var <= 0) return 0;
        double x = fvalue(f, obs);
        // A factor hands on the missing code it read, whereas an interaction below always answers
        // MV_SYS.
        if (mv_is_missing(x)) return x;
        if (zero) return 0;
        return std::trunc(x) == f->levels[c->level] ? 1 : 0;
    }
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(term->rec);
        if (r->nlvars > 0) return 0;
        double prod = 1;
        for (int32_t j = 0; j < r->nfvars; ++j) {
            double x = r->fvars[j]->var <= 0 ? 0 : fvalue(r->fvars[j], obs);
            if (mv_is_missing(x)) return MV_SYS;
            // A mismatch sets the product to 0 but does not end the loop, since a later member may
            // be missing and that must win. For a cell with levels 2 and 1, values 2.5 and 1
            // match, while 3 and missing give MV_SYS and not 0.
            if (std::trunc(x) != r->cell_levels[8 * c->level + j]) prod = 0;
        }
        for (int32_t j = 0; j < r->nsvars; ++j) {
            double x = r->svars[j]->var <= 0 ? 0 : svalue(r->svars[j], obs);
            if (mv_is_missing(x)) return MV_SYS;
            prod *= x;
        }
        // Catches overflow as well: 1e200 times 1e200 is infinite and comes back as missing. The
        // test precedes omission, so an omitted cell is missing there too.
        if (mv_is_missing(prod) || std::fabs(prod) >= MV_SYS) return MV_SYS;
        return zero ? 0 : prod;
    }
    default: return 0;
    }
}

}  // namespace

double fv_term_value(const fv_toc* t, int32_t i, int64_t obs)
{
    return value(t, i, obs, [](const fv_svar* s, int64_t o) { return fv_svar_value(s, o); },
                 [](const fv_fvar* f, int64_t o) { return fv_fvar_value(f, o); });
}

double fv_col_value_stored(const fv_toc* t, int32_t i, int64_t obs)
{
    // Reads by variable number even when the record has an operator, so the operator is not
    // applied here.
    return value(t, i, obs, [](const fv_svar* s, int64_t o) { return stored(s->var, o); },
                 [](const fv_fvar* f, int64_t o) { return stored(f->var, o); });
}

int32_t fv_col_typed_var(const fv_toc* t, int32_t i)
{
    const fv_col* c = col_at(t, i);
    if (!c) return 0;
    switch (c->term->kind) {
    case FVT_VAR: return static_cast<const fv_svar*>(c->term->rec)->typed_var;
    case FVT_FACTOR: return static_cast<const fv_fvar*>(c->term->rec)->typed_var;
    // An interaction has no single typed variable; -1 keeps it apart from 0, which means no such
    // column or another kind of term.
    case FVT_INTER: return -1;
    default: return 0;
    }
}

int32_t fv_col_plain_var(const fv_toc* t, int32_t i)
{
    const fv_col* c = col_at(t, i);
    if (!c || c->term->kind != FVT_VAR) return 0;
    const auto* s = static_cast<const fv_svar*>(c->term->rec);
    // The result may also be 0 or negative for a record without a real variable, so callers must
    // test for a value above 0.
    return s->has_op ? 0 : s->var;
}

int fv_col_is_special(const fv_toc* t, int32_t i)
{
    const fv_col* c = col_at(t, i);
    // A column is ordinary only if it is a dataset variable without operator and not omitted. All
    // else counts as special, a column that does not exist included.
    return c && fv_col_plain_var(t, i) > 0 && !c->omitted ? 0 : 1;
}

double fv_col_mean(const fv_toc* t, int32_t i)
{
    const fv_col* c = col_at(t, i);
    // No column gives missing, while a factor or interaction whose means were not stored gives 0.
    if (!c) return MV_SYS;
    switch (c->term->kind) {
    case FVT_VAR: return static_cast<const fv_svar*>(c->term->rec)->mean;
    case FVT_FACTOR: {
        const auto* f = static_cast<const fv_fvar*>(c->term->rec);
        return f->means ? f->means[c->level] : 0;
    }
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(c->term->rec);
        return r->cell_means ? r->cell_means[c->level] : 0;
    }
    default: return 0;
    }
}

double fv_col_weight(const fv_toc* t, int32_t i)
{
    const fv_col* c = col_at(t, i);
    if (!c) return 0;
    switch (c->term->kind) {
    // A plain variable has no weight of its own, so it takes that of the whole table.
    case FVT_VAR: return t->sumw;
    case FVT_FACTOR: {
        const auto* f = static_cast<const fv_fvar*>(c->term->rec);
        return f->weights ? f->weights[c->level] : 0;
    }
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(c->term->rec);
        return r->cell_weights ? r->cell_weights[c->level] : 0;
    }
    default: return MV_SYS;
    }
}

double fv_col_total(const fv_toc* t, int32_t i)
{
    const double m = fv_col_mean(t, i);
    // The total is rebuilt from the mean: a mean of 0.25 with a weight sum of 200 gives 50. A
    // missing mean is returned as it is, so it never enters the product.
    return mv_is_missing(m) ? m : m * t->sumw;
}

void fv_col_set_constant(fv_toc* t)
{
    const fv_col* c = col_at(t, 0);
    // Variable number 0 is what the value readers take as the constant, so column 0 reads as 1
    // from now on. The change is made in the record, so anything else that points to this record
    // sees it too.
    if (c && c->term->kind == FVT_VAR) static_cast<fv_svar*>(c->term->rec)->var = 0;
}

const char* fv_col_format(const fv_toc* t, int32_t i)
{
    static const char* const fallback = "%4.0g";
    const fv_col* c = col_at(t, i);
    if (!c) return nullptr;
    auto format_of = [](int32_t var) -> const char* {
        // Variables count from 1 and formats lie end to end, so variable 3 starts at 2 *
        // DS_FMT_SIZE. The result points into the dataset's own table and must not be freed or
        // kept past a change to it.
        return var > 0 && static_cast<uint32_t>(var) <= ds_K ? ds_fmt + static_cast<size_t>(var - 1) * DS_FMT_SIZE
                                                             : nullptr;
    };
    const char* f = nullptr;
    switch (c->term->kind) {
    case FVT_VAR: f = format_of(static_cast<const fv_svar*>(c->term->rec)->var); break;
    case FVT_FACTOR: f = format_of(static_cast<const fv_fvar*>(c->term->rec)->var); break;
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(c->term->rec);
        int best = -1;
        auto consider = [&](int32_t var) {
            const char* g = format_of(var);
            if (!g) return;
            const int w = fmt_width(g);
            // Only a strictly wider format replaces the choice, so on a tie the earlier member
            // wins, and factors are asked before the other variables. best starts at -1 so that
            // the first usable format is taken whatever its width.
            if (w > best) {
                best = w;
                f = g;
            }
        };
        for (int32_t j = 0; j < r->nfvars; ++j) consider(r->fvars[j]->var);
        for (int32_t j = 0; j < r->nsvars; ++j) consider(r->svars[j]->var);
        break;
    }
    default: break;
    }
    return f ? f : fallback;
}

int32_t fv_term_text(const fv_toc* t, int32_t i, char* buf, size_t size, int marks, int show_bn)
{
    size_t pos = 0;
    if (size) buf[0] = '\0';
    const fv_col* c = col_at(t, i);
    if (!c) return 0;
    // The omit mark is wanted only with marks on; without them an omitted column is written like
    // any other.
    int om = marks && c->omitted;
    switch (c->term->kind) {
    case FVT_VAR: return fv_svar_text(static_cast<const fv_svar*>(c->term->rec), om, 0, buf, size, &pos);
    case FVT_FACTOR:
        if (!marks) {
            // Without marks the base letter goes too.
            const auto* f = static_cast<const fv_fvar*>(c->term->rec);
            std::string text = std::to_string(f->levels[c->level]);
            if (f->has_op) text += syn_tsop_text(&f->op, 0);
            text += std::string(".") + obj_name(f);
            // Text of exactly size characters is refused too, as the ending zero needs a place.
            // buf is then still the empty string set at the top.
            if (text.size() >= size) return 1000;
            memcpy(buf, text.c_str(), text.size() + 1);
            return 0;
        }
        return fv_level_text(static_cast<const fv_fvar*>(c->term->rec), c->level, om, show_bn, buf, size, &pos);
    case FVT_INTER: return fv_iterm_text(static_cast<const fv_iterm*>(c->term->rec), c->level, om, show_bn, buf, size, &pos);
    default: return fv_lvar_text(static_cast<const fv_lvar*>(c->term->rec), buf, size, &pos);
    }
}

namespace {

void note_paragraph(const std::string& text)
{
    out_level_scope lv(OUT_TEXT);
    out_ovtx("{p 0 6 2}");
    out_text(text.c_str());
    out_ovtx("{p_end}\n");
}

}  // namespace

void fv_note_no_obs(const char* text) { note_paragraph(std::string("note: ") + text + " identifies no observations in the sample"); }

int32_t fv_col_note_omitted(fv_toc* t, int32_t i, int print, int* dropped)
{
    if (dropped) *dropped = 0;
    if (!t || t->state < FVS_EXPANDED || i < 0 || i >= t->ncols) return 0;
    fv_col* c = t->cols[i];
    fv_term* term = c->term;
    // Plain variables keep this 1, so they are never reported as having no observations.
    double w = 1;
    if (term->kind == FVT_FACTOR || term->kind == FVT_INTER) w = fv_col_weight(t, i);
    // An omitted column with weight has nothing left to record, and *dropped stays 0. One with
    // zero weight goes on even if already omitted, so its note is still printed and *dropped
    // becomes 1. With keep_omitted set, every column goes on.
    if (c->omitted && !t->keep_omitted && w != 0) return 0;
    if (print) {
        std::vector<char> buf(4096);
        // The name is built before any flag is set, so a failure here leaves the table as it was.
        if (int32_t rc = fv_term_text(t, i, buf.data(), buf.size(), 0, 0)) return rc;
        if (w != 0) note_paragraph(std::string("note: ") + buf.data() + " omitted because of collinearity");
        else fv_note_no_obs(buf.data());
    }
    // The omission is stored in the term or its record as well as in the column, so the two agree
    // afterwards.
    switch (term->kind) {
    case FVT_VAR: term->omitted = 1; break;
    case FVT_FACTOR: {
        auto* f = static_cast<fv_fvar*>(term->rec);
        if (f->omit) f->omit[c->level] = 1;
        break;
    }
    case FVT_INTER: {
        auto* r = static_cast<fv_iterm*>(term->rec);
        if (r->cell_omit) r->cell_omit[c->level] = 1;
        break;
    }
    default: break;
    }
    // nocols counts omitted columns, so it may rise only when the flag changes from 0; calling
    // again for the same column does not count it twice.
    if (!c->omitted) ++t->nocols;
    c->omitted = 1;
    if (dropped) *dropped = 1;
    return 0;
}

namespace {

int32_t put_text(const std::string& text, char* buf, size_t size, size_t* pos)
{
    if (size == 0) return 1000;
    // One byte is held back for the ending zero. With size 10 and *pos 7, room is 2: "abc" is cut
    // to "ab", *pos becomes 9 and 1000 is returned. The buffer therefore stays a proper string,
    // and *pos stops at size - 1.
    size_t room = *pos < size ? size - 1 - *pos : 0;
    size_t n = text.size() <= room ? text.size() : room;
    memcpy(buf + *pos, text.data(), n);
    *pos += n;
    buf[*pos] = '\0';
    return n == text.size() ? 0 : 1000;
}

// A factor member as typed: i, its level list, base and coding, o-levels
// (olevels, or the record's own omit flags when null), operator, name.
int32_t typed_factor(const fv_fvar* f, const std::vector<int32_t>* olevels, char* buf, size_t size, size_t* pos)
{
    if (int32_t rc = put_text("i", buf, size, pos)) return rc;
    // Only a level list that was typed is written out; levels found in the data must not appear as
    // if the user had given them.
    if (f->explicit_levels && f->nlevels > 0 && f->levels)
        if (int32_t rc = fv_level_list_text(f->nlevels, f->levels, buf, size, pos)) return rc;
    if (int32_t rc = fv_base_text(f, buf, size, pos)) return rc;
    if (f->coding)
        if (int32_t rc = put_text(fv_coding_text(static_cast<int32_t>(f->coding)), buf, size, pos)) return rc;
    std::vector<int32_t> own;
    if (!olevels) {
        // The base level carries the omit flag too once it is known, or
        // when it was given by value; it is no o-level.
        const bool skip_base = f->levels_known || f->base_mode == FVB_VALUE;
        for (int32_t i = 0; f->omit && i < f->nlevels; ++i) {
            if (!f->omit[i]) continue;
            // With levels 1 2 3, base 1 and omit flags on 1 and 3, only 3 is listed. Before the
            // levels are known, the base is compared by the value given in the operator.
            if (skip_base && f->levels[i] == (f->levels_known ? f->base_value : f->base_arg)) continue;
            own.push_back(f->levels[i]);
        }
        olevels = &own;
    }
    // An empty list writes nothing, not even the letter o.
    if (!olevels->empty()) {
        if (int32_t rc = put_text("o", buf, size, pos)) return rc;
        if (int32_t rc = fv_level_list_text(static_cast<int32_t>(olevels->size()), olevels->data(), buf, size, pos))
            return rc;
    }
    if (f->has_op)
        if (int32_t rc = put_text(syn_tsop_text(&f->op, 0), buf, size, pos)) return rc;
    return put_text(std::string(".") + obj_name(f), buf, size, pos);
}

// The level values of member j that the interaction's explicitly omitted
// cells name (cells built from o-level lists before the sample pass).
std::vector<int32_t> member_olevels(const fv_iterm* r, int32_t j)
{
    std::vector<int32_t> out;
    // Once the cells have been built, their omit flags no longer tell which levels were typed, so
    // no list is given.
    if (r->cells_built || !r->cell_omit || !r->cell_levels) return out;
    for (int32_t c = 0; c < r->ncells; ++c) {
        if (!r->cell_omit[c]) continue;
        const int32_t v = r->cell_levels[8 * c + j];
        // Cells repeat a member's levels, hence the search for duplicates. If cells (1,1) and
        // (1,2) are omitted, member 0 yields just 1 and member 1 yields 1 and 2, in cell order.
        bool seen = false;
        for (int32_t x : out) seen = seen || x == v;
        if (!seen) out.push_back(v);
    }
    return out;
}

}  // namespace

int32_t fv_term_typed_text(const fv_toc* t, int32_t k, char* buf, size_t size, size_t* pos)
{
    if (!t || k < 0 || k >= t->nterms) return 0;
    const fv_term* term = t->terms[k];
    switch (term->kind) {
    case FVT_VAR: return fv_svar_text(static_cast<const fv_svar*>(term->rec), term->omitted, 0, buf, size, pos);
    case FVT_FACTOR: return typed_factor(static_cast<const fv_fvar*>(term->rec), nullptr, buf, size, pos);
    case FVT_LATENT: return fv_lvar_text(static_cast<const fv_lvar*>(term->rec), buf, size, pos);
    default: break;
    }
    const auto* r = static_cast<const fv_iterm*>(term->rec);
    bool any = false;
    for (int32_t j = 0; j < r->nfvars; ++j) {
        if (j > 0) {
            // A separator that was not recorded is written as #.
            const char sep = r->sep[j - 1] ? static_cast<char>(r->sep[j - 1]) : '#';
            if (int32_t rc = put_text(std::string(1, sep), buf, size, pos)) return rc;
        }
        const std::vector<int32_t> ol = member_olevels(r, j);
        // The list is passed even when empty. A null would make typed_factor use the omit flags of
        // the factor record, which are not this interaction's.
        if (int32_t rc = typed_factor(r->fvars[j], &ol, buf, size, pos)) return rc;
        any = true;
    }
    // Members are written by kind: factors, then variables, then latent ones. any tells whether
    // something stands before the next member and a # is needed.
    for (int32_t j = 0; j < r->nsvars; ++j) {
        if (any)
            if (int32_t rc = put_text("#", buf, size, pos)) return rc;
        if (int32_t rc = fv_svar_text(r->svars[j], 0, 1, buf, size, pos)) return rc;
        any = true;
    }
    for (int32_t j = 0; j < r->nlvars; ++j) {
        if (any)
            if (int32_t rc = put_text("#", buf, size, pos)) return rc;
        if (int32_t rc = fv_lvar_text(r->lvars[j], buf, size, pos)) return rc;
        any = true;
    }
    return 0;
}

int32_t fv_toc_termlist(const fv_toc* t, char* buf, size_t size, int32_t first, int32_t last)
{
    if (size) buf[0] = '\0';
    if (first < 0) return err_rc(1000);
    if (!t) return 0;
    // A negative last, or one past the end, means up to the last term; first at or beyond last
    // gives an empty list and 0.
    if (last < 0 || last > t->nterms) last = t->nterms;
    const char* sortindex = mac_find("__sortindex");
    const char* byindex = mac_find("__byindex");
    // A macro that exists but is empty is treated as not set.
    if (sortindex && !*sortindex) sortindex = nullptr;
    if (byindex && !*byindex) byindex = nullptr;
    size_t pos = 0;
    // Each term is written here first, because it must be compared as a whole before any of it
    // reaches buf. It is as large as buf, so a term that does not fit here could not fit there
    // either.
    std::vector<char> one(size ? size : 1);
    for (int32_t k = first; k < last; ++k) {
        size_t p1 = 0;
        one[0] = '\0';
        if (int32_t rc = fv_term_typed_text(t, k, one.data(), one.size(), &p1)) return rc;
        // The match ends the whole list: this term, its slash and all the terms after it are
        // dropped. The comparison is with the typed form, so the macro must hold exactly that
        // text.
        if (sortindex && strcmp(one.data(), sortindex) == 0) break;
        // Unlike the match above, this one skips a single term and the loop goes on. The blank is
        // tied to pos and not to k, so leaving out the first term does not start the list with a
        // blank.
        const bool left_out = byindex && strcmp(one.data(), byindex) == 0;
        if (!left_out) {
            if (pos > 0)
                if (int32_t rc = put_text(" ", buf, size, &pos)) return rc;
            if (int32_t rc = put_text(one.data(), buf, size, &pos)) return rc;
        }
        // A slash stays even when its term is left out.
        if (t->slash && t->slash[k])
            if (int32_t rc = put_text(pos > 0 ? " /" : "/", buf, size, &pos)) return rc;
    }
    return 0;
}

}  // namespace fvl
