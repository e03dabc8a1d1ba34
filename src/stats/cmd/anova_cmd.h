// The analysis of variance fitted by cells (_anova10), the description of
// its design columns (anovadef), and the tests after built-in estimators
// (_test, _anovatest).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct cmd_ctx;
struct anova_model;
struct syn_block;

int32_t cmd__anova10(cmd_ctx& ctx);
int32_t cmd_anovadef(cmd_ctx& ctx);
// anova 0 for _test, 1 for _anovatest.
int32_t cmd__test(cmd_ctx& ctx, int anova);
// Saves the cells model's terms for coefficient references such as
// _b[a[2]*b[1]]: their variables, and each cell's levels and column (the
// columns follow the constant and depvars dependent variables).
void anova_save_coef_model(const anova_model* m, int32_t depvars);
// The term lists of a test after an analysis of variance (text up to the
// first syntax word; 198 when it begins with "/") into lists, and what
// follows into rest, parsed into b: an if condition (of no effect) and the
// options, which b reads from rest while it lives.
int32_t stat_term_lists_split(syn_block* b, const std::string& text, std::string* lists, std::string* rest);
// The start of a cells fit: the hidden e(sample) variable made current in
// *esample and a cleared matsize x matsize work array in *ws (909 when it
// cannot be had).
int32_t av_fit_start(cmd_ctx& ctx, int32_t* esample, std::vector<double>* ws);
