* Predictions after posted results: one equation, then two, with the
* difference of equations; after quantile regression only residuals join
* the linear prediction.
set obs 10
generate x = _n
generate y = mod(_n * 7, 5) + x
matrix b = (1, 2)
matrix colnames b = x _cons
matrix V = (1, 0 \ 0, 4)
matrix colnames V = x _cons
matrix rownames V = x _cons
ereturn post b V
_predict e1
_predict e2, stdp
list e1 e2 in 1/2
capture noisily _predict e3, residuals
matrix b = (1, 2, 3, 4)
matrix colnames b = a:x a:_cons c:x c:_cons
matrix V = I(4)
matrix colnames V = a:x a:_cons c:x c:_cons
matrix rownames V = a:x a:_cons c:x c:_cons
ereturn post b V
_predict f0
_predict f1, equation(c)
_predict f2, stddp equation(a, c)
_predict f3, stddp equation(a, a)
_predict f4, stdp equation(#2)
list f0 f1 f2 f3 f4 in 1/2
describe f2
capture noisily _predict f5, equation(d)
capture noisily _predict f5, stddp equation(a)
_qreg y x
_predict q1
_predict q2, residuals
assert abs(q2 - (y - q1)) < 1e-6
capture noisily _predict q3, stdp
* Factor-variable columns are read through the table of the stripe.
generate a = mod(_n, 3)
generate z = mod(_n * 5, 7) > 3
_logit z i.a x, nolog
_predict double xf, xb
generate double chk = _b[_cons] + _b[x] * x + _b[1.a] * (a == 1) + _b[2.a] * (a == 2)
assert abs(xf - chk) < 1e-9
_regress x i.a
_predict double hf, hat
summarize hf
