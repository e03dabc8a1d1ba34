/*
 * Turns the tokens of a varlist into variable numbers in a syn_block, and shortens variable names
 * for display. syn_parse_varlist resets the block's list state, may hand over to a registered
 * factor-variable parser, and otherwise reads either existing variables or new ones that it
 * creates on the way. expand_names resolves an element without operators for both the block reader
 * and syn_varlist_into, passing each variable to a callback that stores it; operated elements go
 * to syn_parse_tsvar. Results are 0 or a return code, while lookups give a variable number or a
 * negated code. syn_name_abbrev shares the name table and syn_wild_match to find a short form that
 * still tells variables apart.
 */
#include "interp/syntax/varlist.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/memory.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "core/utf8.h"
#include "data/dataset.h"
#include "interp/hooks.h"
#include "interp/syntax/names.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"

namespace {

bool word_is(const char* t, const char* word) { return strcmp(t, word) == 0; }

bool ends_list(const char* t) { return syn_is_keyword_or_bracket(t); }

int32_t var_count() { return static_cast<int32_t>(ds_K); }

const char* variable_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// The name "(e)" marks a variable that lists must pass over: _all, ranges, wildcards and the
// implied full list leave it out. It still occupies a number, so var_count includes it.
bool is_hidden(int32_t v) { return word_is(variable_name(v), "(e)"); }

// The most elements a varlist holds: maxvar (the arrays have one slot
// more). A block of the parser's own storage sized before maxvar was raised
// grows to it first; arrays a caller lent the block bound it.
int32_t limit_of(syn_block* b)
{
    // One slot stays spare, so 2049 slots hold 2048 elements. With ds_maxvar at 5000, a lent block
    // of that size keeps the bound 2048, while an own block is enlarged to 5001 slots and returns
    // 5000.
    const int32_t held = b->vl_cap - 1;
    if (ds_maxvar <= 0) return held;
    const int64_t want = static_cast<int64_t>(ds_maxvar) + 1;
    if (want <= b->vl_cap) return static_cast<int32_t>(ds_maxvar);
    const bool own = b->owns_lists || (b->vl_vr && b->vl_vr == mem_vl_vr);
    // A failed enlargement is not an error here; the old bound applies and the add that exceeds it
    // reports 103. As the arrays may be enlarged in this call, use limit_of before indexing them,
    // as syn_varlist_add does.
    if (!own || syn_lists_reserve(b, static_cast<int32_t>(want))) return held;
    return static_cast<int32_t>(ds_maxvar);
}

// The last argument is 0 when abbreviations are allowed and 1 when the name must match in full.
// Callers negate a negative result to get the return code.
int32_t lookup_plain(const char* name) { return syn_var_find(name, 1, set_varabbrev ? 0 : 1); }

int32_t report_out_of_order()
{
    out_error("variables out of order\n");
    return 111;
}

// The byte length of the character at p, by the engine's one decoding rule
// (an invalid sequence is one unit); *valid tells which it was.
int char_len(const char* p, const char* end, bool* valid = nullptr)
{
    if (static_cast<unsigned char>(*p) < 0x80) {
        if (valid) *valid = true;
        return 1;
    }
    int32_t cp;
    // Decoding starts at offset 0, so the returned position is also the length. A negative code
    // point marks an invalid sequence, whose length is still used to step on.
    const long next = u8_next_general(reinterpret_cast<const unsigned char*>(p), end - p, 0, &cp);
    if (valid) *valid = cp >= 0;
    return static_cast<int>(next);
}

bool has_wildcard(const std::string& w) { return w.find_first_of("*?") != std::string::npos; }

// One element that names existing variables without operators: _all, a
// "~" abbreviation, a wildcard pattern, or a name with an optional range end
// after "-". Each variable goes to add (which returns a code).
template <class Add>
int32_t expand_names(tok_cursor* cur, const char* delims, const std::string& w, Add add)
{
    // The add callback may fail, for instance when the list is full; each loop in this function
    // stops at the first nonzero code and keeps what was already added.
    if (w == "_all") {
        for (int32_t v = 1; v <= var_count(); ++v)
            if (!is_hidden(v))
                if (int32_t rc = add(v)) return rc;
        return 0;
    }
    const bool tilde = w.find('~') != std::string::npos;
    const bool wild = has_wildcard(w);
    if (tilde && wild) {
        out_set_level(OUT_ERROR);
        out_text(w.c_str());
        out_text(":  may not combine ~ and *-or-? notation\n");
        return 198;
    }
    if (tilde) {
        // A "~" name must resolve to one variable, unlike a wildcard, which adds every match in
        // dataset order.
        const int32_t v = syn_var_lookup(w.c_str());
        return v < 0 ? -v : add(v);
    }
    if (wild) {
        bool any = false;
        const int32_t k = var_count();
        for (int32_t v = 1; v <= k; ++v) {
            const char* n = variable_name(v);
            if (!syn_wild_match(w.c_str(), static_cast<int32_t>(w.size()), n, static_cast<int32_t>(strlen(n))))
                continue;
            any = true;
            if (int32_t rc = add(v)) return rc;
        }
        // A pattern that matches no variable is an error and not an empty result.
        return any ? 0 : err_var_not_found(w.c_str());
    }
    const int32_t first = lookup_plain(w.c_str());
    if (first < 0) return -first;
    int32_t last = first;
    // A range follows the order of the variables in the dataset, not the alphabet: if the ends are
    // variables 3 and 6, then 3, 4, 5 and 6 are added. When the next token is not "-", it is given
    // back, since it starts the next element.
    if (word_is(tok_next(cur, delims), "-")) {
        last = lookup_plain(tok_next(cur, delims));
        if (last < 0) return -last;
        if (last < first) return report_out_of_order();
    } else {
        tok_unget(cur);
    }
    for (int32_t v = first; v <= last; ++v)
        if (v == first || !is_hidden(v))
            if (int32_t rc = add(v)) return rc;
    return 0;
}

// A time-series-operated element: the token is directly followed by "(" or
// holds "." after its first character.
bool operated(const tok_cursor* cur, const std::string& w)
{
    // The peek looks at the character right after the token just read, so this must run before
    // another token is taken. The search starts at position 1, so a word whose only dot comes
    // first is not taken as operated.
    return tok_peek(cur) == '(' || w.find('.', 1) != std::string::npos;
}

int32_t read_existing(tok_cursor* cur, syn_block* b)
{
    const char* delims = syn_varlist_delims();
    const char* first = tok_next(cur, delims);
    if (ends_list(first)) {
        // Without a typed list, the block gets every variable that is not hidden, but has_vl is
        // left alone here, so a typed list can be told from an implied one. A required varlist
        // still fails below, after the fill.
        if (b->sp_vl != SYN_REFUSED) {
            const int32_t k = var_count();
            limit_of(b);  // the arrays grow to maxvar + 1 where they can
            for (int32_t v = 1; v <= k && b->vl_n < b->vl_cap; ++v)
                if (!is_hidden(v)) {
                    b->vl_vr[b->vl_n] = v;
                    b->vl_rcp[b->vl_n++] = syn_vl_rec{nullptr, v};
                }
        }
        tok_unget(cur);
        if (b->sp_vl == SYN_REQUIRED) return err_required("varlist");
        return 0;
    }
    if (b->sp_vl == SYN_REFUSED) return err_not_allowed("varlist");
    std::string w = first;
    b->has_vl = 1;
    b->vl_n = 0;
    auto add = [b](int32_t v) { return syn_varlist_add(b, v); };
    bool in_group = false;
    for (;;) {
        // Storage types and _skip belong to lists of new variables, so they are refused before a
        // lookup could take them for names.
        if (syn_storage_type(w.c_str()) || w == "_skip") return err_not_allowed(w.c_str());
        if (w[0] == '#') return err_not_allowed("interactions");
        if (w == "(") {
            if (in_group) return err_not_allowed("(");
            in_group = true;
            // vl_grp holds element positions where groups begin and end. For "y (a b) (c)", y
            // makes vl_n 1, so entry 0 becomes 1; the closing parentheses set entry 1 to 3 and
            // entry 2 to 4. A zero entry means no start is noted yet, which is why
            // syn_parse_varlist clears the array.
            if (b->vl_grp[b->vl_ngrp] == 0) b->vl_grp[b->vl_ngrp] = b->vl_n;
        } else if (w == ")") {
            if (!in_group) return err_not_allowed(")");
            // Checked before the increment below, so the highest index written is SYN_MAX_GROUPS.
            if (b->vl_ngrp == SYN_MAX_GROUPS) return err_rc(198);
            in_group = false;
            b->vl_grp[++b->vl_ngrp] = b->vl_n;
        } else if (operated(cur, w)) {
            if (b->sp_ts == SYN_REFUSED) return err_rc(6104);
            if (int32_t rc = syn_parse_tsvar(cur, b)) return rc;
        } else {
            if (int32_t rc = expand_names(cur, delims, w, add)) return rc;
        }
        w = tok_next(cur, delims);
        if (ends_list(w.c_str())) break;
    }
    if (in_group) return err_rc(198);
    // Records the end of the list in the current entry. With no parentheses at all, entry 0
    // therefore holds the element count.
    b->vl_grp[b->vl_ngrp] = b->vl_n;
    // The token that ended the list goes back to the cursor, because the rest of the command is
    // parsed from it.
    tok_unget(cur);
    // Time settings are loaded once, after the whole list, and only if an operator record was
    // stored. Their failure, such as an undeclared time variable, becomes the result of the parse.
    if (b->ts_n) return syn_ts_settings();
    return 0;
}

// A name ending in digits: the part before them and their number.
bool split_numbered(const std::string& name, std::string* prefix, long* number)
{
    size_t i = name.size();
    while (i > 0 && isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
    // At most nine digits are accepted, which keeps the number below 1000000000 and so within a
    // 32-bit long. For "x12" the prefix is "x" and the number 12; a name with no trailing digit
    // fails.
    if (i == name.size() || name.size() - i > 9) return false;
    *prefix = name.substr(0, i);
    *number = strtol(name.c_str() + i, nullptr, 10);
    return true;
}

void attach_label(int32_t v, const std::string& label)
{
    // Labels lie in one flat array with a fixed-size slot per variable, indexed like the names. A
    // longer label is cut to the slot and still ends in a null.
    char* slot = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    snprintf(slot, DS_NAME_SIZE, "%s", label.c_str());
}

int32_t create(syn_block* b, const std::string& name, uint16_t type)
{
    if (int32_t rc = syn_newvar(name.c_str(), type)) return rc;
    // Relies on syn_newvar putting the new variable last, so that the count after the call is its
    // number.
    return syn_varlist_add(b, var_count());
}

// The storage type of a new variable named without a type of its own.
uint16_t default_type() { return set_type == ST_DOUBLE ? ST_DOUBLE : ST_FLOAT; }

int32_t read_new(tok_cursor* cur, syn_block* b)
{
    const char* delims = tok_delims_std;
    std::string w = tok_next(cur, delims);
    if (ends_list(w.c_str())) {
        tok_unget(cur);
        if (b->sp_vl == SYN_REQUIRED) return err_required("varlist");
        return 0;
    }
    if (b->sp_vl == SYN_REFUSED) return err_not_allowed("varlist");
    b->has_vl = 1;
    b->vl_n = 0;
    // Read once per list. A type word replaces this default for one name or for a parenthesised
    // group: in "int x y" x is int and y gets the default, while in "int(x y) z" both x and y are
    // int.
    const uint16_t dflt = default_type();
    uint16_t group_type = 0, type = dflt;
    for (;;) {
        if (uint16_t t = syn_storage_type(w.c_str())) {
            // Inside a typed group a second type word is refused, so groups cannot nest.
            if (group_type) return err_not_allowed(w.c_str());
            if (word_is(tok_next(cur, delims), "(")) {
                group_type = type = t;
            } else {
                tok_unget(cur);
                type = t;
            }
        } else if (w == ")") {
            if (!group_type) return err_not_allowed(")");
            group_type = 0;
            type = dflt;
        } else if (w == "_all") {
            return err_not_allowed("_all");
        } else if (w == "_skip") {
            if (!b->sp_skip) return err_not_allowed("_skip");
            long n = 1;
            if (word_is(tok_next(cur, delims), "(")) {
                double x;
                // The tests run in order and stop at the first failure, so the ")" is read only
                // after a whole number from 1 to 2147483647. That range also makes the cast below
                // exact.
                if (syn_str_to_num(tok_next(cur, delims), &x, 0) || x < 1 || x != std::floor(x) || x > 2147483647.0 ||
                    !word_is(tok_next(cur, delims), ")"))
                    return err_rc(198);
                n = static_cast<long>(x);
            } else {
                tok_unget(cur);
            }
            for (long i = 0; i < n; ++i) {
                // Tested for every placeholder, so a huge count ends with 103 when the list is
                // full instead of writing past the arrays. The number -1 marks a position that has
                // no variable.
                if (b->vl_n >= limit_of(b)) return err_rc(103);
                b->vl_vr[b->vl_n] = -1;
                b->vl_rcp[b->vl_n++] = syn_vl_rec{nullptr, -1};
            }
        } else if (w[0] == '-') {
            return err_rc(198);
        } else {
            // Noted before anything is created: first up to the count afterwards is exactly what
            // this element made, and the label loop below relies on it.
            const int32_t first = var_count() + 1;
            if (int32_t rc = create(b, w, type)) return rc;
            bool range = false;
            if (word_is(tok_next(cur, delims), "-")) {
                range = true;
                const std::string end = tok_next(cur, delims);
                std::string p1, p2;
                long n1, n2;
                // Both ends need the same prefix and a rising number. For "x1-x3", x1 already
                // exists at this point, and the loop creates x2 and x3 with the same type.
                if (!split_numbered(w, &p1, &n1) || !split_numbered(end, &p2, &n2) || p1 != p2 || n2 <= n1)
                    return err_rc(198);
                for (long n = n1 + 1; n <= n2; ++n)
                    if (int32_t rc = create(b, p1 + std::to_string(n), type)) return rc;
            } else {
                tok_unget(cur);
            }
            if (word_is(tok_next(cur, delims), ":")) {
                const std::string label = tok_next(cur, delims);
                if (syn_check_name(label.c_str(), 1)) return 198;
                if (!range && !ds_is_numeric(ds_typ[first - 1])) return err_rc(181);
                for (int32_t v = first; v <= var_count(); ++v) attach_label(v, label);
            } else {
                tok_unget(cur);
            }
        }
        // A type word applies to the next name only, unless it opened a group.
        if (!syn_storage_type(w.c_str())) type = group_type ? group_type : dflt;
        w = tok_next(cur, delims);
        if (ends_list(w.c_str())) break;
    }
    if (group_type) return err_rc(198);
    b->vl_grp[b->vl_ngrp] = b->vl_n;
    tok_unget(cur);
    return 0;
}

// ---- The display abbreviation -----------------------------------------------------------

// The variables in memory, as name texts, for the uniqueness tests.
struct name_table {
    // A copy of the names taken when the table is built. The abbreviators build it only once they
    // know that the name does not fit, because it reads every variable.
    std::vector<std::string> names;
    name_table()
    {
        const int32_t k = var_count();
        names.reserve(static_cast<size_t>(k));
        for (int32_t v = 1; v <= k; ++v) names.emplace_back(variable_name(v));
    }
    // At most one variable begins with prefix, ends with suffix and is at
    // least as long as both.
    bool unique(const std::string& prefix, const std::string& suffix) const
    {
        int count = 0;
        for (const std::string& n : names) {
            // Stops prefix and suffix from overlapping, so "abc" does not match "ab" with "bc",
            // and keeps the subtraction below from wrapping. The name being shortened normally
            // counts as the one match allowed.
            if (n.size() < prefix.size() + suffix.size()) continue;
            if (n.compare(0, prefix.size(), prefix) != 0) continue;
            if (n.compare(n.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
            if (++count > 1) return false;
        }
        return true;
    }
};

std::string joined(const std::string& prefix, const std::string& suffix) { return prefix + "~" + suffix; }

// Byte-wise (every character one column).
std::string abbrev_bytes(const std::string& whole, int w)
{
    const std::string s = whole.substr(0, std::min<size_t>(whole.size(), 32));
    const int n = static_cast<int>(s.size());
    if (n <= w) return s;
    const name_table t;

    // A run of trailing digits (which often tells variables apart) kept whole.
    if (isdigit(static_cast<unsigned char>(s[n - 2]))) {
        int p = n - 2;
        while (p >= 0 && isdigit(static_cast<unsigned char>(s[p]))) --p;
        const std::string suffix = s.substr(static_cast<size_t>(p + 1));
        const int plen = w - 1 - static_cast<int>(suffix.size());
        if (plen > 0 && t.unique(s.substr(0, static_cast<size_t>(plen)), suffix))
            return joined(s.substr(0, static_cast<size_t>(plen)), suffix);
    }
    // Moves one character at a time from the front to the end, keeping the width at w. With
    // weight_male and weight_female and w 8, the suffixes "e", "le", "ale" and "male" fit both
    // names; "we" with "_male" fits one, giving "we~_male".
    for (int plen = w - 2, slen = 1; plen >= 1; --plen, ++slen) {
        const std::string prefix = s.substr(0, static_cast<size_t>(plen));
        const std::string suffix = s.substr(static_cast<size_t>(n - slen));
        if (t.unique(prefix, suffix)) return joined(prefix, suffix);
    }
    // The part after the beginning shared with another variable.
    int e = 0;
    bool shared = false;
    for (const std::string& o : t.names) {
        if (o == s || o.empty() || o[0] != s[0]) continue;
        shared = true;
        int c = 0;
        while (c < n && c < static_cast<int>(o.size()) && o[c] == s[c]) ++c;
        e = std::max(e, c);
    }
    // e is the longest beginning shared with another variable. The test leaves at least one
    // character out on each side of the middle piece, so both marks stand for something: with w 8,
    // e 6 and n 12, characters 6 to 9 are kept, 10 is dropped and 11 is the last.
    if (shared && e > 1 && w - 4 < (n - 1) - e) {
        // Built with "*" so that syn_wild_match can test it against the other names; the marks
        // turn into "~" once no clash is found. The length is 1 + 1 + (w - 4) + 1 + 1, which is w.
        const std::string candidate =
            std::string(1, s[0]) + "*" + s.substr(static_cast<size_t>(e), static_cast<size_t>(w - 4)) + "*" + s[n - 1];
        bool clash = false;
        for (const std::string& o : t.names) {
            if (o == s || o.empty() || o[0] != s[0] || o.back() != s[n - 1]) continue;
            if (syn_wild_match(candidate.c_str(), static_cast<int32_t>(candidate.size()), o.c_str(),
                               static_cast<int32_t>(o.size()))) {
                clash = true;
                break;
            }
        }
        if (!clash) {
            std::string r = candidate;
            std::replace(r.begin(), r.end(), '*', '~');
            return r;
        }
    }
    const std::string head = s.substr(0, static_cast<size_t>(w - 1));
    if (t.unique(head, "")) return head + "~";
    const std::string tail = s.substr(static_cast<size_t>(n - (w - 1)));
    if (t.unique("", tail)) return "~" + tail;
    // The last resort still fits w but does not promise to be unique; the two dots in place of "~"
    // show this.
    return s.substr(0, static_cast<size_t>(w - 2)) + "..";
}

// One character of a name: its byte offset, its length in bytes and the columns it takes on
// screen. Offsets and lengths cut the text, while columns decide what fits.
struct u8char {
    size_t at, len;
    int cols;
};

// The characters of a valid UTF-8 text, or false.
bool split_chars(const std::string& s, std::vector<u8char>* out)
{
    const char* p = s.c_str();
    const char* end = p + s.size();
    for (const char* q = p; q < end;) {
        bool valid;
        const int len = char_len(q, end, &valid);
        // Invalid bytes make the whole split fail, and the caller then falls back to the byte-wise
        // abbreviation.
        if (!valid) return false;
        out->push_back(u8char{static_cast<size_t>(q - p), static_cast<size_t>(len), u8_display_width(q, len)});
        q += len;
    }
    return true;
}

// In display columns, for names with characters beyond ASCII.
std::string abbrev_columns(const std::string& s, const std::vector<u8char>& all, int w)
{
    const std::vector<u8char> c(all.begin(), all.begin() + std::min<size_t>(all.size(), 32));
    const size_t nc = c.size();
    const std::string cut = s.substr(0, c.back().at + c.back().len);
    int total = 0;
    for (const u8char& ch : c) total += ch.cols;
    // The text must not be empty, as c.back() is used above. Returning for a single character also
    // guarantees the second-last character that the digit test reads.
    if (total <= w || nc == 1) return cut;
    const name_table t;

    // The bytes of the first chars characters, and of the last ones.
    auto head = [&](size_t chars) { return cut.substr(0, chars ? c[chars - 1].at + c[chars - 1].len : 0); };
    // Needs at least one character: with 0 the index would be one past the end, so the last
    // fallback tests its count before calling this.
    auto tail = [&](size_t chars) { return cut.substr(c[nc - chars].at); };
    auto cols_of_tail = [&](size_t chars) {
        int sum = 0;
        for (size_t i = nc - chars; i < nc; ++i) sum += c[i].cols;
        return sum;
    };
    // The most leading characters that fit cols columns.
    auto head_fitting = [&](int cols) {
        size_t k = 0;
        // Wide characters can leave a column unused: with 5 columns free and characters of 2
        // columns, two are taken and the result is one column short of the limit.
        for (int used = 0; k < nc && used + c[k].cols <= cols; ++k) used += c[k].cols;
        return k;
    };
    auto try_suffix = [&](size_t chars, std::string* out) {
        const int sw = cols_of_tail(chars);
        if (sw >= w) return false;
        // The 1 taken off is the column of the "~". With w 8 and a suffix of 3 columns, the prefix
        // may use 4.
        const size_t pk = head_fitting(w - sw - 1);
        if (pk == 0 || pk + chars > nc) return false;
        const std::string prefix = head(pk), suffix = tail(chars);
        if (!t.unique(prefix, suffix)) return false;
        *out = joined(prefix, suffix);
        return true;
    };

    std::string r;
    auto is_digit_char = [&](size_t i) { return c[i].len == 1 && isdigit(static_cast<unsigned char>(cut[c[i].at])); };
    if (is_digit_char(nc - 1) && c[nc - 2].len == 1) {
        // Counts the digits at the end so that they stay together as one suffix. A name made
        // wholly of digits is left to the general loop, since no prefix would remain.
        size_t digits = 0;
        while (digits < nc && is_digit_char(nc - 1 - digits)) ++digits;
        if (digits < nc && try_suffix(digits, &r)) return r;
    }
    for (size_t chars = 1; chars < nc; ++chars)
        if (try_suffix(chars, &r)) return r;
    const std::string prefix = head(head_fitting(w - 1));
    if (t.unique(prefix, "")) return prefix + "~";
    size_t k = 0;
    for (int used = 0; k < nc && used + c[nc - 1 - k].cols <= w - 1; ++k) used += c[nc - 1 - k].cols;
    const std::string suffix = k ? tail(k) : std::string();
    if (t.unique("", suffix)) return "~" + suffix;
    return head(head_fitting(w - 2)) + "..";
}

}  // namespace

// ---- Interfaces ---------------------------------------------------------------------------

const char* syn_varlist_delims()
{
    static char set[64];
    // Built on the first call and reused. With "~", "?" and "*" taken out of the delimiters, a
    // pattern such as "inc*" arrives as one token. The reader of new variables uses the standard
    // set instead.
    if (!set[0]) {
        char* d = set;
        for (const char* s = tok_delims_std; *s; ++s)
            if (*s != '~' && *s != '?' && *s != '*') *d++ = *s;
        *d = 0;
    }
    return set;
}

int32_t syn_varlist_add(syn_block* b, int32_t var)
{
    // limit_of comes first because it may enlarge the arrays written below. The record's null
    // operator pointer marks a plain element.
    if (b->vl_n >= limit_of(b)) return err_rc(103);
    b->vl_vr[b->vl_n] = var;
    b->vl_rcp[b->vl_n] = syn_vl_rec{nullptr, var};
    ++b->vl_n;
    return 0;
}

int32_t syn_parse_varlist(tok_cursor* cur, syn_block* b, int32_t /*visible*/)
{
    b->fvtab = nullptr;
    b->ts_n = 0;
    b->vl_ngrp = 0;
    memset(b->vl_grp, 0, sizeof b->vl_grp);
    b->vl_n = 0;
    // The factor-variable parser is tried for existing variables if the command allows it and one
    // is registered. has_vl tells afterwards whether it read a list; it is not reset here, so it
    // must be clear on entry.
    if (b->sp_fv == 1 && b->vl_exist && b->sp_vl != SYN_REFUSED && syn_fv_svc.parse) {
        if (int32_t rc = syn_fv_svc.parse(cur, b)) return rc;
        if (b->has_vl) return 0;
        // An empty list, as the plain reader takes it.
    }
    return b->vl_exist ? read_existing(cur, b) : read_new(cur, b);
}

int32_t syn_var_lookup(const char* name)
{
    if (!strchr(name, '~')) return lookup_plain(name);
    const size_t len = strlen(name);
    if (len > 128) return -err_var_not_found(name);
    // Each "~" stands for any run of characters.
    std::string pattern(name);
    std::replace(pattern.begin(), pattern.end(), '~', '*');
    int32_t found = 0;
    const int32_t k = var_count();
    for (int32_t v = 1; v <= k; ++v) {
        const char* n = variable_name(v);
        if (!syn_wild_match(pattern.c_str(), static_cast<int32_t>(pattern.size()), n, static_cast<int32_t>(strlen(n))))
            continue;
        // The scan goes on after the first match, because a second one makes the name ambiguous.
        // Hidden variables cannot match, as syn_wild_match rejects them.
        if (found) return -err_ambiguous_abbrev(name);
        found = v;
    }
    return found ? found : -err_var_not_found(name);
}

int32_t syn_varlist_into(tok_cursor* cur, int32_t* out, int32_t* count, int32_t capacity, char end)
{
    *count = 0;
    const char* delims = syn_varlist_delims();
    auto add = [&](int32_t v) {
        // The caller's array is bounded by capacity, not by maxvar. On an error, count still says
        // how many numbers were stored.
        if (*count >= capacity) return err_rc(103);
        out[(*count)++] = v;
        return 0;
    };
    for (;;) {
        const std::string w = tok_next(cur, delims);
        if (w.empty()) return 0;
        // Tested before the keyword and bracket check, so that the caller's closing character may
        // itself be a bracket. It is given back for the caller to consume.
        if (end && w.size() == 1 && w[0] == end) {
            tok_unget(cur);
            return 0;
        }
        if (syn_storage_type(w.c_str()) || w == "_skip") return err_not_allowed(w.c_str());
        if (syn_is_keyword_or_bracket(w.c_str())) {
            out_set_level(OUT_ERROR);
            out_text(w.c_str());
            out_text(" is invalid variable name\n");
            return 198;
        }
        if (w.find('.') != std::string::npos) return err_rc(6104);
        if (int32_t rc = expand_names(cur, delims, w, add)) return rc;
    }
}

bool syn_wild_match(const char* pattern, int32_t pattern_len, const char* name, int32_t name_len)
{
    if (name_len == 3 && memcmp(name, "(e)", 3) == 0) return false;
    // Identical texts match at once, without walking the pattern.
    if (pattern_len == name_len && memcmp(pattern, name, static_cast<size_t>(name_len)) == 0) return true;
    const char *p = pattern, *pe = pattern + pattern_len;
    const char *n = name, *ne = name + name_len;
    // The last "*" seen and where its run ends in the name: on a mismatch
    // the run grows by one character and the rest is tried again.
    const char *star_p = nullptr, *star_n = nullptr;
    while (n < ne) {
        if (p < pe && *p == '*') {
            star_p = ++p;
            star_n = n;
        } else if (p < pe && *p == '?') {
            ++p;
            // "?" takes a whole character, however many bytes it has, whereas literal text is
            // compared byte by byte.
            n += char_len(n, ne);
        } else if (p < pe && *p == *n) {
            ++p;
            ++n;
        } else if (star_p) {
            // Only the latest "*" needs to be retried. For "a*b" against "axbxb", the first b
            // matches but name text remains, so the run grows until the final b ends both texts.
            // Growing by whole characters keeps the retry from starting inside one.
            star_n += char_len(star_n, ne);
            n = star_n;
            p = star_p;
        } else {
            return false;
        }
    }
    while (p < pe && *p == '*') ++p;
    // The name is used up here, so the match holds only if nothing but "*" was left in the
    // pattern.
    return p == pe;
}

const char* syn_name_abbrev(const char* name, int32_t width)
{
    // A static buffer, so the next call overwrites the text; copy it if two abbreviations are
    // needed together.
    static char result[129];
    // A width below 5 is raised to 5, so the result can be wider than asked; one above 32 is
    // lowered to 32. The byte-wise abbreviator depends on the lower bound, as it subtracts up to 4
    // from the width.
    const int w = std::clamp(width, 5, 32);
    const std::string s(name, strnlen(name, 128));
    std::string r;
    bool ascii = true;
    for (unsigned char ch : s)
        if (ch >= 0x80) ascii = false;
    std::vector<u8char> chars;
    if (!ascii && split_chars(s, &chars) && !chars.empty()) {
        const size_t n = std::min<size_t>(chars.size(), 32);
        if (chars[n - 1].at + chars[n - 1].len < 129) {
            r = abbrev_columns(s, chars, w);
            snprintf(result, sizeof result, "%s", r.c_str());
            return result;
        }
    }
    r = abbrev_bytes(s, w);
    snprintf(result, sizeof result, "%s", r.c_str());
    return result;
}
