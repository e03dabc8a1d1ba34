* _pctile: the default and alternative definitions on x = 1..4
set obs 4
gen x = _n
gen w = 1
_pctile x, p(50)
display r(r1)
_pctile x, p(25 50 75)
return list
_pctile x, p(10 50) altdef
return list
* equal weights give the unweighted values, cut points averaged
_pctile x [fw=w], p(25 50 75)
return list
* frequency weights as an expanded sample 1 2 2 3 3 3 4 4 4 4
_pctile x [fw=x], p(10 50 90)
return list
_pctile x [aw=x], p(99)
display r(r1)
_pctile x, nquantiles(2)
return list
* the numbered results take only the first 20 points
_pctile x, nquantiles(26)
display r(r25) " " _result(20) " " _result(1)
* errors and the empty sample
_pctile x, nq(1)
_pctile x, nq(1002)
_pctile x, p(50 25)
_pctile x, p(100)
_pctile x, p(0)
_pctile x [fw=w], p(50) altdef
_pctile x w, p(50)
replace w = -1 in 1
_pctile x [fw=w], p(50)
replace w = 1.5 in 1
_pctile x [fw=w], p(50)
* a string variable is refused, str# or strL alike
gen str1 s = "a"
gen strL sl = "1"
_pctile s, p(50)
_pctile sl, p(50)
_pctile x if x > 10, p(50)
return list
set obs 5
replace x = 6 - _n
_pctile x, p(50)
display r(r1)

* _ktau: the score and tie sums of three observations
drop _all
set obs 3
gen double x = _n
gen double y = _n
gen t = 1
gen u = 1
_ktau x y t u
return list
replace y = 4 - _n
_ktau x y t u
display r(score)
* a range that ends before it begins posts nothing: r() keeps -3
_ktau x y t u in 2/3, N(1)
display r(score)
* ties: x equal within ten epsilons counts neither way; tie groups of 2
replace x = 1 + 4e-16 in 2
replace t = 2 in 1/2
_ktau x y t u
return list
* one observation: no pairs, that observation's tie terms
_ktau x y t u in 1
return list
_ktau x y t u, N(2)
display r(score)
* at x = 0 the tolerance is 0, so any difference counts
replace x = 0 in 2
replace x = 1e-300 in 1
_ktau x y t u, N(2)
display r(score)
_ktau x y t
_ktau x y t u x
_ktau x y t u, N(4)
* the four variables are numeric: a str# or strL one is refused
gen str1 s = "a"
gen strL sl = "1"
_ktau x y t s
_ktau x y sl u
