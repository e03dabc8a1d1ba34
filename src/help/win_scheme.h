// Colour schemes and pens of the text windows: the built-in schemes, a
// choice copied into the active pens, and the choices and custom schemes
// kept as preferences.
#pragma once
#include <cstdint>

#include "core/strutil.h"
#include "help/text_window.h"

// The schemes' names in index order, for the preferences' pop-up.
extern const char* const win_scheme_names[WIN_SCHEMES];

void view_scheme_builtin(wininfodf* w);
void view_scheme_apply(wininfodf* w);
void win_pen_colors(wininfodf* w);
void view_scheme_reset(wininfodf* w);
void view_load_scheme(wininfodf* w);
void view_save_scheme(wininfodf* w);
// A Viewer follows the template (and a Results record the Results one)
// after the preferences changed.
void view_scheme_copy(wininfodf* w);

// ---- Printed output's pens ----
constexpr int PRN_SCHEMES = 4;
constexpr int PRN_HEADER_TEXT = 80;
struct wiprinterdf {
    void* view = nullptr;          // the print view
    double paper_height = 0;
    void* print_info = nullptr;
    int32_t error = 0;             // of the printing session
    double lineheight = 0, charwidth = 0;
    double page_settings[4] = {};  // the four real-valued page settings
    char title[PRN_HEADER_TEXT] = {};
    char user[PRN_HEADER_TEXT] = {};
    char project[PRN_HEADER_TEXT] = {};
    int32_t page = 0;
    uint8_t logo = 0, header_footer = 0, line_numbers = 0, selection = 0;
    int32_t col_offset = 0, line_offset = 0;
    winpendf pens[WIN_PENS];
    winschemedf schemes[PRN_SCHEMES][WIN_PENS];
    int32_t schemetype = 0;
    char prefgroup[WIN_NAME_SIZE] = {};
    // What the interface's print view reads besides the pens: the font size
    // in points, a forced paper size in inches (used when both are above
    // 0) and the PDF destination (empty: the printer).
    int32_t fontsize = 10;
    double paper_in_height = 0, paper_in_width = 0;
    char pdfpath[PATH_MAX_ORVEL] = {};
};

void prn_scheme_init(wiprinterdf* p);
void prn_scheme_apply(wiprinterdf* p);
void prn_pen_colors(wiprinterdf* p);
void prn_scheme_reset(wiprinterdf* p);
void prn_load_scheme(wiprinterdf* p);
void prn_save_scheme(wiprinterdf* p);

// Reads one comma-separated preference list of pen values into the
// schemes' field (for the flags, 1 for a value above 0): pens it does not
// reach keep their value; an absent key changes nothing.
void win_scheme_read_lists(const char* group, winschemedf* pens);
void win_scheme_write_lists(const char* group, const winschemedf* pens);
