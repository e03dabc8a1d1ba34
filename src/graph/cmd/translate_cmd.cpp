// translate for graph sources: the drawn graph (@Graph) or a saved .gph file
// to PostScript or EPS through the PostScript writer. The output goes to a
// private file beside the target, renamed over it only when every record was
// played and every byte written.
#include "graph/cmd/translate_cmd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/file_stage.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "graph/gr_ctx.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_record.h"
#include "graph/gr_settings.h"
#include "graph/devices/gdev_cairo.h"
#include "graph/devices/gdev_ps.h"
#include "graph/cmd/translate_gopts.h"
#include "graph/cmd/translate_print.h"
#include "graph/cmd/translate_svg.h"
#include "graph/cmd/translate_text.h"
#include "graph/translate/tr_settings.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// One word or a quoted string.
std::string tr_word(tok_cursor* cur)
{
    const char* p = cur->pos ? cur->pos : "";
    while (*p == ' ') ++p;
    if (*p == '"') {
        const char* q = strchr(p + 1, '"');
        if (!q) return "";
        cur->pos = q + 1;
        return std::string(p + 1, q);
    }
    cur->pos = p;
    const char* t = tok_next(cur, " ,");
    return t && *t != ',' ? t : (t && *t == ',' ? (cur->pushed_back = 1, std::string()) : std::string());
}

// The extension, lower-cased, from the last "." not followed by a separator.
std::string tr_kind_text(const std::string& path)
{
    const size_t from = path.size() > 127 ? path.size() - 127 : 0;
    for (size_t i = path.size(); i-- > from;) {
        const char ch = path[i];
        if (ch == '/' || ch == ':' || ch == '\\') break;
        if (ch == '.') {
            std::string e = path.substr(i + 1);
            for (char& k : e) k = static_cast<char>(tolower(static_cast<unsigned char>(k)));
            return e;
        }
    }
    return "";
}

void tr_report_written(const std::string& path, const char* format)
{
    out_textf("(file %s written in %s format)\n", path.c_str(), format);
}

// Writes the target (named path, shown as target) through a private file:
// write(fd) gives 0 or a code (691 a record error, already reported as
// srcname's; others a write failure). 0, or the code after its message;
// the private file is then gone.
template <class Write>
int32_t tr_write_target(const std::string& target, const std::string& path, const char* srcname, Write write)
{
    // A link is followed and stays a link; a device or a FIFO is written
    // in place.
    file_dest dest;
    file_stage out;
    const int found = file_dest_find(path.c_str(), &dest);
    if (found == 0 && dest.is_dir) {
        file_error_msg(target.c_str(), "is a directory");
        return 603;
    }
    if (found != 0 || out.open(dest) != 0) {
        // A Break while the open waited (a FIFO without a reader).
        if (found == 0 && errno == EINTR && break_flag) return 1;
        out_set_level(OUT_ERROR);
        out_textf("file %s could not be opened\n", target.c_str());
        return 603;
    }
    int32_t rc = write(out.fd(), srcname);
    // A Break while a write waited (a FIFO whose reader reads nothing) or
    // while an endless source was replayed: the target is abandoned.
    if (break_flag) return 1;
    if (rc == 0 && out.close_fd() != 0) rc = 693;
    if (rc == 693) {
        out_set_level(OUT_ERROR);
        out_textf("error writing file %s\n", target.c_str());
    }
    if (rc == 0 && out.commit(file_user_mode(0)) != 0) {
        out_set_level(OUT_ERROR);
        out_textf("file %s could not be opened\n", target.c_str());
        rc = 603;
    }
    return rc;
}

// The PostScript writer as the device of one replay of c's stream,
// the options applied to a copy of the stored settings; *preview tells
// whether the copy asks for a preview.
int32_t tr_graph_ps(ginfodf* c, int fd, bool eps, const char* srcname, syn_block* sb, bool* preview)
{
    auto out = std::make_unique<ps_out>();
    out->fd = fd;
    auto w = std::make_unique<ps_writer>();
    ps_load_settings(w.get(), c, out.get(), eps);
    auto set = std::make_unique<gr_outset>(eps ? gr_epsprinter : gr_psprinter);
    if (int32_t rc = tr_opt_graph_ps(w.get(), set.get(), sb)) return rc;
    *preview = set->preview != 0;
    const int32_t code = gr_rec_replay(c, &c->stream, {ps_dev_op, w.get()});
    const int failed = ps_flush(out.get());
    if (int32_t rc = gr_rec_error(code, srcname)) return rc;
    return failed ? 693 : 0;
}

// The graph's own registers (its size above all) before an export that
// needs them ahead of its replay.
int32_t tr_load_regs(ginfodf* c, const char* srcname)
{
    return gr_rec_error(gr_rec_replay(c, &c->stream, {gr_null_device, nullptr}), srcname);
}

// The graph's output block for printing or a PDF copy, with the options
// applied; the caller restores the block after the translation.
int32_t tr_graph_out(ginfodf* c, bool printing, syn_block* sb)
{
    gr_dev_setup(c, printing ? GR_TARGET_PRINT : GR_TARGET_EXPORT);
    return printing ? tr_opt_graph_prn(&c->out, sb) : tr_opt_graph_pdf(&c->out, sb);
}

// The graph's size on a page or a PDF copy, in inches: its own size or the
// stored one, times the overall and the side's magnification.
void tr_graph_size(const ginfodf* c, double* w, double* h)
{
    const gipendf& o = c->out;
    *w = (o.usegphsize ? c->regs.xsize : o.xsize) * o.mag / 100.0 * o.xmag / 100.0;
    *h = (o.usegphsize ? c->regs.ysize : o.ysize) * o.mag / 100.0 * o.ymag / 100.0;
}

// What a print spool gets: a letter page with the graph placed as
// tr_print_box says, and the logo when asked.
int32_t tr_print_page(ginfodf* c, int fd)
{
    const gipendf& o = c->out;
    tr_page_box b;
    tr_graph_size(c, &b.w, &b.h);
    tr_print_box(&b, o.lmargin, o.tmargin, o.fittopage != 0);
    return gw_print_pdf(c, fd, b.page_w, b.page_h, b.left, b.top, b.w, b.h, o.prlogo != 0);
}

// The translator of kind trkind (named name) from src to target; report
// says whether a written file is told.
int32_t tr_dispatch(int32_t trkind, const std::string& name, const std::string& src, const std::string& target,
                    bool replace, syn_block& sb, char* wname, bool report);

}  // namespace

int32_t cmd_translate(cmd_ctx& ctx)
{
    const std::string src = tr_word(&ctx.cur);
    const std::string target = src.empty() ? "" : tr_word(&ctx.cur);
    if (src.empty() || target.empty()) {
        out_set_level(OUT_ERROR);
        out_text("invalid file specification\n");
        return 198;
    }
    syn_block& sb = ctx.syn;
    static constexpr syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                                       .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                                       .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, &sb, spec)) return rc;
    const bool replace = syn_opt_onoff(&sb, "replace", 7, 0) != 0;
    static char trname[256], wname[256];
    trname[0] = wname[0] = 0;
    syn_opt_words(&sb, "translator", 1, trname, sizeof trname, 1);
    syn_opt_words(&sb, "name", 4, wname, sizeof wname, 1);
    const bool window = src[0] == '@';
    const std::string skind = window ? src.substr(1) : tr_kind_text(src);
    const std::string tkind = target == "__PRINT" ? "prn" : tr_kind_text(target);
    std::string name = trname;
    if (!name.empty()) {
        if (window && name.compare(0, skind.size(), skind) != 0) {
            out_set_level(OUT_ERROR);
            out_textf("@%s and translator %s do not match\n", skind.c_str(), name.c_str());
            return 198;
        }
    } else {
        if (skind.empty() || tkind.empty()) {
            out_set_level(OUT_ERROR);
            out_text("translator option required\n");
            return 198;
        }
        char mapped[129];
        name = std::string(tr_map_apply(skind.c_str(), mapped, sizeof mapped)) + "2" + tkind;
    }
    const int32_t trkind = tr_lookup(name.c_str());
    if (trkind == 0) {
        out_set_level(OUT_ERROR);
        out_textf("translator %s not found\n", name.c_str());
        return 111;
    }
    const bool viewer = trkind == TR_VIEWER2TXT || trkind == TR_VIEWER2PS || trkind == TR_VIEWER2PRN;
    if (target == "__PRINT" && !viewer) {
        // A PDF copy needs its file; the printers make theirs in private
        // and hand it to the spool.
        if (trkind == TR_GRAPH2PDF || trkind == TR_GPH2PDF) {
            out_set_level(OUT_ERROR);
            out_text("must specify output file\n");
            return 198;
        }
        const bool prints = trkind == TR_OVTX2PRN || trkind == TR_LOG2PRN || trkind == TR_TXT2PRN ||
                            trkind == TR_RESULTS2PRN || trkind == TR_GRAPH2PRN || trkind == TR_GPH2PRN;
        if (!prints) return err_rc(198);
        std::string page;
        if (int32_t rc = tr_spool_file(&page)) return rc;
        const int32_t rc = tr_dispatch(trkind, name, src, page, true, sb, wname, false);
        if (rc) {
            unlink(page.c_str());
            return rc;
        }
        return tr_spool(page);
    }
    return tr_dispatch(trkind, name, src, target, replace, sb, wname, true);
}

namespace {

int32_t tr_dispatch(int32_t trkind, const std::string& name, const std::string& src, const std::string& target,
                    bool replace, syn_block& sb, char* wname, bool report)
{
    switch (trkind) {
    case TR_VIEWER2TXT:
    case TR_VIEWER2PS:
    case TR_VIEWER2PRN: {
        out_set_level(OUT_ERROR);
        out_text("Viewer not open\n");
        return 601;
    }
    case TR_OVTX2TXT:
    case TR_OVTX2LOG: return tr_drv_text(trkind, src.c_str(), target.c_str(), replace, &sb);
    case TR_OVTX2PRN:
    case TR_LOG2PRN:
    case TR_TXT2PRN: return tr_drv_prn(trkind, src.c_str(), target.c_str(), replace, &sb, report);
    case TR_RESULTS2TXT:
    case TR_RESULTS2PRN:
    case TR_RESULTS2PS: return tr_drv_window(trkind, target.c_str(), replace, &sb);
    case TR_OVTX2PS:
    case TR_LOG2PS:
    case TR_TXT2PS: return tr_drv_ps(trkind, src.c_str(), target.c_str(), replace, &sb);
    default: break;
    }
    enum { TR_PS, TR_EPS, TR_PDF, TR_PNG, TR_SVG, TR_GIF, TR_TIF, TR_JPG, TR_PRN } kind;
    bool from_window;
    if (trkind == TR_GRAPH2PS || trkind == TR_GPH2PS) kind = TR_PS;
    else if (trkind == TR_GRAPH2EPS || trkind == TR_GPH2EPS) kind = TR_EPS;
    else if (trkind == TR_GRAPH2PDF || trkind == TR_GPH2PDF) kind = TR_PDF;
    else if (trkind == TR_GRAPH2PNG) kind = TR_PNG;
    else if (trkind == TR_GRAPH2SVG || trkind == TR_GPH2SVG) kind = TR_SVG;
    else if (trkind == TR_GRAPH2GIF) kind = TR_GIF;
    else if (trkind == TR_GRAPH2TIF) kind = TR_TIF;
    else if (trkind == TR_GRAPH2JPG) kind = TR_JPG;
    else if (trkind == TR_GRAPH2PRN || trkind == TR_GPH2PRN) kind = TR_PRN;
    else {
        out_set_level(OUT_ERROR);
        out_textf("translator %s not available\n", name.c_str());
        return 198;
    }
    from_window = name[0] == 'G';
    int32_t width = -1, height = -1;
    const bool bitmap = kind == TR_PNG || kind == TR_GIF || kind == TR_TIF || kind == TR_JPG;
    if (bitmap) {
        width = syn_opt_int(&sb, "width", 3, -1);
        height = syn_opt_int(&sb, "height", 3, -1);
    }
    // The bitmaps read only their size; the others check their options.
    if (bitmap)
        if (int32_t rc = syn_opts_leftover(&sb)) return rc;
    // The names stand for files as they do for every other command.
    const std::string target_file = file_local_name(target);
    struct stat st;
    if (!replace && stat(target_file.c_str(), &st) == 0) {
        out_set_level(OUT_ERROR);
        out_textf("file %s already exists\n", target.c_str());
        return 602;
    }
    std::unique_ptr<ginfodf> own;
    ginfodf* c;
    if (from_window) {
        // Printing takes the current graph whatever name() says.
        if (kind == TR_PRN) wname[0] = 0;
        // Without a name, the window whose records are current: a graph or a
        // SEM diagram, whichever was selected last.
        c = wname[0] ? gr_find_graph(wname, 2) : gr_rec_current(1);
        if (wname[0] && !c) {
            out_set_level(OUT_ERROR);
            out_text("could not find Graph window\n");
            return 693;
        }
        if (!c || !c->complete) {
            out_set_level(OUT_ERROR);
            out_text("no Graph window open\n");
            return 601;
        }
        if (gr_rec_rewind(&c->stream) != 0) {
            out_set_level(OUT_ERROR);
            out_text("could not read from Graph window\n");
            return 692;
        }
    } else {
        own = std::make_unique<ginfodf>();
        c = own.get();
        gr_ctx_init(c);
        c->stream.from_file = 1;
        const std::string local = file_local_name(src);
        if (stat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            file_error_msg(src.c_str(), "is a directory");
            return 603;
        }
        if (gr_rec_open_file(&c->stream, local.c_str()) != 0) {
            if (errno == EINTR && break_flag) return 1;
            out_set_level(OUT_ERROR);
            out_text("could not initialize input file\n");
            return 603;
        }
    }
    const char* srcname = from_window ? nullptr : src.c_str();
    int32_t rc = 0;
    const bool page = kind == TR_PDF || kind == TR_PRN;
    if ((page || bitmap) && !from_window) rc = tr_load_regs(c, srcname);
    // The printed or copied page: the stored settings with the options, on
    // the graph's own output block until the translation ends.
    std::unique_ptr<gipendf> keep_out;
    if (rc == 0 && page) {
        keep_out = std::make_unique<gipendf>(c->out);
        rc = tr_graph_out(c, kind == TR_PRN, &sb);
    }
    bool preview = false;
    if (rc == 0 && bitmap) {
        // One side given: the other keeps the graph's proportions.
        const double gw = std::trunc(100 * c->regs.xsize), gh = std::trunc(100 * c->regs.ysize);
        if (width < 1 && height >= 1 && gh > 0) width = static_cast<int32_t>(std::lround(height * gw / gh));
        else if (height < 1 && width >= 1 && gw > 0) height = static_cast<int32_t>(std::lround(width * gh / gw));
    }
    if (rc == 0)
        rc = tr_write_target(target, target_file, srcname, [&](int fd, const char* sn) -> int32_t {
            switch (kind) {
            case TR_PS: return tr_graph_ps(c, fd, false, sn, &sb, &preview);
            case TR_EPS: return tr_graph_ps(c, fd, true, sn, &sb, &preview);
            case TR_PNG: return gw_export_image(c, fd, width, height);
            case TR_GIF: return gw_export_image(c, fd, width, height, GW_IMAGE_GIF);
            case TR_TIF: return gw_export_image(c, fd, width, height, GW_IMAGE_TIFF);
            case TR_JPG: return gw_export_image(c, fd, width, height, GW_IMAGE_JPEG);
            case TR_SVG: return tr_graph_svg(c, fd, sn, &sb);
            case TR_PDF:
            case TR_PRN: break;
            }
            double pw, ph;
            tr_graph_size(c, &pw, &ph);
            const int32_t r = kind == TR_PRN ? tr_print_page(c, fd) : gw_write_pdf(c, fd, pw, ph);
            if (r) {
                out_set_level(OUT_ERROR);
                out_text("error creating metafile\n");
                return r == 693 ? 1693 : r;
            }
            return 0;
        });
    if (rc == 1693) rc = 693;
    if (keep_out) c->out = *keep_out;
    if (own) gr_rec_close(&own->stream);
    if (rc) return rc;
    // A preview needs the graph's window to draw it; there is none here.
    if (kind == TR_EPS && preview) out_text("(note: preview() option ignored because Graph window not open)\n");
    // A printed graph is not reported.
    if (kind == TR_PRN) return 0;
    static const char* const formats[8] = {"PostScript", "EPS", "PDF", "PNG", "SVG", "GIF", "TIFF", "JPG"};
    tr_report_written(target, formats[kind]);
    return 0;
}

}  // namespace
