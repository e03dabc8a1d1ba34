* Analytic weights in the likelihood fits mean what they mean to _regress:
* rescaled to sum to the number of observations, with the note of their
* sum; importance weights enter the likelihood as they are. Each figure is
* R's fit on R's infert data (../../fixtures/likelihood/make-fixtures
* writes it), with the weights w/mean(w) for aweights and w for iweights.
* R: library(survival); library(MASS); d <- read.csv("infert.csv")
*    d$pw <- d$age/30; X <- cbind(1, d$spontaneous, d$induced)
*    w <- d$pw/mean(d$pw) (aweights) or w <- d$pw (iweights)
*    logit, probit: f <- glm(case ~ spontaneous + induced, binomial(link), d,
*        weights = w, control = glm.control(epsilon = 1e-14, maxit = 100))
*      with the log likelihood sum(w*log(P)) and the variance the inverse
*      of the observed information t(X) %*% (X*(w*h)) by hand
*    mlogit: the likelihood of parity on X, base parity 1, maximised by
*      optim(BFGS, reltol = 1e-16) with its gradient; the variance the
*      inverse of sum(w*P[,j]*((j == l) - P[,l]) * x x')
*    ologit, oprobit: polr(factor(parity) ~ spontaneous + induced, d,
*        weights = w, method = "logistic" or "probit", Hess = TRUE,
*        control = list(reltol = 1e-15)); its Hessian is numerical (1e-6)
*    tobit (ll(25)), cnreg (censored where age <= 25): with aweights the
*      error's sd is sigma/sqrt(w): s <- sqrt(w); survreg(Surv(y*s, age > 25,
*      type = "left") ~ 0 + s + I(spontaneous*s) + I(induced*s), "gaussian")
*      plus sum(log(w[age > 25]))/2 for the log likelihood; with iweights
*      survreg(..., weights = w), y = pmax(age, 25) (tobit) or age (cnreg)
*    cox: coxph(Surv(age, case) ~ spontaneous + induced, d, weights = w,
*        ties = "breslow", robust = FALSE)
import delimited ../../fixtures/likelihood/infert.csv, clear
generate double pw = age/30
generate byte cc = -(age <= 25)
* R: SE(spontaneous) .21190466, log likelihood -138.34104
_logit case spontaneous induced [aw=pw], nolog
* R: SE(spontaneous) .20678453, log likelihood -145.27669
_logit case spontaneous induced [iw=pw], nolog
* The table: the log likelihood, the standard error of spontaneous and,
* for the censored-normal fits, sigma; then R's and whether all agree.
matrix R = (-138.34104132, .21190466, 0 \ -145.27668761, .20678453, 0)
matrix R = R \ (-138.13288308, .12494155, 0 \ -145.05809348, .12192267, 0)
matrix R = R \ (-281.38404004, .27154908, 0 \ -295.49106248, .26498780, 0)
matrix R = R \ (-289.62453221, .19188170, 0 \ -304.14468685, .18724538, 0)
matrix R = R \ (-288.81595264, .10809642, 0 \ -303.29556962, .10548456, 0)
matrix R = R \ (-714.07628032, .49942360, 5.54710042 \ -763.93854150, .47468192, 5.40624519)
matrix R = R \ (-724.32866476, .52029344, 5.78049170 \ -774.53985352, .49409010, 5.62885713)
matrix R = R \ (-362.98640105, .14732843, 0 \ -385.45180412, .14376862, 0)
local r 0
foreach e in _logit _probit _mlogit _ologit _oprobit _tobit _cnreg cox {
  local dep case
  local opt
  local se _se[spontaneous]
  if inlist("`e'", "_mlogit", "_ologit", "_oprobit") local dep parity
  if "`e'" == "_mlogit" local se [2]_se[spontaneous]
  if "`e'" == "_tobit" {
    local dep age
    local opt , ll(25)
  }
  if "`e'" == "_cnreg" {
    local dep age
    local opt , censored(cc)
  }
  if "`e'" == "cox" {
    local dep age
    local opt , dead(case)
  }
  foreach k in aw iw {
    local ++r
    quietly `e' `dep' spontaneous induced [`k'=pw] `opt'
    local sig 0
    if inlist("`e'", "_tobit", "_cnreg") local sig = _b[_se]
    local tol = cond(inlist("`e'", "_ologit", "_oprobit"), 1e-6, 1e-7)
    local ok = reldif(e(ll), R[`r',1]) < `tol' & reldif(`se', R[`r',2]) < `tol' & reldif(`sig', R[`r',3]) < `tol'
    di %-9s "`e'" "[`k']" %11.5f e(ll) %10.7f `se' %8.5f `sig' " R" %11.5f R[`r',1] %10.7f R[`r',2] %8.5f R[`r',3] " `ok'"
  }
}
* Sampling weights are not rescaled: the log pseudolikelihood is the one
* of the importance weights; and the robust variance does not depend on the
* scale of the weights, so analytic weights give the sampling weights' one.
foreach e in _logit _probit _mlogit _ologit _oprobit cox {
  local dep case
  local opt
  if inlist("`e'", "_mlogit", "_ologit", "_oprobit") local dep parity
  if "`e'" == "cox" {
    local dep age
    local opt dead(case)
  }
  quietly `e' `dep' spontaneous induced [iw=pw], `opt'
  local ll = e(ll)
  quietly `e' `dep' spontaneous induced [pw=pw], `opt'
  local llp = e(ll)
  local se = _se[spontaneous]
  quietly `e' `dep' spontaneous induced [aw=pw], robust `opt'
  di %-9s "`e'" "[pw] ll as [iw] " (reldif(`llp', `ll') < 1e-12) ", [aw] robust SE as [pw] " (reldif(_se[spontaneous], `se') < 1e-10)
}
* conditional logit takes frequency and importance weights only
_clogit case spontaneous induced [aw=pw], group(stratum)
