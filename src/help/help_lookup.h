// Help lookup: a topic as the user types it becomes a help file name, alias
// tables and redirect files lead to the right file, and the file is printed
// as ovtx markup through the output primitives.
#pragma once
#include <cstdint>
#include <string>

#include "core/binfile.h"

// Longest normalised topic name, without its terminator.
constexpr int HELP_TOPIC_MAX = 386;

// The buffered line reader of alias and help files (8192-byte blocks). CR,
// LF, CR LF and LF CR each end a line.
struct help_line_reader {
    io_bfile* f = nullptr;
    int32_t pos = 0, len = 0;
    char last_end = 0;  // the line-end byte that ended the previous line
    bool eof = false;
    char block[8192];
};
// Reads the next line (at most cap - 1 bytes, NUL-terminated) into dst;
// its length, or -1 at the end of the file.
int help_read_line(help_line_reader& r, char* dst, int cap);
// The longest line a help file may hold: far past any paragraph written as
// one line, and a bound on what a stream without line ends can take.
constexpr size_t HELP_LINE_MAX = size_t{1} << 22;
// Reads the next line whole into dst: 1, 0 at the end of the file, -1 when
// the line passes HELP_LINE_MAX bytes (dst then holds its first ones).
int help_read_whole_line(help_line_reader& r, std::string& dst);

// Refills the block of a buffered reader (help_line_reader or a reader with
// the same f, block, pos, len and eof); false once the file is exhausted.
template <class Reader>
bool help_fill_block(Reader& r)
{
    if (r.eof) return false;
    const int64_t n = io_bf_read(r.f, r.block, sizeof r.block);
    if (n <= 0) {
        r.eof = true;
        return false;
    }
    r.pos = 0;
    r.len = static_cast<int32_t>(n);
    return true;
}

// Writes the normalised topic name of text into dst (size bytes).
void help_topic_name(char* dst, const char* text, int size);
// Looks key up in the alias file at path: true with the line's target in
// dst (size bytes), normalised as a topic or with white space trimmed.
bool help_alias_find(const char* path, const char* key, char* dst, int size, bool normalise);
// Looks key up in its ovtx-alias file along the ado-path: 0 and the target
// (at most 5291 bytes, dst holds 5292), 1 when not found.
int help_ovtx_alias(const char* key, char* dst);
// Finds and prints a topic's help into the current stream: 0, the break
// code 1, or -1 after the not-found message.
int32_t help_show_topic(const char* topic);
// Prints an open help file line by line as ovtx markup (INCLUDE lines
// nested at most ten deep): 0 or the break code.
int32_t help_print_file(io_bfile* f, int depth);
