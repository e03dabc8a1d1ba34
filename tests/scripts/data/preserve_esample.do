* the hidden estimation-sample marker goes out with the preserved copy and comes back
set obs 5
gen x = _n
gen y = 2*x + mod(_n,2)
quietly _regress y x if x < 5
preserve
set obs 8
replace x = 0
restore
list, noobs
count if e(sample)
* save with all writes the marker, and use reads it back
tempfile f
quietly save `f', all
drop _all
use `f'
display c(N) " " c(k)
count if e(sample)
