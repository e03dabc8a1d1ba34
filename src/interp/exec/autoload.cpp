/*
 * Runs the file that defines a missing command or class, and limits how much room programs loaded
 * from files may take. exec_autoload wraps exec_run between interp_state_push and
 * interp_state_pop, so the command line, cursor, scope, namespace and command word of the
 * interrupted command survive the load. The pop also trims the cache, while the stamp of the load
 * just ended is still in place. The trimming and discarding functions walk the program objects in
 * the store and remove them by their main program through prog_drop.
 */
#include "interp/exec/autoload.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/files.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/exec/exec_ctx.h"
#include "interp/syntax/names.h"
#include "interp/exec/program.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syntax.h"

// The number of loads in progress, which also names the saved state: the first load saves under
// "0", one nested in it under "1".
int32_t autoload_depth = 0;
// The value of cmd_counter when the current load began, or 0 outside a load. It is how
// prog_cache_trim recognizes what that load defined.
int32_t prog_load_stamp = 0;
uint8_t prog_loading_class = 0;
uint8_t autoload_outside = 1;

namespace {

// The interpreter's state while a file loads, kept in the named-object
// store under the load's level; the line follows it.
struct saved_state {
    int32_t load_stamp;
    tok_state cursor;
    uint8_t class_load;
    char scope[129];
    char ns[129];
    char word[129];
};

// Push and pop must be given the same level, as this name is the only link between them.
std::string level_name(int32_t level) { return std::to_string(level); }

// "command WORD is unrecognized" and its siblings: the renderer restarted,
// at the error level.
int32_t command_msg(const char* word, const char* tail)
{
    uint8_t saved = out_set_level(OUT_ERROR);
    out_ovtx_reset();
    out_text("command");
    out_text(" ");
    out_ovtx("{bf}");
    out_text(word);
    out_ovtx("{sf}");
    out_text(tail);
    out_newline();
    out_level = saved;
    return 199;
}

const prog_rec* rec(const void* p) { return static_cast<const prog_rec*>(p); }

// The main program and its subprograms: the latest use and whether any runs.
struct family {
    int32_t stamp = 0;
    bool running = false;
};

// The family's age is its latest use: a main program last used at 10 with a subprogram used at 40
// counts as 40. One running member marks the whole family as running.
family family_of(const char* name, const std::vector<void*>& progs)
{
    family f;
    for (void* p : progs) {
        const prog_rec* r = rec(p);
        if (!prog_in_family(p, name)) continue;
        if (r->last_use > f.stamp) f.stamp = r->last_use;
        if (r->running) f.running = true;
    }
    return f;
}
}  // namespace

// ---- Loading ---------------------------------------------------------------------

bool interp_state_push(tok_cursor* cursor, int32_t level, int class_load, const char* path)
{
    // The length without the terminator becomes the object's stored number, which interp_state_pop
    // reads back; the allocation has one byte more for the terminator.
    size_t line_len = strlen(cmd_line);
    void* p = obj_new(level_name(level).c_str(), OBJ_COMMAND_BUFFER, static_cast<int32_t>(line_len),
                      static_cast<int64_t>(sizeof(saved_state) + line_len + 1));
    // Nothing has been changed yet, so a caller that gets false has no state to pop.
    if (!p) {
        uint8_t saved = out_set_level(OUT_ERROR);
        out_text("...meaning insufficient memory to load ado-file\n");
        out_level = saved;
        return false;
    }
    auto* s = static_cast<saved_state*>(p);
    s->load_stamp = prog_load_stamp;
    tok_state_save(cursor, &s->cursor);
    s->class_load = prog_loading_class;
    str_lcopy(s->scope, prog_scope_name, sizeof s->scope);
    str_lcopy(s->ns, prog_namespace, sizeof s->ns);
    str_lcopy(s->word, cmd_word, sizeof s->word);
    memcpy(static_cast<char*>(p) + sizeof(saved_state), cmd_line, line_len + 1);

    // Scope and namespace come from cmd_word, so the caller must set it to the word being loaded
    // before the push.
    str_lcopy(prog_scope_name, cmd_word, sizeof prog_scope_name);
    str_lcopy(prog_namespace, cmd_word, sizeof prog_namespace);
    // The command line becomes the quoted path for exec_run to read. exec_line_set also restarts
    // cmd_cursor, which is why cursor and line are saved first.
    std::string line = std::string("\"") + path + "\"";
    exec_line_set(line.c_str());
    prog_loading_class = static_cast<uint8_t>(class_load);
    prog_load_stamp = cmd_counter;
    return true;
}

bool interp_state_pop(tok_cursor* cursor, int32_t level)
{
    int32_t len = 0;
    void* p = obj_find(level_name(level).c_str(), OBJ_COMMAND_BUFFER, &len);
    if (!p) {
        prog_load_stamp = 0;
        return false;
    }
    // Copied out because the object is freed before the last fields are used; the line is likewise
    // copied before the free.
    saved_state s = *static_cast<saved_state*>(p);
    const char* line = static_cast<const char*>(p) + sizeof(saved_state);
    // A line that would not fit is cut to leave room for the terminator.
    size_t n = static_cast<size_t>(len) < static_cast<size_t>(cmd_line_max) ? static_cast<size_t>(len)
                                                                              : static_cast<size_t>(cmd_line_max) - 1;
    memcpy(cmd_line, line, n);
    cmd_line[n] = 0;
    obj_free(p);
    tok_init(cursor, cmd_line);
    tok_state_restore(cursor, &s.cursor);
    str_lcopy(prog_scope_name, s.scope, sizeof prog_scope_name);
    str_lcopy(prog_namespace, s.ns, sizeof prog_namespace);
    str_lcopy(cmd_word, s.word, sizeof cmd_word);

    // Must come before prog_load_stamp is put back: it needs the stamp of the load that just
    // ended, or the programs just defined could be dropped before their first use.
    prog_cache_trim(prog_load_stamp);
    prog_loading_class = s.class_load;
    prog_load_stamp = s.load_stamp;
    return true;
}

int32_t exec_autoload(const char* word_in, const char* ext, int must_define)
{
    std::string word = word_in;  // cmd_word itself changes while the file loads
    bool is_class = strcmp(ext, "class") == 0;
    if (syn_check_name(word.c_str(), 0)) {
        // For a class the caller gets the code without a message.
        if (is_class) return 199;
        uint8_t saved = out_set_level(OUT_ERROR);
        out_ovtx_reset();
        out_ovtx("{bf}");
        out_text(word.c_str());
        out_ovtx("{sf}");
        out_text(" is not a valid command name\n");
        out_level = saved;
        return 199;
    }
    char path[PATH_MAX_ORVEL];
    if (!path_find_ado(word.c_str(), ext, 1, path)) return command_msg(word.c_str(), " is unrecognized");

    // A file loads afresh: what an earlier load of it left (a load that
    // failed or was broken off) is replaced, not clashed with.
    if (discard_hooks.trelm_drop_namespace) discard_hooks.trelm_drop_namespace(word.c_str());
    // The load is named by the word it loads; a caller that loads another
    // word than its own command gets its command word back.
    std::string caller_word = cmd_word;
    str_lcopy(cmd_word, word.c_str(), sizeof cmd_word);
    if (!interp_state_push(&cmd_cursor, autoload_depth, is_class, path)) {
        // A failed push has altered nothing else, so the command word is all there is to put back.
        str_lcopy(cmd_word, caller_word.c_str(), sizeof cmd_word);
        return err_rc(199);
    }
    ++autoload_depth;
    autoload_outside = 0;
    int32_t rc = exec_run(&cmd_cursor, EXEC_RUN, 0);
    autoload_outside = 1;
    // Lowered before the pop so that the level matches the push: pushed at 0, run at 1, popped at
    // 0.
    --autoload_depth;
    bool restored = interp_state_pop(&cmd_cursor, autoload_depth);
    str_lcopy(cmd_word, caller_word.c_str(), sizeof cmd_word);
    // Losing the saved state outranks whatever the file itself returned in rc.
    if (!restored) return 9403;

    if (rc) {
        uint8_t saved = out_set_level(OUT_COMMAND);
        out_text(("(error occurred while loading " + word + "." + ext + ")\n").c_str());
        out_level = saved;
        // Reaches beyond this file: every main program loaded from a file and not running is a
        // candidate.
        prog_discard_all();
        // What the file defined before it failed goes too.
        if (discard_hooks.trelm_drop_namespace) discard_hooks.trelm_drop_namespace(word.c_str());
        return rc;
    }
    // Here it is enough for the caller that the file ran without error.
    if (!must_define) return 0;
    void* p;
    // The lookup comes after the pop, so prog_scope_name is the caller's scope again and not that
    // of the load.
    if (is_class) {
        int found = 0;
        p = prog_find_scoped(word.c_str(), prog_scope_name, &found);
    } else {
        p = prog_find(word.c_str(), prog_scope_name, 1);
    }
    if (p) return 0;
    return command_msg(word.c_str(), (" not defined by " + word + "." + ext).c_str());
}

// ---- The cache ---------------------------------------------------------------------

void prog_cache_trim(int32_t keep)
{
    // A set_adosize of 1000 gives a limit of 1,000,000, compared with the sum of obj_size.
    const int64_t limit = static_cast<int64_t>(set_adosize) * 1000;
    for (;;) {
        // Collected anew on each pass, because a drop leaves pointers in the old list that may no
        // longer be used.
        std::vector<void*> progs;
        for (void* p = obj_next(nullptr, nullptr, OBJ_PROGRAM, nullptr); p; p = obj_next(p, nullptr, OBJ_PROGRAM, nullptr))
            progs.push_back(p);
        int64_t total = 0;
        // With the strict comparison below, a family used at the current count is not chosen.
        int32_t oldest = cmd_counter;
        void* candidate = nullptr;
        for (void* p : progs) {
            const prog_rec* r = rec(p);
            if (!r->ado_stamp) continue;
            // Subprograms add to the total although only main programs can be chosen.
            total += obj_size(p);
            if (r->scope[0]) continue;  // dropped with its main program
            // A main program goes with its subprograms: the family's latest
            // use is its age, and a running member keeps them all.
            family f = family_of(obj_name(p), progs);
            if (!f.running && f.stamp < oldest) {
                candidate = p;
                oldest = f.stamp;
            }
        }
        // Stops when the total is under the limit, when nothing can be dropped, or when the oldest
        // candidate belongs to the load to keep.
        if (total < limit || !candidate || rec(candidate)->ado_stamp == keep) return;
        if (!prog_drop(std::string(obj_name(candidate)).c_str())) return;
    }
}

void prog_discard_all()
{
    // The walk cannot continue from an object that was just dropped, so it starts over after each
    // success. A refused drop moves on to the next object, and the loop ends with a pass that
    // drops nothing.
    for (bool again = true; again;) {
        again = false;
        for (void* p = obj_next(nullptr, nullptr, OBJ_PROGRAM, nullptr); p; p = obj_next(p, nullptr, OBJ_PROGRAM, nullptr)) {
            const prog_rec* r = rec(p);
            if (!r->ado_stamp || r->running || r->scope[0]) continue;
            if (prog_drop(std::string(obj_name(p)).c_str())) {
                again = true;
                break;
            }
        }
    }
}
