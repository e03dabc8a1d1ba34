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
