* the total of copies is checked against the limit before anything is added
set obs 600
generate x = _n
expand 3 if x > 1, generate(dup)
display _N " " c(k)
expand 2 if x > 1
display _N
drop _all
* keep and drop move whole records, within and across segments: wide
* records (a segment holds a few hundred) and records of a few bytes
_dsasys Nmax 5001
set obs 1500
generate id = _n
generate str2045 pad = "p" * (_n - 1100)
generate k = (_n > 400 & _n < 1200) | _n == 5
_dsasys query data
keep if k
assert id == 5 in 1
assert id == _n + 399 in 2/l
drop if id > 1000 & id < 1100
count
assert id == _n + 399 if _n > 1 & _n <= 601
assert id == _n + 498 if _n > 601
assert pad == "p" * 99 in l
assert pad == "p" * (id - 1100)
count if pad == ""
drop _all
set obs 30
generate byte a = _n
generate int b = -_n
keep if a > 10 & a != 20
list, noobs sep(0)
* count posts r(N) and the first of the old result slots
drop _all
set obs 1200
generate x = _n
count if x > 100
display r(N) " " _result(0) " " _result(1)
quietly count
display r(N)
count if x > 5000
display r(N)
