* update: missing master values are filled, differing ones counted
set obs 4
generate id = _n
generate float x = 5
replace x = . in 4
generate str3 s = "abc"
replace s = "" in 2
sort id
quietly save merge_up, replace
drop _all
set obs 4
generate id = _n
generate int x = 3
replace x = . in 1
replace x = 5 in 2
generate str1 s = "z"
replace s = "" in 1
replace s = "abc" in 2
sort id
_merge id using merge_up, update tabulate(t)
display "`t'"
list
drop _merge
sort id
_merge id using merge_up, update replace tabulate(t)
display "`t'"
list
* a failed merge leaves the master as it was: values, types, variables, order
drop _all
set obs 3
generate id = _n
replace id = 2 in 3
generate double x = 9
generate str5 s = "long"
generate w = 1
sort id
quietly save merge_dup, replace
drop _all
set obs 3
generate id = _n
generate byte x = .
generate str1 s = ""
sort id
_merge id using merge_dup, update uniqusing
display c(k) " " c(N)
list
* x is byte and s str1 again: compress narrows only id
compress
* still sorted by id: the next run passes the check of the sort order
_merge id using merge_dup, update unique
* a string/numeric mismatch fails unless forced
drop _all
set obs 1
generate id = 1
generate str3 x = "a"
sort id
_merge id using merge_up
_merge id using merge_up, force
list
* under version 10 the mismatch is forced
keep in 1
drop _merge
sort id
version 10: _merge id using merge_up, _merge(m2)
generate str1 k = "1"
sort k
_merge k using merge_up, _merge(m3)
erase merge_up.dta
erase merge_dup.dta
