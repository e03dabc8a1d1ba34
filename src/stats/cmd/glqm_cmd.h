// The per-observation steps of multilevel latent-variable likelihoods by
// quadrature: _glqm_fl (conditional means and log likelihoods of binomial,
// Poisson, Gaussian and gamma responses), _glqm_ord (ordinal responses),
// _glqm_nom (accepted, no effect) and _glqm_lnu (one level of the
// integration).
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__glqm_fl(cmd_ctx& ctx);
int32_t cmd__glqm_ord(cmd_ctx& ctx);
int32_t cmd__glqm_nom(cmd_ctx& ctx);
int32_t cmd__glqm_lnu(cmd_ctx& ctx);
