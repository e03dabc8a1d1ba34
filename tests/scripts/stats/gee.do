* _GEERC: the working correlation from its parameters
matrix R = I(3)
scalar rho = .3
_GEERC, c(exchan) a(rho) r(R) n(3) b(0)
matrix list R
* a missing exchangeable scalar counts as 0
_GEERC, c(exchan) a(norho) r(R) n(3) b(0)
matrix list R
matrix A = (1, 1.3, -2 \ 1.3, 1, .5 \ -2, .5, 1)
* nonst and unstr clip to [-1, 1]; statm and arm take the values as they are
_GEERC, c(nonst) a(A) r(R) n(3) b(3)
matrix list R
_GEERC, c(nonst) a(A) r(R) n(3) b(2)
matrix list R
_GEERC, c(unstr) a(A) r(R) n(3) b(0)
matrix list R
_GEERC, c(statm) a(A) r(R) n(3) b(2)
matrix list R
_GEERC, c(arm) a(A) r(R) n(3) b(0)
matrix list R
_GEERC, c(indep) a(A) r(R) n(3) b(0)
matrix list R
* fixed, unknown words and n <= 0 leave r() alone
matrix R = J(3, 3, 7)
_GEERC, c(fixed) a(A) r(R) n(3) b(0)
_GEERC, c(other) a(A) r(R) n(3) b(0)
_GEERC, c(exchan) a(rho) r(R) b(0)
display R[1,2]
* r() must be n x n and a() large enough
matrix Z = (1)
_GEERC, c(unstr) a(Z) r(R) n(3) b(3)
_GEERC, c(arm) a(Z) r(R) n(3) b(3)
_GEERC, c(exchan) a(rho) r(Z) n(3) b(0)
_GEERC, c(exchan) a(rho) r(nosuch) n(3) b(0)
_GEERC, c(unstr) a(nosuch) r(R) n(3) b(0)
_GEERC, a(rho) r(R) n(3)

* _GEEBT: two panels of three, log link, Poisson variance, one covariate
set obs 6
gen id = ceil(_n/3)
gen x = _n
gen y = mod(_n,2) + 1
gen double eta = 0
gen one = 1
gen w = 1
global S_X_link log
global S_X_mvar poiss
global S_X_corr exchan
global S_X_con 1
matrix b = (0, 0)
matrix R = I(3)
_GEEBT x, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(3)
matrix list XX
matrix list XY
* work matrices without names copy with the default ones
matrix C = XX
matrix list C
matrix C = XY'
matrix list C
list eta in 1/2
* the identity link leaves mui() alone and D = X; S_X_con 0 drops the constant
global S_X_link ident
global S_X_mvar gauss
global S_X_con 0
replace eta = 5
matrix b = (0)
_GEEBT x, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(3)
matrix list XX
matrix list XY
display eta[1]
* each panel's rows follow their times 1 3 2: 52.333 (53.667 in row order)
matrix R = (1, .5, .25 \ .5, 1, .5 \ .25, .5, 1)
gen t = cond(mod(_n, 3) == 2, 3, cond(mod(_n, 3) == 1, 1, 2))
_GEEBT x, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(3) t(t)
matrix list XX
* a panel with times 1 and 3 only uses the correlation .25 between them
replace id = 3 in 3
_GEEBT x, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(3) t(t)
matrix list XX
replace id = 1 in 3
matrix R = (1, .5, .5 \ .5, 1, .5 \ .5, .5, 1)
* variance mode: the Pearson scale, model and robust middles and the score
scalar phi = 0
gen double sc = .
replace eta = y - .5
_GEEBT x, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(3) phi(phi) robust score(sc)
display phi
matrix list XX
matrix list XY
list sc
* errors: a panel longer than n(), t() outside 1..n, an unknown family,
* divergence, shapes, required options
matrix R2 = I(2)
global S_X_link log
global S_X_mvar poiss
global S_X_con 1
matrix b = (0, 0)
replace eta = 0
_GEEBT x, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R2) n(2)
replace t = 4 in 1
_GEEBT x, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(3) t(t)
replace t = 2 in 1
_GEEBT x, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(3) t(t)
global S_X_mvar bogus
_GEEBT x, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(3)
global S_X_mvar poiss
replace eta = 800 in 4
_GEEBT x, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(3)
* the first panel was accumulated before the second diverged
matrix list XX
_GEEBT x, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(0)
_GEEBT x, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(R) R(R) n(3)
_GEEBT x, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(nob) R(R) n(3)
_GEEBT x, N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(3)
_GEEBT x, mui(eta x) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(3)
_GEEBT x, mui(eta) N(one) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(3) phi(nophi)

* _GEEUC: moments of standardized residuals
gen r = _n / 2
gen tw = 1
_GEEUC r tw, a(ex) ty(exchan) l(one) by(id) b(0) n(3)
display ex
_GEEUC r tw, a(ex) ty(exchan) l(one) by(id) b(0) n(3) fixsing
display ex
_GEEUC r tw, a(L) ty(statm) l(one) by(id) b(1) n(3)
matrix list L
replace t = mod(_n - 1, 3) + 1
_GEEUC r tw, a(S) ty(unstr) l(one) by(id) b(0) n(3) t(t)
matrix list S
* a single-observation panel adds nothing to the exchangeable sum
replace id = 3 in 6
_GEEUC r tw, a(ex) ty(exchan) l(one) by(id) b(0) n(3)
display ex
_GEEUC r tw, a(ex) ty(indep) l(one) by(id) b(0) n(3)
replace t = 5 in 1
_GEEUC r tw, a(S) ty(unstr) l(one) by(id) b(0) n(3) t(t)
_GEEUC r tw, a(S) ty(unstr) l(one) by(id) b(0) n(3)
_GEEUC r, a(S) ty(unstr) l(one) by(id) b(0) n(3)
_GEEUC r tw one, a(S) ty(unstr) l(one) by(id) b(0) n(3)
_GEEUC r tw, a(S) ty(exchan) l(one) by(id) b(0) n(0)

* every link and family in variance mode with the score, one observation at
* eta = .5 (N = 2, k = 2, a = .5): mu, score, scale and the model middle
drop _all
set obs 1
gen id = 1
gen x = 1
gen y = 1
gen double eta = .5
gen N = 2
gen w = 1
gen double sc = .
global S_X_corr indep
global S_X_con 1
global S_X_nba 2
global S_X_pow .5
matrix b = (0, 0)
matrix R = I(1)
foreach f in poiss binom gamma gauss nbinom igauss {
    foreach l in log logit recip probit cloglog nbinom power opower ident {
        global S_X_link `l'
        global S_X_mvar `f'
        quietly replace eta = .5
        scalar phi = 0
        capture _GEEBT x, mui(eta) N(N) by(id) wvar(w) depv(y) xx(XX) xy(XY) b1(b) R(R) n(1) phi(phi) score(sc)
        if _rc display "`f' `l': r(" _rc ")"
        else display "`f' `l': " %10.0g eta[1] " " %10.0g sc[1] " " %10.0g phi " " %10.0g XX[1,1] " " %10.0g XX[1,2]
    }
}
