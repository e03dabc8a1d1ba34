* Ties: a sort that is not stable orders them by the sort seed, the same way every time
set obs 8
generate k = (_n == 2 | _n == 5 | _n == 7) + 2*(_n == 3 | _n == 8)
generate id = _n
sort k
list, noobs sep(0)
sort id
set sortseed 1001
sort k
list, noobs sep(0)
sort id
* c(sortseed) is the seed that query sortseed reports
foreach s in 12X99 77 {
    set sortseed `s'
    quietly query sortseed
    display "`s': " c(sortseed) " " r(sortseed)
}
* A seed is digits of a value from 1 up: a sign, zero, other text or a value
* past 2^31 - 1 is refused and the seed stays
foreach s in 0 -5 +5 5a X1 2147483648 {
    capture noisily set sortseed `s'
    display "`s': " c(sortseed)
}
sort k
list, noobs sep(0)
* stable keeps tied observations in the order they had
sort id
sort k, stable
list, noobs sep(0)
* Data in descending order are reversed, tied runs too, unless stable
generate d = 3 - k
sort d
list, noobs sep(0)
sort id
sort k, stable
sort d, stable
list, noobs sep(0)
* An in-range sorts only its observations
sort id
sort k in 2/5
list, noobs sep(0)
* Several keys, strings and missing values
drop _all
set obs 7
generate x = 1
replace x = . in 2
replace x = .b in 3
replace x = .a in 4
replace x = -1.5 in 5
generate str3 s = "b"
replace s = "ab" in 1
replace s = "abc" in 6
replace s = "B" in 7
generate strL L = s + "!"
sort x s
list, noobs sep(0)
sort s
list, noobs sep(0)
sort L x
list, noobs sep(0)
* index(): ties of the varlist ordered by the index variable
drop _all
set obs 4
generate k = (_n == 1 | _n == 3)
generate long idx = 5 - _n
generate id = _n
sort k, index(idx)
list, noobs sep(0)
* The hidden methods give the same order
sort id
set sortseed 5
sort k
list id, noobs sep(0)
sort id
set sortseed 5
sort k, _ivec
list id, noobs sep(0)
sort id
set sortseed 5
sort k, _swap
list id, noobs sep(0)
* Errors
sort
sort k if id > 1
sort nosuch
sort k, bogus
sort k, stab
sort k, stable index(idx)
sort k in 1/2, index(idx)
sort k, index(nosuch)
sort k, index()
sort k in 5/6
