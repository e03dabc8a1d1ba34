* an outcome that never varies
set obs 9
generate y = 0
generate x = _n
_logit y x
* a dummy that is 1 only for successes: the rule takes 2 observations out
replace y = inlist(_n, 4, 5, 6, 7, 9)
generate d = inlist(_n, 5, 6)
_logit y d x
display e(N) " " _b[x] " " _se[x] " " e(ll)
matrix list e(rules)
* the saved matrices copy and transpose as any matrix
matrix R = e(rules)
matrix list R
matrix M = e(mns)'
matrix list M
quietly count if e(sample)
display r(N)
* replaying results of the other model
capture noisily _probit
* a tie at the boundary keeps only the tied observations
generate t = cond(_n <= 3, 1, cond(_n <= 6, 2, 3))
replace y = inlist(_n, 4, 7, 8, 9)
_logit y t, nolog
matrix list e(rules)
* complete separation
capture noisily _logit y x if _n <= 6 & _n != 5 & _n != 6 | _n >= 7, nolog
display _rc
drop _all
set obs 10
generate x = _n
generate y = inlist(_n, 3, 6, 7, 9, 10)
_logit y x
display e(chi2) " " e(r2_p) " " e(chi2type) " " e(df_m) " " e(converged)
matrix list e(mns)
* no rules: a 1 x 4 matrix of zeros without names of its own
matrix R = e(rules)
matrix list R
_logit y x, robust nolog
display e(chi2type) " " e(vcetype)
_probit y x
display _b[x] " " e(ll) " " e(cmd) " " e(predict)
_probit, tabulate nocoef
* odds ratios and no constant
_logit y x, or nolog
_logit y x, noconstant nolog
display e(chi2type) " " (e(ll_0) == .) " " (e(r2_p) == .) " " (e(chi2) == .)
* collinear regressors
generate x2 = 2 * x
_logit y x x2, nolog
* the iteration limit
_logit y x, iterate(1)
display e(converged)
* an offset with nonzero mean: the Wald test
generate o = 0.1 * x
_logit y x, offset(o) nolog
display e(chi2type) " " e(offset)
* scores: the derivative of the log likelihood for each observation
_logit y x, score(sc) nolog
display e(scorevars)
summarize sc, meanonly
display abs(r(sum)) < 1e-6
* weights: frequency weights count as repeated observations, the others show weighted rows
generate w = 1 + (_n > 5)
_logit y x [fw=w], nolog
display e(N) " " e(wtype) " " e(wexp)
* analytic weights rescaled to sum to N; R: glm(y ~ x, binomial,
*    weights = w/mean(w)): log likelihood -5.419349, SE(x) .3054883
_logit y x [aw=w], nolog tab
generate g = ceil(_n / 2)
_logit y x, cluster(g) nolog
display e(N_clust) " " e(clustvar)
* option errors
capture noisily _logit y x, tolerance(.1000001)
display _rc
capture noisily _logit y x, iterate(16001)
display _rc
capture noisily _probit y x, or
display _rc
capture noisily _logit y x [iw=w], robust
display _rc
capture noisily _logit y, noconstant
display _rc
* a string offset (str# or strL) is refused before the fit; the results stay
generate str1 so = "a"
capture noisily _logit y x, offset(so) iterate(3)
display _rc "  " e(cmd) "  " e(N_clust)
capture noisily _probit y x, offset(so)
display _rc "  " e(cmd) "  " e(N_clust)
generate strL sl = "1"
capture noisily _logit y x, offset(sl) iterate(3)
display _rc "  " e(cmd) "  " e(N_clust)
capture noisily _probit y x, offset(sl)
display _rc "  " e(cmd) "  " e(N_clust)
