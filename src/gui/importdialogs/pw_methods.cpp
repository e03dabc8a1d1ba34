/*
 * Holds the method table and the category trees, and answers lookups on both. The trees are parsed
 * from one string on the first request and kept from then on, so callers may hold pointers to
 * their nodes. Categories refer to methods only by number, which is the method's place in the
 * table counted from 1. Gathering a category's methods and finding a category by key are both
 * depth-first walks over the parsed nodes.
 */
#include "gui/importdialogs/pw_methods.h"

#include <algorithm>
#include <cctype>

namespace {

// A row's place is its number, and kTree below uses those numbers: a row put in the middle would
// shift every later method to the wrong category. Members left out of the braces are null, which
// marks a missing instance name or message and ends the keywords. The longest keyword list here
// has four words, so the fifth slot stays free for that ending null.
const pw_method kMethods[PW_METHOD_COUNT] = {
    {"POWER_LBL_ONECORR", {"power_onecorr"}, {"onecorrelation"}},
    {"POWER_LBL_TWOCORR", {"power_twocorr"}, {"twocorrelation"}},
    {"POWER_LBL_EXPONENTIAL", {"power_exponential"}, {}},
    {"POWER_LBL_ONEWAY_ANOVA", {"power_oneway"}, {"anova", "oneway"}},
    {"POWER_LBL_TWOWAY_ANOVA", {"power_twoway"}, {"anova", "twoway"}},
    {"POWER_LBL_REPEATED_ANOVA", {"power_repeated"}, {"anova", "repeated"}},
    {"POWER_LBL_ONEMEAN", {"power_onemean"}, {"onemean"}},
    {"POWER_LBL_TWOMEANS", {"power_twomeans"}, {"twomeans"}},
    {"POWER_LBL_PAIREDMEANS_CORR", {"power_pairedmeans_corr"}, {"pairedmeans"}},
    {"POWER_LBL_PAIREDMEANS_SDDIFF", {"power_pairedmeans_sddiff"}, {"pairedmeans", "sddiff"}},
    {"POWER_LBL_MCC", {"power_mcc"}, {"mcc"}},
    {"POWER_LBL_CMH", {"power_cmh"}, {"cmh"}},
    {"POWER_LBL_TREND", {"power_trend"}, {}},
    {"POWER_LBL_ONEPROP_BINOM", {"power_oneprop_binom"}, {"oneproportion", "binomial"}},
    {"POWER_LBL_ONEPROP_SCORE", {"power_oneprop_score"}, {"oneproportion", "score"}},
    {"POWER_LBL_ONEPROP_WALD", {"power_oneprop_wald"}, {"oneproportion", "wald"}},
    {"POWER_LBL_TWOPROP_CHI2", {"power_twoprop_chi2"}, {"twoproportions", "chi", "chi2", "chi squared"}},
    {"POWER_LBL_TWOPROP_FISHER", {"power_twoprop_fisher"}, {"twoproportions", "fisher"}},
    {"POWER_LBL_TWOPROP_LRCHI2", {"power_twoprop_lrchi2"}, {"twoproportions", "lrchi2"}},
    {"POWER_LBL_PAIREDPROP_DISCORD", {"power_pairedprop_discord"}, {"pairedproportions"}},
    {"POWER_LBL_PAIREDPROP_MARGINAL", {"power_pairedprop_marginal"}, {"pairedproportions"}},
    {"POWER_LBL_COX", {"power_cox"}, {}},
    {"POWER_LBL_ONEVAR_SD", {"power_onevar_sd"}, {"onevariance"}},
    {"POWER_LBL_TWOVAR_SD", {"power_twovar_sd"}, {"twovariances"}},
    {"POWER_LBL_LOGRANK", {"power_logrank"}, {"logrank"}},
    {"POWER_LBL_ONEVAR_VAR", {"power_onevar_var"}, {"onevariance"}},
    {"POWER_LBL_TWOVAR_VAR", {"power_twovar_var"}, {"twovariances"}},
    {"POWER_LBL_ONEMEAN_TTEST", {"power_onemean", "power_onemean_ttest", "ttest"}, {"onemean", "ttest"}},
    {"POWER_LBL_TWOMEANS_TTEST", {"power_twomeans", "power_twomeans_ttest", "ttest"}, {"twomeans", "ttest"}},
    {"POWER_LBL_PAIREDMEANS_CORR_T", {"power_pairedmeans_corr", "power_pairedmeans_corr_t", "ttest"},
     {"pairedmeans", "ttest"}},
    {"POWER_LBL_PAIREDMEANS_SDDIFF_T", {"power_pairedmeans_sddiff", "power_pairedmeans_sddiff_t", "ttest"},
     {"pairedmeans", "sddiff", "ttest"}},
    {"POWER_LBL_ONEMEAN_ZTEST", {"power_onemean", "power_onemean_ztest", "ztest"}, {"onemean", "ztest"}},
    {"POWER_LBL_TWOMEANS_ZTEST", {"power_twomeans", "power_twomeans_ztest", "ztest"}, {"twomeans", "ztest"}},
    {"POWER_LBL_PAIREDMEANS_CORR_Z", {"power_pairedmeans_corr", "power_pairedmeans_corr_z", "ztest"},
     {"pairedmeans", "ztest"}},
    {"POWER_LBL_PAIREDMEANS_SDDIFF_Z", {"power_pairedmeans_sddiff", "power_pairedmeans_sddiff_z", "ztest"},
     {"pairedmeans", "sddiff", "ztest"}},
};

// The four trees written as nested text: a title (its key without
// POWER_NODE_), its children in parentheses separated by ";", or ":" and
// the numbers of its methods separated by ",". Reading the tree from one
// text keeps its 160 categories in the order they are shown.
const char* const kTree =
    "POPULATION_PARAM("
    "CORRELATIONS(ONE_SAMPLE:1;TWO_IND_SAMPLES:2);"
    "HAZARD_RATES:3;"
    "MEANS(ANOVA_MULTI_MEANS(ONEWAY:4;TWOWAY:5;REPEATED_MEASURES:6);ONE_SAMPLE:7;TWO_IND_SAMPLES:8;"
    "TWO_PAIRED_SAMPLES:9,10);"
    "ODDS_RATIO(MCC_DATA:11;STRATIFIED_2x2_CMH_TEST:12);"
    "PROPORTIONS(LINEAR_TREND_J2_CA_TEST:13;MCC_DATA:11;ONE_SAMPLE:14,15,16;STRATIFIED_2x2_CMH_TEST:12;"
    "TWO_IND_SAMPLES:17,18,19;TWO_PAIRED_SAMPLES_MCNEMARS_TEST:20,21);"
    "REGRESSION_SLOPE_COX:22;"
    "STD_DEVS(ONE_SAMPLE:23;TWO_IND_SAMPLES:24);"
    "SURVIVAL_RATES(EXPONENTIAL_TEST:3;LOGRANK_TEST:25);"
    "VARIANCES(ONE_SAMPLE:26;TWO_IND_SAMPLES:27));"
    "OUTCOME("
    "CONTINUOUS(CORRELATIONS(ONE_CORRELATION:1;TWO_IND_CORRELATIONS:2);"
    "MEANS(ANOVA_MULTI_MEANS(ONEWAY:4;TWOWAY:5;REPEATED_MEASURES:6);ONE_MEAN:7;TWO_IND_MEANS:8;"
    "TWO_PAIRED_MEANS:9,10);"
    "STD_DEVS(ONE_STD_DEV:23;TWO_IND_STD_DEVS:24);VARIANCES(ONE_VARIANCE:26;TWO_IND_VARIANCES:27));"
    "BINARY(LINEAR_TREND_PROP_J2:13;MCC_DATA:11;ONE_PROP:14,15,16;STRATIFIED_2x2:12;TWO_IND_PROP:17,18,19;"
    "TWO_PAIRED_PROP:20,21);"
    "SURVIVAL(ONE_REGRESSION_SLOPE_COX:22;TWO_EXP_HAZ_RATES:3;TWO_SURVIVAL_RATES_LRTEST:25));"
    "ANALYSIS_TYPE("
    "ANOVA(ONEWAY:4;TWOWAY:5;REPEATED_MEASURES:6);"
    "BINOMIAL_TEST:14;"
    "CHI2_TESTS(ONE_STD_DEV:23;ONE_VARIANCE:26;TWO_PROPORTIONS_PEARSONS_TEST:17;TWO_PROPORTIONS_LRTEST:19);"
    "COCHRAN_ARMITAGE_TREND_TEST:13;"
    "COCHRAN_MANTEL_HAENSZEL_TEST:12;"
    "CONTINGENCY_TABLES(LINEAR_TREND_PROP_J2:13;MCC_DATA:11;STRATIFIED_2x2:12);"
    "COX_MODEL:22;"
    "EXACT_TESTS(BINOMIAL_TEST:14;FISHERS_TEST:18);"
    "EXPONENTIAL_TEST:3;"
    "F_TESTS(TWO_STD_DEV:24;TWO_VARIANCES:27);"
    "FISHERS_EXACT_TEST:18;"
    "FISHERS_Z_TEST(ONE_CORRELATION:1;TWO_IND_CORRELATIONS:2);"
    "LIKELIHOOD_RATIO_TEST:19;"
    "LOGRANK_TEST:25;"
    "MCC_DATA:11;"
    "MCNEMARS_TEST:20,21;"
    "PEARSONS_CHI2_TEST:17;"
    "SCORE_TEST:15;"
    "STRATIFIED_2x2:12;"
    "T_TEST(ONE_MEAN:28;TWO_IND_MEANS:29;TWO_PAIRED_MEANS:30,31);"
    "WALD_TEST:16;"
    "Z_TEST(FISHERS_Z_TEST(ONE_CORRELATION:1;TWO_CORRELATIONS:2);ONE_MEAN:32;SCORE_TEST:15;TWO_IND_MEANS:33;"
    "TWO_PAIRED_MEANS:34,35;WALD_TEST:16));"
    "SAMPLE("
    "DEPENDENT_SAMPLES(MCC_DATA:11;PAIRED_SAMPLES(MEANS:9,10;PROPORTIONS:20,21);REPEATED_MEASURES_ANOVA:6);"
    "IND_SAMPLES(ANOVA_MEANS(ONEWAY:4;TWOWAY:5);CONTINGENCY_TABLES(LINEAR_TREND_PROP_J2:13;STRATIFIED_2x2:12);"
    "CORRELATIONS:2;EXP_HAZARD_RATES:3;MEANS:8;PROPORTIONS:17,18,19;STD_DEVS:24;SURVIVAL_RATES_LRTEST:25;"
    "VARIANCES:27);"
    "MULTIPLE_SAMPLES(ANOVA(ONEWAY:4;TWOWAY:5;REPEATED_MEASURES:6));"
    "ONE_SAMPLE(CORRELATION:1;MEAN:7;PROPORTION:14,15,16;REGRESSION_SLOPE_COX:22;STD_DEV:23;VARIANCE:26);"
    "PAIRED_MATCHED_SAMPLES(MEANS:9,10;PROPORTIONS:20,21,11);"
    "TWO_SAMPLES(INDEPENDENT(CONTINGENCY_TABLES(LINEAR_TREND_PROP_J2:13;STRATIFIED_2x2:12);CORRELATIONS:2;"
    "EXP_HAZARD_RATES:3;MEANS:8;PROPORTIONS:17,18,19;STD_DEVS:24;SURVIVAL_RATES_LRTEST:25;VARIANCES:27);"
    "PAIRED(MEANS:9,10;PROPORTIONS:20,21)))";

// node := TITLE [ "(" node { ";" node } ")" ] [ ":" n { "," n } ]
pw_node read_node(const char*& p)
{
    // p is shared by reference through the whole recursion: each call reads one node and leaves p
    // on the first character it did not use, where its caller goes on.
    pw_node n;
    const char* start = p;
    while (*p && (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_')) ++p;
    n.title = "POWER_NODE_" + std::string(start, p);
    if (*p == '(') {
        // The step at the top of the loop passes the opening parenthesis the first time and a
        // semicolon each time after, so a child always starts on its title.
        do {
            ++p;
            n.children.push_back(read_node(p));
        } while (*p == ';');
        if (*p == ')') ++p;
    }
    if (*p == ':') {
        do {
            ++p;
            // For `MEANS:9,10` the two rounds give 9 and 10. A number left out would be stored as
            // 0, which pw_method_at turns into method 1.
            int v = 0;
            while (std::isdigit(static_cast<unsigned char>(*p))) v = v * 10 + (*p++ - '0');
            n.methods.push_back(v);
        } while (*p == ',');
    }
    return n;
}

// The roots are separated by semicolons just as children are, but with no parentheses around them.
// Any other character after a root ends the reading; going on could loop forever, because
// read_node does not move past a character it does not know.
std::vector<pw_node> read_tree()
{
    std::vector<pw_node> roots;
    const char* p = kTree;
    while (*p) {
        roots.push_back(read_node(p));
        if (*p == ';') ++p;
        else break;
    }
    return roots;
}

// Takes the node's own methods before those of its children and skips a number already in out.
// Under POPULATION_PARAM, method 3 comes from HAZARD_RATES and again from SURVIVAL_RATES, and 11
// and 12 also come twice; the result is still 1 to 27, each once.
void collect(const pw_node& n, std::vector<int>& out)
{
    for (int m : n.methods)
        if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    for (const pw_node& c : n.children) collect(c, out);
}

// Looks at a node, then at everything below it, before its next sibling. Short titles recur in
// several trees, so the first one wins: POWER_NODE_MEANS gives the category under
// POPULATION_PARAM. The pointer leads into nodes and lasts only as long as that vector does.
const pw_node* find_in(const std::vector<pw_node>& nodes, const std::string& key)
{
    for (const pw_node& n : nodes) {
        if (n.title == key) return &n;
        if (const pw_node* f = find_in(n.children, key)) return f;
    }
    return nullptr;
}

}  // namespace

// An out-of-range number is not refused but moved to the nearest end: 0 gives method 1 and 36
// gives method 35. A caller that must not act on a wrong number has to check it first, as
// buttonAction does.
const pw_method& pw_method_at(int n) { return kMethods[std::clamp(n, 1, PW_METHOD_COUNT) - 1]; }

const std::vector<pw_node>& pw_tree()
{
    // The chooser's outline keeps the addresses of these nodes, so the tree has to stay one
    // unchanging object; returning a fresh tree from each call would leave those addresses
    // dangling.
    static const std::vector<pw_node> tree = read_tree();
    return tree;
}

// The order is that of the tree text, not of the numbers: PAIRED_MATCHED_SAMPLES gives 9, 10, 20,
// 21, 11.
std::vector<int> pw_collect(const pw_node& node)
{
    std::vector<int> out;
    collect(node, out);
    return out;
}

// The key is the full title with its POWER_NODE_ prefix, as read_node stores it.
const pw_node* pw_find(const std::string& key) { return find_in(pw_tree(), key); }
