// The operand readers of the gdi command, shared by its register and its
// drawing subcommands.
#pragma once
#include <cstdint>
#include <string>

#include "core/errors.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/tokenizer.h"
#include "graph/record/rec_layer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/expr.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace gdi {

inline const char* const GD_WORDS = tok_delims_std;   // subcommands, "=", keywords
inline const char* const GD_NUMS = tok_delims_value;  // numbers keep their signs

struct gd_line {
    cmd_ctx& ctx;
    std::string next_word() { return tok_next(&ctx.cur, GD_WORDS); }
    std::string next_num() { return tok_next(&ctx.cur, GD_NUMS); }
    ginfodf* c() const { return gr_cur_ctx; }
};

// A token that must be "=".
inline int32_t gd_equals(gd_line& l)
{
    std::string t = l.next_word();
    return !t.empty() && t[0] == '=' ? 0 : err_rc(198);
}

// Nothing may follow.
inline int32_t gd_end(gd_line& l)
{
    std::string t = l.next_word();
    return t.empty() ? 0 : err_not_allowed(t.c_str());
}

// The rest of the line through the standard parser with nothing allowed.
inline int32_t gd_rest_empty(gd_line& l)
{
    static constexpr syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                                       .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                                       .options = SYN_REFUSED};
    return syn_parse_as(&l.ctx.cur, &l.ctx.syn, spec);
}

// "= exp" to the end of the line, evaluated once as a number.
inline int32_t gd_exp(gd_line& l, double* v)
{
    static constexpr syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                                       .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REQUIRED,
                                       .options = SYN_REFUSED};
    if (int32_t rc = syn_parse_as(&l.ctx.cur, &l.ctx.syn, spec)) return rc;
    *v = expr_eval_num(&l.ctx.syn, l.ctx.syn.wepgm, 1);
    return 0;
}

inline int32_t gd_real(gd_line& l, double* v)
{
    std::string t = l.next_num();
    if (t.empty() || syn_str_to_num(t.c_str(), v, 0) != 0) return err_rc(198);
    return 0;
}

inline int32_t gd_int(gd_line& l, int32_t* v)
{
    std::string t = l.next_num();
    if (t.empty() || syn_str_to_int(t.c_str(), v) != 0) return err_rc(198);
    return 0;
}

// A coordinate: 0 with *missing set for "." and the extended missing values.
inline int32_t gd_coord(gd_line& l, double* v, bool* missing)
{
    std::string t = l.next_num();
    *missing = false;
    if (t.empty() || syn_str_to_num(t.c_str(), v, 1) != 0) return err_rc(198);
    *missing = *v >= MV_SYS;
    return 0;
}


// The rest of the line after the one separator that follows the last
// operand, at most the bytes a text operand holds.
inline std::string gd_rest(gd_line& l)
{
    const char* p = l.ctx.cur.pos ? l.ctx.cur.pos : "";
    if (*p == ' ' || *p == '\t') ++p;
    std::string r(p);
    if (r.size() > GR_TEXT_BYTES - 1) r.resize(GR_TEXT_BYTES - 1);
    while (*l.ctx.cur.pos) ++l.ctx.cur.pos;
    return r;
}

// The drawing, serset and scale subcommands: 199 for a word none of them is.
int32_t gd_draw_dispatch(gd_line& l, const std::string& w);

}  // namespace gdi
