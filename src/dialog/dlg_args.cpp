// Resolving the dialog language's text and number arguments.
#include "dialog/dlg_args.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/chars.h"
#include "interp/class/class_path.h"
#include "interp/expr/cvals.h"
#include "interp/macro/macro.h"
#include "interp/sys/searchpath.h"
#include "unicode/loc_tables.h"
#include "unicode/utf8text.h"

namespace {

// The first word of a text argument ends at these (and at blanks).
constexpr char arg_word_delims[] = " \"'`:;,={}";

void arg_cut(std::string& text) { dlg_cut(text, DLG_ARG_MAX); }

// A token as its text: a quoted token loses the double quote the cursor
// puts before its contents.
std::string arg_unquoted(const char* token)
{
    return std::string(token[0] == '"' ? token + 1 : token);
}

// Strips blanks only, not tabs; a text of nothing but blanks comes back empty.
std::string arg_trimmed(const char* p)
{
    while (*p == ' ') ++p;
    std::string s = p;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The kind letter and name of a result reference.
bool arg_result_ref(const std::string& text, char* kind, std::string* name)
{
    if (!dlg_is_result_ref(text)) return false;
    *kind = text[0];
    // dlg_is_result_ref has already seen "(" at 1 and a final ")", so the search from 2 always
    // succeeds and close - 2 cannot wrap. The first ")" ends the name: "r(N)" has close at 3 and
    // gives "N".
    const size_t close = text.find(')', 2);
    *name = text.substr(2, std::min<size_t>(close - 2, DLG_RESULT_NAME_MAX));
    return true;
}

// Adapts path_find_ado to the two-argument form that loc_lookup takes for finding its files.
int arg_find_resource_file(const char* name, char* out) { return path_find_ado(name, nullptr, 1, out); }

std::string arg_global(tok_cursor* cur)
{
    const std::string name = tok_next(cur, tok_delims_std);
    if (name.empty()) return "";
    // An undefined macro gives a null pointer here and reads as empty text.
    const char* v = mac_find(name.c_str());
    std::string s = v ? v : "";
    arg_cut(s);
    return s;
}

// varname[charname] or _dta[charname]; empty when malformed or absent.
std::string arg_char(tok_cursor* cur)
{
    const std::string ref = arg_trimmed(tok_rest(cur));
    // For "price[note1]", 12 bytes with "[" at 5, the owner is "price" and the name is the 12 - 5
    // - 2 = 5 bytes from 6, "note1".
    const size_t open = ref.find('[');
    // The npos test has to come first: it also covers an empty ref, on which back() may not be
    // called.
    if (open == std::string::npos || open == 0 || ref.back() != ']') return "";
    const std::string owner = arg_trimmed(ref.substr(0, open).c_str());
    const std::string name = arg_trimmed(ref.substr(open + 1, ref.size() - open - 2).c_str());
    if (owner.empty() || name.empty() || owner.find(' ') != std::string::npos) return "";
    // One byte beyond the limit holds the terminator. The vector starts zero-filled, so it reads
    // as empty text if nothing is written to it.
    std::vector<char> buf(DLG_ARG_MAX + 1);
    dm_char_get_n(owner.c_str(), name.c_str(), buf.data(), buf.size());
    std::string s = buf.data();
    arg_cut(s);
    return s;
}

std::string arg_class(tok_cursor* cur)
{
    // The delimiters leave out the dot, so a path such as "main.x" stays one name for
    // dlg_find_list.
    const std::string name = tok_next(cur, arg_word_delims);
    const cls_key k = dlg_find_list(name.c_str());
    if (!k) return "";
    switch (cls_type_of(k)) {
    case CLS_DOUBLE: {
        const double v = *cls_get_double(k);
        if (mv_is_missing(v)) return "";
        char buf[64];
        // %g keeps six significant digits: 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
        snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    case CLS_STRING: {
        const char* s = cls_get_string(k);
        std::string t = s ? s : "";
        arg_cut(t);
        return t;
    }
    default: return "";
    }
}

std::string arg_literal(tok_cursor* cur)
{
    std::string s = arg_unquoted(tok_next(cur, tok_delims_std));
    arg_cut(s);
    return s;
}

// The text of "resource [table] key": the dlg table when only a key is given.
std::string arg_resource(tok_cursor* cur)
{
    // Reads all the words, though only the first two count. One word is a key in "dlg"; two are a
    // table and a key, so "resource ui ok" looks up "ok" in "ui".
    std::vector<std::string> words;
    for (;;) {
        const char* t = tok_next(cur, " ");
        if (!*t) break;
        words.emplace_back(t);
    }
    if (words.empty()) return "";
    std::string table = "dlg", key = words[0];
    if (words.size() >= 2) {
        table = words[0].substr(0, 128);
        key = words[1];
    }
    if (!key.empty() && key[0] == '"') key.erase(0, 1);
    std::vector<char> buf(DLG_ARG_MAX + 1);
    const char* t = loc_lookup(table.c_str(), key.c_str(), buf.data(), static_cast<long>(buf.size()),
                               arg_find_resource_file);
    // A key the table lacks is shown as itself, so a label is not left blank by a missing entry.
    std::string s = t ? t : key;
    arg_cut(s);
    return s;
}

// Whether the first word may be one of the argument words (resource,
// global, char, class, literal): most labels and defaults are plain texts,
// which need no cursor.
bool arg_may_have_word(const std::string& text)
{
    // Only a cheap filter on the first letter. A false yes does no harm, as the caller then
    // compares the whole word: "call me" passes here, matches no argument word and comes back
    // unchanged. A new argument word with another first letter must be added here, or the callers
    // that filter first will never look for it.
    const size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    const char c = text[i];
    return c == 'r' || c == 'g' || c == 'c' || c == 'l';
}

// A number text (missing values allowed) into *out.
bool arg_to_number(const std::string& text, double* out)
{
    // Empty text is refused before the conversion, so absent input does not count as a number.
    // *out is meaningful only when this returns true; callers put MV_SYS back after a failure.
    return !text.empty() && syn_str_to_num(text.c_str(), out, 1) == 0;
}

}  // namespace

size_t dlg_cut_len(const char* text, size_t n, size_t max)
{
    if (n <= max) return n;
    // The byte at max is the first one dropped. If it lies inside a character, the cut moves back
    // to where that character starts: "aé" is 3 bytes, and with max 2 byte 2 is the second half of
    // "é", so the length is 1. A negative answer falls back to cutting at max.
    const long s = u8_char_start(text, static_cast<long>(max), static_cast<long>(n));
    return s < 0 ? max : static_cast<size_t>(s);
}

// The new length is at most the old one, so resize never pads the text.
void dlg_cut(std::string& text, size_t max) { text.resize(dlg_cut_len(text.data(), text.size(), max)); }

bool dlg_is_result_ref(const std::string& text)
{
    // The length test comes first so that text[1] and back() exist; "r(a)" is the shortest text
    // that passes, while "r()" is refused.
    if (text.size() < 4 || text[1] != '(' || text.back() != ')') return false;
    return text[0] == 'c' || text[0] == 'e' || text[0] == 'r' || text[0] == 's';
}

std::string dlg_result_text(char kind, const std::string& name)
{
    std::string out;
    if (kind == 'c') {
        std::vector<char> buf(DLG_ARG_MAX + 1);
        set_cval_str(name.c_str(), buf.data(), static_cast<int32_t>(buf.size()));
        out = buf.data();
    } else if (kind == 'e' || kind == 'r' || kind == 's') {
        // The find call leaves its hit as the current found result, and res_found_text takes no
        // name but reads that hit. No other lookup may come between the two.
        const int32_t found = kind == 'e'   ? res_e_find(name.c_str())
                              : kind == 'r' ? res_r_find(name.c_str())
                                            : res_s_find(name.c_str());
        if (found != RES_FOUND_NONE) {
            std::vector<char> buf(DLG_ARG_MAX + 1);
            out = res_found_text(buf.data(), static_cast<int64_t>(buf.size()));
        }
    }
    arg_cut(out);
    return out;
}

// The order matters: a whole result reference is tested before the text is split into words, then
// the first-letter filter spares plain labels the cursor. Text that matches nothing is returned as
// given, without the cut to DLG_ARG_MAX that resolved values get.
std::string dlg_resolve_text_arg(const std::string& text)
{
    char kind;
    std::string name;
    if (arg_result_ref(text, &kind, &name)) return dlg_result_text(kind, name);
    if (!arg_may_have_word(text)) return text;
    tok_cursor cur;
    tok_init(&cur, text.c_str());
    const std::string w = tok_next(&cur, arg_word_delims);
    if (w == "resource") return arg_resource(&cur);
    if (w == "global") return arg_global(&cur);
    if (w == "char") return arg_char(&cur);
    if (w == "class") return arg_class(&cur);
    if (w == "literal") return arg_literal(&cur);
    return text;
}

std::string dlg_resolve_list_arg(tok_cursor* cur, const std::string& fallback)
{
    char kind;
    std::string name;
    // Looks at all the remaining text before any token is taken, since a reference must fill the
    // whole argument.
    if (arg_result_ref(arg_trimmed(tok_rest(cur)), &kind, &name)) return dlg_result_text(kind, name);
    const std::string w = tok_next(cur, tok_delims_std);
    if (w == "global") return arg_global(cur);
    if (w == "char") return arg_char(cur);
    if (w == "class") return arg_class(cur);
    if (w == "literal") return arg_literal(cur);
    std::string out = fallback;
    // Only the opening quote is removed; whatever closes the text stays. compare is well defined
    // on texts shorter than two bytes, so no length test is needed.
    if (out.compare(0, 2, "`\"") == 0) out.erase(0, 2);
    else if (!out.empty() && out[0] == '"') out.erase(0, 1);
    arg_cut(out);
    return out;
}

std::string dlg_resolve_list_text(const std::string& text)
{
    // The shortcut gives what the fallback of dlg_resolve_list_arg would give. The reference test
    // is needed beside the letter filter because "e(N)" and "s(x)" start with letters the filter
    // does not pass.
    if (!arg_may_have_word(text) && !dlg_is_result_ref(arg_trimmed(text.c_str()))) {
        std::string out = text;
        if (out.compare(0, 2, "`\"") == 0) out.erase(0, 2);
        else if (!out.empty() && out[0] == '"') out.erase(0, 1);
        arg_cut(out);
        return out;
    }
    tok_cursor cur;
    tok_init(&cur, text.c_str());
    return dlg_resolve_list_arg(&cur, text);
}

std::string dlg_format_text_arg(tok_cursor* cur)
{
    std::vector<std::string> args;
    size_t listed = 0;  // the length of the compound-quoted list so far
    for (;;) {
        const char* t = tok_next(cur, tok_delims_std);
        // Only the end of the input gives an empty token. A quoted empty argument still carries
        // its leading quote, so it is kept as an empty value in its place.
        if (!*t) break;
        std::string a = dlg_resolve_text_arg(arg_unquoted(t));
        // An argument that would pass the limit is skipped, and later, shorter ones are still
        // tried. With nothing listed yet, 5393 bytes just fit, as 5393 + 6 = 5399.
        if (a.size() + listed + 6 > static_cast<size_t>(DLG_ARG_MAX)) continue;
        // Counts four bytes of compound quotes for each argument and one more for the blank before
        // all but the first: 10 bytes and then 3 bytes come to 14 + 8 = 22.
        listed += a.size() + (args.empty() ? 4 : 5);
        args.push_back(std::move(a));
    }
    if (args.empty()) return "";
    // A lone argument does not go through loc_message_format, so format marks in it stay as
    // written.
    if (args.size() == 1) return args[0];
    std::vector<char> buf(DLG_ARG_MAX + 1);
    if (loc_message_format(args[0].c_str(), args.data() + 1, static_cast<int>(args.size() - 1), buf.data(),
                           static_cast<long>(buf.size())) != 0) {
        if (set_debug) {
            out_level_scope lv(OUT_ERROR);
            out_text("Error getting formatted string\n");
        }
        return "";
    }
    std::string out = buf.data();
    arg_cut(out);
    return out;
}

double dlg_text_arg_number(tok_cursor* cur, std::string* indicator)
{
    indicator->clear();
    const char* rest = tok_skip_blanks(cur);
    // One character followed by "(" is taken as a reference whatever the character is; a kind
    // other than c, e, r or s yields the missing value. This branch takes no token from the
    // cursor.
    if (rest[0] && rest[1] == '(') {
        const char kind = rest[0];
        const char* close = strchr(rest + 2, ')');
        std::string name = close ? std::string(rest + 2, close) : std::string(rest + 2);
        // The indicator then gets just one character, as a sign that a reference was given. It is
        // set even when the result does not exist, so the caller sees a given but missing number.
        if (name.size() > DLG_RESULT_NAME_MAX) name.resize(DLG_RESULT_NAME_MAX);
        *indicator = std::string(1, name.empty() ? kind : name[0]);
        double n = MV_SYS;
        if (kind == 'c') {
            const char* text = nullptr;
            double v = 0;
            if (set_cval(name.c_str(), &text, &v) == 1) n = v;
        } else if (kind == 'e' || kind == 'r' || kind == 's') {
            const int32_t found = kind == 'e'   ? res_e_find(name.c_str())
                                  : kind == 'r' ? res_r_find(name.c_str())
                                                : res_s_find(name.c_str());
            // A found macro or matrix has no number, so n stays missing for those.
            if (found == RES_FOUND_SCALAR) n = res_found_value();
        }
        return n;
    }
    const std::string w = tok_next(cur, tok_delims_std);
    double n = MV_SYS;
    if (w == "global") {
        *indicator = arg_global(cur);
        // A macro that is not numeric counts as no number at all: the indicator is emptied, and n
        // is reset because the conversion may have written to it.
        if (!indicator->empty() && !arg_to_number(*indicator, &n)) indicator->clear(), n = MV_SYS;
        return n;
    }
    if (w == "class") {
        const std::string name = tok_next(cur, arg_word_delims);
        const cls_key k = dlg_find_list(name.c_str());
        if (cls_type_of(k) == CLS_DOUBLE) {
            n = *cls_get_double(k);
            // A missing value in the member is returned as it is, but with the indicator left
            // empty.
            if (!mv_is_missing(n)) {
                char buf[64];
                snprintf(buf, sizeof buf, "%g", n);
                *indicator = buf;
            }
        } else if (const char* s = cls_get_string(k)) {
            *indicator = s;
            if (!arg_to_number(*indicator, &n)) indicator->clear(), n = MV_SYS;
        }
        return n;
    }
    // The word was probably the number itself, so it is put back and read again with the
    // delimiters for values. After "literal" the cursor already stands before the number.
    if (w != "literal") tok_unget(cur);
    const std::string t = arg_unquoted(tok_next(cur, tok_delims_value));
    if (arg_to_number(t, &n)) *indicator = t;
    else n = MV_SYS;
    return n;
}

double dlg_text_number(const std::string& text, std::string* indicator)
{
    // A plain number, the usual default of a check box or a spinner.
    if (double v; !text.empty() && text[0] != ' ' && arg_to_number(text, &v)) {
        *indicator = text;
        return v;
    }
    // Leading blanks, keywords and references need the cursor; this path also clears the indicator
    // when there is no number.
    tok_cursor cur;
    tok_init(&cur, text.c_str());
    return dlg_text_arg_number(&cur, indicator);
}

cls_key dlg_find_list(const char* name)
{
    if (!name || !*name) return CLS_NULL;
    const cls_key cur = cls_cur_object;
    const char* base = nullptr;
    // A relative base exists only while an object is current; otherwise the name is looked up
    // alone.
    if (cls_type_of(cur) == CLS_OBJECT) {
        if (cls_isa(cur, "d_control") || cls_isa(cur, "d_dialog") || cls_isa(cur, "d_resource"))
            base = cls_member_string(cur, "_dlg_rsrcname");
        else if (cls_isa(cur, "d_property") || cls_isa(cur, "d_child"))
            base = cls_member_string(cur, "_parent");
    }
    if (base && *base) {
        // With base "reg" and name "main.x" the path tried first is "reg.main.x". A hit there
        // hides an object that is called "main.x" on its own.
        const std::string path = std::string(base) + "." + name;
        if (const cls_key k = cls_find(path.c_str())) return k;
    }
    return cls_find(name);
}
