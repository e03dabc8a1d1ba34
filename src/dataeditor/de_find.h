// Find in the grid: the next cell whose shown text holds (or is) a text,
// searched over what the grid shows (string cells by their text, numeric
// cells as formatted, with value labels while they show) in row order from
// the current cell, wrapping once. Texts compare by the interface locale's
// collator, so that case, and diacritics with it, can be ignored.
#pragma once
#include <cstdint>
#include <unicode/usearch.h>

struct deGrid;

// Longest cell or search text compared, in UTF-16 units.
constexpr int32_t DE_FIND_UNITS = 10000;
// Cells tested between two pumps of the window's events, so that Cancel
// and a closing window are seen while a long search runs.
constexpr int32_t DE_FIND_POLL = 4096;

struct deg_find_opts {
    bool forward = true;
    bool whole = false;              // the whole cell equals the text
    bool match_case = false;
    bool ignore_diacritics = false;  // ignores case too
};

// Searches from the current cell (within the selection when there is one)
// and makes the found cell current, scrolled into view. False when nothing
// was found, the search was cancelled (find_hit stays -1), another search
// runs, or the text is missing. An empty text finds the next empty string
// cell. When the window let go of the record during the search (its events
// are pumped), the record is freed before the return and released is set:
// the caller must not touch it again.
bool deg_find_next(deGrid* g, const char* text, const deg_find_opts& o, bool* released = nullptr);

// One cell's test: 0 stop (cancelled), 1 a match (var and obs given), 2 no
// match. search is null for an empty text; buf holds DE_FIND_UNITS + 1
// units and str DE_FIND_UNITS + 1 bytes for the cell's text.
struct deg_find_cell {
    UStringSearch* search = nullptr;
    bool whole = false;
    UChar* buf = nullptr;
    char* str = nullptr;
    int32_t polls = 0;
    // Printable ASCII against a printable ASCII pattern under a collator
    // that leaves ASCII as the root order has it (no tailoring, no
    // ignorable punctuation, no case level, no numeric order): the
    // collator's answer is a plain byte comparison, folded for case below
    // tertiary strength. Any other cell text goes to the collator.
    bool ascii = false;
    bool fold = false;
    const char* pattern = nullptr;  // folded when fold is set
    int32_t plen = 0;
};
int32_t deg_find_cell_test(deGrid* g, deg_find_cell* c, int64_t col, int64_t row, int32_t* var, int64_t* obs);
