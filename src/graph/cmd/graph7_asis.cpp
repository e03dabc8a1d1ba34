// _asis save|use: the current graph written as a live graph file and such
// a file played back; graph7 using: old graph files laid out as panels.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/file_door.h"
#include "core/file_stage.h"
#include "core/file_errors.h"
#include "core/io_full.h"
#include "core/output.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "graph/cmd/graph7_cmd.h"
#include "graph/devices/gdev_pdf.h"
#include "graph/gr7/gr7_box.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr7/gr7_play.h"
#include "graph/gr_ctx.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_record.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "stats/stats_common.h"

namespace {

// Adds ".gph" to a name that has no extension. Only the part from the last slash on is searched
// for a dot, so "out.d/fig" becomes "out.d/fig.gph" while "fig.old" stays as it is.
std::string with_gph(const char* name)
{
    std::string path = name;
    const size_t slash = path.rfind('/');
    if (path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) path += ".gph";
    return path;
}

// The message of a header or playing result about the file.
int32_t play_error(int32_t rc, const std::string& path)
{
    // Codes 0, 601 and 603 go back unchanged with no message written here. Codes from 6000 up are
    // reported by gr_rec_error with the path, and any other unlisted code passes through.
    switch (rc) {
    case 0:
    case 601:
    case 603: return rc;
    case 610:
    case 688: return file_error(rc, path.c_str());
    case 612: return err_rc(612);
    default: return rc >= 6000 ? gr_rec_error(rc, path.c_str()) : rc;
    }
}

// Parses the line that cmd__asis has rebuilt as a using clause. With a null replace the option is
// not read, so for asis_use it stays among the options that syn_opts_leftover examines.
int32_t asis_parse(cmd_ctx& ctx, bool* replace)
{
    syn_block& sb = ctx.syn;
    // A file name is required and options may follow; every other part of the general syntax is
    // refused.
    static constexpr syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                                       .weights = SYN_REFUSED, .using_file = SYN_REQUIRED, .exp = SYN_REFUSED,
                                       .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, &sb, spec)) return rc;
    if (replace) *replace = syn_opt_onoff(&sb, "replace", 7, 0) == 1;
    return syn_opts_leftover(&sb);
}

int32_t asis_use(cmd_ctx& ctx)
{
    if (int32_t rc = asis_parse(ctx, nullptr)) return rc;
    gr7_player pl;
    pl.path = with_gph(ctx.syn.using_fn);
    if (int32_t code = gr7_file_check(&pl, false)) return play_error(code, pl.path);
    // The file is played as a complete graph, so no position or size is set, unlike the panels of
    // gr7_using.
    pl.whole = true;
    return play_error(gph_play_old(&pl), pl.path);
}

int32_t asis_save(cmd_ctx& ctx)
{
    bool replace = false;
    if (int32_t rc = asis_parse(ctx, &replace)) return rc;
    const std::string path = with_gph(ctx.syn.using_fn);
    ginfodf* c = gr_rec_current(1);
    // A graph that is absent, unfinished or has an idle stream counts as no graph at all and gives
    // 601.
    if (!c || !c->complete || c->stream.state == GR_RS_IDLE) {
        out_set_level(OUT_ERROR);
        out_text("no current graph\n");
        return 601;
    }
    // The stream has to be back at its start before it is copied, or the file would lack the
    // beginning of the graph.
    if (gr_rec_rewind(&c->stream) != 0) {
        out_set_level(OUT_ERROR);
        out_text("could not access current graph to save\n");
        return 601;
    }
    // The local form of the name is used for file access, while messages show the path as built
    // from the user's text.
    const std::string file = file_local_name(path);
    struct stat st;
    if (!replace && stat(file.c_str(), &st) == 0) return file_error(602, path.c_str());
    file_dest dest;
    file_stage out;
    if (file_dest_find(file.c_str(), &dest) != 0 || out.open(dest) != 0) return file_error(603, path.c_str());
    // The descriptor is closed even when writing failed, and either failure clears ok. The commit
    // is then skipped, so output that is known to be incomplete is not put in place.
    bool ok = gw_write_asis_fd(&c->stream, out.fd()) == 0;
    if (out.close_fd() != 0) ok = false;
    if (!ok || out.commit(file_user_mode(0)) != 0) return file_error(699, path.c_str());
    // Code 697 is used for its message alone. Its result is dropped so that a finished save
    // returns 0.
    file_error(697, path.c_str());
    return 0;
}

}  // namespace

int32_t cmd__asis(cmd_ctx& ctx)
{
    const char* t = tok_next(&ctx.cur, tok_delims_std);
    const std::string w = t ? t : "";
    const bool save = w == "save";
    if (save || w == "use" || w == "using") {
        // The rest of the line is read as a using clause.
        static std::string line;
        const char* rest = tok_rest(&ctx.cur);
        // With "using " put in front, one parser serves both forms: "_asis save fig, replace" is
        // read as "using fig, replace". The string is static, so the text under the cursor
        // outlives this block.
        line = std::string("using ") + (rest ? rest : "");
        tok_init(&ctx.cur, line.c_str());
        return save ? asis_save(ctx) : asis_use(ctx);
    }
    out_set_level(OUT_ERROR);
    out_textf("%s not allowed\n", w.c_str());
    return 101;
}

// ---- graph7 using ----------------------------------------------------------------------------

int32_t gr7_using(cmd_ctx& ctx)
{
    // Works in three stages: collect the names and check each file, read the options, then play
    // each file into a grid cell. Since the checks come first, a bad file normally stops the
    // command before a plot is begun.
    std::vector<std::string> files;
    // The file names: words or quoted texts up to a comma or the end.
    const char* q = tok_rest(&ctx.cur);
    if (!q) q = "";
    for (;;) {
        while (*q == ' ') ++q;
        if (!*q || *q == ',') break;
        std::string name;
        // Quotes let a name contain blanks or commas; a quote that is not closed gives 198.
        if (*q == '"') {
            const char* e = strchr(q + 1, '"');
            if (!e) return err_rc(198);
            name.assign(q + 1, static_cast<size_t>(e - q - 1));
            q = e + 1;
        } else {
            // A plain name ends at a blank or comma, so "a b, margin(5)" yields a and b and leaves
            // q on the comma.
            const char* e = q;
            while (*e && *e != ' ' && *e != ',') ++e;
            name.assign(q, static_cast<size_t>(e - q));
            q = e;
        }
        gr7_player pl;
        pl.path = with_gph(name.c_str());
        if (int32_t code = gr7_file_check(&pl, true)) return play_error(code, pl.path);
        files.push_back(pl.path);
    }
    if (files.empty()) return err_required("graph file name");
    // The text from the comma on is copied to static storage before the cursor is set on it,
    // because the options are read from there later.
    static std::string rest;
    rest = q;
    tok_init(&ctx.cur, rest.c_str());
    syn_block& sb = ctx.syn;
    if (int32_t rc = syn_parse_as(&ctx.cur, &sb, SYN_OPTIONS_ONLY)) return rc;
    gr7_plot p;
    p.sb = &sb;
    if (int32_t rc = gr7_size_opts(&sb, &p.xsize, &p.ysize)) return rc;
    gr7_title_opts(&sb, &p);
    const int32_t margin = syn_opt_int(&sb, "margin", 1, 0);
    if (int32_t rc = syn_check_range("margin", margin, 0, 50)) return rc;
    // Inside an open plot this call only adds drawing. It does not read a saving option and does
    // not end the plot, which is left to whoever opened it.
    const bool nested = gr7_plot_is_open();
    if (!nested) {
        static char saving[PATH_MAX_ORVEL];
        saving[0] = 0;
        const int sv = syn_opt_saving(&sb, 2, saving, 1);
        // Unknown options are refused before saving begins, so a mistyped option does not start a
        // file.
        if (int32_t rc = syn_opts_leftover(&sb)) return rc;
        if (sv)
            if (int32_t rc = gr7_saving_begin(with_gph(saving), sv == 2)) return rc;
    } else if (int32_t rc = syn_opts_leftover(&sb)) {
        return rc;
    }
    gr7_box note;
    gr7_box_init(&p.box, &note, 23063, 32000);
    gr7_frame f;
    gr7_frame_clear(&f, p.box);
    // The titles are entered before the layout is made, and the layout must be done before
    // f.region is divided into cells.
    gr7_frame_titles(p, &f);
    gr7_frame_layout(&f);
    int32_t rc = gr7_begin(&p);
    if (rc == 0) {
        gr7_draw_titles(p, f);
        const int32_t n = static_cast<int32_t>(files.size());
        for (int32_t i = 0; i < n && rc == 0; ++i) {
            gr7_box cell;
            gr7_grid_cell(i + 1, n, false, f.region, &cell, nullptr);
            // Box edges are stored as top, left, bottom, right, so height is v[2] - v[0] and width
            // is v[3] - v[1].
            const int32_t h = cell.v[2] - cell.v[0], w = cell.v[3] - cell.v[1];
            const int32_t mh = gr7_round(h, margin, 200), mw = gr7_round(w, margin, 200);
            gr7_player pl;
            pl.path = files[static_cast<size_t>(i)];
            // Only the paths were kept from the first stage, so each new player has to pass the
            // file check again before it can play.
            rc = gr7_file_check(&pl, true);
            if (rc) {
                rc = play_error(rc, pl.path);
                break;
            }
            // With whole off, the player is given a place: the cell moved in by the margin on each
            // side, which is why twice the margin comes off height and width.
            pl.whole = false;
            pl.r0 = cell.v[0] + mh;
            pl.c0 = cell.v[1] + mw;
            pl.h = h - 2 * mh;
            pl.w = w - 2 * mw;
            rc = play_error(gph_play_old(&pl), pl.path);
        }
    }
    if (!nested) {
        // The plot is ended after a failure too, with a flag saying so. An earlier error is kept
        // in preference to the result of ending.
        const int32_t end = gr7_end_plot(0, rc != 0);
        if (rc == 0) rc = end;
    }
    return rc;
}
