/*
 * Cuts source lines into tokens and gives each a code. A scan first isolates the raw text, then
 * classifies it by trying member dot, string, keyword, name, single character and number in that
 * order, and tlc_next_token finally drops comments. All of this works on the one record tlc_lex,
 * so tlc_reset must set a line before the first token is asked for. The end of a line is a token
 * of its own; further lines are fetched through tlc_lines only by tlc_refill, which tlc_not_at
 * also uses, or inside an open comment. Literals go into two pools that hand out indexes.
 */
#include "trelm/compiler/tlc_lexer.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "interp/syntax/names.h"
#include "trelm/compiler/tlc_emit.h"

tlc_lexer tlc_lex;
bool tlc_this_is_name = false;
tlc_line_source tlc_lines;
int32_t tlc_line_count = 1;

namespace {

struct keyword_rec {
    const char* name;
    int32_t code;
};

// Order matters: where two texts share a code, the first row names the code
// in messages.
constexpr keyword_rec keywords[] = {
    {"colvector", 222}, {"double", 208}, {"quad", 249}, {"else", 204}, {"external", 220},
    {"float", 210}, {"for", 200}, {"function", 205}, {"global", 214}, {"if", 203},
    {"int", 211}, {"short", 250}, {"long", 209}, {"boolean", 251}, {"matrix", 218},
    {"array", 252}, {"transmorphic", 202}, {"polymorphic", 241}, {"real", 223}, {"return", 206},
    {"rowvector", 221}, {"scalar", 219}, {"string", 212}, {"vector", 201}, {"void", 213},
    {"_void", 207}, {"while", 215}, {"break", 224}, {"continue", 225}, {"do", 226},
    {"goto", 227}, {"complex", 228}, {"numeric", 229}, {"pointer", 239}, {"end", 230},
    {"static", 231}, {"byte", 232}, {"local", 233}, {"struct", 234}, {"aggregate", 235},
    {"switch", 236}, {"case", 237}, {"default", 260}, {"class", 238}, {"NULL", 240},
    {"VOID", 242}, {"REALVOID", 243}, {"COMPLEXVOID", 244}, {"STRINGVOID", 245}, {"POINTERVOID", 246},
    {"version", 247}, {"pragma", 248}, {"throw", 253}, {"catch", 254}, {"public", 255},
    {"private", 256}, {"protected", 257}, {"friend", 258}, {"const", 259}, {"new", 261},
    {"strL", 283}, {"super", 262}, {"this", 263}, {"try", 264}, {"delete", 265},
    {"enum", 266}, {"inline", 267}, {"namespace", 268}, {"operator", 269}, {"signed", 270},
    {"unsigned", 271}, {"template", 273}, {"typedef", 274}, {"eltypedef", 232}, {"orgtypedef", 282},
    {"typename", 279}, {"union", 275}, {"volatile", 276}, {"explicit", 277}, {"export", 278},
    {"using", 280}, {"virtual", 281},
    {"&&", 38}, {"||", 124}, {":=", 140}, {"==", 133}, {":==", 141}, {":!", 146}, {":~", 146},
    {"!=", 134}, {":!=", 147}, {":~=", 147}, {"~=", 134}, {":>", 142}, {":>=", 143}, {">=", 136},
    {":<", 144}, {":<=", 145}, {"<=", 135}, {"++", 137}, {"--", 138}, {":/", 148}, {":*", 149},
    {":+", 150}, {":-", 151}, {"/*", 216}, {"*/", 217}, {":|", 152}, {":&", 153}, {":^", 154},
    {"..", 156}, {"::", 157}, {"[|", 158}, {"|]", 159}, {"->", 161},
};

// Operator texts that may grow by one more character.
constexpr const char* extendable[] = {
    "=", "==", ">", ">=", "<", "<=", "!", "!=", "~", "~=", "/", "/*", "*", "*/", "+", "++",
    "-", "--", ".", "..", "\\", "::", "&", "&&", "[", "[|", "|", "||", "|]", "->", ":", ":=",
    ":==", ":>", ":>=", ":<", ":<=", ":!", ":!=", ":~", ":~=", ":/", ":*", ":+", ":-", ":|",
    ":&", ":^",
};

// The period is left out on purpose: a single one stays inside a word such as 1.5, and scan_raw
// treats ".." and the member dot separately.
constexpr char delimiters[] = " \\\"'`~:;,<>/?!@|#$%^&*()-+=[]{}";

// Entries are only appended until the pools are cleared, so an index once handed out keeps its
// meaning for the whole unit.
struct literal_pools {
    std::vector<double> reals;
    std::vector<std::string> strings;
};
literal_pools pools;

// The zero test is needed because strchr also finds the terminating zero of the delimiter list.
bool is_delim(char c) { return c != 0 && std::strchr(delimiters, c) != nullptr; }

bool is_extendable(const char* t)
{
    for (const char* e : extendable)
        if (std::strcmp(e, t) == 0) return true;
    return false;
}

int32_t keyword_code(const char* t)
{
    for (const keyword_rec& k : keywords)
        if (std::strcmp(k.name, t) == 0) return k.code;
    return -1;
}

// Text beyond 130 characters is cut; the buffer has one more byte for the closing zero.
void set_text(const char* p, size_t n)
{
    if (n > TLC_TOKEN_MAX) n = TLC_TOKEN_MAX;
    std::memcpy(tlc_lex.text, p, n);
    tlc_lex.text[n] = 0;
}

// Pending Break: the compile stops with "--Break--".
void honour_break()
{
    if (break_flag) tlc_break_abort();
}

// Events are polled only once poll_counter has passed 4, but the break flag is tested on each
// call.
void poll_and_break()
{
    if (poll_counter > 4) util_poll_events();
    honour_break();
}

// Isolates the next token's text and moves the position past it, without setting its code. With
// dot_is_member a single dot is a token by itself instead of the start of a number.
void scan_raw(bool dot_is_member)
{
    tlc_lexer& L = tlc_lex;
    if (L.pushback) {
        L.pushback = false;
        return;
    }
    L.has_body = false;
    L.body.clear();
    // This test comes before blanks are skipped, so a dot after a blank starts an ordinary word
    // such as .a. The second condition keeps ".." whole after a name.
    if (dot_is_member && L.pos[0] == '.' && L.pos[1] != '.') {
        L.start = L.pos;
        set_text(".", 1);
        ++L.pos;
        return;
    }
    while (*L.pos == ' ') ++L.pos;
    L.start = L.pos;
    const char* p = L.pos;
    char c = *p;
    // The position stays on the terminating zero, so scanning again at the end of a line gives the
    // end of the line again.
    if (c == 0) {
        L.text[0] = 0;
        return;
    }
    // The text becomes a lone quote that scan_token recognises, and the contents go to body, which
    // has no 130 character limit.
    if (c == '"' || (c == '`' && p[1] == '"')) {
        tok_cursor cursor;
        const char *cs, *ce, *after;
        if (tok_quoted_span(&cursor, p, &cs, &ce, &after)) tlc_fail("mismatched quotes\n");
        L.body.assign(cs, static_cast<size_t>(ce - cs));
        L.has_body = true;
        set_text("\"", 1);
        L.pos = after;
        return;
    }
    // Operators grow one character at a time while the longer text is still in the list. For ">=x"
    // the buffer goes from ">" to ">=", then ">=x" is not found and the x is taken back, leaving n
    // at 2. The limit of 7 leaves room for the zero in buf.
    if (is_delim(c) || (c == '.' && p[1] == '.')) {
        size_t n = 1;
        char buf[8] = {c, 0};
        while (n < 7 && is_extendable(buf) && p[n] != 0) {
            buf[n] = p[n];
            buf[n + 1] = 0;
            if (!is_extendable(buf)) {
                buf[n] = 0;
                break;
            }
            ++n;
        }
        set_text(buf, n);
        L.pos = p + n;
        return;
    }
    size_t n = 0;
    while (p[n] != 0 && !is_delim(p[n]) && !(p[n] == '.' && p[n + 1] == '.') && n < TLC_TOKEN_MAX) ++n;
    set_text(p, n);
    L.pos = p + n;
    // s.x is the name s, then the member dot, then x; 1.5 stays whole.
    if (n >= 2 && L.text[0] != '.') {
        char* dot = std::strchr(L.text, '.');
        if (dot) {
            *dot = 0;
            // Only the first dot is tried: a.b.c gives a and leaves the position on its dot, and
            // later scans split the rest the same way.
            if (syn_check_name(L.text, 0) == 0)
                L.pos = p + (dot - L.text);
            else
                *dot = '.';
        }
    }
}

// A literal too large for a double (1e400) converts to infinity, which
// would read as a missing code above all others; it is the system missing
// value, as any arithmetic result that overflows.
double finite_or_missing(double v) { return std::isfinite(v) ? v : MV_SYS; }

// A number text: 130 or 155 with its value, or 0 when it is none.
int32_t convert_number(const char* t)
{
    size_t n = std::strlen(t);
    double v;
    // 2i is converted as 2 and marked imaginary, while .i is excepted because it is a value in its
    // own right and goes to the plain conversion below.
    if (n > 0 && t[n - 1] == 'i' && std::strcmp(t, ".i") != 0) {
        std::string head(t, n - 1);
        if (syn_str_to_num(head.c_str(), &v, 1) != 0) return 0;
        tlc_lex.value = finite_or_missing(v);
        return TLC_IMAGINARY;
    }
    if (syn_str_to_num(t, &v, 1) != 0) return 0;
    tlc_lex.value = finite_or_missing(v);
    return TLC_NUMBER;
}

// Handles what the delimiter rule cuts apart: 1e-5 arrives as "1e", which does not convert but
// ends in an exponent letter, so "-" and "5" are scanned and joined to it. If the joined text is
// no number either, the saved record is put back and only the first piece counts as read.
int32_t classify_number()
{
    tlc_lexer saved = tlc_lex;
    if (int32_t code = convert_number(tlc_lex.text)) return code;
    size_t n = std::strlen(tlc_lex.text);
    // An exponent split by its sign (1e-5), or a hexadecimal real's.
    if (n > 0 && std::strchr("DEXdex", tlc_lex.text[n - 1])) {
        std::string joined = tlc_lex.text;
        scan_raw(false);
        if (std::strcmp(tlc_lex.text, "+") == 0 || std::strcmp(tlc_lex.text, "-") == 0) {
            joined += tlc_lex.text;
            scan_raw(false);
        }
        joined += tlc_lex.text;
        if (joined.size() < TLC_TOKEN_MAX) {
            if (int32_t code = convert_number(joined.c_str())) {
                set_text(joined.data(), joined.size());
                return code;
            }
        }
    }
    tlc_lex = saved;
    return TLC_OTHER;
}

void scan_token()
{
    tlc_lexer& L = tlc_lex;
    bool was_pushed = L.pushback;
    if (!was_pushed) {
        L.prev2 = L.prev;
        L.prev = L.code;
    }
    // The history was just shifted, so prev is the token right before this one. After a name, a
    // closing bracket or super a dot selects a member; after "=" it may begin a number such as .5.
    bool dot_is_member = L.prev == ')' || L.prev == ']' || L.prev == TLC_NAME || L.prev == TLC_SUPER;
    scan_raw(dot_is_member);
    if (was_pushed) return;
    L.value = 0;
    const char* t = L.text;
    if (dot_is_member && std::strcmp(t, ".") == 0) {
        L.code = TLC_MEMBER_DOT;
    } else if (t[0] == '"') {
        L.code = TLC_STRING;
    } else if (t[0] == 0) {
        L.code = TLC_EOL;
    } else if (int32_t k = keyword_code(t); k >= 0 && !(k == 263 && tlc_this_is_name)) {
        // Keywords are tried before names because most of them would also pass as names. Code 263
        // is "this"; with tlc_this_is_name set it is skipped here and reaches the name test.
        L.code = k;
    } else if (syn_check_name(t, 0) == 0) {
        L.code = TLC_NAME;
    } else if (t[1] == 0 && t[0] != '.' && !(t[0] >= '0' && t[0] <= '9')) {
        L.code = static_cast<unsigned char>(t[0]);
    } else {
        L.code = classify_number();
    }
}

// Reads the next source line and takes its first raw token; comments on it
// are left to the caller, so that a long run of comment lines does not nest
// calls.
void next_line()
{
    poll_and_break();
    if (!tlc_lines.allow_continuation || !tlc_lines.read_line) {
        out_level_scope level(OUT_ERROR);
        out_text("unexpected end of line\n");
        throw tlc_statement_failure{0};
    }
    const char* line = nullptr;
    if (tlc_lines.read_line(tlc_lines.user, &line) != 0 || !line) {
        // A pending break may be why no line came, so it is honoured before the end of input is
        // reported as 612.
        honour_break();
        throw tlc_statement_failure{612};
    }
    ++tlc_line_count;
    // The reset also clears the token history, so a dot that opens the new line is never taken for
    // a member dot.
    tlc_reset(line);
    scan_token();
    if (tlc_lex.code == TLC_END && tlc_lines.interactive) {
        out_level_scope level(OUT_ERROR);
        out_text("unexpected end of line\n");
        throw tlc_statement_failure{0};
    }
}

// Skips comments from the current token on; comments nest, each "/*"
// closed by its own "*/".
int32_t skip_comments()
{
    int depth = 0;
    for (;;) {
        if (tlc_lex.code == TLC_COMMENT_OPEN)
            ++depth;
        else if (depth == 0)
            return tlc_lex.code;
        else if (tlc_lex.code == TLC_COMMENT_CLOSE)
            --depth;
        scan_token();
        // Lines are fetched here only while a comment is open; outside one the end of the line is
        // a token the caller must see.
        if (depth > 0)
            while (tlc_lex.code == TLC_EOL) next_line();
    }
}

}  // namespace

void tlc_fail(const char* text)
{
    {
        out_level_scope level(OUT_ERROR);
        out_text(text);
    }
    throw tlc_compile_failure{};
}

// Keeps a pointer to the text, not a copy, so the text must stay in place while it is scanned. No
// token is read yet; the caller asks for the first one.
void tlc_reset(const char* text)
{
    tlc_lexer& L = tlc_lex;
    L.pos = L.start = text;
    L.text[0] = 0;
    L.has_body = false;
    L.body.clear();
    L.pushback = false;
    L.value = 0;
    L.code = L.prev = L.prev2 = TLC_EOL;
}

int32_t tlc_next_token()
{
    scan_token();
    return skip_comments();
}

int32_t tlc_refill()
{
    // The loop is needed because a fetched line may be blank or hold nothing but a comment.
    while (tlc_lex.code == TLC_EOL) {
        next_line();
        skip_comments();
    }
    return tlc_lex.code;
}

// Code 134, for example, gives "!=" and not "~=", since that row comes first.
const char* tlc_keyword_text(int32_t code)
{
    for (const keyword_rec& k : keywords)
        if (k.code == code) return k.name;
    return nullptr;
}

void tlc_expect(int32_t code)
{
    const tlc_lexer& L = tlc_lex;
    // A ";" ends a statement as well as the line does, so it satisfies a wait for the end of the
    // line. The token is checked but not consumed.
    if (L.code == code || (code == TLC_EOL && L.code == ';')) return;
    out_level_scope level(OUT_ERROR);
    if (L.code == TLC_EOL)
        out_text("nothing");
    else
        out_textf("'%s'", L.text);
    out_text(" found where ");
    switch (code) {
    case TLC_EOL: out_text("nothing"); break;
    case TLC_OTHER:
    case TLC_ANYTHING: out_text("almost anything else"); break;
    case TLC_NUMBER: out_text("number"); break;
    case TLC_NAME: out_text("name"); break;
    case TLC_STRING: out_text("quoted string"); break;
    default:
        if (const char* k = tlc_keyword_text(code))
            out_textf("'%s'", k);
        else
            out_textf("'%c'", static_cast<char>(code));
    }
    out_text(" expected\n");
    throw tlc_compile_failure{};
}

void tlc_match(int32_t code)
{
    tlc_expect(code);
    tlc_next_token();
}

// Meant as a loop condition. It refills for an ordinary code so that a construct can span lines,
// but not for TLC_EOL, where refilling would discard the very token being waited for.
bool tlc_not_at(int32_t code)
{
    if (code == TLC_EOL) return tlc_lex.code != TLC_EOL && tlc_lex.code != ';';
    tlc_refill();
    return tlc_lex.code != code;
}

// Copies the whole record, including its pointers into the current line, so a saved state is
// usable only while that line's text is in place. The line count and the literal pools are not
// part of it.
std::unique_ptr<tlc_lexer> tlc_save_state() { return std::make_unique<tlc_lexer>(tlc_lex); }

void tlc_restore_state(std::unique_ptr<tlc_lexer> saved)
{
    if (saved) tlc_lex = std::move(*saved);
}

namespace {
// Scans n tokens and then puts the record back, so only the code of the last one survives.
int32_t peek_ahead(int n)
{
    poll_and_break();
    auto saved = tlc_save_state();
    int32_t code = 0;
    for (int i = 0; i < n; ++i) code = tlc_next_token();
    tlc_restore_state(std::move(saved));
    return code;
}
}  // namespace

int32_t tlc_peek() { return peek_ahead(1); }
int32_t tlc_peek2() { return peek_ahead(2); }

// Steps back to before the current token and also rewinds the history, so that a rescan judges a
// leading dot by the right predecessor. One step is all the history allows, since prev2 has
// nothing older to take its place.
const char* tlc_unget()
{
    tlc_lexer& L = tlc_lex;
    L.pos = L.start;
    L.pushback = false;
    L.text[0] = 0;
    L.has_body = false;
    L.body.clear();
    L.code = L.prev;
    L.prev = L.prev2;
    return L.start;
}

void tlc_literals_clear()
{
    pools.reals.clear();
    pools.strings.clear();
}

// Equal values share an entry: 2, 3, 2 give the indexes 0, 1, 0. The search comes before the limit
// test, so a full pool still serves values it already holds.
int32_t tlc_add_real_literal(double x)
{
    for (size_t i = 0; i < pools.reals.size(); ++i)
        if (pools.reals[i] == x) return static_cast<int32_t>(i);
    if (pools.reals.size() >= TLC_MAX_REALS) tlc_fail("no room to add more double literals\n");
    pools.reals.push_back(x);
    return static_cast<int32_t>(pools.reals.size() - 1);
}

int32_t tlc_add_string_literal(std::string& body)
{
    for (size_t i = 0; i < pools.strings.size(); ++i)
        if (pools.strings[i] == body) return static_cast<int32_t>(i);
    if (pools.strings.size() >= TLC_MAX_STRINGS) tlc_fail("too many string literals\n");
    pools.strings.push_back(std::move(body));
    // A string that was moved from has unspecified contents, so it is emptied explicitly.
    body.clear();
    return static_cast<int32_t>(pools.strings.size() - 1);
}

int32_t tlc_real_count() { return static_cast<int32_t>(pools.reals.size()); }
double tlc_real_at(int32_t i) { return pools.reals[static_cast<size_t>(i)]; }
int32_t tlc_string_count() { return static_cast<int32_t>(pools.strings.size()); }
// The pointer holds only until the pool next grows or is cleared, because growing may move the
// strings.
const char* tlc_string_at(int32_t i) { return pools.strings[static_cast<size_t>(i)].c_str(); }
