// The pieces of the contrast-specification reader that the margins
// specification reader shares: a factor of the specification bound to the
// stripe, the term's factors, and the margin weight rows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "interp/syntax/syntax.h"
#include "matrix/fv/fv_contrast_builders.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/stripes/stripes.h"

struct syn_block;

namespace fv_cspec {

// One factor of the specification as the stripe knows it.
struct factor_info {
    std::string op, name;
    int32_t rec = -1;
    uint32_t coding = 0;
    std::vector<int32_t> values;   // the stripe's level values
    std::vector<uint8_t> omit;     // levels outside the specification's list
    std::vector<double> weights;   // level weights (empty when unknown)
    int32_t base = -1;             // index of the base level
    const fvl::fv_fvar* f = nullptr;
    bool eqns = false;             // the equations' pseudo-factor: its levels are equation numbers
};

// The name of the pseudo-factor whose levels are the stripe's equations.
inline constexpr const char* eqns_name = "_eqns";
// Whether the table names the equations' pseudo-factor.
bool uses_eqns(const fvl::fv_toc* t);
// 198 after "factor '_eqns' is not allowed <when>".
int32_t eqns_refused(const char* when);

// Parses spec (a factor-variable varlist and options) into b's level-0
// table *t; "/" and "|" with slash_ok, "@", "|" and coding operators with
// coding_ok. The caller frees level 0.
int32_t parse_spec(syn_block* b, const char* spec, bool slash_ok, bool coding_ok, fvl::fv_toc** t);

// A parse block whose level-0 tables are freed with it.
class spec_block {
public:
    ~spec_block() { fvl::fv_free_level(lb_.get(), 0); }
    syn_block* get() const { return lb_.get(); }
    // parse_spec on the block: its own failure, or the parser's code.
    int32_t parse(const char* spec, bool slash_ok, bool coding_ok, fvl::fv_toc** t)
    {
        if (lb_.init_rc()) return lb_.init_rc();
        return parse_spec(lb_.get(), spec, slash_ok, coding_ok, t);
    }

private:
    syn_local_block lb_;
};

// 111 after "{p}<what><name> not found in list of covariates{p_end}".
int32_t not_found(const std::string& what, const std::string& name);
// The stripe's factor of f's name: 111 when it has none, 198 without a
// base level.
int32_t factor_of(const ms_stripe* s, const fvl::fv_fvar* f, bool have_weights, factor_info* out);
// The factors of a factor or interaction term; 198 for any other term or
// a member that is no factor.
int32_t term_factors(const fvl::fv_term* term, std::vector<const fvl::fv_fvar*>* out);

// One margin's weights over the elements [first, end) of row (every other
// element 0): the term's factors fx held at the level indexes at, the other
// factors balanced or as observed; with indicator only the margin's own
// columns.
void margin_row(const ms_stripe* s, const std::vector<factor_info>& fx, const std::vector<int32_t>& at, int32_t first,
                int32_t end, bool asobserved, bool indicator, double* row);
// The same averaged over the non-empty combinations of the other factors'
// levels; *all_empty when there are none. 322 or 909 after the message.
int32_t reweighted_row(const ms_stripe* s, const std::vector<factor_info>& fx, const std::vector<int32_t>& at,
                       int32_t first, int32_t end, bool asobserved, double* row, bool* all_empty);

}  // namespace fv_cspec
