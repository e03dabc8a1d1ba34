/*
 * Gathers what the engine holds at the moment of the call for the expression builder, in two
 * halves: functions that list names, and functions that turn one listed name into its value, label
 * or note. The listing half appends to out and answers how many names it added; the text half
 * appends to dst, and most of it leaves dst alone when the name is not found. Neither half empties
 * its target, so the caller must. Some names are listed in another form than the store uses, and
 * the matching text function turns them back, so the two must change together.
 */
#include "gui/dialog/expb_sources.h"

#include <cmath>
#include <cstring>

#include "core/fmt.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "dialog/dlg_args.h"
#include "interp/expr/cvals.h"
#include "interp/expr/est_results.h"
#include "interp/macro/macro.h"
#include "interp/exec/scalars.h"

namespace {

// Also the length to which the estimation command's name is cut before it is looked up among the
// notes.
constexpr size_t kSavedValueMax = 49;   // a saved result's value as shown
constexpr size_t kValueMax = 251;       // macros, scalars, notes and characteristics
constexpr size_t kNoteMax = 206;        // the note of an e() scalar or macro
constexpr size_t kMatrixNoteMax = 255;  // the note of an e() matrix
constexpr size_t kWordMax = 129;        // a parameter name of e(parnames)

// Appends text cut to max bytes (whole characters), with "..." when what
// is shown is max bytes long, and also when a character that would not fit
// whole made the cut shorter.
void append_cut(std::string& dst, const std::string& text, size_t max)
{
    // With a max of 49, a 48-byte text goes out as it is, while a 60-byte one of single-byte
    // characters becomes its first 49 bytes and the dots, 52 in all. The limit therefore does not
    // count the dots.
    std::string v(text);
    dlg_cut(v, max);
    const bool cut = v.size() < text.size();
    dst += v;
    if (cut || v.size() == max) dst += "...";
}

// The format's width pads a short number with blanks, which the trim removes so that the value can
// stand directly after other text.
void trimmed_number(std::string& dst, const char* format, double x)
{
    char buf[64];
    str_lcopy(buf, fmt_num(format, x), sizeof buf);
    dst += str_trim(buf);
}

// Walks the objects of one kind, handing each back to obj_next as the cursor for the next. With
// ordinary_only, as for saved results, objects with another attribute than RES_ORDINARY are left
// out and not counted; globals and matrices are taken without that test.
int add_kind(std::vector<std::string>& out, int32_t kind, bool ordinary_only)
{
    int n = 0;
    char name[OBJ_NAME_MAX + 1];
    for (void* p = obj_next(nullptr, name, kind, nullptr); p; p = obj_next(p, name, kind, nullptr)) {
        if (ordinary_only && obj_attr2(p) != RES_ORDINARY) continue;
        out.emplace_back(name);
        ++n;
    }
    return n;
}

// Takes the ordinary entries of a table of results held outside the object chain. The walk stops
// at RES_FAST_MAX even if count is larger, and the answer counts the names added, not the entries
// visited.
int add_fast(std::vector<std::string>& out, const res_fast_table& t, int count)
{
    int n = 0;
    for (int i = 0; i < count && i < RES_FAST_MAX; ++i) {
        if (t.categories[i] != RES_ORDINARY) continue;
        out.emplace_back(t.names[i]);
        ++n;
    }
    return n;
}

// The words of text split at blanks.
std::vector<std::string> words_of(const char* text)
{
    std::vector<std::string> w;
    const char* p = text;
    while (*p) {
        while (*p == ' ') ++p;
        const char* start = p;
        while (*p && *p != ' ') ++p;
        // A run of blanks gives no empty word: "a  b " yields "a" and "b". Only the space
        // character separates, so a tab stays inside its word.
        if (p > start) w.emplace_back(start, static_cast<size_t>(p - start));
    }
    return w;
}

// Answers a pointer to the stored text itself, not a copy, and null both when the object is absent
// and when its length is 0. Callers thus need a single test for nothing to show.
const char* macro_of_kind(const char* name, int32_t kind)
{
    int32_t len = 0;
    const void* p = obj_find(name, kind, &len);
    return p && len > 0 ? static_cast<const char*>(p) : nullptr;
}

}  // namespace

bool expb_is_note_name(const char* name)
{
    if (std::strncmp(name, "note", 4) != 0) return false;
    const char* d = name + 4;
    const size_t n = std::strlen(d);
    // One to four digits, with a leading zero allowed only when it stands alone: "note0", "note12"
    // and "note9999" pass, "note", "note01" and "note10000" do not.
    if (n == 0 || n > 4 || (n > 1 && d[0] == '0')) return false;
    for (size_t i = 0; i < n; ++i)
        if (d[i] < '0' || d[i] > '9') return false;
    return true;
}

int dlg_expb_saved_names(std::vector<std::string>& out, expb_saved_kind kind)
{
    switch (kind) {
    case EXPB_R_SCALAR: {
        // The r() table is read only while its flag is set; otherwise only the object chain
        // counts. The e() table has no such condition.
        const int n = (res_r_flags & RES_R_FAST) ? add_fast(out, res_r_fast, res_r_fast.count) : 0;
        return n + add_kind(out, RES_K_R_SCALAR, true);
    }
    case EXPB_E_SCALAR: return add_fast(out, res_e_fast, res_e_fast.count) + add_kind(out, RES_K_E_SCALAR, true);
    case EXPB_R_MACRO: return add_kind(out, RES_K_R_MACRO, true);
    case EXPB_E_MACRO: return add_kind(out, RES_K_E_MACRO, true);
    case EXPB_R_MATRIX: return add_kind(out, RES_K_R_MATRIX, true);
    case EXPB_E_MATRIX: {
        int n = 0;
        // These matrices live under the estimation kind with their own stored names, so each is
        // looked for by that name and listed under the one used inside e(). They come before the
        // matrices saved as ordinary e() objects.
        if (obj_find_plain("_b", RES_K_EST)) out.emplace_back("b"), ++n;
        if (obj_find_plain("VCE", RES_K_EST)) out.emplace_back("V"), ++n;
        if (set_version >= 1100 && obj_find_plain("Cns", RES_K_EST)) out.emplace_back("Cns"), ++n;
        return n + add_kind(out, RES_K_E_MATRIX, true);
    }
    }
    // Reached only by a kind outside the cases above.
    return 0;
}

int dlg_expb_coef_names(std::vector<std::string>& out)
{
    std::vector<std::string> elements;
    if (!est_stripe("colnames", &elements)) return 0;
    const int n = static_cast<int>(elements.size());
    for (std::string& e : elements) out.push_back(std::move(e));
    return n;
}

int dlg_expb_local_names(std::vector<std::string>& out)
{
    int n = 0;
    char name[OBJ_NAME_MAX + 1];
    for (const char* p = mac_next(nullptr, name); p; p = mac_next(p, name)) {
        // Locals are stored with a leading "_": "_i" is listed as "i", and a name without the
        // underscore is skipped. dlg_expb_local_text puts the underscore back before it looks the
        // value up.
        if (name[0] != '_') continue;
        out.emplace_back(name + 1);
        ++n;
    }
    return n;
}

int dlg_expb_global_names(std::vector<std::string>& out) { return add_kind(out, OBJ_GLOBAL_MACRO, false); }

int dlg_expb_scalar_names(std::vector<std::string>& out, bool strings)
{
    int n = 0;
    char name[OBJ_NAME_MAX + 1];
    for (void* p = obj_next(nullptr, name, OBJ_SCALAR, nullptr); p; p = obj_next(p, name, OBJ_SCALAR, nullptr)) {
        // A user length of 0 marks a numeric scalar and any other a string scalar, so the
        // comparison keeps just the sort asked for.
        if ((obj_user_length(p) != 0) != strings) continue;
        out.emplace_back(name);
        ++n;
    }
    return n;
}

int dlg_expb_var_names(std::vector<std::string>& out)
{
    // Without a name table there is nothing to walk. Names lie one after another in slots of
    // DS_NAME_SIZE bytes, which is why the index is multiplied below.
    if (!ds_nam) return 0;
    int n = 0;
    out.reserve(out.size() + ds_K);
    for (uint32_t i = 0; i < ds_K; ++i) {
        const char* name = ds_nam + static_cast<size_t>(i) * DS_NAME_SIZE;
        if (std::strcmp(name, "(e)") == 0) continue;  // the estimation sample is no user's variable
        out.emplace_back(name);
        ++n;
    }
    return n;
}

int dlg_expb_matrix_names(std::vector<std::string>& out) { return add_kind(out, OBJ_MATRIX, false); }

int dlg_expb_char_names(std::vector<std::string>& out, bool notes_only)
{
    int n = 0;
    char owner[DM_CHAR_NAME_SIZE], name[DM_CHAR_NAME_SIZE];
    for (void* p = dm_char_next(nullptr, nullptr, owner, name, nullptr); p;
         p = dm_char_next(p, nullptr, owner, name, nullptr)) {
        if (notes_only && !expb_is_note_name(name)) continue;
        // The form "owner[name]" is what dlg_expb_char_text takes apart again.
        out.push_back(std::string(owner) + "[" + name + "]");
        ++n;
    }
    return n;
}

int dlg_expb_bayes_names(std::vector<std::string>& out, bool summary)
{
    const char* text = summary ? macro_of_kind("parnames", RES_K_E_MACRO) : macro_of_kind("params", RES_K_S_MACRO);
    if (!text) return 0;
    int n = 0;
    for (const std::string& w : words_of(text)) {
        if (!summary) {
            out.push_back(w);
            ++n;
            continue;
        }
        // A name too long to be a parameter's ends the list, without the two
        // that close a complete one.
        if (w.size() > kWordMax) return 0;
        out.push_back("{" + w + "}");
        ++n;
    }
    // Parameters "a b" give "{a}", "{b}" and these two, and the answer is 4. A text of blanks
    // alone has no words and adds nothing.
    if (summary && n > 0) {
        out.emplace_back("_loglikelihood");
        out.emplace_back("_logposterior");
        n += 2;
    }
    return n;
}

void dlg_expb_coef_text(std::string& dst, const std::string& name, bool standard_error)
{
    double value = MV_SYS;
    std::vector<std::string> elements;
    int32_t index = -1;
    if (!est_stripe("colnames", &elements)) return;
    // The place of the name among the column names is also its place in the coefficient vector and
    // on the diagonal of the variance matrix. The first match wins.
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i] == name) {
            index = static_cast<int32_t>(i);
            break;
        }
    if (index < 0) return;
    if (!standard_error) {
        est_matrix b;
        if (est_matrix_find("_b", &b) && static_cast<size_t>(index) < b.cells.size()) value = b.cells[index];
    } else {
        est_matrix v;
        if (est_matrix_find("VCE", &v) && index < v.rows && index < v.cols) {
            const double var = v.at(index, index);
            // A negative or missing variance has no standard error, and the square root of a
            // negative number would be NaN, so it is shown as the system missing value.
            value = var < 0 || mv_is_missing(var) ? MV_SYS : std::sqrt(var);
            // A regression keeps its variance unscaled, with the mean squared
            // error in its record.
            if (!mv_is_missing(value) && est_last_class() == 1 && est_regress_kept()) {
                const double f = est_regress_factor();
                // Scaling the root by the root of the factor equals scaling the variance first: a
                // variance of 4 and a factor of 0.25 give 2 * 0.5 = 1.
                if (!mv_is_missing(f)) value = f < 0 ? MV_SYS : value * std::sqrt(f);
            }
        }
    }
    trimmed_number(dst, "%10.0g", value);
}

void dlg_expb_saved_text(std::string& dst, const std::string& name, expb_saved_kind kind)
{
    const bool e = kind == EXPB_E_SCALAR || kind == EXPB_E_MACRO || kind == EXPB_E_MATRIX;
    // The lookup must come first, since res_found_macro and res_found_text take no name and answer
    // for what it found.
    const int32_t found = res_find(e ? RES_CLASS_E : RES_CLASS_R, name.c_str());
    std::string whole;
    // A macro is taken straight from its own text, so its length is not bound by the 64-byte
    // buffer used for the other results.
    if (found == RES_FOUND_MACRO && res_found_macro()) {
        whole = res_found_macro();
    } else if (found != RES_FOUND_NONE) {
        char text[64] = "";
        whole = res_found_text(text, sizeof text);
    }
    // An empty macro ends here too, and reads the same as a name that was not found.
    if (whole.empty()) {
        dst += "Value not found.";
        return;
    }
    append_cut(dst, whole, kSavedValueMax);
}

void dlg_expb_enote_text(std::string& dst, const std::string& name, expb_saved_kind kind)
{
    char cmd[kSavedValueMax + 1] = "";
    if (const char* c = macro_of_kind("cmd", RES_K_E_MACRO)) {
        std::string cut(c);
        // Cut before the copy, so that the fixed buffer, one byte larger than the limit, receives
        // a text that fits.
        dlg_cut(cut, kSavedValueMax);
        str_lcopy(cmd, cut.c_str(), sizeof cmd);
    }
    if (!cmd[0]) return;
    for (const expb_note_row& r : expb_notes(kind))
        if (r.command == cmd && r.name == name) {
            std::string note = r.note;
            dlg_cut(note, kind == EXPB_E_MATRIX ? kMatrixNoteMax : kNoteMax);
            dst += note;
            return;
        }
}

void dlg_expb_local_text(std::string& dst, const std::string& name)
{
    if (const char* v = mac_find(("_" + name).c_str())) append_cut(dst, v, kValueMax);
}

void dlg_expb_global_text(std::string& dst, const std::string& name)
{
    if (const char* v = macro_of_kind(name.c_str(), OBJ_GLOBAL_MACRO)) append_cut(dst, v, kValueMax);
}

void dlg_expb_scalar_text(std::string& dst, const std::string& name)
{
    int32_t length = 0;
    // A nonzero answer means there is no such scalar, and dst stays as it was. Otherwise length
    // tells the sort: 0 for a number, more for a string.
    if (scalar_exists(name.c_str(), &length)) return;
    if (length == 0) {
        double v = MV_SYS;
        if (scalar_get(name.c_str(), &v, 0) == 0) {
            std::string number;
            trimmed_number(number, "%10.0g", v);
            append_cut(dst, number.c_str(), kValueMax);
        }
        return;
    }
    char text[2046];
    if (scalar_text(text, name.c_str(), 0) == 0) append_cut(dst, text, kValueMax);
}

void dlg_expb_char_text(std::string& dst, const std::string& item)
{
    const size_t open = item.find('[');
    if (open == std::string::npos || item.empty() || item.back() != ']') return;
    // For "price[note1]", 12 characters with the bracket at 5, the owner is "price" and the name
    // the 12 - 5 - 2 = 5 characters from position 6, "note1".
    const std::string owner = item.substr(0, open), name = item.substr(open + 1, item.size() - open - 2);
    if (const char* v = dm_char_ptr(owner.c_str(), name.c_str())) append_cut(dst, v, kValueMax);
}

bool dlg_expb_cval_text(std::string& dst, const std::string& name)
{
    char text[4096];
    // Here 0 means that nothing was found, the reverse of scalar_get and scalar_text, where 0 is
    // success.
    if (set_cval_text(name.c_str(), text, static_cast<int32_t>(sizeof text)) == 0) return false;
    dst += text;
    return true;
}

bool dlg_expb_varlabel_text(std::string& dst, const std::string& name)
{
    if (!ds_nam) return false;
    for (uint32_t i = 0; i < ds_K; ++i) {
        if (name != ds_nam + static_cast<size_t>(i) * DS_NAME_SIZE) continue;
        char label[400];
        // The label call numbers variables from 1, the loop from 0. A variable without a label
        // still answers true, so false means only that no variable has this name.
        ds_get_varlabel_n(i + 1, label, static_cast<int>(sizeof label));
        dst += label[0] ? label : "No variable label defined";
        return true;
    }
    return false;
}
