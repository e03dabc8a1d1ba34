/*
 * Reads rendered-line records in place: the text, the style run at a position and the link under
 * it, and turns line-drawing codes into plain characters. The walks are bounded by the counts
 * stored in the tables themselves, so callers must pass a well-formed record.
 */
#include "core/out_record.h"

#include <cstring>

namespace {

// Turns the line-drawing codes of runs with bit 128 into plain characters,
// within the first limit bytes of text.
void linedraw_to_ascii(const uint8_t* runs, char* text, int limit)
{
    unsigned n = out_get16(runs);
    // The stored n is one less than the number of runs. With n = 1, pairs {0, 2} and {10, 130} and
    // end 15, the second run has bit 128 and covers bytes 10 to 14.
    for (unsigned i = 0; i <= n; ++i) {
        const uint8_t* r = runs + 2 + 4 * i;
        unsigned start = out_get16(r);
        unsigned style = out_get16(r + 2);
        unsigned end = out_get16(r + 4);  // the next run's start, or the final end
        if (!(style & OUT_STYLE_LINEDRAW)) continue;
        for (unsigned k = start; k < end && static_cast<int>(k) < limit; ++k) {
            unsigned char c = static_cast<unsigned char>(text[k]);
            if (c >= 5 && c <= 8) text[k] = '+';
            else if (c == 1 || c == 2) text[k] = '-';
            else if (c == 3 || c == 4) text[k] = '|';
        }
    }
}

}  // namespace

out_line_view out_record_view(const uint8_t* record)
{
    out_line_view v;
    v.text = reinterpret_cast<const char*>(record + out_get16(record + OUT_REC_TEXT));
    // A stored 13 means 12 bytes. The text pointer leads into the record and lasts no longer than
    // it.
    v.len = record[OUT_REC_TEXTLEN] - 1;
    v.continues_paragraph = record[OUT_REC_CONTINUES];
    return v;
}

int out_record_plain_text(const uint8_t* record, char* dst, int cap)
{
    if (cap <= 0) return 0;
    out_line_view v = out_record_view(record);
    // With cap 10 and 12 bytes of text, 9 are copied, and passing n as the limit keeps the
    // conversion within them.
    int n = v.len < cap - 1 ? v.len : cap - 1;
    memcpy(dst, v.text, static_cast<size_t>(n));
    linedraw_to_ascii(record + out_get16(record + OUT_REC_RUNS), dst, n);
    dst[n] = 0;
    return n;
}

int out_run_at(const uint8_t* runs, int pos, uint16_t* style)
{
    unsigned n = out_get16(runs);
    for (unsigned i = 0; i <= n; ++i) {
        const uint8_t* r = runs + 2 + 4 * i;
        int start = static_cast<int>(out_get16(r));
        int end = static_cast<int>(out_get16(r + 4));
        // The first test lets an empty run match at its start; the end returned is then pos
        // itself.
        if (start == pos || (start <= pos && pos < end)) {
            *style = static_cast<uint16_t>(out_get16(r + 2));
            return end;
        }
    }
    *style = 0;
    return 0;
}

int out_line_has_linedraw(const uint8_t* runs)
{
    unsigned n = out_get16(runs);
    for (unsigned i = 0; i <= n; ++i)
        if (out_get16(runs + 2 + 4 * i + 2) & OUT_STYLE_LINEDRAW) return 1;
    return 0;
}

void out_line_linedraw_to_ascii(const uint8_t* runs, char* text) { linedraw_to_ascii(runs, text, OUT_LINE_MAX); }

const uint8_t* out_line_link_at(const uint8_t* links, int pos, int* index)
{
    int count = links[0];
    const uint8_t* p = links + 1;
    for (int i = 0; i < count; ++i) {
        if (p[0] <= pos && pos < p[1]) {
            *index = i;
            return p;
        }
        // Four fixed bytes, then the target: a size of 6 puts the next record 10 bytes on.
        p += 4 + p[3];
    }
    *index = -1;
    return nullptr;
}

const char* out_link_fields(const uint8_t* link, int* type)
{
    // Accepts the null that out_line_link_at returns for no link.
    if (!link) {
        *type = 0;
        return nullptr;
    }
    *type = link[2];
    return reinterpret_cast<const char*>(link + 4);
}
