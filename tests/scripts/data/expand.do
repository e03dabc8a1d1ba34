* Copies go to the end, in the order of the observations they copy
set obs 3
generate x = _n
generate str2 s = "a"
replace s = "b" in 2
replace s = "c" in 3
generate strL L = "long " + s
expand 2.6
list, noobs sep(0)
* Missing, zero and negative counts are ignored; noninteger ones rounded
drop _all
set obs 5
generate x = _n
generate c = x - 3
replace c = . in 5
replace c = 1.5 in 4
expand c, generate(dup)
list, noobs sep(0)
expand = 2 if x == 1, gen(new)
list, noobs sep(0)
expand 1, generate(none)
list none, noobs sep(0)
* Limits: a single count, and the total, against the dataset's capacity
drop _all
set obs 3
generate x = 1
expand 1201
expand 1e10
expand 401
expand 400
count
* The limit is the dataset's own
drop _all
_dsasys Nmax 5001
set obs 3
generate x = 1
expand 1e10
expand 2000
expand 1666
count
* Errors
expand
expand 2, bogus
expand x 2
expand 2, generate(x)
expand "a"
