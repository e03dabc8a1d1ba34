// Keep or drop what the grid's selection names: the selected variables,
// the selected observations (with the grid's if-condition while it
// filters), a block (keep only: its observations, then its variables) or
// the whole grid (drop only: drop _all). The window confirms with the
// message built here and, on the first button, submits the commands
// through deg_run_command. Every list holds all the selected variables,
// however many there are.
#pragma once
#include <string>
#include <vector>

struct deGrid;

struct de_keep_drop {
    std::string message;      // key of the confirmation
    std::string informative;  // key of its informative text, or empty
    std::string argument;     // what the message's format takes: a name, or counts
    std::vector<std::string> commands;
};

// False when the selection names nothing to keep or drop.
bool deg_keep_drop_plan(const deGrid* g, bool keep, de_keep_drop* out);

// The selected variables' names for a dialog's varlist (whole columns,
// blocks too with block set), all of them.
std::string deg_sel_dialog_varlist(const deGrid* g, bool block, int32_t* count);

// A paste goes to the current cell only: with a selection of more than
// one cell the critical alert says so and the answer is false.
bool deg_paste_target_ok(deGrid* g);
