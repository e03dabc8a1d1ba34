/*
 * Turns stored paragraphs, each a list of text runs with their own fonts and colours, into lines
 * on a page. The setters only check and adjust their arguments and pass them to the store; styles
 * are resolved against a document when the paragraph is laid out. Drawing and measuring share one
 * path: pdfp_load gathers styles and texts, pdfp_walk finds line after line with
 * pdf_paragraph_break_line, and a callback draws, sums or stops. Text is measured with the font
 * set on the document's current page, so even measuring needs a page and changes its font. Run
 * numbers in positions and lines count from 1, while the store counts from 0.
 */
#include "bridges/pdf/pdf_paragraph.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "bridges/pdf/pdf_store.h"

namespace {

// Runs smaller than their size (flags 32 and 64) are drawn at this share.
constexpr double PDFP_SMALL = 0.6667;
// The bytes of one run looked at for one line.
constexpr size_t PDFP_LINE_BYTES = 2047;

// Checks the range only. Whether the paragraph exists is found out later, by pdfp_load or by the
// store.
bool pdfp_handle_ok(int32_t p)
{
    return p >= 0 && p < PDF_STORE_PARAGRAPH_LIMIT;
}

// The writer takes single precision, while all layout here is done in double; values are narrowed
// only as they are handed over.
HPDF_REAL pdfp_r(double v)
{
    return static_cast<HPDF_REAL>(v);
}

bool pdfp_small(int32_t flags)
{
    return flags & (PDF_STYLE_SMALL | PDF_STYLE_SMALL_RAISED);
}

// A paragraph laid out for one document, with its runs' texts.
struct pdfp_layout {
    // The pointers in texts belong to the store, so a layout must not be kept across a change to
    // the paragraph. The texts, lens and runs vectors have one entry per run, in the same order.
    int32_t h = -1;
    pdf_doc* d = nullptr;
    pdf_run_style par;
    std::vector<pdf_run_style> runs;
    std::vector<const char*> texts;
    std::vector<size_t> lens;
    std::string buf;  // one piece of a run's text at a time

    int32_t count() const { return static_cast<int32_t>(runs.size()); }
    // Takes a run number from 1, so run(1) is runs[0]; 0 or count() + 1 would read outside the
    // vector.
    const pdf_run_style& run(int32_t i) const { return runs[static_cast<size_t>(i - 1)]; }
    size_t len(int32_t i) const { return lens[static_cast<size_t>(i - 1)]; }
    // Sets the page's font to run i's, at its drawn size.
    int use_font(int32_t i) const
    {
        // Only the drawn size shrinks: a small run of 12 points is set at 12 * 0.6667 = 8.0004,
        // while its line_height and descent stay those of the full 12 points.
        const pdf_run_style& r = run(i);
        const double size = pdfp_small(r.text.flags) ? r.text.size * PDFP_SMALL : r.text.size;
        return pdf_page_use_font(d->page(), r.text.font, size) == HPDF_OK ? 0 : 1;
    }
    // Bytes from..to of run i into buf.
    const char* piece(int32_t i, size_t from, size_t to)
    {
        // The result points into buf and is good only until the next call, which is why callers
        // copy it into a string of their own.
        buf.assign(texts[static_cast<size_t>(i - 1)] + from, to - from);
        return buf.c_str();
    }
};

// One line: from start to end, its tallest run, the width of its text and
// (for justified and stretched lines) its characters and blanks.
struct pdfp_line {
    // The end is exclusive: its byte is the first one not on the line, and may equal the length of
    // its run.
    pdf_par_pos start, end;
    int32_t tallest = 1;
    // Without the trailing blanks that pdfp_trim takes off, so that right-aligned and centred
    // lines are placed by their visible text.
    double text_width = 0;
    int64_t chars = 0, blanks = 0;
    bool last = false;  // the paragraph's last line
};

// Takes off all trailing blanks, or at most one, and returns how many. "ab" with three blanks
// after it becomes "ab" and 3 with all set, otherwise "ab" with two blanks and 1.
size_t pdfp_trim(std::string& s, bool all)
{
    size_t k = 0;
    while (!s.empty() && s.back() == ' ' && (all || k < 1)) {
        s.pop_back();
        ++k;
    }
    return k;
}

int pdfp_load(pdfp_layout* lay, int32_t h, int32_t p)
{
    lay->h = h;
    lay->d = pdf_doc_page(h);
    if (!lay->d || !pdf_store_paragraph_exists(p)) return 1;
    // Fills runs with one entry per stored run, so the texts and lengths gathered below match it
    // index by index.
    if (pdf_paragraph_runs(h, p, &lay->par, &lay->runs)) return 1;
    const int32_t n = pdf_store_paragraph_run_count(p);
    lay->texts.resize(static_cast<size_t>(n));
    lay->lens.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const char* t = pdf_store_run_text(p, i);
        // A run without text becomes an empty string, so strlen and piece need no null check.
        lay->texts[static_cast<size_t>(i)] = t ? t : "";
        lay->lens[static_cast<size_t>(i)] = strlen(lay->texts[static_cast<size_t>(i)]);
    }
    return 0;
}

// Finds the line that starts at start in width w.
int pdf_paragraph_break_line(pdfp_layout& lay, int32_t alignment, pdf_par_pos start, double w, bool counts,
                             pdfp_line* line)
{
    // Goes run by run, taking what fits into the room left, until a run does not fit whole or the
    // last one is used up. The caller must pass a start inside the paragraph, with a run from 1 to
    // count().
    const int32_t n = lay.count();
    line->start = start;
    line->tallest = start.run;
    line->text_width = 0;
    line->chars = line->blanks = 0;
    const bool trim_all = alignment == PDF_ALIGN_JUSTIFIED || alignment == PDF_ALIGN_STRETCH;
    int32_t i = start.run;
    size_t at = static_cast<size_t>(start.byte);
    double room = w;
    for (;;) {
        const size_t rest = lay.len(i) - std::min(at, lay.len(i));
        // A run's share of a line ends at this cap even if there is room for more: of a run with
        // 3000 bytes left, at most 2047 go on this line and the other 953 wait for the next.
        const size_t look = std::min(rest, PDFP_LINE_BYTES);
        // The measuring calls below take the document but no font, so the run's font must be set
        // on the page first.
        if (lay.use_font(i)) return 1;
        std::string text = lay.piece(i, at, at + look);
        // At least one byte is taken from a run that has text, however narrow the room. Otherwise
        // a width too small for a single character would give a line that ends where it starts,
        // and pdfp_walk would never finish.
        size_t e = look ? static_cast<size_t>(std::max(1, pdf_text_fit(lay.h, text.c_str(), room))) : 0;
        e = std::min(e, look);
        text.resize(e);
        const pdf_run_style& r = lay.run(i);
        if (counts && e) {
            const HPDF_TextWidth tw = pdf_font_text_width(r.text.font, text.data(), e);
            line->chars += tw.numchars;
            line->blanks += tw.numspace;
        }
        // The line ends when part of the run is left over, or when the last run is used up. So the
        // code after this block is reached only with i < n, and run i + 1 exists.
        if (e < rest || (i == n && e == rest)) {
            // Set before trimming: the trimmed blanks still belong to this line, and the next one
            // does not begin with them.
            line->end = {i, static_cast<int32_t>(at + e)};
            const size_t k = pdfp_trim(text, trim_all);
            // The characters share out the spare width when the line is drawn, so blanks that are
            // not drawn must not be counted.
            if (trim_all && counts) {
                line->chars -= static_cast<int64_t>(k);
                line->blanks -= static_cast<int64_t>(k);
            }
            line->text_width += pdf_text_width(lay.h, text.c_str());
            line->last = i == n && at + e >= lay.len(i);
            return 0;
        }
        const double width = pdf_text_width(lay.h, text.c_str());
        line->text_width += width;
        room -= width;
        // The next run counts towards the height even if its text is empty. On equal heights the
        // earlier run stays the tallest.
        if (lay.run(i + 1).text.line_height > lay.run(line->tallest).text.line_height) line->tallest = i + 1;
        ++i;
        at = 0;
    }
}

// Draws a line found by pdf_paragraph_break_line in the box top..bottom,
// left..right.
int pdf_paragraph_draw_line(pdfp_layout& lay, int32_t alignment, const pdfp_line& line, double top, double left,
                            double bottom, double right)
{
    if (left > right) return 1;
    pdf_doc* d = lay.d;
    HPDF_Page page = d->page();
    const double w = right - left;
    const pdf_text_style& tall = lay.run(line.tallest).text;
    // What the box has beyond the tallest run's height. Callers pass a box of line height plus
    // line spacing, so this is the line spacing: with a height of 13.872 and a box of 15.872 it is
    // 2.
    const double spare = bottom - top - tall.line_height;
    double start_x = 0, s = 0;
    bool spread = false;
    switch (alignment) {
    case PDF_ALIGN_RIGHT:
        start_x = w - line.text_width;
        break;
    case PDF_ALIGN_CENTER:
        start_x = (w - line.text_width) / 2;
        break;
    case PDF_ALIGN_JUSTIFIED:
    case PDF_ALIGN_STRETCH:
        // A justified paragraph leaves its last line at the left with normal spacing; a stretched
        // one spreads that too. Two characters are needed, as one has no gap to widen and would
        // divide by zero.
        if ((alignment == PDF_ALIGN_STRETCH || !line.last) && line.chars >= 2) {
            spread = true;
            // The missing width is shared among the gaps between characters: text 180 wide with 21
            // characters in a width of 200 has 20 gaps, each widened by 1.
            s = (w - line.text_width) / static_cast<double>(line.chars - 1);
        }
        break;
    default:
        break;
    }
    // Kept so that the spacing set for a spread line does not leak into text drawn later; it is
    // put back after the loop on failure as well.
    const HPDF_REAL saved_chars = HPDF_Page_GetCharSpace(page), saved_words = HPDF_Page_GetWordSpace(page);
    double x = left + start_x;
    const double black[3] = {0, 0, 0};
    int rc = 0;
    for (int32_t i = line.start.run; i <= line.end.run && !rc; ++i) {
        // Only the first and the last run of the line can be partial; runs between them are drawn
        // whole. On a line within one run both bounds apply.
        const size_t from = i == line.start.run ? static_cast<size_t>(line.start.byte) : 0;
        const size_t to = i == line.end.run ? static_cast<size_t>(line.end.byte) : lay.len(i);
        std::string text = lay.piece(i, std::min(from, to), to);
        const pdf_run_style& r = lay.run(i);
        const bool small = pdfp_small(r.text.flags);
        if (lay.use_font(i)) {
            rc = 1;
            break;
        }
        // Holds for this run's text only: it goes back to 0 after the text is shown, also when a
        // step between has failed.
        d->synthetic = pdf_synthetic_code(r.text.flags);
        double width;
        if (spread) {
            HPDF_Page_SetCharSpace(page, pdfp_r(s));
            if (i == line.end.run) {
                pdfp_trim(text, true);
                // One s less, because no gap follows the line's last character.
                width = pdf_text_width(lay.h, text.c_str()) - s;
            } else {
                width = pdf_text_width(lay.h, text.c_str());
            }
        } else {
            if (i == line.end.run)
                pdfp_trim(text, alignment == PDF_ALIGN_JUSTIFIED || alignment == PDF_ALIGN_STRETCH);
            width = pdf_text_width(lay.h, text.c_str());
        }
        // Painted before the text, which it would otherwise cover, and before the text's fill
        // colour is set. It spans the full box, spacing included, so the backgrounds of
        // neighbouring runs have equal height.
        rc = pdf_draw_fill_rect(lay.h, top, x, bottom, x + width, r.bgcolor);
        if (!rc && (HPDF_Page_SetRGBFill(page, pdfp_r(r.text.color[0]), pdfp_r(r.text.color[1]),
                                         pdfp_r(r.text.color[2])) != HPDF_OK ||
                    HPDF_Page_SetRGBStroke(page, pdfp_r(r.text.color[0]), pdfp_r(r.text.color[1]),
                                           pdfp_r(r.text.color[2])) != HPDF_OK))
            rc = 1;
        // Runs that are not raised share the tallest run's baseline, whatever their size. With
        // height 13.872, descent 2.484 and spare 2 that is 11.388 below the top; a raised run of
        // the same metrics sits at 0.6667 * 13.388, about 8.926.
        const bool raised = r.text.flags & PDF_STYLE_SMALL_RAISED;
        const double base = raised ? top + PDFP_SMALL * (r.text.line_height + spare - r.text.descent)
                                   : top + tall.line_height - tall.descent;
        if (!rc) rc = pdf_text_show(lay.h, text.c_str(), x, base);
        d->synthetic = 0;
        // Placed from the box and not from the run, so the underlines of runs of different sizes
        // meet at one height, half the line spacing above the bottom.
        if (!rc && (r.text.flags & PDF_STYLE_UNDERLINE))
            rc = pdf_draw_underline(lay.h, x, bottom - spare / 2, x + width, bottom - spare / 2, black);
        if (!rc && (r.text.flags & PDF_STYLE_STRIKE)) {
            const double k = small ? PDFP_SMALL : 1;
            // Height less gap and descent leaves the ascent, and the line is drawn half an ascent
            // above yy. For a full-size run with height 13.872, gap 2.772 and descent 2.484 that
            // is 4.308 up, or 9.564 below the top.
            const double lr = r.text.line_height * k, gr = r.text.gap * k, dr = r.text.descent * k;
            const double yy = raised ? top + PDFP_SMALL * (r.text.line_height + spare) : top + tall.line_height;
            const double sy = yy - (lr - gr - dr) / 2;
            rc = pdf_draw_strikeline(lay.h, x, sy, x + width, sy, black);
        }
        x += width;
    }
    HPDF_Page_SetCharSpace(page, saved_chars);
    HPDF_Page_SetWordSpace(page, saved_words);
    // The writer holds on to an error and refuses further work until it is reset, so one failed
    // line would otherwise block the whole document.
    if (rc) HPDF_ResetError(d->writer);
    return rc;
}

// Where the line after one ending at end starts; run count + 1 when the
// paragraph is used up.
pdf_par_pos pdfp_next(const pdfp_layout& lay, pdf_par_pos end)
{
    // Moves to the next run when this one is used up. After the last run that gives a number above
    // count(), which ends the loop in pdfp_walk.
    if (static_cast<size_t>(end.byte) >= lay.len(end.run)) return {end.run + 1, 0};
    return end;
}

// The lines of the paragraph from start, each found at the width as it
// stands when the line is looked for (each may change it), handed to each:
// 0 goes on, -1 stops (result 0), anything else fails.
template <class F>
int pdfp_walk(pdfp_layout& lay, int32_t alignment, pdf_par_pos start, const double& width, F each)
{
    // Characters are counted only for the two alignments that spread them; the others skip that
    // measurement.
    const bool counts = alignment == PDF_ALIGN_JUSTIFIED || alignment == PDF_ALIGN_STRETCH;
    pdf_par_pos pos = start;
    while (pos.run >= 1 && pos.run <= lay.count()) {
        pdfp_line line;
        if (pdf_paragraph_break_line(lay, alignment, pos, width, counts, &line)) return 1;
        // The height handed on includes the paragraph's line spacing, for the last line too.
        const double hgt = lay.run(line.tallest).text.line_height + lay.par.line_spacing;
        const int r = each(line, hgt);
        if (r) return r < 0 ? 0 : r;
        pos = pdfp_next(lay, line.end);
    }
    return 0;
}

int pdfp_set_value(int32_t p, int (*set)(int32_t, double), double v)
{
    if (!pdfp_handle_ok(p)) return 1;
    // Negative values become 0, and so does a NaN, since it fails the comparison.
    return set(p, v > 0 ? v : 0);
}

}  // namespace

int32_t pdf_paragraph_new()
{
    return pdf_store_paragraph_new();
}

int pdf_paragraph_release(int32_t p)
{
    // Only the upper bound is checked, as negative values have a meaning to the store: start-up
    // passes -1 to release everything.
    if (p >= PDF_STORE_PARAGRAPH_LIMIT) return 1;
    pdf_store_paragraph_release(p);
    return 0;
}

// Reads the tag at the head of a run's string, such as one holding "fsize:14,fcolor:255 0 0,".
// Keys may come in any order and may be missing, which keeps the default, but each value needs a
// comma after it, the last one too. Returns 1 for a malformed tag, when out may be partly filled.
int pdf_markup_parse(const char* s, pdf_markup* out)
{
    *out = pdf_markup{};
    if (!s || strncmp(s, "<%", 2) != 0) return 1;
    if (strncasecmp(s, "<%%>", 4) == 0) {
        out->kind = PDF_FONT_CONTINUE;
        out->text_at = 4;
        return 0;
    }
    const char* gt = strchr(s, '>');
    if (!gt) return 1;
    // The tag ends at the first closing bracket, so a font name cannot contain one; nor can it
    // contain a comma, which ends a value.
    const std::string tag(s + 2, gt);
    out->text_at = static_cast<size_t>(gt - s) + 1;
    // The value of key, up to its ","; false when the key is there without
    // one.
    auto field = [&](const char* key, std::string* value, bool* found) {
        const size_t at = tag.find(key);
        *found = at != std::string::npos;
        if (!*found) return true;
        const size_t from = at + strlen(key);
        const size_t comma = tag.find(',', from);
        if (comma == std::string::npos) return false;
        *value = tag.substr(from, comma - from);
        return true;
    };
    // Needs two blanks: "255 0 0" splits at 3 and 5 into 255, 0 and 0, while "255 0" is refused. A
    // part that is not a number reads as 0.
    auto rgb = [](const std::string& v, int32_t* c) {
        const size_t b1 = v.find(' ');
        const size_t b2 = b1 == std::string::npos ? b1 : v.find(' ', b1 + 1);
        if (b2 == std::string::npos) return false;
        c[0] = static_cast<int32_t>(strtol(v.substr(0, b1).c_str(), nullptr, 10));
        c[1] = static_cast<int32_t>(strtol(v.substr(b1 + 1, b2 - b1 - 1).c_str(), nullptr, 10));
        c[2] = static_cast<int32_t>(strtol(v.substr(b2 + 1).c_str(), nullptr, 10));
        return true;
    };
    std::string v;
    bool found = false;
    if (!field("fstyle:", &v, &found)) return 1;
    if (found) out->flags = static_cast<int32_t>(strtol(v.c_str(), nullptr, 10));
    if (!field("fsize:", &v, &found)) return 1;
    // Whole points only: "10.5" is read as 10.
    if (found) out->size = static_cast<int32_t>(strtol(v.c_str(), nullptr, 10));
    if (!field("fcolor:", &v, &found)) return 1;
    if (found && !rgb(v, out->color)) return 1;
    if (!field("bgcolor:", &v, &found)) return 1;
    if (found && !rgb(v, out->bgcolor)) return 1;
    // Must come after fstyle has been read, because the flags choose which face of the family is
    // looked up.
    if (!field("fname:", &v, &found)) return 1;
    if (found) {
        const bool bold = out->flags & PDF_STYLE_BOLD, italic = out->flags & PDF_STYLE_ITALIC;
        const char* style = bold && italic ? "Bold Italic" : bold ? "Bold" : italic ? "Italic" : "Regular";
        pdf_font_ref ref;
        if (pdf_font_resolve(v.c_str(), style, &ref)) {
            // An unknown font is not a parse error: the result is still 0 and the kind tells the
            // caller, which decides what to do. pdf_paragraph_add_string refuses it.
            out->kind = -3;
        } else {
            out->kind = ref.kind;
            out->index = ref.index;
            out->font_file = ref.file;
            out->font_name = ref.name;
        }
    }
    return 0;
}

int pdf_paragraph_add_string(int32_t p, const char* s)
{
    if (!pdfp_handle_ok(p) || !s) return 1;
    // An empty string succeeds without adding a run, whereas a text that does not begin with a tag
    // is refused by the parser.
    if (!*s) return 0;
    pdf_markup m;
    if (pdf_markup_parse(s, &m) || m.kind == -3) return 1;
    m_pdfstore_text_df run;
    run.font_path = m.font_file;
    run.font_name = m.font_name;
    run.font_kind = m.kind;
    run.font_index = m.index;
    run.font_size = m.size;
    run.style = m.flags;
    std::copy(m.color, m.color + 3, run.color);
    std::copy(m.bgcolor, m.bgcolor + 3, run.bgcolor);
    run.text = s + m.text_at;
    return pdf_store_paragraph_add_run(p, run) < 0 ? 1 : 0;
}

int pdf_paragraph_clear_content(int32_t p)
{
    return pdfp_handle_ok(p) ? pdf_store_paragraph_clear(p) : 1;
}

int pdf_paragraph_set_font(int32_t p, const char* family, const char* style)
{
    if (!pdfp_handle_ok(p)) return 1;
    const int32_t flags = pdf_style_flags(style);
    if (flags < 0) return 1;
    pdf_font_ref ref;
    // Resolved before anything is stored, so an unknown font leaves the paragraph's font as it
    // was.
    if (pdf_font_resolve(family, flags == 7 ? "Bold Italic" : style, &ref)) return 1;
    return pdf_store_paragraph_set_font(p, ref.file.c_str(), ref.name.c_str(), ref.kind, ref.index, flags);
}

int pdf_paragraph_set_fontsize(int32_t p, double size)
{
    if (!pdfp_handle_ok(p)) return 1;
    // Clamped, not refused: 0 becomes 1 and 1000 becomes 600. So the size 0, which
    // pdf_paragraph_runs reads as "none set", cannot come from here.
    return pdf_store_paragraph_set_fontsize(p, std::min(600.0, std::max(1.0, size)));
}

int pdf_paragraph_set_color(int32_t p, int32_t r, int32_t g, int32_t b)
{
    return pdfp_handle_ok(p) ? pdf_store_paragraph_set_color(p, r, g, b) : 1;
}

int pdf_paragraph_set_bgcolor(int32_t p, int32_t r, int32_t g, int32_t b)
{
    return pdfp_handle_ok(p) ? pdf_store_paragraph_set_bgcolor(p, r, g, b) : 1;
}

int pdf_paragraph_set_underline(int32_t p)
{
    return pdfp_handle_ok(p) ? pdf_store_paragraph_set_underline(p) : 1;
}

int pdf_paragraph_set_strikethru(int32_t p)
{
    return pdfp_handle_ok(p) ? pdf_store_paragraph_set_strikethru(p) : 1;
}

int pdf_paragraph_set_firstIndent(int32_t p, double v)
{
    return pdfp_set_value(p, pdf_store_paragraph_set_firstindent, v);
}

int pdf_paragraph_set_leftIndent(int32_t p, double v)
{
    return pdfp_set_value(p, pdf_store_paragraph_set_leftindent, v);
}

int pdf_paragraph_set_rightIndent(int32_t p, double v)
{
    return pdfp_set_value(p, pdf_store_paragraph_set_rightindent, v);
}

int pdf_paragraph_set_linespace(int32_t p, double v)
{
    return pdfp_set_value(p, pdf_store_paragraph_set_linespace, v);
}

int pdf_paragraph_set_topspacing(int32_t p, double v)
{
    return pdfp_set_value(p, pdf_store_paragraph_set_topspacing, v);
}

int pdf_paragraph_set_bottomspacing(int32_t p, double v)
{
    return pdfp_set_value(p, pdf_store_paragraph_set_bottomspacing, v);
}

int pdf_paragraph_set_halignment(int32_t p, const char* name)
{
    const int32_t code = pdf_alignment_code(name);
    if (!pdfp_handle_ok(p) || code < 0) return 1;
    return pdf_store_paragraph_set_halignment(p, code);
}

// Resolves styles in two steps, first the paragraph against the document and then each run against
// the paragraph, so a run inherits document values through par. It needs a current page and may
// load fonts into the document. On failure par and runs may be partly filled.
int pdf_paragraph_runs(int32_t h, int32_t p, pdf_run_style* par, std::vector<pdf_run_style>* runs)
{
    pdf_doc* d = pdf_doc_page(h);
    pdf_store_paragraph_attrs a;
    if (!d || pdf_store_paragraph_get(p, &a)) return 1;
    *par = pdf_run_style{};
    pdf_text_style& t = par->text;
    if (!a.font_name.empty()) {
        t.font = pdf_font_load_ref(h, a.font_kind, a.font_kind == 0 ? a.font_name.c_str() : a.font_path.c_str(),
                                   a.font_name.c_str(), a.font_index);
        if (!t.font) return 1;
    } else {
        t.font = d->font;
    }
    t.size = a.font_size != 0 ? a.font_size : d->font_size;
    // Flags add up: a paragraph or run can add to what it inherits but cannot take it away. A
    // style of 1 adds nothing of its own.
    t.flags = (a.style == 1 ? 0 : a.style) | d->style;
    auto colour = [](const double* own, const double* fallback, double* out) {
        // One negative component is enough to make the whole colour inherited. Own colours are
        // scaled from 0..255, so 255 becomes 1; the fallback is 0..1 already and is copied as it
        // is.
        if (own[0] >= 0 && own[1] >= 0 && own[2] >= 0) {
            for (int k = 0; k < 3; ++k) out[k] = own[k] / 255;
        } else {
            std::copy(fallback, fallback + 3, out);
        }
    };
    colour(a.color, d->color, t.color);
    colour(a.bgcolor, d->bgcolor, par->bgcolor);
    if (pdf_font_metrics(t.font, &t.line_height, &t.ascent, &t.descent, &t.gap, t.size)) return 1;
    par->first_indent = a.first_indent;
    par->left_indent = a.left_indent;
    par->right_indent = a.right_indent;
    par->alignment = a.halign >= 0 ? a.halign : d->alignment;
    par->top_spacing = a.space_above;
    par->bottom_spacing = a.space_below;
    const double printable = d->page_height - d->margin_top - d->margin_bottom;
    // Spacing below 2 gives way to the document's. The cap lets a line of the paragraph's own font
    // still fit on a page: on the default page, 841.89 - 72 - 13.872 = 756.018 at most.
    par->line_spacing = a.line_spacing < 2 ? d->line_spacing : std::min(a.line_spacing, printable - t.line_height);

    const int32_t n = pdf_store_paragraph_run_count(p);
    runs->assign(static_cast<size_t>(n), pdf_run_style{});
    for (int32_t i = 0; i < n; ++i) {
        pdf_store_font_style s;
        if (pdf_store_run_get(p, i, &s)) return 1;
        pdf_run_style& r = (*runs)[static_cast<size_t>(i)];
        pdf_text_style& rt = r.text;
        if (s.font_kind < 0) {
            rt.font = t.font;
        } else {
            rt.font = pdf_font_load_ref(h, s.font_kind, s.font_kind == 0 ? s.font_name.c_str() : s.font_path.c_str(),
                                        s.font_name.c_str(), s.font_index);
            if (!rt.font) return 1;
        }
        rt.size = s.font_size != 0 ? s.font_size : t.size;
        rt.flags = (s.style == 1 ? 0 : s.style) | t.flags;
        colour(s.color, t.color, rt.color);
        colour(s.bgcolor, par->bgcolor, r.bgcolor);
        if (pdf_font_metrics(rt.font, &rt.line_height, &rt.ascent, &rt.descent, &rt.gap, rt.size)) return 1;
    }
    return 0;
}

int pdf_add_paragraph(int32_t h, int32_t p)
{
    if (!pdfp_handle_ok(p) || !pdf_doc_page(h)) return 1;
    // A paragraph without runs is a success that draws nothing, adds no spacing and leaves the
    // cursor alone.
    if (pdf_store_paragraph_run_count(p) == 0) return pdf_store_paragraph_exists(p) ? 0 : 1;
    pdfp_layout lay;
    if (pdfp_load(&lay, h, p)) return 1;
    pdf_doc* d = lay.d;
    const double W = d->page_width, H = d->page_height;
    const double l = d->margin_left, t = d->margin_top, r = d->margin_right, b = d->margin_bottom;
    const double pw = W - l - r, ph = H - t - b;

    double y = d->cursor_y + std::min(lay.par.top_spacing, ph);
    if (y > H - b) {
        if (pdf_add_newpage(h)) return 1;
        // Spacing that runs over the bottom margin continues on the new page. With the default
        // page and margins the limit is 805.89: from 800 with a spacing of 20, the 14.11 left over
        // put y at 36 + 14.11 = 50.11.
        y = y - H + b + t;
    }
    const double li = std::min(lay.par.left_indent, pw);
    double ri = std::min(lay.par.right_indent, pw);
    // Indents that would leave no width are dropped, the right one first and then the first-line
    // one. With 523.276 printable, a left indent of 300 and a right of 250 make 550, so the right
    // becomes 0.
    if (!(li + ri < pw)) ri = 0;
    double fi = std::min(lay.par.first_indent, pw);
    if (!(li + fi + ri < pw)) fi = 0;
    // The first line starts at the first indent, the others at the left.
    double x = l + li + fi;
    double width = W - x - ri - r;
    double last_x = x;
    const int32_t alignment = lay.par.alignment;
    const int rc = pdfp_walk(lay, alignment, pdf_par_pos{}, width, [&](const pdfp_line& line, double hgt) {
        // The page may change after the line was measured, as drawing asks for the current page
        // and sets its fonts again. The check is made once, so a line taller than a page is drawn
        // anyway and does not start page after page.
        if (y > H - b - hgt) {
            if (pdf_add_newpage(h)) return 1;
            y = t;
        }
        if (pdf_paragraph_draw_line(lay, alignment, line, y, x, y + hgt, x + width)) return 1;
        y += hgt;
        last_x = x;
        x = l + li;
        // The walk holds a reference to width, so the next line is already broken at this new
        // value, without the first-line indent.
        width = W - x - ri - r;
        return 0;
    });
    if (rc) return 1;
    const double s = std::min(lay.par.bottom_spacing, ph);
    if (s != 0) {
        y += s;
        if (y > H - b) {
            if (pdf_add_newpage(h)) return 1;
            y = y - H + b + t;
        }
    }
    // Reached only when the whole paragraph is drawn; on failure, lines and pages already added
    // stay. The cursor's x becomes the left edge of the last line, not the end of its text.
    d->cursor_y = y;
    d->cursor_x = last_x;
    return 0;
}

int pdf_paragraph_draw_lines(int32_t h, int32_t p, int32_t alignment, pdf_par_pos start, pdf_par_pos* end,
                             double left, double top, double right, double bottom, double* height)
{
    if (!pdfp_handle_ok(p)) return 1;
    pdfp_layout lay;
    if (pdfp_load(&lay, h, p)) return 1;
    double y = top;
    // Set first, so that end equals start when not even one line fits.
    if (end) *end = start;
    const double width = right - left;
    const int rc = pdfp_walk(lay, alignment, start, width, [&](const pdfp_line& line, double hgt) {
        // Stopping for lack of room is a success, and end tells where to go on. The 0.01 absorbs
        // rounding in boxes sized to fit exactly. In a box of 40, lines of 15.872 fit twice,
        // giving a height of 31.744.
        if (hgt > bottom - y + 0.01) return -1;
        if (pdf_paragraph_draw_line(lay, alignment, line, y, left, y + hgt, right)) return 1;
        y += hgt;
        // After the paragraph's final line this is the end of the last run, not a position beyond
        // it.
        if (end) *end = line.end;
        return 0;
    });
    if (height) *height = y - top;
    return rc;
}

int pdf_paragraph_height(int32_t h, int32_t p, int32_t alignment, double* height, double width)
{
    if (!pdfp_handle_ok(p)) return 1;
    pdfp_layout lay;
    if (pdfp_load(&lay, h, p)) return 1;
    double total = 0;
    // Walks the same lines as drawing does at this one width, so both agree. Indents and the
    // spacing above and below the paragraph are not included.
    const int rc = pdfp_walk(lay, alignment, pdf_par_pos{}, width, [&](const pdfp_line&, double hgt) {
        total += hgt;
        return 0;
    });
    if (height) *height = total;
    return rc;
}

int pdf_paragraph_line_height(int32_t h, int32_t p, int32_t alignment, int32_t n, double* height, double width)
{
    if (!pdfp_handle_ok(p)) return 1;
    pdfp_layout lay;
    if (pdfp_load(&lay, h, p)) return 1;
    int32_t k = 0;
    if (height) *height = 0;
    return pdfp_walk(lay, alignment, pdf_par_pos{}, width, [&](const pdfp_line&, double hgt) {
        // Lines count from 1, and an n below 1 gives the first. If the paragraph has fewer than n
        // lines the height stays 0 and the result is still success.
        if (++k < n) return 0;
        if (height) *height = hgt;
        return -1;
    });
}
