// What the expression builder shows and inserts: its three category trees,
// and for a mode and a category (the row of the tree in use) the items of
// the item list, the description of an item and the text a double click
// inserts with the part of it to select. Items come from the tables of
// share/gui/expb_catalogue (operators, functions, settings, the notes of
// estimation results) and from what the engine holds at the moment of the
// call (saved results, variables, coefficients, matrices, macros, scalars,
// notes and characteristics). Nothing here prints, fails or keeps state
// beyond the tables read once.
#pragma once
#include <string>
#include <vector>

// The modes, by the precedence the requesting control's members give them.
enum expb_mode : int { EXPB_GENERAL, EXPB_SIMPLE, EXPB_MATRIX, EXPB_BAYES, EXPB_BAYESSUM };

// The mode members of a d_exp control, each set only when it is exactly 1.
struct expb_flags {
    bool parameter = false;
    bool matrixonly = false;
    bool simple = false;
    bool bayes = false;
    bool bayessum = false;
};
expb_mode expb_mode_of(const expb_flags& f);

// ---- Category trees -------------------------------------------------------------------
// A row with an empty short label is a top-level category; a row with one
// belongs to the nearest top-level row above it.
struct expb_category {
    const char* full;
    const char* brief;  // "" for a top-level row
};
enum expb_tree_kind : int { EXPB_TREE_GENERAL, EXPB_TREE_SIMPLE, EXPB_TREE_MATRIX };
// The rows of a tree and their count.
const expb_category* expb_tree(expb_tree_kind t, int* count);
// The tree a mode's control shows: matrix-only, else simple, else general.
expb_tree_kind expb_tree_of(const expb_flags& f);
// The first row shown: the general tree starts at "Parameters" only for a
// control with the parameter member.
int expb_tree_first_row(expb_tree_kind t, const expb_flags& f);

// The item that stands for a leaf category with nothing to show.
inline constexpr const char* EXPB_NONE_ITEM = "<None>";

// ---- Items ------------------------------------------------------------------------------
// Each fills out (emptied first) and answers the number of items; a leaf
// whose live source has nothing lists "<None>", a top-level category with
// children and a category out of range list nothing.
int dlg_expb_items_matrix(std::vector<std::string>& out, int category);
int dlg_expb_items_simple(std::vector<std::string>& out, int category);
// Sub-mode 0 general, 1 bayes, 2 bayessum.
int dlg_expb_items(std::vector<std::string>& out, int category, int submode);
int dlg_expb_items_general(std::vector<std::string>& out, int category);

// ---- Descriptions -----------------------------------------------------------------------
// The description of the item at row (its text item) into dst, which
// starts empty; dst is answered.
std::string& dlg_expb_desc_matrix(std::string& dst, int category, int row, const std::string& item);
std::string& dlg_expb_desc_simple(std::string& dst, int category, int row, const std::string& item);
// Sub-mode 0 general, 1 or 2 the bayes modes.
std::string& dlg_expb_desc(std::string& dst, int category, int row, const std::string& item, int submode);
std::string& dlg_expb_desc_general(std::string& dst, int category, int row, const std::string& item);

// ---- Insertion --------------------------------------------------------------------------
// The text a double click on the item inserts into dst (which starts
// empty); *selection characters to select, starting *distance characters
// before the end of the insertion (both 0 when nothing is selected; either
// may be null). 0 when handled, 1 when the category is out of the tree.
int dlg_expb_insert_matrix(std::string& dst, int category, int row, const std::string& item, int* distance,
                           int* selection);
int dlg_expb_insert_simple(std::string& dst, int category, int row, const std::string& item, int* distance,
                           int* selection);
// Sub-mode 1 for the bayes modes, else 0.
int dlg_expb_insert(std::string& dst, int category, int row, const std::string& item, int* distance,
                    int* selection, int submode);
int dlg_expb_insert_general(std::string& dst, int category, int row, const std::string& item, int* distance,
                            int* selection);

// The three questions asked by mode, as the window asks them.
int expb_items(expb_mode m, std::vector<std::string>& out, int category);
std::string& expb_desc(expb_mode m, std::string& dst, int category, int row, const std::string& item);
int expb_insert(expb_mode m, std::string& dst, int category, int row, const std::string& item, int* distance,
                int* selection);

// The part of an inserted text T to select: the first argument after
// "(" (up to the first "," or else the ")"), or the text inside braces
// after a ":" (else after the "{"); 0 and 0 when there is none.
void expb_argument_selection(const std::string& text, int* distance, int* selection);

// ---- The tables -------------------------------------------------------------------------
// Reads share/gui/expb_catalogue from the installation directory the first
// time a table is needed; expb_tables_load reads another file instead (0,
// or 1 when it cannot be read, the tables then empty).
int expb_tables_load(const char* path);
// The row count of a table by its heading in the file ("date and time"),
// -1 for none: what the tests hold the shipped file to.
int expb_table_size(const char* heading);
