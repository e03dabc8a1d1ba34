// The table of built-ins and the handlers of its first few built-ins.
#include "trelm/builtins/tlb_table.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/mem_alloc.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/settings.h"
#include "numeric/elementary.h"
#include "trelm/builtins/tlb_core.h"
#include "trelm/builtins/estimation/tlb_arfima.h"
#include "trelm/builtins/linalg/tlb_banded.h"
#include "trelm/builtins/estimation/tlb_boxcox.h"
#include "trelm/builtins/estimation/tlb_contrast.h"
#include "trelm/builtins/linalg/tlb_cross.h"
#include "trelm/builtins/data/tlb_data.h"
#include "trelm/builtins/data/tlb_dir.h"
#include "trelm/builtins/numeric/tlb_discprob.h"
#include "trelm/builtins/estimation/tlb_diagvech.h"
#include "trelm/builtins/data/tlb_dsshape.h"
#include "trelm/builtins/data/tlb_estresults.h"
#include "trelm/builtins/data/tlb_external.h"
#include "trelm/builtins/linalg/tlb_factor.h"
#include "trelm/builtins/files/tlb_files.h"
#include "trelm/builtins/linalg/tlb_flop.h"
#include "trelm/builtins/numeric/tlb_ghk.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/linalg/tlb_lapack_calls.h"
#include "trelm/builtins/numeric/tlb_hash.h"
#include "trelm/builtins/linalg/tlb_lasmall.h"
#include "trelm/builtins/data/tlb_lastest.h"
#include "trelm/builtins/numeric/tlb_lnmvn.h"
#include "trelm/builtins/linalg/tlb_matcalc.h"
#include "trelm/builtins/data/tlb_matrix.h"
#include "trelm/builtins/estimation/tlb_mopt.h"
#include "trelm/builtins/data/tlb_named.h"
#include "trelm/builtins/numeric/tlb_numeric.h"
#include "trelm/builtins/estimation/tlb_panel.h"
#include "trelm/builtins/linalg/tlb_order.h"
#include "trelm/builtins/linalg/tlb_qr.h"
#include "trelm/builtins/numeric/tlb_quadnodes.h"
#include "trelm/builtins/geometry/tlb_geo.h"
#include "trelm/builtins/estimation/tlb_gsem.h"
#include "trelm/builtins/estimation/tlb_gsem_accum.h"
#include "trelm/builtins/estimation/tlb_gsem_assemble.h"
#include "trelm/builtins/estimation/tlb_gsem_eval.h"
#include "trelm/builtins/linalg/tlb_special.h"
#include "trelm/builtins/tlb_speckern.h"
#include "trelm/builtins/linalg/tlb_spectral.h"
#include "trelm/builtins/estimation/tlb_ssm.h"
#include "trelm/builtins/strings/tlb_string.h"
#include "trelm/builtins/linalg/tlb_own_svd.h"
#include "trelm/builtins/linalg/tlb_sweep.h"
#include "trelm/builtins/estimation/tlb_variance.h"
#include "trelm/builtins/data/tlb_varprops.h"
#include "trelm/builtins/data/tlb_vlsets.h"
#include "trelm/builtins/estimation/tlb_xtdpd.h"
#include "trelm/builtins/estimation/tlb_mlglm.h"
#include "trelm/builtins/estimation/tlb_gsem_gauss.h"
#include "trelm/builtins/estimation/tlb_gsem_index.h"
#include "trelm/builtins/estimation/tlb_gsem_quad.h"
#include "trelm/builtins/estimation/tlb_gsem_ordinal.h"
#include "trelm/builtins/estimation/tlb_gsem_predict.h"
#include "trelm/builtins/estimation/tlb_gsem_resid.h"
#include "trelm/builtins/estimation/tlb_gsem_sm.h"
#include "trelm/builtins/numeric/tlb_random.h"
#include "trelm/builtins/tlb_runtime.h"
#include "trelm/builtins/tlb_served.h"
#include "trelm/builtins/tlb_view_args.h"
#include "trelm/builtins/unicode/tlb_unicode.h"
#include "trelm/builtins/xl/tlb_xl_builtins.h"
#include "trelm/builtins/linalg/tlb_crmult.h"
#include "trelm/builtins/estimation/tlb_mgarch.h"
#include "trelm/builtins/estimation/tlb_semderiv.h"
#include "trelm/builtins/estimation/tlb_semmom.h"
#include "trelm/compiler/tlc_symtab.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

// A built-in of the table's own. lnmvnormalden()'s handler is in numeric/tlb_lnmvn.
constexpr tlb_row bi_own_rows[] = {
    {"abs", 12, tlb_abs, 1, 0, 1, 1},
    {"callersversion", 29, tlb_callersversion, 1, 1, 0, 0},
    {"opcount", 30, tlb_opcount, 0, 0, 0, 0},
    {"lnmvnormalden", 847, tlb_lnmvnormalden, 1, 1, 3, 3},
};

// The families in the order the compiler searches them; the first row with
// the name wins, so the order stays as it grew and a line may draw on more
// than one folder: the table's own rows, the core queries and the runtime
// controls are here at the top, the rest in strings/, numeric/, data/,
// linalg/, estimation/, geometry/, files/, unicode/ and xl/.
using bi_family = std::span<const tlb_row> (*)();
constexpr bi_family bi_families[] = {
    [] { return std::span<const tlb_row>(bi_own_rows); },
    // The core queries; the dataset, named objects, matrices and stripes (data/).
    tlb_core_rows, tlb_data_rows, tlb_named_rows, tlb_matrix_rows, tlb_stripe_rows,
    // Saved estimation results (data/); files, directory paths and buffers
    // (files/); Unicode and spreadsheets; the numeric families (numeric/).
    tlb_estresults_rows, tlb_files_rows, tlb_dirpath_rows, tlb_buffer_rows, tlb_unicode_rows, tlb_xl_rows, tlb_complex_rows, tlb_math_rows, tlb_missing_rows, tlb_sum_rows, tlb_typename_rows, tlb_reldif_rows, tlb_dates_rows, tlb_dist_rows,
    // The inverse, factorizations and decompositions, cross products (linalg/).
    tlb_sweep_rows, tlb_factor_rows, tlb_qr_rows, tlb_spectral_rows, tlb_cross_rows, tlb_lasmall_rows, tlb_svdgr_rows,
    // Random numbers and discrete probabilities (numeric/), Givens rotations
    // to band storage (linalg/), the ARFIMA kernels (estimation/).
    tlb_random_rows, tlb_discprob_rows, tlb_special_rows, tlb_banded_rows, tlb_arfima_rows,
    // Duplication and vech matrices (linalg/); the diagonal-vech and panel
    // kernels (estimation/).
    tlb_matcalc_rows, tlb_dvech_rows, tlb_dvech_block_rows, tlb_dvech_tdist_rows, tlb_panel_rows,
    // The byte strings, their conversions and printing (strings/).
    tlb_string_rows, tlb_strconv_rows, tlb_printf_rows,
    // The LAPACK order and the LA_ built-ins (linalg/).
    tlb_flop_rows, tlb_lapi_rows,
    // Ordering (linalg/); the dataset's shape, properties and labels (data/).
    tlb_order_rows, tlb_dsshape_rows, tlb_lastest_rows, tlb_varprops_rows, tlb_vlsets_rows,
    // Run-time controls; externals (data/), hash1() (numeric/), the listing
    // of named objects (data/), the variance and optimiser kernels (estimation/).
    tlb_runtime_rows, tlb_external_rows, tlb_hash_rows, tlb_dir_rows, tlb_variance_rows, tlb_mopt_rows,
    // The state-space filter and generalized SEM evaluators (estimation/), the
    // path-diagram geometry (geometry/), GHK (numeric/), contrasts (estimation/).
    tlb_ssm_rows, tlb_gsem_rows, tlb_gsem_noaux_rows, tlb_gsem_laplace_rows, tlb_gsem_scale_rows, tlb_geo_rows, tlb_ghk_rows, tlb_contrast_rows,
    // The multilevel GLM and dynamic-panel kernels (estimation/).
    tlb_xtgm_rows, tlb_xtdpd_rows,
    // The generalized SEM index, categorical, Gaussian, structural and
    // residual kernels (estimation/).
    tlb_gsem_index_rows, tlb_gsem_ordinal_rows, tlb_gsem_gauss_rows, tlb_gsem_sm_rows, tlb_gsem_resid_rows,
    // The SEM moment matrices, elementary-matrix products (linalg/) and
    // derivative kernels, and the multivariate GARCH loops (estimation/).
    tlb_semmom_rows, tlb_crmult_rows, tlb_semderiv_rows, tlb_mgarch_rows,
    // The generalized SEM prediction kernels: means and probabilities,
    // densities, distribution and survivor functions (estimation/).
    tlb_gsem_mu_rows, tlb_gsem_predict_rows,
    // The generalized SEM adaptive quadrature, assembly and block-sum
    // kernels (estimation/), the Gaussian quadrature rules (numeric/) and the
    // Box-Cox smearing estimate (estimation/).
    tlb_gsem_quad_rows, tlb_gsem_assemble_rows, tlb_gsem_accum_rows, tlb_quadnodes_rows, tlb_boxcox_rows,
    // The specialised kernels: database stand-ins (data/), panel sums, radial
    // basis functions, matching (estimation/), latent-variable lists, stripe
    // elements (data/), haplotypes (estimation/).
    tlb_dbstub_rows, tlb_panelsum_rows, tlb_rbf_rows, tlb_matchnn_rows, tlb_lvlists_rows, tlb_msnorm_rows, tlb_haplo_rows, tlb_haplo_d2_rows,
    // The families served from above (tlb_served.h): the Word and the PDF
    // documents, the project store.
    tlb_docx_rows, tlb_pdf_rows, tlb_proj_rows,
};

// The lookup's version rules: before version 10 the name date finds the row
// after the one with this handler, and above version 10 Binomial is none.
constexpr int32_t bi_H_DATE_NEW = 368;

// The machine's handler table, derived from the rows. Entry 0 and the
// numbers no row gives are the null handler ("null()", 3995).
struct bi_handler_table {
    tl_builtin_fn fn[TL_BUILTIN_HANDLERS + 1];
    uint32_t views_as_arrays[TL_BUILTIN_HANDLERS + 1] = {};
    const char* names[TL_BUILTIN_HANDLERS + 1] = {};
    bi_handler_table()
    {
        for (auto& f : fn) f = nullptr;
        for (int32_t i = 0; i < TL_BUILTIN_HANDLERS; ++i) fn[i] = tlb_null;
        std::unordered_map<std::string_view, int32_t> numbers;
        for (bi_family family : bi_families)
            for (const tlb_row& r : family()) {
                fn[r.number] = r.handler;
                views_as_arrays[r.number] |= r.views;
                if (!names[r.number]) names[r.number] = r.name;
                numbers.emplace(r.name, r.number);
            }
        // An argument that must be an array is never handed over as one: the
        // handler sees the view and refuses it.
        for (const tlb_view_rule& rule : tlb_view_rules())
            if (auto at = numbers.find(rule.name); at != numbers.end())
                views_as_arrays[at->second] &= ~tlb_view_array_bits(rule);
    }
};
const bi_handler_table bi_handlers;

tl_builtin_rec* bi_table_copy = nullptr;

}  // namespace

std::vector<tlb_row> tlb_all_rows()
{
    std::vector<tlb_row> all;
    for (bi_family family : bi_families)
        for (const tlb_row& r : family()) all.push_back(r);
    return all;
}

int tlc_builtins_init()
{
    if (!bi_table_copy) {
        // The compiler's rows, one per name, and the empty row that ends them.
        const std::vector<tlb_row> rows = tlb_all_rows();
        const auto bytes = static_cast<int64_t>((rows.size() + 1) * sizeof(tl_builtin_rec));
        auto* copy = static_cast<tl_builtin_rec*>(mem_alloc(bytes));
        if (!copy) return 1;
        memset(copy, 0, static_cast<size_t>(bytes));
        for (size_t i = 0; i < rows.size(); ++i) {
            const tlb_row& r = rows[i];
            tl_builtin_rec& c = copy[i];
            strncpy(c.name, r.name, sizeof c.name - 1);
            c.handler = r.number;
            c.eltype = r.eltype;
            c.orgtype = r.orgtype;
            c.min_args = r.min_args;
            c.max_args = r.max_args;
        }
        bi_table_copy = copy;
    }
    tl_builtin_table = bi_handlers.fn;
    tl_builtin_views_as_arrays = bi_handlers.views_as_arrays;
    tl_builtin_names = bi_handlers.names;
    tl_builtin_count = TL_BUILTIN_HANDLERS;
    tlc_is_builtin = tlc_is_builtin_name;
    return 0;
}

void tlc_builtins_free()
{
    free(bi_table_copy);
    bi_table_copy = nullptr;
    tl_builtin_table = nullptr;
    tl_builtin_views_as_arrays = nullptr;
    tl_builtin_names = nullptr;
    tl_builtin_count = 0;
    tlc_is_builtin = nullptr;
}

const tl_builtin_rec* tlc_builtin_rows() { return bi_table_copy; }

int32_t tlc_builtin_index(const char* name)
{
    if (!bi_table_copy || !name || !*name) return -1;
    for (int32_t i = 0; bi_table_copy[i].name[0]; ++i) {
        const tl_builtin_rec& r = bi_table_copy[i];
        if (strcmp(r.name, name) != 0) continue;
        if (set_version > 1000 && strcmp(name, "Binomial") == 0) continue;
        if (r.handler == bi_H_DATE_NEW && set_version < 1000) return i + 1;
        return i;
    }
    return -1;
}

bool tlc_is_builtin_name(const char* name) { return tlc_builtin_index(name) >= 0; }

tlc_builtin_info tlc_builtin_at(int32_t row)
{
    const tl_builtin_rec& r = bi_table_copy[row];
    return {r.handler, r.eltype, r.orgtype, r.min_args, r.max_args};
}

void tlb_abs(int32_t m)
{
    tl_bi_begin("abs()");
    tl_matrix* x = tl_arg(m, 1);
    if (!tl_test_matrix(x) || !tl_test_numeric(x)) return;
    const int64_t n = int64_t(x->u1) * x->u2;
    const auto* src = static_cast<const double*>(x->data);
    tl_matrix* r;
    if (x->cu2 == TL_REAL && tl_is_sole_array(x)) {
        r = x;  // the stack holds the only reference: in place
    } else {
        r = tl_new_matrix(TL_REAL, x->u1, x->u2);
        if (!r) return;
    }
    auto* dst = static_cast<double*>(r->data);
    if (x->cu2 == TL_COMPLEX) {
        for (int64_t k = 0; k < n; ++k) {
            const double a = src[k], b = src[n + k];
            dst[k] = mv_is_missing(a) || mv_is_missing(b) ? MV_SYS : num_hypot(a, b);
        }
    } else {
        for (int64_t k = 0; k < n; ++k) {
            const double v = x->cu3 != 0 ? tl_real_at(x, k) : src[k];
            dst[k] = mv_is_missing(v) ? MV_SYS : (v < 0 ? -v : v);
        }
    }
    if (r != x)
        tl_result_replace(m, r);
    else
        tl_result_reuse();
}

void tlb_callersversion(int32_t m)
{
    tl_bi_begin("callersversion()");
    tl_result_real(m, tl_regs.caller_version / 100.0);
}
