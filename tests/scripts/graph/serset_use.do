* use names duplicate and operated variables apart, and keeps the types
drop _all
set obs 4
generate x = _n
generate t = _n
sort t
char _dta[_TStvar] t
serset create x x L.x
serset use
serset use, clear
display r(varnames)
list
local a : serset type 3
display "`a'"
* sort reorders rows stably, by one or two variables
drop _all
input a b
2 1
1 2
2 0
1 1
end
serset create a b
serset sort a
serset use, clear
list
serset sort 1 2
serset use, clear
list
* summarize shows a serset variable through a work variable, leaving the data as found
serset summarize b
serset summarize 2, detail
serset summarize nosuch
describe, short
* discard keeps the serset under its id
serset discard
serset 1
display r(N) " " r(id)
* the queries of the serset macro function
local a : serset varnames
display "`a'"
local a : serset N
local b : serset k
local c : serset id
display "`a' `b' `c'"
local a : serset varnum b
local b : serset format a
local c : serset max 2
display "`a' `b' `c'"
local a : serset min nosuch
local a : serset frob
local a : serset N extra
serset clear
local a : serset N
* rows with ties, both zeros and missing values sort as a stable data sort
drop _all
set seed 7
set obs 1000
generate long id = _n
generate double y = cond(mod(_n, 7) == 0, ., cond(mod(_n, 5) == 0, -0, floor(10*runiform()) - 5))
generate float x = cond(mod(_n, 11) == 0, .a, round(runiform(), .25) - .5)
generate int z = mod(_n*7919, 13) - 6
serset create y x z id
serset sort y x
serset use, clear
generate long k = _n
sort y x id
assert k == _n
serset sort z y
serset use, clear
generate long k2 = _n
sort z y x id
assert k2 == _n
