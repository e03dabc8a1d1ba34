// r() results of the parts of a stripe element.
#include "matrix/stripes/stripes_parts.h"

#include <string>

#include "core/results.h"

namespace {

// Numbered parts get keys such as op2, a lone part plain op.
std::string part_key(const char* key, int numbered, int32_t number)
{
    return numbered ? std::string(key) + std::to_string(number) : std::string(key);
}

// An empty text posts nothing and counts as success, so a part without operators leaves no op
// result.
int32_t post_text(const char* key, int numbered, int32_t number, const std::string& text)
{
    if (text.empty()) return 0;
    return res_r_post_macro(part_key(key, numbered, number).c_str(), text.c_str(), RES_ORDINARY);
}

}  // namespace

// Posts one variable of the spec. An index out of range, or a null spec, returns 0 without
// posting. The first failing post ends the call, and results posted before it stay.
int32_t ms_post_part_var(const ms_spec* spec, int32_t j, int omitted, int eflag, int numbered)
{
    if (!spec || j < 0 || j >= spec->n_var) return 0;
    // Numbers run over factors, then variables, then latents, whatever vars_first says: after two
    // factors the first variable is 3.
    const int32_t number = spec->n_factor + j + 1;
    const ms_vpart& p = spec->var[j];
    // The c marks a member of a numbered set. Numbered, omitted, with operator L and the error
    // flag, op becomes coLe.
    std::string op = numbered ? "c" : "";
    if (omitted) op += 'o';
    if (p.op[0]) {
        if (int32_t rc = post_text("ts_op", numbered, number, p.op)) return rc;
        op += p.op;
    }
    if (eflag) op += 'e';
    if (int32_t rc = post_text("op", numbered, number, op)) return rc;
    return post_text("name", numbered, number, p.name);
}

int32_t ms_post_part_factor(const ms_spec* spec, int32_t j, int omitted, int numbered)
{
    if (!spec || j < 0 || j >= spec->n_factor) return 0;
    const int32_t number = j + 1;
    const ms_fpart& p = spec->factor[j];
    // Base and level are scalars and are posted even when 0, unlike the texts.
    if (int32_t rc = res_r_post_scalar(part_key("base", numbered, number).c_str(), RES_ORDINARY, spec->base[j]))
        return rc;
    if (int32_t rc = res_r_post_scalar(part_key("level", numbered, number).c_str(), RES_ORDINARY, p.level)) return rc;
    std::string op = std::to_string(p.level);
    // Base value 2 gives bn and other nonzero values b; the omitted mark shows when base is 0.
    if (spec->base[j] == 2) op += "bn";
    else if (spec->base[j]) op += 'b';
    else if (omitted) op += 'o';
    if (p.op[0]) {
        if (int32_t rc = post_text("ts_op", numbered, number, p.op)) return rc;
        op += p.op;
    }
    if (int32_t rc = post_text("op", numbered, number, op)) return rc;
    return post_text("name", numbered, number, p.name);
}

int32_t ms_post_part_latent(const ms_spec* spec, int32_t j, int omitted, int numbered)
{
    if (!spec || j < 0 || j >= spec->n_latent) return 0;
    // Latents are numbered last, after all factors and variables.
    const int32_t number = spec->n_factor + spec->n_var + j + 1;
    const ms_lpart& p = spec->latent[j];
    std::string op = omitted ? "o" : "";
    if (spec->l_err[j]) op += 'e';
    if (int32_t rc = post_text("op", numbered, number, op)) return rc;
    std::string name = p.name;
    if (p.n_levels > 0) {
        name += '[';
        // Levels are joined by ">", so a name F with levels a and b is posted as F[a>b].
        for (int32_t k = 0; k < p.n_levels; ++k) name += (k ? ">" : "") + std::string(p.levels[k]);
        name += ']';
    }
    return post_text("name", numbered, number, name);
}
