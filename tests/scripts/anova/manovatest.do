* Tests after a multivariate analysis of variance: a term against the
* residual, on transformed dependent variables, a constraint matrix with a
* repeated row, the order of the design columns, nested error terms, and
* what is refused.
_manovatest a
set obs 9
gen a = ceil(_n/3)
gen y1 = 2*(_n - 1) - 3*(a - 1)
gen y2 = cond(_n==1, 1, cond(_n==2, 3, cond(_n<=5, 2, cond(_n==6, 5, cond(_n==7, 4, cond(_n==8, 6, 5))))))
quietly _manova y1 y2 = i.a
_manovatest a
display mreldif(r(stat), e(stat_1)) " " r(df) " " r(df_r)
matrix list r(eigvals)
matrix list r(E)
* the univariate test of y1 - y2: H = E = 14, every F 3 on (2, 6)
matrix Y = (1,-1)
_manovatest a, ytransform(Y)
matrix list r(H)
matrix list r(E)
matrix Y2 = (1,-1 \ .5,2)
_manovatest a, ytr(Y2)
* a transformation holds for its own command only
quietly _manovatest a
display rowsof(r(H)) " " mreldif(r(stat), e(stat_1))
* the second row repeats the first; the two left are the test of a
matrix C = (-1,1,0,0 \ -1,1,0,0 \ -1,0,1,0)
_manovatest , test(C)
display r(df) " " r(df_r) " " mreldif(r(stat), e(stat_1))
* more rows than coefficients
matrix C5 = (C \ C)
_manovatest , test(C5)
_manovatest , showorder
_manovatest , showord test(C)
* refused forms
_manovatest / a
_manovatest [y1]
_manovatest y1 = 2
_manovatest
_manovatest b
_manovatest a in 1/3
_manovatest a, bogus
_manovatest , test(C) if y1 > 2
quietly _manovatest a if y1 > 2
display r(df)
_manovatest , test(nope)
matrix M = (1,.,0,0)
_manovatest , test(M)
matrix M = (1,0,0)
_manovatest , test(M)
matrix Y3 = (1,-1,0)
_manovatest a, ytransform(Y3)
matrix Y3 = (1,-1 \ 1,1 \ 0,1)
_manovatest a, ytransform(Y3)
matrix Y3 = (1,.)
_manovatest a, ytransform(Y3)
* a transformation without a matrix is refused, not left out
_manovatest a, ytransform()
_manovatest , test(C) ytr()
* a list longer than the term arrays
local many
forvalues i = 1/101 {
    local many `many' a
}
_manovatest `many'
* site with subjects nested in it
drop _all
input site subj y1 y2
1 1 0 1
1 1 2 3
1 2 4 2
1 3 5 6
2 1 3 2
2 1 5 2
2 2 7 5
2 2 6 1
3 1 6 4
3 2 8 6
3 2 10 5
3 3 9 9
end
quietly _manova y1 y2 = i.site i.subj|i.site
_manovatest site / subj|site
display r(df) " " r(df_r)
quietly _manovatest si / subj|site /
display r(df) " " r(df_r)
_manovatest site / subj|site, ytransform(Y)
* the error term has as many degrees of freedom as dependent variables
_manovatest subj|site / site
capture matrix list r(stat)
display _rc
_manovatest site subj|site
display r(df) " " mreldif(r(stat), e(stat_m))
* three dependent variables: the error term site has fewer constraints
* than that, so the test stops before anything is computed
generate y3 = mod(_n * 5, 7)
quietly _manova y1 y2 y3 = i.site i.subj|i.site
_manovatest subj|site / site
capture matrix list r(H)
display _rc
quietly _manova y1 y2 = i.site i.subj|i.site
* ten rows: five differences of cell means within sites and five
* combinations of them, the test of subj|site
matrix d1 = (0,0,0,1,0,0,-1,0,0,0,0,0,0)
matrix d2 = (0,0,0,1,0,0,0,0,0,-1,0,0,0)
matrix d3 = (0,0,0,0,1,0,0,-1,0,0,0,0,0)
matrix d4 = (0,0,0,0,0,1,0,0,-1,0,0,0,0)
matrix d5 = (0,0,0,0,0,1,0,0,0,0,0,-1,0)
matrix d6 = (0,0,0,2,0,0,-2,0,0,0,0,0,0)
matrix d7 = (0,0,0,0,-1,0,0,1,0,0,0,0,0)
matrix d8 = (0,0,0,0.5,0,0,0,0,0,-0.5,0,0,0)
matrix d9 = (0,0,0,0,0,2,0,0,-1,0,0,-1,0)
matrix d10 = (0,0,0,0,0,3,0,0,0,0,0,-3,0)
matrix D = (d1 \ d2 \ d3 \ d4 \ d5 \ d6 \ d7 \ d8 \ d9 \ d10)
_manovatest , test(D)
display r(df) " " mreldif(r(stat), e(stat_2))
_manovatest s
_manovatest site#subj
_manovatest c.site
_manovatest site|
* another estimation replaces the results
quietly _regress y1 site
_manovatest site
