/*
 * Keeps user-defined programs as single objects in the object store and reads, finds, lists, drops
 * and marks them while they run. A definition goes from cmd_program through prog_define and its
 * option parser to prog_store, where body_reader collects compressed lines in a scratch buffer
 * that is then copied behind a header and an offset table. Scope ties helper programs to a main
 * program: lookups prefer an exact scope over a global name, and a drop takes the whole family.
 * prog_run_enter and prog_run_leave must be paired, since they stack the caller's settings and set
 * the running flag that blocks drops. Freeing an object has to go with prog_free_notify, because
 * the run stack holds plain record pointers.
 */
#include "interp/exec/program.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/prompt_number.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/exec/autoload.h"
#include "interp/exec/blocks.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/exec/exec_ctx.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/plugin/plugin.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

// While set, prog_store puts a version line before the body and marks the record as a class
// program. prog_define sets it for the span of one A.B definition.
uint8_t prog_class_mode = 0;
uint8_t prog_run_class = 0;
// The running program's scope if its record has a load stamp, otherwise empty.
char prog_namespace[129] = "";
uint8_t prog_run_byable = 0;

uint8_t interp_run_class() { return prog_run_class; }

namespace {

// The standard delimiters and ".", for reading A.B.
const std::string delims_dot = std::string(tok_delims_std) + ".";

// A definition in the form A.B makes A the scope of that definition.
const char* forced_scope = nullptr;

// One running program: its record and the settings it replaced.
struct run_frame {
    // Null when no program was found at entry, or once the record has been freed during the run.
    prog_rec* rec;
    std::string ns;  // prog_namespace of the caller
    // The flag as it stood before this run. When a program calls itself the inner frame holds 1,
    // so leaving the inner run keeps the outer one marked as running.
    uint8_t was_running;
    uint8_t ret_class;
    uint8_t byable;
};
// The innermost run is last.
std::vector<run_frame> run_stack;

prog_rec* rec_of(void* p) { return static_cast<prog_rec*>(p); }
const prog_rec* rec_of(const void* p) { return static_cast<const prog_rec*>(p); }
plugin_rec* plugin_of(void* p) { return static_cast<plugin_rec*>(p); }

// Programs and plugins keep their scope in different record layouts, so the object's kind must be
// tested before the payload is cast.
const char* scope_of(const void* p)
{
    return obj_kind_of(p) == OBJ_PLUGIN ? static_cast<const plugin_rec*>(p)->scope : rec_of(p)->scope;
}

bool running_of(const void* p) { return obj_kind_of(p) == OBJ_PROGRAM && rec_of(p)->running; }

}  // namespace

int32_t prog_err_defined(const char* name)
{
    out_level = OUT_ERROR;
    out_text("program ");
    out_ovtx("{bf}");
    out_text(name);
    out_ovtx("{sf}");
    out_text(" already defined\n");
    return 110;
}

namespace {

// "program [SCOPE.]NAME not found" (111).
int32_t err_prog_not_found(const char* scope, const char* name)
{
    out_level = OUT_ERROR;
    out_text("program ");
    out_ovtx("{bf}");
    if (scope && *scope) {
        out_text(scope);
        out_text(".");
    }
    out_text(name);
    out_ovtx("{sf} ");
    out_text("not found\n");
    return 111;
}

// The version as c(version) shows it: 14, 14.2, 9.25.
std::string version_text(int16_t v)
{
    // The number is the version times 100: 1400 gives 14, 1420 gives 14.2, 925 gives 9.25 and 1405
    // gives 14.05.
    char buf[32];
    if (v % 100 == 0) snprintf(buf, sizeof buf, "%d", v / 100);
    else if (v % 10 == 0) snprintf(buf, sizeof buf, "%d.%d", v / 100, (v % 100) / 10);
    else snprintf(buf, sizeof buf, "%d.%02d", v / 100, v % 100);
    return buf;
}

// Words after the first are not looked at, so "end program" closes a body as well.
bool first_word_is_end(const char* line)
{
    tok_cursor c;
    tok_init(&c, line);
    return strcmp(tok_next(&c, tok_delims_std), "end") == 0;
}

// Reads the body of a definition into a buffer of stored lines.
class body_reader {
public:
    // buf belongs to the caller and must hold PROG_MAX_BYTES. In brace mode first_line is the
    // body's opening line, handed over by the first call of next() instead of being read.
    body_reader(char* buf, const char* first_line, bool brace_mode)
        : buf_(buf), first_(first_line), brace_(brace_mode)
    {
    }
    // Appends a line as given (the implicit lines of class programs).
    int32_t add_raw(int indent, const char* text)
    {
        size_t len = strlen(text);
        // The 2 extra bytes are the indent byte in front and the closing zero: a text of 12
        // characters takes 14.
        if (count() >= PROG_MAX_LINES || used_ + static_cast<int32_t>(len) + 2 > PROG_MAX_BYTES) return -1000;
        offsets_.push_back(used_);
        buf_[used_] = static_cast<char>(indent);
        memcpy(buf_ + used_ + 1, text, len + 1);
        used_ += static_cast<int32_t>(len) + 2;
        return 0;
    }
    // The next body line: the bytes stored, 0 at the end of the body, or a
    // negative return code.
    int32_t next()
    {
        int32_t room = PROG_MAX_BYTES - used_;
        if (room < 2) return -1000;
        // Tested before reading, so the line that closes the last brace has already been stored by
        // the call before, and the line after it stays unread.
        if (brace_ && !first_ && balance_ <= 0) return 0;
        const char* line = cmd_line;
        if (first_) {
            line = first_;
            balance_ = prog_brace_balance(line);
            first_ = nullptr;
        } else {
            // Every line read has its number, the lines the reader passes
            // over too: the numbers count what was typed.
            prompt_number_scope numbers(count() + passed_ + 1, 1, false);
            const int ended = exec_next_line(1, 0);
            if (numbers.lines_read() > 1) passed_ += static_cast<int32_t>(numbers.lines_read() - 1);
            if (ended) {
                // The console's reader ends the prompt's line itself at the
                // end of its input; a do-file's does not.
                if (exec_current_reader()) {
                    uint8_t saved = out_set_level(OUT_TEXT);
                    out_newline();
                    out_level = saved;
                }
                // prog_store turns -1 into a plain return code 1 and any other negative value into
                // err_rc of its positive number, here 612.
                return break_flag ? -1 : -612;
            }
            if (brace_) balance_ += prog_brace_balance(cmd_line);
        }
        // In brace mode the braces close the body, not the word end, so an end there stops the
        // definition with return code 1.
        if (first_word_is_end(line)) return brace_ ? -1 : 0;
        if (count() >= PROG_MAX_LINES) return -1000;
        // A stored line takes at least 2 bytes (indent and zero), so even an empty text cannot be
        // mistaken for the 0 that means the end of the body.
        int32_t n = prog_compress_line(line, buf_ + used_, room);
        if (n < 0) return -1000;
        offsets_.push_back(used_);
        used_ += n;
        return n;
    }
    int32_t count() const { return static_cast<int32_t>(offsets_.size()); }
    int32_t used() const { return used_; }
    const std::vector<int32_t>& offsets() const { return offsets_; }

private:
    char* buf_;
    const char* first_;
    bool brace_;
    int balance_ = 0;
    int32_t passed_ = 0;  // lines read and not stored (empty, comments)
    int32_t used_ = 0;
    std::vector<int32_t> offsets_;
};

// A program defined in the current scope that a new definition of name
// would collide with, or null.
void* conflict_with(const char* name, const char* scope)
{
    // prog_find falls back to a global object, so the scope is compared again below. Defining sub
    // in scope foo is no collision with a global sub; defining foo in scope foo is one with the
    // global foo, because a main program is stored with an empty scope.
    void* p = prog_find(name, scope, 3);
    if (!p) return nullptr;
    const char* s = scope_of(p);
    if (obj_kind_of(p) == OBJ_PLUGIN) return strcmp(s, scope) == 0 ? p : nullptr;
    return strcmp(s, scope) == 0 || strcmp(name, scope) == 0 ? p : nullptr;
}

// The objects of a kind, newest first, as a list of payloads taken before
// any of them is freed.
std::vector<void*> all_of(int32_t kind)
{
    std::vector<void*> v;
    for (void* p = obj_next(nullptr, nullptr, kind, nullptr); p; p = obj_next(p, nullptr, kind, nullptr))
        v.push_back(p);
    return v;
}

void free_plugin(void* p)
{
    // The handle lives in the object, so the library is closed before the object is freed.
    if (void* lib = plugin_of(p)->lib) dlclose(lib);
    obj_free(p);
}

// Frees name and everything scoped under it, the matrix language's
// definitions of its ado-file included (the running test is done).
void drop_family(const char* name)
{
    std::string n = name;  // the name may live in an object about to go
    for (void* p : all_of(OBJ_PROGRAM))
        if (prog_in_family(p, n.c_str())) obj_free(p);
    for (void* p : all_of(OBJ_PLUGIN))
        if (prog_in_family(p, n.c_str())) free_plugin(p);
    // The hook is optional and may be null.
    if (discard_hooks.trelm_drop_namespace) discard_hooks.trelm_drop_namespace(n.c_str());
}

bool family_running(const char* name)
{
    for (void* p : all_of(OBJ_PROGRAM))
        if (rec_of(p)->running && prog_in_family(p, name)) return true;
    return false;
}

// ---- Listing ------------------------------------------------------------------

int32_t list_one(const void* p)
{
    char full[260];
    out_level = OUT_TEXT;
    out_newline();
    out_text(prog_full_name(p, full));
    // Indexed by ret_class as parse_define_options sets it: 1 rclass, 2 sclass, 3 eclass; the test
    // below keeps larger values out of the table.
    static const char* const classes[] = {"", ", rclass", ", sclass", ", eclass"};
    uint8_t rc = rec_of(p)->ret_class;
    out_text(rc < 4 ? classes[rc] : "");
    out_text(":\n");
    int32_t n = prog_line_count(p);
    for (int32_t k = 0; k < n; ++k) {
        const char* line = prog_line_text(p, k);
        out_level = OUT_RESULT;
        out_textf("%3d. ", k + 1);
        // The first byte of a stored line is its count of leading blanks, read as unsigned so that
        // counts above 127 do not turn negative. The text starts at the second byte.
        out_spaces(static_cast<unsigned char>(line[0]));
        out_text(line + 1);
        out_newline();
        if (break_flag) return 1;
    }
    return 0;
}

// The global program name, then everything scoped under it.
int32_t list_named(const char* name)
{
    // One list serves both passes, which is sound because listing frees nothing. The first pass
    // picks the program with an empty scope, the second those whose scope is name.
    std::vector<void*> progs = all_of(OBJ_PROGRAM);
    for (void* p : progs)
        if (!rec_of(p)->scope[0] && strcmp(obj_name(p), name) == 0)
            if (list_one(p)) return 1;
    for (void* p : progs)
        if (strcmp(rec_of(p)->scope, name) == 0)
            if (list_one(p)) return 1;
    return 0;
}

// A program name as written: NAME or SCOPE.NAME.
struct written_name {
    std::string scope, name;
};

// Reads the names after list or drop into out. "_all" alone gives an
// empty list with all set.
int32_t check_names(tok_cursor* cur, bool empty_ok, bool sub_ok, int kinds, std::vector<written_name>* out,
                    bool* all)
{
    *all = false;
    out->clear();
    std::string w = tok_next(cur, tok_delims_std);
    if (w == "_all") {
        const char* more = tok_next(cur, tok_delims_std);
        if (*more) return err_not_allowed(more);
        *all = true;
        return 0;
    }
    // With empty_ok an empty line returns 0 with no names and all false; prog_list then lists
    // everything, as it does for _all.
    if (w.empty()) return empty_ok ? 0 : err_required("name or _all");
    // All names are checked before the caller acts on any. If the second of two names to drop is
    // unknown, the first is not dropped either.
    for (; !w.empty(); w = tok_next(cur, tok_delims_std)) {
        written_name n;
        // Only the first dot splits: foo.sub gives scope foo and name sub. Further dots stay in
        // the name and are left to syn_check_name.
        size_t dot = w.find('.');
        if (dot == std::string::npos) {
            n.name = w;
        } else {
            n.scope = w.substr(0, dot);
            n.name = w.substr(dot + 1);
            if (int32_t rc = syn_check_name(n.scope.c_str(), 1)) return rc;
        }
        if (int32_t rc = syn_check_name(n.name.c_str(), 1)) return rc;
        if (!n.scope.empty() && !sub_ok) {
            out_level = OUT_ERROR;
            out_text("subprograms not allowed:  ");
            out_text((n.scope + "." + n.name).c_str());
            out_newline();
            return 198;
        }
        if (!prog_find(n.name.c_str(), n.scope.c_str(), kinds)) return err_prog_not_found(n.scope.c_str(), n.name.c_str());
        out->push_back(n);
    }
    return 0;
}

// ---- Options of a definition ---------------------------------------------------

// byable(): "" 0, recall 2, recall, header 2, recall, noheader 3, onecall 1.
int parse_byable(const char* text)
{
    tok_cursor c;
    tok_init(&c, text);
    std::string w = tok_next(&c, tok_delims_std);
    if (w.empty()) return 0;
    // Stays -1 until a complete form has been recognised, so an unknown word falls through to the
    // caller's error.
    int kind = -1;
    if (tok_abbrev_match(w.c_str(), "recall", 1)) {
        std::string sep = tok_next(&c, tok_delims_std);
        if (sep.empty()) {
            kind = 2;
        } else if (sep == ",") {
            std::string h = tok_next(&c, tok_delims_std);
            if (tok_abbrev_match(h.c_str(), "header", 3)) kind = 2;
            else if (tok_abbrev_match(h.c_str(), "noheader", 1)) kind = 3;
            // A word after a complete form makes the whole argument wrong: "recall, header x" ends
            // as -1, not 2.
            if (kind > 0 && *tok_next(&c, tok_delims_std)) kind = -1;
        }
    } else if (tok_abbrev_match(w.c_str(), "onecall", 1)) {
        if (!*tok_next(&c, tok_delims_std)) kind = 1;
    }
    return kind;
}

struct define_options {
    int ret_class = 0;
    int byable = 0;
    int sortpreserve = 0;
    char properties[PATH_MAX_ORVEL] = {};
    bool plugin = false;
    char using_file[PATH_MAX_ORVEL] = {};
};

int32_t parse_define_options(tok_cursor* cur, define_options* o)
{
    syn_local_block block;
    if (block.init_rc()) return block.init_rc();
    syn_block& b = *block.get();
    constexpr const syn_cmd_spec& line_spec = SYN_OPTIONS_ONLY;
    if (int32_t rc = syn_parse_as(cur, &b, line_spec)) return rc;
    tok_cursor oc;
    if (syn_opt_find(&b, &oc, "plugin", 4, 0)) {
        o->plugin = true;
        syn_opt_saving(&b, 5, o->using_file, 0);
        // The result is ignored: rclass is accepted beside plugin but leaves ret_class at 0.
        syn_opt_find(&b, &oc, "rclass", 1, 0);
        return syn_opts_leftover(&b);
    }
    // The first match ends the chain, so a second class option on the same line is not looked for
    // here and is left to syn_opts_leftover. nclass only confirms the default 0.
    if (syn_opt_find(&b, &oc, "rclass", 1, 0)) o->ret_class = 1;
    else if (syn_opt_find(&b, &oc, "eclass", 1, 0)) o->ret_class = 3;
    else if (syn_opt_find(&b, &oc, "sclass", 1, 0)) o->ret_class = 2;
    else if (syn_opt_find(&b, &oc, "return", 1, 0)) o->ret_class = 1;
    else syn_opt_find(&b, &oc, "nclass", 1, 0);

    // One buffer serves both byable() and properties(); the second overwrites the first, so
    // byable() must be parsed into its number before properties() is read.
    std::string buf(static_cast<size_t>(macrolen) + 1, '\0');
    char* text = buf.data();
    if (syn_opt_find(&b, &oc, "byable", 2, 1)) {
        // The whole argument, commas included, is read here.
        if (int32_t rc = syn_opt_arg_text(&oc, text)) return rc;
        o->byable = parse_byable(text);
        if (o->byable < 0) {
            out_level = OUT_ERROR;
            out_text("option byable() incorrectly specified\n");
            return 198;
        }
    }
    o->sortpreserve = syn_opt_find(&b, &oc, "sortpreserve", 4, 0) ? 1 : 0;
    if (syn_opt_find(&b, &oc, "properties", 4, 1)) {
        if (int32_t rc = syn_opt_arg_text(&oc, text)) return rc;
        tok_cursor pc;
        tok_init(&pc, text);
        int words = 0;
        // Each word must pass the name rule, and the 81st gives 198. The loop only checks; what
        // gets stored is the text as written, without its leading blanks.
        for (const char* w; *(w = tok_next(&pc, tok_delims_std));) {
            if (int32_t rc = syn_check_name(w, 1)) return rc;
            if (++words > 80) return err_rc(198);
        }
        str_lcopy(o->properties, str_skip_blanks(text), sizeof o->properties);
    }
    return syn_opts_leftover(&b);
}

}  // namespace

// ---- The record -------------------------------------------------------------------

int32_t prog_line_count(const void* prog) { return obj_user_length(prog); }

// The scope of an A.B definition comes first; then, while a file is being autoloaded, the current
// program scope; otherwise the definition is global.
const char* prog_def_scope()
{
    if (forced_scope) return forced_scope;
    return autoload_depth > 0 ? prog_scope_name : "";
}

// Packs a line as indent byte, text and zero, and returns the bytes used or -1 when room is short.
// Outside double quotes a run of blanks shrinks to one and trailing blanks go; inside quotes every
// blank stays. Two blanks followed by gen  x = "a  b" store indent 2 and gen x = "a  b", which is
// 14 characters, so 16 is returned.
int32_t prog_compress_line(const char* line, char* out, int32_t room)
{
    if (room < 2) return -1;
    int indent = 0;
    while (*line == ' ') {
        ++indent;
        ++line;
    }
    int32_t n = 0;
    out[n++] = static_cast<char>(indent & 0xff);
    bool quoted = false;
    for (const char* p = line; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        if (*p == ' ' && !quoted) {
            if (p[1] == ' ' || p[1] == 0) continue;  // a run keeps its last blank; a final one goes
        }
        // Keeps the last byte of room free for the closing zero.
        if (n + 1 >= room) return -1;
        out[n++] = *p;
    }
    if (n >= room) return -1;
    out[n++] = 0;
    return n;
}

// ---- Definition ---------------------------------------------------------------------

int32_t prog_store(const char* name, int ret_class, int byable, int sortpreserve, const char* properties,
                   const char* first_line)
{
    const char* scope = prog_def_scope();
    bool discard = false;
    if (void* old = conflict_with(name, scope)) {
        // Only a class program meeting an older class program gets past this test. Any other
        // collision returns 110 before a body line is read.
        if (!(prog_class_mode && obj_kind_of(old) == OBJ_PROGRAM && rec_of(old)->class_prog))
            return prog_err_defined(name);
        discard = true;  // a class program met again: read its body and keep the first
    }

    mac_scratch_scope scratch;
    // The body is gathered here first because the object's size is known only after the last line.
    char* buf = mac_scratch_alloc(PROG_MAX_BYTES);
    if (!buf) return 9710;
    // first_line has two meanings: outside class mode it opens a braced body, in class mode it is
    // the program's only line after the version line.
    bool brace = first_line && !prog_class_mode;
    body_reader body(buf, brace ? first_line : nullptr, brace);
    bool read_body = true;
    if (prog_class_mode) {
        body.add_raw(8, ("version " + version_text(set_version)).c_str());
        // A class message program is the version line and the line given.
        if (first_line) {
            if (body.add_raw(0, first_line)) return err_rc(1000);
            read_body = false;
        }
    }
    while (read_body) {
        int32_t r = body.next();
        if (r > 0) continue;
        if (r == 0) break;
        if (r == -1) return 1;
        return err_rc(-r);
    }
    // Returning only now means the repeated body has been consumed and its lines are not taken for
    // commands.
    if (discard) return 0;

    int32_t n = body.count();
    // The payload is the header, then n + 1 offsets of 4 bytes, then the line texts. Two lines
    // using 30 bytes together need PROG_HEADER + 12 + 30.
    int64_t size = PROG_HEADER + 4 * (static_cast<int64_t>(n) + 1) + body.used();
    void* p = obj_new(name, OBJ_PROGRAM, n, size);
    if (!p) return 950;
    prog_rec* r = rec_of(p);
    memset(r, 0, sizeof *r);
    // A nonzero stamp marks the program as loaded: prog_dir then shows its type, and
    // prog_run_enter gives it a namespace.
    r->ado_stamp = prog_load_stamp;
    r->last_use = cmd_counter;
    r->sortpreserve = static_cast<uint8_t>(sortpreserve);
    r->class_prog = prog_class_mode;
    r->ret_class = static_cast<uint8_t>(ret_class);
    r->byable = static_cast<uint8_t>(byable);
    r->version = set_version;
    // A program named like its scope is the main one and keeps the empty scope from memset. With
    // scope foo, foo is stored as global and its helper sub under foo; the family tests rely on
    // this.
    if (strcmp(scope, name) != 0) str_lcopy(r->scope, scope, sizeof r->scope);
    if (properties) str_lcopy(r->properties, str_skip_blanks(properties), sizeof r->properties);
    int32_t* off = prog_line_offsets(p);
    int32_t base = PROG_HEADER + 4 * (n + 1);
    // The reader's offsets count from the start of the buffer; adding base makes them count from
    // the payload.
    for (int32_t k = 0; k < n; ++k) off[k] = base + body.offsets()[static_cast<size_t>(k)];
    // The extra entry marks the end of the text, so a line's size is the next offset minus its
    // own. Lines of 14 and 16 bytes give base, base + 14 and base + 30.
    off[n] = base + body.used();
    memcpy(static_cast<char*>(p) + base, buf, static_cast<size_t>(body.used()));
    return 0;
}

int32_t prog_define(tok_cursor* c)
{
    tok_cursor& cur = *c;
    // Leading dots are skipped (a class program may be written .name).
    while (*cur.pos == ' ') ++cur.pos;
    while (*cur.pos == '.') ++cur.pos;
    bool scope_current = *prog_def_scope() != 0;
    // When a scope is already in force, ".", as a delimiter, is left out and the A.B form below is
    // not tried.
    std::string name = tok_next(&cur, scope_current ? tok_delims_std : delims_dot.c_str());
    if (name.empty()) return err_rc(198);
    // The name rule only: the class system's reserved words
    // (cls_check_reserved) are not checked for a program's name.
    if (int32_t rc = syn_check_name(name.c_str(), 1)) return rc;

    std::string scope;
    if (!scope_current && strcmp(tok_next(&cur, delims_dot.c_str()), ".") == 0) {
        std::string member = tok_next(&cur, tok_delims_std);
        if (member.empty()) return err_rc(198);
        if (int32_t rc = syn_check_name(member.c_str(), 1)) return rc;
        scope = name;
        name = member;
    } else if (!scope_current) {
        // The word read in search of "." belongs to the options, so it goes back.
        tok_unget(&cur);
    }

    define_options o;
    if (int32_t rc = parse_define_options(&cur, &o)) return rc;
    if (o.plugin) return prog_load_plugin(name.c_str(), 1, o.using_file[0] ? o.using_file : nullptr);

    if (scope.empty()) return prog_store(name.c_str(), o.ret_class, o.byable, o.sortpreserve, o.properties, nullptr);
    // A.B: a class program B of A; scope and class mode are put back after.
    uint8_t saved_mode = prog_class_mode;
    // Points into the local string above, so it must be cleared before this function returns.
    // prog_store reports failure by return code, which lets both restores below run in each case.
    forced_scope = scope.c_str();
    prog_class_mode = 1;
    int32_t rc = prog_store(name.c_str(), o.ret_class, o.byable, o.sortpreserve, o.properties, nullptr);
    forced_scope = nullptr;
    prog_class_mode = saved_mode;
    return rc;
}

int32_t cmd_program(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    tok_state saved;
    // The first word may be a subcommand or already the name of a new program. The position is
    // kept so that "program foo" can be read again as a definition.
    tok_state_save(cur, &saved);
    std::string w = tok_next(cur, tok_delims_std);
    if (tok_abbrev_match(w.c_str(), "dir", 2)) {
        const char* more = tok_next(cur, tok_delims_std);
        if (*more) return err_not_allowed(more);
        return prog_dir();
    }
    if (tok_abbrev_match(w.c_str(), "list", 1)) return prog_list(cur);
    // drop has to be written in full: "program dr" falls through and defines a program named dr.
    if (tok_abbrev_match(w.c_str(), "drop", 4)) return prog_drop_cmd(cur);
    if (!tok_abbrev_match(w.c_str(), "define", 2)) tok_state_restore(cur, &saved);
    return prog_define(cur);
}

// ---- Lookups ----------------------------------------------------------------------------

void* prog_find(const char* name, const char* scope, int kinds)
{
    if (!scope) scope = "";
    void* global = nullptr;
    for (int32_t kind : {static_cast<int32_t>(OBJ_PROGRAM), static_cast<int32_t>(OBJ_PLUGIN)}) {
        // Bit 1 of kinds asks for programs, bit 2 for plugins, 3 for both.
        if (!(kinds & (kind == OBJ_PROGRAM ? 1 : 2))) continue;
        for (void* p = obj_find_plain(name, kind); p; p = obj_find_next(p, kind)) {
            const char* s = scope_of(p);
            if (strcmp(s, scope) == 0) return p;
            // An exact scope match returns at once, while a global one is only remembered and the
            // search goes on. A plugin in the asked scope therefore wins over a global program of
            // that name; between two globals the program wins.
            if (!*s && !global) global = p;
        }
    }
    return global;
}

void* prog_find_scoped(const char* name, const char* scope, int* found)
{
    if (!scope) scope = "";
    // A name equal to its scope means the main program, which is stored with an empty scope.
    if (strcmp(name, scope) == 0) {
        void* p = prog_find(name, "", 1);
        if (p && rec_of(p)->scope[0]) p = nullptr;
        *found = p ? 1 : 0;
        return p;
    }
    for (void* p = obj_find_plain(name, OBJ_PROGRAM); p; p = obj_find_next(p, OBJ_PROGRAM))
        if (strcmp(rec_of(p)->scope, scope) == 0) {
            *found = 1;
            return p;
        }
    // No such member: the result is null, but found still tells whether the scope's main program
    // exists, so a caller can tell the two cases apart.
    void* main = prog_find(scope, "", 1);
    *found = main && !rec_of(main)->scope[0] ? 1 : 0;
    return nullptr;
}

int prog_byable(const char* name)
{
    void* p = prog_find(name, prog_scope_name, 1);
    // 9 lies outside the byable values 0 to 3 and means that no such program was found.
    return p ? rec_of(p)->byable : 9;
}

bool prog_sortpreserve(const char* name)
{
    void* p = prog_find(name, prog_scope_name, 1);
    return p && rec_of(p)->sortpreserve;
}

bool prog_in_family(const void* prog, const char* name)
{
    const char* s = scope_of(prog);
    return strcmp(s, name) == 0 || (!*s && strcmp(obj_name(prog), name) == 0);
}

char* prog_full_name(const void* prog, char* dst)
{
    const char* s = scope_of(prog);
    // dst must have room for 259 bytes; a longer name is cut.
    if (*s) snprintf(dst, 259, "%s.%s", s, obj_name(prog));
    else snprintf(dst, 259, "%s", obj_name(prog));
    return dst;
}

// ---- Dropping -------------------------------------------------------------------------

int prog_drop(const char* name)
{
    void* p = prog_find(name, "", 3);
    // Only a global object can be dropped by name. 0 means nothing was dropped, because it was not
    // found or is running; prog_drop_cmd needs that answer to end its loop.
    if (!p || *scope_of(p)) return 0;
    // A running subprogram keeps its whole family, as a running program does.
    if (running_of(p) || family_running(name)) return 0;
    drop_family(name);
    return 1;
}

int prog_drop_scope(const char* name)
{
    // Unlike prog_drop this does not require the main program to exist, so members left without
    // one go too. A running family is kept.
    if (!family_running(name)) drop_family(name);
    return 0;
}

int32_t prog_drop_cmd(tok_cursor* cur)
{
    tok_state saved;
    tok_state_save(cur, &saved);
    std::string w = tok_next(cur, delims_dot.c_str());
    if (w == "_allado") {
        const char* more = tok_next(cur, delims_dot.c_str());
        if (*more) return err_not_allowed(more);
        prog_discard_all();
        return 0;
    }
    // Gives the first word back to check_names, which reads it again with the standard delimiters.
    tok_state_restore(cur, &saved);
    std::vector<written_name> names;
    bool all;
    if (int32_t rc = check_names(cur, false, false, 3, &names, &all)) return rc;
    if (!all) {
        for (const auto& n : names) prog_drop(n.name.c_str());
        return 0;
    }
    // One drop can free several objects still in the list, so the list is taken anew after each
    // success. The loop ends with a pass that drops nothing, which leaves running families in
    // place.
    for (bool again = true; again;) {
        again = false;
        for (int32_t kind : {static_cast<int32_t>(OBJ_PROGRAM), static_cast<int32_t>(OBJ_PLUGIN)}) {
            for (void* p : all_of(kind))
                if (!*scope_of(p) && prog_drop(std::string(obj_name(p)).c_str())) {
                    again = true;
                    break;
                }
            if (again) break;
        }
    }
    return 0;
}

// ---- Listing ----------------------------------------------------------------------------

int32_t prog_list(tok_cursor* cur)
{
    std::vector<written_name> names;
    bool all;
    if (int32_t rc = check_names(cur, true, true, 1, &names, &all)) return rc;
    for (const auto& n : names) {
        int32_t rc = n.scope.empty() ? list_named(n.name.c_str())
                                     : list_one(prog_find(n.name.c_str(), n.scope.c_str(), 1));
        if (rc) return rc;
    }
    if (!names.empty()) return 0;
    for (void* p : all_of(OBJ_PROGRAM)) {
        const prog_rec* r = rec_of(p);
        int32_t rc = 0;
        // A class program is listed by itself. Other scoped programs are skipped here because
        // list_named shows them after their main program.
        if (r->class_prog) rc = list_one(p);
        else if (!r->scope[0]) rc = list_named(obj_name(p));
        if (rc) return rc;
    }
    return 0;
}

int32_t prog_dir()
{
    int64_t total = 0;
    char full[260];
    for (void* p : all_of(OBJ_PROGRAM)) {
        const prog_rec* r = rec_of(p);
        const char* type = !r->ado_stamp ? " " : r->class_prog ? "class" : "ado";
        int64_t size = obj_size(p);
        total += size;
        out_textf("%5s %8d  %s\n", type, static_cast<int>(size), prog_full_name(p, full));
        if (break_flag) return 1;
    }
    // With no programs stored, the rule and the total are left out.
    if (total) {
        out_spaces(6);
        out_ovtx("{hline 8}\n");
        out_spaces(6);
        out_textf("%8d\n", static_cast<int>(total));
    }
    out_newline();
    for (void* p : all_of(OBJ_PLUGIN)) {
        const plugin_rec* r = plugin_of(p);
        if (set_debug) out_textf("%-17s     %lx %s\n", prog_full_name(p, full), reinterpret_cast<unsigned long>(r->lib), r->path);
        else out_textf("%-17s     |%s|\n", prog_full_name(p, full), r->path);
        if (break_flag) return 1;
    }
    return 0;
}

int32_t prog_class_members(tok_cursor* cur)
{
    while (*cur->pos == ' ') ++cur->pos;
    while (*cur->pos == '.') ++cur->pos;
    std::string cls = tok_next(cur, tok_delims_std);
    if (int32_t rc = syn_check_name(cls.c_str(), 1)) return rc;
    if (*tok_next(cur, tok_delims_std)) return err_rc(198);
    // Cleared only after the syntax checks, so a wrong line leaves earlier r() results as they
    // were. A class without members ends with nothing posted.
    res_r_clear();
    std::string names;
    for (void* p : all_of(OBJ_PROGRAM)) {
        const prog_rec* r = rec_of(p);
        if (!r->class_prog || strcmp(r->scope, cls.c_str()) != 0) continue;
        std::string add = (names.empty() ? "." : " .") + std::string(obj_name(p));
        // A name that would make the list too long is passed over, and a shorter one later may
        // still fit.
        if (static_cast<int64_t>(names.size() + add.size()) >= macrolen) continue;
        names += add;
    }
    if (!names.empty()) return res_r_post_macro("names", names.c_str(), RES_ORDINARY);
    return 0;
}

// ---- Running -------------------------------------------------------------------------------

void prog_run_enter()
{
    // The lookup uses the caller's scope, so it must come before prog_scope_name is overwritten
    // below.
    void* p = prog_find(cmd_word, prog_scope_name, 1);
    run_frame f{p ? rec_of(p) : nullptr, prog_namespace, 0, prog_run_class, prog_run_byable};
    const char* scope = cmd_word;
    if (p) {
        prog_rec* r = rec_of(p);
        f.was_running = r->running;
        r->running = 1;
        r->last_use = cmd_counter;
        // The frame holds neither set_version nor prog_scope_name, so prog_run_leave does not
        // bring these two back. A record version of 0 leaves the current one in force.
        if (r->version) set_version = r->version;
        prog_run_class = r->ret_class;
        prog_run_byable = r->byable;
        // A member runs in its family's scope and a main program in one of its own name. foo and
        // foo.sub both run in scope foo and can find each other's helpers.
        if (r->scope[0]) scope = r->scope;
    }
    run_stack.push_back(f);
    std::string s = scope;
    str_lcopy(prog_scope_name, s.c_str(), sizeof prog_scope_name);
    // A program without a load stamp gets an empty namespace, even when called from one that has a
    // namespace.
    str_lcopy(prog_namespace, p && rec_of(p)->ado_stamp ? s.c_str() : "", sizeof prog_namespace);
}

void prog_run_leave()
{
    // A call with no run under way changes nothing.
    if (run_stack.empty()) return;
    run_frame f = run_stack.back();
    run_stack.pop_back();
    // A record freed during the run was set to null by prog_free_notify, so its flag is not
    // touched.
    if (f.rec) f.rec->running = f.was_running;
    prog_run_class = f.ret_class;
    prog_run_byable = f.byable;
    str_lcopy(prog_namespace, f.ns.c_str(), sizeof prog_namespace);
}

void prog_free_notify(void* payload)
{
    if (payload == prog_cur) prog_cur = nullptr;
    // The same program can be on the stack several times when it calls itself, so the search does
    // not stop at the first match.
    for (auto& f : run_stack)
        if (f.rec == payload) f.rec = nullptr;
}
