// The function table of the expression language: every function name with
// its opcode, argument count and types, the versions it exists in, and the
// kind of handler that compiles a call to it; and the order in which a name
// is looked up. The handlers themselves are in the expr_fn_*.cpp modules.
#include "interp/expr_functab.h"

#include <cstring>
#include <string>

#include "core/output.h"
#include "core/settings.h"

namespace {

// ---- Plain rows ---------------------------------------------------------------------
//
// Each row: name, opcode, argument count, argument type (0x80: a function
// of no argument), result type, version bound (see expr_func_rec).
constexpr expr_func_rec MAIN_TABLE[] = {
    {"abs", OP_ABS, 1, 0, 0, 0},
    {"log", OP_LOG, 1, 0, 0, 0},
    {"exp", OP_EXP, 1, 0, 0, 0},
    {"sqrt", OP_SQRT, 1, 0, 0, 0},
    {"trunc", 72, 1, 0, 0, 0},
    {"int", 72, 1, 0, 0, 0},
    {"float", 53, 1, 0, 0, 0},
    {"mod", 90, 2, 0, 0, 0},
    {"group", OP_GROUP, 1, 0, 0, 0},
    {"normal", OP_NORMAL, 1, 0, 0, 0},
    {"normprob", OP_NORMAL, 1, 0, 0, 0},
    {"lnnormal", 253, 1, 0, 0, 0},
    {"lnormal", 253, 1, 0, 0, 0},
    {"invnormal", OP_INVNORMAL, 1, 0, 0, 0},
    {"tprob", 16, 2, 0, 0, 0},
    {"fprob", 258, 3, 0, 0, 0},
    {"invfprob", 263, 3, 0, 0, 0},
    {"Ftail", 258, 3, 0, 0, 0},
    {"F", 259, 3, 0, 0, 0},
    {"_Ftail_old", 80, 3, 0, 0, 0},
    {"_F_old", 191, 3, 0, 0, 0},
    {"invFtail", 263, 3, 0, 0, 0},
    {"invF", 264, 3, 0, 0, 0},
    {"_invFtail_old", 101, 3, 0, 0, 0},
    {"_invF_old", 192, 3, 0, 0, 0},
    {"chi2", 292, 2, 0, 0, 0},
    {"chi2den", 376, 2, 0, 0, 0},
    {"_chi2_old", 187, 2, 0, 0, 0},
    {"chi2tail", 293, 2, 0, 0, 0},
    {"_chi2tail_old", 14, 2, 0, 0, 0},
    {"invchi2", 294, 2, 0, 0, 0},
    {"_invchi2_old", 188, 2, 0, 0, 0},
    {"invchi2tail", 295, 2, 0, 0, 0},
    {"_invchi2tail_old", 193, 2, 0, 0, 0},
    {"chiprob", 14, 2, 0, 0, 0},
    {"nchi", 99, 3, 0, 0, 0},
    {"nchi2", 99, 3, 0, 0, 0},
    {"invnchi", 280, 3, 0, 0, 0},
    {"invnchi2", 280, 3, 0, 0, 0},
    {"_invnchi2_old", 100, 3, 0, 0, 0},
    {"npnchi", 103, 3, 0, 0, 0},
    {"npnchi2", 281, 3, 0, 0, 0},
    {"_npnchi2_old", 103, 3, 0, 0, 0},
    {"binomialtail", 260, 3, 0, 0, 0},
    {"binomial", 269, 3, 0, 0, 0},
    {"_Binomial_old", 82, 3, 0, 0, 0},
    {"invbinomial", 270, 3, 0, 0, 0},
    {"invbinomialtail", 265, 3, 0, 0, 0},
    {"_invbinomial_old", 83, 3, 0, 0, 0},
    {"binorm", 107, 3, 0, 0, 0},
    {"binormal", 107, 3, 0, 0, 0},
    {"comb", 105, 2, 0, 0, 0},
    {"_gammap_old", 15, 2, 0, 0, 0},
    {"gammap", 296, 2, 0, 0, 0},
    {"gammaptail", 297, 2, 0, 0, 0},
    {"dgammapda", 230, 2, 0, 0, 0},
    {"dgammapdx", 231, 2, 0, 0, 0},
    {"dgammapdada", 232, 2, 0, 0, 0},
    {"dgammapdadx", 233, 2, 0, 0, 0},
    {"dgammapdxdx", 234, 2, 0, 0, 0},
    {"_invgammap_old", 102, 2, 0, 0, 0},
    {"invgammap", 298, 2, 0, 0, 0},
    {"invgammaptail", 299, 2, 0, 0, 0},
    {"ibeta", 257, 3, 0, 0, 0},
    {"_ibeta_old", 81, 3, 0, 0, 0},
    {"ibetatail", 267, 3, 0, 0, 0},
    {"atan", OP_ATAN, 1, 0, 0, 0},
    {"atan2", 248, 2, 0, 0, 0},
    {"sin", OP_SIN, 1, 0, 0, 0},
    {"cos", OP_COS, 1, 0, 0, 0},
    {"sign", OP_SIGN, 1, 0, 0, 0},
    {"_result", OP_RESULT, 1, 0, 0, 0},
    {"lngamma", OP_LNGAMMA, 1, 0, 0, 0},
    {"_lnbk", 215, 2, 0, 0, 0},
    {"_dibk", 216, 2, 0, 0, 0},
    {"_tribk", 217, 2, 0, 0, 0},
    {"_hyp2f1", 241, 1, 0, 0, 0},
    {"ln", OP_LOG, 1, 0, 0, 0},
    {"log10", OP_LOG10, 1, 0, 0, 0},
    {"reldif", 108, 2, 0, 0, 0},
    {"dow", 94, 1, 0, 0, 0},
    {"day", 95, 1, 0, 0, 0},
    {"month", 96, 1, 0, 0, 0},
    {"year", 97, 1, 0, 0, 0},
    {"yofd", 97, 1, 0, 0, 0},
    {"lnfactorial", 106, 1, 0, 0, 0},
    {"tan", OP_TAN, 1, 0, 0, 0},
    {"asin", OP_ASIN, 1, 0, 0, 0},
    {"acos", OP_ACOS, 1, 0, 0, 0},
    {"digamma", OP_DIGAMMA, 1, 0, 0, 0},
    {"trigamma", OP_TRIGAMMA, 1, 0, 0, 0},
    {"mdy", 93, 3, 0, 0, 0},
    {"autocode", 86, 4, 0, 0, 0},
    {"replay", 140, 0, 0, 0, 0},
    {"dofy", 146, 1, 0, 0, 0},
    {"dofh", 147, 1, 0, 0, 0},
    {"dofq", 148, 1, 0, 0, 0},
    {"dofm", 149, 1, 0, 0, 0},
    {"dofw", 150, 1, 0, 0, 0},
    {"dofd", 151, 1, 0, 0, 0},
    {"hofd", 152, 1, 0, 0, 0},
    {"qofd", 153, 1, 0, 0, 0},
    {"mofd", 154, 1, 0, 0, 0},
    {"wofd", 155, 1, 0, 0, 0},
    {"halfyear", 156, 1, 0, 0, 0},
    {"quarter", 157, 1, 0, 0, 0},
    {"week", 158, 1, 0, 0, 0},
    {"doy", 159, 1, 0, 0, 0},
    {"yw", 170, 2, 0, 0, 0},
    {"ym", 171, 2, 0, 0, 0},
    {"yq", 172, 2, 0, 0, 0},
    {"yh", 173, 2, 0, 0, 0},
    {"_Eabsk", 174, 3, 0, 0, 0},
    {"ttail", 261, 2, 0, 0, 0},
    {"_ttail_old", 189, 2, 0, 0, 0},
    {"invttail", 266, 2, 0, 0, 0},
    {"_invttail_old", 190, 2, 0, 0, 0},
    {"serset", 194, 2, 0, 0, 0},
    {"floor", 196, 1, 0, 0, 0},
    {"ceil", 197, 1, 0, 0, 0},
    {"clip", 198, 3, 0, 0, 0},
    {"chop", 199, 2, 0, 0, 0},
    {"gammaden", 219, 4, 0, 0, 0},
    {"betaden", 220, 3, 0, 0, 0},
    {"invibeta", 262, 3, 0, 0, 0},
    {"_invibeta_old", 221, 3, 0, 0, 0},
    {"invibetatail", 268, 3, 0, 0, 0},
    {"Fden", 222, 3, 0, 0, 0},
    {"nbetaden", 223, 4, 0, 0, 0},
    {"nibeta", 224, 4, 0, 0, 0},
    {"invnibeta", 271, 4, 0, 0, 0},
    {"_invnibeta_old", 225, 4, 0, 0, 0},
    {"nFden", 226, 4, 0, 0, 0},
    {"nFtail", 227, 4, 0, 0, 0},
    {"invnFtail", 272, 4, 0, 0, 0},
    {"_invnFtail_old", 228, 4, 0, 0, 0},
    {"logit", 235, 1, 0, 0, 0},
    {"invlogit", 236, 1, 0, 0, 0},
    {"cloglog", 237, 1, 0, 0, 0},
    {"invcloglog", 238, 1, 0, 0, 0},
    {"tanh", 239, 1, 0, 0, 0},
    {"atanh", 240, 1, 0, 0, 0},
    {"tden", 243, 2, 0, 0, 0},
    {"E1overkBin", 249, 3, 0, 0, 0},
    {"E1overkHyp", 250, 3, 0, 0, 0},
    {"Cofc", 302, 1, 0, 0, 0},
    {"cofC", 303, 1, 0, 0, 0},
    {"hours", 310, 1, 0, 0, 0},
    {"minutes", 311, 1, 0, 0, 0},
    {"seconds", 312, 1, 0, 0, 0},
    {"hh", 313, 1, 0, 0, 0},
    {"mm", 314, 1, 0, 0, 0},
    {"ss", 315, 1, 0, 0, 0},
    {"hhC", 316, 1, 0, 0, 0},
    {"mmC", 317, 1, 0, 0, 0},
    {"ssC", 318, 1, 0, 0, 0},
    {"dofc", 319, 1, 0, 0, 0},
    {"dofC", 320, 1, 0, 0, 0},
    {"cofd", 321, 1, 0, 0, 0},
    {"Cofd", 322, 1, 0, 0, 0},
    {"dhms", 324, 4, 0, 0, 0},
    {"Cdhms", 325, 4, 0, 0, 0},
    {"mdyhms", 326, 6, 0, 0, 0},
    {"Cmdyhms", 327, 6, 0, 0, 0},
    {"msofhours", 328, 1, 0, 0, 0},
    {"msofminutes", 329, 1, 0, 0, 0},
    {"msofseconds", 330, 1, 0, 0, 0},
    {"hms", 331, 3, 0, 0, 0},
    {"Chms", 332, 3, 0, 0, 0},
    {"rbeta", 336, 2, 0, 0, 0},
    {"rgamma", 337, 2, 0, 0, 0},
    {"rpoisson", 338, 1, 0, 0, 0},
    {"rbinomial", 339, 2, 0, 0, 0},
    {"rhypergeometric", 340, 3, 0, 0, 0},
    {"rnbinomial", 341, 2, 0, 0, 0},
    {"poisson", 344, 2, 0, 0, 0},
    {"poissontail", 345, 2, 0, 0, 0},
    {"poissonp", 346, 2, 0, 0, 0},
    {"invpoisson", 347, 2, 0, 0, 0},
    {"invpoissontail", 348, 2, 0, 0, 0},
    {"binomialp", 349, 3, 0, 0, 0},
    {"nbinomial", 350, 3, 0, 0, 0},
    {"nbinomialtail", 351, 3, 0, 0, 0},
    {"nbinomialp", 352, 3, 0, 0, 0},
    {"invnbinomial", 353, 3, 0, 0, 0},
    {"invnbinomialtail", 354, 3, 0, 0, 0},
    {"hypergeometric", 355, 4, 0, 0, 0},
    {"hypergeometricp", 356, 4, 0, 0, 0},
    {"rt", 342, 1, 0, 0, 0},
    {"rchi2", 343, 1, 0, 0, 0},
    {"sinh", 360, 1, 0, 0, 0},
    {"asinh", 361, 1, 0, 0, 0},
    {"cosh", 362, 1, 0, 0, 0},
    {"acosh", 363, 1, 0, 0, 0},
    {"srangeprob", 368, 4, 0, 0, 0},
    {"invsrangeprob", 369, 4, 0, 0, 0},
    {"tukeyprob", 370, 3, 0, 0, 0},
    {"invtukeyprob", 371, 3, 0, 0, 0},
    {"dunnettprob", 372, 3, 0, 0, 0},
    {"invdunnettprob", 373, 3, 0, 0, 0},
    {"nt", 377, 3, 0, 0, 0},
    {"npnt", 378, 3, 0, 0, 0},
    {"nttail", 379, 3, 0, 0, 0},
    {"invnttail", 380, 3, 0, 0, 0},
    {"t", 381, 2, 0, 0, 0},
    {"invt", 382, 2, 0, 0, 0},
    {"ntden", 383, 3, 0, 0, 0},
    {"nF", 384, 4, 0, 0, 0},
    {"npnF", 385, 4, 0, 0, 0},
    {"invokememoryerror", OP_INVOKEMEMERR, 0, 0, 0, 0},
    {"nchi2den", 393, 3, 0, 0, 0},
    {"nchi2tail", 394, 3, 0, 0, 0},
    {"invnchi2tail", 395, 3, 0, 0, 0},
    {"invnt", 396, 3, 0, 0, 0},
    {"invnF", 397, 4, 0, 0, 0},
    {"lnigammaden", 403, 3, 0, 0, 0},
    {"__sys_rndobs", 404, 2, 0, 0, 0},
    {"rbeta_kiss32", 462, 2, 0, 0, 0},
    {"rbeta_mt64", 463, 2, 0, 0, 0},
    {"rbinomial_kiss32", 464, 2, 0, 0, 0},
    {"rbinomial_mt64", 465, 2, 0, 0, 0},
    {"rgamma_kiss32", 466, 2, 0, 0, 0},
    {"rgamma_mt64", 467, 2, 0, 0, 0},
    {"rhypergeometric_kiss32", 468, 3, 0, 0, 0},
    {"rhypergeometric_mt64", 469, 3, 0, 0, 0},
    {"rnbinomial_kiss32", 470, 2, 0, 0, 0},
    {"rnbinomial_mt64", 471, 2, 0, 0, 0},
    {"rpoisson_kiss32", 472, 1, 0, 0, 0},
    {"rpoisson_mt64", 473, 1, 0, 0, 0},
    {"rt_kiss32", 474, 1, 0, 0, 0},
    {"rt_mt64", 475, 1, 0, 0, 0},
    {"rchi2_kiss32", 476, 1, 0, 0, 0},
    {"rchi2_mt64", 477, 1, 0, 0, 0},
    {"__sys_kiss64", 497, 2, 0, 0, 0},
    {"runiformint", 498, 2, 0, 0, 0},
    {"runiformint_kiss32", 499, 2, 0, 0, 0},
    {"runiformint_mt64", 500, 2, 0, 0, 0},
    {"igaussianden", 568, 3, 0, 0, 0},
    {"igaussian", 569, 3, 0, 0, 0},
    {"igaussiantail", 570, 3, 0, 0, 0},
    {"invigaussian", 571, 3, 0, 0, 0},
    {"invigaussiantail", 572, 3, 0, 0, 0},
    {"lnigaussianden", 573, 3, 0, 0, 0},
    {"rigaussian", 574, 2, 0, 0, 0},
    {"rigaussian_kiss32", 575, 2, 0, 0, 0},
    {"rigaussian_mt64", 576, 2, 0, 0, 0},
    {"uniform", 501, 0, 0x80, 0, 0},
    {"uniform0", 20, 0, 0x80, 0, 0},
    {"_by", 184, 0, 0x80, 0, 0},
    {"_bylastcall", 185, 0, 0x80, 0, 0},
    {"_byindex", 186, 0, 0x80, 0, 0},
    {"_byn1", 300, 0, 0x80, 0, 0},
    {"_byn2", 301, 0, 0x80, 0, 0},
    {"runiform0", 20, 0, 0x80, 0, 0},
    {"length", 24, 1, 1, 0, 0},
    {"strlen", 24, 1, 1, 0, 0},
    {"real", 25, 1, 1, 0, 0},
    {"strpos", 27, 2, 1, 0, 0},
    {"index", 27, 2, 1, 0, 0},
    {"strrpos", 427, 2, 1, 0, 0},
    {"match", 182, 2, 1, 0, 0},
    {"strmatch", 182, 2, 1, 0, 0},
    {"regex", 245, 2, 1, 0, 0},
    {"regexm", 245, 2, 1, 0, 0},
    {"wordcount", 214, 1, 1, 0, 0},
    {"indexnot", 244, 2, 1, 0, 0},
    {"fmtwidth", 323, 1, 1, 0, 0},
    {"fileexists", 391, 1, 1, 0, 0},
    {"filereaderror", 392, 1, 1, 0, 0},
    {"_stristext", 566, 1, 1, 0, 0},
    {"_strisbinary", 567, 1, 1, 0, 0},
    {"lower", 30, 1, 1, 1, 0},
    {"upper", 31, 1, 1, 1, 0},
    {"proper", 242, 1, 1, 1, 0},
    {"strlower", 30, 1, 1, 1, 0},
    {"strupper", 31, 1, 1, 1, 0},
    {"strproper", 242, 1, 1, 1, 0},
    {"strtitle", 242, 1, 1, 1, 0},
    {"itrim", 252, 1, 1, 1, 0},
    {"ltrim", 32, 1, 1, 1, 0},
    {"rtrim", 33, 1, 1, 1, 0},
    {"trim", 34, 1, 1, 1, 0},
    {"stritrim", 252, 1, 1, 1, 0},
    {"strltrim", 32, 1, 1, 1, 0},
    {"strrtrim", 33, 1, 1, 1, 0},
    {"strtrim", 34, 1, 1, 1, 0},
    {"reverse", 175, 1, 1, 1, 0},
    {"strreverse", 175, 1, 1, 1, 0},
    {"regexr", 246, 3, 1, 1, 0},
    {"strsubdp", 251, 1, 1, 1, 0},
    {"soundex", 364, 1, 1, 1, 0},
    {"soundex_nara", 365, 1, 1, 1, 0},
    {"fileread", 388, 1, 1, 1, 0},
    {"regexs", 247, 1, 0, 1, 0},
    {"strserset", 195, 2, 0, 1, 0},
    {"char", 205, 1, 0, 1, 0},
    {"", 0, 0, 0, 0, 0},
};

// Functions of one matrix, given by name or by a string.
constexpr expr_func_rec MATARG_TABLE[] = {
    {"trace", 44, 1, 2, 0, 0},     {"det", 45, 1, 2, 0, 0},        {"rowsof", 47, 1, 2, 0, 0},
    {"colsof", 48, 1, 2, 0, 0},    {"diag0cnt", 52, 1, 2, 0, 0},   {"matmissing", 208, 1, 2, 0, 0},
    {"issym", 229, 1, 2, 0, 0},    {"issymmetric", 229, 1, 2, 0, 0}, {"", 0, 0, 0, 0, 0},
};

// {name, opcode, least count, most count, ...}: the count follows the opcode.
constexpr expr_func_rec VARIADIC_TABLE[] = {
    {"recode", OPF_RECODE, 3, 255, 0, 0}, {"irecode", OPF_IRECODE, 2, 255, 0, 0},
    {"max", OPF_MAX, 2, 255, 0, 0},       {"min", OPF_MIN, 2, 255, 0, 0},
    {"round", OPF_ROUND, 1, 2, 0, 0},     {"", 0, 0, 0, 0, 0},
};

// Names that meant other functions before version 7, up to their bound.
constexpr expr_func_rec OLDNAME_TABLE[] = {
    {"invchi", 104, 2, 0, 0, 600},
    {"invt", 17, 2, 0, 0, 600},
    {"", 0, 0, 0, 0, 0},
};

// Functions whose result is a matrix (in matrix expressions only).
constexpr expr_func_rec MATFUNC_TABLE[] = {
    {"I", 113, 1, 0, 2, 0},       {"J", 114, 3, 0, 2, 0},        {"matuniform", 115, 2, 0, 2, 0},
    {"syminv", 127, 1, 2, 2, 0},  {"invsym", 127, 1, 2, 2, 0},   {"corr", 128, 1, 2, 2, 0},
    {"diag", 129, 1, 2, 2, 0},    {"vecdiag", 130, 1, 2, 2, 0},  {"cholesky", 131, 1, 2, 2, 0},
    {"inv", 132, 1, 2, 2, 0},     {"vec", 207, 1, 2, 2, 0},      {"hadamard", 206, 2, 2, 2, 0},
    {"", 0, 0, 0, 0, 0},
};

const expr_func_rec* find_row(const expr_func_rec* table, const char* name)
{
    for (const expr_func_rec* r = table; r->opcode; ++r)
        if (strcmp(r->name, name) == 0) return r;
    return nullptr;
}

// ---- Special forms ----------------------------------------------------------------
//
// The rows whose arguments are typed one by one, whose opcode depends on the
// argument count or the version, or whose value is folded when the
// expression is compiled.
#define NUMS "nnnnnnnnnn"
constexpr expr_special_form SPECIAL[] = {
    {"cond", SF_COND, "", {}, 0, 0},
    {"string", SF_TYPED, "ns", {0, OPF_STRING, OPF_STRING}, 1, SFF_COUNT},
    {"strofreal", SF_TYPED, "ns", {0, OPF_STRING, OPF_STRING}, 1, SFF_COUNT},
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
    {"normalden", SF_TYPED, NUMS, {0, OP_NORMALDEN, 141, 218}, 0, 0},
    {"normd", SF_TYPED, NUMS, {0, OP_NORMALDEN, 141, 218}, 0, SFF_LT1000},
    {"normden", SF_TYPED, NUMS, {0, OP_NORMALDEN, 141, 218}, 0, SFF_LT1000},
    {"lnnormalden", SF_TYPED, NUMS, {0, 254, 255, 256}, 0, 0},
    {"lnormalden", SF_TYPED, NUMS, {0, 254, 255, 256}, 0, 0},
    {"lnnormald", SF_TYPED, NUMS, {0, 254, 255, 256}, 0, 0},
    {"lnormald", SF_TYPED, NUMS, {0, 254, 255, 256}, 0, 0},
    {"rnormal", SF_TYPED, NUMS, {333, 334, 335}, 0, 0},
    {"rnormal_kiss32", SF_TYPED, NUMS, {456, 457, 458}, 0, 0},
    {"rnormal_mt64", SF_TYPED, NUMS, {459, 460, 461}, 0, 0},
    {"date", SF_TYPED, "ssn", {0, 0, 308, 309}, 0, SFF_DATE_OLD},
    {"daily", SF_TYPED, "ssn", {0, 0, 308, 309}, 0, SFF_DATE_OLD},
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
    {"invnorm", SF_TYPED, "n", {0, OP_INVNORMAL}, 0, 0},
    {"filewrite", SF_TYPED, "ssn", {0, 0, 389, 390}, 0, 0},
    {"norm", SF_TYPED, "n", {0, OP_NORMAL}, 0, SFF_LT1000},
    {"lnfact", SF_TYPED, "n", {0, 106}, 0, SFF_LT1000},
    {"Binomial", SF_TYPED, "nnn", {0, 0, 0, 260}, 0, SFF_LE1000},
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

bool row_applies(const expr_special_form& f)
{
    if ((f.flags & SFF_LT1000) && set_version >= 1000) return false;
    if ((f.flags & SFF_LE1000) && set_version > 1000) return false;
    return true;
}

bool compile_special(const char* name, const char* call_b, const char* call_e)
{
    for (const expr_special_form& f : SPECIAL) {
        if (strcmp(f.name, name) != 0 || !row_applies(f)) continue;
        switch (f.kind) {
        case SF_TYPED: expr_fn_typed(f, call_b, call_e); break;
        case SF_COND: expr_fn_cond(call_b, call_e); break;
        case SF_SUM: expr_fn_sum(call_b, call_e); break;
        case SF_SCALAR: expr_fn_names_as(false, call_b, call_e); break;
        case SF_VARIABLE: expr_fn_names_as(true, call_b, call_e); break;
        case SF_RESULT: expr_fn_result(f.result, call_b, call_e); break;
        case SF_CALLER: expr_fn_caller(call_b, call_e); break;
        case SF_HASEPROP: expr_fn_has_eprop(call_b, call_e); break;
        case SF_MISSING: expr_fn_missing(call_b, call_e); break;
        case SF_LITERAL: expr_fn_date_literal(name, f.types[0], call_b, call_e); break;
        case SF_TIN: expr_fn_tin(f.result != 0, call_b, call_e); break;
        case SF_INRANGE: expr_fn_inrange(call_b, call_e); break;
        case SF_INLIST: expr_fn_inlist(call_b, call_e); break;
        case SF_CONST: expr_fn_constant(name, call_b, call_e); break;
        case SF_C: expr_fn_c(call_b, call_e); break;
        }
        return true;
    }
    return false;
}

// ---- Lookup order -------------------------------------------------------------------

// The main table, the old names of the versions that had them, the
// variadic and matrix-argument tables, the matrix functions (in matrix
// expressions only), and last the special forms.
void function_call(const char* name, const char* call_b, const char* call_e)
{
    if (expr_match(call_b, call_e) != call_e - 1) {
        if (strcmp(name, "c") == 0) {
            out_error(("c(" + expr_call_text(call_b, call_e) + ") undefined\n").c_str());
            expr_abort(133);
        }
        expr_abort_std(198);
    }
    if (const expr_func_rec* r = find_row(MAIN_TABLE, name)) return expr_fn_main_row(*r, call_b, call_e);
    if (const expr_func_rec* r = find_row(OLDNAME_TABLE, name)) {
        if (set_version < 700 && set_version <= r->maxversion) return expr_fn_main_row(*r, call_b, call_e);
    }
    if (const expr_func_rec* r = find_row(VARIADIC_TABLE, name)) return expr_fn_variadic(*r, call_b, call_e);
    if (const expr_func_rec* r = find_row(MATARG_TABLE, name)) return expr_fn_matarg(*r, call_b, call_e);
    if (expr_cs.matrix_mode) {
        if (const expr_func_rec* r = find_row(MATFUNC_TABLE, name)) return expr_fn_matfunc(*r, call_b, call_e);
        if (strcmp(name, "sweep") == 0) return expr_fn_sweep(call_b, call_e);
        if (strcmp(name, "nullmat") == 0) return expr_fn_matrix_by_name(call_b, call_e, false);
        if (strcmp(name, "get") == 0) return expr_fn_matrix_by_name(call_b, call_e, true);
    }
    if (compile_special(name, call_b, call_e)) return;
    out_error((std::string("unknown function ") + name + "()\n").c_str());
    expr_abort(133);
}

}  // namespace

// A function whose kernel this build does not have yet is refused as
// unknown rather than compiled into a program that would give a wrong value.
void expr_function(const char* name, const char* call_b, const char* call_e)
{
    const int before = expr_cs.unrunnable;
    function_call(name, call_b, call_e);
    if (expr_cs.unrunnable != before) {
        out_error(("unknown function " + std::string(name) + "()\n").c_str());
        expr_abort(133);
    }
}
