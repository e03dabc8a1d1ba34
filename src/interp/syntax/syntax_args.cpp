/*
 * Splits a program's argument text into local macros. Control starts in syn_args_parse: a leading
 * name list or free text is cut off first, the specification macros are loaded into the block, the
 * standard parse runs on the remaining text, and the results are written part by part and then
 * option by option. Part results reuse the names of the specification macros, so every
 * specification must be read and dropped before they are written. The option readers share the
 * block's search state and used flags; what stays unmarked goes to the "*" record or the leftover
 * check.
 */
#include "interp/syntax/syntax_args.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/memory.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/hooks.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/numlist.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/syntax_desc.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/weights.h"

namespace {

// Both pointers must lie in the same buffer, with from not after to. A stretch of blanks alone
// gives an empty string.
std::string trim_right(const char* from, const char* to)
{
    while (to > from && to[-1] == ' ') --to;
    return std::string(from, static_cast<size_t>(to - from));
}

// The local macro of a part or option: "_" and the name, cut to 7
// characters under versions before 7.
std::string local_of(const std::string& name)
{
    // Under version 6 an option detailed lands in _detaile, so two options that share their first
    // seven characters write the same macro and the later record wins.
    const size_t cut = set_version < 700 ? 7 : 127;
    return "_" + name.substr(0, cut);
}

// Sets (or, for an empty value, deletes) a result macro.
int32_t set_result(const std::string& name, const std::string& value)
{
    // An absent option comes here with an empty value, which removes a macro of that name left
    // from earlier. Any failure of mac_set is reported as 950.
    return mac_set(local_of(name).c_str(), value.c_str()) ? 950 : 0;
}

// ---- The first element -------------------------------------------------------------------

int32_t count_error(const std::string& who, bool few)
{
    out_set_level(OUT_ERROR);
    out_text(who.c_str());
    out_text(few ? ":  too few specified" : ":  too many specified");
    out_newline();
    return few ? 102 : 103;
}

// name or namelist: the words up to the first syntax word.
int32_t read_names(const syn_first& sx, const char** rest)
{
    tok_cursor c;
    tok_init(&c, *rest);
    // first and last mark the names in the argument text itself, so the macro keeps the spacing
    // between them as typed instead of being rebuilt word by word.
    const char* first = nullptr;
    const char* last = nullptr;
    int32_t n = 0;
    for (;;) {
        const char* t = tok_next(&c, tok_delims_std);
        // The stopping word is pushed back, so that *rest begins with it and the standard parse
        // sees it.
        if (syn_is_keyword(t)) {
            tok_unget(&c);
            break;
        }
        if (int32_t rc = sx.local ? syn_check_local_name(nullptr, t) : syn_check_name(t, 1)) return rc;
        if (!first) first = tok_last_start(&c);
        last = c.pos;
        ++n;
    }
    // No names at all is not a count error: that case falls through to the required test below.
    // With min 2 and max 3, one name gives 102, four give 103, and none is accepted when the
    // element is optional.
    if (n > 0 && n < sx.min) return count_error(sx.id, true);
    if (n > sx.max) return count_error(sx.id, false);
    // Dropped before it is known whether there are names, so that an absent optional element does
    // not leave an old value behind.
    mac_drop(sx.macro.c_str());
    if (n == 0) {
        if (sx.required) return err_required(sx.id.c_str());
    } else if (mac_set(sx.macro.c_str(), trim_right(first, last).c_str())) {
        return 950;
    }
    *rest = tok_rest(&c);
    return 0;
}

// The end of the text counts as a delimiter, so a word that closes the text still stands alone.
bool delim_char(char ch) { return ch == 0 || strchr(tok_delims_std, ch) != nullptr; }

// A word of w at q that stands alone (delimiters or the end around it).
bool word_at(const char* q, const char* w)
{
    // Only the right side is tested here; read_anything has tested the left side through
    // word_start. Thus "if x" matches if, and "iffy" does not.
    const size_t n = strlen(w);
    return strncmp(q, w, n) == 0 && delim_char(q[n]);
}

// After "[": a weight word and "=".
bool weight_follows(const char* q)
{
    while (*q == ' ') ++q;
    // q is a copy, so this is pure lookahead: the caller's position stays on the bracket whatever
    // the answer.
    const char* s = q;
    while (isalpha(static_cast<unsigned char>(*q))) ++q;
    const std::string w(s, static_cast<size_t>(q - s));
    // A subscript such as [1] or [_n-1] has no letter after the bracket and is turned down here,
    // which keeps it part of the text.
    if (w.empty()) return false;
    const bool kind = syn_word_ab(w, "aweight", 2) || syn_word_ab(w, "fweight", 2) || syn_word_ab(w, "iweight", 2) || syn_word_ab(w, "pweight", 2) ||
                      syn_word_ab(w, "cellsize", 4) || syn_word_ab(w, "frequency", 4) || syn_word_ab(w, "weight", 1);
    while (*q == ' ') ++q;
    return kind && *q == '=';
}

int32_t anything_error(const syn_first& sx, const char* what)
{
    // The message uses sx.id, which the id modifier of the descriptor can set, so it speaks of the
    // element in the program's own terms.
    out_set_level(OUT_ERROR);
    out_text("invalid ");
    out_text(sx.id.c_str());
    out_text(": ");
    out_text(what);
    out_newline();
    return 198;
}

// anything: the text up to if, in, using, "," or "=" at depth 0, or up to
// weights in brackets.
int32_t read_anything(const syn_first& sx, const char** rest)
{
    constexpr int MAX_DEPTH = 49;
    const char* p = *rest;
    while (*p == ' ') ++p;
    const char* start = p;
    // The openers not yet closed, innermost last. depth is both their number and the next free
    // slot, so the test against MAX_DEPTH has to come before the write.
    char open[MAX_DEPTH];
    int depth = 0;
    while (*p) {
        const char ch = *p;
        // Quoted strings are stepped over whole, at any depth, so a comma or parenthesis inside
        // one neither ends the text nor counts as nesting.
        if (ch == '"' || (ch == '`' && p[1] == '"')) {
            int unclosed;
            const char* end = ch == '"' ? tok_quote_end(p, &unclosed) : tok_compound_end(p, &unclosed);
            if (unclosed) return anything_error(sx, "quotes do not match");
            p = end;
            continue;
        }
        if (ch == '(' || ch == '[') {
            // In "price[1] [fw=n]" the first bracket is pushed as a subscript and the second ends
            // the text, leaving "price[1]". The test comes before the push, so the weights remain
            // for the standard parse.
            if (depth == 0 && ch == '[' && weight_follows(p + 1)) break;
            if (depth == MAX_DEPTH) return anything_error(sx, "too many nested parentheses or brackets");
            open[depth++] = ch;
            ++p;
            continue;
        }
        if (ch == ')' || ch == ']') {
            if (depth == 0) return anything_error(sx, "unmatched close parenthesis or bracket");
            // The innermost opener must be the one that is closed: "(a[1)" fails at its ")"
            // because "[" is on top.
            const char o = open[--depth];
            if (o == '(' && ch == ']') return anything_error(sx, "( closed by ]");
            if (o == '[' && ch == ')') return anything_error(sx, "[ closed by )");
            ++p;
            continue;
        }
        // The stoppers count only outside parentheses and brackets: in "f(a, b) if x" the comma is
        // passed over and the text ends before if.
        if (depth == 0) {
            if (ch == ',') break;
            if (ch == '=') {
                // ==, <=, >=, != and ~= are operators, not the =exp.
                if (p[1] == '=') {
                    p += 2;
                    continue;
                }
                // The first character of <= or != went by as ordinary text on the previous turn,
                // so the operator is recognised by looking back. The test p > start keeps that
                // look inside the element.
                if (p > start && strchr("!<>~", p[-1])) {
                    ++p;
                    continue;
                }
                if (!sx.equalok) break;
            }
            // A stop word must begin a word, so the "if" inside "motif" is not one. With
            // everything set, these three words are plain text, while a comma still ends the
            // element.
            const bool word_start = p == start || delim_char(p[-1]);
            if (!sx.everything && word_start && (word_at(p, "if") || word_at(p, "in") || word_at(p, "using"))) break;
        }
        ++p;
    }
    // The breaks above happen only at depth 0, so a positive depth means that the text ran out
    // inside an opener.
    if (depth > 0) return anything_error(sx, "unmatched open parenthesis or bracket");
    // p stands on the stopper or on the end of the text, and *rest is left there. The blanks
    // before it are cut from the macro's value only.
    const std::string text = trim_right(start, p);
    mac_drop(sx.macro.c_str());
    if (text.empty()) {
        if (sx.required) return err_required(sx.id.c_str());
    } else if (mac_set(sx.macro.c_str(), text.c_str())) {
        return 950;
    }
    *rest = p;
    return 0;
}

// ---- Reading the options --------------------------------------------------------------------

void opt_message_head(const char* name, const char* paren)
{
    // The line is left open: the caller adds its verdict and the newline.
    out_set_level(OUT_ERROR);
    out_ovtx_reset();
    out_text("option ");
    out_ovtx("{bf}");
    out_text(name);
    out_text(paren);
    out_ovtx("{sf}");
}

// Whether the latest option search found the option and took it.
bool found(const syn_block* b) { return b->last_found > 0; }
// last_found counts from 1, so the third option has its flags in opt_used[2]. Both tests describe
// the most recent search and must be made before another one. An option can be found without being
// taken: the integer and real readers then report it as invalid, while the string, namelist and
// numlist readers leave it to the end.
bool taken(const syn_block* b) { return found(b) && (b->opt_used[b->last_found - 1] & SYN_OPT_USED); }

// The argument of a varlist option, read as a varlist of existing variables.
int32_t option_varlist(syn_block* b, const syn_optrec& r, int32_t var_mark, std::string* value)
{
    const char* name = r.oname.c_str();
    tok_cursor c;
    // An absent optional option returns 0 with *value still empty, and read_option then deletes
    // its macro.
    if (!syn_opt_find(b, &c, name, r.ominab, 1)) return r.oreq ? syn_err_opt_required(name, 1) : 0;
    mac_scratch_scope scope;
    char* arg = mac_scratch_line();
    if (!arg) return 9710;
    if (int32_t rc = syn_opt_arg_text(&c, arg)) return rc;
    // The argument gets a block of its own, because b still holds the main parse and the options
    // yet to be read.
    syn_local_block lb;
    if (int32_t rc = lb.init_rc()) return rc;
    syn_block_reset(lb.get());
    // The option itself may be left out, but once written it needs a varlist, and only of
    // variables that exist.
    lb->sp_vl = SYN_REQUIRED;
    // These switches are mapped exactly as syn_args_parse maps those of the main varlist; a change
    // in one place belongs in the other too.
    lb->sp_ts = r.ots ? 0 : SYN_REFUSED;
    lb->sp_fv = r.ofv ? 1 : SYN_REFUSED;
    lb->fvopt[0] = r.ofvanova;
    lb->fvopt[1] = r.olv;
    lb->vl_exist = 1;
    lb->in_first = 1;
    lb->in_last = static_cast<int32_t>(ds_N);
    if (int32_t rc = syn_parse_varlist(&c, lb.get(), var_mark)) {
        out_set_level(OUT_ERROR);
        out_ovtx_reset();
        out_text("(error in option ");
        out_ovtx("{bf}");
        out_text(name);
        out_text("()");
        out_ovtx("{sf}");
        out_text(")");
        out_newline();
        return rc;
    }
    // A word that remains after the list shows that the argument holds more than a varlist.
    if (*tok_next(&c, tok_delims_std)) {
        out_set_level(OUT_ERROR);
        out_text(name);
        out_text("() does not contain a valid ");
        out_text(r.omax == 1 ? "varname" : "varlist");
        out_newline();
        return 198;
    }
    const syn_block* ob = lb.get();
    // nterms is a function pointer and is tested before use. When the list has factor-variable
    // terms, the limits omin and omax count terms, not variables.
    const bool fv = ob->fvtab && syn_fv_svc.nterms;
    const int32_t n = fv ? syn_fv_svc.nterms(ob) : ob->vl_n;
    if (n < r.omin || n > r.omax) {
        out_set_level(OUT_ERROR);
        out_text(name);
        out_text("():  ");
        return err_rc(n < r.omin ? 102 : 103);
    }
    // This runs even when the term list replaces its text below, because it also checks the
    // variables against ovtype.
    if (int32_t rc = syn_varlist_text(ob, value, r.ovtype, name, nullptr)) return rc;
    if (fv && syn_fv_svc.has_fvops(ob)) {
        std::vector<char> text(macrolen + 1);
        if (syn_fv_svc.termlist(ob, text.data(), text.size())) return err_rc(1000);
        *value = text.data();
        if (res_s_post_macro("fvops", "true")) return 950;
        if (syn_fv_svc.has_latent(ob) && res_s_post_macro("lvops", "true")) return 950;
    }
    if (ob->ts_n > 0 && res_s_post_macro("tsops", "true")) return 950;
    return 0;
}

// The argument of a namelist option.
int32_t option_names(syn_block* b, const syn_optrec& r, std::string* value)
{
    const char* name = r.oname.c_str();
    mac_scratch_scope scope;
    char* arg = mac_scratch_line();
    if (!arg) return 9710;
    syn_opt_string(b, name, r.ominab, arg, static_cast<int>(macrolen));
    if (!found(b)) return r.oreq ? syn_err_opt_required(name, 1) : 0;
    if (!taken(b)) return 0;  // left to the leftover check
    tok_cursor c;
    tok_init(&c, arg);
    int32_t n = 0;
    for (;;) {
        const char* t = tok_next(&c, tok_delims_std);
        if (!*t) break;
        if (int32_t rc = r.olocal ? syn_check_local_name(nullptr, t) : syn_check_name(t, 1)) return rc;
        *value += std::string(value->empty() ? "" : " ") + t;
        ++n;
    }
    // An argument without names gives n = 0, which is below omin, since syn_optdesc_names refuses
    // a minimum under 1. The partly built value is not written, because the caller returns on the
    // error.
    if (n < r.omin || n > r.omax) {
        opt_message_head(name, "()");
        out_text(n < r.omin ? ":  too few names specified" : ":  too many names specified");
        out_newline();
        return n < r.omin ? 102 : 103;
    }
    return 0;
}

// A number as an option macro holds it.
std::string real_text(double x)
{
    char buf[64];
    // The format fills its width from the left with blanks, which are skipped so that the macro
    // starts with the number.
    fmt_to_str_n(buf, sizeof buf, set_version >= 1000 ? "%18.0g" : "%9.0g", x);
    return str_skip_blanks(buf);
}

// One option record into its macro. *rest is set for the "*" record.
int32_t read_option(syn_block* b, const syn_optrec& r, int32_t var_mark, bool* rest)
{
    // The kinds that break out of the switch leave their text in value for set_result at the end.
    // Those that return 0 inside it have dealt with their macro themselves or have none to write.
    const char* name = r.oname.c_str();
    const int min = r.ominab;
    std::string value;
    switch (r.okind) {
    case SYN_OK_REST:
        *rest = true;
        return 0;
    case SYN_OK_SWITCH: {
        tok_cursor c;
        // -1 means not typed, 1 typed as the plain name, 0 typed with "no" in front.
        int state = -1;
        if (syn_opt_find(b, &c, name, min, 0)) {
            state = 1;
        } else {
            const std::string no = "no" + r.oname;
            // The two letters of "no" are added to the shortest form: if header may be cut to h,
            // noheader may be cut to noh.
            if (syn_opt_find(b, &c, no.c_str(), min + 2, 0)) state = 0;
        }
        // The macro is filled only when the choice differs from the default. For detail (ono 0),
        // typing detail gives "detail" and nodetail gives nothing. For noheader (ono 1, name
        // header), typing noheader gives "noheader", while typing header equals the default and
        // gives nothing.
        if (state < 0) {
            if (r.oreq) return syn_err_opt_required(name, 0);
        } else if (state != (r.ono ? 1 : 0)) {
            value = state ? r.oname : "no" + r.oname;
        }
        break;
    }
    case SYN_OK_STRING:
    case SYN_OK_PASSTHRU: {
        mac_scratch_scope scope;
        char* arg = mac_scratch_line();
        if (!arg) return 9710;
        if (r.oasis || r.okind == SYN_OK_PASSTHRU)
            syn_opt_string(b, name, min, arg, static_cast<int>(macrolen));
        else
            syn_opt_words(b, name, min, arg, static_cast<int>(macrolen), INT_MAX);
        if (!found(b)) {
            if (r.oreq) return syn_err_opt_required(name, 1);
        } else if (taken(b)) {
            // passthru puts the full lower-case name back around the argument, so TItle(passthru)
            // typed as ti(abc) yields title(abc), ready to be handed to another command.
            value = r.okind == SYN_OK_PASSTHRU ? r.oname + "(" + arg + ")" : std::string(arg);
        }
        break;
    }
    case SYN_OK_INTEGER: {
        // The 0 passed here never reaches the macro: when the option is not found, the value comes
        // from odefault.
        const int32_t v = syn_opt_int(b, name, min, 0);
        if (found(b) && !taken(b)) return syn_err_opt_invalid(name);
        if (!found(b) && r.oreq) return syn_err_opt_required(name, 1);
        value = std::to_string(found(b) ? v : static_cast<int32_t>(r.odefault));
        break;
    }
    case SYN_OK_REAL: {
        double v = r.odefault;
        syn_opt_reals(b, name, min, &v, 1, 1);
        if (found(b) && !taken(b)) return syn_err_opt_invalid(name);
        if (!found(b) && r.oreq) return syn_err_opt_required(name, 1);
        value = real_text(found(b) ? v : r.odefault);
        break;
    }
    case SYN_OK_NUMLIST: {
        mac_scratch_scope scope;
        char* arg = mac_scratch_line();
        if (!arg) return 9710;
        syn_opt_words(b, name, min, arg, static_cast<int>(macrolen), INT_MAX);
        // This kind does not end in set_result, so the old macro is dropped here, before the
        // returns for an option that is absent or not taken.
        mac_drop(local_of(r.oname).c_str());
        if (!found(b)) return r.oreq ? syn_err_opt_required(name, 1) : 0;
        if (!taken(b)) return 0;
        if (int32_t rc = syn_numlist_to_macro(nullptr, arg, local_of(r.oname).c_str(), r.omin, r.omax, r.oflags,
                                              r.olo, r.ohi)) {
            // Only codes 121 to 127 are passed to err_numlist, behind the option's name; any other
            // code goes back with no further text.
            if (rc < 121 || rc > 127) return rc;
            out_set_level(OUT_ERROR);
            out_text(name);
            out_text("() invalid -- ");
            return err_numlist(rc, 0);
        }
        return 0;
    }
    case SYN_OK_VARLIST:
        if (int32_t rc = option_varlist(b, r, var_mark, &value)) return rc;
        break;
    case SYN_OK_NAMELIST:
        if (int32_t rc = option_names(b, r, &value)) return rc;
        break;
    case SYN_OK_CILEVEL:
    case SYN_OK_CRLEVEL: {
        const bool ci = r.okind == SYN_OK_CILEVEL;
        // The level is not returned by these calls: it is read afterwards from the shared variable
        // that belongs to the kind.
        if (int32_t rc = ci ? syn_opt_level_named(b, name, min) : syn_opt_clevel(b, name, min)) return rc;
        char text[130];
        value = syn_level_text(text, ci ? syn_conf_level : syn_cred_level);
        break;
    }
    default:
        return 0;
    }
    return set_result(r.oname, value);
}

// Every option nobody took, as written, into the macro options.
int32_t collect_rest(syn_block* b)
{
    std::string all;
    const bool modern = set_version >= 600;
    for (int i = 0; i < b->opt_n; ++i) {
        // This has to follow the reading of all the records, because only then are the unmarked
        // options the ones that nobody declared.
        if (b->opt_used[i] & SYN_OPT_USED) continue;
        tok_cursor c;
        tok_init(&c, b->opt_at[i]);
        std::string piece = std::string(tok_next(&c, tok_delims_value)).substr(0, modern ? 128 : 20);
        if (syn_word_is(tok_next(&c, tok_delims_value), "(")) {
            const char* open = tok_last_start(&c);
            if (int32_t rc = syn_opt_close(&c)) return rc;
            const char* close = tok_last_start(&c);
            if (modern) {
                // Both parentheses are included: for "(a b)" close lies 4 past open, so 5
                // characters are copied.
                piece.append(open, static_cast<size_t>(close - open + 1));
            } else {
                // Older versions squeeze the argument to single blanks, so "opt( a   b )" becomes
                // "opt(a b)".
                std::string words;
                tok_cursor w;
                const std::string inner(open + 1, static_cast<size_t>(close - open - 1));
                tok_init(&w, inner.c_str());
                for (const char* t = tok_next(&w, " "); *t; t = tok_next(&w, " "))
                    words += std::string(words.empty() ? "" : " ") + t;
                piece += "(" + words + ")";
            }
        }
        all += std::string(all.empty() ? "" : " ") + piece;
    }
    // On this error no options macro remains, as the one with the descriptors was dropped when
    // they were read.
    if (static_cast<int64_t>(all.size()) >= macrolen) return err_rc(1003);
    return set_result("options", all);
}

const char* type_name(uint16_t t, char* buf)
{
    // A type without a name of its own is a string width, so 20 gives "str20". That text lives in
    // buf, which needs 16 bytes and is overwritten by the next such call.
    switch (t) {
    case ST_BYTE: return "byte";
    case ST_INT: return "int";
    case ST_LONG: return "long";
    case ST_FLOAT: return "float";
    case ST_DOUBLE: return "double";
    case ST_STRL: return "strL";
    default: snprintf(buf, 16, "str%u", static_cast<unsigned>(t)); return buf;
    }
}

// New variables stay: numeric ones missing, str# ones empty.
int32_t fill_new_vars(int32_t visible, int32_t& var_mark)
{
    // Variables numbered above visible are the ones this parse created. When part_results has
    // dropped them again, or there were none, the loop does not run.
    for (uint32_t v = static_cast<uint32_t>(visible) + 1; v <= ds_K; ++v) {
        const uint16_t t = ds_typ[v - 1];
        for (uint32_t o = 1; o <= ds_N; ++o) {
            if (ds_is_numeric(t))
                ds_set_num(ds_current, v, o, MV_SYS);
            else if (ds_is_str(t))
                ds_set_str(ds_current, v, o, "");
        }
        util_poll_tick();
        // A break returns before var_mark is raised, so the new variables are not yet counted
        // among those to keep.
        if (break_flag) return break_flag;
    }
    var_mark = static_cast<int32_t>(ds_K);
    return 0;
}

int32_t read_specs(syn_spec* vl, syn_spec* us, syn_spec* ifp, syn_spec* inp, syn_spec* ex, syn_spec* wt, int gen)
{
    const struct {
        const char* part;
        syn_spec* rec;
    } parts[] = {{"varlist", vl}, {"using", us}, {"if", ifp}, {"in", inp}, {"exp", ex}, {"weight", wt}};
    for (const auto& p : parts)
        if (syn_spec_read(p.part, p.rec, gen)) return 197;
    return 0;
}

// The parsed parts into their result macros.
int32_t part_results(syn_block* b, const syn_spec& vl, const syn_spec& us, const syn_spec& ifp, const syn_spec& inp,
                     const syn_spec& ex, const syn_spec& wt, bool newstyle, int32_t visible)
{
    // A varlist of latent variables alone has terms but no plain variables.
    const bool fv_terms = b->fvtab && syn_fv_svc.nterms && syn_fv_svc.nterms(b) > 0;
    // Under default=none the macro is written only if a list was typed; otherwise a list that the
    // parse filled in by itself is written as well.
    if (vl.need != 3 && (b->vl_n > 0 || fv_terms) && (!vl.none || b->has_vl)) {
        std::string names;
        if (int32_t rc = syn_varlist_text(b, &names, vl.vtype, nullptr, "varlist")) return rc;
        if (b->fvtab && syn_fv_svc.has_fvops && syn_fv_svc.has_fvops(b)) {
            // The terms as the factor-variable layer writes them; the plain
            // list above only checked their variables' types.
            std::vector<char> text(macrolen + 1);
            if (syn_fv_svc.termlist(b, text.data(), text.size())) return err_rc(1000);
            names = text.data();
            if (res_s_post_macro("fvops", "true")) return 950;
            if (syn_fv_svc.has_latent(b) && res_s_post_macro("lvops", "true")) return 950;
        }
        if (int32_t rc = set_result("varlist", names)) return rc;
        if (b->ts_n > 0 && res_s_post_macro("tsops", "true")) return 950;
    }
    // Names and types are both collected before the new variables are dropped: syn_varlist_text
    // skips numbers above ds_K, and the types come from ds_typ. Without generate the program
    // receives only these two macros and creates the variables itself.
    if (newstyle && vl.need != 3 && !vl.exist) {
        mac_drop("_typlist");
        std::string types;
        char buf[16];
        for (int32_t i = 0; i < b->vl_n; ++i)
            if (b->vl_vr[i] > 0) types += std::string(types.empty() ? "" : " ") + type_name(ds_typ[b->vl_vr[i] - 1], buf);
        if (int32_t rc = set_result("typlist", types)) return rc;
        if (!vl.generate && ds_current && ds_K > static_cast<uint32_t>(visible))
            ds_trunc_vars(ds_current, static_cast<uint32_t>(visible), 0);
    }
    if (inp.need != 3 && b->has_in) {
        // Observations 5 to 10 give "in 5/10", or "5/10" under noprefix.
        const std::string range = std::to_string(b->in_first) + "/" + std::to_string(b->in_last);
        if (int32_t rc = set_result("in", (inp.prefix ? "in " : "") + range)) return rc;
    }
    if (us.need != 3 && b->using_fn[0]) {
        std::string v = b->using_fn;
        // The compound quotes keep a file name with blanks or quotes in it together as one word
        // when the macro is used in a command.
        if (us.prefix) v = set_version >= 600 ? "using `\"" + v + "\"'" : "using " + v;
        if (int32_t rc = set_result("using", v)) return rc;
    }
    if (b->has_if) {
        const std::string text = trim_right(b->ifpgm->text_begin, b->ifpgm->text_end);
        if (int32_t rc = set_result("if", (ifp.prefix ? "if " : "") + text)) return rc;
    }
    if (b->has_wexp) {
        // Weights leave their kind in weight and their expression in exp.
        const std::string text = trim_right(b->wepgm->text_begin, b->wepgm->text_end);
        // syn_args_parse refuses a specification with both weight and exp, so only one of the two
        // prefixes can apply.
        const bool prefix = wt.need != 3 ? wt.prefix : ex.prefix;
        if (wt.need != 3) {
            // wdefault is the first weight kind the specification lists. It is handed over before
            // wt_kind is read, so that the word names the kind in force after the call.
            syn_weight_assumed(b, wt.wdefault);
            char word[16];
            if (int32_t rc = set_result("weight", syn_weight_name(word, b->wt_kind))) return rc;
        }
        if (int32_t rc = set_result("exp", (prefix ? "= " : "") + text)) return rc;
    }
    return 0;
}
}  // namespace

// ---- The parse ------------------------------------------------------------------------------

int32_t syn_args_parse(char* text, const syn_first* first, syn_block* b, int32_t& var_mark)
{
    const bool newstyle = first != nullptr;
    // Kept from before the parse, since this number separates the old variables from those the
    // parse adds.
    const int32_t visible = var_mark;

    const char* rest = text;
    if (newstyle && first->kind == 2) {
        if (int32_t rc = read_names(*first, &rest)) return rc;
    } else if (newstyle && first->kind == 1) {
        if (int32_t rc = read_anything(*first, &rest)) return rc;
    }

    syn_spec vl, us, ifp, inp, ex, wt;
    if (read_specs(&vl, &us, &ifp, &inp, &ex, &wt, newstyle ? 0 : 1)) return err_rc(197);
    // Weights and =exp both deliver their expression in the macro exp, so only one may be
    // declared. Weights cannot be declared as required either.
    if ((ex.need != 3 && wt.need != 3) || wt.need == 1) return err_rc(198);

    std::vector<syn_optrec> recs;
    {
        const char* o = mac_find("_options");
        // The descriptors are copied out first, because the drop that follows gives up the macro
        // they stand in.
        const std::string desc = o ? o : "";
        mac_drop("_options");
        if (syn_optdesc_parse(desc.c_str(), &recs)) return err_rc(197);
    }

    // Done before any result is posted, so that a tsops or fvops left by an earlier command is not
    // taken for one of this parse.
    if (vl.ts || vl.fv) res_s_clear();

    syn_block_reset(b);
    b->sp_vl = vl.need;
    b->sp_ts = vl.ts ? 0 : SYN_REFUSED;
    b->sp_fv = vl.fv ? 1 : SYN_REFUSED;
    b->fvopt[0] = vl.fvanova;
    b->fvopt[1] = vl.lv;
    b->vl_exist = vl.exist;
    b->sp_in = inp.need;
    b->sp_using = us.need;
    b->sp_exp = ex.need;
    b->exp_type = 3;  // a program's =exp may be numeric or string
    b->sp_wt = wt.need;
    b->wt_allowed = wt.wmask;
    // A required if is parsed as an optional one, and its absence is reported below with a message
    // of its own.
    b->sp_if = ifp.need == 1 ? static_cast<int>(SYN_OPTIONAL) : ifp.need;
    b->sp_opts = recs.empty() ? SYN_REFUSED : SYN_OPTIONAL;

    tok_cursor cur;
    tok_init(&cur, rest);
    int32_t rc = syn_parse_prog_args(&cur, b);
    if (rc) return rc;

    // A list that the parse supplied by default is discarded here when no varlist is declared or
    // the default is none. With default=none and min=2, typing nothing therefore passes the count
    // test below, provided there are no terms.
    if (!b->has_vl && (vl.need == 3 || vl.none)) b->vl_n = 0;
    if (vl.need != 3 && (b->has_vl || b->vl_n > 0 || b->fvtab)) {
        // A factor-variable varlist counts its terms.
        const int32_t n = b->fvtab && syn_fv_svc.nterms ? syn_fv_svc.nterms(b) : b->vl_n;
        if (n < vl.min) return err_rc(102);
        if (n > vl.max) return err_rc(103);
    }
    if (ifp.need == 1 && !b->has_if) return err_required("if exp");

    if ((rc = part_results(b, vl, us, ifp, inp, ex, wt, newstyle, visible))) return rc;

    bool rest_rec = false;
    for (const syn_optrec& r : recs)
        if ((rc = read_option(b, r, var_mark, &rest_rec))) return rc;
    // Both ways of handling leftovers rely on the used flags, so they come after the whole loop.
    // Without records, options were already refused by sp_opts.
    if (!recs.empty()) {
        if ((rc = rest_rec ? collect_rest(b) : syn_opts_leftover(b))) return rc;
    }
    // The mark is raised as the last step, so an error anywhere above leaves var_mark as it was.
    return fill_new_vars(visible, var_mark);
}

// ---- Messages and texts ---------------------------------------------------------------------------

int32_t syn_err_opt_required(const char* name, int with_arg)
{
    opt_message_head(name, with_arg ? "()" : "");
    out_text(" required");
    out_newline();
    return 198;
}

int32_t syn_err_opt_invalid(const char* name)
{
    opt_message_head(name, "()");
    out_text(" invalid");
    out_newline();
    return 198;
}

int32_t syn_err_vartype(const char* kind, const char* option, const char* part, const char* var)
{
    out_set_level(OUT_ERROR);
    out_ovtx_reset();
    out_text(kind);
    out_text(" variables not allowed in ");
    if (option) {
        out_text("option ");
        out_ovtx("{bf}");
        out_text(option);
        out_text("()");
        out_ovtx("{sf}");
    } else {
        out_text(part ? part : "varlist");
    }
    out_text(";");
    out_newline();
    out_ovtx("{bf}");
    out_text(var);
    out_ovtx("{sf} ");
    out_text("is a ");
    out_text(kind);
    out_text(" variable");
    out_newline();
    return 109;
}

int32_t syn_varlist_text(const syn_block* b, std::string* out, int vtype, const char* option, const char* part)
{
    out->clear();
    const char* sortindex = mac_find("__sortindex");
    const char* byindex = mac_find("__byindex");
    for (int32_t i = 0; i < b->vl_n; ++i) {
        // An element with an operator takes its variable from vl_rcp, any other from vl_vr; vl_rcp
        // can be null.
        const syn_tsop* op = b->vl_rcp ? b->vl_rcp[i].op : nullptr;
        const int32_t v = op ? b->vl_rcp[i].var : b->vl_vr[i];
        if (v < 1 || static_cast<uint32_t>(v) > ds_K) continue;
        // Names sit in slots of fixed size and variables count from 1, so variable 3 starts two
        // slots in.
        const char* name = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        if ((sortindex && strcmp(name, sortindex) == 0) || (byindex && strcmp(name, byindex) == 0)) continue;
        const uint16_t t = ds_typ[v - 1];
        const bool numeric = ds_is_numeric(t);
        // vtype asks for numeric (1), string (2), str# (3) or strL (4), and 0 sets no limit.
        // refused names what the variable is instead. On an error *out holds only part of the
        // list.
        const char* refused = nullptr;
        if (vtype == 1 && !numeric) refused = "string";
        if (vtype == 2 && numeric) refused = "numeric";
        if (vtype == 3 && !ds_is_str(t)) refused = "non-str#";
        if (vtype == 4 && t != ST_STRL) refused = "non-strL";
        if (refused) return syn_err_vartype(refused, option, part, name);
        if (!out->empty()) *out += ' ';
        *out += syn_tsop_text(op, 1);
        *out += name;
    }
    if (static_cast<int64_t>(out->size()) > macrolen - 5) return err_rc(103);
    return 0;
}
