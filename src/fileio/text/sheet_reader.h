// The character and field reader of delimited text: one field at a time
// from a file read in 1024-byte blocks, with line ends of any style, quoted
// fields and the skipping of blank lines.
//
// A line end is a carriage return and line feed, a lone carriage return or
// a line feed. After a line end the blanks and line ends that follow are
// skipped (so blank lines and the leading blanks of a line are never seen,
// inside quoted fields too); every line end advances the line counter that
// error messages quote.
//
// A double quote opens a quoted field: what was collected of the field so
// far is dropped, and until the closing quote the delimiter is an ordinary
// character and a line end is kept as a blank. Two double quotes inside a
// quoted field stand for one. Text after the closing quote is added to the
// field. A field that was not quoted is trimmed of blanks at both ends.
#pragma once
#include <cstdint>

constexpr int IO_SHEET_BLOCK = 1024;
constexpr int IO_SHEET_FIELD_MAX = 2045;  // bytes a field keeps; more are dropped

struct io_sheet_reader {
    // The field just read: its text (trimmed unless quoted, NUL-terminated),
    // its length before trimming, and whether it ended its line or was the
    // empty field that stands for the end of the file.
    const char* text = "";
    int32_t raw_len = 0;
    bool quoted = false;
    bool eol = false;
    bool eof = false;
    bool cut = false;  // the text ends at a NUL byte the field holds
    bool over = false;  // the field held more bytes than the limit keeps
    bool eol_quoted = false;  // a line end in quotes, read as a blank

    char delim = '\t';
    int32_t limit = IO_SHEET_FIELD_MAX;  // 2045, or 244 under old versions
    int64_t line = 1;                    // the line being read, for messages
    int64_t field_line = 0;              // the line the field just read starts on
    int64_t line_max = 0;                // bytes a line may hold (0: no limit)

    // Private to the reader.
    int fd = -1;
    unsigned char buf[IO_SHEET_BLOCK];
    int32_t pos = 0, fill = 0;
    int32_t pushed = -3;       // a character given back, or none (-3)
    bool after_eol = false;    // skip blanks and line ends before the next character
    bool prev_eol = true;      // the previous field ended its line
    bool at_end = false;       // the end of the file was met
    int64_t line_bytes = 0;    // bytes of the current line so far
    int64_t quotes = 0;        // double quotes read since the rewind
    int64_t quote_line = 0;    // the line of the last of them
    int32_t since_poll = 0;    // bytes since Break was last polled
    char field[IO_SHEET_FIELD_MAX + 1];
};

// Characters of io_sheet_getc besides bytes 0 to 255: a line end, the end
// of the file, a read error, a Break pending (polled every 64 KB, so that an
// endless stream without line ends can be stopped) and a line longer than
// line_max.
enum : int32_t { IO_SHEET_EOL = 256, IO_SHEET_EOF = -1, IO_SHEET_ERR = -2, IO_SHEET_BRK = -4, IO_SHEET_LONG = -5 };

void io_sheet_open(io_sheet_reader* r, int fd, int32_t limit);
// The next character: a byte, IO_SHEET_EOL, IO_SHEET_EOF or IO_SHEET_ERR.
int32_t io_sheet_getc(io_sheet_reader* r);
// Back to the start of the file, past a UTF-8 byte-order mark and the
// leading lines that hold only blanks, tabs and commas (the line counter
// counts them). 0, 612 when nothing else is in the file, 691 (a read
// error), 1 (Break) or 611 (a line longer than line_max); nothing printed.
int32_t io_sheet_rewind(io_sheet_reader* r);
// The commas and tabs outside double quotes up to the next line end. 0, 1
// when Break is pending, 691 (a read error) or 611 (the line is longer than
// line_max).
int32_t io_sheet_count_delims(io_sheet_reader* r, int64_t* commas, int64_t* tabs, bool* at_eof);
// The next field. 0, 1 when Break is pending, 691 (a read error) or 611
// (its line is longer than line_max); nothing printed. Once the end of the file is met every call gives an
// empty field with eol and eof set.
int32_t io_sheet_field(io_sheet_reader* r);
// Reads fields up to the end of the current line (0 or the field's code).
int32_t io_sheet_skip_line(io_sheet_reader* r);
