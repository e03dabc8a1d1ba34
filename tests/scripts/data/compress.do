* a double holding 1, 2 and 3 becomes byte: 7 bytes saved in each observation
set obs 3
generate double x = _n
compress
display c(width)
* numbers go to the smallest integer type that holds every value, and only
* when that is smaller than the type they have
generate float f_int = _n * 1000
generate float f_frac = _n + 0.5
generate float f_long = _n * 40000
generate int i_wide = _n * 100
generate int i_byte = _n - 2
generate long l_long = 40000
generate long l_int = -30000
generate double d_long = 2147483620
generate double d_big = 2147483621
generate double d_missing = .a
compress
list, noobs
compress
* str# variables shrink to their longest value, at least one byte; a value
* as long as the width keeps it
generate str20 s_short = "abcde"
generate str5 s_full = "abcde"
generate str8 s_empty = ""
compress s_short s_full s_empty
list s_short s_full s_empty, noobs
display c(width)
* only the listed variables are compressed
generate double a = 1
generate double b = 2
compress a
compress
* one observation, and thousands of them
drop _all
set obs 1
generate int n = 5
compress
drop _all
_dsasys Nmax 5001
set obs 2000
generate double y = 1
compress
* no observations: nothing to say; no variables: nothing to compress
drop _all
generate double z = 1
compress
drop _all
compress
compress nosuch
compress, nocoalesce
set obs 1
generate double w = 1
compress if w == 1
compress, frob
* strL: short texts become str#; a binary value with a NUL byte keeps strL,
* and equal values stored apart come to share one
use note using ../../fixtures/dta/r118_lsf, clear
generate strL t = "text"
replace note = "dup" in 1
replace note = "dup" in 4
compress, nocoalesce
compress
compress
list, noobs
* A dataset of as many variables as allowed: compress, recast and a
* promoting replace work through a copy that stands past the limit only
* while it is made; a new variable is still refused, and nothing is lost.
drop _all
set obs 3
forvalues i = 1/`c(maxvar)' {
    quietly generate double v`i' = _n * `i'
}
compress v1 v2 v120
replace v2 = 2.5 in 1
recast long v3
describe v1 v2 v3 v120
generate x = 1
display c(k) " " v1[3] " " v2[1] " " v3[2] " " v120[3]
