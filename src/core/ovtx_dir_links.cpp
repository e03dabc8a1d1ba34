#include "core/ovtx_dir_links.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/hooks.h"
#include "core/mem_alloc.h"
#include "core/out_record.h"
#include "core/ovtx_directives.h"
#include "core/ovtx_render.h"
#include "core/utf8.h"

namespace {

// ---------------------------------------------------------------------------
// Links


// Columns of the first word of a link's text, so that the word before the
// link and the link's first word are placed together.
int first_word_width(out_stream* s, const char* t, long tn, bool literal)
{
    int level = 0;
    long i = 0;
    for (; i < tn; ++i) {
        char c = t[i];
        if (!literal && c == '{') ++level;
        else if (!literal && c == '}' && level > 0) --level;
        else if (c == ' ' && level == 0) break;
    }
    if (literal) {
        int w = u8_display_width(t, i);
        return w < 0 ? static_cast<int>(i) : w;
    }
    return out_ovtx_width_n(t, t + i, s->kind);
}

int link_render(out_stream* s, int type, const char* target, const char* t, long tn, bool literal, bool bold)
{
    if (s->link_state == 2 && !s->link_spans_words) return 1;  // links do not nest
    if (strlen(target) + 1 >= 256) return 1;
    if (s->mode == OUT_MODE_PARA) out_para_place_pending(s, first_word_width(s, t, tn, literal));
    if (s->link_state == 2) out_link_close(s, 1);
    if (out_link_push(s, type, target) != 0) return 1;
    uint16_t saved = s->style;
    s->style = static_cast<uint16_t>((s->style & ~OUT_STYLE_CLASS) | OUT_CLASS_LINK);
    if (bold) s->style = static_cast<uint16_t>((s->style & ~OUT_STYLE_FONT) | OUT_STYLE_BOLD);
    if (literal) out_put_text(s, t, t + tn);
    else out_render(s, t, tn);
    s->style = saved;
    out_link_close(s, 0);
    return 0;
}

}  // namespace

int out_dir_link(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    int type = cur.entry->a;
    if (type == LINK_TYPE_COMMAND) type = s->cmd_link_type;
    else if (type == LINK_TYPE_TRELM) type = s->trelm_link_type;
    int rule = cur.entry->b;
    char target[256] = "";
    const char* t = nullptr;
    long tn = 0;
    if (rule == LINK_NO_TARGET) {
        if (out_dir_next_arg(cur, ':') != OUT_ARG_STOP) return 1;
        t = cur.p;
        tn = cur.end - cur.p;
    } else {
        int tl = out_dir_next_text(cur);
        if (tl < 0) return 1;
        memcpy(target, s->argbuf, static_cast<size_t>(tl) + 1);
        if (cur.p < cur.end && *cur.p == ':') {
            t = cur.p + 1;
            tn = cur.end - t;
        }
        if (rule == LINK_TARGET && tl == 0) return 1;
        if (!t && tl == 0) return 1;
    }
    if (!t) return link_render(s, type, target, target, static_cast<long>(strlen(target)), true, cur.entry->c != 0);
    return link_render(s, type, target, t, tn, false, cur.entry->c != 0);
}

namespace {

// ---------------------------------------------------------------------------
// Syntax displays: they expand into other markup, which is rendered.

const char* const k_synvar_words[] = {"varname", "varlist", "depvar", "depvarlist", "indepvars", "newvar"};

}  // namespace

// {varname}, {varlist} ... (a: the canonical word), with an optional suffix
// given as an argument or after ":".
int out_dir_synvar(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* w = k_synvar_words[cur.entry->a];
    std::string suffix;
    int k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_STOP) {
        suffix.assign(cur.p, static_cast<size_t>(cur.end - cur.p));
    } else if (k >= 0) {
        suffix.assign(s->argbuf, static_cast<size_t>(k));
        if (!out_dir_no_args(cur)) return 1;
    }
    std::string m = "{it:{help ";
    m += w;
    if (k != OUT_ARG_NONE) {
        m += ':';
        m += w;
        m += suffix;
    }
    m += "}}";
    out_render_str(s, m);
    return 0;
}

namespace {

const char* const k_literals[] = {
    "[{it:{help if}}] [{it:{help in}}]",
    "[{it:{help weight}}]",
    "[{it:{help datatypes:type}}]",
};

}  // namespace

// {ifin}, {weight}, {dtype} (a: the text).
int out_dir_literal(out_dir_cursor& cur)
{
    if (!out_dir_no_args(cur)) return 1;
    const char* m = k_literals[cur.entry->a];
    out_render(cur.s, m, static_cast<long>(strlen(m)));
    return 0;
}

// {manhelp name sect[:text]} (a = 0) and {manhelpi ...} (a = 1).
int out_dir_manhelp(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    std::string name, sect;
    if (!out_dir_arg_text(cur, ':', &name) || !out_dir_arg_text(cur, ':', &sect)) return 1;
    std::string text = name;
    const int k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_STOP) text.assign(cur.p, static_cast<size_t>(cur.end - cur.p));
    else if (k != OUT_ARG_NONE) return 1;
    std::string m = "{help " + name + ":{bf:[" + sect + "]";
    if (cur.entry->a) m += "} {it:" + text + "}}";
    else m += " " + text + "}}";
    out_render_str(s, m);
    return 0;
}

// {manlink sect entry} (a = 0) and {manlinki sect entry} (a = 1).
int out_dir_manlink(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    std::string sect;
    if (!out_dir_arg_text(cur, 0, &sect)) return 1;
    const char* p = cur.p;
    while (p < cur.end && *p == ' ') ++p;
    if (p >= cur.end) return 1;
    std::string entry(p, static_cast<size_t>(cur.end - p));
    std::string key;
    for (char c : entry)
        if (!strchr(" `#$'{}~[]", c)) key += c;
    std::string m = "{bf:{mansection " + sect + " " + key + ":[" + sect + "] ";
    m += cur.entry->a ? "{it:" + entry + "}" : entry;
    m += "}}";
    out_render_str(s, m);
    return 0;
}

namespace {

// The ":" that ends a piece of a directive's text (braces nested), or null.
const char* next_colon(const char* p, const char* e)
{
    int level = 0;
    for (; p < e; ++p) {
        if (*p == '{') ++level;
        else if (*p == '}' && level > 0) --level;
        else if (*p == ':' && level == 0) return p;
    }
    return nullptr;
}

}  // namespace

// {cmdab:ab:rest[:tail]}: a command with its shortest abbreviation marked.
int out_dir_cmdab(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    const char* t;
    long tn;
    if (!out_dir_need_text(cur, &t, &tn)) return 1;
    const char* e = t + tn;
    const char* c1 = next_colon(t, e);
    if (!c1) {
        out_render_styled(s, t, tn, OUT_STYLE_CLASS, OUT_CLASS_HILITE);
        return 0;
    }
    const char* c2 = next_colon(c1 + 1, e);
    const char* rest_end = c2 ? c2 : e;
    if (s->can_underline) {
        out_render_styled(s, t, c1 - t, OUT_STYLE_CLASS | OUT_STYLE_UNDERLINE, OUT_CLASS_HILITE | OUT_STYLE_UNDERLINE);
        out_render_styled(s, c1 + 1, rest_end - (c1 + 1), OUT_STYLE_CLASS, OUT_CLASS_HILITE);
    } else {
        out_render_styled(s, t, c1 - t, OUT_STYLE_CLASS, OUT_CLASS_HILITE);
        out_render(s, c1 + 1, rest_end - (c1 + 1));
    }
    if (c2) out_render_styled(s, c2 + 1, e - (c2 + 1), OUT_STYLE_CLASS, OUT_CLASS_HILITE);
    return 0;
}

namespace {

struct opt_parts {
    std::string ab, name, args;
    bool has_ab = false, parens = false;
};

}  // namespace

// Splits "[ab:]name[(args)]"; false when it is malformed.
bool out_opt_split(const char* p, const char* e, opt_parts* o)
{
    while (p < e && *p == ' ') ++p;
    while (e > p && e[-1] == ' ') --e;
    const char* q = p;
    int level = 0;
    for (; q < e; ++q) {
        if (*q == '{') ++level;
        else if (*q == '}' && level > 0) --level;
        else if (level == 0 && (*q == ':' || *q == '(')) break;
    }
    if (q < e && *q == ':') {
        if (q == p) return false;
        o->has_ab = true;
        o->ab.assign(p, static_cast<size_t>(q - p));
        p = q + 1;
    }
    const char* paren = static_cast<const char*>(memchr(p, '(', static_cast<size_t>(e - p)));
    const char* name_end = paren ? paren : e;
    if (name_end == p) return false;
    o->name.assign(p, static_cast<size_t>(name_end - p));
    if (paren) {
        if (e - paren < 2 || e[-1] != ')') return false;
        o->parens = true;
        o->args.assign(paren + 1, static_cast<size_t>(e - 1 - (paren + 1)));
    }
    return true;
}

// The markup of an option's arguments: for {opth} a help link in italics;
// for {opt} the words in italics between separators, which show as
// commands (% ( ) * , : =) or as they are (. [ ] { | }).
void out_opt_args(std::string& m, const std::string& args, bool help)
{
    if (help) {
        m += "{it:{help " + args + "}}";
        return;
    }
    std::string piece;
    auto flush = [&] {
        if (!piece.empty()) m += "{it:" + piece + "}";
        piece.clear();
    };
    for (char c : args) {
        if (strchr("%()*,:=", c)) {
            flush();
            m += "{cmd:";
            m += c;
            m += "}";
        } else if (c == '{') {
            flush();
            m += "{c -(}";
        } else if (c == '}') {
            flush();
            m += "{c )-}";
        } else if (strchr(".[]|", c)) {
            flush();
            m += c;
        } else {
            piece += c;
        }
    }
    flush();
}

// {opt spec}, {opt ab:spec} (a = 0) and {opth ...} (a = 1).
int out_dir_opt(out_dir_cursor& cur)
{
    bool help = cur.entry->a != 0;
    opt_parts o;
    if (!out_opt_split(cur.p, cur.end, &o)) return 1;
    if (help && (!o.parens || o.args.empty())) return 1;
    std::string m;
    if (o.has_ab) {
        m = "{cmdab:" + o.ab + ":" + o.name;
        if (!o.parens) m += "}";
        else if (o.args.empty()) m += ":()}";
        else m += ":(}";
    } else {
        m = "{cmd:" + o.name;
        if (!o.parens) m += "}";
        else if (o.args.empty()) m += "()}";
        else m += "(}";
    }
    if (o.parens && !o.args.empty()) {
        out_opt_args(m, o.args, help);
        m += "{cmd:)}";
    }
    out_render_str(cur.s, m);
    return 0;
}

// ---------------------------------------------------------------------------
// Information and viewer operations

namespace {

// The name argument of {ccl} and {findalias}: 1 to 128 bytes up to a ":".
bool name_arg(out_dir_cursor& cur, char (&name)[129])
{
    const int k = out_dir_next_arg(cur, ':');
    if (k < 1 || k > 128) return false;
    memcpy(name, cur.s->argbuf, static_cast<size_t>(k) + 1);
    return true;
}

}  // namespace

int out_dir_ccl(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    char name[129];
    if (!name_arg(cur, name)) return 1;
    if (!out_dir_no_args(cur)) return 1;
    // Not the macro length, so an over-long value is cut with "..".
    constexpr int k_size = 8192;
    std::string value(k_size + 1, '\0');
    if (out_cval_hook) out_cval_hook(name, value.data(), k_size == macrolen ? k_size - 1 : k_size);
    long n = static_cast<long>(strlen(value.data()));
    if (n > 0) out_render(s, value.data(), n);
    return 0;
}

// {findalias name}: the alias text the help alias tables give for name,
// rendered as markup; an unknown alias shows the directive as text.
int out_dir_findalias(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    char name[129];
    if (!name_arg(cur, name)) return 1;
    if (!out_dir_no_args(cur) || !out_findalias_hook) return 1;
    std::string value(5292, '\0');
    if (out_findalias_hook(name, value.data()) != 0) return 1;
    const long n = static_cast<long>(strlen(value.data()));
    if (n > 0) out_render(s, value.data(), n);
    return 0;
}

// {viewerdialog a b}, {viewerjumpto a b}, {vieweralsosee a b} (a: the sink
// operation, 13 to 15).
int out_dir_viewer(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    char data[2 * 256];
    int k1 = out_dir_next_arg(cur, 0);
    if (k1 < 0) return 1;
    memcpy(data, s->argbuf, static_cast<size_t>(k1) + 1);
    int k2 = out_dir_next_arg(cur, 0);
    if (k2 < 0) return 1;
    memcpy(data + k1 + 1, s->argbuf, static_cast<size_t>(k2) + 1);
    if (out_dir_next_arg(cur, 0) != OUT_ARG_NONE) return 1;
    if (s->sink) s->sink(s->user, reinterpret_cast<const uint8_t*>(data), cur.entry->a);
    return 0;
}
