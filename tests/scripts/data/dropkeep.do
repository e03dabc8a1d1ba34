* Observations
set obs 10
generate x = _n
generate y = x * 10
replace y = . in 9
keep in 3/5
list, noobs sep(0)
count
count if x > 3
display r(N)
count in 2/3
drop if 0
drop if x == 4
drop in 1
list, noobs sep(0)
keep if x == 5
list, noobs sep(0)
quietly drop in 1
count
* A condition that evaluates to missing counts as true
drop _all
set obs 10
generate x = _n
generate y = 0
replace y = . in 2/4
drop if y
list, noobs sep(0)
* keep with a condition within an in-range; everything else goes
drop _all
set obs 10
generate x = _n
keep if x > 2 in 1/5
list, noobs sep(0)
* Dropping every observation keeps the variables
drop in 1/3
count
drop if x > 0
keep in 1/1
* Variables
drop _all
set obs 2
generate a = 1
generate b = 2
generate c = 3
generate d = 4
drop b
list, noobs
keep d a
list, noobs
keep a d
drop a-d
count
* _all
set obs 3
generate z = 1
keep _all
count
drop _all
count
* Errors
set obs 3
generate x = _n
drop
keep
drop x if x > 1
keep x in 1
drop nosuch
drop if
keep in 5/6
count x
count if
