/*
 * Resolves a command word or file name and shows or posts what it leads to. cmd_which and cmd_type
 * read their line through parse_file_name, which leaves the options in ctx.syn; the options are
 * looked up there next, and syn_opts_leftover runs after the last lookup. cmd_unabcmd takes plain
 * tokens instead and posts a name rather than listing a file. Searches along the ado-path ask
 * path_find_ado for match number n, counting from 1.
 */
#include "interp/cmd/which_cmd.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/files.h"
#include "core/output.h"
#include "core/results.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/sys/which.h"

namespace {

// The comparison is exact, so a mixed-case extension such as .Hlp does not count as help.
// cmd_which passes true for with_include and cmd_type false, so .ihlp is help only to the former.
bool is_help_ext(const char* ext, bool with_include)
{
    for (const char* e : {".ovhlp", ".OVHLP", ".hlp", ".HLP"})
        if (strcmp(ext, e) == 0) return true;
    return with_include && (strcmp(ext, ".ihlp") == 0 || strcmp(ext, ".IHLP") == 0);
}

// Reads the rest of the line as the using part of the standard syntax
// (quotes allowed, options after a comma) into name.
int32_t parse_file_name(cmd_ctx& ctx, char* name)
{
    syn_block& b = ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    // The parser requires a using part that the user does not type, so the word is put in front of
    // the text: "type a.do, asis" is parsed as "using a.do, asis".
    tok_push_text(&ctx.cur, "using");
    if (int32_t rc = syn_parse_as(&ctx.cur, &b, line_spec)) return rc;
    // The bound is a constant, not the size of the caller's buffer, so name must have room for
    // PATH_MAX_ORVEL characters.
    str_lcopy(name, b.using_fn, PATH_MAX_ORVEL);
    return 0;
}

bool option_given(syn_block* b, const char* name, int min)
{
    tok_cursor cur;
    return syn_opt_find(b, &cur, name, min, 0) > 0;
}

void text_line(const char* text)
{
    out_level_scope lvl(OUT_TEXT);
    out_text(text);
    out_newline();
}

int32_t not_found_as_command(const char* word, bool bold)
{
    out_level_scope lvl(OUT_ERROR);
    out_ovtx_reset();
    out_text("command ");
    if (bold) out_ovtx("{bf}");
    out_text(word);
    if (bold) out_ovtx("{sf}");
    out_text(" not found as either built-in or ado-file");
    out_newline();
    return 111;
}

// which for a command word: the built-in it names, then its ado-files.
int32_t which_command(const char* word, bool all)
{
    const char* full = exec_canonical_name(word);
    if (full) {
        if (all) text_line("");
        out_level_scope lvl(OUT_TEXT);
        out_text("built-in command:  ");
        out_text(full);
        out_newline();
        // A built-in hides ado-files of the same name unless all is given; with all the search
        // goes on below.
        if (!all) return 0;
    }
    bool found = false;
    // A word that is not a valid name skips the path search, so unless it is a built-in it is
    // reported as not found.
    if (syn_check_name(word, 0) == 0) {
        char path[PATH_MAX_ORVEL];
        for (int n = 1; path_find_ado(word, "ado", n, path); ++n) {
            found = true;
            if (all) text_line("");
            text_line(path);
            if (int32_t rc = type_list_plain(path, 0, 0, 0, -1)) return rc;
            if (!all) break;
        }
    }
    if (!full && !found) return not_found_as_command(word, true);
    return 0;
}

// Ado-file estimation commands that unabcmd expands like built-ins.
struct abbrev_entry {
    const char* name;
    // The shortest abbreviation accepted: with 3 for regress, "reg" matches and "re" does not.
    int min;
};
constexpr abbrev_entry ado_estimators[] = {
    {"cnreg", 3}, {"logit", 4}, {"mlogit", 4}, {"ologit", 4}, {"oprobit", 5}, {"probit", 4}, {"regress", 3}, {"tobit", 3},
};

}  // namespace

// ---- The commands -----------------------------------------------------------------------

int32_t cmd_which(cmd_ctx& ctx)
{
    char name[PATH_MAX_ORVEL];
    if (int32_t rc = parse_file_name(ctx, name)) return rc;
    const bool all = option_given(&ctx.syn, "all", 1);
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;

    char ext[16];
    prog_path_ext(ext, name, 12);
    // No extension and .ado both mean a command word, so "which foo.ado" gives the same answer as
    // "which foo", built-ins included.
    if (!ext[0] || strcmp(ext, ".ado") == 0) {
        prog_path_noext(name);
        return which_command(name, all);
    }
    if (!prog_ext_on_adopath(name)) {
        out_level_scope lvl(OUT_ERROR);
        out_text("file ");
        out_text(name);
        out_text(" not allowable filetype");
        out_newline();
        return 610;
    }
    char base[PATH_MAX_ORVEL];
    str_lcopy(base, name, sizeof base);
    prog_path_noext(base);
    const bool text_file = prog_ext_is_text(name) != 0;
    const int marker_form = is_help_ext(ext, true) ? 1 : 0;
    char path[PATH_MAX_ORVEL];
    bool found = false;
    // ext keeps its leading period, which the search does not take: ".ovhlp" is passed as "ovhlp".
    for (int n = 1; path_find_ado(base, ext + 1, n, path); ++n) {
        found = true;
        if (all) text_line("");
        text_line(path);
        int32_t rc = 0;
        // A file that is neither text nor a plugin has only its path shown.
        if (text_file) rc = type_list_plain(path, 0, 0, marker_form, -1);
        else if (strcmp(ext, ".plugin") == 0) rc = type_list_plugin_versions(path);
        if (rc) return rc;
        if (!all) break;
    }
    if (!found) {
        out_level_scope lvl(OUT_ERROR);
        out_text("file ");
        out_text(name);
        out_text(" not found along ado-path");
        out_newline();
        return 111;
    }
    return 0;
}

int32_t cmd_type(cmd_ctx& ctx)
{
    char name[PATH_MAX_ORVEL];
    if (int32_t rc = parse_file_name(ctx, name)) return rc;
    syn_block* b = &ctx.syn;
    const bool showtabs = option_given(b, "showtabs", 1);
    const bool asis = option_given(b, "asis", 1);
    const bool ovtx = option_given(b, "ovtx", 4);
    // With ovtx and no asis, starbang is not looked up at all, so it has not been taken when
    // syn_opts_leftover runs.
    const bool starbang = (asis || !ovtx) && option_given(b, "starbang", 4);
    const int32_t lines = syn_opt_int(b, "lines", 5, -1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;

    char path[PATH_MAX_ORVEL];
    // When no absolute path can be made, the name is used as typed.
    if (!prog_path_absolute(name, nullptr, path, sizeof path, 1)) str_lcopy(path, name, sizeof path);
    char ext[16];
    prog_path_ext(ext, path, 8);
    const bool help = is_help_ext(ext, false);
    // The order of these tests sets the precedence: asis beats ovtx and the extension, ovtx beats
    // the help form, and a plain listing is what remains. A help file under asis is still listed
    // with the marker form on.
    if (asis) return type_list_plain(path, !starbang, showtabs, help ? 1 : 0, lines);
    if (ovtx || strcmp(ext, ".ovtx") == 0 || strcmp(ext, ".OVTX") == 0) return type_list_markup(path, 0);
    if (help) return type_list_markup(path, 1);
    return type_list_plain(path, !starbang, showtabs, 0, lines);
}

int32_t cmd_unabcmd(cmd_ctx& ctx)
{
    // Cleared before any check, so a call that fails leaves no r(cmd) from an earlier one.
    res_r_clear();
    const std::string word = tok_next(&ctx.cur, tok_delims_std);
    if (word.empty()) return err_rc(198);
    if (word != "." && syn_check_name(word.c_str(), 0) != 0) {
        out_level_scope lvl(OUT_ERROR);
        out_text(word.c_str());
        out_text(" is an invalid command name");
        out_newline();
        return 198;
    }
    // Only one word is allowed; "unabcmd reg foo" is refused with both words in the message.
    const std::string second = tok_next(&ctx.cur, tok_delims_std);
    if (!second.empty()) {
        out_level_scope lvl(OUT_ERROR);
        out_text(("\"" + word + " " + second + "\"").c_str());
        out_text(" is an invalid command name");
        out_newline();
        return 198;
    }

    // The first source that knows the word wins: the lone period, which stands for itself, then
    // the built-ins, then the estimator table, then an ado-file. The last search passes the word
    // as typed, with no abbreviation expanded here.
    const char* full = nullptr;
    if (word == ".") full = ".";
    if (!full) full = exec_canonical_name(word.c_str());
    for (const auto& e : ado_estimators) {
        if (full) break;
        if (tok_abbrev_match(word.c_str(), e.name, e.min)) full = e.name;
    }
    char path[PATH_MAX_ORVEL];
    // full may point into word's own text from here on, so word must outlive the post below.
    if (!full && path_find_ado(word.c_str(), "ado", 1, path)) full = word.c_str();
    if (!full) return not_found_as_command(word.c_str(), false);
    return res_r_post_macro("cmd", full, RES_ORDINARY);
}
