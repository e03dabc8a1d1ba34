/*
 * Looks up the options of a parsed command line and reads their arguments as switches, numbers,
 * text, words, variables, file names or levels. Lookups share the marks in opt_used: a matching
 * name marks the option matched, and it is marked used as well once its form and argument are
 * accepted. On a malformed argument a reader typically returns a default or an empty result and
 * leaves the option marked wrong. A command therefore makes its lookups first and then calls
 * syn_opts_leftover, which reports what was not used. The range checks at the end print their own
 * messages.
 */
#include "interp/syntax/options.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/fmt.h"
#include "core/memory.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "interp/syntax/weights.h"

// level_option stores the setting here when the option is absent, so a level given to an earlier
// command does not linger.
double syn_conf_level = 95;
double syn_cred_level = 95;

namespace {
using name_match = bool (*)(const char* word, const char* name, int min);

// Matched but not used: syn_opts_leftover calls such an option incorrectly specified.
constexpr uint8_t WRONG = SYN_OPT_MATCHED;
constexpr uint8_t TAKEN = SYN_OPT_MATCHED | SYN_OPT_USED;

// The cursor an option lookup walks the options with. Lookups do not
// nest, and a command asks for many options, most of them not given: a
// cursor of TOK_MAX bytes made afresh for each lookup cost more than the
// lookup itself.
tok_cursor& lookup_cursor()
{
    // One object shared by the helpers here: a position obtained from one lookup is gone once the
    // next lookup begins.
    static tok_cursor cur;
    return cur;
}

void set_state(syn_block* b, uint8_t state)
{
    // last_found counts from 1 and is 0 after a failed lookup, when there is nothing to mark.
    if (b->last_found > 0) b->opt_used[b->last_found - 1] = state;
}

int find(syn_block* b, tok_cursor* cur, const char* name, int min, int with_arg, name_match match)
{
    for (int i = 0; i < b->opt_n; ++i) {
        // An option already taken is passed over, so of two equal ones the first is returned and
        // the second stays for syn_opts_leftover.
        if (b->opt_used[i] & SYN_OPT_USED) continue;
        tok_init(cur, b->opt_at[i]);
        if (!match(tok_next(cur, tok_delims_value), name, min)) continue;
        b->opt_used[i] |= SYN_OPT_MATCHED;
        bool has_arg = strcmp(tok_next(cur, tok_delims_value), "(") == 0;
        // The name alone is not enough: level(90) asked for as a switch stays merely matched, and
        // the search goes on to a later option of the right form. On success the cursor is after
        // the opening parenthesis, or just after the name.
        if (has_arg == (with_arg != 0)) {
            b->opt_used[i] |= SYN_OPT_USED;
            b->last_found = i + 1;
            if (!has_arg) tok_unget(cur);
            return i + 1;
        }
    }
    b->last_found = 0;
    return 0;
}

int onoff(syn_block* b, const char* name, int min, int dflt, name_match match)
{
    tok_cursor& cur = lookup_cursor();
    if (find(b, &cur, name, min, 0, match)) return 1;
    std::string no = std::string("no") + std::string(name).substr(0, 125);
    // The two added letters count in the shortest form: scale with min 3 is switched off by nosca
    // but not by nosc.
    if (find(b, &cur, no.c_str(), min + 2, 0, match)) return 0;
    return dflt;
}

int numbers(syn_block* b, const char* name, int min, double* out, int n, name_match match)
{
    tok_cursor& cur = lookup_cursor();
    if (!find(b, &cur, name, min, 1, match)) return 0;
    // Wrong until the closing parenthesis is reached, so each early return leaves the option to be
    // reported.
    set_state(b, WRONG);
    // With n = 2, (1) returns 1 and (1,2) returns 2; (1,2,3) ends the loop and returns 0, though
    // out has been written by then.
    for (int k = 0; k < n;) {
        if (syn_str_to_num(tok_next(&cur, tok_delims_value), &out[k], 1)) break;
        ++k;
        const char* t = tok_next(&cur, tok_delims_value);
        if (strcmp(t, ")") == 0) {
            set_state(b, TAKEN);
            return k;
        }
        if (strcmp(t, ",") != 0) return 0;
    }
    return 0;
}

int reals(syn_block* b, const char* name, int min, double* out, int n, int allow_missing, name_match match)
{
    // A single number is read plainly, so list notation such as 1/5 is taken only for n above 1.
    if (n <= 1) return numbers(b, name, min, out, n, match);
    tok_cursor& cur = lookup_cursor();
    if (!find(b, &cur, name, min, 1, match)) return 0;
    set_state(b, WRONG);
    // 64 is NUMLIST_MISSING. No limit flag is passed, so the two bounds are not consulted.
    int32_t k = syn_numlist_cursor(&cur, out, 1, n, allow_missing ? 64 : 0, ')', MV_SYS, MV_SYS);
    if (k < 0 || strcmp(tok_next(&cur, tok_delims_value), ")") != 0) return 0;
    set_state(b, TAKEN);
    return k;
}

// The scratch line an option's argument is copied into.
struct scratch_free {
    void operator()(char* p) const { free(p); }
};
using scratch_line = std::unique_ptr<char, scratch_free>;

// Finds the option with an argument and copies the argument into a scratch
// line; the option is left marked wrong. Null when absent or unreadable.
scratch_line argument(syn_block* b, const char* name, int min)
{
    tok_cursor& cur = lookup_cursor();
    if (!find(b, &cur, name, min, 1, tok_abbrev_match)) return nullptr;
    set_state(b, WRONG);
    // syn_opt_arg_text writes up to macrolen bytes, terminator included, so the line needs that
    // size.
    scratch_line line(static_cast<char*>(mem_alloc(macrolen)));
    if (!line) {
        out_error("9701\n");
        return nullptr;
    }
    if (syn_opt_arg_text(&cur, line.get())) return nullptr;
    return line;
}

bool opens_compound(const char* p) { return p[0] == '`' && p[1] == '"'; }

// v with separators between groups of three digits.
std::string with_separators(int64_t v)
{
    char buf[64];
    // Converting to unsigned before negating avoids signed overflow for the most negative value.
    fmt_ulong_commas(buf, v < 0 ? -static_cast<unsigned long>(v) : static_cast<unsigned long>(v));
    return v < 0 ? std::string("-") + buf : std::string(buf);
}
}  // namespace

void syn_opts_reset(syn_block* b) { memset(b->opt_used, 0, sizeof b->opt_used); }

int32_t syn_opts_leftover(syn_block* b)
{
    // Stops at the first such option, so one message is printed however many are wrong.
    for (int i = 0; i < b->opt_n; ++i) {
        if (b->opt_used[i] & SYN_OPT_USED) continue;
        tok_cursor cur;
        tok_init(&cur, b->opt_at[i]);
        std::string first = tok_next(&cur, tok_delims_value);
        bool paren = strcmp(tok_next(&cur, tok_delims_value), "(") == 0;
        out_set_level(OUT_ERROR);
        out_ovtx_reset();
        out_sync_class();
        out_ovtx("option ");
        out_ovtx("{bf:");
        out_text_keepclass(first.c_str());
        if (paren) out_text_keepclass("()");
        out_ovtx("} ");
        out_ovtx((b->opt_used[i] & SYN_OPT_MATCHED) ? "incorrectly specified\n" : "not allowed\n");
        return 198;
    }
    return 0;
}

int syn_opt_find(syn_block* b, tok_cursor* cur, const char* name, int min, int with_arg)
{
    return find(b, cur, name, min, with_arg, tok_abbrev_match);
}

int syn_opt_onoff(syn_block* b, const char* name, int min, int dflt)
{
    return onoff(b, name, min, dflt, tok_abbrev_match);
}

int syn_opt_numbers(syn_block* b, const char* name, int min, double* out, int n)
{
    return numbers(b, name, min, out, n, tok_abbrev_match);
}

namespace {
int32_t int_option(syn_block* b, const char* name, int min, int32_t dflt, double lo, double hi)
{
    double v;
    int k = syn_opt_numbers(b, name, min, &v, 1);
    if (b->last_found == 0 || k != 1) return dflt;
    // A bad value also returns the default: min(2.5) gives dflt, and the mistake shows only when
    // syn_opts_leftover runs.
    if (v != std::floor(v) || v < lo || v > hi) {
        set_state(b, WRONG);
        return dflt;
    }
    return static_cast<int32_t>(v);
}
}  // namespace

int32_t syn_opt_int(syn_block* b, const char* name, int min, int32_t dflt)
{
    return int_option(b, name, min, dflt, -2147483648.0, 2147483647.0);
}

int32_t syn_opt_long(syn_block* b, const char* name, int min, int32_t dflt)
{
    // Narrower at both ends than syn_opt_int: 2147483621 is accepted there and marked wrong here.
    return int_option(b, name, min, dflt, -2147483647.0, 2147483620.0);
}

int syn_opt_reals(syn_block* b, const char* name, int min, double* out, int n, int allow_missing)
{
    return reals(b, name, min, out, n, allow_missing, tok_abbrev_match);
}

int32_t syn_opt_arg_text(tok_cursor* cur, char* dst)
{
    // Kept before syn_opt_close moves the cursor; the start of the closing token minus this is the
    // argument's length.
    const char* start = tok_rest(cur);
    if (int32_t rc = syn_opt_close(cur)) return rc;
    size_t len = static_cast<size_t>(tok_last_start(cur) - start);
    if (len > static_cast<size_t>(macrolen - 1)) len = static_cast<size_t>(macrolen - 1);
    memmove(dst, start, len);
    dst[len] = 0;
    // Restarted on the copy, so the caller goes on reading within the argument alone.
    tok_init(cur, dst);
    return 0;
}

char* syn_opt_string(syn_block* b, const char* name, int min, char* dst, int size)
{
    dst[0] = 0;
    scratch_line line = argument(b, name, min);
    if (!line) return dst;
    size_t len = strlen(line.get());
    // Text that does not fit is refused, not cut: size 81 takes at most 80 bytes. An empty
    // argument is accepted and gives the same dst as an absent option.
    if (len < static_cast<size_t>(size)) {
        memcpy(dst, line.get(), len + 1);
        set_state(b, TAKEN);
    }
    return dst;
}

char* syn_opt_words(syn_block* b, const char* name, int min, char* dst, int size, int max_words)
{
    dst[0] = 0;
    scratch_line line = argument(b, name, min);
    if (!line) return dst;
    std::string words;
    int count = 0;
    tok_cursor& cur = lookup_cursor();
    for (const char* p = line.get();;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        const char *from, *to;
        if (*p == '"' || opens_compound(p)) {
            const char* after;
            if (tok_quoted_span(&cur, p, &from, &to, &after)) return dst;
            p = after;
        } else {
            from = p;
            while (*p && *p != ' ') ++p;
            to = p;
        }
        // A quoted span counts as one word and loses its quotes: "a b" c counts two and yields a b
        // c. dst stays empty until all words have passed both limits.
        if (++count > max_words) return dst;
        if (!words.empty()) words += ' ';
        words.append(from, to);
        if (words.size() >= static_cast<size_t>(size)) return dst;
    }
    memcpy(dst, words.c_str(), words.size() + 1);
    set_state(b, TAKEN);
    return dst;
}

int syn_opt_varlist(syn_block* b, const char* name, int min, int32_t* out, int max_count)
{
    tok_cursor cur;
    if (!syn_opt_find(b, &cur, name, min, 1)) return 0;
    set_state(b, WRONG);
    int32_t count = 0;
    if (syn_varlist_into(&cur, out, &count, max_count, ')')) return 0;
    if (strcmp(tok_next(&cur, tok_delims_std), ")") != 0) return 0;
    set_state(b, TAKEN);
    return count;
}

int syn_opt_saving(syn_block* b, int min, char* dst, int saving_form)
{
    tok_cursor cur;
    if (!syn_opt_find(b, &cur, saving_form ? "saving" : "using", min, 1)) return 0;
    set_state(b, WRONG);
    if (tok_get_word(&cur, dst)) return 0;
    const char* t = tok_next(&cur, tok_delims_word);
    if (strcmp(t, ")") == 0) {
        set_state(b, TAKEN);
        return 1;
    }
    // Each comparison takes the next token, so their order is that of the text. Only the full word
    // replace is accepted, and only in the saving form.
    if (saving_form && strcmp(t, ",") == 0 && strcmp(tok_next(&cur, tok_delims_word), "replace") == 0 &&
        strcmp(tok_next(&cur, tok_delims_word), ")") == 0) {
        set_state(b, TAKEN);
        return 2;
    }
    return 0;
}

namespace {
// A level option into *level: the setting dflt when absent, else the text
// as parse reads it (parse reports what it refuses).
int32_t level_option(syn_block* b, const char* name, int min, double* level, double dflt,
                     int (*parse)(double*, const char*, int))
{
    char text[80];
    syn_opt_string(b, name, min, text, sizeof text);
    // Also empty for level() and for an argument over 79 bytes; both give the setting, and the
    // second stays marked wrong.
    if (!text[0]) {
        *level = dflt;
        return 0;
    }
    return parse(level, text, 1) ? 198 : 0;
}
}  // namespace

int32_t syn_opt_level(syn_block* b, int min) { return syn_opt_level_named(b, "level", min); }

int32_t syn_opt_level_named(syn_block* b, const char* name, int min)
{
    return level_option(b, name, min, &syn_conf_level, set_level, syn_level_parse);
}

int32_t syn_opt_clevel(syn_block* b, const char* name, int min)
{
    return level_option(b, name, min, &syn_cred_level, set_clevel, syn_clevel_parse);
}

bool syn_weight_default(syn_block* b, int kind, int min)
{
    syn_weight_assumed(b, kind);
    // scale is looked up only with wt_old; in other cases it is left for syn_opts_leftover.
    // Scaling is the default and gives SYN_WT_A, while noscale gives SYN_WT_F.
    if (b->wt_old) {
        int scale = syn_opt_onoff(b, "scale", min, 1);
        b->wt_kind = scale ? SYN_WT_A : SYN_WT_F;
        return scale != 0;
    }
    return b->wt_kind == SYN_WT_A;
}

int syn_opt_find_nocase(syn_block* b, tok_cursor* cur, const char* name, int min, int with_arg)
{
    return find(b, cur, name, min, with_arg, tok_abbrev_match_nocase);
}

int syn_opt_onoff_nocase(syn_block* b, const char* name, int min, int dflt)
{
    return onoff(b, name, min, dflt, tok_abbrev_match_nocase);
}

int syn_opt_reals_nocase(syn_block* b, const char* name, int min, double* out, int n, int allow_missing)
{
    return reals(b, name, min, out, n, allow_missing, tok_abbrev_match_nocase);
}

int32_t syn_check_range(const char* what, int64_t value, int64_t low, int64_t high)
{
    if (value >= low && value <= high) return 0;
    out_set_level(OUT_ERROR);
    out_textf("%s must be between %lld and %lld\n", what, static_cast<long long>(low), static_cast<long long>(high));
    return 198;
}

int32_t syn_check_range_real(const char* what, double value, double low, double high)
{
    if (!(value < low || value > high)) return 0;
    char lo[32], hi[32];
    fmt_to_str_n(lo, sizeof lo, "%5.3f", low);
    fmt_to_str_n(hi, sizeof hi, "%5.3f", high);
    out_set_level(OUT_ERROR);
    out_textf("%s must be between %s and %s\n", what, lo, hi);
    return 198;
}

int32_t syn_check_obs_total(const char* option, int64_t count, int64_t have, int64_t limit)
{
    const int32_t rc = syn_check_obsno(option, count, have, limit);
    // The further message is for a count above the limit, not for one below have.
    if (rc && count > limit) err_more_obs(limit);
    return rc;
}

int32_t syn_check_obsno(const char* option, int64_t value, int64_t low, int64_t high)
{
    if (value >= low && value <= high) return 0;
    out_set_level(OUT_ERROR);
    out_ovtx_reset();
    if (option) out_ovtxf("option {bf:%s()}, ", option);
    out_ovtx("observation number out of range\n");
    std::string lo = with_separators(low), hi = with_separators(high);
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Observation number must be between\n");
    out_ovtxf("%s\n", lo.c_str());
    out_ovtx("and\n");
    out_ovtxf("%s.\n", hi.c_str());
    // The hint appears only when a printed bound has a separator, as 1,000 does; bounds of 1 and
    // 500 give none.
    if (lo.find(',') != std::string::npos || hi.find(',') != std::string::npos) {
        out_ovtx("(Observation numbers are typed\n");
        out_ovtx("without commas.)\n");
    }
    out_ovtx("{p_end}\n");
    return 198;
}
