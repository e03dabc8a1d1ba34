// matrix dissimilarity: the measure engine over the used observations (or
// the variables) into a matsize-strided work array, and the matrix it makes
// from what the command's handler parsed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Fills rows and columns 1..N of ws (row stride matsize) with the measure
// between objects: the n observations obs (ascending) in the observations
// form, else the nv variables vars; the oneminus or standard transform, then
// mirrored. 0, 198 after its message, 9391, or the break code.
int32_t mv_dissim_compute(double* ws, int32_t code, const uint32_t* obs, int32_t n, const int32_t* vars, int32_t nv,
                          bool obsform, bool prop, double power, bool oneminus, bool standard);

// What matrix dissimilarity asks for, as its handler parsed it.
struct mv_dissim_matrix_req {
    std::string dest;            // the matrix made, replaced only on success
    std::vector<int32_t> vars;   // the varlist
    // The observations of the range where the condition holds, ascending.
    std::vector<uint32_t> obs;
    bool obsform = true;         // between observations, else between variables
    int32_t names_var = 0;       // the str# variable naming the observations, 0 none
    bool allbinary = false, prop = false;
    int32_t code = 0;            // the measure, with its power
    double power = 0;
    int transform = 0;           // of a similarity: 1 oneminus, 2 standard
};

// Whether the varlist suits the form: 0, 102 (no variable; fewer than two
// between variables) or 908 (more variables than matsize takes).
int32_t mv_dissim_vars_check(bool obsform, size_t nvars);

// The matrix between the objects q selects (observations with a missing
// value, or variables with one among the observations, take no part except
// under Gower). 0, 102, 2000, 2001, 908, 909, 459 or 950 after its message,
// the engine's or the break code.
int32_t mv_matrix_dissimilarity(const mv_dissim_matrix_req& q);
