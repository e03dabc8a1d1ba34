// Column names and temporaries for the columns of factor-variable tables.
#include "matrix/fv_revar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/temp_names.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "interp/names.h"
#include "interp/tsops.h"
#include "matrix/fv_cols.h"
#include "matrix/fv_sample.h"

namespace fvl {

namespace {

// Longest text fv_find_revar looks up. A longer one is never matched, so temp_for makes a new
// variable for it at each call.
constexpr size_t kTagMax = 150;

// Variable numbers start at 1 and names lie 129 bytes apart, so variable 3 begins at byte 258. v
// must be at least 1.
const char* name_of(int32_t v) { return ds_nam + 129 * static_cast<size_t>(v - 1); }

// The terminator must fit too: a size of 5 takes at most 4 characters. A longer text gives 1000
// and leaves buf as it was.
int32_t copy_out(const std::string& text, char* buf, size_t size)
{
    if (size == 0 || text.size() >= size) return 1000;
    memcpy(buf, text.c_str(), text.size() + 1);
    return 0;
}

void raise_perm(fv_revar_env& env)
{
    if (env.perm && *env.perm < static_cast<int32_t>(ds_K)) *env.perm = static_cast<int32_t>(ds_K);
}

// A new variable of the type under the next free name; its number in *v.
int32_t new_temp(uint16_t type, fv_revar_env& env, int32_t* v)
{
    char name[DS_NAME_SIZE];
    if (env.stub && *env.stub) {
        // The counter goes up before each try and stays in env, so later calls carry on from the
        // last name used: with stub "t" and counter 4, t5 is tried first, then t6 if t5 exists.
        for (;;) {
            util_poll_tick();
            if (break_flag) return break_flag;
            ++env.counter;
            snprintf(name, sizeof name, "%s%u", env.stub, env.counter);
            if (syn_var_index(name) == 0) break;
        }
    } else {
        util_tempname_new(name);
    }
    // The new variable is taken to be the last one, so ds_K is its number right after this call.
    if (int32_t rc = syn_newvar(name, type)) return rc;
    *v = static_cast<int32_t>(ds_K);
    return 0;
}

// Stores value(obs) over the range and missing elsewhere.
template <class F> int32_t fill(int32_t v, const fv_revar_env& env, F value)
{
    const int64_t n = static_cast<int64_t>(ds_N);
    const int64_t first = std::max<int64_t>(env.first, 1);
    // A last of 0 or less means up to the final observation. With 10 observations, first 0 and
    // last 20 give 1 to 10.
    const int64_t last = env.last > 0 ? std::min<int64_t>(env.last, n) : n;
    const auto var = static_cast<uint32_t>(v);
    // Every observation is written, not just the range, so a reused temporary keeps no values from
    // an earlier fill.
    for (int64_t o = 1; o <= n; ++o) {
        if ((o & 0xffff) == 0) {
            util_poll_events();
            if (break_flag) return break_flag;
        }
        double x = o >= first && o <= last ? value(o) : MV_SYS;
        ds_set_num(ds_current, var, static_cast<uint32_t>(o), x);
    }
    return 0;
}

void copy_format(int32_t to, int32_t from)
{
    if (from < 1 || static_cast<uint32_t>(from) > ds_K) return;
    memcpy(ds_fmt + static_cast<size_t>(to - 1) * DS_FMT_SIZE, ds_fmt + static_cast<size_t>(from - 1) * DS_FMT_SIZE,
           DS_FMT_SIZE);
}

// The temporary tagged text (reused and filled again) or a new one of the
// type; fill_fn gives the values.
template <class F>
int32_t temp_for(const std::string& text, const char* tag, uint16_t type, int32_t format_from, char* name,
                 size_t size, fv_revar_env& env, F value)
{
    char found[DS_NAME_SIZE];
    // A variable already tagged with this text keeps its storage type and format; only its values
    // are computed again.
    int32_t v = fv_find_revar(found, sizeof found, text.c_str());
    const bool made = v == 0;
    if (made) {
        if (int32_t rc = new_temp(type, env, &v)) return rc;
        copy_format(v, format_from);
    }
    if (int32_t rc = fill(v, env, value)) return rc;
    // The tag is set only after the fill has succeeded, so a new variable left half filled by a
    // break is not found later as a finished one.
    if (made)
        if (int32_t rc = dm_char_set(name_of(v), tag, text.c_str())) return rc;
    raise_perm(env);
    return copy_out(name_of(v), name, size);
}

// The member text of a factor at level index i (algorithm of compact names).
std::string level_mark(const fv_fvar* f, int32_t i, int omitted)
{
    const int32_t v = f->levels && i >= 0 && i < f->nlevels ? f->levels[i] : 0;
    const int32_t b = f->base_value;
    std::string s = std::to_string(v);
    // With levels 1, 2, 3 and base 2 the marks are "1.", "2b." and "3.", or "3o." when omitted.
    // The base test comes before the omitted one, so an omitted base is still "2b.". With base
    // value -1 the first level is marked "1bn.", or "1bno." when omitted.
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
    if (!text || strlen(text) > kTagMax) return 0;
    // Room for one character beyond kTagMax and the terminator, so a longer tag cut to this size
    // still differs from every text accepted above.
    char tag[kTagMax + 2];
    for (int32_t v = 1; v <= static_cast<int32_t>(ds_K); ++v) {
        for (const char* kind : {"tsrevar", "fvrevar"}) {
            dm_char_get_n(name_of(v), kind, tag, sizeof tag);
            if (strcmp(tag, text) == 0) {
                snprintf(name, size, "%s", name_of(v));
                return v;
            }
        }
    }
    return 0;
}

int32_t fv_tsop_temp(const syn_tsop* op, int32_t var, char* name, size_t size, fv_revar_env& env)
{
    // var must be at least 1, since its type is read without a test; the callers here check
    // typed_var first.
    const std::string text = syn_tsvar_text(op, var);
    const uint16_t type = syn_tsop_storage(ds_typ[var - 1], op);
    return temp_for(text, "tsrevar", type, var, name, size, env,
                    [op, var](int64_t o) { return syn_tsop_value(op, var, o); });
}

int32_t fv_svar_name(const fv_svar* s, char* name, size_t size, fv_revar_env& env)
{
    // Only a record with an operator needs a temporary; otherwise the record's own name is
    // returned and no variable is made.
    if (s->has_op && s->typed_var > 0) return fv_tsop_temp(&s->op, s->typed_var, name, size, env);
    return copy_out(obj_name(s), name, size);
}

int32_t fv_fvar_name(const fv_fvar* f, char* name, size_t size, fv_revar_env& env)
{
    if (f->has_op && f->typed_var > 0) return fv_tsop_temp(&f->op, f->typed_var, name, size, env);
    return copy_out(obj_name(f), name, size);
}

int32_t fv_col_name(const fv_toc* t, int32_t i, char* buf, size_t size, fv_revar_env& env)
{
    if (size) buf[0] = '\0';
    // i counts from 0. A table not yet expanded or a column out of range is no error: the name is
    // empty and the result 0.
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
        text = level_mark(f, c->level, o) + nm;
        break;
    }
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(c->term->rec);
        for (int32_t j = 0; j < r->nfvars; ++j) {
            if (int32_t rc = fv_fvar_name(r->fvars[j], nm, sizeof nm, env)) return rc;
            // Each cell has 8 slots of level indexes, one per factor member, so member 1 of cell 2
            // is at 17.
            int32_t l = r->cell_ilevels && c->level < r->ncells ? r->cell_ilevels[8 * c->level + j] : 0;
            text += (j ? "#" : "") + level_mark(r->fvars[j], l, o) + nm;
        }
        // Continuous members follow the factors, as in "1b.a#2.b#c.x". Without factor members the
        // text is still empty here, so the first one gets no "#".
        for (int32_t j = 0; j < r->nsvars; ++j) {
            if (int32_t rc = fv_svar_name(r->svars[j], nm, sizeof nm, env)) return rc;
            text += std::string(text.empty() ? "" : "#") + (o ? "co." : "c.") + nm;
        }
        break;
    }
    default: {
        if (int32_t rc = fv_term_text(t, i, buf, size, 0, 0)) return rc;
        raise_perm(env);
        return 0;
    }
    }
    raise_perm(env);
    return copy_out(text, buf, size);
}

int32_t fv_col_temp(const fv_toc* t, int32_t i, char* name, size_t size, fv_revar_env& env)
{
    if (size) name[0] = '\0';
    if (!t || t->state < FVS_EXPANDED || i < 0 || i >= t->ncols) return 0;
    const fv_col* c = t->cols[i];
    char text[512];
    if (int32_t rc = fv_term_text(t, i, text, sizeof text, 1, 1)) return rc;
    // Byte storage stays for factor columns and for interactions without continuous members.
    uint16_t type = ST_BYTE;
    int32_t format_from = 0;
    const char* tag = "fvrevar";
    switch (c->term->kind) {
    case FVT_VAR: {
        const auto* s = static_cast<const fv_svar*>(c->term->rec);
        // A plain variable that is not omitted serves as its own column, so no copy is made.
        if (!s->has_op && !c->omitted && s->var > 0) return copy_out(obj_name(s), name, size);
        const int32_t v = s->typed_var > 0 ? s->typed_var : s->var;
        type = v > 0 ? syn_tsop_storage(ds_typ[v - 1], s->has_op ? &s->op : nullptr) : static_cast<uint16_t>(ST_BYTE);
        format_from = v;
        tag = "tsrevar";
        break;
    }
    case FVT_INTER: {
        const auto* r = static_cast<const fv_iterm*>(c->term->rec);
        // A single continuous member decides the storage type; a product of several is kept in
        // double.
        if (r->nsvars == 1) {
            const fv_svar* s = r->svars[0];
            const int32_t v = s->typed_var > 0 ? s->typed_var : s->var;
            type = v > 0 ? syn_tsop_storage(ds_typ[v - 1], s->has_op ? &s->op : nullptr) : static_cast<uint16_t>(ST_DOUBLE);
        } else if (r->nsvars > 1) {
            type = ST_DOUBLE;
        }
        break;
    }
    case FVT_LATENT: type = ST_DOUBLE; break;
    default: break;
    }
    return temp_for(text, tag, type, format_from, name, size, env,
                    [t, i](int64_t o) { return fv_term_value(t, i, o); });
}

int32_t fv_revar_cleanup(int32_t rc, int32_t from)
{
    // from is the number of leading variables to leave alone: from 5 with 8 variables clears the
    // tags of 6, 7 and 8. The variables stay, but fv_find_revar no longer finds them. rc is handed
    // back unchanged, so the call can stand in a return statement.
    for (int32_t v = std::max(from, 0) + 1; v <= static_cast<int32_t>(ds_K); ++v) {
        dm_char_set(name_of(v), "fvrevar", "");
        dm_char_set(name_of(v), "tsrevar", "");
    }
    return rc;
}

}  // namespace fvl
