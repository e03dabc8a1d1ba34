// The vocabulary of functions of the expression language: the constant
// tables that map a function name to its opcode, argument count and types,
// and the special forms whose arguments are typed one by one, whose opcode
// depends on the argument count or the version, or whose value is folded
// when the expression is compiled.
#include <cstring>
#include <string>

#include "interp/cvals.h"
#include "core/errors.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/dates.h"
#include "interp/expr_funcs.h"
#include "interp/names.h"
#include "interp/scalars.h"

namespace {

// ---- The tables ---------------------------------------------------------------------

constexpr expr_func_rec MAIN_TABLE[] = {
    {"abs", 19, 1, 0, 0, 0, 0},
    {"log", 55, 1, 0, 0, 0, 0},
    {"exp", 56, 1, 0, 0, 0, 0},
    {"sqrt", 57, 1, 0, 0, 0, 0},
    {"trunc", 72, 1, 0, 0, 0, 0},
    {"int", 72, 1, 0, 0, 0, 0},
    {"float", 53, 1, 0, 0, 0, 0},
    {"mod", 90, 2, 0, 0, 0, 0},
    {"group", 73, 1, 0, 0, 0, 0},
    {"normal", 58, 1, 0, 0, 0, 0},
    {"normprob", 58, 1, 0, 0, 0, 0},
    {"lnnormal", 253, 1, 0, 0, 0, 0},
    {"lnormal", 253, 1, 0, 0, 0, 0},
    {"invnormal", 59, 1, 0, 0, 0, 0},
    {"tprob", 16, 2, 0, 0, 0, 0},
    {"fprob", 258, 3, 0, 0, 0, 0},
    {"invfprob", 263, 3, 0, 0, 0, 0},
    {"Ftail", 258, 3, 0, 0, 0, 0},
    {"F", 259, 3, 0, 0, 0, 0},
    {"_Ftail_old", 80, 3, 0, 0, 0, 0},
    {"_F_old", 191, 3, 0, 0, 0, 0},
    {"invFtail", 263, 3, 0, 0, 0, 0},
    {"invF", 264, 3, 0, 0, 0, 0},
    {"_invFtail_old", 101, 3, 0, 0, 0, 0},
    {"_invF_old", 192, 3, 0, 0, 0, 0},
    {"chi2", 292, 2, 0, 0, 0, 0},
    {"chi2den", 376, 2, 0, 0, 0, 0},
    {"_chi2_old", 187, 2, 0, 0, 0, 0},
    {"chi2tail", 293, 2, 0, 0, 0, 0},
    {"_chi2tail_old", 14, 2, 0, 0, 0, 0},
    {"invchi2", 294, 2, 0, 0, 0, 0},
    {"_invchi2_old", 188, 2, 0, 0, 0, 0},
    {"invchi2tail", 295, 2, 0, 0, 0, 0},
    {"_invchi2tail_old", 193, 2, 0, 0, 0, 0},
    {"chiprob", 14, 2, 0, 0, 0, 0},
    {"nchi", 99, 3, 0, 0, 0, 0},
    {"nchi2", 99, 3, 0, 0, 0, 0},
    {"invnchi", 280, 3, 0, 0, 0, 0},
    {"invnchi2", 280, 3, 0, 0, 0, 0},
    {"_invnchi2_old", 100, 3, 0, 0, 0, 0},
    {"npnchi", 103, 3, 0, 0, 0, 0},
    {"npnchi2", 281, 3, 0, 0, 0, 0},
    {"_npnchi2_old", 103, 3, 0, 0, 0, 0},
    {"binomialtail", 260, 3, 0, 0, 0, 0},
    {"binomial", 269, 3, 0, 0, 0, 0},
    {"_Binomial_old", 82, 3, 0, 0, 0, 0},
    {"invbinomial", 270, 3, 0, 0, 0, 0},
    {"invbinomialtail", 265, 3, 0, 0, 0, 0},
    {"_invbinomial_old", 83, 3, 0, 0, 0, 0},
    {"binorm", 107, 3, 0, 0, 0, 0},
    {"binormal", 107, 3, 0, 0, 0, 0},
    {"comb", 105, 2, 0, 0, 0, 0},
    {"_gammap_old", 15, 2, 0, 0, 0, 0},
    {"gammap", 296, 2, 0, 0, 0, 0},
    {"gammaptail", 297, 2, 0, 0, 0, 0},
    {"dgammapda", 230, 2, 0, 0, 0, 0},
    {"dgammapdx", 231, 2, 0, 0, 0, 0},
    {"dgammapdada", 232, 2, 0, 0, 0, 0},
    {"dgammapdadx", 233, 2, 0, 0, 0, 0},
    {"dgammapdxdx", 234, 2, 0, 0, 0, 0},
    {"_invgammap_old", 102, 2, 0, 0, 0, 0},
    {"invgammap", 298, 2, 0, 0, 0, 0},
    {"invgammaptail", 299, 2, 0, 0, 0, 0},
    {"ibeta", 257, 3, 0, 0, 0, 0},
    {"_ibeta_old", 81, 3, 0, 0, 0, 0},
    {"ibetatail", 267, 3, 0, 0, 0, 0},
    {"atan", 60, 1, 0, 0, 0, 0},
    {"atan2", 248, 2, 0, 0, 0, 0},
    {"sin", 61, 1, 0, 0, 0, 0},
    {"cos", 62, 1, 0, 0, 0, 0},
    {"sign", 63, 1, 0, 0, 0, 0},
    {"_result", 92, 1, 0, 0, 0, 0},
    {"lngamma", 64, 1, 0, 0, 0, 0},
    {"_lnbk", 215, 2, 0, 0, 0, 0},
    {"_dibk", 216, 2, 0, 0, 0, 0},
    {"_tribk", 217, 2, 0, 0, 0, 0},
    {"_hyp2f1", 241, 1, 0, 0, 0, 0},
    {"ln", 55, 1, 0, 0, 0, 0},
    {"log10", 65, 1, 0, 0, 0, 0},
    {"reldif", 108, 2, 0, 0, 0, 0},
    {"dow", 94, 1, 0, 0, 0, 0},
    {"day", 95, 1, 0, 0, 0, 0},
    {"month", 96, 1, 0, 0, 0, 0},
    {"year", 97, 1, 0, 0, 0, 0},
    {"yofd", 97, 1, 0, 0, 0, 0},
    {"lnfactorial", 106, 1, 0, 0, 0, 0},
    {"tan", 66, 1, 0, 0, 0, 0},
    {"asin", 67, 1, 0, 0, 0, 0},
    {"acos", 68, 1, 0, 0, 0, 0},
    {"digamma", 70, 1, 0, 0, 0, 0},
    {"trigamma", 71, 1, 0, 0, 0, 0},
    {"mdy", 93, 3, 0, 0, 0, 0},
    {"autocode", 86, 4, 0, 0, 0, 0},
    {"replay", 140, 0, 0, 0, 0, 0},
    {"dofy", 146, 1, 0, 0, 0, 0},
    {"dofh", 147, 1, 0, 0, 0, 0},
    {"dofq", 148, 1, 0, 0, 0, 0},
    {"dofm", 149, 1, 0, 0, 0, 0},
    {"dofw", 150, 1, 0, 0, 0, 0},
    {"dofd", 151, 1, 0, 0, 0, 0},
    {"hofd", 152, 1, 0, 0, 0, 0},
    {"qofd", 153, 1, 0, 0, 0, 0},
    {"mofd", 154, 1, 0, 0, 0, 0},
    {"wofd", 155, 1, 0, 0, 0, 0},
    {"halfyear", 156, 1, 0, 0, 0, 0},
    {"quarter", 157, 1, 0, 0, 0, 0},
    {"week", 158, 1, 0, 0, 0, 0},
    {"doy", 159, 1, 0, 0, 0, 0},
    {"yw", 170, 2, 0, 0, 0, 0},
    {"ym", 171, 2, 0, 0, 0, 0},
    {"yq", 172, 2, 0, 0, 0, 0},
    {"yh", 173, 2, 0, 0, 0, 0},
    {"_Eabsk", 174, 3, 0, 0, 0, 0},
    {"ttail", 261, 2, 0, 0, 0, 0},
    {"_ttail_old", 189, 2, 0, 0, 0, 0},
    {"invttail", 266, 2, 0, 0, 0, 0},
    {"_invttail_old", 190, 2, 0, 0, 0, 0},
    {"serset", 194, 2, 0, 0, 0, 0},
    {"floor", 196, 1, 0, 0, 0, 0},
    {"ceil", 197, 1, 0, 0, 0, 0},
    {"clip", 198, 3, 0, 0, 0, 0},
    {"chop", 199, 2, 0, 0, 0, 0},
    {"gammaden", 219, 4, 0, 0, 0, 0},
    {"betaden", 220, 3, 0, 0, 0, 0},
    {"invibeta", 262, 3, 0, 0, 0, 0},
    {"_invibeta_old", 221, 3, 0, 0, 0, 0},
    {"invibetatail", 268, 3, 0, 0, 0, 0},
    {"Fden", 222, 3, 0, 0, 0, 0},
    {"nbetaden", 223, 4, 0, 0, 0, 0},
    {"nibeta", 224, 4, 0, 0, 0, 0},
    {"invnibeta", 271, 4, 0, 0, 0, 0},
    {"_invnibeta_old", 225, 4, 0, 0, 0, 0},
    {"nFden", 226, 4, 0, 0, 0, 0},
    {"nFtail", 227, 4, 0, 0, 0, 0},
    {"invnFtail", 272, 4, 0, 0, 0, 0},
    {"_invnFtail_old", 228, 4, 0, 0, 0, 0},
    {"logit", 235, 1, 0, 0, 0, 0},
    {"invlogit", 236, 1, 0, 0, 0, 0},
    {"cloglog", 237, 1, 0, 0, 0, 0},
    {"invcloglog", 238, 1, 0, 0, 0, 0},
    {"tanh", 239, 1, 0, 0, 0, 0},
    {"atanh", 240, 1, 0, 0, 0, 0},
    {"tden", 243, 2, 0, 0, 0, 0},
    {"E1overkBin", 249, 3, 0, 0, 0, 0},
    {"E1overkHyp", 250, 3, 0, 0, 0, 0},
    {"Cofc", 302, 1, 0, 0, 0, 0},
    {"cofC", 303, 1, 0, 0, 0, 0},
    {"hours", 310, 1, 0, 0, 0, 0},
    {"minutes", 311, 1, 0, 0, 0, 0},
    {"seconds", 312, 1, 0, 0, 0, 0},
    {"hh", 313, 1, 0, 0, 0, 0},
    {"mm", 314, 1, 0, 0, 0, 0},
    {"ss", 315, 1, 0, 0, 0, 0},
    {"hhC", 316, 1, 0, 0, 0, 0},
    {"mmC", 317, 1, 0, 0, 0, 0},
    {"ssC", 318, 1, 0, 0, 0, 0},
    {"dofc", 319, 1, 0, 0, 0, 0},
    {"dofC", 320, 1, 0, 0, 0, 0},
    {"cofd", 321, 1, 0, 0, 0, 0},
    {"Cofd", 322, 1, 0, 0, 0, 0},
    {"dhms", 324, 4, 0, 0, 0, 0},
    {"Cdhms", 325, 4, 0, 0, 0, 0},
    {"mdyhms", 326, 6, 0, 0, 0, 0},
    {"Cmdyhms", 327, 6, 0, 0, 0, 0},
    {"msofhours", 328, 1, 0, 0, 0, 0},
    {"msofminutes", 329, 1, 0, 0, 0, 0},
    {"msofseconds", 330, 1, 0, 0, 0, 0},
    {"hms", 331, 3, 0, 0, 0, 0},
    {"Chms", 332, 3, 0, 0, 0, 0},
    {"rbeta", 336, 2, 0, 0, 0, 0},
    {"rgamma", 337, 2, 0, 0, 0, 0},
    {"rpoisson", 338, 1, 0, 0, 0, 0},
    {"rbinomial", 339, 2, 0, 0, 0, 0},
    {"rhypergeometric", 340, 3, 0, 0, 0, 0},
    {"rnbinomial", 341, 2, 0, 0, 0, 0},
    {"poisson", 344, 2, 0, 0, 0, 0},
    {"poissontail", 345, 2, 0, 0, 0, 0},
    {"poissonp", 346, 2, 0, 0, 0, 0},
    {"invpoisson", 347, 2, 0, 0, 0, 0},
    {"invpoissontail", 348, 2, 0, 0, 0, 0},
    {"binomialp", 349, 3, 0, 0, 0, 0},
    {"nbinomial", 350, 3, 0, 0, 0, 0},
    {"nbinomialtail", 351, 3, 0, 0, 0, 0},
    {"nbinomialp", 352, 3, 0, 0, 0, 0},
    {"invnbinomial", 353, 3, 0, 0, 0, 0},
    {"invnbinomialtail", 354, 3, 0, 0, 0, 0},
    {"hypergeometric", 355, 4, 0, 0, 0, 0},
    {"hypergeometricp", 356, 4, 0, 0, 0, 0},
    {"rt", 342, 1, 0, 0, 0, 0},
    {"rchi2", 343, 1, 0, 0, 0, 0},
    {"sinh", 360, 1, 0, 0, 0, 0},
    {"asinh", 361, 1, 0, 0, 0, 0},
    {"cosh", 362, 1, 0, 0, 0, 0},
    {"acosh", 363, 1, 0, 0, 0, 0},
    {"srangeprob", 368, 4, 0, 0, 0, 0},
    {"invsrangeprob", 369, 4, 0, 0, 0, 0},
    {"tukeyprob", 370, 3, 0, 0, 0, 0},
    {"invtukeyprob", 371, 3, 0, 0, 0, 0},
    {"dunnettprob", 372, 3, 0, 0, 0, 0},
    {"invdunnettprob", 373, 3, 0, 0, 0, 0},
    {"nt", 377, 3, 0, 0, 0, 0},
    {"npnt", 378, 3, 0, 0, 0, 0},
    {"nttail", 379, 3, 0, 0, 0, 0},
    {"invnttail", 380, 3, 0, 0, 0, 0},
    {"t", 381, 2, 0, 0, 0, 0},
    {"invt", 382, 2, 0, 0, 0, 0},
    {"ntden", 383, 3, 0, 0, 0, 0},
    {"nF", 384, 4, 0, 0, 0, 0},
    {"npnF", 385, 4, 0, 0, 0, 0},
    {"invokememoryerror", 387, 0, 0, 0, 0, 0},
    {"nchi2den", 393, 3, 0, 0, 0, 0},
    {"nchi2tail", 394, 3, 0, 0, 0, 0},
    {"invnchi2tail", 395, 3, 0, 0, 0, 0},
    {"invnt", 396, 3, 0, 0, 0, 0},
    {"invnF", 397, 4, 0, 0, 0, 0},
    {"lnigammaden", 403, 3, 0, 0, 0, 0},
    {"__sys_rndobs", 404, 2, 0, 0, 0, 0},
    {"rbeta_kiss32", 462, 2, 0, 0, 0, 0},
    {"rbeta_mt64", 463, 2, 0, 0, 0, 0},
    {"rbinomial_kiss32", 464, 2, 0, 0, 0, 0},
    {"rbinomial_mt64", 465, 2, 0, 0, 0, 0},
    {"rgamma_kiss32", 466, 2, 0, 0, 0, 0},
    {"rgamma_mt64", 467, 2, 0, 0, 0, 0},
    {"rhypergeometric_kiss32", 468, 3, 0, 0, 0, 0},
    {"rhypergeometric_mt64", 469, 3, 0, 0, 0, 0},
    {"rnbinomial_kiss32", 470, 2, 0, 0, 0, 0},
    {"rnbinomial_mt64", 471, 2, 0, 0, 0, 0},
    {"rpoisson_kiss32", 472, 1, 0, 0, 0, 0},
    {"rpoisson_mt64", 473, 1, 0, 0, 0, 0},
    {"rt_kiss32", 474, 1, 0, 0, 0, 0},
    {"rt_mt64", 475, 1, 0, 0, 0, 0},
    {"rchi2_kiss32", 476, 1, 0, 0, 0, 0},
    {"rchi2_mt64", 477, 1, 0, 0, 0, 0},
    {"__sys_kiss64", 497, 2, 0, 0, 0, 0},
    {"runiformint", 498, 2, 0, 0, 0, 0},
    {"runiformint_kiss32", 499, 2, 0, 0, 0, 0},
    {"runiformint_mt64", 500, 2, 0, 0, 0, 0},
    {"igaussianden", 568, 3, 0, 0, 0, 0},
    {"igaussian", 569, 3, 0, 0, 0, 0},
    {"igaussiantail", 570, 3, 0, 0, 0, 0},
    {"invigaussian", 571, 3, 0, 0, 0, 0},
    {"invigaussiantail", 572, 3, 0, 0, 0, 0},
    {"lnigaussianden", 573, 3, 0, 0, 0, 0},
    {"rigaussian", 574, 2, 0, 0, 0, 0},
    {"rigaussian_kiss32", 575, 2, 0, 0, 0, 0},
    {"rigaussian_mt64", 576, 2, 0, 0, 0, 0},
    {"uniform", 501, 0, 0x80, 0, 0, 0},
    {"uniform0", 20, 0, 0x80, 0, 0, 0},
    {"_by", 184, 0, 0x80, 0, 0, 0},
    {"_bylastcall", 185, 0, 0x80, 0, 0, 0},
    {"_byindex", 186, 0, 0x80, 0, 0, 0},
    {"_byn1", 300, 0, 0x80, 0, 0, 0},
    {"_byn2", 301, 0, 0x80, 0, 0, 0},
    {"runiform0", 20, 0, 0x80, 0, 0, 0},
    {"length", 24, 1, 1, 0, 0, 0},
    {"strlen", 24, 1, 1, 0, 0, 0},
    {"real", 25, 1, 1, 0, 0, 0},
    {"strpos", 27, 2, 1, 0, 0, 0},
    {"index", 27, 2, 1, 0, 0, 0},
    {"strrpos", 427, 2, 1, 0, 0, 0},
    {"match", 182, 2, 1, 0, 0, 0},
    {"strmatch", 182, 2, 1, 0, 0, 0},
    {"regex", 245, 2, 1, 0, 0, 0},
    {"regexm", 245, 2, 1, 0, 0, 0},
    {"wordcount", 214, 1, 1, 0, 0, 0},
    {"indexnot", 244, 2, 1, 0, 0, 0},
    {"fmtwidth", 323, 1, 1, 0, 0, 0},
    {"fileexists", 391, 1, 1, 0, 0, 0},
    {"filereaderror", 392, 1, 1, 0, 0, 0},
    {"_stristext", 566, 1, 1, 0, 0, 0},
    {"_strisbinary", 567, 1, 1, 0, 0, 0},
    {"lower", 30, 1, 1, 1, 0, 0},
    {"upper", 31, 1, 1, 1, 0, 0},
    {"proper", 242, 1, 1, 1, 0, 0},
    {"strlower", 30, 1, 1, 1, 0, 0},
    {"strupper", 31, 1, 1, 1, 0, 0},
    {"strproper", 242, 1, 1, 1, 0, 0},
    {"strtitle", 242, 1, 1, 1, 0, 0},
    {"itrim", 252, 1, 1, 1, 0, 0},
    {"ltrim", 32, 1, 1, 1, 0, 0},
    {"rtrim", 33, 1, 1, 1, 0, 0},
    {"trim", 34, 1, 1, 1, 0, 0},
    {"stritrim", 252, 1, 1, 1, 0, 0},
    {"strltrim", 32, 1, 1, 1, 0, 0},
    {"strrtrim", 33, 1, 1, 1, 0, 0},
    {"strtrim", 34, 1, 1, 1, 0, 0},
    {"reverse", 175, 1, 1, 1, 0, 0},
    {"strreverse", 175, 1, 1, 1, 0, 0},
    {"regexr", 246, 3, 1, 1, 0, 0},
    {"strsubdp", 251, 1, 1, 1, 0, 0},
    {"soundex", 364, 1, 1, 1, 0, 0},
    {"soundex_nara", 365, 1, 1, 1, 0, 0},
    {"fileread", 388, 1, 1, 1, 0, 0},
    {"regexs", 247, 1, 0, 1, 0, 0},
    {"strserset", 195, 2, 0, 1, 0, 0},
    {"char", 205, 1, 0, 1, 0, 0},
    {"", 0, 0, 0, 0, 0, 0},
};

// Functions that take one matrix and give a number, such as trace(A). function_call looks here in
// any mode, so they also work in an ordinary expression. compile_matarg takes just the opcode from
// a row. The last row has opcode 0 and must stay last, because find_row stops there.
constexpr expr_func_rec MATARG_TABLE[] = {
    {"trace", 44, 1, 2, 0, 0, 0},     {"det", 45, 1, 2, 0, 0, 0},        {"rowsof", 47, 1, 2, 0, 0, 0},
    {"colsof", 48, 1, 2, 0, 0, 0},    {"diag0cnt", 52, 1, 2, 0, 0, 0},   {"matmissing", 208, 1, 2, 0, 0, 0},
    {"issym", 229, 1, 2, 0, 0, 0},    {"issymmetric", 229, 1, 2, 0, 0, 0}, {"", 0, 0, 0, 0, 0, 0},
};

// {name, opcode, least count, most count, argument type, result type}
constexpr expr_func_rec VARIADIC_TABLE[] = {
    {"recode", OPF_RECODE, 3, 255, 0, 0, 0}, {"irecode", OPF_IRECODE, 2, 255, 0, 0, 0},
    {"max", OPF_MAX, 2, 255, 0, 0, 0},       {"min", OPF_MIN, 2, 255, 0, 0, 0},
    {"round", OPF_ROUND, 1, 2, 0, 0, 0},     {"", 0, 0, 0, 0, 0, 0},
};

// Names accepted only under old versions: function_call wants set_version below 700 and not above
// the row's last number. With 600 in the row, invchi(2, .5) compiles to opcode 104 at version 600,
// while at 650 the row is passed over and the search goes on.
constexpr expr_func_rec OLDNAME_TABLE[] = {
    {"invchi", 104, 2, 0, 0, 0, 600},
    {"invt", 17, 2, 0, 0, 0, 600},
    {"", 0, 0, 0, 0, 0, 0},
};

// Functions that give a matrix, searched only in matrix mode. The fourth column is the type of all
// the arguments, 0 for numbers and 2 for matrices: J takes three numbers, hadamard two matrices.
constexpr expr_func_rec MATFUNC_TABLE[] = {
    {"I", 113, 1, 0, 2, 0, 0},       {"J", 114, 3, 0, 2, 0, 0},        {"matuniform", 115, 2, 0, 2, 0, 0},
    {"syminv", 127, 1, 2, 2, 0, 0},  {"invsym", 127, 1, 2, 2, 0, 0},   {"corr", 128, 1, 2, 2, 0, 0},
    {"diag", 129, 1, 2, 2, 0, 0},    {"vecdiag", 130, 1, 2, 2, 0, 0},  {"cholesky", 131, 1, 2, 2, 0, 0},
    {"inv", 132, 1, 2, 2, 0, 0},     {"vec", 207, 1, 2, 2, 0, 0},      {"hadamard", 206, 2, 2, 2, 0, 0},
    {"", 0, 0, 0, 0, 0, 0},
};

// Linear search by exact, case-sensitive name, which keeps Cofc and cofC apart. The first match
// wins, and null means the name is not in the table.
const expr_func_rec* find_row(const expr_func_rec* table, const char* name)
{
    // A zero opcode ends the scan, so a real row must have a nonzero opcode and each table must
    // end with a zero row.
    for (const expr_func_rec* r = table; r->opcode; ++r)
        if (strcmp(r->name, name) == 0) return r;
    return nullptr;
}

// ---- Special forms ---------------------------------------------------------------------

enum sf_kind : uint8_t {
    // compile_typed_form handles these from the row alone, so a new function of this kind needs a
    // row and no code; the other kinds need a branch in compile_special.
    SF_TYPED,     // arguments typed by position, opcode by count
    SF_COND,
    SF_SUM,
    SF_SCALAR,    // scalar(), matrix()
    SF_VARIABLE,
    SF_RESULT,    // r(), return(), e(), s()
    SF_CALLER,
    SF_HASEPROP,
    SF_MISSING,
    SF_LITERAL,   // date and time literals
    SF_TIN,
    SF_INRANGE,
    SF_INLIST,
    SF_CONST,
    SF_C,
};

enum : uint8_t {
    F_COUNT = 1,     // the argument count follows the opcode
    F_LT1000 = 2,    // only under version 10 and below
    F_LE1000 = 4,    // only up to version 10
    F_DATE_OLD = 8,  // below version 10: 26 and 142 for 2 and 3 arguments
};

// The most arguments a typed row may take; ustrcompareex uses all ten. The opcode array has one
// more slot, as the count 0 is an index too.
constexpr int MAX_TYPED = 10;

// One row per name of a function that needs more than a fixed opcode and count. compile_special
// picks the row, and kind decides which of the other fields mean anything.
struct special_form {
    const char* name;
    sf_kind kind;
    // When a call has more arguments than letters the last letter repeats; compile_typed and
    // pop_typed apply the same rule and must stay in step.
    const char* types;           // n s m by position (SF_LITERAL: the kind letter)
    // The count is the index, so substr with {0, 0, 0, 29} takes three arguments and nothing else.
    // Slots left out of an initializer are 0 and refuse their count.
    int16_t op[MAX_TYPED + 1];   // opcode by argument count; 0 not allowed
    // For SF_RESULT rows this holds the result class instead, and for SF_TIN rows a 1 selects
    // twithin().
    uint8_t result;              // 0 numeric, 1 string
    uint8_t flags;
};

#define NUMS "nnnnnnnnnn"
// Searched from the top by compile_special after the other tables have missed. No closing row is
// needed because the loop runs over the array itself. Rows may share opcodes: normd and normalden
// differ only in that normd has a version limit.
constexpr special_form SPECIAL[] = {
    {"cond", SF_COND, "", {}, 0, 0},
    {"string", SF_TYPED, "ns", {0, 28, 28}, 1, F_COUNT},
    {"strofreal", SF_TYPED, "ns", {0, 28, 28}, 1, F_COUNT},
    {"substr", SF_TYPED, "snn", {0, 0, 0, 29}, 1, 0},
    {"udstrlen", SF_TYPED, "s", {0, 405}, 0, 0},
    {"udsubstr", SF_TYPED, "snn", {0, 0, 0, 406}, 1, 0},
    {"stringleftcol", SF_TYPED, "sn", {0, 0, 407}, 1, 0},
    {"stringrightcol", SF_TYPED, "sn", {0, 0, 408}, 1, 0},
    {"ustrleft", SF_TYPED, "sn", {0, 0, 409}, 1, 0},
    {"ustrright", SF_TYPED, "sn", {0, 0, 410}, 1, 0},
    {"stringcharidxofcol", SF_TYPED, "sn", {0, 0, 411}, 0, 0},
    {"ustrfrom", SF_TYPED, "ssn", {0, 0, 0, 412}, 1, 0},
    {"ustrto", SF_TYPED, "ssn", {0, 0, 0, 413}, 1, 0},
    {"strtoname", SF_TYPED, "sn", {0, 367, 366}, 1, 0},
    {"word", SF_TYPED, "sn", {0, 0, 213}, 1, 0},
    {"bofd", SF_TYPED, "sn", {0, 0, 375}, 0, 0},
    {"dofb", SF_TYPED, "ns", {0, 0, 374}, 0, 0},
    {"abbrev", SF_TYPED, "sn", {0, 0, 183}, 1, 0},
    {"rownumb", SF_TYPED, "ms", {0, 0, 49}, 0, 0},
    {"colnumb", SF_TYPED, "ms", {0, 0, 50}, 0, 0},
    {"el", SF_TYPED, "mnn", {0, 0, 0, 139}, 0, 0},
    {"sum", SF_SUM, "", {}, 0, 0},
    {"scalar", SF_SCALAR, "", {}, 0, 0},
    {"matrix", SF_SCALAR, "", {}, 0, 0},
    {"variable", SF_VARIABLE, "", {}, 0, 0},
    {"r", SF_RESULT, "", {}, EXPR_RES_R, 0},
    {"return", SF_RESULT, "", {}, EXPR_RES_RETURN, 0},
    {"e", SF_RESULT, "", {}, EXPR_RES_E, 0},
    {"s", SF_RESULT, "", {}, EXPR_RES_S, 0},
    {"_caller", SF_CALLER, "", {}, 0, 0},
    {"has_eprop", SF_HASEPROP, "", {}, 0, 0},
    {"missing", SF_MISSING, "", {}, 0, 0},
    {"mi", SF_MISSING, "", {}, 0, 0},
    {"normalden", SF_TYPED, NUMS, {0, 69, 141, 218}, 0, 0},
    {"normd", SF_TYPED, NUMS, {0, 69, 141, 218}, 0, F_LT1000},
    {"normden", SF_TYPED, NUMS, {0, 69, 141, 218}, 0, F_LT1000},
    {"lnnormalden", SF_TYPED, NUMS, {0, 254, 255, 256}, 0, 0},
    {"lnormalden", SF_TYPED, NUMS, {0, 254, 255, 256}, 0, 0},
    {"lnnormald", SF_TYPED, NUMS, {0, 254, 255, 256}, 0, 0},
    {"lnormald", SF_TYPED, NUMS, {0, 254, 255, 256}, 0, 0},
    {"rnormal", SF_TYPED, NUMS, {333, 334, 335}, 0, 0},
    {"rnormal_kiss32", SF_TYPED, NUMS, {456, 457, 458}, 0, 0},
    {"rnormal_mt64", SF_TYPED, NUMS, {459, 460, 461}, 0, 0},
    {"date", SF_TYPED, "ssn", {0, 0, 308, 309}, 0, F_DATE_OLD},
    {"daily", SF_TYPED, "ssn", {0, 0, 308, 309}, 0, F_DATE_OLD},
    {"clock", SF_TYPED, "ssn", {0, 0, 304, 305}, 0, 0},
    {"Clock", SF_TYPED, "ssn", {0, 0, 306, 307}, 0, 0},
    {"yearly", SF_TYPED, "ssn", {0, 0, 160, 161}, 0, 0},
    {"halfyearly", SF_TYPED, "ssn", {0, 0, 162, 163}, 0, 0},
    {"quarterly", SF_TYPED, "ssn", {0, 0, 164, 165}, 0, 0},
    {"monthly", SF_TYPED, "ssn", {0, 0, 166, 167}, 0, 0},
    {"weekly", SF_TYPED, "ssn", {0, 0, 168, 169}, 0, 0},
    {"d", SF_LITERAL, "d", {}, 0, 0},
    {"h", SF_LITERAL, "h", {}, 0, 0},
    {"m", SF_LITERAL, "m", {}, 0, 0},
    {"q", SF_LITERAL, "q", {}, 0, 0},
    {"w", SF_LITERAL, "w", {}, 0, 0},
    {"y", SF_LITERAL, "y", {}, 0, 0},
    {"td", SF_LITERAL, "d", {}, 0, 0},
    {"th", SF_LITERAL, "h", {}, 0, 0},
    {"tm", SF_LITERAL, "m", {}, 0, 0},
    {"tq", SF_LITERAL, "q", {}, 0, 0},
    {"tw", SF_LITERAL, "w", {}, 0, 0},
    {"tc", SF_LITERAL, "c", {}, 0, 0},
    {"tC", SF_LITERAL, "C", {}, 0, 0},
    {"tin", SF_TIN, "", {}, 0, 0},
    {"twithin", SF_TIN, "", {}, 1, 0},
    {"subinstr", SF_TYPED, "sssn", {0, 0, 0, 0, 176}, 1, 0},
    {"subinword", SF_TYPED, "sssn", {0, 0, 0, 0, 177}, 1, 0},
    {"inrange", SF_INRANGE, "", {}, 0, 0},
    {"inlist", SF_INLIST, "", {}, 0, 0},
    {"plural", SF_TYPED, "nss", {0, 0, 202, 203}, 1, 0},
    {"byteorder", SF_CONST, "", {}, 0, 0},
    {"maxdouble", SF_CONST, "", {}, 0, 0},
    {"mindouble", SF_CONST, "", {}, 0, 0},
    {"epsdouble", SF_CONST, "", {}, 0, 0},
    {"smallestdouble", SF_CONST, "", {}, 0, 0},
    {"maxfloat", SF_CONST, "", {}, 0, 0},
    {"minfloat", SF_CONST, "", {}, 0, 0},
    {"epsfloat", SF_CONST, "", {}, 0, 0},
    {"maxlong", SF_CONST, "", {}, 0, 0},
    {"minlong", SF_CONST, "", {}, 0, 0},
    {"maxint", SF_CONST, "", {}, 0, 0},
    {"minint", SF_CONST, "", {}, 0, 0},
    {"maxbyte", SF_CONST, "", {}, 0, 0},
    {"minbyte", SF_CONST, "", {}, 0, 0},
    {"c", SF_C, "", {}, 0, 0},
    {"mreldif", SF_TYPED, "mm", {0, 0, 46}, 0, 0},
    {"invnorm", SF_TYPED, "n", {0, 59}, 0, 0},
    {"filewrite", SF_TYPED, "ssn", {0, 0, 389, 390}, 0, 0},
    {"norm", SF_TYPED, "n", {0, 58}, 0, F_LT1000},
    {"lnfact", SF_TYPED, "n", {0, 106}, 0, F_LT1000},
    {"Binomial", SF_TYPED, "nnn", {0, 0, 0, 260}, 0, F_LE1000},
    {"lnwishartden", SF_TYPED, "nmm", {0, 0, 0, 400}, 0, 0},
    {"lniwishartden", SF_TYPED, "nmm", {0, 0, 0, 401}, 0, 0},
    {"lnmvnormalden", SF_TYPED, "mmm", {0, 0, 0, 402}, 0, 0},
    {"ustrlen", SF_TYPED, "s", {0, 398}, 0, 0},
    {"ulength", SF_TYPED, "s", {0, 398}, 0, 0},
    {"ustrinvalidcnt", SF_TYPED, "s", {0, 399}, 0, 0},
    {"ustrtohex", SF_TYPED, "sn", {0, 414, 415}, 1, 0},
    {"ustrtoname", SF_TYPED, "sn", {0, 416, 417}, 1, 0},
    {"ustrreverse", SF_TYPED, "s", {0, 418}, 1, 0},
    {"ustrpos", SF_TYPED, "ssn", {0, 0, 419, 454}, 0, 0},
    {"ustrfindfirst", SF_TYPED, "ssn", {0, 0, 419, 454}, 0, 0},
    {"ustrupper", SF_TYPED, "ss", {0, 452, 420}, 1, 0},
    {"uupper", SF_TYPED, "ss", {0, 452, 420}, 1, 0},
    {"ustrlower", SF_TYPED, "ss", {0, 453, 421}, 1, 0},
    {"ulower", SF_TYPED, "ss", {0, 453, 421}, 1, 0},
    {"ustrnormalize", SF_TYPED, "ss", {0, 0, 422}, 1, 0},
    {"ustrregexm", SF_TYPED, "ssn", {0, 0, 423, 443}, 0, 0},
    {"ustrregexrf", SF_TYPED, "sssn", {0, 0, 0, 424, 444}, 1, 0},
    {"ustrregexra", SF_TYPED, "sssn", {0, 0, 0, 425, 445}, 1, 0},
    {"ustrregexs", SF_TYPED, "n", {0, 426}, 1, 0},
    {"ustrrtrim", SF_TYPED, "s", {0, 430}, 1, 0},
    {"ustrtrim", SF_TYPED, "s", {0, 431}, 1, 0},
    {"ustrltrim", SF_TYPED, "s", {0, 440}, 1, 0},
    {"ustrsortkey", SF_TYPED, "ss", {0, 432, 450}, 1, 0},
    {"ustrcompare", SF_TYPED, "sss", {0, 0, 433, 451}, 0, 0},
    {"ustrfix", SF_TYPED, "ss", {0, 434, 435}, 1, 0},
    {"ustrtitle", SF_TYPED, "ss", {0, 438, 439}, 1, 0},
    {"usubstr", SF_TYPED, "snn", {0, 0, 0, 436}, 1, 0},
    {"ustrunescape", SF_TYPED, "s", {0, 437}, 1, 0},
    {"ustrrpos", SF_TYPED, "ssn", {0, 0, 441, 455}, 0, 0},
    {"ustrfindlast", SF_TYPED, "ssn", {0, 0, 441, 455}, 0, 0},
    {"ustrreplace", SF_TYPED, "sssn", {0, 0, 0, 0, 442}, 1, 0},
    {"usubinstr", SF_TYPED, "sssn", {0, 0, 0, 0, 442}, 1, 0},
    {"ustrwordcount", SF_TYPED, "ss", {0, 446, 447}, 0, 0},
    {"ustrwordcnt", SF_TYPED, "ss", {0, 446, 447}, 0, 0},
    {"ustrword", SF_TYPED, "sns", {0, 0, 448, 449}, 1, 0},
    {"logistic", SF_TYPED, NUMS, {0, 478, 479, 480}, 0, 0},
    {"logisticden", SF_TYPED, NUMS, {0, 481, 482, 483}, 0, 0},
    {"logistictail", SF_TYPED, NUMS, {0, 484, 485, 486}, 0, 0},
    {"invlogistic", SF_TYPED, NUMS, {0, 487, 488, 489}, 0, 0},
    {"invlogistictail", SF_TYPED, NUMS, {0, 490, 491, 492}, 0, 0},
    {"rlogistic", SF_TYPED, NUMS, {493, 494, 495}, 0, 0},
    {"rlogistic_kiss32", SF_TYPED, NUMS, {543, 544, 545}, 0, 0},
    {"rlogistic_mt64", SF_TYPED, NUMS, {546, 547, 548}, 0, 0},
    {"uchar", SF_TYPED, "n", {0, 496}, 1, 0},
    {"runiform", SF_TYPED, NUMS, {501, 0, 502}, 0, 0},
    {"runiform_kiss32", SF_TYPED, NUMS, {428, 0, 503}, 0, 0},
    {"runiform_mt64", SF_TYPED, NUMS, {429, 0, 504}, 0, 0},
    {"ustrcompareex", SF_TYPED, "sssnnnnnnn", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 505}, 0, 0},
    {"ustrsortkeyex", SF_TYPED, "ssnnnnnnn", {0, 0, 0, 0, 0, 0, 0, 0, 0, 506}, 1, 0},
    {"printablebytes", SF_TYPED, "s", {0, 507}, 1, 0},
    {"collatorversion", SF_TYPED, "s", {0, 508}, 1, 0},
    {"collatorlocale", SF_TYPED, "sn", {0, 0, 509}, 1, 0},
    {"wordbreaklocale", SF_TYPED, "sn", {0, 0, 510}, 1, 0},
    {"tobytes", SF_TYPED, "sn", {0, 511, 512}, 1, 0},
    {"weibull", SF_TYPED, NUMS, {0, 0, 0, 513, 514}, 0, 0},
    {"weibulltail", SF_TYPED, NUMS, {0, 0, 0, 515, 516}, 0, 0},
    {"weibullden", SF_TYPED, NUMS, {0, 0, 0, 517, 518}, 0, 0},
    {"invweibull", SF_TYPED, NUMS, {0, 0, 0, 519, 520}, 0, 0},
    {"invweibulltail", SF_TYPED, NUMS, {0, 0, 0, 521, 522}, 0, 0},
    {"weibullph", SF_TYPED, NUMS, {0, 0, 0, 523, 524}, 0, 0},
    {"weibullphtail", SF_TYPED, NUMS, {0, 0, 0, 525, 526}, 0, 0},
    {"weibullphden", SF_TYPED, NUMS, {0, 0, 0, 527, 528}, 0, 0},
    {"invweibullph", SF_TYPED, NUMS, {0, 0, 0, 529, 530}, 0, 0},
    {"invweibullphtail", SF_TYPED, NUMS, {0, 0, 0, 531, 532}, 0, 0},
    {"rweibull", SF_TYPED, NUMS, {0, 0, 533, 535}, 0, 0},
    {"rweibullph", SF_TYPED, NUMS, {0, 0, 534, 536}, 0, 0},
    {"exponential", SF_TYPED, NUMS, {0, 0, 537}, 0, 0},
    {"exponentialtail", SF_TYPED, NUMS, {0, 0, 538}, 0, 0},
    {"exponentialden", SF_TYPED, NUMS, {0, 0, 539}, 0, 0},
    {"invexponential", SF_TYPED, NUMS, {0, 0, 540}, 0, 0},
    {"invexponentialtail", SF_TYPED, NUMS, {0, 0, 541}, 0, 0},
    {"rexponential", SF_TYPED, NUMS, {0, 542}, 0, 0},
    {"rexponential_kiss32", SF_TYPED, NUMS, {0, 557}, 0, 0},
    {"rexponential_mt64", SF_TYPED, NUMS, {0, 558}, 0, 0},
    {"rweibull_kiss32", SF_TYPED, NUMS, {0, 0, 549, 551}, 0, 0},
    {"rweibull_mt64", SF_TYPED, NUMS, {0, 0, 550, 552}, 0, 0},
    {"rweibullph_kiss32", SF_TYPED, NUMS, {0, 0, 553, 555}, 0, 0},
    {"rweibullph_mt64", SF_TYPED, NUMS, {0, 0, 554, 556}, 0, 0},
    {"bstrlen", SF_TYPED, "s", {0, 24}, 0, 0},
    {"bsubstr", SF_TYPED, "snn", {0, 0, 0, 29}, 1, 0},
    {"byte_to_charlead", SF_TYPED, "sn", {0, 0, 559}, 0, 0},
    {"byte_to_charend", SF_TYPED, "sn", {0, 0, 560}, 0, 0},
    {"byteleftadj", SF_TYPED, "sn", {0, 0, 561}, 0, 0},
    {"ubsubstr", SF_TYPED, "snn", {0, 0, 0, 562}, 1, 0},
    {"uisletter", SF_TYPED, "s", {0, 563}, 0, 0},
    {"uisdigit", SF_TYPED, "s", {0, 564}, 0, 0},
    {"isascii", SF_TYPED, "s", {0, 565}, 0, 0},
};
#undef NUMS

// The constant functions, folded from the run-time constants.
struct constant {
    const char* name;
    double value;
};
// Each SF_CONST row of SPECIAL needs an entry here under the same name, as that lookup is what
// emits the value. The hexadecimal forms are exact: 0x1p-52 is 2 to the power -52, and 0x1p-23 is
// 2 to the power -23.
constexpr constant CONSTANTS[] = {
    {"byteorder", 2.0},
    {"maxdouble", 0x1.fffffffffffffp+1022},
    {"mindouble", -0x1.fffffffffffffp+1022},
    {"epsdouble", 0x1p-52},
    {"smallestdouble", 0x1p-1022},
    {"maxfloat", 0x1.fffffep+126},
    {"minfloat", -0x1.fffffep+126},
    {"epsfloat", 0x1p-23},
    {"maxlong", 2147483620.0},
    {"minlong", -2147483647.0},
    {"maxint", 32740.0},
    {"minint", -32767.0},
    {"maxbyte", 100.0},
    {"minbyte", -127.0},
};

expr_prog* prog() { return expr_cs.prog; }

// The value goes into the program's number pool and its index follows the opcode; the last
// argument of expr_emit puts a numeric entry on the compile-time type stack.
void emit_number(double v) { expr_emit(OP_NUM, expr_add_number(prog(), v), EXPR_T_NUM); }

int type_of(char c) { return c == 's' ? EXPR_T_STR : c == 'm' ? EXPR_T_MAT : EXPR_T_NUM; }


// An argument that names a matrix: names are scalars and matrices, and a
// string value names the matrix.
void parse_matrix_arg(const char* b, const char* e)
{
    {
        // The two modes are changed for this argument alone: the guard puts them back at the
        // closing brace, before the type is looked at.
        expr_modes_guard guard;
        expr_cs.names_as_matrices = true;
        expr_cs.data_mode = false;
        expr_parse(b, e);
    }
    // A string on top is turned into a matrix by name at run time, so its type entry is swapped
    // from string to matrix. Another type is left as it is, for the caller's expr_pop(EXPR_T_MAT)
    // to check.
    if (expr_top() == EXPR_T_STR) {
        expr_pop(EXPR_T_STR);
        expr_emit(OP_TEXT2MAT, -1, EXPR_T_MAT);
    }
}

// The text between the parentheses of a call.
std::string inner_text(const char* call_b, const char* call_e) { return std::string(call_b + 1, call_e - 1); }

// The whole parenthesised text as one expression.
void parse_inner(const char* call_b, const char* call_e) { expr_parse(call_b + 1, call_e - 1); }

constexpr int MAX_ARGS = 256;

// Arguments as half-open ranges [b, e) into the text of the call, which must outlive the list. An
// empty argument has b equal to e.
struct arg_list {
    const char* b[MAX_ARGS];
    const char* e[MAX_ARGS];
    int n = 0;
};

void split(const char* call_b, const char* call_e, arg_list* a)
{
    a->n = expr_split_args(call_b, call_e, a->b, a->e, MAX_ARGS);
    if (a->n > MAX_ARGS) expr_abort_std(198);
}

// Compiles the arguments last to first, those typed 'm' as matrix names.
void compile_typed(const arg_list& a, const char* types)
{
    const size_t nt = strlen(types);
    // Going backwards leaves the first argument on top of the stack, where pop_typed expects it.
    // For substr(s, 2, 3) the code for 3 comes first, then 2, then s.
    for (int i = a.n - 1; i >= 0; --i) {
        // Catches a gap such as substr(s,,3), which has the right count but nothing to compile.
        if (a.b[i] == a.e[i]) expr_abort_std(198);
        const char t = nt ? types[static_cast<size_t>(i) < nt ? i : nt - 1] : 'n';
        if (t == 'm') parse_matrix_arg(a.b[i], a.e[i]);
        else expr_parse(a.b[i], a.e[i]);
    }
}

// Pops n arguments, the first on top, checking each against its type.
void pop_typed(int n, const char* types)
{
    const size_t nt = strlen(types);
    for (int i = 0; i < n; ++i) expr_pop(type_of(nt ? types[static_cast<size_t>(i) < nt ? i : nt - 1] : 'n'));
}

void pop_all(int n, int type)
{
    for (int i = 0; i < n; ++i) expr_pop(type);
}

// The type of the second argument (the first is on top).
int second_type()
{
    if (expr_cs.depth < 2) expr_abort_std(198);
    // With the first argument at depth - 1, the second is at depth - 2. cond(), inrange() and
    // inlist() take their type from it: in cond() the first argument is the condition and says
    // nothing about the result.
    const int t = expr_cs.types[expr_cs.depth - 2];
    if (t == EXPR_T_MAT) expr_abort_std(109);
    return t;
}

// ---- Table rows -------------------------------------------------------------------

void compile_main_row(const expr_func_rec& r, const char* call_b, const char* call_e)
{
    // 0x80 in the argument type marks a function without arguments, such as _by(). expr_args with
    // false counts without compiling, and a count other than 0 gives 198.
    if (r.argtype == 0x80) {
        if (expr_args(call_b, call_e, false) != 0) expr_abort_std(198);
        expr_emit(r.opcode, -1, r.restype);
        return;
    }
    // With one argument the whole text between the parentheses is compiled as one expression.
    // Other counts go through expr_args, which compiles the arguments and returns how many it
    // found.
    if (r.nargs == 1) {
        parse_inner(call_b, call_e);
    } else if (expr_args(call_b, call_e, true) != r.nargs) {
        expr_abort_std(198);
    }
    // All arguments of a table row share one type. Popping them and then emitting the result type
    // keeps the type stack in step with run time: mod(x, 3) takes two numeric entries off and puts
    // one back.
    pop_all(r.nargs, r.argtype);
    expr_emit(r.opcode, -1, r.restype);
}

void compile_variadic(const expr_func_rec& r, const char* call_b, const char* call_e)
{
    const int n = expr_args(call_b, call_e, true);
    // In these rows nargs is the least count and argtype the most, not a type: round takes 1 or 2
    // arguments, max takes 2 to 255.
    if (n < r.nargs || n > r.argtype) expr_abort_std(198);
    pop_all(n, EXPR_T_NUM);
    expr_emit(r.opcode, n, EXPR_T_NUM);
}

void compile_matarg(const expr_func_rec& r, const char* call_b, const char* call_e)
{
    // Counted without compiling, because the argument has to be compiled by parse_matrix_arg,
    // under modes of its own.
    if (expr_args(call_b, call_e, false) != 1) expr_abort_std(198);
    parse_matrix_arg(call_b + 1, call_e - 1);
    expr_pop(EXPR_T_MAT);
    expr_emit(r.opcode, -1, EXPR_T_NUM);
}

void compile_matfunc(const expr_func_rec& r, const char* call_b, const char* call_e)
{
    // function_call gets here only in matrix mode, so the arguments are compiled under that mode;
    // the declared count and type are then checked as in compile_main_row.
    if (expr_args(call_b, call_e, true) != r.nargs) expr_abort_std(198);
    pop_all(r.nargs, r.argtype);
    expr_emit(r.opcode, -1, EXPR_T_MAT);
    prog()->uses_matrices = 1;
}

// nullmat(name) and get(name): the text is the name of a matrix.
void compile_matrix_by_name(const char* call_b, const char* call_e, bool get)
{
    const std::string name = inner_text(call_b, call_e);
    // The text is taken literally and not parsed as an expression, and a name above 128 bytes is
    // refused.
    if (name.size() > 128) expr_abort_std(198);
    expr_emit(OP_TEXT, expr_add_string(prog(), name.c_str()), EXPR_T_STR);
    expr_pop(EXPR_T_STR);
    expr_emit(OP_TEXT2MAT, -1, EXPR_T_MAT);
    // get() adds OP_MATGET after the same two instructions and marks the program as using
    // matrices; nullmat() stops once the name has been turned into a matrix entry.
    if (get) {
        expr_pop(EXPR_T_MAT);
        expr_emit(OP_MATGET, -1, EXPR_T_MAT);
        prog()->uses_matrices = 1;
    }
}

// ---- Special forms ------------------------------------------------------------------

bool row_applies(const special_form& f)
{
    // Versions are stored times 100. At 999 both kinds of flagged row apply; at 1000 an F_LT1000
    // row such as norm is gone while the F_LE1000 row Binomial still applies; at 1001 both are
    // gone.
    if ((f.flags & F_LT1000) && set_version >= 1000) return false;
    if ((f.flags & F_LE1000) && set_version > 1000) return false;
    return true;
}

void compile_typed_form(const special_form& f, const char* call_b, const char* call_e)
{
    arg_list a;
    split(call_b, call_e, &a);
    // The size test must come first, as it keeps the index within the array. A 0 means the count
    // is not accepted: word(s) has one argument and slot 1 is 0, so it ends in 198.
    if (a.n > MAX_TYPED || f.op[a.n] == 0) expr_abort_std(198);
    int opcode = f.op[a.n];
    // Under versions below 1000, date() and daily() use other opcodes. The count is already known
    // to be 2 or 3 here, so date(s, f) gives 26 in place of 308 and a third argument gives 142 in
    // place of 309.
    if ((f.flags & F_DATE_OLD) && set_version < 1000) opcode = a.n == 2 ? 26 : 142;
    compile_typed(a, f.types);
    pop_typed(a.n, f.types);
    // string(x) and string(x, f) share opcode 28, so its rows write the count, 1 or 2, after it.
    // The other rows have a different opcode for each count and write -1.
    expr_emit(opcode, (f.flags & F_COUNT) ? a.n : -1, f.result);
}

void compile_cond(const char* call_b, const char* call_e)
{
    const int n = expr_args(call_b, call_e, true);
    if (n != 3 && n != 4) expr_abort_std(198);
    const int t = second_type();
    // The first entry off the stack is the condition, which must be numeric. The remaining two or
    // three must share the second argument's type, so cond(x, "a", 1) is refused by expr_pop.
    expr_pop(EXPR_T_NUM);
    pop_all(n - 1, t);
    expr_emit(t == EXPR_T_STR ? OPF_COND_STR : OPF_COND_NUM, n, t);
}

void compile_sum(const char* call_b, const char* call_e)
{
    expr_prog* p = prog();
    if (p->sum_top >= EXPR_MAX_SUMS - 1) {
        out_error("too many sum() functions\n");
        expr_abort(130);
    }
    if (expr_args(call_b, call_e, true) != 1) expr_abort_std(198);
    expr_pop(EXPR_T_NUM);
    // Raised after the argument is compiled, so in sum(sum(x)) the inner call takes the lower
    // number. The number written into the code is sum_top + 1.
    ++p->sum_top;
    expr_emit(OP_SUM, p->sum_top + 1, EXPR_T_NUM);
}

void compile_missing(const char* call_b, const char* call_e)
{
    if (expr_cs.in_missing) {
        out_error("missing() may not be nested within missing()\n");
        expr_abort(198);
    }
    int n;
    {
        // The flag is on while the arguments compile, so that a missing() inside them is caught
        // above; the guard ends with the block and the flag does not reach the rest of the
        // expression.
        expr_modes_guard guard;
        expr_cs.in_missing = true;
        n = expr_args(call_b, call_e, true);
    }
    // MISSBEGIN and the tests have type NONE and add no stack entry; MISSEND adds the one numeric
    // result. For missing(x, s) with x numeric and s a string the code after the arguments is
    // MISSBEGIN, MISSNUM, MISSSTR, MISSEND.
    expr_emit(OP_MISSBEGIN, -1, EXPR_T_NONE);
    for (int i = 0; i < n; ++i) {
        // -1 accepts whichever type is on top and returns it, so numeric and string arguments may
        // be mixed in one call.
        const int t = expr_pop(-1);
        if (t == EXPR_T_MAT) expr_abort_std(109);
        expr_emit(t == EXPR_T_STR ? OP_MISSSTR : OP_MISSNUM, -1, EXPR_T_NONE);
    }
    expr_emit(OP_MISSEND, -1, EXPR_T_NUM);
}

void compile_inrange(const char* call_b, const char* call_e)
{
    if (expr_args(call_b, call_e, true) != 3) expr_abort_std(198);
    const int t = second_type();
    // The second argument sets the type and the other two must match it, so the value and its
    // bounds are all numbers or all strings.
    pop_all(3, t);
    expr_emit(t == EXPR_T_STR ? OPF_INRANGE_STR : OPF_INRANGE_NUM, -1, EXPR_T_NUM);
}

void compile_inlist(const char* call_b, const char* call_e)
{
    const int n = expr_args(call_b, call_e, true);
    if (n < 2 || n > 255) expr_abort_std(198);
    const int t = second_type();
    pop_all(n, t);
    expr_emit(t == EXPR_T_STR ? OPF_INLIST_STR : OPF_INLIST_NUM, n, EXPR_T_NUM);
}

// A saved result looked up by class: the kind found, with its value or text.
int find_result(int cls, const char* name, double* value, const char** text)
{
    // r() is read straight from the stored results, a scalar before a macro of the same name. For
    // r(), *value or *text is written only for the kind that is found.
    if (cls == EXPR_RES_R) {
        if (const double* v = res_r_scalar(name)) {
            *value = *v;
            return EXPR_FOUND_SCALAR;
        }
        if (const char* t = res_r_macro(name)) {
            *text = t;
            return EXPR_FOUND_MACRO;
        }
        return EXPR_FOUND_NONE;
    }
    // The other classes are reached through a hook that may be unset; then the answer is that
    // nothing is found.
    if (!expr_upcalls.res_find) return EXPR_FOUND_NONE;
    return expr_upcalls.res_find(cls, name, value, text);
}

bool estimates_present() { return expr_upcalls.res_e_class && expr_upcalls.res_e_class() != 0; }

void compile_result(int cls, const char* call_b, const char* call_e)
{
    const std::string name = inner_text(call_b, call_e);
    expr_prog* p = prog();
    if (cls == EXPR_RES_E) {
        // e(sample) becomes a read of the variable named (e), so its value can differ by
        // observation. Without estimation results or without that variable it is the constant 0,
        // true nowhere.
        if (name == "sample") {
            const int32_t v = estimates_present() ? syn_var_index("(e)") : 0;
            if (v > 0) {
                expr_emit(OP_VAR, v, EXPR_T_NUM);
                // The variable was emitted directly and not through a parsed name, so the
                // reference is recorded by hand, and only when the caller asked for a list.
                if (p->var_refs && expr_refs_add(p->var_refs, v)) expr_abort_std(909);
            } else {
                emit_number(0.0);
            }
            return;
        }
        // Three names of e() stand for stored matrices: b is kept as _b, V as VCE, and Cns under
        // its own name from version 11 on. Below that, e(Cns) takes the ordinary lookup further
        // down.
        const char* sysname = name == "b" ? "_b" : name == "V" ? "VCE" : (name == "Cns" && set_version >= 1100) ? "Cns" : nullptr;
        if (sysname) {
            if (!expr_cs.matrix_mode) expr_abort_std(509);
            // The same three instructions as get(): name as text, text to matrix, fetch.
            expr_emit(OP_TEXT, expr_add_string(p, sysname), EXPR_T_STR);
            expr_pop(EXPR_T_STR);
            expr_emit(OP_TEXT2MAT, -1, EXPR_T_MAT);
            expr_pop(EXPR_T_MAT);
            expr_emit(OP_MATGET, -1, EXPR_T_MAT);
            p->uses_matrices = 1;
            return;
        }
    }
    double value = 0;
    const char* text = nullptr;
    // Scalars and macros are folded: their present value is written into the program, and a later
    // change of the result does not reach code already compiled. For a matrix just the name is
    // written, for use at run time.
    switch (find_result(cls, name.c_str(), &value, &text)) {
    case EXPR_FOUND_SCALAR: emit_number(value); return;
    case EXPR_FOUND_MACRO: expr_emit(OP_TEXT, expr_add_string(p, text ? text : ""), EXPR_T_STR); return;
    case EXPR_FOUND_MATRIX: {
        if (cls == EXPR_RES_S) expr_abort_std(198);
        const int op = cls == EXPR_RES_R ? OP_RMAT : cls == EXPR_RES_RETURN ? OP_RETMAT : OP_EMAT;
        expr_emit(op, expr_add_string(p, name.c_str()), EXPR_T_MAT);
        return;
    }
    default:
        // A well-formed name that holds nothing is the system missing value and no error, while
        // text that is no valid name ends in 198.
        if (syn_check_name(name.c_str(), 1)) expr_abort(198);
        emit_number(MV_SYS);
        return;
    }
}

void compile_has_eprop(const char* call_b, const char* call_e)
{
    std::string name = inner_text(call_b, call_e);
    // Takes off a pair of plain quotes or of compound quotes; a bare name stays as it is. With
    // compound quotes around b the text has 5 characters, open is 2 and close has length 2, so
    // substr(2, 1) leaves b.
    if (!name.empty() && (name[0] == '"' || name[0] == '`')) {
        const bool compound = name[0] == '`';
        const size_t open = compound ? 2 : 1;
        const char* close = compound ? "\"'" : "\"";
        // A lone quote would serve as its own closing quote and make the length passed to substr
        // below wrap around; with size 1 against 1 + 1 it is refused here first.
        if (name.size() < open + strlen(close) || (compound && name[1] != '"') ||
            name.compare(name.size() - strlen(close), strlen(close), close) != 0)
            expr_abort_std(198);
        name = name.substr(open, name.size() - open - strlen(close));
    }
    double value = 0;
    const char* text = nullptr;
    double result = 0;
    if (find_result(EXPR_RES_E, "properties", &value, &text) == EXPR_FOUND_MACRO && text) {
        std::string words(text);
        size_t pos = 0;
        // Walks the blank-separated words and compares whole words, so a name that is part of a
        // longer word does not match. Runs of blanks are skipped, and pos moves to the end of each
        // word.
        while (pos < words.size()) {
            const size_t start = words.find_first_not_of(' ', pos);
            if (start == std::string::npos) break;
            size_t end = words.find(' ', start);
            if (end == std::string::npos) end = words.size();
            if (words.compare(start, end - start, name) == 0) {
                // For b and V being listed is not enough: the matrix itself must be stored now,
                // otherwise the answer stays 0.
                if (name == "b") result = obj_find_plain("_b", OBJ_EST_RESULT) ? 1 : 0;
                else if (name == "V") result = obj_find_plain("VCE", OBJ_EST_RESULT) ? 1 : 0;
                else result = 1;
                break;
            }
            pos = end;
        }
    }
    emit_number(result);
}

// The value of a date or time literal, or . when the text does not read.
double literal_value(char kind, const std::string& text)
{
    switch (kind) {
    case 'd':
        // From version 10 on the text is read by the clock parser with an upper-case mask, before
        // that by the date parser with a lower-case one.
        if (set_version >= 1000) return dt_clock_parse(text.c_str(), "DMY", 'd', 0);
        return dt_date_parse(text.c_str(), "dmy", 0);
    case 'h': return dt_period_parse('h', text.c_str(), "yh", 0);
    case 'm': return dt_period_parse('m', text.c_str(), "ym", 0);
    case 'q': return dt_period_parse('q', text.c_str(), "yq", 0);
    case 'w': return dt_period_parse('w', text.c_str(), "yw", 0);
    case 'y': return dt_period_parse('y', text.c_str(), "y", 0);
    default: break;
    }
    // tc() and tC(): a time, or a date followed by a time.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return MV_SYS;
    const bool seconds = text.find(':', colon + 1) != std::string::npos;
    // The position of the first colon chooses the mask. In :30:15 it is at 0 and is skipped,
    // leaving 30:15 to be read with the mask ms.
    if (colon == 0) return dt_clock_parse(text.c_str() + 1, seconds ? "ms" : "m", kind, 0);
    // One or two characters before the colon are an hour, as in 9:30 (hm) or 10:30:15 (hms). In
    // 1jan2020 10:30 the colon is at 11, so a date comes first and the mask is DMYhm.
    if (colon < 3) return dt_clock_parse(text.c_str(), seconds ? "hms" : "hm", kind, 0);
    return dt_clock_parse(text.c_str(), seconds ? "DMYhms" : "DMYhm", kind, 0);
}

void compile_literal(const char* name, char kind, const char* call_b, const char* call_e)
{
    std::string text = inner_text(call_b, call_e);
    if (text.size() > 78) text.resize(78);
    const double v = literal_value(kind, text);
    // A literal has to be a constant, so text that does not read stops the compile with 198 and is
    // not passed on as a missing value.
    if (mv_is_missing(v)) {
        out_level_scope level(OUT_ERROR);
        out_error((std::string(name) + "(" + text + ") invalid\n").c_str());
        expr_abort(198);
    }
    emit_number(v);
}

// A bound of tin()/twithin() read by the time variable's display format.
double time_bound(const std::string& text, const char* format)
{
    // Skips the percent sign and one alignment mark, so %-td and %td are both read as t and d.
    const char* f = format + 1;
    if (*f == '-' || *f == '~') ++f;
    if (f[0] == 'd') return dt_clock_parse(text.c_str(), "DMY", 'd', 0);
    // The second letter chooses the reader. When the format ends after t, or has a letter not
    // listed, the text is read as a plain number.
    if (f[0] == 't' && f[1]) {
        switch (f[1]) {
        case 'c':
        case 'C': return literal_value(f[1], text);
        case 'd': return dt_clock_parse(text.c_str(), "DMY", 'd', 0);
        case 'h':
        case 'm':
        case 'q':
        case 'w':
        case 'y': return literal_value(f[1], text);
        default: break;
        }
    }
    double v;
    // For a format such as %9.0g the bound is a number in the variable's own units; text that is
    // not a number gives a missing value, which compile_tin refuses.
    return syn_str_to_num(text.c_str(), &v, 1) == 0 ? v : MV_SYS;
}

void compile_tin(bool within, const char* call_b, const char* call_e)
{
    char tvar[130];
    if (dm_char_get_n("_dta", "_TStvar", tvar, sizeof tvar)[0] == 0) expr_abort(err_rc(6101));
    // A positive result is a 1-based variable number, a negative one an error code with its sign
    // turned, hence the -v and the v - 1 below.
    const int32_t v = syn_var_find(tvar, 1, set_varabbrev ? 0 : 1);
    if (v < 0) expr_abort(-v);
    if (ds_is_str(ds_typ[v - 1]) || ds_typ[v - 1] == ST_STRL) expr_abort_std(109);
    const std::string text = inner_text(call_b, call_e);
    // The two bounds are taken as raw text for time_bound and not compiled as expressions; the
    // split is at the first comma, and either side may be empty.
    const size_t comma = text.find(',');
    if (comma == std::string::npos) expr_abort_std(198);
    const std::string lo = text.substr(0, comma), hi = text.substr(comma + 1);
    // Formats lie one after another in slots of 57 bytes; variable 3 starts at byte 114.
    const char* format = ds_fmt + static_cast<size_t>(v - 1) * 57;
    // tin() includes its bounds and twithin() leaves them out: for tin(5,10) and a plain number
    // format the condition is 5 <= t & t <= 10.
    const int cmp = within ? OP_LT : OP_LE;
    bool any = false;
    expr_prog* p = prog();
    if (!lo.empty()) {
        const double a = time_bound(lo, format);
        if (mv_is_missing(a)) expr_abort_std(198);
        // The bound goes on the stack before the variable, which gives lo <= t; the upper half
        // below pushes them the other way round for t <= hi.
        emit_number(a);
        expr_emit(OP_VAR, v, EXPR_T_NUM);
        expr_pop(EXPR_T_NUM);
        expr_pop(EXPR_T_NUM);
        expr_emit(cmp, -1, EXPR_T_NUM);
        any = true;
    }
    if (!hi.empty()) {
        const double b = time_bound(hi, format);
        if (mv_is_missing(b)) expr_abort_std(198);
        expr_emit(OP_VAR, v, EXPR_T_NUM);
        emit_number(b);
        expr_pop(EXPR_T_NUM);
        expr_pop(EXPR_T_NUM);
        expr_emit(cmp, -1, EXPR_T_NUM);
        // Two comparison results are on the stack only if both bounds were given; with one bound
        // there is nothing to join.
        if (any) {
            expr_pop(EXPR_T_NUM);
            expr_pop(EXPR_T_NUM);
            expr_emit(OP_AND, -1, EXPR_T_NUM);
        }
        any = true;
    }
    // tin(,) has no bounds and is true for all observations.
    if (!any) emit_number(1.0);
    // OP_VAR was emitted directly, so the time variable is added to the reference list here, once
    // for both comparisons and also when no bound was given.
    if (p->var_refs && expr_refs_add(p->var_refs, v)) expr_abort_std(909);
}

void compile_c(const char* call_b, const char* call_e)
{
    const std::string name = inner_text(call_b, call_e);
    const char* text = nullptr;
    double value = 0;
    // The value is looked up while compiling and becomes a constant of the program: 1 means a
    // number, 2 a text, anything else an unknown name, error 133.
    switch (set_cval(name.c_str(), &text, &value)) {
    case 1: emit_number(value); return;
    case 2: expr_emit(OP_TEXT, expr_add_string(prog(), text ? text : ""), EXPR_T_STR); return;
    default:
        out_error(("c(" + name + ") undefined\n").c_str());
        expr_abort(133);
    }
}

bool compile_special(const char* name, const char* call_b, const char* call_e)
{
    for (const special_form& f : SPECIAL) {
        // A row outside its version is passed over like a wrong name, so at version 1000 norm(x)
        // finds no row and function_call reports it as unknown.
        if (strcmp(f.name, name) != 0 || !row_applies(f)) continue;
        switch (f.kind) {
        case SF_TYPED: compile_typed_form(f, call_b, call_e); break;
        case SF_COND: compile_cond(call_b, call_e); break;
        case SF_SUM: compile_sum(call_b, call_e); break;
        case SF_SCALAR:
        case SF_VARIABLE: {
            // Both modes must be set before parse_inner, which reads names by them: scalar() and
            // matrix() turn data_mode off, variable() turns it on. The guard restores them when
            // the case ends.
            expr_modes_guard guard;
            expr_cs.data_mode = f.kind == SF_VARIABLE;
            expr_cs.names_as_matrices = true;
            parse_inner(call_b, call_e);
            break;
        }
        case SF_RESULT: compile_result(f.result, call_b, call_e); break;
        case SF_CALLER:
            // call_e points past the closing parenthesis, so a length of 2 means exactly (),
            // without even a blank inside.
            if (call_e - call_b != 2) expr_abort_std(198);
            emit_number(set_version / 100.0);
            break;
        case SF_HASEPROP: compile_has_eprop(call_b, call_e); break;
        case SF_MISSING: compile_missing(call_b, call_e); break;
        case SF_LITERAL: compile_literal(name, f.types[0], call_b, call_e); break;
        case SF_TIN: compile_tin(f.result != 0, call_b, call_e); break;
        case SF_INRANGE: compile_inrange(call_b, call_e); break;
        case SF_INLIST: compile_inlist(call_b, call_e); break;
        case SF_CONST:
            if (call_e - call_b != 2) expr_abort_std(198);
            for (const constant& c : CONSTANTS)
                if (strcmp(c.name, name) == 0) emit_number(c.value);
            break;
        case SF_C: compile_c(call_b, call_e); break;
        }
        return true;
    }
    return false;
}

}  // namespace

// These three each look in one table, so a special form such as cond or substr is not a function
// to any of them.
int expr_is_function(const char* name) { return find_row(MAIN_TABLE, name) != nullptr; }
int expr_is_varfunction(const char* name) { return find_row(VARIADIC_TABLE, name) != nullptr; }
int expr_is_matfunction(const char* name) { return find_row(MATARG_TABLE, name) != nullptr; }

namespace {
void function_call(const char* name, const char* call_b, const char* call_e);
}  // namespace

// A function whose kernel this build does not have yet is refused as
// unknown rather than compiled into a program that would give a wrong value.
void expr_function(const char* name, const char* call_b, const char* call_e)
{
    // Comparing with the count before the call ties the refusal to what this call compiled,
    // whatever the count was before.
    const int before = expr_cs.unrunnable;
    function_call(name, call_b, call_e);
    if (expr_cs.unrunnable != before) {
        out_error(("unknown function " + std::string(name) + "()\n").c_str());
        expr_abort(133);
    }
}

namespace {
void function_call(const char* name, const char* call_b, const char* call_e)
{
    // The parenthesis opened at call_b must close at the last character; in f(a)(b) it closes too
    // early. c() is given its own message here, since its text is a name and not an expression.
    if (expr_match(call_b, call_e) != call_e - 1) {
        if (strcmp(name, "c") == 0) {
            out_error(("c(" + inner_text(call_b, call_e) + ") undefined\n").c_str());
            expr_abort(133);
        }
        expr_abort_std(198);
    }
    // The order of the searches settles names found in more than one table: the main table comes
    // first and the special forms last.
    if (const expr_func_rec* r = find_row(MAIN_TABLE, name)) return compile_main_row(*r, call_b, call_e);
    if (const expr_func_rec* r = find_row(OLDNAME_TABLE, name)) {
        if (set_version < 700 && set_version <= r->maxversion) return compile_main_row(*r, call_b, call_e);
    }
    if (const expr_func_rec* r = find_row(VARIADIC_TABLE, name)) return compile_variadic(*r, call_b, call_e);
    if (const expr_func_rec* r = find_row(MATARG_TABLE, name)) return compile_matarg(*r, call_b, call_e);
    // Outside matrix mode these names are not recognised, so inv(A) in an ordinary expression goes
    // on to compile_special and ends as an unknown function.
    if (expr_cs.matrix_mode) {
        if (const expr_func_rec* r = find_row(MATFUNC_TABLE, name)) return compile_matfunc(*r, call_b, call_e);
        if (strcmp(name, "sweep") == 0) {
            arg_list a;
            split(call_b, call_e, &a);
            if (a.n != 2) expr_abort_std(198);
            // The first argument is a matrix and the second a number, a mix that the one argtype
            // of a MATFUNC_TABLE row cannot express; hence the branch of its own.
            compile_typed(a, "mn");
            pop_typed(2, "mn");
            expr_emit(OPF_SWEEP, -1, EXPR_T_MAT);
            prog()->uses_matrices = 1;
            return;
        }
        if (strcmp(name, "nullmat") == 0) return compile_matrix_by_name(call_b, call_e, false);
        if (strcmp(name, "get") == 0) return compile_matrix_by_name(call_b, call_e, true);
    }
    if (compile_special(name, call_b, call_e)) return;
    out_error((std::string("unknown function ") + name + "()\n").c_str());
    expr_abort(133);
}
}  // namespace

