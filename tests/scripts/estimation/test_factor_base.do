* _test after the likelihood fits whose factor variable has a base level:
* e(b) holds the base column with a zero coefficient and e(V) a zero row
* and column for it, and the test reads every column of e(b). Each
* statistic is R's b' V^-1 b of the tested coefficients on the same fit, on
* R's infert data (../../fixtures/likelihood/make-fixtures writes it).
* R: library(survival); library(MASS); d <- read.csv("infert.csv")
*    d$edu <- factor(d$education); d$sp <- factor(d$spontaneous)
*    W <- function(b, V, nm)
*      drop(t(b[nm]) %*% solve(V[nm, nm, drop = FALSE]) %*% b[nm])
*    tight <- glm.control(epsilon = 1e-14, maxit = 100)
import delimited ../../fixtures/likelihood/infert.csv, clear
encode education, generate(edu)
* R: f <- glm(case ~ spontaneous + induced + edu, binomial, d,
*              control = tight)
*    W(coef(f), vcov(f), c("edu12+ yrs", "edu6-11yrs")) .20341824
*    W(coef(f), vcov(f), c("spontaneous", "induced")) 32.198433
_logit case spontaneous induced i.edu, nolog
_test 2.edu 3.edu
assert reldif(r(chi2), .20341824) < 1e-7
_test spontaneous induced
assert reldif(r(chi2), 32.198433) < 1e-7
* the base level itself leaves no constraint to test
_test 1b.edu
di r(df) " " r(drop)
* The table: induced, one level of i.spontaneous, both levels.
* R: logit:  f <- glm(case ~ induced + sp, binomial, d, control = tight)
*            W(coef(f), vcov(f), "induced"); ... "sp1"; ... c("sp1", "sp2")
*    probit: f <- glm(case ~ induced + sp, binomial("probit"), d,
*                     control = tight)
*            b <- coef(f); X <- model.matrix(f); xb <- drop(X %*% b)
*            q <- 2*d$case - 1; m <- q*dnorm(xb)/pnorm(q*xb)
*            V <- solve(t(X) %*% (X*(m*(xb + m))))
*            (the observed information, as the fit's own variance)
*    ologit: f <- polr(factor(parity) ~ induced + sp, d, Hess = TRUE,
*                      control = list(reltol = 1e-14, maxit = 1000))
*            (its Hessian is a numerical one: agreement to 1e-6)
*    tobit:  f <- survreg(Surv(pmax(age, 25), age > 25, type = "left") ~
*                         induced + sp, d, dist = "gaussian",
*                         control = survreg.control(rel.tolerance = 1e-13))
*            the statistic is F times its degrees of freedom
matrix X = (4.1557056, 14.8608, 32.210144 \ 4.4789113, 15.418527, 34.498607)
matrix X = X \ (84.72055, 11.629788, 67.927764 \ 4.3578472, 9.4209779, 9.4526737)
local r 0
foreach e in _logit _probit _ologit _tobit {
  local ++r
  local dep case
  local opt , nolog
  if "`e'" == "_ologit" local dep parity
  if "`e'" == "_tobit" {
    local dep age
    local opt , ll(25)
  }
  quietly `e' `dep' induced i.spontaneous `opt'
  local c 0
  foreach h in "induced" "1.spontaneous" "1.spontaneous 2.spontaneous" {
    local ++c
    quietly _test `h'
    local w = cond(r(chi2) < ., r(chi2), r(F)*r(df))
    local tol = cond("`e'" == "_ologit", 1e-6, 1e-7)
    local ok = reldif(`w', X[`r',`c']) < `tol'
    di "`e' `h': " %10.7g `w' " df " r(df) " R " %10.7g X[`r',`c'] " agree `ok'"
  }
}
* _clogit takes no factor variables; with the levels made by hand the
* same three tests
* R: f <- clogit(case ~ induced + sp + strata(stratum), d,
*                control = coxph.control(eps = 1e-12))
*    15.138107, 20.615251, 31.855822
_clogit case induced i.spontaneous, group(stratum)
generate byte sp1 = spontaneous == 1
generate byte sp2 = spontaneous == 2
quietly _clogit case induced sp1 sp2, group(stratum)
matrix C = (15.138107, 20.615251, 31.855822)
local c 0
foreach h in "induced" "sp1" "sp1 sp2" {
  local ++c
  quietly _test `h'
  local ok = reldif(r(chi2), C[1,`c']) < 1e-7
  di "_clogit `h': " %10.7g r(chi2) " df " r(df) " R " %10.7g C[1,`c'] " agree `ok'"
}
