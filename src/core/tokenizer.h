// The token cursor over a command line.
//
// Every part of the engine that reads command text does it through a cursor:
// the dispatcher takes the command word from the main cursor, handlers read
// their arguments from it. A cursor never copies the line; it walks over the
// caller's text, which must stay in place while the cursor is used. It knows
// only blanks, strings (simple and compound quotes) and a caller-given set of
// delimiter characters.
#pragma once
#include <cstdint>

constexpr int TOK_MAX = 5291;  // bytes of token text a cursor keeps

struct tok_cursor {
    const char* pos = nullptr;    // where the next read starts
    const char* start = nullptr;  // where the last token read from the text began
    uint8_t pushed_back = 0;      // the next read delivers the buffer again
    uint8_t redelivered = 0;      // the last token came from the buffer
    char token[TOK_MAX + 1] = {};
};

extern const char tok_delims_std[];    // command words, names and punctuation
extern const char tok_delims_value[];  // numbers and option values (no - +)
extern const char tok_delims_word[];   // file names and free words

void tok_init(tok_cursor* c, const char* text);
const char* tok_next(tok_cursor* c, const char* set);
// Reads the next token as tok_next does, into dst (room for max bytes of
// text and the NUL) instead of the cursor's buffer of TOK_MAX bytes: with
// room for the rest of the text, a token of any length comes whole.
const char* tok_next_to(tok_cursor* c, const char* set, char* dst, long max);
void tok_unget(tok_cursor* c);
void tok_push_text(tok_cursor* c, const char* text);

struct tok_state {
    const char* pos;
    const char* start;
};
void tok_state_save(const tok_cursor* c, tok_state* saved);
void tok_state_restore(tok_cursor* c, const tok_state* saved);
void tok_save_full(const tok_cursor* c, tok_cursor* copy);
void tok_restore_full(const tok_cursor* copy, tok_cursor* c);

const char* tok_rest(const tok_cursor* c);
const char* tok_last_start(const tok_cursor* c);
char tok_peek(const tok_cursor* c);
const char* tok_skip_blanks(const tok_cursor* c);
const char* tok_skip_char(tok_cursor* c, char ch);
const char* tok_skip_white(tok_cursor* c);

int32_t tok_get_word(tok_cursor* c, char* destination);
// Reads one token: 0 when it is ch alone (ch 0: the end of the text), else
// 198 (nothing printed).
int32_t tok_expect(tok_cursor* c, char ch);
char* tok_next_into(tok_cursor* c, char* destination, const char* set, int bind_parens, int bind_all);
int tok_quoted_span(tok_cursor* c, const char* text, const char** content_start, const char** content_end,
                    const char** after);
const char* tok_quote_end(const char* p, int* open);
const char* tok_compound_end(const char* p, int* depth);
const char* tok_bracket_end(const char* p, int* open, int all_kinds);
// The first character of p outside strings and compound quotes (each passed
// whole) at which stop(p) is true; null at the end of the text or at a quote
// that is not closed.
template <class Stop>
const char* tok_find_unquoted(const char* p, Stop stop)
{
    while (*p) {
        if (*p == '"' || (p[0] == '`' && p[1] == '"')) {
            int open;
            p = *p == '"' ? tok_quote_end(p, &open) : tok_compound_end(p, &open);
            if (open) return nullptr;
            continue;
        }
        if (stop(p)) return p;
        ++p;
    }
    return nullptr;
}

// The abbreviation rule of commands, options and keywords.
bool tok_abbrev_match(const char* word, const char* name, int min);
bool tok_abbrev_match_nocase(const char* word, const char* name, int min);
