// The list functions of the extended macro functions (`: list ...'): the
// value of a macro read as a list of elements (bare words, "..." strings
// and `"..."' strings), with set-like results: unique elements,
// duplicates, sorted order, size, re-tokenised and cleaned text, position,
// union, intersection, difference, inclusion and equality.
//
// Elements compare by their text alone (the quotes take no part); each
// keeps its quoting when written back. Every multi-list form works through
// a hash table of the element texts, so a call costs time linear in the
// sizes of its lists (sort: n log n).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

struct tok_cursor;

// One list operand, parsed: a private copy of the macro's value and its
// elements, which point into the copy.
struct mlist {
    std::vector<char> text;
    std::vector<std::string_view> element;
    std::vector<uint8_t> quote;  // 0 bare word, 1 "...", 2 `"..."'
    std::vector<uint8_t> mark;   // a working flag per element
    int32_t count() const { return static_cast<int32_t>(element.size()); }
};

// `list args': reads the arguments from cur and writes the result into
// result (macrolen bytes). 0 or a return code after its message.
int32_t mac_list_function(tok_cursor* cur, char* result);

// Reads one operand (name, local name, global name, local(name),
// global(name)) and writes the stored macro name ("_" + name for a local)
// into name (130 bytes). 0 or 198 after its message.
int32_t mlist_operand(tok_cursor* cur, char* name);
// Writes the stored name of macro t into name (130 bytes): "_" + t for a
// local. 0, or 198 after its message when t is no valid name.
int32_t mlist_store_name(const char* t, bool local, char* name);
// The value of the stored name as a NUL-terminated copy ("" when undefined).
std::vector<char> mlist_value_copy(const char* name);
// Splits text into the list's elements, each with the given mark. 0, or 909
// when memory runs out.
int32_t mlist_parse(mlist* list, const char* text, uint8_t mark);
// The index of the first element with a non-zero mark and equal text, or -1.
int32_t mlist_find(const mlist* list, std::string_view text);
// Writes the element (with its quoting, a blank first unless at 0) at
// position pos of result; the new length, or -1 when it would bring the
// text to macrolen bytes or more (nothing is then written).
int64_t mlist_append(char* result, int64_t pos, std::string_view element, int quote);
void mlist_free(mlist* list);
