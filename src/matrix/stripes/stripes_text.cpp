// Stripe element texts: specifications and elements written in the five
// styles and three quoting kinds, lists of elements, the distinct names of
// a stripe, and the debug listings of a stripe and its records.
#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/strutil.h"
#include "matrix/stripes/stripes.h"
#include "matrix/stripes/stripes_pool.h"

using namespace ms_pool;

// Writes stripe elements and specifications as text, and prints a stripe's contents for debugging.
// Both writers set a text_out over the caller's buffer, let put_eq_part write the equation and
// opening quotes, add the name part through shared helpers, and finish with spell_bare and
// put_close. The list functions repeat the element writer and carry one write position from
// element to element. Errors travel as the first nonzero code, which stops further output. The
// debug listings go to the error output, and the element listing uses the same element writer.
const char* fv_coding_text(int32_t code)
{
    static const char* const texts[] = {"", "a", "ar", "g", "gw", "h", "hw", "j", "jw", "p", "pw", "q", "qw", "r", "u"};
    return code >= 1 && code <= 14 ? texts[code] : "";
}

namespace {

// A cursor over the caller's buffer with a sticky error: once rc is nonzero the put functions do
// nothing, so the writers below can chain calls and look at rc at the end. pos must stay in step
// with the text, because spell_bare and the list functions compute with it.
struct text_out {
    char* buf;
    size_t size;
    size_t pos;
    int32_t rc = 0;
    void put(const char* t)
    {
        if (!rc && *t) rc = str_buf_puts(buf, size, &pos, t, 0, 0);
    }
    void putc(char c)
    {
        if (!rc) rc = str_buf_putc(buf, size, &pos, c);
    }
    void putd(int32_t v)
    {
        // The longest value, -2147483648, takes 11 characters and a terminator, so 16 bytes are
        // enough.
        char n[16];
        snprintf(n, sizeof n, "%d", v);
        put(n);
    }
};

// A plain member: o, the operator and '.', the name; c first in '#'
// interactions.
void put_plain(text_out& o, const char* op, const char* name, bool omitted, bool c)
{
    // The dot depends on some prefix coming before it: an omitted x with operator L gives oL.x,
    // the same member in a '#' interaction coL.x, and an x with nothing to say about it stays x.
    if (c) o.putc('c');
    if (omitted) o.putc('o');
    o.put(op);
    if (c || omitted || *op) o.putc('.');
    o.put(name);
}

// The operator comes before the e, so operator L on y gives Le.y, and no operator gives e.y.
void put_error(text_out& o, const char* op, const char* name)
{
    o.put(op);
    o.put("e.");
    o.put(name);
}

// A factor level; mark is "b", "bn", "o", "bno" or "".
void put_level(text_out& o, int32_t coding, int32_t level, int32_t vs, const char* mark, const char* op,
               const char* name)
{
    // Coding 13, level 3, vs 1 and name a give r3vs1.a; coding 0, level 1 and mark b give 1b.a. A
    // negative vs means that there is no comparison level.
    o.put(fv_coding_text(coding));
    o.putd(level);
    if (vs >= 0) {
        o.put("vs");
        o.putd(vs);
    }
    o.put(mark);
    o.put(op);
    o.putc('.');
    o.put(name);
}

void put_latent(text_out& o, bool omitted, const char* op, bool eflag, const char* name, const char* const* levels,
                int32_t n)
{
    // Each part of the prefix is optional, so comparing pos with start tells whether one was
    // written and a dot must follow. With levels 1 and 2, an omitted F gives o.F[1>2] and a plain
    // one F[1>2].
    const size_t start = o.pos;
    if (omitted) o.putc('o');
    o.put(op);
    if (eflag) o.putc('e');
    if (o.pos != start) o.putc('.');
    o.put(name);
    if (n > 0) {
        o.putc('[');
        for (int32_t k = 0; k < n; ++k) {
            if (k) o.putc('>');
            o.put(levels[k]);
        }
        o.putc(']');
    }
}

// Whether an equation name written bare before ":" would read back as
// another one: a colon in it ends it early, a leading "/" makes the
// constant's form of it.
bool eq_needs_quotes(const char* eq) { return eq[0] == '/' || strchr(eq, ':'); }

// The equation part and the opening quotes; false when the style writes
// no name part (the text is then complete).
bool put_eq_part(text_out& o, int style, int kind, const char* eq, const char* label, bool spec_writer)
{
    // Style 0 writes the equation, 1 its label, 2 the name part, 3 the name part with the equation
    // if there is one, and 4 both, with "_" for an empty equation. Kind 0 is plain, 1 puts the
    // equation in brackets, 2 quotes the text.
    const bool has_eq = style == 0 || style == 1 || style == 4 || (style == 3 && eq && *eq);
    const bool has_name = style >= 2;
    const char* eqtext = style == 1 ? (label && *label ? label : "_") : (eq && *eq ? eq : "_");
    if (kind == 2) {
        if (has_eq && has_name) {
            o.put("`\"\"");
            o.put(eqtext);
            o.put("\":");
        } else if (has_eq) {
            o.putc('"');
            o.put(eqtext);
            o.putc('"');
        } else {
            // put_close has to choose its ending by the same test: without an equation a
            // specification opens with a plain quote, an element with a compound one.
            o.put(spec_writer ? "\"" : "`\"");
        }
        return has_name;
    }
    if (has_eq) {
        if (kind == 1) o.putc('[');
        // Quotes matter where a colon follows to divide equation and name: equation a:b with name
        // x is written "a:b":x, while style 0 writes a:b as it is.
        const bool quote = kind == 0 && has_name && eq_needs_quotes(eqtext);
        if (quote) o.putc('"');
        o.put(eqtext);
        if (quote) o.putc('"');
        if (kind == 1) o.putc(']');
        else if (has_name) o.putc(':');
    }
    return has_name;
}

// Whether a product's factors come after its other members: its text must
// begin with "*" as its first joiner, and the factors' own separator
// ("@") after the first factor would come first.
bool star_needs_lead(int32_t n_factor, const uint8_t* sep, int32_t others)
{
    // sep[0] stands between the first two factors, so it alone decides what the first joiner would
    // be. With one factor, or with no other members, there is nothing to reorder.
    return n_factor > 1 && sep[0] && others > 0;
}

// Whether the style writes a full name without an equation before its
// name part (style 2 writes name parts, read back as such).
bool bare_name(int style, const char* eq) { return style == 3 && !(eq && *eq); }

// A name part written at start without an equation must not read back as
// one: a colon in it would end an equation, a leading "/" or quote would
// make another form. A leading ":" says that no equation comes.
void spell_bare(text_out& o, size_t start)
{
    // After a failed write the text may be incomplete, so it is left alone; an empty name part
    // needs no colon.
    if (o.rc || start >= o.pos) return;
    char* t = o.buf + start;
    const size_t n = o.pos - start;
    if (!memchr(t, ':', n) && t[0] != '/' && t[0] != '"' && t[0] != '`') return;
    // The colon takes one byte more, and the terminator must still fit. With pos 4 a size of 6 is
    // enough, since the terminator moves from 4 to 5; a size of 5 ends in 1000.
    if (o.pos + 1 >= o.size) {
        o.rc = 1000;
        return;
    }
    // The count n + 1 takes the terminator along. Source and target overlap, which memmove allows
    // and memcpy does not.
    memmove(t + 1, t, n + 1);
    t[0] = ':';
    ++o.pos;
}

void put_close(text_out& o, int style, int kind, const char* eq, bool spec_writer)
{
    // Styles 0 and 1 do not get here, since put_eq_part returned false for them after writing
    // their closing quote itself.
    if (kind != 2) return;
    const bool has_eq = style == 4 || (style == 3 && eq && *eq);
    o.put(has_eq || !spec_writer ? "\"'" : "\"");
}

// A base mark wins over omission: an omitted base level of a reads 1b.a, not 1o.a.
const char* spec_mark(int base, bool omitted)
{
    if (base == 2) return "bn";
    if (base == 1) return "b";
    return omitted ? "o" : "";
}

}  // namespace

// Works from the specification's own fields, without a stripe. The result is 0 or the code of the
// first write that failed, and buf may then hold part of the text. Types 0 to 3 are single
// members; the others are interactions, type 5 joined by "*" and the rest by "#".
int32_t ms_spec_text(const ms_spec* spec, int style, int kind, char* buf, size_t size)
{
    if (size) buf[0] = '\0';
    text_out o{buf, size, 0};
    if (!put_eq_part(o, style, kind, spec->eq, spec->label, true)) return o.rc;
    const size_t name_at = o.pos;
    const bool om = spec->omitted;
    switch (spec->type) {
    case 0: put_plain(o, spec->var[0].op, spec->var[0].name, om, false); break;
    case 1: put_error(o, spec->var[0].op, spec->var[0].name); break;
    case 2:
        put_level(o, spec->coding[0], spec->factor[0].level, spec->vs[0], spec_mark(spec->base[0], om),
                  spec->factor[0].op, spec->factor[0].name);
        break;
    case 3: {
        const ms_lpart& l = spec->latent[0];
        const char* levels[MS_MEMBERS];
        for (int32_t k = 0; k < l.n_levels; ++k) levels[k] = l.levels[k];
        put_latent(o, om, l.op, spec->l_err[0], l.name, levels, l.n_levels);
        break;
    }
    default: {
        const char joiner = spec->type == 5 ? '*' : '#';
        auto factors = [&] {
            for (int32_t j = 0; j < spec->n_factor; ++j) {
                // sep[j - 1] is the separator between factors j - 1 and j; zero stands for the
                // ordinary joiner.
                if (j) o.putc(spec->sep[j - 1] ? static_cast<char>(spec->sep[j - 1]) : joiner);
                put_level(o, spec->coding[j], spec->factor[j].level, spec->vs[j], spec_mark(spec->base[j], om),
                          spec->factor[j].op, spec->factor[j].name);
            }
        };
        auto vars = [&] {
            for (int32_t j = 0; j < spec->n_var; ++j) {
                if (j) o.putc(joiner);
                // Each variable has its own omitted flag here, while the factors share the one of
                // the whole specification.
                if (spec->v_err[j]) put_error(o, spec->var[j].op, spec->var[j].name);
                else put_plain(o, spec->var[j].op, spec->var[j].name, spec->v_omit[j], joiner == '#');
            }
        };
        auto latents = [&](bool lead) {
            for (int32_t j = 0; j < spec->n_latent; ++j) {
                // The first latent member needs a joiner when factors or variables were written
                // before it; lead says that the latents open the text.
                if (j || (!lead && (spec->n_factor || spec->n_var))) o.putc(joiner);
                const ms_lpart& l = spec->latent[j];
                const char* levels[MS_MEMBERS];
                for (int32_t k = 0; k < l.n_levels; ++k) levels[k] = l.levels[k];
                put_latent(o, spec->l_omit[j], l.op, spec->l_err[j], l.name, levels, l.n_levels);
            }
        };
        const bool both = spec->n_factor && spec->n_var;
        // A product's first joiner must be "*": one whose factors are
        // joined by "@" begins with its other members.
        const bool lead = spec->type == 5 && star_needs_lead(spec->n_factor, spec->sep, spec->n_var + spec->n_latent);
        if (spec->type == 5 && spec->n_var && (spec->vars_first || lead)) {
            vars();
            if (both) o.putc(joiner);
            factors();
            latents(false);
        } else if (lead) {
            latents(true);
            o.putc(joiner);
            factors();
        } else {
            factors();
            if (both) o.putc(joiner);
            vars();
            latents(false);
        }
    }
    }
    if (kind == 0 && bare_name(style, spec->eq)) spell_bare(o, name_at);
    put_close(o, style, kind, spec->eq, true);
    return o.rc;
}

namespace {

// Factor record f at level index k, with the marks of an element.
void put_elem_level(text_out& o, const ms_stripe* s, int32_t f, int32_t k, bool bn, bool marks, bool omitted)
{
    const ms_fterm* t = ms_fterm_of(s, f);
    const ms_namerec* r = ms_rec(s, f);
    // k is a position in the factor's list of levels, while the text shows the level's value. The
    // base is compared as a value too, not as a position.
    const int32_t value = ms_level_value(s, f, k);
    const char* mark = "";
    if (marks) {
        // A factor with no coding, no base and at least two levels has its first level marked on
        // request: 1bn.a, or 1bno.a when omitted. For a factor with a base, the b mark takes the
        // place of an o mark.
        if (bn && !t->coding && t->base < 0 && k == 0 && t->n_levels >= 2) mark = omitted ? "bno" : "bn";
        else if (t->base >= 0 && value == t->base) mark = "b";
        else if (omitted) mark = "o";
    }
    put_level(o, t->coding, value, ms_level_vs(s, f, k), mark, str(s, r->op), str(s, r->name));
}

// Collects the level names as pointers, so that put_latent can serve both stripes and
// specifications.
void put_elem_latent(text_out& o, const ms_stripe* s, int32_t r, bool omitted)
{
    const ms_lterm* l = ms_lterm_of(s, r);
    const ms_namerec* x = ms_rec(s, r);
    const char* levels[MS_MEMBERS];
    for (int32_t k = 0; k < l->n_levels; ++k) levels[k] = str(s, l->levels[k]);
    put_latent(o, omitted, str(s, x->op), l->eflag, str(s, x->name), levels, l->n_levels);
}

}  // namespace

// bn allows the bn mark on the first level of a factor without a base, and marks turns on all base
// and omitted marks. An interaction is put together from its member records, with each factor's
// level found from the element's single cell index.
int32_t ms_elem_text(const ms_stripe* s, int32_t i, int style, int kind, int bn, int marks, char* buf, size_t size)
{
    if (size) buf[0] = '\0';
    const ms_elem* e = ms_elem_at(s, i);
    if (!e) {
        out_error("matrix stripe index out of range\n");
        return 9000;
    }
    // A negative eq means that the element has no equation; name and label then count as empty.
    const ms_eq* q = e->eq >= 0 ? &eqs(s)[e->eq] : nullptr;
    const char* eq = q ? str(s, q->name) : "";
    text_out o{buf, size, 0};
    if (!put_eq_part(o, style, kind, eq, q ? str(s, q->label) : "", false)) return o.rc;
    const size_t name_at = o.pos;
    const bool om = marks && e->omitted;
    const ms_namerec* r = ms_rec(s, e->namerec);
    // An element without a name record is written as a plain member with empty texts.
    switch (r ? r->kind : MS_TERM_NAME) {
    case MS_TERM_NAME: put_plain(o, r ? str(s, r->op) : "", r ? str(s, r->name) : "", om, false); break;
    case MS_TERM_ERROR: put_error(o, str(s, r->op), str(s, r->name)); break;
    // The omitted flag goes in unfiltered, since put_elem_level tests marks itself.
    case MS_TERM_FACTOR: put_elem_level(o, s, e->namerec, e->index, bn, marks, e->omitted); break;
    case MS_TERM_LATENT: put_elem_latent(o, s, e->namerec, om); break;
    default: {
        const ms_iterm* t = ms_iterm_of(s, e->namerec);
        const char joiner = t->star ? '*' : '#';
        // Tells each group of members whether it must begin with a joiner. It is needed because
        // the factors may come first or last.
        bool any = false;
        auto factors = [&] {
            for (int32_t j = 0; j < t->n_factor; ++j) {
                if (j) o.putc(t->sep[j - 1] ? static_cast<char>(t->sep[j - 1]) : joiner);
                else if (any) o.putc(joiner);
                put_elem_level(o, s, t->factor[j], ms_cell_level(s, e->namerec, e->index, j), bn, marks,
                               e->omitted);
                any = true;
            }
        };
        // A product whose factors are joined by "@" begins with its other
        // members, so that its first joiner is "*".
        const bool lead = t->star && star_needs_lead(t->n_factor, t->sep, t->n_var + t->n_latent);
        if (!lead) factors();
        for (int32_t j = 0; j < t->n_var; ++j) {
            if (any) o.putc(joiner);
            const ms_namerec* v = ms_rec(s, t->var[j]);
            if (t->verr[j]) put_error(o, str(s, v->op), str(s, v->name));
            else put_plain(o, str(s, v->op), str(s, v->name), om, !t->star);
            any = true;
        }
        for (int32_t j = 0; j < t->n_latent; ++j) {
            if (any) o.putc(joiner);
            put_elem_latent(o, s, t->latent[j], om);
            any = true;
        }
        if (lead) factors();
    }
    }
    if (kind == 0 && bare_name(style, eq)) spell_bare(o, name_at);
    put_close(o, style, kind, eq, false);
    return o.rc;
}

// On success pos moves to the new end of the text, ready for the next element; on failure it keeps
// its old value.
int32_t ms_elem_text_at(const ms_stripe* s, int32_t i, int style, int kind, int bn, int marks, char* buf, size_t size,
                        size_t* pos)
{
    // Both values are unsigned, so without this test size - *pos could wrap round to a huge size.
    if (*pos >= size) return 1000;
    if (int32_t rc = ms_elem_text(s, i, style, kind, bn, marks, buf + *pos, size - *pos)) return rc;
    *pos += strlen(buf + *pos);
    return 0;
}

// end is exclusive, and a range with first at or beyond end gives an empty text and 0. The bn mark
// is always allowed here.
int32_t ms_list_text(const ms_stripe* s, int32_t first, int32_t end, int style, int kind, int marks, int groups,
                     char* buf, size_t size)
{
    if (size) buf[0] = '\0';
    if (!s || first < 0 || end > s->n_elem) return 1000;
    text_out o{buf, size, 0};
    for (int32_t i = first; i < end && !o.rc; ++i) {
        if (i > first) o.putc(' ');
        if (!o.rc) o.rc = ms_elem_text_at(s, i, style, kind, 1, marks, buf, size, &o.pos);
        if (o.rc == 9000) return o.rc;
        // Needs the caller's wish, the stripe's flag and the element's own: a with sep_after set,
        // followed by b, gives "a / b".
        if (groups && s->group_sep && elems(s)[i].sep_after) o.put(" /");
    }
    return o.rc;
}

int32_t ms_text(const ms_stripe* s, int32_t from, int32_t to, int what, int quoting, int slash, char* buf,
                size_t size)
{
    int style;
    switch (what) {
    case 0: style = 0; break;
    case 1: style = 1; break;
    case 2: style = 2; break;
    // In a stripe with equation names, style 4 writes "_" for an element that has none, so that
    // every element shows an equation part.
    default: style = ms_has_eqnames(s) ? 4 : 3; break;
    }
    return ms_list_text(s, from, to, style, quoting, 1, slash, buf, size);
}

// Goes through the name records, not the elements. Interactions are passed over because their
// variables and factors are records of their own, which this loop meets anyway; latent records are
// left out.
int32_t ms_names_text(const ms_stripe* s, char* buf, size_t size)
{
    if (size) buf[0] = '\0';
    text_out o{buf, size, 0};
    for (int32_t r = 0; s && r < s->n_namerecs && !o.rc; ++r) {
        const ms_namerec* x = ms_rec(s, r);
        const char* op = str(s, x->op);
        const char* name = str(s, x->name);
        switch (x->kind) {
        case MS_TERM_FACTOR:
            // Each level becomes an entry of its own, without coding or marks: levels 1 and 2 of a
            // give "1.a 2.a".
            for (int32_t k = 0; k < ms_fterm_of(s, r)->n_levels; ++k) {
                if (o.pos) o.putc(' ');
                put_level(o, 0, ms_level_value(s, r, k), -1, "", op, name);
            }
            break;
        case MS_TERM_ERROR:
            if (o.pos) o.putc(' ');
            put_error(o, op, name);
            break;
        case MS_TERM_NAME:
            // This break leaves the switch, so the nameless record or the constant is skipped
            // before a space is written for it.
            if (!*name || strcmp(name, "_cons") == 0) break;
            if (o.pos) o.putc(' ');
            put_plain(o, op, name, false, false);
            break;
        default: break;
        }
    }
    return o.rc;
}

// ---- Debug listings --------------------------------------------------------------------------

namespace {
void dbg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void dbg(const char* fmt, ...)
{
    // A longer line is cut at 4095 characters and still terminated.
    char line[4096];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    out_error(line);
}
}  // namespace

int32_t ms_debug_dump_named(const char* name, int32_t kind)
{
    dbg("matstripe: debug: name: %s\n", name);
    dbg("matstripe: debug: type: %d\n", kind);
    const ms_stripe* s = ms_find(name, kind);
    return ms_debug_dump(s, 0, s ? s->capacity : 0);
}

int32_t ms_debug_dump(const ms_stripe* s, int32_t from, int32_t to)
{
    if (!s) {
        dbg("matstripe: debug: loc == NULL\n");
        return 0;
    }
    std::string buf(MS_EQ_MAX + MS_LABEL_MAX + 16 * MS_SPEC_NAME_MAX, '\0');
    dbg("matstripe: debug: loc  = %#lx\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(s)));
    dbg("matstripe: debug: name = %s\n", ms_name_of(s));
    dbg("matstripe: debug: nobs = %d\n", s->nobs);
    dbg("matstripe: debug: sumw = %lf\n", s->sumw);
    // A negative or too large end means the end of the stripe, so ms_debug_dump_named can pass the
    // capacity.
    if (to < 0 || to > s->n_elem) to = s->n_elem;
    for (int32_t i = std::max(from, 0); i < to; ++i) {
        // Style 3 with kind 1 shows equation y and name x as [y]x.
        if (int32_t rc = ms_elem_text(s, i, 3, 1, 0, 1, buf.data(), buf.size())) return rc;
        dbg("matstripe: debug: stripe %d: '%s'\n", i, buf.c_str());
        dbg("matstripe: debug: mean   %d: %lf\n", i, ms_get_mean(s, i));
        dbg("matstripe: debug: sumw   %d: %lf\n", i, ms_get_sumw(s, i));
    }
    return 0;
}

int32_t ms_debug_heap_named(const char* name, int32_t kind, int detail)
{
    const ms_stripe* s = ms_find(name, kind);
    if (!s) {
        dbg("%s - matrix stripe not found\n", name);
        return 111;
    }
    return ms_debug_heap(s, detail);
}

int32_t ms_debug_heap(const ms_stripe* s, int detail)
{
    // One line per record of the stripe: the header, the pool and each
    // name record with its details, all sized from the layout.
    int64_t total = 0;
    int count = 0;
    // Adds to the total and the count even when the detail columns are not shown, so the closing
    // total is the same in both forms.
    auto line = [&](const char* label, const void* where, int32_t kind, int32_t number, int64_t len) {
        total += len;
        ++count;
        if (detail)
            dbg("%-12s {txt}%4d %#14lx %4d %5d %6ld     %s{reset}\n", label, count,
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(where)), kind, number, static_cast<long>(len),
                ms_name_of(s));
        else dbg("%-12s \n", label);
    };
    if (detail) {
        dbg("%-12s %4s %14s %4s %5s %6s     %-s\n", "msname", "#", "addr", "type", "user", "len", "name");
        dbg("{hline}\n");
    }
    line("loc", s, ms_kind_of(s), s->capacity, obj_size(s));
    line("heap", base(s), s->companion, s->capacity, used(s));
    // This table and sizes below are both indexed by the record's kind, so their order must follow
    // the MS_TERM_ values.
    static const char* const kinds[] = {"sterm", "eterm", "fterm", "Lterm", "iterm"};
    for (int32_t r = 0; r < s->n_namerecs; ++r) {
        const ms_namerec* x = ms_rec(s, r);
        line("h_term", x, s->companion, r, sizeof(ms_namerec));
        // A negative detail means that the name record has no detail record to list.
        if (x->kind <= MS_TERM_INTER && x->detail >= 0) {
            static const int64_t sizes[] = {0, 0, sizeof(ms_fterm), sizeof(ms_lterm), sizeof(ms_iterm)};
            line(kinds[x->kind], at<char>(s, x->detail), s->companion, r, sizes[x->kind]);
        }
    }
    dbg("\nTotal size:      %6ld bytes\n", static_cast<long>(total));
    dbg("Old total size:  %6d bytes\n", s->n_elem * 275);
    return 0;
}
