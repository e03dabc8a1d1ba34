// log and cmdlog: open, query, pause, resume and close logs and the command
// log; the conversion sub-commands are handed to log_convert_cmd.
#include "help/cmd/log_cmd.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "help/cmd/log_convert.h"
#include "help/cmdlog.h"
#include "help/log.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// The standard delimiters less "<" and ">", so that "<unnamed>" is one word.
constexpr char k_delims_names[] = " \\\"'`~:;,/?!@|#$%^&*()-+=[]{}";

// Reads one more token to find out, so the cursor moves; call it once everything wanted from the
// line has been read.
bool nothing_follows(tok_cursor* cur) { return !*tok_next(cur, tok_delims_std); }

// ---- Opening ----------------------------------------------------------------------

int32_t open_cmdlog(const char* given, bool replace, bool append, bool retvals)
{
    char path[PATH_MAX_ORVEL];
    log_path_complete(given, ".txt", path);
    if (int32_t rc = log_cmdlog_open(path, replace, append)) return rc;
    // The note and the results come only after a successful open; a failed one returns its code
    // with neither.
    log_cmdlog_note("opened");
    if (retvals) log_cmdlog_post_results();
    return 0;
}

// Opens a log or the command log from a "using" line. The cursor must stand on "using" itself,
// since the parser requires that clause. Options are checked before r() is cleared or a file
// opened, so a mistyped line leaves the earlier results in place.
int32_t open_using(cmd_ctx& ctx, bool is_cmdlog)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec line_spec{
        .range = SYN_REFUSED,
        .cond = SYN_REFUSED,
        .varlist = SYN_REFUSED,
        .weights = SYN_REFUSED,
        .using_file = SYN_REQUIRED,
        .exp = SYN_REFUSED,
        .options = SYN_OPTIONAL,
    };
    if (int32_t rc = syn_parse_as(&ctx.cur, b, line_spec)) return rc;
    const bool replace = syn_opt_onoff(b, "replace", 7, 0) == 1;
    const bool append = syn_opt_onoff(b, "append", 6, 0) == 1;
    const bool retvals = syn_opt_onoff(b, "retvals", 7, 1) == 1;
    if (is_cmdlog) {
        // The command log takes just the three options read so far; text, ovtx, proc or name are
        // still unread here and so are refused as left over.
        if (int32_t rc = syn_opts_leftover(b)) return rc;
        if (retvals) res_r_clear();
        return open_cmdlog(b->using_fn, replace, append, retvals);
    }
    // -1 means the option was not given, which the choice of type below must tell apart from 0,
    // given but turned off.
    const int text = syn_opt_onoff(b, "text", 1, -1);
    const int ovtx = syn_opt_onoff(b, "ovtx", 1, -1);
    const bool proc = syn_opt_onoff(b, "proc", 1, 1) == 1;
    char name[LOG_NAME_FIELD] = {};
    syn_opt_string(b, "name", 4, name, OBJ_NAME_MAX + 1);
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (*name)
        if (int32_t rc = syn_check_name(name, 1)) return rc;
    if (retvals) res_r_clear();
    // Below version 700, turning proc off opens the command log instead. The text, ovtx and name
    // options have been checked by then but have no effect.
    if (!proc && set_version < 700) return open_cmdlog(b->using_fn, replace, append, retvals);

    // The setting's own type option is looked at last.
    const bool text_setting = set_logtype == 1;
    // With both options on, the type that is not the setting wins: under a text setting, "text
    // ovtx" gives ovtx, and otherwise it gives text. An option turned off selects the other type
    // through 1 - x, which works only while LOG_TEXT and LOG_OVTX are 0 and 1. With neither given
    // the setting decides and type_given is false.
    const int first = text_setting ? ovtx : text, second = text_setting ? text : ovtx;
    const int first_on = text_setting ? LOG_OVTX : LOG_TEXT, second_on = text_setting ? LOG_TEXT : LOG_OVTX;
    const int fallback = text_setting ? LOG_TEXT : LOG_OVTX;
    int type = fallback;
    bool type_given = true;
    if (first >= 0) type = first ? first_on : 1 - first_on;
    else if (second >= 0) type = second ? second_on : 1 - second_on;
    else type_given = false;

    // The unnamed log is opened in its own lasting record. A named one goes through this local
    // record, which ends with the function; later commands get it back by name with
    // log_fetch_named.
    log_rec fresh;
    log_rec* r = log_unnamed();
    if (*name) {
        str_lcopy(fresh.name, name, sizeof fresh.name);
        r = &fresh;
    }
    char path[PATH_MAX_ORVEL];
    // The type must be settled by now, because it picks the extension used to complete the name.
    log_path_complete(b->using_fn, type == LOG_OVTX ? ".ovtx" : ".log", path);
    if (int32_t rc = log_open(path, replace, append, r, type, type_given)) return rc;
    log_show_status(*r, "opened", -1);
    if (retvals) log_post_results(*r, 0);
    return 0;
}

// ---- Finding a log by name ----------------------------------------------------------

// The log a word names into *r: empty or "<unnamed>" the unnamed log, else
// a named log copied into *copy. 0 or the code.
int32_t resolve(const std::string& word, log_rec* copy, log_rec** r)
{
    if (word.empty() || word == LOG_UNNAMED) {
        *r = log_unnamed();
        return 0;
    }
    if (int32_t rc = syn_check_name(word.c_str(), 1)) return rc;
    // On success *r points at the caller's copy, so that copy must live as long as *r is used. On
    // failure *r is left untouched.
    if (!log_fetch_named(word.c_str(), copy)) {
        out_level_scope lv(OUT_ERROR);
        out_textf("log %s not found\n", word.c_str());
        return 111;
    }
    *r = copy;
    return 0;
}

// Collects the names before anything is done with the logs, so callers can close logs while going
// through the list without disturbing the walk.
std::vector<std::string> named_logs()
{
    std::vector<std::string> names;
    log_rec r;
    const char* prev = nullptr;
    while (log_next_named(prev, &r)) {
        names.emplace_back(r.name);
        // Taken again after each insertion, because a growing vector may move its strings and
        // leave an older pointer dangling.
        prev = names.back().c_str();
    }
    return names;
}

// ---- Query ------------------------------------------------------------------------

int32_t query_all()
{
    // n numbers the posted results from 1, the unnamed log first if it is open. With the unnamed
    // log and two named ones open they get 1, 2 and 3, and numlogs is 3. With none open, numlogs
    // is not posted at all.
    int n = 0;
    bool shown = false;
    log_rec* u = log_unnamed();
    if (u->fd) {
        log_show_status(*u, nullptr, 0);
        log_post_results(*u, ++n);
        shown = true;
    } else {
        out_text("(closed)\n");
    }
    for (const std::string& name : named_logs()) {
        log_rec r;
        // A name that can no longer be fetched is passed over and takes no number.
        if (!log_fetch_named(name.c_str(), &r)) continue;
        // The blank line only separates two reports; it does not follow "(closed)".
        if (shown) out_text("\n");
        log_show_status(r, nullptr, 0);
        log_post_results(r, ++n);
        shown = true;
    }
    if (n > 0) res_r_post_scalar("numlogs", RES_ORDINARY, n);
    return 0;
}

int32_t query_log(tok_cursor* cur)
{
    const std::string word = tok_next(cur, k_delims_names);
    if (!nothing_follows(cur)) return err_rc(198);
    // Tested before resolve, which would otherwise take "_all" for the name of a log.
    if (word == "_all") return query_all();
    log_rec copy, *r = nullptr;
    if (int32_t rc = resolve(word, &copy, &r)) return rc;
    // Asking about a closed log is no error here, whereas off, on and close answer it with 606.
    if (!r->fd) {
        out_text("(closed)\n");
        return 0;
    }
    log_show_status(*r, nullptr, 0);
    log_post_results(*r, 0);
    return 0;
}

// ---- Off, on, close ----------------------------------------------------------------

int32_t open_log_named_on_line(tok_cursor* cur, log_rec* copy, log_rec** r)
{
    const std::string word = tok_next(cur, k_delims_names);
    if (!nothing_follows(cur)) return err_rc(198);
    if (int32_t rc = resolve(word, copy, r)) return rc;
    // Callers can rely on an open log after a 0; a record without a file gives 606.
    return (*r)->fd ? 0 : err_rc(606);
}

int32_t log_off_on(tok_cursor* cur, bool on)
{
    log_rec copy, *r = nullptr;
    if (int32_t rc = open_log_named_on_line(cur, &copy, &r)) return rc;
    if (on) {
        // Remembered before the switch, so that turning on a log already on shows no "resumed";
        // its results are posted all the same.
        const bool was_off = !r->on;
        if (int32_t rc = log_set_on(r, true)) return rc;
        if (was_off) log_show_status(*r, "resumed", -1);
    } else {
        // "paused" is shown before the log goes off and "resumed" after it is on, so both status
        // reports come out while the log is on.
        if (r->on) log_show_status(*r, "paused", 1);
        log_set_on(r, false);
    }
    log_post_results(*r, 0);
    return 0;
}

// 0, or the code of a write to the log that failed.
int32_t close_one(log_rec* r)
{
    // The status has to be shown first, while the record still describes an open file.
    log_show_status(*r, "closed", 1);
    return log_close_file(r);
}

int32_t log_close_cmd(tok_cursor* cur)
{
    // The first word is only peeked at: unless it is "_all", the cursor goes back so that
    // open_log_named_on_line can read the name itself.
    tok_state at;
    tok_state_save(cur, &at);
    if (std::string(tok_next(cur, k_delims_names)) == "_all") {
        if (!nothing_follows(cur)) return err_rc(198);
        // Every log is closed; the first failure is the command's code.
        int32_t rc = 0;
        // Keeps the first nonzero code and lets the closing go on: results 0, 5, 7 return 5, with
        // all three logs attempted.
        auto keep = [&rc](int32_t c) {
            if (!rc) rc = c;
        };
        // Closed logs are skipped, so "close _all" with nothing open returns 0, while closing a
        // single log that is not open gives 606.
        if (log_unnamed()->fd) keep(close_one(log_unnamed()));
        for (const std::string& name : named_logs()) {
            log_rec r;
            if (log_fetch_named(name.c_str(), &r)) keep(close_one(&r));
        }
        return rc;
    }
    tok_state_restore(cur, &at);
    log_rec copy, *r = nullptr;
    if (int32_t rc = open_log_named_on_line(cur, &copy, &r)) return rc;
    return close_one(r);
}

// ---- The command log -----------------------------------------------------------------

int32_t cmdlog_word(tok_cursor* cur, const std::string& word)
{
    if (!nothing_follows(cur)) return err_rc(198);
    // A copy of the state from before any change; the notes below depend on what it was then.
    const cmdlog_state st = log_cmdlog_state();
    if (word.empty() || word == "query") {
        if (!st.fd) {
            out_text("(closed)\n");
            return 0;
        }
        out_level_scope lv(OUT_TEXT);
        out_text("    cmdlog:  ");
        out_level_scope res(OUT_RESULT);
        out_textf("%s, %s\n", st.path, st.on ? "on" : "off");
        return 0;
    }
    // From here on the words act on the command log, so it must be open; only the query accepts a
    // closed one.
    if (!st.fd) return err_rc(607);
    if (tok_abbrev_match(word.c_str(), "close", 1)) {
        // Noted before the file is closed, as it could not be written afterwards.
        log_cmdlog_note("closed");
        return log_cmdlog_close();
    }
    // cmd_log lets through only query, close, on and off, so whatever is not "on" here means
    // "off".
    const bool on = tok_abbrev_match(word.c_str(), "on", 2);
    const bool was_on = st.on;
    // The pause is noted before switching off and the resumption after switching on, each while
    // the command log is on. Repeating the present state adds no note.
    if (!on && was_on) log_cmdlog_note("paused");
    log_cmdlog_set_on(on);
    if (on && !was_on) log_cmdlog_note("resumed");
    log_cmdlog_post_results();
    return 0;
}

}  // namespace

// Reads the first word and branches on it. "using" goes to open_using, the conversion words to
// log_convert_cmd, and the rest to the command log or to a log, depending on the command's name
// and the version.
int32_t cmd_log(cmd_ctx& ctx)
{
    const bool is_cmdlog = strcmp(ctx.name, "cmdlog") == 0;
    tok_cursor* cur = &ctx.cur;
    tok_state at;
    tok_state_save(cur, &at);
    const std::string word = tok_next(cur, tok_delims_std);
    if (word == "using") {
        // The word is put back because the syntax parser has to meet "using" itself.
        tok_state_restore(cur, &at);
        return open_using(ctx, is_cmdlog);
    }
    // Comes after the "using" branch, which clears r() on its own terms; every other form clears
    // it here, even an invalid word.
    res_r_clear();
    const char* w = word.c_str();
    // The number is the shortest accepted abbreviation: "tr" is enough for translate, but html
    // must be written out. These words work under cmdlog too, as the command's name is not looked
    // at yet.
    if (tok_abbrev_match(w, "translate", 2)) return log_convert_cmd(ctx, 2);
    if (tok_abbrev_match(w, "texman", 6)) return log_convert_cmd(ctx, 1);
    if (tok_abbrev_match(w, "html", 4)) return log_convert_cmd(ctx, 0);
    if (tok_abbrev_match(w, "webhtml", 7)) return log_convert_cmd(ctx, 3);
    // "query" has no abbreviation; an empty line means the same.
    const bool query = word.empty() || word == "query";
    const bool off = tok_abbrev_match(w, "off", 2), on = tok_abbrev_match(w, "on", 2);
    const bool close = tok_abbrev_match(w, "close", 1);
    if (!query && !off && !on && !close) {
        out_level_scope lv(OUT_ERROR);
        out_textf("%s invalid\n", w);
        return 198;
    }
    // Older do-files pause and close the command log with log's own words.
    const bool to_cmdlog =
        !query && set_version < 700 && log_cmdlog_state().fd != 0 && log_unnamed()->fd == 0;
    // For example, at version 600 with the command log open and no unnamed log, "log close" closes
    // the command log. If the unnamed log is open, the same line closes that one instead. A query
    // under the name log is never redirected.
    if (is_cmdlog || to_cmdlog) return cmdlog_word(cur, word);
    if (query) return query_log(cur);
    if (close) return log_close_cmd(cur);
    return log_off_on(cur, on);
}
