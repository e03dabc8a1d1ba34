* the evaluator commands over the ML_* model
set obs 3
generate x = _n
generate byte s = 1
global ML_n 1
global ML_samp s
global ML_x1 x
global ML_fp1 1
global ML_lp1 2
matrix b = (2,1)
matrix colnames b = x _cons
mleval xb = b
list xb
mlsum f = xb
display f
mlvecsum f g = 1
matrix list g
mlmatsum f H = 1
matrix list H
* the model's errors
capture noisily mleval z = b, eq(1000)
display _rc
global ML_n 2000
capture noisily mleval z = b, eq(1000)
display _rc
global ML_n
capture noisily mleval z = b
display _rc
global ML_n one
capture noisily mleval z = b
display _rc
global ML_n 1
capture noisily mleval z = nob
display _rc
generate s2 = 1
global ML_samp s2
capture noisily mlsum f = x
display _rc
global ML_samp s
global ML_lp1 3
capture noisily mleval z = b
display _rc
global ML_lp1 2
capture noisily mleval z
display _rc
* outside the sample the linear predictor is missing; an offset adds, an
* exposure adds its log and is missing at or below 0
replace s = _n != 2
generate off = 10
global ML_xo1 off
mleval xo = b
list xb xo
global ML_xo1
generate ex = _n - 1
global ML_xe1 ex
mleval xe = b
list xe
global ML_xe1
scalar d1 = 0.5
global ML_delta1 d1
mleval xd = b
list xd
global ML_delta1
* a scalar equation
capture noisily mleval sc = b, scalar
display _rc
global ML_ip1 1
mleval sc = b, scalar
display sc
global ML_ip1
* sums skip the observations outside the sample; a missing value makes
* the scalar missing and marks the first element
replace s = 1
mlsum f = x if x > 1
display f
mlsum f = cond(_n == 2, ., x)
display f
scalar f = 0
mlvecsum f g = cond(_n == 2, ., x)
display f
matrix list g
* no constant: ML_xc1
global ML_xc1 nocons
mlvecsum f g = 1
matrix list g
mlmatsum f H = x
matrix list H
global ML_xc1
* compensated sum
generate double big = cond(_n == 1, 1e16, 1)
mlsum f = big
display %20.0f f
* weights
generate w = _n
global ML_w w
mlsum f = 1
display f
mlsum f = 1, noweight
display f
global ML_wtyp fweight
capture noisily mlsum f = 1 if x > 1
display _rc
global ML_wtyp
global ML_w
* two equations
generate z = 10 * _n
global ML_n 2
global ML_x2 z
global ML_xc2 nocons
mlmatsum f H = 1, eq(1,2)
matrix list H
mlmatsum f H = 1, eq(2)
matrix list H
capture noisily mlvecsum f g = 1, eq(3)
display _rc
global ML_x2
capture noisily mlvecsum f g = 1, eq(2)
display _rc
