// PDF documents and pages: the table of 50 open documents, each a writer
// document with its pages, page geometry, cursor and current text style;
// creating, saving and closing documents, starting pages and lines, moving
// the cursor, the document-wide style and placing images.
//
// Lengths are points, positions measured from the top-left corner of the
// page (y downwards); every call into the writer turns y into its
// bottom-up system as page height - y. Every operation returns 0 for
// success and 1 for failure (a handle outside 0..49, an empty slot, no
// current page where one is needed), unless said otherwise; nothing here
// prints. The matrix language's built-ins turn a failure into their own
// negative result.
#pragma once
#include <hpdf.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr int32_t PDF_DOC_SLOTS = 50;
constexpr int32_t PDF_DOC_MAX_PAGES = 32767;
// Page sizes, cursor positions, lines and rectangles are capped at this.
constexpr double PDF_COORD_MAX = 14400;

// The document record; colours are 0..1.
struct pdf_doc {
    int32_t owner_level = 0;
    HPDF_Doc writer = nullptr;
    std::vector<HPDF_Page> pages;
    double page_width = 595.276, page_height = 841.89;
    uint8_t alignment = 0;
    double bgcolor[3] = {1, 1, 1};
    HPDF_Font font = nullptr;
    double font_size = 12;
    int32_t style = 1;
    double color[3] = {0, 0, 0};
    double line_height = 13.872, ascent = 8.616, descent = 2.484, gap = 2.772;
    double stroke_color[3] = {0, 0, 0};
    double line_width = 1;
    double fill_color[3] = {1, 1, 1};
    double cursor_x = 36, cursor_y = 36;
    double margin_top = 36, margin_left = 36, margin_bottom = 36, margin_right = 36;
    double line_spacing = 2;
    double line_advance = 15.872;
    int32_t synthetic = 0;
    // Font files already loaded into the writer document, by kind, file and
    // face: the writer's name of the font.
    std::map<std::string, std::string> loaded_fonts;

    HPDF_Page page() const { return pages.empty() ? nullptr : pages.back(); }
};

// The open document h with its writer document, or null.
pdf_doc* pdf_doc_get(int32_t h);
// The same, and only when it has a current page.
pdf_doc* pdf_doc_page(int32_t h);

// Empties all slots (closing what they hold).
int pdf_init();
// A new document in the first empty slot, owned by the matrix language's
// nesting level: its handle, or -1.
int32_t pdf_new(int32_t owner_level);
// Writes document h to path, which must end in .pdf (any case) and whose
// folder must exist; written under a temporary name beside it and renamed
// over it when complete; a FIFO or a device is written in place, through
// the file door's waits, which a Break ends (1, break_flag set).
int pdf_save(int32_t h, const char* path);
// Frees document h; an empty slot is 0 too.
int pdf_close(int32_t h);
// Closes, in slot order, the documents of nesting level level; 1 at the
// first close that fails.
int pdf_closeall(int32_t level);
int pdf_clear(int32_t level);
int pdf_set_pagesize(int32_t h, const char* name);
int pdf_set_margins(int32_t h, double left, double top, double right, double bottom);
int pdf_set_halignment(int32_t h, const char* name);
int pdf_set_bgcolor(int32_t h, int32_t r, int32_t g, int32_t b);
int pdf_set_linespace(int32_t h, double spacing);
int pdf_set_color(int32_t h, int32_t r, int32_t g, int32_t b);
int pdf_add_newpage(int32_t h);
int pdf_add_linebreak(int32_t h);
int pdf_moveto(int32_t h, double x, double y);
// An image (PNG or JPEG) at the cursor, w by h points (negative: its own
// size), shrunk to the printable area.
int pdf_add_image(int32_t h, const char* path, double w, double hgt);

int pdf_doc_alloc(int32_t slot, int32_t owner_level);
int pdf_doc_free(int32_t slot);
int pdf_page_set_height(int32_t h, double length);
int pdf_page_set_width(int32_t h, double length);

// The alignment code of a name ("left" 0 ... "stretch" 4, any case), or -1.
int32_t pdf_alignment_code(const char* name);
