* factor-variable elements in expressions: a = 1,2,3,.; x = 10,20,.,40
set obs 4
generate a = _n
replace a = . in 4
generate x = 10*_n
replace x = . in 3
* a level indicator: 1 where a is 2, missing where a is
generate d = 2.a
* written as the base, or omitted: 0 where the value is known
generate db = 2b.a
* bn takes the base mark away: the indicator of a == 2 again
generate dbn = 2bn.a
generate o = o.x
generate od = o.2.a
* an interaction with a continuous variable: x where a is 1, else 0,
* missing where a member is
generate ax = 1.a#c.x
generate ax2 = 2.a#c.x
* two factors: 1 where a is 1 and c is 2
generate c = 2
generate ac = 1.a#2.c
list
* an element whose variable does not exist
generate bad = 2.nosuch
generate bad = 1.a#c.nosuch
* a level no observation has gives 0
generate d9 = 9.a
summarize d9
