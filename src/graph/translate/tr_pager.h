// The pager: cuts rendered lines into pages for the translators. It sits
// between an output stream that renders the source and a document writer,
// which it drives through one callback with numbered events; it keeps
// command blocks together at the bottom of a page, writes the page header
// with the date and page number, numbers command lines and puts a text logo
// on the first page.
#pragma once
#include <cstdint>

#include "core/out_record.h"

struct out_stream;

// Events of the writer's callback (it returns -9999 to refuse one).
enum : int {
    TR_EV_LINE = 1, TR_EV_END = 4, TR_EV_LINES = 1000, TR_EV_COLUMNS = 1001, TR_EV_TOP = 1002, TR_EV_LEFT = 1003,
    TR_EV_DOC_BEGIN = 1004, TR_EV_PAGE_BEGIN = 1005, TR_EV_CMDNUM = 1006, TR_EV_PAGE_END = 1007,
    TR_EV_DOC_END = 1009, TR_EV_MAY_START = 1010, TR_EV_FINISHED = 1011
};
constexpr int32_t TR_REFUSE = -9999;
constexpr int TR_HELD_MAX = 12;
constexpr int TR_LINEBUF = 3216;

using tr_page_fn = int32_t (*)(void* user, const uint8_t* line, int event);

struct prinhdrdf {
    char headertext[80] = "";
    char user[80] = "";
    char projecttext[80] = "";
};

struct pinfodf {
    out_stream* hstream = nullptr;
    int32_t state = 0;  // 0 not set up, 1 ready, 2 between pages, 3 page open, 4 ended, 5 failed
    int32_t columns = 79;
    int32_t lines = 0;  // per page; 0 no paging
    int32_t lmargin = 0;
    int32_t tmargin = 0;
    int32_t cmdnum = 1;
    int32_t on_page = 0;
    int32_t held = 0;
    int32_t page = 0;
    tr_page_fn fn = nullptr;
    void* user = nullptr;
    uint8_t setup = 0, logo = 0;
    prinhdrdf hdr;
    uint8_t linebuf[TR_LINEBUF] = {};
};

// Sets the pager up (the caller fills st->hdr first). A value of -1 for the
// columns, lines, left or top margin asks the writer for it.
void tr_page_begin(out_stream* s, pinfodf* st, tr_page_fn fn, void* user, int32_t columns, int32_t lines,
                   int32_t lmargin, int32_t tmargin, int logo);
// The stream sink: operation 1 paginates a line; 4 and 1009 end the document.
int32_t tr_page_line(void* user, const uint8_t* line, int op);
void tr_page_free(pinfodf* st);
// The header for a page at the given local time (a struct tm).
void tr_page_header_text(const pinfodf* st, const void* tm, char* out, int cap);

// Calls fn(start, end, style) for each run of a rendered line that holds
// text, in order: each run lasts to the next one's start.
template <class Fn>
void tr_for_runs(const uint8_t* line, int len, Fn fn)
{
    const uint8_t* runs = line + out_get16(line + OUT_REC_RUNS);
    const unsigned nr = out_get16(runs);
    for (unsigned i = 0; i <= nr; ++i) {
        const uint8_t* r = runs + 2 + 4 * i;
        const int pos = static_cast<int>(out_get16(r));
        int end = static_cast<int>(out_get16(r + 4));
        if (end > len) end = len;
        if (pos < end) fn(pos, end, static_cast<uint16_t>(out_get16(r + 2)));
    }
}
