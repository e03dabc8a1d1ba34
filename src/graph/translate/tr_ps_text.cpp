/*
 * Turns the pager's events into PostScript: a prolog of named procedures first, then for each page
 * and line short calls to them. Text gathers in the output's buffer and goes to the file in large
 * blocks, the rest when the document ends. Events return 0 even after a failed write, so the
 * caller has to look at the output's rc afterwards. The settings record is changed on the way
 * (line width, logo, line count), so it should be a working copy. The logo procedures can also be
 * written on their own, for graph pages.
 */
#include "graph/translate/tr_ps_text.h"

#include <cstdarg>
#include <cstdio>
#include <cerrno>
#include <cstring>

#include "core/binfile.h"
#include "core/output_stream.h"
#include "core/settings.h"
#include "graph/devices/gdev_ps.h"
#include "graph/translate/tr_pager.h"
#include "graph/translate/tr_settings.h"

namespace {

// A negative result of the write becomes a positive rc, a short write 693. The first failure
// stays: later calls skip the write but still clear the buffer, so a long document does not pile
// up in memory after an error.
void pst_flush(ps_text_out* o)
{
    if (!o->rc && !o->buf.empty()) {
        const int64_t n = static_cast<int64_t>(o->buf.size());
        const int64_t w = io_bf_write(o->f, o->buf.data(), n);
        if (w != n) {
            o->err = errno;
            o->rc = w < 0 ? static_cast<int32_t>(-w) : 693;
        }
    }
    o->buf.clear();
}

void pst_put_line(ps_text_out* o, const std::string& text)
{
    o->buf += text;
    o->buf += set_eolchar_text();
    // The size is tested at the end of a line. A body line composed straight in buf is not checked
    // until its last part comes through here, so one write can be larger than 60000 bytes.
    if (o->buf.size() >= 60000) pst_flush(o);
}

std::string pst_fmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The result is cut at 1023 characters. Text of free length, such as the page header, is joined on
// with + and not passed as an argument.
std::string pst_fmt(const char* fmt, ...)
{
    char b[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(b, sizeof b, fmt, ap);
    va_end(ap);
    return b;
}

// Text for a string literal appended to out: Latin-1, then "(", ")" and
// "\" escaped and bytes of 128 or more in octal. *cells gets the
// characters shown. Every run of every line comes here: plain ASCII is
// copied in spans without a temporary.
void pst_escape_into(std::string& out, const char* text, size_t n, int* cells = nullptr)
{
    // 1: escaped with a backslash; 2: not ASCII (the text goes to Latin-1).
    static const auto kind = [] {
        struct table {
            uint8_t k[256] = {};
        } t;
        t.k[static_cast<unsigned char>('(')] = t.k[static_cast<unsigned char>(')')] = t.k[static_cast<unsigned char>('\\')] = 1;
        for (int c = 128; c < 256; ++c) t.k[c] = 2;
        return t;
    }();
    // Bytes before from are already in out; those between from and i are plain and wait to be
    // copied as one span.
    size_t from = 0, i = 0;
    for (; i < n; ++i) {
        const uint8_t k = kind.k[static_cast<unsigned char>(text[i])];
        if (k == 0) continue;
        if (k == 2) break;
        out.append(text + from, i - from);
        out += '\\';
        out += text[i];
        from = i + 1;
    }
    if (i == n) {
        out.append(text + from, n - from);
        if (cells) *cells = static_cast<int>(n);
        return;
    }
    // Not ASCII: the rest as Latin-1, its upper half in octal.
    const std::string l = ps_text_to_latin1(text + from, n - from);
    // Each byte before from was ASCII and fills one cell; added backslashes do not count. For "a("
    // followed by one character that becomes byte 233, from is 2 and l holds 1 byte, so 3 cells,
    // while out gets a\(\351.
    if (cells) *cells = static_cast<int>(from + l.size());
    size_t f = 0;
    for (size_t j = 0; j < l.size(); ++j) {
        const unsigned char c = static_cast<unsigned char>(l[j]);
        if (kind.k[c] == 0) continue;
        out.append(l.data() + f, j - f);
        if (c < 128) {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            // 233 gives the digits 3, 5 and 1. Three digits are written every time, because a
            // digit that follows in the text would be read as part of a shorter code.
            const char oct[4] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                                 static_cast<char>('0' + (c & 7))};
            out.append(oct, 4);
        }
        f = j + 1;
    }
    out.append(l.data() + f, l.size() - f);
}

std::string pst_escape(const char* text, size_t n)
{
    std::string out;
    pst_escape_into(out, text, n);
    return out;
}

// Copies the font's dictionary without FID, which definefont sets itself, and gives the copy the
// ISO Latin-1 encoding. Without that, the octal codes from pst_escape_into would pick glyphs by
// the font's built-in encoding.
void pst_font_block(ps_text_out* o, const char* face, const char* name)
{
    pst_put_line(o, pst_fmt("/%s findfont", face));
    pst_put_line(o, "\t\tdup length dict begin");
    pst_put_line(o, "\t\t{1 index /FID ne {def} {pop pop} ifelse} forall");
    pst_put_line(o, "\t\t/Encoding ISOLatin1Encoding def");
    pst_put_line(o, "\t\tcurrentdict");
    pst_put_line(o, "end");
    pst_put_line(o, pst_fmt("/%s exch definefont pop", name));
    pst_put_line(o, "");
}

// The glyph procedures: their x and y definitions and path.
struct pst_glyph {
    const char* name;
    const char* x;  // "AF", "A,B", "A2,B"
    const char* y;  // "Y", "YU", "Y,YB"
    const char* path;
};
// Each path ends with a move to the right edge of the cell at y0 (xa for the two dashes, xb for
// the others), so a glyph advances the point just as a shown character does. Semicolons separate
// output lines. The bs row has no path; pst_glyph_procs writes it apart.
constexpr pst_glyph pst_glyphs[] = {
    {"dash", "AF", "Y", "x0 ya moveto;xa ya lineto;xa y0 moveto"},
    {"uldash", "AF", "YU", "x0 ya moveto;xa ya lineto;xa y0 moveto"},
    {"bs", nullptr, nullptr, nullptr},
    {"plus", "A,B", "Y,YB", "x0 ya moveto;xb ya lineto;xa y0 moveto;xa yb lineto;xb y0 moveto"},
    {"lt", "A,B", "Y,YB", "xa yb moveto;xa y0 lineto;xa ya moveto;xb ya lineto;xb y0 moveto"},
    {"rt", "A2,B", "Y,YB", "xa y0 moveto;xa yb lineto;xa ya moveto;x0 ya lineto;xb y0 moveto"},
    {"bott", "A,B", "Y,YB", "x0 ya moveto;xb ya lineto;xa ya moveto;xa yb lineto;xb y0 moveto"},
    {"blc", "A2,B", "Y,YB", "xa yb moveto;xa ya lineto;xb ya lineto;xb y0 moveto"},
    {"brc", "A2,B", "Y,YB", "xa yb moveto;xa ya lineto;x0 ya lineto;xb y0 moveto"},
    {"topt", "A,B", "Y,YB", "x0 ya moveto;xb ya lineto;xa ya moveto;xa y0 lineto;xb y0 moveto"},
    {"tlc", "A2,B", "Y,YB", "xa y0 moveto;xa ya lineto;xb ya lineto;xb y0 moveto"},
    {"trc", "A2,B", "Y,YB", "x0 ya moveto;xa ya lineto;xa y0 lineto;xb y0 moveto"},
    {"bar", "A,B", "Y,YB", "xa y0 moveto;xa yb lineto;xb y0 moveto"},
};

// With fsize 10 and fwidth 0.6, A and A2 both give xa = x0 + 3, AF gives xa = x0 + 6, B gives xb =
// x0 + 6, Y gives ya = y0 + 3 and YU gives ya = y0 - 0.8. A key that is not tested gets the last
// line, yb = y0 + 10.
const char* pst_def(const std::string& k)
{
    if (k == "A") return "\t/xa {fsize fwidth mul 2 div x0 add} def";
    if (k == "A2") return "\t/xa {fsize fwidth 2 div mul x0 add} def";
    if (k == "AF") return "\t/xa {fsize fwidth mul x0 add} def";
    if (k == "B") return "\t/xb {fsize fwidth mul x0 add} def";
    if (k == "Y") return "\t/ya {fsize fwidth 2 div mul y0 add} def";
    if (k == "YU") return "\t/ya {y0 .08 fsize mul sub} def";
    return "\t/yb {fsize y0 add} def";
}

void pst_defs(ps_text_out* o, const char* list)
{
    std::string s = list;
    size_t p = 0;
    for (;;) {
        const size_t c = s.find(',', p);
        pst_put_line(o, pst_def(s.substr(p, c == std::string::npos ? std::string::npos : c - p)));
        if (c == std::string::npos) break;
        p = c + 1;
    }
}

void pst_glyph_procs(ps_text_out* o, int fs)
{
    for (const pst_glyph& g : pst_glyphs) {
        if (!g.x) {
            // Steps back one cell, 6 points at size 10. Like the other glyphs it clears the
            // operand stack, so no saved point may lie there across a call.
            pst_put_line(o, pst_fmt("/bs {clear cp exch %i %f mul sub exch moveto clear} def", fs, 0.6));
            pst_put_line(o, "");
            continue;
        }
        pst_put_line(o, pst_fmt("/%s {\n\tcp\n\t/y0 exch def\n\t/x0 exch def\n\t/fsize %i def\n\t/fwidth %f def\n", g.name,
                              fs, 0.6));
        pst_defs(o, g.x);
        const bool dash = strcmp(g.name, "dash") == 0 || strcmp(g.name, "uldash") == 0;
        if (!dash) pst_put_line(o, "");
        pst_defs(o, g.y);
        pst_put_line(o, "");
        std::string path = g.path;
        size_t p = 0;
        for (;;) {
            const size_t c = path.find(';', p);
            pst_put_line(o, "\t" + path.substr(p, c == std::string::npos ? std::string::npos : c - p));
            if (c == std::string::npos) break;
            p = c + 1;
        }
        pst_put_line(o, "\tclear");
        pst_put_line(o, "} def");
        pst_put_line(o, "");
    }
}

// A letter takes x, y and a scale from the stack, fills its outline in white, then moves right by
// its advance, so the next letter can start from the current point.
void pst_letter_procs(std::string& out, const char* eol)
{
    for (const ps_logo_letter& l : ps_logo_letters) {
        out += "/";
        out += l.name;
        out += " {";
        out += eol;
        for (const char* s : {"\t/fntscale exch def", "\t/yi exch def", "\t/xi exch def", "\tgsave", "\tnewpath"}) {
            out += s;
            out += eol;
        }
        // In the letters with a hole the outer contour runs anticlockwise and the inner one
        // clockwise. PostScript's fill counts windings, so the opposite direction is what keeps
        // the hole open.
        ps_logo_outline(l.outline, [&](char op, double x, double y) {
            if (op == 'z') {
                out += "\tclosepath";
            } else {
                char b[128];
                snprintf(b, sizeof b, "\txi %.3f fntscale mul add yi %.3f fntscale mul add %s", x, y,
                         op == 'm' ? "moveto" : "lineto");
                out += b;
            }
            out += eol;
        });
        for (const char* s : {"\t1 setgray", "\tfill", "\tgrestore"}) {
            out += s;
            out += eol;
        }
        char b[96];
        snprintf(b, sizeof b, "\txi %.3f fntscale mul add yi moveto", l.advance);
        out += b;
        out += eol;
        out += "\tclear";
        out += eol;
        out += "} def";
        out += eol;
        out += eol;
    }
}

// The logo procedures with the given Helvetica name; Ologo stops before
// its end so that the text prolog can extend it.
void pst_logo_procs(std::string& out, const char* eol, const char* helv)
{
    pst_letter_procs(out, eol);
    // The box shows code 256 octal, the registered sign in ISO Latin-1, so helv has to name a font
    // re-encoded that way.
    const std::string box[] = {"/Ologobox {",
                               "\t/fntscale exch def",
                               "\t/yi exch def",
                               "\t/xi exch def",
                               "",
                               "\t/xsize {  5.0 fntscale mul .075 3 fntscale mul mul sub } def",
                               "\t/ysize {  1.4 fntscale mul } def",
                               "",
                               "\tgsave",
                               "\t0 setgray",
                               "",
                               "\txi yi moveto",
                               "\txi xsize add yi lineto",
                               "\t0 ysize rlineto",
                               "\t-1 xsize mul 0 rlineto",
                               "\t0 -1 ysize mul rlineto",
                               "\tfill",
                               "\txi yi moveto",
                               "\tgrestore",
                               "\tgsave",
                               "\txi xsize .25 fntscale mul sub add",
                               "\tyi ysize .25 fntscale mul sub add",
                               "\tmoveto",
                               std::string("\t/") + helv + " findfont .25 fntscale mul scalefont",
                               "\tsetfont",
                               "\t1 setgray",
                               "\t(\\256) show",
                               "\tgrestore",
                               "\txi yi moveto",
                               "\tclear",
                               "} def",
                               ""};
    for (const std::string& l : box) out += l + eol;
    // x0 and y0 keep the starting point, since the box and the letters overwrite xi and yi. At
    // size 9 fntsize is 18 and fscale about 12.86, which makes the box about 61.4 points wide.
    const char* head[] = {"/Ologo {", "\t/fntsize exch 2 mul def", "\t/yi exch def", "\t/xi exch def", "\t/x0 xi def",
                          "\t/y0 yi def", "", "\t/fscale { 5 7 div fntsize mul } def", "", "\tgsave", "\tnewpath",
                          "\txi yi .25 fscale mul sub moveto", "\tcp fscale Ologobox",
                          "\tcp .2 fscale mul add exch .2 fscale mul add exch moveto"};
    for (const char* l : head) out += std::string(l) + eol;
    for (const ps_logo_letter& l : ps_logo_letters) out += std::string("\tcp fscale ") + l.name + eol;
    // The grestore brings back the point from before the logo. The caller must still write "}
    // def", or the rest of the document becomes part of Ologo.
    out += std::string("\tclosepath") + eol + "\tgrestore" + eol;
}

// The user or project line of the logo, placed against the right end x of
// the text area: a is the line's text, b the other one's.
void pst_who(ps_text_out* o, int fs, int x, const std::string& a, const std::string& b, const char* label,
             const char* move)
{
    // a and b go into string literals unchanged, so they must have been through pst_escape. The
    // font is set first because stringwidth measures in the current font.
    pst_put_line(o, "\tgsave");
    pst_put_line(o, pst_fmt("\t/Helvetica-Latin1 findfont %d scalefont setfont", fs));
    pst_put_line(o, "\t(User: " + a + ") stringwidth pop (Project: " + b + ") stringwidth pop");
    pst_put_line(o, pst_fmt("\tgt {%d (%s: ", x, label) + a + ") stringwidth pop sub " + move + "} ");
    // The first branch ends the line at x. This one moves it left by the difference between b and
    // a: with a label 20 wide, a 30 and b 50, the start is x - (50 - 30 + 50) = x - 70, and the
    // line ends at x - 20.
    pst_put_line(o, "\t{(" + b + ") stringwidth pop (" + a + ") stringwidth pop sub");
    pst_put_line(o, pst_fmt("\t(%s: ", label) + a + pst_fmt(") stringwidth pop add %d exch sub ", x) + move + "} ifelse");
    pst_put_line(o, pst_fmt("\t(%s: ", label) + a + ") show");
    pst_put_line(o, "\tgrestore");
}

// The page and line events call these procedures by name, so the prolog has to come first, and a
// renamed procedure must be renamed in pst_body_line and ps_page_event too.
void pst_prolog(ps_text_out* o)
{
    trpsdf* s = o->set;
    const int fs = s->fontsize;
    pst_put_line(o, "%!PS-Adobe-2.0");
    pst_put_line(o, "%% This is a Orvel generated postscript file");
    pst_put_line(o, "%%Pages: (atend)");
    pst_put_line(o, pst_fmt("%f setlinewidth", s->linewidth));
    pst_put_line(o, "");
    pst_put_line(o, "/cp {currentpoint} def");
    pst_put_line(o, "");
    pst_font_block(o, "Helvetica", "Helvetica-Latin1");
    pst_font_block(o, "Courier", "Courier-Latin1");
    pst_font_block(o, "Courier-Oblique", "Courier-Oblique-Latin1");
    pst_font_block(o, "Courier-Bold", "Courier-Bold-Latin1");
    pst_font_block(o, "Courier-BoldOblique", "Courier-BoldOblique-Latin1");
    pst_put_line(o, pst_fmt("/reg {/Courier-Latin1 findfont %i scalefont setfont } def", fs));
    pst_put_line(o, pst_fmt("/it {/Courier-Oblique-Latin1 findfont %i scalefont setfont } def", fs));
    pst_put_line(o, pst_fmt("/bf {/Courier-Bold-Latin1 findfont %i scalefont setfont} def", fs));
    pst_put_line(o, pst_fmt("/bfit {/Courier-BoldOblique-Latin1 findfont %i scalefont setfont} def", fs));
    pst_put_line(o, "");
    pst_put_line(o, pst_fmt("/line {%i mul} def", fs));
    // Keeps only y from the current point, so a new line starts at the margin however far the last
    // one ran. The margin is used in points, without its fraction: 36.5 becomes 36.
    pst_put_line(o, pst_fmt("/nextline {cp exch pop 1 line sub %i exch moveto clear} def", static_cast<int>(s->lmargin)));
    pst_put_line(o, "");
    pst_glyph_procs(o, fs);
    // TR_EV_PAGE_BEGIN tests the same flag before it calls Ologo. Turning logo on after the prolog
    // would call a procedure that was not defined.
    if (s->logo) {
        const char* eol = set_eolchar_text();
        std::string procs;
        pst_logo_procs(procs, eol, "Helvetica-Latin1");
        o->buf += procs;
        // A Courier character is 0.6 of the font size wide. Size 10, 80 columns and a left margin
        // of 36.5 give 516.5, cut to 516.
        const int x = static_cast<int>(fs * s->columns * 0.6 + s->lmargin);
        const std::string u = pst_escape(s->user, strlen(s->user)), p = pst_escape(s->projecttext, strlen(s->projecttext));
        if (!u.empty()) pst_who(o, fs, x, u, p, "User", "y0 moveto");
        // Written even when a text is empty, so the project line keeps to the second row; it takes
        // its y from the current point, the user line from y0.
        pst_put_line(o, "\tnextline");
        if (!p.empty()) pst_who(o, fs, x, p, u, "Project", "cp exch pop moveto");
        pst_put_line(o, "\tx0 y0 1 line sub moveto");
        pst_put_line(o, "\t/Helvetica-Bold findfont .42 fscale mul scalefont setfont");
        pst_put_line(o, "\t(Statistics/Data Analysis) show");
        pst_put_line(o, "\tclear");
        pst_put_line(o, "} def");
        pst_put_line(o, "");
    }
    // These pen numbers must agree with pen_of and proc_of in pst_body_line, or a run would take
    // its colour from one pen and its bold and underline from another.
    const struct {
        const char* name;
        int pen;
    } colours[6] = {{"error", 4}, {"standard", 2}, {"link", 6}, {"results", 1}, {"input", 5}, {"hilite", 7}};
    for (const auto& c : colours) {
        const tr_pen& p = s->pens[c.pen];
        // setrgbcolor wants red, green, blue from 0 to 1, so 255 becomes 1. tr_pen declares b
        // before g, which makes it important to go by field name.
        pst_put_line(o, pst_fmt("/%s {%f %f %f setrgbcolor} def", c.name, p.r / 255.0, p.g / 255.0, p.b / 255.0));
    }
    pst_put_line(o, "");
}

const char* pst_box_proc(unsigned char c)
{
    switch (c) {
    case 1: return "topt";
    case 2: return "bott";
    case 3: return "lt";
    case 4: return "rt";
    case 5: return "brc";
    case 6: return "blc";
    case 7: return "trc";
    case 8: return "tlc";
    case '+': return "plus";
    case '-': return "dash";
    case '|': return "bar";
    default: return nullptr;
    }
}

void pst_body_line(ps_text_out* o, const uint8_t* line)
{
    trpsdf* s = o->set;
    const out_line_view v = out_record_view(line);
    std::string& b = o->buf;
    // Classes 0 and 3 take bold and underline from pen 3. No colour call is written for them, so
    // the colour in force stays.
    static const int pen_of[8] = {3, 1, 2, 3, 4, 5, 6, 7};
    static const char* const proc_of[8] = {nullptr, "results", "standard", nullptr, "error", "input", "link", "hilite"};
    tr_for_runs(line, v.len, [&](int pos, int end, uint16_t style) {
        if (style & OUT_STYLE_LINEDRAW) {
            for (int i = pos; i < end; ++i)
                if (const char* p = pst_box_proc(static_cast<unsigned char>(v.text[i]))) {
                    b += p;
                    b += ' ';
                }
        } else {
            const int cls = style & 7;
            const tr_pen& pen = s->pens[pen_of[cls]];
            if (proc_of[cls]) {
                b += proc_of[cls];
                b += ' ';
            }
            const int face = style & 0x18;
            // A bold pen wins over an italic face.
            b += face == 0x10 || pen.bold ? "bf " : face == 0x08 ? "it " : "reg ";
            int cells = 0;
            b += '(';
            pst_escape_into(b, v.text + pos, static_cast<size_t>(end - pos), &cells);
            b += ") show ";
            if ((style & OUT_STYLE_UNDERLINE) || pen.underline) {
                // Goes back to the start of the run, one bs for each cell. Counting bytes instead
                // would go too far for a character that takes two bytes in the text and one cell
                // on the page.
                for (int i = 0; i < cells; ++i) b += "bs ";
                // stroke empties the path and loses the current point, so cp saves it and moveto
                // sets it again. This first stroke draws the box lines gathered so far at their
                // own width, before the underline's width (0.5 at size 10) is set.
                b += "clear cp stroke moveto cp newpath moveto clear cp ";
                b += pst_fmt("%i", s->fontsize);
                b += " .05 mul setlinewidth moveto ";
                for (int i = 0; i < cells; ++i) b += "uldash ";
                b += "clear cp stroke moveto clear cp newpath moveto cp ";
                b += pst_fmt("%f", s->linewidth);
                b += " setlinewidth stroke moveto ";
            }
        }
    });
    pst_put_line(o, " nextline");
}

}  // namespace

// The procedures use cp, which is not defined here, so the document must define it as currentpoint
// before Ologo runs.
void ps_write_logo_prolog(std::string& out, const char* eol)
{
    static const char* const block[] = {"/Helvetica findfont",
                                        "\t\tdup length dict begin",
                                        "\t\t{1 index /FID ne {def} {pop pop} ifelse} forall",
                                        "\t\t/Encoding ISOLatin1Encoding def",
                                        "\t\tcurrentdict",
                                        "end",
                                        "/Helvetica-Logo exch definefont pop",
                                        ""};
    for (const char* l : block) out += std::string(l) + eol;
    pst_logo_procs(out, eol, "Helvetica-Logo");
    out += std::string("} def") + eol;
}

int32_t ps_page_event(void* user, const uint8_t* line, int event)
{
    ps_text_out* o = static_cast<ps_text_out*>(user);
    trpsdf* s = o->set;
    s->linewidth = 0.5;
    switch (event) {
    case TR_EV_DOC_BEGIN: pst_prolog(o); break;
    case TR_EV_PAGE_BEGIN: {
        pst_put_line(o, "newpath");
        // Doubled percent signs, since this text goes through printf; the trailer lines passed
        // straight to pst_put_line have the plain two.
        pst_put_line(o, pst_fmt("%%%%Page: Page %d", o->page));
        pst_put_line(o, pst_fmt("%f setlinewidth", s->linewidth));
        const int lm = static_cast<int>(s->lmargin);
        pst_put_line(o, pst_fmt("%i %i 2 line sub moveto", lm,
                              static_cast<int>(s->fontsize * s->lines + s->tmargin + s->bmargin)));
        if (s->header && line) {
            const out_line_view v = out_record_view(line);
            pst_put_line(o, "reg (" + pst_escape(v.text, static_cast<size_t>(v.len)) + ") show");
        }
        // With size 10, 66 lines and a bottom margin of 36, the first baseline is 696 - 10 = 686,
        // and the 66th is at 36, right on the margin.
        pst_put_line(o, pst_fmt("%i %i 1 line sub moveto", lm, static_cast<int>(s->fontsize * s->lines + s->bmargin)));
        if (s->logo) {
            // Ologo leaves the point one line down and the two calls add two more, so text starts
            // three lines lower: 656 instead of 686 at size 10. Clearing logo afterwards keeps it
            // to the first page.
            pst_put_line(o, pst_fmt("cp %d Ologo nextline nextline", s->fontsize));
            s->logo = 0;
        }
        break;
    }
    case TR_EV_LINE:
        if (line) pst_body_line(o, line);
        // Without page events, a page is ended after every 60 lines.
        if (s->lines == 0 && ++s->linecount % 60 == 0) pst_put_line(o, "showpage");
        break;
    case TR_EV_CMDNUM:
        if (s->cmdnumber && line) {
            const out_line_view v = out_record_view(line);
            // The number is shown two cells left of the line's start (12 points at size 10), then
            // the saved point is restored. This event must come before the line's own, which moves
            // on to the next line. As the prefix is made once, the font size may not change within
            // a document.
            if (o->cmd_prefix.empty())
                o->cmd_prefix = pst_fmt("cp cp exch %i sub exch moveto standard reg (", static_cast<int>(s->fontsize * 0.6 * 2));
            o->buf += o->cmd_prefix;
            pst_escape_into(o->buf, v.text, static_cast<size_t>(v.len));
            o->buf += ") show moveto ";
        }
        break;
    case TR_EV_PAGE_END:
        // Box glyphs only add to the path; without this stroke, those since the last underline
        // would not appear on the page.
        pst_put_line(o, "stroke showpage");
        ++o->page;
        break;
    case TR_EV_DOC_END:
        pst_put_line(o, "%%Trailer");
        // page starts at 1 and goes up at each page end, so after two pages it is 3 and the count
        // written is 2.
        pst_put_line(o, pst_fmt("%%%%Pages: %d", o->page - 1));
        pst_put_line(o, "%%EOF");
        pst_flush(o);
        break;
    default: break;
    }
    return 0;
}
