// Tab completion of the word before the cursor in the Command pane: a
// variable name of the dataset in memory, or inside an open double quote
// (plain or compound) a file name of the folder the quoted path names.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/strutil.h"

constexpr int MW_COMPLETE_BUF = PATH_MAX_ORVEL;      // insert and word buffers
constexpr int MW_NAME_WORD_MAX = 128;      // a name word this long is refused
constexpr int MW_PATH_WORD_MAX = 5286;     // a quoted path this long is refused

// Folds one candidate into the completion: 0 when its first len bytes are
// not the word's; else 1, with common the whole candidate (unique set) when
// common was empty, or cut to what it shares with the candidate.
int mw_complete_match(const char* word, const char* candidate, char* common, size_t len, int* unique, int case_sensitive);

// The text to insert at the cursor (pos, a byte offset into text); word gets
// the word typed so far, *list (when asked) a malloc'ed "\"-separated list
// of the candidates ("" when one matched), suffix the closing text for a
// file name chosen from it. Returns insert.
char* mw_tab_complete(char* text, char* insert, size_t pos, char* word, char** list, char* suffix);

// Where the candidates come from; the engine's dataset and the current
// folder unless a test puts its own.
struct mw_complete_source {
    // The i-th variable name (1-based) or null past the last.
    const char* (*var_name)(int32_t i) = nullptr;
    int32_t (*var_count)() = nullptr;
    // The folder a relative path is joined to.
    const char* cwd = nullptr;
};
void mw_complete_set_source(const mw_complete_source* src);
