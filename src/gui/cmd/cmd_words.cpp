/*
 * Takes words off the line for the window commands and turns a surplus word into an error.
 */
#include "gui/cmd/cmd_words.h"

#include "core/errors.h"

bool wcmd_next_word(tok_cursor* cur, std::string* word, const char* set)
{
    const char* t = tok_next(cur, set);
    // Tested before the quote comes off, so an empty quoted word still counts as a word.
    if (!*t) return false;
    *word = t[0] == '"' ? t + 1 : t;
    return true;
}

int32_t wcmd_refuse_extra(tok_cursor* cur)
{
    std::string extra;
    if (wcmd_next_word(cur, &extra)) return err_not_allowed(extra.c_str());
    return 0;
}
