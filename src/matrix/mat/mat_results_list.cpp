/*
 * Lists the saved results of one class on the output stream and converts category words and
 * version texts to category numbers and back. res_list reads either names, which it checks with
 * res_find and passes to list_one, or options, after which categories_present scans the stores and
 * list_category prints each category found. Both routes finish in small line printers that set
 * their own output level. Matrix lookups depend on the global mat_cur_kind, so the code sets it
 * just before a lookup and puts OBJ_MATRIX back afterwards. A break raised during a listing comes
 * back as return code 1 and ends the loop over categories.
 */
#include "matrix/mat/mat_results_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/hooks.h"
#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "core/utf8.h"
#include "interp/expr/est_results.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "matrix/matrix.h"

namespace {

// Widest name that fits on one line. With its letter and parentheses such a name fills columns 3
// to 22, which leaves 23 to 25 for the separator and its blanks.
constexpr int NAME_COLUMNS = 17;

// ---- Classes --------------------------------------------------------------------------

struct class_kinds {
    // Object-store kinds to walk for each sort of result. A negative kind means the class has no
    // such results, and each_object then does nothing.
    int32_t scalar, macro, matrix;
};

class_kinds kinds_of(int cls)
{
    switch (cls) {
    case RES_CLASS_R: return {RES_K_R_SCALAR, RES_K_R_MACRO, RES_K_R_MATRIX};
    case RES_CLASS_E: return {RES_K_E_SCALAR, RES_K_E_MACRO, RES_K_E_MATRIX};
    case RES_CLASS_S: return {-2, RES_K_S_MACRO, -2};
    // The kinds of return() results are offsets from a base fetched on each call, so they should
    // not be kept across a change of that base.
    default: {
        const int32_t b = res_ret_base();
        return {b + RES_RET_SCALAR, b + RES_RET_MACRO, b + RES_RET_MATRIX};
    }
    }
}

// Scalars can live in a fast table as well as in the object store, so a complete scan has to visit
// both. The r() table counts only while its flag is set; null tells the caller to use the store
// alone.
const res_fast_table* fast_of(int cls)
{
    if (cls == RES_CLASS_R) return (res_r_flags & RES_R_FAST) ? &res_r_fast : nullptr;
    if (cls == RES_CLASS_E) return &res_e_fast;
    return nullptr;
}

// Listing lines show return() results under a capital R, which keeps every class at one letter and
// the name column aligned. Messages and single results use reference() instead, which spells the
// word out.
char class_letter(int cls)
{
    switch (cls) {
    case RES_CLASS_R: return 'r';
    case RES_CLASS_E: return 'e';
    case RES_CLASS_S: return 's';
    default: return 'R';
    }
}

// The reference as a user writes it: r(N), return(N) ...
std::string reference(int cls, const char* name)
{
    const std::string head = cls == RES_CLASS_RETURN ? "return" : std::string(1, class_letter(cls));
    return head + "(" + name + ")";
}

// The estimation matrices behind e(b), e(V) and e(Cns) that exist, with
// their listed names.
struct est_matrix_ref {
    // Name printed inside e().
    const char* shown;
    // Name the matrix is stored under, for a lookup with kind RES_K_EST.
    const char* stored;
};
// Cns is reported only from version 11 on, in line with the name mapping for references.
// mat_cur_kind is left at OBJ_MATRIX whatever it was before, so a caller that needs another kind
// must set it after this call.
std::vector<est_matrix_ref> est_matrices()
{
    std::vector<est_matrix_ref> out;
    if (mat_est_exists(RES_K_E_MATRIX, 'b')) out.push_back({"b", "_b"});
    if (mat_est_exists(RES_K_E_MATRIX, 'V')) out.push_back({"V", "VCE"});
    if (set_version >= 1100 && mat_est_exists(RES_K_E_MATRIX, 'C')) out.push_back({"Cns", "Cns"});
    mat_cur_kind = OBJ_MATRIX;
    return out;
}

// The hook may be unset, which counts as no estimation sample.
bool esample_function() { return res_hooks.esample_exists && res_hooks.esample_exists(); }

// ---- Categories present ----------------------------------------------------------------

struct category_marks {
    // Which sections a category needs. A flag is set only when a matching result was seen, so no
    // section title is printed without lines below it.
    int32_t category;
    bool scalars = false, macros = false, matrices = false, functions = false;
};

// Finds the entry for a category or appends one. The reference points into the vector and a later
// append can invalidate it, so use it at once, as the callers do.
category_marks& mark_of(std::vector<category_marks>& all, int32_t category)
{
    for (category_marks& m : all)
        if (m.category == category) return m;
    all.push_back(category_marks{category});
    return all.back();
}

// Calls f with the name and data of each object of a kind. One name buffer serves the whole walk,
// so f must copy a name that it wants to keep.
template <typename F>
void each_object(int32_t kind, F f)
{
    if (kind < 0) return;
    char name[OBJ_NAME_MAX + 1];
    for (void* p = obj_next(nullptr, name, kind, nullptr); p; p = obj_next(p, name, kind, nullptr)) f(name, p);
}

// Collects the categories that have at least one result. The ascending sort fixes the listing
// order: visible (-1), hidden (98), versions such as 920, then historical (10000).
std::vector<category_marks> categories_present(int cls)
{
    std::vector<category_marks> all;
    const class_kinds k = kinds_of(cls);
    if (const res_fast_table* t = fast_of(cls))
        for (int i = 0; i < t->count; ++i) mark_of(all, t->categories[i]).scalars = true;
    each_object(k.scalar, [&](const char*, void* p) { mark_of(all, obj_attr2(p)).scalars = true; });
    each_object(k.macro, [&](const char*, void* p) { mark_of(all, obj_attr2(p)).macros = true; });
    each_object(k.matrix, [&](const char*, void* p) { mark_of(all, obj_attr2(p)).matrices = true; });
    // The estimation matrices and the sample function are not found by the walks above, so they
    // are added by hand, always as ordinary results.
    if (cls == RES_CLASS_E) {
        if (!est_matrices().empty()) mark_of(all, RES_ORDINARY).matrices = true;
        if (esample_function()) mark_of(all, RES_ORDINARY).functions = true;
    }
    std::sort(all.begin(), all.end(),
              [](const category_marks& a, const category_marks& b) { return a.category < b.category; });
    return all;
}

// ---- Blocks ------------------------------------------------------------------------------

void blank_line(uint8_t level)
{
    out_level_scope lv(level);
    out_newline();
}

void section(const char* title)
{
    blank_line(OUT_TEXT);
    out_level_scope lv(OUT_TEXT);
    out_text(title);
    out_newline();
}

// Ordinary results get no title, so the caller skips this for them. A numbered category is turned
// back into its version, so 920 is titled with 9.2.
int32_t list_title(int32_t category)
{
    char text[200];
    if (category == RES_HISTORICAL) {
        snprintf(text, sizeof text, "{title:Historical; may exist only under version control}");
    } else if (category == RES_HIDDEN) {
        snprintf(text, sizeof text, "{title:Hidden; names and contents could change in future versions of Orvel}");
    } else if (category >= 100 && category <= 9999) {
        char version[16];
        snprintf(text, sizeof text, "{title:Historical; used before Orvel %s, may exist only under version control}",
                 res_category_text(version, category));
    } else {
        snprintf(text, sizeof text, "{title:Category %d}", category);
    }
    blank_line(OUT_RESULT);
    out_level_scope lv(OUT_TEXT);
    out_ovtx(text);
    return out_newline();
}

// A macro's text, cut with ".." to the width that the stream leaves.
int32_t list_macro(int cls, const char* name, const char* text)
{
    res_list_name(name, cls, ':');
    const int stream = out_stream_width(out_current ? out_current : out_results);
    // On an 80-column stream this gives 51. The opening quote stands in column 26, so an uncut
    // text ends by column 77. The lower bound keeps at least 10 columns on a very narrow stream,
    // even if the line then runs over.
    const int width = std::clamp(stream - 29, 10, 256);
    const long n = static_cast<long>(strlen(text));
    {
        out_level_scope lv(OUT_TEXT);
        out_text("\"");
    }
    {
        out_level_scope lv(OUT_RESULT);
        if (u8_display_width(text, n) > width) {
            // Width is counted in display columns but output in bytes, hence the conversion. With
            // a width of 51, 50 columns are kept and the two dots follow, which puts the closing
            // quote in column 79.
            const long keep = u8_cols_to_bytes(text, n, width - 1, 0);
            out_write_n(text, keep, 0);
            out_text("..");
        } else {
            out_write_n(text, n, 0);
        }
    }
    out_level_scope lv(OUT_TEXT);
    out_text("\"");
    return out_newline();
}

// Prints the sections of one category in a fixed order, filtering every store by category because
// the stores hold all categories mixed. Returns 1 once a break is seen, otherwise 0.
int32_t list_category(int cls, const category_marks& m)
{
    if (m.category != RES_ORDINARY) list_title(m.category);
    const class_kinds k = kinds_of(cls);
    if (m.scalars) {
        section("scalars:");
        if (const res_fast_table* t = fast_of(cls))
            for (int i = 0; i < t->count; ++i)
                if (t->categories[i] == m.category) res_list_scalar_line(cls, t->names[i], t->values[i]);
        each_object(k.scalar, [&](const char* name, void* p) {
            if (obj_attr2(p) != m.category) return;
            double x;
            // The object's data begins with the double; copying the bytes makes no assumption
            // about its alignment.
            memcpy(&x, p, sizeof x);
            res_list_scalar_line(cls, name, x);
        });
    }
    if (m.macros) {
        section("macros:");
        // The pointers are gathered first, so the walk over the store is finished before any
        // printing or event polling starts. They must stay valid until the last macro is listed.
        std::vector<void*> macros;
        each_object(k.macro, [&](const char*, void* p) {
            if (obj_attr2(p) == m.category) macros.push_back(p);
        });
        for (void* p : macros) {
            list_macro(cls, obj_name(p), static_cast<const char*>(p));
            util_poll_events();
            // Macro lists can be long, so a break is honoured after each line and not only at the
            // end of the category.
            if (break_flag) return 1;
        }
    }
    if (m.matrices) {
        section("matrices:");
        if (cls == RES_CLASS_E && m.category == RES_ORDINARY) {
            for (const est_matrix_ref& e : est_matrices()) {
                // Estimation matrices are found under their stored name and their own kind. The
                // kind is put back straight after the lookup, before anything is printed.
                mat_cur_kind = RES_K_EST;
                mat_handle h;
                mat_lookup(e.stored, &h);
                mat_cur_kind = OBJ_MATRIX;
                int32_t rows = h.rows, cols = h.cols;
                // A multinomial model's coefficients are listed as one row.
                if (e.stored[1] == 'b' && est_last_class() == EST_MLOGIT) {
                    // Only "_b" has a b as its second character, so the other two matrices keep
                    // their shape. The product must be taken before rows is overwritten: 2 x 5
                    // becomes 1 x 10.
                    cols = rows * cols;
                    rows = 1;
                }
                res_list_matrix_line(cls, e.shown, rows, cols);
            }
        }
        // The remaining matrices are found under the class's own kind, which has to be current
        // while mat_lookup runs.
        each_object(k.matrix, [&](const char* name, void* p) {
            if (obj_attr2(p) != m.category) return;
            mat_cur_kind = k.matrix;
            mat_handle h;
            mat_lookup(name, &h);
            mat_cur_kind = OBJ_MATRIX;
            res_list_matrix_line(cls, name, h.rows, h.cols);
        });
    }
    if (m.functions && cls == RES_CLASS_E && m.category == RES_ORDINARY) {
        section("functions:");
        res_list_name("sample", cls, ' ');
        out_newline();
    }
    return break_flag ? 1 : 0;
}

// One result by name, whatever its category.
int32_t list_one(int cls, const char* name)
{
    // The padding lines up names of up to 9 bytes: a name of one letter gets 8 blanks, a longer
    // name than 9 gets none.
    const std::string ref = reference(cls, name);
    const int pad = std::max(0, 9 - static_cast<int>(strlen(name)));
    char text[32];
    // res_find leaves its hit behind for res_found_value and res_found_macro, so no other search
    // may come between. The default branch treats whatever is left as a matrix, which relies on
    // res_list having rejected unknown names already.
    switch (res_find(cls, name)) {
    case RES_FOUND_SCALAR: {
        out_level_scope lv(OUT_TEXT);
        out_text("scalar ");
        out_text(ref.c_str());
        out_spaces(pad);
        out_text("=  ");
        out_level_scope lr(OUT_RESULT);
        out_text(res_num_text(text, res_found_value()));
        return out_newline();
    }
    case RES_FOUND_MACRO: {
        const char* t = res_found_macro();
        out_level_scope lv(OUT_TEXT);
        out_text("local ");
        out_text(ref.c_str());
        out_spaces(pad);
        out_text(": \"");
        {
            out_level_scope lr(OUT_RESULT);
            const size_t n = strlen(t);
            // A single macro is shown in full up to macrolen bytes, unlike the shortened text in
            // list_macro.
            out_write_n(t, static_cast<long>(std::min(n, static_cast<size_t>(macrolen))), 0);
        }
        out_text("\"");
        return out_newline();
    }
    default: {
        out_level_scope lv(OUT_TEXT);
        out_text("matrix ");
        out_text(ref.c_str());
        return out_newline();
    }
    }
}

}  // namespace

// ---- Categories ---------------------------------------------------------------------------

int32_t res_parse_version(int16_t* out, const char* text, int quiet)
{
    // Quiet callers get the bare code, the others the message as well.
    auto bad = [quiet] { return quiet ? 198 : err_rc(198); };
    std::string t(text);
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (t.size() >= 81 || t.empty()) return bad();
    const size_t dot = t.find('.');
    const std::string major = t.substr(0, dot);
    const std::string minor = dot == std::string::npos ? "" : t.substr(dot + 1);
    auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The digit test is true for an empty string, so an empty major part needs its own check,
    // while an empty minor part passes: "11" has none. The length limits keep stoi within range.
    if (major.empty() || major.size() > 2 || !digits(major) || !digits(minor) || minor.size() > 2) return bad();
    const int m = std::stoi(major);
    if (m < 1 || m > 14) return bad();
    int value = m * 100;
    // One decimal digit counts tenths and two count hundredths: "9.2" gives 900 + 20 = 920 and
    // "9.25" gives 900 + 25 = 925.
    if (minor.size() == 1) value += 10 * (minor[0] - '0');
    if (minor.size() == 2) value += std::stoi(minor);
    *out = static_cast<int16_t>(value);
    return 0;
}

// Ordinary is stored first, so a missing qualifier needs no further work: the word read is put
// back for the caller's own parsing.
int32_t res_parse_category_qualifier(tok_cursor* cur, int16_t* out)
{
    *out = RES_ORDINARY;
    const char* w = tok_next(cur, tok_delims_std);
    if (tok_abbrev_match(w, "visible", 3)) return 0;
    if (tok_abbrev_match(w, "hidden", 3)) {
        *out = RES_HIDDEN;
        return 0;
    }
    if (!tok_abbrev_match(w, "historical", 4)) {
        tok_unget(cur);
        return 0;
    }
    // Without a parenthesis the bare word means the general historical category; with one, the
    // version inside becomes the category.
    if (tok_peek(cur) != '(') {
        *out = RES_HISTORICAL;
        return 0;
    }
    tok_next(cur, tok_delims_std);
    // The token is copied into a string because more tokens are read before this function is done.
    const std::string version = tok_next(cur, tok_delims_value);
    if (int32_t rc = res_parse_version(out, version.c_str(), 0)) return rc;
    if (strcmp(tok_next(cur, tok_delims_std), ")") != 0) return err_rc(198);
    return 0;
}

// Takes the full words only, while the qualifier parser also accepts abbreviations. The version is
// tried last and quietly, so an unknown word yields RES_NO_CATEGORY without a message.
int32_t res_category_of_word(const char* word)
{
    if (strcmp(word, "visible") == 0) return RES_ORDINARY;
    if (strcmp(word, "hidden") == 0) return RES_HIDDEN;
    if (strcmp(word, "historical") == 0) return RES_HISTORICAL;
    int16_t v;
    if (res_parse_version(&v, word, 1) == 0) return v;
    return RES_NO_CATEGORY;
}

char* res_category_text(char* dst, int32_t category)
{
    if (category == RES_HISTORICAL) return strcpy(dst, "historical");
    if (category == RES_HIDDEN) return strcpy(dst, "hidden");
    if (category == RES_ORDINARY) return strcpy(dst, "visible");
    if (category >= 100 && category <= 9999) {
        const int major = category / 100, rest = category % 100;
        if (rest == 0) snprintf(dst, 16, "%d", major);
        else snprintf(dst, 16, "%d.%d", major, rest % 10 ? rest : rest / 10);
        return dst;
    }
    dst[0] = 0;
    return dst;
}

// ---- Listings ------------------------------------------------------------------------------

int32_t res_list_name(const char* name, int cls, char separator)
{
    out_level_scope lv(OUT_TEXT);
    const char letter = class_letter(cls);
    const long n = static_cast<long>(strlen(name));
    const int width = u8_display_width(name, n);
    const char sep[4] = {' ', separator, ' ', 0};
    if (width <= NAME_COLUMNS) {
        // A name of 4 columns gets 15 blanks; letter, parentheses and name add 7, which makes 22,
        // and the separator follows in column 24.
        out_spaces(19 - width);
        out_char(letter);
        out_text("(");
        out_text(name);
        out_text(")");
        return out_text(sep);
    }
    // A name of 20 columns puts 17 on the first line. The second holds 4 blanks, the other 3
    // columns and the parenthesis, 8 in all, so 14 blanks bring it to 22 again.
    const long head = u8_cols_to_bytes(name, n, NAME_COLUMNS, 0);
    out_text("  ");
    out_char(letter);
    out_text("(");
    out_write_n(name, head, 0);
    out_newline();
    out_text("    ");
    const char* rest = name + head;
    out_text(rest);
    out_text(")");
    const int used = 4 + u8_display_width(rest, static_cast<long>(strlen(rest))) + 1;
    out_spaces(std::max(0, 22 - used));
    return out_text(sep);
}

int32_t res_list_scalar_line(int cls, const char* name, double value)
{
    res_list_name(name, cls, '=');
    char text[32];
    {
        // One more blank after the separator starts the value in column 27, the same column as the
        // sizes in res_list_matrix_line.
        out_level_scope lv(OUT_TEXT);
        out_text(" ");
    }
    out_level_scope lv(OUT_RESULT);
    out_text(res_num_text(text, value));
    return out_newline();
}

int32_t res_list_matrix_line(int cls, const char* name, int32_t rows, int32_t cols)
{
    res_list_name(name, cls, ':');
    out_level_scope lv(OUT_TEXT);
    out_textf(" %d x %d", rows, cols);
    return out_newline();
}

int32_t res_list(tok_cursor* cur, int cls)
{
    const mac_scratch_scope scratch;
    // The scratch line is needed before any parsing; without it the listing stops at once. The
    // scope object above gives the scratch space back on every return.
    if (!mac_scratch_line()) return 9710;

    tok_state start;
    tok_state_save(cur, &start);
    const char* w = tok_next(cur, tok_delims_std);
    // A leading word all is accepted only when nothing or a comma follows, and is then skipped. It
    // does not switch on the other categories; the option after the comma does.
    if (strcmp(w, "all") == 0) {
        const char* after = tok_next(cur, tok_delims_std);
        if (*after && strcmp(after, ",") != 0) return err_rc(198);
        tok_unget(cur);
        tok_state_save(cur, &start);
        w = tok_next(cur, tok_delims_std);
    }

    if (*w && strcmp(w, ",") != 0) {
        // Names: every one must exist before any is listed.
        std::vector<std::string> names;
        // The loop runs to the end of the line, so options cannot follow names: a comma here goes
        // through syn_check_name like any other word.
        for (; *w; w = tok_next(cur, tok_delims_std)) {
            if (int32_t rc = syn_check_name(w, 1)) return rc;
            if (res_find(cls, w) == RES_FOUND_NONE) {
                out_level_scope lv(OUT_ERROR);
                out_text(reference(cls, w).c_str());
                out_text(" not found");
                out_newline();
                return 111;
            }
            names.emplace_back(w);
        }
        // Each name is searched again here, because the check above kept only the names and not
        // what was found.
        for (const std::string& n : names) list_one(cls, n.c_str());
        return 0;
    }

    bool all = false;
    if (strcmp(w, ",") == 0) {
        const char* opt = tok_next(cur, tok_delims_std);
        if (*opt) {
            if (strcmp(opt, "all") != 0 || *tok_next(cur, tok_delims_std)) {
                out_level_scope lv(OUT_ERROR);
                out_text("option ");
                out_text(opt);
                out_text(" not allowed");
                out_newline();
                return 198;
            }
            // The option is accepted for the other classes too but changes nothing there. A comma
            // with nothing after it is also allowed.
            all = cls == RES_CLASS_R || cls == RES_CLASS_E;
        }
    }
    for (const category_marks& m : categories_present(cls)) {
        // Visible results sort first, so with the option they still open the listing.
        if (!all && m.category != RES_ORDINARY) continue;
        if (int32_t rc = list_category(cls, m)) return rc;
    }
    return 0;
}
