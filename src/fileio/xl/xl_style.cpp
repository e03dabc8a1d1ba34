// Formats, fonts and cell styles of the spreadsheet layer.
#include "fileio/xl/xl_style.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "fileio/xl/xl_book.h"

namespace {

// Looks a format up by book handle and index. Null stands for a bad handle as well as an index the
// book has no format for, so callers need one test for both.
xlk_format* xlsy_format(int32_t h, int32_t f) {
    xlk_book* b = xls_book(h);
    return b ? b->format(f) : nullptr;
}

// The font twin of xlsy_format. The pointer it gives belongs to the book, so it must not be
// deleted or kept past a reset of the styles.
xlk_font* xlsy_font(int32_t h, int32_t f) {
    xlk_book* b = xls_book(h);
    return b ? b->font(f) : nullptr;
}

// Sets one attribute of format f: 0, or 1 for a bad handle or index.
template <class Fn>
int32_t xlsy_set_fmt(int32_t h, int32_t f, Fn&& fn) {
    // The format found here is the book's own object, not a copy. Cells hold pointers to it, so a
    // change made through fn shows in every cell that shares the format.
    xlk_format* x = xlsy_format(h, f);
    if (!x) return 1;
    fn(*x);
    return 0;
}

// Sets one side of a format's border (1 left, 2 right, 3 top, 4 bottom), or
// every side for 0; the fields name the sides in that order.
int32_t xlsy_set_sides(int32_t h, int32_t f, int32_t side, int32_t v,
                       const std::array<int32_t xlk_format::*, 4>& sides) {
    // The side is checked before the format is looked up, so a side of 5 returns 1 with nothing
    // written.
    if (side < 0 || side > 4) return 1;
    return xlsy_set_fmt(h, f, [&](xlk_format& x) {
        // Side 0 passes the test on every turn and writes all four fields. Side 3 passes only at i
        // = 3 and writes sides[2], the top. The array passed in must therefore keep the order
        // left, right, top, bottom.
        for (int32_t i = 1; i <= 4; ++i)
            if (side == 0 || side == i) x.*sides[static_cast<size_t>(i - 1)] = v;
    });
}

// Works as xlsy_set_fmt does, for fonts. Formats point at fonts, so changing one font changes the
// look of every format that uses it, and of their cells.
template <class Fn>
int32_t xlsy_set_font(int32_t h, int32_t f, Fn&& fn) {
    xlk_font* x = xlsy_font(h, f);
    if (!x) return 1;
    fn(*x);
    return 0;
}

// The position in the table is the built-in number-format id, so entries must not be moved or
// dropped: 14 is "date" and 49 is "text". Ids 23 to 36 have no name and hold null, which a reader
// must test for before making a string.
const char* const xlsy_numfmt_names[50] = {
    "general", "number", "number_d2", "number_sep", "number_sep_d2", "currency_negbra", "currency_negbrared",
    "currency_d2_negbra", "currency_d2_negbrared", "percent", "percent_d2", "scientific_d2", "fraction_onedig",
    "fraction_twodig", "date", "custom_d_mon_yy", "custom_d_mon", "custom_mon_yy", "custom_hmm_am",
    "custom_hmmss_am", "custom_hmm", "custom_hmmss", "custom_mdyyyy_hmm", nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "number_sep_negbra", "number_sep_negbrared", "number_d2_sep_negbra", "number_d2_sep_negbrared", "account",
    "accountcur", "account_d2", "account_d2_cur", "custom_mmss", "custom_h0mmss", "custom_mmss0",
    "custom_00p03_plus0", "text"};

// Indexed by the border style code kept in a format. The count of 14 is repeated where the table
// is passed to xlsy_pick, so both change together.
const char* const xlsy_border_names[14] = {"none",          "thin",          "medium",          "dashed",
                                           "dotted",        "thick",         "double",          "hair",
                                           "medium_dashed", "dash_dot",      "medium_dash_dot", "dash_dot_dot",
                                           "medium_dash_dot_dot", "slant_dash_dot"};

// Indexed by a format's fill code, 0 to 18; its callers give the count 19 by hand.
const char* const xlsy_fill_names[19] = {
    "none",          "solid",          "gray50",          "gray75",         "gray25",
    "horstripe",     "verstripe",      "revdiagstripe",   "diagstripe",     "diagcrosshatch",
    "thickdiagcrosshatch", "thinhorstripe", "thinverstripe", "thinrevdiagstripe", "thindiagstripe",
    "thinhorcrosshatch", "thindiagcrosshatch", "gray12p5", "gray6p25"};

// The range tests come before names[v] is read, so a code outside the table, or a null entry,
// gives an empty string and never a null pointer. The setters store codes unchecked, which makes
// this the place where odd ones are caught.
const char* xlsy_pick(const char* const* names, int32_t count, int32_t v) {
    return v >= 0 && v < count && names[v] ? names[v] : "";
}

std::string xlsy_color_text(int32_t c) {
    char buf[48];
    xls_color_text(c, 0, buf);
    return buf;
}

}  // namespace

// -1 means a bad handle, which keeps it apart from a count of 0.
int32_t xls_format_count(int32_t h) {
    xlk_book* b = xls_book(h);
    return b ? b->format_count() : -1;
}

int32_t xls_format_add(int32_t h, int32_t model) {
    xlk_book* b = xls_book(h);
    if (!b) return -1;
    // When the model lookup gives null, add_format gets no model and a format is still added. The
    // new format's index is then found by searching for its address.
    return xls_format_index_of(h, b->add_format(b->format(model)));
}

int32_t xls_format_index_of(int32_t h, const xlk_format* fmt) {
    xlk_book* b = xls_book(h);
    if (!b || !fmt) return -1;
    // Compares addresses, not contents: two formats with the same attributes keep separate
    // indexes. The search is linear, so its cost grows with the number of formats in the book.
    for (int32_t i = 0; i < b->format_count(); ++i)
        if (b->format(i) == fmt) return i;
    return -1;
}

// Makes a format the handle's current one, which xls_fmt_current_numfmt then reads. On a bad index
// the earlier choice stays.
int32_t xls_format_select(int32_t h, int32_t index) {
    xlk_format* f = xlsy_format(h, index);
    if (!f) return 1;
    xls_slot(h)->cur_format = f;
    return 0;
}

int32_t xls_fmt_current_numfmt(int32_t h) {
    xls_book_slot* s = xls_slot(h);
    if (!s || !s->cur_format) return -1;
    return s->cur_format->numfmt;
}

// Gives the first format in the list with this number format, whatever its other attributes are,
// and adds one only when none is found. The result may thus be in use by cells already, and
// editing it changes them too.
xlk_format* xls_format_for_numfmt(int32_t h, int32_t numfmt) {
    xlk_book* b = xls_book(h);
    if (!b) return nullptr;
    for (int32_t i = 0; i < b->format_count(); ++i)
        if (b->format(i)->numfmt == numfmt) return b->format(i);
    // Only ids 0 to 24 get a new format. With no format using them, 14 yields a fresh one while
    // 164 yields null; a custom id is found only if some format already carries it.
    if (numfmt < 0 || numfmt > 24) return nullptr;
    xlk_format* f = b->add_format(nullptr);
    f->numfmt = numfmt;
    return f;
}

int32_t xls_numfmt_add(int32_t h, const char* text) {
    xlk_book* b = xls_book(h);
    // 0 can serve as the failure value because custom ids start at 164.
    if (!b || !text) return 0;
    return b->add_custom_numfmt(text);
}

// Null when the book holds no custom text for the id or the handle is bad; buf is then left
// untouched.
char* xls_numfmt_text(int32_t h, int32_t id, char* buf) {
    xlk_book* b = xls_book(h);
    const std::string* t = b ? b->custom_numfmt(id) : nullptr;
    return t ? xls_copy_text(*t, buf) : nullptr;
}

// The number is stored without asking whether the book knows such a number format, so the caller
// passes an id that is built in or came from xls_numfmt_add. The other integer setters below store
// their codes in the same unchecked way.
int32_t xls_fmt_set_numfmt(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.numfmt = v; });
}
int32_t xls_fmt_set_halign(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.align_h = v; });
}
int32_t xls_fmt_set_valign(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.align_v = v; });
}
// On/off attributes take any nonzero value as on, so 2 and -1 both switch wrapping on.
int32_t xls_fmt_set_wrap(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.wrap = v != 0; });
}
int32_t xls_fmt_set_rotation(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.rotation = v; });
}
int32_t xls_fmt_set_indent(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.indent = v; });
}
int32_t xls_fmt_set_shrink(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.shrink = v != 0; });
}
// The four fields are listed left, right, top, bottom to match the side numbers 1 to 4 in
// xlsy_set_sides.
int32_t xls_fmt_set_border(int32_t h, int32_t f, int32_t side, int32_t style) {
    return xlsy_set_sides(h, f, side, style,
                          {&xlk_format::border_l, &xlk_format::border_r, &xlk_format::border_t, &xlk_format::border_b});
}
int32_t xls_fmt_set_border_color(int32_t h, int32_t f, int32_t side, int32_t color) {
    return xlsy_set_sides(h, f, side, color,
                          {&xlk_format::border_l_color, &xlk_format::border_r_color, &xlk_format::border_t_color,
                           &xlk_format::border_b_color});
}
int32_t xls_fmt_set_diag_style(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.diag_style = v; });
}
int32_t xls_fmt_set_diag(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.diag_dir = v; });
}
int32_t xls_fmt_set_diag_color(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.diag_color = v; });
}
int32_t xls_fmt_set_fill(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.fill = v; });
}
int32_t xls_fmt_set_pattern_bg(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.fill_bg = v; });
}
int32_t xls_fmt_set_pattern_fg(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.fill_fg = v; });
}
int32_t xls_fmt_set_locked(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.locked = v != 0; });
}
int32_t xls_fmt_set_hidden(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_fmt(h, f, [v](xlk_format& x) { x.hidden = v != 0; });
}
int32_t xls_fmt_set_font(int32_t h, int32_t f, int32_t font) {
    // The font is looked up in the same book as the format, so a format cannot be given another
    // book's font here. A bad font index returns 1 before the format is touched.
    xlk_font* fo = xlsy_font(h, font);
    if (!fo) return 1;
    return xlsy_set_fmt(h, f, [fo](xlk_format& x) { x.font = fo; });
}

// ---- Fonts ----------------------------------------------------------------------------------

int32_t xls_font_count(int32_t h) {
    xlk_book* b = xls_book(h);
    return b ? b->font_count() : -1;
}

int32_t xls_font_add(int32_t h, int32_t model) {
    xlk_book* b = xls_book(h);
    if (!b) return -1;
    // A model past the end of the list is refused rather than read.
    if (model >= b->font_count()) return -1;
    // A negative model means no model. With 3 fonts, -1 adds a default font, 2 copies the last
    // one, and 3 was already refused above.
    return xls_font_index_of(h, b->add_font(model >= 0 ? b->font(model) : nullptr));
}

// Matches by address like xls_format_index_of, so equal fonts added twice have two indexes. A null
// font gives -1, which xls_cell_font_pos relies on for formats without a font.
int32_t xls_font_index_of(int32_t h, const xlk_font* font) {
    xlk_book* b = xls_book(h);
    if (!b || !font) return -1;
    for (int32_t i = 0; i < b->font_count(); ++i)
        if (b->font(i) == font) return i;
    return -1;
}

// -1 covers a bad handle, no current font, and a current font that is not in the book's list.
int32_t xls_font_current(int32_t h) {
    xls_book_slot* s = xls_slot(h);
    if (!s || !s->cur_font) return -1;
    return xls_font_index_of(h, s->cur_font);
}

int32_t xls_font_set_name(int32_t h, int32_t f, const char* name) {
    // Tested first because a std::string cannot be assigned from a null pointer.
    if (!name) return 1;
    return xlsy_set_font(h, f, [name](xlk_font& x) { x.name = name; });
}
int32_t xls_font_set_size(int32_t h, int32_t f, double v) {
    return xlsy_set_font(h, f, [v](xlk_font& x) { x.size = v; });
}
int32_t xls_font_set_color(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_font(h, f, [v](xlk_font& x) { x.color = v; });
}
int32_t xls_font_set_italic(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_font(h, f, [v](xlk_font& x) { x.italic = v != 0; });
}
int32_t xls_font_set_strikeout(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_font(h, f, [v](xlk_font& x) { x.strikeout = v != 0; });
}
int32_t xls_font_set_bold(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_font(h, f, [v](xlk_font& x) { x.bold = v != 0; });
}
int32_t xls_font_set_script(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_font(h, f, [v](xlk_font& x) { x.script = v; });
}
int32_t xls_font_set_underline(int32_t h, int32_t f, int32_t v) {
    return xlsy_set_font(h, f, [v](xlk_font& x) { x.underline = v; });
}

int32_t xls_default_font_set(int32_t h, const char* name, int32_t size) {
    xlk_book* b = xls_book(h);
    if (!b || !name) return 1;
    // The size goes through 16 unsigned bits, so what reaches the book is a whole number from 0 to
    // 65535.
    b->set_default_font(name, (double)(uint16_t)size);
    return 0;
}

char* xls_default_font_get(int32_t h, char* buf, int32_t* size) {
    xlk_book* b = xls_book(h);
    if (!b) return nullptr;
    xls_copy_text(b->default_font_name(), buf);
    // The fraction is dropped: a default size of 10.5 is reported as 10. A caller that wants only
    // the name may pass null for size.
    if (size) *size = (int32_t)b->default_font_size();
    return buf;
}

int32_t xls_color_pack(int32_t h, int32_t r, int32_t g, int32_t b) {
    // The packing itself needs no book; the handle is checked only so that a bad one gives -1,
    // which no colour packed from 0 to 255 parts equals.
    if (!xls_book(h)) return -1;
    return xlk_book::color_pack(r, g, b);
}

// Writes the parts in decimal: 0xFF8000 becomes "255 128 0". The longest text for parts up to 255
// is 11 characters, so with its end mark it fits the limit of 16. The second parameter is ignored.
void xls_color_text(int32_t color, int32_t, char* buf) {
    int32_t r, g, b;
    xlk_book::color_unpack(color, &r, &g, &b);
    std::snprintf(buf, 16, "%i %i %i", r, g, b);
}

// An unknown style leaves an empty string in buf. The longest name, "medium_dash_dot_dot", takes
// 20 bytes with its end mark.
void xls_border_style_name(int32_t style, char* buf) {
    std::snprintf(buf, 81, "%s", xlsy_pick(xlsy_border_names, 14, style));
}

// ---- Cells ----------------------------------------------------------------------------------

int32_t xls_cell_format_pos(int32_t h, int32_t s, int32_t row, int32_t col) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return -1;
    // A cell without a format passes null on and comes back as -1, the same answer as for a bad
    // handle or sheet.
    return xls_format_index_of(h, sh->cell_format(row, col));
}

int32_t xls_cell_font_pos(int32_t h, int32_t s, int32_t row, int32_t col) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return -1;
    const xlk_format* f = sh->cell_format(row, col);
    return f ? xls_font_index_of(h, f->font) : -1;
}

int32_t xls_cell_set_format(int32_t h, int32_t s, int32_t row, int32_t col, int32_t fmt) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    xlk_format* f = xls_book(h)->format(fmt);
    if (!f) return 1;
    // The format becomes the current one before the cell is tried, so it stays selected even when
    // set_cell_format fails and 1 is returned.
    xls_slot(h)->cur_format = f;
    return sh->set_cell_format(row, col, f) ? 0 : 1;
}

// Fills out with 32 label and value pairs describing a cell's format, in a fixed order. On a
// return of 1 (no sheet, no format on the cell, or a format without a font) out is left as it was.
int32_t xls_cell_format_info(int32_t h, int32_t s, int32_t row, int32_t col, std::string out[32][2]) {
    xlk_sheet* sh = xls_sheet_get(h, s);
    if (!sh) return 1;
    xlk_format* f = sh->cell_format(row, col);
    if (!f) return 1;
    // Reading a cell's format also selects it, so this query changes what xls_fmt_current_numfmt
    // answers afterwards. That holds even if the font test below then returns 1.
    xls_slot(h)->cur_format = f;
    const xlk_font* fo = f->font;
    if (!fo) return 1;
    const xlk_book* b = xls_book(h);
    auto yn = [](bool v) { return std::string(v ? "yes" : "no"); };
    static const char* const halign[8] = {"general", "left", "center", "right", "fill", "justify", "merge",
                                          "distributed"};
    // The order follows the align_v codes; a new format's default of 2 reads "bottom".
    static const char* const valign[5] = {"top", "center", "bottom", "justify", "distributed"};
    static const char* const diag[4] = {"none", "down", "up", "both"};
    std::string numfmt;
    // Built-in names are tried first. Ids 23 to 36 and those from 50 on fall through to the book's
    // custom texts, and an id found in neither place leaves the text empty.
    if (f->numfmt >= 0 && f->numfmt < 50 && xlsy_numfmt_names[f->numfmt]) {
        numfmt = xlsy_numfmt_names[f->numfmt];
    } else if (const std::string* t = b->custom_numfmt(f->numfmt)) {
        numfmt = *t;
    }
    const std::string* formula = sh->read_formula(row, col);
    // The values are copied into strings, so out does not depend on the book later. The list must
    // have exactly 32 entries: a shorter one would leave null labels, which the loop below cannot
    // assign to a string. Sizes lose their fraction, so 10.5 is shown as 10.
    const std::pair<const char*, std::string> rows[32] = {
        {"font-name", fo->name},
        {"font-size", std::to_string((int)fo->size)},
        {"font-color", xlsy_color_text(fo->color)},
        {"font-bold", yn(fo->bold)},
        {"font-italic", yn(fo->italic)},
        {"font-script", std::to_string(fo->script)},
        {"font-underline", yn(fo->underline == 1)},
        {"font-strikeout", yn(fo->strikeout)},
        {"numeric format", numfmt},
        {"horizontal alignment", xlsy_pick(halign, 8, f->align_h)},
        {"vertical alignment", xlsy_pick(valign, 5, f->align_v)},
        {"border-left", xlsy_pick(xlsy_border_names, 14, f->border_l)},
        {"border-left-color", xlsy_color_text(f->border_l_color)},
        {"border-right", xlsy_pick(xlsy_border_names, 14, f->border_r)},
        {"border-right-color", xlsy_color_text(f->border_r_color)},
        {"border-top", xlsy_pick(xlsy_border_names, 14, f->border_t)},
        {"border-top-color", xlsy_color_text(f->border_t_color)},
        {"border-bottom", xlsy_pick(xlsy_border_names, 14, f->border_b)},
        {"border-bottom-color", xlsy_color_text(f->border_b_color)},
        {"border-diagonal", xlsy_pick(xlsy_border_names, 14, f->diag_style)},
        {"border-diagonal-color", xlsy_color_text(f->diag_color)},
        {"border-diagonal-direction", xlsy_pick(diag, 4, f->diag_dir)},
        {"fill-pattern", xlsy_pick(xlsy_fill_names, 19, f->fill)},
        {"fill-pattern-fcolor", xlsy_color_text(f->fill_fg)},
        {"fill-pattern-bcolor", xlsy_color_text(f->fill_bg)},
        {"format-locked", yn(f->locked)},
        {"format-hidden", yn(f->hidden)},
        {"line-wrap", yn(f->wrap)},
        {"text-rotation", std::to_string(f->rotation)},
        {"indent", std::to_string(f->indent)},
        {"shrink-to-fit", yn(f->shrink)},
        {"formula", formula ? *formula : std::string("none")},
    };
    for (int i = 0; i < 32; ++i) {
        out[i][0] = rows[i].first;
        out[i][1] = rows[i].second;
    }
    return 0;
}
