// The command-language scanner under the editor views' lexer: the bytes of
// one line (with its line end) in, a style number per byte and the line's
// fold level out, from the state at the line's start. Plain C++ without Qt,
// so that it can be tested and driven on its own; it allocates nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The style numbers the scanner gives; the views paint them by these
// numbers (5 to 7, 13 and 14 are not given).
enum ov_syn_style : uint8_t {
    OV_SYN_CLAUSE = 0,             // if, in and using after the command word
    OV_SYN_STAR_COMMENT = 1,       // a command that begins with "*"
    OV_SYN_LINE_COMMENT = 2,       // "//" to the end of the line
    OV_SYN_JOIN_COMMENT = 3,       // "///": the command goes on on the next line
    OV_SYN_BLOCK_COMMENT = 4,      // "/* ... */", nested, across lines
    OV_SYN_NUMBER = 8,
    OV_SYN_COMMAND = 9,            // a command word where a command begins
    OV_SYN_STRING = 10,            // "..."
    OV_SYN_PLAIN = 11,             // names, blanks and anything else
    OV_SYN_OPERATOR = 12,
    OV_SYN_LIBRARY_FUNCTION = 15,  // set 1 before "("
    OV_SYN_LOCAL_MACRO = 16,       // `name', nested
    OV_SYN_GLOBAL_MACRO = 17,      // $name and ${name}
    OV_SYN_COMPOUND_STRING = 18,   // `"..."', nested
    OV_SYN_BUILTIN_FUNCTION = 19,  // word test 0 before "("
    OV_SYN_EXPR_FUNCTION = 20,     // word test 1
    OV_SYN_VARARG_FUNCTION = 21,   // word test 2
    OV_SYN_MATRIX_FUNCTION = 22,   // word test 3
};

// A word test: nonzero when the NUL-terminated word is in its set.
using ov_word_test = int (*)(const char* word);

// A set of words looked up exactly (case-sensitive) by byte order.
class ov_word_set {
public:
    // From blank-separated words (any order; repeats kept once).
    void assign(const char* words);
    bool has(std::string_view w) const;
    const std::vector<std::string_view>& words() const { return words_; }

private:
    std::string text_;
    std::vector<std::string_view> words_;
};

struct ov_scan_lexicon {
    ov_word_set sets[2];          // 0 command words, 1 library functions
    ov_word_test tests[4] = {};   // 0 matrix-language built-ins, 1 main functions, 2 variadic, 3 matrix functions
};

// The lexer properties "fold", "fold.comment", "fold.compact" and "fold.at.else".
struct ov_scan_options {
    bool fold = false;
    bool fold_comment = false;
    bool fold_compact = false;
    bool fold_at_else = false;
};

// The component's fold level parts.
constexpr int OV_FOLD_BASE = 0x400;
constexpr int OV_FOLD_WHITE = 0x1000;
constexpr int OV_FOLD_HEADER = 0x2000;
constexpr int OV_FOLD_NUMBER = 0x0FFF;

// What a line hands the next: its fold level, the depth of an open block
// comment, and whether "///" continues the command.
struct ov_scan_state {
    int level = OV_FOLD_BASE;
    int comment_depth = 0;
    bool continued = false;
};
int ov_scan_pack(const ov_scan_state& s);
ov_scan_state ov_scan_unpack(int packed);

// Styles the n bytes of one line into styles[0..n) and returns the line's
// fold level with its flags; *out is the state at the next line's start.
int ov_scan_line(const ov_scan_lexicon& lex, const ov_scan_options& opt, const char* s, size_t n,
                 const ov_scan_state& in, uint8_t* styles, ov_scan_state* out);
// The same fold level and next state as ov_scan_line, without the styles:
// for the lines passed over, it looks only at the few bytes that can change
// the state (comment marks, braces, quotes, macros, "*" and prefix words
// where a command begins) and skips the rest.
int ov_scan_line_state(const ov_scan_options& opt, const char* s, size_t n, const ov_scan_state& in,
                       ov_scan_state* out);
