* factor-variable equations: levels over the sample, base levels summed as 0
set obs 6
generate g = mod(_n, 3) + 1
generate x = _n
generate byte s = 1
global ML_n 2
global ML_samp s
global ML_x1 i.g x
global ML_x2 x
global ML_xc2 nocons
mlvecsum f v = x
matrix list v
mlmatsum f H = 1
matrix list H
mlmatsum f H = 1, eq(1,2)
matrix list H
* the same sums over indicator variables
generate g2 = g == 2
generate g3 = g == 3
global ML_x1 g2 g3 x
mlvecsum f v = x
matrix list v
mlmatsum f H = 1
matrix list H
* an interaction with a continuous variable keeps every level
global ML_x1 i.g#c.x
mlvecsum f v = 1
matrix list v
* a missing value marks the sums
mlvecsum f v = cond(_n == 4, ., 1)
display f
matrix list v
* the linear predictor of a factor-variable parameter vector
global ML_n 1
global ML_x1 i.g x
global ML_fp1 1
global ML_lp1 5
matrix b = (0,1,2,3,4)
matrix colnames b = 1b.g 2.g 3.g x _cons
mleval xb = b
list g x xb
* value labels and the design characteristic are kept with posted results
label define gl 1 "one" 2 "two" 3 "three"
label values g gl
char g[_fv_design] asbalanced
matrix V = I(5)
matrix colnames V = 1b.g 2.g 3.g x _cons
matrix rownames V = 1b.g 2.g 3.g x _cons
ereturn post b V
ereturn list
* two equations with factor variables, a weight, a condition and both
* constants: the table's cross sums equal those taken observation by observation
drop _all
set obs 9
generate g = mod(_n, 3) + 1
generate h = mod(_n, 2)
generate x = _n / 2
generate w = mod(_n, 4) + 1
generate byte s = _n != 5
global ML_n 2
global ML_samp s
global ML_w w
global ML_x1 i.g x
global ML_x2 i.h#c.x i.g
macro drop ML_xc2
mlmatsum f H = x - 1 if h | g == 2, eq(1,2)
matrix list H
mlmatsum f H2 = x - 1 if h | g == 2, eq(1,2) oldbuildraw
display mreldif(H, H2)
mlmatsum f H = cond(_n == 7, ., 1), eq(1,2)
display f
matrix list H
macro drop ML_w
