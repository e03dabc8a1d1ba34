/*
 * Keeps the open PDF documents in a fixed array of slots, where a document's handle is its slot
 * number, and drives the libharu writer that each one owns. pdf_new fills a slot, sets a font and
 * adds the first page; the other calls look the document up by handle, change its recorded layout
 * or draw at its cursor, and pdf_save writes it out without closing it. The cursor is measured
 * down from the top of the page, while libharu measures up from the bottom. After a failed library
 * call the error is reset, since libharu would otherwise refuse later work on that document.
 */
#include "bridges/pdf/pdf_doc.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bridges/pdf/pdf_text.h"
#include "bridges/pdf/pdf_utf8.h"
#include "core/file_dirs.h"
#include "core/file_stage.h"
#include "core/io_full.h"
#include "interp/expr/expr_strings.h"
#include "interp/sys/searchpath.h"

namespace {

// Each slot owns its record, and an empty slot is a free handle. Handles are reused after a close.
std::unique_ptr<pdf_doc> pdfd_slots[PDF_DOC_SLOTS];

struct pdfd_page_size {
    const char* name;
    HPDF_PageSizes code;
    // In points of 1/72 inch, so letter is 8.5 x 72 = 612 wide. The layout code reads these, while
    // libharu gets the size through code, so the two must agree.
    double width, height;
};

constexpr pdfd_page_size PDFD_SIZES[] = {
    {"letter", HPDF_PAGE_SIZE_LETTER, 612, 792},    {"legal", HPDF_PAGE_SIZE_LEGAL, 612, 1008},
    {"A3", HPDF_PAGE_SIZE_A3, 841.89, 1190.551},    {"A4", HPDF_PAGE_SIZE_A4, 595.276, 841.89},
    {"A5", HPDF_PAGE_SIZE_A5, 419.528, 595.276},    {"B4", HPDF_PAGE_SIZE_B4, 708.661, 1000.63},
    {"B5", HPDF_PAGE_SIZE_B5, 498.898, 708.661},
};

// Maps 0 to 255 onto libharu's 0 to 1: 51 becomes 0.2 and 255 becomes 1.
void pdfd_rgb(double* to, int32_t r, int32_t g, int32_t b)
{
    to[0] = r / 255.0;
    to[1] = g / 255.0;
    to[2] = b / 255.0;
}

// Paints the whole current page with the background colour.
int pdfd_paint_background(pdf_doc* d, int32_t h)
{
    // The document's record of the fill colour is brought in line with the colour about to be
    // drawn.
    std::copy(d->bgcolor, d->bgcolor + 3, d->fill_color);
    return pdf_draw_fill_rect(h, 0, 0, d->page_height, d->page_width, d->bgcolor);
}

// One side of the current page: the writer's page and the document's own
// record of it change together, and the background is painted to the new size.
int pdfd_set_page_side(int32_t h, double length, HPDF_STATUS (*set)(HPDF_Page, HPDF_REAL), double pdf_doc::*side)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d || length < 0) return 1;
    // A length that is too large is cut to the limit, while a negative one is refused above.
    length = std::min(length, PDF_COORD_MAX);
    // The writer is changed first, so when it refuses, the record still holds the size the page
    // really has.
    if (set(d->page(), static_cast<HPDF_REAL>(length)) != HPDF_OK) {
        HPDF_ResetError(d->writer);
        return 1;
    }
    d->*side = length;
    return pdfd_paint_background(d, h);
}

}  // namespace

// Gives nullptr for a handle out of range, an empty slot, or a slot that was reserved but has no
// writer yet, so callers need just one test.
pdf_doc* pdf_doc_get(int32_t h)
{
    if (h < 0 || h >= PDF_DOC_SLOTS) return nullptr;
    pdf_doc* d = pdfd_slots[h].get();
    return d && d->writer ? d : nullptr;
}

// The stricter lookup for calls that touch the current page; those that only change settings use
// pdf_doc_get.
pdf_doc* pdf_doc_page(int32_t h)
{
    pdf_doc* d = pdf_doc_get(h);
    return d && d->page() ? d : nullptr;
}

int32_t pdf_alignment_code(const char* name)
{
    // The position is the code: left 0, right 1, center 2, justified 3, stretch 4. pdf_add_image
    // tests 0 and 1 by number, so the order must stay.
    static const char* const words[] = {"left", "right", "center", "justified", "stretch"};
    if (!name) return -1;
    for (int32_t i = 0; i < 5; ++i)
        if (strcasecmp(name, words[i]) == 0) return i;
    return -1;
}

// The caller must choose an empty slot, because a record already there would be replaced without
// its writer being freed.
int pdf_doc_alloc(int32_t slot, int32_t owner_level)
{
    if (slot < 0 || slot >= PDF_DOC_SLOTS) return 1;
    pdf_doc* d = new (std::nothrow) pdf_doc;
    if (!d) return 1;
    d->owner_level = owner_level;
    d->cursor_x = d->margin_left;
    d->cursor_y = d->margin_top;
    pdfd_slots[slot].reset(d);
    return 0;
}

int pdf_doc_free(int32_t slot)
{
    if (slot < 0 || slot >= PDF_DOC_SLOTS || !pdfd_slots[slot]) return 1;
    // The writer is freed before the record that holds its pointer; its pages and fonts go with
    // it.
    if (pdfd_slots[slot]->writer) HPDF_Free(pdfd_slots[slot]->writer);
    pdfd_slots[slot].reset();
    return 0;
}

int pdf_init()
{
    // Empty slots make pdf_doc_free return 1, which is ignored here because the aim is just to
    // leave every slot empty.
    for (int32_t i = 0; i < PDF_DOC_SLOTS; ++i) pdf_doc_free(i);
    return 0;
}

int32_t pdf_new(int32_t owner_level)
{
    int32_t slot = 0;
    while (slot < PDF_DOC_SLOTS && pdfd_slots[slot]) ++slot;
    if (slot == PDF_DOC_SLOTS) return -1;
    if (pdf_doc_alloc(slot, owner_level)) return -1;
    pdf_doc* d = pdfd_slots[slot].get();
    // With no error handler given, libharu reports failures through return values, which is what
    // the checks here rely on.
    d->writer = HPDF_New(nullptr, nullptr);
    if (!d->writer) return -1;
    HPDF_SetCompressionMode(d->writer, HPDF_COMP_ALL);
    // A document whose encoders did not register goes on without UTF-8
    // text in font files.
    if (pdf_use_utf8_encoders(d->writer) != HPDF_OK) HPDF_ResetError(d->writer);
    // The font must come before the first page, as pdf_add_newpage fails while the document has
    // none.
    if (pdf_set_font(slot, "Helvetica", "Regular")) return -1;
    if (pdf_add_newpage(slot)) return -1;
    return slot;
}

namespace {

// A target that is not a regular file (a FIFO, a device) is written where
// it is: the library would open it itself and wait in open(2) for a
// FIFO's reader, where no Break reaches, so the document is built in
// memory and moved through the file door's open and writes, which a Break
// ends. 0, or 1 when the open or a write failed or was broken off.
int pdfd_save_in_place(pdf_doc* d, const file_dest& dest)
{
    if (HPDF_SaveToStream(d->writer) != HPDF_OK) {
        HPDF_ResetError(d->writer);
        return 1;
    }
    std::vector<HPDF_BYTE> bytes(HPDF_GetStreamSize(d->writer));
    HPDF_UINT32 got = static_cast<HPDF_UINT32>(bytes.size());
    // Reading up to the very end may be reported as end of stream although all the bytes arrived,
    // so that status is accepted and the byte count below decides.
    const bool read_ok = HPDF_ReadFromStream(d->writer, bytes.data(), &got) == HPDF_OK ||
                         HPDF_GetError(d->writer) == HPDF_STREAM_EOF;
    HPDF_ResetStream(d->writer);
    // The end-of-stream status counts as an error in libharu and must be cleared, or the document
    // could not be used after the save.
    HPDF_ResetError(d->writer);
    if (!read_ok || got != bytes.size()) return 1;
    file_stage stage;
    if (stage.open(dest, true)) return 1;
    if (io_write_full64(stage.fd(), bytes.data(), static_cast<int64_t>(bytes.size())) !=
        static_cast<int64_t>(bytes.size()))
        return 1;
    return stage.commit(file_user_mode(0)) ? 1 : 0;
}

}  // namespace

int pdf_save(int32_t h, const char* path)
{
    pdf_doc* d = pdf_doc_get(h);
    if (!d || !path || !*path) return 1;
    // Each part of the path is no longer than the path itself, so this size, with its terminator,
    // is enough for all three buffers.
    const size_t n = strlen(path) + 1;
    std::vector<char> dir(n), name(n), ext(n);
    prog_path_split(path, dir.data(), name.data());
    // A path without a directory part has nothing to look up and passes.
    if (dir[0] && !file_dir_exists(dir.data())) return 1;
    prog_path_ext(ext.data(), path, static_cast<int>(n));
    // Lower-casing the extension lets "Report.PDF" through as well as "report.pdf".
    expr_strlower_ascii(ext.data());
    if (strcmp(ext.data(), ".pdf") != 0) return 1;

    file_dest dest;
    if (file_dest_find(path, &dest) || dest.is_dir) return 1;
    if (dest.in_place) return pdfd_save_in_place(d, dest);
    file_stage stage;
    if (stage.open(dest, false)) return 1;
    // libharu writes to the stage's path, and the commit comes only after the whole document was
    // written; a failed write returns before it.
    if (HPDF_SaveToFile(d->writer, stage.write_path().c_str()) != HPDF_OK) {
        HPDF_ResetError(d->writer);
        return 1;
    }
    return stage.commit(file_user_mode(0)) ? 1 : 0;
}

int pdf_close(int32_t h)
{
    if (h < 0 || h >= PDF_DOC_SLOTS) return 1;
    // Closing an empty slot succeeds, so a second close of the same handle does no harm, whereas a
    // handle out of range fails.
    if (!pdfd_slots[h]) return 0;
    return pdf_doc_free(h);
}

// Matches the owner level exactly, so documents of deeper or shallower levels stay open.
int pdf_closeall(int32_t level)
{
    for (int32_t i = 0; i < PDF_DOC_SLOTS; ++i)
        if (pdfd_slots[i] && pdfd_slots[i]->owner_level == level && pdf_close(i)) return 1;
    return 0;
}

int pdf_clear(int32_t level)
{
    return pdf_closeall(level);
}

int pdf_set_pagesize(int32_t h, const char* name)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d || !name) return 1;
    for (const pdfd_page_size& s : PDFD_SIZES)
        if (strcasecmp(name, s.name) == 0) {
            if (HPDF_Page_SetSize(d->page(), s.code, HPDF_PAGE_PORTRAIT) != HPDF_OK) {
                HPDF_ResetError(d->writer);
                return 1;
            }
            // Recorded only once the writer has accepted the size. pdf_add_newpage gives later
            // pages the recorded size, so the choice carries forward.
            d->page_width = s.width;
            d->page_height = s.height;
            return 0;
        }
    return 1;
}

// Unusable margins are replaced, not refused. A left, right or top margin that alone fills the
// page becomes 36 points; if a pair still leaves no room, the right or bottom one drops to 0. On a
// page 612 wide, 400 and 300 each fit, but their sum of 700 does not, so right becomes 0.
int pdf_set_margins(int32_t h, double left, double top, double right, double bottom)
{
    pdf_doc* d = pdf_doc_get(h);
    if (!d) return 1;
    // Written as a negated comparison so that a NaN also ends up with the default.
    if (!(left < d->page_width)) left = 36;
    if (!(right < d->page_width)) right = 36;
    if (!(top < d->page_height)) top = 36;
    if (!(left + right < d->page_width)) right = 0;
    if (!(top + bottom < d->page_height)) bottom = 0;
    d->margin_left = left;
    d->margin_top = top;
    d->margin_right = right;
    d->margin_bottom = bottom;
    return 0;
}

int pdf_set_halignment(int32_t h, const char* name)
{
    pdf_doc* d = pdf_doc_get(h);
    const int32_t code = pdf_alignment_code(name);
    if (!d || code < 0) return 1;
    d->alignment = static_cast<uint8_t>(code);
    return 0;
}

int pdf_set_bgcolor(int32_t h, int32_t r, int32_t g, int32_t b)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d) return 1;
    // The colour is kept in the document, so pages added later are painted with it too.
    pdfd_rgb(d->bgcolor, r, g, b);
    return pdfd_paint_background(d, h);
}

int pdf_set_linespace(int32_t h, double spacing)
{
    pdf_doc* d = pdf_doc_get(h);
    if (!d) return 1;
    const double printable = d->page_height - d->margin_top - d->margin_bottom;
    // The lower bound of 2 is applied first and the room on the page last. With 720 printable and
    // a line height of 12, a request of 0 gives 2 and an advance of 14, while 1000 gives 708.
    d->line_spacing = std::min(printable - d->line_height, std::max(2.0, spacing));
    d->line_advance = d->line_height + d->line_spacing;
    return 0;
}

int pdf_set_color(int32_t h, int32_t r, int32_t g, int32_t b)
{
    pdf_doc* d = pdf_doc_get(h);
    if (!d) return 1;
    // Only recorded here; pdf_add_newpage hands it to each new page.
    pdfd_rgb(d->color, r, g, b);
    return 0;
}

int pdf_page_set_height(int32_t h, double length)
{
    return pdfd_set_page_side(h, length, HPDF_Page_SetHeight, &pdf_doc::page_height);
}

int pdf_page_set_width(int32_t h, double length)
{
    return pdfd_set_page_side(h, length, HPDF_Page_SetWidth, &pdf_doc::page_width);
}

int pdf_add_newpage(int32_t h)
{
    pdf_doc* d = pdf_doc_get(h);
    if (!d) return 1;
    if (static_cast<int32_t>(d->pages.size()) >= PDF_DOC_MAX_PAGES) return 1;
    HPDF_Page page = HPDF_AddPage(d->writer);
    if (!page) {
        HPDF_ResetError(d->writer);
        return 1;
    }
    // The page must be in the list before the size calls below, since they work on the document's
    // current page.
    d->pages.push_back(page);
    if (pdf_page_set_height(h, d->page_height) || pdf_page_set_width(h, d->page_width)) return 1;
    if (!d->font) return 1;
    // A PDF page starts with no font and a black fill, so both are set again for every page, after
    // the background has been painted.
    if (HPDF_Page_SetFontAndSize(page, d->font, static_cast<HPDF_REAL>(d->font_size)) != HPDF_OK ||
        HPDF_Page_SetRGBFill(page, static_cast<HPDF_REAL>(d->color[0]), static_cast<HPDF_REAL>(d->color[1]),
                             static_cast<HPDF_REAL>(d->color[2])) != HPDF_OK) {
        HPDF_ResetError(d->writer);
        return 1;
    }
    d->cursor_x = d->margin_left;
    d->cursor_y = d->margin_top;
    return 0;
}

int pdf_add_linebreak(int32_t h)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d) return 1;
    d->cursor_x = d->margin_left;
    d->cursor_y += d->line_advance;
    // A cursor exactly on the bottom margin stays on this page. With a limit of 756, going from
    // 745 by 14 to 759 starts a new page, which puts the cursor back at the top margin.
    if (d->cursor_y > d->page_height - d->margin_bottom) return pdf_add_newpage(h);
    return 0;
}

int pdf_moveto(int32_t h, double x, double y)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d || x < 0 || y < 0) return 1;
    // Large positions are cut to the coordinate limit, not to the page, so the cursor may lie
    // beyond the page's edge.
    d->cursor_x = std::min(x, PDF_COORD_MAX);
    d->cursor_y = std::min(y, PDF_COORD_MAX);
    return 0;
}

int pdf_add_image(int32_t h, const char* path, double w, double hgt)
{
    pdf_doc* d = pdf_doc_page(h);
    if (!d) return 1;
    double iw = 0, ih = 0;
    HPDF_Image img = pdf_image_load(h, path, &iw, &ih);
    // Both sides must be positive because each is used as a divisor when the image is scaled.
    if (!img || iw <= 0 || ih <= 0) return 1;
    const double pw = d->page_width - d->margin_left - d->margin_right;
    // A negative width or height asks for the image's natural one.
    double r = w >= 0 ? w : iw, t;
    if (pw < r) {
        // An image too wide is fitted to the printable width in its natural proportions, and the
        // requested height is dropped: 1080 by 720 in a width of 540 becomes 540 by 360.
        r = pw;
        t = pw * ih / iw;
    } else {
        t = hgt >= 0 ? hgt : ih;
    }
    const double ph = d->page_height - d->margin_top - d->margin_bottom;
    double y = d->cursor_y;
    if (t > ph - y) {
        if (t > ph) {
            // Taller than a whole printable page: the height is cut to fit and the width follows
            // the natural proportions. With 720 printable, 400 by 1440 becomes 200 by 720.
            r = ph * iw / ih;
            t = ph;
        }
        if (pdf_add_newpage(h)) return 1;
        // y was copied before the page change, so it has to be set again by hand.
        y = d->margin_top;
    }
    double x;
    if (d->alignment == 1) {
        x = d->page_width - d->margin_right - r;
    } else if (d->alignment == 0) {
        x = d->margin_left;
    } else {
        // Center, justified and stretch all centre the image. A width of 360 in 540 leaves 90 on
        // each side of it.
        x = d->margin_left + (pw - r) / 2;
    }
    // libharu places an image by its lower left corner, measured from the bottom: on a page 792
    // high, y 36 and height 360 give 396.
    if (HPDF_Page_DrawImage(d->page(), img, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(d->page_height - y - t),
                            static_cast<HPDF_REAL>(r), static_cast<HPDF_REAL>(t)) != HPDF_OK) {
        HPDF_ResetError(d->writer);
        return 1;
    }
    double b = y + t;
    // An image that reaches the bottom margin leaves no room for text, so the page is turned now
    // and the text goes on from the top margin.
    if (!(b < d->page_height - d->margin_bottom)) {
        if (pdf_add_newpage(h)) return 1;
        b = d->margin_top;
    }
    d->cursor_x = d->margin_left;
    // Text resumes one line advance below the image, or below the top margin if the page was
    // turned.
    d->cursor_y = b + d->line_advance;
    return 0;
}
