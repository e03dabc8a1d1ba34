// The class system's language: class definitions and the class and _cls
// commands, values of declarations and assignments, object paths, the "."
// command, member calls, the built-in member functions and classes, the
// diagnostic views, and styles.
#pragma once
#include <cstdint>
#include <string>

#include "interp/class/class_node.h"

struct cmd_ctx;

// ---- Names and classes -------------------------------------------------------------
// kind 0 "member variable" (refuses "new"), 1 "object".
int32_t cls_check_reserved(int kind, const char* name, bool report);
int32_t cls_check_member_name(const char* name, bool report);
// The class of that name, loaded when needed; the null key when it cannot
// be had (the loader has said why). 0, but for a class file that a Break
// ended or that could not be read (a folder of that name): its code (1,
// 603), which the caller returns instead of "class type not found".
int32_t cls_find_class(cls_key* out, const char* name);
int32_t cls_load_class(const char* name);
int32_t cls_define_class_program(const char* name);
int32_t cls_define_class_program_here(const char* name);

// ---- Commands -------------------------------------------------------------------------
int32_t cmd_class(cmd_ctx& ctx);
int32_t cmd__cls(cmd_ctx& ctx);
int32_t cls_dot_command();
// One subcommand of class/_cls from the text.
int32_t cls_subcommand(const char* text);
// A "." command or a declaration of a new top-level object from a text.
int32_t cls_dot_text(const std::string& text);
int32_t cls_declare_text(const std::string& text);
// class exit [value], the cursor after "exit".
int32_t cls_class_exit(cmd_ctx& ctx);
// Logs a command line into its object's __LOG array when logging is on.
void cls_log(const std::string& line);
// The return value of class programs as a key.
void cls_ret_set_key(cls_key key);
cls_key cls_ret_key();

// ---- Values -----------------------------------------------------------------------------
// A parsed value: a key (count not raised), and whether the value was a
// reference result (ref creator, ref, _lref, objkey).
struct cls_value_src {
    std::string text;
    size_t pos = 0;
};
int32_t cls_parse_value(cls_key* out, cls_value_src& src, int declared_type, cls_key declared_class, bool declaring);
// A member declaration from the text: 0 with the value and name, -1 for an
// empty or comment line, or a code.
int32_t cls_parse_member(cls_key* out, std::string* name, cls_value_src& src);
const char* cls_match_close(const char* text);

// ---- Paths and calls -----------------------------------------------------------------
struct cls_result {
    double d;
    std::string text;
    bool has_text = false;
    cls_key key = CLS_NULL;
    bool has_key = false;
    bool from_double = false;  // the number is a double member's value
};
int32_t cls_eval_path(const std::string& text, cls_result* res, int* type);
int32_t cls_call_member(const char* name, cls_key obj, const char* args = "");
int32_t cls_call_member_safe(const char* name, cls_key obj, const char* args = "");
int32_t cls_exec_path(const char* text, cls_key obj);
// The value of a path for macro expansion; rc receives the code.
std::string cls_macroexpand(const char* text, int32_t* rc);
cls_node* cls_lookup_path(const std::string& path, cls_key* out, bool* whole);
cls_key cls_find(const char* path);
cls_key cls_find_rel(const char* path);
cls_key cls_path_from(cls_key obj, const char* path);
int32_t cls_clear_member(cls_key obj, const char* path);

// ---- Built-in member functions and classes --------------------------------------------------
// -1 handled, 0 not a built-in, else a code. rest: the arguments.
int32_t cls_builtin_call(const std::string& name, cls_key key, int type, const std::string& rest, bool macro_mode,
                         cls_result* res);
int32_t cls_builtin_class(const char* name);
using cls_engine_fn = int32_t (*)(const std::string& args);
cls_engine_fn cls_builtin_functions(const char* class_name, const char* member);

// ---- Diagnostic views and styles ----------------------------------------------------------------
int32_t cls_dump(bool top_only, bool summary_only, int type_filter);
std::string cls_value_text(int width, cls_key key);
int32_t cls_toplevel(const std::string& args);
int32_t cls_describe(const std::string& path);
int32_t cls_inspect(const std::string& path);
int32_t cls_nameof(const std::string& args, bool local);
int32_t cls_dmm(const std::string& path);
// The engine's member functions of the class "style".
cls_engine_fn cls_style_function(const char* member);
