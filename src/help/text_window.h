// The engine side of a text window: the Results window and every Viewer
// keep one record, wininfodf, holding their pens and schemes, geometry,
// selection and find state, link lists, history and the buffer of their
// rendered lines (the Results ring or a Viewer's page file).
//
// The interface draws a record through the text-window port
// (text_port.h); without a port the program runs in console mode and the
// records still collect what is written to them.
#pragma once
#include <cstdint>
#include <span>

#include "core/strutil.h"

struct circbufdf;
struct infbufdf;
struct textwin_view;  // the interface's view object; opaque here
struct wiprinterdf;   // the printer record of the print renderer

// One active pen. Colour components are 8-bit values stored as read;
// color holds them scaled to 16 bits (times 257).
struct winpendf {
    uint32_t pred = 0, pblue = 0, pgreen = 0;
    uint32_t thick = 0;
    struct {
        uint16_t red, green, blue;
    } color = {0, 0, 0};
    uint8_t bold = 0;
    uint8_t ul = 0;
};

// One pen of a colour scheme.
struct winschemedf {
    uint32_t pred = 0, pblue = 0, pgreen = 0;
    uint32_t thick = 0;
    uint8_t bold = 0;
    uint8_t ul = 0;
};

// Pen roles: the same index in the active pens and every scheme.
enum : int {
    WIN_PEN_BACKGROUND = 0,
    WIN_PEN_RESULTS = 1,
    WIN_PEN_TEXT = 2,
    WIN_PEN_PLAIN = 3,  // runs whose pen code is 0
    WIN_PEN_ERROR = 4,
    WIN_PEN_INPUT = 5,
    WIN_PEN_LINK = 6,
    WIN_PEN_HILITE = 7,
};
constexpr int WIN_PENS = 8;
constexpr int WIN_SCHEMES = 10;

// Button states of a Viewer; only the first three are used.
struct btndf {
    uint8_t state[9] = {};
};
enum : int { WIN_BTN_BACK = 0, WIN_BTN_FORWARD = 1, WIN_BTN_REFRESH = 2 };

// The three link lists of a Viewer page (dialogs, jump-to, also-see), filled
// from the page's viewer directives as it renders.
constexpr int VIEW_LIST_MAX = 30;
constexpr int VIEW_LIST_NAME = 85;
constexpr int VIEW_LIST_TARGET = 255;
struct viewtbdf {
    int32_t count[3] = {};  // dialog, jump-to, also-see
    char name[3][VIEW_LIST_MAX][VIEW_LIST_NAME] = {};
    char target[3][VIEW_LIST_MAX][VIEW_LIST_TARGET] = {};
};
enum : int { VIEW_LIST_DIALOG = 0, VIEW_LIST_JUMPTO = 1, VIEW_LIST_ALSOSEE = 2 };

// The history of one Viewer: 20 pages.
constexpr int VIEW_HISTORY_MAX = 20;
constexpr int VIEW_FRAGMENT_SIZE = 129;
struct lprojpage {
    int32_t topline = 0;
    int32_t nlines = 0;
    uint32_t pkgstate = 0;     // what the package page's fill returned
    infbufdf* buf = nullptr;
    uint8_t kind = 0;          // link kind of the page
    char target[PATH_MAX_ORVEL] = {};
    char fragment[VIEW_FRAGMENT_SIZE] = {};
    viewtbdf lists;
};
struct lprojdf {
    lprojpage page[VIEW_HISTORY_MAX];
    int32_t current = -1;
    int32_t last = -1;
};

constexpr int WIN_NAME_SIZE = 129;
constexpr int WIN_FINDTEXT_SIZE = 256;
// The longest line a Viewer page takes.
constexpr int32_t WIN_PAGE_LINE_MAX = 3216;

enum : int32_t { WIN_KIND_UNSET = -1, WIN_KIND_RESULTS = 0, WIN_KIND_VIEWER = 1 };

struct wininfodf {
    textwin_view* view = nullptr;  // the attached view, or none
    uint8_t viewon = 0;            // the view has attached itself
    uint8_t pressed = 0;           // cleared on mouse release
    int32_t spare0 = 0;
    int32_t pendscroll = 0;        // lines that came while a scroll check was scheduled
    void* menuitem = nullptr;      // the Viewer's Window-menu item
    void* scrolltimer = nullptr;   // the scheduled scroll check
    winpendf pens[WIN_PENS];
    winschemedf schemes[WIN_SCHEMES][WIN_PENS];
    int16_t inited = 0;
    int16_t framex = 0, framey = 0, framew = 0, frameh = 0;
    char prefgroup[WIN_NAME_SIZE] = {};
    int32_t kind = WIN_KIND_UNSET;
    int32_t rows = 25;
    int32_t nlines = 0;            // number of the last stored line
    int32_t topline = 0;           // line above the first visible one
    int32_t cols = 80;
    int32_t linegap = 0;
    int32_t lineheight = 0;
    int32_t fontheight = 0;
    int32_t charwidth = 0;
    int32_t spare1 = 0;
    int32_t yadjust = 0;
    int32_t leftmargin = 0;
    int32_t topmargin = 0;
    void* buf = nullptr;           // circbufdf (Results) or infbufdf (Viewer), by filebuf
    uint8_t selecting = 0;
    uint8_t fresh = 0;
    uint8_t findrc = 0;
    char findtext[WIN_FINDTEXT_SIZE] = {};
    uint8_t released = 0;          // cleared on mouse release
    int32_t selline0 = -1, selline1 = -1;  // rows, line 1 = row 0
    int32_t dragline = -1;
    int32_t selcol0 = -1, selcol1 = -1;
    int32_t dragcol = -1;
    int32_t linkline = -1, linkindex = -1;
    int32_t schemetype = 0;
    uint8_t filebuf = 1;           // buf is an infbufdf
    uint8_t follow = 0;            // scrolls to its end with new output
    uint8_t linedone = 1;          // the last stored line was complete
    uint8_t refreshing = 0;
    int32_t savedtop = 0;
    void* spare2 = nullptr;
    btndf btn;
    lprojdf* history = nullptr;
    viewtbdf lists;
    char winname[WIN_NAME_SIZE] = {};
    int32_t number = -1;
    uint8_t keep = 0;
    int32_t menux = 0, menuy = 0;
};

// The two records that live for the whole run: Results and the Viewer
// template every Viewer is copied from.
enum : int { WIN_GLOBAL_RESULTS = 0, WIN_GLOBAL_VIEWER = 1 };
wininfodf* win_global(int index);
inline wininfodf* win_results() { return win_global(WIN_GLOBAL_RESULTS); }

struct win_rect {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
};

void win_init(wininfodf* w);
// Sets up both global records. The first use of a record does it, so no
// start-up order matters; a later call starts both afresh. The Results
// ring is made when first needed (win_results_ring).
void win_create_buffers();
// A new Viewer record copied from the template, numbered one above the
// highest live Viewer; null when memory is exhausted.
wininfodf* view_new();
// Frees a Viewer record made by view_new with its buffer and history
// pages (each page owns its buffer; the current one may be among them);
// the template, the Results record and null are ignored.
void view_free(wininfodf* w);
// The live Viewer records, oldest first.
std::span<wininfodf* const> win_viewers();
// The live Viewer of that number, or null.
wininfodf* win_viewer_by_number(int32_t number);

void win_clear_marks(wininfodf* w);
void win_set_size(wininfodf* w, int height, int width);
void win_setup_scroll(wininfodf* w);
void win_reset_font(wininfodf* w);
win_rect win_view_rect(wininfodf* w);

// The scroll-buffer size (the scrollbufsize setting): 200000 until a
// preference is read; a stored size outside 10240..2048000 reads as 204800.
void win_load_scrollbufsize(const char* group);
void win_save_scrollbufsize(const char* group);
int32_t win_scrollbufsize();
void win_startup_hook();

// The Results view sets itself up: it is attached, the saved scheme is
// loaded and applied, the ring is made and the margins are set.
void win_results_attach(textwin_view* view);

// The Results ring: made on first use with the scroll-buffer size (10240
// bytes when that much cannot be had); null when none can be made.
circbufdf* win_results_ring();
// Makes the Results window's rings (view_ring_new without memory of the
// caller's); tests put a failing maker here.
extern circbufdf* (*win_ring_maker)(int32_t size);

// ---- The lines of a record, whatever buffer holds them ----------------------------
// Lines the buffer has dropped (the ring's first kept line - 1; 0 for a page).
int32_t win_dropped(const wininfodf* w);
// The record of line n (1-based) and its length, or null when not held.
const uint8_t* win_line(wininfodf* w, int32_t n, int32_t* len);
// Appends or replaces the last line; the line's number, 0 when not stored.
int32_t win_store_line(wininfodf* w, const uint8_t* record, int32_t len, bool replace);
