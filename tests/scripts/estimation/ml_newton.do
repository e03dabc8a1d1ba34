* Poisson regression by Newton steps with the evaluator commands
set obs 4
generate y = _n
generate x = cond(_n <= 2, 0, 1)
generate byte s = 1
global ML_n 1
global ML_samp s
global ML_x1 x
global ML_fp1 1
global ML_lp1 2
matrix b = (0,0)
matrix colnames b = x _cons
forvalues i = 1/8 {
    capture drop xb
    mleval xb = b
    mlsum lnf = -exp(xb)+y*xb
    mlvecsum lnf g = y-exp(xb)
    mlmatsum lnf H = -exp(xb)
    matrix b = b + g*invsym(-H)
}
matrix V = invsym(-H)
ereturn post b V, depname(y) obs(4) esample(s)
display _b[x]
display ln(7/3)
display _se[x]
display sqrt(10/21)
matrix mlout
ereturn display
ereturn display, level(90)
matrix mlout, eform(IRR)
matrix mlout, plus
count if e(sample)
* with equation names, equation by equation
matrix b = (1,2,3)
matrix colnames b = eq1:x eq1:_cons eq2:_cons
matrix V = I(3)
matrix colnames V = eq1:x eq1:_cons eq2:_cons
matrix rownames V = eq1:x eq1:_cons eq2:_cons
ereturn post b V
matrix mlout
matrix mlout, neq(1)
matrix mlout, first
* without V only the coefficients
matrix b = (1,2)
matrix colnames b = x _cons
ereturn post b, depname(y)
matrix mlout
* results of other kinds, or none
ereturn clear
capture noisily matrix mlout
display _rc
capture noisily ereturn display
display _rc
