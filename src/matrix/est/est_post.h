// Posting a program's own estimates: ereturn post makes a coefficient
// vector b, its variance V and a constraint matrix Cns the current
// estimation results; ereturn repost replaces parts of them in place.
//
// Both work on copies of the named matrices: every check, the
// symmetrizing and any zeroing of V happen on the copies, and only when all
// of it has succeeded do the copies become e(b), e(V) and e(Cns) and the
// user's matrices go. A failure leaves the user's matrices and the current
// results as they were.
#pragma once
#include <cstdint>
#include <string>

struct mat_handle;

// The header record "gamma" kept with posted results (estimation kind 5).
struct est_gamma {
    int32_t nobs;          // e(N), -1 none
    int32_t k;             // columns of b, -1 no b
    uint8_t has_eqnames;   // the column stripe of b names an equation
    uint8_t has_b;         // a coefficient table may be shown
    uint8_t has_v;         // the standard header
    char depvar[150];
    uint8_t pad[3];
};
static_assert(sizeof(est_gamma) == 164);

// The record of the current results; false when there is none.
bool est_gamma_read(est_gamma* g);

// The matrices of one post or repost (slots b, V and Cns): the user's names
// and the copies the command works on. The copies that have not become
// results by the end are dropped.
enum : int { EST_POST_B = 0, EST_POST_V = 1, EST_POST_C = 2 };
struct est_post_mats {
    std::string user[3];
    bool given[3] = {false, false, false};
    est_post_mats() = default;
    est_post_mats(const est_post_mats&) = delete;
    est_post_mats& operator=(const est_post_mats&) = delete;
    ~est_post_mats();
    void lookup(int i, mat_handle* h) const;
};
// Copies the user's matrix name into slot i: sparse storage becomes dense so
// that every element can be written, and a 1 x 1 symmetric b is dense. 0 or
// the copy's code.
int32_t est_post_take(est_post_mats& m, int i, const char* name);

// The options post and repost share.
struct est_post_opts {
    bool fatal = false;
    bool findomitted = false;
    bool buildfvinfo = false;
    bool hmat = true;
    bool addcons = false;
    int32_t fvinfo_eq = -1;
    char esample[130] = "";
    char eqvalues[130] = "";
    char properties[1024] = "";
    bool has_properties = false;
};

// What post is given besides its matrices.
struct est_post_req {
    est_post_opts opts;
    bool clear = true;       // the results go first (noclear keeps e(N), e(df_r) and the rest)
    bool keepfile = false;   // the sampler's temporary file stays with the old results
    std::string depname;     // the dependent variable's name, "" none
    bool obs_given = false;  // obs(#), the number of observations
    double obs = 0;
    bool dof_given = false;  // dof(#), the residual degrees of freedom (negative: none)
    double dof = 0;
    uint8_t wt_given = 0;    // the weight's kind as written (SYN_WT_), 0 none
    std::string wtext;       // the weight's text between its brackets
};

// Makes m's copies (taken from the user's matrices, which go when they are
// installed) the current results, with what q gives. var_mark is the
// command's mark of surviving variables (an adopted e(sample) stays). What
// is left to the caller when it succeeds: the factor-variable information
// over e(sample) (with opts.buildfvinfo) and, with b, keeping the value
// labels the names use. 0 or the first code; a failure before the old
// results are cleared leaves them as they were.
int32_t stat_ereturn_post(const est_post_req& q, est_post_mats& m, int32_t& var_mark);

// What repost is given besides its matrices.
struct est_repost_req {
    est_post_opts opts;
    bool rename = false;   // b's names replace the results' (only with b)
    bool resize = false;   // the results may change their size
    uint8_t wt_given = 0;  // the weight's kind as written (SYN_WT_), 0 none
    std::string wtext;     // the weight's text between its brackets
    // Out: the coefficients are in place; what is left is building the
    // factor-variable information over e(sample) (with opts.buildfvinfo)
    // and keeping the value labels the names use.
    bool finish = false;
};

// Replaces parts of the current results by m's copies (taken from the
// user's matrices, which go when they are installed). var_mark: as for
// post. 0 or the first code; a failure leaves the results as they were.
int32_t stat_ereturn_repost(est_repost_req& q, est_post_mats& m, int32_t& var_mark);

// The properties() words each a valid name (reported): 0 or the first code.
int32_t stat_check_properties(const char* text);
// 1 when "colnames" has time-series operators or factor-variable
// information, or the dependent-variable text holds a period.
int stat_fvts_flag(const char* depvar);
