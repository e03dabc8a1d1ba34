/*
 * Evaluates the list functions of macros: the first word on the cursor selects a one-operand form,
 * a position search or an operator between two lists, and the answer is written as text into the
 * caller's buffer. An operand goes from tokens to a stored macro name, then to a copy of the
 * value, then to elements that are views into the list's own text. Union, intersection,
 * difference, inclusion and the === test cross off copies in a table of counts, so duplicates are
 * matched one for one. List results are built by one append routine that keeps the text shorter
 * than macrolen.
 */
#include "interp/macro/macro_list.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <cstring>
#include <new>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"

namespace {

// Accepted names are shorter than OBJ_NAME_MAX, so the longest stored local needs OBJ_NAME_MAX + 1
// bytes: the "_" prefix, the name and the NUL.
constexpr int LIST_NAME_BUF = OBJ_NAME_MAX + 2;

bool list_is(const char* t, const char* word) { return strcmp(t, word) == 0; }

// Multiset of element texts: how many still-unmatched copies of each text.
using text_counts = std::unordered_map<std::string_view, int32_t>;

// The keys are views into l.text, so the table must not outlive l, and l must not be parsed again
// while the table is in use.
text_counts count_elements(const mlist& l)
{
    text_counts counts;
    counts.reserve(static_cast<size_t>(l.count()) * 2 + 1);
    for (std::string_view e : l.element) ++counts[e];
    return counts;
}

// Takes one copy of e from the multiset; false when none is left.
bool take(text_counts& counts, std::string_view e)
{
    // A used-up text stays in the table with count 0, which therefore means the same as absent.
    // With "a a" counted, two calls for "a" succeed and the third fails.
    auto it = counts.find(e);
    if (it == counts.end() || it->second == 0) return false;
    --it->second;
    return true;
}

// Writes the listed elements (indices into l) with their quoting; silently
// keeps those that fit.
void write_elements(const mlist& l, const std::vector<int32_t>& which, char* result)
{
    int64_t pos = 0;
    for (int32_t i : which) {
        // An append that fails leaves the earlier text intact, and the loop stops there instead of
        // trying later, shorter elements: the result is always a leading part of the full one.
        // With no indices nothing is written at all, which relies on result being empty already.
        const int64_t n = mlist_append(result, pos, l.element[i], l.quote[i]);
        if (n < 0) break;
        pos = n;
    }
}

void write_all(const mlist& l, char* result)
{
    std::vector<int32_t> all(static_cast<size_t>(l.count()));
    std::iota(all.begin(), all.end(), 0);
    write_elements(l, all, result);
}

int32_t read_list(tok_cursor* cur, mlist* l)
{
    char name[LIST_NAME_BUF];
    if (int32_t rc = mlist_operand(cur, name)) return rc;
    std::vector<char> text = mlist_value_copy(name);
    // The temporary copy dies on return, which is harmless because the parse makes its own. Mark 1
    // on every element lets mlist_find see them all.
    return mlist_parse(l, text.data(), 1);
}

int32_t list_expect_end(tok_cursor* cur)
{
    // At the end of the input the token is an empty string, so a first character other than NUL
    // means surplus text.
    if (*tok_next(cur, tok_delims_std)) return err_rc(198);
    return 0;
}

void list_write_number(char* result, int64_t n) { snprintf(result, static_cast<size_t>(macrolen), "%lld", static_cast<long long>(n)); }

// The one-operand forms.
int32_t single(const char* fn, tok_cursor* cur, char* result)
{
    mlist a;
    if (int32_t rc = read_list(cur, &a)) return rc;
    if (int32_t rc = list_expect_end(cur)) return rc;
    std::vector<int32_t> keep;
    if (list_is(fn, "uniq") || list_is(fn, "dups")) {
        // Only "uniq" and "dups" get here, so the first letter tells them apart.
        const bool dups = fn[0] == 'd';
        std::unordered_map<std::string_view, bool> seen;
        seen.reserve(static_cast<size_t>(a.count()) * 2 + 1);
        for (int32_t i = 0; i < a.count(); ++i) {
            // emplace refuses a text it already holds, which marks a repeat. For "a b a a", uniq
            // keeps indices 0 and 1 and gives "a b"; dups keeps 2 and 3 and gives "a a".
            const bool earlier = !seen.emplace(a.element[i], true).second;
            if (earlier == dups) keep.push_back(i);
        }
        write_elements(a, keep, result);
    } else if (list_is(fn, "sort")) {
        keep.resize(static_cast<size_t>(a.count()));
        std::iota(keep.begin(), keep.end(), 0);
        // Indices are sorted rather than elements, so each element's quoting stays with it. The
        // comparison is by bytes: "10" comes before "9" and "B" before "a". Stability keeps equal
        // texts with different quoting in their original order.
        std::stable_sort(keep.begin(), keep.end(), [&](int32_t x, int32_t y) { return a.element[x] < a.element[y]; });
        write_elements(a, keep, result);
    } else if (list_is(fn, "sizeof")) {
        list_write_number(result, a.count());
    } else if (list_is(fn, "clean")) {
        for (int32_t i = 0; i < a.count(); ++i) {
            const std::string_view e = a.element[i];
            // The old quoting is replaced by what the text calls for: a text with a double quote
            // in it gets compound quotes, else one with a blank gets plain quotes, else it becomes
            // a bare word. The quote test comes first because a plain quoted string would end at
            // the inner quote.
            a.quote[i] = e.find('"') != std::string_view::npos ? 2 : e.find(' ') != std::string_view::npos ? 1 : 0;
        }
        write_all(a, result);
    } else {  // retokenize
        write_all(a, result);
    }
    return 0;
}

int32_t posof(tok_cursor* cur, char* result)
{
    const char* t = tok_next(cur, tok_delims_std);
    if (t[0] != '"') return err_rc(198);
    std::string wanted(t + 1);
    if (!list_is(tok_next(cur, tok_delims_std), "in")) return err_rc(198);
    mlist a;
    if (int32_t rc = read_list(cur, &a)) return rc;
    if (int32_t rc = list_expect_end(cur)) return rc;
    // Positions count from 1, so the -1 of a failed search becomes 0.
    list_write_number(result, mlist_find(&a, wanted) + 1);
    return 0;
}

enum class list_op { union_, intersect, minus, in, equal, same };

int32_t binary(tok_cursor* cur, char* result)
{
    mlist a, b;
    if (int32_t rc = read_list(cur, &a)) return rc;
    const char* t = tok_next(cur, tok_delims_std);
    list_op op;
    if (list_is(t, "|")) {
        op = list_op::union_;
    } else if (list_is(t, "&")) {
        op = list_op::intersect;
    } else if (list_is(t, "-")) {
        op = list_op::minus;
    } else if (list_is(t, "in")) {
        op = list_op::in;
    } else if (list_is(t, "==")) {
        op = list_op::equal;
        // The operator === arrives as the token "==" followed by "="; the peek decides without
        // consuming anything that belongs to the second operand.
        if (tok_peek(cur) == '=') {
            tok_next(cur, tok_delims_std);
            op = list_op::same;
        }
    } else {
        return err_rc(198);
    }
    if (int32_t rc = read_list(cur, &b)) return rc;
    if (int32_t rc = list_expect_end(cur)) return rc;

    switch (op) {
    case list_op::union_: {
        // Every element of A can answer for one equal element of B.
        text_counts unmatched = count_elements(a);
        int64_t pos = 0;
        for (int32_t i = 0; i < a.count(); ++i) {
            const int64_t n = mlist_append(result, pos, a.element[i], a.quote[i]);
            if (n < 0) break;
            pos = n;
        }
        for (int32_t i = 0; i < b.count(); ++i) {
            // A copy in B is dropped only against a copy in A not yet used. For A "a b" and B "a a
            // c" the first "a" of B is absorbed, and the result is "a b a c".
            if (take(unmatched, b.element[i])) continue;
            const int64_t n = mlist_append(result, pos, b.element[i], b.quote[i]);
            if (n < 0) {
                out_level_scope lv(OUT_ERROR);
                out_text("extended macro function list:  resulting macro too long\n");
                return 920;
            }
            pos = n;
        }
        return 0;
    }
    case list_op::intersect: {
        text_counts in_b = count_elements(b);
        std::vector<int32_t> keep;
        // Order and quoting come from A, and B limits the number of copies: "a a b" & "a" gives
        // "a".
        for (int32_t i = 0; i < a.count(); ++i)
            if (take(in_b, a.element[i])) keep.push_back(i);
        write_elements(a, keep, result);
        return 0;
    }
    case list_op::minus: {
        // Each element of B removes the last occurrence of its text in A
        // that is not yet removed: walking A from its end, the first copies
        // met are the ones removed.
        text_counts to_remove = count_elements(b);
        std::vector<uint8_t> removed(static_cast<size_t>(a.count()), 0);
        for (int32_t i = a.count() - 1; i >= 0; --i)
            if (take(to_remove, a.element[i])) removed[i] = 1;
        std::vector<int32_t> keep;
        // The second pass runs forward so that the survivors keep A's order. For "a b a" - "a" the
        // backward pass marks index 2, leaving "a b".
        for (int32_t i = 0; i < a.count(); ++i)
            if (!removed[i]) keep.push_back(i);
        write_elements(a, keep, result);
        return 0;
    }
    case list_op::in: {
        text_counts in_b = count_elements(b);
        bool all = true;
        // Inclusion respects the number of copies, so "a a" in "a" is 0. An empty A gives 1, as
        // the loop never runs.
        for (int32_t i = 0; i < a.count() && all; ++i) all = take(in_b, a.element[i]);
        list_write_number(result, all ? 1 : 0);
        return 0;
    }
    case list_op::equal: {
        bool same = a.count() == b.count();
        // Order matters here, unlike in the === form below; quoting does not. The counts are
        // compared first, so b is never indexed past its end.
        for (int32_t i = 0; i < a.count() && same; ++i) same = a.element[i] == b.element[i];
        list_write_number(result, same ? 1 : 0);
        return 0;
    }
    case list_op::same: {
        bool same = a.count() == b.count();
        if (same) {
            text_counts in_a = count_elements(a);
            // With equal sizes, each element of B claiming its own copy in A leaves no copy over,
            // so a check in the other direction is not needed.
            for (int32_t i = 0; i < b.count() && same; ++i) same = take(in_a, b.element[i]);
        }
        list_write_number(result, same ? 1 : 0);
        return 0;
    }
    }
    return 0;
}

}  // namespace

int32_t mlist_operand(tok_cursor* cur, char* name)
{
    const char* t = tok_next(cur, tok_delims_std);
    bool local = true;
    // These two words are taken as prefixes before anything else, so a macro of that name cannot
    // be given bare. With nothing after the prefix the token is empty and is refused below.
    if (list_is(t, "local") || list_is(t, "global")) {
        local = t[0] == 'l';
        t = tok_next(cur, tok_delims_std);
        if (list_is(t, "(")) {
            char inner[LIST_NAME_BUF];
            t = tok_next(cur, tok_delims_std);
            if (strlen(t) >= static_cast<size_t>(OBJ_NAME_MAX)) return syn_report_bad_name(t);
            // The token is copied aside before the cursor moves on to the closing parenthesis. The
            // length test above makes it fit in inner.
            strcpy(inner, t);
            if (!list_is(tok_next(cur, tok_delims_std), ")")) return err_rc(198);
            t = inner;
            if (!*t) return syn_report_bad_name(t);
            return mlist_store_name(t, local, name);
        }
    }
    if (!*t) return err_rc(198);
    return mlist_store_name(t, local, name);
}

int32_t mlist_store_name(const char* t, bool local, char* name)
{
    // The length must be tested before the copy, since name is a fixed buffer. The validity check
    // at the end sees the stored form, so name has already been written when it refuses.
    if (strlen(t) >= static_cast<size_t>(OBJ_NAME_MAX)) return syn_report_bad_name(t);
    if (local) {
        name[0] = '_';
        strcpy(name + 1, t);
    } else {
        strcpy(name, t);
    }
    return syn_check_name(name, 1);
}

std::vector<char> mlist_value_copy(const char* name)
{
    int32_t length = 0;
    const char* value = mac_find_len(name, &length);
    std::vector<char> copy;
    if (value && length > 0) {
        copy.resize(static_cast<size_t>(length));
        mac_value_copy(value, length, copy.data());
        // The last of the length bytes is set to NUL, so length is taken to include the
        // terminator. The empty case holds a single NUL, so the caller can always run strlen on
        // the data.
        copy.back() = 0;
    } else {
        copy.push_back(0);
    }
    return copy;
}

int32_t mlist_parse(mlist* list, const char* text, uint8_t mark)
{
    try {
        const size_t n = strlen(text);
        // The NUL is copied too, as the scan below stops on it. The elements will point into this
        // buffer, so it must not change or grow while they are in use.
        list->text.assign(text, text + n + 1);
        list->element.clear();
        list->quote.clear();
        const char* p = list->text.data();
        while (true) {
            while (*p == ' ') ++p;
            if (!*p) break;
            if (*p == '"') {
                const char* s = p + 1;
                const char* e = strchr(s, '"');
                // An unclosed string runs to the end of the text, and p then stays on the NUL so
                // the loop ends. No blank is needed after a closing quote: "a b"c gives the
                // elements a b and c.
                if (!e) e = s + strlen(s);
                list->element.emplace_back(s, static_cast<size_t>(e - s));
                list->quote.push_back(1);
                p = *e ? e + 1 : e;
            } else if (p[0] == '`' && p[1] == '"') {
                int depth = 0;
                const char* after = tok_compound_end(p, &depth);
                // At depth 0 the string was closed, and its two closing characters are left out of
                // the element; otherwise the element takes everything up to the end.
                const char* e = depth == 0 ? after - 2 : after;
                list->element.emplace_back(p + 2, static_cast<size_t>(e - (p + 2)));
                list->quote.push_back(2);
                p = after;
            } else {
                // A bare word ends only at a blank, so quotes inside it are ordinary characters:
                // x"y z" splits into x"y and z".
                const char* s = p;
                while (*p && *p != ' ') ++p;
                list->element.emplace_back(s, static_cast<size_t>(p - s));
                list->quote.push_back(0);
            }
        }
        list->mark.assign(list->element.size(), mark);
    } catch (const std::bad_alloc&) {
        // Clearing everything keeps the parallel vectors the same length even after a failure
        // halfway through.
        mlist_free(list);
        return err_rc(909);
    }
    return 0;
}

int32_t mlist_find(const mlist* list, std::string_view text)
{
    for (int32_t i = 0; i < list->count(); ++i)
        if (list->mark[i] && list->element[i] == text) return i;
    return -1;
}

int64_t mlist_append(char* result, int64_t pos, std::string_view element, int quote)
{
    const int64_t extra = quote == 1 ? 2 : quote == 2 ? 4 : 0;
    // The new length leaves out the NUL, hence the strict limit below. At pos 3, the element a b
    // in plain quotes needs 1 blank, 2 quotes and 3 characters, so end is 9.
    const int64_t end = pos + (pos > 0 ? 1 : 0) + extra + static_cast<int64_t>(element.size());
    if (end >= macrolen) return -1;
    char* p = result + pos;
    if (pos > 0) *p++ = ' ';
    if (quote == 1) *p++ = '"';
    if (quote == 2) {
        *p++ = '`';
        *p++ = '"';
    }
    memcpy(p, element.data(), element.size());
    p += element.size();
    if (quote == 1) *p++ = '"';
    if (quote == 2) {
        *p++ = '"';
        *p++ = '\'';
    }
    *p = 0;
    return end;
}

void mlist_free(mlist* list)
{
    list->text.clear();
    list->element.clear();
    list->quote.clear();
    list->mark.clear();
}

int32_t mac_list_function(tok_cursor* cur, char* result)
{
    // The forms write nothing for an empty selection, so the empty answer has to be in place
    // first.
    result[0] = 0;
    const char* t = tok_next(cur, tok_delims_std);
    static const char* const single_words[] = {"uniq", "dups", "sort", "sizeof", "clean"};
    for (const char* w : single_words)
        if (list_is(t, w)) {
            char fn[8];
            // The longest word, "sizeof", takes 7 of the 8 bytes with its NUL; a longer word needs
            // a larger buffer.
            strcpy(fn, w);
            return single(fn, cur, result);
        }
    if (tok_abbrev_match(t, "retokenize", 5)) return single("retokenize", cur, result);
    if (list_is(t, "posof")) return posof(cur, result);
    // The token was not a function word, so it goes back to be read as the left operand. A macro
    // named like a function word can still be a left operand when written with its prefix, as in
    // local uniq.
    tok_unget(cur);
    return binary(cur, result);
}
