/*
 * Supplies the expression builder with its category trees, the items of each category, their
 * descriptions and the text to insert. A category number is a row of one of three trees; each tree
 * has a function that turns the number into a source, and list_items, describe and insert_text all
 * switch on that source. Some sources are tables read from a catalogue file on first use, the
 * others ask the dlg_expb_ functions for names and values in memory. The public calls that take a
 * mode pick the tree and the submode, then end in the same three functions. Row numbers passed
 * back for table sources must be those of the list as it was handed out.
 */
#include "gui/dialog/expb_catalogue.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include "core/startup.h"
#include "gui/dialog/expb_sources.h"

namespace {

// ---- Trees -------------------------------------------------------------------------------

constexpr expb_category kGeneral[] = {
    {"Parameters", ""},
    {"Operators", ""},
    {"Operators > Arithmetic", "Arithmetic"},
    {"Operators > Logical", "Logical"},
    {"Operators > Relational", "Relational"},
    {"Operators > String", "String"},
    {"Functions", ""},
    {"Functions > Date and time", "Date and time"},
    {"Functions > Mathematical", "Mathematical"},
    {"Functions > Matrix", "Matrix"},
    {"Functions > Programming", "Programming"},
    {"Functions > Random-number", "Random-number"},
    {"Functions > Selecting time spans", "Selecting time spans"},
    {"Functions > Statistical", "Statistical"},
    {"Functions > String", "String"},
    {"Functions > Trigonometric", "Trigonometric"},
    {"Variables", ""},
    {"Coefficients", ""},
    {"Coefficients > Coefficients", "Coefficients"},
    {"Coefficients > Standard errors", "Standard errors"},
    {"Estimation results", ""},
    {"Estimation results > Scalars", "Scalars"},
    {"Estimation results > Macros", "Macros"},
    {"Estimation results > Matrices", "Matrices"},
    {"Returned results", ""},
    {"Returned results > Scalars", "Scalars"},
    {"Returned results > Macros", "Macros"},
    {"Returned results > Matrices", "Matrices"},
    {"System parameters", ""},
    {"System parameters > System values", "System values"},
    {"System parameters > Directories and paths", "Directories and paths"},
    {"System parameters > System limits", "System limits"},
    {"System parameters > Numerical and string limits", "Numerical and string limits"},
    {"System parameters > Current dataset", "Current dataset"},
    {"System parameters > Memory settings", "Memory settings"},
    {"System parameters > Output settings", "Output settings"},
    {"System parameters > Interface settings", "Interface settings"},
    {"System parameters > Graphics settings", "Graphics settings"},
    {"System parameters > Efficiency settings", "Efficiency settings"},
    {"System parameters > Network settings", "Network settings"},
    {"System parameters > Update settings", "Update settings"},
    {"System parameters > Trace settings", "Trace settings"},
    {"System parameters > Trelm settings", "Trelm settings"},
    {"System parameters > Other settings", "Other settings"},
    {"System parameters > Other", "Other"},
    {"Matrices", ""},
    {"Macros", ""},
    {"Macros > Local", "Local"},
    {"Macros > Global", "Global"},
    {"Scalars", ""},
    {"Scalars > Numeric", "Numeric"},
    {"Scalars > String", "String"},
    {"Notes", ""},
    {"Characteristics", ""},
};

// The position of a row here is its category number, which matrix_source switches on; moving a row
// means changing that function too.
constexpr expb_category kMatrix[] = {
    {"Estimation results matrices", ""},
    {"Returned results matrices", ""},
    {"User defined matrices", ""},
    {"Matrix functions", ""},
};

// simple_source counts these rows from 0, headings included. A row added in the middle shifts the
// numbers after it, and the ranges and cases there must follow.
constexpr expb_category kSimple[] = {
    {"Functions", ""},
    {"Functions > Date and time", "Date and time"},
    {"Functions > Mathematical", "Mathematical"},
    {"Functions > Programming", "Programming"},
    {"Functions > Random-number", "Random-number"},
    {"Functions > Selecting time spans", "Selecting time spans"},
    {"Functions > Statistical", "Statistical"},
    {"Functions > String", "String"},
    {"Functions > Trigonometric", "Trigonometric"},
    {"Coefficients", ""},
    {"Coefficients > Coefficients", "Coefficients"},
    {"Coefficients > Standard errors", "Standard errors"},
    {"Estimation results", ""},
    {"Estimation results > Scalars", "Scalars"},
    {"Estimation results > Macros", "Macros"},
    {"Returned results", ""},
    {"Returned results > Scalars", "Scalars"},
    {"Returned results > Macros", "Macros"},
    {"Macros", ""},
    {"Macros > Local", "Local"},
    {"Macros > Global", "Global"},
    {"Scalars", ""},
    {"Scalars > Numeric", "Numeric"},
    {"Scalars > String", "String"},
};

// ---- Tables ------------------------------------------------------------------------------

struct table_row {
    // usage is what goes into the expression; description is only shown.
    std::string name, usage, description;
};

// The headings of the file's tables: the four operator tables, the nine
// function tables and the sixteen setting tables, in the order of the tree.
constexpr const char* kOperatorTables[] = {"arithmetic", "logical", "relational", "string operators"};
// These must equal the bracketed headings of the catalogue file, not the labels of the tree: the
// row labelled "Selecting time spans" reads the table "time spans".
constexpr const char* kFunctionTables[] = {"date and time", "mathematical", "matrix",      "programming", "random-number",
                                           "time spans",    "statistical",  "string",      "trigonometric"};
// Besides giving the tree its tables, this list tells tables_read which headings have rows of two
// fields instead of three.
constexpr const char* kSettingTables[] = {"system values",
                                          "directories and paths",
                                          "system limits",
                                          "numerical and string limits",
                                          "current dataset",
                                          "memory settings",
                                          "output settings",
                                          "interface settings",
                                          "graphics settings",
                                          "efficiency settings",
                                          "network settings",
                                          "update settings",
                                          "trace settings",
                                          "trelm settings",
                                          "other settings",
                                          "other"};

// The one copy of the catalogue, shared by all trees and modes. tables_read replaces it as a
// whole.
struct tables_store {
    // Set by any reading, even of a file that could not be opened, so a failed load leaves empty
    // tables and is not tried again at each lookup.
    bool loaded = false;
    std::map<std::string, std::vector<table_row>> tables;
    std::vector<expb_note_row> notes[3];  // scalars, macros, matrices
} store;

// Empty fields are kept, because the callers judge a row by its number of fields: two tabs in a
// row give an empty field between them, and a tab at the end gives an empty last one.
std::vector<std::string> split_tabs(const std::string& line)
{
    std::vector<std::string> f;
    size_t at = 0;
    for (;;) {
        const size_t tab = line.find('\t', at);
        f.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos) return f;
        at = tab + 1;
    }
}

// Starts from an empty store, so nothing of an earlier file remains, and references that table()
// gave out from the old tables are no longer valid. Rows belong to the last heading seen; a row
// with the wrong number of fields is dropped without a message.
void tables_read(std::istream& in)
{
    store = tables_store{};
    store.loaded = true;
    std::string line, heading;
    while (std::getline(in, line)) {
        // A file with CRLF line ends leaves the carriage return on the line. It would keep a
        // heading from ending in "]" and would stick to the last field of a row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[' && line.back() == ']') {
            heading = line.substr(1, line.size() - 2);
            continue;
        }
        const std::vector<std::string> f = split_tabs(line);
        // Asking rfind to start at 0 tests the prefix only. The notes go to their own lists and
        // never become a table; a notes heading other than the three known ones has its rows
        // skipped.
        if (heading.rfind("notes ", 0) == 0) {
            const int k = heading == "notes scalars" ? 0 : heading == "notes macros" ? 1 : heading == "notes matrices" ? 2 : -1;
            if (k >= 0 && f.size() == 3) store.notes[k].push_back({f[0], f[1], f[2]});
            continue;
        }
        bool setting = false;
        for (const char* s : kSettingTables) setting = setting || heading == s;
        // A setting row holds only name and description, and its usage is made here: the name
        // level gives "c(level)". The other tables carry the usage as their second field and need
        // a name that is not empty.
        if (setting && f.size() == 2) store.tables[heading].push_back({f[0], "c(" + f[0] + ")", f[1]});
        else if (!setting && f.size() == 3 && !f[0].empty()) store.tables[heading].push_back({f[0], f[1], f[2]});
    }
}

// Loads the catalogue at the first lookup unless expb_tables_load has already done so. An unknown
// heading gives an empty table, and the lookup adds no entry for it, which lets expb_table_size
// tell it apart.
const std::vector<table_row>& table(const char* heading)
{
    if (!store.loaded) {
        // Nothing is put between the two parts, so install_dir has to end with its own separator.
        std::ifstream in(std::string(install_dir) + "gui/expb_catalogue");
        tables_read(in);
    }
    static const std::vector<table_row> none;
    auto it = store.tables.find(heading);
    return it == store.tables.end() ? none : it->second;
}

// ---- Sources -----------------------------------------------------------------------------

enum source_kind : int {
    S_OUT,  // no such category
    // A row that exists but only groups others, such as "Operators": it lists nothing, and
    // inserting from it is no error, unlike S_OUT.
    S_EMPTY,
    S_PARAMS,
    S_OPERATORS,
    S_FUNCTIONS,
    S_SETTINGS,
    S_VARS,
    S_COEF,
    S_SE,
    S_SAVED,
    S_MATRICES,
    S_LOCALS,
    S_GLOBALS,
    S_NSCALARS,
    S_SSCALARS,
    S_NOTES,
    S_CHARS,
};

// What one tree row draws on. kind decides which other fields count: table for operators,
// functions and settings, saved and matrix_tree for S_SAVED alone.
struct source {
    source_kind kind = S_OUT;
    const char* table = nullptr;         // the table sources' heading
    expb_saved_kind saved = EXPB_R_SCALAR;  // S_SAVED
    bool matrix_tree = false;            // e() and r() matrices insert plainly
};

source src(source_kind k) { return {k, nullptr, EXPB_R_SCALAR, false}; }
source tab(source_kind k, const char* t) { return {k, t, EXPB_R_SCALAR, false}; }
source saved(expb_saved_kind s, bool matrix_tree = false) { return {S_SAVED, nullptr, s, matrix_tree}; }

// c is the row in kGeneral, headings included, so the ranges and cases here must be kept in step
// with that array. Rows that are only headings, such as 1, 6 and 17, fall to the default.
source general_source(int c)
{
    if (c < 0 || c >= static_cast<int>(std::size(kGeneral))) return src(S_OUT);
    if (c >= 2 && c <= 5) return tab(S_OPERATORS, kOperatorTables[c - 2]);
    if (c >= 7 && c <= 15) return tab(S_FUNCTIONS, kFunctionTables[c - 7]);
    // Rows 29 to 44 run parallel to the sixteen setting tables: "Current dataset" is row 33, and
    // 33 - 29 = 4 picks "current dataset".
    if (c >= 29 && c <= 44) return tab(S_SETTINGS, kSettingTables[c - 29]);
    switch (c) {
    case 0: return src(S_PARAMS);
    case 16: return src(S_VARS);
    case 18: return src(S_COEF);
    case 19: return src(S_SE);
    case 21: return saved(EXPB_E_SCALAR);
    case 22: return saved(EXPB_E_MACRO);
    case 23: return saved(EXPB_E_MATRIX);
    case 25: return saved(EXPB_R_SCALAR);
    case 26: return saved(EXPB_R_MACRO);
    case 27: return saved(EXPB_R_MATRIX);
    case 45: return src(S_MATRICES);
    case 47: return src(S_LOCALS);
    case 48: return src(S_GLOBALS);
    case 50: return src(S_NSCALARS);
    case 51: return src(S_SSCALARS);
    case 52: return src(S_NOTES);
    case 53: return src(S_CHARS);
    default: return src(S_EMPTY);
    }
}

source simple_source(int c)
{
    // The simple tree's function rows skip the matrix functions.
    static constexpr int kFunctionOf[] = {0, 1, 3, 4, 5, 6, 7, 8};
    if (c < 0 || c >= static_cast<int>(std::size(kSimple))) return src(S_OUT);
    // Row 3, "Programming", looks up kFunctionOf[2], which is 3, and so passes over entry 2, the
    // matrix functions.
    if (c >= 1 && c <= 8) return tab(S_FUNCTIONS, kFunctionTables[kFunctionOf[c - 1]]);
    switch (c) {
    case 10: return src(S_COEF);
    case 11: return src(S_SE);
    case 13: return saved(EXPB_E_SCALAR);
    case 14: return saved(EXPB_E_MACRO);
    case 16: return saved(EXPB_R_SCALAR);
    case 17: return saved(EXPB_R_MACRO);
    case 19: return src(S_LOCALS);
    case 20: return src(S_GLOBALS);
    case 22: return src(S_NSCALARS);
    case 23: return src(S_SSCALARS);
    default: return src(S_EMPTY);
    }
}

// Every row of this tree has contents, so there is no S_EMPTY here. The true marks its e() and r()
// matrices, which insert_text then writes without macro quotes.
source matrix_source(int c)
{
    switch (c) {
    case 0: return saved(EXPB_E_MATRIX, true);
    case 1: return saved(EXPB_R_MATRIX, true);
    case 2: return src(S_MATRICES);
    case 3: return tab(S_FUNCTIONS, "matrix");
    default: return src(S_OUT);
    }
}

const std::vector<table_row>& params_table() { return table("parameters"); }

// Gives null for a row outside the table, such as -1 when nothing is selected; the callers then go
// on with an empty text.
const table_row* row_of(const std::vector<table_row>& t, int row)
{
    return row >= 0 && row < static_cast<int>(t.size()) ? &t[static_cast<size_t>(row)] : nullptr;
}

// Fills out and returns the number of items. Table sources return at once with the size of their
// table, which may be 0; names from memory go through the check at the end.
int list_items(const source& s, std::vector<std::string>& out, int submode)
{
    out.clear();
    int n = 0;
    auto names_of = [&](const std::vector<table_row>& t) {
        for (const table_row& r : t) out.push_back(r.name);
        return static_cast<int>(t.size());
    };
    switch (s.kind) {
    case S_OUT:
    case S_EMPTY: return 0;
    case S_PARAMS:
        if (submode == 0) return names_of(params_table());
        // Submode 1 and 2 both take the names from memory instead of the table; 2 sets the flag
        // that tells them apart.
        n = dlg_expb_bayes_names(out, submode == 2);
        break;
    case S_OPERATORS:
    case S_FUNCTIONS:
    case S_SETTINGS: return names_of(table(s.table));
    case S_VARS: n = dlg_expb_var_names(out); break;
    case S_COEF:
    case S_SE: n = dlg_expb_coef_names(out); break;
    case S_SAVED: n = dlg_expb_saved_names(out, s.saved); break;
    case S_MATRICES: n = dlg_expb_matrix_names(out); break;
    case S_LOCALS: n = dlg_expb_local_names(out); break;
    case S_GLOBALS: n = dlg_expb_global_names(out); break;
    case S_NSCALARS: n = dlg_expb_scalar_names(out, false); break;
    case S_SSCALARS: n = dlg_expb_scalar_names(out, true); break;
    case S_NOTES: n = dlg_expb_char_names(out, true); break;
    case S_CHARS: n = dlg_expb_char_names(out, false); break;
    }
    // An empty category from memory still shows one line, the placeholder, and the count returned
    // includes it. describe and insert_text recognise that text, so it must reach them unchanged.
    if (n == 0) {
        out.emplace_back(EXPB_NONE_ITEM);
        return static_cast<int>(out.size());
    }
    return n;
}

// The explanation for the placeholder item. Sources that never list the placeholder give an empty
// text.
const char* none_message(const source& s)
{
    switch (s.kind) {
    case S_VARS: return "No variables in memory.";
    case S_COEF: return "No coefficients in memory.";
    case S_SE: return "No standard errors in memory.";
    case S_MATRICES: return "No matrices in memory.";
    case S_LOCALS: return "No local macros in memory.";
    case S_GLOBALS: return "No global macros in memory.";
    case S_NSCALARS: return "No numeric scalars in memory.";
    case S_SSCALARS: return "No string scalars in memory.";
    case S_NOTES: return "No notes in memory.";
    case S_CHARS: return "No characteristics in memory.";
    case S_SAVED:
        switch (s.saved) {
        case EXPB_E_SCALAR: return "No estimation result scalars in memory.";
        case EXPB_E_MACRO: return "No estimation result macros in memory.";
        case EXPB_E_MATRIX: return "No estimation result matrices in memory.";
        case EXPB_R_SCALAR: return "No returned result scalars in memory.";
        case EXPB_R_MACRO: return "No returned result macros in memory.";
        case EXPB_R_MATRIX: return "No returned result matrices in memory.";
        }
        return "";
    default: return "";
    }
}

// Builds the text in dst and returns dst itself. dst is cleared before item is read, so the two
// must not be the same string. Table sources go by row and ignore the item's text; the others go
// by the item's name.
std::string& describe(const source& s, std::string& dst, int row, const std::string& item, int submode)
{
    dst.clear();
    // Any submode but 0 gives the same text, which is why expb_desc can pass 1 for both Bayes
    // modes.
    if (s.kind == S_PARAMS && submode != 0) return dst = "Parameter created with bayesmh dialog";
    // Table sources are left out because their lists never get the placeholder; they are looked up
    // by row below.
    if (item == EXPB_NONE_ITEM && s.kind != S_OPERATORS && s.kind != S_FUNCTIONS && s.kind != S_SETTINGS &&
        s.kind != S_PARAMS)
        return dst = none_message(s);
    // The result name as it may go into a description.
    std::string name = item;
    if (name.size() > 2044) name.resize(2044);
    switch (s.kind) {
    case S_OUT:
    case S_EMPTY: break;
    case S_PARAMS:
    case S_OPERATORS:
    case S_FUNCTIONS:
        if (const table_row* r = row_of(s.kind == S_PARAMS ? params_table() : table(s.table), row))
            dst = r->usage + ":  " + r->description;
        break;
    case S_SETTINGS:
        if (const table_row* r = row_of(table(s.table), row)) {
            dst = r->usage;
            std::string value;
            // The value comes in only when it can be had: for level with the value 95 the text is
            // "c(level) = 95", a new line, then the description.
            if (dlg_expb_cval_text(value, r->name)) dst += " = " + value + "\n";
            dst += r->description;
        }
        break;
    case S_VARS:
        // Here and in the cases below the prefix is written first and the same string is handed on
        // for the value, so those functions have to add to dst and not replace it.
        dst = name + ":  ";
        dlg_expb_varlabel_text(dst, name);
        break;
    case S_COEF:
    case S_SE:
        dst = (s.kind == S_COEF ? "_b[" : "_se[") + name + "] = ";
        dlg_expb_coef_text(dst, name, s.kind == S_SE);
        break;
    case S_SAVED: {
        const bool e = s.saved == EXPB_E_SCALAR || s.saved == EXPB_E_MACRO || s.saved == EXPB_E_MATRIX;
        dst = (e ? "e(" : "r(") + name + ")";
        // A matrix gets no value in the text, only its name; scalars and macros show their value
        // on the first line. Of both families, only e() results are followed by a note.
        if (s.saved == EXPB_E_MATRIX || s.saved == EXPB_R_MATRIX) {
            dst += ":  ";
        } else {
            dst += s.saved == EXPB_E_SCALAR || s.saved == EXPB_R_SCALAR ? " = " : ":  ";
            dlg_expb_saved_text(dst, name, s.saved);
            dst += "\n";
        }
        if (e) dlg_expb_enote_text(dst, name, s.saved);
        break;
    }
    case S_MATRICES: dst = name + ":  A matrix in memory."; break;
    case S_LOCALS:
        dst = name + " = ";
        dlg_expb_local_text(dst, name);
        break;
    case S_GLOBALS:
        dst = name + " = ";
        dlg_expb_global_text(dst, name);
        break;
    case S_NSCALARS:
    case S_SSCALARS:
        dst = name + " = ";
        dlg_expb_scalar_text(dst, name);
        break;
    case S_NOTES:
    case S_CHARS:
        dst = name + " = ";
        dlg_expb_char_text(dst, name);
        break;
    }
    return dst;
}

// Characters (not bytes) of a UTF-8 text, as the expression field counts them.
int chars_of(const std::string& s, size_t from, size_t to)
{
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a two-byte letter
    // such as "é" counts once. The range is half open, and an end past the text is cut to its
    // size.
    for (size_t i = from; i < to && i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// Returns 1 only for a category outside the tree and 0 otherwise, also when there is nothing to
// insert and dst stays empty. distance and selection may each be null and are set to 0 unless the
// text has an argument to select. As in describe, dst must not be the item itself.
int insert_text(const source& s, std::string& dst, int row, const std::string& item, int* distance, int* selection,
                int submode)
{
    dst.clear();
    if (distance) *distance = 0;
    if (selection) *selection = 0;
    if (s.kind == S_OUT) return 1;
    // The placeholder stands for an empty list and must not end up in the expression.
    if (item == EXPB_NONE_ITEM) return 0;
    bool select = false;
    auto usage = [&](const std::vector<table_row>& t) -> std::string {
        const table_row* r = row_of(t, row);
        return r ? r->usage : std::string();
    };
    switch (s.kind) {
    case S_OUT:
    case S_EMPTY: return 0;
    case S_PARAMS:
        if (submode == 0) {
            // The blanks keep the text apart from what stands next to it in the expression. The
            // usage carries sample arguments, so the first one is selected for the user to type
            // over.
            dst = " " + usage(params_table()) + " ";
            select = true;
        } else {
            dst = " " + item + " ";
        }
        break;
    case S_OPERATORS: dst = " " + usage(table(s.table)) + " "; break;
    case S_FUNCTIONS:
        dst = " " + usage(table(s.table)) + " ";
        select = true;
        break;
    // A setting goes in as a macro expansion: the usage "c(level)" becomes "`c(level)'" with a
    // blank on each side.
    case S_SETTINGS: dst = " `" + usage(table(s.table)) + "' "; break;
    case S_VARS:
    case S_MATRICES:
    case S_NSCALARS:
    case S_SSCALARS: dst = " " + item + " "; break;
    case S_COEF: dst = " _b[" + item + "] "; break;
    case S_SE: dst = " _se[" + item + "] "; break;
    case S_SAVED: {
        const bool e = s.saved == EXPB_E_SCALAR || s.saved == EXPB_E_MACRO || s.saved == EXPB_E_MATRIX;
        const std::string ref = std::string(e ? "e(" : "r(") + item + ")";
        // In the matrix tree the result b goes in as "e(b)", in the other trees as "`e(b)'".
        dst = s.matrix_tree ? " " + ref + " " : " `" + ref + "' ";
        break;
    }
    // Macros get no blanks around them, unlike the other items, so they can be joined to the text
    // beside them to form one word.
    case S_LOCALS: dst = "`" + item + "'"; break;
    case S_GLOBALS: dst = "$" + item; break;
    case S_NOTES:
    case S_CHARS: dst = " `" + item + "' "; break;
    }
    // Measured on the finished dst, so the blank at its end counts in the distance: " abs(x) "
    // gives a selection of 1 and a distance of 3, for "x", ")" and the blank.
    if (select && (distance || selection)) {
        int d = 0, n = 0;
        expb_argument_selection(dst, &d, &n);
        if (distance) *distance = d;
        if (selection) *selection = n;
    }
    return 0;
}

}  // namespace

// The order is the priority when several flags are set: matrixonly wins over simple, and both win
// over the Bayes flags.
expb_mode expb_mode_of(const expb_flags& f)
{
    if (f.matrixonly) return EXPB_MATRIX;
    if (f.simple) return EXPB_SIMPLE;
    if (f.bayes) return EXPB_BAYES;
    if (f.bayessum) return EXPB_BAYESSUM;
    return EXPB_GENERAL;
}

// count must not be null. The array is a constant that lives as long as the program, and its
// indexes are the category numbers the other calls expect.
const expb_category* expb_tree(expb_tree_kind t, int* count)
{
    switch (t) {
    case EXPB_TREE_MATRIX: *count = static_cast<int>(std::size(kMatrix)); return kMatrix;
    case EXPB_TREE_SIMPLE: *count = static_cast<int>(std::size(kSimple)); return kSimple;
    default: *count = static_cast<int>(std::size(kGeneral)); return kGeneral;
    }
}

// Must rank the flags as expb_mode_of does, or the rows shown would not be the ones the mode's
// calls number. Both Bayes modes use the general tree.
expb_tree_kind expb_tree_of(const expb_flags& f)
{
    return f.matrixonly ? EXPB_TREE_MATRIX : f.simple ? EXPB_TREE_SIMPLE : EXPB_TREE_GENERAL;
}

// Without the parameter flag the general tree starts at row 1, which leaves out "Parameters". The
// numbering does not move: "Operators" is still category 1.
int expb_tree_first_row(expb_tree_kind t, const expb_flags& f)
{
    return t == EXPB_TREE_GENERAL && !f.parameter ? 1 : 0;
}

int dlg_expb_items_matrix(std::vector<std::string>& out, int category)
{
    return list_items(matrix_source(category), out, 0);
}
int dlg_expb_items_simple(std::vector<std::string>& out, int category)
{
    return list_items(simple_source(category), out, 0);
}
// submode matters for the Parameters category only; every other category lists the same items
// whatever it is.
int dlg_expb_items(std::vector<std::string>& out, int category, int submode)
{
    return list_items(general_source(category), out, submode);
}
int dlg_expb_items_general(std::vector<std::string>& out, int category) { return dlg_expb_items(out, category, 0); }

std::string& dlg_expb_desc_matrix(std::string& dst, int category, int row, const std::string& item)
{
    return describe(matrix_source(category), dst, row, item, 0);
}
std::string& dlg_expb_desc_simple(std::string& dst, int category, int row, const std::string& item)
{
    return describe(simple_source(category), dst, row, item, 0);
}
std::string& dlg_expb_desc(std::string& dst, int category, int row, const std::string& item, int submode)
{
    return describe(general_source(category), dst, row, item, submode);
}
std::string& dlg_expb_desc_general(std::string& dst, int category, int row, const std::string& item)
{
    return dlg_expb_desc(dst, category, row, item, 0);
}

int dlg_expb_insert_matrix(std::string& dst, int category, int row, const std::string& item, int* distance,
                           int* selection)
{
    return insert_text(matrix_source(category), dst, row, item, distance, selection, 0);
}
int dlg_expb_insert_simple(std::string& dst, int category, int row, const std::string& item, int* distance,
                           int* selection)
{
    return insert_text(simple_source(category), dst, row, item, distance, selection, 0);
}
int dlg_expb_insert(std::string& dst, int category, int row, const std::string& item, int* distance, int* selection,
                    int submode)
{
    return insert_text(general_source(category), dst, row, item, distance, selection, submode);
}
int dlg_expb_insert_general(std::string& dst, int category, int row, const std::string& item, int* distance,
                            int* selection)
{
    return dlg_expb_insert(dst, category, row, item, distance, selection, 0);
}

// The one call where the two Bayes modes differ: they pass 1 and 2, which choose the parameter
// names that are listed.
int expb_items(expb_mode m, std::vector<std::string>& out, int category)
{
    switch (m) {
    case EXPB_MATRIX: return dlg_expb_items_matrix(out, category);
    case EXPB_SIMPLE: return dlg_expb_items_simple(out, category);
    case EXPB_BAYES: return dlg_expb_items(out, category, 1);
    case EXPB_BAYESSUM: return dlg_expb_items(out, category, 2);
    default: return dlg_expb_items_general(out, category);
    }
}

std::string& expb_desc(expb_mode m, std::string& dst, int category, int row, const std::string& item)
{
    switch (m) {
    case EXPB_MATRIX: return dlg_expb_desc_matrix(dst, category, row, item);
    case EXPB_SIMPLE: return dlg_expb_desc_simple(dst, category, row, item);
    case EXPB_BAYES:
    case EXPB_BAYESSUM: return dlg_expb_desc(dst, category, row, item, 1);
    default: return dlg_expb_desc_general(dst, category, row, item);
    }
}

// Both Bayes modes pass 1 because insert_text only asks whether submode is 0: if not, the chosen
// name itself goes in, with nothing selected.
int expb_insert(expb_mode m, std::string& dst, int category, int row, const std::string& item, int* distance,
                int* selection)
{
    switch (m) {
    case EXPB_MATRIX: return dlg_expb_insert_matrix(dst, category, row, item, distance, selection);
    case EXPB_SIMPLE: return dlg_expb_insert_simple(dst, category, row, item, distance, selection);
    case EXPB_BAYES:
    case EXPB_BAYESSUM: return dlg_expb_insert(dst, category, row, item, distance, selection, 1);
    default: return dlg_expb_insert_general(dst, category, row, item, distance, selection);
    }
}

// Finds the first argument to type over. selection is its length and distance runs from its start
// to the end of the text, both in characters. A pair of braces is tried before parentheses; with
// neither, or with one left open, both stay 0.
void expb_argument_selection(const std::string& t, int* distance, int* selection)
{
    *distance = *selection = 0;
    const size_t brace = t.find('{');
    const size_t close = brace == std::string::npos ? std::string::npos : t.find('}', brace + 1);
    if (close != std::string::npos) {
        const size_t colon = t.find(':', brace + 1);
        // With a colon inside the braces only the part after it is selected: "{a:bc}" gives a
        // selection of 2 and a distance of 3. A colon behind the closing brace does not count, and
        // then all between the braces is selected.
        const size_t anchor = colon != std::string::npos && colon < close ? colon : brace;
        *selection = chars_of(t, anchor + 1, close);
        *distance = chars_of(t, anchor + 1, t.size());
        return;
    }
    const size_t open = t.find('(');
    if (open == std::string::npos) return;
    // The argument ends at the first comma, or at the closing parenthesis when there is none: "
    // f(x,y) " selects "x", with a selection of 1 and a distance of 5.
    size_t end = t.find(',', open + 1);
    if (end == std::string::npos) end = t.find(')', open + 1);
    if (end == std::string::npos) return;
    *selection = chars_of(t, open + 1, end);
    *distance = chars_of(t, open + 1, t.size());
}

// Reads the given file in place of the default one, which is not looked at afterwards. The old
// tables are dropped even when the file cannot be opened, and 1 is returned then.
int expb_tables_load(const char* path)
{
    std::ifstream in(path);
    tables_read(in);
    // Reading to the end leaves the stream in a failed state, so success is judged by whether the
    // file was opened.
    return in.is_open() ? 0 : 1;
}

int expb_table_size(const char* heading)
{
    // Called only to have the catalogue loaded; its result cannot tell an unknown heading from an
    // empty table. The search below can, and gives -1 for a heading under which no row was kept,
    // except for the three notes lists, which give 0.
    table(heading);
    auto it = store.tables.find(heading);
    if (it != store.tables.end()) return static_cast<int>(it->second.size());
    if (std::strcmp(heading, "notes scalars") == 0) return static_cast<int>(store.notes[0].size());
    if (std::strcmp(heading, "notes macros") == 0) return static_cast<int>(store.notes[1].size());
    if (std::strcmp(heading, "notes matrices") == 0) return static_cast<int>(store.notes[2].size());
    return -1;
}

const std::vector<expb_note_row>& expb_notes(expb_saved_kind kind)
{
    // Only makes sure the catalogue is loaded, since the notes are filled by the same reading.
    table("parameters");
    // Every kind other than the e() scalars and macros gets the matrix notes, the r() kinds
    // included.
    return store.notes[kind == EXPB_E_SCALAR ? 0 : kind == EXPB_E_MACRO ? 1 : 2];
}
