// The matrix layer's seam: the slots through which it reaches a layer
// above it. Each is filled at start-up by the layer that owns what it
// calls; an empty slot means that layer is not part of this build.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct syn_block;
struct stat_moments_req;
struct tok_cursor;

struct matrix_hooks_t {
    // The factor-variable tables kept for the matrix language's views were
    // freed: every view must forget its table before it reads again.
    // Filled by: trelm_install; empty: no views exist.
    void (*fv_view_tables_freed)() = nullptr;
    // The moment matrix of a parsed varlist (factor variables expanded)
    // over the sample it marks, as the request asks, with the "(obs="
    // note: (k+1) x (k+1) at row stride matsize, the constant at index 0
    // (N, then the column sums). An empty sample is an all-zero result. 0
    // or the sample's or the computation's rc.
    // Filled by: stats_install; empty: matrix accum is not available.
    int32_t (*moments)(syn_block* b, stat_moments_req* req, double* out) = nullptr;
    // Marks the estimation sample of a parsed line, with extra1 and extra2
    // (0 for none) required nonmissing; an empty or one-observation sample
    // is accepted when allow_empty. *marker gets the byte marker variable
    // (1 in the sample) and *weight the weight work variable (0 unweighted);
    // both live until the command ends. 0 or the marking's rc.
    // Filled by: stats_install; empty: the sums of the matrix subcommands
    // are not available.
    int32_t (*mark_sample)(syn_block* b, int32_t extra1, int32_t extra2, int allow_empty, int32_t* marker,
                           int32_t* weight) = nullptr;
    // The sample statistics of the current coefficient stripe and the
    // matrix "H" of its equations over the block's sample (if-condition and
    // weights): all equations, or only eq (1-based) when it names one;
    // addcons borders a constant into equations without "_cons". 0 or rc.
    // Filled by: stats_install; empty: only the statistics are refreshed.
    int32_t (*build_fvinfo_h)(syn_block* b, int addcons, int32_t eq) = nullptr;
    // The saved anova model (an estimation object of type 14) as the
    // matrix language's vector form, and back (validated, under a new
    // name): 0, 1 on Break, 459, 610, 950.
    // Filled by: stats_install; empty: the type is refused (459).
    int32_t (*anova_get)(const void* payload, std::vector<double>* R, std::vector<std::string>* S) = nullptr;
    int32_t (*anova_put)(const char* name, const std::vector<double>& R, const std::vector<std::string>& S) = nullptr;
    // The same for the saved MANOVA models (types 16 and 19).
    int32_t (*manova_get)(const void* payload, std::vector<double>* R, std::vector<std::string>* S) = nullptr;
    int32_t (*manova_put)(const char* name, const std::vector<double>& R, const std::vector<std::string>& S) = nullptr;
    // matrix dissimilarity from the token after its name: parses and runs
    // the whole command, printing its own messages. 0 or its rc.
    // Filled by: stats_install; empty: the subcommand is not available.
    int32_t (*dissimilarity)(tok_cursor* cur, syn_block* b) = nullptr;
};
extern matrix_hooks_t matrix_hooks;
