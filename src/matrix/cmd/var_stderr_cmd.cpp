/*
 * Turns the command lines of three VAR standard-error commands into argument structs and passes
 * each to its engine. Each command parses its line into the shared syntax block, takes its named
 * options one by one, refuses what is left over and then calls the engine, whose return code
 * becomes its own. The order matters: leftovers can be judged only after the known options are
 * taken, and variable numbers are copied only after time-series variables are made. Matrix names
 * are passed on as text without a check here that the matrices exist.
 */
#include "matrix/cmd/var_stderr_cmd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "data/dataset.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "matrix/est/est_var_stderr.h"

namespace {

// A matrix name or prefix: one word of at most 128 characters, the
// option's full name required. An absent or empty one is 198.
bool vse_name_opt(syn_block* b, const char* name, std::string* out)
{
    // Zero-filled, so an option that is not given leaves an empty word, which is how absence is
    // noticed.
    char word[130] = {};
    syn_opt_words(b, name, static_cast<int>(std::strlen(name)), word, sizeof word, 1);
    // The target string is left untouched on failure.
    if (!word[0]) return false;
    *out = word;
    return true;
}

// An integer option, at least low; absent or out of range is 198.
bool vse_int_opt(syn_block* b, const char* name, int32_t low, int32_t* out)
{
    // The default -1 stands for an absent option and fails the same test as a value that is too
    // small. This works while low is 0 or more; a low of -1 would let a missing option through.
    const int32_t v = syn_opt_int(b, name, static_cast<int>(std::strlen(name)), -1);
    if (v < low) return false;
    *out = v;
    return true;
}

// Leftover options, then the time-series variables made real.
int32_t vse_finish_opts(syn_block* b)
{
    // Checked first, so that a line with an unknown option is refused before variables are made
    // for it.
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    return syn_tsvars_make(b);
}

}  // namespace

int32_t cmd__varfstd(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    // The one spec of the three with a varlist; the other two commands refuse one.
    static constexpr syn_cmd_spec spec{
        .tsops = 0, .factor_vars = 3, .varlist = SYN_REQUIRED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    var_fstd_args a;
    // One entry has to spell out std::pair, because bare braces give the list no element type to
    // deduce. The first name that is missing ends the command with 198.
    for (auto [opt, dst] : {std::pair{"qt", &a.qt}, {"zt", &a.zt}, {"btp", &a.btp}, {"theta", &a.theta},
                            {"omh", &a.omh}, {"v2", &a.v2}, {"tempa", &a.tempa}, {"tempb", &a.tempb},
                            {"tempc", &a.tempc}, {"work", &a.work}})
        if (!vse_name_opt(b, opt, dst)) return err_rc(198);
    int32_t touse = 0;
    // Exactly one variable must be named: none, several or a failed lookup all end in 198.
    if (syn_opt_varlist(b, "touse", 5, &touse, 1) != 1) return err_rc(198);
    a.touse = touse;
    // constant may be 0, while step, eqs and vcols must be at least 1. An absent option is refused
    // like a bad value.
    if (!vse_int_opt(b, "constant", 0, &a.constant) || !vse_int_opt(b, "step", 1, &a.step) ||
        !vse_int_opt(b, "eqs", 1, &a.eqs) || !vse_int_opt(b, "vcols", 1, &a.vcols))
        return err_rc(198);
    if (int32_t rc = vse_finish_opts(b)) return rc;
    // Copied after vse_finish_opts, so that the numbers include the variables just made for
    // time-series operators.
    a.vars.assign(b->vl_vr, b->vl_vr + b->vl_n);
    // Cuts the range to the data: a first of 0 becomes 1, and a last of 5000 in a dataset of 100
    // observations becomes 100. The minimum is taken in 64 bits before narrowing.
    a.first = std::max<int32_t>(1, b->in_first);
    a.last = static_cast<int32_t>(std::min<int64_t>(ds_N, b->in_last));
    return var_fstd(a);
}

int32_t cmd__fevdstd(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{.varlist = SYN_REFUSED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    var_fevdstd_args a;
    // The options in the order they are read: a name, or an integer with
    // its least value.
    struct opt {
        // Each row sets either dst or num and leaves the other null; low has a meaning only beside
        // num.
        const char* name;
        std::string* dst;
        int32_t* num;
        int32_t low;
    };
    const opt opts[] = {
        {"zp2a", &a.zp2a, nullptr, 0},       {"et", &a.et, nullptr, 0},           {"phi", &a.phi, nullptr, 0},
        {"ftempa", &a.ftempa, nullptr, 0},   {"eqs", nullptr, &a.eqs, 1},         {"im1", nullptr, &a.im1, 0},
        {"zp2", &a.zp2, nullptr, 0},         {"sigu", &a.sigu, nullptr, 0},       {"mse", &a.mse, nullptr, 0},
        {"z3", &a.z3, nullptr, 0},           {"gname", &a.gname, nullptr, 0},     {"k2p", nullptr, &a.k2p, 1},
        {"ftempb", &a.ftempb, nullptr, 0},   {"ftempc", &a.ftempc, nullptr, 0},   {"ftempd", &a.ftempd, nullptr, 0},
        {"ksum", nullptr, &a.ksum, 1},       {"dname", &a.dname, nullptr, 0},     {"z6", &a.z6, nullptr, 0},
        {"worka", &a.worka, nullptr, 0},     {"theta", &a.theta, nullptr, 0},     {"omegas", &a.omegas, nullptr, 0},
        {"omegab", &a.omegab, nullptr, 0},   {"z1name", &a.z1name, nullptr, 0},   {"z4name", &a.z4name, nullptr, 0},
        {"zp0name", &a.zp0name, nullptr, 0}, {"pname", &a.pname, nullptr, 0},     {"ftempe", &a.ftempe, nullptr, 0},
        {"ftempf", &a.ftempf, nullptr, 0},   {"ftempg", &a.ftempg, nullptr, 0},   {"hname", &a.hname, nullptr, 0},
        {"littled", &a.littled, nullptr, 0}, {"dbar", &a.dbar, nullptr, 0},       {"v2", &a.v2, nullptr, 0},
        {"sigsig", &a.sigsig, nullptr, 0},   {"omegaerr", &a.omegaerr, nullptr, 0}, {"workb", &a.workb, nullptr, 0},
        {"workc", &a.workc, nullptr, 0},
    };
    // A non-null dst selects the name reader. The row for eqs has a null dst, so it goes to
    // vse_int_opt with a least value of 1, and eqs(0) gives 198.
    for (const opt& o : opts)
        if (o.dst ? !vse_name_opt(b, o.name, o.dst) : !vse_int_opt(b, o.name, o.low, o.num)) return err_rc(198);
    if (int32_t rc = vse_finish_opts(b)) return rc;
    return var_fevdstd(a);
}

int32_t cmd__sfevdstd(cmd_ctx& ctx)
{
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{.varlist = SYN_REFUSED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    var_sfevdstd_args a;
    for (auto [opt, dst] : {std::pair{"stdsfevdm", &a.stdsfevdm}, {"biga", &a.biga}, {"svari", &a.svari},
                            {"svarmid", &a.svarmid}, {"tempa", &a.tempa}, {"bigj", &a.bigj}, {"tempb", &a.tempb},
                            {"v2", &a.v2}, {"svarg", &a.svarg}, {"tempc", &a.tempc}, {"svarq4j", &a.svarq4j},
                            {"svarsighb", &a.svarsighb}, {"svarq4i", &a.svarq4i}, {"svarsig0", &a.svarsig0},
                            {"svarz", &a.svarz}, {"tempd", &a.tempd}, {"tempe", &a.tempe}, {"worka", &a.worka},
                            {"workb", &a.workb}, {"workc", &a.workc}})
        if (!vse_name_opt(b, opt, dst)) return err_rc(198);
    // im1 may be 0, eqs may not.
    if (!vse_int_opt(b, "eqs", 1, &a.eqs) || !vse_int_opt(b, "im1", 0, &a.im1)) return err_rc(198);
    if (int32_t rc = vse_finish_opts(b)) return rc;
    return var_sfevdstd(a);
}
