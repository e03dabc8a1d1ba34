* The design-based variance of score variables.
set obs 4
generate x = _n
generate s = 1
generate p = cond(_n <= 2, 1, 2)
generate h = p
matrix V = I(2)
matrix colnames V = x _cons
matrix rownames V = x _cons
_ROBUST s, variance(V)
matrix list V
return list
matrix V = I(2)
matrix colnames V = x _cons
matrix rownames V = x _cons
_ROBUST s, variance(V) psu(p)
matrix list V
return list
* PSUs and strata given by strings group by their texts, a strL's by the
* whole of it: psu(pl) is psu(p) again, and strata(hs), strata(hl) are
* two strata each
generate strL pl = 2050 * "a" + string(p)
generate str1 hs = string(h)
generate strL hl = pl
matrix V = I(2)
matrix colnames V = x _cons
matrix rownames V = x _cons
_ROBUST s, variance(V) psu(pl)
matrix list V
display r(N_clust)
matrix V = I(2)
matrix colnames V = x _cons
matrix rownames V = x _cons
_ROBUST s, variance(V) strata(hs)
matrix list V
display r(N_strata)
matrix V = I(2)
matrix colnames V = x _cons
matrix rownames V = x _cons
_ROBUST s, variance(V) strata(hl)
matrix list V
display r(N_strata)
* fpc() and subpop() are numeric: a str# or strL variable is refused
_ROBUST s, variance(V) fpc(hs)
_ROBUST s, variance(V) fpc(hl)
_ROBUST s, variance(V) subpop(hs)
_ROBUST s, variance(V) subpop(hl)
drop pl hs hl
* A stratum with a single PSU stops with the matrix unchanged; nofatal
* gives zeros.
replace p = _n
replace p = 3 in 4
matrix V = I(2)
matrix colnames V = x _cons
matrix rownames V = x _cons
_ROBUST s, variance(V) strata(h) psu(p)
matrix list V
_ROBUST s, variance(V) strata(h) psu(p) nofatal
matrix list V
* Strata without PSUs, minus(0), a subpopulation, weights.
matrix V = I(2)
matrix colnames V = x _cons
_ROBUST s, variance(V) strata(h) minus(0)
matrix list V
matrix V = I(2)
matrix colnames V = x _cons
generate sub = _n > 1
_ROBUST s [pweight = x], variance(V) subpop(sub)
matrix list V
return list
* The finite population correction: a rate, a total, and a total below the
* number of PSUs.
set obs 5
replace x = 5 in 5
replace s = 1 in 5
replace p = _n
generate f = 0.5
matrix V = I(2)
matrix colnames V = x _cons
_ROBUST s, variance(V) psu(p) fpc(f)
matrix list V
replace f = 5
_ROBUST s, variance(V) psu(p) fpc(f)
matrix list V
replace f = 4
_ROBUST s, variance(V) psu(p) fpc(f)
replace f = 0.5 in 1
_ROBUST s, variance(V) psu(p) fpc(f)
* Errors.
_ROBUST s, variance(V) minus(-1)
_ROBUST s s, variance(V)
matrix W = (1, 2 \ 3, 4)
_ROBUST s, variance(W)
_ROBUST s, variance(nosuch)
ereturn clear
_ROBUST s
_ROBUST s if x > 9, variance(V)
return list
* vsrs() also gives the variance under simple random sampling, whatever
* the design: h sum(w z z') with h = W/(n - 1); srssubpop counts only the
* subpopulation (read only with subpop()); with minus(0) nothing is taken
* off the count.
drop in 5
replace s = 1
replace p = cond(_n <= 2, 1, 2)
matrix I2 = I(2)
matrix colnames I2 = x _cons
matrix rownames I2 = x _cons
matrix V = I2
_ROBUST s, variance(V) psu(p) vsrs(S)
matrix list S
matrix V = I2
_ROBUST s, variance(V) strata(h) vsrs(S) subpop(sub)
matrix list S
matrix V = I2
_ROBUST s, variance(V) vsrs(S) subpop(sub) srssubpop minus(0)
matrix list S
matrix V = I2
_ROBUST s [pweight = x], variance(V) vsrs(S)
matrix list S
_ROBUST s, variance(V) srssubpop
_ROBUST s, variance(V) vsrs(1a)
* Scores of two equations, each over its own columns; factor levels and
* operated variables of the stripe take their values from the data (an
* observation without a lag is left out).
generate s2 = x - 2
matrix V = I(3)
matrix colnames V = a:x a:_cons b:_cons
matrix rownames V = a:x a:_cons b:_cons
_ROBUST s s2, variance(V)
matrix list V
_ROBUST s, variance(V)
matrix V = I(3)
matrix colnames V = 1.x 2.x _cons
_ROBUST s, variance(V)
matrix list V
matrix V = I(2)
matrix colnames V = L.x _cons
_ROBUST s, variance(V)
generate t = _n
sort t
char _dta[_TStvar] t
_ROBUST s, variance(V)
matrix list V
return list
* Strata with frequency weights: a stratum's n is its weight total and each
* observation counts w times, so with D = I the result is
* sum_h n_h/(n_h - 1) sum_j w_j (z_j - T_h/n_h)(z_j - T_h/n_h)' =
* (114, 44 \ 44, 18); an fpc rate per stratum (.5 and .25) scales the two
* strata's (57, 21.67 \ 21.67, 9) and (57, 22.33 \ 22.33, 9) apart.
drop _all
set obs 6
generate x = 1 + mod(_n - 1, 3)
generate s = cond(_n == 2, -1, cond(_n == 3, 2, cond(_n == 5, 0, cond(_n == 6, -2, 1))))
generate h = 1 + (_n > 3)
generate w = cond(_n == 2 | _n == 6, 2, 1)
generate f = cond(h == 1, .5, .25)
matrix V = I(2)
matrix colnames V = x _cons
matrix rownames V = x _cons
_ROBUST s [fweight = w], variance(V) strata(h)
matrix list V
display r(N) " " r(N_strata) " " r(N_clust)
matrix V = I(2)
matrix colnames V = x _cons
matrix rownames V = x _cons
_ROBUST s [fweight = w], variance(V) strata(h) fpc(f)
matrix list V
* A rate in one stratum and a total in another; too few observations for
* minus(); one PSU; a stratum of one observation.
replace f = cond(h == 1, .5, 10)
_ROBUST s [fweight = w], variance(V) strata(h) fpc(f)
_ROBUST s in 1/2, variance(V) minus(2)
_ROBUST s in 1/3, variance(V) psu(h)
_ROBUST s in 1/4, variance(V) strata(h)
