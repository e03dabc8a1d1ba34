// How the window commands read their words: the engine's tokenizer, a
// quoted word arriving with its opening quote, which is taken off.
#pragma once
#include <cstdint>
#include <string>

#include "core/tokenizer.h"

// The next word (with the standard delimiters unless set is given); false
// at the end of the line.
bool wcmd_next_word(tok_cursor* cur, std::string* word, const char* set = tok_delims_std);
// A further word where none may follow: the not-allowed error for it; 0
// at the end of the line.
int32_t wcmd_refuse_extra(tok_cursor* cur);
