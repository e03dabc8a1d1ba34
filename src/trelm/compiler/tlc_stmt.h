// Statements and control flow of the matrix language: blocks, if/else,
// while, do, for, break, continue, goto and labels, version, pragma,
// return, declarations and expression statements.
//
// Loop exits and goto targets are tags of the emitter (tlc_emit.h); every
// failure prints its message at the error level and aborts the compile.
#pragma once
#include <cstdint>

// Compiles one statement starting at the current token.
void tlc_statement();
// Opcode 89 and the compile line counter, when trelmlnum is on.
void tlc_line_number();
