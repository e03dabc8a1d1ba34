// The character and field reader of delimited text.
#include "fileio/text/sheet_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/events.h"
#include "core/io_full.h"

namespace {

// Turns a descriptor's bytes into fields in layers: next_byte refills a block, next_char folds
// line ends, and io_sheet_getc drops blank lines, counts lines and quotes and polls for Break.
// io_sheet_field and io_sheet_count_delims both draw on io_sheet_getc. The position and flags live
// in the io_sheet_reader, so a reader serves one pass at a time. io_sheet_open comes first, then
// io_sheet_rewind before each pass, since it finds the first line with content and resets the
// state the others rely on.
constexpr int32_t NONE = -3;
constexpr int32_t POLL_BYTES = 65536;  // bytes read between two polls for Break

// The code of a character that is no byte and no line end: 691, 1 or 611.
int32_t code_of(int32_t c) { return c == IO_SHEET_BRK ? 1 : c == IO_SHEET_LONG ? 611 : 691; }

// The next byte of the file, IO_SHEET_EOF or IO_SHEET_ERR.
int32_t next_byte(io_sheet_reader* r)
{
    if (r->pos == r->fill) {
        // The read waits for a writer that writes nothing until a Break.
        const int64_t n = io_read_some(r->fd, r->buf, IO_SHEET_BLOCK);
        if (n < 0 && errno == EINTR) return IO_SHEET_BRK;
        if (n < 0) return IO_SHEET_ERR;
        if (n == 0) return IO_SHEET_EOF;
        r->pos = 0;
        r->fill = static_cast<int32_t>(n);
    }
    return r->buf[r->pos++];
}

// A byte, with the three line-end styles made one IO_SHEET_EOL.
int32_t next_char(io_sheet_reader* r)
{
    int32_t c = next_byte(r);
    if (c == '\n') return IO_SHEET_EOL;
    if (c != '\r') return c;
    c = next_byte(r);
    // Stepping back works even when this read refilled the block, since pos is then 1.
    if (c >= 0 && c != '\n') --r->pos;  // a lone carriage return; the byte stays in the block
    if (c == IO_SHEET_ERR || c == IO_SHEET_BRK) return c;
    return IO_SHEET_EOL;
}

void seek_to(io_sheet_reader* r, off_t at)
{
    lseek(r->fd, at, SEEK_SET);
    // Emptying the block makes next_byte read at the new offset instead of handing out bytes from
    // the old one.
    r->pos = r->fill = 0;
}

}  // namespace

void io_sheet_open(io_sheet_reader* r, int fd, int32_t limit)
{
    r->fd = fd;
    r->limit = limit < 1 ? 1 : limit > IO_SHEET_FIELD_MAX ? IO_SHEET_FIELD_MAX : limit;
    r->pos = r->fill = 0;
}

int32_t io_sheet_getc(io_sheet_reader* r)
{
    // A pushed character was counted when first read, so it goes out again without touching line
    // or quotes.
    if (r->pushed != NONE) {
        const int32_t c = r->pushed;
        r->pushed = NONE;
        return c;
    }
    for (;;) {
        const int32_t c = next_char(r);
        if (c == IO_SHEET_EOL) {
            ++r->line;
            r->line_bytes = 0;
        } else if (c >= 0) {
            if (++r->since_poll >= POLL_BYTES) {
                r->since_poll = 0;
                util_poll_events();
                if (break_flag) return IO_SHEET_BRK;
            }
            if (r->line_max > 0 && ++r->line_bytes > r->line_max) return IO_SHEET_LONG;
            if (c == '"') {
                ++r->quotes;
                r->quote_line = r->line;
            }
        }
        // Spaces that open a line, and lines of nothing else, vanish here: "a\n\n  b" gives a, one
        // line end, b, with line still raised twice. A tab stays, as it may close an empty first
        // field. Quotes are not known at this level, so the same happens after a line end inside a
        // quoted field.
        if (r->after_eol && (c == ' ' || c == IO_SHEET_EOL)) continue;
        r->after_eol = c == IO_SHEET_EOL;
        return c;
    }
}

int32_t io_sheet_rewind(io_sheet_reader* r)
{
    seek_to(r, 0);
    r->line = 1;
    r->pushed = NONE;
    r->prev_eol = true;
    r->at_end = false;
    r->text = "";
    r->raw_len = 0;
    r->eol = r->eof = false;
    // Offsets are counted here, since the block reader does not keep them.
    off_t offset = 0, line_start = 0;
    r->line_bytes = 0;
    r->quotes = r->quote_line = 0;
    // A leading UTF-8 byte-order mark is no part of the first field.
    if (next_byte(r) >= 0) {
        static const unsigned char BOM[] = {0xEF, 0xBB, 0xBF};
        if (r->fill >= 3 && memcmp(r->buf, BOM, 3) == 0) {
            r->pos = 3;
            offset = line_start = 3;
        } else {
            r->pos = 0;
        }
    }
    int64_t bytes = 0;
    for (;;) {
        const int32_t c = next_byte(r);
        if (c == IO_SHEET_ERR) return 691;
        if (c == IO_SHEET_EOF) return 612;
        ++offset;
        // An endless stream of blanks is stopped as any long line is.
        if (++bytes % POLL_BYTES == 0) {
            util_poll_events();
            if (break_flag) return 1;
        }
        if (r->line_max > 0 && offset - line_start > r->line_max) return 611;
        if (c == ' ' || c == '\t' || c == ',') continue;
        if (c == '\n' || c == '\r') {
            if (c == '\r') {
                const int32_t d = next_byte(r);
                if (d == IO_SHEET_ERR) return 691;
                // Both bytes of the pair must count, or the final seek would land one byte early.
                if (d == '\n') ++offset;
                else if (d >= 0) --r->pos;
            }
            ++r->line;
            line_start = offset;
            continue;
        }
        break;
    }
    seek_to(r, line_start);
    r->after_eol = true;
    return 0;
}

int32_t io_sheet_count_delims(io_sheet_reader* r, int64_t* commas, int64_t* tabs, bool* at_eof)
{
    *commas = *tabs = 0;
    *at_eof = false;
    util_poll_tick();
    if (break_flag) return 1;
    bool quoted = false;
    for (;;) {
        const int32_t c = io_sheet_getc(r);
        if (c == IO_SHEET_EOF) {
            *at_eof = true;
            return 0;
        }
        if (c < 0) return code_of(c);
        // A doubled quote flips the state twice and leaves it unchanged; a,"b,c",d counts two
        // commas.
        if (c == '"') quoted = !quoted;
        else if (c == IO_SHEET_EOL && !quoted) return 0;
        else if (!quoted && c == ',') ++*commas;
        else if (!quoted && c == '\t') ++*tabs;
    }
}

int32_t io_sheet_field(io_sheet_reader* r)
{
    if (r->at_end) {
        r->field[0] = 0;
        r->text = r->field;
        r->raw_len = 0;
        r->quoted = false;
        r->eol = r->eof = true;
        return 0;
    }
    util_poll_tick();
    if (break_flag) return 1;

    int32_t len = 0;
    bool quoted = false, in_quotes = false, any = false;
    r->eol = r->eof = false;
    r->over = r->eol_quoted = false;
    const auto keep = [&](char ch) {
        // Bytes past the limit are dropped but still read, so the next field starts in the right
        // place.
        if (len < r->limit) r->field[len++] = ch;
        else r->over = true;
    };
    for (;;) {
        const int32_t c = io_sheet_getc(r);
        if (c < 0 && c != IO_SHEET_EOF) return code_of(c);
        if (c == IO_SHEET_EOF) {
            r->at_end = true;
            // A final line end makes no extra empty record. After "a," prev_eol is false, so the
            // empty second field is returned first and eof comes with the next call.
            if (r->prev_eol && !any) return io_sheet_field(r);
            r->eol = true;
            break;
        }
        // An empty field that a line end closes lies on the line it ends.
        if (!any) r->field_line = c == IO_SHEET_EOL ? r->line - 1 : r->line;
        any = true;
        if (c == '"') {
            if (!in_quotes) {
                in_quotes = quoted = true;
                // An opening quote discards what preceded it: ab"cd" gives cd, while "ab"cd gives
                // abcd.
                len = 0;
                continue;
            }
            // The next character decides: a second quote is a literal one, anything else closes
            // the quotes and is pushed back, as it may be a delimiter, line end or end of file.
            const int32_t next = io_sheet_getc(r);
            if (next < 0 && next != IO_SHEET_EOF) return code_of(next);
            if (next == '"') {
                keep('"');
                continue;
            }
            r->pushed = next;
            in_quotes = false;
            continue;
        }
        if (c == IO_SHEET_EOL) {
            if (in_quotes) {
                keep(' ');
                r->eol_quoted = true;
                continue;
            }
            r->eol = true;
            break;
        }
        // Bytes arrive as non-negative values, so a delimiter above 127 must be compared unsigned.
        if (c == static_cast<unsigned char>(r->delim) && !in_quotes) break;
        keep(static_cast<char>(c));
    }
    r->field[len] = 0;
    // Taken before trimming, so it can exceed the length of text.
    r->raw_len = len;
    r->quoted = quoted;
    r->prev_eol = r->eol;
    char* text = r->field;
    char* end = r->field + len;
    if (!quoted) {
        while (text < end && *text == ' ') ++text;
        while (end > text && end[-1] == ' ') --end;
        *end = 0;
    }
    r->cut = memchr(text, 0, static_cast<size_t>(end - text)) != nullptr;
    r->text = text;
    return 0;
}

int32_t io_sheet_skip_line(io_sheet_reader* r)
{
    // Stops at the end of the file too, where io_sheet_field sets eol along with eof.
    do
        if (int32_t rc = io_sheet_field(r)) return rc;
    while (!r->eol);
    return 0;
}
