/*
 * Turns the option text of an old-style plot into records, one for each series or legend key. The
 * option functions fetch their text from the syntax block, hand it to a parser that walks it
 * character by character, and return 0 or an error code. When symbol, connect or shading is not
 * given, the caller's records stay as they were, so defaults must be set before the call. Legend
 * keys reuse the symbol and connection parsers with room for a single record.
 */
#include "graph/cmd/graph7_style.h"

#include <cstdio>
#include <cstring>

#include "core/output.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/varlist.h"

namespace {

int32_t symbol_code(char c)
{
    switch (c) {
    case '.': return 0;
    case 'O': return 1;
    case 'S': return 2;
    case 'T': return 3;
    case 'o': return 4;
    case 'd': return 5;
    case 'p': return 6;
    case 'x': return 7;
    case 'i': return GR7_INVISIBLE;
    default: return -1;
    }
}

bool pattern_char(char c) { return c == '#' || c == '-' || c == '.' || c == '_' || c == 'l'; }

// A pattern in [] or () after a connection letter: 0, or 198.
int32_t read_pattern(const char*& p, char* pat)
{
    // Without an opening bracket neither p nor pat changes. At most seven characters fit, because
    // the eighth byte of pat holds the terminating zero; a longer pattern or a missing closing
    // bracket gives 198.
    if (*p != '[' && *p != '(') return 0;
    const char close = *p == '[' ? ']' : ')';
    ++p;
    int n = 0;
    while (*p && *p != close) {
        if (!pattern_char(*p) || n >= 7) return 198;
        pat[n++] = *p++;
    }
    if (*p != close) return 198;
    ++p;
    pat[n] = 0;
    // Empty brackets give the same pattern as a connection written without brackets.
    if (n == 0) strcpy(pat, "l");
    return 0;
}

}  // namespace

// Each letter or [name] fills the next record, and more than cap of them gives 198. Without reset,
// records past the last one named keep the caller's values: "O[_n]" with cap 3 sets record 0 to
// symbol 1, makes record 1 write the observation number and leaves record 2. After an error the
// records already filled stay changed.
int32_t gr7_parse_symbols(const char* s, gr7_marker_rec* recs, int cap, bool reset)
{
    if (reset)
        for (int i = 0; i < cap; ++i) recs[i] = gr7_marker_rec{GR7_INVISIBLE, false, {}};
    int i = 0;
    for (const char* p = s; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        if (i >= cap) return 198;
        gr7_marker_rec& r = recs[i];
        if (*p == '[') {
            const char* e = strchr(p, ']');
            if (!e) return 198;
            std::string name(p + 1, static_cast<size_t>(e - p - 1));
            while (!name.empty() && name.back() == ' ') name.pop_back();
            while (!name.empty() && name.front() == ' ') name.erase(0, 1);
            r.text = true;
            r.vlset.clear();
            if (name == "_n") {
                r.symbol = 0;
            } else {
                const int32_t v = syn_var_lookup(name.c_str());
                // The lookup hands back its error code negated, so the sign is turned round for
                // the caller.
                if (v < 0) return -v;
                r.symbol = v;
                r.vlset = ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
            }
            p = e + 1;
        } else {
            const int32_t code = symbol_code(*p);
            if (code < 0) return 198;
            r.symbol = code;
            r.text = false;
            r.vlset.clear();
            ++p;
        }
        ++i;
    }
    return 0;
}

int32_t gr7_opt_error(const char* name, int32_t rc)
{
    if (rc == 198) {
        out_set_level(OUT_ERROR);
        out_textf("option %s() incorrectly specified\n", name);
    }
    return rc;
}

int32_t gr7_opt_symbol(syn_block* sb, int min, gr7_marker_rec* recs, int cap)
{
    char buf[200];
    if (!syn_opt_words(sb, "symbol", min, buf, sizeof buf, 99)[0]) return 0;
    return gr7_opt_error("symbol", gr7_parse_symbols(buf, recs, cap, false));
}

int32_t gr7_parse_connect(const char* s, gr7_conn_rec* recs, int cap, int nseries, bool* sort)
{
    for (int i = 0; i < cap; ++i) recs[i] = gr7_conn_rec{};
    int i = 0;
    for (const char* p = s; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        if (i >= cap) return 198;
        gr7_conn_rec& r = recs[i];
        const char c = *p++;
        bool pair = false;
        switch (c) {
        case '.': r.code = 0; break;
        case 'l': r.code = 1; break;
        case 'm': r.code = 2; *sort = true; break;
        case 's': r.code = 3; *sort = true; break;
        case 'J': r.code = 4; break;
        case 'L': r.code = 7; break;
        case '|':
        case 'I':
            if (*p != c) return 198;
            ++p;
            r.code = c == '|' ? 5 : 6;
            pair = true;
            break;
        default: return 198;
        }
        if (c != '.')
            if (int32_t rc = read_pattern(p, r.pat)) return rc;
        ++i;
        if (pair) {
            // The vertical line needs a following series to end on, so a pair that starts at the
            // last series is refused.
            if (i >= nseries || i >= cap) return 198;
            recs[i].code = 0;
            strcpy(recs[i].pat, r.pat);
            ++i;
        }
    }
    return 0;
}

int32_t gr7_opt_connect(syn_block* sb, int min, gr7_conn_rec* recs, int cap, int nseries, bool* sort)
{
    char buf[200];
    if (!syn_opt_words(sb, "connect", min, buf, sizeof buf, 99)[0]) return 0;
    return gr7_opt_error("connect", gr7_parse_connect(buf, recs, cap, nseries, sort));
}

void gr7_default_pens(int32_t* pens, int n)
{
    // Index 0 gives pen 2 and index 7 gives pen 9; index 8 would give 10 and becomes 1, and index
    // 9 starts again at 2.
    for (int i = 0; i < n; ++i) pens[i] = i % 9 + 2 == 10 ? 1 : i % 9 + 2;
}

// Digits beyond the nth are still checked but have no effect. With n = 3, "31" turns the defaults
// 2, 3, 4 into 3, 1, 4.
int32_t gr7_pens_from_digits(const char* digits, int32_t* pens, int n)
{
    gr7_default_pens(pens, n);
    for (int i = 0; digits[i]; ++i) {
        if (digits[i] < '0' || digits[i] > '9') return 198;
        if (i < n) pens[i] = digits[i] - '0';
    }
    return 0;
}

int32_t gr7_opt_pen(syn_block* sb, int min, int32_t* pens, int n)
{
    char buf[64];
    syn_opt_string(sb, "pen", min, buf, sizeof buf);
    return gr7_opt_error("pen", gr7_pens_from_digits(buf, pens, n));
}

int32_t gr7_opt_shading(syn_block* sb, int min, int32_t* fills, int n)
{
    char buf[64];
    if (!syn_opt_string(sb, "shading", min, buf, sizeof buf)[0]) return 0;
    for (int i = 0; buf[i]; ++i) {
        if (buf[i] < '1' || buf[i] > '4') return gr7_opt_error("shading", 198);
        if (i < n) fills[i] = buf[i] - '1';
    }
    return 0;
}

// Rounds half up in whole numbers: base 70 with the value 75 gives (70 * 75 * 2 + 100) / 200 = 53,
// where the exact result is 52.5. The product is taken in 64 bits so that it cannot overflow. *out
// is left alone when the value is out of range.
int32_t gr7_opt_textsize(syn_block* sb, char letter, int min, int32_t base, int32_t* out)
{
    char name[8] = {letter, 's', 'i', 'z', 'e', 0};
    const int32_t v = syn_opt_int(sb, name, min, 100);
    if (int32_t rc = syn_check_range(name, v, 5, 800)) return rc;
    *out = static_cast<int32_t>((static_cast<int64_t>(base) * v * 2 + 100) / 200);
    return 0;
}

// *out is written before the check, so it holds the rejected value when an error comes back.
int32_t gr7_opt_trim(syn_block* sb, int min, int32_t* out)
{
    *out = syn_opt_int(sb, "trim", min, 8);
    return syn_check_range("trim", *out, 1, 32);
}

namespace {

// Unlike gr7_opt_error, this prints its message whatever the code is, including one from the
// variable lookup.
int32_t key_error(const char* name, int32_t rc)
{
    out_set_level(OUT_ERROR);
    out_textf("error in option %s()\n", name);
    return rc ? rc : 198;
}

// The text inside a sub-option "x(...)" starting at p (after the letter).
bool sub_arg(const char*& p, std::string* arg)
{
    // On failure p does not move. The argument ends at the first ')', so a dash pattern inside c()
    // has to be written with square brackets.
    if (*p != '(') return false;
    const char* e = strchr(p, ')');
    if (!e) return false;
    arg->assign(p + 1, static_cast<size_t>(e - p - 1));
    p = e + 1;
    return true;
}

// Takes a quoted text and the parts s(), c() and p() in any order, each at most once; a repeat or
// an unknown letter ends in the error branch. The key is marked present only after the whole text
// has been read.
int32_t parse_key(const char* name, const char* s, gr7_key_rec* k)
{
    bool have_text = false, have_s = false, have_c = false, have_p = false;
    for (const char* p = s; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        if (*p == '"') {
            const char* e = strchr(p + 1, '"');
            if (!e || have_text) return key_error(name, 198);
            std::string t(p + 1, static_cast<size_t>(e - p - 1));
            snprintf(k->text, sizeof k->text, "%s", t.c_str());
            have_text = true;
            p = e + 1;
            continue;
        }
        const char c = *p++;
        std::string arg;
        if (!sub_arg(p, &arg)) return key_error(name, 198);
        if (c == 's' && !have_s) {
            gr7_marker_rec m;
            if (int32_t rc = gr7_parse_symbols(arg.c_str(), &m, 1, true)) return key_error(name, rc);
            // A text marker has no fixed shape to show as a sample, so the key gets no symbol.
            k->symbol = m.text ? GR7_INVISIBLE : m.symbol;
            have_s = true;
        } else if (c == 'c' && !have_c) {
            gr7_conn_rec cr;
            bool sort = false;
            // With one record and one series, a doubled connection finds no second series and is
            // refused.
            if (int32_t rc = gr7_parse_connect(arg.c_str(), &cr, 1, 1, &sort)) return key_error(name, rc);
            if (cr.code != 0) strcpy(k->pat, cr.pat);
            else strcpy(k->pat, "X");
            have_c = true;
        } else if (c == 'p' && !have_p) {
            if (arg.size() != 1 || arg[0] < '0' || arg[0] > '9') return key_error(name, 198);
            k->pen = arg[0] - '0';
            have_p = true;
        } else {
            return key_error(name, 198);
        }
    }
    k->present = true;
    return 0;
}

}  // namespace

int32_t gr7_opt_keys(syn_block* sb, gr7_key_rec* keys, bool* given)
{
    *given = false;
    for (int i = 0; i < 4; ++i) {
        keys[i] = gr7_key_rec{};
        char name[8];
        snprintf(name, sizeof name, "key%d", i + 1);
        char buf[200];
        if (!syn_opt_string(sb, name, 4, buf, sizeof buf)[0]) continue;
        const char* p = buf;
        while (*p == ' ') ++p;
        // A value made up only of blanks counts as not given, so the key stays absent.
        if (!*p) continue;
        if (int32_t rc = parse_key(name, buf, &keys[i])) return rc;
        *given = true;
    }
    return 0;
}
