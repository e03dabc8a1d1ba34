/*
 * Works in two phases: a descriptor is turned into specification macros, then a program's argument
 * text is parsed against them and the results go into local macros. cmd_syntax does the first
 * phase and calls cmd_parse with sx_active set; syn_parse_engine reads and drops the macros, fills
 * the shared dispatch block through syn_parse, and stores the parts and then the options. A
 * leading anything, name or namelist has no specification macro and travels in the file-level
 * state sx, which is reset after the run. Option descriptors pass between the phases as text and
 * become records in the engine.
 */
#include "interp/syntaxcmd.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/memory.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/dispatch.h"
#include "interp/macro.h"
#include "interp/names.h"
#include "interp/numlist.h"
#include "interp/options.h"
#include "interp/parsecmd.h"
#include "interp/syntax.h"
#include "interp/tsops.h"
#include "interp/weights.h"

// Set by cmd_syntax around cmd_parse. The engine then honours sx, takes generate as off unless the
// specification asks for it, and fills typlist.
uint8_t sx_active = 0;
// Its pointers may be null, so each use here tests the pointer first.
syn_sresult_hooks_t syn_sresult_hooks;

namespace {

// The first element of the descriptor when it is no varlist.
struct sx_state {
    uint8_t kind = 0;      // 0 none, 1 anything, 2 name or namelist
    uint8_t required = 0;  // written without brackets
    int32_t min = 1;
    // Below min until first_element fills in both bounds.
    int32_t max = 0;
    // Lets a single "=" into the text of anything instead of ending the text there.
    uint8_t equalok = 0;
    // Makes if, in and using ordinary words of anything; a comma still ends it.
    uint8_t everything = 0;
    uint8_t local = 0;        // local-macro names instead of plain names
    std::string id;           // the word messages use
    // Holds the leading "_" already, so it goes to mac_set without local_of.
    std::string macro;        // the macro that receives the element
};
sx_state sx;

constexpr int ID_MAX = 128;

bool text_is(const std::string& a, const char* b) { return a == b; }

bool ab(const std::string& word, const char* name, int min) { return tok_abbrev_match(word.c_str(), name, min); }

// Where a varlist's type restriction and operator switches go.
struct varlist_kind {
    // Pointers, because the targets are fields of two record types: syn_spec for the main varlist
    // and syn_optrec for an option.
    uint8_t *vtype, *ts, *fv, *fvanova, *lv;
};

// The words that restrict a varlist's type (str#, strL, numeric, string) or
// allow operators (ts, fv, fvanova, lv), alike in the main varlist and in
// varlist options; false for any other word.
bool varlist_kind_word(const std::string& w, const varlist_kind& k)
{
    // The vtype codes are tested in syn_varlist_text: 1 numeric, 2 any string, 3 str# alone, 4
    // strL alone. A later type word overwrites an earlier one, while the operator switches add up.
    if (w == "str#") *k.vtype = 3;
    else if (w == "strL") *k.vtype = 4;
    else if (ab(w, "numeric", 3)) *k.vtype = 1;
    else if (ab(w, "string", 3)) *k.vtype = 2;
    else if (w == "ts") *k.ts = 1;
    else if (w == "fv") *k.fv = 1;
    else if (w == "fvanova") *k.fv = *k.fvanova = 1;
    else if (w == "lv") *k.fv = *k.lv = 1;
    else return false;
    return true;
}

// The larger of the two, so a dataset that already holds more variables than ds_maxvar can still
// be listed whole.
int32_t maxvar_now() { return static_cast<int32_t>(ds_maxvar > ds_K ? ds_maxvar : ds_K); }

// delims without "#", made once into set, so that str# stays one word.
const char* without_hash(const char* delims, char (&set)[40])
{
    // The first character doubles as the "already made" mark, so a buffer keeps the set of its
    // first call. Each delimiter list therefore needs a static buffer of its own, and at most 39
    // characters may remain beside the closing zero.
    if (!set[0]) {
        char* d = set;
        for (const char* s = delims; *s; ++s)
            if (*s != '#') *d++ = *s;
        *d = 0;
    }
    return set;
}

// The value delimiters without "#", so that negative numbers and "min=2"
// read as the descriptors write them.
const char* type_delims()
{
    static char set[40];
    return without_hash(tok_delims_value, set);
}

// The standard delimiters without "#", for the specification macros.
const char* spec_delims()
{
    static char set[40];
    return without_hash(tok_delims_std, set);
}

// A decimal integer text (sign allowed) within the 32-bit range.
bool int_text(const std::string& t, int32_t* out)
{
    double x;
    // The range is tested on the double, because converting an out-of-range double to an integer
    // is undefined. "3.5" fails the floor test, and empty text fails at once, which is how a
    // missing number is noticed.
    if (t.empty() || syn_str_to_num(t.c_str(), &x, 0) || x != std::floor(x) || x < -2147483648.0 ||
        x > 2147483647.0)
        return false;
    *out = static_cast<int32_t>(x);
    return true;
}

// "=" and an integer from lo to hi.
bool eq_int(tok_cursor* c, int32_t lo, int32_t hi, int32_t* out)
{
    if (!text_is(tok_next(c, type_delims()), "=")) return false;
    // On failure the cursor is not put back and *out may hold a number outside lo to hi, so
    // callers give up with 197 at once.
    return int_text(tok_next(c, type_delims()), out) && *out >= lo && *out <= hi;
}

std::string trim_right(const char* from, const char* to)
{
    while (to > from && to[-1] == ' ') --to;
    // Blanks alone are cut, and an empty span gives an empty string.
    return std::string(from, static_cast<size_t>(to - from));
}

// The text inside the parentheses that open at *p, nested ones included;
// *p moves past the closing one. False when it never closes.
bool paren_inner(const char** p, std::string* inner)
{
    // *p must stand on the opening parenthesis. With "(a(b)c) d" depth runs 1, 2, 1, 0; inner
    // becomes "a(b)c" and *p is left at " d".
    const char* open = *p;
    const char* q = open;
    for (int depth = 0; *q; ++q) {
        if (*q == '(') ++depth;
        if (*q == ')' && --depth == 0) break;
    }
    if (!*q) return false;
    inner->assign(open + 1, static_cast<size_t>(q - open - 1));
    *p = q + 1;
    return true;
}

// The local macro of a part or option: "_" and the name, cut to 7
// characters under versions before 7.
std::string local_of(const std::string& name)
{
    // With set_version 600 the name generate gives "_generat"; from 700 on it gives "_generate".
    const size_t cut = set_version < 700 ? 7 : 127;
    return "_" + name.substr(0, cut);
}

// Sets (or, for an empty value, deletes) a result macro.
int32_t set_result(const std::string& name, const std::string& value)
{
    // Any nonzero answer from mac_set becomes 950, which callers hand straight up.
    return mac_set(local_of(name).c_str(), value.c_str()) ? 950 : 0;
}

// The two-letter forms are what the weight macro holds, and syn_spec_read accepts two letters as
// the shortest form. Null means the word is no weight, which parts_and_options also uses to
// recognise a weight element.
const char* weight_abbrev(const std::string& w)
{
    if (ab(w, "aweight", 2)) return "aw";
    if (ab(w, "fweight", 2)) return "fw";
    if (ab(w, "pweight", 2)) return "pw";
    if (ab(w, "iweight", 2)) return "iw";
    return nullptr;
}

// ---- The descriptor ---------------------------------------------------------------------

// The modifiers of a varlist element, after "(", appended to spec. 0 or 197.
int32_t varlist_modifiers(tok_cursor* c, std::string* spec)
{
    // Words are checked for form and copied; syn_spec_read gives them their meaning later. A
    // descriptor varlist(min=2 numeric) outside brackets becomes "required ex min(2) numeric".
    for (;;) {
        const std::string w = tok_next(c, type_delims());
        if (w == ")") return 0;
        if (w.empty()) return 197;
        if (w == "default") {
            if (!text_is(tok_next(c, type_delims()), "=")) return 197;
            const std::string d = tok_next(c, type_delims());
            // none and empty mean the same. all adds nothing, because an empty list selects every
            // variable anyway.
            if (d == "none" || d == "empty")
                *spec += " none";
            else if (d != "all")
                return 197;
        } else if (w == "min" || w == "max") {
            int32_t n;
            // A bound written here follows the max(1) that varname puts into spec, and
            // syn_spec_read lets the last bound stand.
            if (!eq_int(c, 0, INT_MAX, &n)) return 197;
            *spec += " " + w + "(" + std::to_string(n) + ")";
        } else if (ab(w, "numeric", 3) || ab(w, "string", 3) || ab(w, "generate", 3) || w == "ts" || w == "fv" ||
                   w == "fvanova" || w == "lv") {
            *spec += " " + w;
        } else {
            return 197;
        }
    }
}

// The modifiers of anything (elem 1), name (2) or namelist (3), after "(".
int32_t name_modifiers(tok_cursor* c, int elem)
{
    // Writes straight into sx instead of a specification text. After a 197 from here cmd_syntax
    // resets sx, so half-read modifiers do not linger.
    for (;;) {
        const std::string w = tok_next(c, type_delims());
        if (w == ")") break;
        if (w.empty()) return 197;
        if (w == "id" || w == "name") {
            if (!text_is(tok_next(c, type_delims()), "=")) return 197;
            std::string t = tok_next(c, type_delims());
            // A quoted word comes with its opening quote still on, which must go before the length
            // and name tests.
            if (!t.empty() && t[0] == '"') t.erase(0, 1);
            if (t.empty() || t.size() > ID_MAX) return 197;
            if (w == "id") {
                sx.id = t;
            } else {
                // The name is checked with "_" in front, since that is the name the macro really
                // gets.
                if (syn_check_name_length(t.c_str(), 31) == false || syn_check_name(("_" + t).c_str(), 0)) return 197;
                sx.macro = "_" + t;
            }
        } else if ((w == "min" || w == "max") && elem == 3) {
            int32_t n;
            // Starts at 1, while the bounds of a varlist may be 0; an optional namelist may still
            // be left out altogether.
            if (!eq_int(c, 1, maxvar_now(), &n)) return 197;
            (w == "min" ? sx.min : sx.max) = n;
        } else if (w == "local" && elem >= 2) {
            sx.local = 1;
        } else if (w == "equalok" && elem == 1) {
            sx.equalok = 1;
        } else if (w == "everything" && elem == 1) {
            sx.everything = 1;
        } else {
            return 197;
        }
    }
    // Tested after the closing parenthesis, so min and max may come in either order. min=3 with
    // max=2 gives 197.
    return sx.min <= sx.max ? 0 : 197;
}

// The first element, when one is written: the varlist specification into
// spec, or the new-style state. 0 or 197.
int32_t first_element(tok_cursor* c, std::string* spec)
{
    // Saved before the first word, so a descriptor that begins with another part can be handed on
    // unread.
    tok_state start;
    tok_state_save(c, &start);
    std::string w = tok_next(c, tok_delims_std);
    const bool bracket = w == "[";
    if (bracket) w = tok_next(c, tok_delims_std);

    static const struct {
        const char* word;
        const char* spec;
    } varlists[] = {{"varlist", " ex"}, {"varname", " ex max(1)"}, {"newvarlist", " new"},
                    {"newvarname", " new max(1)"}};
    // 0 for none of the words below, -1 for a varlist word, whose description goes into spec, and
    // 1 to 3 for the elements kept in sx.
    int elem = 0;
    for (const auto& v : varlists)
        if (w == v.word) {
            *spec = std::string(bracket ? "opt" : "required") + v.spec;
            elem = -1;
        }
    if (w == "anything") elem = 1;
    if (w == "name") elem = 2;
    if (w == "namelist") elem = 3;
    if (elem == 0) {
        // An opening bracket goes back as well, since it belongs to the part that
        // parts_and_options will read.
        tok_state_restore(c, &start);
        return 0;
    }
    if (elem > 0) {
        // name and namelist share kind 2; they differ in their upper bound and in the word
        // messages use.
        sx.kind = elem == 1 ? 1 : 2;
        sx.required = bracket ? 0 : 1;
        sx.min = 1;
        sx.max = elem == 2 ? 1 : maxvar_now();
        sx.id = elem == 1 ? "something" : elem == 2 ? "name" : "namelist";
        sx.macro = elem == 1 ? "_anything" : "_namelist";
    }
    if (text_is(tok_next(c, type_delims()), "(")) {
        if (int32_t rc = elem < 0 ? varlist_modifiers(c, spec) : name_modifiers(c, elem)) return rc;
    } else {
        tok_unget(c);
    }
    if (bracket && !text_is(tok_next(c, tok_delims_std), "]")) return 197;
    return 0;
}

// The seven specification macros the descriptor becomes.
struct descriptor {
    // An empty string means the part was not written, which is also how a part written twice is
    // caught. if, in, using and =exp start with "opt" or "required"; weight holds its kinds alone.
    std::string varlist, ifs, in, usings, exp, weight, options;
};

// if, in, using, =exp and weights in any order, then the options.
int32_t parts_and_options(tok_cursor* c, descriptor* d)
{
    bool options = false, opts_bracket = false;
    for (;;) {
        std::string t = tok_next(c, tok_delims_std);
        if (t.empty()) break;
        const bool bracket = t == "[";
        if (bracket) t = tok_next(c, tok_delims_std);
        const std::string mode = bracket ? "opt" : "required";
        bool closed = false;
        if (t == ",") {
            // A comma ends the reading by tokens, because the option descriptors after it are
            // scanned by character.
            options = true;
            opts_bracket = bracket;
            break;
        }
        if (t == "if" || t == "in" || t == "using") {
            std::string& target = t == "if" ? d->ifs : t == "in" ? d->in : d->usings;
            // Something is already there when the part was written before, so a second if gives
            // 197.
            if (!target.empty()) return 197;
            target = mode;
            if (text_is(tok_next(c, tok_delims_std), "/"))
                target += " noprefix";
            else
                tok_unget(c);
        } else if (t == "=") {
            // An expression and weights exclude each other, since both would deliver their text in
            // the macro exp.
            if (!d->exp.empty() || !d->weight.empty()) return 197;
            std::string w = tok_next(c, tok_delims_std);
            std::string spec = mode;
            if (w == "/") {
                spec += " noprefix";
                w = tok_next(c, tok_delims_std);
            }
            if (w != "exp") return 197;
            // "=/exp" outside brackets leaves "required noprefix" here, and "[=exp]" leaves "opt".
            d->exp = spec;
        } else if (bracket && weight_abbrev(t)) {
            if (!d->exp.empty() || !d->weight.empty()) return 197;
            std::string kinds;
            for (;;) {
                const char* k = weight_abbrev(t);
                // A kind may be named once. "[fw aw/]" leaves "fw aw noprefix", and the first kind
                // matters, as syn_spec_read makes it the default.
                if (!k || kinds.find(k) != std::string::npos) return 197;
                kinds += std::string(kinds.empty() ? "" : " ") + k;
                t = tok_next(c, tok_delims_std);
                if (t == "/") {
                    kinds += " noprefix";
                    t = tok_next(c, tok_delims_std);
                    if (t != "]") return 197;
                }
                if (t == "]") break;
            }
            // No "opt" is needed in front, because syn_spec_read takes a macro with neither word
            // as optional.
            d->weight = kinds;
            // The loop above has consumed the "]" itself, so the common test below must not ask
            // for another.
            closed = true;
        } else {
            return 197;
        }
        if (bracket && !closed && !text_is(tok_next(c, tok_delims_std), "]")) return 197;
    }
    if (!options) return 0;

    // The option descriptors: words, each with an optional parenthesised
    // type copied as written; outside brackets they are required.
    const char* p = tok_rest(c);
    // Follows the brackets from here on: words inside them are optional, words outside are
    // required.
    bool optional = opts_bracket;
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        if (*p == '[' || *p == ']') {
            // A "[" inside brackets or a "]" outside them gives 197, so brackets cannot nest.
            if ((*p == '[') == optional) return 197;
            optional = *p == '[';
            ++p;
            continue;
        }
        const char* s = p;
        if (*p == '*') {
            ++p;
        } else {
            while (isalnum(static_cast<unsigned char>(*p)) || *p == '_') ++p;
        }
        std::string word(s, static_cast<size_t>(p - s));
        if (word.empty()) return 197;
        std::string desc = word;
        // Required options are marked with "+", which the engine reads back: Level(integer 5)
        // outside brackets becomes "Level(+integer 5)", and a switch Detail becomes "Detail+".
        // Inside brackets both are copied unchanged.
        if (*p == '(' && word != "*") {
            std::string inner;
            if (!paren_inner(&p, &inner)) return 197;
            desc += "(" + std::string(optional ? "" : "+") + inner + ")";
        } else if (!optional && word != "*") {
            desc += "+";
        }
        // A word or its closing parenthesis must be followed by a blank, a bracket or the end;
        // "a,b" fails at the comma.
        if (*p && *p != ' ' && *p != '[' && *p != ']') return 197;
        d->options += std::string(d->options.empty() ? "" : " ") + desc;
    }
    if (optional) return 197;  // "[" never closed
    // The scan ran on its own pointer, so the cursor is moved to the end it reached.
    c->pos = p;
    return 0;
}

// ---- The engine's first elements ---------------------------------------------------------

int32_t count_error(const std::string& who, bool few)
{
    // who is the element's id, so a descriptor with id=file gives "file:  too few specified".
    out_set_level(OUT_ERROR);
    out_text(who.c_str());
    out_text(few ? ":  too few specified" : ":  too many specified");
    out_newline();
    return few ? 102 : 103;
}

// name or namelist: the words up to the first syntax word.
int32_t read_names(const char** rest)
{
    tok_cursor c;
    tok_init(&c, *rest);
    const char* first = nullptr;
    const char* last = nullptr;
    int32_t n = 0;
    for (;;) {
        const char* t = tok_next(&c, tok_delims_std);
        // The end of the line has to count as a syntax word too, since nothing else leaves the
        // loop without an error.
        if (syn_is_keyword(t)) {
            tok_unget(&c);
            break;
        }
        if (int32_t rc = sx.local ? syn_check_local_name(nullptr, t) : syn_check_name(t, 1)) return rc;
        // Just the start of the first name and the end of the last are kept, so the macro receives
        // the names with the spacing the user typed.
        if (!first) first = tok_last_start(&c);
        last = c.pos;
        ++n;
    }
    // An empty list is not "too few": whether it may be empty is decided by required further down.
    if (n > 0 && n < sx.min) return count_error(sx.id, true);
    if (n > sx.max) return count_error(sx.id, false);
    // Dropped before the list is looked at, so an optional list left out does not leave an earlier
    // value behind.
    mac_drop(sx.macro.c_str());
    if (n == 0) {
        if (sx.required) return err_required(sx.id.c_str());
    } else if (mac_set(sx.macro.c_str(), trim_right(first, last).c_str())) {
        return 950;
    }
    *rest = tok_rest(&c);
    return 0;
}

// The closing zero counts as a delimiter, so a word at the very end of the text stands alone.
bool delim_char(char ch) { return ch == 0 || strchr(tok_delims_std, ch) != nullptr; }

// A word of w at q that stands alone (delimiters or the end around it).
bool word_at(const char* q, const char* w)
{
    // Looks at the character after the word; read_anything has tested the one before it through
    // word_start.
    const size_t n = strlen(w);
    return strncmp(q, w, n) == 0 && delim_char(q[n]);
}

// After "[": a weight word and "=".
bool weight_follows(const char* q)
{
    while (*q == ' ') ++q;
    const char* s = q;
    while (isalpha(static_cast<unsigned char>(*q))) ++q;
    const std::string w(s, static_cast<size_t>(q - s));
    if (w.empty()) return false;
    // Accepts more than weight_abbrev, because this is text the user typed and not a descriptor:
    // cellsize, frequency and the plain word weight, down to "w", count as well.
    const bool kind = ab(w, "aweight", 2) || ab(w, "fweight", 2) || ab(w, "iweight", 2) || ab(w, "pweight", 2) ||
                      ab(w, "cellsize", 4) || ab(w, "frequency", 4) || ab(w, "weight", 1);
    while (*q == ' ') ++q;
    // "[w=x]" and "[fw = pop]" are weights, while "[fw]" and "[1]" remain part of the text.
    return kind && *q == '=';
}

int32_t anything_error(const char* what)
{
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
int32_t read_anything(const char** rest)
{
    constexpr int MAX_DEPTH = 49;
    const char* p = *rest;
    while (*p == ' ') ++p;
    const char* start = p;
    // A stack of the opening characters, so each closing one is compared with the latest that is
    // still open. It takes 49; one more gives 198.
    char open[MAX_DEPTH];
    int depth = 0;
    while (*p) {
        const char ch = *p;
        // Quoted text is jumped over whole, so a comma, a parenthesis or the word if inside quotes
        // does not end the element.
        if (ch == '"' || (ch == '`' && p[1] == '"')) {
            int unclosed;
            const char* end = ch == '"' ? tok_quote_end(p, &unclosed) : tok_compound_end(p, &unclosed);
            if (unclosed) return anything_error("quotes do not match");
            p = end;
            continue;
        }
        if (ch == '(' || ch == '[') {
            // Asked at depth 0, so a bracket of this form inside parentheses is ordinary text. The
            // weights stay unread and are left to syn_parse.
            if (depth == 0 && ch == '[' && weight_follows(p + 1)) break;
            if (depth == MAX_DEPTH) return anything_error("too many nested parentheses or brackets");
            open[depth++] = ch;
            ++p;
            continue;
        }
        if (ch == ')' || ch == ']') {
            if (depth == 0) return anything_error("unmatched close parenthesis or bracket");
            const char o = open[--depth];
            if (o == '(' && ch == ']') return anything_error("( closed by ]");
            if (o == '[' && ch == ')') return anything_error("[ closed by )");
            ++p;
            continue;
        }
        if (depth == 0) {
            if (ch == ',') break;
            if (ch == '=') {
                // ==, <=, >=, != and ~= are operators, not the =exp.
                if (p[1] == '=') {
                    // Both characters are passed together; otherwise the second "=" would be met
                    // alone and end the text.
                    p += 2;
                    continue;
                }
                // Catches "a<=b", where the "=" is reached after the "<" has gone by. The test
                // against start keeps p[-1] inside the text.
                if (p > start && strchr("!<>~", p[-1])) {
                    ++p;
                    continue;
                }
                if (!sx.equalok) break;
            }
            // With the test in word_at this keeps longer words whole: "within" and "info" both
            // contain "in" but do not end the text.
            const bool word_start = p == start || delim_char(p[-1]);
            if (!sx.everything && word_start && (word_at(p, "if") || word_at(p, "in") || word_at(p, "using"))) break;
        }
        ++p;
    }
    // A comma or if inside an unclosed parenthesis does not stop the loop, so the missing close is
    // noticed at the end of the line.
    if (depth > 0) return anything_error("unmatched open parenthesis or bracket");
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

// ---- Option descriptors ----------------------------------------------------------------------

int32_t numlist_modifiers(syn_optrec* r, tok_cursor* c)
{
    // These bounds hold unless min or max is written; an empty numlist therefore needs min=0.
    r->omin = 1;
    r->omax = NUMLIST_MAX_COUNT;
    for (;;) {
        const std::string w = tok_next(c, type_delims());
        if (w.empty()) break;
        if (ab(w, "ascending", 3)) {
            r->oflags |= NUMLIST_ASCENDING;
        } else if (ab(w, "descending", 4)) {
            r->oflags |= NUMLIST_DESCENDING;
        } else if (ab(w, "integer", 3)) {
            r->oflags |= NUMLIST_INTEGER;
        } else if (ab(w, "missingokay", 4)) {
            r->oflags |= NUMLIST_MISSING;
        } else if (ab(w, "sort", 4)) {
            r->oflags |= NUMLIST_SORT;
        } else if (w == "min" || w == "max") {
            if (!eq_int(c, 0, NUMLIST_MAX_COUNT, w == "min" ? &r->omin : &r->omax)) return 197;
        } else if (w == ">" || w == ">=" || w == "<" || w == "<=") {
            double x;
            if (syn_str_to_num(tok_next(c, type_delims()), &x, 0)) return 197;
            if (w[0] == '>') {
                r->olo = x;
                // A new lower bound replaces the earlier one along with its flag: ">0 >=1" leaves
                // the bound 1 and NUMLIST_LO alone. The upper bound works likewise.
                r->oflags = (r->oflags & ~(NUMLIST_LO | NUMLIST_LO_EXCL)) | (w == ">" ? NUMLIST_LO_EXCL : NUMLIST_LO);
            } else {
                r->ohi = x;
                r->oflags = (r->oflags & ~(NUMLIST_HI | NUMLIST_HI_EXCL)) | (w == "<" ? NUMLIST_HI_EXCL : NUMLIST_HI);
            }
        } else {
            return 197;
        }
    }
    // Tested after all words, so the two directions are refused in whichever order they come.
    if ((r->oflags & NUMLIST_ASCENDING) && (r->oflags & NUMLIST_DESCENDING)) return 197;
    return r->omin >= 0 && r->omin <= r->omax && r->omax <= NUMLIST_MAX_COUNT ? 0 : 197;
}

// The option's type, the text inside its parentheses.
int32_t option_type(syn_optrec* r, const std::string& inner)
{
    size_t i = 0;
    while (i < inner.size() && inner[i] == ' ') ++i;
    if (i < inner.size() && inner[i] == '+') {
        // The "+" is the mark parts_and_options puts before the type of an option written outside
        // brackets.
        r->oreq = 1;
        ++i;
    }
    const std::string text = inner.substr(i);
    tok_cursor c;
    tok_init(&c, text.c_str());
    const std::string w = tok_next(&c, type_delims());
    int32_t rc = 0;
    if (ab(w, "string", 3)) {
        r->okind = SYN_OK_STRING;
        if (text_is(tok_next(&c, type_delims()), "asis"))
            r->oasis = 1;
        else
            tok_unget(&c);
    } else if (ab(w, "real", 3) || ab(w, "integer", 3)) {
        // Either word may have matched in shortened form, so the first letter tells the two apart.
        const bool integer = w[0] == 'i';
        r->okind = integer ? SYN_OK_INTEGER : SYN_OK_REAL;
        const std::string d = tok_next(&c, type_delims());
        double x;
        if (r->oreq) {
            // A required option has no default; a number written anyway is passed over.
            if (!d.empty() && syn_str_to_num(d.c_str(), &x, 1)) return 197;
            // A placeholder: read_option stops with an error when a required option is missing, so
            // this value is not used as a default.
            r->odefault = integer ? SYN_INT_ABSENT : MV_SYS;
        } else if (integer) {
            // An optional integer needs a default. A bare "integer" fails here, because int_text
            // refuses empty text.
            int32_t n;
            if (!int_text(d, &n)) return 197;
            r->odefault = n;
        } else {
            if (syn_str_to_num(d.c_str(), &x, 1)) return 197;
            r->odefault = x;
        }
    } else if (w == "numlist") {
        r->okind = SYN_OK_NUMLIST;
        rc = numlist_modifiers(r, &c);
    } else if (w == "varlist" || w == "varname") {
        rc = syn_optdesc_varlist(r, &c, w == "varname");
    } else if (ab(w, "passthru", 4)) {
        r->okind = SYN_OK_PASSTHRU;
    } else if (w == "namelist" || w == "name") {
        rc = syn_optdesc_names(r, &c, w == "name");
    } else if (w == "cilevel") {
        r->okind = SYN_OK_CILEVEL;
    } else if (w == "crlevel") {
        r->okind = SYN_OK_CRLEVEL;
    } else {
        return 197;
    }
    if (rc) return rc;
    // Words left after the type are an error, so "integer 5 6" gives 197.
    return *tok_next(&c, type_delims()) ? 197 : 0;
}

// ---- Reading the options --------------------------------------------------------------------

void opt_message_head(const char* name, const char* paren)
{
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
// last_found counts from 1, hence the -1. Both tests speak of the latest search, so they must be
// asked before another option is looked up in the same block.
bool taken(const syn_block* b) { return found(b) && (b->opt_used[b->last_found - 1] & SYN_OPT_USED); }

// The argument of a varlist option, read as a varlist of existing variables.
int32_t option_varlist(syn_block* b, const syn_optrec& r, std::string* value)
{
    const char* name = r.oname.c_str();
    tok_cursor c;
    // An absent optional option succeeds with value still empty, and read_option then deletes its
    // macro.
    if (!syn_opt_find(b, &c, name, r.ominab, 1)) return r.oreq ? syn_err_opt_required(name, 1) : 0;
    mac_scratch_scope scope;
    char* arg = mac_scratch_line();
    if (!arg) return 9710;
    if (int32_t rc = syn_opt_arg_text(&c, arg)) return rc;
    // The argument gets a block of its own, because b still holds the command's own varlist and
    // the options yet to be read.
    syn_local_block lb;
    if (int32_t rc = lb.init_rc()) return rc;
    syn_block_reset(lb.get());
    lb->sp_vl = SYN_REQUIRED;
    lb->sp_ts = r.ots ? 0 : SYN_REFUSED;
    // Existing variables alone are accepted, and the observation range is set to the whole dataset
    // since no in can be written here.
    lb->vl_exist = 1;
    lb->in_first = 1;
    lb->in_last = static_cast<int32_t>(ds_N);
    // The list reader's own code is passed on; the line added here tells the user which option it
    // came from.
    if (int32_t rc = syn_parse_varlist(&c, lb.get(), cmd_var_mark)) {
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
    // The list reader stops before the first token that does not belong to the list, so a token
    // left over means the argument held more than a varlist.
    if (*tok_next(&c, tok_delims_std)) {
        out_set_level(OUT_ERROR);
        out_text(name);
        out_text("() does not contain a valid ");
        out_text(r.omax == 1 ? "varname" : "varlist");
        out_newline();
        return 198;
    }
    // Counted after the list was read, so a range or wildcard counts as the variables it stands
    // for: x1-x3 over three neighbours is 3, not 1.
    if (lb->vl_n < r.omin || lb->vl_n > r.omax) {
        out_set_level(OUT_ERROR);
        out_text(name);
        out_text("():  ");
        return err_rc(lb->vl_n < r.omin ? 102 : 103);
    }
    if (int32_t rc = syn_varlist_text(lb.get(), value, r.ovtype, name, nullptr)) return rc;
    if (lb->ts_n > 0 && syn_sresult_hooks.set) return syn_sresult_hooks.set("tsops", "true");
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
    // The names are joined with single blanks, whereas read_names keeps the spacing as typed.
    for (;;) {
        const char* t = tok_next(&c, tok_delims_std);
        if (!*t) break;
        if (int32_t rc = r.olocal ? syn_check_local_name(nullptr, t) : syn_check_name(t, 1)) return rc;
        *value += std::string(value->empty() ? "" : " ") + t;
        ++n;
    }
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
    // Blanks at the front of the formatted number are skipped, and the returned string holds its
    // own copy, since buf ends with this function.
    fmt_to_str_n(buf, sizeof buf, set_version >= 1000 ? "%18.0g" : "%9.0g", x);
    return str_skip_blanks(buf);
}

// One option record into its macro. *rest is set for the "*" record.
int32_t read_option(syn_block* b, const syn_optrec& r, bool* rest)
{
    // Most cases leave their text in value and reach set_result at the end, where an empty value
    // deletes the macro; that is how a program sees an option that was not given. A numlist
    // differs, as syn_numlist_to_macro writes its macro directly.
    const char* name = r.oname.c_str();
    const int min = r.ominab;
    std::string value;
    switch (r.okind) {
    case SYN_OK_REST:
        *rest = true;
        return 0;
    case SYN_OK_SWITCH: {
        tok_cursor c;
        int state = -1;
        if (syn_opt_find(b, &c, name, min, 0)) {
            state = 1;
        } else {
            // The minimum abbreviation grows by 2 for the letters of "no": detail with minimum 3
            // is also found as "nodet".
            const std::string no = "no" + r.oname;
            if (syn_opt_find(b, &c, no.c_str(), min + 2, 0)) state = 0;
        }
        if (state < 0) {
            // An optional switch not typed leaves value empty, whichever way it was declared.
            if (r.oreq) return syn_err_opt_required(name, 0);
        } else if (state != (r.ono ? 1 : 0)) {
            // Filled when the user departs from the default. A switch declared Detail gives
            // "detail" for detail and nothing for nodetail; declared noDetail it gives "nodetail"
            // for nodetail and nothing for detail.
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
            // passthru rebuilds the whole option, such as title(abc), under its full name even
            // when the user shortened it. An option found but not taken leaves value empty and
            // stays for the leftover check.
            value = r.okind == SYN_OK_PASSTHRU ? r.oname + "(" + arg + ")" : std::string(arg);
        }
        break;
    }
    case SYN_OK_INTEGER: {
        const int32_t v = syn_opt_int(b, name, min, 0);
        // Asked before the missing case, so an option typed with an unusable argument is reported
        // as invalid and not as absent.
        if (found(b) && !taken(b)) return syn_err_opt_invalid(name);
        if (!found(b) && r.oreq) return syn_err_opt_required(name, 1);
        // odefault is a double for both number types. option_type stored a whole number within the
        // 32-bit range, so the cast back is exact.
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
        // Dropped before the returns below, so an absent or refused option leaves no earlier value
        // in the macro.
        mac_drop(local_of(r.oname).c_str());
        if (!found(b)) return r.oreq ? syn_err_opt_required(name, 1) : 0;
        if (!taken(b)) return 0;
        if (int32_t rc = syn_numlist_to_macro(nullptr, arg, local_of(r.oname).c_str(), r.omin, r.omax, r.oflags,
                                              r.olo, r.ohi)) {
            // Codes 121 to 127 are numlist errors and get the option's name in front of their
            // message; other codes go up unchanged.
            if (rc < 121 || rc > 127) return rc;
            out_set_level(OUT_ERROR);
            out_text(name);
            out_text("() invalid -- ");
            return err_numlist(rc, 0);
        }
        return 0;
    }
    case SYN_OK_VARLIST:
        if (int32_t rc = option_varlist(b, r, &value)) return rc;
        break;
    case SYN_OK_NAMELIST:
        if (int32_t rc = option_names(b, r, &value)) return rc;
        break;
    case SYN_OK_CILEVEL:
    case SYN_OK_CRLEVEL: {
        const bool ci = r.okind == SYN_OK_CILEVEL;
        // The readers return just a code. The level is taken from syn_conf_level or syn_cred_level
        // afterwards, so the macro is written whether or not the option was typed.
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
        // The used marks decide what is left, so this must run after the option records have been
        // read.
        if (b->opt_used[i] & SYN_OPT_USED) continue;
        tok_cursor c;
        tok_init(&c, b->opt_at[i]);
        // The name is cut to 128 characters, or to 20 under versions before 6.
        std::string piece = std::string(tok_next(&c, tok_delims_value)).substr(0, modern ? 128 : 20);
        if (text_is(tok_next(&c, tok_delims_value), "(")) {
            const char* open = tok_last_start(&c);
            if (int32_t rc = syn_opt_close(&c)) return rc;
            // syn_opt_close leaves the closing parenthesis as the latest token, so its start
            // bounds the argument. Nested parentheses therefore stay inside the piece.
            const char* close = tok_last_start(&c);
            if (modern) {
                // From version 6 on the argument is copied as typed, its parentheses included;
                // earlier versions get its words joined by single blanks.
                piece.append(open, static_cast<size_t>(close - open + 1));
            } else {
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
    // Tested before the macro is set, so a text too long gives 1003 instead of a shortened list of
    // options.
    if (static_cast<int64_t>(all.size()) >= macrolen) return err_rc(1003);
    return set_result("options", all);
}

const char* type_name(uint16_t t, char* buf)
{
    switch (t) {
    case ST_BYTE: return "byte";
    case ST_INT: return "int";
    case ST_LONG: return "long";
    case ST_FLOAT: return "float";
    case ST_DOUBLE: return "double";
    case ST_STRL: return "strL";
    // The type number of a str# variable is its width, so 12 gives "str12". This is the one case
    // that uses buf, which must hold 16 characters and outlive the returned pointer.
    default: snprintf(buf, 16, "str%u", static_cast<unsigned>(t)); return buf;
    }
}

// New variables stay: numeric ones missing, str# ones empty.
int32_t fill_new_vars(int32_t visible)
{
    // Variables above the mark taken at the start are the ones this parse made. With visible 10
    // and ds_K 12, variables 11 and 12 are filled; when part_results has removed them again the
    // loop does nothing.
    for (uint32_t v = static_cast<uint32_t>(visible) + 1; v <= ds_K; ++v) {
        const uint16_t t = ds_typ[v - 1];
        for (uint32_t o = 1; o <= ds_N; ++o) {
            if (ds_is_numeric(t))
                ds_set_num(ds_current, v, o, MV_SYS);
            else if (ds_is_str(t))
                ds_set_str(ds_current, v, o, "");
        }
        util_poll_tick();
        // A break returns before the mark moves, so the new variables are still above it.
        if (break_flag) return break_flag;
    }
    cmd_var_mark = static_cast<int32_t>(ds_K);
    return 0;
}

// gen is the starting value of generate in each record: 0 for a run from cmd_syntax, 1 otherwise.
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
    // A list that defaulted to all variables is stored too, unless the descriptor said none; then
    // a list the user typed is required.
    if (vl.need != 3 && b->vl_n > 0 && (!vl.none || b->has_vl)) {
        std::string names;
        if (int32_t rc = syn_varlist_text(b, &names, vl.vtype, nullptr, "varlist")) return rc;
        if (int32_t rc = set_result("varlist", names)) return rc;
    }
    if (newstyle && vl.need != 3 && !vl.exist) {
        mac_drop("_typlist");
        std::string types;
        char buf[16];
        // The types are read from the dataset, so they must be gathered before the new variables
        // are cut off below. Entries without a positive variable number are skipped.
        for (int32_t i = 0; i < b->vl_n; ++i)
            if (b->vl_vr[i] > 0) types += std::string(types.empty() ? "" : " ") + type_name(ds_typ[b->vl_vr[i] - 1], buf);
        if (int32_t rc = set_result("typlist", types)) return rc;
        // Without generate the new variables existed just so that names and types could be
        // checked; the dataset goes back to the count it had when the engine started.
        if (!vl.generate && ds_current && ds_K > static_cast<uint32_t>(visible))
            ds_trunc_vars(ds_current, static_cast<uint32_t>(visible), 0);
    }
    if (b->ts_n > 0 && syn_sresult_hooks.set)
        if (int32_t rc = syn_sresult_hooks.set("tsops", "true")) return rc;
    if (inp.need != 3 && b->has_in) {
        // Holds the bounds as parsed numbers, such as "in 3/10", or "3/10" under noprefix.
        const std::string range = std::to_string(b->in_first) + "/" + std::to_string(b->in_last);
        if (int32_t rc = set_result("in", (inp.prefix ? "in " : "") + range)) return rc;
    }
    if (us.need != 3 && b->using_fn[0]) {
        std::string v = b->using_fn;
        // Compound quotes keep a file name with blanks or quotes in it together when the macro is
        // put back into a command. Before version 6 the bare name is written.
        if (us.prefix) v = set_version >= 600 ? "using `\"" + v + "\"'" : "using " + v;
        if (int32_t rc = set_result("using", v)) return rc;
    }
    if (b->has_if) {
        // The macro receives the source text of the condition, not its value, so the program can
        // apply it in its own commands.
        const std::string text = trim_right(b->ifpgm->text_begin, b->ifpgm->text_end);
        if (int32_t rc = set_result("if", (ifp.prefix ? "if " : "") + text)) return rc;
    }
    if (b->has_wexp) {
        // Weights leave their kind in weight and their expression in exp.
        const std::string text = trim_right(b->wepgm->text_begin, b->wepgm->text_end);
        // The engine has refused a descriptor with both parts, so exactly one of the two
        // specifications applies here.
        const bool prefix = wt.need != 3 ? wt.prefix : ex.prefix;
        if (wt.need != 3) {
            // Must come before the weight word is formed: a plain [weight=x] has no kind until the
            // descriptor's default is settled.
            syn_weight_assumed(b, wt.wdefault);
            char word[16];
            if (int32_t rc = set_result("weight", syn_weight_name(word, b->wt_kind))) return rc;
        }
        if (int32_t rc = set_result("exp", (prefix ? "= " : "") + text)) return rc;
    }
    return 0;
}
}  // namespace

// ---- The command ------------------------------------------------------------------------------

int32_t cmd_syntax()
{
    sx = sx_state{};
    descriptor d;
    tok_cursor* c = &cmd_cursor;
    // The order matters: first_element takes the leading element, if there is one, and leaves the
    // cursor where the other parts begin.
    if (first_element(c, &d.varlist) || parts_and_options(c, &d)) {
        sx = sx_state{};
        // No macro has been written yet, so a malformed descriptor leaves the specification macros
        // as they were.
        return err_rc(197);
    }
    const struct {
        const char* name;
        const std::string& value;
    } macros[] = {{"_varlist", d.varlist}, {"_in", d.in},        {"_if", d.ifs},          {"_exp", d.exp},
                  {"_weight", d.weight},   {"_using", d.usings}, {"_options", d.options}};
    // Empty values are written as well, because setting one deletes a macro that an earlier
    // descriptor may have left.
    for (const auto& m : macros)
        if (mac_set(m.name, m.value.c_str())) return 950;
    sx_active = 1;
    const int32_t rc = cmd_parse();
    // Both the flag and the state are put back before rc is returned, so a failed parse does not
    // pass its element on to the next one.
    sx_active = 0;
    sx = sx_state{};
    return rc;
}

int32_t syn_parse_engine(char* text)
{
    syn_block* b = &cmd_dispatch_block;
    const bool newstyle = sx_active != 0;
    // Taken before anything can create a variable; part_results and fill_new_vars recognise the
    // new variables by it.
    const int32_t visible = cmd_var_mark;

    // A leading name list or anything is cut off the front, and syn_parse starts at what remains.
    const char* rest = text;
    if (newstyle && sx.kind == 2) {
        if (int32_t rc = read_names(&rest)) return rc;
    } else if (newstyle && sx.kind == 1) {
        if (int32_t rc = read_anything(&rest)) return rc;
    }

    syn_spec vl, us, ifp, inp, ex, wt;
    // Reading a specification macro also drops it, so one descriptor serves one parse.
    if (read_specs(&vl, &us, &ifp, &inp, &ex, &wt, newstyle ? 0 : 1)) return err_rc(197);
    // need is 0 or 1 for a part whose macro was found, and 3 stands for a part not declared.
    // Weights can be declared optional but not required.
    if ((ex.need != 3 && wt.need != 3) || wt.need == 1) return err_rc(198);

    std::vector<syn_optrec> recs;
    {
        const char* o = mac_find("_options");
        // Copied before the macro is dropped, so the descriptor text does not depend on the
        // macro's storage.
        const std::string desc = o ? o : "";
        mac_drop("_options");
        if (syn_optdesc_parse(desc.c_str(), &recs)) return err_rc(197);
    }

    // Cleared ahead of the parse, since the results for this command may be set in part_results or
    // while reading a varlist option.
    if ((vl.ts || vl.fv) && syn_sresult_hooks.clear) syn_sresult_hooks.clear();

    // The block is shared between commands, so the reset must come before the fields below are
    // filled in.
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
    // A required if goes to the parser as optional and is tested after the parse, so the message
    // can say "if exp".
    b->sp_if = ifp.need == 1 ? static_cast<int>(SYN_OPTIONAL) : ifp.need;
    // Without option records the parser itself refuses options, which is why the leftover check
    // below can skip that case.
    b->sp_opts = recs.empty() ? SYN_REFUSED : SYN_OPTIONAL;

    tok_cursor cur;
    tok_init(&cur, rest);
    const uint8_t prog_args = by_state.prog_args;
    if (by_state.mode == 3) by_state.prog_args = 1;
    int32_t rc = syn_parse(&cur, b);
    // Restored before rc is looked at, so the raised flag does not outlive a failed parse.
    by_state.prog_args = prog_args;
    if (rc) return rc;

    // An empty varlist comes back filled with every variable. Where none was asked for, or no
    // varlist was declared, it is emptied, and the bounds below are then not applied.
    if (!b->has_vl && (vl.need == 3 || vl.none)) b->vl_n = 0;
    if (vl.need != 3 && (b->has_vl || b->vl_n > 0)) {
        if (b->vl_n < vl.min) return err_rc(102);
        // A defaulted list is counted too: an optional varname left out in a dataset of five
        // variables has 5 against a maximum of 1 and gives 103.
        if (b->vl_n > vl.max) return err_rc(103);
    }
    if (ifp.need == 1 && !b->has_if) return err_required("if exp");

    // Parts come before options, so an error in the varlist's types is reported ahead of any error
    // in an option.
    if ((rc = part_results(b, vl, us, ifp, inp, ex, wt, newstyle, visible))) return rc;

    bool rest_rec = false;
    for (const syn_optrec& r : recs)
        if ((rc = read_option(b, r, &rest_rec))) return rc;
    if (!recs.empty()) {
        // With "*" declared the options nobody took are handed to the program; otherwise they go
        // to the leftover check.
        if ((rc = rest_rec ? collect_rest(b) : syn_opts_leftover(b))) return rc;
    }
    // Last, so the new variables come under the mark after the whole line has been accepted.
    return fill_new_vars(visible);
}

// ---- Specification macros and descriptors ------------------------------------------------------

int32_t syn_spec_read(const char* part, syn_spec* r, int generate)
{
    *r = syn_spec{};
    r->generate = static_cast<uint8_t>(generate);
    r->max = maxvar_now();
    const std::string name = std::string("_") + part;
    const char* v = mac_find(name.c_str());
    // A missing macro is no error; the record keeps its defaults, and need then tells the engine
    // that the part was not declared.
    if (!v) return 0;
    // At most 5400 characters are taken, copied before the macro is dropped.
    const std::string text(v, strnlen(v, 5400));
    mac_drop(name.c_str());
    r->need = 0;
    tok_cursor c;
    tok_init(&c, text.c_str());
    for (;;) {
        const std::string w = tok_next(&c, spec_delims());
        if (w.empty()) break;
        if (varlist_kind_word(w, {&r->vtype, &r->ts, &r->fv, &r->fvanova, &r->lv})) continue;
        if (ab(w, "required", 3)) {
            r->need = 1;
        } else if (ab(w, "optional", 3)) {
            r->need = 0;
        } else if (w == "new") {
            r->exist = 0;
        } else if (ab(w, "existing", 2)) {
            r->exist = 1;
        } else if (ab(w, "generate", 3)) {
            r->generate = 1;
        } else if (w == "min" || w == "max") {
            int32_t n;
            // The tests run from left to right, so each tok_next takes the next piece of "(",
            // number, ")" in turn.
            if (!text_is(tok_next(&c, spec_delims()), "(") || !int_text(tok_next(&c, spec_delims()), &n) || n < 0 ||
                !text_is(tok_next(&c, spec_delims()), ")"))
                return 197;
            (w == "min" ? r->min : r->max) = n;
        } else if (ab(w, "noprefix", 3)) {
            r->prefix = 0;
        } else if (ab(w, "prefix", 1)) {
            r->prefix = 1;
        } else if (ab(w, "none", 4)) {
            r->none = 1;
        } else {
            static const struct {
                const char* word;
                uint8_t kind;
            } kinds[] = {{"fweight", SYN_WT_F}, {"aweight", SYN_WT_A}, {"iweight", SYN_WT_I}, {"pweight", SYN_WT_P}};
            uint8_t kind = 0;
            for (const auto& k : kinds)
                if (ab(w, k.word, 2)) kind = k.kind;
            if (!kind) return 197;
            // The first kind named becomes the default: "fw aw" gives SYN_WT_F as the default and
            // a mask with both bits.
            if (!r->wmask) r->wdefault = kind;
            r->wmask |= kind;
        }
    }
    return r->max < r->min ? 197 : 0;
}

int32_t syn_opt_name_rule(syn_optrec* r)
{
    std::string& n = r->oname;
    if (n.empty()) return 197;
    size_t i = 0;
    while (i < n.size() && n[i] == '_') ++i;
    size_t j = i;
    while (j < n.size() && isupper(static_cast<unsigned char>(n[j]))) ++j;
    // The capitals after any leading underscores set the shortest abbreviation: LEVel gives 3,
    // _LEVel gives 4, and level, with no capitals, must be typed in full and gives 5.
    r->ominab = static_cast<int>(j > i ? j : n.size());
    // Lowered after the capitals have been counted, because the case is all that carries the
    // abbreviation.
    for (char& ch : n) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    return 0;
}

int32_t syn_optdesc_varlist(syn_optrec* r, tok_cursor* c, int varname)
{
    r->okind = SYN_OK_VARLIST;
    r->omin = 1;
    // varname differs from varlist in this starting bound alone; a max written in the descriptor
    // replaces it.
    r->omax = varname ? 1 : maxvar_now();
    for (;;) {
        const std::string w = tok_next(c, type_delims());
        if (w.empty()) break;
        if (ab(w, "min", 3) || ab(w, "max", 3)) {
            if (!eq_int(c, 1, maxvar_now(), w == "min" ? &r->omin : &r->omax)) return 197;
        } else if (!varlist_kind_word(w, {&r->ovtype, &r->ots, &r->ofv, &r->ofvanova, &r->olv})) {
            return 197;
        }
    }
    return r->omin <= r->omax ? 0 : 197;
}

int32_t syn_optdesc_names(syn_optrec* r, tok_cursor* c, int name)
{
    r->okind = SYN_OK_NAMELIST;
    r->omin = 1;
    // Works as in syn_optdesc_varlist, but the bounds count names, which need not be variables,
    // and local switches the name check.
    r->omax = name ? 1 : maxvar_now();
    for (;;) {
        const std::string w = tok_next(c, type_delims());
        if (w.empty()) break;
        if (w == "min" || w == "max") {
            if (!eq_int(c, 1, maxvar_now(), w == "min" ? &r->omin : &r->omax)) return 197;
        } else if (w == "local") {
            r->olocal = 1;
        } else {
            return 197;
        }
    }
    return r->omin <= r->omax ? 0 : 197;
}

int32_t syn_optdesc_parse(const char* text, std::vector<syn_optrec>* recs)
{
    recs->clear();
    const char* p = text;
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) return 0;
        // Asked before each further descriptor, so exactly SYN_MAX_OPTDESC of them are accepted.
        if (recs->size() == SYN_MAX_OPTDESC) return 197;
        syn_optrec r;
        if (*p == '*') {
            r.okind = SYN_OK_REST;
            ++p;
            if (*p && *p != ' ') return 197;
            recs->push_back(r);
            continue;
        }
        const char* s = p;
        while (isalnum(static_cast<unsigned char>(*p)) || *p == '_') ++p;
        if (*p && *p != ' ' && *p != '(' && *p != '+') return 197;
        std::string name(s, static_cast<size_t>(p - s));
        // A leading "no" marks a switch whose default is on: noDetail becomes Detail with ono set.
        // note(string) keeps its name because of the parenthesis, and NOtes because the comparison
        // is for small letters.
        if (name.size() >= 2 && name.compare(0, 2, "no") == 0 && *p != '(') {
            r.ono = 1;
            name.erase(0, 2);
        }
        if (set_version >= 600) {
            if (name.size() > 128) return 197;
        } else if (name.size() > 10) {
            // Before version 6 a long name is cut to 10 characters without a message; from then on
            // more than 128 gives 197.
            name.resize(10);
        }
        r.oname = name;
        if (syn_opt_name_rule(&r)) return 197;
        // Marks a required switch here; an option with a type carries its "+" inside the
        // parentheses, where option_type reads it.
        if (*p == '+') {
            r.oreq = 1;
            ++p;
        }
        if (*p == '(') {
            std::string inner;
            if (!paren_inner(&p, &inner)) return 197;
            if (option_type(&r, inner)) return 197;
            // An option with an argument has no negative form.
            r.ono = 0;
        } else {
            r.okind = SYN_OK_SWITCH;
        }
        if (*p && *p != ' ') return 197;
        recs->push_back(r);
    }
}

// ---- Messages and texts ---------------------------------------------------------------------------

int32_t syn_err_opt_required(const char* name, int with_arg)
{
    // "()" after the name shows the user that the option takes an argument.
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
    // option wins over part, and with both null the message says "varlist". A string variable make
    // in option by gives "string variables not allowed in option by();" and then "make is a string
    // variable".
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
    // The variables these two macros name are left out, so they do not turn up in a list that
    // defaulted to all variables. They are skipped ahead of the type test and so cannot cause a
    // type error either.
    const char* sortindex = mac_find("__sortindex");
    const char* byindex = mac_find("__byindex");
    for (int32_t i = 0; i < b->vl_n; ++i) {
        const syn_tsop* op = b->vl_rcp ? b->vl_rcp[i].op : nullptr;
        // With an operator the record holds the base variable, whose type is tested and whose name
        // follows the operator's text; without one the number comes from the plain list.
        const int32_t v = op ? b->vl_rcp[i].var : b->vl_vr[i];
        // Numbers outside 1 to ds_K are passed over before they are used as an index.
        if (v < 1 || static_cast<uint32_t>(v) > ds_K) continue;
        // Names lie in slots of equal size, so variable 3 starts at 2 * DS_NAME_SIZE.
        const char* name = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        if ((sortindex && strcmp(name, sortindex) == 0) || (byindex && strcmp(name, byindex) == 0)) continue;
        const uint16_t t = ds_typ[v - 1];
        const bool numeric = ds_is_numeric(t);
        // Names what the variable is, not what was wanted: a numeric list that meets a string
        // variable reports "string".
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
    // The text must stay at least 5 characters under macrolen, else 103. On this or a type error
    // out keeps the part built so far, so callers must test the code before using it.
    if (static_cast<int64_t>(out->size()) > macrolen - 5) return err_rc(103);
    return 0;
}
