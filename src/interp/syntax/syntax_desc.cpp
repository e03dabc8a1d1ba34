/*
 * Reads the small languages in which a program declares its arguments. syn_desc_parse turns the
 * syntax command's descriptor into specification strings; once these stand in macros,
 * syn_spec_read turns one part back into a record and syn_optdesc_parse does so for the options.
 * The writing and the reading half are tied together by their words: a word that the first puts
 * into a string must be one that the second accepts. Text that does not fit gives 197, and both
 * readers start from fresh records.
 */
#include "interp/syntax/syntax_desc.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/numparse.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/numlist.h"
#include "interp/syntax/syntax.h"

namespace {

constexpr int ID_MAX = 128;

// Where a varlist's type restriction and operator switches go.
struct varlist_kind {
    // Pointers, because the main varlist's record and an option's record keep these settings under
    // different field names.
    uint8_t *vtype, *ts, *fv, *fvanova, *lv;
};

// The words that restrict a varlist's type (str#, strL, numeric, string) or
// allow operators (ts, fv, fvanova, lv), alike in the main varlist and in
// varlist options; false for any other word.
bool varlist_kind_word(const std::string& w, const varlist_kind& k)
{
    // vtype holds a single value, so the last type word wins. fvanova and lv also switch fv on, so
    // later code needs to look only at fv to learn whether factor variables are allowed.
    if (w == "str#") *k.vtype = 3;
    else if (w == "strL") *k.vtype = 4;
    else if (syn_word_ab(w, "numeric", 3)) *k.vtype = 1;
    else if (syn_word_ab(w, "string", 3)) *k.vtype = 2;
    else if (w == "ts") *k.ts = 1;
    else if (w == "fv") *k.fv = 1;
    else if (w == "fvanova") *k.fv = *k.fvanova = 1;
    else if (w == "lv") *k.fv = *k.lv = 1;
    else return false;
    return true;
}

// The larger of the limit and the present number of variables, so that a list of all existing
// variables always fits.
int32_t maxvar_now() { return static_cast<int32_t>(ds_maxvar > ds_K ? ds_maxvar : ds_K); }

// delims without "#", made once into set, so that str# stays one word.
const char* without_hash(const char* delims, char (&set)[40])
{
    // An empty first character means that the set has not been built, which holds on the first
    // call because the callers' arrays are static. The copy is never longer than delims, so delims
    // and its terminator must fit in 40 characters.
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
    // Static, so that the returned pointer stays valid; each delimiter set needs an array of its
    // own, as the first use fixes its contents.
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
    // The text is read as a double so that the range can be tested before the conversion: 2.5 and
    // 3000000000 are both refused. *out is left alone on failure.
    double x;
    if (t.empty() || syn_str_to_num(t.c_str(), &x, 0) || x != std::floor(x) || x < -2147483648.0 ||
        x > 2147483647.0)
        return false;
    *out = static_cast<int32_t>(x);
    return true;
}

// "=" and an integer from lo to hi.
bool eq_int(tok_cursor* c, int32_t lo, int32_t hi, int32_t* out)
{
    // *out may already be overwritten when the range test fails, so callers must give up on false
    // and not go on with the old value.
    if (!syn_word_is(tok_next(c, type_delims()), "=")) return false;
    return int_text(tok_next(c, type_delims()), out) && *out >= lo && *out <= hi;
}

// The text inside the parentheses that open at *p, nested ones included;
// *p moves past the closing one. False when it never closes.
bool paren_inner(const char** p, std::string* inner)
{
    // *p must stand on "(". For "(a(b)c) x" the depth runs 1, 2, 1, 0, inner becomes "a(b)c" and
    // *p ends on the blank before x. Quotes have no special meaning here, so a parenthesis within
    // them is counted. *p does not move on failure.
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

const char* weight_abbrev(const std::string& w)
{
    // Every spelling is reduced to two letters, which lets parts_and_options find a repeated kind
    // with a plain text search.
    if (syn_word_ab(w, "aweight", 2)) return "aw";
    if (syn_word_ab(w, "fweight", 2)) return "fw";
    if (syn_word_ab(w, "pweight", 2)) return "pw";
    if (syn_word_ab(w, "iweight", 2)) return "iw";
    return nullptr;
}

// ---- The descriptor ---------------------------------------------------------------------

// The modifiers of a varlist element, after "(", appended to spec. 0 or 197.
int32_t varlist_modifiers(tok_cursor* c, std::string* spec)
{
    for (;;) {
        const std::string w = tok_next(c, type_delims());
        if (w == ")") return 0;
        // An empty word is the end of the text, so the parenthesis was never closed.
        if (w.empty()) return 197;
        if (w == "default") {
            if (!syn_word_is(tok_next(c, type_delims()), "=")) return 197;
            // all is what happens without the modifier, so it is accepted but adds nothing to the
            // specification.
            const std::string d = tok_next(c, type_delims());
            if (d == "none" || d == "empty")
                *spec += " none";
            else if (d != "all")
                return 197;
        } else if (w == "min" || w == "max") {
            // The notation changes on the way: min=2 is written as " min(2)", the form that
            // syn_spec_read expects. The type and operator words further down are copied as they
            // stand, since it takes the same abbreviations.
            int32_t n;
            if (!eq_int(c, 0, INT_MAX, &n)) return 197;
            *spec += " " + w + "(" + std::to_string(n) + ")";
        } else if (syn_word_ab(w, "numeric", 3) || syn_word_ab(w, "string", 3) || syn_word_ab(w, "generate", 3) || w == "ts" || w == "fv" ||
                   w == "fvanova" || w == "lv") {
            *spec += " " + w;
        } else {
            return 197;
        }
    }
}

// The modifiers of anything (elem 1), name (2) or namelist (3), after "(".
int32_t name_modifiers(tok_cursor* c, int elem, syn_first& sx)
{
    for (;;) {
        const std::string w = tok_next(c, type_delims());
        if (w == ")") break;
        if (w.empty()) return 197;
        if (w == "id" || w == "name") {
            if (!syn_word_is(tok_next(c, type_delims()), "=")) return 197;
            std::string t = tok_next(c, type_delims());
            // A quoted text can arrive with its opening quote still in front, which is not part of
            // the value.
            if (!t.empty() && t[0] == '"') t.erase(0, 1);
            if (t.empty() || t.size() > ID_MAX) return 197;
            // id changes only the wording of messages, while name chooses the macro that receives
            // the result.
            if (w == "id") {
                sx.id = t;
            } else {
                // The length is tested without the leading "_" and the name with it, which is the
                // form in which the macro is stored.
                if (syn_check_name_length(t.c_str(), 31) == false || syn_check_name(("_" + t).c_str(), 0)) return 197;
                sx.macro = "_" + t;
            }
        } else if ((w == "min" || w == "max") && elem == 3) {
            int32_t n;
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
    // Compared only at the end, because min and max may come in either order: min=3 with max=2
    // gives 197.
    return sx.min <= sx.max ? 0 : 197;
}

// The first element, when one is written: the varlist specification into
// spec, or the new-style state. 0 or 197.
int32_t first_element(tok_cursor* c, std::string* spec, syn_first& sx)
{
    // The place is saved before the "[" is read, because that bracket may belong to "[if]" or to
    // weights. If no first element follows, parts_and_options must start from the bracket again.
    tok_state start;
    tok_state_save(c, &start);
    std::string w = tok_next(c, tok_delims_std);
    const bool bracket = w == "[";
    if (bracket) w = tok_next(c, tok_delims_std);

    // The strings use words that syn_spec_read knows: "[varname]" becomes "opt ex max(1)" and
    // "newvarlist" becomes "required new".
    static const struct {
        const char* word;
        const char* spec;
    } varlists[] = {{"varlist", " ex"}, {"varname", " ex max(1)"}, {"newvarlist", " new"},
                    {"newvarname", " new max(1)"}};
    // -1 stands for a varlist form, 0 for no first element, 1 for anything, 2 for name and 3 for
    // namelist.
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
        tok_state_restore(c, &start);
        return 0;
    }
    if (elem > 0) {
        // name and namelist share kind 2 and differ only in their maximum and wording. The
        // defaults are set before the modifiers are read, so that these can replace them.
        sx.kind = elem == 1 ? 1 : 2;
        sx.required = bracket ? 0 : 1;
        sx.min = 1;
        sx.max = elem == 2 ? 1 : maxvar_now();
        sx.id = elem == 1 ? "something" : elem == 2 ? "name" : "namelist";
        sx.macro = elem == 1 ? "_anything" : "_namelist";
    }
    // The modifiers are optional; a word that is not "(" is given back for the bracket test or the
    // next part.
    if (syn_word_is(tok_next(c, type_delims()), "(")) {
        if (int32_t rc = elem < 0 ? varlist_modifiers(c, spec) : name_modifiers(c, elem, sx)) return rc;
    } else {
        tok_unget(c);
    }
    if (bracket && !syn_word_is(tok_next(c, tok_delims_std), "]")) return 197;
    return 0;
}

// if, in, using, =exp and weights in any order, then the options.
int32_t parts_and_options(tok_cursor* c, syn_descriptor* d)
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
            options = true;
            opts_bracket = bracket;
            break;
        }
        if (t == "if" || t == "in" || t == "using") {
            std::string& target = t == "if" ? d->ifs : t == "in" ? d->in : d->usings;
            // An empty string means that the part has not been seen yet, so a second if, in or
            // using is refused.
            if (!target.empty()) return 197;
            target = mode;
            // A slash after the word asks for the bare value: "[if/]" is stored as "opt noprefix".
            if (syn_word_is(tok_next(c, tok_delims_std), "/"))
                target += " noprefix";
            else
                tok_unget(c);
        } else if (t == "=") {
            // One descriptor cannot hold both =exp and weights, nor either of them twice, since
            // both end in the macro exp.
            if (!d->exp.empty() || !d->weight.empty()) return 197;
            std::string w = tok_next(c, tok_delims_std);
            std::string spec = mode;
            if (w == "/") {
                spec += " noprefix";
                w = tok_next(c, tok_delims_std);
            }
            if (w != "exp") return 197;
            d->exp = spec;
        } else if (bracket && weight_abbrev(t)) {
            if (!d->exp.empty() || !d->weight.empty()) return 197;
            std::string kinds;
            // "[aw fw/]" is stored as "aw fw noprefix". A kind may appear once, and the slash is
            // allowed only right before the closing bracket. There is no word for optional,
            // because syn_spec_read takes a part as optional until told otherwise.
            for (;;) {
                const char* k = weight_abbrev(t);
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
            d->weight = kinds;
            // The loop has consumed the "]" itself, so the common test below must not look for
            // another.
            closed = true;
        } else {
            return 197;
        }
        if (bracket && !closed && !syn_word_is(tok_next(c, tok_delims_std), "]")) return 197;
    }
    if (!options) return 0;

    // The option descriptors: words, each with an optional parenthesised
    // type copied as written; outside brackets they are required.
    const char* p = tok_rest(c);
    // The bracket that opened before the comma is still open here, so its options start out as
    // optional.
    bool optional = opts_bracket;
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        if (*p == '[' || *p == ']') {
            // Brackets do not nest: "[" is refused while one is open, and "]" while none is.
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
        // Outside brackets by(varname) becomes by(+varname) and detail becomes detail+; inside
        // them both are copied unchanged. option_type and syn_optdesc_parse look for the plus in
        // just these two places. "*" gets neither a plus nor a type.
        std::string desc = word;
        if (*p == '(' && word != "*") {
            std::string inner;
            if (!paren_inner(&p, &inner)) return 197;
            desc += "(" + std::string(optional ? "" : "+") + inner + ")";
        } else if (!optional && word != "*") {
            desc += "+";
        }
        if (*p && *p != ' ' && *p != '[' && *p != ']') return 197;
        d->options += std::string(d->options.empty() ? "" : " ") + desc;
    }
    if (optional) return 197;  // "[" never closed
    c->pos = p;
    return 0;
}

// ---- Option descriptors ----------------------------------------------------------------------

int32_t numlist_modifiers(syn_optrec* r, tok_cursor* c)
{
    // These limits hold unless min or max replaces them. A minimum of 0 is allowed here, unlike in
    // the varlist and namelist types.
    r->omin = 1;
    r->omax = NUMLIST_MAX_COUNT;
    for (;;) {
        const std::string w = tok_next(c, type_delims());
        if (w.empty()) break;
        if (syn_word_ab(w, "ascending", 3)) {
            r->oflags |= NUMLIST_ASCENDING;
        } else if (syn_word_ab(w, "descending", 4)) {
            r->oflags |= NUMLIST_DESCENDING;
        } else if (syn_word_ab(w, "integer", 3)) {
            r->oflags |= NUMLIST_INTEGER;
        } else if (syn_word_ab(w, "missingokay", 4)) {
            r->oflags |= NUMLIST_MISSING;
        } else if (syn_word_ab(w, "sort", 4)) {
            r->oflags |= NUMLIST_SORT;
        } else if (w == "min" || w == "max") {
            if (!eq_int(c, 0, NUMLIST_MAX_COUNT, w == "min" ? &r->omin : &r->omax)) return 197;
        } else if (w == ">" || w == ">=" || w == "<" || w == "<=") {
            double x;
            if (syn_str_to_num(tok_next(c, type_delims()), &x, 0)) return 197;
            // Each side keeps one bound. A later one replaces the value and clears both flags of
            // its side, so "> 0" after ">= 1" leaves only the exclusive bound 0.
            if (w[0] == '>') {
                r->olo = x;
                r->oflags = (r->oflags & ~(NUMLIST_LO | NUMLIST_LO_EXCL)) | (w == ">" ? NUMLIST_LO_EXCL : NUMLIST_LO);
            } else {
                r->ohi = x;
                r->oflags = (r->oflags & ~(NUMLIST_HI | NUMLIST_HI_EXCL)) | (w == "<" ? NUMLIST_HI_EXCL : NUMLIST_HI);
            }
        } else {
            return 197;
        }
    }
    // Tested after the loop, because the two words can come in any order.
    if ((r->oflags & NUMLIST_ASCENDING) && (r->oflags & NUMLIST_DESCENDING)) return 197;
    return r->omin >= 0 && r->omin <= r->omax && r->omax <= NUMLIST_MAX_COUNT ? 0 : 197;
}

// The option's type, the text inside its parentheses.
int32_t option_type(syn_optrec* r, const std::string& inner)
{
    size_t i = 0;
    while (i < inner.size() && inner[i] == ' ') ++i;
    if (i < inner.size() && inner[i] == '+') {
        r->oreq = 1;
        ++i;
    }
    // The cursor reads from this string, so it has to live until the last word has been taken.
    const std::string text = inner.substr(i);
    tok_cursor c;
    tok_init(&c, text.c_str());
    const std::string w = tok_next(&c, type_delims());
    int32_t rc = 0;
    if (syn_word_ab(w, "string", 3)) {
        r->okind = SYN_OK_STRING;
        // asis is optional; any other word is given back, and the test at the end then refuses it.
        if (syn_word_is(tok_next(&c, type_delims()), "asis"))
            r->oasis = 1;
        else
            tok_unget(&c);
    } else if (syn_word_ab(w, "real", 3) || syn_word_ab(w, "integer", 3)) {
        // Only real and integer, or their abbreviations, get this far, so the first letter tells
        // them apart.
        const bool integer = w[0] == 'i';
        r->okind = integer ? SYN_OK_INTEGER : SYN_OK_REAL;
        const std::string d = tok_next(&c, type_delims());
        double x;
        if (r->oreq) {
            // A required option has no default; a number written anyway is passed over.
            if (!d.empty() && syn_str_to_num(d.c_str(), &x, 1)) return 197;
            r->odefault = integer ? SYN_INT_ABSENT : MV_SYS;
        } else if (integer) {
            int32_t n;
            // An optional integer must state its default: integer 5 stores 5, while integer alone
            // leaves d empty and gives 197.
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
    } else if (syn_word_ab(w, "passthru", 4)) {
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
    // Whatever the type did not use up is an error. The types that read modifiers in a loop run to
    // the end and find nothing left.
    return *tok_next(&c, type_delims()) ? 197 : 0;
}

}  // namespace

int32_t syn_desc_parse(tok_cursor* c, syn_descriptor* d)
{
    *d = syn_descriptor{};
    // The order matters: first_element leaves the cursor where the parts begin, and the second
    // call is skipped when the first fails.
    return first_element(c, &d->varlist, d->first) || parts_and_options(c, d) ? 197 : 0;
}

int32_t syn_spec_read(const char* part, syn_spec* r, int generate)
{
    *r = syn_spec{};
    r->generate = static_cast<uint8_t>(generate);
    r->max = maxvar_now();
    const std::string name = std::string("_") + part;
    const char* v = mac_find(name.c_str());
    // A part without a macro is no error: the record keeps its initial need, which syn_args_parse
    // can tell from the 0 and 1 written below.
    if (!v) return 0;
    // Copied before the macro is dropped, and at most 5400 characters of it. Dropping it frees the
    // name for the result that is written after the parse.
    const std::string text(v, strnlen(v, 5400));
    mac_drop(name.c_str());
    // The macro's mere presence makes the part optional, so even an empty one declares it.
    r->need = 0;
    tok_cursor c;
    tok_init(&c, text.c_str());
    for (;;) {
        const std::string w = tok_next(&c, spec_delims());
        if (w.empty()) break;
        if (varlist_kind_word(w, {&r->vtype, &r->ts, &r->fv, &r->fvanova, &r->lv})) continue;
        if (syn_word_ab(w, "required", 3)) {
            r->need = 1;
        } else if (syn_word_ab(w, "optional", 3)) {
            r->need = 0;
        } else if (w == "new") {
            r->exist = 0;
        } else if (syn_word_ab(w, "existing", 2)) {
            r->exist = 1;
        } else if (syn_word_ab(w, "generate", 3)) {
            r->generate = 1;
        } else if (w == "min" || w == "max") {
            int32_t n;
            // min(2) arrives as the four words min, "(", 2 and ")". The "||" chain reads them in
            // this order and stops at the first that does not fit.
            if (!syn_word_is(tok_next(&c, spec_delims()), "(") || !int_text(tok_next(&c, spec_delims()), &n) || n < 0 ||
                !syn_word_is(tok_next(&c, spec_delims()), ")"))
                return 197;
            (w == "min" ? r->min : r->max) = n;
        } else if (syn_word_ab(w, "noprefix", 3)) {
            r->prefix = 0;
        } else if (syn_word_ab(w, "prefix", 1)) {
            r->prefix = 1;
        } else if (syn_word_ab(w, "none", 4)) {
            r->none = 1;
        } else {
            static const struct {
                const char* word;
                uint8_t kind;
            } kinds[] = {{"fweight", SYN_WT_F}, {"aweight", SYN_WT_A}, {"iweight", SYN_WT_I}, {"pweight", SYN_WT_P}};
            // Weights are tried last. The short form pw gets this far because it is no
            // abbreviation of prefix, although that word may be cut to one letter.
            uint8_t kind = 0;
            for (const auto& k : kinds)
                if (syn_word_ab(w, k.word, 2)) kind = k.kind;
            if (!kind) return 197;
            // The first kind listed becomes the default: "fw aw" allows both and makes fweight the
            // default.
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
    // The leading capitals give the shortest form: DETail may be cut to 3 letters, and level,
    // which has none, must be written out. Leading underscores count too, so _Foo needs 2. This
    // must be worked out before the name is lowered.
    r->ominab = static_cast<int>(j > i ? j : n.size());
    for (char& ch : n) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    return 0;
}

int32_t syn_optdesc_varlist(syn_optrec* r, tok_cursor* c, int varname)
{
    r->okind = SYN_OK_VARLIST;
    r->omin = 1;
    // varname is a varlist whose maximum starts at 1, so option_varlist handles both and uses omax
    // to choose its wording.
    r->omax = varname ? 1 : maxvar_now();
    for (;;) {
        const std::string w = tok_next(c, type_delims());
        if (w.empty()) break;
        if (syn_word_ab(w, "min", 3) || syn_word_ab(w, "max", 3)) {
            // The lower limit of 1 means that an option's varlist can never be declared as
            // possibly empty.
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
    // As with varname, the singular form differs only in its starting maximum, and option_names
    // reads both.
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
        // The count is checked before a record is added, so a list of exactly SYN_MAX_OPTDESC
        // records is still accepted.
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
        // Only a lower-case "no" on an option without an argument is a negation: noHEADer becomes
        // header with ono set and a shortest form of 4 letters, while NOHEADer and note(string)
        // keep their names.
        if (name.size() >= 2 && name.compare(0, 2, "no") == 0 && *p != '(') {
            r.ono = 1;
            name.erase(0, 2);
        }
        if (set_version >= 600) {
            // From version 6 a name that is too long is refused; before that it is cut to 10
            // characters without an error.
            if (name.size() > 128) return 197;
        } else if (name.size() > 10) {
            name.resize(10);
        }
        r.oname = name;
        // The name can be empty by now, for instance when the descriptor was just "no"; that ends
        // in 197.
        if (syn_opt_name_rule(&r)) return 197;
        if (*p == '+') {
            r.oreq = 1;
            ++p;
        }
        if (*p == '(') {
            std::string inner;
            if (!paren_inner(&p, &inner)) return 197;
            if (option_type(&r, inner)) return 197;
            r.ono = 0;
        } else {
            r.okind = SYN_OK_SWITCH;
        }
        // Descriptors must be separated by a blank, so text right after a plus or a closing
        // parenthesis is refused.
        if (*p && *p != ' ') return 197;
        recs->push_back(r);
    }
}

