// The discrete Fourier transform by direct summation (any length), with
// tables of half a period and the pairing of j with N - j.
#pragma once
#include <cstdint>
#include <vector>

// X_k = sum_j z_j (cos(2 pi j k / N) + i s sin(2 pi j k / N)) for k < K,
// s = -1 (or +1 with inverse), unscaled; im may be null for real input.
// Results into re_out and im_out (K each). 0, or the break code.
int32_t stat_dft(const double* re, const double* im, int64_t n, int64_t k_count, bool inverse,
                 std::vector<double>* re_out, std::vector<double>* im_out);
