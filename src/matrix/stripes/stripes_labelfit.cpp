/*
 * Shortens, cuts and wraps label text to a width in display columns, and builds the texts of
 * factor levels and contrasts. ms_cols and ms_cut_cols do the measuring and cutting that the
 * fitting functions rest on. The wrappers set a final separator aside, work on the remaining text
 * and put the separator back on the last line. They append to the caller's list and return 0 or
 * 909, and lines appended before a 909 stay in the list. Contrast labels are put together from a
 * left and a right text, then either padded into one line or passed to the wrappers.
 */
#include "matrix/stripes/stripes_labelfit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/utf8.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "interp/syntax/names.h"
#include "interp/syntax/varlist.h"

namespace {

// Code points of a text (invalid bytes count one each).
int lbl_chars(const std::string& t)
{
    int n = 0;
    for (unsigned char c : t) n += (c & 0xC0) != 0x80;
    return n;
}

// The last n columns of a text.
std::string lbl_tail_cols(const std::string& t, int n)
{
    // Walks back one character at a time, stepping over UTF-8 continuation bytes, and measures the
    // whole tail at each step. When a two-column character would straddle the limit, the tail
    // comes out one column short of n.
    size_t at = t.size();
    while (at > 0) {
        size_t p = at - 1;
        while (p > 0 && (static_cast<unsigned char>(t[p]) & 0xC0) == 0x80) --p;
        if (ms_cols(t.substr(p)) > n) break;
        at = p;
    }
    return t.substr(at);
}

bool lbl_is_sep(char c) { return c == '#' || c == ')' || c == '*' || c == '@' || c == '|'; }

// A label without its final separator (which goes back on the last line).
char lbl_take_sep(std::string* t)
{
    // Returning 0 means no separator was found and the text is untouched, so callers can test the
    // result as a flag.
    if (t->empty() || !lbl_is_sep(t->back())) return 0;
    const char c = t->back();
    t->pop_back();
    return c;
}

std::string lbl_one_line(std::string t, int w, char sep)
{
    // A ")" is counted inside the w columns, so the text gets one column less. Other separators
    // are added after the fitted text: "abc" with "#" at w = 3 gives "abc#", four columns wide.
    ms_fit_text(t, sep == ')' ? w - 1 : w);
    if (sep) t += sep;
    return t;
}

std::vector<std::string> lbl_words(const std::string& t)
{
    // Runs of blanks count as one gap, and blanks at either end yield no word. Text put together
    // again by lbl_join therefore has single blanks whatever the label had.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && t[i] == ' ') ++i;
        size_t j = i;
        while (j < t.size() && t[j] != ' ') ++j;
        if (j > i) words.push_back(t.substr(i, j - i));
        i = j;
    }
    return words;
}

std::string lbl_join(const std::vector<std::string>& w, size_t from)
{
    // A from at or past the end gives an empty text, which ms_wrap_word relies on when it measures
    // the rest after the last word was taken.
    std::string out;
    for (size_t i = from; i < w.size(); ++i) {
        if (i > from) out += ' ';
        out += w[i];
    }
    return out;
}

// Whole words from *from that fit n columns (a first word wider than n is
// cut, its rest left as the next word).
std::string lbl_take_words(std::vector<std::string>* words, size_t* from, int n)
{
    std::string line;
    std::vector<std::string>& w = *words;
    while (*from < w.size()) {
        const std::string next = line.empty() ? w[*from] : line + " " + w[*from];
        if (ms_cols(next) <= n) {
            line = next;
            ++*from;
            continue;
        }
        // Cutting changes the caller's word list and leaves *from where it is. With n = 4 and the
        // words "abcdef", "gh" the line is "abcd", the first word becomes "ef" and is taken next.
        // An empty result means that not even one character fitted.
        if (line.empty()) {
            line = ms_cut_cols(w[*from], n);
            w[*from] = w[*from].substr(line.size());
        }
        break;
    }
    return line;
}

const char* const k_degrees[] = {"linear", "quadratic", "cubic", "quartic", "quintic",
                                 "sextic", "septic",    "octic", "nonic"};

int lbl_digits(int32_t v)
{
    // Negative values count as one digit here, without room for a sign.
    if (v < 10) return 1;
    return static_cast<int>(std::to_string(v).size());
}

}  // namespace

int ms_cols(const std::string& text) { return u8_display_width(text.data(), static_cast<long>(text.size())); }

std::string ms_cut_cols(const std::string& text, int n)
{
    if (n <= 0) return "";
    const long b = u8_cols_to_bytes(text.data(), static_cast<long>(text.size()), n, 0);
    // The clamp keeps the byte count inside the text, so substr gets a valid length whatever the
    // conversion returns.
    return text.substr(0, static_cast<size_t>(std::clamp<long>(b, 0, static_cast<long>(text.size()))));
}

std::string ms_abbrev(const std::string& name, int w)
{
    if (ms_cols(name) <= w) return name;
    // Names without a blank go to the name abbreviator for widths 5 to 31. Otherwise the text is
    // cut at w - 1 and "~" takes the last column: "my label text" at 8 gives "my labe~". At a
    // width of 1 or less there is no room for the mark, so the text is just cut.
    if (w >= 5 && w < 32 && name.find(' ') == std::string::npos) return syn_name_abbrev(name.c_str(), w);
    if (w <= 1) return ms_cut_cols(name, w);
    return ms_cut_cols(name, w - 1) + "~";
}

std::string ms_level_text(int32_t level, const vl_set* set, int width, bool* labelled)
{
    // Cleared first, so the flag is also right when there is no set or the set has no label for
    // this level.
    if (labelled) *labelled = false;
    if (set) {
        char buf[33000];
        if (vl_label_of(set, buf, -1, sizeof buf, static_cast<double>(level))) {
            if (labelled) *labelled = true;
            return buf;
        }
    }
    // Padding applies to numbers alone; a label was returned above at its own length. Level 3 at
    // width 2 gives " 3".
    std::string t = std::to_string(level);
    if (width > 0 && static_cast<int>(t.size()) < width) t.insert(0, static_cast<size_t>(width) - t.size(), ' ');
    return t;
}

const vl_set* ms_vlabel_for(const char* var, int summary)
{
    if (!var || !*var) return nullptr;
    if (summary) {
        // Variable numbers start at 1, so 0 and below mean not found. The label-set names lie in
        // one block of DS_NAME_SIZE bytes each, hence the v - 1 in the offset; an empty name means
        // the variable has no set.
        const int32_t v = syn_var_find(var, 11, set_varabbrev ? 0 : 1);
        if (v < 1 || static_cast<uint32_t>(v) > ds_K) return nullptr;
        const char* set_name = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        return *set_name ? vl_find(set_name) : nullptr;
    }
    return static_cast<const vl_set*>(obj_find_plain(var, RES_K_EST_VLABEL));
}

std::string& ms_trunc_dots(std::string& text, int n)
{
    if (ms_cols(text) <= n) return text;
    // The dots count within n, so two columns of text give way to them: "abcdefgh" at 5 gives
    // "abc..".
    text = ms_cut_cols(text, n - 2) + "..";
    return text;
}

std::string& ms_fit_text(std::string& text, int n)
{
    // The parenthesis and the final mark are taken off before the text is judged and shortened,
    // then put back, so they survive the cut. "(abcdefghij klm)" at 10 leaves 8 columns for the
    // inside, which becomes "abcdef..", and the result "(abcdef..)" is 10 wide again.
    const bool paren = !text.empty() && text[0] == '(';
    std::string core = paren ? text.substr(1) : text;
    char fin = 0;
    if (!core.empty() && (core.back() == ')' || core.back() == '#')) {
        fin = core.back();
        core.pop_back();
    }
    const int w = n - (paren ? 1 : 0) - (fin ? 1 : 0);
    if (core.find(' ') != std::string::npos || lbl_chars(core) > 32)
        ms_trunc_dots(core, w);
    else
        core = ms_abbrev(core, w);
    text = (paren ? "(" : "") + core;
    if (fin) text += fin;
    return text;
}

int32_t ms_wrap_width(const std::string& label, int w, int k, ms_lines* lines)
{
    if (w < 1) return 909;
    w = std::min(w, 32000);
    std::string t = label;
    const char sep = lbl_take_sep(&t);
    // Without further lines allowed, or when the text fits already, the label stays one line and
    // lbl_one_line does the shortening.
    if (k <= 0 || ms_cols(t) <= w) {
        lines->push_back(lbl_one_line(t, w, sep));
        return 0;
    }
    // The last line must also hold a ")", so the test for being finished uses this narrower width
    // while full lines use w.
    const int last_w = sep == ')' ? w - 1 : w;
    int made = 0;
    while (true) {
        // At most k full lines are cut before the last one, which makes k + 1 lines in total.
        if (made == k || ms_cols(t) <= last_w) {
            if (ms_cols(t) > last_w) t = lbl_tail_cols(t, last_w);
            lines->push_back(lbl_one_line(t, w, sep));
            return 0;
        }
        std::string line = ms_cut_cols(t, w);
        // A two-column character cannot be cut to one column. Without this return the text would
        // never get shorter and the loop would not end.
        if (line.empty()) return 909;
        std::string rest = t.substr(line.size());
        // When the rest will not fit on the one line left, its middle is dropped and its end kept.
        // "abcdefghij" with w = 4 and k = 1 gives "ab.." and "ghij"; with k = 2 nothing is lost
        // and the lines are "abcd", "efgh" and "ij".
        if (made + 1 == k && ms_cols(rest) > last_w) {
            // The last full line says that text was left out.
            line = ms_cut_cols(t, w - 2) + "..";
            rest = lbl_tail_cols(rest, last_w);
        }
        lines->push_back(line);
        ++made;
        t = rest;
    }
}

int32_t ms_wrap_word(const std::string& label, int w, int k, ms_lines* lines)
{
    if (w < 1) return 909;
    std::string t = label;
    const char sep = lbl_take_sep(&t);
    // A text without blanks has nowhere to break, so it is shortened to one line even when k
    // allows more.
    if (k <= 0 || t.find(' ') == std::string::npos || ms_cols(t) <= w) {
        lines->push_back(lbl_one_line(t, w, sep));
        return 0;
    }
    const int last_w = sep == ')' ? w - 1 : w;
    std::vector<std::string> words = lbl_words(t);
    size_t at = 0;
    int made = 0;
    while (at < words.size()) {
        if (made == k || ms_cols(lbl_join(words, at)) <= last_w) {
            lines->push_back(lbl_one_line(lbl_join(words, at), w, sep));
            return 0;
        }
        const size_t start = at;
        // lbl_take_words may split a word inside the list. The copy lets the shorter retry below
        // start again from the uncut words.
        const std::vector<std::string> before = words;
        std::string line = lbl_take_words(&words, &at, w);
        if (line.empty()) return 909;
        // With w = 7 and k = 1, "one two three four" first yields "one two", but "three four" is
        // too wide for the last line. The retry at 5 columns gives "one..", then words are dropped
        // until "four" is left. At least one word stays, and lbl_one_line shortens it if it is
        // still too wide.
        if (made + 1 == k && ms_cols(lbl_join(words, at)) > last_w) {
            words = before;
            at = start;
            line = lbl_take_words(&words, &at, w - 2) + "..";
            // Words drop from the front of the rest until it fits.
            while (at + 1 < words.size() && ms_cols(lbl_join(words, at)) > last_w) ++at;
        }
        lines->push_back(line);
        ++made;
    }
    // The loop can use up the words without reaching its last-line branch, as when the rest is
    // exactly w columns and a ")" was set aside. The separator then goes on the line just added.
    if (sep && !lines->empty()) lines->back() += sep;
    return 0;
}

int32_t ms_split_term(const std::string& text, int w, char end, ms_lines* lines)
{
    if (w < 2) return 909;
    std::string rest = text;
    const size_t dot = text.find('.');
    if (dot != std::string::npos) {
        std::string pre = text.substr(0, dot);
        // One column is held back for the ".", which stays with the last piece of the prefix. With
        // w = 5, "abcdef.x" gives "abcd", "ef." and then "x".
        const size_t piece = static_cast<size_t>(w - 1);
        while (pre.size() > piece) {
            lines->push_back(pre.substr(0, piece));
            pre.erase(0, piece);
        }
        lines->push_back(pre + ".");
        rest = text.substr(dot + 1);
    }
    const size_t lb = rest.find('[');
    if (lb != std::string::npos && ms_cols(rest) > w) {
        std::string inner = rest.substr(lb + 1);
        if (!inner.empty() && inner.back() == ']') inner.pop_back();
        std::vector<std::string> levels;
        size_t i = 0;
        // The bound includes the end position, so an empty level after a final ">" is kept, and an
        // empty list yields one empty level.
        while (i <= inner.size()) {
            const size_t j = std::min(inner.find('>', i), inner.size());
            levels.push_back(inner.substr(i, j - i));
            i = j + 1;
        }
        std::string line = ms_abbrev(rest.substr(0, lb), w - 1) + "[";
        for (size_t k = 0; k < levels.size(); ++k) {
            // Two columns are held back after each level. A level that does not fit goes to a new
            // line if at most 4 columns are left; with more room it is abbreviated in place.
            // "abcdefgh[12345>6]" at w = 12 has 1 column left after "[", so the lines are
            // "abcdefgh[" and "12345>6]".
            int room = w - ms_cols(line) - 2;
            if (room <= 4 && ms_cols(levels[k]) > room) {
                lines->push_back(line);
                line.clear();
                room = w - 1;
            }
            line += ms_abbrev(levels[k], std::max(1, room));
            if (k + 1 < levels.size()) line += '>';
        }
        rest = line + "]";
    } else if (w <= 128) {
        rest = ms_abbrev(rest, w);
    }
    if (end) rest += end;
    lines->push_back(rest);
    return 0;
}

// ---- Contrasts -----------------------------------------------------------------------------

std::string ms_contrast_left(const ms_fmember& m, bool joint)
{
    // For polynomial codings the level is a degree: 2 gives "quadratic", 10 gives "degree 10".
    // Coding 14 shows the bare number even when the factor has value labels.
    if (ms_is_poly(m.coding)) {
        if (m.level >= 1 && m.level <= 9) return k_degrees[m.level - 1];
        return "degree " + std::to_string(m.level);
    }
    if (joint && m.coding == 0) return "joint";
    return ms_level_text(m.level, m.coding == 14 ? nullptr : m.set, 0);
}

std::string ms_contrast_right(const ms_fmember& m, int rwidth, bool joint, bool* has)
{
    *has = true;
    // A vs of -1 gets a word or a mark that depends on the coding. Codings that break out of the
    // switch end in the plain text of the vs level.
    const int32_t e = m.vs;
    const vl_set* set = m.coding == 14 ? nullptr : m.set;
    switch (m.coding) {
    case 0:
        if (joint) {
            *has = false;
            return "";
        }
        if (e == -1) return "base";
        break;
    case 1:
        if (e == -1) return "next";
        break;
    case 2:
        if (e == -1) return "prev";
        break;
    case 13:
        if (e == -1) return "base";
        break;
    case 3:
    case 4: return "mean";
    case 5:
    case 6:
    case 7:
    case 8: {
        // With no vs level the member's own level is shown behind the mark: ">2" for level 2. A
        // given vs level gets a blank in the place of the mark, so both forms line up.
        const char mark = m.coding <= 6 ? '>' : '<';
        if (e == -1) return mark + ms_level_text(m.level, set, rwidth);
        return " " + ms_level_text(e, set, rwidth);
    }
    case 9:
    case 10:
    case 11:
    case 12:
    case 14: *has = false; return "";
    default: break;
    }
    return ms_level_text(e, set, rwidth);
}

std::string ms_contrast_text(const ms_fmember& m, int lwidth, int rwidth, bool joint)
{
    const std::string left = ms_contrast_left(m, joint);
    bool has = false;
    const std::string right = ms_contrast_right(m, rwidth, joint, &has);
    // The padding goes before the parenthesis, so the "vs" of stacked rows line up: left "3" with
    // lwidth 3 gives "  (3 vs 1)". A left side wider than lwidth gets no padding.
    std::string out(static_cast<size_t>(std::max(0, lwidth - ms_cols(left))), ' ');
    out += "(" + left;
    if (has) out += " vs " + right;
    return out + ")";
}

int ms_level_width(const ms_fmember& m)
{
    // Measures the widest left side over the factor's levels and the member's own, with levels
    // taken as numbers and not as labels. For polynomials the degree words count: levels 1 to 3
    // give 9 for "quadratic". From degree 10 on, the 7 columns of "degree " are added to the
    // digits.
    int32_t top = 0;
    for (int32_t v : m.levels) top = std::max(top, v);
    top = std::max(top, m.level);
    if (ms_is_poly(m.coding)) {
        int w = 0;
        for (int32_t v : m.levels)
            if (v >= 1 && v <= 9) w = std::max(w, static_cast<int>(strlen(k_degrees[v - 1])));
        if (m.level >= 1 && m.level <= 9) w = std::max(w, static_cast<int>(strlen(k_degrees[m.level - 1])));
        if (top >= 10) w = std::max(w, lbl_digits(top) + 7);
        return w;
    }
    return lbl_digits(std::max<int32_t>(top, 0));
}

int ms_vslevel_width(const ms_fmember& m)
{
    if (ms_is_poly(m.coding)) return 1;
    // Where there is no vs level the level itself is measured, as ms_contrast_right may print it
    // behind a mark. Levels beyond the end of vs_levels are treated the same way.
    int32_t top = m.vs == -1 ? m.level : m.vs;
    for (size_t i = 0; i < m.levels.size(); ++i) {
        const int32_t vs = i < m.vs_levels.size() ? m.vs_levels[i] : -1;
        top = std::max(top, vs == -1 ? m.levels[i] : vs);
    }
    return lbl_digits(std::max<int32_t>(top, 0));
}

int32_t ms_contrast_lines(const ms_fmember& m, int rwidth, int w, int k, bool by_width, ms_lines* lines)
{
    // Both sides are wrapped on their own, so k limits the further lines of each side and not of
    // the whole label. The opening parenthesis travels with the left text and the closing one with
    // the right, where the wrapper treats it as the separator.
    auto wrap = [&](const std::string& t) { return by_width ? ms_wrap_width(t, w, k, lines) : ms_wrap_word(t, w, k, lines); };
    const std::string left = "(" + ms_contrast_left(m, false);
    bool has = false;
    std::string right = ms_contrast_right(m, rwidth, false, &has);
    if (!has) return wrap(left + ")");
    if (int32_t rc = wrap(left)) return rc;
    lines->push_back("vs");
    // Right-aligned numbers lose their padding on a line of their own.
    right.erase(0, right.find_first_not_of(' ') == std::string::npos ? 0 : right.find_first_not_of(' '));
    return wrap(right + ")");
}
