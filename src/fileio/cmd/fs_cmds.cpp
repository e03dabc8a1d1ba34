// cd/chdir, pwd, mkdir, rmdir, copy/cp and _renamefile: the working
// directory, directories and whole files.
#include "fileio/cmd/fs_cmds.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/file_dirs.h"
#include "core/file_door.h"
#include "core/file_txt.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/temp_names.h"
#include "core/tokenizer.h"
#include "fileio/file_copy.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

constexpr size_t NAME_MAX_BYTES = 5286;

// Writes the text at the error level and hands rc back, so that a caller can report and return in
// one statement. The former level returns when lv leaves scope.
int32_t error_line(const std::string& text, int32_t rc)
{
    out_level_scope lv(OUT_ERROR);
    out_sync_class();
    out_text(text.c_str());
    return rc;
}

// One file name from the line, quotes removed: 0, or 7197 when none.
int32_t name_token(tok_cursor* cur, std::string* out)
{
    // The tokenizer fills a plain buffer, with one byte more for the terminating null. Taking the
    // result through c_str() cuts the string there, so that size() and empty() later measure the
    // name and not the buffer.
    std::string w(TOK_MAX + 1, '\0');
    const int32_t rc = tok_get_word(cur, w.data());
    *out = w.c_str();
    return rc;
}

// A name given on the command line: not empty and at most 5,286 bytes.
int32_t file_name_check(const std::string& name)
{
    if (name.empty() || name.size() > NAME_MAX_BYTES) return err_rc(198);
    return 0;
}

// Parses what follows the names, so the names must already have been taken from ctx.cur.
// Everything but options is refused, and the caller decides whether options may appear.
int32_t parse_options_only(cmd_ctx& ctx, uint8_t options)
{
    const syn_cmd_spec spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REFUSED,
        .exp = SYN_REFUSED,
        .options = options,
    };
    return syn_parse_as(&ctx.cur, &ctx.syn, spec);
}

// The expansion works in place on a bounded buffer. Callers keep the name as typed for their
// messages and use this result for the system call.
std::string expanded(const std::string& name)
{
    char buf[PATH_MAX_ORVEL];
    str_lcopy(buf, name.c_str(), sizeof buf);
    util_expand_tilde(buf, 0);
    return buf;
}

}  // namespace

int32_t cmd_cd(cmd_ctx& ctx)
{
    if (ctx.by.mode) return err_rc(190);
    std::string w(TOK_MAX + 1, '\0');
    tok_get_word(&ctx.cur, w.data());
    w = w.c_str();
    // One directory name is all the line may hold; a second word gives 198.
    if (*tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
    char path[PATH_MAX_ORVEL];
    str_lcopy(path, w.c_str(), sizeof path);
    return path_chdir(path, sizeof path, 0);
}

int32_t cmd_pwd(cmd_ctx& ctx)
{
    if (ctx.by.mode) return err_rc(190);
    if (*tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
    char cwd[1024];
    // getcwd fails when the path and its null do not fit the buffer, or when the directory has
    // been removed.
    if (!getcwd(cwd, sizeof cwd)) return error_line("the working directory cannot be found\n", 9001);
    out_level_scope lv(OUT_TEXT);
    out_text(cwd);
    out_text("\n");
    return 0;
}

int32_t cmd_mkdir(cmd_ctx& ctx)
{
    std::string name;
    // The return code is not used here: an empty name is refused by the check below with 198.
    name_token(&ctx.cur, &name);
    if (int32_t rc = file_name_check(name)) return rc;
    if (int32_t rc = parse_options_only(ctx, SYN_OPTIONAL)) return rc;
    const bool pub = syn_opt_onoff(&ctx.syn, "public", 3, 0) != 0;
    // Comes after public has been looked up, so that what is left over is what this command does
    // not know.
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    if (file_mkdir(expanded(name).c_str(), pub ? 1 : 0)) return error_line("could not create directory " + name + "\n", 693);
    return 0;
}

int32_t cmd_rmdir(cmd_ctx& ctx)
{
    std::string name;
    name_token(&ctx.cur, &name);
    if (int32_t rc = file_name_check(name)) return rc;
    if (int32_t rc = parse_options_only(ctx, SYN_REFUSED)) return rc;
    if (file_rmdir(expanded(name).c_str())) return error_line("could not remove directory " + name + "\n", 693);
    return 0;
}

int32_t cmd_copy(cmd_ctx& ctx)
{
    std::string src, dst;
    name_token(&ctx.cur, &src);
    if (name_token(&ctx.cur, &dst)) return err_rc(7197);
    // A destination that is a directory by its spelling gets the last part of the source name:
    // data/a.txt to out/ becomes out/a.txt, and to . becomes a.txt. This comes before the checks,
    // so that the length limit covers the joined name.
    if (dst == "." || (!dst.empty() && dst.back() == '/')) {
        const size_t slash = src.rfind('/');
        const std::string last = slash == std::string::npos ? src : src.substr(slash + 1);
        dst = dst == "." ? last : dst + last;
    }
    if (int32_t rc = file_name_check(src)) return rc;
    if (int32_t rc = file_name_check(dst)) return rc;
    if (int32_t rc = parse_options_only(ctx, SYN_OPTIONAL)) return rc;
    syn_block* b = &ctx.syn;
    const bool replace = syn_opt_onoff(b, "replace", 7, 0) != 0;
    const bool append = syn_opt_onoff(b, "append", 6, 0) != 0;
    const bool pub = syn_opt_onoff(b, "public", 3, 0) != 0;
    const bool text = syn_opt_onoff(b, "text", 1, 0) != 0;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // With both options given, replace wins and append is ignored.
    uint32_t flags = FO_WRITE | (replace ? uint32_t{FO_REPLACE} : append ? uint32_t{FO_APPEND} : 0u);
    if (pub) flags |= FO_PUBLIC;
    if (!text) return file_copy_checked(src.c_str(), dst.c_str(), flags);
    // Line ends are made LF in a temporary file, which is then copied.
    char tmp[PATH_MAX_ORVEL];
    util_tmpfile_new(tmp);
    // The second step runs only if the first succeeded, but the temporary file is removed either
    // way and the first failure is the code returned.
    int32_t rc = copytextfile(src.c_str(), tmp, 1);
    if (rc == 0) rc = file_copy(tmp, dst.c_str(), flags);
    unlink(tmp);
    return rc;
}

int32_t cmd__renamefile(cmd_ctx& ctx)
{
    std::string from, to;
    name_token(&ctx.cur, &from);
    if (name_token(&ctx.cur, &to)) return err_rc(7197);
    if (int32_t rc = file_name_check(from)) return rc;
    if (int32_t rc = file_name_check(to)) return rc;
    if (int32_t rc = parse_options_only(ctx, SYN_OPTIONAL)) return rc;
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    // Both checks come before the rename because rename() would silently replace an existing file
    // at the new name.
    if (!file_exists(from.c_str())) return file_error(601, from.c_str());
    struct stat st {};
    // lstat does not follow links, so a symbolic link whose target is gone still counts as an
    // existing name.
    if (lstat(to.c_str(), &st) == 0) return file_error(602, to.c_str());
    // rename() also fails when the two names lie on different file systems; nothing is copied in
    // that case, and the command ends with 603.
    if (rename(from.c_str(), to.c_str()) != 0) {
        out_level_scope lv(OUT_ERROR);
        out_sync_class();
        out_ovtx("{p 0 4 2}\n");
        out_text(("file\n" + from + "\n").c_str());
        out_ovtx("could not be renamed to \n");
        out_text((to + "\n").c_str());
        out_ovtx("{p_end}\n");
        return 603;
    }
    return 0;
}
