* three failures, no ties: every method gives the same likelihood
input t d x
1 1 0
2 1 1
3 1 0
end
cox t x, dead(d) efron
display e(ll_0) " " e(ll) " " _b[x] " " _se[x] " " e(ties) " " e(method)
foreach m in breslow exactp exactm {
    quietly cox t x, dead(d) `m'
    display "`m' " e(ll) " " _b[x] " " e(ties) " " e(method)
}
drop _all
* ten subjects with tied failure times (values checked against an
* independent Cox fit of these data)
input t d x z s t0 id w c
1 1 0 2 1 0 1 1 1
1 1 1 1 2 0 2 2 1
2 1 1 3 1 0.5 3 1 2
2 1 0 1 2 0 4 3 2
2 0 1 2 1 1 5 1 3
3 1 0 2 2 0 6 2 3
4 1 1 1 1 2 7 1 4
4 0 1 3 2 0 8 1 4
5 1 0 2 1 1 9 2 5
6 0 1 1 2 0 10 1 5
end
cox t x z, dead(d)
display _b[x] " " _b[z] " " _se[x] " " e(ll) " " e(ll_0) " " e(N) " " e(cmd) " " e(depvar) " " e(predict)
cox t x z, dead(d) efron nolog
display _b[x] " " _b[z] " " e(ll)
cox t x z, dead(d) exactp nolog
display _b[x] " " _b[z] " " e(ll)
quietly cox t x z, dead(d) exactm nolog
display _b[x] " " _b[z] " " e(ll) " " e(ties)
* martingale residuals and the baseline functions
quietly cox t x z, dead(d) mgale(m) basechazard(H) basesurv(S) basehc(h) nolog
list m H S h, noobs
summarize m, meanonly
display abs(r(sum)) < 1e-12
* up to version 6 basehazard() names the baseline hazard contributions;
* later it is not an option
version 6: quietly cox t x z, dead(d) basehazard(h6) nolog
assert h6 == h
capture noisily cox t x z, dead(d) basehazard(h7) nolog
display _rc
* efficient score and Schoenfeld residuals, plain and scaled, under Efron
quietly cox t x z, dead(d) efron esr(e1 e2) schoenfeld(s*) scaledsch(ss*) nolog
list e1 e2 s1 s2 ss1 ss2, noobs
* strata, entry times, implied entry times of subjects with one span each
cox t x z, dead(d) strata(s) nolog
* text strata and clusters, str# or strL, group the same way
generate str1 ss = cond(s == 1, "a", "b")
generate strL sl = ss
quietly cox t x z, dead(d) strata(ss) cluster(ss) nolog
display e(ll) " " _se[x] " " e(N_clust) " " e(strata)
quietly cox t x z, dead(d) strata(sl) cluster(sl) nolog
display e(ll) " " _se[x] " " e(N_clust) " " e(strata)
* an empty text stratum leaves the observation out
replace ss = "" in 1
quietly cox t x z, dead(d) strata(ss) nolog
display e(N)
quietly cox t x z, dead(d) t0(t0) nolog
display _b[x] " " _b[z] " " e(ll) " " e(t0)
quietly cox t x z, dead(d) id(id) nolog
display _b[x] " " e(tvid)
* robust and clustered variances
cox t x z, dead(d) robust nolog
matrix list e(V_modelbased)
quietly cox t x z, dead(d) cluster(c) nolog
display _se[x] " " _se[z] " " e(N_clust) " " e(clustvar) " " e(vcetype) " " e(chi2type) " " e(crittype)
quietly cox t x z, dead(d) robust noadjust nolog
display _se[x] " " _se[z]
* frequency weights: e(N) is the sum of the weights
quietly cox t x z [fw=w], dead(d) nolog
display _b[x] " " _b[z] " " e(ll) " " e(N) " " e(wtype)
* time-varying covariates, interacted with the time or a function of it
cox t x, dead(d) tvc(z) nolog
quietly cox t x, dead(d) tvc(z) texp(ln(t)) nolog
display [main]_b[x] " " [tvc]_b[z] " " e(ll) " " e(texp)
* factor-variable covariates equal their indicators; the base level is
* posted with 0 and the results are left for the caller to show
generate g = mod(_n, 3) + 1
cox t x i.g, dead(d) nolog esr(f*)
matrix list e(b)
display e(ll) " " _se[2.g]
list f1 f2 f3 f4 in 1/3, noobs
generate g2 = g == 2
generate g3 = g == 3
quietly cox t x g2 g3, dead(d) nolog
display e(ll) " " _se[g2]
capture noisily cox i.s x, dead(d)
* the covariate dropped for collinearity (x) keeps a score residual of 0
generate x2 = 2 * x
quietly cox t x x2 z, dead(d) nolog esr(c*)
display e(ll) " " c1[1] " " (c2[1] != 0) " " (c3[1] != 0)
* combinations checked against the same independent fit: strata with a
* time-varying covariate, delayed entry under the exact partial method, an
* offset, sampling weights
quietly cox t x, dead(d) strata(s) tvc(z) nolog
display e(ll)
quietly cox t x z, dead(d) t0(t0) exactp nolog
display e(ll) " " _b[x] " " _b[z]
generate o = z / 3
quietly cox t x, dead(d) offset(o) nolog
display e(ll) " " e(offset)
quietly cox t x z [pw=w], dead(d) nolog noadjust
display _se[x] " " _se[z] " " e(wtype) " " e(vcetype)
* a gamma frailty penalty
cox t x, dead(d) theta(0.5) gampen(s) nolog
* evaluation only: nothing is fitted or posted
matrix b0 = (0, 0)
cox t x z, dead(d) matfrom(b0) lnf(L) gradient(G) hessian(HH)
display L " " e(N)
matrix list G
matrix list HH
* a start matrix of the wrong width is ignored
matrix b3 = (1, 2, 3)
quietly cox t x z, dead(d) matfrom(b3) nolog
display e(ll)
* replay
cox, hr noheader
cox, nocoef
* failures
capture noisily cox t x z, dead(d) breslow efron
display _rc
capture noisily cox t x z, dead(d) texp(t)
display _rc
foreach th in 0 -1 . {
    capture noisily cox t x z, dead(d) theta(`th') gampen(s)
}
capture noisily cox t x z, dead(d) theta(1)
display _rc
capture noisily cox t x z, dead(d) gampen(s)
capture noisily cox t x z [fw=w], dead(d) efron
display _rc
capture noisily cox t x z [fw=w], dead(d) exactp
capture noisily cox t x z, dead(d) exactp robust
display _rc
capture noisily cox t x z [pw=w], dead(d) exactm
capture noisily cox t x, dead(d) exactm tvc(z)
capture noisily cox t x z, dead(d) exactp schoenfeld(a*)
capture noisily cox t x z [iw=w], dead(d) robust
display _rc
capture noisily cox t x z, dead(d) esr(a b c)
display _rc
capture noisily cox t, dead(d) esr(a)
capture noisily cox t x z, dead(d) t0(t0) id(id)
generate tt = t
capture noisily cox t x z, dead(d) t0(tt)
display _rc
* a negative weight and a t0() not below t in the same data: the one met
* first in observation order decides
generate wn = w
replace wn = -1 in 2
replace tt = t - 1
replace tt = t in 5
capture noisily cox t x z [fw=wn], dead(d) t0(tt)
display _rc
replace wn = w in 2
replace wn = -1 in 8
capture noisily cox t x z [fw=wn], dead(d) t0(tt)
display _rc
drop wn
replace id = 1 in 1/2
capture noisily cox t x z, dead(d) id(id)
display _rc
capture noisily cox t x z in 1, dead(d)
display _rc
capture noisily cox t x z if t > 9, dead(d)
display _rc
capture noisily cox t x z [fw=-w], dead(d)
display _rc
replace s = 0 in 1
capture noisily cox t x, dead(d) theta(1) gampen(s)
display _rc
capture noisily cox t x, dead(d) tvc(z) texp(t +)
capture noisily cox t x, dead(d) tvc(z) texp(cond(t == 5, ., t))
display _rc
ereturn clear
capture noisily cox
display _rc
* a string offset is refused before the fit
generate str1 so = "a"
capture noisily cox t x, dead(d) offset(so)
display _rc
