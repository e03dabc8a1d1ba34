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
