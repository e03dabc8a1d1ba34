* an empty dataset: the heading, no table, nothing after "Sorted by:"
describe
display r(N) " " r(k) " " r(width) " " r(changed)
* a dataset made here, with labels, a sort order and unsaved changes
set obs 3
generate byte id = _n
generate price = 100*_n
generate str5 name = "ab"
generate a_twenty_char_name_x = 1
generate double when = 0
format when %tcDDmonCCYY
generate z = 0
format z %20.5fc
label variable price "Price in dollars"
label variable z "A variable label long enough to wrap under its own column when shown"
label define a_long_label_name 0 "no" 1 "yes"
label values id a_long_label_name
label data "Three rows"
sort id name
describe
display r(N) " " r(k) " " r(width) " " r(changed) " " r(N_max) " " r(k_max) " " r(widthmax)
display _result(0) " " _result(1) " " _result(2) " " _result(3) " " _result(4) " " _result(5) " " _result(6)
* the layouts by number and with names in full
describe, numbers
describe, fullnames
describe, detail short
* named variables: the table alone, in the order named
describe price id
describe na* when, short
describe a_twenty_char_name_x, fullnames
* the varlist option posts the names listed and the sort order
describe, varlist short
display "[`r(varlist)'] [`r(sortlist)']"
describe price, varlist
display "[`r(varlist)'] [`r(sortlist)']"
describe
display "[`r(varlist)'] [`r(sortlist)']"
* notes of the dataset and of variables are marked; short leaves them out
char _dta[note0] 1
char price[note0] 1
describe
describe, short
describe price
* a change cuts the sort order at the variable changed
replace name = "b" in 1
describe, short
* saving clears the note of changes; a dataset used shows where it came from
quietly save describe_t, replace
quietly describe
display r(changed)
use describe_t, clear
describe, short nodate
display r(changed)
replace price = 1 in 1
describe, short nodate
display r(changed)
erase describe_t.dta
* a dataset file's date goes on the vars line, a long data label wraps
use ../../fixtures/dta/r118_lsf, clear
describe, short
describe, short nodate
* errors
describe, numbers fullnames
describe, bogus
describe, simple
describe if id == 1
describe in 1
describe [fweight=foreign]
describe nosuch
describe price-
