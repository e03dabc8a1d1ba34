* weighted fits count the observations for analytic and sampling weights
* (and importance weights with a robust variance), the sum for frequency weights
* R: x <- 1:7; y <- (7*x) %% 11; w <- 1 + x %% 4; summary(lm(y ~ x, weights = w))
*    x: -.08734177 (.6075419), t -0.144, P .8913 on 5 df; F 0.0207 on 1 and 5 df
set obs 7
gen x = _n
gen y = mod(7*x, 11)
gen w = 1 + mod(x, 4)
_regress y x [aw=w]
di e(N) " " e(df_m) " " e(df_r)
* robust standard errors .5068709 (x) with n/(n-k) = 7/5, P .870 on 5 df
_regress y x [pw=w]
di e(N) " " e(df_r)
quietly _regress y x [iw=w], robust
di e(N) " " e(df_r)
* seven clusters in seven observations
quietly _regress y x [aw=w], cluster(x)
di e(N) " " e(N_clust) " " e(df_r)
quietly _regress y x [fw=w]
di e(N) " " e(df_r)
quietly _regress y x [iw=w]
di e(N) " " e(df_r)
* every estimator that takes analytic or sampling weights
gen yb = y > 5
gen yo = 1 + (y > 3) + (y > 7)
gen t = y + 1
gen d = mod(x,3) > 0
gen c = cond(x==4, 1, cond(x==2,-1,0))
foreach e in _regress _logit _probit _tobit _cnreg _mlogit _ologit _oprobit _qreg _anova10 cox {
  local dep y
  local opt
  if inlist("`e'","_logit","_probit") local dep yb
  if inlist("`e'","_mlogit","_ologit","_oprobit") local dep yo
  if "`e'" == "_tobit" local opt , ll(2)
  if "`e'" == "_cnreg" local opt , censored(c)
  if "`e'" == "cox" {
    local dep t
    local opt , dead(d)
  }
  foreach k in aw pw {
    if "`e'`k'" == "_anova10pw" continue
    quietly `e' `dep' x [`k'=w] `opt'
    if "`e'" == "_qreg" di "`e' [`k'=w]: r(N) " r(N) ", r(sum_w) " r(sum_w)
    else di "`e' [`k'=w]: e(N) " e(N)
  }
}
quietly _qreg y x [fw=w]
di r(N)
* multivariate analysis of variance and correlate count the observations too
gen g = 1 + (x > 3)
gen y2 = y + mod(x,3)
quietly _manova y y2 = i.g [aw=w]
di e(N)
quietly correlate y x [aw=w]
di r(N)
