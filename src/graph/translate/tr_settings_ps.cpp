// The PostScript text translators' records: page, margins, header and the
// colour schemes, with their preference groups.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <cctype>

#include "core/checked_int.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/prefs.h"
#include "core/tokenizer.h"
#include "graph/translate/tr_settings.h"

namespace {

// Three parallel tables: slot i of tr_ps_recs, tr_ps_kinds and tr_ps_groups belongs to the same
// translator, so a reordering has to touch all three.
trpsdf tr_ps_recs[5];  // ovtx2ps, log2ps, txt2ps, Viewer2ps, Results2ps
constexpr int32_t tr_ps_kinds[5] = {TR_OVTX2PS, TR_LOG2PS, TR_TXT2PS, TR_VIEWER2PS, TR_RESULTS2PS};
constexpr const char* tr_ps_groups[5] = {"trovtx2ps", "trlog2ps", "trtxt2ps", "trViewer2ps", "trResults2ps"};

// The kind's place in a list of five, or -1.
int tr_slot_in(const int32_t (&kinds)[5], int32_t kind)
{
    for (int i = 0; i < 5; ++i)
        if (kinds[i] == kind) return i;
    return -1;
}

int tr_ps_slot(int32_t kind) { return tr_slot_in(tr_ps_kinds, kind); }

// Stores a number as text that tr_get_num or tr_get_int can read back. The flag must agree with
// fmt: true passes an int32_t and needs %d, false passes a double and needs a conversion such as
// %.3f, which turns 1 into 1.000.
void tr_put_fmt(const char* g, const char* k, const char* fmt, double v, bool integer)
{
    char buf[64];
    if (integer) snprintf(buf, sizeof buf, fmt, static_cast<int32_t>(v));
    else snprintf(buf, sizeof buf, fmt, v);
    set_pref_put_str(g, k, buf);
}

bool tr_get_text(const char* g, const char* k, char* buf, int cap)
{
    // Emptied first, so the result is false also when the lookup writes nothing.
    buf[0] = 0;
    set_pref_get_str(g, k, "", buf, cap);
    return buf[0] != 0;
}

// *out changes only when the key has text and that text parses; otherwise the caller's value
// stands. The loaders rely on this to lay stored values over defaults.
void tr_get_num(const char* g, const char* k, double* out)
{
    char buf[80];
    double v;
    if (tr_get_text(g, k, buf, sizeof buf) && syn_str_to_num(buf, &v, 0) == 0) *out = v;
}

void tr_get_int(const char* g, const char* k, int32_t* out)
{
    char buf[80];
    int32_t v;
    if (tr_get_text(g, k, buf, sizeof buf) && syn_is_int_text(buf) == 0 && str_parse_int32(&v, buf) == 0) *out = v;
}

void tr_get_flag(const char* g, const char* k, uint8_t* out)
{
    // The current value seeds v, so a missing or unreadable key keeps the flag's state. A stored
    // number ends as 0 or 1: 2 gives 1, and -1 gives 0.
    int32_t v = *out;
    tr_get_int(g, k, &v);
    *out = v > 0;
}

// Gives each scheme default pens with a white pen 0, bold on 1, 4 and 7 and underline on 6.
// Schemes 1 and 3 also get coloured pens, so the custom schemes 2 and 3 begin as copies of 0 and
// 1.
void tr_scheme_defaults(tr_pen (*s)[8])
{
    for (int k = 0; k < TR_SCHEMES; ++k) {
        tr_pen* p = s[k];
        for (int i = 0; i < 8; ++i) p[i] = tr_pen{};
        p[0].r = p[0].g = p[0].b = 255;
        p[1].bold = p[4].bold = p[7].bold = 1;
        p[6].underline = 1;
        if (k == 1 || k == 3) {
            p[3].g = p[3].b = 255;
            p[4].r = 255;
            p[6].b = 255;
        }
    }
}

// A custom scheme's pens: each key a list of eight values.
void tr_colour_save(const tr_pen* p, int n, const char* g)
{
    const char* keys[5] = {"red", "green", "blue", "bold", "ul"};
    for (int k = 0; k < 5; ++k) {
        char key[16], buf[128];
        snprintf(key, sizeof key, "cust%d_%s", n, keys[k]);
        int o = 0;
        for (int i = 0; i < 8; ++i) {
            const uint32_t v = k == 0 ? p[i].r : k == 1 ? p[i].g : k == 2 ? p[i].b : k == 3 ? p[i].bold : p[i].underline;
            // o is the end of the text so far, and each value after the first brings its own
            // comma: 255, 0 and 128 grow into "255,0,128". Eight int32_t values of at most 11
            // characters with seven commas make 95, so buf has room for them.
            o += snprintf(buf + o, sizeof buf - static_cast<size_t>(o), i ? ",%d" : "%d", static_cast<int32_t>(v));
        }
        set_pref_put_str(g, key, buf);
    }
}

void tr_colour_load(tr_pen* p, int n, const char* g)
{
    const char* keys[5] = {"red", "green", "blue", "bold", "ul"};
    for (int k = 0; k < 5; ++k) {
        char key[16], buf[80];
        snprintf(key, sizeof key, "cust%d_%s", n, keys[k]);
        // A missing list leaves this attribute of the eight pens as it was.
        if (!tr_get_text(g, key, buf, sizeof buf)) continue;
        const char* s = buf;
        // A short list ends the loop when no comma is left, and the remaining pens keep their
        // values: "255,0" sets pens 0 and 1 only. An item without digits reads as 0.
        for (int i = 0; i < 8 && s; ++i) {
            const long v = strtol(s, nullptr, 10);
            switch (k) {
            case 0: p[i].r = static_cast<uint32_t>(v); break;
            case 1: p[i].g = static_cast<uint32_t>(v); break;
            case 2: p[i].b = static_cast<uint32_t>(v); break;
            case 3: p[i].bold = v > 0; break;
            default: p[i].underline = v > 0; break;
            }
            s = strchr(s, ',');
            if (s) ++s;
        }
    }
}

// Schemes 2 and 3 are stored under the numbers 1 and 2, and only when all is set. Schemes 0 and 1
// are not stored, as tr_scheme_defaults rebuilds them.
void tr_ps_save(const trpsdf* r, const char* g, bool all)
{
    tr_put_fmt(g, "lmargin", "%.3f", r->lmargin, false);
    tr_put_fmt(g, "rmargin", "%.3f", r->rmargin, false);
    tr_put_fmt(g, "tmargin", "%.3f", r->tmargin, false);
    tr_put_fmt(g, "bmargin", "%.3f", r->bmargin, false);
    tr_put_fmt(g, "fontsize", "%d", r->fontsize, true);
    tr_put_fmt(g, "header", "%d", r->header, true);
    tr_put_fmt(g, "cmdnumber", "%d", r->cmdnumber, true);
    tr_put_fmt(g, "logo", "%d", r->logo, true);
    set_pref_put_str(g, "headertext", r->headertext);
    set_pref_put_str(g, "user", r->user);
    set_pref_put_str(g, "projecttext", r->projecttext);
    tr_put_fmt(g, "pagesize", "%d", r->pagesize, true);
    tr_put_fmt(g, "pagewidth", "%.3f", r->pagewidth, false);
    tr_put_fmt(g, "pageheight", "%.3f", r->pageheight, false);
    if (!all) return;
    tr_put_fmt(g, "scheme", "%d", r->scheme, true);
    tr_colour_save(r->schemes[2], 1, g);
    tr_colour_save(r->schemes[3], 2, g);
}

// The record must already hold its defaults, as numbers and flags without a usable stored value
// are left alone. fontsize replaces a size out of range and has to match the family's default: 9
// here, 10 for the prn records.
void tr_ps_load(trpsdf* r, const char* g, bool all, int32_t fontsize = 9)
{
    tr_get_num(g, "lmargin", &r->lmargin);
    tr_get_num(g, "rmargin", &r->rmargin);
    tr_get_num(g, "tmargin", &r->tmargin);
    tr_get_num(g, "bmargin", &r->bmargin);
    tr_get_int(g, "fontsize", &r->fontsize);
    tr_get_flag(g, "header", &r->header);
    tr_get_flag(g, "cmdnumber", &r->cmdnumber);
    tr_get_flag(g, "logo", &r->logo);
    set_pref_get_str(g, "headertext", "", r->headertext, 48);
    set_pref_get_str(g, "user", "", r->user, 48);
    set_pref_get_str(g, "projecttext", "", r->projecttext, 48);
    tr_get_int(g, "pagesize", &r->pagesize);
    tr_get_num(g, "pagewidth", &r->pagewidth);
    tr_get_num(g, "pageheight", &r->pageheight);
    // Stored values out of range fall back to the defaults: the font size
    // divides the page, and the indexes choose table rows.
    if (r->fontsize < 1 || r->fontsize > 72) r->fontsize = fontsize;
    // 0 to 3 are rows of tr_page_sizes; 4 is the custom size, which has no row and lives in
    // pagewidth and pageheight.
    if (r->pagesize < 0 || r->pagesize > 4) r->pagesize = 0;
    if (!all) return;
    tr_get_int(g, "scheme", &r->scheme);
    if (r->scheme < 0 || r->scheme >= TR_SCHEMES) r->scheme = 0;
    tr_colour_load(r->schemes[2], 1, g);
    tr_colour_load(r->schemes[3], 2, g);
}

trpsdf tr_prn_recs[5];  // ovtx2prn, log2prn, txt2prn, Viewer2prn, Results2prn
constexpr int32_t tr_prn_kinds[5] = {TR_OVTX2PRN, TR_LOG2PRN, TR_TXT2PRN, TR_VIEWER2PRN, TR_RESULTS2PRN};
constexpr const char* tr_prn_groups[5] = {"trovtx2prn", "trlog2prn", "trtxt2prn", "trViewer2prn", "trResults2prn"};

int tr_prn_slot(int32_t kind) { return tr_slot_in(tr_prn_kinds, kind); }

}  // namespace

trpsdf* tr_prn_record(int32_t kind)
{
    const int i = tr_prn_slot(kind);
    return i < 0 ? nullptr : &tr_prn_recs[i];
}

// The record is null exactly when the slot is -1, so the table is never indexed with it.
const char* tr_prn_group(int32_t kind) { return tr_prn_record(kind) ? tr_prn_groups[tr_prn_slot(kind)] : nullptr; }

// Saving and loading do not ask this: the prn records store their schemes for each kind.
bool tr_prn_shows_schemes(int32_t kind) { return kind == TR_OVTX2PRN || kind == TR_VIEWER2PRN || kind == TR_RESULTS2PRN; }

void tr_prn_defaults(int32_t kind)
{
    trpsdf* r = tr_prn_record(kind);
    if (!r) return;
    // The windows' records keep their page size across a reset.
    const int32_t pagesize = r->pagesize;
    // Read before tr_ps_reset, which overwrites the page size with 0, 8.5 and 11.
    const double pw = r->pagewidth, ph = r->pageheight;
    tr_ps_reset(r);
    r->fontsize = 10;
    // Has to follow the reset, which clears pens and fills the schemes; pens then starts as scheme
    // 0.
    memcpy(r->pens, r->schemes[0], sizeof r->pens);
    if (kind == TR_LOG2PRN) r->logo = r->header = r->cmdnumber = 0;
    if (kind == TR_VIEWER2PRN || kind == TR_RESULTS2PRN) {
        r->pagesize = pagesize;
        r->pagewidth = pw;
        r->pageheight = ph;
    }
}

void tr_prn_save_kind(int32_t kind)
{
    if (trpsdf* r = tr_prn_record(kind)) tr_ps_save(r, tr_prn_group(kind), true);
}

void tr_prn_install()
{
    // Until the preferences or a set give them, the windows' page sizes
    // are empty (the letter row of the table).
    for (int i = 3; i < 5; ++i) {
        tr_prn_recs[i].pagesize = 0;
        tr_prn_recs[i].pagewidth = tr_prn_recs[i].pageheight = 0;
    }
    // The order counts: the defaults keep the zeros set above for the last two records, and the
    // load then lays the preferences over the result.
    for (int32_t k : tr_prn_kinds) tr_prn_defaults(k);
    for (int i = 0; i < 5; ++i) tr_ps_load(&tr_prn_recs[i], tr_prn_groups[i], true, 10);
}

// Width and height in inches, indexed by pagesize. The rows must keep the order of the words in
// tr_pagesize_word.
const double tr_page_sizes[4][2] = {{8.5, 11.0}, {8.5, 14.0}, {7.5, 10.0}, {8.27, 11.69}};

// The pointer leads to the one static record of that kind, so changes made through it last until
// the next reset or load. Other kinds give null.
trpsdf* tr_ps_record(int32_t kind)
{
    const int i = tr_ps_slot(kind);
    return i < 0 ? nullptr : &tr_ps_recs[i];
}

const char* tr_ps_group(int32_t kind)
{
    const int i = tr_ps_slot(kind);
    return i < 0 ? nullptr : tr_ps_groups[i];
}

// Decides whether tr_ps_save and tr_ps_load include the schemes, and agrees with tr_ps_defaults,
// which resets schemes for these same three kinds.
bool tr_ps_has_schemes(int32_t kind) { return kind == TR_OVTX2PS || kind == TR_VIEWER2PS || kind == TR_RESULTS2PS; }

// Leaves scheme and schemes alone; tr_ps_reset is the call that restores those too.
void tr_ps_reset_page(trpsdf* r)
{
    r->lmargin = r->tmargin = r->rmargin = r->bmargin = 1;
    r->logo = r->header = r->cmdnumber = 1;
    r->headertext[0] = r->user[0] = r->projecttext[0] = 0;
    r->fontsize = 9;
    r->pagesize = 0;
    r->pagewidth = 8.5;
    r->pageheight = 11.0;
    for (auto& p : r->pens) p = tr_pen{};
}

void tr_ps_reset_log(trpsdf* r)
{
    tr_ps_reset_page(r);
    r->logo = r->header = r->cmdnumber = 0;
}

void tr_ps_reset(trpsdf* r)
{
    tr_ps_reset_page(r);
    r->scheme = 0;
    tr_scheme_defaults(r->schemes);
}

void tr_ps_defaults(int32_t kind)
{
    trpsdf* r = tr_ps_record(kind);
    if (!r) return;
    if (kind == TR_LOG2PS) tr_ps_reset_log(r);
    else if (kind == TR_TXT2PS) tr_ps_reset_page(r);
    else tr_ps_reset(r);
}

void tr_ps_save_kind(int32_t kind)
{
    if (trpsdf* r = tr_ps_record(kind)) tr_ps_save(r, tr_ps_group(kind), tr_ps_has_schemes(kind));
}

void tr_ps_install()
{
    for (int32_t k : tr_ps_kinds) tr_ps_defaults(k);
    for (int i = 0; i < 5; ++i) tr_ps_load(&tr_ps_recs[i], tr_ps_groups[i], tr_ps_has_schemes(tr_ps_kinds[i]));
}

// Returns 0 with *index set, or 198 after an error message with the three outputs untouched.
int32_t tr_pagesize_word(const char* word, int32_t* index, double* width, double* height)
{
    std::string w = word;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    for (char& c : w) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // When several match, the later word of the table wins.
    static const struct {
        const char* name;
        int min;
    } sizes[5] = {{"letter", 6}, {"legal", 5}, {"executive", 4}, {"a4", 2}, {"custom", 6}};
    int k = -1;
    for (int i = 0; i < 5; ++i)
        if (tok_abbrev_match(w.c_str(), sizes[i].name, sizes[i].min)) k = i;
    if (k < 0) {
        out_level_scope lv(OUT_ERROR);
        out_textf("pagesize \"%s\" invalid \n", word);
        return 198;
    }
    *index = k;
    // The custom size (4) has no row, so *width and *height keep the caller's values.
    if (k < 4) {
        *width = tr_page_sizes[k][0];
        *height = tr_page_sizes[k][1];
    }
    return 0;
}
