// Class definitions, member declarations, values, and the class and _cls
// commands with their subcommands.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/strutil.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "data/strl.h"
#include "interp/exec/autoload.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_scan.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/expr/expr.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/exec/prefix.h"
#include "interp/exec/program.h"
#include "interp/sys/searchpath.h"
#include "core/files.h"
#include "interp/syntax/syntax.h"

// Parses class source text into members and values, and runs the class and _cls commands on top of
// that. A cls_value_src carries the text with a position that the scanners advance, so each step
// starts where the last one stopped. A definition goes from cmd_class through define_class to
// parse_block, which passes declarations to cls_parse_member, then cls_parse_value, and adds the
// resulting key to the class. Other input goes to cls_subcommand. Looking up an unknown class may
// run its class file in the middle of a command, so the global command line, cursor and class
// state are saved and put back around such work.
const char cls_delims[] = " \t\"'`:;,={}";

// ---- Scanners ---------------------------------------------------------------------------

void cls_skip_blanks(cls_value_src& s)
{
    while (s.pos < s.text.size() && (s.text[s.pos] == ' ' || s.text[s.pos] == '\t')) ++s.pos;
}

// Blanks are consumed although the character itself is not. The result is 0 at the end of the
// text, which callers use to tell a bare name from one followed by "=" or ":".
char cls_peek(cls_value_src& s)
{
    cls_skip_blanks(s);
    return s.pos < s.text.size() ? s.text[s.pos] : 0;
}

// A delimiter is returned as a token of its own, one character long, and ends any word before it
// without being consumed. With the usual delimiters "x=5" yields "x", "=" and "5". An empty string
// means the text has run out.
std::string cls_token(cls_value_src& s, const char* delims)
{
    cls_skip_blanks(s);
    if (s.pos >= s.text.size()) return "";
    size_t b = s.pos;
    if (strchr(delims, s.text[b])) {
        ++s.pos;
        return s.text.substr(b, 1);
    }
    while (s.pos < s.text.size() && !strchr(delims, s.text[s.pos])) ++s.pos;
    return s.text.substr(b, s.pos - b);
}

// Takes a path up to the first blank, "=", ":" or "," outside brackets, so ".a[1, 2].b = 3" yields
// ".a[1, 2].b". Round and square brackets share one depth counter and are not matched by kind. The
// stopping character stays in the source for the caller to inspect.
std::string cls_path_token(cls_value_src& s)
{
    cls_skip_blanks(s);
    size_t b = s.pos;
    int depth = 0;
    while (s.pos < s.text.size()) {
        char c = s.text[s.pos];
        if (c == '[' || c == '(') ++depth;
        else if ((c == ']' || c == ')') && depth > 0) --depth;
        else if (depth == 0 && (c == ' ' || c == '\t' || c == '=' || c == ':' || c == ',')) break;
        ++s.pos;
    }
    return s.text.substr(b, s.pos - b);
}

std::string cls_trim(const std::string& t)
{
    size_t b = t.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = t.find_last_not_of(" \t");
    return t.substr(b, e - b + 1);
}

// Sets *code only when the word is found; on a false return the caller's variable keeps its
// earlier value.
bool cls_is_creator(const std::string& w, int* code)
{
    static const struct {
        const char* word;
        int code;
    } creators[] = {{"copy", 3}, {"_clone1", 1}, {"_clone", 2}, {"ref", 4}, {"new", 5}, {"", 3}};
    for (const auto& c : creators)
        if (w == c.word) {
            *code = c.code;
            return true;
        }
    return false;
}

// The format pads to a width of 18, so the leading blanks have to be trimmed before the text can
// be used as a value.
std::string cls_num_text(double x)
{
    char buf[OUT_FMTBUF_SIZE];
    fmt_to_str(buf, "%18.0g", x);
    return cls_trim(buf);
}

// Compiles and evaluates text as one complete expression. *is_text tells the caller which output
// to read: *str for a string result, *num for a numeric one. Neither is meaningful when the return
// code is nonzero.
int32_t cls_eval_expr(const std::string& text, bool* is_text, double* num, std::string* str)
{
    auto prog = expr_prog_make();
    auto cur = std::make_unique<tok_cursor>();
    tok_init(cur.get(), text.c_str());
    int32_t rc = expr_compile(cur.get(), prog.get(), 3, 0, 0, nullptr, 0);
    // The compiler may stop before the end of the text, so anything but blanks left over is a
    // syntax error rather than silently dropped.
    if (rc == 0 && *tok_skip_blanks(cur.get())) rc = err_rc(198);
    if (rc == 0) {
        syn_block& b = cmd_dispatch_block;
        // The dispatch block is shared with the command being run. Its range is swapped for 1 to 0
        // during the evaluation and put back on success and on failure alike, otherwise the outer
        // command would carry on with the wrong range.
        const int64_t first = b.in_first, last = b.in_last;
        b.in_first = 1;
        b.in_last = 0;
        if (prog->result_kind == EXPR_STRING) {
            *is_text = true;
            strl_gso* v = nullptr;
            rc = expr_eval_strobj(&b, prog.get(), 1, &v);
            if (rc == 0 && v) {
                // The buffer is larger than the stored length so that a terminator fits, and
                // assigning through c_str() cuts the result at the first zero byte.
                std::string buf(static_cast<size_t>(v->storlen) + 2, '\0');
                strl_gso_cstr(buf.data(), v, static_cast<int64_t>(buf.size()));
                *str = buf.c_str();
            }
            // The evaluator hands over a reference, which is released here even when it returned
            // an error together with an object.
            if (v) strl_gso_release(v);
        } else {
            *is_text = false;
            rc = expr_eval_num_rc(&b, prog.get(), 1, num);
        }
        b.in_first = first;
        b.in_last = last;
    }
    expr_prog_clear(prog.get());
    return rc;
}

// Advances *text past leading dots and past each leading "Global." component, changing only the
// pointer. "..Global.a.b" becomes "a.b" and returns 1; ".a.b" becomes "a.b" and returns 0, so a
// zero result does not mean the pointer stayed put. A final "Global" with no dot after it is kept
// as a name.
uint8_t cls_strip_global_scope(const char** text)
{
    const char* at = *text;
    uint8_t removed = 0;
    for (;;) {
        const char* dot = std::strchr(at, '.');
        if (!dot) break;
        if (dot == at) {
            ++at;
            continue;
        }
        if (dot - at == 6 && std::memcmp(at, "Global", 6) == 0) {
            at = dot + 1;
            removed = 1;
            continue;
        }
        break;
    }
    *text = at;
    return removed;
}

std::string cls_strip_scope(std::string name)
{
    const char* at = name.c_str();
    cls_strip_global_scope(&at);
    // The offset is measured against the same unmodified string that the pointer walked through,
    // which keeps the subtraction valid.
    return name.substr(static_cast<size_t>(at - name.c_str()));
}

void cls_err_line(const std::string& text)
{
    out_level_scope lv(OUT_ERROR);
    out_text(text.c_str());
}

// ---- Names ---------------------------------------------------------------------------------

int32_t cls_check_reserved(int kind, const char* name, bool report)
{
    static const char* const words[] = {
        "Arrdropall", "Arrdropel", "Arrpop", "Arrpush", "Declare",   "Global",   "Local",     "Super",
        "_cls",       "array",     "arrnels", "arrindexof", "classmv", "classname", "copy",     "double",
        "dynamicmv",  "exit",      "instancemv", "isa",  "isofclass", "objkey",   "objtype",   "ref",
        "ref_n",      "string",    "superclass", "uname"};
    // The word "new" is refused for member variables only (kind 0); the words in the table are
    // refused for every kind.
    bool bad = kind == 0 && strcmp(name, "new") == 0;
    // Every member a class or a dialog build adds passes here: a word is
    // compared only when its length and first character match.
    static const auto lengths = [] {
        std::array<size_t, std::size(words)> n{};
        for (size_t i = 0; i < n.size(); ++i) n[i] = strlen(words[i]);
        return n;
    }();
    const size_t len = strlen(name);
    for (size_t i = 0; i < lengths.size(); ++i)
        if (lengths[i] == len && words[i][0] == name[0] && memcmp(name, words[i], len) == 0) bad = true;
    if (!bad) return 0;
    if (report) cls_err_line(std::string(name) + " invalid " + (kind == 0 ? "member variable" : "object") + " identifier\n");
    return 198;
}

int32_t cls_check_member_name(const char* name, bool report)
{
    // The general name rules come first, so a malformed name gets that error and only a
    // well-formed one is compared with the reserved words.
    if (int32_t rc = syn_check_name(name, report ? 1 : 0)) return rc;
    return cls_check_reserved(0, name, report);
}

// ---- Finding and loading classes ------------------------------------------------------------

int32_t cls_find_class(cls_key* out, const char* name)
{
    // A return of 0 does not mean the class was found: *out can still be CLS_NULL, and callers
    // must test the key as well as the code. cls_parse_member does so and raises 4018 itself.
    int type = CLS_CLASS;
    if (cls_lookup_name(name, &type, out)) return 0;
    *out = CLS_NULL;
    int32_t rc = cls_load_class(name);
    // Only these two codes from the load stop the caller. Codes 0, 199 and -1 lead to a second
    // lookup, and other codes leave the null key with a return of 0.
    if (rc == 1 || rc == 603) return rc;
    if (rc != 0 && rc != 199 && rc != -1) return 0;
    // The type is passed by address and the first lookup may have changed it, so it is set again
    // before the second.
    type = CLS_CLASS;
    cls_lookup_name(name, &type, out);
    return 0;
}

namespace {
// The class files being loaded, outermost first.
std::vector<std::string> classes_loading;
}  // namespace

// Tries a built-in class first, then a class file along the search path. Returns 0 when there is
// nothing to do or the load worked, 199 when the name is malformed or has no file, and otherwise
// the code of the load. The class key is not returned, so the caller looks the name up afterwards.
int32_t cls_load_class(const char* name_in)
{
    std::string name = name_in;
    int32_t rc = cls_builtin_class(name.c_str());
    // The built-in step has three outcomes: 0 means carry on to the file, -1 means handled and
    // becomes success, and any other code is an error.
    if (rc) return rc == -1 ? 0 : rc;
    // A class whose file is loading now is not loaded again from inside
    // that load (the search for a member program of the class that failed
    // to load, as it goes, would run the file a second time and, after a
    // Break, wait on it again).
    if (std::find(classes_loading.begin(), classes_loading.end(), name) != classes_loading.end()) return 0;
    {
        // A class with no file along the search path cannot be had; the
        // caller says so in its own words.
        char path[PATH_MAX_ORVEL];
        if (syn_check_name(name.c_str(), 0) || !path_find_ado(name.c_str(), "class", 1, path)) return 199;
    }
    // The load runs a file through the same global line, cursor and word that the current command
    // is still using. Copies are taken here and restored below, so parsing can continue after the
    // class name as if nothing had run.
    std::string line = cmd_line;
    tok_cursor saved_cur;
    tok_save_full(&cmd_cursor, &saved_cur);
    const char* line_base = cmd_line;
    std::string word = cmd_word;
    int32_t nesting = cls_nesting;
    // The file starts at nesting level zero whatever depth the requesting command had reached; the
    // old depth returns after the load.
    cls_nesting = 0;
    uint8_t mode = prog_class_mode;
    prog_class_mode = 1;
    // The entry stays on the list only while the file runs, which is what makes the test above
    // recognise a nested request for the same class.
    classes_loading.push_back(name);
    rc = exec_autoload(name.c_str(), "class", 0);
    classes_loading.pop_back();
    prog_class_mode = mode;
    cls_nesting = nesting;
    // The extra byte copies the terminator. The line text is back in place before the cursor is
    // restored.
    memcpy(cmd_line, line.c_str(), line.size() + 1);
    tok_restore_full(&saved_cur, &cmd_cursor);
    (void)line_base;
    str_lcopy(cmd_word, word.c_str(), sizeof cmd_word);
    return rc;
}

int32_t cls_define_class_program(const char* name)
{
    uint8_t mode = prog_class_mode;
    prog_class_mode = 1;
    // The stored program has a one-line body, so defining class "box" stores a program box whose
    // body is "_a_cls_msg box". The class mode flag is raised just for the store and put back
    // whatever it returns.
    std::string body = std::string("_a_cls_msg ") + name;
    int32_t rc = prog_store(name, 0, 0, 0, nullptr, body.c_str());
    prog_class_mode = mode;
    return rc;
}

int32_t cls_define_class_program_here(const char* name)
{
    char saved[129];
    // Storing a program may change the current scope name, so the caller's name is kept across the
    // call, all 129 bytes of it.
    memcpy(saved, prog_scope_name, sizeof saved);
    // Outside a load the definition is global whatever the current class.
    int32_t rc = cls_define_class_program(name);
    memcpy(prog_scope_name, saved, sizeof saved);
    return rc;
}

// ---- Values ----------------------------------------------------------------------------------

const char* cls_match_close(const char* text)
{
    // Finds the character that closes the bracket or quote at the start of text and returns a
    // pointer to it, or null when the first character opens nothing or no proper close follows.
    // For "[a(1)]" the result is the final bracket, since the inner pair has balanced by then.
    char open = *text;
    char want = open == '(' ? ')' : open == '[' ? ']' : open == '{' ? '}' : open == '"' ? '"' : open == '`' ? '\'' : 0;
    if (!want) return nullptr;
    // Plain quotes do not nest, so the next quote is the end.
    if (open == '"') {
        const char* e = strchr(text + 1, '"');
        return e;
    }
    int paren = 0, bracket = 0, brace = 0, compound = 0;
    bool quoted = false;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (quoted) {
            if (c == '"') quoted = false;
            if (c == '"' && p[1] == '\'' && compound > 0) {
                // The pointer moves on to the apostrophe because a compound quote is closed by two
                // characters and the result must point at the last one.
                ++p;
                if (--compound == 0 && !paren && !bracket && !brace) return p;
            }
            continue;
        }
        // Compound quotes nest, so they are counted rather than flagged. Both characters are
        // consumed here, which keeps the quote from being taken for the start of a plain string.
        if (c == '`' && p[1] == '"') {
            ++compound;
            ++p;
            continue;
        }
        if (c == '"' && p[1] == '\'' && compound > 0) {
            ++p;
            if (--compound == 0 && !paren && !bracket && !brace) return p;
            continue;
        }
        // Brackets inside a plain string are not counted, so the parenthesis in ("a)b") does not
        // end the group early.
        if (c == '"' && compound == 0) quoted = true;
        else if (c == '(') ++paren;
        else if (c == ')') --paren;
        else if (c == '[') ++bracket;
        else if (c == ']') --bracket;
        else if (c == '{') ++brace;
        else if (c == '}') --brace;
        // All counters are back at zero only at the end of the outermost group. The last character
        // must then be the wanted one: a lone opening quote that starts no compound string gets
        // here at once and gives null.
        if (compound == 0 && paren == 0 && bracket == 0 && brace == 0 && !quoted)
            return c == want ? p : nullptr;
    }
    return nullptr;
}

namespace {

int32_t make_text(cls_key* out, const std::string& t)
{
    cls_nest_scope nest;
    return cls_new_string(out, nullptr, t.c_str());
}

int32_t make_num(cls_key* out, double x)
{
    cls_nest_scope nest;
    return cls_new_double(out, nullptr, x);
}

// Builds an array key from text such as "{1, "a", [.b.c]}". Values are parsed with no declared
// type, so elements may differ in type. *out is set only after the whole literal has been
// accepted.
int32_t parse_array_literal(cls_key* out, const std::string& text)
{
    *out = CLS_NULL;
    if (text.empty() || text[0] != '{') return err_rc(4026);
    cls_key arr;
    {
        cls_nest_scope nest;
        if (int32_t rc = cls_new_array(&arr, nullptr)) return rc;
    }
    size_t p = 1;
    int32_t index = 0;
    bool closed = false;
    // Each error path after the array exists goes through here, so a partly filled array is
    // released and never reaches the caller.
    auto fail = [&](int32_t rc) {
        cls_array_release(arr);
        return rc;
    };
    while (p < text.size()) {
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
        if (p >= text.size()) break;
        std::string el;
        size_t stop;
        // Quoted and bracketed elements are skipped as a unit before the separator is sought, so
        // commas inside them do not split. The square brackets are dropped and the quotes kept:
        // "[max(1,2)]" is parsed as max(1,2), and "[{1,2}]" gives a nested array.
        if (text[p] == '"' || text[p] == '`' || text[p] == '[') {
            const char* e = cls_match_close(text.c_str() + p);
            if (!e) return fail(err_rc(4030));
            size_t end = static_cast<size_t>(e - text.c_str());
            el = text[p] == '[' ? text.substr(p + 1, end - p - 1) : text.substr(p, end - p + 1);
            stop = text.find_first_of(",}", end + 1);
        } else {
            stop = text.find_first_of(",}", p);
            el = text.substr(p, stop == std::string::npos ? std::string::npos : stop - p);
        }
        if (stop == std::string::npos) return fail(err_rc(4030));
        el = cls_trim(el);
        // An empty slot stores nothing but still uses up an index, so "{1,,3}" fills positions 0
        // and 2. It also makes "{}" a valid array with no elements.
        if (!el.empty()) {
            cls_value_src src{"= " + el, 0};
            cls_token(src);
            cls_key v;
            if (int32_t rc = cls_parse_value(&v, src, 0, CLS_NULL, false)) return fail(rc);
            cls_array_store(arr, index, v);
        }
        // Advances for empty slots too, which keeps later elements at their written positions.
        ++index;
        p = stop + 1;
        if (text[stop] == '}') {
            closed = true;
            break;
        }
    }
    // Running out of text without a closing brace is an error even if every element so far was
    // good.
    if (!closed) return fail(err_rc(4030));
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    if (p < text.size()) return fail(err_rc(4030));
    *out = arr;
    return 0;
}

}  // namespace

// Turns the rest of src into a key. The type is the declared one, or 0 to accept whatever the
// value turns out to be; declared_class restricts objects to that class and those derived from it.
// With declaring set, a missing value gives the type's default instead of an error. A return of 0
// with CLS_NULL is a valid outcome, used for null keys.
int32_t cls_parse_value(cls_key* out, cls_value_src& src, int type, cls_key declared_class, bool declaring)
{
    *out = CLS_NULL;
    std::string value = cls_trim(src.text.substr(std::min(src.pos, src.text.size())));
    // The whole remainder belongs to the value, so src is used up before any check and stays so on
    // errors.
    src.pos = src.text.size();
    // .double / .string prefixes name the type of what follows.
    if (value.size() > 1 && value[0] == '.') {
        for (const char* w : {"double", "string"}) {
            size_t n = strlen(w);
            // The word must end here or be followed by one of these characters, so a path such as
            // ".doubles" is not mistaken for the prefix.
            if (value.compare(1, n, w) == 0 && (value.size() == n + 1 || strchr(" .,=", value[n + 1]))) {
                int t = w[0] == 'd' ? CLS_DOUBLE : CLS_STRING;
                // A prefix may supply a type that was not declared, but it may not contradict one
                // that was.
                if (type && type != t) return err_rc(4019);
                type = t;
                value = cls_trim(value.substr(n + 1));
                if (!value.empty() && value[0] == '.') {
                    std::string rest = cls_trim(value.substr(1));
                    // After the prefix only "new" and "copy" may follow a dot. ".double.new" and a
                    // bare ".double" therefore both end up as an empty value and get the default,
                    // a missing number.
                    if (rest != "new" && rest != "copy") return err_rc(198);
                    value.clear();
                }
                if (value.empty()) declaring = true;
                break;
            }
        }
    }
    cls_key key = CLS_NULL;
    bool have_key = false, have_num = false, have_text = false;
    double num = MV_SYS;
    std::string text;
    if (value.empty()) {
        if (!declaring) return err_rc(4026);
        switch (type) {
        case CLS_DOUBLE: return make_num(out, MV_SYS);
        case CLS_STRING: return make_text(out, "");
        case CLS_OBJECT: {
            if (!declared_class) return err_rc(198);
            cls_nest_scope nest;
            int32_t rc = cls_copy(out, declared_class, false);
            // Negative codes from the copy are not failures here and count as success.
            return rc < 0 ? 0 : rc;
        }
        case CLS_CODE: cls_err_line("No codes yet\n"); return 198;
        case CLS_ARRAY: {
            cls_nest_scope nest;
            return cls_new_array(out, nullptr);
        }
        default: return 198;
        }
    }
    // A dot followed by a digit, as in ".5", is a number, and a lone "." is left to the expression
    // evaluator. Anything else that starts with a dot is evaluated as a path, which may give a
    // key, a text or a number.
    if (value[0] == '.' && value.size() > 1 && !isdigit(static_cast<unsigned char>(value[1]))) {
        cls_result res;
        int rtype = 0;
        int32_t rc;
        {
            cls_nest_scope nest;
            rc = cls_eval_path(value, &res, &rtype);
        }
        if (rc) return rc;
        if (res.has_key) {
            key = res.key;
            have_key = true;
            if (!key) {
                *out = CLS_NULL;
                return 0;
            }
        } else if (res.has_text) {
            text = res.text;
            have_text = true;
        } else {
            num = res.d;
            have_num = true;
        }
    } else if (value == "NULLKEY") {
        return 0;
    } else if (value[0] == '{') {
        if (type && type != CLS_ARRAY) {
            // An array where something else is declared is refused below.
        }
        // The literal is built before its type is compared; the check at the end refuses it if
        // something other than an array was declared.
        int32_t rc = parse_array_literal(&key, value);
        if (rc) return rc;
        have_key = true;
    } else {
        bool quoted = false;
        if (value[0] == '"' || (value[0] == '`' && value.size() > 1 && value[1] == '"')) {
            const char* e = cls_match_close(value.c_str());
            if (e) {
                size_t end = static_cast<size_t>(e - value.c_str());
                // Only a string whose closing quote is the last character is taken literally. In
                // "a" + "b" the first quote closes early, so the whole text goes to the expression
                // evaluator.
                if (end + 1 == value.size()) {
                    quoted = true;
                    // For a compound string one opening pair and one closing pair are cut off:
                    // with ab between them the closing apostrophe is at index 5, so 5 - 3 = 2
                    // characters are taken from index 2.
                    text = value[0] == '"' ? value.substr(1, end - 1) : value.substr(2, end - 3);
                    have_text = true;
                }
            }
        }
        if (!quoted) {
            bool is_text;
            int32_t rc = cls_eval_expr(value, &is_text, &num, &text);
            if (rc == 111) return err_rc(4026);
            if (rc) return rc;
            if (is_text) {
                cls_key k;
                const char* end = nullptr;
                // A string result that reads completely as a key stands for that key rather than
                // for its text. Trailing characters other than blanks make it ordinary text.
                if (cls_key_parse(&k, text.c_str(), &end) == 0 && cls_trim(end) .empty()) {
                    key = k;
                    have_key = true;
                } else {
                    have_text = true;
                }
            } else {
                have_num = true;
            }
        }
    }
    if (!have_key) {
        int32_t rc;
        // An undeclared value takes its type from what was found.
        if (type == 0) rc = have_text ? make_text(&key, text) : make_num(&key, num);
        else if (type == CLS_DOUBLE) rc = have_text ? make_text(&key, text) : make_num(&key, num);
        else if (type == CLS_STRING) {
            // A number meant for a string still becomes a number, so that the type check below
            // reports the mismatch. A missing number is the exception and becomes an empty string.
            if (have_num && !mv_is_missing(num)) rc = make_num(&key, num);
            else rc = make_text(&key, have_text ? text : "");
        } else {
            return err_rc(4026);
        }
        if (rc) return rc;
    }
    // Dereferencing works on a copy, so the key stored in *out stays the one that was given and
    // not the node it leads to.
    cls_key probe = key;
    cls_node* n = cls_deref(&probe);
    if (type == CLS_OBJECT && declared_class && n && n->type == CLS_OBJECT &&
        !cls_class_isa(n->obj.classtype, declared_class)) {
        // A rejected key that nothing refers to was made only for this value and is unlinked; one
        // with references belongs to someone else and is left alone.
        if (cls_ref_count(key) <= 0) cls_unlink(key);
        err_rc(4019);
        cls_err_line("     may not assign instances of incompatible classes\n");
        return 4019;
    }
    int got = n ? n->type : 0;
    if (type && got != type) {
        err_rc(4027);
        cls_err_line(std::string("     may not assign ") + cls_type_word(got) + " to " + cls_type_word(type) + "\n");
        if (cls_ref_count(key) <= 0) cls_unlink(key);
        return 4027;
    }
    *out = key;
    return 0;
}

// Accepts a type word and a name ("double x = 5"), a class and an optional name ("class box b",
// "box b"), or a name with a value ("x = 5"). Returns -1 for a blank line or a comment, which
// callers must not treat as an error.
int32_t cls_parse_member(cls_key* out, std::string* name, cls_value_src& src)
{
    *out = CLS_NULL;
    name->clear();
    cls_skip_blanks(src);
    while (src.pos < src.text.size() && src.text[src.pos] == '.') ++src.pos;
    std::string tok = cls_token(src);
    if (tok.empty() || tok[0] == '*') return -1;
    int type = 0;
    std::string class_name;
    static const struct {
        const char* word;
        int type;
    } types[] = {{"double", CLS_DOUBLE}, {"number", CLS_DOUBLE}, {"string", CLS_STRING},
                 {"class", CLS_OBJECT},  {"code", CLS_CODE},     {"array", CLS_ARRAY}};
    for (const auto& t : types)
        if (tok == t.word) type = t.type;
    if (type == CLS_OBJECT) {
        class_name = cls_token(src);
        if (class_name.empty() || strchr(cls_delims, class_name[0])) {
            cls_err_line("attribute declaration requires a name\n");
            return 198;
        }
    } else if (type) {
        *name = cls_token(src);
        if (name->empty() || strchr(cls_delims, (*name)[0])) {
            cls_err_line("attribute declaration requires a name\n");
            return 198;
        }
    } else {
        char c = cls_peek(src);
        // A first word that is no type word is a member name only when "=" or ":" follows.
        // Otherwise it is read as a class name, so "box" alone declares a member of class box.
        if (c != '=' && c != ':') {
            type = CLS_OBJECT;
            class_name = tok;
        } else {
            *name = tok;
        }
    }
    cls_key cls = CLS_NULL;
    if (type == CLS_OBJECT) {
        if (int32_t rc = cls_find_class(&cls, class_name.c_str())) return rc;
        // The lookup reports success for an unknown class, so the null key is what triggers the
        // error.
        if (!cls) return err_rc_msg(class_name.c_str(), 4018, 1);
        char c = cls_peek(src);
        if (c && c != '=' && c != ':') *name = cls_token(src);
        else *name = class_name;
    }
    *name = cls_strip_scope(*name);
    // The check comes after any global scope has been stripped, so it sees the bare name that will
    // be stored.
    if (int32_t rc = cls_check_member_name(name->c_str(), true)) return rc;
    char c = cls_peek(src);
    if (c == '=' || c == ':') ++src.pos;
    else if (c) return err_rc(198);
    // The declaring flag lets the value be left out: "double x" gives a missing number and "box b"
    // a copy of class box.
    return cls_parse_value(out, src, type, cls, true);
}

// ---- Blocks ------------------------------------------------------------------------------------

namespace {

// The two kinds share the line reading but not the handling: a class block adds members, a
// subcommand block runs each line.
enum block_kind { BLOCK_CLASS, BLOCK_SUBCOMMANDS };

// Reads a block's lines up to its closing brace. first: the text after "{";
// tail receives what follows "}".
int32_t parse_block(block_kind kind, cls_key cls, const std::string& first, std::string* tail)
{
    // The text after the opening brace counts as the first line, so a whole block on one line
    // needs no further input. After an error the remaining lines are still read up to the closing
    // brace, so they do not run as ordinary commands, and the first error is returned at the end.
    std::string line = first;
    bool classwide = false;
    int32_t err = 0;
    for (bool first_line = true;; first_line = false) {
        if (!first_line) {
            if (cmd_exit_pending) break;
            if (exec_next_line(1, 0)) {
                if (err) return err;
                // The input ended for a Break: the block ends with Break.
                if (break_flag) return 1;
                // Input that ends without a closing brace is accepted inside a program and is
                // error 612 elsewhere.
                return cmd_in_program ? 0 : 612;
            }
            if (!err && cmd_executing)
                if (int32_t rc = mac_expand_line()) err = rc;
            line = cmd_line;
        }
        bool ends = false;
        size_t close = line.find('}');
        // A closing brace ends the block only if the same line has no opening brace, so "x =
        // {1,2}" is an ordinary member line.
        if (close != std::string::npos && line.find('{') == std::string::npos) {
            ends = true;
            if (tail) *tail = line.substr(close + 1);
            if (kind == BLOCK_SUBCOMMANDS) {
                cls_value_src t{line.substr(close + 1), 0};
                std::string after = cls_token(t);
                if (!after.empty() && !err) err = err_not_allowed(after.c_str());
            }
            // What stands before the brace is still handled as the last line of the block.
            line = line.substr(0, close);
        }
        if (!err && (kind == BLOCK_SUBCOMMANDS || cmd_executing)) {
            if (kind == BLOCK_SUBCOMMANDS) {
                err = cls_subcommand(line.c_str());
            } else {
                cls_value_src src{line, 0};
                cls_skip_blanks(src);
                while (src.pos < line.size() && line[src.pos] == '.') ++src.pos;
                size_t at = src.pos;
                std::string tok = cls_token(src);
                if (tok.empty() || tok[0] == '*') {
                } else if (tok_abbrev_match(tok.c_str(), "classwide", 5) && cls_peek(src) == ':') {
                    classwide = true;
                } else if (tok_abbrev_match(tok.c_str(), "instancespecific", 8) && cls_peek(src) == ':') {
                    classwide = false;
                } else if (tok_abbrev_match(tok.c_str(), "_cls", 4)) {
                    cls_result res;
                    int t;
                    std::string rest = cls_trim(line.substr(src.pos));
                    err = rest.empty() ? 0 : cls_subcommand(rest.c_str());
                    (void)res;
                    (void)t;
                } else {
                    // The word was read only to recognise labels and commands; the position goes
                    // back so that the member parser sees the whole declaration.
                    src.pos = at;
                    cls_key value;
                    std::string name;
                    int32_t rc;
                    {
                        cls_nest_scope nest;
                        rc = cls_parse_member(&value, &name, src);
                    }
                    if (rc == 0) rc = cls_add_member(nullptr, cls, value, name.c_str(), classwide);
                    // A negative code means there was nothing to declare and is not an error.
                    if (rc > 0) err = rc;
                }
            }
        }
        if (ends) break;
        if (break_flag) return 1;
    }
    return err;
}

}  // namespace

int32_t cls_block_subcommands(const std::string& first)
{
    return parse_block(BLOCK_SUBCOMMANDS, CLS_NULL, first, nullptr);
}

// ---- The class command ---------------------------------------------------------------------

namespace {

// Creates the class, fills it from the block, attaches the parents and finally stores the program
// that goes by the class name. The execution flag, current object and current class are globals
// changed for the body and restored before the options are read.
int32_t define_class(const std::string& name, const std::string& first, bool executing_outer)
{
    int type = CLS_CLASS;
    cls_key existing;
    bool exists = cls_lookup_name(name.c_str(), &type, &existing) != nullptr;
    uint8_t saved_exec = cmd_executing;
    cls_key saved_obj = cls_cur_object, saved_cls = cls_cur_class;
    cls_key cls = CLS_NULL;
    if (exists) {
        // Meeting a class again while its file is being autoloaded is no error: the body is read
        // with execution off and adds nothing, and the parents and the program are still handled.
        bool quiet = autoload_depth > 0 && prog_loading_class;
        cmd_executing = 0;
        if (!quiet) {
            // The body is read past so that its lines do not run as commands.
            int32_t rc = parse_block(BLOCK_CLASS, CLS_NULL, first, nullptr);
            cmd_executing = saved_exec;
            // A Break while skipping the body outranks the complaint that the class exists.
            return rc == 1 ? 1 : err_name(3, name.c_str());
        }
    } else {
        cmd_executing = 1;
        if (int32_t rc = cls_new_class(&cls, name.c_str())) {
            cmd_executing = saved_exec;
            return rc;
        }
        cls_context_set(cls);
    }
    std::string tail;
    int32_t rc = parse_block(BLOCK_CLASS, cls, first, &tail);
    cmd_executing = saved_exec;
    cls_cur_object = saved_obj;
    cls_cur_class = saved_cls;
    if (rc) {
        // A class whose body failed is removed, so the name can be defined again. The key is null
        // when the class existed before, and that one is kept.
        if (cls) cls_force_free(cls);
        return rc;
    }
    if (!executing_outer) return 0;
    // Options after "}": inherit(names).
    cls_value_src src{tail, 0};
    std::string tok = cls_token(src);
    std::vector<std::string> parents;
    if (tok == ",") {
        std::string opt = cls_trim(tail.substr(src.pos));
        size_t paren = opt.find('(');
        std::string word = cls_trim(opt.substr(0, paren));
        // The missing parenthesis is tested first, which also covers empty text, so back() is
        // never called on an empty string. For "inherit(a b)" the parenthesis is at 7 and the
        // length is 12, so 12 - 7 - 2 = 3 characters are taken: "a b".
        if (paren == std::string::npos || opt.back() != ')' || !tok_abbrev_match(word.c_str(), "inherit", 7)) {
            if (cls && !exists) cls_force_free(cls);
            return err_invalid(word.empty() ? opt.c_str() : word.c_str());
        }
        cls_value_src list{opt.substr(paren + 1, opt.size() - paren - 2), 0};
        for (std::string w = cls_token(list, " \t"); !w.empty(); w = cls_token(list, " \t")) parents.push_back(w);
    } else if (!tok.empty()) {
        if (cls && !exists) cls_force_free(cls);
        return err_rc(198);
    }
    for (const std::string& p : parents) {
        if (int32_t r = cls_check_member_name(p.c_str(), true)) return r;
        cls_key parent;
        if (int32_t r = cls_find_class(&parent, p.c_str())) return r;
        // A class cannot be its own parent, and an unknown parent shows up as a null key.
        if (!parent || parent == cls) return err_rc_msg(p.c_str(), 4018, 1);
        // Parents of an existing class are looked up and checked, but not attached a second time.
        if (!exists) {
            if (int32_t r = cls_inherit(cls, parent)) {
                cls_force_free(cls);
                return r;
            }
        }
    }
    if (int32_t r = cls_define_class_program(name.c_str())) {
        if (!exists) cls_force_free(cls);
        return r;
    }
    return 0;
}

}  // namespace

// Tells three forms apart: a valid name followed by "{" is a definition, a bare "{" defines the
// class of the file being loaded, and the rest is a subcommand.
int32_t cmd_class(cmd_ctx& ctx)
{
    std::string text = tok_rest(&ctx.cur);
    cls_value_src src{text, 0};
    cls_skip_blanks(src);
    while (src.pos < text.size() && text[src.pos] == '.') ++src.pos;
    size_t at = src.pos;
    std::string tok = cls_token(src);
    std::string name;
    if (tok != "{") {
        // The name is checked without a message, because text that fails may simply be a
        // subcommand.
        if (!tok.empty() && cls_check_member_name(tok.c_str(), false) == 0 && cls_peek(src) == '{') {
            name = tok;
            cls_token(src);
            if (syn_check_reserved(name.c_str())) return 198;
        } else {
            if (!ctx.executing) return 0;
            if (tok_abbrev_match(tok.c_str(), "exit", 4)) {
                tok_next(&ctx.cur, tok_delims_std);
                return cls_class_exit(ctx);
            }
            src.pos = at;
            int32_t rc = cls_subcommand(text.c_str() + at);
            // Return values of the subcommand are discarded after it ran; the exit branch above
            // returns before this.
            cls_ret_clear();
            return rc;
        }
    } else {
        name = prog_scope_name;
        // Without a written name the current scope name is used, which is allowed only while a
        // class file is being autoloaded.
        if (name.empty() || !(autoload_depth > 0 && prog_loading_class)) {
            cls_err_line("class command must be followed by a name or command must appear in an class-file.\n");
            return 198;
        }
    }
    if (!ctx.executing) {
        // A definition in a skipped block is read past and creates nothing.
        std::string rest = text.substr(src.pos);
        return parse_block(BLOCK_CLASS, CLS_NULL, rest, nullptr) == 1 ? 1 : 0;
    }
    return define_class(name, text.substr(src.pos), ctx.executing);
}

int32_t cmd__cls(cmd_ctx& ctx)
{
    std::string text = tok_rest(&ctx.cur);
    cls_value_src src{text, 0};
    std::string tok = cls_token(src);
    int32_t rc;
    // The block is read even when the command is not executing, since its lines must be consumed;
    // cls_subcommand then ignores each of them.
    if (tok == "{") rc = parse_block(BLOCK_SUBCOMMANDS, CLS_NULL, text.substr(src.pos), nullptr);
    else if (!ctx.executing) rc = 0;
    else if (tok_abbrev_match(tok.c_str(), "exit", 4)) {
        tok_next(&ctx.cur, tok_delims_std);
        rc = cls_class_exit(ctx);
    } else rc = cls_subcommand(text.c_str());
    // A pending exit keeps its return values, as the code that receives the exit may still need
    // them.
    if (!cmd_exit_pending) cls_ret_clear();
    return rc;
}

// ---- Subcommands ---------------------------------------------------------------------------

namespace {

// Appends a line to the __LOG array of the object it names, if there is one. Level 2 logs
// everything and level 1 only what is issued outside programs. The object is the first word after
// leading dots and blanks, so ".a.x = 3" adds ".x = 3" to a.__LOG.
void log_line(const std::string& line)
{
    if (!(cls_log_level == 2 || (cls_log_level == 1 && !cmd_in_program))) return;
    size_t b = line.find_first_not_of(" .");
    if (b == std::string::npos) return;
    size_t cut = line.find_first_of(".[= \n", b);
    std::string obj = line.substr(b, cut == std::string::npos ? std::string::npos : cut - b);
    if (obj.size() > 128) return;
    cls_key arr = cls_find((obj + ".__LOG").c_str());
    if (cls_type_of(arr) != CLS_ARRAY) return;
    std::string rest = cut == std::string::npos ? "" : line.substr(cut);
    // A failed log entry is reported but does not stop the command being logged.
    if (int32_t rc = cls_array_push_string(arr, rest.c_str())) {
        out_text("Log error");
        err_rc(rc);
    }
}

}  // namespace

void cls_log(const std::string& line) { log_line(line); }

// Runs one line: a leading dot marks a path or assignment, otherwise the first word selects the
// action. Blank lines and comments succeed and do nothing, as does any line while execution is
// off.
int32_t cls_subcommand(const char* text_in)
{
    if (!cmd_executing) return 0;
    std::string text = text_in;
    cls_value_src src{text, 0};
    cls_skip_blanks(src);
    if (src.pos >= text.size() || text[src.pos] == '*') return 0;
    if (text[src.pos] == '.') {
        return cls_dot_text(text.substr(src.pos));
    }
    std::string w = cls_token(src);
    std::string rest = cls_trim(text.substr(src.pos));
    if (tok_abbrev_match(w.c_str(), "free", 4)) {
        cls_value_src a{rest, 0};
        std::string first = cls_token(a, " \t");
        if (first.empty()) return 0;
        // These words clear everything and any names after them are ignored; otherwise the names
        // are dropped one by one up to the first failure, and those already dropped stay dropped.
        if (tok_abbrev_match(first.c_str(), "context", 7) || tok_abbrev_match(first.c_str(), "_all", 4)) {
            cls_reset();
            return 0;
        }
        for (std::string n = first; !n.empty(); n = cls_token(a, " \t"))
            if (int32_t rc = cls_drop(n.c_str(), true)) return rc;
        return 0;
    }
    if (tok_abbrev_match(w.c_str(), "inspect", 7)) {
        // The stored results are cleared before the arguments are looked at, so an inspect without
        // an argument clears them too.
        res_r_clear();
        cls_value_src a{rest, 0};
        std::string first = cls_token(a, " \t");
        if (first.empty()) return 0;
        if (tok_abbrev_match(first.c_str(), "classtype", 9)) return 0;
        if (tok_abbrev_match(first.c_str(), "class", 5)) return cls_inspect(cls_token(a, " \t"));
        return cls_describe(first);
    }
    if (tok_abbrev_match(w.c_str(), "modify", 6)) {
        // The line is logged before it runs, so a command that then fails is in the log as well.
        log_line(text);
        return cls_dot_text(rest);
    }
    if (tok_abbrev_match(w.c_str(), "nameoflocal", 11)) return cls_nameof(rest, true);
    if (tok_abbrev_match(w.c_str(), "nameof", 6)) return cls_nameof(rest, false);
    if (tok_abbrev_match(w.c_str(), "new", 3)) {
        if (rest.empty()) return 0;
        log_line(text);
        return cls_declare_text(rest);
    }
    if (tok_abbrev_match(w.c_str(), "set", 3)) {
        cls_value_src a{rest, 0};
        std::string w1 = cls_token(a, " \t"), w2 = cls_token(a, " \t");
        if (w1.empty()) return 0;
        if (!tok_abbrev_match(w1.c_str(), "logging", 3)) {
            cls_err_line(w1 + " is not a class subcommand of \"set\"\n");
            return 198;
        }
        if (w2.empty()) return 0;
        // These are the levels log_line tests: 1 logs outside programs, 0 turns logging off and 2
        // logs inside programs too.
        if (tok_abbrev_match(w2.c_str(), "on", 2)) cls_log_level = 1;
        else if (tok_abbrev_match(w2.c_str(), "off", 3)) cls_log_level = 0;
        else if (tok_abbrev_match(w2.c_str(), "allon", 3)) cls_log_level = 2;
        else {
            cls_err_line(w2 + " is not a class subcommand of \"set\"\n");
            return 198;
        }
        return 0;
    }
    if (tok_abbrev_match(w.c_str(), "orvel", 5)) {
        if (rest.empty()) return 0;
        return exec_text(rest.c_str());
    }
    if (tok_abbrev_match(w.c_str(), "toplevel", 8)) return cls_toplevel(rest);
    if (tok_abbrev_match(w.c_str(), "try", 3)) {
        cls_key x;
        if (int32_t rc = cls_new_instance(&x, "x", "t", false)) return rc;
        cls_key member;
        if (int32_t rc = cls_add_instance(x, "myt2", "t2", &member)) return rc;
        return cls_clear_member(x, "myt2");
    }
    if (tok_abbrev_match(w.c_str(), "undo", 4)) return 0;
    if (tok_abbrev_match(w.c_str(), "_dmm", 4)) return rest.empty() ? 0 : cls_dmm(rest);
    if (tok_abbrev_match(w.c_str(), "pgmdir", 6)) return prog_dir();
    // Reached only when no word matched; an empty line has already returned 0.
    cls_err_line("not a class definition or subcommand\n");
    return 198;
}
