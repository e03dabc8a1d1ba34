/*
 * Turns a list word into string arrays held in a dialog's resource object. cr_lists parses the
 * text into a row of list_words, obtains the target arrays through list_array, and lets one fill
 * function collect the items in a list_items; store_items then writes what was gathered. The
 * arrays come before the fill because matrices are written into them directly, while the other
 * kinds pass through vectors. The caller's contents and values are pointed at the arrays only once
 * everything has been stored. dlg_lists_refresh takes the same path with the names of existing
 * arrays.
 */
#include "dialog/dlg_lists.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/hooks.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "dialog/dlg_args.h"
#include "dialog/hooks.h"
#include "graph/gr_style.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "interp/syntax/names.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syntax.h"
#include "matrix/est/est_fvlists.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "unicode/loc_tables.h"
#include "unicode/utf8text.h"

namespace {

// What fills a list.
enum list_kind : int {
    // The kinds from here to LK_SQUARE share fill_matrices and differ only in the shape they let
    // through.
    LK_MATRIX,
    LK_VECTOR,
    LK_COLUMN,
    LK_ROW,
    LK_SQUARE,
    LK_SCALAR,
    LK_GLOBAL,
    LK_CONSTRAINT,
    LK_ESTIMATES,
    LK_VALUELABELS,
    LK_STYLE,
    LK_SCHEMES,
    LK_GRAPHS,
    LK_CHAR,
    LK_ERETURN,
    LK_MARGINS,
    LK_BCALENDARS,
    LK_EQNAMES,
    LK_IVARS,
    LK_EQNAMES_IVARS,
    LK_LANGUAGES,
};

// One row of the word table: how a word may be written, which fill function serves it and how its
// arrays are named.
struct list_word {
    const char* word;
    int min;  // 0: only in full
    list_kind kind;
    const char* style;  // the style kind, or the margins list's number
    // With a dialog version of 900 or more, the arrays get names built from the word instead of
    // generated ones.
    bool fixed;
};

// In the order words are tried, so that an abbreviation takes the first.
const list_word list_words[] = {
    {"matrix", 3, LK_MATRIX, nullptr, false},
    {"vector", 3, LK_VECTOR, nullptr, false},
    {"column", 3, LK_COLUMN, nullptr, false},
    {"row", 3, LK_ROW, nullptr, false},
    {"square", 2, LK_SQUARE, nullptr, false},
    {"scalar", 3, LK_SCALAR, nullptr, false},
    {"global", 3, LK_GLOBAL, nullptr, false},
    {"constraint", 6, LK_CONSTRAINT, nullptr, false},
    {"estimates", 3, LK_ESTIMATES, nullptr, false},
    {"valuelabels", 8, LK_VALUELABELS, nullptr, false},
    {"symbols", 0, LK_STYLE, "symbol", true},
    {"symbolsizes", 0, LK_STYLE, "symbolsize", true},
    {"linepatterns", 0, LK_STYLE, "linepattern", true},
    {"linewidths", 0, LK_STYLE, "linewidth", true},
    {"connecttypes", 0, LK_STYLE, "connectstyle", true},
    {"textsizes", 0, LK_STYLE, "gsize", true},
    {"justification", 0, LK_STYLE, "horizontal", true},
    {"alignment", 0, LK_STYLE, "vertical_text", true},
    {"margin", 0, LK_STYLE, "margin", true},
    {"clockpos", 0, LK_STYLE, "clockdir", true},
    {"tickposition", 7, LK_STYLE, "tickposition", true},
    {"yesno", 0, LK_STYLE, "yesno", true},
    {"angles", 0, LK_STYLE, "anglestyle", true},
    {"compass", 0, LK_STYLE, "compass2dir", true},
    {"bygraph", 0, LK_STYLE, "bygraphstyle", true},
    {"colors", 0, LK_STYLE, "color", true},
    {"intensity", 0, LK_STYLE, "intensity", true},
    {"zyx2rule", 0, LK_STYLE, "zyx2rule", true},
    {"schemes", 0, LK_SCHEMES, "scheme", true},
    {"graphs", 0, LK_GRAPHS, nullptr, true},
    {"char", 4, LK_CHAR, nullptr, false},
    {"ereturn", 4, LK_ERETURN, nullptr, false},
    {"margins_flist", 0, LK_MARGINS, "0", true},
    {"margins_clist", 0, LK_MARGINS, "1", true},
    {"margins_atlist", 0, LK_MARGINS, "2", true},
    {"margins_mlist", 0, LK_MARGINS, "3", true},
    {"bcalendars", 4, LK_BCALENDARS, nullptr, true},
    {"eqnames", 0, LK_EQNAMES, nullptr, true},
    {"ivars", 0, LK_IVARS, nullptr, true},
    {"eqnames_ivars", 0, LK_EQNAMES_IVARS, nullptr, true},
    {"languages", 0, LK_LANGUAGES, nullptr, true},
};

// A min of 0 demands the exact word, so "color" does not find "colors"; otherwise min is the
// shortest abbreviation accepted, such as "mat" for matrix.
bool word_matches(const char* w, const list_word& e)
{
    return e.min ? tok_abbrev_match(w, e.word, e.min) : std::strcmp(w, e.word) == 0;
}

// The items of one list: texts shown and, for the kinds that have them,
// their values. The long lists are written straight into the arrays
// (put), the others gathered first.
struct list_items {
    // Both keys must be set before a fill function runs. va stays null for kinds without values,
    // and put then writes the contents only.
    cls_key ca = CLS_NULL, va = CLS_NULL;
    // Also the index at which store_items goes on, so it must equal the number of elements already
    // written.
    int32_t put_count = 0;
    int32_t rc = 0;
    std::vector<std::string> contents, values;
    void put(const char* c, const char* v)
    {
        // The first failure sticks: later calls do nothing, and cr_lists picks up the code after
        // the fill. Fill functions that use put therefore need no error path of their own.
        if (rc) return;
        rc = cls_array_set_string(ca, put_count, c);
        if (!rc && va) rc = cls_array_set_string(va, put_count, v);
        ++put_count;
    }
};

// The words of a string split at every single blank: blanks in a row give
// empty items, and a last word counts only when the text does not end in
// a blank.
void split_words(std::string text, std::vector<std::string>& out)
{
    // The limit applies before the split, so a text that is too long loses its tail, and its last
    // item may be only part of a word.
    dlg_cut(text, DLG_LIST_TEXT_MAX);
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == ' ') {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    // Traced on "a  b " (two blanks inside, one at the end): the loop gives "a", "" and "b" and
    // leaves start at 5, the size, so nothing is added here.
    if (start < text.size()) out.push_back(text.substr(start));
}

void fill_matrices(list_kind kind, list_items& it)
{
    char name[OBJ_NAME_MAX + 1];
    std::string text;
    // A null first argument starts the walk and the previous object continues it. The name buffer
    // is refilled at each step, so it has to be used before the next one.
    for (void* p = obj_next(nullptr, name, OBJ_MATRIX, nullptr); p; p = obj_next(p, name, OBJ_MATRIX, nullptr)) {
        const auto* h = static_cast<const mat_head*>(p);
        const int r = h->rows, c = h->cols;
        // The shapes overlap: a 3 by 1 matrix is listed under matrix, vector and column, and a 1
        // by 1 matrix under all five kinds.
        const bool keep = kind == LK_MATRIX || (kind == LK_VECTOR && (r == 1 || c == 1)) ||
                          (kind == LK_COLUMN && c == 1) || (kind == LK_ROW && r == 1) || (kind == LK_SQUARE && r == c);
        if (!keep) continue;
        // Room for the longest case: two 32-bit numbers of up to 11 characters each and three
        // punctuation marks make 25. No terminator is written, so the length is taken from e.
        char dims[32];
        char* e = dims;
        *e++ = '[';
        e = std::to_chars(e, dims + sizeof dims, r).ptr;
        *e++ = ',';
        e = std::to_chars(e, dims + sizeof dims, c).ptr;
        *e++ = ']';
        // A 3 by 2 matrix A is shown as "A[3,2]" while its value is the bare name "A".
        text.assign(name).append(dims, static_cast<size_t>(e - dims));
        it.put(text.c_str(), name);
    }
}

// These kinds have no values array; the name is both what is shown and what is used.
void fill_names(int32_t obj_kind, list_items& it)
{
    char name[OBJ_NAME_MAX + 1];
    for (void* p = obj_next(nullptr, name, obj_kind, nullptr); p; p = obj_next(p, name, obj_kind, nullptr))
        it.contents.emplace_back(name);
}

void fill_constraints(list_items& it)
{
    // Probing the numbers in turn gives the list in numeric order, whatever order the objects are
    // stored in; gaps are skipped.
    for (int n = 1; n <= 2000; ++n) {
        const std::string num = std::to_string(n);
        const char* p = static_cast<const char*>(obj_find_plain(num.c_str(), OBJ_CONSTRAINT));
        if (!p) continue;
        // The object's size bounds the search for the terminator, so a text that fills its object
        // completely is not read past its end.
        std::string text(p, strnlen(p, static_cast<size_t>(obj_size(p))));
        // A text of 127 bytes stays whole; from 128 on it is cut and marked with dots. The number
        // in front is added afterwards and does not count towards the limit.
        if (text.size() >= DLG_LIST_CONSTRAINT_CUT) {
            dlg_cut(text, DLG_LIST_CONSTRAINT_CUT);
            text += "...";
        }
        it.contents.push_back(num + ": " + text);
        it.values.push_back(num);
    }
}

// The style table's texts, found along the ado-path as every string table is.
int style_finder(const char* name, char* out) { return resource_hooks.find ? resource_hooks.find(name, out) : 0; }

// Builds the two columns side by side: labels are shown, names are the values. Each entry added to
// contents needs its partner in values, or the two arrays no longer line up.
int32_t fill_style(const list_word& w, bool underscore, list_items& it)
{
    const char* kind = w.style;
    // A nonzero result makes list_of give null for both objects, which ends in 4012.
    const int made = w.kind == LK_SCHEMES ? gr_style_find_ext("__STYLES", kind, ".scheme") : gr_style_find("__STYLES", kind);
    auto list_of = [&](const char* obj) {
        cls_key o = made ? CLS_NULL : cls_find(obj);
        if (o) cls_deref(&o);
        return o ? cls_member(o, kind, nullptr) : CLS_NULL;
    };
    const cls_key names = list_of("__STYLES");
    const cls_key labels = list_of("__STYLES_LABEL");
    if (!names || !labels) return 4012;
    char text[1024];
    // A leading underscore on the word leaves out the default entry, whose value is the empty
    // string. Where the string table has no text, the key itself is shown.
    if (!underscore) {
        it.contents.emplace_back(loc_lookup("style", "DEFAULT", text, sizeof text, style_finder) ? text : "DEFAULT");
        it.values.emplace_back("");
    }
    // Only these two kinds offer a custom entry; it follows the default entry, if there is one,
    // and precedes the styles.
    if (std::strcmp(kind, "margin") == 0 || std::strcmp(kind, "color") == 0) {
        it.contents.emplace_back(loc_lookup("style", "CUSTOM", text, sizeof text, style_finder) ? text : "CUSTOM");
        it.values.emplace_back("custom");
    }
    // The names array sets the length, and labels is read at the same indexes.
    const int32_t last = cls_array_last(names);
    for (int32_t i = 0; i <= last; ++i) {
        it.contents.push_back(cls_array_text(labels, i));
        it.values.push_back(cls_array_text(names, i));
    }
    return 0;
}

void fill_graphs(list_items& it)
{
    // The graph names are kept as one blank-separated string. Without that object or its text the
    // list is simply empty, which is no error.
    const cls_key g = cls_find("_Gr_Global.graphlist");
    const char* text = g ? cls_get_string(g) : nullptr;
    if (text) split_words(text, it.contents);
}

void fill_stripe(list_kind kind, list_items& it)
{
    // Without this stripe the list stays empty and the caller still succeeds.
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s) return;
    char buf[1024];
    std::string prev;
    for (int32_t i = 0; i < s->capacity; ++i) {
        const int style = kind == LK_EQNAMES ? 0 : kind == LK_IVARS ? 2 : 3;
        // The capacity is only an upper bound; the first element that yields no text ends the
        // list.
        if (ms_elem_text(s, i, style, 0, 0, 0, buf, sizeof buf)) break;
        // Only neighbours are compared, so equations a, a, b, a give a, b, a. The test on i keeps
        // an empty first name, which would otherwise equal the initial prev.
        if (kind == LK_EQNAMES && i > 0 && prev == buf) continue;
        prev = buf;
        it.contents.emplace_back(buf);
    }
}

void fill_bcalendars(list_items& it)
{
    constexpr int slot = OBJ_NAME_MAX + 1;
    // One block of equal slots, each with room for a name and its terminator; name i begins at i
    // times slot.
    std::vector<char> slots(static_cast<size_t>(slot) * DLG_LIST_BCAL_MAX);
    const int n = path_list_files(slots.data(), slot, DLG_LIST_BCAL_MAX, ".ovbcal");
    for (int i = 0; i < n; ++i) it.contents.emplace_back(slots.data() + static_cast<size_t>(i) * slot);
}

// The English name of a language code: its language, and its country in
// parentheses when it has one; the bare code parts where the locale data
// know no name.
std::string language_name(const char* code)
{
    if (std::strcmp(code, "default") == 0) return "System default";
    const icu::Locale loc(code);
    const icu::Locale en("en");
    icu::UnicodeString u;
    std::string lang, country;
    loc.getDisplayLanguage(en, u);
    u.toUTF8String(lang);
    // ICU hands back the code itself when it knows no name for a language, hence the comparison.
    // If the locale has no language part at all, the whole code is shown.
    if (lang.empty() || lang == loc.getLanguage()) lang = *loc.getLanguage() ? loc.getLanguage() : code;
    // For "pt_BR" this adds the country and gives "Portuguese (Brazil)"; "pt" alone skips it and
    // gives "Portuguese".
    if (*loc.getCountry()) {
        u.remove();
        loc.getDisplayCountry(en, u);
        u.toUTF8String(country);
        if (country.empty()) country = loc.getCountry();
        return lang + " (" + country + ")";
    }
    return lang;
}

void fill_languages(list_items& it)
{
    char code[256];
    // loc_lang_next is given no position, so the walk has to be put back to its start before each
    // fill.
    loc_lang_rewind();
    while (loc_lang_next(code, sizeof code)) {
        it.contents.push_back(language_name(code));
        it.values.emplace_back(code);
    }
}

// The variable or "_dta" and the characteristic's name of owner[name],
// read from the cursor; the characteristic's code after its message.
int32_t read_char_ref(tok_cursor* cur, std::string& owner, std::string& name)
{
    // A reference such as price[note1] is read as four tokens: the owner, "[", the name and "]".
    const char* tok = tok_next(cur, tok_delims_std);
    if (!*tok) return err_rc(198);
    if (std::strcmp(tok, "_dta") == 0) {
        owner = "_dta";
    } else {
        const int32_t v = syn_var_lookup(tok);
        // A negative result is a return code with its sign turned.
        if (v < 0) return -v;
        // Variable numbers start at 1 and names lie DS_NAME_SIZE bytes apart, so variable 3 is
        // read at 2 * DS_NAME_SIZE.
        owner = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    }
    if (std::strcmp(tok_next(cur, tok_delims_std), "[") != 0) return err_rc(198);
    tok = tok_next(cur, tok_delims_std);
    if (int32_t rc = syn_check_name(tok, 1)) return rc;
    name = tok;
    if (std::strcmp(tok_next(cur, tok_delims_std), "]") != 0) return err_rc(198);
    return 0;
}

// The array named name in owner, made when missing.
int32_t array_named(cls_key owner, const std::string& name, cls_key* out)
{
    cls_key a = cls_member(owner, name.c_str(), nullptr);
    if (!a) {
        if (int32_t rc = cls_add_array(owner, name.c_str())) return rc;
        a = cls_member(owner, name.c_str(), nullptr);
    }
    // A member of that name that is no array is refused, not replaced.
    if (!a || cls_type_of(a) != CLS_ARRAY) return 4005;
    *out = a;
    return 0;
}

// The array that receives a list: the caller's in refresh mode (else the
// fixed name), the fixed name for fixed kinds of a version 9 dialog, else
// a new generated name.
int32_t list_array(cls_key owner, int mode, bool fixed, const char* passed, const std::string& fixed_name,
                   const char* prefix, std::string& name, cls_key* out)
{
    if (mode == DLG_LISTS_REFRESH || fixed) {
        // The passed name counts in refresh mode only; when a list is created, a fixed kind takes
        // its fixed name even if a name was passed.
        name = mode == DLG_LISTS_REFRESH && passed && *passed ? passed : fixed_name;
        return array_named(owner, name, out);
    }
    if (int32_t rc = dlg_new_list_name(owner, prefix, name)) return rc;
    *out = cls_member(owner, name.c_str(), nullptr);
    return *out ? 0 : 4005;
}

// The items from the first element on. A refill keeps no element past
// them; the elements it overwrites keep their nodes, so that a list asked
// for again and again costs no node per item.
// The items after the first `start` elements. A refill keeps no element
// past them; the elements it overwrites keep their nodes, so that a list
// asked for again and again costs no node per item.
int32_t store_items(cls_key array, const std::vector<std::string>& items, int32_t start, bool refill)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (int32_t rc = cls_array_set_string(array, start + static_cast<int32_t>(i), items[i].c_str())) return rc;
    // With start 0, two items and five old elements, the last index is 4; three pops bring it to
    // 1. Popping from the end leaves the indexes of the kept elements alone.
    if (refill)
        while (cls_array_last(array) >= start + static_cast<int32_t>(items.size())) cls_array_pop(array);
    return 0;
}

// Must agree with the fill functions: for a kind that gives false here va stays null, and anything
// put into values is dropped. Some kinds listed here fill no values, so they add nothing to their
// array.
bool has_values(list_kind k)
{
    switch (k) {
    case LK_MATRIX:
    case LK_VECTOR:
    case LK_COLUMN:
    case LK_ROW:
    case LK_SQUARE:
    case LK_CONSTRAINT:
    case LK_STYLE:
    case LK_SCHEMES:
    case LK_MARGINS:
    case LK_BCALENDARS:
    case LK_EQNAMES:
    case LK_IVARS:
    case LK_EQNAMES_IVARS:
    case LK_LANGUAGES: return true;
    default: return false;
    }
}

}  // namespace

int32_t dlg_new_list_name(cls_key owner, const char* prefix, std::string& out)
{
    for (int n = 0; n < DLG_LIST_NAMES_MAX; ++n) {
        out = std::string(prefix) + std::to_string(n);
        // Any member with the name blocks it, whatever its type. With _dclst_0 and _dclst_1
        // present, the result is _dclst_2.
        if (cls_member(owner, out.c_str(), nullptr)) continue;
        return cls_add_array(owner, out.c_str());
    }
    return 1001;
}

int32_t cr_lists(cls_key owner, std::string& contents, std::string& values, int mode, const char* cname,
                 const char* vname)
{
    int type = 0;
    const cls_key vk = cls_member(owner, "_dlg_version", &type);
    const double* version = vk ? cls_get_double(vk) : nullptr;
    if (!version) {
        // The message is printed at level 3 and the caller's output level is put back afterwards.
        if (set_debug) {
            const uint8_t level = out_level;
            out_set_level(3);
            out_text("cr_lists did not get version key");
            out_newline();
            out_set_level(level);
        }
        return 111;
    }
    // Comes after the version check, so even an empty text gives 111 when the object has no
    // version.
    if (contents.empty()) return 0;

    const list_word* word = nullptr;
    std::string written;  // the word as the file has it, for the fixed names
    bool underscore = false;
    std::string ename, cowner, cname_char;
    // Only a parenthesis in second place is taken for this form; a longer word before one goes to
    // the tokenizer below.
    if (contents.size() > 1 && contents[1] == '(') {
        if (contents[0] != 'e') return 133;
        // "e(cmds)" gives "cmds". Without a closing parenthesis the rest of the text is the name,
        // and text after the parenthesis is ignored.
        size_t end = contents.find(')', 2);
        ename = contents.substr(2, end == std::string::npos ? std::string::npos : end - 2);
        dlg_cut(ename, 128);
        static const list_word e_word = {"e()", 0, LK_ERETURN, nullptr, false};
        word = &e_word;
    } else {
        // The cursor reads from this copy because contents may be overwritten below while tokens
        // are still to come.
        const std::string text = contents;
        tok_cursor cur;
        tok_init(&cur, text.c_str());
        std::string w = tok_next(&cur, tok_delims_std);
        auto bare = [](const std::string& s) { return s.c_str() + (s[0] == '_' ? 1 : 0); };
        if (!w.empty() && tok_abbrev_match(bare(w), "list", 4)) {
            w = tok_next(&cur, tok_delims_std);
            // The leading "list" is dropped for good: "list foo" comes back as "foo" even though
            // foo is no built-in word.
            contents = w;
        }
        if (w.empty()) return 0;
        underscore = w[0] == '_';
        for (const list_word& e : list_words)
            if (word_matches(bare(w), e)) {
                word = &e;
                break;
            }
        // An unknown word is no error; the return comes before any array is added to the owner.
        if (!word) return 0;
        written = w;
        // Only these two kinds take an argument. It is read and checked here so that a bad one
        // fails before any array is made.
        if (word->kind == LK_CHAR) {
            if (int32_t rc = read_char_ref(&cur, cowner, cname_char)) return rc;
        } else if (word->kind == LK_ERETURN) {
            ename = tok_next(&cur, tok_delims_std);
            if (syn_check_name(ename.c_str(), 0)) return 198;
        }
    }

    const bool fixed = word->fixed && *version >= 900;
    // The word goes in as written, underscore included: "_colors" uses _dc__colors and "colors"
    // uses _dc_colors, which keeps the lists with and without a default entry apart.
    const std::string suffix = word->kind == LK_STYLE && std::strcmp(word->word, "symbols") == 0 ? "symbols" : written;
    std::string carray;
    cls_key ca = CLS_NULL;
    if (int32_t rc = list_array(owner, mode, fixed, cname, "_dc_" + suffix, "_dclst_", carray, &ca)) return rc;
    std::string varray;
    cls_key va = CLS_NULL;
    if (has_values(word->kind))
        if (int32_t rc = list_array(owner, mode, fixed, vname, "_dv_" + suffix, "_dvlst_", varray, &va)) return rc;

    list_items it;
    it.ca = ca;
    it.va = va;
    switch (word->kind) {
    case LK_MATRIX:
    case LK_VECTOR:
    case LK_COLUMN:
    case LK_ROW:
    case LK_SQUARE: fill_matrices(word->kind, it); break;
    case LK_SCALAR: fill_names(OBJ_SCALAR, it); break;
    case LK_GLOBAL: fill_names(OBJ_GLOBAL_MACRO, it); break;
    case LK_VALUELABELS: fill_names(OBJ_VALUE_LABEL, it); break;
    case LK_CONSTRAINT: fill_constraints(it); break;
    case LK_ESTIMATES:
        // Slots without a name are skipped, and with no hook installed the list stays empty.
        for (int32_t s = 0; s <= 300 && dlg_list_hooks.est_store_name; ++s) {
            const char* n = dlg_list_hooks.est_store_name(s);
            if (n && *n) it.contents.emplace_back(n);
        }
        break;
    case LK_STYLE:
    case LK_SCHEMES:
        if (int32_t rc = fill_style(*word, underscore, it)) return rc;
        break;
    case LK_GRAPHS: fill_graphs(it); break;
    case LK_CHAR: {
        // A few bytes more than are kept, so that the cut can tell where the
        // last whole character ends.
        std::vector<char> text(DLG_LIST_TEXT_MAX + 5);
        // The buffer starts out zeroed, so it reads as an empty text, and thus no items, if
        // nothing is written to it.
        dm_char_get_n(cowner.c_str(), cname_char.c_str(), text.data(), text.size());
        split_words(text.data(), it.contents);
        break;
    }
    case LK_ERETURN: {
        std::vector<char> text(DLG_LIST_TEXT_MAX + 5);
        res_e_get_macro(ename.c_str(), text.data(), static_cast<int64_t>(text.size()));
        split_words(text.data(), it.contents);
        break;
    }
    case LK_MARGINS:
        // The table holds the margins list's number as a digit, so "2" becomes 2.
        if (int32_t rc = fv_dialog_list(word->style[0] - '0', &it.contents)) return rc;
        break;
    case LK_BCALENDARS: fill_bcalendars(it); break;
    case LK_EQNAMES:
    case LK_IVARS:
    case LK_EQNAMES_IVARS: fill_stripe(word->kind, it); break;
    case LK_LANGUAGES: fill_languages(it); break;
    }
    const bool refill = mode == DLG_LISTS_REFRESH;
    if (it.rc) return it.rc;
    // For matrices contents is empty and put_count is the number written, so this call only trims:
    // going from five matrices to three pops elements 4 and 3. The other kinds start at 0.
    if (int32_t rc = store_items(ca, it.contents, it.put_count, refill)) return rc;
    if (va)
        if (int32_t rc = store_items(va, it.values, it.put_count, refill)) return rc;

    // Reached only after every store has succeeded, so a failed fill never hands out an array
    // name.
    contents = carray;
    // The style lists keep a values() the file gave; the margins, calendar
    // and stripe lists make their values array but do not name it.
    const bool name_values = word->kind == LK_MATRIX || word->kind == LK_VECTOR || word->kind == LK_COLUMN ||
                             word->kind == LK_ROW || word->kind == LK_SQUARE || word->kind == LK_CONSTRAINT ||
                             word->kind == LK_LANGUAGES ||
                             ((word->kind == LK_STYLE || word->kind == LK_SCHEMES) && values.empty());
    if (name_values) values = varray;
    return 0;
}

int32_t dlg_lists_refresh(cls_key owner, const char* cspec, const char* vspec, const char* cname, const char* vname)
{
    // Null specifications count as empty. Working on copies keeps the caller's texts intact, since
    // cr_lists rewrites its arguments; an empty contents text refills nothing.
    std::string c = cspec ? cspec : "", v = vspec ? vspec : "";
    if (c.size() > DLG_LIST_SPEC_MAX) c.resize(DLG_LIST_SPEC_MAX);
    if (v.size() > DLG_LIST_SPEC_MAX) v.resize(DLG_LIST_SPEC_MAX);
    return cr_lists(owner, c, v, DLG_LISTS_REFRESH, cname, vname);
}
