/*
 * Rewrites texts held in local macros, one sub-command at a time, as chosen by cmd__parse. A
 * typical routine takes the macro names around the ":" with read_names, reads the rest of the line
 * with parse_rest, asks for its options, closes with syn_opts_leftover, and then loads the source
 * text. The texts are cut by group_start and group_end, so commas and blanks inside quotes or
 * parentheses do not separate. Edits work on positions from scan_options, which go stale once the
 * text before them changes; hence the loops that run backwards or scan again. The sub-commands
 * share no state but macros: expand leaves numbered elements and a count that canonicalize joins,
 * and factor leaves pstar() options that factordot turns into numbered ones.
 */
#include "interp/syntax/parse_args.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

// A named namespace: the interpreter is compiled in batches of files, where
// anonymous namespaces of different files meet.
namespace parse_args_impl {

constexpr size_t npos = std::string::npos;
constexpr int SPEC_MAX = 200;        // option specifications of common()
// In bytes. It bounds the names parse_spec takes, and the option() arguments are read into buffers
// one byte larger, for the ending null.
constexpr size_t SPEC_NAME_MAX = 128;
constexpr int P_OPTIONS_MAX = 20;    // p1() ... p20() of combine

// ---- Texts and groups ---------------------------------------------------------------

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& s)
{
    // The kept part is [a, b); in an all-blank text a runs up to b and the result is empty.
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a])) ++a;
    while (b > a && blank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

size_t skip_blanks(const std::string& s, size_t i)
{
    while (i < s.size() && blank(s[i])) ++i;
    // Gives s.size() when nothing but blanks is left, so a caller compares the result with the
    // size before reading s[i].
    return i;
}

// i must lie inside s; the test of i + 1 covers a "`" that is the last character.
bool compound_open_at(const std::string& s, size_t i) { return s[i] == '`' && i + 1 < s.size() && s[i + 1] == '"'; }

enum group_fault { GF_NONE = 0, GF_PARENS, GF_BRACKETS, GF_CURLY, GF_QUOTES };

// Whether a group (a quoted string, or a parenthesised, bracketed or, with
// curly, braced group) starts at i.
bool group_start(const std::string& s, size_t i, bool curly)
{
    // A "`" without a quote right after it is plain text, and so is "{" unless curly is set.
    // group_end relies on a true answer here: it takes s[i] as the opening character without
    // testing it again.
    char c = s[i];
    return c == '"' || compound_open_at(s, i) || c == '(' || c == '[' || (curly && c == '{');
}

// The end (one past) of the group starting at i, or npos with the fault.
size_t group_end(const std::string& s, size_t i, bool curly, group_fault* fault)
{
    // Plain strings do not nest, so the next quote ends the group: for "a b" at position 0 the
    // result is 5.
    if (s[i] == '"') {
        size_t q = s.find('"', i + 1);
        if (q == npos) {
            *fault = GF_QUOTES;
            return npos;
        }
        return q + 1;
    }
    if (compound_open_at(s, i)) {
        // Compound quotes do nest. In `"a `"b"' c"' depth goes 1, 2, 1, 0, and the group ends
        // after the last mark.
        int depth = 0;
        for (size_t q = i; q < s.size(); ++q) {
            if (compound_open_at(s, q)) {
                ++depth;
                // Steps onto the quote of the opening pair. Left for the next round, that quote
                // followed by a "'" would be taken for a closing pair.
                ++q;
            } else if (s[q] == '"' && q + 1 < s.size() && s[q + 1] == '\'') {
                ++q;
                if (--depth == 0) return q + 1;
            }
        }
        *fault = GF_QUOTES;
        return npos;
    }
    // Brackets of every kind nest within each other; quotes inside are whole.
    const char open = s[i];
    int depth = 0;
    for (size_t q = i; q < s.size(); ++q) {
        char c = s[q];
        if (c == '"' || compound_open_at(s, q)) {
            // A fault inside a nested string is dropped: the break leads to the fault of the outer
            // group, so "(a "b" with its second quote missing is reported as parentheses that do
            // not balance.
            group_fault inner = GF_NONE;
            size_t e = group_end(s, q, curly, &inner);
            if (e == npos) break;
            // The loop's ++q then lands on the first character after the string, and brackets
            // inside the string do not count.
            q = e - 1;
            continue;
        }
        if (c == '(' || c == '[' || (curly && c == '{')) ++depth;
        else if (c == ')' || c == ']' || (curly && c == '}')) {
            if (--depth == 0) return q + 1;
        }
    }
    *fault = open == '(' ? GF_PARENS : open == '[' ? GF_BRACKETS : GF_CURLY;
    return npos;
}

// The message of an unbalanced group; 198.
int32_t balance_error(group_fault f)
{
    out_level_scope level(OUT_ERROR);
    if (f == GF_QUOTES) out_text("quotes unbalanced\n");
    else {
        out_text(f == GF_PARENS ? "parentheses" : f == GF_BRACKETS ? "brackets" : "curly braces");
        out_text(" do not balance\n");
    }
    return 198;
}

int32_t error_line(const char* text)
{
    out_level_scope level(OUT_ERROR);
    out_text(text);
    out_newline();
    return 198;
}

// The first comma outside groups, or npos (also when a group does not
// balance, then with the fault).
size_t first_comma(const std::string& s, bool curly, group_fault* fault)
{
    // In "a(b,c), d" the comma at 3 is passed over with its group and the result is 6. A caller
    // that must tell "no comma" from "unbalanced" has to look at the fault, which is left
    // untouched when no group fails.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ',') return i;
        if (group_start(s, i, curly)) {
            size_t e = group_end(s, i, curly, fault);
            if (e == npos) return npos;
            i = e - 1;
        }
    }
    return npos;
}

// The length test keeps a lone quote mark, which is both front and back, from passing as a quoted
// string.
bool double_quoted(const std::string& w) { return w.size() >= 2 && w.front() == '"' && w.back() == '"'; }

// "text" becomes `"text"'.
std::string compound_quoted(const std::string& w)
{
    return double_quoted(w) ? "`" + w + "'" : w;
}

std::string unquoted(const std::string& w)
{
    if (double_quoted(w)) return w.substr(1, w.size() - 2);
    // Four characters is the shortest compound string, `""', which gives an empty text.
    if (w.size() >= 4 && w.compare(0, 2, "`\"") == 0 && w.compare(w.size() - 2, 2, "\"'") == 0)
        return w.substr(2, w.size() - 4);
    return w;
}

// Blank-separated words, quoted strings and groups whole.
int32_t split_words(const std::string& s, std::vector<std::string>* words)
{
    size_t i = skip_blanks(s, 0);
    while (i < s.size()) {
        size_t start = i;
        while (i < s.size() && !blank(s[i])) {
            // A quoted part may sit anywhere in a word and its blanks do not end it: x"a b"y is
            // one word and keeps its quotes.
            if (s[i] == '"' || compound_open_at(s, i)) {
                group_fault f = GF_NONE;
                size_t e = group_end(s, i, false, &f);
                if (e == npos) return balance_error(f);
                i = e;
            } else {
                ++i;
            }
        }
        words->push_back(s.substr(start, i - start));
        i = skip_blanks(s, i);
    }
    return 0;
}

// ---- Option specifications ------------------------------------------------------------

struct opt_spec {
    std::string name;  // lower case
    // The fewest letters a user must write for the name to match.
    int min = 0;
    // Whether the option takes an argument in parentheses; spec_matches requires the written form
    // to agree.
    bool args = false;
};

// One word of a specification: MColor, TItle(), noLEGend. 0, or 197 for a
// word that is not one.
int32_t parse_spec(const std::string& word, opt_spec* out)
{
    std::string w = word;
    out->args = false;
    size_t paren = w.find('(');
    // What stands between the parentheses is not looked at; "TItle()" and "TItle(x)" give the same
    // specification.
    if (paren != npos) {
        out->args = true;
        w = w.substr(0, paren);
    }
    // noLEGend: the switch legend, which may be written with "no" in front.
    if (!out->args && w.size() > 2 && w[0] == 'n' && w[1] == 'o' && isupper(static_cast<unsigned char>(w[2])))
        w = w.substr(2);
    // Also catches a word that starts with "(", whose name is empty.
    if (w.empty() || w.size() > SPEC_NAME_MAX) return 197;
    int caps = 0;
    bool lower_seen = false;
    for (char c : w) {
        if (isupper(static_cast<unsigned char>(c))) {
            // Capitals mark the minimum abbreviation, so they must form one run at the front;
            // "MColOr" is refused.
            if (lower_seen) return 197;
            ++caps;
        } else {
            lower_seen = true;
        }
    }
    out->name.clear();
    for (char c : w) out->name += static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // "MColor" gives mcolor with minimum 2 and "noLEGend" gives legend with minimum 3. A name
    // without capitals, such as "by", must be written in full.
    out->min = caps ? caps : static_cast<int>(w.size());
    return 0;
}

bool spec_matches(const opt_spec& spec, const std::string& name, bool has_args)
{
    // "title" and "title(x)" are different options here, so a specification for one leaves the
    // other alone.
    if (spec.args != has_args) return false;
    if (tok_abbrev_match(name.c_str(), spec.name.c_str(), spec.min)) return true;
    // The second chance for switches: with legend at minimum 3, "noleg" matches through its "leg".
    // An option with an argument does not get it.
    return !has_args && name.size() > 2 && name.compare(0, 2, "no") == 0 &&
           tok_abbrev_match(name.c_str() + 2, spec.name.c_str(), spec.min);
}

int32_t parse_specs(const std::string& text, std::vector<opt_spec>* specs)
{
    size_t i = skip_blanks(text, 0);
    while (i < text.size()) {
        size_t start = i;
        while (i < text.size() && !blank(text[i]) && text[i] != '(') ++i;
        // The closing parenthesis ends the specification even without a blank after it, so
        // "TItle()MColor" yields two.
        if (i < text.size() && text[i] == '(') {
            group_fault f = GF_NONE;
            size_t e = group_end(text, i, false, &f);
            if (e == npos) {
                balance_error(f);
                // balance_error has printed its message; its 198 is replaced because a bad
                // specification is a 197.
                return 197;
            }
            i = e;
        }
        // Tested before the new one is stored, so 200 specifications fit and the next one gives
        // 134.
        if (static_cast<int>(specs->size()) >= SPEC_MAX) return err_rc(134);
        opt_spec s;
        if (parse_spec(text.substr(start, i - start), &s)) return err_rc(197);
        specs->push_back(s);
        i = skip_blanks(text, i);
    }
    return 0;
}

// ---- Options in a text ---------------------------------------------------------------------

// One option word of an options part: [start, end) the whole, name the
// word before "(", [arg_from, arg_to) the argument inside the parentheses.
struct opt_word {
    // Positions count from the start of the scanned string, not from where the scan began. They
    // hold until that string is edited at or before them; copy an argument out before removing its
    // option.
    size_t start, end;
    std::string name;
    bool has_args;
    size_t arg_from, arg_to;
};

// Moves i past the character at i, or past the whole group (quotes,
// parentheses, brackets) that opens there. 0, or the balance error.
int32_t step_over(const std::string& s, size_t& i)
{
    // Used inside words and conditions, where a separator within a group must not be seen. On an
    // error i stays where it was.
    if (!group_start(s, i, false)) {
        ++i;
        return 0;
    }
    group_fault f = GF_NONE;
    const size_t e = group_end(s, i, false, &f);
    if (e == npos) return balance_error(f);
    i = e;
    return 0;
}

// The option words of s from position from on; commas separate like blanks.
int32_t scan_options(const std::string& s, size_t from, std::vector<opt_word>* out)
{
    size_t i = from;
    for (;;) {
        while (i < s.size() && (blank(s[i]) || s[i] == ',')) ++i;
        if (i >= s.size()) return 0;
        // For a word without parentheses the argument range stays [0, 0), an empty piece at the
        // very start of the string.
        opt_word w{i, i, "", false, 0, 0};
        while (i < s.size() && !blank(s[i]) && s[i] != ',') {
            if (group_start(s, i, false)) {
                bool paren = s[i] == '(';
                group_fault f = GF_NONE;
                size_t e = group_end(s, i, false, &f);
                if (e == npos) return balance_error(f);
                // The first parenthesised group is the argument; a further group written right
                // against it belongs to the word but changes neither name nor range.
                if (paren && !w.has_args) {
                    w.name = s.substr(w.start, i - w.start);
                    w.has_args = true;
                    w.arg_from = i + 1;
                    w.arg_to = e - 1;
                }
                i = e;
            } else {
                ++i;
            }
        }
        w.end = i;
        if (!w.has_args) w.name = s.substr(w.start, i - w.start);
        out->push_back(w);
    }
}

// s with [a, b) removed, and the blanks after it.
void remove_span(std::string& s, size_t a, size_t b)
{
    // The blanks before the span stay and those after it go, so "a b c" without its "b" becomes "a
    // c" with one blank.
    b = skip_blanks(s, b);
    s.erase(a, b - a);
}

// Blanks at the end of s are cut first, so "y x, " plus "p1(a)" gives "y x, p1(a)". An empty s
// gets no leading blank.
void append_word(std::string& s, const std::string& w)
{
    while (!s.empty() && blank(s.back())) s.pop_back();
    if (!s.empty()) s += ' ';
    s += w;
}

// "p" and a number: the number, else -1.
int p_number(const std::string& name)
{
    // At most five digits pass, which keeps atoi within range. "p12" gives 12 and "p01" gives 1,
    // the same as "p1"; "p" alone and "p1a" give -1.
    if (name.size() < 2 || name[0] != 'p' || name.size() > 6) return -1;
    for (size_t i = 1; i < name.size(); ++i)
        if (!isdigit(static_cast<unsigned char>(name[i]))) return -1;
    return atoi(name.c_str() + 1);
}

// ---- Macros --------------------------------------------------------------------------

// A local macro name checked and stored as "_name".
int32_t local_name(const std::string& word, std::string* stored)
{
    char buf[260];
    if (int32_t rc = syn_check_local_name(buf, word.c_str())) return rc;
    *stored = buf;
    return 0;
}

// The value of a stored macro name; defined false when there is none.
std::string macro_text(const std::string& stored, bool* defined = nullptr)
{
    const char* v = mac_find(stored.c_str());
    // An absent macro and an empty one both return empty text; defined is the way to tell them
    // apart.
    if (defined) *defined = v != nullptr;
    return v ? std::string(v) : std::string();
}

bool all_blank(const std::string& s) { return skip_blanks(s, 0) == s.size(); }

int32_t set_macro(const std::string& stored, const std::string& value)
{
    // The old value goes first, so an empty result leaves no macro instead of yesterday's text.
    mac_drop(stored.c_str());
    if (value.empty()) return 0;
    return mac_set(stored.c_str(), value.c_str());
}

// ---- The command line -------------------------------------------------------------------

// The names before ":" and after it; 197 without the ":".
int32_t read_names(tok_cursor* cur, int before, int after, std::vector<std::string>* names)
{
    for (int k = 0; k < before + after; ++k) {
        // The ":" is expected exactly after the first group of names; with before = 2 and after =
        // 1 the line reads "A B : C".
        if (k == before) {
            const char* t = tok_next(cur, tok_delims_std);
            if (strcmp(t, ":") != 0) return err_rc(197);
        }
        tok_skip_blanks(cur);
        const char* t = tok_next(cur, tok_delims_std);
        std::string w = t;
        // A separator where a name should be is put back for the next reader, and the empty word
        // goes to local_name, whose check decides on it.
        if (w == ":" || w == ",") {
            tok_unget(cur);
            w.clear();
        }
        std::string stored;
        if (int32_t rc = local_name(w, &stored)) return rc;
        names->push_back(stored);
    }
    return 0;
}

// The rest of the line: options only (none at all for combine).
int32_t parse_rest(tok_cursor* cur, syn_block* b, bool options)
{
    // Everything but the options is refused, so a stray if, weight or variable list is left to
    // syn_parse_as to report.
    const syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = options ? SYN_OPTIONAL : SYN_REFUSED,
    };
    return syn_parse_as(cur, b, line_spec);
}

// An option argument of at most size - 1 bytes, as written.
std::string opt_text(syn_block* b, const char* name, int min, int size)
{
    // size counts the ending null. An argument that does not fit comes back empty and is marked
    // wrong, which the caller's syn_opts_leftover then reports.
    std::vector<char> buf(static_cast<size_t>(size));
    syn_opt_string(b, name, min, buf.data(), size);
    return buf.data();
}

// ---- expand -------------------------------------------------------------------------------

struct expansion {
    // In the order written; element k + 1 of the macros is elements[k].
    std::vector<std::string> elements;
    // The global parts: options joined by blanks, the condition and range with their keyword in
    // front, and the weight with its brackets. They are stored ready to be put back on a command
    // line.
    std::string gop, gif, gin, gwt;
};

void add_option(std::string& to, const std::string& word)
{
    if (!to.empty()) to += ' ';
    to += word;
}

// Splits one element into its text and options; options that a common()
// specification names go to the global options.
int32_t split_element(const std::string& s, const std::vector<opt_spec>& specs, expansion* x)
{
    std::string text, opts;
    bool in_opts = false;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        // A comma switches between text and options, so a second one returns to text: "a, b, c"
        // gives the text "a c" and the option "b". Commas inside groups do not get here.
        if (c == ',') {
            in_opts = !in_opts;
            // Keeps the text before the options apart from text that follows them.
            if (in_opts) text += ' ';
            ++i;
            continue;
        }
        if (!in_opts) {
            if (group_start(s, i, false)) {
                group_fault f = GF_NONE;
                size_t e = group_end(s, i, false, &f);
                if (e == npos) return balance_error(f);
                text.append(s, i, e - i);
                i = e;
            } else {
                text += c;
                ++i;
            }
            continue;
        }
        if (blank(c)) {
            ++i;
            continue;
        }
        // One option word with its directly following argument.
        size_t start = i;
        bool has_args = false;
        // Stays npos for a word without parentheses; has_args guards its use below.
        size_t name_end = npos;
        while (i < s.size() && !blank(s[i]) && s[i] != ',') {
            if (group_start(s, i, false)) {
                if (s[i] == '(' && !has_args) {
                    has_args = true;
                    name_end = i;
                }
                group_fault f = GF_NONE;
                size_t e = group_end(s, i, false, &f);
                if (e == npos) return balance_error(f);
                i = e;
            } else {
                ++i;
            }
        }
        std::string word = s.substr(start, i - start);
        std::string name = has_args ? s.substr(start, name_end - start) : word;
        bool global = false;
        // With BY() among the specifications, "scatter y x, mc(red) by(z)" leaves the element
        // "scatter y x, mc(red)" and sends by(z) to the global options. The whole word moves,
        // argument included.
        for (const opt_spec& sp : specs)
            if (spec_matches(sp, name, has_args)) {
                global = true;
                break;
            }
        add_option(global ? x->gop : opts, word);
    }
    text = trimmed(text);
    opts = trimmed(opts);
    // An element that is empty, or held nothing but global options, gets no number, so the
    // numbering has no gaps.
    if (text.empty() && opts.empty()) return 0;
    // The comma is written even when the text is empty: "(, mc(red))" is stored as ", mc(red)".
    x->elements.push_back(opts.empty() ? text : text + ", " + opts);
    return 0;
}

// Whether a word at i is exactly w (followed by a blank, the end or a
// character that cannot continue a word).
bool word_at(const std::string& s, size_t i, const char* w)
{
    size_t n = strlen(w);
    if (s.compare(i, n, w) != 0) return false;
    // Together with the test of the following character, this accepts "if x" and "if(x)" but not
    // "ifx", "in_1" or the end of "xif".
    if (i > 0 && !blank(s[i - 1])) return false;
    if (i + n >= s.size()) return true;
    unsigned char c = static_cast<unsigned char>(s[i + n]);
    return !(isalnum(c) || c == '_');
}

// Whether "[" at i begins a weight.
bool weight_at(const std::string& s, size_t i)
{
    if (s[i] != '[') return false;
    size_t a = skip_blanks(s, i + 1), b = a;
    while (b < s.size() && isalpha(static_cast<unsigned char>(s[b]))) ++b;
    std::string w = s.substr(a, b - a);
    // The minimum lengths decide what counts: "[aw=pop]" begins a weight, while the subscript in
    // "x[i]" does not, as one letter is too short for iweight.
    static const struct {
        const char* name;
        int min;
    } kinds[] = {{"aweight", 2}, {"cellsize", 4}, {"fweight", 2}, {"frequency", 4}, {"iweight", 2}, {"pweight", 2}};
    for (const auto& k : kinds)
        if (tok_abbrev_match(w.c_str(), k.name, k.min)) return true;
    return false;
}

int32_t expand_text(const std::string& s, const std::vector<opt_spec>& specs, bool gweight, expansion* x)
{
    size_t i = skip_blanks(s, 0);
    while (i < s.size()) {
        char c = s[i];
        if (c == ',') {
            // Global options to the end, a comma or a "|".
            ++i;
            for (;;) {
                i = skip_blanks(s, i);
                if (i >= s.size() || s[i] == '|') break;
                // A second comma in the global options is an error, while a "|" hands control back
                // to the main loop.
                if (s[i] == ',') return err_rc(198);
                size_t start = i;
                while (i < s.size() && !blank(s[i]) && s[i] != ',' && s[i] != '|') {
                    if (int32_t rc = step_over(s, i)) return rc;
                }
                add_option(x->gop, s.substr(start, i - start));
            }
        } else if (c == '(') {
            group_fault f = GF_NONE;
            size_t e = group_end(s, i, false, &f);
            if (e == npos) return balance_error(GF_PARENS);
            // Leaves out both parentheses: for "(abc)" at 0, e is 5 and the piece is 3 characters
            // from position 1.
            if (int32_t rc = split_element(s.substr(i + 1, e - i - 2), specs, x)) return rc;
            i = e;
        } else if (word_at(s, i, "if") || word_at(s, i, "in")) {
            // word_at has matched one of the two words, so the second letter tells them apart.
            bool is_if = s[i + 1] == 'f';
            size_t start = i + 2, j = start;
            while (j < s.size()) {
                // A single "|" is the "or" of an expression and stays in the condition; the pair
                // "||" separates plots and ends it.
                if (s[j] == ',' || (s[j] == '|' && j + 1 < s.size() && s[j + 1] == '|')) break;
                if (word_at(s, j, "if") || word_at(s, j, "in") || weight_at(s, j)) break;
                if (int32_t rc = step_over(s, j)) return rc;
            }
            std::string q = trimmed(s.substr(start, j - start));
            // A keyword with nothing after it, as in "if, title(T)", is an error.
            if (q.empty()) return err_rc(198);
            std::string& slot = is_if ? x->gif : x->gin;
            if (!slot.empty())
                return error_line(is_if ? "multiple global if's not allowed" : "multiple global in's not allowed");
            // The keyword is stored with the text, which also makes the slot non-empty, the sign
            // the test above uses for a repeated if or in.
            slot = (is_if ? "if " : "in ") + q;
            i = j;
        } else if (gweight && c == '[') {
            group_fault f = GF_NONE;
            size_t e = group_end(s, i, false, &f);
            if (e == npos) return balance_error(GF_BRACKETS);
            // Reached with gweight alone; without it a "[" starts an ordinary element.
            if (!x->gwt.empty()) return error_line("multiple global weights's not allowed");
            x->gwt = trimmed(s.substr(i, e - i));
            i = e;
        } else {
            // An element without parentheses, up to "||".
            size_t j = i;
            // An if, in or comma in here belongs to the element: "line y x if z, sort || ..." goes
            // to split_element whole. Global ones are recognised where a new piece begins, such as
            // after a closing parenthesis.
            while (j < s.size() && !(s[j] == '|' && j + 1 < s.size() && s[j + 1] == '|')) {
                if (int32_t rc = step_over(s, j)) return rc;
            }
            if (int32_t rc = split_element(s.substr(i, j - i), specs, x)) return rc;
            i = j;
        }
        // Takes any run of "||" and blanks, so doubled or trailing separators add no empty
        // elements.
        for (;;) {
            i = skip_blanks(s, i);
            if (i + 1 < s.size() && s[i] == '|' && s[i + 1] == '|') i += 2;
            else break;
        }
    }
    return 0;
}

int32_t sub_expand(tok_cursor* cur, syn_block* b)
{
    std::vector<std::string> names;
    if (int32_t rc = read_names(cur, 2, 1, &names)) return rc;
    if (int32_t rc = parse_rest(cur, b, true)) return rc;
    std::string common = opt_text(b, "common", 3, macrolen);
    bool gweight = syn_opt_onoff(b, "gweight", 2, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    std::vector<opt_spec> specs;
    if (int32_t rc = parse_specs(common, &specs)) return rc;

    const std::string& S = names[0];
    const std::string& G = names[1];
    const char* parts[] = {"_op", "_if", "_in", "_wt"};
    // The weight macro is neither cleared nor set unless gweight was given.
    const int nparts = gweight ? 4 : 3;
    std::string text = macro_text(names[2]);
    expansion x;
    int32_t rc = 0;
    if (!all_blank(text)) rc = expand_text(text, specs, gweight, &x);
    if (rc) {
        // Without the count macro a later canonicalize stops with "not found" and does not join
        // elements of an earlier call.
        mac_drop((S + "_n").c_str());
        return rc;
    }
    // Cleared up front because the loop below sets just the non-empty parts; an old _if would
    // otherwise outlive a text without a condition.
    for (int p = 0; p < nparts; ++p) mac_drop((G + parts[p]).c_str());
    const std::string* values[] = {&x.gop, &x.gif, &x.gin, &x.gwt};
    for (int p = 0; p < nparts; ++p)
        if (!values[p]->empty())
            if (int32_t r = mac_set((G + parts[p]).c_str(), values[p]->c_str())) return r;
    // "(scatter y x) (line y x), title(T)" stores "scatter y x" in _1, "line y x" in _2, title(T)
    // in the global _op and 2 in _n.
    for (size_t k = 0; k < x.elements.size(); ++k)
        if (int32_t r = set_macro(S + "_" + std::to_string(k + 1), x.elements[k])) {
            // k is the failing index, so _1 to _k are the elements already stored; the failing one
            // was dropped by set_macro.
            for (size_t j = 0; j < k; ++j) mac_drop((S + "_" + std::to_string(j + 1)).c_str());
            mac_drop((S + "_n").c_str());
            return r;
        }
    // Written last, so the count exists once the elements it counts are in place.
    return mac_set((S + "_n").c_str(), std::to_string(x.elements.size()).c_str());
}

// ---- canonicalize ----------------------------------------------------------------------------

int32_t sub_canonicalize(tok_cursor* cur, syn_block* b)
{
    std::vector<std::string> names;
    if (int32_t rc = read_names(cur, 1, 2, &names)) return rc;
    if (int32_t rc = parse_rest(cur, b, true)) return rc;
    bool drop = syn_opt_onoff(b, "drop", 4, 0) == 1;
    bool gweight = syn_opt_onoff(b, "gweight", 2, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    const std::string &M = names[0], &S = names[1], &G = names[2];
    bool defined = false;
    std::string count_text = macro_text(S + "_n", &defined);
    if (!defined) {
        out_level_scope level(OUT_ERROR);
        out_text("local macro ");
        // The + 1 skips the underscore of the stored form, so the message shows the name as the
        // user wrote it.
        out_text((S + "_n").c_str() + 1);
        out_text(" not found\n");
        return 111;
    }
    int32_t n = 0;
    std::string ct = trimmed(count_text);
    if (syn_str_to_int(ct.c_str(), &n) != 0) return err_rc(197);
    if (n < 0) n = 0;

    std::string gop = macro_text(G + "_op"), gif = macro_text(G + "_if"), gin = macro_text(G + "_in");
    std::string gwt = gweight ? macro_text(G + "_wt") : std::string();
    std::string result;
    // Parentheses are needed once there are several elements or something global to keep apart
    // from them. A single element with nothing global is returned bare.
    if (n > 1 || !gop.empty() || !gif.empty() || !gin.empty() || !gwt.empty()) {
        auto add = [&](const std::string& piece) {
            if (!result.empty()) result += ' ';
            result += piece;
            // The length must stay below macrolen. The first piece that breaks this ends the
            // joining, and the test after it reports the error.
            return static_cast<int64_t>(result.size()) < macrolen;
        };
        bool fits = true;
        for (int32_t k = 1; k <= n && fits; ++k) {
            std::string e = trimmed(macro_text(S + "_" + std::to_string(k)));
            if (!e.empty()) fits = add("(" + e + ")");
        }
        for (const std::string* g : {&gif, &gin, &gwt})
            if (fits && !g->empty()) fits = add(*g);
        // The global options come last, behind the one comma outside the parentheses: "(scatter y
        // x) (line y x) if z, title(T)".
        if (fits && !gop.empty()) {
            result += ", " + gop;
            fits = static_cast<int64_t>(result.size()) < macrolen;
        }
        // Comes before the first mac_drop, so a command that is too long leaves the macros as they
        // were.
        if (!fits) return error_line("command too long");
    } else {
        result = trimmed(macro_text(S + "_1"));
    }
    mac_drop(M.c_str());
    if (drop) {
        for (const char* p : {"_op", "_if", "_in"}) mac_drop((G + p).c_str());
        mac_drop((S + "_n").c_str());
        for (int32_t k = 1; k <= n; ++k) mac_drop((S + "_" + std::to_string(k)).c_str());
    }
    return set_macro(M, result);
}

// ---- comma ---------------------------------------------------------------------------------

int32_t sub_comma(tok_cursor* cur, syn_block* b)
{
    std::vector<std::string> names;
    if (int32_t rc = read_names(cur, 2, 1, &names)) return rc;
    if (int32_t rc = parse_rest(cur, b, true)) return rc;
    tok_cursor opt_cur;
    // The minimum equals the length of the name, so no abbreviation is accepted.
    bool curly = syn_opt_find(b, &opt_cur, "bindcurly", 9, 0) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    mac_drop(names[0].c_str());
    mac_drop(names[1].c_str());
    std::string text = macro_text(names[2]);
    if (all_blank(text)) return 0;
    group_fault f = GF_NONE;
    size_t c = first_comma(text, curly, &f);
    // Also taken when a group does not balance: the whole text goes to the first macro and the
    // second stays undefined.
    if (c == npos) return set_macro(names[0], trimmed(text));
    if (int32_t rc = set_macro(names[0], trimmed(text.substr(0, c)))) return rc;
    // The comma stays with the second part: "a b, c(d)" is split into "a b" and ", c(d)".
    return set_macro(names[1], trimmed(text.substr(c)));
}

// ---- expandarg, factor, factordot, combine, combop -----------------------------------------------

// The words ".." and "..." and a word ending in them: the stem (may be
// empty) and whether an ellipsis was there.
bool ellipsis(const std::string& w, std::string* stem)
{
    // The longer form is tried first. "red..." also ends in "..", which would leave the stem
    // "red." instead of "red".
    for (const char* e : {"...", ".."}) {
        size_t n = strlen(e);
        if (w.size() >= n && w.compare(w.size() - n, n, e) == 0) {
            *stem = w.substr(0, w.size() - n);
            return true;
        }
    }
    return false;
}

int32_t after_ellipsis_error(const std::string& option, const std::string& text)
{
    out_level_scope level(OUT_ERROR);
    out_ovtx("{p 0 4 2}");
    out_text(option.c_str());
    out_text("(");
    out_text(text.c_str());
    out_text("): invalid syntax");
    out_ovtx("{p_end}\n");
    return 198;
}

// The argument macro A's text; empty with the result macro dropped when
// A holds nothing.
bool source_text(const std::string& A, const std::string& M, std::string* text)
{
    *text = macro_text(A);
    if (!all_blank(*text)) return true;
    mac_drop(M.c_str());
    return false;
}

int32_t sub_expandarg(tok_cursor* cur, syn_block* b)
{
    std::vector<std::string> names;
    if (int32_t rc = read_names(cur, 1, 1, &names)) return rc;
    if (int32_t rc = parse_rest(cur, b, true)) return rc;
    std::string option = opt_text(b, "option", 2, SPEC_NAME_MAX + 1);
    // The default lies outside the range checked below, so leaving out n() is an error and not a
    // silent choice.
    int32_t n = syn_opt_int(b, "n", 1, 21);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    option = trimmed(option);
    if (option.empty()) return err_rc(197);
    if (int32_t rc = syn_check_range("n", n, 1, 20)) return rc;
    std::string text;
    if (!source_text(names[1], names[0], &text)) return 0;
    std::vector<std::string> words;
    if (int32_t rc = split_words(text, &words)) return rc;
    // What "=" or an ellipsis repeats when no word came before it.
    std::string prev = ".";
    std::vector<std::string> out;
    for (size_t k = 0; k < words.size(); ++k) {
        const std::string& w = words[k];
        std::string stem;
        if (w == "=") {
            // Repeats the last value without changing it. With n = 4, "a = b.." gives a, a, b and
            // then b again to fill up.
            out.push_back(prev);
        } else if (!double_quoted(w) && ellipsis(w, &stem)) {
            if (!stem.empty()) {
                prev = compound_quoted(stem);
                out.push_back(prev);
            }
            // The ellipsis must be the last word, since it fills what is left up to n. The result
            // macro has not been touched at this point.
            if (k + 1 != words.size()) return after_ellipsis_error(option, text);
            while (static_cast<int32_t>(out.size()) < n) out.push_back(prev);
        } else {
            prev = compound_quoted(w);
            out.push_back(prev);
        }
    }
    std::string result;
    for (const std::string& e : out) append_word(result, e);
    return set_macro(names[0], result);
}

int32_t sub_factordot(tok_cursor* cur, syn_block* b)
{
    std::vector<std::string> names;
    if (int32_t rc = read_names(cur, 1, 1, &names)) return rc;
    if (int32_t rc = parse_rest(cur, b, true)) return rc;
    // The highest option number a pstar() is spread to.
    int32_t n = syn_opt_int(b, "n", 1, 1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    std::string text;
    if (!source_text(names[1], names[0], &text)) return 0;
    group_fault f = GF_NONE;
    size_t comma = first_comma(text, false, &f);
    if (comma != npos) {
        // One pstar() is handled per round and the text scanned again, because removing and
        // appending move the positions. The loop ends as each round takes one out, and what it
        // appends is named p1, p2 and so on.
        for (;;) {
            std::vector<opt_word> ws;
            if (int32_t rc = scan_options(text, comma + 1, &ws)) return rc;
            const opt_word* hit = nullptr;
            for (const opt_word& w : ws)
                if (w.has_args && w.name == "pstar") {
                    hit = &w;
                    break;
                }
            if (!hit) break;
            std::string arg = trimmed(text.substr(hit->arg_from, hit->arg_to - hit->arg_from));
            // arg was copied just before, because the removal makes the positions in hit useless.
            // A pstar() with a blank argument simply disappears.
            remove_span(text, hit->start, hit->end);
            if (arg.empty()) continue;
            size_t d = 0;
            while (d < arg.size() && isdigit(static_cast<unsigned char>(arg[d]))) ++d;
            int32_t first = 0;
            // The argument must begin with the first number. Nine digits at most keep it inside 32
            // bits.
            if (d == 0 || d > 9 || syn_str_to_int(arg.substr(0, d).c_str(), &first) != 0) return err_rc(198);
            std::string rest = trimmed(arg.substr(d));
            // With n = 4, "y x, pstar(2 red)" becomes "y x, p2(red) p3(red) p4(red)". A first
            // number above n adds nothing.
            for (int32_t i = first; i <= n; ++i) append_word(text, "p" + std::to_string(i) + "(" + rest + ")");
        }
    }
    return set_macro(names[0], text);
}

// The pattern with its first "X" (and a second one after it) replaced by t.
std::string apply_pattern(const std::string& pattern, const std::string& t)
{
    // The pattern must hold an "X"; sub_factor refuses one without it before getting here.
    size_t x1 = pattern.find('X');
    size_t x2 = pattern.find('X', x1 + 1);
    if (x2 == npos) return pattern.substr(0, x1) + t + pattern.substr(x1 + 1);
    // "a(X) b(X)" with t = "red" gives "a(red) b(red)". The pieces come from the pattern alone, so
    // an "X" inside t is not replaced, and a third "X" of the pattern stays.
    return pattern.substr(0, x1) + t + pattern.substr(x1 + 1, x2 - x1 - 1) + t + pattern.substr(x2 + 1);
}

// A text with every SPEC(args) option in it replaced by the pattern applied
// to args.
int32_t replace_spec(std::string& s, const opt_spec& spec, const std::string& pattern)
{
    std::vector<opt_word> ws;
    if (int32_t rc = scan_options(s, 0, &ws)) return rc;
    // Backwards, so that a replacement of another length does not shift the words still to be
    // done.
    for (size_t k = ws.size(); k-- > 0;) {
        const opt_word& w = ws[k];
        if (!w.has_args || !spec_matches(spec, w.name, true)) continue;
        std::string arg = s.substr(w.arg_from, w.arg_to - w.arg_from);
        s.replace(w.start, w.end - w.start, apply_pattern(pattern, arg));
    }
    return 0;
}

int32_t too_many_error(const std::string& name)
{
    out_level_scope level(OUT_ERROR);
    out_ovtx("{p 0 4 2}");
    out_text(name.c_str());
    out_text(":\n");
    out_text("too many arguments");
    out_ovtx("{p_end}\n");
    return 103;
}

int32_t sub_factor(tok_cursor* cur, syn_block* b)
{
    std::vector<std::string> names;
    if (int32_t rc = read_names(cur, 1, 1, &names)) return rc;
    if (int32_t rc = parse_rest(cur, b, true)) return rc;
    std::string option = trimmed(opt_text(b, "option", 2, SPEC_NAME_MAX + 1));
    std::string pattern = opt_text(b, "to", 2, 257);
    // Read before the next option search. An absent to() and an empty one both give an empty
    // pattern, and this is what tells them apart.
    bool to_given = b->last_found != 0;
    bool rmquotes = syn_opt_onoff(b, "rmquotes", 3, 0) == 1;
    int32_t n = syn_opt_int(b, "n", 1, 20);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // Without to() the argument is passed on as it is: mcolor(red) turns into p1(red).
    if (!to_given) pattern = "X";
    opt_spec spec;
    if (option.empty() || parse_spec(option, &spec)) return err_rc(197);
    // option() may be written with or without parentheses; either way the options to look for are
    // those with an argument.
    spec.args = true;
    if (pattern.find('X') == npos) return err_rc(197);
    std::string text;
    if (!source_text(names[1], names[0], &text)) return 0;
    group_fault f = GF_NONE;
    size_t comma = first_comma(text, false, &f);
    if (comma == npos) return set_macro(names[0], text);

    // The p-options already there: SPEC() inside them takes the pattern.
    std::vector<opt_word> ws;
    if (int32_t rc = scan_options(text, comma + 1, &ws)) return rc;
    // Backwards again, for the positions. With to(fill(X)) and the option mcolor,
    // "p1(mcolor(red))" becomes "p1(fill(red))".
    for (size_t k = ws.size(); k-- > 0;) {
        const opt_word& w = ws[k];
        int i = p_number(w.name);
        if (i < 0) continue;
        if (i > n) return too_many_error(w.name);
        // A "p1" without parentheses has the empty range at 0, so the piece is empty and the
        // replacement changes nothing.
        std::string arg = text.substr(w.arg_from, w.arg_to - w.arg_from);
        if (int32_t rc = replace_spec(arg, spec, pattern)) return rc;
        text.replace(w.arg_from, w.arg_to - w.arg_from, arg);
    }

    // The first SPEC(list) is distributed over p1(), p2(), ...
    ws.clear();
    // The replacements above may have changed lengths, so the old positions no longer hold.
    if (int32_t rc = scan_options(text, comma + 1, &ws)) return rc;
    for (const opt_word& w : ws) {
        if (!w.has_args || !spec_matches(spec, w.name, true)) continue;
        std::string list = text.substr(w.arg_from, w.arg_to - w.arg_from);
        // list is already a copy. The option leaves the text here and its words return at the end
        // as numbered options.
        remove_span(text, w.start, w.end);
        std::vector<std::string> words;
        if (int32_t rc = split_words(list, &words)) return rc;
        std::string prev;
        int pos = 1;
        auto element = [&](const std::string& word) {
            // prev keeps the word after its quotes were handled, so "=" and an ellipsis repeat
            // exactly the form used first.
            prev = rmquotes ? unquoted(word) : compound_quoted(word);
            append_word(text, "p" + std::to_string(pos) + "(" + apply_pattern(pattern, prev) + ")");
            ++pos;
        };
        for (size_t k = 0; k < words.size(); ++k) {
            const std::string& word = words[k];
            std::string stem;
            // Skips a number without writing an option for it; prev stays, so a "=" after it
            // repeats the last real word.
            if (word == ".") {
                ++pos;
            } else if (word == "=") {
                append_word(text, "p" + std::to_string(pos) + "(" + apply_pattern(pattern, prev) + ")");
                ++pos;
            } else if (!double_quoted(word) && ellipsis(word, &stem)) {
                if (!stem.empty()) element(stem);
                if (k + 1 != words.size()) return after_ellipsis_error(spec.name, list);
                // The open end becomes pstar() with the next free number, for factordot to spread
                // out. With to(mcolor(X)), the list ". red = blue ..." gives p2(mcolor(red))
                // p3(mcolor(red)) p4(mcolor(blue)) pstar(5 mcolor(blue)).
                append_word(text, "pstar(" + std::to_string(pos) + " " + apply_pattern(pattern, prev) + ")");
            } else {
                element(word);
            }
        }
        // One match is distributed per call; the other entries of ws hold positions from before
        // the text was changed.
        break;
    }
    return set_macro(names[0], text);
}

// Merges the options that match into one at the end of the text: for
// combine every p1() ... p20() (in the order of their numbers), for combop
// the one specification.
int32_t merge_options(std::string& text, size_t from, const opt_spec* spec, bool rightmost)
{
    // Without a specification there is one round per number, 1 to 20; options with a higher number
    // stay where they are.
    const int rounds = spec ? 1 : P_OPTIONS_MAX;
    for (int i = 1; i <= rounds; ++i) {
        // Scanned anew in each round, because the round before may have removed and appended
        // options.
        std::vector<opt_word> ws;
        if (int32_t rc = scan_options(text, from, &ws)) return rc;
        std::string joined;
        bool any = false;
        // The last match comes first, which keeps earlier positions valid during removal. That is
        // why each argument is put in front of joined: "p1(a) p2(c) p1(b)" ends as "p1(a b)
        // p2(c)".
        for (size_t k = ws.size(); k-- > 0;) {
            const opt_word& w = ws[k];
            if (!w.has_args) continue;
            bool match = spec ? spec_matches(*spec, w.name, true) : p_number(w.name) == i;
            if (!match) continue;
            std::string arg = trimmed(text.substr(w.arg_from, w.arg_to - w.arg_from));
            if (!(rightmost && any) && !arg.empty()) {
                if (!joined.empty()) joined = " " + joined;
                joined = arg + joined;
            }
            // Set for an empty argument too. With rightmost, an empty last option therefore still
            // outranks the earlier ones, and nothing is appended.
            any = true;
            remove_span(text, w.start, w.end);
        }
        // Written with the full name, so an abbreviated "mc(red)" comes back as "mcolor(red)".
        if (!joined.empty()) append_word(text, (spec ? spec->name : "p" + std::to_string(i)) + "(" + joined + ")");
    }
    return 0;
}

int32_t sub_combine(tok_cursor* cur, syn_block* b)
{
    std::vector<std::string> names;
    if (int32_t rc = read_names(cur, 1, 1, &names)) return rc;
    // No options are accepted, so there is no search to close with syn_opts_leftover.
    if (int32_t rc = parse_rest(cur, b, false)) return rc;
    std::string text;
    if (!source_text(names[1], names[0], &text)) return 0;
    group_fault f = GF_NONE;
    size_t comma = first_comma(text, false, &f);
    if (comma != npos)
        if (int32_t rc = merge_options(text, comma + 1, nullptr, false)) return rc;
    return set_macro(names[0], text);
}

int32_t sub_combop(tok_cursor* cur, syn_block* b)
{
    std::vector<std::string> names;
    if (int32_t rc = read_names(cur, 1, 1, &names)) return rc;
    if (int32_t rc = parse_rest(cur, b, true)) return rc;
    std::string option = trimmed(opt_text(b, "option", 2, SPEC_NAME_MAX + 1));
    bool opsin = syn_opt_onoff(b, "opsin", 3, 0) == 1;
    bool rightmost = syn_opt_onoff(b, "rightmost", 1, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    opt_spec spec;
    if (option.empty() || parse_spec(option, &spec)) return err_rc(197);
    spec.args = true;
    std::string text;
    if (!source_text(names[1], names[0], &text)) return 0;
    // With opsin the text consists of options from its first character; otherwise they begin after
    // the first comma outside groups.
    size_t from = 0;
    if (!opsin) {
        group_fault f = GF_NONE;
        size_t comma = first_comma(text, false, &f);
        // Without a comma there are no options to merge, and the text is copied unchanged.
        if (comma == npos) return set_macro(names[0], text);
        from = comma + 1;
    }
    if (int32_t rc = merge_options(text, from, &spec, rightmost)) return rc;
    return set_macro(names[0], text);
}

}  // namespace parse_args_impl

int32_t cmd__parse(cmd_ctx& ctx)
{
    using namespace parse_args_impl;
    tok_cursor* cur = &ctx.cur;
    std::string sub = tok_next(cur, tok_delims_std);
    if (sub == "expand") return sub_expand(cur, &ctx.syn);
    // Of the sub-commands this one may be shortened, down to "canon"; the rest must be written in
    // full.
    if (tok_abbrev_match(sub.c_str(), "canonicalize", 5)) return sub_canonicalize(cur, &ctx.syn);
    if (sub == "comma") return sub_comma(cur, &ctx.syn);
    if (sub == "expandarg") return sub_expandarg(cur, &ctx.syn);
    if (sub == "factordot") return sub_factordot(cur, &ctx.syn);
    if (sub == "factor") return sub_factor(cur, &ctx.syn);
    if (sub == "combine") return sub_combine(cur, &ctx.syn);
    if (sub == "combop") return sub_combop(cur, &ctx.syn);
    return err_rc(197);
}
