* quadrature points: two points, then one, into double variables
set obs 5
generate double x = .
generate double w = .
_GetQuad, avar(x) wvar(w) quad(2)
list
_GetQuad, avar(x) wvar(w) quad(1)
list in 1/2
* five points need five observations; six do not fit
_GetQuad, avar(x) wvar(w) quad(5)
list
capture noisily _GetQuad, avar(x) wvar(w) quad(6)
display _rc
capture noisily _GetQuad, wvar(w) quad(2)
display _rc
capture noisily _GetQuad, avar(x) quad(2)
display _rc
capture noisily _GetQuad, avar(x) wvar(w) quad(2) level(95)
display _rc
* the dataset size is tested before the limit of 195
drop _all
set obs 150
generate double x = .
generate double w = .
capture noisily _GetQuad, avar(x) wvar(w) quad(200)
display _rc
set obs 200
capture noisily _GetQuad, avar(x) wvar(w) quad(196)
display _rc
* the default of twelve points integrates exp(-x^2) and x^2 exp(-x^2)
_GetQuad, avar(x) wvar(w)
generate double x2w = x^2 * w in 1/12
summarize w in 1/12, meanonly
display %12.10f r(sum) "  " %12.10f sqrt(_pi)
summarize x2w, meanonly
display %12.10f r(sum) "  " %12.10f sqrt(_pi)/2
assert x[_n] == -x[13 - _n] in 1/12
assert x == . in 13/200

* one evaluation: four one-observation panels, y = 1 at xb = 0
drop _all
set obs 4
generate id = _n
generate y = 1
generate double xb = 0
generate w = 1
generate double lnf = .
matrix b = (0, 0)
matrix colnames b = _cons lnsig2u
_XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt b(b) g(g) negH(H) ivar(id) probit quad(2)
list lnf
display %10.7f g[1,1] "  " %10.7f abs(g[1,2]) < 1e-12
display %10.8f H[1,1] "  " %10.8f 4*(2*normalden(1))^2
matrix list H, format(%9.5f)
* the adaptive rule at scale 1 and location 0 is the ordinary one
generate double s = 1
generate double h = 0
_XTLLCalc y, xbeta(xb) w(w) lnf(lnf) shat(s) hh(h) b(b) g(g) negH(H) ivar(id) probit quad(2)
list lnf
* todo(0) over an in range: the value only, the matrices all zeros
_XTLLCalc y in 2/3, xbeta(xb) w(w) lnf(lnf) noadapt b(b) g(g) negH(H) ivar(id) probit quad(2) todo(0)
list lnf
matrix list H
* a panel that cannot be formed leaves the running total missing
replace xb = -40 in 2
_XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt b(b) g(g) negH(H) ivar(id) probit quad(2)
list lnf
replace xb = 0
* what _XTLLCalc requires
capture noisily _XTLLCalc, xbeta(xb) w(w) lnf(lnf) noadapt b(b) g(g) negH(H) ivar(id) probit
display _rc
capture noisily _XTLLCalc y, w(w) lnf(lnf) noadapt b(b) g(g) negH(H) ivar(id) probit
display _rc
capture noisily _XTLLCalc y, xbeta(xb) w(w) noadapt b(b) g(g) negH(H) ivar(id) probit
display _rc
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) b(b) g(g) negH(H) ivar(id) probit
display _rc
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) shat(s) b(b) g(g) negH(H) ivar(id) probit
display _rc
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt g(g) negH(H) ivar(id) probit
display _rc
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt b(b) g(g) ivar(id) probit
display _rc
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt b(b) negH(H) ivar(id) probit
display _rc
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt b(b) g(g) negH(H) probit
display _rc
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt b(b) g(g) negH(1H) ivar(id) probit quad(2)
display _rc
matrix b2 = (0, 0 \ 0, 0)
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt b(b2) g(g) negH(H) ivar(id) probit
display _rc
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt b(nosuch) g(g) negH(H) ivar(id) probit
display _rc
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt b(b) g(g) negH(H) ivar(id)
display _rc
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt b(b) g(g) negH(H) ivar(id) probit logit
display _rc
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt shat(s) hh(h) b(b) g(g) negH(H) ivar(id) probit
display _rc
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt b(b) g(g) negH(H) ivar(id) probit cvar(id)
display _rc
capture noisily _XTLLCalc y y, xbeta(xb) w(w) lnf(lnf) noadapt b(b) g(g) negH(H) ivar(id) intreg
display _rc
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt b(b) g(g) negH(H) ivar(id) probit quad(5)
display _rc
* a coefficient without its column in the varlist
matrix b3 = (0, 0, 0)
capture noisily _XTLLCalc y, xbeta(xb) w(w) lnf(lnf) noadapt b(b3) g(g) negH(H) ivar(id) probit quad(2)
display _rc

* the gradient and negative Hessian are the derivatives of the log likelihood,
* for every family, ordinary and adaptive, checked by central differences
drop _all
set seed 12345
set obs 60
generate id = ceil(_n / 5)
sort id
generate x1 = rnormal()
generate x2 = runiform()
generate double xb = .
generate double lnf = .
generate w = 1 + mod(id, 3)
generate yb = runiform() < .4 + .2 * x2
generate yp = rpoisson(exp(.3 + .2 * x1))
generate double y1 = x1 + rnormal()
generate double y2 = y1 + .8
generate c = 1 + mod(_n, 4)
replace y1 = . if c == 2
replace y2 = . if c == 3
generate double s = .7 + .1 * mod(id, 4)
generate double h = -.3 + .1 * mod(id, 5)
program define xtre_check
    args fam y b opts
    local k = colsof(`b')
    matrix bb = `b'
    quietly replace xb = bb[1,1] * x1 + bb[1,2] * x2 + bb[1,3]
    quietly _XTLLCalc `y' x1 x2, xbeta(xb) w(w) lnf(lnf) b(bb) g(g0) negH(H0) ivar(id) `fam' quad(7) `opts'
    local eps = 1e-5
    local maxg = 0
    local maxh = 0
    forvalues j = 1/`k' {
        foreach d in p m {
            matrix bb = `b'
            matrix bb[1,`j'] = bb[1,`j'] + cond("`d'" == "p", 1, -1) * `eps'
            quietly replace xb = bb[1,1] * x1 + bb[1,2] * x2 + bb[1,3]
            quietly _XTLLCalc `y' x1 x2, xbeta(xb) w(w) lnf(lnf) b(bb) g(g`d') negH(H1) ivar(id) `fam' quad(7) `opts'
            local f`d' = lnf[_N]
        }
        local maxg = max(`maxg', abs((`fp' - `fm') / (2 * `eps') - g0[1,`j']))
        forvalues i = 1/`k' {
            local maxh = max(`maxh', abs(-(gp[1,`i'] - gm[1,`i']) / (2 * `eps') - H0[`i',`j']))
        }
    }
    quietly replace xb = `b'[1,1] * x1 + `b'[1,2] * x2 + `b'[1,3]
    display "`fam' `opts': " cond(`maxg' < 1e-6 & `maxh' < 1e-6, "derivatives agree", "DERIVATIVES DIFFER")
end
matrix bp = (.3, -.4, .1, -.5)
foreach f in probit logit cloglog poisson {
    local y = cond("`f'" == "poisson", "yp", "yb")
    xtre_check `f' `y' bp noadapt
    xtre_check `f' `y' bp "shat(s) hh(h)"
}
* interval data, with every censoring type; a negative sigma_u flips its gradient
matrix bi = (.3, -.4, .1, .8, 1.2)
xtre_check intreg "y1 y2" bi "noadapt cvar(c)"
xtre_check intreg "y1 y2" bi "shat(s) hh(h) cvar(c)"
quietly replace xb = .3 * x1 - .4 * x2 + .1
_XTLLCalc y1 y2 x1 x2, xbeta(xb) w(w) lnf(lnf) b(bi) g(gi) negH(Hi) ivar(id) intreg cvar(c) noadapt
local llp = lnf[_N]
matrix bn = (.3, -.4, .1, -.8, 1.2)
_XTLLCalc y1 y2 x1 x2, xbeta(xb) w(w) lnf(lnf) b(bn) g(gn) negH(Hn) ivar(id) intreg cvar(c) noadapt
display reldif(`llp', lnf[_N]) < 1e-15 "  " reldif(gi[1,4], -gn[1,4]) < 1e-13 "  " reldif(gi[1,1], gn[1,1]) < 1e-13
* a censoring type outside 1-3 is an interval in the value and in the derivatives
replace c = 7 if c == 4
xtre_check intreg "y1 y2" bi "noadapt cvar(c)"
_XTLLCalc y1 y2 x1 x2, xbeta(xb) w(w) lnf(lnf) b(bi) g(g7) negH(H7) ivar(id) intreg cvar(c) noadapt
display reldif(`llp', lnf[_N]) < 1e-15 "  " mreldif(gi, g7) < 1e-15 "  " mreldif(Hi, H7) < 1e-15

* madapt: each panel's location and scale first, written to shat() and hh();
* eight adaptive points then come close to forty ordinary ones
quietly replace xb = .3 * x1 - .4 * x2 + .1
_XTLLCalc yb x1 x2, xbeta(xb) w(w) lnf(lnf) b(bp) g(g) negH(H) ivar(id) logit quad(40) noadapt
local l40 = lnf[_N]
_XTLLCalc yb x1 x2, xbeta(xb) w(w) lnf(lnf) b(bp) g(g) negH(H) ivar(id) logit quad(8) shat(s) hh(h) madapt
display reldif(`l40', lnf[_N]) < 1e-7
list id s h if mod(_n, 5) == 1 & id <= 4
by id: assert s == s[1] & h == h[1]

* a starting value for ln sigma_u^2: the search stops where the log likelihood falls
drop _all
set obs 4
generate id = ceil(_n / 2)
generate y = mod(_n, 2)
generate w = 1
matrix b = (0, 0)
matrix colnames b = _cons old
_GetRho y, w(w) b(b) probit rho(r) ivar(id) quad(2)
display r "  " ln(1/9)
matrix list b
_GetRho y, w(w) b(b) logit rho(r) ivar(id) quad(2) nolog
display r
* the errors
capture noisily _GetRho y, w(w) b(b) probit logit rho(r) ivar(id) quad(2)
display _rc
capture noisily _GetRho y, w(w) b(b) rho(r) ivar(id) quad(2)
display _rc
capture noisily _GetRho y, b(b) probit rho(r) ivar(id) quad(2)
display _rc
capture noisily _GetRho y, w(w) probit rho(r) ivar(id) quad(2)
display _rc
generate str1 so = "a"
capture noisily _GetRho y, w(w) b(b) probit rho(r) ivar(id) quad(2) offset(so)
display _rc
capture noisily _GetRho y, w(w) b(b) probit ivar(id) quad(2)
display _rc
capture noisily _GetRho y, w(w) b(b) probit rho(r) quad(2)
display _rc
capture noisily _GetRho y, w(w) b(b) probit rho(r-1) ivar(id) quad(2)
display _rc
capture noisily _GetRho, w(w) b(b) probit rho(r) ivar(id) quad(2)
display _rc
capture noisily _GetRho y, w(w) b(b) probit rho(r) ivar(id)
display _rc
* b shorter than the regressors, the constant and the variance parameter
generate x = _n
capture noisily _GetRho y x, w(w) b(b) probit rho(r) ivar(id) quad(2)
display _rc
* a panel whose likelihood underflows at every point
matrix bl = (-40, 0)
replace y = 1
capture noisily _GetRho y, w(w) b(bl) probit rho(r) ivar(id) quad(2)
display _rc
display r

* the model driver: eight panels of four
drop _all
set obs 32
generate id = ceil(_n / 4)
generate x = mod(_n - 1, 4) - 1.5
generate str4 pat = word("0001 0001 1110 0000 1011 0010 1111 0111", id)
generate y = real(substr(pat, mod(_n - 1, 4) + 1, 1))
generate one = 1
matrix b0 = (0, 0, 0)
_XTRENORM y x, i(id) w(one) b(b0) probit quad(8) nolog
display %10.6f e(ll) "  " %9.6f _b[x] "  " %9.6f _b[_cons] "  " %8.5f _b[_atanrho]
display e(cmd) "  " e(depvar) "  " e(chi2type) "  " e(df_m) "  " e(N) "  " e(converged) "  " e(properties)
display e(N_cd) "  " e(ll_0)
count if e(sample)
matrix list e(V)
* with the comparison model's log likelihood the test is a likelihood ratio
_XTRENORM y x, i(id) w(one) b(b0) probit quad(8) ll_0(-21)
display e(chi2type) "  " reldif(e(chi2), 2 * (e(ll) + 21)) < 1e-15 "  " reldif(e(r2_p), 1 - e(ll) / -21) < 1e-15
* without refinement the start is kept; the iteration limit is reported
_XTRENORM y x, i(id) w(one) b(b0) logit quad(8) norefine iterate(1)
display e(converged) "  " e(cmd)
* a limit that stops the fit on a ridged Hessian leaves it unconverged and
* posts the inverse of the last Hessian, not of its ridged form: here one
* that is not positive definite, so x's variance is negative and its
* standard error missing
preserve
drop _all
set obs 100
set seed 9
generate id = ceil(_n / 5)
generate x = rnormal()
generate y = runiform() < .5
generate one = 1
_XTRENORM y x, i(id) w(one) b(b0) logit iterate(1)
display e(converged) "  " e(chi2) "  " _se[x]
matrix V = e(V)
display V[1,1] < 0
* a random-effects logit stopped after one step posts a usable variance
drop _all
set obs 200
set seed 1
generate id = ceil(_n / 5)
generate x = rnormal()
generate u = rnormal() if mod(_n, 5) == 1
replace u = u[_n - 1] if u == .
generate y = x + u + rlogistic() > 0
generate one = 1
_XTRENORM y x, i(id) w(one) b(b0) logit iterate(1) nolog
matrix list e(V)
display e(converged) "  " %9.6f e(chi2) "  " %9.6f _se[x]
restore
* the other families, the constant dropped
_XTRENORM y x, i(id) w(one) b(b0) cloglog quad(8) nolog
display e(cmd) "  " %10.6f e(ll)
matrix b1 = (0, 0)
_XTRENORM y x, i(id) w(one) b(b1) poisson quad(8) nolog noconstant
display e(cmd) "  " %10.6f e(ll)
matrix list e(b)
* factor variables among the regressors, not as the outcome
generate g = mod(_n, 3)
matrix b6 = J(1, 6, 0)
_XTRENORM y x i.g, i(id) w(one) b(b6) probit quad(8) nolog
matrix list e(b), format(%9.5f)
display e(df_m)
capture noisily _XTRENORM i.g x, i(id) w(one) b(b6) probit quad(8) nolog
display _rc
* a panel that falls to the floor is counted in e(N_cd)
generate off = cond(id == 1, -60, 0)
replace y = 1 if id == 1
_XTRENORM y x, i(id) w(one) b(b0) probit quad(8) norefine offset(off) iterate(0)
display e(N_cd) "  " e(offset)
* a missing regressor or offset leaves the linear predictor, and with it the
* likelihood, missing: the starting-value search or the maximiser stops
replace x = . in 5
capture noisily _XTRENORM y x, i(id) w(one) b(b0) probit quad(8)
display _rc "  " e(N)
capture noisily _XTRENORM y x, i(id) w(one) b(b0) logit quad(8) norefine
display _rc "  " e(N)
replace x = mod(_n - 1, 4) - 1.5 in 5
replace off = . in 9
capture noisily _XTRENORM y x, i(id) w(one) b(b0) poisson quad(8) norefine offset(off)
display _rc
* the errors
capture noisily _XTRENORM, level(95)
display _rc
capture noisily _XTRENORM, probit
display _rc
matrix b4 = (0, 0, 0, 0)
capture noisily _XTRENORM y x, i(id) w(one) b(b4) probit
display _rc
capture noisily _XTRENORM y x, i(id) w(one) b(b0)
display _rc
capture noisily _XTRENORM y x, i(id) w(one) b(b0) probit logit
display _rc
capture noisily _XTRENORM y x, w(one) b(b0) probit
display _rc
capture noisily _XTRENORM y x, i(id) w(one) probit
display _rc
capture noisily _XTRENORM y x, i(id) w(one) b(b0) probit quad(40)
display _rc
capture noisily _XTRENORM y x in 1/1, i(id) w(one) b(b0) probit quad(1)
display _rc
capture noisily _XTRENORM y x, i(id) w(one) b(b0) intreg
display _rc
generate str1 so = "a"
capture noisily _XTRENORM y x, i(id) w(one) b(b0) probit offset(so)
display _rc

* linear regression in closed form, and interval data by quadrature
drop _all
set obs 40
generate id = ceil(_n / 4)
generate x = mod(_n * 7, 11) / 5 - 1
generate y = 1 + .5 * x + mod(id * 5, 7) / 3 - 1 + mod(_n * 13, 17) / 8 - 1
generate one = 1
matrix b0 = (0, 0, 1, 1)
_XTRENORM y x, i(id) w(one) b(b0) regress nolog
display e(cmd) "  " %12.6f e(ll)
matrix list e(b)
preserve
replace x = . in 7
capture noisily _XTRENORM y x, i(id) w(one) b(b0) regress
display _rc
restore
generate double ylo = floor(y * 2) / 2
generate double yhi = ylo + .5
generate c = cond(mod(_n, 5) == 0, 1, cond(mod(_n, 7) == 0, 2, cond(mod(_n, 9) == 0, 3, 4)))
replace ylo = y if c == 1
replace ylo = . if c == 2
replace yhi = . if c == 3
_XTRENORM ylo yhi x, i(id) w(one) b(b0) intreg cvar(c) quad(12) nolog
display e(cmd) "  " %12.6f e(ll)
matrix list e(b)
