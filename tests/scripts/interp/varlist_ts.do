* A program that hands back the varlist syntax expanded
program t1
syntax varlist(ts)
c_local out `varlist'
end
set obs 10
generate a = _n
generate b = 1
generate c = 2
generate income = 3
generate incdiff = 4
* ranges, in order and reversed
t1 a-c
display "`out'"
t1 c-a
* abbreviations with ~: ambiguous, then unique
t1 inc~
t1 in~e
display "`out'"
* operators need a time variable, and the data sorted by it
t1 L.a
generate t = _n
char _dta[_TStvar] t
t1 L.a
sort t
t1 LL.a l2d.a S12S4.a
display "`out'"
t1 D21.a
t1 FD.a F2.b
display "`out'"
