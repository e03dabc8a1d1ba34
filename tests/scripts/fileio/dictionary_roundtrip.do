* A dictionary written by outfile reads back with infile: variables, types,
* value-label names, variable labels and values. A dated variable is
* declared a string and comes back as its text.
shell rm -f dictrt_*
set obs 3
generate x = _n
generate byte b = 2 * _n
generate int y = -_n
generate str5 s = "a" + string(_n)
generate d = mdy(1, _n, 2020)
format d %td
generate double averyverylongname = _n / 4
generate long z = 100000 * _n
replace z = . in 2
generate str40 w = "wide text " + string(_n) in 1/2
label define xl 1 "one" 2 "two"
label define averyverylonglabelname 1 "A" 3 "C"
label values x xl
label values z averyverylonglabelname
label values b xl
label variable x "the x"
label variable s `"say "hi""'
label variable d "date"
label variable averyverylongname "long name"
label variable z `"nested `"quotes"'"'
describe
list
outfile using dictrt_a, dictionary
type dictrt_a.dct
drop _all
infile using dictrt_a
describe
list
* A dictionary whose colon has no value-label name, on entries one after
* the other, names no set and does not take the next entry's type.
type infile/colon.dct
drop _all
infile using infile/colon
describe
list
shell rm -f dictrt_*
