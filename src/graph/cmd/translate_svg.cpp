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
#include "graph/cmd/translate_text.h"
#include "graph/gr_ctx.h"
#include "graph/gr_record.h"
#include "graph/svg_device.h"
#include "interp/options.h"
#include "interp/syntax.h"

namespace {


// The option's raw text, or false when absent.
bool svgo_text(syn_block* sb, const char* name, int min, std::string* out)
{
    char w[256];
    w[0] = 0;
    syn_opt_words(sb, name, min, w, sizeof w, 2);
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

int32_t svgo_bad_rgb(const char* name)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("invalid rgb value in %s()\n", name);
    return 198;
}

// "r g b": three parts separated by single blanks, each 0 to 255.
int32_t svgo_rgb(syn_block* sb, const char* name, int min, winpendf* pen)
{
    char w[256];
    w[0] = 0;
    syn_opt_string(sb, name, min, w, sizeof w);
    if (!sb->last_found) return 0;
    std::string t = w;
    const size_t a = t.find(' ');
    const size_t b = a == std::string::npos ? a : t.find(' ', a + 1);
    if (b == std::string::npos) return svgo_bad_rgb(name);
    const std::string parts[3] = {t.substr(0, a), t.substr(a + 1, b - a - 1), t.substr(b + 1)};
    int32_t v[3];
    for (int k = 0; k < 3; ++k) {
        if (syn_is_int_text(parts[k].c_str()) != 0 || syn_str_to_int(parts[k].c_str(), &v[k]) != 0)
            return svgo_bad_rgb(name);
        if (int32_t rc = syn_check_range(name, v[k], 0, 255)) return rc;
    }
    pen->r = static_cast<uint32_t>(v[0]);
    pen->g = static_cast<uint32_t>(v[1]);
    pen->b = static_cast<uint32_t>(v[2]);
    return 0;
}

int32_t svgo_num(syn_block* sb, const char* name, int min, double* v, double lo, double hi, bool* given)
{
    double o;
    *given = false;
    if (syn_opt_reals(sb, name, min, &o, 1, 0) != 1 || !sb->last_found) return 0;
    if (int32_t rc = syn_check_range_real(name, o, lo, hi)) return rc;
    *v = o;
    *given = true;
    return 0;
}

int32_t tr_opt_svg(svg_state* s, syn_block* sb)
{
    if (int32_t rc = tr_opt_flag(sb, "usegphsize", 6, &s->usegphsize)) return rc;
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
    if (int32_t rc = svgo_num(sb, "xsize", 2, &s->xsize, 0.5, 20, &given)) return rc;
    if (given) s->usegphsize = 0;
    if (int32_t rc = svgo_num(sb, "ysize", 2, &s->ysize, 0.5, 20, &given)) return rc;
    if (given) s->usegphsize = 0;
    for (int i = 1; i <= 9; ++i) {
        char n[24];
        snprintf(n, sizeof n, "pen%d_color", i);
        if (int32_t rc = svgo_rgb(sb, n, 6, &s->pens[i])) return rc;
    }
    if (int32_t rc = svgo_rgb(sb, "background_color", 12, &s->pens[0])) return rc;
    for (int i = 1; i <= 9; ++i) {
        char n[24];
        snprintf(n, sizeof n, "pen%d_thick", i);
        const int32_t v = syn_opt_int(sb, n, 6, INT32_MIN);
        if (v == INT32_MIN) continue;
        if (int32_t rc = syn_check_range(n, v, 1, 9)) return rc;
        s->pens[i].width = static_cast<uint32_t>(v);
    }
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
    if (int32_t rc = tr_opt_svg(s.get(), sb)) return rc;
    const gr_device_fn keep_dev = c->device;
    void* const keep_data = c->devdata;
    c->device = svgo_dev;
    c->devdata = s.get();
    const int32_t code = gr_rec_replay(c, &c->stream);
    c->device = keep_dev;
    c->devdata = keep_data;
    const int failed = svg_flush(out.get());
    if (int32_t rc = gr_rec_error(code, srcname)) return rc;
    return failed ? 693 : 0;
}
