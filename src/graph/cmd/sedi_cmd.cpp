// _sedi: what the SEM builder's programs ask of the builder state and the
// diagram window. Every subcommand but cert, debug, pref and prefclear
// names the diagram window first; without one the command does nothing.
// Unknown subcommands succeed silently.
#include "graph/cmd/sedi_cmd.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/prefs.h"
#include "core/tokenizer.h"
#include "graph/cmd/edit_args.h"
#include "graph/gr_ctx.h"
#include "graph/editor/ed_sem.h"
#include "graph/devices/gdev_window.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"

namespace {

// Holds a reference to the command's cursor, so every read moves ctx.cur itself and the order of
// the calls is the order of the tokens. Read each value in its own declarator or statement: as
// arguments of one call their order would be unspecified.
struct se_line {
    tok_cursor& cur;
    std::string word() { return ed_unquote(tok_next(&cur, tok_delims_std)); }
    std::string num() { return tok_next(&cur, tok_delims_value); }
    int32_t tail() { return ed_tail(cur); }
};

// A number, missing values allowed; not allowed otherwise.
int32_t se_number(se_line& l, double* v)
{
    // The end of the line is treated like a bad token: the empty text goes to the same error.
    std::string t = l.num();
    if (t.empty() || syn_str_to_num(t.c_str(), v, 1) != 0) return err_not_allowed(t.c_str());
    return 0;
}

// The fraction is cut off before the test against zero, so 0.5 gives 0 and -1 gives 1. On an error
// *v is not written.
int32_t se_flag(se_line& l, uint8_t* v)
{
    double d;
    if (int32_t rc = se_number(l, &d)) return rc;
    *v = static_cast<int64_t>(d) != 0;
    return 0;
}

// Group and name are read here; the lambda lets ed_pref() read on from the same cursor when it
// wants a further word. No diagram is involved, which is why cmd__sedi calls this before it looks
// one up.
int32_t se_pref(se_line& l, bool clear)
{
    const std::string group = l.word(), name = l.word();
    return ed_pref("sedi_", group, name, clear, [&] { return l.word(); });
}

// Two sizes: a token that is no number, or none, gives 0.
void se_size(se_line& l, double* w, double* h)
{
    // The list fixes the order: the first token is the width, the second the height. A bad width
    // does not stop the height from being read.
    for (double* d : {w, h}) {
        std::string t = l.num();
        if (t.empty() || syn_str_to_num(t.c_str(), d, 0) != 0) *d = 0;
    }
}

// cap counts the closing zero and must be at least 1, since cap - 1 would wrap at 0. With cap 8 a
// source of 10 bytes keeps its first 7.
void se_copy(char* dst, const std::string& src, size_t cap)
{
    const size_t n = std::min(src.size(), cap - 1);
    memcpy(dst, src.data(), n);
    dst[n] = 0;
}

// Takes the flag, then the title. Both are read and the tail is checked before anything is stored,
// so a malformed line leaves the old title and flag in place.
int32_t se_title(se_line& l, ginfodf* c, bool undo)
{
    uint8_t flag;
    if (int32_t rc = se_flag(l, &flag)) return rc;
    const std::string title = l.word();
    if (int32_t rc = l.tail()) return rc;
    sedidf& s = c->sem;
    se_copy(undo ? s.undo_title : s.redo_title, title, GR_SEM_TITLE_BYTES);
    (undo ? s.can_undo : s.can_redo) = flag;
    // The toolbar call gets only the graph, so the title and the flag have to be in c->sem by now.
    gw_sem_validate_toolbar(c);
    return 0;
}

// Parses into a local and writes the field only after the tail check, so the caller's state
// changes on success alone.
int32_t se_flag_field(se_line& l, uint8_t* field)
{
    uint8_t v;
    if (int32_t rc = se_flag(l, &v)) return rc;
    if (int32_t rc = l.tail()) return rc;
    *field = v;
    return 0;
}

// The rest of the line, after the blank that ends the last token.
std::string se_rest(se_line& l)
{
    // The position may be null, which is read as an empty rest. Only leading blanks are dropped;
    // quotes and trailing blanks stay in the text.
    const char* p = l.cur.pos ? l.cur.pos : "";
    while (*p == ' ') ++p;
    std::string r = p;
    while (l.cur.pos && *l.cur.pos) ++l.cur.pos;
    return r;
}

// Expects a graph that has a view, which cmd__sedi makes sure of. The window functions called
// after a change get only c, so new values must be stored in c->sem before them.
int32_t se_diagram(se_line& l, ginfodf* c, const std::string& sub)
{
    sedidf& s = c->sem;
    if (sub == "showdialog") {
        std::string dialog = l.word();
        // A longer name is cut to 128 bytes without an error.
        if (dialog.size() > 128) dialog.resize(128);
        constexpr size_t ARGS_BYTES = 5400;
        // The argument text starts with the graph's own name; each word of the line follows after
        // one blank.
        std::string args = c->name;
        for (;;) {
            const char* t = tok_next(&l.cur, tok_delims_word);
            if (!t || !*t) break;
            std::string w = t;
            // A quoted string arrives with one leading quote, which is removed here. An empty
            // quoted string is therefore a lone quote: it does not end the loop and adds just the
            // blank.
            if (w[0] == '"') w.erase(0, 1);
            // Counts the blank and the closing zero. At 5390 bytes a word of 8 still fits (5400)
            // and one of 9 does not (5401). The first word that does not fit ends the list, and
            // the dialog is opened with the words gathered so far.
            if (args.size() + 1 + w.size() + 1 > ARGS_BYTES) break;
            args += ' ';
            args += w;
        }
        return gr_sem_open_dialog(c, dialog.c_str(), args.c_str());
    }
    if (sub == "toolbar") {
        const std::string cls = l.word();
        const int32_t kind = gr_sem_node_kind(cls.c_str());
        if (kind < 0) {
            // An invalid type prints a message but does not fail the command. Only the kind is
            // reset, tb_class keeps its earlier text, and the toolbar is still updated below.
            s.tb_kind = 0;
            out_level_scope lv(OUT_ERROR);
            out_text("_sedi toolbar type invalid");
        } else if (kind == 0 && cls == "none") {
            se_copy(s.tb_class, "none", GR_SEM_CLASS_BYTES);
            s.tb_kind = 0;
        } else {
            // A class other than none is stored here even when its kind is 0. Extra words return
            // before the store and before the toolbar update.
            if (int32_t rc = l.tail()) return rc;
            se_copy(s.tb_class, cls, GR_SEM_CLASS_BYTES);
            s.tb_kind = kind;
        }
        gw_sem_ctx_toolbar_update(c);
        return 0;
    }
    if (sub == "cursor") {
        // Any other word returns 199 with no message from here.
        const std::string w = l.word();
        if (w == "busy") gr_sem_set_busy(c, 1);
        else if (w == "standard") gr_sem_set_busy(c, 0);
        else return 199;
        return 0;
    }
    // The rest of the line is passed on as it stands, so quotes reach the callee and no token
    // limit applies.
    if (sub == "selected") return gw_sem_select_objects(c, se_rest(l).c_str());
    if (sub == "latentsize") {
        se_size(l, &s.latent_w, &s.latent_h);
        return 0;
    }
    if (sub == "observedsize") {
        se_size(l, &s.observed_w, &s.observed_h);
        return 0;
    }
    if (sub == "undo" || sub == "redo") return se_title(l, c, sub == "undo");
    if (sub == "propsheet_clear" || sub == "propsheet_reset" || sub == "propsheet_refresh") {
        if (int32_t rc = l.tail()) return rc;
        if (sub == "propsheet_clear") gw_sem_clear_properties(c);
        else if (sub == "propsheet_reset") gw_sem_reset_properties(c);
        else gw_sem_reload_properties(c);
        return 0;
    }
    if (sub == "propsheet_add") {
        // The declarators are initialised from left to right, so the four words are taken in the
        // order g, p, v, h.
        const std::string g = l.word(), p = l.word(), v = l.word(), h = l.word();
        if (int32_t rc = l.tail()) return rc;
        gw_sem_set_properties(c, g.c_str(), p.c_str(), v.c_str(), h.c_str());
        return 0;
    }
    if (sub == "stopbox") return gw_window_stopbox(c, se_rest(l).c_str());
    if (sub == "dirty") {
        // A bad flag returns here, before the window is told of a change.
        if (int32_t rc = se_flag_field(l, &s.dirty)) return rc;
        gw_sem_set_doc_edited(c);
        return 0;
    }
    if (sub == "estimates") {
        const std::string w = l.word();
        if (int32_t rc = l.tail()) return rc;
        // Any other word leaves the setting as it was; the status is refreshed all the same and
        // the command succeeds.
        if (w == "none") s.estimates = 0;
        else if (w == "hide") s.estimates = 1;
        else if (w == "show") s.estimates = 2;
        gw_sem_update_status_estimates(c);
        return 0;
    }
    if (sub == "estimates_stale") {
        if (int32_t rc = se_flag_field(l, &s.est_stale)) return rc;
        gw_sem_update_status_estimates(c);
        return 0;
    }
    if (sub == "group") {
        double n;
        if (int32_t rc = se_number(l, &n)) return rc;
        if (int32_t rc = l.tail()) return rc;
        s.group = static_cast<int32_t>(n);
        gw_sem_update_groups(c);
        return 0;
    }
    if (sub == "stdized") return se_flag_field(l, &s.stdized);
    if (sub == "resize") return se_flag_field(l, &s.resize);
    if (sub == "rename") {
        std::string nm = l.word();
        if (nm.size() > 128) nm.resize(128);
        // A copy, so that the old name stays intact should the rename overwrite c->name.
        const std::string old = c->name;
        gr_rename_graph(old.c_str(), nm.c_str(), 1);
        return 0;
    }
    if (sub == "estmode") {
        double n;
        if (int32_t rc = se_number(l, &n)) return rc;
        if (int32_t rc = l.tail()) return rc;
        // Tested on the double, before the cast: 0.5 would be cut to 0, and missing values, which
        // se_number() lets through, are refused here too.
        if (n != 0 && n != 1) return 198;
        s.estmode = static_cast<int32_t>(n);
        gw_sem_update_estmode(c);
        return 0;
    }
    if (sub == "modechange") {
        std::string tool = l.word();
        if (tool.size() > 128) tool.resize(128);
        if (int32_t rc = l.tail()) return rc;
        s.tool = gr_sem_tool_code(tool.c_str());
        gw_sem_update_toolbar_mode(c);
        return 0;
    }
    return 0;
}

}  // namespace

int32_t cmd__sedi(cmd_ctx& ctx)
{
    // Tested before the line is parsed, so a line that fails later is still echoed, and a change
    // made by the debug subcommand shows from the next command on.
    if (gr_sem_debug == 2 || gr_sem_debug == 4) ed_echo_line();
    se_line l{ctx.cur};
    const std::string sub = l.word();
    if (sub == "cert" || sub == "debug") {
        const std::string t = l.word();
        int32_t n;
        // cert takes 0 or 1, debug 0 to 4. The global is set only after the tail check, so a
        // refused line keeps the old level.
        if (!ed_digits(t, 0, sub == "cert" ? 1 : 4, &n)) return err_not_allowed(t.c_str());
        if (int32_t rc = l.tail()) return rc;
        (sub == "cert" ? gr_sem_cert : gr_sem_debug) = n;
        return 0;
    }
    if (sub == "pref") return se_pref(l, false);
    if (sub == "prefclear") return se_pref(l, true);
    const std::string diagram = l.word();
    ginfodf* c = gr_find_graph(diagram.c_str(), 3);
    // A graph can be found and still have no view. Both are tested here so that se_diagram() need
    // not test either.
    if (!c || !gw_view_of(c)) return 0;
    return se_diagram(l, c, sub);
}
