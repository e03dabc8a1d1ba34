/*
 * Runs the update command and the update checks made at startup. Each entry point first fills
 * upd_env, the shared record through which the update code learns directories, modes and
 * callbacks. cmd_update then reads the subcommand in dispatch, whose handlers parse options, turn
 * site words into a normalised site, and call the contact, report or install functions. Several
 * subcommands run just when set_update_oride is on and otherwise print a note or return 198.
 */
#include "fileio/cmd/update.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/temp_names.h"
#include "core/tokenizer.h"
#include "fileio/update/upd_site.h"
#include "fileio/update/upd_stages.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/discard.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/prefix.h"
#include "interp/syntax/options.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

void fill_env()
{
    // The search path is set up before the two system directories are asked for.
    prog_adopath_init();
    const char* orvel = path_sysdir_by_id(SYSDIR_ORVEL);
    const char* base = path_sysdir_by_id(SYSDIR_BASE);
    // A missing directory falls back to the install directory here and to an empty string for
    // base, so neither field is set from a null pointer.
    upd_env.orvel = orvel ? orvel : install_dir;
    upd_env.base = base ? base : "";
    upd_env.results = out_to_results() != 0;
    upd_env.batch = batch_mode != 0;
    // Handing over functions lets the update code call the interpreter through upd_env.
    upd_env.discard = discard_all;
    upd_env.is_text = prog_ext_is_text;
    upd_env.subdir_for = prog_subdir_for;
}

int32_t parse_options(cmd_ctx& ctx)
{
    constexpr const syn_cmd_spec& spec = SYN_OPTIONS_ONLY;
    return syn_parse_as(&ctx.cur, &ctx.syn, spec);
}

// The removable-disk words and the maker's-site alias.
int32_t site_words(std::string* site)
{
    // The work is done on a copy because the disk functions are given a writable buffer and leave
    // their result in it; site itself changes only on success.
    char buf[PATH_MAX_ORVEL];
    str_lcopy(buf, site->c_str(), sizeof buf);
    if (strcmp(buf, "DISKETTE") == 0) {
        if (int32_t rc = prog_source_diskette(buf, 0)) return rc;
    } else if (strcmp(buf, "CD") == 0) {
        if (int32_t rc = prog_source_cd(buf, 0)) return rc;
    } else if (strncmp(buf, "ORVEL", 5) == 0 && (buf[5] == 0 || buf[5] == '/')) {
        *site = upd_maker_site() + (buf + 5);
        return 0;
    }
    *site = buf;
    return 0;
}

// from(site), normalised; empty when absent.
int32_t opt_from(syn_block* b, std::string* out)
{
    // The buffer starts empty, so an absent from() can be told from a given one and leaves out
    // empty with code 0.
    char buf[130] = "";
    syn_opt_string(b, "from", 4, buf, sizeof buf);
    out->clear();
    if (!buf[0]) return 0;
    std::string site = buf;
    if (int32_t rc = site_words(&site)) return rc;
    return upd_site_normalize(out, site, true);
}

int32_t opt_into(syn_block* b, std::string* out)
{
    char buf[130] = "";
    syn_opt_string(b, "into", 4, buf, sizeof buf);
    out->clear();
    if (!buf[0]) return 0;
    // into() names a destination, so the disk words and the site alias are not looked for here.
    return upd_site_normalize(out, buf, false);
}

std::string opt_word(syn_block* b, const char* name, int min)
{
    char buf[130] = "";
    syn_opt_string(b, name, min, buf, sizeof buf);
    return buf;
}

void viewer_header(const char* title)
{
    // When output goes to the results window the rules and title are left out; viewer_footer makes
    // the same test so that the two match.
    if (upd_env.results) return;
    out_level_scope lv(OUT_TEXT);
    out_ovtx("{.-}\n");
    out_ovtx(title);
    out_ovtx("\n{.-}\n");
}

void viewer_footer()
{
    if (upd_env.results) return;
    out_level_scope lv(OUT_TEXT);
    out_ovtx("{.-}\n");
}

void deprecated(const char* word)
{
    out_level_scope lv(OUT_TEXT);
    out_ovtxf("\n{reset}{hi:update %s} has been deprecated. Use {hi:update all} instead.\n", word);
}

int32_t show_status(cmd_ctx& ctx)
{
    viewer_header("update");
    if (int32_t rc = parse_options(ctx)) return rc;
    const bool cls = syn_opt_onoff(&ctx.syn, "class", 1, 0) != 0;
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    const int32_t rc = upd_show_status(cls);
    viewer_footer();
    return rc;
}

int32_t update_from(cmd_ctx& ctx)
{
    // Old r() results are cleared before anything can fail, so an error does not leave those of an
    // earlier command behind.
    if (upd_env.results) res_r_clear();
    std::string site = tok_next(&ctx.cur, tok_delims_word);
    if (int32_t rc = site_words(&site)) return rc;
    std::string norm;
    if (int32_t rc = upd_site_normalize(&norm, site, true)) return rc;
    // The site is one word, and anything after it, options included, gives 198.
    if (*tok_next(&ctx.cur, tok_delims_std)) return err_rc(198);
    // The site has to be contacted before the report, which takes no site argument of its own.
    if (int32_t rc = upd_site_contact(norm, false)) return rc;
    if (!upd_env.results) {
        out_level_scope lv(OUT_TEXT);
        out_ovtx(("{.-}\nupdate from {hilite:" + norm + "}\n{.-}\n").c_str());
    }
    return upd_query_report(false);
}

int32_t update_query(cmd_ctx& ctx)
{
    if (int32_t rc = parse_options(ctx)) return rc;
    std::string from;
    if (int32_t rc = opt_from(&ctx.syn, &from)) return rc;
    const bool cls = syn_opt_onoff(&ctx.syn, "class", 1, 0) != 0;
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    viewer_header("update query");
    // The site may be empty here, when from() was not given. All options have been checked by now,
    // so a mistyped one is refused before the site is contacted.
    if (int32_t rc = upd_site_contact(from, false)) return rc;
    const int32_t rc = upd_query_report(cls);
    viewer_footer();
    return rc;
}

int32_t update_all(cmd_ctx& ctx)
{
    out_stream_notify(out_current, 11);
    if (int32_t rc = parse_options(ctx)) return rc;
    upd_all_opts o;
    syn_block* b = &ctx.syn;
    o.force = syn_opt_onoff(b, "force", 5, 0) != 0;
    o.detail = syn_opt_onoff(b, "detail", 6, 0) != 0;
    o.exit = syn_opt_onoff(b, "exit", 4, 0) != 0;
    o.silent = syn_opt_onoff(b, "silent", 6, 0) != 0;
    o.justme = syn_opt_onoff(b, "justme", 4, 0) != 0;
    if (int32_t rc = opt_from(b, &o.from)) return rc;
    // Options are checked in full before upd_all starts, so a mistyped option cannot stop an
    // update halfway.
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    return upd_all(o);
}

int32_t update_stage(cmd_ctx& ctx, upd_kind kind)
{
    if (int32_t rc = parse_options(ctx)) return rc;
    upd_stage_opts o;
    o.kind = kind;
    syn_block* b = &ctx.syn;
    if (int32_t rc = opt_from(b, &o.from)) return rc;
    if (int32_t rc = opt_into(b, &o.into)) return rc;
    o.force = syn_opt_onoff(b, "force", 5, 0) != 0;
    // Each kind reads just the options that apply to it, and the leftover check refuses the
    // others: "update ado, name(x)" leaves name() unread.
    if (kind == UPD_ADO) o.lettered = syn_opt_onoff(b, "lettered", 8, 0) != 0;
    if (kind == UPD_UTIL || kind == UPD_EXE) o.cls = opt_word(b, "class", 5);
    if (kind == UPD_EXE) o.name = opt_word(b, "name", 4);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    // lettered needs a destination, so without into() the command ends with 198.
    if (o.lettered && o.into.empty()) return err_rc(198);
    return upd_stage(o);
}

int32_t dispatch(cmd_ctx& ctx)
{
    out_set_level(OUT_TEXT);
    const std::string w = tok_next(&ctx.cur, tok_delims_std);
    if (w.empty() || w == ",") {
        // The comma goes back so that the option parser sees it. "update, class" is the status
        // form with an option.
        if (w == ",") tok_unget(&ctx.cur);
        return show_status(ctx);
    }
    if (w == "from") return update_from(ctx);
    // query may be cut to one letter and documentation to three. "from", "all", "swap" and the
    // stage words must be typed in full.
    if (tok_abbrev_match(w.c_str(), "query", 1)) return update_query(ctx);
    if (w == "all") return update_all(ctx);
    if (tok_abbrev_match(w.c_str(), "documentation", 3)) {
        if (!set_update_oride) return err_rc(198);
        return update_stage(ctx, UPD_DOCS);
    }
    const struct {
        const char* word;
        upd_kind kind;
    } stages[] = {{"executable", UPD_EXE}, {"utilities", UPD_UTIL}, {"ado", UPD_ADO}};
    for (const auto& s : stages) {
        if (w != s.word) continue;
        if (!set_update_oride) {
            // A deprecated subcommand returns 0 after its note, so a do-file that still contains
            // it goes on running.
            deprecated(s.word);
            return 0;
        }
        return update_stage(ctx, s.kind);
    }
    if (w == "swap") {
        out_ovtx("\n{reset}{hi:update swap} has been deprecated because the operation is no longer necessary.\n");
        return 0;
    }
    return err_rc(198);
}

}  // namespace

int32_t cmd_update(cmd_ctx& ctx)
{
    fill_env();
    // The mark is taken before dispatch, so the purge below covers the temporary files made by
    // this command and leaves earlier ones alone.
    const int64_t mark = util_tmpfile_counter();
    const int more = out_more_mode();
    out_set_more_mode(1);
    // dispatch returns its code rather than the function returning early, because the mode, the
    // temporary files and the output state must be put right after errors too.
    const int32_t rc = dispatch(ctx);
    out_set_more_mode(more);
    util_tmpfiles_purge(mark);
    out_ovtx_reset();
    out_flush();
    return rc;
}

void update_startup_note(int* notes)
{
    // The startup functions do not pass through cmd_update, so they fill the environment
    // themselves.
    fill_env();
    upd_startup_note(notes);
}

int32_t update_startup_check()
{
    fill_env();
    return upd_startup_check();
}

int upd_run_in_viewer(const char* text)
{
    out_set_level(OUT_TEXT);
    // The command keeps its own temporary files and resets the parse state.
    const int32_t rc = exec_run_nested("update", text);
    // The nested command may have left another output level, so it is set again for the lines
    // below.
    out_set_level(OUT_TEXT);
    if (rc) {
        out_textf("\nr(%d);\n", static_cast<int>(rc));
        out_dashes_line(2);
    }
    out_ovtx("({back:click here to return to the previous screen})\n");
    // The return value is the break flag, not the command's code; that code is shown to the user
    // as r(#) above.
    return break_flag;
}
