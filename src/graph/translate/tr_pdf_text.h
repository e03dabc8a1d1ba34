// The PDF page writer for paged text: rendered lines become PDF pages in a
// monospace face on a grid of character cells, with the margins, page
// header, command numbers, the logo, colours and bold and underlined text
// of the chosen scheme's pens, and box characters drawn as lines.
#pragma once
#include <cstdint>

struct io_bfile;
struct trpsdf;
struct pdf_text_state;

struct pdf_text_out {
    trpsdf* set = nullptr;  // margins in points, columns and lines filled
    io_bfile* f = nullptr;
    int32_t rc = 0;  // the first failure: a write error's code, or 693
    int err = 0;     // the system's error number of a failed write
    pdf_text_state* st = nullptr;
};

// The pager's writer. The document is complete when the pager has sent its
// end; pdf_text_close frees what a stopped document left.
int32_t pdf_page_event(void* user, const uint8_t* line, int event);
void pdf_text_close(pdf_text_out* o);
