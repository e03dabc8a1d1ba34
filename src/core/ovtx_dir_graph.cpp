/*
 * Draws the directives that graph text has of its own, and the tab headings of dialog help. The
 * handlers read their arguments through a shared cursor and change the stream's style or face,
 * either for good or just around a nested out_render of the directive's text. They return 0 when
 * the directive was handled and 1 when it is to show as plain text, so arguments are checked
 * before anything is drawn. An entity is written as a character, or as {fontface} markup that
 * comes back to out_dir_fontface.
 */
#include "core/ovtx_dir_graph.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "core/utf8.h"
#include "core/out_record.h"
#include "core/ovtx_directives.h"
#include "core/ovtx_render.h"

namespace {
}  // namespace

// ---------------------------------------------------------------------------
// Graph text: superscripts, subscripts, font faces and entities

// {sup}, {sub} and their long names; a is the bit they set.
int out_dir_supsub(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    constexpr uint16_t both = OUT_STYLE_SUPER | OUT_STYLE_SUB;
    uint16_t bit = static_cast<uint16_t>(cur.entry->a);
    // Three outcomes share this call: a ":" (the text form), no argument (switch on), or a word in
    // argbuf whose length is k.
    int k = out_dir_next_arg(cur, ':');
    if (k == OUT_ARG_STOP) {
        out_render_styled(s, cur.p, cur.end - cur.p, both, bit);
        return 0;
    }
    bool on = true;
    if (k == 3 && memcmp(s->argbuf, "off", 3) == 0) on = false;
    else if (k != OUT_ARG_NONE && !(k == 2 && memcmp(s->argbuf, "on", 2) == 0)) return 1;
    if (k != OUT_ARG_NONE && !out_dir_no_args(cur)) return 1;
    // Switching on clears the other bit first, as a character is not both raised and lowered.
    // Switching off clears only its own bit, so {sup off} leaves a {sub} in force.
    if (on) s->style = static_cast<uint16_t>((s->style & ~both) | bit);
    else s->style = static_cast<uint16_t>(s->style & ~bit);
    return 0;
}

namespace {

void set_face(out_stream* s, const char* name)
{
    // A longer name is cut to fit, leaving one byte for the terminator.
    size_t n = std::min(strlen(name), sizeof s->face - 1);
    memmove(s->face, name, n);
    s->face[n] = 0;
    s->face_changed = 1;
}

}  // namespace

// {fontface "name"[:text]} (a = 0) and the short forms {ovSans} ... (a = 1),
// whose name is the directive's own.
int out_dir_fontface(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    // A face directive inside the text of another one shows as text; the flag is up only while
    // out_dir_fontface renders such a text.
    if (s->face_dir_active) return 1;
    char name[256];
    if (cur.entry->a == 0) {
        int k = out_dir_next_arg(cur, ':');
        // Refuses both an empty name and the negative codes for a missing argument.
        if (k < 1) return 1;
        // Copied out because argbuf holds just the argument read last; the extra byte is the
        // terminator, which set_face needs for strlen.
        memcpy(name, s->argbuf, static_cast<size_t>(k) + 1);
    } else {
        snprintf(name, sizeof name, "%s", cur.entry->name);
    }
    const char* t;
    long tn;
    switch (out_dir_bare_or_text(cur, &t, &tn)) {
    // Without a text the face stays in force for what follows; nothing restores it here.
    case OUT_FORM_BARE: set_face(s, name); return 0;
    case OUT_FORM_TEXT: break;
    default: return 1;
    }
    // The old face is kept by value because set_face overwrites s->face in place. Putting it back
    // goes through set_face as well, so that face_changed is raised for the return too.
    char saved[sizeof s->face];
    memcpy(saved, s->face, sizeof saved);
    set_face(s, name);
    s->face_dir_active = 1;
    out_render(s, t, tn);
    s->face_dir_active = 0;
    set_face(s, saved);
    return 0;
}

namespace {

struct entity {
    const char* name;
    uint16_t code;    // Unicode code point
    uint8_t symbol;   // code in the symbol font
};

// Searched from the top by exact, case-sensitive name: alpha is 945, Alpha is 913. Synonyms such
// as bull and bullet have a row each. out_directive allows 14 bytes including the "&", so a name
// here can have at most 13. No symbol code is a brace, which would upset the markup out_dir_entity
// builds from it.
const entity k_entities[] = {
    {"alpha", 945, 'a'}, {"beta", 946, 'b'}, {"gamma", 947, 'g'}, {"delta", 948, 'd'},
    {"epsilon", 949, 'e'}, {"zeta", 950, 'z'}, {"eta", 951, 'h'}, {"theta", 952, 'q'},
    {"iota", 953, 'i'}, {"kappa", 954, 'k'}, {"lambda", 955, 'l'}, {"mu", 956, 'm'},
    {"nu", 957, 'n'}, {"xi", 958, 'x'}, {"omicron", 959, 'o'}, {"pi", 960, 'p'},
    {"rho", 961, 'r'}, {"sigma", 963, 's'}, {"tau", 964, 't'}, {"upsilon", 965, 'u'},
    {"phi", 966, 'f'}, {"chi", 967, 'c'}, {"psi", 968, 'y'}, {"omega", 969, 'w'},
    {"Alpha", 913, 'A'}, {"Beta", 914, 'B'}, {"Gamma", 915, 'G'}, {"Delta", 916, 'D'},
    {"Epsilon", 917, 'E'}, {"Zeta", 918, 'Z'}, {"Eta", 919, 'H'}, {"Theta", 920, 'Q'},
    {"Iota", 921, 'I'}, {"Kappa", 922, 'K'}, {"Lambda", 923, 'L'}, {"Mu", 924, 'M'},
    {"Nu", 925, 'N'}, {"Xi", 926, 'X'}, {"Omicron", 927, 'O'}, {"Pi", 928, 'P'},
    {"Rho", 929, 'R'}, {"Sigma", 931, 'S'}, {"Tau", 932, 'T'}, {"Upsilon", 933, 'U'},
    {"Phi", 934, 'F'}, {"Chi", 935, 'C'}, {"Psi", 936, 'Y'}, {"Omega", 937, 'W'},
    {"sigmaf", 962, 'V'}, {"thetasym", 977, 'J'}, {"upsih", 978, 0xA1}, {"piv", 982, 'v'},
    {"bull", 8226, 0xB7}, {"bullet", 8226, 0xB7}, {"hellip", 8230, 0xBC}, {"ellipsis", 8230, 0xBC},
    {"prime", 8242, 0xA2}, {"Prime", 8243, 0xB2}, {"frasl", 8260, 0xA4}, {"weierp", 8472, 0xC3},
    {"image", 8465, 0xC1}, {"imaginary", 8465, 0xC1}, {"real", 8476, 0xC2}, {"reg", 174, 0xD2},
    {"copy", 169, 0xD3}, {"copyright", 169, 0xD3}, {"trade", 8482, 0xD4}, {"trademark", 8482, 0xD4},
    {"alefsym", 8501, 0xC0}, {"larr", 8592, 0xAC}, {"uarr", 8593, 0xAD}, {"rarr", 8594, 0xAE},
    {"darr", 8595, 0xAF}, {"harr", 8596, 0xAB}, {"crarr", 8629, 0xBF}, {"lArr", 8656, 0xDC},
    {"uArr", 8657, 0xDD}, {"rArr", 8658, 0xDE}, {"dArr", 8659, 0xDF}, {"hArr", 8660, 0xDB},
    {"fnof", 402, 0xA6}, {"function", 402, 0xA6}, {"forall", 8704, 0x22}, {"part", 8706, 0xB6},
    {"exist", 8707, 0x24}, {"empty", 8709, 0xC6}, {"nabla", 8711, 0xD1}, {"isin", 8712, 0xCE},
    {"element", 8712, 0xCE}, {"notin", 8713, 0xCF}, {"prod", 8719, 0xD5}, {"sum", 8721, 0xE5},
    {"minus", 8722, 0x2D}, {"plusmn", 177, 0xB1}, {"plusminus", 177, 0xB1}, {"lowast", 8727, 0x2A},
    {"radic", 8730, 0xD6}, {"sqrt", 8730, 0xD6}, {"prop", 8733, 0xB5}, {"infin", 8734, 0xA5},
    {"infinity", 8734, 0xA5}, {"ang", 8736, 0xD0}, {"angle", 8736, 0xD0}, {"and", 8743, 0xD9},
    {"or", 8744, 0xDA}, {"cap", 8745, 0xC7}, {"intersect", 8745, 0xC7}, {"cup", 8746, 0xC8},
    {"union", 8746, 0xC8}, {"int", 8747, 0xF2}, {"integral", 8747, 0xF2}, {"there4", 8756, 0x5C},
    {"therefore", 8756, 0x5C}, {"sim", 8764, 0x7E}, {"cong", 8773, 0x40}, {"asymp", 8776, 0xBB},
    {"equiv", 8801, 0xBA}, {"sub", 8834, 0xCC}, {"subset", 8834, 0xCC}, {"sup", 8835, 0xC9},
    {"superset", 8835, 0xC9}, {"nsub", 8836, 0xCB}, {"nsubset", 8836, 0xCB}, {"sube", 8838, 0xCD},
    {"subsete", 8838, 0xCD}, {"supe", 8839, 0xCA}, {"supersete", 8839, 0xCA}, {"oplus", 8853, 0xC5},
    {"otimes", 8855, 0xC4}, {"perp", 8869, 0x5E}, {"orthog", 8869, 0x5E}, {"sdot", 8901, 0xD7},
    {"dot", 8901, 0xD7}, {"loz", 9674, 0xE0}, {"lozenge", 9674, 0xE0}, {"diamond", 9674, 0xE0},
    {"spades", 9824, 0xAA}, {"clubs", 9827, 0xA7}, {"hearts", 9829, 0xA9}, {"diams", 9830, 0xA8},
    {"diamonds", 9830, 0xA8}, {"degree", 176, 0xB0}, {"Euro", 8364, 0xA0}, {"euro", 8364, 0xA0},
    {"amp", 38, 0x26}, {"lt", 60, 0x3C}, {"gt", 62, 0x3E}, {"le", 8804, 0xA3},
    {"ge", 8805, 0xB3}, {"ne", 8800, 0xB9},
};

// Writes one to three bytes without a terminator and returns their count. Three are enough because
// codes are 16 bits wide. For 945 (0x3B1) the bytes are 0xCE 0xB1; for 8364 (0x20AC) they are 0xE2
// 0x82 0xAC.
int utf8_encode(unsigned cp, char* b)
{
    if (cp < 0x80) {
        b[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        b[0] = static_cast<char>(0xC0 | (cp >> 6));
        b[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    b[0] = static_cast<char>(0xE0 | (cp >> 12));
    b[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    b[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
}

}  // namespace

// {&name}: name (after the "&") from name to name + n, args the rest of the
// directive, which must be blank.
int out_dir_entity(out_stream* s, const char* name, long n, const char* args, const char* end)
{
    // Entities have no row in the directive table, so the test for graph text is made here.
    if (s->kind != 1) return 1;
    while (args < end && (*args == ' ' || *args == '\t')) ++args;
    if (args != end) return 1;
    for (const entity& e : k_entities) {
        // name is not terminated, so the lengths must agree before the bytes are compared. The
        // empty name of {&} matches no row.
        if (static_cast<long>(strlen(e.name)) != n || memcmp(e.name, name, static_cast<size_t>(n)) != 0) continue;
        if (set_mapsymbols || s->symbolmap) {
            char m[32];
            // For alpha this gives {fontface "ovSymbol":a}, 23 bytes, so the face changes for that
            // one character only.
            int k = snprintf(m, sizeof m, "{fontface \"ovSymbol\":%c}", static_cast<char>(e.symbol));
            out_render(s, m, k);
        } else {
            char b[4];
            int k = utf8_encode(e.code, b);
            out_put_text(s, b, b + k);
        }
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Dialog tabs

int out_dir_dlgtab_args(out_dir_cursor& cur)
{
    out_stream* s = cur.s;
    // Kept because reading the arguments moves cur.p on.
    const char* after_name = cur.p;
    // Indent and gap when not given: {dlgtab:Main} uses 4 and 2, {dlgtab 8:Main} uses 8 and 2.
    int v[2] = {4, 2};
    int k = out_dir_next_arg(cur, ':');
    for (int i = 0; i < 2 && k >= 0; ++i) {
        if (!out_parse_uint(s->argbuf, k, &v[i]) || v[i] > 255) return 1;
        k = out_dir_next_arg(cur, ':');
    }
    // A third argument or a missing ":" ends up here.
    if (k != OUT_ARG_STOP) return 1;
    // In other modes no tab is drawn; everything after the name is rendered, the numbers and the
    // ":" included.
    if (s->mode != OUT_MODE_OVTX) {
        out_render(s, after_name, cur.end - after_name);
        return 0;
    }
    return out_dir_dlgtab(cur, v[0], v[1]);
}

int out_dir_dlgtab(out_dir_cursor& cur, int indent, int gap)
{
    out_stream* s = cur.s;
    const char* t = cur.p;
    long tn = cur.end - cur.p;
    int room = s->width - s->cols;
    int tw = out_ovtx_width_n(t, t + tn, s->kind);
    // The 8 columns are the four dashes, two corners and two spaces around the title. The gap is
    // given up first when the line is too narrow, then the indent shrinks. With room 80, a title
    // of 4, indent 4 and gap 2, l is 66 and the closing rule 62, so the line ends at column 78.
    // With room 15, g is 0 and both l and i are 3, which leaves no closing rule.
    int g = room >= tw + indent + gap + 8 ? gap : 0;
    int l = room - tw - g - 8;
    int i = room >= tw + indent + g + 8 ? indent : std::max(l, 0);
    // Taken before anything is drawn, so that the base line can be padded by what already stood on
    // the line.
    int before = s->len;
    // The tab's top: its corners stand above those of the base line.
    out_put_fill(s, ' ', i + 4, 0);
    out_put_rule_char(s, 8);
    out_put_fill(s, '-', tw + 2, OUT_STYLE_LINEDRAW);
    out_put_rule_char(s, 7);
    out_dir_break(s);
    // The base line with the title in the tab; it stays open.
    out_put_fill(s, ' ', before, 0);
    out_put_fill(s, ' ', i, 0);
    out_put_fill(s, '-', 4, OUT_STYLE_LINEDRAW);
    out_put_rule_char(s, 5);
    out_put_fill(s, ' ', 1, 0);
    out_render(s, t, tn);
    out_put_fill(s, ' ', 1, 0);
    out_put_rule_char(s, 6);
    // l is negative when the title alone is too wide; the rule is then left out.
    out_put_fill(s, '-', std::max(l - i, 0), OUT_STYLE_LINEDRAW);
    return 0;
}
