/*
 * Finds the handler for one directive of the markup and runs it. out_directive cuts the name out
 * of the braces, sends entities to out_dir_entity, and looks other names up in k_table through a
 * hash index built on first use. A row gives the function, the numbers a, b and c that let several
 * names share it, and flags that limit where the directive counts. The handler gets a cursor
 * placed right after the name. A result of 0 means handled, 1 that the directive is to show as
 * text.
 */
#include "core/ovtx_dir_table.h"

#include <algorithm>
#include <cstring>

#include "core/out_record.h"
#include "core/ovtx_dir_graph.h"
#include "core/ovtx_dir_links.h"
#include "core/ovtx_dir_tables.h"
#include "core/ovtx_dir_text.h"
#include "core/ovtx_directives.h"
#include "core/ovtx_render.h"

namespace {

// The table. Names are case-sensitive; rows may come in any order.
const out_dir_entry k_table[] = {
    // text classes and colours
    {"res", out_dir_class, 1, 0, 0, 0}, {"result", out_dir_class, 1, 0, 0, 0},
    {"yellow", out_dir_class, 1, 0, 0, 0}, {"ye", out_dir_class, 1, 0, 0, 0},
    {"txt", out_dir_class, 2, 0, 0, 0}, {"text", out_dir_class, 2, 0, 0, 0},
    {"green", out_dir_class, 2, 0, 0, 0}, {"gr", out_dir_class, 2, 0, 0, 0},
    {"err", out_dir_class, 4, 0, 0, 0}, {"error", out_dir_class, 4, 0, 0, 0},
    {"red", out_dir_class, 4, 0, 0, 0}, {"re", out_dir_class, 4, 0, 0, 0},
    {"com", out_dir_class, 5, 0, 0, 0}, {"command", out_dir_class, 5, 0, 0, 0},
    {"inp", out_dir_class, 5, 0, 0, 0}, {"input", out_dir_class, 5, 0, 0, 0},
    {"white", out_dir_class, 5, 0, 0, 0}, {"wh", out_dir_class, 5, 0, 0, 0},
    {"cmd", out_dir_class, 7, 0, 0, 0}, {"hilite", out_dir_class, 7, 0, 0, 0}, {"hi", out_dir_class, 7, 0, 0, 0},
    {"reset", out_dir_reset, 0, 0, 0, 0},
    // fonts
    {"bf", out_dir_font, OUT_STYLE_BOLD, 0, 0, 0}, {"it", out_dir_font, OUT_STYLE_ITALIC, 0, 0, 0},
    {"sf", out_dir_font, 0, 0, 0, 0}, {"rm", out_dir_font, 0, 0, 0, 0},
    {"ul", out_dir_ul, 0, 0, 0, 0},
    // line control
    {"...", out_dir_join, 0, 0, 0, 0},
    {"break", out_dir_linebreak, 0, 0, 0, OUT_DIR_DEPTH1},
    {".-", out_dir_rule_line, 0, 0, 0, 0},
    {"hline", out_dir_hline, 0, 0, 0, 0},
    {"space", out_dir_space, 0, 0, 0, 0},
    {"tab", out_dir_tabstop, 0, 0, 0, 0},
    {"col", out_dir_col, 0, 0, 0, 0},
    {"dup", out_dir_dup, 0, 0, 0, 0},
    {"bind", out_dir_bind, 0, 0, 0, 0},
    {"center", out_dir_center, 0, 0, 0, 0}, {"centre", out_dir_center, 0, 0, 0, 0},
    {"rcenter", out_dir_center, 1, 0, 0, 0}, {"rcentre", out_dir_center, 1, 0, 0, 0},
    {"right", out_dir_right, 0, 0, 0, 0},
    {"lalign", out_dir_align, 0, 0, 0, 0}, {"ralign", out_dir_align, 1, 0, 0, 0},
    // modes
    {"asis", out_dir_asis, 0, 0, 0, OUT_DIR_DEPTH1},
    {"s6hlp", out_dir_s6hlp, 0, 0, 0, OUT_DIR_DEPTH1},
    {"p", out_dir_p, 0, 0, 0, OUT_DIR_DEPTH1},
    {"p_end", out_dir_p_end, 0, 0, 0, OUT_DIR_DEPTH1},
    {"pstd", out_dir_pshort, 4, 4, 2, OUT_DIR_DEPTH1}, {"psee", out_dir_pshort, 4, 13, 2, OUT_DIR_DEPTH1},
    {"phang", out_dir_pshort, 4, 8, 2, OUT_DIR_DEPTH1}, {"pmore", out_dir_pshort, 8, 8, 2, OUT_DIR_DEPTH1},
    {"pin", out_dir_pshort, 8, 8, 2, OUT_DIR_DEPTH1}, {"phang2", out_dir_pshort, 8, 12, 2, OUT_DIR_DEPTH1},
    {"pmore2", out_dir_pshort, 12, 12, 2, OUT_DIR_DEPTH1}, {"pin2", out_dir_pshort, 12, 12, 2, OUT_DIR_DEPTH1},
    {"phang3", out_dir_pshort, 12, 16, 2, OUT_DIR_DEPTH1}, {"pmore3", out_dir_pshort, 16, 16, 2, OUT_DIR_DEPTH1},
    {"pin3", out_dir_pshort, 16, 16, 2, OUT_DIR_DEPTH1},
    // characters
    {"c", out_dir_char, 0, 0, 0, 0}, {"char", out_dir_char, 0, 0, 0, 0},
    // links: type, target rule, bold
    {"ado_d", out_dir_link, 1, LINK_NO_TARGET, 0, 0}, {"asdialog", out_dir_link, 1, LINK_NO_TARGET, 0, 0},
    {"cdialog", out_dir_link, 2, LINK_NO_TARGET, 0, 0}, {"help_d", out_dir_link, 2, LINK_NO_TARGET, 0, 0},
    {"net_d", out_dir_link, 3, LINK_NO_TARGET, 0, 0}, {"nsdialog", out_dir_link, 3, LINK_NO_TARGET, 0, 0},
    {"netfrom_d", out_dir_link, 4, LINK_NO_TARGET, 0, 0}, {"nfdialog", out_dir_link, 4, LINK_NO_TARGET, 0, 0},
    {"search_d", out_dir_link, 5, LINK_NO_TARGET, 0, 0}, {"sdialog", out_dir_link, 5, LINK_NO_TARGET, 0, 0},
    {"update_d", out_dir_link, 6, LINK_NO_TARGET, 0, 0}, {"ufdialog", out_dir_link, 6, LINK_NO_TARGET, 0, 0},
    {"view_d", out_dir_link, 7, LINK_NO_TARGET, 0, 0}, {"vdialog", out_dir_link, 7, LINK_NO_TARGET, 0, 0},
    {"clearmore", out_dir_link, 8, LINK_NO_TARGET, 0, 0},
    {"browse", out_dir_link, 9, LINK_TARGET, 0, 0},
    {"adorm", out_dir_link, 10, LINK_TARGET, 0, 0},
    {"back", out_dir_link, 11, LINK_NO_TARGET, 0, 0},
    {"help", out_dir_link, 12, LINK_TARGET, 0, 0}, {"helpb", out_dir_link, 12, LINK_TARGET, 1, 0},
    {"search", out_dir_link, 14, LINK_TARGET, 0, 0},
    {"net", out_dir_link, 15, LINK_TARGET, 0, 0},
    {"ado", out_dir_link, 16, LINK_TARGET, 0, 0},
    {"update", out_dir_link, 17, LINK_OPTIONAL, 0, 0},
    {"rnethelp", out_dir_link, 18, LINK_TARGET, 0, 0},
    {"view", out_dir_link, 19, LINK_TARGET, 0, 0},
    {"news", out_dir_link, 20, LINK_NO_TARGET, 0, 0},
    {"orvel", out_dir_link, LINK_TYPE_COMMAND, LINK_TARGET, 0, 0},
    {"trelmcmd", out_dir_link, LINK_TYPE_TRELM, LINK_TARGET, 0, 0},
    {"dialog", out_dir_link, 25, LINK_TARGET, 0, 0},
    {"netpref_d", out_dir_link, 26, LINK_NO_TARGET, 0, 0},
    {"manpage", out_dir_link, 28, LINK_TARGET, 0, 0},
    {"mansection", out_dir_link, 29, LINK_TARGET, 0, 0},
    // markers
    {"marker", out_dir_marker, 0, 0, 0, 0},
    {"newpage", out_dir_newpage, 0, 0, 0, 0},
    // titles and dialog tabs
    {"title", out_dir_title, 0, 0, 0, 0},
    {"dlgtab", out_dir_dlgtab_args, 0, 0, 0, 0},
    // two-column layouts
    {"p2col", out_dir_p2col, 0, 0, 0, OUT_DIR_DEPTH1}, {"synopt", out_dir_p2col, 1, 0, 0, OUT_DIR_DEPTH1},
    {"p2coldent", out_dir_p2col, 2, 0, 0, OUT_DIR_DEPTH1},
    {"syntab", out_dir_syntab, 0, 0, 0, OUT_DIR_DEPTH1},
    {"synopthdr", out_dir_synopthdr, 0, 0, 0, 0},
    {"p2colset", out_dir_p2colset, 0, 0, 0, 0},
    {"p2colreset", out_dir_p2colreset, 0, 0, 0, 0},
    {"synoptset", out_dir_synoptset, 0, 0, 0, 0},
    {"p2line", out_dir_p2line, 0, 0, 0, 0},
    {"p2linedent", out_dir_p2linedent, 0, 0, 0, 0}, {"synoptline", out_dir_p2linedent, 0, 0, 0, 0},
    // graph text
    {"sup", out_dir_supsub, OUT_STYLE_SUPER, 0, 0, OUT_DIR_GRAPH},
    {"super", out_dir_supsub, OUT_STYLE_SUPER, 0, 0, OUT_DIR_GRAPH},
    {"superscript", out_dir_supsub, OUT_STYLE_SUPER, 0, 0, OUT_DIR_GRAPH},
    {"sub", out_dir_supsub, OUT_STYLE_SUB, 0, 0, OUT_DIR_GRAPH},
    {"subscript", out_dir_supsub, OUT_STYLE_SUB, 0, 0, OUT_DIR_GRAPH},
    {"fontface", out_dir_fontface, 0, 0, 0, OUT_DIR_GRAPH},
    {"ovSans", out_dir_fontface, 1, 0, 0, OUT_DIR_GRAPH}, {"ovSerif", out_dir_fontface, 1, 0, 0, OUT_DIR_GRAPH},
    {"ovMono", out_dir_fontface, 1, 0, 0, OUT_DIR_GRAPH}, {"ovSymbol", out_dir_fontface, 1, 0, 0, OUT_DIR_GRAPH},
    // syntax displays: a indexes the canonical word or the literal text
    {"varname", out_dir_synvar, 0, 0, 0, 0}, {"var", out_dir_synvar, 0, 0, 0, 0},
    {"varlist", out_dir_synvar, 1, 0, 0, 0}, {"vars", out_dir_synvar, 1, 0, 0, 0},
    {"depvar", out_dir_synvar, 2, 0, 0, 0},
    {"depvars", out_dir_synvar, 3, 0, 0, 0}, {"depvarlist", out_dir_synvar, 3, 0, 0, 0},
    {"indepvars", out_dir_synvar, 4, 0, 0, 0},
    {"newvar", out_dir_synvar, 5, 0, 0, 0},
    {"ifin", out_dir_literal, 0, 0, 0, 0}, {"weight", out_dir_literal, 1, 0, 0, 0},
    {"dtype", out_dir_literal, 2, 0, 0, 0},
    {"manhelp", out_dir_manhelp, 0, 0, 0, 0}, {"manhelpi", out_dir_manhelp, 1, 0, 0, 0},
    {"manlink", out_dir_manlink, 0, 0, 0, 0}, {"manlinki", out_dir_manlink, 1, 0, 0, 0},
    {"cmdab", out_dir_cmdab, 0, 0, 0, 0},
    {"opt", out_dir_opt, 0, 0, 0, 0}, {"opth", out_dir_opt, 1, 0, 0, 0},
    // information and viewer operations
    {"ccl", out_dir_ccl, 0, 0, 0, 0},
    {"findalias", out_dir_findalias, 0, 0, 0, 0},
    {"viewerdialog", out_dir_viewer, 13, 0, 0, 0},
    {"viewerjumpto", out_dir_viewer, 14, 0, 0, 0},
    {"vieweralsosee", out_dir_viewer, 15, 0, 0, 0},
};

// Taken from the array itself, so a new row needs no count to be updated; the index arrays below
// grow with it.
constexpr int k_table_size = static_cast<int>(sizeof k_table / sizeof k_table[0]);

// The names hashed by length and first and last byte, built once: every
// directive of every rendered line is looked up here.
struct dir_index {
    // Must stay a power of two, because hash masks with k_buckets - 1 in place of a division.
    static constexpr int k_buckets = 1024;
    // The first row of each bucket, or -1 for an empty one.
    int16_t head[k_buckets];
    // The following row in the same bucket, or -1 at the end of the chain. Rows are linked by
    // number, so they must fit in 16 bits.
    int16_t next[k_table_size];
    uint8_t len[k_table_size];
    // Needs n of at least 1, as it reads the first and the last byte. The bytes are taken as
    // unsigned, so that those above 0x7F hash alike whether or not char is signed. "netfrom_d" and
    // "netpref_d" agree in length and both end bytes, so both fall in bucket 593 and only the
    // comparison in find_directive tells them apart.
    static unsigned hash(const char* name, long n)
    {
        return (static_cast<unsigned>(n) * 131u + static_cast<unsigned char>(name[0]) * 31u +
                static_cast<unsigned char>(name[n - 1])) & (k_buckets - 1);
    }
    dir_index()
    {
        // Row 0 is a valid entry, so zero could not mark an empty bucket.
        for (int16_t& h : head) h = -1;
        // Filled backwards so that a chain keeps the table's order.
        for (int i = k_table_size - 1; i >= 0; --i) {
            const long n = static_cast<long>(strlen(k_table[i].name));
            // One byte is enough for names up to 255 bytes, the limit find_directive also keeps.
            len[i] = static_cast<uint8_t>(n);
            const unsigned h = hash(k_table[i].name, n);
            // Each row is put in front of its chain, so the old head must be saved in next before
            // it is replaced. Were a name in the table twice, the earlier row would be found.
            next[i] = head[h];
            head[h] = static_cast<int16_t>(i);
        }
    }
};

// The row named by the n bytes of name, which may hold any byte (a NUL
// too): a row is compared only when its length is n.
const out_dir_entry* find_directive(const char* name, long n)
{
    // Built at the first call and kept for the rest of the run; the language makes this
    // initialisation happen once even with several threads.
    static const dir_index index;
    // An empty name would make hash read before its start, and a length above 255 cannot match the
    // one-byte lengths.
    if (n < 1 || n > 255) return nullptr;
    // Length first, as it is cheap and keeps memcmp within the row's name.
    for (int i = index.head[dir_index::hash(name, n)]; i >= 0; i = index.next[i])
        if (index.len[i] == n && memcmp(k_table[i].name, name, static_cast<size_t>(n)) == 0) return &k_table[i];
    return nullptr;
}

}  // namespace

// start is at the opening brace and end just past the directive's last inner byte. The order of
// the tests matters: comment, "?" prefix, name, entity, table, flags, handler.
int out_directive(out_stream* s, const char* start, const char* end)
{
    const char* p = start + 1;
    while (p < end && out_is_blank(*p)) ++p;
    // Counts as handled, so neither the braces nor the words inside are drawn.
    if (p < end && *p == '*') return 0;  // a comment
    // With "?" an unknown directive gives way to its text, where it would otherwise show with its
    // braces. A known one runs as if the "?" were not there.
    bool question = false;
    if (p < end && *p == '?') {
        question = true;
        ++p;
        // The name must follow the "?" directly; "{? bf}" shows as text.
        if (p >= end || out_is_blank(*p)) return 1;
    }
    const char* name = p;
    // A name has at most 14 bytes: looking further would cost the whole
    // text of every "{" that starts none.
    while (p < end && p - name <= 14 && !out_is_blank(*p) && *p != ':') ++p;
    // The scan stops at 15 bytes at the latest, so n of 15 means too long. A longer name in
    // k_table could never be reached from here.
    long n = p - name;
    // Refuses "{}" and "{:x}", whose name is empty, and makes sure there is a first byte to test
    // for "&". This comes before the "?" fallback, so an over-long name shows as text even with a
    // "?".
    if (n < 1 || n > 14) return 1;
    // Entities ({&name}) exist only in graph text; elsewhere they show as text.
    if (*name == '&') return out_dir_entity(s, name + 1, n - 1, p, end);
    const out_dir_entry* e = find_directive(name, n);
    if (!e) {
        if (!question) return 1;
        // The first ":" after the name counts: {?foo 1:b:c} with foo unknown renders "b:c".
        // Without a ":" nothing is drawn, and the directive still counts as handled.
        const char* colon = static_cast<const char*>(memchr(p, ':', static_cast<size_t>(end - p)));
        if (colon) out_render(s, colon + 1, end - (colon + 1));
        return 0;
    }
    // Rows such as {p} and {asis}, which change the mode or break the line, act only at depth 1;
    // at another depth they show as text.
    if ((e->flags & OUT_DIR_DEPTH1) && s->depth != 1) return 1;
    // Tested here for all table rows, so handlers like out_dir_supsub need no test of their own.
    if ((e->flags & OUT_DIR_GRAPH) && s->kind != 1) return 1;
    // p is at a blank, a ":" or end. The handler learns from the entry which of its names was
    // used: {help} and {helpb} differ only in c, which asks for bold.
    out_dir_cursor cur{s, e, p, end};
    // The cursor is local, so a handler that returns 1 after reading some arguments has no
    // position to put back.
    return e->fn(cur);
}
