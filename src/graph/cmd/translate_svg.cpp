/*
 * Turns one recorded graph into an SVG document by replaying its record stream through a device
 * callback. tr_graph_svg prepares an export state bound to the output descriptor, tr_opt_svg lays
 * the command's options over it, and the replay then reaches svg_device_op through svgo_dev with
 * that same state. The options therefore have to be read before the replay starts, and a bad
 * option ends the run before any record is replayed.
 */
#include "graph/cmd/translate_svg.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/strutil.h"
#include "graph/cmd/translate_gopts.h"
#include "graph/cmd/translate_text.h"
#include "graph/gr_settings.h"
#include "graph/gr_ctx.h"
#include "graph/record/rec_record.h"
#include "graph/devices/gdev_svg.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"

namespace {


// The option's raw text, or false when absent.
bool svgo_text(syn_block* sb, const char* name, int min, std::string* out)
{
    char w[256];
    w[0] = 0;
    syn_opt_words(sb, name, min, w, sizeof w, 2);
    // An absent option leaves *out untouched, so the caller can tell it from one given with empty
    // text.
    if (!sb->last_found) return false;
    *out = w;
    return true;
}

int32_t svgo_bad_size(const std::string& text, const char* name)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("'%s' is an invalid %s\n", text.c_str(), name);
    return 198;
}

// A size with a unit: pixels (px, pixels, or none) or inches (in, inches).
int32_t svgo_size_unit(syn_block* sb, const char* name, double* value, int32_t* unit)
{
    std::string t;
    if (!svgo_text(sb, name, 3, &t)) return 0;
    std::string num = t;
    int32_t u = 1;
    // The p is looked for before the i because "pixels" holds both letters. "6.5 in" has no p, is
    // cut at its i into "6.5 " and "in", and gives 6.5 with unit 2; "300" has neither letter and
    // gives 300 with unit 1. Value and unit are stored together at the end, so a rejected text
    // changes neither.
    const size_t p = t.find('p'), i = t.find('i');
    if (p != std::string::npos) {
        const std::string tail = t.substr(p);
        if (tail != "px" && tail != "pixels") return svgo_bad_size(t, name);
        num = t.substr(0, p);
    } else if (i != std::string::npos) {
        const std::string tail = t.substr(i);
        if (tail != "in" && tail != "inches") return svgo_bad_size(t, name);
        num = t.substr(0, i);
        u = 2;
    }
    while (!num.empty() && num.back() == ' ') num.pop_back();
    while (!num.empty() && num.front() == ' ') num.erase(0, 1);
    double v;
    if (num.empty() || syn_str_to_num(num.c_str(), &v, 0) != 0) return svgo_bad_size(t, name);
    *value = v;
    *unit = u;
    return 0;
}

int32_t tr_opt_svg(svg_state* s, syn_block* sb)
{
    if (int32_t rc = tr_opt_flag(sb, "usegphsize", 6, &s->usegphsize)) return rc;
    gr_faces* f = s->faces;
    const struct {
        const char* name;
        int min;
        char* field;
    } faces[5] = {{"fontface", 8, f->face},
                  {"fontfacesans", 12, f->sans},
                  {"fontfaceserif", 13, f->serif},
                  {"fontfacemono", 12, f->mono},
                  {"fontfacesymbol", 14, f->symbol}};
    // The field pointers lead into *s->faces, so the caller must have put its private copy there
    // first. An empty name keeps the face already set.
    for (const auto& x : faces) {
        char w[246];
        w[0] = 0;
        syn_opt_words(sb, x.name, x.min, w, sizeof w, 1);
        if (sb->last_found && w[0]) str_lcopy(x.field, w, PATH_MAX_ORVEL);
    }
    const struct {
        const char* name;
        int min;
        uint8_t* flag;
    } flags[] = {{"ignorefont", 7, &s->ignorefont},
                 {"bgfill", 5, &s->bgfill},
                 {"scalestrokewidth", 8, &s->scalestrokewidth},
                 {"baselineshift", 4, &s->baselineshift},
                 {"nbsp", 4, &s->nbsp}};
    for (const auto& f : flags)
        if (int32_t rc = tr_opt_flag(sb, f.name, f.min, f.flag)) return rc;
    s->verbose = static_cast<uint8_t>(syn_opt_onoff(sb, "verbose", 4, 0));
    if (int32_t rc = svgo_size_unit(sb, "width", &s->req_w, &s->req_w_unit)) return rc;
    if (int32_t rc = svgo_size_unit(sb, "height", &s->req_h, &s->req_h_unit)) return rc;
    bool given;
    if (int32_t rc = tr_opt_real(sb, "xsize", 2, &s->xsize, 0.5, 20, &given)) return rc;
    // An explicit size on either axis overrides usegphsize, even when the same command turned that
    // on; this is why the flag is read before the sizes.
    if (given) s->usegphsize = 0;
    if (int32_t rc = tr_opt_real(sb, "ysize", 2, &s->ysize, 0.5, 20, &given)) return rc;
    if (given) s->usegphsize = 0;
    if (int32_t rc = tr_opt_graph_common(sb, s->pens, s->symmag)) return rc;
    return syn_opts_leftover(sb);
}

int svgo_dev(void* data, int op) { return svg_device_op(static_cast<svg_state*>(data), op); }

}  // namespace

int32_t tr_graph_svg(ginfodf* c, int fd, const char* srcname, syn_block* sb)
{
    auto out = std::make_unique<svg_out>();
    out->fd = fd;
    auto s = std::make_unique<svg_state>();
    svg_setup(s.get(), c, out.get());
    // The face options change a copy of the stored faces.
    auto faces = std::make_unique<gr_faces>(*s->faces);
    s->faces = faces.get();
    if (int32_t rc = tr_opt_svg(s.get(), sb)) return rc;
    const int32_t code = gr_rec_replay(c, &c->stream, {svgo_dev, s.get()});
    // The buffer is flushed even after a failed replay, but the replay's own error is reported
    // ahead of a write failure.
    const int failed = svg_flush(out.get());
    if (int32_t rc = gr_rec_error(code, srcname)) return rc;
    return failed ? 693 : 0;
}
