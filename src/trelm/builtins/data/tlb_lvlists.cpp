// The latent-variable name store seen from Trelm: _lvset() fills it,
// _lvlist() lists it, _lvparse() and _lvexpand() parse a varlist with
// latent variables allowed and split its terms (or expanded columns) into
// observed and latent ones. The store is the one the varlist parser
// consults (fvl::lv_list_*); there is no second one.
//
// Return codes of the parser and of name checks are results, not Trelm
// errors: their messages are printed where they are found.
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/object_store.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_latent.h"
#include "matrix/fv/fv_parse.h"
#include "matrix/fv/fv_sample.h"
#include "matrix/fv/fv_text.h"
#include "matrix/fv/fv_toc.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_speckern.h"
#include "trelm/builtins/tlb_strarg.h"

using namespace fvl;

namespace {

// A 1 x 1 string array (3102, 3103, 3204, 3254); its text in *out.
bool lvl_string_scalar(void* p, std::string* out)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_array(v) || !tl_test_scalar(v) || !tl_test_string(v)) return false;
    const void* block = static_cast<void* const*>(v->data)[0];
    out->assign(tl_str_bytes(block), static_cast<size_t>(tl_str_len(block)));
    return true;
}

// The m arguments are distinct objects: the outputs are replaced one by
// one, so one object in two places would be overwritten. 3900 otherwise.
bool lvl_distinct(int32_t m)
{
    for (int32_t a = 1; a <= m; ++a)
        for (int32_t b = a + 1; b <= m; ++b)
            if (tl_arg_any(m, a) == tl_arg_any(m, b)) return tl_bi_fail(3900);
    return true;
}

void bi_lvset(int32_t m)
{
    tl_bi_begin("_lvset()");
    int capital = 1;
    if (tl_arg_given(m, 2)) {
        void* p = tl_arg_any(m, 2);
        if (!tl_test_matrix(p)) return;
        auto* v = static_cast<tl_matrix*>(p);
        if (!tl_test_real(v) || !tl_test_array(v) || !tl_test_scalar(v)) return;
        const double d = static_cast<const double*>(v->data)[0];
        capital = d >= MV_SYS || d != 0 ? 1 : 0;
    }
    const tl_matrix* names = nullptr;
    if (tl_arg_given(m, 1)) {
        void* p = tl_arg_any(m, 1);
        if (!tl_test_matrix(p)) return;
        auto* v = static_cast<tl_matrix*>(p);
        if (!tl_test_array(v) || !tl_test_vector(v) || !tl_test_string(v)) return;
        names = v;
    }
    int32_t rc = lv_list_reset(capital);
    if (rc == 0 && names) {
        const int64_t n = int64_t(names->u1) * names->u2;
        for (int64_t k = 0; k < n && rc == 0; ++k) {
            const void* block = static_cast<void* const*>(names->data)[k];
            const std::string name(tl_str_bytes(block), static_cast<size_t>(tl_str_len(block)));
            rc = lv_list_add(name.c_str());
        }
    }
    tl_result_real(m, rc);
}

void bi_lvlist(int32_t m)
{
    tl_bi_begin("_lvlist()");
    const int32_t n = lv_list_count();
    tl_matrix* r = tl_new_matrix(TL_STRING, 1, n);
    if (!r) return;
    for (int32_t k = 0; k < n; ++k) {
        const char* name = lv_list_name(k + 1);
        if (!tlb_str_put(r, k, name, static_cast<int64_t>(std::strlen(name)))) {
            tl_free_matrix(r);
            return;
        }
    }
    tl_result_replace(m, r);
}

// A parse of one varlist with latent variables allowed; frees its tables
// on every path.
class lvl_parse {
public:
    ~lvl_parse()
    {
        if (lb_.get()) fv_free_level(lb_.get(), 0);
        fv_free_scratch_levels();
    }
    int32_t init_rc() const { return lb_.init_rc(); }
    // 0 or the parser's rc; cond allows "if" (the marker's condition).
    int32_t run(const std::string& text, bool cond)
    {
        syn_block* b = lb_.get();
        tok_cursor cur;
        tok_init(&cur, text.c_str());
        b->sp_fv = 1;
        b->sp_ts = 0;
        b->fvopt[1] = 1;
        b->sp_vl = SYN_OPTIONAL;
        if (int32_t rc = fv_parse_varlist(&cur, b, nullptr, 1)) return rc;
        auto* t = static_cast<fv_toc*>(b->fvtab);
        // The rest is parsed without a varlist; the table waits aside so that
        // nothing the parser frees can take it.
        if (t) fv_toc_move_level(t, 18);
        const syn_cmd_spec rest{
            .tsops = SYN_REFUSED,
            .factor_vars = SYN_REFUSED,
            .range = SYN_REFUSED,
            .cond = cond ? SYN_OPTIONAL : SYN_REFUSED,
            .varlist = SYN_REFUSED,
            .weights = SYN_REFUSED,
            .using_file = SYN_REFUSED,
            .exp = SYN_REFUSED,
            .by = SYN_REFUSED,
            .options = SYN_OPTIONAL,
        };
        int32_t rc = syn_parse_as(&cur, b, rest);
        if (t) fv_toc_move_level(t, 0);
        b->fvtab = t;
        b->vl_n = 0;
        b->has_vl = t && t->nterms > 0 ? 1 : 0;
        if (rc == 0) rc = syn_opts_leftover(b);
        t_ = t;
        return rc;
    }
    syn_block* block() const { return lb_.get(); }
    fv_toc* table() const { return t_; }

private:
    syn_local_block lb_;
    fv_toc* t_ = nullptr;
};

bool lvl_latent_term(const fv_term* term)
{
    if (term->kind == FVT_LATENT) return true;
    return term->kind == FVT_INTER && static_cast<const fv_iterm*>(term->rec)->nlvars > 0;
}

// The number of observed members an interaction's text begins with.
int32_t lvl_observed_members(const fv_term* term)
{
    if (term->kind != FVT_INTER) return 0;
    const auto* it = static_cast<const fv_iterm*>(term->rec);
    return it->nsvars + it->nfvars;
}

struct lvl_split {
    std::vector<std::string> obs;
    std::vector<std::string> lat1, lat2;
};

// Files one text as observed, or splits a latent one at its k-th "#"
// (counted after the first character): before it to row 2, after it to
// row 1. 9000 when the text holds fewer "#".
int32_t lvl_file(lvl_split& s, const std::string& text, bool latent, int32_t k)
{
    if (!latent) {
        s.obs.push_back(text);
        return 0;
    }
    if (k == 0) {
        s.lat1.push_back(text);
        s.lat2.emplace_back();
        return 0;
    }
    size_t at = 0;
    int32_t seen = 0;
    for (size_t i = 1; i < text.size(); ++i)
        if (text[i] == '#' && ++seen == k) {
            at = i;
            break;
        }
    if (seen < k) return 9000;
    s.lat2.push_back(text.substr(0, at));
    s.lat1.push_back(text.substr(at + 1));
    return 0;
}

tl_matrix* lvl_strings(const std::vector<std::string>& row1, const std::vector<std::string>* row2)
{
    const auto n = static_cast<int32_t>(row1.size());
    tl_matrix* r = tl_new_matrix(TL_STRING, row2 ? 2 : 1, n);
    if (!r) return nullptr;
    for (int32_t k = 0; k < n; ++k) {
        bool ok = tlb_str_put(r, k, row1[size_t(k)].data(), static_cast<int64_t>(row1[size_t(k)].size()));
        if (ok && row2) ok = tlb_str_put(r, n + k, (*row2)[size_t(k)].data(), static_cast<int64_t>((*row2)[size_t(k)].size()));
        if (!ok) {
            tl_free_matrix(r);
            return nullptr;
        }
    }
    return r;
}

// Replaces the contents of the argument slots obs and lat; false (3900)
// without memory, nothing replaced.
bool lvl_store(int32_t m, int32_t obs_k, int32_t lat_k, const lvl_split& s)
{
    tl_matrix* o = lvl_strings(s.obs, nullptr);
    tl_matrix* l = o ? lvl_strings(s.lat1, &s.lat2) : nullptr;
    if (!l) {
        if (o) tl_free_matrix(o);
        return false;
    }
    tl_swap_contents(tl_arg(m, obs_k), o);
    tl_swap_contents(tl_arg(m, lat_k), l);
    tl_free_matrix(o);
    tl_free_matrix(l);
    return true;
}

void bi_lvparse(int32_t m)
{
    tl_bi_begin("_lvparse()");
    std::string spec;
    if (!lvl_distinct(m) || !lvl_string_scalar(tl_arg_any(m, 1), &spec)) return;
    lvl_parse p;
    if (p.init_rc()) return void(tl_bi_fail(3900));
    int32_t rc = p.run(spec, false);
    lvl_split s;
    const fv_toc* t = p.table();
    char buf[4096];
    for (int32_t k = 0; rc == 0 && t && k < t->nterms; ++k) {
        size_t pos = 0;
        buf[0] = 0;
        if ((rc = fv_term_typed_text(t, k, buf, sizeof buf, &pos))) break;
        const fv_term* term = t->terms[k];
        rc = lvl_file(s, buf, lvl_latent_term(term), lvl_observed_members(term));
    }
    if (!lvl_store(m, 2, 3, s)) return;
    tl_result_real(m, rc);
}

// The texts of the factor variables: each level column's, or one text for a
// variable whose levels were not expanded.
int32_t lvl_levels(const fv_toc* t, std::vector<std::string>* lev)
{
    char buf[4096];
    for (int32_t i = 0; t && i < t->nfvars; ++i) {
        const fv_fvar* f = t->fvars[i];
        if (f->levels_known && f->nlevels > 0) {
            for (int32_t l = 0; l < f->nlevels; ++l) {
                size_t pos = 0;
                buf[0] = 0;
                if (int32_t rc = fv_level_text(f, l, f->omit ? f->omit[l] : 0, 1, buf, sizeof buf, &pos)) return rc;
                lev->push_back(buf);
            }
            continue;
        }
        std::string text;
        if (f->base_mode == FVB_NONE) text = "bn.";
        else if (f->base_mode == FVB_DEFAULT) text = "i.";
        else text = std::to_string(f->base_value >= 0 ? f->base_value : f->base_arg) + "b.";
        lev->push_back(text + obj_name(f));
    }
    return 0;
}

void bi_lvexpand(int32_t m)
{
    tl_bi_begin("_lvexpand()");
    std::string spec, marker;
    if (!lvl_distinct(m) || !lvl_string_scalar(tl_arg_any(m, 1), &spec) ||
        !lvl_string_scalar(tl_arg_any(m, 2), &marker))
        return;
    size_t lead = marker.find_first_not_of(' ');
    if (lead == std::string::npos) lead = marker.size();
    if (marker.size() - lead >= 258) return void(tl_bi_fail(3500));
    std::string name = marker.substr(lead);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    std::string text = spec;
    if (!name.empty()) {
        const int32_t v = ds_var_lookup(name.c_str(), 1, 1);
        // The lookup has printed its message; the code is the result, and
        // the outputs stay as they were.
        if (v < 0) return void(tl_result_real(m, 111));
        text += " if " + name;
    }
    lvl_parse p;
    if (p.init_rc()) return void(tl_bi_fail(3900));
    int32_t rc = p.run(text, !name.empty());
    fv_toc* t = p.table();
    if (rc == 0 && t) {
        rc = fv_toc_levels(p.block(), t, 1);
        p.block()->fv_mark = 1;
        if (rc == 0) rc = fv_toc_expand(t);
    }
    std::vector<std::string> lev;
    lvl_split s;
    if (rc == 0) rc = lvl_levels(t, &lev);
    char buf[4096];
    for (int32_t i = 0; rc == 0 && t && i < t->ncols; ++i) {
        buf[0] = 0;
        if ((rc = fv_term_text(t, i, buf, sizeof buf, 1, 1))) break;
        const fv_term* term = t->cols[i]->term;
        rc = lvl_file(s, buf, lvl_latent_term(term), lvl_observed_members(term));
    }
    tl_matrix* l = lvl_strings(lev, nullptr);
    if (!l) return;
    if (!lvl_store(m, 4, 5, s)) {
        tl_free_matrix(l);
        return;
    }
    tl_swap_contents(tl_arg(m, 3), l);
    tl_free_matrix(l);
    tl_result_real(m, rc);
}

}  // namespace

std::span<const tlb_row> tlb_lvlists_rows()
{
    static constexpr tlb_row rows[] = {
        {"_lvset", 2640, bi_lvset, 1, 1, 0, 2},
        {"_lvlist", 2641, bi_lvlist, 2, 3, 0, 0},
        {"_lvparse", 2642, bi_lvparse, 1, 1, 3, 3, TLB_VIEWS_AS_ARRAYS},
        {"_lvexpand", 2643, bi_lvexpand, 1, 1, 5, 5, TLB_VIEWS_AS_ARRAYS},
    };
    return rows;
}
