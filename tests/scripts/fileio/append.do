* _append adds the file's observations and the variables the master lacks
set obs 2
generate int x = 100 * _n
generate str6 s = "using"
generate y = _n / 2
label define yl 1 "one"
label values y yl
quietly save append_u, replace
drop _all
label drop _all
set obs 2
generate byte x = _n
generate str2 s = "m"
generate z = 7
_append using append_u
list
label list yl
* a file without the master's variables leaves them missing
drop _all
set obs 1
generate w = 1
quietly save append_w, replace
drop _all
label drop _all
set obs 1
generate str1 s = "a"
_append using append_w
list
* nolabel leaves the value labels behind; keep() brings only some variables
drop _all
set obs 1
generate x = 0
_append using append_u, nolabel keep(x y)
list
label list yl
_append using append_u, keep(nosuch)
* a string/numeric mismatch fails unless forced, and the data stay as they were
drop _all
set obs 1
generate str3 x = "abc"
_append using append_u
display c(k) " " c(N)
_append using append_u, force
list
* a note too long for a line wraps at a blank, never inside a word
drop _all
set obs 1
generate str40 a_variable_name_of_thirty_two_ch = "long"
save append_w, replace
drop _all
set obs 1
generate str2 a_variable_name_of_thirty_two_ch = "s"
_append using append_w
erase append_u.dta
erase append_w.dta
