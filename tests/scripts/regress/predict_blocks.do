* Over a dozen small segments of the store, so that some blocks of
* observations cross from one segment into the next, the
* predictions are exactly the sum of the coefficients times the values, in
* the order of the coefficients, whether the regressors are doubles read in
* place or of another storage type; a missing regressor makes a missing
* prediction, and an if condition leaves the other observations missing.
_dsasys restart 1048576
_dsasys Nmax 150001
set obs 150000
generate double x1 = mod(_n * 7919, 10007) / 97
generate double x2 = mod(_n * 31, 101) / 7
generate float x3 = mod(_n, 13) / 4
generate double y = x1 + 2 * x2 + mod(_n * 17, 23) / 5
replace x1 = .b in 5
replace x2 = . in 70000
quietly _regress y x1 x2
_predict double p, xb
_predict double e, residuals
assert p == _b[x1] * x1 + _b[x2] * x2 + _b[_cons]
assert e == y - (_b[x1] * x1 + _b[x2] * x2 + _b[_cons])
* The records widened to hold p and e as they were made; the room e leaves
* takes the next one where the records lie.
drop e
_predict double e2, residuals
assert e2 == y - (_b[x1] * x1 + _b[x2] * x2 + _b[_cons])
count if missing(e2)
* An if condition taken in place, across the segments' edges too.
_predict double pc if x2 > 5, xb
assert pc == cond(x2 > 5, _b[x1] * x1 + _b[x2] * x2 + _b[_cons], .)
matrix V = e(V)
_predict double s if x1 > 50, stdp
generate double q = V[1,1] * x1 * x1 + 2 * V[1,2] * x1 * x2 + 2 * V[1,3] * x1 + V[2,2] * x2 * x2 + 2 * V[2,3] * x2 + V[3,3]
assert reldif(s, sqrt(q)) < 1e-12 if x1 > 50 & !missing(x1, x2)
count if missing(s)
count if x1 > 50 & !missing(x1, x2)
quietly _regress y x1 x3
_predict double p3, xb
assert p3 == _b[x1] * x1 + _b[x3] * x3 + _b[_cons]
_predict float f3 in 100/149999, xb
assert f3 == float(p3) in 100/149999
