// translator lists the translators and queries, sets and resets their
// settings; transmap lists, queries, defines and removes the extension map.
// Changes act on the records in memory and are written to the preference
// store at once, so they persist.
#include "graph/cmd/translator_cmd.h"

#include <cstdio>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "graph/cmd/tr_values.h"
#include "graph/cmd/translator_graph.h"
#include "graph/translate/tr_settings.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"

namespace {

// The page-header settings: true when s names one, its code in *rc.
bool tr_set_header(cmd_ctx& ctx, const char* s, const tr_hdr_fields& f, int32_t* rc)
{
    // Each parser reads the value from ctx.cur and writes through the pointers in f, straight into
    // the record they came from. *rc is set only when a name matched. The minimum lengths keep the
    // names apart: "header" has 6 letters and so is too short for headertext, while "headert" is
    // no abbreviation of header.
    if (tok_abbrev_match(s, "cmdnumber", 4)) *rc = tr_parse_onoff(&ctx.cur, f.cmdnumber);
    else if (tok_abbrev_match(s, "header", 6)) *rc = tr_parse_onoff(&ctx.cur, f.header);
    else if (tok_abbrev_match(s, "logo", 4)) *rc = tr_parse_onoff(&ctx.cur, f.logo);
    else if (tok_abbrev_match(s, "headertext", 7)) *rc = tr_parse_quoted(&ctx.cur, f.headertext, 48);
    else if (tok_abbrev_match(s, "user", 4)) *rc = tr_parse_quoted(&ctx.cur, f.user, 48);
    else if (tok_abbrev_match(s, "projecttext", 7)) *rc = tr_parse_quoted(&ctx.cur, f.projecttext, 48);
    else return false;
    return true;
}

// The header rows of a settings box.
void tr_query_header(const tr_hdr_fields& f)
{
    // The flags are reached through pointers into the record, so the rows show its current values.
    tr_query_row("header", tr_onoff(*f.header));
    tr_query_row("headertext", f.headertext);
    tr_query_row("logo", tr_onoff(*f.logo));
    tr_query_row("user", f.user);
    tr_query_row("projecttext", f.projecttext);
    tr_query_row("cmdnumber", tr_onoff(*f.cmdnumber));
}

// ---- text translators ----------------------------------------------------------

int32_t tr_text_query(const trtextdf* r)
{
    // Old results are dropped before anything is shown. A rule that reports nonzero ends the query
    // with 1, leaving the box unfinished.
    res_r_clear();
    if (tr_rule("TT")) return 1;
    tr_query_header(tr_hdr_of(r));
    if (tr_rule("+")) return 1;
    char b[3][16];
    snprintf(b[0], sizeof b[0], "%d", r->lmargin);
    snprintf(b[1], sizeof b[1], "%d", r->linesize);
    snprintf(b[2], sizeof b[2], "%d", r->pagelines);
    tr_query_row("lmargin", b[0]);
    tr_query_row("linesize", b[1]);
    tr_query_row("pagelines", b[2]);
    return tr_rule("BT") ? 1 : 0;
}

int32_t tr_text_set(cmd_ctx& ctx, trtextdf* r)
{
    const char* w = tok_next(&ctx.cur, tok_delims_std);
    std::string t = w ? w : "";
    if (t.empty()) return err_rc(198);
    const char* s = t.c_str();
    // hrc gets a value only when tr_set_header returns true, so it must not be read otherwise.
    int32_t hrc;
    if (tr_set_header(ctx, s, tr_hdr_of(r), &hrc)) return hrc;
    if (tok_abbrev_match(s, "lmargin", 2)) return tr_parse_int(&ctx.cur, &r->lmargin);
    if (tok_abbrev_match(s, "linesize", 4)) return tr_parse_int(&ctx.cur, &r->linesize);
    if (tok_abbrev_match(s, "pagelines", 4)) return tr_parse_int(&ctx.cur, &r->pagelines);
    return tr_invalid_option(s);
}

// ---- PostScript text translators -------------------------------------------------

int32_t tr_parse_rgb(cmd_ctx& ctx, tr_pen* pen, const char* name)
{
    static const char* const comp[3] = {"r value", "g value", "b value"};
    // The three parts are collected here first and reach the pen only after the end of the line
    // has been checked too. With "10 20 300" the third part fails its range, and the pen keeps its
    // old red and green as well.
    int32_t v[3];
    for (int i = 0; i < 3; ++i) {
        const char* w = tok_next(&ctx.cur, tok_delims_value);
        std::string t = w ? w : "";
        if (t.empty()) return err_rc(198);
        // Both helpers answer 0 for success: the first checks that the text is an integer, the
        // second converts it.
        if (syn_is_int_text(t.c_str()) != 0 || syn_str_to_int(t.c_str(), &v[i]) != 0) {
            out_level_scope lv(OUT_ERROR);
            out_textf("invalid rgb value in %s()\n", name);
            return 198;
        }
        if (int32_t rc = syn_check_range(comp[i], v[i], 0, 255)) return rc;
    }
    if (int32_t rc = tr_check_tail(&ctx.cur)) return rc;
    pen->r = static_cast<uint32_t>(v[0]);
    pen->g = static_cast<uint32_t>(v[1]);
    pen->b = static_cast<uint32_t>(v[2]);
    return 0;
}

// The position of a word is the scheme number kept in the record and the row of its pens in
// schemes, so the order here must not change. The minimum lengths in tr_scheme_of follow the same
// order.
constexpr const char* tr_scheme_words[TR_SCHEMES] = {"monochrome", "color", "custom1", "custom2"};

// The scheme word's index, or -1.
int tr_scheme_of(std::string w)
{
    // The word is a private copy, so lowering its case leaves the caller's text as typed for the
    // error message. "Mono" gives 0 and "CUSTOM2" gives 3, while "custom" is shorter than the 7
    // letters that tell the two custom schemes apart and gives -1.
    for (char& c : w) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    static const int mins[TR_SCHEMES] = {4, 5, 7, 7};
    for (int i = 0; i < TR_SCHEMES; ++i)
        if (tok_abbrev_match(w.c_str(), tr_scheme_words[i], mins[i])) return i;
    return -1;
}

// The pens a custom colour setting names: role, its pen and the minimum
// abbreviation of its setting words.
struct tr_role {
    // The role's part of the setting name, as in cust1_result_color.
    const char* name;
    // Index of the role's pen within the eight pens of a scheme.
    int pen;
    // The least length covers the "cust1_" prefix, the role, the underscore and one letter of the
    // kind.
    int min;
};
// For result the minimum is 6 + 6 + 1 + 1 = 14, so "cust1_result_c" is enough for the colour and
// "cust1_result_b" for bold. A new role needs its minimum worked out this way, or its shortest
// form would no longer tell the kinds apart. Pens 0 and 3 have no role and cannot be set by these
// names.
constexpr tr_role tr_roles[6] = {{"result", 1, 14}, {"standard", 2, 16}, {"error", 4, 13},
                                 {"input", 5, 13},  {"link", 6, 12},     {"hilite", 7, 14}};

int32_t tr_set_colour(cmd_ctx& ctx, const std::string& w, tr_pen (*schemes)[8], int32_t* scheme)
{
    if (tok_abbrev_match(w.c_str(), "scheme", 5)) {
        const char* v = tok_next(&ctx.cur, tok_delims_word);
        std::string t = v ? v : "";
        if (t.empty()) return err_rc(198);
        // The end of the line is checked before the word is looked up, and *scheme changes only
        // after both succeed.
        if (int32_t rc = tr_check_tail(&ctx.cur)) return rc;
        const int k = tr_scheme_of(t);
        if (k < 0) return tr_word_invalid("scheme", t);
        *scheme = k;
        return 0;
    }
    static const char* const kinds[3] = {"color", "bold", "underline"};
    for (int kind = 0; kind < 3; ++kind)
        for (const tr_role& r : tr_roles) {
            // Underlining can be set for the link and hilite pens alone, which are also the two
            // underline rows that tr_colour_query shows.
            if (kind == 2 && r.pen != 6 && r.pen != 7) continue;
            for (int n = 1; n <= 2; ++n) {
                const std::string name = "cust" + std::to_string(n) + "_" + r.name + "_" + kinds[kind];
                if (!tok_abbrev_match(w.c_str(), name.c_str(), r.min)) continue;
                // Rows 0 and 1 hold monochrome and color, so cust1 is row 2 and cust2 is row 3.
                // For example "cust2_error_b on" is matched with kind 1, n 2 and pen 4, and sets
                // schemes[3][4].bold.
                tr_pen* pen = &schemes[n + 1][r.pen];
                // The full setting name goes along so that a message shows it even when the user
                // typed an abbreviation.
                if (kind == 0) return tr_parse_rgb(ctx, pen, name.c_str());
                return tr_parse_onoff(&ctx.cur, kind == 1 ? &pen->bold : &pen->underline);
            }
        }
    return tr_invalid_option(w.c_str());
}

int32_t tr_ps_set(cmd_ctx& ctx, trpsdf* r, int32_t kind)
{
    const char* w = tok_next(&ctx.cur, tok_delims_std);
    std::string t = w ? w : "";
    if (t.empty()) return err_rc(198);
    const char* s = t.c_str();
    int32_t hrc;
    // The header names are tried first; what they do not claim goes on to the page settings and
    // last to the colours.
    if (tr_set_header(ctx, s, tr_hdr_of(r), &hrc)) return hrc;
    if (tok_abbrev_match(s, "fontsize", 4)) {
        // The font size divides the page into lines and columns.
        int32_t v;
        if (int32_t rc = tr_parse_int(&ctx.cur, &v)) return rc;
        if (int32_t rc = syn_check_range("fontsize", v, 1, 72)) return rc;
        r->fontsize = v;
        return 0;
    }
    // The bounds of the four margins are fixed here and do not depend on the paper. tr_opt_ps
    // checks them against the page's width and height when a translation runs, whether or not the
    // command names them.
    if (tok_abbrev_match(s, "lmargin", 2)) return tr_parse_num(&ctx.cur, &r->lmargin, "lmargin", 0, 20);
    if (tok_abbrev_match(s, "rmargin", 2)) return tr_parse_num(&ctx.cur, &r->rmargin, "rmargin", 0, 20);
    if (tok_abbrev_match(s, "tmargin", 2)) return tr_parse_num(&ctx.cur, &r->tmargin, "tmargin", 0, 20);
    if (tok_abbrev_match(s, "bmargin", 2)) return tr_parse_num(&ctx.cur, &r->bmargin, "bmargin", 0, 20);
    if (tok_abbrev_match(s, "pagesize", 8)) return tr_parse_pagesize(&ctx.cur, &r->pagesize, &r->pagewidth, &r->pageheight);
    const bool pw = tok_abbrev_match(s, "pagewidth", 5), ph = !pw && tok_abbrev_match(s, "pageheight", 5);
    if (pw || ph) {
        // Index 4 is the custom size. For the named sizes the query takes width and height from
        // tr_page_sizes, so a value stored here would not show.
        if (r->pagesize != 4) {
            out_level_scope lv(OUT_ERROR);
            out_text("please set pagesize to custom first\n");
            return 198;
        }
        return pw ? tr_parse_num(&ctx.cur, &r->pagewidth, "pagewidth", 1, 20)
                  : tr_parse_num(&ctx.cur, &r->pageheight, "pageheight", 1, 20);
    }
    // Every printer record takes a scheme, shown or not.
    if (tr_ps_has_schemes(kind) || tr_prn_record(kind)) return tr_set_colour(ctx, t, r->schemes, &r->scheme);
    // A record without schemes has no colour settings, so a name left over at this point is
    // unknown.
    return tr_invalid_option(s);
}

std::string tr_rgb(const tr_pen& p)
{
    char buf[48];
    // Each part is padded to three places so that the colours line up between rows: 0, 128, 255
    // gives "  0 128 255".
    snprintf(buf, sizeof buf, "%3d %3d %3d", static_cast<int32_t>(p.r), static_cast<int32_t>(p.g),
             static_cast<int32_t>(p.b));
    return buf;
}

void tr_colour_query(const tr_pen (*schemes)[8])
{
    // Rows 2 and 3 are custom1 and custom2, shown side by side; the pens of monochrome and color
    // are not listed.
    const tr_pen* c1 = schemes[2];
    const tr_pen* c2 = schemes[3];
    for (const tr_role& r : tr_roles) {
        const std::string a = std::string("cust1_") + r.name + "_color", b = std::string("cust2_") + r.name + "_color";
        tr_query_row(a.c_str(), tr_rgb(c1[r.pen]).c_str(), b.c_str(), tr_rgb(c2[r.pen]).c_str());
    }
    for (const tr_role& r : tr_roles) {
        const std::string a = std::string("cust1_") + r.name + "_bold", b = std::string("cust2_") + r.name + "_bold";
        tr_query_row(a.c_str(), tr_onoff(c1[r.pen].bold), b.c_str(), tr_onoff(c2[r.pen].bold));
    }
    tr_query_row("cust1_link_underline", tr_onoff(c1[6].underline), "cust2_link_underline", tr_onoff(c2[6].underline));
    tr_query_row("cust1_hilite_underline", tr_onoff(c1[7].underline), "cust2_hilite_underline",
                 tr_onoff(c2[7].underline));
}

int32_t tr_ps_query(const trpsdf* r, int32_t kind)
{
    res_r_clear();
    if (tr_rule("TT")) return 1;
    tr_query_header(tr_hdr_of(r));
    if (tr_rule2("+", "TT")) return 1;
    char a[32], b[32];
    snprintf(a, sizeof a, "%d", r->fontsize);
    snprintf(b, sizeof b, "%.2f", r->lmargin);
    // The printer box names its left margin plain "margin".
    const bool prn = tr_prn_record(kind) != nullptr;
    tr_query_row("fontsize", a, prn ? "margin" : "lmargin", b);
    static const char* const names[5] = {"letter", "legal", "executive", "A4", "custom"};
    // A stored index outside 0 to 4 has no name to show, so the row with pagesize and rmargin is
    // left out and the size below stays at letter, 8.5 by 11.
    const bool known = r->pagesize >= 0 && r->pagesize <= 4;
    if (known) {
        snprintf(b, sizeof b, "%.2f", r->rmargin);
        tr_query_row("pagesize", names[r->pagesize], "rmargin", b);
    }
    double w = 8.5, h = 11;
    if (known && r->pagesize < 4) w = tr_page_sizes[r->pagesize][0], h = tr_page_sizes[r->pagesize][1];
    else if (known) w = r->pagewidth, h = r->pageheight;
    snprintf(a, sizeof a, "%.2f", w);
    snprintf(b, sizeof b, "%.2f", r->tmargin);
    tr_query_row("pagewidth", a, "tmargin", b);
    snprintf(a, sizeof a, "%.2f", h);
    snprintf(b, sizeof b, "%.2f", r->bmargin);
    tr_query_row("pageheight", a, "bmargin", b);
    // For the printer kinds showing the schemes is a separate question from having them: tr_ps_set
    // accepts the colour settings for each printer record, even where this box leaves them out.
    if (prn ? tr_prn_shows_schemes(kind) : tr_ps_has_schemes(kind)) {
        if (tr_rule2("+", "BT")) return 1;
        // The scheme row is skipped for an index outside the word table, which would otherwise be
        // read past its end.
        if (r->scheme >= 0 && r->scheme < TR_SCHEMES) tr_query_row("scheme", tr_scheme_words[r->scheme]);
        if (tr_rule2("+", "TT")) return 1;
        tr_colour_query(r->schemes);
    }
    return tr_rule2("BT", "BT") ? 1 : 0;
}

// ---- the list -------------------------------------------------------------------

struct tr_list_entry {
    const char* name;
    const char* input;
    const char* output;
};

void tr_list_row(const char* name, const char* input, const char* output, bool plain)
{
    out_level_scope lv(OUT_TEXT);
    if (plain) {
        out_text(name);
    } else {
        char buf[128];
        // The name becomes a link that runs the query for that translator.
        snprintf(buf, sizeof buf, "{orvel translator query %s:%s}", name, name);
        out_ovtx(buf);
    }
    const auto pad = [](const char* s, int w) {
        // Padding is counted from the visible text and not from the link's markup. The columns of
        // 15, 30 and 30 add up to the 75 of the rules: "ovtx2ps" takes 7 places and gets 8 blanks.
        // A text that fills its column gets none.
        const int n = w - static_cast<int>(strlen(s));
        out_spaces(n > 0 ? n : 0);
    };
    pad(name, 15);
    out_text(input);
    pad(input, 30);
    out_text(output);
    pad(output, 30);
    out_text("\n");
}

int32_t tr_list()
{
    static const char* const OV = "OVTX", *LG = "Orvel ASCII text log", *TX = "generic ASCII text file",
                             *PS = "PostScript", *PD = "PDF", *EP = "encapsulated PostScript", *GP = "gph",
                             *GW = "Graph window", *VW = "Viewer window", *RW = "Results window";
    // Each group has room for 8 entries, and the unused ones have a null name, which the loop
    // below skips. The table serves the listing only; names given to the command are resolved by
    // tr_lookup.
    static const tr_list_entry groups[6][8] = {
        {{"ovtx2ps", OV, PS}, {"ovtx2txt", OV, TX}, {"ovtx2log", OV, LG}, {"ovtx2prn", OV, PD}},
        {{"log2ps", LG, PS}, {"log2prn", LG, PD}},
        {{"txt2ps", TX, PS}, {"txt2prn", TX, PD}},
        {{"gph2ps", GP, PS},
         {"gph2eps", GP, EP},
         {"gph2prn", GP, PD},
         {"gph2pdf", GP, PD},
         {"Graph2ps", GW, PS},
         {"Graph2eps", GW, EP},
         {"Graph2prn", GW, PD},
         {"Graph2pdf", GW, PD}},
        {{"Viewer2ps", VW, PS}, {"Viewer2txt", VW, TX}, {"Viewer2prn", VW, PD}},
        {{"Results2ps", RW, PS}, {"Results2txt", RW, TX}, {"Results2prn", RW, PD}},
    };
    out_level_scope lv(OUT_TEXT);
    out_text("\n");
    tr_list_row("tname", "input", "output", true);
    if (out_ovtx("{hline 75}\n")) return 1;
    for (const auto& g : groups) {
        for (const auto& e : g)
            if (e.name) tr_list_row(e.name, e.input, e.output, false);
        if (out_ovtx("{hline 75}\n")) return 1;
    }
    return 0;
}

bool tr_is_bitmap(int32_t k) { return k == TR_GRAPH2GIF || k == TR_GRAPH2PNG || k == TR_GRAPH2TIF || k == TR_GRAPH2JPG; }

int32_t tr_not_found(const std::string& name)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("translator %s not found\n", name.c_str());
    return 111;
}


// ---- transmap -----------------------------------------------------------------

std::string tm_word(cmd_ctx& ctx)
{
    const char* w = tok_next(&ctx.cur, tok_delims_word);
    std::string s = w ? w : "";
    // One leading dot is dropped, so ".ps" and "ps" mean the same extension; the map is compared
    // and filled without the dot, and the output puts it back.
    if (!s.empty() && s[0] == '.') s.erase(0, 1);
    return s;
}

void tm_head()
{
    out_level_scope lv(OUT_TEXT);
    out_text("\nextension          maps to\n");
    out_ovtx("{hline 30}\n");
}

void tm_from(const char* from)
{
    out_level_scope lv(OUT_TEXT);
    out_text(".");
    out_text(from);
    // The dot and this padding make 19 columns, which is where "maps to" starts in the heading:
    // "txt" takes 1 + 3 and gets 15 blanks.
    const int n = 18 - static_cast<int>(strlen(from));
    out_spaces(n > 0 ? n : 0);
}

}  // namespace

int32_t cmd_translator(cmd_ctx& ctx)
{
    const char* w = tok_next(&ctx.cur, tok_delims_std);
    const std::string sub = w ? w : "";
    if (sub.empty()) return err_rc(198);
    // query may be cut down to one letter and set needs all three, but reset has to be written out
    // in full, so no short form can discard settings.
    const bool query = tok_abbrev_match(sub.c_str(), "query", 1);
    const bool set = !query && tok_abbrev_match(sub.c_str(), "set", 3);
    const bool reset = sub == "reset";
    if (!query && !set && !reset) return err_not_allowed(sub.c_str());
    const char* n = tok_next(&ctx.cur, tok_delims_word);
    const std::string name = n ? n : "";
    // A query without a name lists the translators; set and reset need one.
    if (name.empty()) return query ? tr_list() : err_rc(198);
    const int32_t kind = tr_lookup(name.c_str());
    if (kind == 0) return tr_not_found(name);
    // The bitmap translators have no settings: a query is an error, while set and reset succeed
    // without doing anything or reading the rest of the line.
    if (tr_is_bitmap(kind)) return query ? err_rc(198) : 0;
    if (tr_graph_kind(kind)) {
        if (query) return tr_graph_query_kind(kind);
        if (set) return tr_graph_set_kind(&ctx.cur, kind);
        tr_graph_reset_kind(kind);
        return 0;
    }
    const bool prn = tr_prn_record(kind) != nullptr;
    // Printer kinds use their own record and the rest are tried as PostScript. A null pointer
    // means the kind is neither and goes on to the text records.
    if (trpsdf* p = prn ? tr_prn_record(kind) : tr_ps_record(kind)) {
        if (query) return tr_ps_query(p, kind);
        if (set) {
            // The setting is applied to a copy that replaces the record only when the whole line
            // was accepted. A rejected value therefore changes neither the memory nor the stored
            // preferences, since the early return also passes over the save.
            auto work = std::make_unique<trpsdf>(*p);
            if (int32_t rc = tr_ps_set(ctx, work.get(), kind)) return rc;
            *p = *work;
        } else if (prn) {
            tr_prn_defaults(kind);
        } else {
            tr_ps_defaults(kind);
        }
        if (prn) tr_prn_save_kind(kind);
        else tr_ps_save_kind(kind);
        return 0;
    }
    trtextdf* r = tr_text_record(kind);
    // A known translator that has no record of any sort ends here.
    if (!r) return err_rc(198);
    if (query) return tr_text_query(r);
    if (set) {
        // The same copy and commit as above, so that a bad value leaves the live record alone.
        trtextdf work = *r;
        if (int32_t rc = tr_text_set(ctx, &work)) return rc;
        *r = work;
    } else {
        tr_text_defaults(kind);
    }
    // Set and reset both arrive here, so defaults are stored as well as changes.
    tr_text_save(r, tr_text_group(kind));
    return 0;
}

int32_t cmd_transmap(cmd_ctx& ctx)
{
    const char* w = tok_next(&ctx.cur, tok_delims_std);
    const std::string sub = w ? w : "";
    if (sub.empty()) return err_rc(198);
    if (tok_abbrev_match(sub.c_str(), "query", 1)) {
        const std::string ext = tm_word(ctx);
        if (ext.empty()) {
            // The map is searched for an entry in use first, so that an empty map gives the error
            // without a heading.
            bool any = false;
            for (const auto& e : tr_map) any = any || e.inuse;
            if (!any) {
                out_level_scope lv(OUT_ERROR);
                out_text("no mapping defined\n");
                return 111;
            }
            tm_head();
            for (const auto& e : tr_map) {
                if (!e.inuse) continue;
                tm_from(e.from);
                out_level_scope lv(OUT_RESULT);
                out_text(".");
                out_text(e.to);
                out_text("\n");
            }
            return 0;
        }
        res_r_clear();
        tm_head();
        tm_from(ext.c_str());
        for (const auto& e : tr_map)
            if (e.inuse && ext == e.from) {
                out_level_scope lv(OUT_RESULT);
                out_text(".");
                out_text(e.to);
                out_text("\n");
                res_r_post_macro("suffix", e.to, 0);
                return 0;
            }
        {
            out_level_scope lv(OUT_RESULT);
            out_text("not mapped\n");
        }
        // An unmapped extension is returned as its own suffix with code 0, so a caller can use the
        // suffix result without testing whether a mapping exists. The comparison above is exact,
        // so "PS" does not find an entry for "ps".
        res_r_post_macro("suffix", ext.c_str(), 0);
        return 0;
    }
    if (tok_abbrev_match(sub.c_str(), "define", 3)) {
        const std::string ext = tm_word(ctx);
        if (ext.empty()) return err_rc(198);
        const std::string to = tm_word(ctx);
        // The entry fields hold 128 bytes.
        if (ext.size() > 128 || to.size() > 128) {
            out_level_scope lv(OUT_ERROR);
            out_text("extension too long\n");
            return 198;
        }
        // A define with no second word removes the mapping. Removing one that does not exist is no
        // error, and the map is saved either way.
        if (to.empty()) {
            for (auto& e : tr_map)
                if (e.inuse && ext == e.from) {
                    // Clearing the flag is enough to remove the entry: its texts stay behind but
                    // are ignored, and the slot can be taken again.
                    e.inuse = 0;
                    break;
                }
            tr_map_save();
            return 0;
        }
        for (auto& e : tr_map) {
            // An entry in use for another extension is passed over; the first one left is either
            // free, and gets the extension written in, or already holds it and has just its target
            // replaced.
            if (e.inuse && ext != e.from) continue;
            if (!e.inuse) {
                e.inuse = 1;
                memcpy(e.from, ext.c_str(), ext.size() + 1);
            }
            memcpy(e.to, to.c_str(), to.size() + 1);
            tr_map_save();
            return 0;
        }
        // Reached only when all entries are in use for other extensions; nothing has been changed
        // or saved.
        out_level_scope lv(OUT_ERROR);
        out_text("too many mapping defined\n");
        return 134;
    }
    return err_not_allowed(sub.c_str());
}
