# The cluster-only sum of bench/linalg/trelm_robust.do timed in R's
# sandwich::meatCL: an lm with the same 19 covariates and a constant,
# 1,000 clusters of 1,000 observations (the fit is not timed).
suppressMessages(library(sandwich))
r <- 1000000
v <- (1:(r * 20)) / (r * 20 + 1)
for (k in 1:20) v <- 4 * v * (1 - v)
A <- matrix(v, nrow = r)
s <- A[, 20] - 0.5
X <- A[, 1:19]
psu <- ceiling((1:r) / 1000)
fit <- lm(s ~ X)
t <- system.time(M <- meatCL(fit, cluster = psu, type = "HC0", cadjust = TRUE))
cat(sprintf("meatCL     %8.3f\n", t[["elapsed"]]))
