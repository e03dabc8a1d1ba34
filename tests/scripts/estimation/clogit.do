* three matched pairs: the likelihood has a closed form, maximal at ln 2
input g y x
1 1 1
1 0 0
2 1 1
2 0 0
3 1 0
3 0 1
end
_clogit y x, group(g)
display e(ll_0) " " e(ll) " " _se[x] " " e(N) " " e(df_m) " " e(chi2type)
display e(cmd) " " e(predict) " " e(group) " " e(depvar) " " e(properties)
* a covariate constant within each group carries no information
generate c = g
_clogit y x c, group(g) nolog
* the evaluator: gradient 0 and information 2/3 at the estimate; y - p as score
matrix b = (ln(2))
_clogit_lf y x, group(g) beta(b) lnf(l) grad(G) h(H) score(sc)
display l " " H[1,1] " " (abs(G[1,1]) < 1e-12)
list sc, noobs
* only the dependent variable: the constant-only likelihood, and no beta() needed
_clogit_lf y, group(g) lnf(l0)
display l0
capture noisily _clogit_lf y, group(g) lnf(l0) beta(b)
* failures
capture noisily _clogit y x
display _rc
capture noisily _clogit y x if y == 1, group(g)
display _rc
capture noisily _clogit_lf y x, group(g)
display _rc
matrix b2 = (1, 2)
capture noisily _clogit_lf y x, group(g) beta(b2)
display _rc
capture noisily _clogit y x in 1, group(g)
display _rc
generate w = cond(_n == 2, 2, 1)
capture noisily _clogit y x [fw=w], group(g)
display _rc
* a group with two positives is dropped but switches the several-positive
* mode on; the estimates do not change
set obs 8
replace g = 4 in 7/8
replace y = 1 in 7/8
replace x = _n in 7/8
_clogit y x, group(g) nolog
quietly count if e(sample)
display r(N) " " e(N)
* a dropped group of weight 3 counts as 3 groups
replace w = cond(_n >= 7, 3, 1)
_clogit y x [fw=w], group(g) nolog
display e(N)
* replay: odds ratios; nodisplay only refreshes the results
_clogit, or
_clogit, nodisplay
drop _all
* several positives per group: the exact sums over subsets (checked against
* an independent conditional-logit fit of these data)
input g y x z
1 1 1 0
1 1 0 1
1 0 2 1
1 0 0.5 0
2 1 1 2
2 0 0 1
2 0 3 0
3 1 2 1
3 1 1 0
3 1 0 0
3 0 1 1
3 0 3 2
4 1 0 1
4 0 1 1
end
_clogit y x z, group(g)
display e(ll_0) " " e(ll) " " _se[x] " " _se[z]
matrix b = e(b)
_clogit_lf y x z, group(g) beta(b) lnf(l) grad(G) h(H) score(sc)
matrix Hi = syminv(H)
display l " " (abs(G[1,1]) < 1e-9) " " (abs(G[1,2]) < 1e-9) " " sqrt(Hi[1,1]) " " sqrt(Hi[2,2])
* scores sum to 0 within each group at the estimate
bysort g: generate gs = abs(sum(sc))
by g: replace gs = 0 if _n < _N
summarize gs, meanonly
display (r(max) < 1e-9)
* score() alone computes the gradient but stores no matrix
matrix drop G
_clogit_lf y x z, group(g) beta(b) score(sc2)
capture matrix list G
display _rc
* factor-variable terms are columns of the evaluator; the base column is 0
generate z1 = z == 1
generate z2 = z == 2
quietly _clogit y x z1 z2, group(g) nolog
matrix bz = e(b)
_clogit_lf y x z1 z2, group(g) beta(bz) lnf(l1)
matrix bf = (bz[1,1], 0, bz[1,2], bz[1,3])
_clogit_lf y x i.z, group(g) beta(bf) lnf(l2) grad(Gf)
display l1 " " l2 " " Gf[1,2] " " colsof(Gf)
capture noisily _clogit_lf y x i.z, group(g) beta(bz)
capture noisily _clogit_lf i.g x, group(g) beta(b)
* a string group variable groups the same way
generate str3 sg = "g" + string(g)
_clogit y x z, strata(sg) nolog
display e(ll) " " e(group)
generate strL lg = sg
quietly _clogit y x z, group(lg) nolog
display e(ll) " " e(N)
* an offset
generate o = x / 2
_clogit y z, group(g) offset(o) nolog
display e(offset) " " e(ll_0)
* a string offset is refused before the fit, the last results kept, and
* by the evaluator
generate str1 so = "a"
capture noisily _clogit y z, group(g) offset(so) nolog
display _rc "  " e(offset)
matrix b1 = (0)
capture noisily _clogit_lf y z, group(g) beta(b1) lnf(l1) offset(so)
display _rc
drop _all
* 1100 members with 550 positives: the number of subsets overflows
set obs 1100
generate g = 1
generate y = _n <= 550
generate x = _n / 1e6
capture noisily _clogit y x, group(g) nolog
display _rc
matrix b = (0)
capture noisily _clogit_lf y x, group(g) beta(b) lnf(l)
display _rc " " l
