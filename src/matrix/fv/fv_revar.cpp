// Column names and temporaries for the columns of factor-variable tables.
#include "matrix/fv/fv_revar.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/par.h"
#include "core/temp_names.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/segments.h"
#include "interp/syntax/names.h"
#include "interp/syntax/tsops.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_sample.h"

namespace fvl {

namespace {

// Longest text fv_find_revar will look up. A longer text gets 0 there without a search, so its
// caller goes on to make a new variable.
constexpr size_t rv_kTagMax = 150;

// Names lie 129 bytes apart and v counts from 1, so variable 3 starts at byte 258. The pointer
// leads into the name table itself, not to a copy, and v must be at least 1.
const char* rv_name_of(int32_t v) { return ds_nam + 129 * static_cast<size_t>(v - 1); }

// Copies all or nothing: a text that doesn't fit with its terminator gives 1000 and leaves buf
// untouched. A text of 8 characters needs a size of 9.
int32_t rv_copy_out(const std::string& text, char* buf, size_t size)
{
    if (size == 0 || text.size() >= size) return 1000;
    memcpy(buf, text.c_str(), text.size() + 1);
    return 0;
}

// Only ever raises the count, and to the whole of ds_K, so variables added by other steps before
// this call are covered too. A null perm means that nobody keeps the count.
void rv_raise_perm(fv_revar_env& env)
{
    if (env.perm && *env.perm < static_cast<int32_t>(ds_K)) *env.perm = static_cast<int32_t>(ds_K);
}

// A new variable of the type under the next free name; its number in *v.
int32_t rv_new_temp(uint16_t type, fv_revar_env& env, int32_t* v)
{
    char name[DS_NAME_SIZE];
    // The counter stays in env, so the next request continues after the last name tried instead of
    // starting over. With counter 4 the first candidate ends in 5.
    if (env.stub && *env.stub) {
        for (;;) {
            // The search has no upper bound of its own, so Break is polled before each candidate.
            util_poll_tick();
            if (break_flag) return break_flag;
            ++env.counter;
            snprintf(name, sizeof name, "%s%u", env.stub, env.counter);
            if (syn_var_index(name) == 0) break;
        }
    } else {
        util_tempname_new(name);
    }
    // The caller's number relies on syn_newvar appending: the new variable is the last one, hence
    // ds_K read after the call.
    if (int32_t rc = syn_newvar(name, type)) return rc;
    *v = static_cast<int32_t>(ds_K);
    return 0;
}

// Stores value(obs) over the range and missing elsewhere.
template <class F> int32_t rv_fill(int32_t v, const fv_revar_env& env, F value)
{
    const int64_t n = static_cast<int64_t>(ds_N);
    // The range is clipped to the data: with 10 observations, first 0 and last 20 become 1 and 10.
    // With first 3 and last 5, observations 1, 2 and 6 to 10 are set to missing.
    const int64_t first = std::max<int64_t>(env.first, 1);
    const int64_t last = env.last > 0 ? std::min<int64_t>(env.last, n) : n;
    const auto var = static_cast<uint32_t>(v);
    for (int64_t o = 1; o <= n; ++o) {
        util_poll_tick();
        // A break here leaves the variable partly filled, so callers must pass the code on and not
        // use the values.
        if (break_flag) return break_flag;
        double x = o >= first && o <= last ? value(o) : MV_SYS;
        ds_set_num(ds_current, var, static_cast<uint32_t>(o), x);
    }
    return 0;
}

// Formats are fixed-size records, copied whole. A from of 0, as for columns with no single source
// variable, leaves the new variable's own format in place.
void rv_copy_format(int32_t to, int32_t from)
{
    if (from < 1 || static_cast<uint32_t>(from) > ds_K) return;
    memcpy(ds_fmt + static_cast<size_t>(to - 1) * DS_FMT_SIZE, ds_fmt + static_cast<size_t>(from - 1) * DS_FMT_SIZE,
           DS_FMT_SIZE);
}

// The temporary tagged text (reused and filled again) or a new one of the
// type; fill_fn gives the values.
template <class F>
int32_t rv_temp_for(const std::string& text, const char* tag, uint16_t type, int32_t format_from, char* name,
                 size_t size, fv_revar_env& env, F value)
{
    char found[DS_NAME_SIZE];
    // A temporary found by its text keeps its storage type and format; type and format_from matter
    // only when a new one is made.
    int32_t v = fv_find_revar(found, sizeof found, text.c_str());
    const bool made = v == 0;
    if (made) {
        if (int32_t rc = rv_new_temp(type, env, &v)) return rc;
        rv_copy_format(v, format_from);
    }
    // Filling comes before tagging, so a new variable whose filling was broken off carries no tag
    // and a later request can't pick it up by its text.
    if (int32_t rc = rv_fill(v, env, value)) return rc;
    if (made)
        if (int32_t rc = dm_char_set(rv_name_of(v), tag, text.c_str())) return rc;
    rv_raise_perm(env);
    return rv_copy_out(rv_name_of(v), name, size);
}

// The member text of a factor at level index i (algorithm of compact names).
std::string rv_level_mark(const fv_fvar* f, int32_t i, int omitted)
{
    // An index outside the level list, or a factor without a list, is written as level 0 instead
    // of reading past the array.
    const int32_t v = f->levels && i >= 0 && i < f->nlevels ? f->levels[i] : 0;
    const int32_t b = f->base_value;
    std::string s = std::to_string(v);
    // With base_value -1 the mark goes to the first listed level, and only if there are two or
    // more. Levels 1, 2, 3 give "1bn.", "2.", "3."; with base 2 they give "1.", "2b.", "3.". The
    // base test precedes the omitted one, so an omitted base level still reads "2b." while an
    // omitted level 3 reads "3o.".
    if (b == -1 && i == 0 && f->nlevels >= 2) s += omitted ? "bno." : "bn.";
    else if (v == b) s += "b.";
    else if (omitted) s += "o.";
    else s += ".";
    return s;
}

}  // namespace

int32_t fv_find_revar(char* name, size_t size, const char* text)
{
    if (size) name[0] = '\0';
    if (!text || strlen(text) > rv_kTagMax) return 0;
    // Holds one character more than the longest searchable text, plus the terminator.
    char tag[rv_kTagMax + 2];
    // Scans the variables in order under both tags, so the lowest-numbered match wins. The cost
    // grows with the number of variables for every lookup.
    for (int32_t v = 1; v <= static_cast<int32_t>(ds_K); ++v) {
        for (const char* kind : {"tsrevar", "fvrevar"}) {
            dm_char_get_n(rv_name_of(v), kind, tag, sizeof tag);
            if (strcmp(tag, text) == 0) {
                snprintf(name, size, "%s", rv_name_of(v));
                return v;
            }
        }
    }
    return 0;
}

int32_t fv_tsop_temp(const syn_tsop* op, int32_t var, char* name, size_t size, fv_revar_env& env)
{
    const std::string text = syn_tsvar_text(op, var);
    // The type is worked out from the source variable's type and the operator. var indexes the
    // type table directly, so it must be a valid number counted from 1.
    const uint16_t type = syn_tsop_storage(ds_typ[var - 1], op);
    return rv_temp_for(text, "tsrevar", type, var, name, size, env,
                    [op, var](int64_t o) { return syn_tsop_value(op, var, o); });
}

int32_t fv_svar_name(const fv_svar* s, char* name, size_t size, fv_revar_env& env)
{
    // Asking for a name can therefore add a variable to the dataset and fill it; only a record
    // without an operator, or without a positive typed_var, is answered from its stored name.
    if (s->has_op && s->typed_var > 0) return fv_tsop_temp(&s->op, s->typed_var, name, size, env);
    return rv_copy_out(obj_name(s), name, size);
}

int32_t fv_fvar_name(const fv_fvar* f, char* name, size_t size, fv_revar_env& env)
{
    if (f->has_op && f->typed_var > 0) return fv_tsop_temp(&f->op, f->typed_var, name, size, env);
    return rv_copy_out(obj_name(f), name, size);
}

int32_t fv_col_name(const fv_toc* t, int32_t i, char* buf, size_t size, fv_revar_env& env)
{
    if (size) buf[0] = '\0';
    // No such column, or a table not yet expanded, isn't an error here: the result is 0 with an
    // empty name.
    if (!t || t->state < FVS_EXPANDED || i < 0 || i >= t->ncols) return 0;
    const fv_col* c = t->cols[i];
    const int o = c->omitted;
    char nm[DS_NAME_SIZE];
    std::string text;
    switch (c->term->kind) {
    case FVT_VAR: {
        if (int32_t rc = fv_svar_name(static_cast<const fv_svar*>(c->term->rec), nm, sizeof nm, env)) return rc;
        text = std::string(o ? "o." : "") + nm;
        break;
    }
    case FVT_FACTOR: {
        const auto* f = static_cast<const fv_fvar*>(c->term->rec);
        if (int32_t rc = fv_fvar_name(f, nm, sizeof nm, env)) return rc;
        text = rv_level_mark(f, c->level, o) + nm;
        break;
    }
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(c->term->rec);
        for (int32_t j = 0; j < r->nfvars; ++j) {
            if (int32_t rc = fv_fvar_name(r->fvars[j], nm, sizeof nm, env)) return rc;
            // Cells take 8 slots apiece, so member 1 of cell 2 is at index 17. These are positions
            // in the factor's level list, as rv_level_mark expects, whereas cell_levels holds the
            // level values themselves.
            int32_t l = r->cell_ilevels && c->level < r->ncells ? r->cell_ilevels[8 * c->level + j] : 0;
            text += (j ? "#" : "") + rv_level_mark(r->fvars[j], l, o) + nm;
        }
        for (int32_t j = 0; j < r->nsvars; ++j) {
            if (int32_t rc = fv_svar_name(r->svars[j], nm, sizeof nm, env)) return rc;
            // Continuous members follow the factor ones, giving for example "1b.a#3.b#c.x".
            // Without factor members the text starts at "c." with no leading "#".
            text += std::string(text.empty() ? "" : "#") + (o ? "co." : "c.") + nm;
        }
        break;
    }
    default: {
        // The remaining kinds need no temporaries for their names, so the text goes straight into
        // the caller's buffer.
        if (int32_t rc = fv_term_text(t, i, buf, size, 0, 0)) return rc;
        rv_raise_perm(env);
        return 0;
    }
    }
    rv_raise_perm(env);
    return rv_copy_out(text, buf, size);
}

namespace {

// What column i needs: its tag text, kind and storage type, or (plain
// set) the variable that already holds it.
struct rv_col_need {
    std::string text;
    const char* tag = "fvrevar";
    uint16_t type = ST_BYTE;
    int32_t format_from = 0;
    int32_t plain = 0;
};

// Decides everything about a column before any variable is made, which lets fv_cols_temp total up
// the room it needs first. When plain is set the other fields except text keep their defaults and
// must not be used.
int32_t rv_need_of(const fv_toc* t, int32_t i, rv_col_need* n)
{
    const fv_col* c = t->cols[i];
    char text[512];
    if (int32_t rc = fv_term_text(t, i, text, sizeof text, 1, 1)) return rc;
    n->text = text;
    switch (c->term->kind) {
    case FVT_VAR: {
        const auto* s = static_cast<const fv_svar*>(c->term->rec);
        // Only an unomitted variable without an operator can stand for itself; an omitted one may
        // have to read 0, so it needs a column of its own.
        if (!s->has_op && !c->omitted && s->var > 0) {
            n->plain = s->var;
            return 0;
        }
        // typed_var is preferred where it is set, and var is the fallback. With neither, no source
        // type exists and a byte is used.
        const int32_t v = s->typed_var > 0 ? s->typed_var : s->var;
        n->type = v > 0 ? syn_tsop_storage(ds_typ[v - 1], s->has_op ? &s->op : nullptr) : static_cast<uint16_t>(ST_BYTE);
        n->format_from = v;
        n->tag = "tsrevar";
        break;
    }
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(c->term->rec);
        // With a single continuous member x a cell holds x, 0 or missing, so the type derived for
        // x is enough. Two or more members form products and need a double; with none the cell is
        // an indicator and stays a byte.
        if (r->nsvars == 1) {
            const fv_svar* s = r->svars[0];
            const int32_t v = s->typed_var > 0 ? s->typed_var : s->var;
            n->type = v > 0 ? syn_tsop_storage(ds_typ[v - 1], s->has_op ? &s->op : nullptr)
                            : static_cast<uint16_t>(ST_DOUBLE);
        } else if (r->nsvars > 1) {
            n->type = ST_DOUBLE;
        }
        break;
    }
    case FVT_LATENT: n->type = ST_DOUBLE; break;
    default: break;
    }
    return 0;
}

// The columns of a table at one observation with each record's variable
// read once (many columns share a record); the values are those of
// fv_term_value.
class rv_row {
public:
    // The plans depend on the table alone and are built once; load() must then run for an
    // observation before fill(), fast() or col() is called. The table is kept by pointer, so it
    // must outlive this object and stay unchanged.
    explicit rv_row(const fv_toc* t)
        : t_(t), fv_(static_cast<size_t>(t->nfvars)), sv_(static_cast<size_t>(t->nsvars)),
          fi_(static_cast<size_t>(t->nfvars))
    {
        // Factor and interaction columns get a flat plan: the positions of
        // their members' loaded values and the levels they must equal.
        plans_.resize(static_cast<size_t>(t->ncols));
        for (int32_t i = 0; i < t->ncols; ++i) {
            const fv_col* c = t->cols[i];
            plan& p = plans_[static_cast<size_t>(i)];
            // An omitted column reads 0 unless the table keeps omitted columns, though missing
            // values still take precedence over that 0.
            p.zero = c->omitted && !t->keep_omitted;
            if (c->term->kind == FVT_FACTOR) {
                const auto* f = static_cast<const fv_fvar*>(c->term->rec);
                p.nf = 1;
                // An index of -1 means that the member has no variable and reads as 0. A record
                // with a variable that isn't in the table's list also gets -1, but the ok test
                // below then turns the plan off, and col() reads the record directly.
                p.fidx[0] = f->var <= 0 ? -1 : index_of(t->fvars, t->nfvars, f);
                p.flev[0] = f->levels[c->level];
                p.ok = f->var <= 0 || p.fidx[0] >= 0;
                p.factor = 1;
            } else if (c->term->kind == FVT_INTER) {
                const auto* r = static_cast<const fv_iterm*>(c->term->rec);
                // Interactions with latent members get no plan and go to col(), which gives 0 for
                // them. Plain variable and latent columns likewise keep ok at 0.
                p.ok = r->nlvars == 0;
                p.nf = r->nfvars;
                p.ns = r->nsvars;
                for (int32_t j = 0; j < r->nfvars && p.ok; ++j) {
                    p.fidx[j] = r->fvars[j]->var <= 0 ? -1 : index_of(t->fvars, t->nfvars, r->fvars[j]);
                    p.flev[j] = r->cell_levels[8 * c->level + j];
                    p.ok = r->fvars[j]->var <= 0 || p.fidx[j] >= 0;
                }
                for (int32_t j = 0; j < r->nsvars && p.ok; ++j) {
                    p.sidx[j] = r->svars[j]->var <= 0 ? -1 : index_of(t->svars, t->nsvars, r->svars[j]);
                    p.ok = r->svars[j]->var <= 0 || p.sidx[j] >= 0;
                }
            }
        }
    }

    // Column i by its plan where it has one.
    double fast(int32_t i) const
    {
        const plan& p = plans_[static_cast<size_t>(i)];
        if (!p.ok) return col(i);
        if (p.factor) {
            if (p.fidx[0] < 0) return 0;
            const double x = fv_[static_cast<size_t>(p.fidx[0])];
            // A factor column hands back the factor's own missing value, while interaction columns
            // turn any missing member into MV_SYS.
            if (mv_is_missing(x)) return x;
            if (p.zero) return 0;
            // Only the whole part counts: a value of 2.7 matches level 2.
            return std::trunc(x) == p.flev[0] ? 1 : 0;
        }
        bool match = true;
        for (int32_t j = 0; j < p.nf; ++j) {
            if (p.fidx[j] < 0) {
                // A member without a variable counts as 0, so it matches only in cells where its
                // level is 0.
                match = match && p.flev[j] == 0;
                continue;
            }
            const size_t k = static_cast<size_t>(p.fidx[j]);
            if (mv_is_missing(fv_[k])) return MV_SYS;
            match = match && fi_[k] == p.flev[j];
        }
        // The continuous members are still multiplied in after a mismatch, since a missing one
        // must make the result missing even where the indicator is 0.
        double prod = match ? 1 : 0;
        for (int32_t j = 0; j < p.ns; ++j) {
            const double x = p.sidx[j] < 0 ? 0 : sv_[static_cast<size_t>(p.sidx[j])];
            if (mv_is_missing(x)) return MV_SYS;
            prod *= x;
        }
        // A product whose size reaches MV_SYS can't be told from a missing value in storage, so it
        // becomes missing. This comes before the omitted test, so even an omitted column reads
        // missing here.
        if (mv_is_missing(prod) || std::fabs(prod) >= MV_SYS) return MV_SYS;
        return p.zero ? 0 : prod;
    }

    // The values of columns cols at the loaded observation into out: as
    // fast() gives them, with what the columns of one interaction share
    // (its members' missing values, the products of its continuous
    // members) worked out once per interaction.
    void fill(const std::vector<int32_t>& cols, double* out) const
    {
        // The shared values belong to one observation, so they start afresh on each call. They
        // save work when the columns of one interaction stand next to each other in cols;
        // otherwise they are simply worked out again.
        const fv_term* term = nullptr;
        bool miss = false;
        double pm = 1, p0 = 0;
        for (size_t j = 0; j < cols.size(); ++j) {
            const int32_t i = cols[j];
            const plan& p = plans_[static_cast<size_t>(i)];
            if (!p.ok || p.factor) {
                out[j] = fast(i);
                continue;
            }
            if (t_->cols[i]->term != term) {
                term = t_->cols[i]->term;
                miss = false;
                for (int32_t k = 0; k < p.nf; ++k)
                    miss = miss || (p.fidx[k] >= 0 && mv_is_missing(fv_[static_cast<size_t>(p.fidx[k])]));
                // pm is the product for the matching cell and p0 the one for the others, starting
                // from 0 so that it goes through the same multiplications as in fast(). With
                // members 2 and 5, pm is 10 and p0 is 0.
                pm = 1;
                p0 = 0;
                for (int32_t k = 0; k < p.ns; ++k) {
                    const double x = p.sidx[k] < 0 ? 0 : sv_[static_cast<size_t>(p.sidx[k])];
                    miss = miss || mv_is_missing(x);
                    pm *= x;
                    p0 *= x;
                }
            }
            if (miss) {
                out[j] = MV_SYS;
                continue;
            }
            bool match = true;
            for (int32_t k = 0; k < p.nf; ++k)
                match = match && (p.fidx[k] < 0 ? p.flev[k] == 0 : fi_[static_cast<size_t>(p.fidx[k])] == p.flev[k]);
            const double v = match ? pm : p0;
            out[j] = mv_is_missing(v) || std::fabs(v) >= MV_SYS ? MV_SYS : p.zero ? 0 : v;
        }
    }

    // Overwrites the loaded values in place, so one object can't serve two threads at once.
    void load(int64_t o)
    {
        obs_ = o;
        for (int32_t k = 0; k < t_->nfvars; ++k) {
            const fv_fvar* f = t_->fvars[k];
            fv_[static_cast<size_t>(k)] = f->var <= 0 ? 0 : fv_fvar_value(f, o);
        }
        for (int32_t k = 0; k < t_->nsvars; ++k) sv_[static_cast<size_t>(k)] = fv_svar_value(t_->svars[k], o);
        // Each factor's value truncated once, for the plans' comparisons.
        for (size_t k = 0; k < fv_.size(); ++k)
            fi_[k] = mv_is_missing(fv_[k]) || std::fabs(fv_[k]) > 2147483647.0 ? INT64_MIN
                                                                               : static_cast<int64_t>(fv_[k]);
    }

    // The general path, working from the records instead of a plan. It must give the same values
    // as fast() and fill(), so a change to the rules for missing, omitted or overflowing values
    // has to be made in all three.
    double col(int32_t i) const
    {
        const fv_col* c = t_->cols[i];
        const bool zero = c->omitted && !t_->keep_omitted;
        switch (c->term->kind) {
        case FVT_VAR: {
            const auto* s = static_cast<const fv_svar*>(c->term->rec);
            // Variable number 0 marks a column that is 1 throughout, or 0 when omitted; a negative
            // number reads as 0.
            if (s->var == 0) return zero ? 0 : 1;
            if (s->var < 0) return 0;
            const double x = svalue(s);
            return !mv_is_missing(x) && zero ? 0 : x;
        }
        case FVT_FACTOR: {
            const auto* f = static_cast<const fv_fvar*>(c->term->rec);
            if (f->var <= 0) return 0;
            const double x = fvalue(f);
            if (mv_is_missing(x)) return x;
            if (zero) return 0;
            return std::trunc(x) == f->levels[c->level] ? 1 : 0;
        }
        case FVT_INTER: {
            const auto* r = static_cast<const fv_iterm*>(c->term->rec);
            if (r->nlvars > 0) return 0;
            double prod = 1;
            for (int32_t j = 0; j < r->nfvars; ++j) {
                const double x = r->fvars[j]->var <= 0 ? 0 : fvalue(r->fvars[j]);
                if (mv_is_missing(x)) return MV_SYS;
                // The loop doesn't stop at a mismatch, because a later member may be missing and
                // must still make the cell missing.
                if (std::trunc(x) != r->cell_levels[8 * c->level + j]) prod = 0;
            }
            for (int32_t j = 0; j < r->nsvars; ++j) {
                const double x = r->svars[j]->var <= 0 ? 0 : svalue(r->svars[j]);
                if (mv_is_missing(x)) return MV_SYS;
                prod *= x;
            }
            if (mv_is_missing(prod) || std::fabs(prod) >= MV_SYS) return MV_SYS;
            return zero ? 0 : prod;
        }
        default: return 0;
        }
    }

private:
    // A record the table lists has its value loaded; any other is read.
    double fvalue(const fv_fvar* f) const
    {
        // Records are compared by address, not by content, so a second record for the same
        // variable is read from the data instead.
        for (int32_t k = 0; k < t_->nfvars; ++k)
            if (t_->fvars[k] == f) return fv_[static_cast<size_t>(k)];
        return fv_fvar_value(f, obs_);
    }
    double svalue(const fv_svar* s) const
    {
        for (int32_t k = 0; k < t_->nsvars; ++k)
            if (t_->svars[k] == s) return sv_[static_cast<size_t>(k)];
        return fv_svar_value(s, obs_);
    }

    // ok at 0 sends the column to col(). fidx and sidx are positions in the loaded values, flev
    // the level that each factor member must equal, and nf and ns tell how many entries are in
    // use.
    struct plan {
        uint8_t ok = 0, factor = 0, zero = 0;
        int32_t nf = 0, ns = 0;
        int32_t fidx[FV_ITERM_MEMBERS] = {}, flev[FV_ITERM_MEMBERS] = {}, sidx[FV_ITERM_MEMBERS] = {};
    };
    template <class T> static int32_t index_of(T* const* list, int32_t n, const T* rec)
    {
        for (int32_t k = 0; k < n; ++k)
            if (list[k] == rec) return k;
        return -1;
    }

    const fv_toc* t_;
    std::vector<double> fv_, sv_;
    std::vector<int64_t> fi_;
    std::vector<plan> plans_;
    int64_t obs_ = 0;
};

}  // namespace

int32_t fv_col_temp(const fv_toc* t, int32_t i, char* name, size_t size, fv_revar_env& env)
{
    if (size) name[0] = '\0';
    if (!t || t->state < FVS_EXPANDED || i < 0 || i >= t->ncols) return 0;
    rv_col_need n;
    if (int32_t rc = rv_need_of(t, i, &n)) return rc;
    // No temporary is made for a plain column, so perm isn't raised on this path.
    if (n.plain) return rv_copy_out(rv_name_of(n.plain), name, size);
    return rv_temp_for(n.text, n.tag, n.type, n.format_from, name, size, env,
                    [t, i](int64_t o) { return fv_term_value(t, i, o); });
}

int32_t fv_col_workvar(const syn_block* parse, const fv_toc* t, int32_t i, int32_t* out)
{
    *out = 0;
    if (!t || t->state < FVS_EXPANDED || i < 0 || i >= t->ncols) return 1000;
    rv_col_need n;
    if (int32_t rc = rv_need_of(t, i, &n)) return rc;
    if (n.plain) {
        *out = n.plain;
        return 0;
    }
    // Indicators of levels and latent columns hold 0 and 1 only.
    const int kind = t->cols[i]->term->kind;
    // Overrides the type from rv_need_of, which asks for a double for latent columns.
    if (kind == FVT_FACTOR || kind == FVT_LATENT) n.type = ST_BYTE;
    const int32_t v = syn_workvar(n.type, 1);
    // A failure comes back as a negated code, so the sign is turned round for the caller.
    if (v <= 0) return -v;
    const int64_t nobs = static_cast<int64_t>(ds_N);
    const int64_t first = parse && parse->in_first > 0 ? parse->in_first : 1;
    const int64_t last = parse && parse->in_last > 0 ? std::min<int64_t>(parse->in_last, nobs) : nobs;
    // Outside the range the variable reads missing rather than whatever a
    // new variable starts with.
    for (int64_t o = 1; o <= nobs; ++o)
        ds_set_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o),
                   o >= first && o <= last ? fv_term_value(t, i, o) : MV_SYS);
    *out = v;
    // The poll comes after filling, so on a break *out already names a completely filled variable.
    util_poll_tick();
    return break_flag;
}

int32_t fv_cols_temp(const fv_toc* t, std::string* out, size_t limit, fv_revar_env& env)
{
    if (!t || t->state < FVS_EXPANDED) return 0;
    const int32_t nc = t->ncols;
    std::vector<rv_col_need> need(static_cast<size_t>(nc));
    std::vector<int32_t> target(static_cast<size_t>(nc), 0);
    uint32_t new_vars = 0;
    uint64_t new_width = 0;
    for (int32_t i = 0; i < nc; ++i) {
        rv_col_need& n = need[static_cast<size_t>(i)];
        if (int32_t rc = rv_need_of(t, i, &n)) return rc;
        if (n.plain) continue;
        char found[DS_NAME_SIZE];
        // The first pass only looks and counts. A text that occurs twice and has no temporary yet
        // is counted twice, so the room reserved may exceed what is used.
        target[static_cast<size_t>(i)] = fv_find_revar(found, sizeof found, n.text.c_str());
        if (!target[static_cast<size_t>(i)]) {
            ++new_vars;
            new_width += static_cast<uint64_t>(ds_type_width(n.type));
        }
    }
    // Room for every new variable at once: the records are widened once.
    if (new_vars)
        if (int32_t rc = ds_reserve(ds_current, new_vars, new_width, 0)) return rc;
    for (int32_t i = 0; i < nc; ++i) {
        rv_col_need& n = need[static_cast<size_t>(i)];
        int32_t& v = target[static_cast<size_t>(i)];
        if (n.plain || v) continue;
        // A text met twice in the varlist is made once.
        char found[DS_NAME_SIZE];
        // The lookup is repeated because an earlier turn of this loop may have made and tagged the
        // same text.
        v = fv_find_revar(found, sizeof found, n.text.c_str());
        if (v) continue;
        if (int32_t rc = rv_new_temp(n.type, env, &v)) return rc;
        rv_copy_format(v, n.format_from);
        // Unlike in rv_temp_for, the tag is set before the values are stored: the lookup above
        // finds repeated texts only through it.
        if (int32_t rc = dm_char_set(rv_name_of(v), n.tag, n.text.c_str())) return rc;
    }
    for (int32_t i = 0; i < nc; ++i) {
        const rv_col_need& n = need[static_cast<size_t>(i)];
        const char* nm = rv_name_of(n.plain ? n.plain : target[static_cast<size_t>(i)]);
        if (!out->empty()) *out += ' ';
        *out += nm;
        // One byte is kept for a terminator, so a limit of 10 allows 9 characters. The check
        // precedes the storing of values, but the names so far are already in out and the new
        // variables exist.
        if (out->size() + 1 > limit) return 1000;
    }
    // Every temporary's values in one pass over the observations.
    const int64_t nobs = static_cast<int64_t>(ds_N);
    const int64_t first = std::max<int64_t>(env.first, 1);
    const int64_t last = env.last > 0 ? std::min<int64_t>(env.last, nobs) : nobs;
    std::vector<int32_t> cols;
    for (int32_t i = 0; i < nc; ++i)
        if (!need[static_cast<size_t>(i)].plain) cols.push_back(i);
    // Each observation's cells depend on that observation only, so the
    // observations are cut into pieces that threads fill, a chunk at a time
    // with Break polled between chunks. Time-series operators read other
    // observations through their own state: those tables go one thread.
    std::vector<uint32_t> vars;
    std::vector<uint16_t> types;
    for (int32_t i : cols) {
        vars.push_back(static_cast<uint32_t>(target[static_cast<size_t>(i)]));
        // The type is taken from the dataset, not from need, because a reused temporary may be
        // stored in another type than the one that would be chosen now.
        types.push_back(ds_typ[vars.back() - 1]);
    }
    bool ops = t->has_tsops;
    for (int32_t k = 0; k < t->nfvars; ++k) ops = ops || t->fvars[k]->has_op;
    for (int32_t k = 0; k < t->nsvars; ++k) ops = ops || t->svars[k]->has_op;
    // With operators the piece is larger than any chunk, so a chunk stays whole. Otherwise pieces
    // have 65,536 observations, at most 64 to a chunk.
    const int64_t piece = ops ? (int64_t(1) << 40) : (int64_t(1) << 16);
    constexpr int64_t chunk = int64_t(1) << 22;
    for (int64_t o0 = 1; o0 <= nobs;) {
        util_poll_events();
        if (break_flag) return break_flag;
        // With 5,000,000 observations the first chunk takes 4,194,304 and the second the remaining
        // 805,696.
        const int64_t n = std::min(chunk, nobs - o0 + 1);
        par_for(n, piece, [&](int64_t, int64_t lo, int64_t hi) {
            // The row and the value buffer are local to the piece because load() and fill()
            // overwrite them; the table is only read. Threads write to different observations, so
            // their cells don't overlap.
            rv_row row(t);
            std::vector<double> val(cols.size());
            dsadf* ds = ds_current;
            // lo and hi count from 0 within the chunk and o0 counts from 1, so the sum is the
            // observation number.
            for (int64_t o = o0 + lo; o < o0 + hi; ++o) {
                const bool in = o >= first && o <= last;
                if (in) {
                    row.load(o);
                    row.fill(cols, val.data());
                } else {
                    std::fill(val.begin(), val.end(), MV_SYS);
                }
                const auto obs = static_cast<uint32_t>(o);
                // Columns with the same text share a target, so its cell is written more than
                // once, by the same thread and with the same value.
                for (size_t j = 0; j < cols.size(); ++j) {
                    char* cell = ds_cell_ptr(ds, vars[j], obs);
                    // Doubles are stored directly; other types go through the encoder, which needs
                    // the type to write the value in the cell's own form.
                    if (types[j] == ST_DOUBLE) ds_detail::store_double(cell, val[j]);
                    else ds_cell_encode_num(types[j], val[j], cell);
                }
            }
        });
        o0 += n;
    }
    rv_raise_perm(env);
    return 0;
}

int32_t fv_revar_cleanup(int32_t rc, int32_t from)
{
    // from is the last variable to leave alone: with 5, clearing starts at variable 6, and a
    // negative from counts as 0. Once cleared, these variables no longer answer a lookup for the
    // text they stood for.
    for (int32_t v = std::max(from, 0) + 1; v <= static_cast<int32_t>(ds_K); ++v) {
        dm_char_set(rv_name_of(v), "fvrevar", "");
        dm_char_set(rv_name_of(v), "tsrevar", "");
    }
    // Results of the clearing calls are ignored, so the command's own code reaches the caller
    // unchanged.
    return rc;
}

}  // namespace fvl
