#pragma once
#include <cstdint>

struct tok_cursor;

// Fills the core's hooks that the dataset store serves.
void data_install();

// The built-in commands of the dataset store. The interpreter owns the
// command table and the main cursor, which this layer cannot include: at
// start-up it hands over its registration function, the cursor the
// handlers read their arguments from, and the count of variables the
// running command keeps (a handler that keeps variables it added raises it;
// the executor drops the ones above it).
using data_cmd_handler = int32_t (*)();
void data_register_commands(void (*set)(const char*, data_cmd_handler), tok_cursor* cursor, int32_t* var_mark);
extern tok_cursor* data_cmd_cursor;
extern int32_t* data_cmd_var_mark;
