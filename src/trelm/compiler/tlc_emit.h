// Code emission for the matrix-language compiler: the unit's code buffer,
// the patch marks that let later steps fix up words written earlier, and
// the tags that name jump targets for loops and goto.
//
// One compile runs at a time, so the buffer and its tables are one global
// record. Positions are word indexes from the start of the unit; jump
// operands hold absolute positions. Every failure prints its message at the
// error level and throws tlc_compile_failure (tlc_lexer.h), which the
// compiler's recovery point catches.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// 8000 words plus a quarter of the 51,800-byte macro-expansion buffer.
constexpr int32_t TLC_CODE_LIMIT = 8000 + 51800 / 4;
constexpr int TLC_MAX_MARKS = 10000;
constexpr int TLC_MAX_TAGS = 500;
constexpr int TLC_TAG_NAME = 8;  // 7 characters and the NUL
constexpr int32_t TLC_TAG_UNDEFINED = -16000;

// What the word at a mark's position holds.
enum tlc_mark_kind : uint8_t {
    TLC_MARK_JUMP = 1,    // a jump address, relocated when code moves
    TLC_MARK_REAL = 2,    // a real-literal index, to become its position
    TLC_MARK_STRING = 3,  // a string-literal index, to become its position
    TLC_MARK_TAG = 4,     // a tag number, to become the tag's position
    TLC_MARK_DONE = 5,    // a literal reference already resolved
};

// A mark at position 0 is dead: the optimiser removed its word.
struct tlc_mark_rec {
    int32_t pos;
    uint8_t kind;
};

struct tlc_tag_rec {
    int32_t pos;                // TLC_TAG_UNDEFINED until defined
    char name[TLC_TAG_NAME];    // empty for the compiler's own tags
};

struct tlc_code_unit {
    std::vector<int32_t> code;  // size() is the code length
    int32_t limit = TLC_CODE_LIMIT;
    std::vector<tlc_mark_rec> marks;
    std::vector<tlc_tag_rec> tags;
    int32_t continue_tag = TLC_TAG_UNDEFINED;  // innermost loop's targets
    int32_t break_tag = TLC_TAG_UNDEFINED;
};

extern tlc_code_unit tlc_unit;

// -1 idle, 1 while the front end executes a statement, 2 while a unit
// compiles.
constexpr int32_t TLC_STATE_IDLE = -1;
constexpr int32_t TLC_STATE_EXECUTING = 1;
constexpr int32_t TLC_STATE_COMPILING = 2;
extern int32_t tlc_compile_state;

// Empties the code and every table and sets the code limit.
void tlc_code_clear();
inline int32_t tlc_code_length() { return static_cast<int32_t>(tlc_unit.code.size()); }

// Appending; "program too long" at the limit.
void tlc_emit(int32_t word);
void tlc_emit_bytes(const void* bytes, std::size_t n);
// A word count, then the text and its NUL padded with zero bytes.
void tlc_emit_string(const char* text);
// Opcode 138, three zero cache words and the name. Member names of classes
// ("Class::name") need the class definition's hash and are emitted by the
// class system.
void tlc_emit_fnref(const char* name);
// Overwrites a word; returns the position.
int32_t tlc_patch(int32_t position, int32_t word);

// Records a mark at the current code length (the word emitted next).
void tlc_mark(uint8_t kind);
// Points every unresolved reference to literal index (kind 2 or 3) at the
// current code length, where the literal is about to be emitted.
void tlc_resolve_literal(int32_t index, uint8_t kind);

// Tags. name may be null or empty for the compiler's own tags.
int32_t tlc_tag_new(const char* name);
int32_t tlc_tag_find(const char* name);
void tlc_tag_define(int32_t tag);
// Replaces every tag reference by its tag's position.
void tlc_tags_resolve();

// Zeroes the look-up cache words of every 138, 163, 164 and 166 in a
// function's code, walking from word 2 up to the first 30, 38 or 39.
void tl_code_clear_caches(int32_t* code, int32_t count);

// Break during a compile.
void tlc_clear_break();
// Called when a Break is pending: while a unit compiles it prints
// "--Break--" and aborts the compile; otherwise it does nothing.
void tlc_compile_abort();
// Aborts the compile for a Break: "--Break--" at the error level where the
// reports of lines show (inside a file loaded or run with only its errors
// shown the Break is said by the line the user typed), then
// tlc_compile_failure.
[[noreturn]] void tlc_break_abort();
