// The saved MANOVA model: the dependent variables with their means, the
// model variables and their kinds, the packed term list with its level
// records, and the fit's totals. The current form is saved as "zmanova"
// (first attribute 19), the version-10 form as "manova" (16); consumers
// work on clones. Also the matrix language's vector form of both.
//
// Term record at offset p (c members, L level records), unaligned:
//   0 int32 offset to the next record (0 ends the list), 4 int32 error
//   link (-1 residual, -2 an error term, else the error term's ordinal),
//   8 int16 ordinal, 10 byte c, 11 int16 L, 13 byte continuous member,
//   14 c x int16 member positions, then (current form only) c member kind
//   bytes, then c joiner bytes, then L level records of int16 column and
//   c x (int16 level, float value).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct mv_zmanova_model {
    bool v10 = false;  // the version-10 form
    std::vector<double> means;
    std::vector<int16_t> depvars;
    int16_t ndep = 0;
    int32_t depcap = 0;
    std::vector<int16_t> vars;
    std::vector<uint8_t> varkind;
    int16_t nvars = 0;
    int32_t varcap = 0;
    int16_t nterms = 0, ncols = 0, rank = 0;
    double nobs = 0;
    uint8_t hascons = 0, dev = 0, ready = 0;
    uint8_t aweights = 0;  // version 10: analytic weights or none
    std::vector<uint8_t> terms;
    int32_t termcap = 0;
    int32_t matsize = 0;
    std::string cmdline;  // version 10, only in the command's own record
};
using mv_manova_model = mv_zmanova_model;

constexpr int16_t MV_ZMANOVA_ATTR = 19;
constexpr int16_t MV_MANOVA_ATTR = 16;

// A fresh record sized by the current matsize.
mv_zmanova_model mv_zmanova_new();
mv_manova_model mv_manova_new();
// The working copy of a saved payload (null: the saved object of the
// form); false when there is none or it does not hold together.
bool mv_zmanova_clone(const void* payload, mv_zmanova_model* out);
bool mv_manova_clone(const void* payload, mv_manova_model* out);
// Saves the record under name as an estimation object: 0 or 950.
int32_t mv_model_save(const mv_zmanova_model& m, const char* name);
// Names the rows (which 0) or columns (1) of the matrix (name, kind) after
// the dependent variables: 0, 9326, 950.
int32_t mv_zmanova_label_matrix(const mv_zmanova_model& m, const char* name, int32_t kind, int which);

// The vector form: 0, 1 on Break, 459, 610, 9287, 950. Get dispatches on
// the payload's first attribute, put on R[2].
int32_t mv_model_get(const void* payload, std::vector<double>* R, std::vector<std::string>* S);
int32_t mv_model_put(const char* name, const std::vector<double>& R, const std::vector<std::string>& S);
