// The byte analysis of hexdump: counts of every byte value, line ends and
// line lengths over a stream of blocks, and the file's format.
#pragma once
#include <cstdint>
#include <string>

struct hex_analysis {
    int64_t counts[256] = {};
    int64_t pairs = 0;  // CR LF
    int64_t lmin = -1, lmax = -1;
    int64_t first[5] = {-1, -1, -1, -1, -1};
    int64_t lines = 0;  // lines recorded
    int64_t total = 0;
    int64_t cur_len = 0;
    bool pending_cr = false;
    bool ends_eol = false;  // set by hex_analysis_finish
    int last = -1;
};

void hex_analysis_feed(hex_analysis* a, const unsigned char* bytes, int64_t n);
// Records a last line without line end and sets ends_eol.
void hex_analysis_finish(hex_analysis* a);
// CR + LF - pairs, plus 1 for a non-empty range without a final line end.
int64_t hex_line_count(const hex_analysis* a);
// "BINARY", "EXTENDED ASCII" or "ASCII".
const char* hex_format(const hex_analysis* a);
// The label of a byte value in the listings (\0, ^A, Esc, blank, E^A, ...).
std::string hex_byte_label(int c, bool extended);
