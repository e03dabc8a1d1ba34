* _rotate_mat: the two-factor varimax optimum
matrix A = (.8,.3\.7,.4\.2,.9\.3,.7)
_rotate_mat A L T
matrix list L, format(%12.8f)
matrix list T, format(%12.8f)
matrix C = T'*T - I(2)
display reldif(C[1,1], 0) < 1e-12 & reldif(C[1,2], 0) < 1e-12 & reldif(C[2,2], 0) < 1e-12
program maxabs
    args M
    scalar mx = 0
    forvalues r = 1/`=rowsof(`M')' {
        forvalues c = 1/`=colsof(`M')' {
            scalar mx = max(mx, abs(`M'[`r',`c']))
        }
    }
    display mx < 1e-12
end
matrix D = A*T - L
maxabs D
scalar crit = 0
forvalues c = 1/2 {
    scalar s4 = 0
    scalar s2 = 0
    forvalues r = 1/4 {
        scalar s4 = s4 + L[`r',`c']^4
        scalar s2 = s2 + L[`r',`c']^2
    }
    scalar crit = crit + s4 - s2^2/4
}
display %10.7f crit " " %10.7f asin(T[2,1])
* kaiser normalisation, promax and its power
_rotate_mat A L T, kaiser
matrix list L
_rotate_mat A L T, promax
matrix list L
_rotate_mat A L T, promax(1)
matrix list L
* one column is left as it is
matrix E = A[1...,1]
_rotate_mat E L T
matrix list L
matrix list T
* errors leave the earlier results in place
matrix L = (1)
matrix T = (2)
_rotate_mat A L L
_rotate_mat A A T
_rotate_mat nosuch L T
matrix B = (1,2,3,4\5,6,7,8\1,1,1,1)
_rotate_mat B L T
matrix B = B'
matrix B[1,1] = .
_rotate_mat B L T
_rotate_mat A L T, bogus
_rotate_mat A L T, varimax promax
matrix list L
matrix list T
* a row of zeros under normalisation stays zero
matrix Z = (.8,.3\0,0\.2,.9\.3,.7)
_rotate_mat Z L T, horst
matrix list L
* rotate_cmd8 needs factor results
rotate_cmd8
set obs 30
generate a = mod(_n*7,11)
generate b = mod(_n*5,13)+a
generate c = mod(_n*3,7)-a
generate d = mod(_n*11,17)+b
generate e = mod(_n*13,19)+c
generate f = mod(_n*17,23)-b+e
* the factor results keep apart from the session's matrices
matrix L = (1)
matrix Ld = (2)
quietly factor_cmd8 a b c d e f, factors(3) pf
_rotate_mat A LL TT, bogus
_rotate_mat A LL TT
rotate_cmd8
matrix dir
rotate_cmd8, varimax promax
rotate_cmd8, factors(0)
rotate_cmd8, factors(9) trace
rotate_cmd8, factors(2) horst
rotate_cmd8, promax
* scores of the rotated factors, fewer variables than factors
score_cmd8 f1 f2
display _result(4) " " _result(5) " " _result(6)
score_cmd8 g1
score_cmd8 g2
assert g1 == g2
* more variables than factors: the surplus is dropped
score_cmd8 h1 h2 h3 h4, norotate
confirm variable h3
* the first score by hand from the printed coefficients
scalar sc = 0
local i 0
foreach v in a b c d e f {
    local ++i
    quietly summarize `v'
    scalar sc = sc + (`v'[4] - r(mean)) / r(sd) * real(word("0.33105 0.17855 -0.16293 0.10891 -0.12690 -0.23762", `i'))
}
display reldif(sc, h1[4]) < 1e-4
capture confirm variable h4
display _rc
score_cmd8 j1 j2 j3, bartlett norotate
* excluded observations and missing values get missing scores
replace a = . in 2
score_cmd8 k1 k2 k3 if _n != 3, norotate
list k1 k2 k3 in 1/4
* principal components
quietly factor_cmd8 a b c d e f, pc
score_cmd8 p1 p2
score_cmd8, bartlett
rotate_cmd8
