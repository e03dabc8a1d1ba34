// Every built-in of the language's own families takes a view onto the
// dataset as its view rule says (tl_viewcopy_walk.h): as its copy, or
// refused with 3103 before anything is written. The world of every call:
// the dataset and books of the walk, two handles (0 and 1) open for
// reading and writing on a file of two lines, and a third (2) open for
// reading on a saved matrix, and a folder old. The document and project built-ins, whose
// handlers a higher layer serves, are walked in tests/unit/bridges.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "fileio/xl/xl_style.h"
#include "interp/exec/dispatch.h"
#include "trelm/builtins/files/tlb_handles.h"
#include "trelm/builtins/tlb_served.h"
#include "trelm/tl_viewcopy_walk.h"

namespace {

namespace vc = viewcopy;

// The walk in parts (a built-in's calls in the part of its row's place),
// which ctest's shards run side by side.
constexpr int32_t VC_PARTS = 8;

// The values of the built-ins whose checks the probe's plain values cannot
// pass, in the walk's notation (tl_viewcopy_walk.h).
const vc::recipes values = {
    {"orvelsetversion", {{"1420"}}},
    {"fputmatrix", {{"1", "(1, 2)"}}},
    {"fgetmatrix", {{"2"}, {"2", "1"}}},
    {"_fseek", {{"0", "1", "-1"}}},
    // The note after a refused growth names one of two codes.
    {"_ov_limitnote", {{"900"}}},
    // A folder to go to and one to remove; the probe's plain text would go
    // to a folder that some earlier call made, or not.
    {"_chdir", {{"\"old\""}}},
    {"_rmdir", {{"\"old\""}}},
    {"_mkdir", {{"\"new\""}, {"\"new\"", "1"}}},
    {"unlink", {{"\"lines.txt\""}}},
    {"_unlink", {{"\"lines.txt\""}}},
    {"fsize", {{"\"lines.txt\""}}},
    {"rdiscrete", {{"2", "1", "(0.5, 0.5)"}}},
    {"fracdiff", {{"(1 \\ 2 \\ 3)", "0.4"}}},
    {"ghalton", {{"2", "2", "0.5"}}},
    {"rdiscrete_kiss32", {{"2", "1", "(0.5, 0.5)"}}},
    {"rdiscrete_mt64", {{"2", "1", "(0.5, 0.5)"}}},
    {"bufbfmtlen", {{"\"%4b\""}}},
    {"bufbfmtisnum", {{"\"%4b\""}}},
    {"bufput", {{"(2 \\ 1420)", "\"abcdefgh\"", "0", "\"%4b\"", "7"}}},
    {"bufget",
     {{"(2 \\ 1420)", "\"abcdefgh\"", "0", "\"%1bu\""},
      {"(2 \\ 1420)", "\"abcdefgh\"", "0", "\"%1bu\"", "2"},
      {"(2 \\ 1420)", "\"abcdefgh\"", "0", "\"%1bu\"", "2", "1"}}},
    {"crossdev",
     {{"(1, 2 \\ 3, 5)", "1", "(2, 3)", "(1, 2 \\ 3, 4)", "1", "(2, 3)"},
      {"(1, 2 \\ 3, 5)", "1", "(2, 3)", "(1 \\ 2)", "(1, 2 \\ 3, 4)", "1", "(2, 3)"}}},
    {"quadcrossdev",
     {{"(1, 2 \\ 3, 5)", "1", "(2, 3)", "(1, 2 \\ 3, 4)", "1", "(2, 3)"},
      {"(1, 2 \\ 3, 5)", "1", "(2, 3)", "(1 \\ 2)", "(1, 2 \\ 3, 4)", "1", "(2, 3)"}}},
    {"contrastmat", {{"\"r\"", "3"}, {"\"r\"", "3", "(1, 2, 3)"}}},
    {"ov_dir", {{"\"global\"", "\"macro\"", "\"*\""}, {"\"global\"", "\"macro\"", "\"*\"", "1"}}},
    {"ov_varindex", {{"\"c\""}, {"(\"c\", \"m2\")", "1"}}},
    {"_ov_ivarlist", {{"\"c m1\""}}},
    {"ov_tsrevar", {{"\"c\""}}},
    {"orvel", {{"\"\""}, {"\"\"", "1"}, {"\"\"", "1", "0"}}},
    {"_orvel", {{"\"\""}, {"\"\"", "1"}, {"\"\"", "1", "0"}}},
    {"ov_macroexpand", {{"\"x\""}}},
    {"_ov_macroexpand", {{"\"\"", "\"x\""}}},
    {"_stringabbrevatetocol", {{"\"abcdefghij\"", "-1", "\"\"", "100", "6", "\"~\""}}},
    {"usubinstr", {{"\"abc\"", "\"b\"", "\"x\"", "1"}}},
    {"ustrcompareex", {{"\"a\"", "\"b\"", "\"en\"", "-1", "-1", "-1", "-1", "-1", "-1", "-1"}}},
    {"ustrsortkeyex", {{"\"a\"", "\"en\"", "-1", "-1", "-1", "-1", "-1", "-1", "-1"}}},
    {"ufileconv", {{"\"lines.txt\"", "\"out.txt\"", "\"UTF-8\"", "\"latin1\"", "\"stop\"", "\"stop\"", "\"\"", "0", "0", "0"}}},
    {"_gauss_legendre_nodes", {{"3"}}},
    {"_gauss_laguerre_nodes", {{"3", "0"}}},
    {"_xlbkload", {{"1", "\"../book.xlsx\""}}},
    {"_xlcustomnumformat", {{"0", "164"}}},
    {"_xlbkdatepack", {{"0", "(2020, 1, 2, 3, 4, 5, 6)"}}},
    {"orveldatepack", {{"\"d\"", "(2020, 1, 2, 3, 4, 5, 6)", "0", "(1960, 1, 1)"}}},
    // Band storage of a 2 x 2 matrix with one band below and one above.
    {"SPMATbandedunmake", {{"(0, 2 \\ 1, 4 \\ 3, 0)", "1", "1"}}},
    {"_SPMATbandedtranspose", {{"(0, 2 \\ 1, 4 \\ 3, 0)", "1", "1"}}},
    {"SPMATbandedtrace", {{"(0, 2 \\ 1, 4 \\ 3, 0)", "1", "1"}}},
    {"SPMATbandedcross", {{"(0, 2 \\ 1, 4 \\ 3, 0)", "1", "1"}}},
    {"SPMATbandedtracemult", {{"(0, 2 \\ 1, 4 \\ 3, 0)", "1", "1", "(0, 2 \\ 1, 4 \\ 3, 0)", "1", "1"}}},
    {"SPMATbandedmult", {{"(0, 2 \\ 1, 4 \\ 3, 0)", "1", "1", "(0, 2 \\ 1, 4 \\ 3, 0)", "1", "1"}}},
    {"SPMATbandedplus", {{"(0, 2 \\ 1, 4 \\ 3, 0)", "1", "1", "(0, 2 \\ 1, 4 \\ 3, 0)", "1", "1"}}},
    {"SPMATbandedminus", {{"(0, 2 \\ 1, 4 \\ 3, 0)", "1", "1", "(0, 2 \\ 1, 4 \\ 3, 0)", "1", "1"}}},
    {"SPMATbandedmultfull", {{"(0, 2 \\ 1, 4 \\ 3, 0)", "1", "1", "(1, 2 \\ 3, 4)"}}},
    {"_DMD_PDmean_u", {{"(1, 2)", "(1, 2 \\ 3, 4)", "(1 \\ 1)", "(0, 0)"}}},
    // The generalized SEM evaluators over two observations, derivatives of
    // both orders asked for.
    {"__gsem_eval_scale", {{"12", "2", "(1 \\ 1)", "(1 \\ 2)", "(0.5 \\ 1)", "(0 \\ 0)", "1", "(0 \\ 0)", "J(2, 2, 0)", "J(2, 3, 0)"}}},
    {"__gsem_Aeval_scale", {{"12", "2", "(1 \\ 1)", "(1 \\ 2)", "(0.5 \\ 1)", "(0 \\ 0)", "1", "(0 \\ 0)", "(0 \\ 0)", "(0 \\ 0)"}}},
    {"__gsem_eval_ordinal", {{"24", "2", "(1 \\ 1)", "(1 \\ 2)", "(0 \\ 0)", "(0 \\ 0)", "(0.5)", "(0 \\ 0)", "J(2, 2, 0)", "J(2, 3, 0)"}}},
    {"__gsem_Aeval_ordinal", {{"24", "2", "(1 \\ 1)", "(1 \\ 2)", "(0 \\ 0)", "(0 \\ 0)", "(0.5)", "(0 \\ 0)", "(0 \\ 0)", "(0 \\ 0)"}}},
    {"__gsem_eval_mlogit", {{"27", "2", "(1 \\ 1)", "(1 \\ 2)", "1", "(0 \\ 0)", "(0 \\ 0)", "(0 \\ 0)", "(0 \\ 0)", "(0 \\ 0)"}}},
    {"__gsem_Aeval_gaussian", {{"2", "(1 \\ 1)", "(1 \\ 2)", "(0 \\ 0)", "1", "(1 \\ 1)", "(0)", "P(I(1))", "(0 \\ 0)", "(0 \\ 0)", "(0 \\ 0)", "(0 \\ 0)"}}},
    {"__gsem_eval_gaussian", {{"2", "(1 \\ 1)", "(1 \\ 2)", "(0 \\ 0)", "1", "(1 \\ 1)", "(0)", "P(I(1))", "(1)", "(0 \\ 0)", "(0 \\ 0)", "J(2, 2, 0)", "J(2, 3, 0)"}}},
    {"__gsem_dXL", {{"(0 \\ 0)", "(1 \\ 2)", "0", "(1)", "(1)", "1"}}},
    // The optimiser's kernels over two observations of one regressor and a
    // constant: data pointers, flags, coefficients and outputs (the scores
    // of the e2 forms of their shape, which a view must have already).
    {"_mopt_xb", {{"P((1 \\ 2))", "1", "(0.5, 1)", "1", "2", "NULL", "0", "0"}}},
    {"_mopt_xbmat", {{"P((1 \\ 2))", "(1)", "(0.5, 1)", "P(NULL)", "(0)", "(0)", "J(2, 1, 0)"}}},
    {"_mopt_vecsum", {{"P((1 \\ 2))", "1", "NULL", "(1 \\ 1)", "1", "0"}, {"P((1 \\ 2))", "1", "NULL", "(1 \\ 1)", "1", "0", "0"}}},
    {"_mopt_oldvecsum", {{"P((1 \\ 2))", "1", "NULL", "(1 \\ 1)", "1", "0"}}},
    {"_mopt_matsum_xx", {{"P((1 \\ 2))", "1", "NULL", "(1 \\ 1)", "0"}, {"P((1 \\ 2))", "1", "NULL", "(1 \\ 1)", "0", "0"}}},
    {"_mopt_oldmatsum_xx", {{"P((1 \\ 2))", "1", "NULL", "(1 \\ 1)", "0"}}},
    {"_mopt_matsum_xy", {{"P((1 \\ 2))", "1", "P((1 \\ 2))", "1", "NULL", "(1 \\ 1)", "0"}, {"P((1 \\ 2))", "1", "P((1 \\ 2))", "1", "NULL", "(1 \\ 1)", "0", "0"}}},
    {"_mopt_oldmatsum_xy", {{"P((1 \\ 2))", "1", "P((1 \\ 2))", "1", "NULL", "(1 \\ 1)", "0"}}},
    {"_mopt_matbysum_xx", {{"(1 \\ 1)", "P((1 \\ 2))", "1", "NULL", "(1 \\ 1)", "(1 \\ 1)", "0"}}},
    {"_mopt_matbysum_xy", {{"(1 \\ 1)", "P((1 \\ 2))", "1", "P((1 \\ 2))", "1", "NULL", "(1 \\ 1)", "(1 \\ 1)", "(1 \\ 1)", "0"}}},
    {"_mopt_logit_d2", {{"2", "(0 \\ 1)", "P((1 \\ 2))", "NULL", "NULL", "(0.1, 0.2)", "0", "(0)", "(0)", "(0)"}}},
    {"_mopt_logit_e2", {{"2", "(0 \\ 1)", "P((1 \\ 2))", "NULL", "NULL", "(0.1, 0.2)", "0", "(0)", "(0 \\ 0)", "(0)"}}},
    {"_mopt_probit_d2", {{"2", "(0 \\ 1)", "P((1 \\ 2))", "NULL", "NULL", "(0.1, 0.2)", "0", "(0)", "(0)", "(0)"}}},
    {"_mopt_probit_e2", {{"2", "(0 \\ 1)", "P((1 \\ 2))", "NULL", "NULL", "(0.1, 0.2)", "0", "(0)", "(0 \\ 0)", "(0)"}}},
    {"_mopt_ologit_d2", {{"2", "(1 \\ 2)", "P((1 \\ 2))", "NULL", "NULL", "(0.1, 0.2)", "0", "P((1, 2), (0, 0))", "(0)", "(0)"}}},
    {"_mopt_ologit_e2", {{"2", "(1 \\ 2)", "P((1 \\ 2))", "NULL", "NULL", "(0.1, 0.2)", "0", "P((1, 2), (0, 0))", "J(2, 2, 0)", "(0)"}}},
    {"_mopt_oprobit_d2", {{"2", "(1 \\ 2)", "P((1 \\ 2))", "NULL", "NULL", "(0.1, 0.2)", "0", "P((1, 2), (0, 0))", "(0)", "(0)"}}},
    {"_mopt_oprobit_e2", {{"2", "(1 \\ 2)", "P((1 \\ 2))", "NULL", "NULL", "(0.1, 0.2)", "0", "P((1, 2), (0, 0))", "J(2, 2, 0)", "(0)"}}},
    {"_mopt_mlogit_d2", {{"2", "(1 \\ 2)", "P((1 \\ 2))", "NULL", "(0.1, 0.2)", "0", "P((1, 2), 1, (0, 0))", "(0)", "(0)"}}},
    {"_mopt_mlogit_e2", {{"2", "(1 \\ 2)", "P((1 \\ 2))", "NULL", "(0.1, 0.2)", "0", "P((1, 2), 1, (0, 0))", "(0 \\ 0)", "(0)"}}},
    // The dynamic-panel kernels on small panels (a gap in the second one).
    {"_xtdpd_getpinfoi", {{"(1, 3, 0, 0, 0, 0, 0 \\ 4, 5, 9, 9, 0, 0, 0)", "(0, 1, 0, 10 \\ 0, 2, 1, 20 \\ 0, 3, 1, 30 \\ 0, 1, 0, 40 \\ 0, 2, 0, 50)", "J(2, 3, 0)", "1"}}},
    {"_xtdpd_update_tinfoi", {{"(1, 2)", "1", "3", "2", "2", "\"c\"", "(4, 0, 0, 0, 0, 0, 0 \\ 5, 0, 0, 0, 0, 0, 0 \\ 0, 0, 0, 0, 0, 0, 0)"}}},
    {"_xtdpd_mkzi", {{"0", "3", "(1, 0, 1, 10 \\ 1, 0, 2, 20 \\ 1, 0, 3, 30 \\ 1, 0, 4, 40 \\ 2, 0, 2, 50 \\ 2, 0, 3, . \\ 2, 0, 4, 70)",
                      "(1, 4, 3, 0, 2, 0, 0, 4, 5 \\ 5, 7, 6, 0, 2, 0, 0, 4, 5)", "(3, 1, 2, 2 \\ 4, 2, 2, 3 \\ 0, 3, 0, 0)", "1", "J(4, 3, 0)"}}},
    {"_xtdpd_glsaccum3i", {{"(1, 2 \\ 0, 1 \\ 1, 1 \\ 2, 0 \\ 1, 3)", "(2, -1, .5 \\ -1, 2, -1 \\ .5, -1, 2)", "(2, 1, 0, 1, 3, 0 \\ 3, 3, 0, 1, 2, 3)",
                            "(1 \\ 2 \\ 3 \\ 4 \\ 5)", "3", ".", ".", "."}}},
    {"_xtdpd_level_mka2i", {{"0", "(1, 0 \\ 0, 1 \\ 1, 1)", "(1 \\ 2 \\ 0 \\ 1 \\ 1)", "(1 \\ 2 \\ 3)", "(1 \\ 0 \\ 1 \\ 2 \\ 1)",
                             "(0, 0, 0, 0, 2, 1, 2 \\ 0, 0, 0, 0, 1, 3, 3 \\ 0, 0, 0, 0, 0, 4, 3)", "(1, 2, 2 \\ 3, 3, 0 \\ 4, 5, 2)",
                             "(1 \\ -1 \\ 2)", "(.5 \\ 1 \\ 2 \\ -1 \\ 1)", "(1, 2 \\ 3, 4 \\ 5, 6)", "J(1, 1, 0)", "J(1, 1, 0)", "."}}},
    {"_xtdpd_mka3ji", {{"(1, 2, 3)", "(2)", "(0, 0, 0, 0, 1)", "1", "(5)", "1", "1", ".", ".", "."}}},
    {"_xtdpd_mka3j_zL0i", {{"(1, 0 \\ 0, 1 \\ 1, 1)", "(1 \\ 2 \\ 3)", "(1 \\ 0 \\ 1 \\ 2 \\ 1 \\ 1)", "(1 \\ -1 \\ 2)",
                            "(.5 \\ 1 \\ 2 \\ -1 \\ 1 \\ 3)", "(0, 0, 0, 0, 2, 1, 2 \\ 0, 0, 0, 0, 1, 3, 3 \\ 0, 0, 0, 0, 0, 4, 3)",
                            "(1, 3, 3 \\ 4, 3, 0 \\ 4, 6, 3)", "3", "3", "(1, 2 \\ 3, 4 \\ 5, 6)", "(1, 0 \\ 0, 1 \\ 2, 1 \\ 1, 1 \\ 0, 2 \\ 1, 3)",
                            "(1 \\ 2 \\ -1)", ".", ".", ".", "."}}},
    {"_xtdpd_mka3j_sysi", {{"(1, 0 \\ 0, 1 \\ 1, 1)", "(1, 0 \\ 2, 1 \\ 0, 1 \\ 1, 1 \\ 1, 2 \\ 0, 3)", "(1 \\ 2 \\ 3)",
                            "(1 \\ 0 \\ 1 \\ 2 \\ 1 \\ 1)", "(1 \\ -1 \\ 2)", "(.5 \\ 1 \\ 2 \\ -1 \\ 1 \\ 3)",
                            "(0, 0, 0, 0, 2, 1, 2 \\ 0, 0, 0, 0, 1, 3, 3 \\ 0, 0, 0, 0, 0, 4, 3)", "(1, 3, 3 \\ 4, 3, 0 \\ 4, 6, 3)", "3", "5",
                            "(1, 2 \\ 3, 4 \\ 5, 6)", "(1, 0 \\ 0, 1 \\ 2, 1 \\ 1, 1 \\ 0, 2 \\ 1, 3)", "(1 \\ 2 \\ -1 \\ .5 \\ 3)", ".", ".", ".", "."}}},
    // The multilevel kernels' pointer lists.
    {"i_xtgm_bbsetup", {{"J(1, 4, 0)", "(1, 3)", "PC((1, 2, 3 \\ 4, 5, 6), (7, 8 \\ 9, 10 \\ 11, 12))", "(3, 2)", "2", "1"}}},
    {"i_xtgm_get_gamma", {{"(10 \\ 20)", "(1, 1)", "(2, 2)", "1", "PC((1 \\ 2), (3 \\ 4))", "(2, 2)", "PC((2, 1 \\ 9, 3), (1, 2, 3, 4 \\ 5, 6, 7, 8))"}}},
    {"i_xtgm_increment_index", {{"(1, 1)", "2", "3", "P(J(1, 2, 0))", "P(J(1, 2, 0))", "(1, 10 \\ 2, 20 \\ 3, 30)"}}},
    // The multivariate GARCH kernels: one series of three periods, and two
    // series of six with their variances and standardized residuals.
    {"_mgarch_loop_u", {{"1", "3", "0", "(4)", "(1, 1)", "J(3, 1, 0)", "P(NULL)", "P(NULL)", "J(3, 1, 0)", "P(J(3, 1, 1))", "0", "J(3, 1, 0)", "0", "(2 \\ 4 \\ 6)", "J(3, 1, 0)"}}},
    {"_mgarch_ll_ccc_u", {{"0", "(9, 0)", "1", "2", "6", "2", "(1.2, 0.8 \\ 1.0, 0.9 \\ 1.4, 1.1 \\ 0.9, 1.3 \\ 1.1, 0.7 \\ 1.3, 1.0)", "(0.5, -0.2 \\ 1.1, 0.4 \\ -0.7, 0.9 \\ 0.3, -1.2 \\ 0.8, 0.1 \\ -0.4, 0.6)", "I(2)", "1", "0", "J(4, 1, .)"}}},
    {"_mgarch_ll_dcc_u", {{"(9, .3)", "1", "2", "6", "2", "(1.2, 0.8 \\ 1.0, 0.9 \\ 1.4, 1.1 \\ 0.9, 1.3 \\ 1.1, 0.7 \\ 1.3, 1.0)", "(0.5, -0.2 \\ 1.1, 0.4 \\ -0.7, 0.9 \\ 0.3, -1.2 \\ 0.8, 0.1 \\ -0.4, 0.6)", "I(2)", "J(2, 2, 0)", "J(2, 2, 0)", "0", "0", "1", "0", "0", "J(4, 1, .)"}}},
    {"_mgarch_ll_vcc_u", {{"(9)", "0", "2", "6", "2", "(1.2, 0.8 \\ 1.0, 0.9 \\ 1.4, 1.1 \\ 0.9, 1.3 \\ 1.1, 0.7 \\ 1.3, 1.0)", "(0.5, -0.2 \\ 1.1, 0.4 \\ -0.7, 0.9 \\ 0.3, -1.2 \\ 0.8, 0.1 \\ -0.4, 0.6)", "I(2)", "I(2)", "I(2)", ".1", ".8", "1", "0", "J(4, 1, .)"}}},
    // Haplotype pairs of two loci.
    {"_haplo_d2_work_u", {{"(1, 1)", "(0, 1, 2)", "0", "J(0, 1, .)", "0", "0", "1", "(2, 1, 0, 0)", "J(1, 1, .)", "J(1, 2, .)", "J(1, 3, .)"}}},
    {"_em_haplotype_u", {{"J(5, 1, 0)", "(1, 1 \\ 1, 4 \\ 2, 3 \\ 2, 2 \\ 3, 4)", "J(4, 1, .25)", "0", "2", "(1, 1 \\ 2, 3 \\ 4, 4 \\ 5, 5)", "(0, 100, 1e-8, 0)"}}},
    // Radial basis functions on three points.
    {"_rbf_tps_setup", {{"(0, 0, 0 \\ 1, 0, 0 \\ 0, 1, 0)", "0"}}},
    {"_rbf_shepard", {{"(0, 0, 0 \\ 2, 0, 10)", "-2", "(0 \\ 1 \\ 2)", "(0 \\ 5)"}}},
    // ARFIMA autocovariances without AR and MA terms.
    {"arfimaacf_u", {{"2", "Z(J(1, 0, 0))", "Z(1)", "Z(J(0, 0, 0))", "(3 \\ 2 \\ 1)", "Z(J(1, 0, 0))", "2"}}},
    // The robust variance of a total over four observations in two
    // clusters, and the survey totals of one stage with poststrata.
    {"_robust_work", {{"0", "J(0, 0, 0)", "J(0, 0, 0)", ".", ".", ".", ".", ".", ".", "J(0, 1, 0)", "(1 \\ 2 \\ 3 \\ 5)", "P((1 \\ 2 \\ 3 \\ 4))",
                        "1", "J(0, 1, 0)", "J(4, 1, 1)", "J(4, 1, 1)", "0", "1", "J(0, 1, 0)", "J(4, 1, 1)", "(1 \\ 1 \\ 2 \\ 2)", "J(0, 2, 0)", "1", "1"}}},
    {"_svy", {{".", "0", "J(0, 0, 0)", "J(0, 0, 0)", ".", ".", ".", ".", ".", ".", "J(0, 0, 0)", "J(0, 0, 0)", ".", "J(0, 0, 0)", "J(0, 0, 0)", "1",
                "(1 \\ 2 \\ 3 \\ 5)", "J(0, 1, 0)", "J(4, 1, 1)", "J(0, 2, 0)", "0", "J(4, 1, 1)", "1", "J(0, 1, 0)", "J(4, 1, 1)", "(1 \\ 1 \\ 2 \\ 2)",
                "(1, 8 \\ 2, 8 \\ 1, 8 \\ 2, 8)", "1", "0"}}},
    {"__gsem_deriv__gauss_sm_d2L", {{"0", "1", "1", "J(1, 0, 0)", "2", "J(1, 0, 0)", "3", "J(1, 0, 0)", "J(1, 0, 0)", "J(1, 0, 0)", "J(1, 0, 0)", "(5, 7)", "(11, 13, 17)", "J(1, 3, .)"}}},
    // The LAPACK members on 2 x 2 problems, the outputs and workspaces
    // missing values that the calls make into arrays.
    {"LA_DORGHR", {{".", "1", "2", "(2, 1 \\ 1, 3)", ".", "(0.5)", ".", "100", "."}}},
    {"LA_ZUNGHR", {{".", "1", "2", "Z((2, 1 \\ 1, 3))", ".", "Z((0.5))", ".", "100", "."}}},
    {"LA_DGEBAL", {{"\"B\"", ".", "(2, 1 \\ 1, 3)", ".", ".", ".", ".", "."}}},
    {"LA_ZGEBAL", {{"\"B\"", ".", "Z((2, 1 \\ 1, 3))", ".", ".", ".", ".", "."}}},
    {"LA_DGEBAK", {{"\"S\"", "\"R\"", ".", "1", "2", "(1, 1)", ".", "I(2)", ".", "."}}},
    {"LA_ZGEBAK", {{"\"S\"", "\"R\"", ".", "1", "2", "(1, 1)", ".", "Z(I(2))", ".", "."}}},
    {"LA_DGGBAL", {{"\"S\"", ".", "(2, 1 \\ 1, 3)", ".", "(2, 0 \\ 0, 1)", ".", ".", ".", ".", ".", ".", "."}}},
    {"LA_ZGGBAL", {{"\"S\"", ".", "Z((2, 1 \\ 1, 3))", ".", "Z((2, 0 \\ 0, 1))", ".", ".", ".", ".", ".", ".", "."}}},
    {"LA_DGGBAK", {{"\"S\"", "\"R\"", ".", "1", "2", "(1, 1)", "(1, 1)", ".", "I(2)", ".", "."}}},
    {"LA_ZGGBAK", {{"\"S\"", "\"L\"", ".", "1", "2", "(1, 1)", "(1, 1)", ".", "Z(I(2))", ".", "."}}},
    {"LA_DGGHRD", {{"\"I\"", "\"I\"", ".", "1", "2", "(2, 1 \\ 1, 3)", ".", "(2, 0 \\ 0, 1)", ".", "J(2, 2, 0)", ".", "J(2, 2, 0)", ".", "."}}},
    {"LA_ZGGHRD", {{"\"I\"", "\"I\"", ".", "1", "2", "Z((2, 1 \\ 1, 3))", ".", "Z((2, 0 \\ 0, 1))", ".", "Z(J(2, 2, 0))", ".", "Z(J(2, 2, 0))", ".", "."}}},
    {"LA_DHGEQZ", {{"\"S\"", "\"V\"", "\"V\"", ".", "1", "2", "(2, 1 \\ 1, 3)", ".", "(2, 0 \\ 0, 1)", ".", ".", ".", ".", "I(2)", ".", "I(2)", ".", ".", "100", "."}}},
    {"LA_ZHGEQZ", {{"\"S\"", "\"V\"", "\"V\"", ".", "1", "2", "Z((2, 1 \\ 1, 3))", ".", "Z((2, 0 \\ 0, 1))", ".", ".", ".", "Z(I(2))", ".", "Z(I(2))", ".", ".", "30", ".", "."}}},
    {"LA_DHSEQR", {{"\"E\"", "\"N\"", ".", "1", "2", "(2, 1 \\ 1, 3)", ".", ".", ".", "J(2, 2, 0)", ".", ".", "10", "."}}},
    {"LA_ZHSEQR", {{"\"E\"", "\"N\"", ".", "1", "2", "Z((2, 1 \\ 1, 3))", ".", ".", "Z(J(2, 2, 0))", ".", ".", "20", "."}}},
    {"LA_DGEEV", {{"\"N\"", "\"N\"", ".", "(2, 1 \\ 1, 3)", ".", ".", ".", ".", "1", ".", "1", ".", "100", "."}}},
    {"LA_ZGEEV", {{"\"V\"", "\"V\"", ".", "Z((2, 1 \\ 1, 3))", ".", ".", ".", "2", ".", "2", ".", "50", ".", "."}}},
    {"LA_DGEES", {{"\"V\"", "\"N\"", ".", ".", "(2, 1 \\ 1, 3)", ".", ".", ".", ".", "J(2, 2, 0)", ".", ".", "100", ".", "."}}},
    {"LA_ZGEES", {{"\"V\"", "\"N\"", ".", ".", "Z((2, 1 \\ 1, 3))", ".", ".", ".", "Z(J(2, 2, 0))", ".", ".", "10", ".", ".", "."}}},
    {"LA_DHSEIN", {{"\"R\"", "\"N\"", "\"N\"", "(1, 1)", ".", "(2, 1 \\ 1, 3)", ".", "(1.38, 3.62)", "(0, 0)", "5", "1", "J(2, 2, 0)", "2", "2", ".", ".", ".", ".", "."}}},
    {"LA_ZHSEIN", {{"\"R\"", "\"N\"", "\"N\"", "(1, 1)", ".", "Z((2, 1 \\ 1, 3))", ".", "Z((1.38, 3.62))", "Z(0)", "1", "Z(J(2, 2, 0))", "2", "2", ".", ".", ".", ".", ".", "."}}},
    {"LA_DTREVC", {{"\"R\"", "\"A\"", "(0, 0)", ".", "(2, 1 \\ 1, 3)", ".", "J(1, 1, 0)", "1", "J(2, 2, 0)", "2", "2", ".", ".", "."}}},
    {"LA_ZTREVC", {{"\"R\"", "\"A\"", "(0, 0)", ".", "Z((2, 1 \\ 1, 3))", ".", "Z(0)", "1", "Z(J(2, 2, 0))", "2", "2", ".", ".", ".", "."}}},
    {"LA_DTRSEN", {{"\"N\"", "\"N\"", "(1, 0)", ".", "(2, 1 \\ 1, 3)", ".", "\"Q\"", ".", ".", ".", ".", ".", ".", ".", "100", ".", "1", "."}}},
    {"LA_ZTRSEN", {{"\"N\"", "\"V\"", "(0, 1)", ".", "Z((2, 1 \\ 1, 3))", ".", "Z(I(2))", ".", ".", ".", ".", ".", ".", "50", "."}}},
    {"LA_DTGEVC", {{"\"R\"", "\"A\"", "(0, 0)", ".", "(2, 1 \\ 1, 3)", ".", "(2, 0 \\ 0, 1)", ".", "J(1, 1, 0)", "1", "J(2, 2, 0)", "2", "2", ".", ".", "."}}},
    {"LA_ZTGEVC", {{"\"R\"", "\"A\"", "(0, 0)", ".", "Z((2, 1 \\ 1, 3))", ".", "Z((2, 0 \\ 0, 1))", ".", "Z(0)", "1", "Z(J(2, 2, 0))", "2", "2", ".", ".", ".", "."}}},
    {"LA_DTGSEN", {{"0", "1", "1", "(0, 1)", ".", "(2, 1 \\ 1, 3)", ".", "(2, 0 \\ 0, 1)", ".", ".", ".", ".", "I(2)", ".", "I(2)", ".", ".", ".", ".", ".", ".", "100", ".", "10", "."}}},
    {"LA_ZTGSEN", {{"0", "1", "1", "(0, 1)", ".", "Z((2, 1 \\ 1, 3))", ".", "Z((2, 0 \\ 0, 1))", ".", ".", ".", "Z(I(2))", ".", "Z(I(2))", ".", ".", ".", ".", ".", ".", "100", ".", "10", "."}}},
    {"LA_DSYEVX", {{"\"V\"", "\"A\"", "\"L\"", ".", "(2, 1 \\ 1, 3)", ".", ".", ".", ".", ".", "0", ".", ".", ".", ".", ".", "100", ".", ".", "."}}},
    {"LA_ZHEEVX", {{"\"V\"", "\"A\"", "\"L\"", ".", "Z((2, 1 \\ 1, 3))", ".", ".", ".", ".", ".", "0", ".", ".", ".", ".", ".", "50", ".", ".", ".", "."}}},
    {"LA_DLAMCH", {{"\"E\"", "."}}},
    {"LA_DGBMV", {{"\"N\"", "5", "3", "1", "1", "1", "J(3, 3, 1)", ".", "J(1, 3, 1)", "1", "0", "J(1, 5, 0)", "1"}}},
    {"__gsem_predict_surv", {{"15", "(1 \\ 1)", "(1, 0, 1 \\ 2, 0, 1)", "(0 \\ 0)", "0", "(0 \\ 0)", "(0 \\ 0)"}}},
};

bool served(const tlb_row& r) { return r.number >= TLB_SERVED_FIRST && r.number < TLB_SERVED_FIRST + TLB_SERVED_COUNT; }

class TlViewCopy : public TlBuiltinsSession, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override
    {
        TlBuiltinsSession::SetUp();
        ASSERT_TRUE(vc::make_data_and_books(ds));
        ASSERT_EQ(ds_K, 4u);
    }
    void TearDown() override
    {
        for (int32_t b = 0; b < vc::BOOKS; ++b) xls_book_release(b);
        TlBuiltinsSession::TearDown();
    }
    // The world of a call, in the folder its process works in.
    bool world()
    {
        if (!vc::make_data_and_books(ds)) return false;
        FILE* f = fopen("lines.txt", "w");
        if (!f) return false;
        fputs("ab\ncd\n", f);
        fclose(f);
        mkdir("old", 0700);
        tl_files_init();
        if (tl_fopen("lines.txt", "rw", 1, 1) != 0 || tl_fopen("lines.txt", "rw", 1, 1) != 1) return false;
        // Handle 2 reads a saved matrix (a file opened for writing must be
        // new).
        remove("matrix.bin");
        const int32_t w = tl_fopen("matrix.bin", "w", 1, 1);
        tl_matrix* x = vc::notation("(1, 2 \\ 3, 4)").value();
        const bool saved = w == 2 && tl_fputmatrix(w, x) == 0 && tl_fclose(w) == 0;
        tl_free_matrix(x);
        // A saved workbook to load, outside the folder whose files a run
        // compares (the file holds the time it was written).
        if (!saved || tl_fopen("matrix.bin", "r", 1, 1) != 2 || xls_book_save(0, "../book.xlsx", nullptr) != 0) return false;
        // The command line that orvel() and ov_macroexpand() expand in.
        conslen = 4096;
        if (!cmd_line && exec_line_alloc() != 0) return false;
        // A custom number format of book 0.
        return xls_numfmt_add(0, "0.000") == 164;
    }
};

TEST_P(TlViewCopy, EveryBuiltinTakesAViewAsItsRuleSays)
{
    std::vector<tlb_row> rows;
    for (const tlb_row& r : tlb_all_rows())
        if (!served(r)) rows.push_back(r);
    std::string root = ::testing::TempDir() + "orvel_viewcopy_XXXXXX";
    ASSERT_NE(mkdtemp(root.data()), nullptr);
    const std::vector<vc::call> calls = vc::calls_of(rows, GetParam(), VC_PARTS, values);
    const vc::report rep = vc::walk(calls, root, [this] { return world(); }, values);
    for (const std::string& f : rep.faults) ADD_FAILURE() << f;
    for (const std::string& f : vc::reach_faults(rep)) ADD_FAILURE() << f;
    printf("[ viewcopy ] part %d: %zu of %zu built-ins called with a view and with its copy (%d calls)\n", GetParam(),
           rep.reached.size(), rep.walked.size(), rep.compared);
    std::string cmd = "rm -rf '" + root + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Parts, TlViewCopy, ::testing::Range(0, VC_PARTS));

// The rules name every built-in of the table and only those, give a letter
// for every argument at every count a row allows, and agree between two
// names of one handler (the machine reads them by handler number).
TEST(TlViewRules, CoverEveryArgumentOfEveryBuiltin)
{
    const std::vector<tlb_row> rows = tlb_all_rows();
    std::map<std::string, const tlb_row*> by_name;
    std::map<int32_t, std::vector<const tlb_row*>> by_number;
    for (const tlb_row& r : rows) {
        by_name.emplace(r.name, &r);
        by_number[r.number].push_back(&r);
    }
    for (const tlb_view_rule& rule : tlb_view_rules()) {
        EXPECT_TRUE(by_name.count(rule.name)) << rule.name << " has a rule but is no built-in";
        EXPECT_EQ(strspn(rule.args, "vac*"), strlen(rule.args)) << rule.name << ": " << rule.args;
    }
    for (const tlb_row& r : rows) {
        const int32_t hi = r.max_args == TL_ANY_ARGS ? r.min_args + 3 : r.max_args;
        for (int32_t n = std::max(r.min_args, 1); n <= hi; ++n)
            for (int32_t k = 1; k <= n; ++k) {
                const char letter = tlb_view_letter(r.name, n, k);
                EXPECT_NE(letter, 0) << r.name << "() with " << n << " arguments has no rule for argument " << k;
                for (const tlb_row* twin : by_number[r.number])
                    EXPECT_EQ(tlb_view_letter(twin->name, n, k), letter)
                        << r.name << "() and " << twin->name << "(), argument " << k << " of " << n;
            }
    }
}

}  // namespace
