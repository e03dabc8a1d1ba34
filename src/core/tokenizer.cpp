#include "core/tokenizer.h"
#include "core/mem_alloc.h"

#include <cstdint>
#include <cstring>


// The three delimiter sets. Their order matters only to readers of the
// sets; membership is what the tokenizer tests. They are constexpr (and keep
// the external linkage of their declarations in the header) so that the
// membership tables below are built from them at compile time.
constexpr char tok_delims_std[] = " \\\"'`~:;,<>/?!@|#$%^&*()-+=[]{}";
constexpr char tok_delims_value[] = " \\\"'`~:;,<>/?!@|#$%^&*()=[]{}";
constexpr char tok_delims_word[] = " \"'`;,<>()=[]{}|";

static_assert(sizeof tok_delims_std - 1 == 31);
static_assert(sizeof tok_delims_value - 1 == 29);
static_assert(sizeof tok_delims_word - 1 == 16);

namespace {

// Membership of a delimiter set as a 256-bit table: one test per byte of a
// word instead of a scan of the set. NUL is never a member.
struct delim_table {
    uint64_t bits[4] = {0, 0, 0, 0};
    constexpr explicit delim_table(const char* set)
    {
        for (const char* s = set; *s; ++s) {
            const auto b = static_cast<unsigned char>(*s);
            bits[b >> 6] |= uint64_t{1} << (b & 63);
        }
    }
    bool has(char ch) const
    {
        const auto b = static_cast<unsigned char>(ch);
        return (bits[b >> 6] >> (b & 63)) & 1;
    }
};

constexpr delim_table std_table(tok_delims_std);
constexpr delim_table value_table(tok_delims_value);
constexpr delim_table word_table(tok_delims_word);

// The tables of the last few other sets, with the texts they were built
// from: a caller's set that stays the same (the varlist delimiters) is not
// built again for every read.
struct built_set {
    const char* at = nullptr;
    char text[64] = {};
    delim_table table{""};
};
thread_local built_set built[4];
thread_local unsigned next_built = 0;

// The table of a set: the standard sets are built once; any other set (a
// parse() list the caller made) is built for the read unless it is one of
// the last ones built.
inline const delim_table& table_of(const char* set)
{
    if (set == tok_delims_std) return std_table;
    if (set == tok_delims_value) return value_table;
    if (set == tok_delims_word) return word_table;
    for (const built_set& b : built)
        if (b.at == set && strcmp(b.text, set) == 0) return b.table;
    const size_t n = strlen(set);
    if (n >= sizeof built[0].text) {
        // Too long to keep: built for this read alone.
        thread_local delim_table once{""};
        once = delim_table(set);
        return once;
    }
    built_set& b = built[next_built++ % 4];
    b.at = set;
    memcpy(b.text, set, n + 1);
    b.table = delim_table(set);
    return b.table;
}

inline bool compound_open(const char* p) { return p[0] == '`' && p[1] == '"'; }
inline bool compound_close(const char* p) { return p[0] == '"' && p[1] == '\''; }

// Characters that join a following "=" into a two-character operator.
inline bool joins_equals(char ch) { return ch == '!' || ch == '<' || ch == '=' || ch == '>' || ch == '~'; }

// What tok_next_into adds to the plain read.
struct read_opts {
    bool strings_in_words = false;  // copy strings inside words whole
    bool bind = false;              // bracket groups inside words
    bool bind_all = false;          // braces too
};

// Reads one token from c->pos into dst (room for max bytes of text and the
// NUL). Moves pos and start; the flags are the caller's.
void read_token(tok_cursor* c, char* dst, long max, const char* set_text, const read_opts& opt)
{
    const delim_table& set = table_of(set_text);
    const char* p = c->pos;
    while (*p == ' ') ++p;
    c->start = p;
    long n = 0;

    if (*p == 0) {
        dst[0] = 0;
        c->pos = p;
        return;
    }

    if (*p == '"') {
        // A simple string: no escapes; an unterminated one takes the rest.
        dst[n++] = '"';
        ++p;
        while (*p && *p != '"' && n < max) dst[n++] = *p++;
        // The closing quote is consumed only when the read reached it; a
        // split string leaves pos on the first byte not kept.
        if (*p == '"') ++p;
        dst[n] = 0;
        c->pos = p;
        return;
    }

    if (compound_open(p)) {
        dst[n++] = '"';
        p += 2;
        int depth = 1;
        while (*p) {
            if (compound_open(p)) {
                if (n + 2 > max) break;
                dst[n++] = p[0];
                dst[n++] = p[1];
                p += 2;
                ++depth;
            } else if (compound_close(p)) {
                if (depth == 1) {
                    p += 2;
                    break;
                }
                if (n + 2 > max) break;
                dst[n++] = p[0];
                dst[n++] = p[1];
                p += 2;
                --depth;
            } else {
                if (n >= max) break;
                dst[n++] = *p++;
            }
        }
        dst[n] = 0;
        c->pos = p;
        return;
    }

    if (set.has(*p)) {
        dst[n++] = *p;
        if (joins_equals(*p) && p[1] == '=') dst[n++] = p[1];
        dst[n] = 0;
        c->pos = p + n;
        return;
    }

    // A word: runs to the next member of the set or the end of the text.
    if (!opt.strings_in_words && !opt.bind) {
        while (*p && !set.has(*p) && n < max) dst[n++] = *p++;
        dst[n] = 0;
        c->pos = p;
        return;
    }
    while (*p && !set.has(*p)) {
        const char* end = nullptr;
        if (opt.strings_in_words && n > 0) {
            int open;
            if (*p == '"')
                end = tok_quote_end(p, &open);
            else if (compound_open(p))
                end = tok_compound_end(p, &open);
        }
        if (!end && opt.bind && (*p == '(' || *p == '[' || (opt.bind_all && *p == '{'))) {
            int open;
            end = tok_bracket_end(p, &open, opt.bind_all);
        }
        if (end) {
            long len = end - p;
            if (n + len > max) len = max - n;
            memcpy(dst + n, p, static_cast<size_t>(len));
            n += len;
            p += len;
            if (p != end) break;  // cut at the limit
            continue;
        }
        if (n >= max) break;
        dst[n++] = *p++;
    }
    dst[n] = 0;
    c->pos = p;
}

}  // namespace

void tok_init(tok_cursor* c, const char* text)
{
    c->pos = text;
    c->start = nullptr;
    c->pushed_back = 0;
    c->redelivered = 0;
}

const char* tok_next(tok_cursor* c, const char* set)
{
    if (c->pushed_back) {
        c->pushed_back = 0;
        c->redelivered = 1;
        return c->token;
    }
    c->redelivered = 0;
    read_token(c, c->token, TOK_MAX, set, read_opts{});
    return c->token;
}

const char* tok_next_to(tok_cursor* c, const char* set, char* dst, long max)
{
    c->pushed_back = 0;
    c->redelivered = 0;
    read_token(c, dst, max, set, read_opts{});
    return dst;
}

void tok_unget(tok_cursor* c)
{
    if (c->redelivered) {
        c->pushed_back = 1;
        return;
    }
    if (c->start) {
        c->pos = c->start;
        c->start = nullptr;
    }
}

void tok_push_text(tok_cursor* c, const char* text)
{
    if (text != c->token) {
        size_t len = strnlen(text, TOK_MAX);
        memmove(c->token, text, len);
        c->token[len] = 0;
    }
    c->pushed_back = 1;
    c->redelivered = 0;
}

void tok_state_save(const tok_cursor* c, tok_state* saved)
{
    saved->pos = c->pos;
    saved->start = c->start;
}

void tok_state_restore(tok_cursor* c, const tok_state* saved)
{
    c->pos = saved->pos;
    c->start = saved->start;
    c->pushed_back = 0;
    c->redelivered = 0;
}

// The token buffer is copied up to its terminator: nothing reads past it,
// and a member call saves and restores the main cursor at every call.
namespace {
void copy_cursor(const tok_cursor* from, tok_cursor* to)
{
    to->pos = from->pos;
    to->start = from->start;
    to->pushed_back = from->pushed_back;
    to->redelivered = from->redelivered;
    memcpy(to->token, from->token, strnlen(from->token, TOK_MAX) + 1);
}
}  // namespace
void tok_save_full(const tok_cursor* c, tok_cursor* copy) { copy_cursor(c, copy); }
void tok_restore_full(const tok_cursor* copy, tok_cursor* c) { copy_cursor(copy, c); }

const char* tok_rest(const tok_cursor* c) { return c->pos; }
const char* tok_last_start(const tok_cursor* c) { return c->start; }
char tok_peek(const tok_cursor* c) { return *c->pos; }

const char* tok_skip_blanks(const tok_cursor* c)
{
    const char* p = c->pos;
    while (*p == ' ') ++p;
    return p;
}

const char* tok_skip_char(tok_cursor* c, char ch)
{
    if (ch)
        while (*c->pos == ch) ++c->pos;
    return c->pos;
}

const char* tok_skip_white(tok_cursor* c)
{
    while (*c->pos == ' ' || *c->pos == '\t') ++c->pos;
    return c->pos;
}

int32_t tok_get_word(tok_cursor* c, char* destination)
{
    constexpr size_t kept = 5286;
    const char* t = tok_next(c, tok_delims_word);
    if (t[0] == '"') {
        size_t len = strnlen(t + 1, kept);
        memmove(destination, t + 1, len);
        destination[len] = 0;
        return len == 0 ? 7197 : 0;
    }
    size_t cut = destination == c->token ? kept + 1 : kept;
    size_t len = strnlen(t, cut);
    if (destination != t) memcpy(destination, t, len);
    destination[len] = 0;
    if (len == 0 || destination[0] == ',' || destination[0] == ')') return 7197;
    return 0;
}

int32_t tok_expect(tok_cursor* c, char ch)
{
    const char* t = tok_next(c, tok_delims_std);
    const bool ok = ch ? (t[0] == ch && t[1] == 0) : t[0] == 0;
    return ok ? 0 : 198;
}

char* tok_next_into(tok_cursor* c, char* destination, const char* set, int bind_parens, int bind_all)
{
    if (c->pushed_back) {
        size_t len = strnlen(c->token, TOK_MAX - 1);
        memmove(destination, c->token, len);
        destination[len] = 0;
        c->pushed_back = 0;
        c->redelivered = 1;
        return destination;
    }
    c->redelivered = 0;
    read_opts opt;
    opt.strings_in_words = true;
    opt.bind = bind_parens || bind_all;
    opt.bind_all = bind_all != 0;
    long max = macrolen > 1 ? macrolen - 1 : 0;
    read_token(c, destination, max, set, opt);
    return destination;
}

const char* tok_quote_end(const char* p, int* open)
{
    const char* q = p + 1;
    while (*q && *q != '"') ++q;
    if (*q == '"') {
        *open = 0;
        return q + 1;
    }
    *open = 1;
    return q;
}

const char* tok_compound_end(const char* p, int* depth)
{
    int d = 1;
    const char* q = p + 2;
    while (*q) {
        if (compound_open(q)) {
            ++d;
            q += 2;
        } else if (compound_close(q)) {
            q += 2;
            if (--d == 0) break;
        } else {
            ++q;
        }
    }
    *depth = d;
    return q;
}

const char* tok_bracket_end(const char* p, int* open, int all_kinds)
{
    int depth = 1;
    const char* q = p + 1;
    while (*q) {
        if (*q == '"' || compound_open(q)) {
            int unclosed;
            q = *q == '"' ? tok_quote_end(q, &unclosed) : tok_compound_end(q, &unclosed);
            if (unclosed) break;
            continue;
        }
        char ch = *q++;
        if (ch == '(' || ch == '[' || (all_kinds && ch == '{')) {
            ++depth;
        } else if (ch == ')' || ch == ']' || (all_kinds && ch == '}')) {
            if (--depth == 0) {
                *open = 0;
                return q;
            }
        }
    }
    *open = 1;
    return q;
}

int tok_quoted_span(tok_cursor* c, const char* text, const char** content_start, const char** content_end,
                    const char** after)
{
    *content_start = *content_end = *after = nullptr;
    const char* p = text ? text : c->start;
    if (!p) return 1;
    while (*p == ' ') ++p;

    const char *cs, *ce, *af;
    if (compound_open(p)) {
        int depth;
        af = tok_compound_end(p, &depth);
        if (depth != 0) return 1;
        cs = p + 2;
        ce = af - 2;
    } else if (*p == '"') {
        int open;
        af = tok_quote_end(p, &open);
        if (open) return 1;
        cs = p + 1;
        ce = af - 1;
    } else {
        return 1;
    }
    *content_start = cs;
    *content_end = ce;
    *after = af;
    if (!text) {
        c->pos = af;
        c->start = nullptr;
        c->pushed_back = 0;
        c->redelivered = 0;
    }
    return 0;
}

bool tok_abbrev_match(const char* word, const char* name, int min)
{
    if (word[0] != name[0]) return false;
    int i = 0;
    for (; word[i]; ++i)
        if (word[i] != name[i]) return false;  // also stops at the end of name
    return i >= min;
}

bool tok_abbrev_match_nocase(const char* word, const char* name, int min)
{
    auto lower = [](char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; };
    if (lower(word[0]) != lower(name[0])) return false;
    int i = 0;
    for (; word[i]; ++i)
        if (lower(word[i]) != lower(name[i])) return false;
    return i >= min;
}
