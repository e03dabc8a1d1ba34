// translator lists the translators and queries, sets and resets their
// settings; transmap lists, queries, defines and removes the extension map.
// Changes act on the records in memory and are written to the preference
// store at once, so they persist.
#include "graph/cmd/translator_cmd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "graph/tr_settings.h"
#include "interp/cmd_ctx.h"

namespace {

// Only options (ignored) may follow a value.
int32_t tr_check_tail(cmd_ctx& ctx)
{
    const char* p = tok_skip_blanks(&ctx.cur);
    return *p == 0 || *p == ',' ? 0 : err_rc(198);
}

int32_t tr_parse_int(cmd_ctx& ctx, int32_t* out)
{
    const char* w = tok_next(&ctx.cur, tok_delims_value);
    std::string t = w ? w : "";
    if (t.empty()) return err_rc(198);
    if (int32_t rc = tr_check_tail(ctx)) return rc;
    int32_t v;
    if (syn_is_int_text(t.c_str()) != 0 || syn_str_to_int(t.c_str(), &v) != 0) {
        out_level_scope lv(OUT_ERROR);
        out_text(("\"" + t + "\" found where integer expected\n").c_str());
        return 198;
    }
    *out = v;
    return 0;
}

int32_t tr_parse_quoted(cmd_ctx& ctx, char* dst, size_t cap)
{
    const char* w = tok_next(&ctx.cur, tok_delims_word);
    std::string s = w ? w : "";
    // The tokenizer hands a quoted string back after one leading quote.
    if (s.empty() || s[0] != '"') {
        out_level_scope lv(OUT_ERROR);
        out_text("\"\" required\n");
        return 198;
    }
    s.erase(0, 1);
    const size_t n = s.size() < cap - 1 ? s.size() : cap - 1;
    memcpy(dst, s.data(), n);
    dst[n] = 0;
    return 0;
}

int32_t tr_parse_onoff(cmd_ctx& ctx, uint8_t* out)
{
    const char* w = tok_next(&ctx.cur, tok_delims_std);
    std::string t = w ? w : "";
    if (t.empty()) return err_required("on or off");
    uint8_t v;
    if (t == "on") v = 1;
    else if (t == "off") v = 0;
    else return err_found_where(t.c_str(), 1, "on or off", 0);
    if (int32_t rc = tr_check_tail(ctx)) return rc;
    *out = v;
    return 0;
}

int32_t tr_invalid_option(const char* w)
{
    out_level_scope lv(OUT_ERROR);
    out_text(("\"" + std::string(w) + "\" invalid option\n").c_str());
    return 198;
}

void tr_query_row(const char* name1, const char* value1)
{
    const int pad = 22 - static_cast<int>(strlen(name1));
    {
        out_level_scope lv(OUT_TEXT);
        out_spaces(pad > 0 ? pad : 0);
        out_text(name1);
        out_ovtx(" {c |} ");
    }
    {
        out_level_scope lv(OUT_RESULT);
        out_text(value1);
    }
    if (*value1) res_r_post_macro(name1, value1, 0);
    out_text("\n");
}

int32_t tr_rule(const char* joint)
{
    char buf[64];
    snprintf(buf, sizeof buf, "{hline 23}{c %s}{hline 49}\n", joint);
    out_level_scope lv(OUT_TEXT);
    return out_ovtx(buf);
}

const char* tr_onoff(uint8_t v) { return v ? "on" : "off"; }

// ---- text translators ----------------------------------------------------------

int32_t tr_text_query(const trtextdf* r)
{
    res_r_clear();
    if (tr_rule("TT")) return 1;
    tr_query_row("header", tr_onoff(r->header));
    tr_query_row("headertext", r->headertext);
    tr_query_row("logo", tr_onoff(r->logo));
    tr_query_row("user", r->user);
    tr_query_row("projecttext", r->projecttext);
    tr_query_row("cmdnumber", tr_onoff(r->cmdnumber));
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
    if (tok_abbrev_match(s, "cmdnumber", 4)) return tr_parse_onoff(ctx, &r->cmdnumber);
    if (tok_abbrev_match(s, "header", 6)) return tr_parse_onoff(ctx, &r->header);
    if (tok_abbrev_match(s, "logo", 4)) return tr_parse_onoff(ctx, &r->logo);
    if (tok_abbrev_match(s, "headertext", 7)) return tr_parse_quoted(ctx, r->headertext, 48);
    if (tok_abbrev_match(s, "user", 4)) return tr_parse_quoted(ctx, r->user, 48);
    if (tok_abbrev_match(s, "projecttext", 7)) return tr_parse_quoted(ctx, r->projecttext, 48);
    if (tok_abbrev_match(s, "lmargin", 2)) return tr_parse_int(ctx, &r->lmargin);
    if (tok_abbrev_match(s, "linesize", 4)) return tr_parse_int(ctx, &r->linesize);
    if (tok_abbrev_match(s, "pagelines", 4)) return tr_parse_int(ctx, &r->pagelines);
    return tr_invalid_option(s);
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
        snprintf(buf, sizeof buf, "{orvel translator query %s:%s}", name, name);
        out_ovtx(buf);
    }
    const auto pad = [](const char* s, int w) {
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

// A group whose settings this build does not keep yet.
int32_t tr_no_settings(const std::string& name)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("translator %s has no settings here\n", name.c_str());
    return 198;
}

// ---- transmap -----------------------------------------------------------------

std::string tm_word(cmd_ctx& ctx)
{
    const char* w = tok_next(&ctx.cur, tok_delims_word);
    std::string s = w ? w : "";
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
    const int n = 18 - static_cast<int>(strlen(from));
    out_spaces(n > 0 ? n : 0);
}

}  // namespace

int32_t cmd_translator(cmd_ctx& ctx)
{
    const char* w = tok_next(&ctx.cur, tok_delims_std);
    const std::string sub = w ? w : "";
    if (sub.empty()) return err_rc(198);
    const bool query = tok_abbrev_match(sub.c_str(), "query", 1);
    const bool set = !query && tok_abbrev_match(sub.c_str(), "set", 3);
    const bool reset = sub == "reset";
    if (!query && !set && !reset) return err_not_allowed(sub.c_str());
    const char* n = tok_next(&ctx.cur, tok_delims_word);
    const std::string name = n ? n : "";
    if (name.empty()) return query ? tr_list() : err_rc(198);
    const int32_t kind = tr_lookup(name.c_str());
    if (kind == 0) return tr_not_found(name);
    if (tr_is_bitmap(kind)) return query ? err_rc(198) : 0;
    trtextdf* r = tr_text_record(kind);
    if (!r) return tr_no_settings(name);
    if (query) return tr_text_query(r);
    if (set) {
        trtextdf work = *r;
        if (int32_t rc = tr_text_set(ctx, &work)) return rc;
        *r = work;
    } else {
        tr_text_defaults(kind);
    }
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
        if (to.empty()) {
            for (auto& e : tr_map)
                if (e.inuse && ext == e.from) {
                    e.inuse = 0;
                    break;
                }
            tr_map_save();
            return 0;
        }
        for (auto& e : tr_map) {
            if (e.inuse && ext != e.from) continue;
            if (!e.inuse) {
                e.inuse = 1;
                memcpy(e.from, ext.c_str(), ext.size() + 1);
            }
            memcpy(e.to, to.c_str(), to.size() + 1);
            tr_map_save();
            return 0;
        }
        out_level_scope lv(OUT_ERROR);
        out_text("too many mapping defined\n");
        return 134;
    }
    return err_not_allowed(sub.c_str());
}
