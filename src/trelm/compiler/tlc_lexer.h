// The lexer of the matrix language.
//
// One compile runs at a time, so the lexer is a single global record that
// the front end points at each source line (tlc_reset). Tokens are codes:
// 10 end of line, 129 anything unclassifiable, 130 real number, 131 name,
// 132 quoted string, 155 imaginary number, 160 member dot, a character code
// for single characters, and the codes of the keyword table for reserved
// words and multi-character operators. The lexer also owns the unit's two
// literal pools (reals and strings).
//
// A failure prints its message at the error level and throws
// tlc_compile_failure, which the compiler's recovery point catches. The
// end of input inside an unfinished construct throws tlc_statement_failure
// instead, which abandons the whole statement at the front end.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

// Aborts the compile; the message has already been printed.
struct tlc_compile_failure {};
// Abandons the statement being compiled: rc is the return code to give
// (612 for the end of the input, 0 where only a message was printed).
struct tlc_statement_failure {
    int32_t rc;
};

// Prints text at the error level and aborts the compile.
[[noreturn]] void tlc_fail(const char* text);

constexpr int TLC_TOKEN_MAX = 130;
constexpr int TLC_MAX_REALS = 2000;
constexpr int TLC_MAX_STRINGS = 499;

enum tlc_code : int32_t {
    TLC_EOL = 10,
    TLC_OTHER = 129,
    TLC_NUMBER = 130,
    TLC_NAME = 131,
    TLC_STRING = 132,
    TLC_ANYTHING = 139,  // never a token: makes tlc_expect reject outright
    TLC_IMAGINARY = 155,
    TLC_MEMBER_DOT = 160,
    TLC_COMMENT_OPEN = 216,
    TLC_COMMENT_CLOSE = 217,
    TLC_END = 230,
    TLC_SUPER = 262,
};

struct tlc_lexer {
    int32_t code = TLC_EOL;
    int32_t prev = TLC_EOL;
    int32_t prev2 = TLC_EOL;
    char text[TLC_TOKEN_MAX + 1] = {};
    double value = 0;
    bool has_body = false;  // a quoted-string token: body holds its contents
    std::string body;
    const char* pos = nullptr;    // next unread character
    const char* start = nullptr;  // first character of the current token
    bool pushback = false;        // the next scan returns the current token again
};

extern tlc_lexer tlc_lex;

// While a non-static member function is compiled "this" is a plain name.
extern bool tlc_this_is_name;

// How the lexer gets continuation lines from the front end. With
// allow_continuation clear any refill ends the statement with "unexpected
// end of line". read_line gives the next line (0) or reports that there is
// none (1); the text must stay in place until the next call. A line whose
// first token is "end" ends the statement the same way in interactive mode.
struct tlc_line_source {
    bool allow_continuation = false;
    bool interactive = false;
    int (*read_line)(void* user, const char** line) = nullptr;
    void* user = nullptr;
};
extern tlc_line_source tlc_lines;
extern int32_t tlc_line_count;  // lines read in this compile, from 1

void tlc_reset(const char* text);
int32_t tlc_next_token();
int32_t tlc_refill();
void tlc_expect(int32_t code);
void tlc_match(int32_t code);
bool tlc_not_at(int32_t code);
int32_t tlc_peek();
int32_t tlc_peek2();
std::unique_ptr<tlc_lexer> tlc_save_state();
void tlc_restore_state(std::unique_ptr<tlc_lexer> saved);
const char* tlc_unget();

// The text of the first keyword-table row with that code, or null.
const char* tlc_keyword_text(int32_t code);

// The literal pools of the unit being compiled.
void tlc_literals_clear();
int32_t tlc_add_real_literal(double x);
// Moves the body into the pool unless an equal text is already there (the
// body is then left as it was); returns the pool index.
int32_t tlc_add_string_literal(std::string& body);
int32_t tlc_real_count();
double tlc_real_at(int32_t i);
int32_t tlc_string_count();
const char* tlc_string_at(int32_t i);
