// The value objects of a dialog and their member functions.
//
// Each member function works on the class system's current object (the
// object whose member was called) and reads its arguments from the text
// after the member name. Its diagnostics are meant for whoever writes the
// dialog: they show only with the debug setting on, and the return code is
// what the script sees.
#include "dialog/dlg_members.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_message.h"
#include "dialog/dlg_objects.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "interp/macro/macro.h"
#include "interp/syntax/numlist.h"
#include "unicode/loc_tables.h"
#include "unicode/utf8text.h"

namespace {

constexpr size_t ARG_NAME_MAX = 128;      // array names and separators
constexpr int32_t SVECTOR_MAX = 1000;  // highest element number of a vector
constexpr int EXPAND_MAX = 1600;     // numbers expandNumlist reads

// A name argument: dotted names and subscripts stay whole.
constexpr char NAME_DELIMS[] = " \"`':;,={}";

int32_t member_fail(int32_t rc, const char* text)
{
    if (set_debug) {
        out_error(text);
        out_error("\n");
    }
    return rc;
}

std::string fmt_g(double v)
{
    // %g keeps six significant digits and drops trailing zeros: 0.25 stays 0.25, but 1234567
    // becomes 1.23457e+06. A number that passes through text here can lose precision.
    char buf[40];
    snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A quoted token arrives with its opening quote in front and no closing one, which is why callers
// take substr(1) as its content. An empty token answers false, since its first character is the
// terminating zero.
bool is_quoted(const char* token) { return token[0] == '"'; }

// The member of the current object of that name when it holds the type
// (CLS_DOUBLE, CLS_STRING or CLS_ARRAY), references followed; else null.
cls_key cur_member(const char* name, int type)
{
    // An absent member, a reference that leads nowhere and a value of another type all end in
    // CLS_NULL, so callers cannot tell the three apart. After cls_deref, k stands for the target,
    // and that is what a caller then changes.
    cls_key k = cls_member(cls_cur_object, name, nullptr);
    if (!k || !cls_deref(&k) || cls_type_of(k) != type) return CLS_NULL;
    return k;
}

// ---- Arguments --------------------------------------------------------------------------

cls_key find_named(const std::string& name) { return name.empty() ? CLS_NULL : dlg_find_list(name.c_str()); }

// The text argument of a vector's member: a quoted token's content, else
// the token resolved.
std::string list_text_arg(tok_cursor* c)
{
    const std::string t = tok_next(c, tok_delims_std);
    if (is_quoted(t.c_str())) {
        std::string out = t.substr(1);
        dlg_cut(out, DLG_VALUE_MAX);
        return out;
    }
    // The resolver gets the cursor as well as the token, so the token is put back first and can be
    // read again from its start.
    tok_unget(c);
    return dlg_resolve_list_arg(c, t);
}

// A numeric argument: a number, "literal N", "global NAME" (its text read
// as a number) or "class NAME". given tells an absent number from a given
// missing value. A quoted token is refused with 198.
struct number_arg {
    double v = MV_SYS;
    bool given = false;
};

int32_t read_number(tok_cursor* c, number_arg* out)
{
    *out = {};
    const char* p = tok_skip_blanks(c);
    // Plain and compound opening quotes are both refused before the number reader sees the text.
    // out then keeps its reset state: missing and not given.
    if (*p == '"' || (p[0] == '`' && p[1] == '"')) return member_fail(198, "quotes found where DOUBLE expected");
    std::string indicator;
    out->v = dlg_text_arg_number(c, &indicator);
    out->given = !indicator.empty();
    return 0;
}

// ---- Boolean ------------------------------------------------------------------------------

int32_t set_value(double v, const char* missing)
{
    // Shared by the boolean and the double members, because both keep their value as a CLS_DOUBLE;
    // true is 1 and false is 0.
    const cls_key k = cur_member("value", CLS_DOUBLE);
    if (!k) return member_fail(111, missing);
    return cls_set_double(k, v);
}

int32_t boolean_settrue(const std::string&) { return set_value(1, "boolean_settrue value not found"); }
int32_t boolean_setfalse(const std::string&) { return set_value(0, "boolean_setfalse value not found"); }

int32_t boolean_object_exists(const std::string& args)
{
    tok_cursor c;
    tok_init(&c, args.c_str());
    const std::string name = tok_next(&c, NAME_DELIMS);
    const cls_key k = cur_member("value", CLS_DOUBLE);
    if (!k) return member_fail(111, "boolean_cls_object_exists value key not found");
    if (name.empty()) return 198;
    // An unknown name is an answer here, not an error: 0 is stored and the call succeeds.
    // double_array_size returns 111 in the same case.
    return cls_set_double(k, find_named(name) ? 1 : 0);
}

int32_t member_noop(const std::string&) { return 0; }

// ---- Double ------------------------------------------------------------------------------

int32_t add_to_value(double step, const char* missing)
{
    const cls_key k = cur_member("value", CLS_DOUBLE);
    if (!k) return member_fail(111, missing);
    return cls_set_double(k, *cls_get_double(k) + step);
}

int32_t double_increment(const std::string&) { return add_to_value(1, "double_increment value not found"); }
int32_t double_decrement(const std::string&) { return add_to_value(-1, "double_decrement value not found"); }

int32_t double_setvalue(const std::string& args)
{
    tok_cursor c;
    tok_init(&c, args.c_str());
    number_arg n;
    // The argument is read before the value is touched, so a quoted one gives 198 and leaves the
    // old number. Unlike the vector members, this one does not look at given, so a call without a
    // number is not refused.
    if (int32_t rc = read_number(&c, &n)) return rc;
    return set_value(n.v, "double_setvalue value not found");
}

int32_t double_array_size(const std::string& args)
{
    tok_cursor c;
    tok_init(&c, args.c_str());
    const std::string name = tok_next(&c, NAME_DELIMS);
    const cls_key k = cur_member("value", CLS_DOUBLE);
    if (!k) return member_fail(111, "double_store_cls_array_size value key not found");
    if (name.empty()) return 198;
    const cls_key a = find_named(name);
    if (!a) return member_fail(111, "Array key not found");
    // Elements count from 0, so the last index plus one is the size: a last index of 2 gives 3.
    // Something that has the name but is not an array gives 0 rather than an error.
    return cls_set_double(k, cls_type_of(a) == CLS_ARRAY ? cls_array_last(a) + 1 : 0);
}

// "withvalue": the message with its first "@" replaced by the value goes to
// the dialog named by "_parent".
bool send_to_dialog(const char* dialog, const std::string& message)
{
    return dlg_send_to_dialog(dialog, message.c_str());
}

// The checks go from the value to its type, the @ sign, the object's class and the parent's name,
// and nothing is sent unless they all pass. With a value of 5 and the arguments "x.setvalue @",
// the dialog receives "x.setvalue 5".
int32_t withvalue(const std::string& args, bool is_string)
{
    const char* prefix = is_string ? "string_withvalue" : "double_withvalue";
    // cur_member would fold a wrong type into a missing member. Done step by step, a missing value
    // gives 111 and a wrong type gives 109, with the type found in the diagnostic.
    cls_key k = cls_member(cls_cur_object, "value", nullptr);
    if (!k || !cls_deref(&k)) return member_fail(111, (std::string(prefix) + " value not found").c_str());
    const int type = cls_type_of(k);
    if (type != (is_string ? CLS_STRING : CLS_DOUBLE)) {
        if (set_debug) out_error((std::string("type mismatch (") + std::to_string(type) + ") in property_withvalue\n").c_str());
        return 109;
    }
    const size_t at = args.find('@');
    if (at == std::string::npos) return member_fail(111, (std::string(prefix) + " substitution character not found").c_str());
    if (!cls_isa(cls_cur_object, "d_property")) return member_fail(111, "not a valid property");
    cls_key pk = cls_member(cls_cur_object, "_parent", nullptr);
    const char* parent = pk && cls_deref(&pk) ? cls_get_string(pk) : nullptr;
    if (!parent) return member_fail(111, "Unable to obtain parents name");
    const std::string v = is_string ? cls_get_string(k) : fmt_g(*cls_get_double(k));
    const std::string message = args.substr(0, at) + v + args.substr(at + 1);
    if (set_debug) out_textf("%s calling |%s|\n", prefix, message.c_str());
    return send_to_dialog(parent, message) ? 0 : 198;
}

int32_t double_withvalue(const std::string& args) { return withvalue(args, false); }
int32_t string_withvalue(const std::string& args) { return withvalue(args, true); }

// ---- String ------------------------------------------------------------------------------

// The text argument of setstring and append: one token up to the next
// blank; a quoted token gives its content, anything else is resolved.
std::string blank_text_arg(const std::string& args)
{
    tok_cursor c;
    tok_init(&c, args.c_str());
    const std::string t = tok_next(&c, " ");
    if (!is_quoted(t.c_str())) return dlg_resolve_text_arg(t);
    std::string out = t.substr(1);
    dlg_cut(out, DLG_VALUE_MAX);
    return out;
}

int32_t string_setstring(const std::string& args)
{
    const cls_key k = cur_member("value", CLS_STRING);
    if (!k) return member_fail(111, "string_setstring value key not found");
    return cls_set_string(k, blank_text_arg(args).c_str());
}

int32_t string_append(const std::string& args)
{
    const cls_key k = cur_member("value", CLS_STRING);
    if (!k) return member_fail(111, "string_append value key not found");
    const std::string t = blank_text_arg(args);
    const char* old = cls_get_string(k);
    const size_t n = strlen(old);
    // A text that would grow past the limit is refused, not cut, and the value stays as it was.
    // With 5000 bytes stored, 399 more make 5399 and are taken; 400 more give 130.
    if (n + t.size() > DLG_VALUE_MAX) return member_fail(130, "string_append expression too long");
    return cls_set_string(k, (std::string(old, n) + t).c_str());
}

// "format": the arguments resolved one by one; the first is a template
// (a message pattern with numbered places) that the others fill.
int32_t string_format(const std::string& args)
{
    const cls_key k = cur_member("value", CLS_STRING);
    if (!k) return member_fail(111, "string_format value key not found");
    tok_cursor c;
    tok_init(&c, args.c_str());
    const std::string out = dlg_format_text_arg(&c);
    return cls_set_string(k, out.c_str());
}

int32_t string_expand_numlist(const std::string&)
{
    const cls_key k = cur_member("value", CLS_STRING);
    if (!k) return member_fail(111, "string_expandNumlist value key not found");
    // The array's size and the limit handed to the parser both come from EXPAND_MAX and must stay
    // equal, or the parser could be allowed more numbers than the array holds.
    std::array<double, EXPAND_MAX> nums;
    tok_cursor c;
    // The member's own arguments are ignored: the numlist is the current value, and the parser
    // gets an empty cursor beside it.
    tok_init(&c, "");
    const std::string text = cls_get_string(k);
    const int32_t n = syn_numlist_reals(&c, text.c_str(), nums.data(), 0, EXPAND_MAX, 0, 0, 0, nullptr);
    std::string out;
    // A blank follows each number, the last one included, so 1, 2 and 3 become "1 2 3 ". A count
    // of zero or less skips the loop and leaves the value empty.
    for (int32_t i = 0; i < n; ++i) out += fmt_g(nums[static_cast<size_t>(i)]) + " ";
    dlg_cut(out, DLG_VALUE_MAX);
    return cls_set_string(k, out.c_str());
}

int32_t string_store_dialog_name(const std::string&)
{
    const cls_key k = cur_member("value", CLS_STRING);
    if (!k) return member_fail(111, "string_storeDlgName value key not found");
    const char* parent = cls_member_string(cls_cur_object, "_parent");
    return cls_set_string(k, parent ? parent : "");
}

// Plain quotes would end at a quote inside the text, so such a text gets compound quotes, which
// can nest. Parentheses are treated the same way.
bool needs_compound(const std::string& t) { return t.find_first_of("\"()") != std::string::npos; }

int32_t string_array_to_quoted(const std::string& args)
{
    tok_cursor c;
    tok_init(&c, args.c_str());
    const std::string name = tok_next(&c, NAME_DELIMS);
    const cls_key k = cur_member("value", CLS_STRING);
    if (!k) return member_fail(111, "store_cls_array_to_qstring value key not found");
    if (name.empty()) return 198;
    const cls_key a = find_named(name);
    if (!a) return member_fail(111, "Array key not found");
    const int32_t last = cls_array_last(a);
    std::string out;
    for (int32_t i = 0; i <= last; ++i) {
        cls_key e = cls_array_get(a, i);
        const char* s = e && cls_deref(&e) ? cls_get_string(e) : nullptr;
        if (!s) continue;
        const size_t len = strlen(s);
        // The first element too long for the room left ends the list. No text is cut inside its
        // quotes, and no later, shorter element slips in behind a gap.
        if (out.size() + len + 4 > DLG_VALUE_MAX + 1) break;
        if (!out.empty()) out += ' ';
        // The choice between bare and quoted depends on the array's last index, not on how many
        // texts were written: a lone element red stays red, while red and blue become "red"
        // "blue". A text with a quote or parenthesis gets compound quotes even when it is alone.
        if (needs_compound(s)) out.append("`\"").append(s, len).append("\"'");
        else if (last > 0) out.append("\"").append(s, len).append("\"");
        else out.append(s, len);
    }
    return cls_set_string(k, out.c_str());
}

// ---- Tokenizing a string into an array ----------------------------------------------------

enum class split_kind { blanks, separator, chars };

// Whether the character at p (n bytes) is one of the set's characters.
bool in_set(const char* p, int n, const std::string& set)
{
    // The set is walked by characters, not bytes, so a multi-byte character matches as a whole and
    // never by one of its bytes. The length is raised to at least 1 to keep the loop moving on
    // bytes that form no character. An empty set matches nothing.
    for (size_t i = 0; i < set.size();) {
        int invalid = 0;
        const int len = std::max(1, u8_char_len(set.data() + i, static_cast<long>(set.size() - i), &invalid));
        if (len == n && memcmp(set.data() + i, p, static_cast<size_t>(n)) == 0) return true;
        i += static_cast<size_t>(len);
    }
    return false;
}

// Splits text into out as the member's kind says; false on an unbalanced
// quote.
bool split_text(const std::string& text, split_kind kind, const std::string& sep, std::vector<std::string>* out)
{
    // Each pass drops leading blanks, then takes a quoted part or a run up to the next separator.
    // Blanks before a separator other than the blank itself are kept: "a , b" split on a comma
    // gives "a " and "b".
    const char* p = text.c_str();
    const char* end = p + text.size();
    for (;;) {
        while (*p == ' ') ++p;
        // A separator at the very end adds no empty part, because the scan already stands on the
        // terminator, but two in a row do: "a,,b," split on a comma gives a, an empty text and b.
        if (!*p) return true;
        // A quote has meaning at the start of a part and is plain text further in: ab"c d" split
        // on blanks gives ab"c and d".
        if (*p == '"' || (p[0] == '`' && p[1] == '"')) {
            int open = 0;
            const bool simple = *p == '"';
            const char* after = simple ? tok_quote_end(p, &open) : tok_compound_end(p, &open);
            if (open) return false;
            const size_t skip = simple ? 1 : 2;
            // after - p spans the quote marks on both sides. For "ab" it is 4, and taking off 2
            // leaves two characters; with compound quotes it is 6, less 4. Blanks and separators
            // between the marks stay in the part.
            out->emplace_back(p + skip, static_cast<size_t>(after - p) - 2 * skip);
            p = after;
            continue;
        }
        // stop ends the part and skip is the width of the separator behind it. When no separator
        // follows, stop is end and skip must be 0: p then lands on the terminator and the loop
        // ends, instead of stepping past the text.
        const char* stop = end;
        size_t skip = 0;
        if (kind == split_kind::blanks) {
            stop = strchr(p, ' ');
            if (!stop) stop = end;
            skip = stop < end ? 1 : 0;
        } else if (kind == split_kind::separator) {
            stop = strstr(p, sep.c_str());
            if (!stop) stop = end;
            skip = stop < end ? sep.size() : 0;
        } else {
            // The nearest character of the set ends the part, whichever it is: "a;b,c" with the
            // set ";," gives a, b and c. With an empty set the scan runs to the end, and all that
            // is left becomes one part.
            for (const char* q = p; q < end;) {
                int invalid = 0;
                const int n = std::max(1, u8_char_len(q, static_cast<long>(end - q), &invalid));
                if (in_set(q, n, sep)) {
                    stop = q;
                    skip = static_cast<size_t>(n);
                    break;
                }
                q += n;
            }
        }
        out->emplace_back(p, static_cast<size_t>(stop - p));
        p = stop + skip;
    }
}

int32_t tokenize(const std::string& args, split_kind kind, const char* prefix)
{
    const cls_key k = cur_member("value", CLS_STRING);
    if (!k) return member_fail(111, (std::string(prefix) + " value key not found").c_str());
    tok_cursor c;
    tok_init(&c, args.c_str());
    std::string name = tok_next(&c, tok_delims_std);
    if (kind != split_kind::blanks) dlg_cut(name, ARG_NAME_MAX);
    if (name.empty()) return 198;
    const cls_key a = find_named(name);
    if (!a || cls_type_of(a) != CLS_ARRAY) return member_fail(111, (std::string(prefix) + " - Array key not found").c_str());
    std::string sep;
    if (kind != split_kind::blanks) {
        const std::string t = tok_next(&c, tok_delims_std);
        if (is_quoted(t.c_str())) {
            sep = t.substr(1);
        } else {
            tok_unget(&c);
            sep = dlg_resolve_list_arg(&c, tok_skip_blanks(&c));
        }
        dlg_cut(sep, ARG_NAME_MAX);
        // An empty separator would never move the scan on.
        if (kind == split_kind::separator && sep.empty()) return 198;
    }
    // The whole text is split before the array changes, so that a refused
    // call leaves it as it was.
    std::vector<std::string> parts;
    if (!split_text(cls_get_string(k), kind, sep, &parts))
        return member_fail(198, (std::string(prefix) + " - Invalid quotes").c_str());
    // Old elements are popped until the last index falls below 0, then the parts are pushed in
    // order. A push that fails returns its code and leaves the parts pushed so far in the array.
    cls_nest_scope nest;
    while (cls_array_last(a) >= 0) cls_array_pop(a);
    for (const std::string& s : parts)
        if (int32_t rc = cls_array_push_string(a, s.c_str())) return rc;
    return 0;
}

int32_t string_tokenize(const std::string& args) { return tokenize(args, split_kind::blanks, "string_tokenize"); }
int32_t string_tokenize_str(const std::string& args)
{
    return tokenize(args, split_kind::separator, "string_tokenize_str");
}
int32_t string_tokenize_chars(const std::string& args)
{
    return tokenize(args, split_kind::chars, "string_tokenize_chars");
}

// ---- Vector ---------------------------------------------------------------------------------

// An element's text as the copies make it: a string's text (at most the
// value limit), a double by "%g", anything else the empty text.
std::string element_text(cls_key array, int32_t i)
{
    // An absent element, or a reference that leads nowhere, gives the empty text too. The array
    // copies rely on this to keep element numbers in step instead of closing the gap.
    cls_key e = cls_array_get(array, i);
    if (!e || !cls_deref(&e)) return "";
    if (cls_type_of(e) == CLS_DOUBLE) return fmt_g(*cls_get_double(e));
    const char* s = cls_get_string(e);
    std::string t = s ? s : "";
    dlg_cut(t, DLG_VALUE_MAX);
    return t;
}

void empty_array(cls_key a)
{
    while (cls_array_last(a) >= 0) cls_array_pop(a);
}

int32_t set_size(cls_key size, cls_key values)
{
    // size repeats what the array itself knows, so it has to be set again after the array grows.
    // Elements 0 to 4 give 5, and an empty array, with a last index of -1, gives 0.
    return size ? cls_set_double(size, cls_array_last(values) + 1) : 0;
}

int32_t vector_store(const std::string& args)
{
    const cls_key values = cur_member("values", CLS_ARRAY);
    if (!values) return member_fail(111, "vector_store values key not found");
    const cls_key size = cur_member("size", CLS_DOUBLE);
    if (!size) return member_fail(111, "vector_store size key not found");
    tok_cursor c;
    tok_init(&c, args.c_str());
    number_arg i;
    if (int32_t rc = read_number(&c, &i)) return rc;
    if (!i.given) return member_fail(198, "vector_store index not found");
    // The range test is negated so that a NaN fails it as well; testing for below 1 or above 1000
    // would let one through to the cast. 1000 passes, 1000.5 does not.
    if (!(i.v >= 1 && i.v <= SVECTOR_MAX)) return member_fail(198, "svector index must between 1 and 1000");
    const std::string text = list_text_arg(&c);
    cls_nest_scope nest;
    // Scripts count elements from 1 and the array from 0, and the cast drops a fraction, so 3 and
    // 3.7 both write element 2. size is then taken from the array, not from the index: storing
    // over an element in the middle leaves it unchanged.
    if (int32_t rc = cls_array_set_string(values, static_cast<int32_t>(i.v) - 1, text.c_str())) return rc;
    return set_size(size, values);
}

int32_t vector_swap(const std::string& args)
{
    const cls_key values = cur_member("values", CLS_ARRAY);
    if (!values) return member_fail(111, "vector_swap values key not found");
    const cls_key size = cur_member("size", CLS_DOUBLE);
    // size sets the upper bound for both indexes. Without that member n is 0, and an index is then
    // refused as out of range.
    const double n = size ? *cls_get_double(size) : 0;
    tok_cursor c;
    tok_init(&c, args.c_str());
    number_arg ij[2];
    const char* which[2] = {"i", "j"};
    for (int w = 0; w < 2; ++w) {
        if (int32_t rc = read_number(&c, &ij[w])) return rc;
        const std::string head = std::string("vector_swap ") + which[w];
        if (!ij[w].given) return member_fail(198, (head + " not found").c_str());
        if (!(ij[w].v >= 1 && ij[w].v <= n)) return member_fail(198, (head + " out of range").c_str());
    }
    const int32_t a = static_cast<int32_t>(ij[0].v) - 1, b = static_cast<int32_t>(ij[1].v) - 1;
    // Both texts are copied before the first write, which would otherwise destroy the one still
    // needed. The elements are written back as strings, even where one held a number.
    const std::string ta = element_text(values, a), tb = element_text(values, b);
    cls_nest_scope nest;
    if (int32_t rc = cls_array_set_string(values, a, tb.c_str())) return rc;
    return cls_array_set_string(values, b, ta.c_str());
}

int32_t vector_findstr(const std::string& args)
{
    const cls_key values = cur_member("values", CLS_ARRAY);
    if (!values) return member_fail(111, "vector_findstr values key not found");
    const cls_key position = cur_member("position", CLS_DOUBLE);
    if (!position) return member_fail(111, "vector_findstr position key not found");
    tok_cursor c;
    tok_init(&c, args.c_str());
    const std::string text = list_text_arg(&c);
    // found is also the loop's stop sign: it holds a position counted from 1, so any match makes
    // it nonzero. Looking for b in a, b, b stores 2. Without a match 0 is stored and the call
    // still succeeds.
    double found = 0;
    const int32_t last = cls_array_last(values);
    for (int32_t i = 0; i <= last && !found; ++i) {
        cls_key e = cls_array_get(values, i);
        const char* s = e && cls_deref(&e) ? cls_get_string(e) : nullptr;
        if (s && text == s) found = i + 1;
    }
    return cls_set_double(position, found);
}

int32_t vector_dropall(const std::string&)
{
    // All three members are looked up before the array is emptied, so a missing one leaves the
    // vector whole. position is cleared with the rest, as a place found earlier no longer exists.
    const cls_key values = cur_member("values", CLS_ARRAY);
    if (!values) return member_fail(111, "vector_dropall values key not found");
    const cls_key size = cur_member("size", CLS_DOUBLE);
    if (!size) return member_fail(111, "vector_dropall size key not found");
    const cls_key position = cur_member("position", CLS_DOUBLE);
    if (!position) return member_fail(111, "vector_dropall position key not found");
    empty_array(values);
    if (int32_t rc = cls_set_double(size, 0)) return rc;
    return cls_set_double(position, 0);
}

// The array a copy reads or writes: 111 when nothing has the name, 109 when
// it is not an array (the messages start with what).
int32_t copy_array_arg(const std::string& args, const char* what, cls_key* out)
{
    tok_cursor c;
    tok_init(&c, args.c_str());
    const cls_key a = find_named(list_text_arg(&c));
    if (!a) return member_fail(111, (std::string(what) + " array key not found").c_str());
    if (cls_type_of(a) != CLS_ARRAY) return member_fail(109, (std::string(what) + " is not an array").c_str());
    *out = a;
    return 0;
}

int32_t vector_copy_from(const std::string& args)
{
    const cls_key values = cur_member("values", CLS_ARRAY);
    if (!values) return member_fail(111, "svector_copyFromArray values key not found");
    const cls_key size = cur_member("size", CLS_DOUBLE);
    if (!size) return member_fail(111, "svector_copyFromArray size key not found");
    const cls_key position = cur_member("position", CLS_DOUBLE);
    if (!position) return member_fail(111, "svector_copyFromArray position key not found");
    cls_key src = CLS_NULL;
    if (int32_t rc = copy_array_arg(args, "svector_copyFromArray source", &src)) return rc;
    // Read first: the source may be the vector's own values.
    std::vector<std::string> texts;
    for (int32_t i = 0, last = cls_array_last(src); i <= last; ++i) texts.push_back(element_text(src, i));
    cls_nest_scope nest;
    empty_array(values);
    for (size_t i = 0; i < texts.size(); ++i)
        if (int32_t rc = cls_array_set_string(values, static_cast<int32_t>(i), texts[i].c_str())) return rc;
    // The new size is the number of texts copied, gaps included as empty texts. position goes back
    // to 0, because a place found in the old values says nothing about the new ones.
    if (int32_t rc = cls_set_double(size, static_cast<double>(texts.size()))) return rc;
    return cls_set_double(position, 0);
}

int32_t vector_copy_to(const std::string& args)
{
    const cls_key values = cur_member("values", CLS_ARRAY);
    if (!values) return member_fail(111, "svector_copyToArray values key not found");
    cls_key dst = CLS_NULL;
    if (int32_t rc = copy_array_arg(args, "svector_copyToArray destination", &dst)) return rc;
    std::vector<std::string> texts;
    // The texts are gathered before dst is emptied, since the name given may lead to this vector's
    // own values.
    for (int32_t i = 0, last = cls_array_last(values); i <= last; ++i) texts.push_back(element_text(values, i));
    cls_nest_scope nest;
    empty_array(dst);
    for (size_t i = 0; i < texts.size(); ++i)
        if (int32_t rc = cls_array_set_string(dst, static_cast<int32_t>(i), texts[i].c_str())) return rc;
    return 0;
}

int32_t vector_copy_to_string(const std::string& args)
{
    const cls_key values = cur_member("values", CLS_ARRAY);
    if (!values) return member_fail(111, "svector_copyToString values key not found");
    if (!cur_member("size", CLS_DOUBLE)) return member_fail(111, "svector_copyToString size key not found");
    tok_cursor c;
    tok_init(&c, args.c_str());
    const cls_key dst = find_named(list_text_arg(&c));
    if (!dst) return member_fail(111, "svector_copyToString destination STRING key not found");
    if (!cls_isa(dst, "d_string")) return member_fail(109, "svector_copyToString destination is not STRING ");
    // The text goes into the value member of the destination object. The steps are those of
    // cur_member, taken on dst instead of the current object.
    cls_key v = cls_member(dst, "value", nullptr);
    if (!v || !cls_deref(&v) || cls_type_of(v) != CLS_STRING)
        return member_fail(111, "svector_copyToString destination STRING value key not found");
    std::string out;
    for (int32_t i = 0, last = cls_array_last(values); i <= last; ++i) {
        const std::string t = element_text(values, i);
        if (t.empty()) continue;
        // add includes the joining blank. With 5390 bytes in out, a text of 9 needs 10 and would
        // make 5400, so it is passed over; a text of 8 makes 5399 and fits. The loop goes on after
        // a text that does not fit, so later, shorter ones can still be added.
        const size_t add = t.size() + (out.empty() ? 0 : 1);
        if (out.size() + add > DLG_VALUE_MAX) continue;
        if (!out.empty()) out += ' ';
        out += t;
    }
    return cls_set_string(v, out.c_str());
}

// ---- Resolvers ---------------------------------------------------------------------------

struct member_row {
    const char* name;
    cls_engine_fn fn;
};

template <size_t N>
cls_engine_fn find_row(const member_row (&rows)[N], const char* member)
{
    for (const member_row& r : rows)
        if (strcmp(r.name, member) == 0) return r.fn;
    return nullptr;
}

}  // namespace

cls_engine_fn dlg_boolean_resolve(const char* member)
{
    static const member_row rows[] = {
        {"new", member_noop},
        {"destructor", member_noop},
        {"settrue", boolean_settrue},
        {"setfalse", boolean_setfalse},
        {"storeClsObjectExists", boolean_object_exists},
    };
    return find_row(rows, member);
}

cls_engine_fn dlg_double_resolve(const char* member)
{
    // withvalue stands in this table and in the string one, each time bound to a wrapper that
    // fixes the expected type, because a member function receives nothing but its argument text.
    static const member_row rows[] = {
        {"new", member_noop},
        {"destructor", member_noop},
        {"increment", double_increment},
        {"decrement", double_decrement},
        {"setvalue", double_setvalue},
        {"storeClsArraySize", double_array_size},
        {"withvalue", double_withvalue},
    };
    return find_row(rows, member);
}

cls_engine_fn dlg_string_resolve(const char* member)
{
    static const member_row rows[] = {
        {"new", member_noop},
        {"destructor", member_noop},
        {"setstring", string_setstring},
        {"setvalue", string_setstring},
        {"append", string_append},
        {"format", string_format},
        {"expandNumlist", string_expand_numlist},
        {"storeDialogClassName", string_store_dialog_name},
        {"storeClsArrayToQuotedStr", string_array_to_quoted},
        {"tokenize", string_tokenize},
        {"tokenizeOnStr", string_tokenize_str},
        {"tokenizeOnChars", string_tokenize_chars},
        {"withvalue", string_withvalue},
    };
    return find_row(rows, member);
}

cls_engine_fn dlg_svector_resolve(const char* member)
{
    // These members share values, size and position. A new one that changes the number of elements
    // must bring size up to date, since swap takes its range from it, and should consider whether
    // a stored position still holds.
    static const member_row rows[] = {
        {"new", member_noop},
        {"destructor", member_noop},
        {"store", vector_store},
        {"swap", vector_swap},
        {"findstr", vector_findstr},
        {"dropall", vector_dropall},
        {"copyFromArray", vector_copy_from},
        {"copyToArray", vector_copy_to},
        {"copyToString", vector_copy_to_string},
    };
    return find_row(rows, member);
}

int32_t dlg_create_value_object(cls_key dialog, const char* class_name, tok_cursor* cur)
{
    const std::string name = tok_next(cur, tok_delims_std);
    if (name.empty()) {
        if (set_debug) out_error((std::string("dlg_create missing name for ") + class_name + "\n").c_str());
        return 198;
    }
    // Both paths leave obj set: to the member found, or to the one cls_add_instance makes. A name
    // held by a plain value or by an object of an unrelated class gives 4009, and what holds it is
    // left alone.
    cls_key obj = cls_member(dialog, name.c_str(), nullptr);
    if (obj) {
        if (cls_type_of(obj) != CLS_OBJECT || !cls_isa(obj, class_name))
            return out_error_rc(("dialog error: " + name + " already used by a different object type\n").c_str(), 4009);
    } else if (int32_t rc = cls_add_instance(dialog, name.c_str(), class_name, &obj)) {
        return rc;
    }
    // The parent's name is written for a kept object too, so it matches the dialog it is on now.
    // withvalue sends its message to this name and storeDialogClassName copies it. Without
    // _dlg_rsrcname it is the empty text.
    const char* rname = cls_member_string(dialog, "_dlg_rsrcname");
    const std::string parent = rname ? rname : "";
    cls_key p = cls_member(obj, "_parent", nullptr);
    if (p && cls_type_of(p) == CLS_STRING) return cls_set_string(p, parent.c_str());
    return cls_add_string(obj, "_parent", parent.c_str());
}
