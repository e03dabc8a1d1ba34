#include "interp/exec/dofile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/files.h"
#include "core/hooks.h"
#include "core/io_full.h"
#include "core/memory.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/prompt_number.h"
#include "core/sandbox.h"
#include "core/startup.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "core/settings.h"
#include "interp/exec/blocks.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/exec_ctx.h"
#include "interp/hooks.h"
#include "interp/exec/input.h"
#include "interp/syntax/options.h"
#include "interp/exec/program.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

char prog_cur_name[129];
uint8_t prog_in_class = 0;
void* prog_cur = nullptr;
int32_t prog_cur_count = 0;
int32_t prog_cur_line = 0;

int32_t exec_run(tok_cursor* cur, int mode, int restore)
{
    // A program runs under by once per group; files may not.
    if (err_by_active && mode != EXEC_PROGRAM) return err_rc(190);
    const bool sortpreserve = mode == EXEC_PROGRAM && prog_sortpreserve(cmd_word);
    exec_ctx ctx;
    // The trace separator of a program stands outside the program's level.
    std::string traced = mode == 3 ? cmd_word : "";
    if (mode == 3 && set_trace) exec_trace_sep(0, prog_scope_name, traced.c_str());
    int32_t rc = exec_ctx_push(&ctx, mode, cur);
    if (rc) return rc;
    if (sortpreserve && (rc = by_sortpreserve_save())) {
        exec_ctx_pop(&ctx, mode, restore);
        return rc;
    }
    for (;;) {
        break_parked = 0;
        break_flag = 0;
        // An included file's lines stand as if typed where include was: at
        // its end it shows no blank line and prompt of its own, which the
        // caller's next line shows again.
        if (mode == EXEC_INCLUDE && !exec_file_reader_more(exec_current_reader())) {
            cmd_rc = 0;
            break;
        }
        if (mode != 3) {
            out_level = OUT_TEXT;
            out_newline();
        }
        if (exec_next_line(1, 0)) {
            // A line longer than the reader takes ends the file unrun: a
            // failure the caller sees, not a finished file.
            // The reader has said "input too long" and emptied the line; a
            // blank stands for the line not run, so that the prompt after
            // the r() line comes after a blank line as after any failure.
            const exec_file_reader* r = mode == 3 ? nullptr : exec_current_reader();
            cmd_rc = break_flag ? 1 : r && r->at_end == 2 ? 1004 : 0;
            if (cmd_rc) strcpy(cmd_line, " ");
            break;
        }
        if (break_flag) {
            cmd_rc = 1;
            break;
        }
        int go_on = exec_command();
        if (!go_on || (ctx.stop && cmd_rc != 0)) break;
    }
    rc = cmd_rc;
    // Data that this level preserved come back when the level ends. When
    // the copy cannot be read back the level fails with the loader's code
    // (unless it already failed), and a caller that preserved nothing takes
    // the copy over, file and all, so that it can restore once the cause is
    // mended.
    if (mode != EXEC_INCLUDE && exec_preserve_marker != -1 && interp_hooks.auto_restore) {
        const int64_t marker = exec_preserve_marker;
        if (const int32_t restore_rc = interp_hooks.auto_restore(cmd_var_mark)) {
            if (rc == 0) rc = restore_rc;
            if (ctx.saved_preserve == -1) {
                ctx.saved_preserve = marker;
                if (ctx.saved_tmpfile_mark < marker + 1) ctx.saved_tmpfile_mark = marker + 1;
            }
        }
    }
    // After the data came back, so that the order variable the copy holds
    // is the one the sort order is restored by.
    if (sortpreserve) {
        const int32_t end_rc = by_sortpreserve_end(1);
        if (rc == 0) rc = end_rc;
    }
    exec_ctx_pop(&ctx, mode, restore);
    if (mode == 3 && set_trace) exec_trace_sep(1, prog_scope_name, traced.c_str());
    return rc;
}

namespace {
// The stored line k of the running program: line k runs from offset k up
// to offset k+1 of the program's offset table; its first byte (the
// indentation it was defined with) becomes a blank.
bool program_line(int32_t k)
{
    const int32_t* offsets = prog_line_offsets(prog_cur);
    const char* base = static_cast<const char*>(prog_cur);
    int32_t from = offsets[k], to = offsets[k + 1];
    if (to - from >= cmd_line_max) to = from + cmd_line_max - 1;
    memcpy(cmd_line, base + from, static_cast<size_t>(to - from));
    cmd_line[to - from] = 0;
    cmd_line[0] = ' ';
    return true;
}
}  // namespace

int exec_next_line(int program_lines, int interactive)
{
    uint8_t was_in_execute = cmd_in_execute;
    for (;;) {
        if (program_lines && cmd_in_program) {
            if (!prog_cur) {
                prog_cur = prog_find(prog_cur_name, prog_scope_name, 1);
                if (!prog_cur) return 1;
                prog_cur_count = obj_user_length(prog_cur);
            }
            if (prog_cur_line >= prog_cur_count) return 1;
            prompt_number_show_unprompted();
            prompt_number_advance();
            program_line(prog_cur_line++);
            if (set_trace) exec_trace_line(0);
        } else {
            exec_file_reader* r = exec_current_reader();
            if (r && break_flag) return 1;
            // After an included file's comment or blank line: its end shows
            // no prompt of its own either.
            if (r && r->spliced && !exec_file_reader_more(r)) return 1;
            cmd_in_execute = 0;
            input_read_command(cmd_line_max, 1, 0, interactive);
            while (cmd_in_execute) util_pump_events();
            cmd_in_execute = was_in_execute;
            if (cmd_input_ended) return 1;
        }
        const char* p = cmd_line;
        while (*p == ' ') ++p;
        if (*p == 0 || *p == '*') continue;
        tok_init(&cmd_cursor, cmd_line);
        return 0;
    }
}

namespace {
// A reader over an open descriptor, its first block read at once.
exec_file_reader* reader_on(int fd, int32_t* rc)
{
    auto* r = new (std::nothrow) exec_file_reader;
    if (!r) {
        file_close(fd);
        *rc = err_rc(909);
        return nullptr;
    }
    r->fd = fd;
    r->fill = static_cast<int32_t>(io_read_some(fd, r->buffer, sizeof r->buffer));
    // A Break while the first read waited (a FIFO whose writer writes
    // nothing): the file is not run.
    if (r->fill < 0 && errno == EINTR) {
        file_close(fd);
        delete r;
        *rc = 1;
        return nullptr;
    }
    return r;
}
}  // namespace

exec_file_reader* exec_file_reader_open(const char* path, int32_t* rc)
{
    *rc = 0;
    char name[PATH_MAX_ORVEL];
    snprintf(name, sizeof name, "%s", path);
    int fd = file_open(name, FO_READ, nullptr);
    if (fd < 0) {
        *rc = -fd;
        return nullptr;
    }
    return reader_on(fd, rc);
}

exec_file_reader* exec_file_reader_open_search(const char* path, char* found_path, int32_t* rc)
{
    *rc = 0;
    char name[PATH_MAX_ORVEL];
    snprintf(name, sizeof name, "%s", path);
    int fd = file_open(name, FO_READ | FO_QUIET, nullptr);
    const char* opened = path;
    char searched[PATH_MAX_ORVEL];
    if (fd < 0) {
        // Not where it was named: its file name along the ado-path.
        const char* base = prog_path_base(path);
        if (*base && path_find_ado(base, nullptr, 1, searched)) {
            snprintf(name, sizeof name, "%s", searched);
            fd = file_open(name, FO_READ | FO_QUIET, nullptr);
            opened = searched;
        }
    }
    if (fd < 0) {
        *rc = file_error(601, path);
        return nullptr;
    }
    snprintf(found_path, PATH_MAX_ORVEL, "%s", opened);
    return reader_on(fd, rc);
}

bool exec_file_reader_more(exec_file_reader* r)
{
    if (r->pushed_back || r->position < r->fill) return true;
    if (r->fill <= 0) return r->fill < 0;
    // A Break while the read waits (a FIFO whose writer writes nothing)
    // ends the file as a read error; the caller sees break_flag.
    const int64_t n = io_read_some(r->fd, r->buffer, sizeof r->buffer);
    r->position = 0;
    r->fill = static_cast<int32_t>(n);
    return n != 0;
}

int exec_file_reader_getc(exec_file_reader* r, int* status)
{
    *status = 0;
    if (r->pushed_back) {
        int c = r->pushed_back;
        r->pushed_back = 0;
        return static_cast<signed char>(c);
    }
    if (!exec_file_reader_more(r)) {
        *status = -1;
        return -1;
    }
    if (r->fill < 0) {
        *status = -2;
        return -1;
    }
    return static_cast<signed char>(r->buffer[r->position++]);
}

int exec_file_reader_getc_eol(exec_file_reader* r, int* status)
{
    int c = exec_file_reader_getc(r, status);
    if (*status == 0 && c == 13) {
        int next = exec_file_reader_getc(r, status);
        if (*status == 0 && next != 10) r->pushed_back = static_cast<unsigned char>(next);
        *status = 0;  // a CR that ends the file still ends the last line
        return 10;
    }
    return c;
}

void exec_file_reader_close(exec_file_reader* r)
{
    if (!r) return;
    file_close(r->fd);
    delete r;
}

int32_t cmd_do(cmd_ctx& ctx) { return exec_run(&ctx.cur, EXEC_DO, 0); }
int32_t cmd_run(cmd_ctx& ctx) { return exec_run(&ctx.cur, EXEC_RUN, 0); }
int32_t cmd_include(cmd_ctx& ctx) { return exec_run(&ctx.cur, EXEC_INCLUDE, 0); }

int32_t cmd_exit(cmd_ctx& ctx)
{
    bool session = exec_current_reader() == nullptr && !cmd_in_program;
    syn_implicit_eq(&ctx.cur);
    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec line_spec{.varlist = SYN_REFUSED, .exp = SYN_OPTIONAL, .options = SYN_OPTIONAL};
    int32_t rc = syn_parse_as(&ctx.cur, &b, line_spec);
    if (rc) return rc;
    tok_cursor oc;
    bool clear = syn_opt_find(&b, &oc, "clear", 5, 0) != 0;
    if (syn_opt_find(&b, &oc, "ORVEL", 5, 0)) session = true;
    if ((rc = syn_opts_leftover(&b))) return rc;

    if (session) {
        if (ds_change_count != 0 && !clear) return err_rc(4);
        if (!gui_sem_can_close()) return 1;
    }
    if (b.has_wexp) {
        double v = expr_eval_num(&b, b.wepgm, 1);
        int32_t code;
        syn_double_to_int(&code, v);
        if (code != 0 && !(err_by_active && (code == 2000 || code == 2001))) return code;
    }
    // Inside a harness the session goes on: exit then only ends the level.
    if (session && !sandbox_on()) init_shutdown(0);
    cmd_exit_pending = 1;
    return 0;
}
