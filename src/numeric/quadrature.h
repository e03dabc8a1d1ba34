// Gauss quadrature node tables: n nodes followed by their n weights.
#pragma once
#include <memory>

// The most points a rule handed to Trelm code or a model may have; c()
// reports it as max_intpoints.
constexpr int QUAD_MAX_INTPOINTS = 195;

// Gauss-Hermite nodes and weights for the weight exp(-v^2) on the whole
// line; null when n <= 0.
std::unique_ptr<double[]> quad_hermite_nodes(int n);
// Generalised Gauss-Laguerre nodes and weights for the weight
// u^alpha exp(-u) on the positive half-line; null when n <= 1, alpha <= -1
// or a node's Newton iteration does not settle in 100 steps.
std::unique_ptr<double[]> quad_laguerre_nodes(int n, double alpha);
// Gauss-Legendre nodes on [-1, 1] (ascending) and weights for the weight 1;
// null when n <= 1.
std::unique_ptr<double[]> num_gauss_legendre(int n);
