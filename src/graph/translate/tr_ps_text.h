// The PostScript text writer: paged, rendered lines become a PostScript
// document of Courier text on a grid of character cells, with box glyphs as
// line art, colours by pen, underlines, page headers, command numbers and a
// logo on the first page.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

struct io_bfile;
struct trpsdf;

struct ps_text_out {
    trpsdf* set = nullptr;
    io_bfile* f = nullptr;
    int32_t rc = 0;   // the first write failure
    int err = 0;      // its system error number
    int32_t page = 1;  // pages begun so far plus one
    std::string buf;   // one line being composed
    std::string cmd_prefix;  // what shows a command number, made once
};

// The pager's writer (always accepts the event).
int32_t ps_page_event(void* user, const uint8_t* line, int event);
// The logo procedures for graph pages (wordmark, Ologobox, Ologo), each
// line ended by eol, appended to out.
void ps_write_logo_prolog(std::string& out, const char* eol);

// The logo's wordmark: five letters, each a filled outline in a cell one
// unit high, drawn white on a black box 4.775 units wide and 1.4 high with
// the letters from (0.2, 0.2), and a small registered sign at its top right.
struct ps_logo_letter {
    const char* name;
    const char* outline;  // "x y m" and "x y l" pairs in cell units, "z" closes
    double advance;
};
inline constexpr ps_logo_letter ps_logo_letters[] = {
    {"OlogoO", "0 0 m .8 0 l .8 1 l 0 1 l z .2 .2 m .2 .8 l .6 .8 l .6 .2 l z", .9},
    {"OlogoR", "0 0 m .2 0 l .2 .4 l .45 0 l .7 0 l .45 .42 l .7 .5 l .7 1 l 0 1 l z .2 .6 m .2 .8 l .5 .8 l .5 .6 l z",
     .8},
    {"OlogoV", "0 1 m .2 1 l .35 .3 l .5 1 l .7 1 l .45 0 l .25 0 l z", .8},
    {"OlogoE", "0 0 m .7 0 l .7 .2 l .2 .2 l .2 .4 l .6 .4 l .6 .6 l .2 .6 l .2 .8 l .7 .8 l .7 1 l 0 1 l z", .8},
    {"OlogoL", "0 0 m .7 0 l .7 .2 l .2 .2 l .2 1 l 0 1 l z", .75},
};
inline constexpr double PS_LOGO_BOX_W = 5.0 - 0.075 * 3, PS_LOGO_BOX_H = 1.4;
// Walks an outline: step(op, x, y) with op 'm' or 'l', and step('z', 0, 0).
template <class Step>
void ps_logo_outline(const char* p, Step step)
{
    while (*p) {
        double x, y;
        char op[4];
        int used = 0;
        if (*p == 'z') {
            step('z', 0.0, 0.0);
            ++p;
        } else if (sscanf(p, "%lf %lf %1s%n", &x, &y, op, &used) == 3) {
            step(op[0], x, y);
            p += used;
        } else {
            ++p;
        }
        while (*p == ' ') ++p;
    }
}
