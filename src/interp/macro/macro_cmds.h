// The commands that define, list and drop macros and split texts into
// macros: local, global, c_local, macro, tempvar, tempname, tempfile, args
// and gettoken. Each reads its arguments from its context's line.
#pragma once
#include <cstdint>

struct cmd_ctx;
struct expr_kept_find;
struct expr_prog;
struct syn_block;
struct tok_cursor;

// How local_line stores a name.
enum : int {
    MAC_CMD_DEFINE = 0,  // macro define: the name as written ("_x" is the local x)
    MAC_CMD_LOCAL = 1,
    MAC_CMD_GLOBAL = 2,
    MAC_CMD_CALLER = 7,  // c_local: a local of the caller
    MAC_CMD_RESULT = 8,  // a saved result (mac_local_result)
};

// local, global and c_local name [= exp | : function | text]; ++name and
// --name for locals.
int32_t cmd_local(cmd_ctx& ctx);
int32_t cmd_global(cmd_ctx& ctx);
int32_t cmd_c_local(cmd_ctx& ctx);
// local name = exp in a program, from the dispatcher's first steps on, for
// a line whose expression, macros expanded, is text..end (a buffer that
// outlives the command) and whose name is stored as name ("_i"): true with
// *rc when the expression's compiled form was kept and gives a number, which
// is stored as the local; false, having evaluated and stored nothing, when
// the line must be run in full.
// With found, where the compiled form was found is noted there; with
// kept, the value is stored through it (mac_set_text_kept).
struct mac_kept;
bool mac_local_kept(const char* name, const char* text, const char* end, int32_t* rc,
                    expr_kept_find* found = nullptr, mac_kept* kept = nullptr);
// The same for a line whose expression has the template that found was
// noted for and literals of the values given, evaluated in the line's own
// program (expr_reuse_kept_owned); the value is stored through kept
// (mac_set_text_kept), the line's own memo of its local.
// The dispatcher's block as a kept local assignment's command takes it, and
// whether the program found (expr_kept_find) may give its value.
bool mac_local_kept_allowed(const expr_kept_find& found);
bool mac_local_kept_owned(const char* name, const expr_kept_find& found, const double* values, expr_prog* prog,
                          uint64_t* filled, mac_kept* kept, int32_t* rc);
// The local command of return, sreturn and ereturn: name [= exp | :
// function | text] read from cur, the value handed to post (which drops the
// result for "") with the category.
using mac_result_post = int32_t (*)(const char* name, const char* text, int16_t category);
int32_t mac_local_result(tok_cursor& cur, syn_block* b, mac_result_post post, int16_t category);
// macro define|dir|drop|list|shift ...
int32_t cmd_macro(cmd_ctx& ctx);
// Prints one macro by its stored name; the Break state.
int32_t mac_list_one(const char* name);
// tempvar and tempname (names 1) or tempfile (names 0).
int32_t cmd_tempvar(cmd_ctx& ctx, int names);
int32_t cmd_args(cmd_ctx& ctx);
int32_t cmd_gettoken(cmd_ctx& ctx);
