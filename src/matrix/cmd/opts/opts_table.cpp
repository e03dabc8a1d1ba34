/*
 * Turns a parsed command's options into two plain records, one for the label column and one for
 * the table body. Each parser resets its record and then fills it field by field, so an error
 * return leaves it partly filled. Settings that one option forces on another are applied before
 * the tests that depend on them, and options that exclude each other are compared once both are
 * read.
 */
#include "matrix/cmd/opts/opts_table.h"

#include <algorithm>
#include <cstring>

#include "core/output.h"
#include "core/settings.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"

namespace {

uint8_t ot_switch(syn_block* b, const char* name, int min, int dflt)
{
    return static_cast<uint8_t>(syn_opt_onoff(b, name, min, dflt));
}

int32_t ot_conflict(const char* a, const char* b)
{
    out_set_level(OUT_ERROR);
    out_textf("only one of %s or %s is allowed\n", a, b);
    return 198;
}

// fvwrapon(word|width), abbreviated to no fewer than two letters.
int32_t ot_fvwrapon(syn_block* b, uint8_t* out)
{
    char word[64] = "";
    syn_opt_string(b, "fvwrapon", 8, word, sizeof word);
    if (!*word) return 0;
    const size_t n = strlen(word);
    // n is the typed length, so a prefix passes: wo and wor give 0, wi gives 1, while w is too
    // short and words fails at its fifth letter.
    if (n >= 2 && strncmp(word, "word", n) == 0) {
        *out = 0;
    } else if (n >= 2 && strncmp(word, "width", n) == 0) {
        *out = 1;
    } else {
        out_set_level(OUT_ERROR);
        out_text("invalid fvwrapon() option;\n");
        out_text("suboption ");
        out_text(word);
        out_text(" not allowed\n");
        return 198;
    }
    return 0;
}

}  // namespace

int32_t ms_disp_parse_opts(syn_block* b, ms_disp_opts* o, int table_mode, int summary_mode)
{
    *o = ms_disp_opts{};
    o->summary = static_cast<uint8_t>(summary_mode != 0);
    o->fvlabel = ot_switch(b, "fvlabel", 5, table_mode ? set_fvlabel : 2);
    // Stored as one less than the number given and never negative: fvwrap(3) becomes 2, while 1
    // and 0 both become 0.
    o->fvwrap = std::max(0, syn_opt_int(b, "fvwrap", 6, set_fvwrap) - 1);
    // Set before ot_fvwrapon, which leaves the field alone when the option is absent.
    o->fvwrapon = table_mode ? static_cast<uint8_t>(set_fvwrapon) : 2;
    if (int32_t rc = ot_fvwrapon(b, &o->fvwrapon)) return rc;
    o->nocommas = syn_opt_onoff(b, "commas", 6, 1) == 0;
    // Summary mode leaves the other fields as the reset made them.
    if (summary_mode) return 0;
    o->indent = std::max(0, syn_opt_int(b, "indent", 6, 0));
    o->width = std::max(7, syn_opt_int(b, "width", 1, 12));
    o->v1bar = ot_switch(b, "v1bar", 5, 1);
    o->nextra = syn_opt_int(b, "nextra", 6, 0);
    o->wextra = syn_opt_int(b, "wextra", 6, 0);
    o->first = ot_switch(b, "first", 3, 0);
    o->constant = ot_switch(b, "constant", 1, 1);
    o->name = ot_switch(b, "name", 1, 1);
    o->vbar = ot_switch(b, "vbar", 4, 1);
    // vbar defaults to 1, so nov1bar counts only together with novbar.
    if (o->vbar) o->v1bar = 1;
    // The extras work as a set: nextra(2) without wextra() ends as 0 and 0.
    if (o->nextra <= 0 || o->wextra <= 0 || !o->v1bar) o->nextra = o->wextra = 0;
    o->v0bar = ot_switch(b, "v0bar", 5, 0);
    o->v1space = ot_switch(b, "v1space", 5, 0);
    o->nolevel = syn_opt_onoff(b, "level", 5, 1) == 0;
    o->sem = ot_switch(b, "sem", 3, 0);
    o->gsem = ot_switch(b, "gsem", 4, 0);
    if (o->sem && o->gsem) return ot_conflict("sem", "gsem");
    o->mecmd = ot_switch(b, "mecmd", 5, 0);
    o->compare = ot_switch(b, "compare", 7, 0);
    o->coding = ot_switch(b, "coding", 6, 0);
    o->versus = ot_switch(b, "versus", 6, 0);
    o->joint = ot_switch(b, "joint", 5, 0);
    // Set ahead of the conflict tests, so joint with compare is refused too, in a message naming
    // coding.
    if (o->joint) o->coding = 1;
    if (o->compare && o->coding) return ot_conflict("compare", "coding");
    if (o->compare && o->versus) return ot_conflict("compare", "versus");
    if (o->coding && o->versus) return ot_conflict("coding", "versus");
    if (o->sem) o->star = ot_switch(b, "star", 4, 0);
    return 0;
}

int32_t ms_table_parse_opts(syn_block* b, ms_table_opts* t, int table_mode, int formats)
{
    *t = ms_table_opts{};
    t->vsquish = ot_switch(b, "vsquish", 7, 0);
    t->allbaselevels = ot_switch(b, "allbaselevels", 7, table_mode ? 0 : 2);
    t->baselevels = ot_switch(b, "baselevels", 4, table_mode ? 0 : 2);
    t->emptycells = ot_switch(b, "emptycells", 5, table_mode ? 1 : 2);
    t->omitted = ot_switch(b, "omitted", 4, table_mode ? 1 : 2);
    t->lstretch = ot_switch(b, "lstretch", 4, table_mode ? 1 : 2);
    // Compared with 1 because 2, the default outside table mode, must not switch baselevels on.
    if (t->allbaselevels == 1) t->baselevels = 1;
    t->coeflegend = ot_switch(b, "coeflegend", 10, 0);
    t->selegend = ot_switch(b, "selegend", 8, 0);
    t->noci = syn_opt_onoff(b, "ci", 2, 1) == 0;
    t->nopvalues = syn_opt_onoff(b, "pvalues", 7, 1) == 0;
    if (t->coeflegend && t->selegend) return ot_conflict("coeflegend", "selegend");
    if (formats) {
        syn_opt_string(b, "cformat", 2, t->cformat, sizeof t->cformat);
        syn_opt_string(b, "sformat", 2, t->sformat, sizeof t->sformat);
        syn_opt_string(b, "pformat", 2, t->pformat, sizeof t->pformat);
    }
    return 0;
}
