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
    {"trunc", OP_TRUNC, 1, 0, 0, 0},
    {"int", OP_TRUNC, 1, 0, 0, 0},
    {"float", OP_FLOAT, 1, 0, 0, 0},
    {"mod", OP_MOD, 2, 0, 0, 0},
    {"group", OP_GROUP, 1, 0, 0, 0},
    {"normal", OP_NORMAL, 1, 0, 0, 0},
    {"normprob", OP_NORMAL, 1, 0, 0, 0},
    {"lnnormal", OP_LNNORMAL, 1, 0, 0, 0},
    {"lnormal", OP_LNNORMAL, 1, 0, 0, 0},
    {"invnormal", OP_INVNORMAL, 1, 0, 0, 0},
    {"tprob", OP_TPROB, 2, 0, 0, 0},
    {"fprob", OP_FPROB, 3, 0, 0, 0},
    {"invfprob", OP_INVFPROB, 3, 0, 0, 0},
    {"Ftail", OP_FPROB, 3, 0, 0, 0},
    {"F", OP_F, 3, 0, 0, 0},
    {"_Ftail_old", OP_FTAIL_OLD, 3, 0, 0, 0},
    {"_F_old", OP_F_OLD, 3, 0, 0, 0},
    {"invFtail", OP_INVFPROB, 3, 0, 0, 0},
    {"invF", OP_INVF, 3, 0, 0, 0},
    {"_invFtail_old", OP_INVFTAIL_OLD, 3, 0, 0, 0},
    {"_invF_old", OP_INVF_OLD, 3, 0, 0, 0},
    {"chi2", OP_CHI2, 2, 0, 0, 0},
    {"chi2den", OP_CHI2DEN, 2, 0, 0, 0},
    {"_chi2_old", OP_CHI2_OLD, 2, 0, 0, 0},
    {"chi2tail", OP_CHI2TAIL, 2, 0, 0, 0},
    {"_chi2tail_old", OP_CHI2TAIL_OLD, 2, 0, 0, 0},
    {"invchi2", OP_INVCHI2, 2, 0, 0, 0},
    {"_invchi2_old", OP_INVCHI2_OLD, 2, 0, 0, 0},
    {"invchi2tail", OP_INVCHI2TAIL, 2, 0, 0, 0},
    {"_invchi2tail_old", OP_INVCHI2TAIL_OLD, 2, 0, 0, 0},
    {"chiprob", OP_CHI2TAIL_OLD, 2, 0, 0, 0},
    {"nchi", OP_NCHI, 3, 0, 0, 0},
    {"nchi2", OP_NCHI, 3, 0, 0, 0},
    {"invnchi", OP_INVNCHI, 3, 0, 0, 0},
    {"invnchi2", OP_INVNCHI, 3, 0, 0, 0},
    {"_invnchi2_old", OP_INVNCHI2_OLD, 3, 0, 0, 0},
    {"npnchi", OP_NPNCHI, 3, 0, 0, 0},
    {"npnchi2", OP_NPNCHI2, 3, 0, 0, 0},
    {"_npnchi2_old", OP_NPNCHI, 3, 0, 0, 0},
    {"binomialtail", OP_BINOMIALTAIL, 3, 0, 0, 0},
    {"binomial", OP_BINOMIAL, 3, 0, 0, 0},
    {"_Binomial_old", OP_BINOMIAL_OLD, 3, 0, 0, 0},
    {"invbinomial", OP_INVBINOMIAL, 3, 0, 0, 0},
    {"invbinomialtail", OP_INVBINOMIALTAIL, 3, 0, 0, 0},
    {"_invbinomial_old", OP_INVBINOMIAL_OLD, 3, 0, 0, 0},
    {"binorm", OP_BINORM, 3, 0, 0, 0},
    {"binormal", OP_BINORM, 3, 0, 0, 0},
    {"comb", OP_COMB, 2, 0, 0, 0},
    {"_gammap_old", OP_GAMMAP_OLD, 2, 0, 0, 0},
    {"gammap", OP_GAMMAP, 2, 0, 0, 0},
    {"gammaptail", OP_GAMMAPTAIL, 2, 0, 0, 0},
    {"dgammapda", OP_DGAMMAPDA, 2, 0, 0, 0},
    {"dgammapdx", OP_DGAMMAPDX, 2, 0, 0, 0},
    {"dgammapdada", OP_DGAMMAPDADA, 2, 0, 0, 0},
    {"dgammapdadx", OP_DGAMMAPDADX, 2, 0, 0, 0},
    {"dgammapdxdx", OP_DGAMMAPDXDX, 2, 0, 0, 0},
    {"_invgammap_old", OP_INVGAMMAP_OLD, 2, 0, 0, 0},
    {"invgammap", OP_INVGAMMAP, 2, 0, 0, 0},
    {"invgammaptail", OP_INVGAMMAPTAIL, 2, 0, 0, 0},
    {"ibeta", OP_IBETA, 3, 0, 0, 0},
    {"_ibeta_old", OP_IBETA_OLD, 3, 0, 0, 0},
    {"ibetatail", OP_IBETATAIL, 3, 0, 0, 0},
    {"atan", OP_ATAN, 1, 0, 0, 0},
    {"atan2", OP_ATAN2, 2, 0, 0, 0},
    {"sin", OP_SIN, 1, 0, 0, 0},
    {"cos", OP_COS, 1, 0, 0, 0},
    {"sign", OP_SIGN, 1, 0, 0, 0},
    {"_result", OP_RESULT, 1, 0, 0, 0},
    {"lngamma", OP_LNGAMMA, 1, 0, 0, 0},
    {"_lnbk", OP_LNBK, 2, 0, 0, 0},
    {"_dibk", OP_DIBK, 2, 0, 0, 0},
    {"_tribk", OP_TRIBK, 2, 0, 0, 0},
    {"_hyp2f1", OP_HYP2F1, 1, 0, 0, 0},
    {"ln", OP_LOG, 1, 0, 0, 0},
    {"log10", OP_LOG10, 1, 0, 0, 0},
    {"reldif", OP_RELDIF, 2, 0, 0, 0},
    {"dow", OP_DOW, 1, 0, 0, 0},
    {"day", OP_DAY, 1, 0, 0, 0},
    {"month", OP_MONTH, 1, 0, 0, 0},
    {"year", OP_YEAR, 1, 0, 0, 0},
    {"yofd", OP_YEAR, 1, 0, 0, 0},
    {"lnfactorial", OP_LNFACTORIAL, 1, 0, 0, 0},
    {"tan", OP_TAN, 1, 0, 0, 0},
    {"asin", OP_ASIN, 1, 0, 0, 0},
    {"acos", OP_ACOS, 1, 0, 0, 0},
    {"digamma", OP_DIGAMMA, 1, 0, 0, 0},
    {"trigamma", OP_TRIGAMMA, 1, 0, 0, 0},
    {"mdy", OP_MDY, 3, 0, 0, 0},
    {"autocode", OP_AUTOCODE, 4, 0, 0, 0},
    {"replay", OP_REPLAY, 0, 0, 0, 0},
    {"dofy", OP_DOFY, 1, 0, 0, 0},
    {"dofh", OP_DOFH, 1, 0, 0, 0},
    {"dofq", OP_DOFQ, 1, 0, 0, 0},
    {"dofm", OP_DOFM, 1, 0, 0, 0},
    {"dofw", OP_DOFW, 1, 0, 0, 0},
    {"dofd", OP_DOFD, 1, 0, 0, 0},
    {"hofd", OP_HOFD, 1, 0, 0, 0},
    {"qofd", OP_QOFD, 1, 0, 0, 0},
    {"mofd", OP_MOFD, 1, 0, 0, 0},
    {"wofd", OP_WOFD, 1, 0, 0, 0},
    {"halfyear", OP_HALFYEAR, 1, 0, 0, 0},
    {"quarter", OP_QUARTER, 1, 0, 0, 0},
    {"week", OP_WEEK, 1, 0, 0, 0},
    {"doy", OP_DOY, 1, 0, 0, 0},
    {"yw", OP_YW, 2, 0, 0, 0},
    {"ym", OP_YM, 2, 0, 0, 0},
    {"yq", OP_YQ, 2, 0, 0, 0},
    {"yh", OP_YH, 2, 0, 0, 0},
    {"_Eabsk", OP_EABSK, 3, 0, 0, 0},
    {"ttail", OP_TTAIL, 2, 0, 0, 0},
    {"_ttail_old", OP_TTAIL_OLD, 2, 0, 0, 0},
    {"invttail", OP_INVTTAIL, 2, 0, 0, 0},
    {"_invttail_old", OP_INVTTAIL_OLD, 2, 0, 0, 0},
    {"serset", OP_SERSET, 2, 0, 0, 0},
    {"floor", OP_FLOOR, 1, 0, 0, 0},
    {"ceil", OP_CEIL, 1, 0, 0, 0},
    {"clip", OP_CLIP, 3, 0, 0, 0},
    {"chop", OP_CHOP, 2, 0, 0, 0},
    {"gammaden", OP_GAMMADEN, 4, 0, 0, 0},
    {"betaden", OP_BETADEN, 3, 0, 0, 0},
    {"invibeta", OP_INVIBETA, 3, 0, 0, 0},
    {"_invibeta_old", OP_INVIBETA_OLD, 3, 0, 0, 0},
    {"invibetatail", OP_INVIBETATAIL, 3, 0, 0, 0},
    {"Fden", OP_FDEN, 3, 0, 0, 0},
    {"nbetaden", OP_NBETADEN, 4, 0, 0, 0},
    {"nibeta", OP_NIBETA, 4, 0, 0, 0},
    {"invnibeta", OP_INVNIBETA, 4, 0, 0, 0},
    {"_invnibeta_old", OP_INVNIBETA_OLD, 4, 0, 0, 0},
    {"nFden", OP_NFDEN, 4, 0, 0, 0},
    {"nFtail", OP_NFTAIL, 4, 0, 0, 0},
    {"invnFtail", OP_INVNFTAIL, 4, 0, 0, 0},
    {"_invnFtail_old", OP_INVNFTAIL_OLD, 4, 0, 0, 0},
    {"logit", OP_LOGIT, 1, 0, 0, 0},
    {"invlogit", OP_INVLOGIT, 1, 0, 0, 0},
    {"cloglog", OP_CLOGLOG, 1, 0, 0, 0},
    {"invcloglog", OP_INVCLOGLOG, 1, 0, 0, 0},
    {"tanh", OP_TANH, 1, 0, 0, 0},
    {"atanh", OP_ATANH, 1, 0, 0, 0},
    {"tden", OP_TDEN, 2, 0, 0, 0},
    {"E1overkBin", OP_E1OVERKBIN, 3, 0, 0, 0},
    {"E1overkHyp", OP_E1OVERKHYP, 3, 0, 0, 0},
    {"Cofc", OP_CCOFC, 1, 0, 0, 0},
    {"cofC", OP_COFCC, 1, 0, 0, 0},
    {"hours", OP_HOURS, 1, 0, 0, 0},
    {"minutes", OP_MINUTES, 1, 0, 0, 0},
    {"seconds", OP_SECONDS, 1, 0, 0, 0},
    {"hh", OP_HH, 1, 0, 0, 0},
    {"mm", OP_MM, 1, 0, 0, 0},
    {"ss", OP_SS, 1, 0, 0, 0},
    {"hhC", OP_HHC, 1, 0, 0, 0},
    {"mmC", OP_MMC, 1, 0, 0, 0},
    {"ssC", OP_SSC, 1, 0, 0, 0},
    {"dofc", OP_DOFC, 1, 0, 0, 0},
    {"dofC", OP_DOFCC, 1, 0, 0, 0},
    {"cofd", OP_COFD, 1, 0, 0, 0},
    {"Cofd", OP_CCOFD, 1, 0, 0, 0},
    {"dhms", OP_DHMS, 4, 0, 0, 0},
    {"Cdhms", OP_CDHMS, 4, 0, 0, 0},
    {"mdyhms", OP_MDYHMS, 6, 0, 0, 0},
    {"Cmdyhms", OP_CMDYHMS, 6, 0, 0, 0},
    {"msofhours", OP_MSOFHOURS, 1, 0, 0, 0},
    {"msofminutes", OP_MSOFMINUTES, 1, 0, 0, 0},
    {"msofseconds", OP_MSOFSECONDS, 1, 0, 0, 0},
    {"hms", OP_HMS, 3, 0, 0, 0},
    {"Chms", OP_CHMS, 3, 0, 0, 0},
    {"rbeta", OP_RBETA, 2, 0, 0, 0},
    {"rgamma", OP_RGAMMA, 2, 0, 0, 0},
    {"rpoisson", OP_RPOISSON, 1, 0, 0, 0},
    {"rbinomial", OP_RBINOMIAL, 2, 0, 0, 0},
    {"rhypergeometric", OP_RHYPERGEOMETRIC, 3, 0, 0, 0},
    {"rnbinomial", OP_RNBINOMIAL, 2, 0, 0, 0},
    {"poisson", OP_POISSON, 2, 0, 0, 0},
    {"poissontail", OP_POISSONTAIL, 2, 0, 0, 0},
    {"poissonp", OP_POISSONP, 2, 0, 0, 0},
    {"invpoisson", OP_INVPOISSON, 2, 0, 0, 0},
    {"invpoissontail", OP_INVPOISSONTAIL, 2, 0, 0, 0},
    {"binomialp", OP_BINOMIALP, 3, 0, 0, 0},
    {"nbinomial", OP_NBINOMIAL, 3, 0, 0, 0},
    {"nbinomialtail", OP_NBINOMIALTAIL, 3, 0, 0, 0},
    {"nbinomialp", OP_NBINOMIALP, 3, 0, 0, 0},
    {"invnbinomial", OP_INVNBINOMIAL, 3, 0, 0, 0},
    {"invnbinomialtail", OP_INVNBINOMIALTAIL, 3, 0, 0, 0},
    {"hypergeometric", OP_HYPERGEOMETRIC, 4, 0, 0, 0},
    {"hypergeometricp", OP_HYPERGEOMETRICP, 4, 0, 0, 0},
    {"rt", OP_RT, 1, 0, 0, 0},
    {"rchi2", OP_RCHI2, 1, 0, 0, 0},
    {"sinh", OP_SINH, 1, 0, 0, 0},
    {"asinh", OP_ASINH, 1, 0, 0, 0},
    {"cosh", OP_COSH, 1, 0, 0, 0},
    {"acosh", OP_ACOSH, 1, 0, 0, 0},
    {"srangeprob", OP_SRANGEPROB, 4, 0, 0, 0},
    {"invsrangeprob", OP_INVSRANGEPROB, 4, 0, 0, 0},
    {"tukeyprob", OP_TUKEYPROB, 3, 0, 0, 0},
    {"invtukeyprob", OP_INVTUKEYPROB, 3, 0, 0, 0},
    {"dunnettprob", OP_DUNNETTPROB, 3, 0, 0, 0},
    {"invdunnettprob", OP_INVDUNNETTPROB, 3, 0, 0, 0},
    {"nt", OP_NT, 3, 0, 0, 0},
    {"npnt", OP_NPNT, 3, 0, 0, 0},
    {"nttail", OP_NTTAIL, 3, 0, 0, 0},
    {"invnttail", OP_INVNTTAIL, 3, 0, 0, 0},
    {"t", OP_T, 2, 0, 0, 0},
    {"invt", OP_INVT, 2, 0, 0, 0},
    {"ntden", OP_NTDEN, 3, 0, 0, 0},
    {"nF", OP_NF, 4, 0, 0, 0},
    {"npnF", OP_NPNF, 4, 0, 0, 0},
    {"invokememoryerror", OP_INVOKEMEMERR, 0, 0, 0, 0},
    {"nchi2den", OP_NCHI2DEN, 3, 0, 0, 0},
    {"nchi2tail", OP_NCHI2TAIL, 3, 0, 0, 0},
    {"invnchi2tail", OP_INVNCHI2TAIL, 3, 0, 0, 0},
    {"invnt", OP_INVNT, 3, 0, 0, 0},
    {"invnF", OP_INVNF, 4, 0, 0, 0},
    {"lnigammaden", OP_LNIGAMMADEN, 3, 0, 0, 0},
    {"__sys_rndobs", OP_SYS_RNDOBS, 2, 0, 0, 0},
    {"rbeta_kiss32", OP_RBETA_KISS32, 2, 0, 0, 0},
    {"rbeta_mt64", OP_RBETA_MT64, 2, 0, 0, 0},
    {"rbinomial_kiss32", OP_RBINOMIAL_KISS32, 2, 0, 0, 0},
    {"rbinomial_mt64", OP_RBINOMIAL_MT64, 2, 0, 0, 0},
    {"rgamma_kiss32", OP_RGAMMA_KISS32, 2, 0, 0, 0},
    {"rgamma_mt64", OP_RGAMMA_MT64, 2, 0, 0, 0},
    {"rhypergeometric_kiss32", OP_RHYPERGEOMETRIC_KISS32, 3, 0, 0, 0},
    {"rhypergeometric_mt64", OP_RHYPERGEOMETRIC_MT64, 3, 0, 0, 0},
    {"rnbinomial_kiss32", OP_RNBINOMIAL_KISS32, 2, 0, 0, 0},
    {"rnbinomial_mt64", OP_RNBINOMIAL_MT64, 2, 0, 0, 0},
    {"rpoisson_kiss32", OP_RPOISSON_KISS32, 1, 0, 0, 0},
    {"rpoisson_mt64", OP_RPOISSON_MT64, 1, 0, 0, 0},
    {"rt_kiss32", OP_RT_KISS32, 1, 0, 0, 0},
    {"rt_mt64", OP_RT_MT64, 1, 0, 0, 0},
    {"rchi2_kiss32", OP_RCHI2_KISS32, 1, 0, 0, 0},
    {"rchi2_mt64", OP_RCHI2_MT64, 1, 0, 0, 0},
    {"__sys_kiss64", OP_SYS_KISS64, 2, 0, 0, 0},
    {"runiformint", OP_RUNIFORMINT, 2, 0, 0, 0},
    {"runiformint_kiss32", OP_RUNIFORMINT_KISS32, 2, 0, 0, 0},
    {"runiformint_mt64", OP_RUNIFORMINT_MT64, 2, 0, 0, 0},
    {"igaussianden", OP_IGAUSSIANDEN, 3, 0, 0, 0},
    {"igaussian", OP_IGAUSSIAN, 3, 0, 0, 0},
    {"igaussiantail", OP_IGAUSSIANTAIL, 3, 0, 0, 0},
    {"invigaussian", OP_INVIGAUSSIAN, 3, 0, 0, 0},
    {"invigaussiantail", OP_INVIGAUSSIANTAIL, 3, 0, 0, 0},
    {"lnigaussianden", OP_LNIGAUSSIANDEN, 3, 0, 0, 0},
    {"rigaussian", OP_RIGAUSSIAN, 2, 0, 0, 0},
    {"rigaussian_kiss32", OP_RIGAUSSIAN_KISS32, 2, 0, 0, 0},
    {"rigaussian_mt64", OP_RIGAUSSIAN_MT64, 2, 0, 0, 0},
    {"uniform", OP_RUNIFORM_0, 0, 0x80, 0, 0},
    {"uniform0", OP_UNIFORM0, 0, 0x80, 0, 0},
    {"_by", OP_BY, 0, 0x80, 0, 0},
    {"_bylastcall", OP_BYLASTCALL, 0, 0x80, 0, 0},
    {"_byindex", OP_BYINDEX, 0, 0x80, 0, 0},
    {"_byn1", OP_BYN1, 0, 0x80, 0, 0},
    {"_byn2", OP_BYN2, 0, 0x80, 0, 0},
    {"runiform0", OP_UNIFORM0, 0, 0x80, 0, 0},
    {"length", OP_LENGTH, 1, 1, 0, 0},
    {"strlen", OP_LENGTH, 1, 1, 0, 0},
    {"real", OP_REAL, 1, 1, 0, 0},
    {"strpos", OP_STRPOS, 2, 1, 0, 0},
    {"index", OP_STRPOS, 2, 1, 0, 0},
    {"strrpos", OP_STRRPOS, 2, 1, 0, 0},
    {"match", OP_STRMATCH, 2, 1, 0, 0},
    {"strmatch", OP_STRMATCH, 2, 1, 0, 0},
    {"regex", OP_REGEXM, 2, 1, 0, 0},
    {"regexm", OP_REGEXM, 2, 1, 0, 0},
    {"wordcount", OP_WORDCOUNT, 1, 1, 0, 0},
    {"indexnot", OP_INDEXNOT, 2, 1, 0, 0},
    {"fmtwidth", OP_FMTWIDTH, 1, 1, 0, 0},
    {"fileexists", OP_FILEEXISTS, 1, 1, 0, 0},
    {"filereaderror", OP_FILEREADERROR, 1, 1, 0, 0},
    {"_stristext", OP_STRISTEXT, 1, 1, 0, 0},
    {"_strisbinary", OP_STRISBINARY, 1, 1, 0, 0},
    {"lower", OP_LOWER, 1, 1, 1, 0},
    {"upper", OP_UPPER, 1, 1, 1, 0},
    {"proper", OP_PROPER, 1, 1, 1, 0},
    {"strlower", OP_LOWER, 1, 1, 1, 0},
    {"strupper", OP_UPPER, 1, 1, 1, 0},
    {"strproper", OP_PROPER, 1, 1, 1, 0},
    {"strtitle", OP_PROPER, 1, 1, 1, 0},
    {"itrim", OP_ITRIM, 1, 1, 1, 0},
    {"ltrim", OP_LTRIM, 1, 1, 1, 0},
    {"rtrim", OP_RTRIM, 1, 1, 1, 0},
    {"trim", OP_TRIM, 1, 1, 1, 0},
    {"stritrim", OP_ITRIM, 1, 1, 1, 0},
    {"strltrim", OP_LTRIM, 1, 1, 1, 0},
    {"strrtrim", OP_RTRIM, 1, 1, 1, 0},
    {"strtrim", OP_TRIM, 1, 1, 1, 0},
    {"reverse", OP_REVERSE, 1, 1, 1, 0},
    {"strreverse", OP_REVERSE, 1, 1, 1, 0},
    {"regexr", OP_REGEXR, 3, 1, 1, 0},
    {"strsubdp", OP_STRSUBDP, 1, 1, 1, 0},
    {"soundex", OP_SOUNDEX, 1, 1, 1, 0},
    {"soundex_nara", OP_SOUNDEX_NARA, 1, 1, 1, 0},
    {"fileread", OP_FILEREAD, 1, 1, 1, 0},
    {"regexs", OP_REGEXS, 1, 0, 1, 0},
    {"strserset", OP_STRSERSET, 2, 0, 1, 0},
    {"char", OP_CHAR, 1, 0, 1, 0},
    {"", 0, 0, 0, 0, 0},
};

// Functions of one matrix, given by name or by a string.
constexpr expr_func_rec MATARG_TABLE[] = {
    {"trace", OP_MAT_TRACE, 1, 2, 0, 0},     {"det", OP_MAT_DET, 1, 2, 0, 0},        {"rowsof", OP_MAT_ROWSOF, 1, 2, 0, 0},
    {"colsof", OP_MAT_COLSOF, 1, 2, 0, 0},    {"diag0cnt", OP_MAT_DIAG0CNT, 1, 2, 0, 0},   {"matmissing", OP_MAT_MATMISSING, 1, 2, 0, 0},
    {"issym", OP_MAT_ISSYM, 1, 2, 0, 0},    {"issymmetric", OP_MAT_ISSYM, 1, 2, 0, 0}, {"", 0, 0, 0, 0, 0},
};

// {name, opcode, least count, most count, ...}: the count follows the opcode.
constexpr expr_func_rec VARIADIC_TABLE[] = {
    {"recode", OP_RECODE, 3, 255, 0, 0}, {"irecode", OP_IRECODE, 2, 255, 0, 0},
    {"max", OP_MAX, 2, 255, 0, 0},       {"min", OP_MIN, 2, 255, 0, 0},
    {"round", OP_ROUND, 1, 2, 0, 0},     {"", 0, 0, 0, 0, 0},
};

// Names that meant other functions before version 7, up to their bound.
constexpr expr_func_rec OLDNAME_TABLE[] = {
    {"invchi", OP_INVCHI, 2, 0, 0, 600},
    {"invt", OP_INVT_OLD, 2, 0, 0, 600},
    {"", 0, 0, 0, 0, 0},
};

// Functions whose result is a matrix (in matrix expressions only).
constexpr expr_func_rec MATFUNC_TABLE[] = {
    {"I", OP_MAT_IDENTITY, 1, 0, 2, 0},       {"J", OP_MAT_CONSTANT, 3, 0, 2, 0},        {"matuniform", OP_MAT_UNIFORM, 2, 0, 2, 0},
    {"syminv", OP_MAT_INVSYM, 1, 2, 2, 0},  {"invsym", OP_MAT_INVSYM, 1, 2, 2, 0},   {"corr", OP_MAT_CORR, 1, 2, 2, 0},
    {"diag", OP_MAT_DIAG, 1, 2, 2, 0},    {"vecdiag", OP_MAT_VECDIAG, 1, 2, 2, 0},  {"cholesky", OP_MAT_CHOLESKY, 1, 2, 2, 0},
    {"inv", OP_MAT_INV, 1, 2, 2, 0},     {"vec", OP_MAT_VEC, 1, 2, 2, 0},      {"hadamard", OP_MAT_HADAMARD, 2, 2, 2, 0},
    {"", 0, 0, 0, 0, 0},
};

// Finds a name in one of the plain tables by a linear scan and returns the first row that matches,
// or null when the table does not have the name. The pointer goes straight into a table with
// static storage, so it stays valid and nobody has to free it. A null result is how function_call
// knows to go on to its next table.
const expr_func_rec* find_row(const expr_func_rec* table, const char* name)
{
    // The end of a table is the row with opcode 0, and no length is passed in. A table given to
    // this function must therefore close with such a row, or the scan would run past the array. A
    // row with opcode 0 placed earlier would hide the rows after it. The closing row is not
    // compared, so an empty name matches nothing.
    for (const expr_func_rec* r = table; r->opcode; ++r)
        if (strcmp(r->name, name) == 0) return r;
    // Not an error by itself: the name may still be in a table that is tried later, and
    // function_call reports an unknown name only after the last one.
    return nullptr;
}

// ---- Special forms ----------------------------------------------------------------
//
// The rows whose arguments are typed one by one, whose opcode depends on the
// argument count or the version, or whose value is folded when the
// expression is compiled.
#define NUMS "nnnnnnnnnn"
// Each row holds a name, a handler kind, one type letter per argument, opcodes placed by argument
// count, a result field and flags. "substr" has the letters "snn" and its opcode at index 3, for
// three arguments; "runiform" has opcodes at 0 and 2 and a zero at 1, a count with no opcode.
// Entries left out of a list are zero. The result field depends on the kind: for typed rows 1
// marks a string value, for SF_RESULT it selects the result set, and for SF_TIN it tells "twithin"
// from "tin".
constexpr expr_special_form SPECIAL[] = {
    {"cond", SF_COND, "", {}, 0, 0},
    {"string", SF_TYPED, "ns", {0, OP_STRING, OP_STRING}, 1, SFF_COUNT},
    {"strofreal", SF_TYPED, "ns", {0, OP_STRING, OP_STRING}, 1, SFF_COUNT},
    {"substr", SF_TYPED, "snn", {0, 0, 0, OP_SUBSTR}, 1, 0},
    {"udstrlen", SF_TYPED, "s", {0, OP_UDSTRLEN}, 0, 0},
    {"udsubstr", SF_TYPED, "snn", {0, 0, 0, OP_UDSUBSTR}, 1, 0},
    {"stringleftcol", SF_TYPED, "sn", {0, 0, OP_STRINGLEFTCOL}, 1, 0},
    {"stringrightcol", SF_TYPED, "sn", {0, 0, OP_STRINGRIGHTCOL}, 1, 0},
    {"ustrleft", SF_TYPED, "sn", {0, 0, OP_USTRLEFT}, 1, 0},
    {"ustrright", SF_TYPED, "sn", {0, 0, OP_USTRRIGHT}, 1, 0},
    {"stringcharidxofcol", SF_TYPED, "sn", {0, 0, OP_STRINGCHARIDXOFCOL}, 0, 0},
    {"ustrfrom", SF_TYPED, "ssn", {0, 0, 0, OP_USTRFROM}, 1, 0},
    {"ustrto", SF_TYPED, "ssn", {0, 0, 0, OP_USTRTO}, 1, 0},
    {"strtoname", SF_TYPED, "sn", {0, OP_STRTONAME_1, OP_STRTONAME_2}, 1, 0},
    {"word", SF_TYPED, "sn", {0, 0, OP_WORD}, 1, 0},
    {"bofd", SF_TYPED, "sn", {0, 0, OP_BOFD}, 0, 0},
    {"dofb", SF_TYPED, "ns", {0, 0, OP_DOFB}, 0, 0},
    {"abbrev", SF_TYPED, "sn", {0, 0, OP_ABBREV}, 1, 0},
    {"rownumb", SF_TYPED, "ms", {0, 0, OP_MAT_ROWNUMB}, 0, 0},
    {"colnumb", SF_TYPED, "ms", {0, 0, OP_MAT_COLNUMB}, 0, 0},
    {"el", SF_TYPED, "mnn", {0, 0, 0, OP_MAT_EL}, 0, 0},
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
    {"normalden", SF_TYPED, NUMS, {0, OP_NORMALDEN, OP_NORMALDEN_2, OP_NORMALDEN_3}, 0, 0},
    {"normd", SF_TYPED, NUMS, {0, OP_NORMALDEN, OP_NORMALDEN_2, OP_NORMALDEN_3}, 0, SFF_LT1000},
    {"normden", SF_TYPED, NUMS, {0, OP_NORMALDEN, OP_NORMALDEN_2, OP_NORMALDEN_3}, 0, SFF_LT1000},
    {"lnnormalden", SF_TYPED, NUMS, {0, OP_LNNORMALDEN_1, OP_LNNORMALDEN_2, OP_LNNORMALDEN_3}, 0, 0},
    {"lnormalden", SF_TYPED, NUMS, {0, OP_LNNORMALDEN_1, OP_LNNORMALDEN_2, OP_LNNORMALDEN_3}, 0, 0},
    {"lnnormald", SF_TYPED, NUMS, {0, OP_LNNORMALDEN_1, OP_LNNORMALDEN_2, OP_LNNORMALDEN_3}, 0, 0},
    {"lnormald", SF_TYPED, NUMS, {0, OP_LNNORMALDEN_1, OP_LNNORMALDEN_2, OP_LNNORMALDEN_3}, 0, 0},
    {"rnormal", SF_TYPED, NUMS, {OP_RNORMAL_0, OP_RNORMAL_1, OP_RNORMAL_2}, 0, 0},
    {"rnormal_kiss32", SF_TYPED, NUMS, {OP_RNORMAL_KISS32_0, OP_RNORMAL_KISS32_1, OP_RNORMAL_KISS32_2}, 0, 0},
    {"rnormal_mt64", SF_TYPED, NUMS, {OP_RNORMAL_MT64_0, OP_RNORMAL_MT64_1, OP_RNORMAL_MT64_2}, 0, 0},
    {"date", SF_TYPED, "ssn", {0, 0, OP_DATE_2, OP_DATE_3}, 0, SFF_DATE_OLD},
    {"daily", SF_TYPED, "ssn", {0, 0, OP_DATE_2, OP_DATE_3}, 0, SFF_DATE_OLD},
    {"clock", SF_TYPED, "ssn", {0, 0, OP_CLOCK_2, OP_CLOCK_3}, 0, 0},
    {"Clock", SF_TYPED, "ssn", {0, 0, OP_CCLOCK_2, OP_CCLOCK_3}, 0, 0},
    {"yearly", SF_TYPED, "ssn", {0, 0, OP_YEARLY_2, OP_YEARLY_3}, 0, 0},
    {"halfyearly", SF_TYPED, "ssn", {0, 0, OP_HALFYEARLY_2, OP_HALFYEARLY_3}, 0, 0},
    {"quarterly", SF_TYPED, "ssn", {0, 0, OP_QUARTERLY_2, OP_QUARTERLY_3}, 0, 0},
    {"monthly", SF_TYPED, "ssn", {0, 0, OP_MONTHLY_2, OP_MONTHLY_3}, 0, 0},
    {"weekly", SF_TYPED, "ssn", {0, 0, OP_WEEKLY_2, OP_WEEKLY_3}, 0, 0},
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
    {"subinstr", SF_TYPED, "sssn", {0, 0, 0, 0, OP_SUBINSTR}, 1, 0},
    {"subinword", SF_TYPED, "sssn", {0, 0, 0, 0, OP_SUBINWORD}, 1, 0},
    {"inrange", SF_INRANGE, "", {}, 0, 0},
    {"inlist", SF_INLIST, "", {}, 0, 0},
    {"plural", SF_TYPED, "nss", {0, 0, OP_PLURAL_2, OP_PLURAL_3}, 1, 0},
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
    {"mreldif", SF_TYPED, "mm", {0, 0, OP_MAT_MRELDIF}, 0, 0},
    {"invnorm", SF_TYPED, "n", {0, OP_INVNORMAL}, 0, 0},
    {"filewrite", SF_TYPED, "ssn", {0, 0, OP_FILEWRITE_2, OP_FILEWRITE_3}, 0, 0},
    {"norm", SF_TYPED, "n", {0, OP_NORMAL}, 0, SFF_LT1000},
    {"lnfact", SF_TYPED, "n", {0, OP_LNFACTORIAL}, 0, SFF_LT1000},
    {"Binomial", SF_TYPED, "nnn", {0, 0, 0, OP_BINOMIALTAIL}, 0, SFF_LE1000},
    {"lnwishartden", SF_TYPED, "nmm", {0, 0, 0, OP_LNWISHARTDEN}, 0, 0},
    {"lniwishartden", SF_TYPED, "nmm", {0, 0, 0, OP_LNIWISHARTDEN}, 0, 0},
    {"lnmvnormalden", SF_TYPED, "mmm", {0, 0, 0, OP_MAT_LNMVNORMALDEN}, 0, 0},
    {"ustrlen", SF_TYPED, "s", {0, OP_USTRLEN}, 0, 0},
    {"ulength", SF_TYPED, "s", {0, OP_USTRLEN}, 0, 0},
    {"ustrinvalidcnt", SF_TYPED, "s", {0, OP_USTRINVALIDCNT}, 0, 0},
    {"ustrtohex", SF_TYPED, "sn", {0, OP_USTRTOHEX_1, OP_USTRTOHEX_2}, 1, 0},
    {"ustrtoname", SF_TYPED, "sn", {0, OP_USTRTONAME_1, OP_USTRTONAME_2}, 1, 0},
    {"ustrreverse", SF_TYPED, "s", {0, OP_USTRREVERSE}, 1, 0},
    {"ustrpos", SF_TYPED, "ssn", {0, 0, OP_USTRPOS_2, OP_USTRPOS_3}, 0, 0},
    {"ustrfindfirst", SF_TYPED, "ssn", {0, 0, OP_USTRPOS_2, OP_USTRPOS_3}, 0, 0},
    {"ustrupper", SF_TYPED, "ss", {0, OP_USTRUPPER_1, OP_USTRUPPER_2}, 1, 0},
    {"uupper", SF_TYPED, "ss", {0, OP_USTRUPPER_1, OP_USTRUPPER_2}, 1, 0},
    {"ustrlower", SF_TYPED, "ss", {0, OP_USTRLOWER_1, OP_USTRLOWER_2}, 1, 0},
    {"ulower", SF_TYPED, "ss", {0, OP_USTRLOWER_1, OP_USTRLOWER_2}, 1, 0},
    {"ustrnormalize", SF_TYPED, "ss", {0, 0, OP_USTRNORMALIZE}, 1, 0},
    {"ustrregexm", SF_TYPED, "ssn", {0, 0, OP_USTRREGEXM_2, OP_USTRREGEXM_3}, 0, 0},
    {"ustrregexrf", SF_TYPED, "sssn", {0, 0, 0, OP_USTRREGEXRF_3, OP_USTRREGEXRF_4}, 1, 0},
    {"ustrregexra", SF_TYPED, "sssn", {0, 0, 0, OP_USTRREGEXRA_3, OP_USTRREGEXRA_4}, 1, 0},
    {"ustrregexs", SF_TYPED, "n", {0, OP_USTRREGEXS}, 1, 0},
    {"ustrrtrim", SF_TYPED, "s", {0, OP_USTRRTRIM}, 1, 0},
    {"ustrtrim", SF_TYPED, "s", {0, OP_USTRTRIM}, 1, 0},
    {"ustrltrim", SF_TYPED, "s", {0, OP_USTRLTRIM}, 1, 0},
    {"ustrsortkey", SF_TYPED, "ss", {0, OP_USTRSORTKEY_1, OP_USTRSORTKEY_2}, 1, 0},
    {"ustrcompare", SF_TYPED, "sss", {0, 0, OP_USTRCOMPARE_2, OP_USTRCOMPARE_3}, 0, 0},
    {"ustrfix", SF_TYPED, "ss", {0, OP_USTRFIX_1, OP_USTRFIX_2}, 1, 0},
    {"ustrtitle", SF_TYPED, "ss", {0, OP_USTRTITLE_1, OP_USTRTITLE_2}, 1, 0},
    {"usubstr", SF_TYPED, "snn", {0, 0, 0, OP_USUBSTR}, 1, 0},
    {"ustrunescape", SF_TYPED, "s", {0, OP_USTRUNESCAPE}, 1, 0},
    {"ustrrpos", SF_TYPED, "ssn", {0, 0, OP_USTRRPOS_2, OP_USTRRPOS_3}, 0, 0},
    {"ustrfindlast", SF_TYPED, "ssn", {0, 0, OP_USTRRPOS_2, OP_USTRRPOS_3}, 0, 0},
    {"ustrreplace", SF_TYPED, "sssn", {0, 0, 0, 0, OP_USTRREPLACE}, 1, 0},
    {"usubinstr", SF_TYPED, "sssn", {0, 0, 0, 0, OP_USTRREPLACE}, 1, 0},
    {"ustrwordcount", SF_TYPED, "ss", {0, OP_USTRWORDCOUNT_1, OP_USTRWORDCOUNT_2}, 0, 0},
    {"ustrwordcnt", SF_TYPED, "ss", {0, OP_USTRWORDCOUNT_1, OP_USTRWORDCOUNT_2}, 0, 0},
    {"ustrword", SF_TYPED, "sns", {0, 0, OP_USTRWORD_2, OP_USTRWORD_3}, 1, 0},
    {"logistic", SF_TYPED, NUMS, {0, OP_LOGISTIC_1, OP_LOGISTIC_2, OP_LOGISTIC_3}, 0, 0},
    {"logisticden", SF_TYPED, NUMS, {0, OP_LOGISTICDEN_1, OP_LOGISTICDEN_2, OP_LOGISTICDEN_3}, 0, 0},
    {"logistictail", SF_TYPED, NUMS, {0, OP_LOGISTICTAIL_1, OP_LOGISTICTAIL_2, OP_LOGISTICTAIL_3}, 0, 0},
    {"invlogistic", SF_TYPED, NUMS, {0, OP_INVLOGISTIC_1, OP_INVLOGISTIC_2, OP_INVLOGISTIC_3}, 0, 0},
    {"invlogistictail", SF_TYPED, NUMS, {0, OP_INVLOGISTICTAIL_1, OP_INVLOGISTICTAIL_2, OP_INVLOGISTICTAIL_3}, 0, 0},
    {"rlogistic", SF_TYPED, NUMS, {OP_RLOGISTIC_0, OP_RLOGISTIC_1, OP_RLOGISTIC_2}, 0, 0},
    {"rlogistic_kiss32", SF_TYPED, NUMS, {OP_RLOGISTIC_KISS32_0, OP_RLOGISTIC_KISS32_1, OP_RLOGISTIC_KISS32_2}, 0, 0},
    {"rlogistic_mt64", SF_TYPED, NUMS, {OP_RLOGISTIC_MT64_0, OP_RLOGISTIC_MT64_1, OP_RLOGISTIC_MT64_2}, 0, 0},
    {"uchar", SF_TYPED, "n", {0, OP_UCHAR}, 1, 0},
    {"runiform", SF_TYPED, NUMS, {OP_RUNIFORM_0, 0, OP_RUNIFORM_2}, 0, 0},
    {"runiform_kiss32", SF_TYPED, NUMS, {OP_RUNIFORM_KISS32_0, 0, OP_RUNIFORM_KISS32_2}, 0, 0},
    {"runiform_mt64", SF_TYPED, NUMS, {OP_RUNIFORM_MT64_0, 0, OP_RUNIFORM_MT64_2}, 0, 0},
    {"ustrcompareex", SF_TYPED, "sssnnnnnnn", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, OP_USTRCOMPAREEX}, 0, 0},
    {"ustrsortkeyex", SF_TYPED, "ssnnnnnnn", {0, 0, 0, 0, 0, 0, 0, 0, 0, OP_USTRSORTKEYEX}, 1, 0},
    {"printablebytes", SF_TYPED, "s", {0, OP_PRINTABLEBYTES}, 1, 0},
    {"collatorversion", SF_TYPED, "s", {0, OP_COLLATORVERSION}, 1, 0},
    {"collatorlocale", SF_TYPED, "sn", {0, 0, OP_COLLATORLOCALE}, 1, 0},
    {"wordbreaklocale", SF_TYPED, "sn", {0, 0, OP_WORDBREAKLOCALE}, 1, 0},
    {"tobytes", SF_TYPED, "sn", {0, OP_TOBYTES_1, OP_TOBYTES_2}, 1, 0},
    {"weibull", SF_TYPED, NUMS, {0, 0, 0, OP_WEIBULL_3, OP_WEIBULL_4}, 0, 0},
    {"weibulltail", SF_TYPED, NUMS, {0, 0, 0, OP_WEIBULLTAIL_3, OP_WEIBULLTAIL_4}, 0, 0},
    {"weibullden", SF_TYPED, NUMS, {0, 0, 0, OP_WEIBULLDEN_3, OP_WEIBULLDEN_4}, 0, 0},
    {"invweibull", SF_TYPED, NUMS, {0, 0, 0, OP_INVWEIBULL_3, OP_INVWEIBULL_4}, 0, 0},
    {"invweibulltail", SF_TYPED, NUMS, {0, 0, 0, OP_INVWEIBULLTAIL_3, OP_INVWEIBULLTAIL_4}, 0, 0},
    {"weibullph", SF_TYPED, NUMS, {0, 0, 0, OP_WEIBULLPH_3, OP_WEIBULLPH_4}, 0, 0},
    {"weibullphtail", SF_TYPED, NUMS, {0, 0, 0, OP_WEIBULLPHTAIL_3, OP_WEIBULLPHTAIL_4}, 0, 0},
    {"weibullphden", SF_TYPED, NUMS, {0, 0, 0, OP_WEIBULLPHDEN_3, OP_WEIBULLPHDEN_4}, 0, 0},
    {"invweibullph", SF_TYPED, NUMS, {0, 0, 0, OP_INVWEIBULLPH_3, OP_INVWEIBULLPH_4}, 0, 0},
    {"invweibullphtail", SF_TYPED, NUMS, {0, 0, 0, OP_INVWEIBULLPHTAIL_3, OP_INVWEIBULLPHTAIL_4}, 0, 0},
    {"rweibull", SF_TYPED, NUMS, {0, 0, OP_RWEIBULL_2, OP_RWEIBULL_3}, 0, 0},
    {"rweibullph", SF_TYPED, NUMS, {0, 0, OP_RWEIBULLPH_2, OP_RWEIBULLPH_3}, 0, 0},
    {"exponential", SF_TYPED, NUMS, {0, 0, OP_EXPONENTIAL}, 0, 0},
    {"exponentialtail", SF_TYPED, NUMS, {0, 0, OP_EXPONENTIALTAIL}, 0, 0},
    {"exponentialden", SF_TYPED, NUMS, {0, 0, OP_EXPONENTIALDEN}, 0, 0},
    {"invexponential", SF_TYPED, NUMS, {0, 0, OP_INVEXPONENTIAL}, 0, 0},
    {"invexponentialtail", SF_TYPED, NUMS, {0, 0, OP_INVEXPONENTIALTAIL}, 0, 0},
    {"rexponential", SF_TYPED, NUMS, {0, OP_REXPONENTIAL}, 0, 0},
    {"rexponential_kiss32", SF_TYPED, NUMS, {0, OP_REXPONENTIAL_KISS32}, 0, 0},
    {"rexponential_mt64", SF_TYPED, NUMS, {0, OP_REXPONENTIAL_MT64}, 0, 0},
    {"rweibull_kiss32", SF_TYPED, NUMS, {0, 0, OP_RWEIBULL_KISS32_2, OP_RWEIBULL_KISS32_3}, 0, 0},
    {"rweibull_mt64", SF_TYPED, NUMS, {0, 0, OP_RWEIBULL_MT64_2, OP_RWEIBULL_MT64_3}, 0, 0},
    {"rweibullph_kiss32", SF_TYPED, NUMS, {0, 0, OP_RWEIBULLPH_KISS32_2, OP_RWEIBULLPH_KISS32_3}, 0, 0},
    {"rweibullph_mt64", SF_TYPED, NUMS, {0, 0, OP_RWEIBULLPH_MT64_2, OP_RWEIBULLPH_MT64_3}, 0, 0},
    {"bstrlen", SF_TYPED, "s", {0, OP_LENGTH}, 0, 0},
    {"bsubstr", SF_TYPED, "snn", {0, 0, 0, OP_SUBSTR}, 1, 0},
    {"byte_to_charlead", SF_TYPED, "sn", {0, 0, OP_BYTE_TO_CHARLEAD}, 0, 0},
    {"byte_to_charend", SF_TYPED, "sn", {0, 0, OP_BYTE_TO_CHAREND}, 0, 0},
    {"byteleftadj", SF_TYPED, "sn", {0, 0, OP_BYTELEFTADJ}, 0, 0},
    {"ubsubstr", SF_TYPED, "snn", {0, 0, 0, OP_UBSUBSTR}, 1, 0},
    {"uisletter", SF_TYPED, "s", {0, OP_UISLETTER}, 0, 0},
    {"uisdigit", SF_TYPED, "s", {0, OP_UISDIGIT}, 0, 0},
    {"isascii", SF_TYPED, "s", {0, OP_ISASCII}, 0, 0},
};
#undef NUMS

// Tells whether a special form exists under the current set_version. A row with neither of the two
// version flags exists in every version. The other flags, SFF_COUNT and SFF_DATE_OLD, do not
// decide whether a row exists; they travel with the row to the typed handler.
bool row_applies(const expr_special_form& f)
{
    // On the scale of set_version 700 is version 7, so 1000 is version 10. This flag leaves out
    // the bound itself: at 999 "normd" is found, at 1000 it is not, while "normalden", which has
    // the same opcodes and no flag, is found at both.
    if ((f.flags & SFF_LT1000) && set_version >= 1000) return false;
    // This flag includes the bound, and that is its one difference from the flag above: at exactly
    // 1000 "Binomial" still exists and "norm" does not. Swapping the two flags on a row changes
    // the outcome for that single version.
    if ((f.flags & SFF_LE1000) && set_version > 1000) return false;
    return true;
}

// Compiles a call to a special form by handing it to the handler of the row's kind. It returns
// true once a row has been found and its handler has run, and false when no row fits the name and
// version; function_call turns false into the unknown function error. A true result says that the
// name was recognised, and errors in the arguments are left to the handlers.
bool compile_special(const char* name, const char* call_b, const char* call_e)
{
    // The loop runs over the whole array, so SPECIAL needs no closing row, unlike the tables read
    // by find_row. It could not use that convention as it stands: rows such as "cond" and "sum"
    // have no opcode at all and are told apart by their kind.
    for (const expr_special_form& f : SPECIAL) {
        // A row that the version rules out is passed over rather than ending the search, so a
        // later row with the same name could still match. If none does, the name ends up as an
        // unknown function, just like a misspelt one.
        if (strcmp(f.name, name) != 0 || !row_applies(f)) continue;
        // The switch has no default branch. A new kind needs its own case here, because a row of a
        // kind without one would drop through to the return below and count as compiled although
        // no handler had run.
        switch (f.kind) {
        // The handler gets the whole row because it needs nearly all of it: the type letters, the
        // opcode for the argument count, the result type and the flags. Most new functions can be
        // added as a row of this kind, with no new code here.
        case SF_TYPED: expr_fn_typed(f, call_b, call_e); break;
        case SF_COND: expr_fn_cond(call_b, call_e); break;
        case SF_SUM: expr_fn_sum(call_b, call_e); break;
        // "scalar" and "matrix" share this kind and the false argument, so from here on the
        // handler cannot tell which of the two names was written. "variable" uses the same handler
        // with true.
        case SF_SCALAR: expr_fn_names_as(false, call_b, call_e); break;
        case SF_VARIABLE: expr_fn_names_as(true, call_b, call_e); break;
        // Four names reach one handler, and the row's result field tells them apart. For "r" it is
        // EXPR_RES_R and for "e" it is EXPR_RES_E, so in these rows the field is a selector and
        // not a value type.
        case SF_RESULT: expr_fn_result(f.result, call_b, call_e); break;
        case SF_CALLER: expr_fn_caller(call_b, call_e); break;
        case SF_HASEPROP: expr_fn_has_eprop(call_b, call_e); break;
        case SF_MISSING: expr_fn_missing(call_b, call_e); break;
        // The type string is used here for a unit letter instead of argument types, so a row of
        // this kind must not leave it empty. "d" and "td" both pass 'd', while "tc" passes 'c' and
        // "tC" passes 'C', which differ by case alone. The name goes along as well, since the
        // letter does not show which spelling was used.
        case SF_LITERAL: expr_fn_date_literal(name, f.types[0], call_b, call_e); break;
        // The result field serves as a switch between the two forms: 0 for "tin" gives false, 1
        // for "twithin" gives true.
        case SF_TIN: expr_fn_tin(f.result != 0, call_b, call_e); break;
        case SF_INRANGE: expr_fn_inrange(call_b, call_e); break;
        case SF_INLIST: expr_fn_inlist(call_b, call_e); break;
        // The rows of this kind carry nothing but a name, so the handler has to pick the constant
        // by name. Adding a row such as "maxlong" to the table is not enough; expr_fn_constant
        // must know the name too.
        case SF_CONST: expr_fn_constant(name, call_b, call_e); break;
        // The name "c" also gets separate treatment at the top of function_call, where a range
        // that fails the closing check is reported with its own message. A call that arrives here
        // has passed that check.
        case SF_C: expr_fn_c(call_b, call_e); break;
        }
        // The first row that fits settles the matter, and later rows are not looked at.
        return true;
    }
    // Nothing has been compiled or reported at this point, so the caller is free to give the
    // error.
    return false;
}

// ---- Lookup order -------------------------------------------------------------------

// The main table, the old names of the versions that had them, the
// variadic and matrix-argument tables, the matrix functions (in matrix
// expressions only), and last the special forms.
void function_call(const char* name, const char* call_b, const char* call_e)
{
    // call_e points one past the end of the call, so call_e - 1 is its last character, and the
    // match found from call_b has to land exactly there. This runs before any lookup, so a range
    // that closes too early or not at all is refused whatever the name is, and the handlers can
    // take the range as well formed.
    if (expr_match(call_b, call_e) != call_e - 1) {
        // For "c" the failure is reported as an undefined value with the text of the call quoted,
        // under code 133, the same code as an unknown function. Other names get the standard error
        // 198.
        if (strcmp(name, "c") == 0) {
            // The message is built in a temporary string that lives until out_error returns, so
            // the pointer is good for that call alone. The text goes between a "c(" and a ")"
            // written here, so expr_call_text has to supply just the part between them.
            out_error(("c(" + expr_call_text(call_b, call_e) + ") undefined\n").c_str());
            // The flow counts on this call not returning. If it did return, control would run on
            // into the standard error below and a second error would be raised for the same call.
            expr_abort(133);
        }
        // This too is expected not to return, since the lookup that follows relies on a range that
        // has passed the check.
        expr_abort_std(198);
    }
    // The handler's own result is void, so returning it simply ends the lookup. Because each match
    // returns at once, the order of these steps is part of the language: a name put in an earlier
    // table takes precedence over the same name in a later one. The version bound of a main row is
    // not tested on this path, and all rows there have it as 0.
    if (const expr_func_rec* r = find_row(MAIN_TABLE, name)) return expr_fn_main_row(*r, call_b, call_e);
    // Finding the name here is not enough, as the version is tested separately below. When that
    // test fails the search carries on through the remaining tables instead of stopping with an
    // error.
    if (const expr_func_rec* r = find_row(OLDNAME_TABLE, name)) {
        // Both limits must hold. For "invchi", whose bound is 600, a set_version of 600 passes and
        // the row is compiled like a main row; 650 is below 700 but above the bound, so the row is
        // skipped, and as no later table has the name it ends as unknown.
        if (set_version < 700 && set_version <= r->maxversion) return expr_fn_main_row(*r, call_b, call_e);
    }
    // These rows need a handler of their own because their fourth field is the largest argument
    // count and not an argument type. "max" reads 2 and 255, meaning at least 2 and at most 255
    // arguments, and "round" reads 1 and 2. Passed to expr_fn_main_row, the 255 would be taken for
    // a type.
    if (const expr_func_rec* r = find_row(VARIADIC_TABLE, name)) return expr_fn_variadic(*r, call_b, call_e);
    // This step is outside the matrix_mode test on purpose of scope: these functions take a matrix
    // but give a number, so "det" or "rowsof" can stand in an ordinary expression as well as in a
    // matrix one.
    if (const expr_func_rec* r = find_row(MATARG_TABLE, name)) return expr_fn_matarg(*r, call_b, call_e);
    // Names that yield a matrix are visible in matrix expressions alone. In an ordinary expression
    // "I" or "inv" skips this block, is not among the special forms either, and so is reported as
    // an unknown function rather than as a type error.
    if (expr_cs.matrix_mode) {
        // The rows here have result type 2, a matrix, where the rows of the matrix-argument table
        // have 0. That is why the two sets are kept in separate tables with separate handlers.
        if (const expr_func_rec* r = find_row(MATFUNC_TABLE, name)) return expr_fn_matfunc(*r, call_b, call_e);
        // "sweep" and the two names after it have no row in any table, so their argument checks
        // rest entirely with their handlers. Someone looking for every function name has to read
        // these lines as well as the tables.
        if (strcmp(name, "sweep") == 0) return expr_fn_sweep(call_b, call_e);
        // "nullmat" and "get" share one handler, and the last argument tells it which of them was
        // called: false here, true for "get".
        if (strcmp(name, "nullmat") == 0) return expr_fn_matrix_by_name(call_b, call_e, false);
        if (strcmp(name, "get") == 0) return expr_fn_matrix_by_name(call_b, call_e, true);
    }
    // The special forms come last, and this step also runs for a matrix expression whose name was
    // not matched above, so "el" or "rownumb" works in both modes.
    if (compile_special(name, call_b, call_e)) return;
    // Reached when no table has the name, and also when the name exists but not in the current
    // version or mode. All these cases give the same message, so the text does not tell the user
    // which of them applied.
    out_error((std::string("unknown function ") + name + "()\n").c_str());
    expr_abort(133);
}

}  // namespace

// A function whose kernel this build does not have yet is refused as
// unknown rather than compiled into a program that would give a wrong value.
void expr_function(const char* name, const char* call_b, const char* call_e)
{
    // The value is saved so that the check afterwards sees only what changed during this call.
    // Comparing with zero instead would blame this function for something counted earlier in the
    // same compilation: if the value is 3 on entry and still 3 afterwards, the call is accepted;
    // if it has become 4, it is refused.
    const int before = expr_cs.unrunnable;
    // The lookup and the handler run in full first, because whether a call can be run is known
    // only after its opcode has been chosen. For a special form that choice may depend on the
    // argument count, so one name can be accepted with some counts and refused with others.
    function_call(name, call_b, call_e);
    // A change means that something compiled during this call cannot be run. The test is made
    // after the fact, when the handler may already have added to the program, so it has to end in
    // an abort and not in a plain return.
    if (expr_cs.unrunnable != before) {
        // The wording and the code 133 are the same as for a name that no table has, so the two
        // cases look alike to the user and to anything that tests the return code. Keep this text
        // in step with the one in function_call.
        out_error(("unknown function " + std::string(name) + "()\n").c_str());
        expr_abort(133);
    }
}
