// Built-in lists of the list controls: a contents() text that names one of
// the engine's own lists (matrix, scalar, global, constraint, estimates,
// valuelabels, the graph style lists, schemes, graphs, char, ereturn and
// e(), the margins term lists, bcalendars, eqnames, ivars, eqnames_ivars,
// languages) becomes string arrays of the dialog's resource object, filled
// from the engine's state at that moment; the control then uses the
// arrays' names as its contents and values.
//
// Array names: generated ("_dclst_" and "_dvlst_" with the first free
// number 0 to 299), made anew at every load; or, for the fixed-named kinds
// in a dialog of version 9 or later, "_dc_" and "_dv_" with the list word,
// shared by every control of the dialog that uses the word.
#pragma once
#include <cstdint>
#include <string>

#include "interp/class/class_node.h"

constexpr int DLG_LIST_NAMES_MAX = 300;     // generated names per prefix
constexpr int DLG_LIST_SPEC_MAX = 257;      // characters of a refreshed specification
constexpr int DLG_LIST_TEXT_MAX = 5399;     // bytes of a string split into items
constexpr int DLG_LIST_CONSTRAINT_CUT = 128;
constexpr int DLG_LIST_BCAL_MAX = 1024;

enum dlg_list_mode : int { DLG_LISTS_CREATE = 0, DLG_LISTS_REFRESH = 1 };

// Recognises a built-in list in contents and fills its arrays in owner
// (the resource object, which must hold "_dlg_version"). On return
// contents holds the contents array's name and, for the kinds with values,
// values the values array's name; an unrecognised text leaves both as
// they are (the control takes it for a LIST block). In refresh mode the
// arrays named cname and vname (when not empty; else the fixed names) are
// emptied and refilled. 0, or the return code: 111 no version, 133 a
// parenthesis after a first character other than "e", 198 a bad ereturn
// name, 1001 no generated name left, 4012 no style arrays, a class-system
// or characteristic code.
int32_t cr_lists(cls_key owner, std::string& contents, std::string& values, int mode, const char* cname,
                 const char* vname);
// Refills the arrays cname and vname in place from the specifications
// (each cut to 257 characters); the rewritten texts are dropped.
int32_t dlg_lists_refresh(cls_key owner, const char* cspec, const char* vspec, const char* cname,
                          const char* vname);
// The first prefix0 to prefix299 that is no member of owner, added as an
// empty array, into out: 0, or 1001 when all are taken.
int32_t dlg_new_list_name(cls_key owner, const char* prefix, std::string& out);
