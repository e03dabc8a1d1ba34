// Stripe name records: the operator table, finding and creating plain,
// error, factor, latent and interaction records with their level and cell
// arrays, the base cells of interactions, finishing, and the few
// record-level operations (equation values, balanced copies, freeing).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/missing.h"
#include "core/output.h"
#include "matrix/stripes/stripes.h"
#include "matrix/stripes/stripes_pool.h"

using namespace ms_pool;

namespace {

// Level arrays grow by this many entries. Cell arrays grow by steps of the same size, so their
// capacities stay multiples of 32 as well and the doubles behind the ints keep an offset divisible
// by 8.
constexpr int32_t LEVEL_STEP = 32;
// Bytes per level: two ints (value and vs) and two doubles (the mean and a second statistic). The
// four are separate arrays of cap entries, not a struct per level.
constexpr int64_t LEVEL_ENTRY = 2 * sizeof(int32_t) + 2 * sizeof(double);
// Bytes per unit of cell capacity: one int and two doubles. The capacity counts ints, and a cell
// uses one int per factor, so the two double arrays are longer than the number of cells needs.
constexpr int64_t CELL_ENTRY = sizeof(int32_t) + 2 * sizeof(double);

ms_fterm* fterm(const ms_stripe* s, int32_t r) { return at<ms_fterm>(s, rec(s, r)->detail); }
ms_iterm* iterm(const ms_stripe* s, int32_t r) { return at<ms_iterm>(s, rec(s, r)->detail); }
ms_lterm* lterm(const ms_stripe* s, int32_t r) { return at<ms_lterm>(s, rec(s, r)->detail); }

int32_t* level_values(const ms_stripe* s, const ms_fterm* f) { return at<int32_t>(s, f->block); }
int32_t* level_vs(const ms_stripe* s, const ms_fterm* f) { return at<int32_t>(s, f->block) + f->cap; }
// The means follow the two int arrays. With cap 32 the values start at byte 0, vs at 128, the
// means at 256 and the second statistic at 512, 768 bytes in all. Each offset depends on cap, so
// cap and the layout must change together.
double* level_means(const ms_stripe* s, const ms_fterm* f)
{
    return reinterpret_cast<double*>(at<char>(s, f->block) + 8 * static_cast<int64_t>(f->cap));
}
int32_t* cells(const ms_stripe* s, const ms_iterm* t) { return at<int32_t>(s, t->block); }
// Only one int array comes first here, so with cap 32 the means start at byte 128 and the second
// statistic at 384.
double* cell_means(const ms_stripe* s, const ms_iterm* t)
{
    return reinterpret_cast<double*>(at<char>(s, t->block) + 4 * static_cast<int64_t>(t->cap));
}

bool in_range(const ms_stripe* s, int32_t r) { return s && r >= 0 && r < s->n_namerecs; }

bool is_kind(const ms_stripe* s, int32_t r, uint32_t kind) { return in_range(s, r) && rec(s, r)->kind == kind; }

// The first hashed record of (kind, op, name) that accept() takes, or -1.
template <class F> int32_t probe(const ms_stripe* s, uint32_t kind, const char* op, const char* name, F accept)
{
    // Records without a name are not looked up by hash, so an empty name ends here rather than
    // matching one of them.
    if (!s || s->hash_off < 0 || !name || !*name) return -1;
    const int32_t* t = hash(s);
    const char* b = base(s);
    const auto* recs = reinterpret_cast<const ms_namerec*>(b + s->rec_off);
    const auto slots = static_cast<uint32_t>(s->hash_slots);
    // Linear probing: a negative slot ends the chain, so the table must keep at least one free
    // slot or a missing name would loop forever. The pointers above are held across the loop, so
    // accept must not allocate from the pool.
    for (uint32_t k = key(kind, op, name) % slots; t[k] >= 0; k = (k + 1) % slots) {
        const ms_namerec& x = recs[t[k]];
        if (x.kind == kind && strcmp(b + x.op, op ? op : "") == 0 && strcmp(b + x.name, name) == 0 && accept(t[k]))
            return t[k];
    }
    return -1;
}

// The pool offset of an operator text, added to the operator table when
// new: 0 for none, -1 without memory.
int32_t op_offset(ms_stripe* s, const char* op)
{
    // Offset 0 stands for no operator. probe compares the text at that offset with "" when op is
    // null, so offset 0 must read as an empty string.
    if (!op || !*op) return 0;
    const int32_t k = ms_find_op(s, op);
    if (k >= 0) return at<int32_t>(s, s->op_off)[k];
    // On success the new operator is the last in the table, which is why its offset is read from
    // n_ops - 1.
    if (ms_intern_op(s, op)) return -1;
    return at<int32_t>(s, s->op_off)[s->n_ops - 1];
}

// A new record of kind with its operator and name: its index or -1.
int32_t make_rec(ms_stripe* s, uint32_t kind, const char* op, const char* name)
{
    // Both texts are stored before the record is made, so a failure in either leaves no
    // half-filled record behind.
    const int32_t op_off = op_offset(s, op);
    if (op_off < 0) return -1;
    const int32_t name_off = add(s, name);
    if (name_off < 0) return -1;
    // The last argument is false for an empty name, in step with probe, which refuses such names.
    const int32_t r = new_rec(s, kind, op_off, name_off, kind <= MS_TERM_LATENT && *name);
    if (r >= 0 && *name) ++s->n_names;
    return r;
}

// Prints the text at error level and hands back 198, so a caller can report and return in one
// statement.
int32_t say(const char* text)
{
    out_level_scope lv(OUT_ERROR);
    out_text(text);
    return 198;
}

}  // namespace

// ---- Operator table ---------------------------------------------------------------------

int32_t ms_intern_op(ms_stripe* s, const char* text)
{
    if (!s) return 950;
    // The table starts with 4 entries and then grows by one (5, 6, ...), each time into a new
    // block. op_off changes only after the copy, so a failed allocation leaves the old table in
    // use.
    if (s->op_off < 0 || s->n_ops >= s->op_cap) {
        const int32_t cap = std::max(4, s->op_cap + 1);
        const int32_t table = alloc(s, cap * static_cast<int64_t>(sizeof(int32_t)));
        if (table < 0) return 950;
        // base(s) is read after alloc, since an allocation may move the pool. Offsets stay valid
        // across it, pointers do not.
        if (s->n_ops > 0) memcpy(base(s) + table, base(s) + s->op_off, s->n_ops * sizeof(int32_t));
        s->op_off = table;
        s->op_cap = cap;
    }
    char cut[MS_OP_MAX + 1];
    // Text longer than MS_OP_MAX is cut here. Duplicates are not looked for either: op_offset
    // calls ms_find_op first.
    snprintf(cut, sizeof cut, "%s", text ? text : "");
    const int32_t off = add(s, cut);
    if (off < 0) return 950;
    // The count rises only once the text is stored, so each entry below n_ops is a usable offset.
    at<int32_t>(s, s->op_off)[s->n_ops++] = off;
    return 0;
}

int32_t ms_find_op(const ms_stripe* s, const char* text)
{
    if (!s || !text || !*text || s->op_off < 0) return -1;
    const int32_t* t = at<int32_t>(s, s->op_off);
    const char* b = base(s);
    for (int32_t k = 0; k < s->n_ops; ++k)
        if (strcmp(b + t[k], text) == 0) return k;
    return -1;
}

// ---- Finding -------------------------------------------------------------------------------

namespace {

// The abbreviation scan over the records of one kind: the exact match, else
// the one partial match, -2 for two or more, -1 for none.
template <class F> int32_t scan_abbrev(const ms_stripe* s, uint32_t kind, const char* op, const char* name, F accept)
{
    if (!s || !name || !*name || s->rec_off < 0) return -1;
    const size_t n = strlen(name);
    int32_t partial = -1, partials = 0;
    for (int32_t r = 0; r < s->n_namerecs; ++r) {
        const ms_namerec* x = rec(s, r);
        if (x->kind != kind || !same(str(s, x->op), op) || !accept(r)) continue;
        const char* have = str(s, x->name);
        const size_t m = strlen(have);
        // An exact match returns at once, even after several partial ones were counted, so a full
        // name is not ambiguous with its own extensions.
        if (m == n && memcmp(have, name, n) == 0) return r;
        // The shorter text must be a prefix of the longer, whichever side it is on: "pri" matches
        // a record "price", and "prices" matches it too. Equal lengths that differ are no match.
        if (m != n && memcmp(have, name, std::min(m, n)) == 0) {
            if (partial < 0) partial = r;
            ++partials;
        }
    }
    return partials > 1 ? -2 : partial;
}

}  // namespace

int32_t ms_find_sterm(const ms_stripe* s, const char* op, const char* name, int abbrev)
{
    if (abbrev) return scan_abbrev(s, MS_TERM_NAME, op, name, [](int32_t) { return true; });
    return probe(s, MS_TERM_NAME, op, name, [](int32_t) { return true; });
}

int32_t ms_find_eterm(const ms_stripe* s, const char* op, const char* name)
{
    return probe(s, MS_TERM_ERROR, op, name, [](int32_t) { return true; });
}

int32_t ms_find_fterm(const ms_stripe* s, const char* op, const char* name, int32_t coding, int abbrev)
{
    // Above version 1400 the coding is part of a factor's identity, so the same variable can have
    // one record per coding. At 1400 or below, or with a negative coding, operator and name alone
    // decide.
    const bool by_coding = coding >= 0 && ms_user_version() > 1400;
    auto accept = [&](int32_t r) { return !by_coding || fterm(s, r)->coding == coding; };
    if (abbrev) return scan_abbrev(s, MS_TERM_FACTOR, op, name, accept);
    return probe(s, MS_TERM_FACTOR, op, name, accept);
}

int32_t ms_find_latent(const ms_stripe* s, const char* op, const char* name, const char* const* members,
                       int32_t count, int eflag)
{
    // The e flag is compared too: e.M1[s] is the error term of M1[s], not
    // the same element, and one record cannot write both.
    int32_t found = -1, n = 0;
    // accept returns false even on a match, so probe walks the whole chain and its own result is
    // ignored; found and n carry the answer.
    probe(s, MS_TERM_LATENT, op, name, [&](int32_t r) {
        const ms_lterm* l = lterm(s, r);
        // Members are compared position by position, so the same members in another order are a
        // different latent record.
        if (l->n_levels != count || l->eflag != (eflag ? 1 : 0)) return false;
        for (int32_t k = 0; k < count; ++k)
            if (strcmp(str(s, l->levels[k]), members[k]) != 0) return false;
        if (found < 0) found = r;
        ++n;
        return false;  // go on: two or more are ambiguous
    });
    return n > 1 ? -2 : found;
}

int32_t ms_find_level(const ms_stripe* s, int32_t r, int32_t value, int32_t vs)
{
    if (!is_kind(s, r, MS_TERM_FACTOR)) return -1;
    const ms_fterm* f = fterm(s, r);
    if (f->block < 0) return -1;
    const int32_t* v = level_values(s, f);
    const int32_t* w = level_vs(s, f);
    // At version 1400 or below a negative vs matches any entry with the value. Above it vs must be
    // equal, negative or not: a level stored as value 3 with vs 1 is then not found by value 3
    // with vs -1.
    const bool any_vs = vs < 0 && ms_user_version() <= 1400;
    for (int32_t k = 0; k < f->n_levels; ++k)
        if (v[k] == value && (any_vs || w[k] == vs)) return k;
    return -1;
}

namespace {

// Whether interaction record r holds exactly these members, each matched
// once, in any order.
bool same_members(const ms_stripe* s, int32_t r, const int32_t* fs, int32_t nf, const int32_t* vs, int32_t nv,
                  const int32_t* ls, int32_t nl)
{
    const ms_iterm* t = iterm(s, r);
    if (t->n_factor != nf || t->n_var != nv || t->n_latent != nl) return false;
    auto cover = [](const int32_t* want, const int32_t* have, int32_t n) {
        // Marking matches as used makes repeats count. Wanting {a, a, b} against {a, b, b}, the
        // second a finds no unused partner and the answer is false, though both hold the same
        // distinct members.
        bool used[MS_MEMBERS] = {};
        for (int32_t a = 0; a < n; ++a) {
            int32_t b = 0;
            while (b < n && (used[b] || have[b] != want[a])) ++b;
            if (b == n) return false;
            used[b] = true;
        }
        return true;
    };
    return cover(fs, t->factor, nf) && cover(vs, t->var, nv) && cover(ls, t->latent, nl);
}

// The member records of an interaction spec, each found exactly: false
// when one is missing.
struct members {
    int32_t f[MS_MEMBERS], v[MS_MEMBERS], l[MS_MEMBERS];
};

bool find_members(const ms_stripe* s, const ms_spec* spec, members* m)
{
    // The coding goes into the lookup, so above version 1400 a factor recorded only under another
    // coding counts as missing.
    for (int32_t j = 0; j < spec->n_factor; ++j)
        if ((m->f[j] = ms_find_fterm(s, spec->factor[j].op, spec->factor[j].name, spec->coding[j])) < 0) return false;
    for (int32_t j = 0; j < spec->n_var; ++j) {
        const ms_vpart& v = spec->var[j];
        m->v[j] = spec->v_err[j] ? ms_find_eterm(s, v.op, v.name) : ms_find_sterm(s, v.op, v.name);
        if (m->v[j] < 0) return false;
    }
    for (int32_t j = 0; j < spec->n_latent; ++j) {
        const ms_lpart& l = spec->latent[j];
        const char* names[MS_MEMBERS];
        for (int32_t k = 0; k < l.n_levels; ++k) names[k] = l.levels[k];
        // An ambiguous latent (-2) is treated like a missing one, since just a result of 0 or more
        // is accepted.
        if ((m->l[j] = ms_find_latent(s, l.op, l.name, names, l.n_levels, spec->l_err[j])) < 0) return false;
    }
    return true;
}

}  // namespace

bool ms_inter_exists(const ms_stripe* s, int32_t first, int32_t end, const int32_t* factors, int32_t nf,
                     const int32_t* vars, int32_t nv, const int32_t* latents, int32_t nl)
{
    if (!s) return false;
    first = std::max(first, 0);
    // Elements beyond n_elem are not in use, and callers may pass the capacity as the end.
    end = std::min(end, s->n_elem);
    const int32_t total = nf + nv + nl;
    // With no members left there is nothing to look for. ms_find_base_cells gets here once every
    // factor of a pure factor interaction is chosen.
    if (total == 0) return false;
    const int32_t one = nf ? factors[0] : nv ? vars[0] : latents[0];
    for (int32_t i = first; i < end; ++i) {
        const int32_t r = elems(s)[i].namerec;
        if (r < 0) continue;
        // A single member is not stored as an interaction: its element points straight at the
        // factor, variable or latent record. Taking A out of A#B therefore means looking for an
        // element whose record is B itself.
        if (total == 1) {
            if (r == one) return true;
        } else if (rec(s, r)->kind == MS_TERM_INTER && same_members(s, r, factors, nf, vars, nv, latents, nl)) {
            return true;
        }
    }
    return false;
}

int32_t ms_find_inter(const ms_stripe* s, const ms_spec* spec)
{
    members m;
    // If a member has no record yet, no interaction can hold it, so the scan is skipped.
    if (!s || !find_members(s, spec, &m)) return -1;
    const bool v15 = ms_user_version() > 1400;
    for (int32_t r = 0; r < s->n_namerecs; ++r) {
        if (rec(s, r)->kind != MS_TERM_INTER) continue;
        if (!same_members(s, r, m.f, spec->n_factor, m.v, spec->n_var, m.l, spec->n_latent)) continue;
        const ms_iterm* t = iterm(s, r);
        if (v15) {
            // Above version 1400 a spec with a separator and one without are different
            // interactions, even with equal members.
            if ((t->any_sep != 0) != (spec->any_sep != 0)) continue;
            bool agree = true;
            // With separators, factors and marks must agree by position up to and including the
            // first separated factor; the rest may come in any order. For sep {0, 1, 0, 0} the
            // first two factors are fixed, while the last two may be swapped, as same_members has
            // already matched the sets.
            for (int32_t j = 0; t->any_sep && j < spec->n_factor && agree; ++j) {
                agree = t->sep[j] == spec->sep[j] && t->factor[j] == m.f[j];
                if (spec->sep[j]) break;
            }
            if (!agree) continue;
        }
        return r;
    }
    return -1;
}

// ---- Records ---------------------------------------------------------------------------------

int32_t ms_name_slot_new(ms_stripe* s)
{
    if (!s) return 950;
    // The slot has neither operator nor name and is not hashed, so name lookups miss it until
    // ms_set_term_name gives it a name and rehashes.
    return new_rec(s, MS_TERM_NAME, 0, 0, false) < 0 ? 950 : 0;
}

int32_t ms_intern_sterm(ms_stripe* s, const char* op, const char* name, int32_t* r)
{
    // The lengths are checked before the lookup, so an oversized text is refused without adding
    // anything to the pool.
    if (strlen(op ? op : "") > MS_OP_MAX || strlen(name) > MS_SPEC_NAME_MAX) return err_name(1, name);
    *r = ms_find_sterm(s, op, name);
    if (*r >= 0) return 0;
    *r = make_rec(s, MS_TERM_NAME, op, name);
    return *r < 0 ? 950 : 0;
}

int32_t ms_intern_eterm(ms_stripe* s, const char* op, const char* name, int32_t* r)
{
    if (strlen(op ? op : "") > MS_OP_MAX || strlen(name) > MS_SPEC_NAME_MAX) return err_name(1, name);
    *r = ms_find_eterm(s, op, name);
    if (*r >= 0) return 0;
    *r = make_rec(s, MS_TERM_ERROR, op, name);
    return *r < 0 ? 950 : 0;
}

// Adds a level without looking for a duplicate; ms_intern_level searches first. The level's index
// is its position, and interaction cells store that index, so levels must not be reordered.
int32_t ms_level_append(ms_stripe* s, int32_t r, int32_t value, int32_t vs)
{
    if (!is_kind(s, r, MS_TERM_FACTOR)) return 950;
    ms_fterm* f = fterm(s, r);
    if (f->block < 0 || f->n_levels >= f->cap) {
        const int32_t cap = f->cap, n = cap + LEVEL_STEP;
        const int32_t block = f->block;
        // If nothing was allocated after the block, only the extra 32 entries are requested. For a
        // block at 1000 with cap 32 the end is 1000 + 32 * 24 = 1768, and that must equal the
        // pool's used size.
        const bool at_end = block >= 0 && block + cap * LEVEL_ENTRY == ms_pool::used(s);
        const int32_t grown = alloc(s, (at_end ? LEVEL_STEP : n) * LEVEL_ENTRY);
        if (grown < 0) return 950;
        char* b = base(s);
        // Both pointers are taken after alloc, because the pool may have moved; block and grown
        // are offsets and remain good.
        f = fterm(s, r);
        const auto mv = [&](int32_t to_block, int64_t to, int64_t from, int64_t len) {
            memmove(b + to_block + to, b + block + from, static_cast<size_t>(len));
        };
        if (at_end) {
            // The block ends the pool: it grows in place, each array moved
            // up from the last, the new entries zeroed.
            mv(block, 16LL * n, 16LL * cap, 8LL * cap);
            memset(b + block + 16LL * n + 8LL * cap, 0, 8 * static_cast<size_t>(n - cap));
            // The order matters. Going from cap 32 to 64, the means move from byte 256 to 512,
            // exactly where the second statistic stood until it moved to 1024. Moving the means
            // first would overwrite it.
            mv(block, 8LL * n, 8LL * cap, 8LL * cap);
            memset(b + block + 8LL * n + 8LL * cap, 0, 8 * static_cast<size_t>(n - cap));
            mv(block, 4LL * n, 4LL * cap, 4LL * cap);
            memset(b + block + 4LL * n + 4LL * cap, 0, 4 * static_cast<size_t>(n - cap));
            // The values stay where they are, but the 128 bytes behind them still hold the old vs
            // array, so they are cleared.
            memset(b + block + 4LL * cap, 0, 4 * static_cast<size_t>(n - cap));
        } else {
            // A factor without levels has no block yet, so there is nothing to copy.
            if (block >= 0) {
                mv(grown, 0, 0, 4LL * cap);
                mv(grown, 4LL * n, 4LL * cap, 4LL * cap);
                mv(grown, 8LL * n, 8LL * cap, 8LL * cap);
                mv(grown, 16LL * n, 16LL * cap, 8LL * cap);
            }
            // The record is switched to the new block after the copy. The old block's bytes are
            // not handed back to the pool here.
            f->block = grown;
        }
        // This must precede the writes below, since level_vs uses cap to find its array.
        f->cap = n;
    }
    level_values(s, f)[f->n_levels] = value;
    level_vs(s, f)[f->n_levels] = vs;
    ++f->n_levels;
    return 0;
}

// Finds or creates the factor record, then the level in it, and last applies coding and base. r
// receives the record and index the level's position; both may already be written when an error is
// returned.
int32_t ms_intern_level(ms_stripe* s, int32_t coding, int base_flag, int32_t value, int32_t vs, const char* op,
                        const char* name, int32_t* r, int32_t* index)
{
    *r = ms_find_fterm(s, op, name, coding);
    if (*r >= 0) {
        // Conflicts are found before anything changes, so a refused level
        // leaves the stripe as it was.
        const ms_fterm* f = fterm(s, *r);
        // A coding of 0 means none and conflicts with nothing. Above version 1400 the lookup
        // already matched a nonnegative coding, so this can fire for such a coding only at 1400 or
        // below.
        if (coding && f->coding && f->coding != coding) return say("conflicting coding operators detected\n");
        // Just a flag of exactly 1 sets a base, and naming the same base again is accepted.
        if (base_flag == 1 && f->base >= 0 && f->base != value) return say("too many base levels specified\n");
    } else {
        if (!name || !*name) return err_name(1, "");
        if (strlen(op ? op : "") > MS_OP_MAX || strlen(name) > MS_FNAME_MAX) return err_name(1, name);
        *r = make_rec(s, MS_TERM_FACTOR, op, name);
        const int32_t detail = *r < 0 ? -1 : alloc(s, sizeof(ms_fterm));
        if (detail < 0) return 950;
        rec(s, *r)->detail = detail;
        ms_fterm* f = fterm(s, *r);
        // -1 marks no level block and no chosen base. Capacity, level count and coding are not set
        // here, so this counts on alloc giving zeroed memory.
        f->block = -1;
        f->base = -1;
        ++s->n_factor;
    }
    *index = ms_find_level(s, *r, value, vs);
    if (*index < 0) {
        if (ms_level_append(s, *r, value, vs)) return 950;
        *index = fterm(s, *r)->n_levels - 1;
    }
    // Taken again because appending the level may have moved the pool.
    ms_fterm* f = fterm(s, *r);
    // The first nonzero coding and the first base stay; conflicting later ones were refused above.
    if (coding && !f->coding) f->coding = coding;
    if (base_flag == 1 && f->base < 0) f->base = value;
    return 0;
}

int32_t ms_intern_latent(ms_stripe* s, int eflag, const char* op, const char* name, const char* const* members,
                         int32_t count, int32_t* r)
{
    *r = ms_find_latent(s, op, name, members, count, eflag);
    if (*r >= 0) return 0;
    if (!name || !*name) return err_name(1, "");
    // The record holds at most MS_MEMBERS level offsets, so a longer list must be turned away
    // before the copy.
    if (count > MS_MEMBERS) return say("too many level variables specified\n");
    *r = make_rec(s, MS_TERM_LATENT, op, name);
    const int32_t detail = *r < 0 ? -1 : alloc(s, sizeof(ms_lterm));
    if (detail < 0) return 950;
    rec(s, *r)->detail = detail;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t off = add(s, members[k]);
        if (off < 0) return 950;
        // The record is located anew for each member, because storing the text may move the pool.
        lterm(s, *r)->levels[k] = off;
    }
    ms_lterm* l = lterm(s, *r);
    l->eflag = eflag ? 1 : 0;
    l->n_levels = count;
    ++s->n_latent;
    return 0;
}

// The bases and codings a spec would give its factor records, checked
// against the records and each other before any change.
int32_t ms_pool::check_marks(const ms_stripe* s, const ms_spec* spec)
{
    // Holds the state each distinct variable would reach if the spec were applied, so that clashes
    // inside one spec show up too.
    struct seen {
        const char *op, *name;
        int32_t coding, base;
    } seen_vars[MS_MEMBERS];
    int32_t n = 0;
    const bool v15 = ms_user_version() > 1400;
    for (int32_t j = 0; j < spec->n_factor; ++j) {
        const ms_fpart& p = spec->factor[j];
        int32_t k = 0;
        // A repeated variable shares one entry. Above version 1400 a different coding makes a
        // separate entry, as it would make a separate record.
        while (k < n && !(same(seen_vars[k].op, p.op) && strcmp(seen_vars[k].name, p.name) == 0 &&
                          (!v15 || seen_vars[k].coding == spec->coding[j])))
            ++k;
        if (k == n) {
            const int32_t r = ms_find_fterm(s, p.op, p.name, spec->coding[j]);
            // The entry starts from the existing record's marks, or from no coding and no base
            // when there is none.
            seen_vars[n++] = {p.op, p.name, r >= 0 ? fterm(s, r)->coding : 0, r >= 0 ? fterm(s, r)->base : -1};
        }
        seen& v = seen_vars[k];
        if (spec->coding[j] && v.coding && v.coding != spec->coding[j])
            return say("conflicting coding operators detected\n");
        if (spec->coding[j]) v.coding = spec->coding[j];
        if (spec->base[j] == 1) {
            // If x occurs twice with flag 1 at levels 2 and 3, the first pass sets base 2 and the
            // second returns 198, although no record has a base yet.
            if (v.base >= 0 && v.base != p.level) return say("too many base levels specified\n");
            v.base = p.level;
        }
    }
    return 0;
}

int32_t ms_intern_inter(ms_stripe* s, const ms_spec* spec, int32_t* r, int32_t* cell)
{
    // ms_intern_level checks one factor at a time, so without this pass a conflict in the second
    // factor would be found after the first had been added.
    if (int32_t rc = ms_pool::check_marks(s, spec)) return rc;
    *r = ms_find_inter(s, spec);
    // The factor levels, found or appended, in the parsed element's order.
    int32_t frec[MS_MEMBERS], flev[MS_MEMBERS];
    // This runs even when the interaction exists, since the spec may bring a new level, a base or
    // a coding.
    for (int32_t j = 0; j < spec->n_factor; ++j) {
        const ms_fpart& p = spec->factor[j];
        if (int32_t rc = ms_intern_level(s, spec->coding[j], spec->base[j], p.level, spec->vs[j], p.op, p.name,
                                         &frec[j], &flev[j]))
            return rc;
    }
    if (*r < 0) {
        int32_t vrec[MS_MEMBERS], lrec[MS_MEMBERS];
        for (int32_t j = 0; j < spec->n_var; ++j) {
            const ms_vpart& v = spec->var[j];
            if (int32_t rc = spec->v_err[j] ? ms_intern_eterm(s, v.op, v.name, &vrec[j])
                                            : ms_intern_sterm(s, v.op, v.name, &vrec[j]))
                return rc;
        }
        for (int32_t j = 0; j < spec->n_latent; ++j) {
            const ms_lpart& l = spec->latent[j];
            const char* names[MS_MEMBERS];
            for (int32_t k = 0; k < l.n_levels; ++k) names[k] = l.levels[k];
            if (int32_t rc = ms_intern_latent(s, spec->l_err[j], l.op, l.name, names, l.n_levels, &lrec[j]))
                return rc;
        }
        *r = new_rec(s, MS_TERM_INTER, 0, 0, false);
        // The member records were all made before this one, so a member that cannot be interned
        // leaves no interaction record behind.
        const int32_t detail = *r < 0 ? -1 : alloc(s, sizeof(ms_iterm));
        if (detail < 0) return 950;
        rec(s, *r)->detail = detail;
        ms_iterm* t = iterm(s, *r);
        t->n_factor = spec->n_factor;
        t->n_var = spec->n_var;
        t->n_latent = spec->n_latent;
        for (int32_t j = 0; j < spec->n_factor; ++j) {
            t->factor[j] = frec[j];
            t->sep[j] = spec->sep[j];
            if (spec->sep[j]) t->any_sep = 1;
        }
        for (int32_t j = 0; j < spec->n_var; ++j) {
            t->var[j] = vrec[j];
            t->verr[j] = spec->v_err[j];
        }
        for (int32_t j = 0; j < spec->n_latent; ++j) t->latent[j] = lrec[j];
        t->star = spec->type == 5;
        // -1 means no cells stored and no base flags allocated.
        t->block = t->base_flags = -1;
        ++s->n_inter;
    }
    *cell = 0;
    const ms_iterm* t = iterm(s, *r);
    const int32_t nf = t->n_factor;
    // Without factors there is just one combination, so cell 0 is the answer and no cell is
    // stored.
    if (nf == 0) return 0;
    // The parsed element's levels in the record's factor order.
    int32_t want[MS_MEMBERS];
    // A found record may list the factors in another order. For record order (A, B) and a spec of
    // B at index 1, then A at index 2, frec is {B, A}, flev is {1, 2} and want becomes {2, 1}. The
    // used marks let a factor that occurs twice take each of its levels once.
    bool used[MS_MEMBERS] = {};
    for (int32_t p = 0; p < nf; ++p) {
        int32_t j = 0;
        while (j < spec->n_factor && (used[j] || frec[j] != t->factor[p])) ++j;
        if (j == spec->n_factor) return 950;
        used[j] = true;
        want[p] = flev[j];
    }
    const int32_t* c = cells(s, t);
    // Cells hold level indexes, nf per cell, so one cell matches only if all its indexes do. The
    // scan is linear in the number of cells.
    for (int32_t k = 0; k < t->n_cells; ++k)
        if (std::equal(want, want + nf, c + static_cast<int64_t>(k) * nf)) return (*cell = k, 0);
    // The capacity counts ints and must stay above the need. With two factors and cap 32, the 16th
    // cell needs 2 * 16 = 32, which is not below 32, so the block grows to 64 with only 15 cells
    // in it.
    if (t->block < 0 || nf * static_cast<int64_t>(t->n_cells + 1) >= t->cap) {
        int64_t cap = t->cap;
        while (cap <= nf * static_cast<int64_t>(t->n_cells + 1)) cap += LEVEL_STEP;
        const int32_t block = alloc(s, cap * CELL_ENTRY);
        if (block < 0) return 950;
        // The earlier t and c may point into a pool that has since moved, so the record is fetched
        // again.
        ms_iterm* w = iterm(s, *r);
        char* b = base(s);
        if (w->block >= 0) {
            // Each array is copied to its own offset in the wider layout: from cap 32 to 64 the
            // means go from byte 128 to 256 and the second statistic from 384 to 768. One flat
            // copy would misplace both.
            memcpy(b + block, b + w->block, 4 * static_cast<size_t>(w->cap));
            memcpy(b + block + 4 * cap, b + w->block + 4LL * w->cap, 8 * static_cast<size_t>(w->cap));
            memcpy(b + block + 12 * cap, b + w->block + 12LL * w->cap, 8 * static_cast<size_t>(w->cap));
        }
        w->block = block;
        w->cap = static_cast<int32_t>(cap);
    }
    ms_iterm* w = iterm(s, *r);
    std::copy(want, want + nf, cells(s, w) + static_cast<int64_t>(w->n_cells) * nf);
    *cell = w->n_cells++;
    return 0;
}

// ---- Reading records -------------------------------------------------------------------------

const ms_namerec* ms_rec(const ms_stripe* s, int32_t r) { return in_range(s, r) ? rec(s, r) : nullptr; }
const ms_elem* ms_elem_at(const ms_stripe* s, int32_t i)
{
    return s && i >= 0 && i < s->n_elem ? &elems(s)[i] : nullptr;
}
// These three give null for a bad index or another kind of record. The pointers lead into the
// pool, so fetch them again after anything that adds to it.
const ms_fterm* ms_fterm_of(const ms_stripe* s, int32_t r) { return is_kind(s, r, MS_TERM_FACTOR) ? fterm(s, r) : nullptr; }
const ms_iterm* ms_iterm_of(const ms_stripe* s, int32_t r) { return is_kind(s, r, MS_TERM_INTER) ? iterm(s, r) : nullptr; }
const ms_lterm* ms_lterm_of(const ms_stripe* s, int32_t r) { return is_kind(s, r, MS_TERM_LATENT) ? lterm(s, r) : nullptr; }

int32_t ms_level_value(const ms_stripe* s, int32_t r, int32_t k)
{
    const ms_fterm* f = ms_fterm_of(s, r);
    return f && k >= 0 && k < f->n_levels ? level_values(s, f)[k] : -1;
}

// A negative vs can be stored, as ms_intern_level passes it on unchanged, so -1 alone does not
// prove that the level is missing.
int32_t ms_level_vs(const ms_stripe* s, int32_t r, int32_t k)
{
    const ms_fterm* f = ms_fterm_of(s, r);
    return f && k >= 0 && k < f->n_levels ? level_vs(s, f)[k] : -1;
}

int32_t ms_cell_level(const ms_stripe* s, int32_t r, int32_t c, int32_t j)
{
    const ms_iterm* t = ms_iterm_of(s, r);
    if (!t || c < 0 || c >= t->n_cells || j < 0 || j >= t->n_factor) return -1;
    // The result is a level's index within factor j, to be passed to ms_level_value for the value.
    // With three factors, cell 2 and j 1 read entry 2 * 3 + 1 = 7.
    return cells(s, t)[static_cast<int64_t>(c) * t->n_factor + j];
}

int ms_cell_is_base(const ms_stripe* s, int32_t r, int32_t c)
{
    const ms_iterm* t = ms_iterm_of(s, r);
    // base_n is the cell count when the flags were allocated; a cell added later has no flag and
    // reads as not base.
    if (!t || t->base_flags < 0 || c < 0 || c >= t->base_n) return 0;
    return at<uint8_t>(s, t->base_flags)[c];
}

double* ms_pool::level_stat(const ms_stripe* s, int32_t r, int32_t k, int which)
{
    if (!is_kind(s, r, MS_TERM_FACTOR)) return nullptr;
    const ms_fterm* f = fterm(s, r);
    if (f->block < 0 || k < 0 || k >= f->n_levels) return nullptr;
    // The second array starts cap entries after the first, not n_levels, because unused capacity
    // lies between them.
    return level_means(s, f) + (which ? f->cap : 0) + k;
}

double* ms_pool::stat_slot(const ms_stripe* s, int32_t i, int which)
{
    if (!s || i < 0 || i >= s->n_elem) return nullptr;
    const ms_elem& e = elems(s)[i];
    if (e.namerec < 0) return nullptr;
    // The result is a writable slot, and for some kinds that slot is a field of the stripe itself.
    auto* self = const_cast<ms_stripe*>(s);
    ms_namerec* x = rec(s, e.namerec);
    switch (x->kind) {
    // Plain variables have their own mean but share the stripe's single sumw, so a write through
    // that slot affects them all.
    case MS_TERM_NAME: return which ? &self->sumw : &x->mean;
    case MS_TERM_FACTOR: return level_stat(s, e.namerec, e.index, which);
    case MS_TERM_INTER: {
        const ms_iterm* t = iterm(s, e.namerec);
        if (t->block < 0 || e.index < 0 || e.index >= t->n_cells) return nullptr;
        return cell_means(s, t) + (which ? t->cap : 0) + e.index;
    }
    // The remaining kinds have no mean, just the shared sumw.
    default: return which ? &self->sumw : nullptr;
    }
}

// ---- Base cells ------------------------------------------------------------------------------

void ms_mark_base_cells(ms_stripe* s, int32_t r, const uint8_t* chosen, int mode)
{
    // Flags each cell in which all factors with chosen[j] equal to mode are at their base. Flags
    // are only ever set here, so repeated calls add up. For chosen {1, 0} and mode 1 just the
    // first factor is tested, and every cell with it at base is flagged, whatever the second.
    ms_iterm* t = iterm(s, r);
    if (t->base_flags < 0) return;
    uint8_t* flags = at<uint8_t>(s, t->base_flags);
    const int32_t* c = cells(s, t);
    for (int32_t k = 0; k < t->base_n; ++k) {
        bool all = true;
        for (int32_t j = 0; j < t->n_factor && all; ++j) {
            if (chosen[j] != mode) continue;
            const int32_t f = t->factor[j];
            // The cell stores a level index while base is a level value, so the index is
            // translated before comparing.
            all = ms_level_value(s, f, c[static_cast<int64_t>(k) * t->n_factor + j]) == fterm(s, f)->base;
        }
        if (all) flags[k] = 1;
    }
}

int32_t ms_find_base_cells(ms_stripe* s, int32_t first, int32_t end, int32_t r, uint8_t* chosen)
{
    const ms_iterm* t = iterm(s, r);
    int32_t rest[MS_MEMBERS], n = 0;
    for (int32_t j = 0; j < t->n_factor; ++j)
        if (!chosen[j]) rest[n++] = t->factor[j];
    // Asks whether the equation also has the term left when the chosen factors are dropped. For
    // A#B#C with A chosen that is B#C; if present, the cells with A at its base are flagged.
    if (ms_inter_exists(s, first, end, rest, n, t->var, t->n_var, t->latent, t->n_latent)) {
        ms_mark_base_cells(s, r, chosen, 1);
        iterm(s, r)->fully = 1;
    }
    for (int32_t j = 0; j < t->n_factor; ++j) {
        if (chosen[j]) continue;
        // Each further factor is tried and then released, so the recursion covers all supersets of
        // the first choice and gives chosen back unchanged. A set reached in two orders is handled
        // twice, which does no harm as flags are only set.
        chosen[j] = 1;
        ms_find_base_cells(s, first, end, r, chosen);
        chosen[j] = 0;
    }
    return 0;
}

int32_t ms_finish_eq(ms_stripe* s, int32_t first, int32_t end)
{
    if (!s || first < 0 || end > s->capacity) return err_rc(1000);
    // The capacity was accepted above as an end; only elements in use are visited.
    end = std::min(end, s->n_elem);
    for (int32_t i = first; i < end; ++i) {
        const int32_t r = elems(s)[i].namerec;
        if (!is_kind(s, r, MS_TERM_INTER)) continue;
        ms_iterm* t = iterm(s, r);
        if (t->n_factor < 1 || t->n_cells < 1) continue;
        // Flags are allocated anew when they were cleared or when cells were added since;
        // otherwise the existing ones are used.
        if (!t->base_done || t->base_n < t->n_cells) {
            const int32_t flags = alloc(s, t->n_cells);
            if (flags < 0) return 950;
            // The allocation may have moved the pool, so t is taken again before it is written.
            t = iterm(s, r);
            t->base_flags = flags;
            t->base_n = t->n_cells;
            t->base_done = 1;
        }
        uint8_t chosen[MS_MEMBERS] = {};
        // With chosen all zero and mode 0 every factor is tested, which flags the cells with all
        // factors at base. An interaction that also has a variable or latent does not get this,
        // since the variable or latent remains when the factors are dropped.
        if (t->n_var == 0 && t->n_latent == 0) ms_mark_base_cells(s, r, chosen, 0);
        // Starts the search from each single factor in turn; the recursion adds the others.
        for (int32_t j = 0; j < t->n_factor; ++j) {
            chosen[j] = 1;
            ms_find_base_cells(s, first, end, r, chosen);
            chosen[j] = 0;
        }
    }
    return 0;
}

int32_t ms_finish(ms_stripe* s)
{
    // State 1 means already finished, and a change of name sets it back to 0. A stripe without
    // factors has no base cells to mark and keeps state 0.
    if (!s || s->state != 0 || s->n_factor == 0) return 0;
    if (s->n_eq == 0) {
        if (int32_t rc = ms_finish_eq(s, 0, s->capacity)) return rc;
    } else {
        // Equations are treated apart, so a lower-order term in one equation does not make base
        // cells in another.
        for (int32_t e = 0; e < s->n_eq; ++e) {
            const ms_eq& q = eqs(s)[e];
            if (int32_t rc = ms_finish_eq(s, q.first, q.first + q.count)) return rc;
        }
    }
    s->state = 1;
    // State was set after all equations succeeded; an error returns earlier and a later call tries
    // again.
    return 0;
}

// ---- Equation values, existence, freeing, names ---------------------------------------------

int32_t ms_set_eq_values(ms_stripe* s, const double* values, int32_t rows, int32_t cols)
{
    // The values must form one row with a column per equation; otherwise nothing is written.
    if (!s || rows != 1 || cols != s->n_eq) return err_rc(503);
    for (int32_t e = 0; e < cols; ++e) eqs(s)[e].value = values[e];
    return 0;
}

bool ms_any_exist()
{
    // Each run of stripe kinds and companion kinds, with its slots.
    static const int32_t runs[][2] = {{10, 11},     {23, 24},     {28, 29},     {49, 56},     {965, 2168},
                                      {2771, 3071}, {3373, 4877}, {5435, 5691}, {5721, 5760}};
    for (const auto& run : runs) {
        int32_t kind = -1;
        // The object found may have a kind beyond this run, so the upper end is tested as well.
        if (obj_first_from_kind(run[0], nullptr, &kind) && kind <= run[1]) return true;
    }
    return false;
}

void ms_term_free(ms_stripe* s, int32_t r)
{
    if (!in_range(s, r)) return;
    ms_namerec* x = rec(s, r);
    switch (x->kind) {
    case MS_TERM_FACTOR: {
        ms_fterm* f = fterm(s, r);
        // Only the record's links and counts are reset: the bytes stay in the pool, and the record
        // keeps its name and its index.
        f->block = -1;
        f->n_levels = f->cap = 0;
        break;
    }
    case MS_TERM_INTER: {
        ms_iterm* t = iterm(s, r);
        t->block = t->base_flags = -1;
        t->n_cells = t->cap = t->base_n = 0;
        t->base_done = 0;
        break;
    }
    default: break;
    }
}

int32_t ms_rename_elem(ms_stripe* s, int32_t i, const char* name)
{
    if (!s || i < 0 || i >= s->n_elem) return 1000;
    // The state is reset before the kind is looked at, so even an element that cannot be renamed
    // makes ms_finish run again.
    s->state = 0;
    const int32_t r = elems(s)[i].namerec;
    if (!is_kind(s, r, MS_TERM_NAME)) return 0;
    const int32_t off = add(s, name);
    if (off < 0) return 950;
    // The name belongs to the record, so all elements that share it are renamed together.
    rec(s, r)->name = off;
    // The record's key changed: place every record again.
    return ms_pool::rehash(s) ? 0 : 950;
}

int32_t ms_set_term_name(ms_stripe* s, int32_t t, const char* name)
{
    if (!in_range(s, t)) return 1000;
    s->state = 0;
    if (rec(s, t)->kind != MS_TERM_NAME) return 0;
    const int32_t off = add(s, name);
    if (off < 0) return 950;
    rec(s, t)->name = off;
    // The new name replaces the operator too, whereas ms_rename_elem keeps it.
    rec(s, t)->op = 0;
    ++s->n_names;
    return ms_pool::rehash(s) ? 0 : 950;
}

// ---- Balanced values and cleared marks --------------------------------------------------------

void ms_set_balanced_values(ms_stripe* s)
{
    if (!s) return;
    for (int32_t i = 0; i < s->n_elem; ++i) {
        const ms_elem& e = elems(s)[i];
        if (e.namerec < 0) continue;
        const ms_namerec* x = rec(s, e.namerec);
        if (x->kind == MS_TERM_FACTOR) {
            const ms_fterm* f = fterm(s, e.namerec);
            if (f->block < 0 || f->n_levels <= 0) continue;
            double* m = level_means(s, f);
            for (int32_t k = 0; k < f->n_levels; ++k) {
                // Every level gets the same share and a second statistic of 1: four levels give
                // 0.25 each. Elements that share a record write the same numbers again.
                m[k] = 1.0 / f->n_levels;
                m[f->cap + k] = 1;
            }
        } else if (x->kind == MS_TERM_INTER) {
            const ms_iterm* t = iterm(s, e.namerec);
            if (t->block < 0 || t->n_cells <= 0) continue;
            double* m = cell_means(s, t);
            for (int32_t k = 0; k < t->n_cells; ++k) {
                m[k] = 1.0 / t->n_cells;
                m[t->cap + k] = 1;
            }
        }
    }
}

void ms_clear_marks(ms_stripe* s)
{
    if (!s) return;
    for (int32_t i = 0; i < s->n_elem; ++i) elems(s)[i].omitted = 0;
    s->n_omitted = 0;
    for (int32_t r = 0; r < s->n_namerecs; ++r) {
        ms_namerec* x = rec(s, r);
        // Records without a detail block have no base or flags to clear.
        if (x->detail < 0) continue;
        if (x->kind == MS_TERM_FACTOR) {
            fterm(s, r)->base = -1;
        } else if (x->kind == MS_TERM_INTER) {
            ms_iterm* t = iterm(s, r);
            // The bytes are cleared in place, so ms_cell_is_base reports 0 at once, while clearing
            // base_done makes the next ms_finish_eq pass allocate flags afresh.
            if (t->base_flags >= 0) std::memset(at<uint8_t>(s, t->base_flags), 0, static_cast<size_t>(t->base_n));
            t->fully = 0;
            t->base_done = 0;
        }
    }
}
