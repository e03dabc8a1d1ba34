// Do-files, programs' line sources and exit.
//
// Lines come either from the stored program that is running or, through the
// line reader, from the innermost open do-file or the console.
#pragma once
#include <cstdint>

struct cmd_ctx;
struct tok_cursor;

// A buffered reader of one open do-file.
struct exec_file_reader {
    int32_t fd = -1;
    int32_t position = 0;     // next byte in the buffer
    int32_t fill = 0;         // bytes in the buffer; 0 at end of file, negative after a read error
    int32_t pushed_back = 0;  // a byte to deliver before the buffer; 0 = none
    uint8_t at_end = 0;       // the line reader reached the end of this file
    uint8_t spliced = 0;      // an included file, whose lines read as if typed where include stands
    char buffer[512];
};

// Runs a level of the executor: modes 0 do, 1 run, 4 include (the file
// name, arguments and options read from cur), 3 the program named by
// cmd_word (its arguments the rest of cur). restore keeps a pending
// class-program exit value.
int32_t exec_run(tok_cursor* cur, int mode, int restore);
// do, run and include [filename [arguments] [, options]].
int32_t cmd_do(cmd_ctx& ctx);
int32_t cmd_run(cmd_ctx& ctx);
int32_t cmd_include(cmd_ctx& ctx);
// 0 when cmd_line holds a line and cmd_cursor is started on it; 1 at the
// end of the source or after a Break between do-file lines.
int exec_next_line(int program_lines, int interactive);

exec_file_reader* exec_file_reader_open(const char* path, int32_t* rc);
exec_file_reader* exec_file_reader_open_search(const char* path, char* found_path, int32_t* rc);
int exec_file_reader_getc(exec_file_reader* r, int* status);
// Whether a byte (or a read error) is still to come, without taking it:
// the buffer is filled when it is empty.
bool exec_file_reader_more(exec_file_reader* r);
int exec_file_reader_getc_eol(exec_file_reader* r, int* status);
void exec_file_reader_close(exec_file_reader* r);

int32_t cmd_exit(cmd_ctx& ctx);

// The line source of a running program.
extern char prog_cur_name[129];
extern uint8_t prog_in_class;
extern void* prog_cur;
extern int32_t prog_cur_count;
extern int32_t prog_cur_line;

// The class command: a class definition, class exit [value], or a
// class-system subcommand (interp/class/class_path.h).
int32_t cmd_class(cmd_ctx& ctx);
// The return value of the last class program.
void cls_ret_clear();
int cls_ret_set_text(const char* start, const char* end);
void cls_ret_set_number(double value);
const char* cls_ret_as_text();
double cls_ret_as_double();
int32_t cls_ret_kind_of();

