// What the matrix-language targets share: the input's bytes as source
// lines (a NUL byte read as a space), handed to the compiler's line reader
// one by one as continuation lines are asked for. The file that goes with
// this header also starts the engine before the first input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct tl_type_table;

struct fuzz_tl_lines {
    std::vector<std::string> text;
    size_t next = 0;  // the next line the reader hands out
    static int read(void* user, const char** line);
};

// The bytes split at each newline; the reader starts at line first.
fuzz_tl_lines fuzz_tl_split(const uint8_t* data, size_t size, size_t first);

// The compiler's state for one input: a fresh type table, empty symbol
// table and literal pools, and the lines as its source; all put back when
// the input ends.
class fuzz_tl_compile {
public:
    explicit fuzz_tl_compile(fuzz_tl_lines* src);
    ~fuzz_tl_compile();
    fuzz_tl_compile(const fuzz_tl_compile&) = delete;
    fuzz_tl_compile& operator=(const fuzz_tl_compile&) = delete;

private:
    std::unique_ptr<tl_type_table> types_;
};
