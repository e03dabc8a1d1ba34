// The evaluator's basic string functions: length(), real(), string(),
// substr(), strpos(), strrpos(), indexnot(), the case, trimming and
// reversal functions, subinstr(), subinword(), word(), wordcount(),
// abbrev(), plural(), char(), proper(), strsubdp(), fmtwidth(), soundex()
// and strtoname(), bound to the kernels of interp/expr/expr_strings.h.

#include <cstring>

#include "core/fmt.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "data/strl.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/expr_funcrows.h"
#include "interp/expr/expr_strings.h"

namespace {

// Pops the top nstr strings, releasing each one that is not r, and pushes
// r (null: memory ran out, and the run fails with 1).
int32_t str_put_string(expr_machine* m, int nstr, strl_gso* r)
{
    if (!r) return 1;
    for (int k = 1; k <= nstr; ++k)
        if (m->str[-k] != r) strl_gso_release(m->str[-k]);
    m->str -= nstr;
    *m->str++ = r;
    return 0;
}

// Pops the top nstr strings (released) and nnum numbers, and pushes x.
int32_t str_put_number(expr_machine* m, int nstr, int nnum, double x)
{
    for (int k = 1; k <= nstr; ++k) strl_gso_release(m->str[-k]);
    m->str -= nstr;
    m->num -= nnum;
    *m->num++ = x;
    return 0;
}

// A fresh short-string block holding at most 2045 bytes of text.
strl_gso* str_block_of(const char* text)
{
    size_t n = std::strlen(text);
    if (n > 2045) n = 2045;
    return expr_str_make(false, text, static_cast<int64_t>(n));
}

// ---- string -> string

template <strl_gso* (*K)(const strl_gso*)>
int32_t str_unary(expr_machine* m)
{
    return str_put_string(m, 1, K(m->str[-1]));
}

int32_t str_subdp(expr_machine* m) { return str_put_string(m, 1, expr_strsubdp(m->str[-1])); }

// proper(): a pooled block on the stack belongs to this run and is changed
// in place; a long value may be shared (a literal, a cell) and is copied.
int32_t str_proper(expr_machine* m)
{
    strl_gso* s = m->str[-1];
    if (!s || strl_is_status(s)) s = expr_str_empty(false);
    else if (s->type != STRL_POOLED) s = expr_str_copy(s);
    if (!s) return 1;
    const expr_bytes x = expr_str_view(s);
    expr_strproper_ascii(const_cast<char*>(x.p), x.n);
    return str_put_string(m, 1, s);
}

// A function of the text cut to 2047 bytes, changed in place and returned
// in a fresh block.
template <void (*K)(char*)>
int32_t str_in_place(expr_machine* m)
{
    expr_str_text t(m->str[-1]);
    K(t.text);
    return str_put_string(m, 1, str_block_of(t.text));
}

// ---- string -> number

int32_t str_length(expr_machine* m) { return str_put_number(m, 1, 0, static_cast<double>(expr_str_view(m->str[-1]).n)); }

int32_t str_real(expr_machine* m)
{
    expr_str_text t(m->str[-1]);
    double x;
    if (syn_str_to_value(str_trim(t.text), &x, 1)) x = MV_SYS;
    return str_put_number(m, 1, 0, x);
}

int32_t str_wordcount(expr_machine* m) { return str_put_number(m, 1, 0, expr_wordcount(m->str[-1])); }

int32_t str_fmtwidth(expr_machine* m)
{
    expr_str_text t(m->str[-1]);
    const int w = syn_fmt_width(t.text);
    return str_put_number(m, 1, 0, w < 0 ? MV_SYS : w);
}

template <int32_t (*K)(const strl_gso*, const strl_gso*)>
int32_t str_search(expr_machine* m)
{
    return str_put_number(m, 2, 0, K(m->str[-1], m->str[-2]));
}

// ---- with numbers

// string(n) and string(n, fmt): rendered with the decimal point a period
// whatever the dp setting, leading blanks dropped.
int32_t str_string_of(expr_machine* m)
{
    const int nargs = expr_operand(m);
    const double x = m->num[-1];
    char fmt[FMT_TEXT_MAX + 2] = "%9.0g";
    if (nargs == 2) {
        const expr_bytes f = expr_str_view(m->str[-1]);
        const bool fits = f.n <= FMT_TEXT_MAX;
        if (fits) {
            std::memcpy(fmt, f.p, static_cast<size_t>(f.n));
            fmt[f.n] = 0;
        }
        if (!fits || syn_fmt_parse(fmt, FMT_ALLOW_NUMERIC, nullptr)) {
            --m->num;
            return str_put_string(m, 1, expr_str_empty(false));
        }
    }
    const uint8_t dp = set_dp_comma;
    set_dp_comma = 0;
    const char* text = fmt_num(fmt, x);
    set_dp_comma = dp;
    while (*text == ' ') ++text;
    strl_gso* r = str_block_of(text);
    --m->num;
    if (nargs == 2) return str_put_string(m, 1, r);
    return str_put_string(m, 0, r);
}

// substr(s, n1, n2)
int32_t str_substr(expr_machine* m)
{
    strl_gso* r = expr_substr(m->str[-1], m->num[-1], m->num[-2]);
    m->num -= 2;
    return str_put_string(m, 1, r);
}

// subinstr(s, from, to, n) and subinword()
template <int Word>
int32_t str_subin(expr_machine* m)
{
    strl_gso* r = expr_subinstr(m->str[-1], m->str[-2], m->str[-3], Word, m->num[-1]);
    --m->num;
    return str_put_string(m, 3, r);
}

// word(s, n)
int32_t str_word(expr_machine* m)
{
    strl_gso* r = expr_word(m->str[-1], m->num[-1]);
    --m->num;
    return str_put_string(m, 1, r);
}

// abbrev(s, n)
int32_t str_abbrev(expr_machine* m)
{
    expr_str_text t(m->str[-1]);
    expr_abbrev(t.text, m->num[-1]);
    --m->num;
    return str_put_string(m, 1, str_block_of(t.text));
}

// plural(n, s) and plural(n, s, form)
template <bool Form>
int32_t str_plural(expr_machine* m)
{
    strl_gso* r = expr_plural(m->str[-1], Form ? m->str[-2] : nullptr, m->num[-1]);
    --m->num;
    return str_put_string(m, Form ? 2 : 1, r);
}

// strtoname(s) and strtoname(s, p)
template <bool Flag>
int32_t str_strtoname(expr_machine* m)
{
    int flag = 1;
    if (Flag) flag = expr_str_position(*--m->num);
    expr_str_text t(m->str[-1]);
    expr_strtoname_core(t.text, flag);
    return str_put_string(m, 1, str_block_of(t.text));
}

// char(n): the byte n; from version 13 char(0) is a one-byte binary value.
int32_t str_char_of(expr_machine* m)
{
    const double n = *--m->num;
    strl_gso* r;
    if (set_version >= 1300 && n == 0) {
        const char zero = 0;
        r = expr_str_make(true, &zero, 1);
    } else {
        char text[2] = {0, 0};
        if (n >= 1 && n < 256) text[0] = static_cast<char>(static_cast<int>(n));
        r = str_block_of(text);
    }
    return str_put_string(m, 0, r);
}

// The main table: name, opcode, argument count, argument type, result
// type, version bound, and how the opcode is run (expr_func_rec).
constexpr expr_func_rec MAIN_ROWS[] = {
    {"length", OP_LENGTH, 1, 1, 0, 0, expr_by(str_length)},
    {"strlen", OP_LENGTH, 1, 1, 0, 0},
    {"real", OP_REAL, 1, 1, 0, 0, expr_by(str_real)},
    {"strpos", OP_STRPOS, 2, 1, 0, 0, expr_by(str_search<expr_strpos>)},
    {"index", OP_STRPOS, 2, 1, 0, 0},
    {"strrpos", OP_STRRPOS, 2, 1, 0, 0, expr_by(str_search<expr_strrpos>)},
    {"wordcount", OP_WORDCOUNT, 1, 1, 0, 0, expr_by(str_wordcount)},
    {"indexnot", OP_INDEXNOT, 2, 1, 0, 0, expr_by(str_search<expr_indexnot>)},
    {"fmtwidth", OP_FMTWIDTH, 1, 1, 0, 0, expr_by(str_fmtwidth)},
    {"lower", OP_LOWER, 1, 1, 1, 0, expr_by(str_unary<expr_strlower>)},
    {"upper", OP_UPPER, 1, 1, 1, 0, expr_by(str_unary<expr_strupper>)},
    {"proper", OP_PROPER, 1, 1, 1, 0, expr_by(str_proper)},
    {"strlower", OP_LOWER, 1, 1, 1, 0},
    {"strupper", OP_UPPER, 1, 1, 1, 0},
    {"strproper", OP_PROPER, 1, 1, 1, 0},
    {"strtitle", OP_PROPER, 1, 1, 1, 0},
    {"itrim", OP_ITRIM, 1, 1, 1, 0, expr_by(str_unary<expr_stritrim>)},
    {"ltrim", OP_LTRIM, 1, 1, 1, 0, expr_by(str_unary<expr_strltrim>)},
    {"rtrim", OP_RTRIM, 1, 1, 1, 0, expr_by(str_unary<expr_strrtrim>)},
    {"trim", OP_TRIM, 1, 1, 1, 0, expr_by(str_unary<expr_strtrim>)},
    {"stritrim", OP_ITRIM, 1, 1, 1, 0},
    {"strltrim", OP_LTRIM, 1, 1, 1, 0},
    {"strrtrim", OP_RTRIM, 1, 1, 1, 0},
    {"strtrim", OP_TRIM, 1, 1, 1, 0},
    {"reverse", OP_REVERSE, 1, 1, 1, 0, expr_by(str_unary<expr_strreverse>)},
    {"strreverse", OP_REVERSE, 1, 1, 1, 0},
    {"strsubdp", OP_STRSUBDP, 1, 1, 1, 0, expr_by(str_subdp)},
    {"soundex", OP_SOUNDEX, 1, 1, 1, 0, expr_by(str_in_place<expr_soundex>)},
    {"soundex_nara", OP_SOUNDEX_NARA, 1, 1, 1, 0, expr_by(str_in_place<expr_soundex_nara>)},
    {"char", OP_CHAR, 1, 0, 1, 0, expr_by(str_char_of)},
};

// Special forms: opcode and how it is run by argument count (expr_special_form).
constexpr expr_special_form SPECIAL_ROWS[] = {
    {"string", SF_TYPED, "ns", {0, OP_STRING, OP_STRING}, 1, SFF_COUNT, {{}, expr_by(str_string_of)}},
    {"strofreal", SF_TYPED, "ns", {0, OP_STRING, OP_STRING}, 1, SFF_COUNT},
    {"substr", SF_TYPED, "snn", {0, 0, 0, OP_SUBSTR}, 1, 0, {{}, {}, {}, expr_by(str_substr)}},
    {"strtoname", SF_TYPED, "sn", {0, OP_STRTONAME_1, OP_STRTONAME_2}, 1, 0,
     {{}, expr_by(str_strtoname<false>), expr_by(str_strtoname<true>)}},
    {"word", SF_TYPED, "sn", {0, 0, OP_WORD}, 1, 0, {{}, {}, expr_by(str_word)}},
    {"abbrev", SF_TYPED, "sn", {0, 0, OP_ABBREV}, 1, 0, {{}, {}, expr_by(str_abbrev)}},
    {"subinstr", SF_TYPED, "sssn", {0, 0, 0, 0, OP_SUBINSTR}, 1, 0, {{}, {}, {}, {}, expr_by(str_subin<0>)}},
    {"subinword", SF_TYPED, "sssn", {0, 0, 0, 0, OP_SUBINWORD}, 1, 0, {{}, {}, {}, {}, expr_by(str_subin<1>)}},
    {"plural", SF_TYPED, "nss", {0, 0, OP_PLURAL_2, OP_PLURAL_3}, 1, 0,
     {{}, {}, expr_by(str_plural<false>), expr_by(str_plural<true>)}},
    {"bstrlen", SF_TYPED, "s", {0, OP_LENGTH}, 0, 0},
    {"bsubstr", SF_TYPED, "snn", {0, 0, 0, OP_SUBSTR}, 1, 0},
};

}  // namespace

const expr_family expr_strings_functions = {"strings", MAIN_ROWS, {}, {}, {}, {}, SPECIAL_ROWS};
