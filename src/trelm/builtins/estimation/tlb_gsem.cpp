// The family-link ids of generalized SEM kernels: a response family with
// its link function as one number (1 to 27), and the link codes alone (0 no
// link given, 1 cloglog, 2 identity, 3 log, 4 logit, 5 probit, 6 other).
#include "trelm/builtins/estimation/tlb_gsem.h"

#include <cstring>
#include <string>

#include "core/missing.h"
#include "core/tokenizer.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "trelm/builtins/tlb_frame.h"

namespace {

// text abbreviates name: a prefix of at least min characters.
bool gs_abbrev(const std::string& text, const char* name, size_t min)
{
    // Case matters, and text longer than the name never matches. With min 4, "logi" abbreviates
    // "logit" but "log" does not.
    return text.size() >= min && text.size() <= strlen(name) && strncmp(text.c_str(), name, text.size()) == 0;
}

// GS_NONE means the text named no family. Empty text is a different case and becomes GS_GAUSSIAN.
enum gs_family { GS_NONE, GS_BERNOULLI, GS_BINOMIAL, GS_EXPONENTIAL, GS_GAMMA, GS_GAUSSIAN, GS_MULTINOMIAL,
                 GS_NBINOMIAL, GS_3PL, GS_ORDINAL, GS_POISSON, GS_WEIBULL, GS_LOGNORMAL, GS_LOGLOGISTIC, GS_BETA };

gs_family gs_family_of(const std::string& t)
{
    if (t.empty()) return GS_GAUSSIAN;
    // The minimum lengths keep the names apart, so no text fits two families: "be" can only be
    // bernoulli because beta needs "bet", and "logn" and "logl" part at the fourth letter. A new
    // name must keep this, or its place in the table starts to matter.
    static const struct {
        const char* name;
        size_t min;
        gs_family f;
    } names[] = {
        {"bernoulli", 1, GS_BERNOULLI}, {"binomial", 3, GS_BINOMIAL},     {"exponential", 1, GS_EXPONENTIAL},
        {"gamma", 3, GS_GAMMA},         {"gaussian", 3, GS_GAUSSIAN},     {"multinomial", 1, GS_MULTINOMIAL},
        {"nbinomial", 2, GS_NBINOMIAL}, {"3pl", 1, GS_3PL},               {"ordinal", 1, GS_ORDINAL},
        {"poisson", 3, GS_POISSON},     {"weibull", 1, GS_WEIBULL},       {"lognormal", 4, GS_LOGNORMAL},
        {"lnormal", 2, GS_LOGNORMAL},   {"loglogistic", 4, GS_LOGLOGISTIC}, {"llogistic", 2, GS_LOGLOGISTIC},
        {"beta", 3, GS_BETA},
    };
    for (const auto& n : names)
        if (gs_abbrev(t, n.name, n.min)) return n.f;
    // Too short an abbreviation ends here as well, such as "bi" or "log".
    return GS_NONE;
}

// The options text as a command tail: 0 off, 1 aft, -1 the parser refused it.
int gs_aft(const std::string& opts)
{
    syn_local_block b;
    if (b.init_rc()) return -1;
    tok_cursor cur;
    tok_init(&cur, opts.c_str());
    // Everything but options is refused, so other syntax in the text makes the parse fail and the
    // caller answers missing instead of quietly taking aft as off.
    static constexpr syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                                       .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                                       .options = SYN_OPTIONAL};
    if (syn_parse_as(&cur, b.get(), spec)) return -1;
    return syn_opt_onoff(b.get(), "aft", 3, 0) ? 1 : 0;
}

// A string scalar argument's text, after the checks in order.
bool gs_string_arg(int32_t m, int32_t k, std::string* out)
{
    void* v = tl_arg_any(m, k);
    // The value must pass this test before it is handled as a tl_matrix below.
    if (!tl_test_matrix(v)) return false;
    tl_matrix* x = tl_arg(m, k);
    if (!tl_test_array(x) || !tl_test_scalar(x) || !tl_test_string(x)) return false;
    // A string matrix holds pointers to string blocks, and the scalar test above ensures that
    // element 0 exists.
    const void* block = static_cast<void* const*>(x->data)[0];
    out->assign(tl_str_bytes(block), static_cast<size_t>(tl_str_len(block)));
    return true;
}

void tlb_gsem_family_link_id(int32_t m)
{
    tl_bi_begin("__gsem_family_link_id()");
    std::string fam, opts, link;
    // The arguments are checked left to right, and the first failure returns before any result is
    // set.
    if (!gs_string_arg(m, 1, &fam) || !gs_string_arg(m, 2, &opts) || !gs_string_arg(m, 3, &link)) return;
    tl_result_real(m, gsem_family_link_id(fam.c_str(), opts.c_str(), link.c_str()));
}

void tlb_gsem_link_id(int32_t m)
{
    tl_bi_begin("__gsem_link_id()");
    std::string link;
    if (!gs_string_arg(m, 1, &link)) return;
    tl_result_real(m, gsem_link_code(link.c_str()));
}

}  // namespace

int gsem_link_code(const char* text)
{
    const std::string t = text;
    if (t.empty()) return 0;
    if (gs_abbrev(t, "cloglog", 4)) return 1;
    if (gs_abbrev(t, "identity", 2)) return 2;
    // "log" must match in full here. "logi" is longer than the name, fails, and goes on to logit.
    if (gs_abbrev(t, "log", 3)) return 3;
    if (gs_abbrev(t, "logit", 4)) return 4;
    if (gs_abbrev(t, "probit", 4)) return 5;
    // A known name cut too short also lands here: "clog" gives 1 but "clo" gives 6.
    return 6;
}

double gsem_family_link_id(const char* family, const char* options, const char* link)
{
    const int lk = gsem_link_code(link);
    const std::string opts = options;
    // (link code, id) pairs of a family; code 0 takes the first.
    auto pick = [lk](std::initializer_list<std::pair<int, int>> ok) -> double {
        // The first pair is the family's default link, so the order of the pairs matters. For
        // Bernoulli, no link gives id 2 (logit), probit gives 3, and log matches no pair and gives
        // missing.
        for (const auto& p : ok)
            if (lk == p.first || (lk == 0 && &p == ok.begin())) return p.second;
        return MV_SYS;
    };
    switch (gs_family_of(family)) {
    case GS_BERNOULLI: return pick({{4, 2}, {1, 1}, {5, 3}});
    case GS_BINOMIAL: return pick({{4, 5}, {1, 4}, {5, 6}});
    case GS_EXPONENTIAL:
    case GS_WEIBULL: {
        // Both families share the aft parsing and accept only the log link; this flag picks the
        // id. With aft, exponential gives 9 and weibull 16; without it, 8 and 15.
        const bool weibull = gs_family_of(family) == GS_WEIBULL;
        const int aft = gs_aft(opts);
        if (aft < 0) return MV_SYS;
        return pick({{3, weibull ? (aft ? 16 : 15) : (aft ? 9 : 8)}});
    }
    case GS_GAMMA: return pick({{3, 10}});
    // With family and link both empty the answer is 11, the identity link.
    case GS_GAUSSIAN: return pick({{2, 11}, {3, 12}});
    case GS_MULTINOMIAL: return pick({{4, 27}});
    case GS_NBINOMIAL: {
        int id;
        // The whole options text must abbreviate one word, and a single letter is enough. Empty
        // text means mean, and anything else gives missing whatever the link.
        if (opts.empty() || gs_abbrev(opts, "mean", 1)) id = 13;
        else if (gs_abbrev(opts, "constant", 1)) id = 14;
        else return MV_SYS;
        return pick({{3, id}});
    }
    case GS_3PL: return pick({{4, 23}, {2, 22}});
    case GS_ORDINAL: return pick({{4, 25}, {1, 24}, {5, 26}});
    case GS_POISSON: return pick({{3, 7}});
    case GS_LOGNORMAL: return pick({{3, 17}});
    case GS_LOGLOGISTIC: return pick({{3, 18}});
    case GS_BETA: return pick({{4, 20}, {1, 19}, {5, 21}});
    // GS_NONE leaves the switch and shares the missing result below.
    case GS_NONE: break;
    }
    return MV_SYS;
}

std::span<const tlb_row> tlb_gsem_rows()
{
    // Static storage keeps the returned span valid after the call.
    static constexpr tlb_row rows[] = {
        {"__gsem_family_link_id", 2200, tlb_gsem_family_link_id, 1, 1, 3, 3},
        {"__gsem_link_id", 2201, tlb_gsem_link_id, 1, 1, 1, 1},
    };
    return rows;
}
