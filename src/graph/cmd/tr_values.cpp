/*
 * Reads the values of graph translation settings from a command line and prints the tables that
 * list them. The tr_parse functions take one token from the cursor, check it and write their
 * outputs only on success; all but the quoted form also require that the line or its options part
 * follows. The _of functions match a word without a cursor and return its index or -1. The row and
 * rule functions share fixed column widths, so a change to one must be made in the others, and the
 * row function also posts what it prints to r().
 */
#include "graph/cmd/tr_values.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "graph/translate/tr_settings.h"
#include "interp/syntax/options.h"

namespace {

// Turns a null token into an empty text, so callers have one case to test.
std::string tv_next(tok_cursor* cur, const char* delims)
{
    const char* w = tok_next(cur, delims);
    return w ? w : "";
}

std::string tv_lower(std::string w)
{
    // The cast matters: tolower() is undefined for negative values, which bytes above 127 have
    // where char is signed.
    for (char& c : w) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return w;
}

}  // namespace

// A comma counts as an end because options may follow. It stays on the cursor for whoever reads
// them.
int32_t tr_check_tail(tok_cursor* cur)
{
    const char* p = tok_skip_blanks(cur);
    return *p == 0 || *p == ',' ? 0 : err_rc(198);
}

int32_t tr_err_not_int(const char* text)
{
    out_level_scope lv(OUT_ERROR);
    out_text(("\"" + std::string(text) + "\" found where integer expected\n").c_str());
    return 198;
}

int32_t tr_parse_int(tok_cursor* cur, int32_t* out)
{
    const std::string t = tv_next(cur, tok_delims_value);
    if (t.empty()) return err_rc(198);
    // The tail is checked before the text is looked at, so "x y" fails on the extra word and not
    // with the integer message.
    if (int32_t rc = tr_check_tail(cur)) return rc;
    int32_t v;
    if (syn_is_int_text(t.c_str()) != 0 || syn_str_to_int(t.c_str(), &v) != 0) return tr_err_not_int(t.c_str());
    *out = v;
    return 0;
}

// name is the setting's name, handed to the range check along with lo and hi. *out keeps its old
// value on any error.
int32_t tr_parse_num(tok_cursor* cur, double* out, const char* name, double lo, double hi)
{
    const std::string t = tv_next(cur, tok_delims_value);
    if (t.empty()) return err_rc(198);
    if (int32_t rc = tr_check_tail(cur)) return rc;
    double v;
    if (syn_str_to_num(t.c_str(), &v, 0) != 0) {
        out_level_scope lv(OUT_ERROR);
        out_text((t + " found where number expected\n").c_str());
        return 198;
    }
    if (int32_t rc = syn_check_range_real(name, v, lo, hi)) return rc;
    *out = v;
    return 0;
}

// A null dflt switches the special word default off. The tail is not checked, so whatever follows
// the string is left for the caller.
int32_t tr_parse_quoted(tok_cursor* cur, char* dst, size_t cap, const char* dflt)
{
    std::string s = tv_next(cur, tok_delims_word);
    // The tokenizer hands a simple or compound quoted string back as its
    // text after one leading double quote.
    if (s.empty() || s[0] != '"') {
        out_level_scope lv(OUT_ERROR);
        out_text("\"\" required\n");
        return 198;
    }
    s.erase(0, 1);
    if (dflt && s == "default") s = dflt;
    // Cuts the text to leave room for the closing zero: with cap 8 a text of 10 bytes keeps 7. cap
    // must be at least 1.
    const size_t n = s.size() < cap - 1 ? s.size() : cap - 1;
    memcpy(dst, s.data(), n);
    dst[n] = 0;
    return 0;
}

// The words must be whole and in lower case; "On" is refused.
int32_t tr_parse_onoff(tok_cursor* cur, uint8_t* out)
{
    const std::string t = tv_next(cur, tok_delims_std);
    if (t.empty()) return err_required("on or off");
    uint8_t v;
    if (t == "on") v = 1;
    else if (t == "off") v = 0;
    else return err_found_where(t.c_str(), 1, "on or off", 0);
    if (int32_t rc = tr_check_tail(cur)) return rc;
    *out = v;
    return 0;
}

int tr_gscheme_of(const std::string& word)
{
    // The position in the table is the value returned, so the order must not change. min is the
    // shortest form accepted: "mono" gives 2, while the custom names need all 7 letters, as
    // anything shorter would fit all three.
    static const struct {
        const char* name;
        int min;
    } words[6] = {{"blackbg", 5}, {"whitebg", 5}, {"monochrome", 4}, {"custom1", 7}, {"custom2", 7}, {"custom3", 7}};
    const std::string w = tv_lower(word);
    for (int i = 0; i < 6; ++i)
        if (tok_abbrev_match(w.c_str(), words[i].name, words[i].min)) return i;
    return -1;
}

int32_t tr_parse_gscheme(tok_cursor* cur, int32_t* out)
{
    const std::string t = tv_next(cur, tok_delims_value);
    if (t.empty()) return err_rc(198);
    if (int32_t rc = tr_check_tail(cur)) return rc;
    const int k = tr_gscheme_of(t);
    if (k < 0) return tr_word_invalid("scheme", t);
    *out = k;
    return 0;
}

// Ignores case and accepts a single letter: "L" gives 1, for landscape.
int tr_orientation_of(const std::string& word)
{
    const std::string w = tv_lower(word);
    if (tok_abbrev_match(w.c_str(), "portrait", 1)) return 0;
    if (tok_abbrev_match(w.c_str(), "landscape", 1)) return 1;
    return -1;
}

int32_t tr_parse_orientation(tok_cursor* cur, int32_t* out)
{
    std::string t = tv_next(cur, tok_delims_word);
    // Both valid words are shorter than 19 bytes, so the cut cannot turn a wrong word into a right
    // one. It only shortens the error message.
    if (t.size() > 19) t.resize(19);
    if (int32_t rc = tr_check_tail(cur)) return rc;
    // The words are whole: the lower-casing belongs to the options only.
    int k = -1;
    if (!t.empty() && tok_abbrev_match(t.c_str(), "portrait", 1)) k = 0;
    else if (!t.empty() && tok_abbrev_match(t.c_str(), "landscape", 1)) k = 1;
    if (k < 0) return tr_word_invalid("orientation", t);
    *out = k;
    return 0;
}

int32_t tr_parse_pagesize(tok_cursor* cur, int32_t* index, double* width, double* height)
{
    const std::string t = tv_next(cur, tok_delims_word);
    if (t.empty()) return err_rc(198);
    if (int32_t rc = tr_check_tail(cur)) return rc;
    return tr_pagesize_word(t.c_str(), index, width, height);
}

int32_t tr_invalid_option(const char* word)
{
    out_level_scope lv(OUT_ERROR);
    out_text(("\"" + std::string(word) + "\" invalid option\n").c_str());
    return 198;
}

int32_t tr_word_invalid(const char* what, const std::string& word)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("%s \"%s\" invalid \n", what, word.c_str());
    return 198;
}

// Prints one or two name and value pairs. An empty name2 leaves the second column out, and a name2
// of one blank draws the column but posts nothing. Empty values are not posted either.
int32_t tr_query_row(const char* name1, const char* value1, const char* name2, const char* value2)
{
    // Names end at column 22, so a name of 4 letters gets 18 blanks. With the blank after it that
    // makes 23, the first hline of the rules. Longer names get no padding and push the bar to the
    // right.
    const int pad = 22 - static_cast<int>(strlen(name1));
    {
        out_level_scope lv(OUT_TEXT);
        out_spaces(pad > 0 ? pad : 0);
        out_text(name1);
        out_ovtx(" {c |} ");
    }
    {
        out_level_scope lv(OUT_RESULT);
        out_text(value1);
    }
    if (*value1) res_r_post_macro(name1, value1, 0);
    if (*name2) {
        // value1, the padding and name2 fill 33 columns; with a blank on either side that is the
        // 35 of tr_rule2(). A value1 of 2 and a name2 of 6 characters leave 25 blanks.
        const int n = 33 - static_cast<int>(strlen(value1)) - static_cast<int>(strlen(name2));
        {
            out_level_scope lv(OUT_TEXT);
            out_spaces(n > 0 ? n : 0);
            out_text(name2);
            out_ovtx(" {c |} ");
        }
        {
            out_level_scope lv(OUT_RESULT);
            out_text(value2);
        }
        if (strcmp(name2, " ") != 0 && *value2) res_r_post_macro(name2, value2, 0);
    }
    return out_text("\n");
}

// joint is the name of the line-drawing character put where the rule meets the column bar.
int32_t tr_rule(const char* joint)
{
    char buf[64];
    snprintf(buf, sizeof buf, "{hline 23}{c %s}{hline 49}\n", joint);
    out_level_scope lv(OUT_TEXT);
    return out_ovtx(buf);
}

// The rule for tables with two pairs in a row. 23 + 1 + 35 + 1 + 13 gives 73 columns, the same as
// 23 + 1 + 49 in tr_rule().
int32_t tr_rule2(const char* a, const char* b)
{
    char buf[96];
    snprintf(buf, sizeof buf, "{hline 23}{c %s}{hline 35}{c %s}{hline 13}\n", a, b);
    out_level_scope lv(OUT_TEXT);
    return out_ovtx(buf);
}
