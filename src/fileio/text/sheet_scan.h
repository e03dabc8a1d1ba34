// Delimited text held in memory, cut into fields without a copy.
//
// The same fields as the character reader of sheet_reader.h gives, byte for
// byte: line ends of any style, blanks and line ends skipped after a line
// end (inside quotes too), quoted fields with what was collected before the
// quote dropped, a pair of quotes inside quotes kept as one, text after a
// closing quote added, unquoted fields trimmed of blanks, the field limit.
// A field without quotes or NUL bytes is handed out where it lies in the
// file; any other field is built in the cursor's own buffer the way the
// character reader builds it.
//
// Lines can be read from any line end that lies outside quotes (io_sheet_cut
// finds them; the line end and the blanks after it are skipped as after any
// line end), so the parts of a file can be read by several threads at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "fileio/text/sheet_reader.h"

// The bytes of a file, read into memory of its own: a regular file in
// pieces on the threads, anything else to its end.
class io_sheet_bytes {
public:
    io_sheet_bytes() = default;
    io_sheet_bytes(const io_sheet_bytes&) = delete;
    io_sheet_bytes& operator=(const io_sheet_bytes&) = delete;
    io_sheet_bytes(io_sheet_bytes&& o) noexcept { *this = std::move(o); }
    io_sheet_bytes& operator=(io_sheet_bytes&& o) noexcept
    {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(heap_, o.heap_);
        return *this;
    }
    ~io_sheet_bytes() = default;
    // Takes the file at fd. 0, 691 (a read error), 909 (no memory) or 1 (a
    // Break while the read of a stream waited); nothing printed.
    int32_t open(int fd);
    const char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    struct free_deleter {
        void operator()(char* p) const { free(p); }
    };
    char* data_ = nullptr;
    size_t size_ = 0;
    std::unique_ptr<char, free_deleter> heap_;
};

// One field: its text (trimmed unless quoted; len bytes, no NUL inside),
// its raw length (the bytes collected before trimming) and whether it ended
// its line.
struct io_sheet_span {
    const char* text = "";
    int32_t len = 0;
    int32_t raw_len = 0;
    bool quoted = false;
    bool eol = false;
    bool cut = false;  // the text ends at a NUL byte the field holds
    bool over = false;  // the field held more bytes than the limit keeps
    bool eol_quoted = false;  // a line end in quotes, read as a blank
};

struct io_sheet_cursor {
    const char* p = nullptr;
    const char* end = nullptr;  // the end of the file's bytes
    char delim = '\t';
    int32_t limit = IO_SHEET_FIELD_MAX;
    uint8_t stop[256] = {};  // the bytes that end the fast scan of a field
    char field[IO_SHEET_FIELD_MAX + 1];
};

// A cursor at p in [begin, end) for the delimiter and field limit.
void io_sheet_cursor_init(io_sheet_cursor* c, const char* p, const char* end, char delim, int32_t limit);

// Skips the blanks and line ends that follow a line end: the start of the
// next line, or end when none is left.
inline const char* io_sheet_line_start(const char* p, const char* end)
{
    while (p < end && (*p == ' ' || *p == '\n' || *p == '\r')) ++p;
    return p;
}

// The next field of the line that starts at or continues from c->p (a line
// start is one io_sheet_line_start gave, with at least one byte left). The
// last field of a line has eol set, also at the end of the file.
void io_sheet_next(io_sheet_cursor* c, io_sheet_span* f);

// Where the first line starts: past a UTF-8 byte-order mark and the leading
// lines that hold only blanks, tabs and commas, as io_sheet_rewind skips them; size when the
// file holds nothing else.
size_t io_sheet_first_line(const char* data, size_t size);

// The offset of the first line end at or after `from` that lies outside
// quotes, given the number of double quotes in [0, from) (mod 2); size when
// there is none.
size_t io_sheet_cut(const char* data, size_t size, size_t from, bool odd_quotes);

// Whether text is a number as syn_str_to_num reads it without missing
// values (blanks before it, a sign, digits with a point, an exponent of e,
// E, d or D, the hexadecimal forms), with its value in *x: the same double.
// The common decimal texts are converted in place; the rest go through
// syn_str_to_num.
bool io_text_number(const char* text, int32_t len, double* x);
