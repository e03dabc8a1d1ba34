// The interpreter's seam: every slot through which it reaches a layer
// above it (or a test reaches into it), in one place.
//
// A slot is filled at start-up by the layer that owns what it calls (or by
// a unit test); an empty slot means that layer is not part of this build,
// and the interpreter then does what each slot's note says. The slots that
// the interpreter fills in the core and data layers are filled by
// interp_install (install.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct tok_cursor;
struct syn_block;
struct plugin_rec;

// An engine-implemented member function: it reads its arguments from the
// text and works on the class system's current object (class_path.h).
using cls_engine_fn = int32_t (*)(const std::string& args);


// ---- The interpreter's own slots -------------------------------------------------------

struct expr_term;

struct interp_hooks_t {
    // Parses a variable element written in an expression (L.x, 2.x, 2b.x,
    // o.x, 1.a#c.z) into t: 0, or 111 (reported unless quiet), 198.
    // Filled by: matrix_install; empty, only time-series operators make
    // terms.
    int32_t (*expr_term_parse)(expr_term* t, const char* name, int quiet) = nullptr;
    // Restores what a level preserved, as it ends; var_mark is the count of
    // variables that survive the command, which the restore may lower.
    // Filled by: fileio_cmd_install (and exec_ctx_test).
    int32_t (*auto_restore)(int32_t& var_mark) = nullptr;
    // Closes the file handles named by temporary names made since mark, as
    // the program that made them ends. Filled by: fileio_cmd_install.
    void (*close_temp_handles)(int64_t mark) = nullptr;
    // The estimation-results holds as a program starts and ends: the
    // automatic-restore mark is taken (and cleared) at entry; at exit the
    // program's own automatic-restore hold is brought back, the caller's
    // mark put back and the holds named by temporary names made since
    // tempname_mark dropped. Filled by: matrix_cmd_install; empty: no holds.
    int32_t (*est_hold_mark_take)() = nullptr;
    void (*est_hold_program_end)(int32_t caller_mark, int64_t tempname_mark) = nullptr;
    // Drops every hold, for session_reset. Filled by: matrix_cmd_install.
    void (*est_holds_clear)() = nullptr;
    // Forgets the update site of the last contact, for session_reset: a new
    // session starts from the maker's site. Filled by: fileio_cmd_install.
    void (*update_site_forget)() = nullptr;
    // Time of day (seconds, microseconds) for clock_read. Filled by: timer_test; empty is the system clock.
    void (*clock_now)(int64_t* seconds, int64_t* microseconds) = nullptr;
    // The text the display directives at the cursor make, into dest
    // (macrolen bytes), for `: display', parsed with the dispatcher's block b.
    // Filled by: data_cmd_install; empty, the function is not available (198).
    int32_t (*ext_display)(tok_cursor* cur, syn_block& b, char* dest) = nullptr;
    // The stripe texts of the matrix a reference at the cursor names, blank
    // separated, into dest (macrolen bytes): rows (columns 0) or columns,
    // what 0 equations, 1 prefixes, 2 names, 3 full names. Filled by:
    // matrix_install; empty: no matrix exists (111).
    int32_t (*stripe_text)(tok_cursor* cur, char* dest, int columns, int what) = nullptr;
    // Runs an entry point of a loaded plug-in (kind 0 the function the
    // command line names next, 1 orvel_entry, 2 orvel_call with argc and
    // argv), its slots seeing plugin_call_block and plugin_call_cursor
    // (plugin.h): the plug-in's result, 9997, 9998 or 9999. Filled by:
    // bridges_install; empty: no plug-in can run (9999).
    int32_t (*plugin_invoke)(const plugin_rec& rec, int kind, int32_t argc, char** argv) = nullptr;
    // 1 once the Java virtual machine has been created, for c(java_init).
    // Filled by: bridges_install; empty: no machine (0).
    int (*java_initialized)() = nullptr;
    // Each command line the user typed, for the command log. Filled by: help_install; empty: nothing is kept.
    void (*cmdlog_write)(const char* line) = nullptr;
    // The answer of the extended macro function `serset' (the query at the
    // cursor) into dest (macrolen bytes). Filled by: graph_install; empty:
    // the function is not available (198).
    int32_t (*serset_macro)(tok_cursor* cur, char* dest) = nullptr;
    // The width of a graph text in hundredths of the font size (fonts or
    // the built-in tables, by the setting graphexttext), its {c ...}
    // directives expanded. Filled by: graph_install; empty: a fixed-pitch
    // estimate.
    double (*graph_text_width)(const char* text) = nullptr;
    // The text of the macro functions gdi(), _gedi() and _sedi() (fn names
    // which) for the argument text, into out (cap bytes). Filled by:
    // graph_install; empty: the empty text.
    void (*graph_macro_value)(const char* fn, const char* args, char* out, int cap) = nullptr;
    // The windowfont flag (0 or 1) behind c(graph2pdf_windowfont). Filled
    // by: graph_install; empty: 1, the flag's default.
    int (*graph_pdf_windowfont)() = nullptr;
    // The engine function of a member of one of the built-in dialog classes
    // (the dialog objects and the value objects a dialog keeps), or null
    // when the dialog runtime has none of that name for the class. Filled
    // by: dialog_install; empty: those classes answer only the class
    // system's own members.
    cls_engine_fn (*dialog_member)(const char* class_name, const char* member) = nullptr;
    // The kept regression fit's multiplier of its stored VCE (its mean
    // squared error under some classes) and whether it leaves an omitted
    // _cons out of its coefficient table: false when no fit is kept.
    // Filled by: stats_install; empty: no regression fit is kept.
    bool (*regress_kept)(double* mse, bool* hide_cons) = nullptr;
};
extern interp_hooks_t interp_hooks;

// ---- Factor-variable varlists ----------------------------------------------------------

// The factor-variable layer's side of a varlist that the syntax parser
// reads in factor-variable notation (sp_fv 1). Filled by: matrix_install.
// An empty slot: such varlists are read by the plain reader, which
// refuses factor-variable operators.
struct syn_fv_services {
    // Reads the varlist at the cursor into the block's table (fvtab) and
    // fills its plain list; the cursor is left before if, in, using, a
    // comma and the like. 0, or a return code after its message.
    int32_t (*parse)(tok_cursor* cur, syn_block* b) = nullptr;
    // 1 when the block's table holds what the plain list cannot (factor,
    // latent or interaction terms, a slash, o.-marked variables).
    int (*has_fvops)(const syn_block* b) = nullptr;
    // 1 when the block's table holds latent variables.
    int (*has_latent)(const syn_block* b) = nullptr;
    // The number of terms of the block's table.
    int32_t (*nterms)(const syn_block* b) = nullptr;
    // The table's terms as typed, blank separated, into dest (size bytes).
    // 0 or 1000.
    int32_t (*termlist)(const syn_block* b, char* dest, size_t size) = nullptr;
    // For a later group of by: a fresh copy of the table the first group
    // kept, as the block's table (the previous group's copy is gone). 0, or
    // 950 when memory runs out.
    int32_t (*replay_table)(syn_block* b) = nullptr;
    // Forgets the table an earlier by prefix kept, before the first group's
    // parse (which keeps its own, if it has one).
    void (*forget_kept_table)() = nullptr;
};
extern syn_fv_services syn_fv_svc;

// ---- The expression language ------------------------------------------------------------

// The matrix store's side of a matrix expression's result: naming the
// destination, renaming or copying a temporary into it, storing a number
// as a 1 x 1 matrix, dropping temporaries. Filled by: matrix_install (and
// expr_eval_test, which checks the evaluator's side of the temporaries).
// Slot texts carry the kind letter. An empty
// entry: dest_name copies the text, drop_kind and finish do nothing, the
// others fail with 501 (matrix operation not found).
struct expr_mat_services {
    int32_t (*dest_name)(char* out, const char* dest, int name_flag) = nullptr;  // out holds 130 bytes
    int32_t (*rename_temp)(const char* dest, const char* slot_text, int flag) = nullptr;
    int32_t (*copy)(const char* dest, const char* slot_text, int flag) = nullptr;
    int32_t (*finish)(const char* dest) = nullptr;
    int32_t (*scalar)(const char* dest, int flag_a, int flag_b, double x) = nullptr;
    void (*drop_kind)(const char* name, int kind) = nullptr;
    // Whether an ordinary matrix of that name exists, so that a matrix
    // function's argument names it. Filled by: matrix_install. Empty: no
    // name is a matrix.
    bool (*exists)(const char* name) = nullptr;
    // Element (i, j) from 1 of the matrix in the slot, for folding M[i,j]
    // with constant subscripts: 0 with the value, or 1 when there is no such
    // element. Filled by: matrix_install. Empty: nothing is folded.
    int (*el_checked)(const char* slot, double i, double j, double* out) = nullptr;
};
extern expr_mat_services expr_mat_svc;

// ---- _byobs -------------------------------------------------------------------------------

// The classic matrices that _byobs's score reads its coefficients from: a
// matrix's size, its elements, the columns of one of its equations and
// each column's name. Filled by: matrix_install (and byobs_test, which
// checks score on matrices of its own). An empty slot: no matrix exists
// (score reports the matrix not found, 111).
struct byobs_mat_services {
    // true with the rows and columns when the matrix exists.
    bool (*dims)(const char* name, int32_t* rows, int32_t* cols) = nullptr;
    // Element (row, col), both from 0.
    double (*get)(const char* name, int32_t row, int32_t col) = nullptr;
    // The first and last column (from 0) of the equation: "#" and a number
    // for the n-th, or its name. 0, or a return code after its message.
    int32_t (*eq_cols)(const char* name, const char* eq, int32_t* first, int32_t* last) = nullptr;
    // The name of a column with any time-series operator ("L.x", "_cons").
    const char* (*col_name)(const char* name, int32_t col) = nullptr;
};
extern byobs_mat_services byobs_mat_svc;

// ---- Estimation results ------------------------------------------------------------------

// The current estimates as coefficient references read them: the
// estimation matrices ("_b", "VCE", any storage) and the element texts of
// the coefficient stripes ("colnames" and the estimators' own, kind 49).
// Filled by: matrix_install. An empty slot: no estimation matrix or
// stripe exists.
struct est_read_services {
    // true with the rows and columns when the matrix exists.
    bool (*dims)(const char* name, int32_t* rows, int32_t* cols) = nullptr;
    // Element (row, col), both from 0.
    double (*get)(const char* name, int32_t row, int32_t col) = nullptr;
    // Calls each with every element's text ("eq:name" or "name") in order;
    // false when the stripe does not exist.
    bool (*stripe)(const char* name, void (*each)(void* ctx, const char* text), void* ctx) = nullptr;
    // The position (from 0) of the element that text ("eq:name" or
    // "name") names in the stripe, compared as elements are (operators,
    // levels, base and omitted marks), names abbreviated when abbreviate
    // is set: 0 with *index, or nonzero (no message) when the stripe or
    // the element is not there or the text is no element.
    int32_t (*find)(const char* name, const char* text, bool abbreviate, int32_t* index) = nullptr;
};
extern est_read_services est_read_svc;

// ---- discard ----------------------------------------------------------------------------

// What discard_all (discard.h) unloads in the layers above the interpreter.
struct discard_hooks_t {
    // Drops the matrix language's autoloaded functions, so that they are
    // read afresh from their files at their next use; the user's own
    // functions and variables stay. Filled by: trelm_install.
    void (*trelm_discard)() = nullptr;
    // Drops what the matrix language stores under an ado-file's namespace
    // (the functions, structures and classes its trelm blocks compiled),
    // when the file's programs are dropped or its load fails. Filled by:
    // trelm_install.
    void (*trelm_drop_namespace)(const char* ns) = nullptr;
    // Drops every serset (graph data set). Filled by: graph_install.
    void (*graph_discard)() = nullptr;
    // Asks the Java virtual machine, when one runs, to collect garbage (no
    // machine is started for it); 0 or the Java failure's code after its
    // trace. Filled by: bridges_install.
    int32_t (*java_gc)() = nullptr;
    // Closes every open dialog and empties the open-dialog table (the
    // dialogs' objects go with the class system's). Filled by:
    // dialog_install.
    void (*dialogs_close)() = nullptr;
};
extern discard_hooks_t discard_hooks;
