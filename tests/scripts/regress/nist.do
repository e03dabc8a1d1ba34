* Accuracy against certified values of reference regressions: the log
* relative error (digits that agree) of each coefficient and standard error.
* Longley: employment on six highly collinear macroeconomic series.
insheet using longley.csv, comma clear double
quietly _regress y x1 x2 x3 x4 x5 x6
matrix C = (15.0618722713733, -0.358191792925910E-01, -2.02022980381683, -1.03322686717359, -0.511041056535807E-01, 1829.15146461355, -3482258.63459582)
matrix S = (84.9149257747669, 0.334910077722432E-01, 0.488399681651699, 0.214274163161675, 0.226073200069370, 455.478499142212, 890420.383607373)
matrix b = e(b)
matrix V = e(V)
scalar lre = 99
forvalues j = 1/7 {
    scalar lre = min(lre, -log10(abs(b[1,`j'] - C[1,`j']) / abs(C[1,`j'])))
    scalar lre = min(lre, -log10(abs(sqrt(V[`j',`j']) - S[1,`j']) / S[1,`j']))
}
assert lre >= 12
assert -log10(abs(e(rmse) - 304.854073561965) / 304.854073561965) >= 12
assert -log10(abs(e(r2) - 0.995479004577296) / 0.995479004577296) >= 12
* Wampler 1 and 2: exact fifth-degree polynomials in x = 0 .. 20.
drop _all
set obs 21
generate double x = _n - 1
generate double y1 = 1 + x + x^2 + x^3 + x^4 + x^5
generate double y2 = 1 + .1*x + .01*x^2 + .001*x^3 + .0001*x^4 + .00001*x^5
forvalues p = 2/5 {
    generate double x`p' = x^`p'
}
quietly _regress y1 x x2 x3 x4 x5
matrix b = e(b)
scalar lre = 99
forvalues j = 1/6 {
    scalar lre = min(lre, -log10(abs(b[1,`j'] - 1)))
}
assert lre >= 9
quietly _regress y2 x x2 x3 x4 x5
matrix b = e(b)
matrix C = (.1, .01, .001, .0001, .00001, 1)
scalar lre = 99
forvalues j = 1/6 {
    scalar lre = min(lre, -log10(abs(b[1,`j'] - C[1,`j']) / C[1,`j']))
}
assert lre >= 11
display e(rss) " " e(r2)
