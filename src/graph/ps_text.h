// The PostScript text writer: paged, rendered lines become a PostScript
// document of Courier text on a grid of character cells, with box glyphs as
// line art, colours by pen, underlines, page headers, command numbers and a
// logo on the first page.
#pragma once
#include <cstdint>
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
