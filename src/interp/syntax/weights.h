// Helpers beside the syntax parser: the weight word of a weight kind, the
// settling of a weight kind the user left open, and the reading of a list
// of named objects (scalar drop a b, ... _all).
#pragma once
#include <cstdint>

struct syn_block;
struct tok_cursor;

// Set around calls that only test a text: the variable and operator readers
// then fail without printing, and syn_weight_assumed notes the kind it
// assumed even inside a program.
extern uint8_t util_probe_flag;

// The weight word of a kind ("aweight", "fweight", "iweight"; any other
// kind "pweight") into out (8 bytes at least).
char* syn_weight_name(char* out, int kind);

// With wt_kind 0 both wt_kind and wt_given become kind, with the note
// "(analytic weights assumed)" (or frequency, importance, sampling) when
// weights were written in brackets, the parse is not a by replay, and the
// command does not run inside a program (unless util_probe_flag is set).
void syn_weight_assumed(syn_block* b, int kind);

// Reads object names of one kind, or _all, from the cursor up to a
// syntax word or the end of the line; each must exist. The cursor goes back
// before the names, or with keep_position after the last one. -1 when _all
// was among them, 0 when names were given, -2 for none with allow_empty;
// else a return code (111 with "WHAT NAME not found", 198 for words after
// the names without keep_position, 100 "name or _all required").
int32_t syn_parse_objnames(tok_cursor* cur, int32_t kind, int allow_empty, int keep_position, const char* what);
