* Wald tests after a regression and a likelihood model, and tests of terms
* after an analysis of variance.
set obs 5
gen x = _n
gen y = cond(_n==1, 2, cond(_n==3 | _n==5, 5, 4))
gen z = mod(_n*_n, 4)
_regress y x
_test x
display r(F) " " r(df) " " r(df_r) " " r(p) " " r(drop) " " _result(3) " " _result(5) " " _result(6)
* the same constraint again is dropped
_test x, accumulate
display r(drop) " " r(dropped_1) " " r(df)
_test x = 1
* matvlc keeps the scaled R V R'
_test _cons = 2*x, matvlc(rv)
matrix list rv
_regress y x z
_test x z
_test (x + z)/2 = 1, notest
_test x, accumulate
* with minimum, z's variance explained by the coefficients left alone
_test x, minimum
* errors
_test x*z = 0
_test w
_test x, matvlc(1bad)
_test x, bogus
* a likelihood model has no residual degrees of freedom: chi-squared
drop _all
set obs 10
gen x = _n
gen y = inlist(_n,3,6,7,9,10)
_logit y x, nolog
_test x
display r(chi2) " " r(p) " " r(df) " [" r(df_r) "]"
* after an analysis of variance
drop _all
set obs 24
gen n = _n
gen a = 1+mod(n-1,2)
gen b = 1+mod(int((n-1)/2),3)
gen c = 1+(n>12)
gen y = mod(7*n,11) + mod(n*n,5)
_anova10 y a b c a*b, nooutput
* no constraints yet
_test
_anovatest a
display r(ss) " " r(df) " " r(rss) " " r(df_r) " " r(F)
_test a*b / c
display r(ss) " " r(df) " " r(rss) " " r(df_r) " " r(F)
_anovatest a b
* an if condition may follow the terms; error terms were an option before
* version 6
_anovatest a*b if n > 3
_anovatest a*b, error(c)
version 5
_anovatest a*b, error(c)
_anovatest a*b, error(c) symbolic
version 10
* the coefficients carry the model's names
_test _b[a[1]*b[1]] = _b[a[1]*b[2]]
_test a*b = 0
_test _cons = 0
_test a, notest
_test a, symbolic
_anovatest a / b, symbolic
_anovatest d
_anovatest a*c
_anovatest / a
* nested error terms
_anova10 y a / b|a /, nooutput
_anovatest a / b|a
display r(rss) " " r(df_r) " " r(F)
* a name that abbreviates two model variables
gen aa = a
gen ab = b
_anova10 y aa ab, nooutput
_anovatest a
_anovatest ab
* nothing to test without results
discard
_test x
