/*
 * Reads the command language one line at a time, in two ways that have to agree. ov_scan_line
 * styles each byte and works out the fold level; ov_scan_line_state takes the same decisions
 * without styles or word lists, skips bytes that cannot matter, and leaves the same end state.
 * That state (fold level, comment depth, whether the command goes on) is all that passes from line
 * to line, so each line is read from the end state of the one above. ov_scan_pack and
 * ov_scan_unpack turn it into one int and back, and ov_word_set holds the words looked up while
 * styling.
 */
#include "gui/kit/kit_scintilla_scan.h"

#include <algorithm>
#include <cstring>

namespace {

// Plain ASCII ranges, so the answer does not depend on the locale, and a byte of 0x80 or more is
// no part of a word.
bool is_word_start(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_word_char(unsigned char c) { return is_word_start(c) || (c >= '0' && c <= '9'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }

// Prefixes after which the next word begins a command again.
bool is_prefix_word(std::string_view w)
{
    // Kept in byte order for the binary search below: a new entry put out of order could make it
    // miss words. Each accepted short form has its own entry.
    static constexpr std::string_view PREFIXES[] = {
        "cap", "capt", "captu", "captur", "capture", "n", "nobreak", "noi", "nois", "noisi",
        "noisil", "noisily", "qui", "quie", "quiet", "quietl", "quietly",
    };
    return std::binary_search(std::begin(PREFIXES), std::end(PREFIXES), w);
}

bool is_clause_word(std::string_view w) { return w == "if" || w == "in" || w == "using"; }

void fill(uint8_t* styles, size_t from, size_t to, uint8_t style)
{
    if (to > from) memset(styles + from, style, to - from);
}

// The end of a `...' or `"..."' that opens at i, nested; e when it stays open.
size_t quote_end(const char* s, size_t i, size_t e, bool compound)
{
    // The opening mark at i is itself counted by the first turn of the loop, so depth reaches 0
    // only at its own closing mark. In `a`b'c' the depth goes 1, 2, 1, 0 and the end is just past
    // the last quote. In the compound form only the two-byte marks count, so a lone double quote
    // inside does not close it.
    int depth = 0;
    while (i < e) {
        if (compound) {
            if (s[i] == '`' && i + 1 < e && s[i + 1] == '"') ++depth, i += 2;
            else if (s[i] == '"' && i + 1 < e && s[i + 1] == '\'') {
                i += 2;
                if (--depth == 0) return i;
            } else ++i;
        } else {
            if (s[i] == '`') ++depth, ++i;
            else if (s[i] == '\'') {
                ++i;
                if (--depth == 0) return i;
            } else ++i;
        }
    }
    return e;
}

// The style of a word followed by "(", by the word tests and set 1.
uint8_t function_style(const ov_scan_lexicon& lex, std::string_view w)
{
    char word[128];
    // The tests take a nul-terminated word, hence the copy; a name of 128 bytes or more does not
    // fit with its nul and stays plain.
    if (w.size() >= sizeof word) return OV_SYN_PLAIN;
    memcpy(word, w.data(), w.size());
    word[w.size()] = 0;
    // The first match wins, so the order 1, 2, 3, 0, then set 1 decides the style of a name that
    // several of them know. A test that was not installed is passed over.
    if (lex.tests[1] && lex.tests[1](word)) return OV_SYN_EXPR_FUNCTION;
    if (lex.tests[2] && lex.tests[2](word)) return OV_SYN_VARARG_FUNCTION;
    if (lex.tests[3] && lex.tests[3](word)) return OV_SYN_MATRIX_FUNCTION;
    if (lex.tests[0] && lex.tests[0](word)) return OV_SYN_BUILTIN_FUNCTION;
    if (lex.sets[1].has(w)) return OV_SYN_LIBRARY_FUNCTION;
    return OV_SYN_PLAIN;
}

}  // namespace

void ov_word_set::assign(const char* words)
{
    // The words are views into text_, so it is filled first and must not change while they are in
    // use. Null gives an empty set.
    text_ = words ? words : "";
    words_.clear();
    const std::string_view all(text_);
    size_t i = 0;
    while (i < all.size()) {
        while (i < all.size() && all[i] == ' ') ++i;
        const size_t b = i;
        while (i < all.size() && all[i] != ' ') ++i;
        if (i > b) words_.push_back(all.substr(b, i - b));
    }
    // has() searches by halves and relies on this order.
    std::sort(words_.begin(), words_.end());
    words_.erase(std::unique(words_.begin(), words_.end()), words_.end());
}

bool ov_word_set::has(std::string_view w) const { return std::binary_search(words_.begin(), words_.end(), w); }

int ov_scan_pack(const ov_scan_state& s)
{
    // Bits 0 to 15 hold the level, 16 to 22 the comment depth, 23 the continued flag. Depth 2 on a
    // continued line adds 0x20000 and 0x800000 to the level. A depth above 127 is stored as 127,
    // so that it cannot spill into the flag.
    return (s.level & 0xFFFF) | (std::min(s.comment_depth, 0x7F) << 16) | (s.continued ? 1 << 23 : 0);
}

ov_scan_state ov_scan_unpack(int packed)
{
    ov_scan_state s;
    s.level = packed & 0xFFFF;
    // A line state of 0, as for a line never styled, thus reads as the base level, outside
    // comments, at the start of a command.
    if (s.level < OV_FOLD_BASE) s.level = OV_FOLD_BASE;
    s.comment_depth = (packed >> 16) & 0x7F;
    s.continued = (packed >> 23) & 1;
    return s;
}

// The styles buffer needs room for n bytes, line end included. Each pass of the loop takes one
// token or blank and moves i past it, with the more specific tokens tried first.
int ov_scan_line(const ov_scan_lexicon& lex, const ov_scan_options& opt, const char* s, size_t n,
                 const ov_scan_state& in, uint8_t* styles, ov_scan_state* out)
{
    size_t e = n;
    while (e > 0 && (s[e - 1] == '\n' || s[e - 1] == '\r')) --e;
    int depth = in.comment_depth;
    int level = in.level, level_min = in.level;
    bool command_start = !in.continued;  // nothing but blanks since the command began
    bool command_pos = !in.continued;    // the next word is a command word
    // A blank line inside a block comment counts as content, so it is not marked white for
    // folding.
    bool continued = false, content = depth > 0;
    // Called when depth goes from 0 to 1, and its counterpart when it returns to 0, so nested
    // comments add one fold level in all.
    auto open_comment_fold = [&] {
        if (opt.fold_comment) ++level;
    };
    auto close_comment_fold = [&] {
        if (opt.fold_comment && level > OV_FOLD_BASE) level_min = std::min(level_min, --level);
    };
    size_t i = 0;
    while (i < e) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (depth > 0) {
            const size_t b = i;
            while (i < e && depth > 0) {
                if (s[i] == '*' && i + 1 < e && s[i + 1] == '/') {
                    i += 2;
                    if (--depth == 0) close_comment_fold();
                } else if (s[i] == '/' && i + 1 < e && s[i + 1] == '*') {
                    i += 2;
                    ++depth;
                } else ++i;
            }
            fill(styles, b, i, OV_SYN_BLOCK_COMMENT);
            continue;
        }
        if (is_blank(c)) {
            styles[i++] = OV_SYN_PLAIN;
            continue;
        }
        content = true;
        if (c == '/' && i + 1 < e && s[i + 1] == '*') {
            depth = 1;
            open_comment_fold();
            fill(styles, i, i + 2, OV_SYN_BLOCK_COMMENT);
            i += 2;
            continue;
        }
        // The blank before it is required: in "a//b" both slashes are operators, while "a //b"
        // ends in a comment. A third slash carries the command on to the next line.
        if (c == '/' && i + 1 < e && s[i + 1] == '/' && (i == 0 || is_blank(static_cast<unsigned char>(s[i - 1])))) {
            continued = i + 2 < e && s[i + 2] == '/';
            fill(styles, i, e, continued ? OV_SYN_JOIN_COMMENT : OV_SYN_LINE_COMMENT);
            i = e;
            break;
        }
        if (c == '*' && command_start) {
            fill(styles, i, e, OV_SYN_STAR_COMMENT);
            i = e;
            break;
        }
        command_start = false;
        if (c == '"') {
            size_t j = i + 1;
            while (j < e && s[j] != '"') ++j;
            // An unclosed string ends with the line; no quote is carried over in the state.
            j = std::min(j + 1, e);
            fill(styles, i, j, OV_SYN_STRING);
            i = j;
            command_pos = false;
            continue;
        }
        if (c == '`') {
            const bool compound = i + 1 < e && s[i + 1] == '"';
            const size_t j = quote_end(s, i, e, compound);
            fill(styles, i, j, compound ? OV_SYN_COMPOUND_STRING : OV_SYN_LOCAL_MACRO);
            i = j;
            command_pos = false;
            continue;
        }
        if (c == '$' && i + 1 < e && (s[i + 1] == '{' || is_word_start(static_cast<unsigned char>(s[i + 1])))) {
            size_t j = i + 1;
            if (s[j] == '{') {
                while (j < e && s[j] != '}') ++j;
                j = std::min(j + 1, e);
            } else {
                while (j < e && is_word_char(static_cast<unsigned char>(s[j]))) ++j;
            }
            fill(styles, i, j, OV_SYN_GLOBAL_MACRO);
            i = j;
            command_pos = false;
            continue;
        }
        if (is_digit(c) || (c == '.' && i + 1 < e && is_digit(static_cast<unsigned char>(s[i + 1])))) {
            size_t j = i;
            while (j < e && is_digit(static_cast<unsigned char>(s[j]))) ++j;
            if (j < e && s[j] == '.') {
                ++j;
                while (j < e && is_digit(static_cast<unsigned char>(s[j]))) ++j;
            }
            // The exponent is taken only when a digit follows, after a sign or not: "1.5e-3" is
            // one number, but in "2ex" the number part stops at "2" and, as a word goes on from
            // there, it is styled plain.
            if (j + 1 < e && (s[j] == 'e' || s[j] == 'E') &&
                (is_digit(static_cast<unsigned char>(s[j + 1])) ||
                 ((s[j + 1] == '+' || s[j + 1] == '-') && j + 2 < e && is_digit(static_cast<unsigned char>(s[j + 2]))))) {
                j += 2;
                while (j < e && is_digit(static_cast<unsigned char>(s[j]))) ++j;
            }
            // A name that begins with digits (2var) is no number.
            const bool word_goes_on = j < e && is_word_start(static_cast<unsigned char>(s[j]));
            fill(styles, i, j, word_goes_on ? OV_SYN_PLAIN : OV_SYN_NUMBER);
            i = j;
            command_pos = false;
            continue;
        }
        if (is_word_start(c)) {
            size_t j = i;
            while (j < e && is_word_char(static_cast<unsigned char>(s[j]))) ++j;
            const std::string_view w(s + i, j - i);
            size_t k = j;
            while (k < e && is_blank(static_cast<unsigned char>(s[k]))) ++k;
            uint8_t style = OV_SYN_PLAIN;
            // The first word is looked up in set 0 alone, never as a function or clause word. In
            // "qui sum x" the prefix keeps command_pos set, so "sum" is looked up as a command
            // too, and "x" is not.
            if (command_pos) {
                if (lex.sets[0].has(w)) style = OV_SYN_COMMAND;
                command_pos = is_prefix_word(w);
                command_start = command_pos;
            } else if (k < e && s[k] == '(') {
                style = function_style(lex, w);
            } else if (is_clause_word(w)) {
                style = OV_SYN_CLAUSE;
            }
            fill(styles, i, j, style);
            i = j;
            continue;
        }
        styles[i++] = OV_SYN_OPERATOR;
        if (c == '{') {
            ++level;
            command_pos = command_start = true;
        } else if (c == '}') {
            if (level > OV_FOLD_BASE) --level;
            level_min = std::min(level_min, level);
            command_pos = command_start = true;
        } else if (c == ':') {
            command_pos = command_start = true;
        } else {
            command_pos = false;
        }
    }
    // The line-end bytes lie outside the loop and get their style here, so that all n bytes are
    // filled.
    fill(styles, e, n, depth > 0 ? OV_SYN_BLOCK_COMMENT : OV_SYN_PLAIN);
    out->level = level;
    out->comment_depth = depth;
    out->continued = continued;
    if (!opt.fold) return OV_FOLD_BASE;
    // For "} else {" at level L, the level dips to L-1 and comes back to L. With fold_at_else the
    // line is placed at L-1 and becomes a header, since L is above it; without, it stays at L and
    // is none.
    const int used = opt.fold_at_else ? level_min : in.level;
    int result = used;
    if (!content && opt.fold_compact) result |= OV_FOLD_WHITE;
    if (level > used) result |= OV_FOLD_HEADER;
    return result;
}

namespace {

// Where a command is under way, the bytes that can change a line's state.
struct state_bytes {
    bool on[256] = {};
    constexpr state_bytes()
    {
        // Neither "*" nor letters are here, as they matter only where a command may begin, and
        // that case is read byte by byte. A new token that can change the state or hide one of
        // these bytes needs its first byte added.
        for (char c : std::string_view("/{}:\"`$")) on[static_cast<unsigned char>(c)] = true;
    }
};
constexpr state_bytes STATE_BYTES;

}  // namespace

// Any change to how ov_scan_line finds tokens has to be made here as well, or a line's start state
// would depend on which of the two had read the lines above.
int ov_scan_line_state(const ov_scan_options& opt, const char* s, size_t n, const ov_scan_state& in,
                       ov_scan_state* out)
{
    size_t e = n;
    while (e > 0 && (s[e - 1] == '\n' || s[e - 1] == '\r')) --e;
    int depth = in.comment_depth;
    int level = in.level, level_min = in.level;
    // Nothing but blanks and comments since the command began: a "*" makes
    // the rest a comment and a prefix word keeps it so. (Where the styling
    // scanner keeps two such flags, they always agree.)
    bool command_start = !in.continued;
    bool continued = false;
    size_t i = 0;
    while (i < e) {
        if (depth > 0) {
            // Within a comment only a "/" can matter, as "*/" or "/*"; the
            // bytes before it hold no "/", so none of them is matched.
            const void* p = memchr(s + i, '/', e - i);
            if (!p) break;
            const size_t j = static_cast<size_t>(static_cast<const char*>(p) - s);
            if (j > i && s[j - 1] == '*') {
                i = j + 1;
                if (--depth == 0 && opt.fold_comment && level > OV_FOLD_BASE) level_min = std::min(level_min, --level);
            } else if (j + 1 < e && s[j + 1] == '*') {
                i = j + 2;
                ++depth;
            } else {
                i = j + 1;
            }
            continue;
        }
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (command_start) {
            if (is_blank(c)) {
                ++i;
                continue;
            }
            // The rest is a comment, which changes neither level nor depth, and the command does
            // not go on.
            if (c == '*') break;
            if (is_word_start(c)) {
                size_t j = i;
                while (j < e && is_word_char(static_cast<unsigned char>(s[j]))) ++j;
                command_start = is_prefix_word(std::string_view(s + i, j - i));
                i = j;
                continue;
            }
        } else {
            while (i < e && !STATE_BYTES.on[static_cast<unsigned char>(s[i])]) ++i;
            // Tested before the byte is read, as the skip may have run to the end of the line.
            if (i == e) break;
            c = static_cast<unsigned char>(s[i]);
        }
        // Names, numbers and operators hold none of the bytes below, so
        // each of these begins a token.
        switch (c) {
        case '/':
            if (i + 1 < e && s[i + 1] == '*') {
                depth = 1;
                if (opt.fold_comment) ++level;
                i += 2;
                continue;
            }
            if (i + 1 < e && s[i + 1] == '/' && (i == 0 || is_blank(static_cast<unsigned char>(s[i - 1])))) {
                continued = i + 2 < e && s[i + 2] == '/';
                i = e;
                continue;
            }
            command_start = false;
            ++i;
            break;
        case '{':
            ++level;
            command_start = true;
            ++i;
            break;
        case '}':
            if (level > OV_FOLD_BASE) --level;
            level_min = std::min(level_min, level);
            command_start = true;
            ++i;
            break;
        case ':':
            command_start = true;
            ++i;
            break;
        case '"': {
            // The string is jumped over whole, so that braces, colons and slashes inside it are
            // not taken for tokens; unclosed, it runs to the line end.
            const void* p = i + 1 < e ? memchr(s + i + 1, '"', e - i - 1) : nullptr;
            i = p ? static_cast<size_t>(static_cast<const char*>(p) - s) + 1 : e;
            command_start = false;
            break;
        }
        case '`':
            i = quote_end(s, i, e, i + 1 < e && s[i + 1] == '"');
            command_start = false;
            break;
        case '$':
            // The braces of "${name}" must not count as a block, so they are jumped together. For
            // "$name" one step is enough: the name holds no byte of the table and is skipped on
            // the next turn.
            if (i + 1 < e && s[i + 1] == '{') {
                const void* p = i + 2 < e ? memchr(s + i + 2, '}', e - i - 2) : nullptr;
                i = p ? static_cast<size_t>(static_cast<const char*>(p) - s) + 1 : e;
            } else {
                ++i;
            }
            command_start = false;
            break;
        // Reached only while command_start is set, by a digit or an operator, say: after the skip
        // by the table, c is one of the bytes with a case of its own.
        default:
            command_start = false;
            ++i;
            break;
        }
    }
    out->level = level;
    out->comment_depth = depth;
    out->continued = continued;
    if (!opt.fold) return OV_FOLD_BASE;
    const int used = opt.fold_at_else ? level_min : in.level;
    int result = used;
    if (opt.fold_compact && in.comment_depth == 0) {
        size_t k = 0;
        while (k < e && is_blank(static_cast<unsigned char>(s[k]))) ++k;
        if (k == e) result |= OV_FOLD_WHITE;
    }
    if (level > used) result |= OV_FOLD_HEADER;
    return result;
}
