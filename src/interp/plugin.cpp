/*
 * Loads shared libraries as named plug-in objects and runs their entry points, which reach the
 * dataset, scalars, macros and input through one shared table of callbacks. Loading opens the
 * library, passes the table to its pginit and stores the handle in an object; later calls look the
 * wanted symbol up in that handle. The callbacks learn which command they serve from call_block,
 * which each command sets before plugin_call and puts back afterwards, so that a call made from
 * within another leaves the outer one's view unchanged.
 */
#include "interp/plugin.h"

#include <dlfcn.h>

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
#include "interp/autoload.h"
#include "interp/cmd_ctx.h"
#include "interp/dispatch.h"
#include "interp/iftest.h"
#include "interp/input.h"
#include "interp/macro.h"
#include "interp/plugin_api.h"
#include "interp/program.h"
#include "interp/scalars.h"
#include "interp/searchpath.h"
#include "interp/syn_cmd_spec.h"
#include "interp/syntax.h"

// A named namespace: the interpreter is compiled in batches of files, where
// anonymous namespaces of different files meet.
namespace plugin_impl {

// ---- The callbacks ----------------------------------------------------------------------

// What the callbacks of the running entry point see: the parse of its
// command line, or none (an empty varlist and the whole dataset).
const syn_block* call_block = nullptr;

void cb_display(const char* text)
{
    if (text) out_text(text);
}

void cb_error(const char* text)
{
    if (!text) return;
    out_level_scope level(OUT_ERROR);
    out_text(text);
}

// A count of 0 also shuts off data access, because numeric_var refuses every k above it.
int32_t cb_nvars() { return call_block && call_block->has_vl ? call_block->vl_n : 0; }
int32_t cb_in_first() { return call_block && call_block->has_in ? call_block->in_first : 1; }
int32_t cb_in_last()
{
    // ds_N is read at the time of the call, so the default range follows the current dataset. When
    // that is empty the range is 1 to 0, and a loop over it does nothing.
    return call_block && call_block->has_in ? call_block->in_last : static_cast<int32_t>(ds_N);
}
int32_t cb_if_true(int32_t obs)
{
    // An observation outside the dataset counts as not selected rather than as an error, and the
    // condition is never evaluated for it.
    if (obs < 1 || static_cast<uint32_t>(obs) > ds_N) return 0;
    return call_block ? util_if_true_in(call_block, obs) : 1;
}

// The dataset variable of the k-th name of the varlist, or 0.
uint32_t numeric_var(int32_t k, int32_t obs)
{
    // k and obs both count from 1. The test against cb_nvars also protects the next line: it can
    // pass only when call_block is set and has a varlist.
    if (k < 1 || k > cb_nvars() || obs < 1 || static_cast<uint32_t>(obs) > ds_N) return 0;
    int32_t v = call_block->vl_vr[k - 1];
    // The variable number is checked against the present dataset before it indexes the types,
    // which count from 0. String variables give 0 too, so the numeric reads and writes never touch
    // them.
    if (v < 1 || static_cast<uint32_t>(v) > ds_K || ds_is_string(ds_current->var.typ.p[v - 1])) return 0;
    return static_cast<uint32_t>(v);
}

int32_t cb_data_get(int32_t k, int32_t obs, double* value)
{
    uint32_t v = numeric_var(k, obs);
    if (!v || !value) return 198;
    *value = ds_get_num(ds_current, v, static_cast<uint32_t>(obs));
    return 0;
}

int32_t cb_data_put(int32_t k, int32_t obs, double value)
{
    uint32_t v = numeric_var(k, obs);
    if (!v) return 198;
    ds_set_num(ds_current, v, static_cast<uint32_t>(obs), value);
    return 0;
}

int32_t cb_scalar_get(const char* name, double* value)
{
    if (!name || !value) return 198;
    // Any failure of the lookup is reported to the plug-in as 111.
    return scalar_get(name, value, 0) ? 111 : 0;
}

int32_t cb_scalar_set(const char* name, double value)
{
    if (!name) return 198;
    return scalar_set(name, &value);
}

int32_t cb_macro_get(const char* name, char* dst, int32_t size)
{
    if (!name || !dst || size < 1) return 198;
    // The "_" prefix is the stored form of a local, so plug-ins name locals without it.
    const char* v = mac_find(("_" + std::string(name)).c_str());
    if (!v) {
        // An undefined macro also leaves an empty string, so dst is usable even when the code is
        // ignored.
        dst[0] = 0;
        return 111;
    }
    str_lcopy(dst, v, static_cast<size_t>(size));
    return 0;
}

int32_t cb_macro_set(const char* name, const char* value)
{
    if (!name || !value) return 198;
    char stored[260];
    // With at most 31 characters, the prefix and the NUL, the stored name takes no more than 33
    // bytes and is never cut by snprintf.
    if (strlen(name) > 31) return 198;
    snprintf(stored, sizeof stored, "_%s", name);
    return mac_set(stored, value);
}

// The result is 1 for an empty line or no input and 0 when buffer holds text.
int32_t cb_input_line(char* buffer, int32_t size) { return plugin_input_line(buffer, size, 0) ? 1 : 0; }

int32_t cb_poll_break()
{
    // Events are processed first so that a Break pressed during a long computation shows up in the
    // flag. The flag is only read here, leaving it for the interpreter to act on.
    util_poll_events();
    return break_flag != 0;
}

int32_t cb_is_missing(double x) { return mv_is_missing(x) ? 1 : 0; }

// The table whose address every plug-in receives from pginit; plugin_call
// fills it before each call.
orvel_plugin_api callbacks;

// The table is a single writable object whose address stays with every loaded plug-in. Filling it
// again before each call puts back any slot that was overwritten. A field added to the table needs
// its line here.
void fill_callbacks()
{
    callbacks.display = cb_display;
    callbacks.error = cb_error;
    callbacks.nvars = cb_nvars;
    callbacks.in_first = cb_in_first;
    callbacks.in_last = cb_in_last;
    callbacks.if_true = cb_if_true;
    callbacks.data_get = cb_data_get;
    callbacks.data_put = cb_data_put;
    callbacks.scalar_get = cb_scalar_get;
    callbacks.scalar_set = cb_scalar_set;
    callbacks.macro_get = cb_macro_get;
    callbacks.macro_set = cb_macro_set;
    callbacks.input_line = cb_input_line;
    callbacks.poll_break = cb_poll_break;
    callbacks.missing = MV_SYS;
    callbacks.is_missing = cb_is_missing;
}

// ---- Loading ------------------------------------------------------------------------------

// Closes a loaded library unless it has been handed over.
struct library {
    void* handle = nullptr;
    ~library()
    {
        if (handle) dlclose(handle);
    }
    void* release()
    {
        void* h = handle;
        handle = nullptr;
        return h;
    }
};

// A lookup by name can yield a plug-in or an ordinary program, and the two record types each have
// their own scope field, so the kind must be known before the cast.
const char* scope_of(const void* p)
{
    return obj_kind_of(p) == OBJ_PLUGIN ? static_cast<const plugin_rec*>(p)->scope
                                        : static_cast<const prog_rec*>(p)->scope;
}

int32_t version_error(int major, int minor)
{
    out_level_scope level(OUT_ERROR);
    out_textf("plugin interface version is %d.%d.\n", major, minor);
    out_textf("This Orvel only understands plugin interfaces up to %d.%d.\n", PLUGIN_IFACE_MAJOR, PLUGIN_IFACE_MINOR);
    return 9997;
}

// ---- plugin call's arguments -------------------------------------------------------------------

// The text of the option that begins at p: a quoted string's content, else
// the word and the parenthesised part right after it.
std::string option_text(const char* p)
{
    while (*p == ' ') ++p;
    int open = 0;
    if (*p == '"') {
        const char* end = tok_quote_end(p, &open);
        // end lies just past the closing quote. For "ab" it is 4 characters after p, and taking
        // off the two quotes leaves 2; an unclosed string has only the opening quote to take off.
        return std::string(p + 1, static_cast<size_t>(end - p - (open ? 1 : 2)));
    }
    if (p[0] == '`' && p[1] == '"') {
        const char* end = tok_compound_end(p, &open);
        if (open) return std::string(p + 2);
        // Four characters are delimiters here, two at each end.
        return std::string(p + 2, static_cast<size_t>(end - p - 4));
    }
    const char* q = p;
    while (*q && *q != ' ' && *q != ',' && *q != '(') ++q;
    // Only a parenthesis directly after the word belongs to it: by(a b) is one text, blanks
    // included, while by (a) yields just by. Without a matching close the rest of the line is
    // taken.
    if (*q == '(') {
        const char* end = tok_bracket_end(q, &open, 0);
        q = end ? end : q + strlen(q);
    }
    return std::string(p, static_cast<size_t>(q - p));
}

}  // namespace plugin_impl

int32_t prog_load_plugin(const char* name, int ret_class, const char* file)
{
    using namespace plugin_impl;
    std::string fname = file ? file : std::string(name) + ".plugin";
    if (fname.size() > sizeof(plugin_rec::path) - 1) return err_rc(198);
    const char* scope = prog_def_scope();
    // The lookup may return a definition visible from another scope. Only one in the very same
    // scope is a clash; a name found elsewhere may be defined again here.
    if (void* old = prog_find(name, scope, 3))
        if (strcmp(scope_of(old), scope) == 0) return prog_err_defined(name);

    // Only a file on this machine is loaded: a URL is not a file here.
    if (prog_is_url(fname.c_str())) return file_error(601, fname.c_str());
    char path[PATH_MAX_ORVEL];
    bool found;
    // An absolute path is used as it stands. Other names are first searched for literally, and
    // path_find_ado is tried only if that finds nothing.
    if (fname[0] == '/') {
        str_lcopy(path, fname.c_str(), sizeof path);
        found = file_exists(path) != 0;
    } else {
        found = path_find_ado_literal(fname.c_str(), nullptr, path) || path_find_ado(fname.c_str(), nullptr, 1, path);
    }
    if (!found) return file_error(601, fname.c_str());
    // The refusal must come before dlopen, because opening a library already runs its
    // initialisation code. A file that is not found still gives 601, as the search comes first.
    if (sandbox_on()) return file_error(603, path);  // no outside code runs in a harness

    // dlopen looks a name without "/" up in the system's library folders.
    std::string load_path = strchr(path, '/') ? std::string(path) : "./" + std::string(path);
    library lib;
    // With lazy binding, a function the library lacks does not stop the load; it fails only when
    // first called. From here on, every early return closes the library through lib.
    lib.handle = dlopen(load_path.c_str(), RTLD_LAZY);
    if (!lib.handle) {
        out_level_scope level(OUT_ERROR);
        if (const char* e = dlerror()) {
            out_text(e);
            out_newline();
        }
        out_text("Could not load plugin: ");
        out_text(path);
        out_newline();
        return 9999;
    }
    using init_fn = int32_t (*)(orvel_plugin_api*);
    // Clears any older message, so that a non-null dlerror after dlsym belongs to this lookup.
    dlerror();
    auto init = reinterpret_cast<init_fn>(dlsym(lib.handle, "pginit"));
    if (!init || dlerror()) return 9998;
    fill_callbacks();
    uint32_t v = static_cast<uint32_t>(init(&callbacks));
    // pginit packs the interface version into one number, major in the low 16 bits and minor in
    // the high 16: 0x00020001 is version 1.2. Only the major number decides acceptance.
    int16_t major = static_cast<int16_t>(v & 0xffff), minor = static_cast<int16_t>(v >> 16);
    if (major > PLUGIN_IFACE_MAJOR) return version_error(major, minor);
    // The object is created only after pginit has run and its version is accepted, so a failed
    // load leaves no plug-in under this name.
    void* p = obj_new(name, OBJ_PLUGIN, 0, sizeof(plugin_rec));
    if (!p) return 950;
    plugin_rec* r = static_cast<plugin_rec*>(p);
    memset(r, 0, sizeof *r);
    r->ado_stamp = prog_load_stamp;
    r->last_use = cmd_counter;
    // Ownership passes to the record only now that it exists; had obj_new failed, lib would still
    // have closed the library.
    r->lib = lib.release();
    r->iface_major = major;
    r->iface_minor = minor;
    r->ret_class = static_cast<uint8_t>(ret_class ? ret_class : 1);
    str_lcopy(r->path, path, sizeof r->path);
    // The memset left scope empty, and it stays so when the plug-in bears the name of the scope it
    // is loaded from.
    if (strcmp(scope, name) != 0) str_lcopy(r->scope, scope, sizeof r->scope);
    return 0;
}

int32_t plugin_call(const plugin_rec& rec, int mode, const char* entry, int32_t argc, char** argv)
{
    using namespace plugin_impl;
    // The version is tested again at each call, this time with a lower bound as well.
    if (rec.iface_major < 1 || rec.iface_major > PLUGIN_IFACE_MAJOR) return version_error(rec.iface_major, rec.iface_minor);
    if (!rec.lib) return 9999;
    // Two modes have fixed symbols, and entry is used only for the remaining one. A missing or
    // empty entry name ends in 9998 before any lookup.
    const char* symbol = mode == PLUGIN_ARGS ? "pgcall" : mode == PLUGIN_MAIN ? "pgmain" : entry;
    if (!symbol || !*symbol) return 9998;
    dlerror();
    void* f = dlsym(rec.lib, symbol);
    if (!f || dlerror()) return 9998;
    fill_callbacks();
    // Only pgcall receives arguments. The casts cannot be checked, so the library must define its
    // functions with exactly these signatures.
    if (mode == PLUGIN_ARGS) return reinterpret_cast<int32_t (*)(int32_t, char**)>(f)(argc, argv);
    return reinterpret_cast<int32_t (*)()>(f)();
}

bool plugin_input_line(char* buffer, int32_t size, int mode)
{
    using namespace plugin_impl;
    if (!buffer || size < 1) return true;
    // The line reader reads into the command line, which still holds the
    // plug-in's own command: keep it for the executor.
    std::string saved(cmd_line ? cmd_line : "");
    // The order matters: the new line lands in cmd_line, is copied out to buffer, and only then is
    // the saved command put back. A count of 0 or less gives an empty buffer.
    int n = input_read_command(cmd_line_max, 0, 1, mode);
    str_lcopy(buffer, n > 0 ? cmd_line : "", static_cast<size_t>(size));
    if (cmd_line) memcpy(cmd_line, saved.c_str(), saved.size() + 1);
    // True means that no text came, so a caller cannot tell an empty line from the end of input.
    return buffer[0] == 0;
}

int32_t cmd_plugin_call(cmd_ctx& ctx)
{
    using namespace plugin_impl;
    std::string name = tok_next(&ctx.cur, tok_delims_std);
    void* p = name.empty() ? nullptr : prog_find(name.c_str(), prog_scope_name, 2);
    if (!p) return err_rc(199);
    // Copied by value so that the steps below, parsing included, do not depend on the object
    // staying in place.
    const plugin_rec rec = *static_cast<const plugin_rec*>(p);

    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec line_spec{.weights = SYN_REFUSED, .exp = SYN_REFUSED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, line_spec)) return rc;

    if (b.opt_n > PLUGIN_MAX_ARGS) return err_rc(1003);
    std::vector<std::string> args;
    size_t bytes = 0;
    for (int32_t i = 0; i < b.opt_n; ++i) {
        std::string t = option_text(b.opt_at[i]);
        str_trim(t.data());
        // The trim works on the characters in place and does not change the string's size, so the
        // size is set again from the NUL. The byte count and argv then agree on the length.
        t.resize(strlen(t.c_str()));
        // Each argument is charged with its NUL: the options a and bc cost 2 + 3 = 5 bytes.
        bytes += t.size() + 1;
        args.push_back(std::move(t));
    }
    if (bytes > static_cast<size_t>(PLUGIN_ARGS_BYTES)) {
        out_level_scope level(OUT_ERROR);
        out_text("options too long\n");
        return 1003;
    }
    std::vector<char*> argv;
    // Pointers are taken only once args is complete, since adding a string can move the earlier
    // ones. The closing null pointer is not counted in argc.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const syn_block* saved = call_block;
    // From here the callbacks see this command's varlist, if and in; b belongs to ctx and so
    // outlives the call.
    call_block = &b;
    int32_t rc = plugin_call(rec, PLUGIN_ARGS, nullptr, static_cast<int32_t>(args.size()), argv.data());
    call_block = saved;
    return rc;
}

int32_t plugin_run_named(void* prog)
{
    using namespace plugin_impl;
    const plugin_rec rec = *static_cast<const plugin_rec*>(prog);
    const syn_block* saved = call_block;
    // Clearing the pointer matters when this runs inside another plug-in call: the callbacks would
    // otherwise answer with the outer command's varlist and range.
    call_block = nullptr;
    int32_t rc = plugin_call(rec, PLUGIN_MAIN, nullptr, 0, nullptr);
    call_block = saved;
    return rc;
}

int32_t cmd_plugin(cmd_ctx& ctx)
{
    using namespace plugin_impl;
    // Each token is copied into a string before the next one is read from the cursor.
    std::string sub = tok_next(&ctx.cur, tok_delims_std);
    if (tok_abbrev_match(sub.c_str(), "call", 4)) return cmd_plugin_call(ctx);
    if (!tok_abbrev_match(sub.c_str(), "xeq", 3)) return err_rc(198);
    std::string name = tok_next(&ctx.cur, tok_delims_std);
    void* p = name.empty() ? nullptr : prog_find(name.c_str(), prog_scope_name, 2);
    if (!p) return err_rc(199);
    const plugin_rec rec = *static_cast<const plugin_rec*>(p);
    std::string entry = tok_next(&ctx.cur, tok_delims_std);
    const syn_block* saved = call_block;
    // As in plugin_run_named, a named entry point has no parsed command, so its callbacks report
    // no variables and the whole dataset.
    call_block = nullptr;
    int32_t rc = plugin_call(rec, PLUGIN_XEQ, entry.c_str(), 0, nullptr);
    call_block = saved;
    return rc;
}
