// The text transformations of the extended macro functions: words,
// substitution, pieces and the regular expressions.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "interp/macro/macro.h"
#include "interp/macro/macro_ext.h"
#include "interp/macro/macro_list.h"
#include "interp/text/regex.h"
#include "unicode/utf8text.h"

namespace {

// Two bytes above the longest object name: the "_" put before a local's name and the final zero.
constexpr int TEXT_NAME_BUF = OBJ_NAME_MAX + 2;

bool text_is(const char* t, const char* word) { return strcmp(t, word) == 0; }

// A whole number written as digits (a sign allowed), within int64.
bool text_read_integer(const char* t, int64_t* value)
{
    if (!*t) return false;
    char* end = nullptr;
    const long long x = strtoll(t, &end, 10);
    // The whole token must be number: "-2" gives -2, while "3x" stops early and a lone sign stops
    // at the start, so both fail. On failure *value is left unset.
    if (*end || end == t) return false;
    *value = x;
    return true;
}

// n counts bytes without a final zero, so callers may pass slices of a longer text. Longer input
// is cut silently; callers that must refuse it check the size first.
void text_copy_cut(char* result, const char* text, size_t n)
{
    const size_t limit = static_cast<size_t>(macrolen) - 1;
    if (n > limit) n = limit;
    memcpy(result, text, n);
    result[n] = 0;
}

// ---- Regular expressions: the state kept between calls -----------------------------

struct regex_state {
    // Owned here: freed when another pattern is compiled and at program end.
    regex_prog* prog = nullptr;
    std::string pattern;  // the text prog was compiled from
    // After a match, prog's startp and endp point into this string's buffer, so it must not change
    // while has_subject is true.
    std::string subject;  // the subject of the last regexmatch
    // True only while the pointers in prog belong to subject; regex_subexp relies on it.
    bool has_subject = false;
    ~regex_state()
    {
        if (prog) ovregfree(prog);
    }
};
regex_state rx;

// Compiles the pattern unless it is the one compiled last. 0 or 909 (the
// compiler has printed its message).
int32_t regex_prepare(const std::string& pattern)
{
    // The same pattern reuses prog and leaves has_subject as it was, so each caller must then set
    // or clear the subject itself.
    if (rx.prog && rx.pattern == pattern) return 0;
    if (rx.prog) ovregfree(rx.prog);
    rx.prog = nullptr;
    // The match pointers went with the freed program, so the old subject can no longer serve
    // regex_subexp, even if the compile below fails.
    rx.has_subject = false;
    rx.subject.clear();
    rx.prog = ovregcomp(pattern.c_str());
    if (!rx.prog) {
        rx.pattern.clear();
        return 909;
    }
    rx.pattern = pattern;
    return 0;
}

// One argument: its first character is its opening quote and is dropped;
// a quoted argument is taken whole, however long.
int32_t regex_argument(tok_cursor* cur, std::string* out)
{
    const char* t = tok_next(cur, tok_delims_word);
    if (!*t) return 198;
    // The span is taken from the cursor's line and not from the token. A redelivered token skips
    // this and uses the token text below.
    if (t[0] == '"' && !cur->redelivered) {
        const char *cs, *ce, *after;
        if (tok_quoted_span(cur, nullptr, &cs, &ce, &after) == 0) {
            out->assign(cs, static_cast<size_t>(ce - cs));
            return 0;
        }
    }
    out->assign(t + 1);
    return 0;
}

int32_t regex_match(tok_cursor* cur, char* result)
{
    std::string subject, pattern;
    if (regex_argument(cur, &subject) || regex_argument(cur, &pattern)) return err_rc(198);
    if (*tok_next(cur, tok_delims_word)) return err_rc(198);
    // Compiling waits until the whole line has been read, so a syntax error leaves the previous
    // match available to regex_subexp.
    if (int32_t rc = regex_prepare(pattern)) return rc;
    // The subject must reach its lasting place before the search, because the search records
    // pointers into the text it is given. Moving it afterwards could leave them pointing into a
    // dead local string.
    rx.subject = std::move(subject);
    rx.has_subject = true;
    const int hit = ovregexec(rx.prog, rx.subject.c_str());
    strcpy(result, hit ? "1" : "0");
    return 0;
}

int32_t regex_replace(tok_cursor* cur, char* result)
{
    std::string subject, pattern, replacement;
    if (regex_argument(cur, &subject) || regex_argument(cur, &pattern) || regex_argument(cur, &replacement))
        return err_rc(198);
    // Without a count one match is replaced. A negative count never reaches zero in the loop and
    // so replaces all matches.
    int64_t count = 1;
    const char* t = tok_next(cur, tok_delims_value);
    if (*t) {
        if (!text_read_integer(t, &count)) return err_rc(198);
        if (*tok_next(cur, tok_delims_value)) return err_rc(198);
    }
    // This returns before the pattern is compiled: a bad pattern goes unreported here, and the
    // last regexmatch stays usable.
    if (count == 0) {
        out_level_scope lv(OUT_TEXT);
        out_text("Setting count to zero prevents all ");
        out_text("substitutions.  Original string will");
        out_text(" be returned.\n");
        text_copy_cut(result, subject.data(), subject.size());
        return 0;
    }
    if (int32_t rc = regex_prepare(pattern)) return rc;
    // The searches below leave prog's pointers aimed at the local subject, which dies on return,
    // so regex_subexp must refuse until the next regexmatch.
    rx.has_subject = false;
    rx.subject.clear();

    // One byte less than text_copy_cut would keep, so the final copy never cuts; longer output
    // fails with 136 instead.
    const int64_t limit = static_cast<int64_t>(macrolen) - 2;
    std::string out;
    size_t pos = 0;
    const char* base = subject.c_str();
    // Each round searches only what follows the last match. With "banana", "an" and "AN", the
    // first round gives "bAN" and moves pos to 3; count 1 then ends with "bANana", while count -1
    // goes on to "bANANa".
    while (count != 0 && pos < subject.size()) {
        const char* rest = base + pos;
        if (!ovregexec(rx.prog, rest)) break;
        // Offsets are relative to rest and not to the whole subject, hence pos += end below.
        const size_t start = static_cast<size_t>(rx.prog->startp[0] - rest);
        const size_t end = static_cast<size_t>(rx.prog->endp[0] - rest);
        out.append(rest, start);
        // The replacement goes in literally; no references to subexpressions are expanded.
        out.append(replacement);
        pos += end;
        if (count > 0) --count;
        // An empty match replaced by nothing would be found again at the
        // same place for ever: pass one byte on instead.
        if (count < 0 && start == end && replacement.empty()) {
            if (pos < subject.size()) out.push_back(base[pos]);
            ++pos;
        }
        // Tested in every round, because an empty match with a non-empty replacement does not move
        // pos: with a negative count only this limit ends the loop.
        if (static_cast<int64_t>(out.size()) > limit) return err_rc(136);
    }
    // Tested before result is written, so an interrupted run returns the break code and no text.
    if (break_flag) return break_flag;
    // What follows the last match stays as it was; with no match at all
    // that is the whole subject.
    if (pos < subject.size()) out.append(base + pos);
    if (static_cast<int64_t>(out.size()) > limit) return err_rc(136);
    text_copy_cut(result, out.data(), out.size());
    return 0;
}

int32_t regex_subexp(tok_cursor* cur, char* result)
{
    const char* t = tok_next(cur, tok_delims_value);
    int64_t n;
    if (!text_read_integer(t, &n)) return err_rc(198);
    if (*tok_next(cur, tok_delims_value)) return err_rc(198);
    // Refused when nothing was matched yet, and also after a regexreplace that searched or a
    // pattern that failed to compile.
    if (!rx.prog || !rx.has_subject) {
        {
            out_level_scope lv(OUT_ERROR);
            out_text("a regular expression match function must be ");
            out_text("executed prior to retrieving a subexpression\n");
        }
        return err_required("regex");
    }
    // Number 0 is the whole match. A null pointer means the slot holds no text from the last
    // match, and it gets the same message as a number outside the table.
    if (n < 0 || n >= REGEX_NSUB || !rx.prog->startp[n] || !rx.prog->endp[n]) {
        out_level_scope lv(OUT_ERROR);
        out_text("subexpression ");
        out_text("out of range\n");
        out_text("invalid number, ");
        out_text("outside of allowed range\n");
        return 125;
    }
    // The text is read from rx.subject, which the pointers still refer to.
    text_copy_cut(result, rx.prog->startp[n], static_cast<size_t>(rx.prog->endp[n] - rx.prog->startp[n]));
    return 0;
}

// ---- Pieces -------------------------------------------------------------------------

// Bytes of the first n characters of text (len bytes): UTF-8 characters,
// or bytes with by_byte.
size_t prefix_bytes(const char* text, size_t len, int64_t n, bool by_byte)
{
    // n must not be negative; the caller passes a width of at least 2.
    if (by_byte) return static_cast<size_t>(n) < len ? static_cast<size_t>(n) : len;
    // A character is one byte plus the continuation bytes (10xxxxxx) after it. For "né x" and n =
    // 2 this gives 3 bytes, as "é" takes two.
    size_t i = 0;
    for (int64_t k = 0; k < n && i < len; ++k) {
        ++i;
        while (i < len && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

}  // namespace

// ---- Words --------------------------------------------------------------------------

int32_t mac_ext_word(tok_cursor* cur, char* result)
{
    const char* t = tok_next(cur, tok_delims_std);
    // 0 stands for "count", which takes no "of"; a typed number must be at least 1, so the two
    // cannot be confused.
    int64_t which = 0;
    if (!text_is(t, "count")) {
        if (!text_read_integer(t, &which) || which < 1) return err_rc(198);
        if (!text_is(tok_next(cur, tok_delims_std), "of")) return err_rc(198);
    }
    mlist words;
    if (int32_t rc = mlist_parse(&words, tok_rest(cur), 1)) return rc;
    if (which == 0) {
        snprintf(result, static_cast<size_t>(macrolen), "%d", words.count());
    } else if (which <= words.count()) {
        // Words count from 1: "2 of a b c" gives "b". A number past the last word is no error and
        // leaves the result empty.
        const std::string_view w = words.element[static_cast<size_t>(which - 1)];
        text_copy_cut(result, w.data(), w.size());
    }
    return 0;
}

// ---- Substitution -----------------------------------------------------------------

int32_t mac_ext_subinstr(tok_cursor* cur, char* result)
{
    char name[TEXT_NAME_BUF];
    if (int32_t rc = mac_ext_macname(cur, name)) return rc;
    const mac_scratch_scope scratch;
    char* from = mac_scratch_line();
    // The second line is asked for only if the first was had, so testing "to" alone covers both.
    char* to = from ? mac_scratch_line() : nullptr;
    if (!to) return 9710;
    // The search text must not be empty, but the replacement may be, which deletes the matches.
    if (mac_ext_quoted(cur, from) || mac_ext_quoted(cur, to) || !*from) return err_rc(198);

    bool all = false, word = false;
    // Empty means that no count was asked for.
    char count_name[TEXT_NAME_BUF] = "";
    const char* t = tok_next(cur, tok_delims_std);
    if (text_is(t, ",")) {
        while (*(t = tok_next(cur, tok_delims_std))) {
            if (tok_abbrev_match(t, "all", 3)) {
                all = true;
            } else if (tok_abbrev_match(t, "word", 1)) {
                word = true;
            } else if (tok_abbrev_match(t, "count", 1)) {
                if (!text_is(tok_next(cur, tok_delims_std), "(")) return err_rc(198);
                if (int32_t rc = mac_ext_macname(cur, count_name)) return rc;
                if (!text_is(tok_next(cur, tok_delims_std), ")")) return err_rc(198);
            } else {
                return err_not_allowed(t);
            }
        }
    } else if (*t) {
        return err_rc(198);
    }

    std::vector<char> value = mlist_value_copy(name);
    const char* text = value.data();
    const size_t text_len = strlen(text);
    const size_t from_len = strlen(from);
    const size_t to_len = strlen(to);
    std::string out;
    int64_t changes = 0;
    size_t i = 0;
    while (i < text_len) {
        // With word, a match must be bounded by blanks or the ends of the text, judged on the
        // original value and not on the output. Replacing "a" by "b" in "a ba a" with all and word
        // gives "b ba b" and 2 changes; without all, "b ba a" and 1.
        const bool can_start = text[i] == from[0] && (!word || i == 0 || text[i - 1] == ' ');
        if (can_start && (all || changes == 0) && text_len - i >= from_len &&
            memcmp(text + i, from, from_len) == 0 &&
            (!word || i + from_len == text_len || text[i + from_len] == ' ')) {
            out.append(to, to_len);
            i += from_len;
            ++changes;
            // The sum is the final length if nothing more were replaced. Each change shifts it by
            // to_len - from_len, so once it is too long, further changes cannot bring it back and
            // the loop can stop early.
            if (out.size() + (text_len - i) >= static_cast<size_t>(macrolen)) return err_rc(1000);
            continue;
        }
        out.push_back(text[i++]);
    }
    if (out.size() >= static_cast<size_t>(macrolen)) return err_rc(1000);
    memcpy(result, out.data(), out.size());
    result[out.size()] = 0;
    // Set only after the substitution succeeded, and set to "0" when nothing matched.
    if (count_name[0]) {
        char number[32];
        snprintf(number, sizeof number, "%lld", static_cast<long long>(changes));
        if (int32_t rc = mac_set(count_name, number)) return rc;
    }
    return 0;
}

// ---- Pieces -------------------------------------------------------------------------

int32_t mac_ext_piece(tok_cursor* cur, char* result)
{
    int64_t which, width;
    if (!text_read_integer(tok_next(cur, tok_delims_value), &which) || which < 1 || which > macrolen) return err_rc(198);
    if (!text_read_integer(tok_next(cur, tok_delims_value), &width) || width < 2 || width > macrolen) return err_rc(198);
    if (!text_is(tok_next(cur, tok_delims_std), "of")) return err_rc(198);
    const mac_scratch_scope scratch;
    char* text = mac_scratch_line();
    if (!text) return 9710;
    if (mac_ext_quoted(cur, text)) return err_rc(198);
    // Words are cut by default; if both break and nobreak are given, the last one counts.
    bool cut_words = true, by_byte = false;
    const char* t = tok_next(cur, tok_delims_std);
    if (text_is(t, ",")) {
        while (*(t = tok_next(cur, tok_delims_std))) {
            if (tok_abbrev_match(t, "nobreak", 3)) {
                cut_words = false;
            } else if (tok_abbrev_match(t, "break", 1)) {
                cut_words = true;
            } else if (tok_abbrev_match(t, "byte", 4)) {
                by_byte = true;
            } else {
                return err_rc(198);
            }
        }
    } else if (*t) {
        return err_rc(198);
    }

    // Greedy breaking at blanks: each piece takes as many whole words as
    // fit in width characters; a longer word is cut at width (or, without
    // break, makes a piece of its own).
    const size_t len = strlen(text);
    size_t pos = 0;
    // Pieces are built in order until the wanted one, since each start depends on the one before.
    // Width 6 on "the quick fox" gives "the", "quick", "fox". Every round takes at least one byte,
    // so the loop ends; a number past the last piece leaves the result empty.
    for (int64_t k = 1;; ++k) {
        while (pos < len && text[pos] == ' ') ++pos;
        if (pos >= len) return 0;
        const char* p = text + pos;
        const size_t rest = len - pos;
        size_t take = prefix_bytes(p, rest, width, by_byte);
        size_t piece;
        if (take >= rest) {
            piece = rest;
        } else if (p[take] == ' ') {
            piece = take;
        } else {
            // The cut falls inside a word: go back to just after the last blank. For "the qu|ick"
            // b stops at 4, so the piece is "the ". Zero means that the first word alone is wider
            // than the piece.
            size_t b = take;
            while (b > 0 && p[b - 1] != ' ') --b;
            if (b > 0) {
                piece = b;
            } else if (cut_words) {
                // Width 4 on "abcdefgh ij" gives "abcd", "efgh", "ij"; with nobreak it gives
                // "abcdefgh", "ij", the first wider than asked.
                piece = take;
            } else {
                piece = take;
                while (piece < rest && p[piece] != ' ') ++piece;
            }
        }
        // Trailing blanks are dropped from the text shown only; pos still moves by the full piece.
        size_t shown = piece;
        while (shown > 0 && p[shown - 1] == ' ') --shown;
        if (k == which) {
            text_copy_cut(result, p, shown);
            return 0;
        }
        pos += piece;
    }
}

// ---- Regular expressions --------------------------------------------------------------

int32_t mac_ext_regex(tok_cursor* cur, char* result, int kind)
{
    if (kind == 0) return regex_match(cur, result);
    if (kind == 1) return regex_replace(cur, result);
    // Every kind other than 0 and 1 lands here.
    return regex_subexp(cur, result);
}
