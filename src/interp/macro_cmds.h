// The commands that define, list and drop macros and split texts into
// macros: local, global, c_local, macro, tempvar, tempname, tempfile, args
// and gettoken. Each reads its arguments from cmd_cursor.
#pragma once
#include <cstdint>

// Kinds of cmd_local: how the name is stored.
enum : int {
    MAC_CMD_DEFINE = 0,  // macro define: the name as written ("_x" is the local x)
    MAC_CMD_LOCAL = 1,
    MAC_CMD_GLOBAL = 2,
    MAC_CMD_RETURN = 4,   // return local: a pending r() macro
    MAC_CMD_ERETURN = 5,  // ereturn local: an e() macro
    MAC_CMD_SRETURN = 6,  // sreturn local: an s() macro
    MAC_CMD_CALLER = 7,   // c_local: a local of the caller
};

// name [= exp | : function | text]; ++name and --name for locals. flag is
// handed to the saved-result store for kinds 4 and 5.
int32_t cmd_local(int kind, int flag);
// macro define|dir|drop|list|shift ...
int32_t cmd_macro();
// macro list [names | _all] (also macro dir).
int32_t cmd_macro_list();
// Prints one macro by its stored name; the Break state.
int32_t mac_list_one(const char* name);
// tempvar and tempname (names 1) or tempfile (names 0).
int32_t cmd_tempvar(int names);
int32_t cmd_args();
int32_t cmd_gettoken();
// [(local)|(global)] name: the stored name into dst (129 bytes); 0 or 198.
int32_t gettoken_name(char* dst);

// The saved-result store reached by `return local', `ereturn local' and
// `sreturn local' (filled by its owner; an empty slot refuses with 198).
struct mac_result_hooks_t {
    // Stores (value not empty) or drops (value empty) the macro of the kind.
    int32_t (*set)(int kind, const char* name, const char* value, int flag) = nullptr;
};
extern mac_result_hooks_t mac_result_hooks;
