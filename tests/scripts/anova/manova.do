* The multivariate analysis of variance: the one-way design, its results,
* predictions and tests, then nesting, weights and the refused fits.
input a y1 y2
1 0 1
1 2 3
1 4 2
2 3 2
2 5 2
2 7 5
3 6 4
3 8 6
3 10 5
end
* no fit yet: a replay has nothing to show
_manova
_manova y1 y2 = i.a
display e(N) " " e(k) " " e(rank) " " e(df_m) " " e(df_r) " " e(k_eq)
display "`e(cmd)'|`e(depvar)'|`e(indepvars)'|`e(term_1)'|`e(properties)'|`e(predict)'|`e(estat_cmd)'"
matrix list e(E)
matrix list e(H_1)
matrix list e(eigvals_1)
matrix list e(stat_1)
matrix list e(B)
matrix list e(xpxinv)
* e(b) holds the first equation's coefficients, then the second's
matrix list e(b)
* e(V) is e(E) / df_r times e(xpxinv), equation block by block
matrix V = e(V)
display el(V,1,1) " " el(V,2,5) " " el(V,8,8)
* the replay shows the same table and takes no options
_manova if y1 > 3 [fw=a]
_manova, noconstant
* predictions rebuild each observation's design row from the saved model
_predict f, equation(y2)
_predict r, residuals
_predict xb1
_predict s, stdp equation(#2)
_predict d, stddp equation(y1, y2)
_predict e0, stddp equation(y1, y1)
list a f r xb1 s d e0
_predict q, equation(zz)
_predict q, equation(#3)
_predict q, stddp equation(y1)
_predict q, equation(y1, y2)
* Wald tests on the equations' coefficients
_test 2.a
_test [y1]2.a = [y2]2.a
_test [y1=y2]
* what each design column stands for
anovadef, showorder
anovadef
display "`r(tid1)'|`r(tid4)'"
anovadef, alt
display "`r(tn2)'|`r(tl2)'|`r(tn4)'|`r(tl4)'"
* the saved model reaches the matrix language
trelm: R=.; S=.; ov_sys_getusb("zmanova", R, S); (cols(R), R[1], R[3])
* without a constant every level is estimable and the means are 0
_manova y1 y2 = i.a, noconstant
display e(k) " " e(rank) " " e(df_m) " " e(df_r)
matrix list e(B)
matrix list e(xpxinv)
* a variable made after a fit is read as it is, and left as it was
generate z = a * a + y2
quietly _manova y1 y2 = c.z
matrix list e(B)
list z in 1/4
* a range of dependent variables; predictions only where the condition holds
quietly _manova y1-y2 = i.a
display "`e(depvar)'"
_predict p2 if a != 2, equation(#2)
list a p2 in 1/6
* analytic weights keep the number of observations
_manova y1 y2 = i.a [aw=a]
display e(N) " " e(df_r) " `e(wtype)' `e(wexp)'"
* frequency weights count observations
_manova y1 y2 : i.a [fw=a]
display e(N) " " e(df_r) " `e(wtype)' `e(wexp)'"

* The refused fits
_manova = a
_manova : a
_manova y1 y2 a
_manova y1 y2 = / a
_manova y1 y2 = i.a, robust
_manova y1 y2 = i.b
_manova y1 y2 = i.a [pw=a]
generate sv = "x"
_manova y1 y2 = i.a sv
generate strL sl = "1"
_manova y1 y2 = i.a sl
_manova y1 sl = i.a
drop sv sl
* a line the parser refuses keeps the last results; a fit that starts
* and fails clears them
display e(N) " `e(cmd)'"
_manova y1 y2 = i.a if a > 5
display e(N) " `e(cmd)'"
gen y3 = y1 * y2
gen y4 = y1
_manova y1 y4 = i.a
* three dependent variables on two residual degrees of freedom
_manova y1 y2 y3 = i.a in 3/7
sort a
by a: _manova y1 y2 = i.a
* a replay after another estimator
qui _regress y1 i.a
_manova

* A nested design: a is tested against b|a, which is an error term; a
* trailing "/" tests b|a against the residual
drop _all
input a b y1 y2
1 1 3 1
1 1 5 2
1 2 4 4
1 2 8 3
2 1 7 5
2 1 6 2
2 2 9 6
2 2 12 7
3 1 10 4
3 1 11 8
3 2 15 9
3 2 13 6
end
_manova y1 y2 = i.a / b|a
display "`e(term_1)'|`e(errorterm_1)'|`e(term_2)'|" e(df_1) "|" e(df_2)
_manova y1 y2 = i.a / b|a /
display "`e(term_1)'|`e(errorterm_1)'|`e(term_2)'|`e(errorterm_2)'|" e(df_2)
matrix list e(stat_2)
anovadef, showorder
