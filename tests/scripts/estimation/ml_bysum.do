* panel-level sums: H = sum over groups of A_g s_g s_g'
set obs 5
generate id = cond(_n <= 2, 1, 2)
generate x = _n
generate a = 1
generate bb = 2
generate c = 3
generate byte s = 1
global ML_n 2
global ML_samp s
global ML_x1 x
global ML_x2 x
global ML_xc2 nocons
capture noisily mlmatbysum f H a bb, by(id)
display _rc
sort id
mlmatbysum f H a bb, by(id)
matrix list H
_mlmatbysum f H2, by(id) a(a) b(bb)
matrix list H2
* two equations
mlmatbysum f H a bb c, by(id) eq(1,2)
matrix list H
_mlmatbysum f H, by(id) a(a) b(bb) c(c) eq(1,2)
matrix list H
* one group of one observation: a * b^2 * x x'
replace s = _n == 3
mlmatbysum f H a bb, by(id)
matrix list H
replace s = 1
* a missing a adds nothing; a missing b marks the result
replace a = . in 1
mlmatbysum f H a bb, by(id)
matrix list H
replace a = 1 in 1
replace bb = . in 1
mlmatbysum f H a bb, by(id)
display f
matrix list H
replace bb = 2 in 1
* the refusals
capture noisily mlmatbysum f H a bb
display _rc
generate str1 sid = "a"
capture noisily mlmatbysum f H a bb, by(sid)
display _rc
generate strL lid = "a"
capture noisily mlmatbysum f H a bb, by(lid)
display _rc
capture noisily mlmatbysum f H a, by(id)
display _rc
capture noisily mlmatbysum f H a bb c bb, by(id)
display _rc
capture noisily mlmatbysum f H a bb c, by(id)
display _rc
capture noisily mlmatbysum f H a bb, by(id) eq(1,2)
display _rc
capture noisily _mlmatbysum f H, a(a) b(bb)
display _rc
capture noisily _mlmatbysum f H, by(id) a(a) b(bb) c(c)
display _rc
capture noisily _mlmatbysum f H, by(id) b(bb)
display _rc
capture noisily _mlmatbysum f H, by(id) a(a)
display _rc
capture noisily _mlmatbysum f H, by(id) a(a) b(bb) eq(1,2)
display _rc
* _mlmatbysum takes runs of equal by values as they stand
replace id = cond(_n == 2, 2, 1)
_mlmatbysum f H, by(id) a(a) b(bb)
matrix list H
