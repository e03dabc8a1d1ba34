/*
 * Finds a shared library, loads it and registers it as a program, then runs its entry points for
 * the plugin command or for a typed program name. Loading ends in a plugin_rec that holds the
 * dlopen handle, and the commands look that record up by name and copy it. The three ways to run a
 * plug-in meet in plugin_call, which publishes the command's parse, cursor and plain-value line in
 * globals, calls interp_hooks.plugin_invoke and puts the earlier values back. plugin_line_if_true
 * and plugin_line_token read those globals, so their answers belong to whichever entry point is
 * running.
 */
#include "interp/plugin/plugin.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/file_errors.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/sandbox.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/autoload.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/hooks.h"
#include "interp/expr/iftest.h"
#include "interp/exec/input.h"
#include "interp/macro/macro.h"
#include "interp/plugin/plugin_api.h"
#include "interp/exec/program.h"
#include "interp/exec/scalars.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

// A named namespace: the interpreter is compiled in batches of files, where
// anonymous namespaces of different files meet.
namespace plugin_impl {

// ---- The table and its context ---------------------------------------------------------

// ---- Loading ------------------------------------------------------------------------------

// Closes a loaded library unless it has been handed over.
struct library {
    void* handle = nullptr;
    ~library()
    {
        if (handle) dlclose(handle);
    }
    // After this the destructor finds null and leaves the library open; the caller owns the
    // handle.
    void* release()
    {
        void* h = handle;
        handle = nullptr;
        return h;
    }
};

// The two record types each have their own scope field, so the object's kind must be tested before
// the cast.
const char* scope_of(const void* p)
{
    return obj_kind_of(p) == OBJ_PLUGIN ? static_cast<const plugin_rec*>(p)->scope
                                        : static_cast<const prog_rec*>(p)->scope;
}


// ---- plugin call's arguments -------------------------------------------------------------------

// The text of the option that begins at p: a quoted string's content, else
// the word and the parenthesised part right after it.
std::string option_text(const char* p)
{
    while (*p == ' ') ++p;
    int open = 0;
    if (*p == '"') {
        // end lies just past the closing quote, or at the end of the text when open is set. For
        // "abc" it is p + 5, and 5 - 2 leaves the 3 characters inside; unclosed, it is p + 4 and
        // only the opening quote is taken off.
        const char* end = tok_quote_end(p, &open);
        return std::string(p + 1, static_cast<size_t>(end - p - (open ? 1 : 2)));
    }
    if (p[0] == '`' && p[1] == '"') {
        const char* end = tok_compound_end(p, &open);
        if (open) return std::string(p + 2);
        // Two delimiter characters on each side: `"abc"' is 7 long, and 7 - 4 gives 3.
        return std::string(p + 2, static_cast<size_t>(end - p - 4));
    }
    const char* q = p;
    while (*q && *q != ' ' && *q != ',' && *q != '(') ++q;
    if (*q == '(') {
        const char* end = tok_bracket_end(q, &open, 0);
        // A parenthesis that never closes takes the rest of the text. With a closed one, knots(1
        // 2) stays one argument, its inner space included.
        q = end ? end : q + strlen(q);
    }
    return std::string(p, static_cast<size_t>(q - p));
}

}  // namespace plugin_impl

plugin_api plugin_table;
plugin_line plugin_call_line;

namespace plugin_impl {
// The parse and the cursor of the running entry point's command.
const syn_block* call_block = nullptr;
tok_cursor* call_cursor = nullptr;
}  // namespace plugin_impl

int plugin_line_if_true(int32_t obs)
{
    using namespace plugin_impl;
    // Without a parsed line every obs passes, even one outside the dataset; the range test below
    // applies only when there is a block.
    if (!call_block) return 1;
    if (obs < 1 || static_cast<uint32_t>(obs) > ds_N) return 0;
    return util_if_true_in(call_block, obs) ? 1 : 0;
}

const char* plugin_line_token(const char* set)
{
    using namespace plugin_impl;
    if (!call_cursor) return "";
    const char* t = tok_next(call_cursor, set);
    // Callers get an empty string in place of null, so they need no null test.
    return t ? t : "";
}

int32_t plugin_version_error(int32_t major, int32_t minor)
{
    out_level_scope level(OUT_ERROR);
    out_textf("plugin interface version is %d.%d.\n", static_cast<int>(major), static_cast<int>(minor));
    out_textf("This Orvel only understands plugin interfaces up to %d.%d.\n", PLUGIN_IFACE_MAJOR, PLUGIN_IFACE_MINOR);
    return 9997;
}

void* plugin_open(const char* path)
{
    // Lazy binding puts off resolving functions until their first call, so a missing one may not
    // show up here.
    void* h = dlopen(path, RTLD_LAZY);
    if (!h)
        if (const char* e = dlerror()) {
            out_text(e);
            out_newline();
        }
    return h;
}

void* plugin_sym(void* handle, const char* name)
{
    // Clears any older error. A symbol's address may itself be null, so success is judged by
    // dlerror after the lookup, and a stale message would make a good lookup look failed.
    dlerror();
    void* f = dlsym(handle, name);
    return dlerror() ? nullptr : f;
}

int32_t prog_load_plugin(const char* name, int ret_class, const char* file)
{
    using namespace plugin_impl;
    std::string fname = file ? file : std::string(name) + ".plugin";
    if (fname.size() > sizeof(plugin_rec::path) - 1) return err_rc(198);
    const char* scope = prog_def_scope();
    // Only a program of the same scope blocks the definition; one found in another scope does not.
    if (void* old = prog_find(name, scope, 3))
        if (strcmp(scope_of(old), scope) == 0) return prog_err_defined(name);

    // Only a file on this machine is loaded: a URL is not a file here.
    if (prog_is_url(fname.c_str())) return file_error(601, fname.c_str());
    char path[PATH_MAX_ORVEL];
    bool found;
    if (fname[0] == '/') {
        str_lcopy(path, fname.c_str(), sizeof path);
        found = file_exists(path) != 0;
    } else {
        found = path_find_ado_literal(fname.c_str(), nullptr, path) || path_find_ado(fname.c_str(), nullptr, 1, path);
    }
    if (!found) return file_error(601, fname.c_str());
    // Tested after the lookup, so a missing file still gives 601 and only an existing one gives
    // 603.
    if (sandbox_on()) return file_error(603, path);  // no outside code runs in a harness

    // dlopen looks a name without "/" up in the system's library folders.
    std::string load_path = strchr(path, '/') ? std::string(path) : "./" + std::string(path);
    // From here on an early return closes the library through the destructor, until release()
    // below.
    library lib;
    {
        // The error level ends with this block, before pginit runs.
        out_level_scope level(OUT_ERROR);
        // The loader would wait for ever on a FIFO and read a device: only
        // a regular file is loaded.
        struct stat sb {};
        // stat follows symbolic links, so a link to a regular file is accepted.
        const bool known = stat(load_path.c_str(), &sb) == 0;
        if (known && S_ISDIR(sb.st_mode)) {
            file_error_msg(load_path.c_str(), "is a directory");
            return 603;
        }
        if (!known || !S_ISREG(sb.st_mode)) {
            out_text((load_path + ": not a regular file\n").c_str());
            out_text("Could not load plugin: ");
            out_text(path);
            out_newline();
            return 9999;
        }
        lib.handle = plugin_open(load_path.c_str());
        // plugin_open has already printed the loader's own text; this adds which file it was.
        if (!lib.handle) {
            out_text("Could not load plugin: ");
            out_text(path);
            out_newline();
            return 9999;
        }
    }
    using init_fn = int32_t (*)(plugin_api*);
    auto init = reinterpret_cast<init_fn>(plugin_sym(lib.handle, "pginit"));
    if (!init) return 9998;
    uint32_t v = static_cast<uint32_t>(init(&plugin_table));
    // Unpacks the version: 0x00010003 gives major 3, minor 1. Only the major number is compared,
    // so 3.1 is accepted and 4.0 refused.
    int16_t major = static_cast<int16_t>(v & 0xffff), minor = static_cast<int16_t>(v >> 16);
    if (major > PLUGIN_IFACE_MAJOR) return plugin_version_error(major, minor);
    // The record is made only once the version is accepted, so a refusal leaves nothing to
    // unregister.
    void* p = obj_new(name, OBJ_PLUGIN, 0, sizeof(plugin_rec));
    if (!p) return 950;
    plugin_rec* r = static_cast<plugin_rec*>(p);
    memset(r, 0, sizeof *r);
    r->ado_stamp = prog_load_stamp;
    r->last_use = cmd_counter;
    // Ownership passes to the record. No failure return may follow this line, since the destructor
    // would no longer close the library.
    r->lib = lib.release();
    r->iface_major = major;
    r->iface_minor = minor;
    r->ret_class = static_cast<uint8_t>(ret_class ? ret_class : 1);
    str_lcopy(r->path, path, sizeof r->path);
    // A scope equal to the program's own name is not stored; the field stays empty from the
    // memset.
    if (strcmp(scope, name) != 0) str_lcopy(r->scope, scope, sizeof r->scope);
    return 0;
}

int32_t plugin_call(const plugin_rec& rec, int kind, const syn_block* block, tok_cursor* cur, int32_t argc,
                    char** argv)
{
    using namespace plugin_impl;
    // Leaves before the globals are touched, so there is nothing to restore.
    if (!interp_hooks.plugin_invoke) return 9999;
    // Each call sees its own line; whatever ran before gets its own back.
    const syn_block* saved_block = call_block;
    tok_cursor* saved_cursor = call_cursor;
    const plugin_line saved_line = plugin_call_line;
    call_block = block;
    call_cursor = cur;
    // Starts from the defaults, so a call without a varlist or range cannot inherit those of an
    // outer call.
    plugin_line line;
    if (block && block->has_vl) {
        // Borrowed, not copied: block must stay alive until plugin_invoke returns.
        line.vars = block->vl_vr;
        line.nvars = block->vl_n;
    }
    if (block && block->has_in) {
        line.has_in = true;
        line.in_first = block->in_first;
        line.in_last = block->in_last;
    }
    plugin_call_line = line;
    int32_t rc = interp_hooks.plugin_invoke(rec, kind, argc, argv);
    call_block = saved_block;
    call_cursor = saved_cursor;
    plugin_call_line = saved_line;
    return rc;
}

bool plugin_input_line(char* buffer, int32_t size, int mode)
{
    using namespace plugin_impl;
    // With no room even for the NUL, the line counts as empty and no input is read.
    if (!buffer || size < 1) return true;
    // The line reader reads into the command line, which still holds the
    // plug-in's own command: keep it for the executor.
    std::string saved(cmd_line ? cmd_line : "");
    int n = input_read_command(cmd_line_max, 0, 1, mode);
    str_lcopy(buffer, n > 0 ? cmd_line : "", static_cast<size_t>(size));
    // Written back in place with its NUL, so positions in the command line mean the same text as
    // before the read.
    if (cmd_line) memcpy(cmd_line, saved.c_str(), saved.size() + 1);
    return buffer[0] == 0;
}

int32_t cmd_plugin_call(cmd_ctx& ctx)
{
    using namespace plugin_impl;
    std::string name = tok_next(&ctx.cur, tok_delims_std);
    void* p = name.empty() ? nullptr : prog_find(name.c_str(), prog_scope_name, 2);
    if (!p) return err_rc(199);
    const plugin_rec rec = *static_cast<const plugin_rec*>(p);

    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec line_spec{.weights = SYN_REFUSED, .exp = SYN_REFUSED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, line_spec)) return rc;

    // Checked before any text is built: 49 options pass, 50 give 1003.
    if (b.opt_n > PLUGIN_MAX_ARGS) return err_rc(1003);
    std::vector<std::string> args;
    size_t bytes = 0;
    for (int32_t i = 0; i < b.opt_n; ++i) {
        std::string t = option_text(b.opt_at[i]);
        str_trim(t.data());
        // str_trim shortens the text in place without the string knowing; resizing to the NUL
        // keeps the byte count below right.
        t.resize(strlen(t.c_str()));
        // The NUL counts too: a, bc and def add up to 2 + 3 + 4 = 9 bytes.
        bytes += t.size() + 1;
        args.push_back(std::move(t));
    }
    if (bytes > static_cast<size_t>(PLUGIN_ARGS_BYTES)) {
        out_level_scope level(OUT_ERROR);
        out_text("options too long\n");
        return 1003;
    }
    std::vector<char*> argv;
    // Pointers are taken only after args is complete. A push_back that regrows the vector moves
    // the strings, and short ones keep their characters inside the string object.
    for (std::string& a : args) argv.push_back(a.data());
    // Null ends the array as in main's argv; argc does not count it.
    argv.push_back(nullptr);

    // The texts and the pointer array live in this frame, so they are valid only until the entry
    // point returns.
    return plugin_call(rec, PLUGIN_ARGS, &b, &ctx.cur, static_cast<int32_t>(args.size()), argv.data());
}

int32_t plugin_run_named(void* prog, tok_cursor* cur)
{
    const plugin_rec rec = *static_cast<const plugin_rec*>(prog);
    // No block is passed, so the plug-in sees an empty varlist and a condition that holds
    // everywhere.
    return plugin_call(rec, PLUGIN_MAIN, nullptr, cur, 0, nullptr);
}

int32_t cmd_plugin_xeq(cmd_ctx& ctx)
{
    std::string name = tok_next(&ctx.cur, tok_delims_std);
    void* p = name.empty() ? nullptr : prog_find(name.c_str(), prog_scope_name, 2);
    if (!p) return err_rc(199);
    const plugin_rec rec = *static_cast<const plugin_rec*>(p);
    // The function's name is the next token, which the bridge reads.
    return plugin_call(rec, PLUGIN_XEQ, nullptr, &ctx.cur, 0, nullptr);
}

int32_t cmd_plugin(cmd_ctx& ctx)
{
    // Taking the sub-command leaves the cursor at the plug-in's name, which both handlers read
    // first.
    std::string sub = tok_next(&ctx.cur, tok_delims_std);
    if (tok_abbrev_match(sub.c_str(), "call", 4)) return cmd_plugin_call(ctx);
    if (tok_abbrev_match(sub.c_str(), "xeq", 3)) return cmd_plugin_xeq(ctx);
    return err_rc(198);
}
