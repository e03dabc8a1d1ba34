// Rotation of factor loadings: orthogonal varimax by the iteration on the
// polar factor of the criterion's gradient (planar rotations of adjacent
// columns where that cannot run), optional row normalisation, and the
// oblique promax built on the varimax solution. Dense row-major arrays.
#pragma once
#include <cstdint>
#include <vector>

enum : int32_t { MV_ROT_VARIMAX = 1, MV_ROT_PROMAX = 2 };

struct mv_rot_opts {
    int32_t method = MV_ROT_VARIMAX;
    double power = 3;        // promax
    bool normalise = false;  // rows to unit length while rotating
    double tol = 1e-8;
    bool trace = false;
    bool show = false;  // "cannot rotate" notes
};

// Rotates the first *k columns of the p x m loadings Ld: L (p x k) the
// rotated loadings, M (k x k) the orthogonal rotation (for promax the
// varimax one underneath) and, for promax, M2 (k x k) its transformation.
// *k drops when the gradient turns singular. 0, 8902 (nothing left to
// rotate), 909, the eigen routine's code, or the break code (the finishing
// steps run on the rotation reached).
int32_t mv_rotate(const double* Ld, int32_t p, int32_t m, int32_t* k, const mv_rot_opts& o, std::vector<double>& L,
                  std::vector<double>& M, std::vector<double>& M2);
