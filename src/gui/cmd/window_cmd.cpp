/*
 * Runs the window command: cmd_window reads the subcommand word and passes the same cursor on to
 * the stop box, a file panel, the menus or, through cmd_subwin, the handler of one window request.
 * Every step takes its words off that shared cursor from left to right, so a handler must be
 * entered with the cursor just past the word that chose it. The window management handlers check
 * the whole line before they ask whether a desktop is there, so a malformed line gets its own
 * error in a batch run too, and only a correct one gets 8002. What they ask of the desktop goes
 * out through gui_cmd_hooks or the wcmd_ and view_ functions.
 */
#include "gui/cmd/window_cmd.h"

#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/file_errors.h"
#include "core/hooks.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "dialog/dlg_args.h"
#include "gui/cmd/cmd_words.h"
#include "gui/cmd/hooks.h"
#include "gui/cmd/manage_graph.h"
#include "gui/cmd/user_menu.h"
#include "help/viewer/view_windows.h"
#include "interp/exec/input.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"

namespace {

// Matches a word that may be shortened to no fewer than min letters; where min is the full length
// of the name, no abbreviation is accepted.
bool is(const std::string& w, const char* name, int min) { return tok_abbrev_match(w.c_str(), name, min); }
bool exactly(const std::string& w, const char* name) { return w == name; }

void irrelevant(const char* what)
{
    // The level holds for this scope only, so the caller's output level is back as soon as the
    // note is written.
    out_level_scope lv(OUT_TEXT);
    out_text("(-window manage ");
    out_text(what);
    out_text("- irrelevant in this version of Orvel)\n");
}

// A request that needs a window: answered by the desktop, or noted as
// ignored in a batch run.
int32_t manage(int op, const char* arg = "")
{
    // The hook is tested as well as the batch state because it may be unset; both cases give the
    // same 8002.
    if (gui_cmd_batch() || !gui_cmd_hooks.manage) return err_rc(8002);
    return gui_cmd_hooks.manage(op, arg);
}

// A Viewer or graph subcommand's optional name, with nothing after it.
int32_t optional_name(tok_cursor* cur, std::string* name)
{
    // An absent name is no error: the result is 0 with name empty, and the caller decides what an
    // empty name stands for.
    name->clear();
    if (!wcmd_next_word(cur, name)) return 0;
    return wcmd_refuse_extra(cur);
}

// The three words are interchangeable for close and forward, which treat them as one kind of
// window.
bool viewer_word(const std::string& w) { return exactly(w, "log") || exactly(w, "help") || exactly(w, "viewer"); }

// Names the first window of the viewer list in the form view_close_named is given: its own name,
// or "#" and its number, such as "#3", when it has none. With no viewer open the result is empty.
std::string current_viewer_name()
{
    wininfodf* w = view_first();
    if (!w) return {};
    if (w->winname[0]) return w->winname;
    char buf[32];
    snprintf(buf, sizeof buf, "#%d", w->number);
    return buf;
}

int32_t sub_close(tok_cursor* cur)
{
    std::string what, name;
    if (!wcmd_next_word(cur, &what)) return err_rc(198);
    if (exactly(what, "graph")) {
        if (int32_t rc = optional_name(cur, &name)) return rc;
        if (gui_cmd_batch()) return err_rc(8002);
        wcmd_close_graph(name);
        return 0;
    }
    if (viewer_word(what)) {
        if (int32_t rc = optional_name(cur, &name)) return rc;
        if (gui_cmd_batch()) return err_rc(8002);
        // Without a name the current viewer is meant. If none is open the name stays empty,
        // nothing is closed and the command still succeeds.
        if (name.empty()) name = current_viewer_name();
        if (!name.empty()) view_close_named(name.c_str());
        return 0;
    }
    if (exactly(what, "review") || exactly(what, "variables")) {
        if (int32_t rc = wcmd_refuse_extra(cur)) return rc;
        // These two windows cannot be closed, so the request is only noted and returns 0, in a
        // batch run too; programs that contain it keep running.
        irrelevant(what == "review" ? "close review" : "close variables");
        return 0;
    }
    if (exactly(what, "doeditor")) {
        if (int32_t rc = wcmd_refuse_extra(cur)) return rc;
        return manage(GUI_MANAGE_CLOSE_DOEDITOR);
    }
    return err_not_allowed(what.c_str());
}

int32_t sub_rename(tok_cursor* cur)
{
    std::string what, from, to;
    if (!wcmd_next_word(cur, &what)) return err_rc(198);
    if (!exactly(what, "graph")) return err_not_allowed(what.c_str());
    // Each missing name has its own message, so the two reads must stay separate and in this
    // order: current name first, new name second.
    if (!wcmd_next_word(cur, &from)) return err_required("current graph name");
    if (!wcmd_next_word(cur, &to)) return err_required("new graph name");
    if (int32_t rc = wcmd_refuse_extra(cur)) return rc;
    if (gui_cmd_batch()) return err_rc(8002);
    wcmd_rename_graph(from, to);
    return 0;
}

int32_t sub_forward(tok_cursor* cur)
{
    std::string what, name;
    if (!wcmd_next_word(cur, &what)) return err_rc(198);
    if (exactly(what, "graph") || viewer_word(what)) {
        if (int32_t rc = optional_name(cur, &name)) return rc;
        return manage(what == "graph" ? GUI_MANAGE_FORWARD_GRAPH : GUI_MANAGE_FORWARD_VIEWER, name.c_str());
    }
    // Words that take no argument, with the shortest accepted length of each. Only "variables" has
    // a minimum below its full length: 8 of 9 letters, so "variable" passes too.
    static const struct {
        const char* word;
        int min;
        int op;
    } plain[] = {
        {"results", 7, GUI_MANAGE_FORWARD_RESULTS},     {"command", 7, GUI_MANAGE_FORWARD_COMMAND},
        {"review", 6, GUI_MANAGE_FORWARD_REVIEW},       {"variables", 8, GUI_MANAGE_FORWARD_VARIABLES},
        {"doeditor", 8, GUI_MANAGE_FORWARD_DOEDITOR},
    };
    for (const auto& p : plain)
        if (is(what, p.word, p.min)) {
            if (int32_t rc = wcmd_refuse_extra(cur)) return rc;
            return manage(p.op);
        }
    if (is(what, "dialog", 6)) {
        if (int32_t rc = wcmd_refuse_extra(cur)) return rc;
        irrelevant("forward dialog");
        return 0;
    }
    return err_not_allowed(what.c_str());
}

int32_t sub_prefs(tok_cursor* cur)
{
    std::string what, name;
    if (!wcmd_next_word(cur, &what)) return err_rc(198);
    const bool load = is(what, "load", 4), save = is(what, "save", 4);
    if (load || save) {
        // A missing name is refused without a message.
        if (!wcmd_next_word(cur, &name, tok_delims_word)) return 198;
        if (int32_t rc = wcmd_refuse_extra(cur)) return rc;
        // The cut comes before the name check, so that the text checked is exactly the text handed
        // to the desktop.
        dlg_cut(name, GUI_PREFS_SET_NAME_MAX);
        const int32_t fail = load ? 601 : 693;
        // A name that reaches outside the sets' folder is never opened.
        if (!gui_prefs_set_name_ok(name)) return file_error(fail, name.c_str());
        // Tested here and not left to manage(), because every nonzero answer below becomes a file
        // error and an 8002 would be reported as a failed load or save.
        if (gui_cmd_batch() || !gui_cmd_hooks.manage) return err_rc(8002);
        const int32_t got = gui_cmd_hooks.manage(load ? GUI_MANAGE_PREFS_LOAD : GUI_MANAGE_PREFS_SAVE, name.c_str());
        // 2: the set is there but damaged, which "not found" would deny.
        if (got == 2) {
            file_error_msg(name.c_str(), "is corrupt");
            return fail;
        }
        // Any other nonzero answer is reported as 601 for load or 693 for save; the desktop's own
        // code is not passed on.
        if (got) return file_error(fail, name.c_str());
        return 0;
    }
    if (is(what, "default", 7)) {
        if (int32_t rc = wcmd_refuse_extra(cur)) return rc;
        return manage(GUI_MANAGE_PREFS_DEFAULT);
    }
    return err_not_allowed(what.c_str());
}

int32_t sub_print(tok_cursor* cur)
{
    std::string what;
    if (!wcmd_next_word(cur, &what)) return err_rc(198);
    // A negative op means that no word matched, so the GUI_MANAGE_PRINT_ values must not be
    // negative.
    int op = -1;
    if (is(what, "graph", 5)) op = GUI_MANAGE_PRINT_GRAPH;
    else if (is(what, "viewer", 4) || (exactly(what, "log") && set_version <= 699)) op = GUI_MANAGE_PRINT_VIEWER;
    else if (is(what, "results", 4)) op = GUI_MANAGE_PRINT_RESULTS;
    if (op < 0) return err_not_allowed(what.c_str());
    if (int32_t rc = wcmd_refuse_extra(cur)) return rc;
    return manage(op);
}

int32_t sub_docklabel(tok_cursor* cur)
{
    std::string text;
    // The result is not tested because the label is optional; without one the command still goes
    // to the desktop.
    wcmd_next_word(cur, &text, tok_delims_word);
    if (int32_t rc = wcmd_refuse_extra(cur)) return rc;
    return manage(GUI_MANAGE_DOCKLABEL, text.c_str());
}

// Labels and pattern lists between bars, in turn.
std::vector<std::string> split_filter(const std::string& filter)
{
    // Cuts at every bar, so "Data|*.dta|All|*.*" gives four pieces: labels at even places,
    // patterns at odd ones. A closing bar, as in "Data|*.dta|", adds an empty third piece, which
    // the odd count below removes. An empty filter gives one empty piece and so ends as an empty
    // list.
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        const size_t bar = filter.find('|', at);
        out.push_back(filter.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    if (out.size() % 2) out.pop_back();  // a label without patterns
    return out;
}

// Every pattern of every list has an extension to filter by: "*.dta" and
// "*.*" do, "*" does not.
bool patterns_have_extensions(const std::vector<std::string>& filters)
{
    // Starts at 1 and steps by 2 to visit the pattern lists only, relying on the pairs that
    // split_filter leaves.
    for (size_t i = 1; i < filters.size(); i += 2) {
        size_t at = 0;
        const std::string& list = filters[i];
        for (;;) {
            const size_t semi = list.find(';', at);
            const std::string p = list.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
            // At least one character must follow "*.", so "*." alone fails. Blanks are not
            // skipped: in "*.dta; *.txt" the second pattern begins with a blank and the whole
            // filter is refused.
            if (p.size() < 3 || p.compare(0, 2, "*.") != 0) return false;
            if (semi == std::string::npos) break;
            at = semi + 1;
        }
    }
    return true;
}

}  // namespace

bool gui_prefs_set_name_ok(const std::string& name)
{
    // Only the whole names "." and ".." are refused, so "..old" passes, while "sets/a" fails for
    // its slash.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

void gui_stopbox_text_check(const std::string& text)
{
    // Only warns and leaves the text as it is. It has to see the text before dlg_cut shortens it,
    // or the warning could never appear.
    if (text.size() <= GUI_STOPBOX_TEXT_MAX) return;
    out_level_scope lv(OUT_ERROR);
    out_text("Warning: Message text exceeded maximum length\n");
}

// With report 0 a bad line gives bare codes, 198 for a missing kind and 101 for an unknown one,
// and a batch run gives 0. The batch test comes before any word is read, so there the line is not
// checked at all.
int32_t gui_window_stopbox(cmd_ctx& ctx, int report)
{
    if (gui_cmd_batch()) return report ? err_rc(8002) : 0;
    std::string kind_word;
    if (!wcmd_next_word(&ctx.cur, &kind_word)) return report ? err_rc(198) : 198;
    const char* w = kind_word.c_str();
    int kind;
    // The kinds collapse to four numbers: 0 stop, 1 cont or note, 3 rusure or again, 4 abort.
    // "abort", "again" and "stop" need two letters, so a lone "a" is unknown.
    if (tok_abbrev_match(w, "cont", 1) || tok_abbrev_match(w, "note", 1)) kind = 1;
    else if (tok_abbrev_match(w, "rusure", 1)) kind = 3;
    else if (tok_abbrev_match(w, "abort", 2)) kind = 4;
    else if (tok_abbrev_match(w, "stop", 2)) kind = 0;
    else if (tok_abbrev_match(w, "again", 2)) kind = 3;
    else return report ? err_not_allowed(w) : 101;
    std::string texts[4];
    for (std::string& t : texts) {
        const char* tok = tok_next(&ctx.cur, " ");
        // The first empty token ends the list; the texts not given stay empty, and the box is
        // always passed four strings.
        if (!*tok) break;
        // Without its quote, so that a quoted "global name" is resolved.
        t = dlg_resolve_text_arg(tok[0] == '"' ? tok + 1 : tok);
        gui_stopbox_text_check(t);
        dlg_cut(t, GUI_STOPBOX_TEXT_MAX);
    }
    const int answer = gui_cmd_hooks.stopbox(kind, texts[0].c_str(), texts[1].c_str(), texts[2].c_str(),
                                             texts[3].c_str());
    // Stop and abort return 1 whatever was answered, which makes the calling program end with that
    // code; a note returns 0. Only kind 3 depends on the user, with any nonzero answer giving 1.
    if (kind == 0 || kind == 4) return 1;
    if (kind == 1) return 0;
    return answer ? 1 : 0;
}

int32_t gui_window_file_dialog(cmd_ctx& ctx, int save)
{
    tok_cursor* cur = &ctx.cur;
    std::string macro, title, filter, ext, extra;
    if (!wcmd_next_word(cur, &macro, tok_delims_word)) return err_rc(198);
    // Checked before anything else is read, so that the mac_set calls further down only ever see a
    // valid macro name. The refusal is a bare 198.
    if (macro.size() > GUI_PANEL_MACRO_MAX || syn_check_name(macro.c_str(), 1)) return 198;
    const char* now = mac_find(macro.c_str());
    const std::string current = now ? now : "";
    if (!wcmd_next_word(cur, &title, " ")) return err_rc(198);
    dlg_cut(title, GUI_PANEL_TITLE_MAX);
    if (!wcmd_next_word(cur, &filter, " ")) return err_rc(198);
    dlg_cut(filter, GUI_PANEL_FILTER_MAX);
    // The default extension is read and has no effect.
    wcmd_next_word(cur, &ext, " ");
    if (wcmd_next_word(cur, &extra, " ")) return err_not_allowed(extra.c_str());

    gui_panel_request rq;
    rq.save = save != 0;
    rq.title = title;
    rq.filters = split_filter(filter);
    // Only opening insists on extensions; fsave accepts a pattern such as "*". The macro is still
    // unchanged when this fails.
    if (!rq.save && !patterns_have_extensions(rq.filters)) return err_rc(198);
    if (rq.save) {
        // The macro's present value proposes where to save: "/data/old/a.dta" gives the directory
        // "/data/old" and the name "a.dta", while "a.dta" gives no directory and the whole value
        // as the name.
        const size_t slash = current.rfind('/');
        rq.directory = slash == std::string::npos ? std::string() : current.substr(0, slash);
        rq.name = slash == std::string::npos ? current : current.substr(slash + 1);
    }
    std::string path;
    const bool chosen = !gui_cmd_batch() && gui_cmd_hooks.file_panel && gui_cmd_hooks.file_panel(rq, &path);
    if (!chosen || path.empty()) {
        // A cancelled panel, a batch run and an unset hook all end here. The macro is emptied so
        // that the program cannot take its earlier value for a new choice.
        mac_set(macro.c_str(), "");
        return 601;
    }
    mac_set(macro.c_str(), path.c_str());
    return 0;
}

int32_t gui_recent_files_cmd(cmd_ctx& ctx)
{
    std::string file;
    if (!wcmd_next_word(&ctx.cur, &file, tok_delims_word)) return err_rc(198);
    if (int32_t rc = syn_parse_as(&ctx.cur, &ctx.syn, SYN_OPTIONS_ONLY)) return rc;
    const int32_t level = syn_opt_int(&ctx.syn, "rlevel", 4, 0);
    // Comes after rlevel has been taken, so that only options nobody asked for are refused, and
    // before the list is changed.
    if (int32_t rc = syn_opts_leftover(&ctx.syn)) return rc;
    gui_recent_files_add(file.c_str(), level);
    return 0;
}

int32_t cmd_window(cmd_ctx& ctx)
{
    std::string word;
    if (!wcmd_next_word(&ctx.cur, &word)) return err_rc(198);
    if (is(word, "stopbox", 4)) return gui_window_stopbox(ctx, 1);
    if (is(word, "fopen", 2)) return gui_window_file_dialog(ctx, 0);
    if (is(word, "fsave", 2)) return gui_window_file_dialog(ctx, 1);
    // "m" and "me" reach the menus because "manage" needs three letters; "ma" fits neither and is
    // refused.
    if (is(word, "menu", 1)) return cmd_wmenu(ctx);
    if (is(word, "manage", 3)) return cmd_subwin(ctx);
    if (is(word, "push", 4)) {
        // As the push command: the rest of the line joins the review.
        const char* rest = tok_skip_blanks(&ctx.cur);
        // An empty rest adds nothing to the review and still returns 0.
        if (*rest) input_review_add(rest, 1);
        return 0;
    }
    return err_not_allowed(word.c_str());
}

int32_t cmd_subwin(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    std::string word;
    if (!wcmd_next_word(cur, &word)) return err_rc(198);
    // Unlike the words of cmd_window, the subcommands here must be written in full.
    if (exactly(word, "close")) return sub_close(cur);
    if (exactly(word, "rename")) return sub_rename(cur);
    if (exactly(word, "forward")) return sub_forward(cur);
    if (exactly(word, "prefs")) return sub_prefs(cur);
    if (exactly(word, "print")) return sub_print(cur);
    if (exactly(word, "docklabel")) return sub_docklabel(cur);
    if (exactly(word, "maintitle")) {
        if (int32_t rc = wcmd_refuse_extra(cur)) return rc;
        irrelevant("maintitle");
        return 0;
    }
    if (exactly(word, "update")) {
        std::string what;
        if (!wcmd_next_word(cur, &what)) return err_rc(198);
        if (!is(what, "variables", 8)) return err_not_allowed(what.c_str());
        if (int32_t rc = wcmd_refuse_extra(cur)) return rc;
        return manage(GUI_MANAGE_UPDATE_VARIABLES);
    }
    static const struct {
        const char* word;
        int op;
    } plain[] = {{"minimize", GUI_MANAGE_MINIMIZE}, {"restore", GUI_MANAGE_RESTORE}};
    for (const auto& p : plain)
        if (exactly(word, p.word)) {
            if (int32_t rc = wcmd_refuse_extra(cur)) return rc;
            return manage(p.op);
        }
    return err_not_allowed(word.c_str());
}

std::string gui_translate_command(const std::string& quoted_in, const std::string& quoted_out, int linesize)
{
    // Both names go in as they are, so they must arrive quoted: "a" and "b" with line size 80 give
    // translate "a" "b", linesize(80) translator(ovtx2log).
    return "translate " + quoted_in + " " + quoted_out + ", linesize(" + std::to_string(linesize) +
           ") translator(ovtx2log)";
}

int gui_check_app_location() { return 0; }
