// The query command: the current settings as a report of groups, each a
// heading and one line per setting that shows how to change it.
//
//   query                  every group (also what set alone prints)
//   query memory|output|interface|graphics|efficiency|network|update|
//         trace|trelm|unicode|other|java [|debug in debug mode]
//   query born|compilenumber|pagesize|sortseed
//
// A few words post results as well: memory posts r() scalars of the memory
// settings, sortseed posts r(sortseed), graphics and pagesize leave their
// value as the first legacy result (_result(1)).
#pragma once
#include <cstdint>

struct cmd_ctx;

// Reads at most one word from the line. 0, the break flag, 198 or 909.
int32_t cmd_query(cmd_ctx& ctx);
// The full report; 0 or the break flag.
int32_t query_report();

// "{hline}" and the indented title, at text level.
void query_heading(const char* title);
// One setting line: "set NAME" at column 7 (a link to the help topic when
// topic is not null), the value (ovtx) at column 28, at result level when
// result is set, and the note at column 39 (a note beginning with "_" is
// printed after one blank instead, without its "_"). Returns the break flag.
int32_t query_line(int result, const char* topic, const char* name, const char* value, const char* note);

// The groups; each returns the break flag.
int32_t query_memory();
int32_t query_output();
int32_t query_interface();
int32_t query_graphics();
int32_t query_efficiency();
int32_t query_network();
int32_t query_update();
int32_t query_trace();
int32_t query_trelm();
int32_t query_unicode();
int32_t query_other();
int32_t query_debug();
int32_t query_java();
