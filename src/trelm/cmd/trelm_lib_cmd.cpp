// The library and housekeeping commands of the matrix language: trelm_mlib,
// trelm_mosave, trelm_which, trelm_describe, trelm_rename, trelm_drop,
// trelm_memory and trelm_clear (reached as trelm mlib, trelm describe ...).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/file_stage.h"
#include "core/io_full.h"
#include "core/temp_names.h"
#include "core/fmt.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "trelm/cmd/trelm_cmd.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/front/tlf_housekeep.h"
#include "trelm/vm/tlv_library.h"
#include "trelm/vm/tlv_objfile.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"
#include "trelm/compiler/tlc_builtin_names.h"

namespace {

// Strips blanks and tabs from both ends and leaves those inside alone; a null pointer counts as
// empty text.
std::string lc_trim(const char* p)
{
    std::string s = p ? p : "";
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// Reads ", options" from text into the command's block: 0 or 198.
int32_t lc_opts(cmd_ctx& ctx, const std::string& text, tok_cursor& oc)
{
    // The option block belongs to the command context, so it is emptied before each parse. When
    // the text is empty the function returns with the block still empty, and the callers' option
    // reads then give their defaults.
    ctx.syn.opt_n = 0;
    syn_opts_reset(&ctx.syn);
    tok_init(&oc, text.c_str());
    const char* t = tok_next(&oc, tok_delims_std);
    if (!*t) return 0;
    // The text must start with its comma, so a stray word in front of the options is a syntax
    // error.
    if (strcmp(t, ",") != 0) return err_rc(198);
    static constexpr syn_cmd_spec opts_spec{.options = SYN_OPTIONAL};
    syn_cmd_spec_apply(&ctx.syn, opts_spec);
    return syn_parse_opts(&oc, &ctx.syn);
}

// Replaces a leading "~" by the user's home directory. Names such as "~other/x" are left as they
// are, because only "~" alone and "~/" are handled.
std::string lc_expand_home(const std::string& p)
{
    if (p.empty() || p[0] != '~') return p;
    std::string home = path_user_dir();
    if (p.size() == 1) return home;
    // Both "~" and the slash are cut off, so the home text has to end in a slash: "/home/u/" and
    // "~/lib" give "/home/u/lib".
    if (p[1] == '/' && !home.empty()) return home + p.substr(2);
    return p;
}

// name.ext in dir, or in the current directory.
std::string lc_target(const std::string& dir, const std::string& name, const char* ext)
{
    std::string d = dir;
    if (!d.empty()) {
        // path_sysdir_expand rewrites its argument in place, so it needs a writable buffer of full
        // path size rather than the string itself.
        char buf[PATH_MAX_ORVEL];
        str_lcopy(buf, d.c_str(), sizeof buf);
        path_sysdir_expand(buf);
        d = buf;
        // Joins the parts with exactly one added slash when the folder lacks it: "lib", "m" and
        // "mlib" give "lib/m.mlib". An empty dir gives "m.mlib".
        if (d.back() != '/') d += '/';
    }
    return lc_expand_home(d + name + "." + ext);
}

void lc_created(const std::string& path)
{
    // The paragraph directives around the message let a long path wrap with an indent instead of
    // running over the line.
    out_level_scope lvl(OUT_TEXT);
    out_ovtx("{p 0 4 2}\n");
    out_textf("(file %s created)\n", path.c_str());
    out_ovtx("{p_end}\n");
}

// A library built whole in a private temporary and moved into a target that
// is written in place (a FIFO, a device): a library is read back and patched
// by offset while it is built, which a stream cannot take, and the moves go
// through the file door's open and writes, which a Break ends (1).
template <class Fill>
int32_t lc_write_in_place(const file_dest& dest, const std::string& path, int32_t capacity, Fill fill)
{
    char tmp[PATH_MAX_ORVEL];
    util_tmpfile_new(tmp);
    const int made = util_tmpfile_create(tmp);
    if (made < 0) return file_error(603, path.c_str());
    // The descriptor was needed only to make the file. tl_mlib_create and fill work by name, so it
    // is closed at once.
    close(made);
    int32_t rc = tl_mlib_create(tmp, capacity);
    if (rc == 0) rc = fill(std::string(tmp));
    std::string bytes;
    if (rc == 0) {
        // The finished library is read back whole into memory, so that the target receives one
        // plain run of bytes from start to end.
        const int in = file_open_breakable(tmp, O_RDONLY);
        struct stat st {};
        if (in < 0 || fstat(in, &st) != 0) rc = file_error(603, path.c_str());
        else {
            bytes.resize(static_cast<size_t>(st.st_size));
            // A short read counts as a failure, since a library cut off in the middle must not
            // reach the target.
            if (io_read_full64(in, bytes.data(), st.st_size) != st.st_size) rc = file_error(603, path.c_str());
        }
        if (in >= 0) close(in);
    }
    // The temporary is removed before rc is looked at, so a failed create, fill or read leaves
    // nothing behind. The bytes are in memory by now.
    unlink(tmp);
    if (rc) return rc;
    file_stage stage;
    const int64_t n = static_cast<int64_t>(bytes.size());
    // The target is opened only here, after the whole library has been built; an earlier failure
    // therefore sends nothing to it. The tests run in order and stop at the first that fails,
    // which leaves its errno for the line below: an interrupted call with break_flag set returns
    // 1, other failures 603.
    if (stage.open(dest, true) != 0 || io_write_full64(stage.fd(), bytes.data(), n) != n ||
        stage.commit(file_user_mode(0)) != 0)
        return errno == EINTR && break_flag ? 1 : file_error(603, path.c_str());
    return 0;
}

// Writes a new library at path through a temporary file beside it: the
// old file stays whole until the new one is complete. fill adds the
// members; 0 or its code. A folder is refused, a FIFO or a device written
// in place.
template <class Fill>
int32_t lc_write_library(const std::string& path, int32_t capacity, Fill fill)
{
    file_dest dest;
    if (file_dest_find(path.c_str(), &dest) != 0) return file_error(603, path.c_str());
    if (dest.is_dir) {
        file_error_msg(path.c_str(), "is a directory");
        return 603;
    }
    if (dest.in_place) return lc_write_in_place(dest, path, capacity, fill);
    file_stage stage;
    if (stage.open(dest, false) != 0) return file_error(603, path.c_str());
    // fill gets the name of the staged file and not the target's, because it opens the library
    // again by path.
    const std::string tmp = stage.write_path();
    int32_t rc = tl_mlib_create(tmp.c_str(), capacity);
    if (rc == 0) rc = fill(tmp);
    // Only a complete library is committed. If the create or fill failed, the stage goes out of
    // scope uncommitted and the caller gets the first error code.
    if (rc == 0 && stage.commit(file_user_mode(0)) != 0) rc = file_error(603, path.c_str());
    return rc;
}

// Existence of the target: 602 without replace; the note when replace finds
// nothing.
int32_t lc_exists_check(const std::string& path, bool replace)
{
    if (file_exists(path.c_str())) return replace ? 0 : file_error(602, path.c_str());
    // Here the code 698 serves as a message only. The function still returns 0 and the write goes
    // ahead.
    if (replace) file_error(698, path.c_str());
    return 0;
}

// Handles "name [, dir() replace size()]". Every check on the name, the options and the target
// comes before lc_write_library, so a mistyped line does not touch a file.
int32_t lc_mlib_create(cmd_ctx& ctx, const char* rest)
{
    tok_cursor cur;
    const std::string text = rest;
    tok_init(&cur, text.c_str());
    const std::string name = tok_next(&cur, tok_delims_std);
    if (name.empty() || syn_check_name(name.c_str(), 1) != 0) return name.empty() ? err_rc(198) : 198;
    tok_cursor oc;
    const std::string after = tok_skip_blanks(&cur);
    if (int32_t rc = lc_opts(ctx, after, oc)) return rc;
    char dir[PATH_MAX_ORVEL] = "";
    syn_opt_string(&ctx.syn, "dir", 3, dir, sizeof dir);
    const bool replace = syn_opt_onoff(&ctx.syn, "replace", 7, 0);
    const int32_t size = syn_opt_int(&ctx.syn, "size", 4, 1024);
    // Must follow the reads of all known options: what is still in the block at this point is an
    // option this command does not have.
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    // size() is the capacity given to the new library, 1024 unless stated. size(1) is refused and
    // size(2) is the smallest accepted.
    if (size < 2 || size > TL_MLIB_MAX) {
        out_level_scope lvl(OUT_ERROR);
        out_textf("size() must be between 2 and %d\n", TL_MLIB_MAX);
        return 198;
    }
    if (int32_t rc = tl_mlib_name_check(name.c_str())) return rc;
    const std::string path = lc_target(dir, name, "mlib");
    if (int32_t rc = lc_exists_check(path, replace)) return rc;
    // A new library starts without members, so the fill step has nothing to do and reports
    // success.
    if (int32_t rc = lc_write_library(path, size, [](const std::string&) { return 0; })) return rc;
    lc_created(path);
    return 0;
}

// Adds functions from memory to an existing library. The work goes in three passes over the list:
// check the kinds, check for names already present, then write. The first two change nothing, so
// their errors leave the library as it was.
int32_t lc_mlib_add(cmd_ctx& ctx, const char* rest)
{
    tok_cursor cur;
    const std::string text = rest;
    tok_init(&cur, text.c_str());
    const std::string name = tok_next(&cur, tok_delims_std);
    // A comma as the first word means that the library name was left out, as in "add , dir(x)".
    if (name.empty() || name == ",") return err_rc(198);
    tl_namelist l;
    tl_namelist_init(&l);
    l.names_required = 1;
    l.no_matrices = 1;
    if (int32_t rc = tl_namelist_parse(&l, &cur)) return rc;
    tok_cursor oc;
    // The name list hands over its option text without the comma, which lc_opts insists on, so it
    // is put back here.
    const std::string opts = l.opts ? std::string(",") + l.opts : "";
    if (int32_t rc = lc_opts(ctx, opts, oc)) return rc;
    char dir[PATH_MAX_ORVEL] = "";
    syn_opt_string(&ctx.syn, "dir", 3, dir, sizeof dir);
    syn_opt_onoff(&ctx.syn, "complete", 8, 0);
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    // Runs before the library is opened: one item that is not a function refuses the whole list.
    for (void* p : l.items) {
        if (!tl_is_function(p)) {
            out_level_scope lvl(OUT_ERROR);
            out_text("<tmp>:  only functions may be written in libraries\n");
            out_text("nothing added; library unchanged\n");
            return 198;
        }
    }
    if (int32_t rc = tl_mlib_name_check(name.c_str())) return rc;
    tl_mlib_dir* d = tl_mlib_dir_new();
    if (!d) return err_rc(909);
    // With dir() the full path is built and opened as it is. Without it the bare name is passed
    // and the last argument of tl_mlib_open asks for a search.
    const std::string where = *dir ? lc_target(dir, name, "mlib") : name;
    const int fd = tl_mlib_open(d, where.c_str(), TL_MLIB_RW, *dir ? 0 : 1);
    if (fd < 0) {
        tl_mlib_dir_free(d);
        // A negative descriptor carries the return code with its sign turned, so -601 would come
        // back as 601.
        return -fd;
    }
    // All names are compared before the first one is added: with a() new and b() already present,
    // the command ends with 110 and a() is not added either. The test covers functions with an
    // empty name2, which are those outside a class.
    for (void* p : l.items) {
        auto* f = static_cast<tl_function*>(p);
        if (f->name->name2[0] == 0 && tl_mlib_has(d, "", f->name->name)) {
            out_level_scope lvl(OUT_ERROR);
            out_textf("%s() already in library\n", f->name->name);
            file_close(fd);
            tl_mlib_dir_free(d);
            return 110;
        }
    }
    int32_t rc = 0;
    for (void* p : l.items)
        if ((rc = tl_mlib_add_with_members(fd, d, static_cast<tl_function*>(p), 0))) break;
    // The file and the directory are released before rc is tested, so a failed add gives them back
    // too.
    file_close(fd);
    tl_mlib_dir_free(d);
    if (rc) return rc;
    out_level_scope lvl(OUT_TEXT);
    // The count is of the items listed by the user; class members written along with a class are
    // not in it.
    const size_t n = l.items.size();
    out_textf("(%zu function%s added)\n", n, n == 1 ? "" : "s");
    return 0;
}

void lc_print_list(const char* head)
{
    out_level_scope lvl(OUT_TEXT);
    out_text(head);
    out_textf("    %s\n", set_trelmlibs);
}

}  // namespace

// Takes the first word as the subcommand and passes on the rest. Subcommands are compared with
// case and must be written in full, except query.
int32_t cmd_trelm_mlib(cmd_ctx& ctx)
{
    const std::string line = tok_skip_blanks(&ctx.cur);
    tok_cursor cur;
    tok_init(&cur, line.c_str());
    const std::string word = tok_next(&cur, tok_delims_std);
    const std::string rest = tok_skip_blanks(&cur);
    if (word.empty()) return err_rc(198);
    if (word == "create") return lc_mlib_create(ctx, rest.c_str());
    if (word == "add") return lc_mlib_add(ctx, rest.c_str());
    if (word == "index") {
        if (!lc_trim(rest.c_str()).empty()) return err_rc(198);
        // The index has to be rebuilt before the list is printed, since the heading speaks of the
        // libraries searched from now on.
        tl_mlib_index_build();
        set_trelmlibs_default = 0;
        lc_print_list(".mlib libraries to be searched are now\n");
        return 0;
    }
    // From one letter up, the start of the word is enough: "q" and "qu" both stand for query.
    if (tok_abbrev_match(word.c_str(), "query", 1)) {
        if (!lc_trim(rest.c_str()).empty()) return err_rc(198);
        lc_print_list(".mlib libraries to be searched are\n");
        return 0;
    }
    if (word == "OFFICIAL") return tl_mlib_official(1, rest.c_str());
    if (word == "USER") return tl_mlib_official(0, rest.c_str());
    out_level_scope lvl(OUT_ERROR);
    out_textf("%s:  invalid mlib subcommand\n", word.c_str());
    return 198;
}

// Writes one function from memory into a library file of its own, named after it with the
// extension "mo".
int32_t cmd_trelm_mosave(cmd_ctx& ctx)
{
    std::string line = tok_skip_blanks(&ctx.cur);
    // Splits the line at the first comma and keeps the comma with the options, as lc_opts needs
    // it: "f(), replace" gives "f()" and ", replace". Without a comma, substr takes the whole line
    // as the name.
    const size_t comma = line.find(',');
    std::string name = lc_trim(line.substr(0, comma).c_str());
    const std::string after = comma == std::string::npos ? "" : line.substr(comma);
    // One trailing "()" is allowed and dropped. Parentheses that remain are an error, so "f(x)" is
    // refused, and so is "()" because nothing is left of it.
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, "()") == 0) name.resize(name.size() - 2);
    if (name.empty() || name.find('(') != std::string::npos || name.find(')') != std::string::npos)
        return err_rc(198);
    if (syn_check_name(name.c_str(), 1) != 0) return 198;
    tok_cursor oc;
    if (int32_t rc = lc_opts(ctx, after, oc)) return rc;
    char dir[PATH_MAX_ORVEL] = "";
    syn_opt_string(&ctx.syn, "dir", 3, dir, sizeof dir);
    const bool replace = syn_opt_onoff(&ctx.syn, "replace", 7, 0);
    const bool complete = syn_opt_onoff(&ctx.syn, "complete", 8, 0);
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    // The function is looked up before the target is examined, so a missing function gives 111
    // whether or not the file exists.
    tl_function* f = tl_fn_find(nullptr, name.c_str(), "");
    if (!f) {
        out_level_scope lvl(OUT_ERROR);
        out_textf("%s() not found\n", name.c_str());
        return 111;
    }
    const std::string path = lc_target(dir, name, "mo");
    if (int32_t rc = lc_exists_check(path, replace)) return rc;
    // The function is added to the library that lc_write_library has just created under a
    // temporary name. The codes returned here pass through it, and a nonzero one keeps the target
    // from being replaced.
    const int32_t rc = lc_write_library(path, TL_MO_CAPACITY, [&](const std::string& tmp) -> int32_t {
        tl_mlib_dir* d = tl_mlib_dir_new();
        if (!d) return 909;
        const int fd = tl_mlib_open(d, tmp.c_str(), TL_MLIB_RW, 0);
        if (fd < 0) {
            tl_mlib_dir_free(d);
            return -fd;
        }
        const int32_t r = tl_mlib_add_with_members(fd, d, f, complete);
        // The file must be closed before returning, because the caller then commits it or reads it
        // back.
        file_close(fd);
        tl_mlib_dir_free(d);
        return r;
    });
    if (rc) return rc;
    lc_created(path);
    return 0;
}

// Tells where a function comes from: built in, or the file that holds it. A class member is asked
// for as "A::f".
int32_t cmd_trelm_which(cmd_ctx& ctx)
{
    std::string text = lc_trim(tok_skip_blanks(&ctx.cur));
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "()") == 0) text.resize(text.size() - 2);
    if (text.empty() || text.find_first_of(" ,()") != std::string::npos) return err_rc(198);
    std::string cls, name = text;
    // "A::f" is split into class "A" and name "f". Without "::" the class stays empty, and the
    // code below takes that to mean an ordinary function.
    if (const size_t cc = text.find("::"); cc != std::string::npos) {
        cls = text.substr(0, cc);
        name = text.substr(cc + 2);
    }
    char where[PATH_MAX_ORVEL];
    // Built-ins are tried first, so a file holding a function of the same name is not reported. A
    // class name skips this test, since it asks for a member.
    if (cls.empty() && tlc_builtin_index(name.c_str()) >= 0) {
        out_level_scope lvl(OUT_RESULT);
        out_textf("  %s():  built-in\n", name.c_str());
        return 0;
    }
    if (tl_which_file(cls.empty() ? nullptr : cls.c_str(), name.c_str(), where)) {
        out_level_scope lvl(OUT_RESULT);
        if (cls.empty()) out_textf("  %s():  %s\n", name.c_str(), where);
        else out_textf("  %s::%s():  %s\n", cls.c_str(), name.c_str(), where);
        return 0;
    }
    // A search ended by Break also finds nothing. Testing the flag first keeps that from being
    // reported as a missing function.
    if (break_flag) return err_rc(1);
    out_level_scope lvl(OUT_ERROR);
    if (cls.empty()) out_textf("function %s() not found\n", name.c_str());
    else out_textf("function %s::%s() not found\n", cls.c_str(), name.c_str());
    return 111;
}

// ---- Housekeeping ---------------------------------------------------------------------

namespace {

// Text for the size after a name: nothing for 1 by 1, "[3]" for both 1 by 3 and 3 by 1, "[2,3]"
// for 2 by 3. Functions are sorted out first because the row and column fields are read through a
// matrix pointer.
std::string lc_extent(const void* p)
{
    if (tl_is_function(p)) return "()";
    const auto* v = static_cast<const tl_matrix*>(p);
    if (v->u1 == 1 && v->u2 == 1) return "";
    if (v->u1 == 1) return "[" + std::to_string(v->u2) + "]";
    if (v->u2 == 1) return "[" + std::to_string(v->u1) + "]";
    return "[" + std::to_string(v->u1) + "," + std::to_string(v->u2) + "]";
}

void lc_describe_line(const void* p, bool linkcount, const std::string& decl, const std::string& name)
{
    char num[64];
    // p may also be a function. With linkcount its lc is read through this pointer, so tl_function
    // and tl_matrix must keep that field in the same place.
    const auto* v = static_cast<const tl_matrix*>(p);
    if (linkcount) snprintf(num, sizeof num, "%13d", v->lc);
    else fmt_ulong_sep(num, static_cast<unsigned long>(tl_value_bytes(p)), 13);
    out_set_level(OUT_RESULT);
    out_textf("%s   ", num);
    out_set_level(OUT_TEXT);
    char padded[64];
    // Short declarations are filled up to 28 characters so the names line up; one longer than 63
    // is cut to fit the buffer.
    snprintf(padded, sizeof padded, "%-28s", decl.c_str());
    out_text(padded);
    out_set_level(OUT_RESULT);
    out_text(name.c_str());
    out_set_level(OUT_TEXT);
    out_textf("%s\n", lc_extent(p).c_str());
}

// Used for functions and matrices alike, so both types must hold their name pointer at the same
// place.
const char* lc_name(const void* p) { return static_cast<const tl_matrix*>(p)->name->name; }

}  // namespace

// Has two forms: "using file" lists the members of a library on disk, and anything else is a list
// of names in memory. The first form returns before any option of the second is read.
int32_t cmd_trelm_describe(cmd_ctx& ctx)
{
    tl_namelist l;
    tl_namelist_init(&l);
    const std::string line = tok_skip_blanks(&ctx.cur);
    // "using" must be followed by a blank or the end of the line, so an item called "using2" is
    // still taken as a name in memory.
    if (tok_abbrev_match(lc_trim(line.c_str()).substr(0, 5).c_str(), "using", 5) &&
        (line.size() == 5 || line[5] == ' ')) {
        std::string file = lc_trim(line.c_str() + 5);
        if (file.empty()) return err_found_where(nullptr, 0, "filename", 0);
        // The file name is a single word. The error quotes what follows the first blank.
        if (file.find(' ') != std::string::npos) return err_found_where(file.substr(file.find(' ') + 1).c_str(), 0, "nothing", 0);
        tl_mlib_dir* d = tl_mlib_dir_new();
        if (!d) return err_rc(909);
        // A name without a dot is searched for, while one with a dot, such as "my.mlib", is opened
        // as given.
        const bool search = file.find('.') == std::string::npos;
        const int fd = tl_mlib_open(d, file.c_str(), 0, search);
        if (fd < 0) {
            tl_mlib_dir_free(d);
            return -fd;
        }
        // All member records are copied before anything is printed, so the file can be closed
        // early and the list sorted. A record that cannot be read ends the command without a
        // partial listing.
        std::vector<tl_mlib_member> ms;
        for (int32_t i = 0; i < d->count; ++i) {
            tl_mlib_member m;
            if (int32_t rc = tl_mlib_member_at(fd, d, i, &m)) {
                file_close(fd);
                tl_mlib_dir_free(d);
                return rc;
            }
            ms.push_back(m);
        }
        file_close(fd);
        tl_mlib_dir_free(d);
        {
            out_level_scope lvl(OUT_TEXT);
            out_textf("(library contains %zu member%s)\n", ms.size(), ms.size() == 1 ? "" : "s");
        }
        if (ms.empty()) return 0;
        // Members are sorted under their class name and then by their own. With class A, its
        // member run and a function B, the order is A, run, B. The comparison is by bytes, so
        // capitals come before small letters.
        std::sort(ms.begin(), ms.end(), [](const tl_mlib_member& a, const tl_mlib_member& b) {
            const char* ka = a.class_name[0] ? a.class_name : a.name;
            const char* kb = b.class_name[0] ? b.class_name : b.name;
            if (int c = strcmp(ka, kb)) return c < 0;
            return strcmp(a.name, b.name) < 0;
        });
        tl_describe_header(0);
        out_level_scope lvl(OUT_TEXT);
        for (const auto& m : ms) {
            char num[64];
            fmt_ulong_sep(num, static_cast<unsigned long>(m.bytes), 13);
            // tl_decl_text expects a function, but a library record only has the type codes. They
            // are copied into a zeroed temporary so both listings show declarations in the same
            // way.
            tl_function tmp{};
            tmp.rtype = m.eltype;
            tmp.rorg = static_cast<int16_t>(m.orgtype);
            tmp.loaded = 1;
            char padded[64];
            snprintf(padded, sizeof padded, "%-28s", tl_decl_text(&tmp).c_str());
            // One star after the name marks a member whose release is below TL_RELEASE_OLDEST, two
            // stars one above TL_RELEASE.
            out_textf("%s   %s%s%s()%s\n", num, padded, m.class_name[0] ? " ::" : "", m.name,
                      m.release < TL_RELEASE_OLDEST ? "*" : m.release > TL_RELEASE ? "**" : "");
        }
        out_ovtx("{hline 79}\n");
        return 0;
    }
    if (int32_t rc = tl_namelist_parse(&l, &ctx.cur)) return rc;
    tok_cursor oc;
    const std::string opts = l.opts ? std::string(",") + l.opts : "";
    if (int32_t rc = lc_opts(ctx, opts, oc)) return rc;
    const bool detail = syn_opt_onoff(&ctx.syn, "detail", 6, 0);
    const bool all = syn_opt_onoff(&ctx.syn, "all", 1, 0);
    const bool link = syn_opt_onoff(&ctx.syn, "linkcount", 4, 0);
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    std::vector<void*> fns, vals;
    for (void* p : l.items) {
        if (tl_is_function(p)) {
            // Functions with loaded set are left out unless the option all is given.
            if (!all && static_cast<tl_function*>(p)->loaded) continue;
            fns.push_back(p);
        } else {
            vals.push_back(p);
        }
    }
    // Functions and values are kept in two lists because each is sorted by name on its own, with
    // the functions printed first.
    auto by_name = [](void* a, void* b) { return strcmp(lc_name(a), lc_name(b)) < 0; };
    std::sort(fns.begin(), fns.end(), by_name);
    std::sort(vals.begin(), vals.end(), by_name);
    tl_describe_header(link);
    {
        out_level_scope lvl(OUT_TEXT);
        for (void* p : fns) {
            auto* f = static_cast<tl_function*>(p);
            // Class members are not printed on their own; they appear below their class.
            if (f->name->name2[0]) continue;
            lc_describe_line(p, link, tl_decl_text(f), f->name->name);
            if (break_flag) return err_rc(1);
            if (f->rtype == -2) {
                std::vector<tl_function*> members;
                // Members are gathered from the whole function store and not from the list, so
                // describing a class shows them even when they were not named. In a member, name
                // holds the class and name2 the member itself.
                for (tl_function* g = tl_fn_next(nullptr); g; g = tl_fn_next(g))
                    if (g->name->name2[0] && strcmp(g->name->name, f->name->name) == 0) members.push_back(g);
                std::sort(members.begin(), members.end(),
                          [](tl_function* a, tl_function* b) { return strcmp(a->name->name2, b->name->name2) < 0; });
                for (tl_function* g : members)
                    lc_describe_line(g, link, tl_decl_text(g), std::string("  ::") + g->name->name2);
            }
        }
        for (void* p : vals) {
            lc_describe_line(p, link, tl_value_decl_text(p), lc_name(p));
            // Checked after each line, so that Break can end a long listing.
            if (break_flag) return err_rc(1);
        }
        out_ovtx("{hline 79}\n");
        if (detail) {
            int64_t s[4];
            tl_heap_stats_init(s);
            out_textf("bytes:  ttl = %10d free = %10d\n", static_cast<int>(tl_heap_total_bytes()), 0);
            out_textf("sclrs:  ttl = %10d free = %10d\n", static_cast<int>(s[2]), static_cast<int>(s[3]));
            out_textf("keys:   ttl = %10d free = %10d\n", static_cast<int>(tl_heap_count()),
                      static_cast<int>(tl_hdr_cache_count()));
        }
    }
    return 0;
}

// Renames a function when the old name is written with "()", otherwise a matrix. Both branches
// test that the new name is free, that the old one exists and that it is not in use, and change
// nothing until all three hold.
int32_t cmd_trelm_rename(cmd_ctx& ctx)
{
    const std::string text = lc_trim(tok_skip_blanks(&ctx.cur));
    size_t i = 0;
    // Returns the next word and moves i past it. At the end of the text it returns an empty
    // string, which is how missing names are noticed.
    auto word = [&]() {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        std::string w = text.substr(i, j - i);
        i = j;
        return w;
    };
    // The three calls run from left to right, each going on where the last stopped. The third
    // exists to catch a word too many.
    std::string a = word(), b = word(), extra = word();
    if (a.empty()) return err_found_where(nullptr, 0, "name", 0);
    if (b.empty()) return err_found_where(nullptr, 0, "name", 0);
    if (!extra.empty()) return err_found_where(extra.c_str(), 0, "nothing", 0);
    // Removes "()" and notes that it was there: "f()" becomes "f" with fn true. Half a pair, as in
    // "f)" or "f(", is an error that names the missing sign.
    auto strip = [](std::string& s, bool& fn) -> int32_t {
        fn = false;
        if (!s.empty() && s.back() == ')') {
            if (s.size() < 2 || s[s.size() - 2] != '(') return err_found_where(s.c_str(), 0, "(", 0);
            s.resize(s.size() - 2);
            fn = true;
        } else if (!s.empty() && s.back() == '(') {
            return err_found_where(s.c_str(), 0, ")", 0);
        }
        return 0;
    };
    bool afn, bfn;
    if (int32_t rc = strip(a, afn)) return rc;
    if (int32_t rc = strip(b, bfn)) return rc;
    // "f() g" is accepted as a function rename, but "x g()" is not, because the old name alone
    // decides the kind.
    if (bfn && !afn) return err_found_where(b.c_str(), 0, "name", 0);
    if (syn_check_name(a.c_str(), 1) != 0 || syn_check_name(b.c_str(), 1) != 0) return 198;
    // Covers the messages of both branches; a successful rename prints nothing.
    out_level_scope lvl(OUT_ERROR);
    if (afn) {
        tl_function* f = tl_fn_find(nullptr, a.c_str(), "");
        if (f && f->rtype == -2) {
            out_text("classdef may not be renamed\n");
            return 111;
        }
        // Tested before the old name, so when the new name is taken and the old one is missing,
        // the code is 110.
        if (tl_fn_find(nullptr, b.c_str(), "")) {
            out_textf("%s() already exists\n", b.c_str());
            return 110;
        }
        if (!f) {
            out_textf("%s() not found\n", a.c_str());
            return 111;
        }
        if (!tl_can_drop(f)) {
            out_textf("%s() in use\n", a.c_str());
            return 310;
        }
        tl_fn_rename(f, b.c_str());
        // A renamed function stops counting as loaded. Its length leaves t_albytes in the same
        // step as the flag is cleared, or the total would go on including it. From then on
        // describe lists it without the option all.
        if (f->loaded) {
            t_albytes -= static_cast<int64_t>(f->len);
            f->loaded = 0;
        }
        return 0;
    }
    if (tl_find_named_value(b.c_str())) {
        out_textf("%s already exists\n", b.c_str());
        return 110;
    }
    tl_matrix* v = tl_find_named_value(a.c_str());
    if (!v) {
        out_textf("%s not found\n", a.c_str());
        return 111;
    }
    if (!tl_can_drop(v)) {
        out_textf("%s in use\n", a.c_str());
        return 310;
    }
    tl_set_name(v, b.c_str());
    obj_rename(v, b.c_str());
    return 0;
}

// Drops everything in the list or nothing. The first pass reports each item in use, and the second
// starts only when there was none.
int32_t cmd_trelm_drop(cmd_ctx& ctx)
{
    tl_namelist l;
    tl_namelist_init(&l);
    l.names_required = 1;
    if (int32_t rc = tl_namelist_parse(&l, &ctx.cur)) return rc;
    if (l.opts) return err_rc(198);
    bool busy = false;
    for (void* p : l.items) {
        // Break is honoured only in this pass, where nothing has been dropped yet; the dropping
        // loop does not test it.
        if (break_flag) return err_rc(1);
        const bool fn = tl_is_function(p);
        auto* f = static_cast<tl_function*>(p);
        // rtype may be read only after fn has shown that p is a function, hence the order of the
        // test. A class definition has its own test for use, and its own way of being dropped
        // below.
        const bool in_use = fn && f->rtype == -2 ? !tl_classdef_unused(f) : !tl_can_drop(p);
        if (!in_use) continue;
        busy = true;
        out_level_scope lvl(OUT_ERROR);
        if (fn && f->rtype == -2) out_textf("classdef %s() in use\n", lc_name(p));
        else out_textf("%s%s in use\n", lc_name(p), fn ? "()" : "");
    }
    if (busy) {
        out_level_scope lvl(OUT_ERROR);
        out_text("(nothing dropped)\n");
        return 310;
    }
    for (void* p : l.items) {
        if (tl_is_function(p) && static_cast<tl_function*>(p)->rtype == -2) tl_drop_classdef(static_cast<tl_function*>(p));
        else tl_drop_named(p);
    }
    return 0;
}

// Prints a table of what the matrix language holds in memory and stores the same figures as r()
// results.
int32_t cmd_trelm_memory(cmd_ctx& ctx)
{
    if (!lc_trim(tok_skip_blanks(&ctx.cur)).empty()) return err_rc(198);
    res_r_clear();
    tl_heap_stats_rec s;
    tl_heap_stats(&s);
    char c[64], b[64];
    // Prints one table line. A row without a count prints 13 blanks, the width of the 9 digit
    // count and its 4 spaces, so the bytes stay in line.
    auto row = [&](const char* label, int64_t n, int64_t bytes, bool count) {
        out_set_level(OUT_TEXT);
        out_textf("  %-23s", label);
        out_set_level(OUT_RESULT);
        if (count) {
            fmt_ulong_sep(c, static_cast<unsigned long>(n), 9);
            out_textf("%s    ", c);
        } else {
            out_text("             ");
        }
        fmt_ulong_sep(b, static_cast<unsigned long>(bytes), 15);
        out_textf("%s\n", b);
    };
    {
        out_level_scope lvl(OUT_TEXT);
        // The widths follow those of row: "#" falls in column 34, above the last digit of the
        // count (2 + 23 + 9), and "bytes" ends in column 53, where the sizes end (34 + 4 + 15).
        out_textf("%33s#%14sbytes\n", "", "");
        out_ovtx("  {hline 51}\n");
        row("autoloaded functions", s.n_auto, s.bytes_auto, true);
        row("ado functions", s.n_ado, s.bytes_ado, true);
        row("defined functions", s.n_def, s.bytes_def, true);
        // row leaves the level at OUT_RESULT, so it is set back before plain text is printed.
        out_set_level(OUT_TEXT);
        out_text("\n");
        row("matrices & scalars", s.n_mat, s.bytes_mat, true);
        out_set_level(OUT_TEXT);
        out_text("\n");
        row("overhead", 0, s.overhead, false);
        out_set_level(OUT_TEXT);
        out_ovtx("  {hline 51}\n");
        row("total", s.n_total, s.total, true);
    }
    // Names starting with N are counts and those starting with M are bytes. Overhead has bytes
    // only, as in the table.
    const std::pair<const char*, double> rs[] = {
        {"Nf_al", double(s.n_auto)},   {"Nf_ado", double(s.n_ado)},  {"Nf_def", double(s.n_def)},
        {"Nm", double(s.n_mat)},       {"Ntotal", double(s.n_total)}, {"Mf_al", double(s.bytes_auto)},
        {"Mf_ado", double(s.bytes_ado)}, {"Mf_def", double(s.bytes_def)}, {"Mm", double(s.bytes_mat)},
        {"Moh", double(s.overhead)},   {"Mtotal", double(s.total)}};
    for (const auto& [n, v] : rs)
        if (int32_t rc = res_r_post_scalar(n, RES_ORDINARY, v)) return rc;
    return 0;
}

int32_t cmd_trelm_clear(cmd_ctx& ctx)
{
    if (!lc_trim(tok_skip_blanks(&ctx.cur)).empty()) return err_rc(198);
    // An open builder refuses the command with 1 before anything is cleared.
    if (gw_sem_builder_open()) {
        out_level_scope lvl(OUT_ERROR);
        out_text("-trelm clear- not allowed while an SEM Builder is open\n");
        return 1;
    }
    tl_clear_all();
    return 0;
}
