// Printing a text window: the entry points that start a print job through
// the window's port, and the renderer callback that draws each page's
// header, footer, logo and rendered lines on a print context with the
// printer record's pens.
//
// The print session (panel, paper, margins, line height, which codes come
// for which lines) belongs to the interface's print view. It hands the
// renderer a printer record whose print_info is a prn_context and whose
// view is a prn_view.
#pragma once
#include <cstdint>
#include <string>

#include "help/text_port.h"
#include "help/win_scheme.h"

// A rectangle in page points, y growing downwards once the page is flipped.
struct prn_rect {
    double x = 0, y = 0, w = 0, h = 0;
};

// One print job's session, page format and drawing surface. The begin and
// end calls answer 0 or the session's error code.
class prn_context {
public:
    virtual ~prn_context() = default;

    virtual int32_t begin_document() = 0;
    virtual int32_t begin_page() = 0;
    // Gets the open page's graphics context.
    virtual int32_t page_graphics() = 0;
    virtual int32_t end_page() = 0;
    virtual int32_t end_document() = 0;

    // The printable area of the page, in flipped page coordinates.
    virtual prn_rect printable() = 0;
    virtual void scale(double sx, double sy) = 0;
    virtual void translate(double dx, double dy) = 0;

    // Drawing in the print font at a point.
    virtual void set_color(uint32_t red, uint32_t green, uint32_t blue) = 0;
    // Sets the face (bold 1 + italic 2 + underline 4); the previous face.
    virtual int set_face(int face) = 0;
    virtual void draw_text(double x, double y, const char* bytes, int32_t len) = 0;
    virtual void stroke(double x0, double y0, double x1, double y1) = 0;

    // One line in the system font of the size, in a band: left-aligned or
    // centred.
    virtual void draw_label(const std::string& text, prn_rect band, double size, bool centred) = 0;
    // The current date (full style) and time (short style) as the system's
    // formatter writes them.
    virtual std::string date_time_text() = 0;
    // The application's logo, flipped for the page: its size in points
    // (false when there is none) and drawing it into a rectangle.
    virtual bool logo_size(double* w, double* h) = 0;
    virtual void draw_logo(prn_rect r) = 0;

    // The renderer's own state of the job.
    uint8_t page_open = 0;
    int32_t page_line = 0;  // lines drawn on the current page
};

// The interface's print view: renders a step itself when the job has no
// print context yet.
class prn_view {
public:
    virtual ~prn_view() = default;
    virtual void render(const uint8_t* data, int32_t code) = 0;
};

// Renderer codes.
enum : int32_t {
    PRN_LINE = 1,
    PRN_BEGIN_DOCUMENT = 1004,
    PRN_BEGIN_PAGE = 1005,
    PRN_LINE_NUMBER = 1006,
    PRN_END_PAGE = 1007,
    PRN_END_DOCUMENT = 1009,
};

// Height of the header and footer bands, size of their font, width of the
// logo (points).
constexpr double PRN_BAND_HEIGHT = 18;
constexpr double PRN_LABEL_SIZE = 9;
constexpr double PRN_LOGO_WIDTH = 72;

// Prints the window (nothing without a view): a printer record in its
// saved print scheme, with the window's selection flag, through the print
// dialog.
void win_print(wininfodf* w);
// Saves the print schemes and has the port print the window; with bypass
// no print panel is shown.
void win_print_dialog(wiprinterdf* p, wininfodf* w, int bypass);
// The same to an open file descriptor (raw: no page decoration by the
// port); nothing without a port.
void win_print_fd(int fd, wiprinterdf* p, wininfodf* w, int raw);

// The renderer's callback for one step of a job: 0, or 1 when the job
// cannot go on (no view, a failed session). Each page begun counts in the
// printer record's page number, which the footer shows.
int32_t prn_render_cb(wiprinterdf* p, const uint8_t* data, int32_t code);
// Draws one rendered line at the column offset and line index; with
// right_align the text ends one column before the offset.
void prn_draw_line(wiprinterdf* p, int32_t col_offset, int32_t index, const uint8_t* record, int right_align);
// The header's text: title, user and project, each part only when set.
std::string prn_header_text(const wiprinterdf* p);
