* replace widens an integer type when a value does not fit, unless told
* not to; the other values stay
set obs 2
generate byte v1 = 1
replace v1 = 100 in 1
generate byte v2 = 1
replace v2 = 101 in 1
generate byte v3 = 1
replace v3 = -128 in 1
generate byte v4 = 1
replace v4 = 2.5 in 1
generate int v5 = 1
replace v5 = 32741 in 1
generate long v6 = 1
replace v6 = 2.5 in 1
generate long v7 = 1
replace v7 = 2147483621 in 1
generate byte v8 = 1
replace v8 = 1e10 in 1
generate float v9 = 1
replace v9 = 1e10 in 1
generate int v10 = 1
replace v10 = .a in 1
generate byte v11 = 1
replace v11 = 200 in 1, nopromote
generate byte v12 = 1
replace v12 = 2.5 in 1, nop
list
* a float counts a change only when the stored value changes
set obs 3
generate f = 0.1
replace f = 0.1
replace f = . in 2/3
* each observation reads the values replaced before it
generate r = 1
replace r = r[_n-1] + 1 if _n > 1
list r
