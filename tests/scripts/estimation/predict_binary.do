* A dummy that is 1 only for successes: its rule holds for observations
* with d == 0; elsewhere the prediction is missing, or by the rule with
* rules, or by the index alone with asif.
set obs 20
generate x = mod(_n * 7, 11)
generate y = mod(_n, 3) == 0 | _n <= 4
generate d = _n <= 4
_logit y d x, nolog
_predict p
_predict pr, rules
_predict pa, asif
_predict xb, xb
_predict xr, xb rules
list d p pr pa xb xr in 1/6
describe p xb
capture noisily _predict bad, stdp rules
* The probability is the logistic of the index, 1 from an index of 18 on.
generate double k = (18 - _b[_cons]) / _b[x]
replace x = k in 7
replace x = k - 0.1 / _b[x] in 8
_predict double q, asif
_predict double qi, xb asif
list qi q in 7/8
display exp(17.9) / (1 + exp(17.9))
* A rule whose variable is gone: noted and dropped.
drop d
_predict p2 in 5/6
* An offset applies to the index; nooffset leaves it out.
generate off = _n / 10
_logit y x, offset(off) nolog
_predict double xo, xb
_predict double xn, xb nooffset
assert abs(xo - xn - off) < 1e-12
* constant() takes the place of the constant's 1.
generate two = 2
_predict double xc, xb constant(two) nooffset
assert abs(xc - xn - _b[_cons]) < 1e-12
* Probit probabilities.
_probit y x, nolog
_predict pp
generate double chk = normal(_b[_cons] + _b[x] * x)
assert reldif(pp, chk) < 1e-6
capture noisily _predict bad, residuals
