// The posting commands: a dataset file built observation by observation
// (fileio/postfile.h).
//
//   postfile postname newvarlist using filename [, every(#) replace double]
//   post postname (exp) (exp) ...
//   postclose postname
//   postutil clear | dir | describe postname
//
// newvarlist: names, "type name" and "type (name name ...)", types byte,
// int, long, float, double and str#; untyped names are float (double with
// the double option).
#pragma once
#include <cstdint>
#include <vector>

#include "fileio/postfile.h"

struct cmd_ctx;
struct tok_cursor;

int32_t cmd_postfile(cmd_ctx& ctx);
int32_t cmd_post(cmd_ctx& ctx);
int32_t cmd_postclose(cmd_ctx& ctx);
int32_t cmd_postutil(cmd_ctx& ctx);

// Reads the newvarlist at the cursor up to the first syntax word (which is
// left unread) into vars; untyped names get type 0. 0, or the code of the
// first fault after its message.
int32_t post_parse_vars(tok_cursor* cur, std::vector<post_var>* vars);
