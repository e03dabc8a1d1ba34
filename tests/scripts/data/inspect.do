* integers, non-integers and a missing value
input y
1
2
2.5
.
end
inspect y
display r(N) " " r(N_neg) " " r(N_0) " " r(N_pos) " " r(N_negint) " " r(N_posint) " " r(N_unique) " " r(N_undoc)
display _result(1) " " _result(7)
* signs, a variable label and the if and in qualifiers
drop _all
set obs 12
generate x = _n - 4
replace x = x + 0.5 in 1
replace x = . in 12
replace x = .a in 11
_label variable x "distance from the start"
inspect x
inspect x if x > 0
inspect x in 1/3
* a constant variable: one full bar and no maximum
generate c = 7
inspect c
* more than 99 distinct values
drop _all
set obs 150
generate double u = _n
inspect u
display r(N_unique)
* values that differ only beyond single precision are one value; large
* values are not integers
drop _all
set obs 3
generate double v = 1 + 1e-12 * _n
replace v = 3000000000 in 3
inspect v
display r(N_posint) " " r(N_unique)
* value labels
drop _all
set obs 5
generate byte g = _n
label define gl 1 one 2 two 3 three 4 four 5 five
_label values g gl
inspect g
display r(N_undoc)
replace g = 9 in 4/5
inspect g
replace g = 9 in 3
replace g = 2 in 4/5
inspect g
display r(N_undoc)
* a sample without values, and a string variable
drop _all
set obs 2
generate z = .
generate str1 s = "a"
inspect z s
display r(N) " " r(N_unique)
inspect z if z == 1
inspect nosuch
